#pragma once
// Images from the assets folder as renderer textures, loaded on first use by
// their TextureNames() id. A missing or unreadable image is reported once and
// then stays absent (nothing is drawn for it) without retrying every frame.
// An id that names a live off-screen image (RenderTexture) is drawn from its
// pixels instead, uploaded again whenever they change.

#include <SDL2/SDL.h>

#include <filesystem>
#include <unordered_map>

namespace qs {

class SdlTextures {
 public:
  SdlTextures(SDL_Renderer* renderer, std::filesystem::path assetsFolder);
  ~SdlTextures();
  SdlTextures(const SdlTextures&) = delete;
  SdlTextures& operator=(const SdlTextures&) = delete;

  // The texture for an id, or nullptr when its image could not be loaded.
  SDL_Texture* Get(uint32_t textureId);
  // Drops every texture (the renderer lost them); they load again on use.
  void ReleaseAll();

 private:
  SDL_Renderer* renderer_;
  std::filesystem::path assets_;
  struct Streamed {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t version = 0;
  };
  SDL_Texture* GetStreamed(uint32_t textureId);

  std::unordered_map<uint32_t, SDL_Texture*> textures_;  // nullptr: failed
  std::unordered_map<uint32_t, Streamed> streamed_;
};

}  // namespace qs
