#include "engine/backend/sdl/SdlTextures.h"

#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/NameTable.h"

namespace qs {

SdlTextures::SdlTextures(SDL_Renderer* renderer, std::filesystem::path assets)
    : renderer_(renderer), assets_(std::move(assets)) {}

SdlTextures::~SdlTextures() { ReleaseAll(); }

void SdlTextures::ReleaseAll() {
  for (auto& [id, t] : textures_)
    if (t) SDL_DestroyTexture(t);
  textures_.clear();
}

SDL_Texture* SdlTextures::Get(uint32_t id) {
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
