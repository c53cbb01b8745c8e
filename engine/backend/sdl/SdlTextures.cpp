#include "engine/backend/sdl/SdlTextures.h"

#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/NameTable.h"
#include "engine/video/RenderTexture.h"

#ifdef __EMSCRIPTEN__
#include "engine/backend/web/video/PageVideoFrames.h"
#endif

namespace qs {

SdlTextures::SdlTextures(SDL_Renderer* renderer, std::filesystem::path assets)
    : renderer_(renderer), assets_(std::move(assets)) {}

SdlTextures::~SdlTextures() { ReleaseAll(); }

void SdlTextures::ReleaseAll() {
  for (auto& [id, t] : textures_)
    if (t) SDL_DestroyTexture(t);
  textures_.clear();
  for (auto& [id, t] : streamed_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  streamed_.clear();
}

SDL_Texture* SdlTextures::GetStreamed(uint32_t id) {
  const auto image = FindRenderTexture(id);
  auto it = streamed_.find(id);
  if (!image) {
    if (it != streamed_.end()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      streamed_.erase(it);
    }
    return nullptr;
  }
  Streamed& s = streamed_[id];
  if (s.texture && (s.width != image->Width() || s.height != image->Height())) {
    SDL_DestroyTexture(s.texture);
    s = {};
  }
  if (!s.texture) {
    s.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                  image->Width(), image->Height());
    if (!s.texture) return nullptr;
    s.width = image->Width();
    s.height = image->Height();
    SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeLinear);
  }
  if (s.version != image->Version()) {
    s.version = image->Version();
#ifdef __EMSCRIPTEN__
    // A picture of the page's video element goes from the element to the
    // texture without passing through memory.
    if (const int video = PageVideoOfBuffer(image->Pixels().data())) {
      SDL_GL_BindTexture(s.texture, nullptr, nullptr);
      const bool uploaded = UploadPageVideoFrame(video);
      SDL_GL_UnbindTexture(s.texture);
      if (uploaded) return s.texture;
    }
#endif
    SDL_UpdateTexture(s.texture, nullptr, image->Pixels().data(), image->Width() * 4);
  }
  return s.texture;
}

SDL_Texture* SdlTextures::Get(uint32_t id) {
  if (SDL_Texture* t = GetStreamed(id)) return t;
  if (auto it = textures_.find(id); it != textures_.end()) return it->second;
  const std::string& name = TextureNames().Name(id);
  const std::filesystem::path file = assets_ / name;
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* s = IMG_Load(file.string().c_str())) {
    tex = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (tex) {
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      // Rotated and scaled sprites need filtering, or their edges stair-step.
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    } else {
      Log::Warning("[Render] Could not make a texture of " + name + ": " + SDL_GetError());
    }
  } else {
    Log::Warning("[Render] Could not load the image " + name + ": " + IMG_GetError());
  }
  textures_[id] = tex;
  return tex;
}

}  // namespace qs
