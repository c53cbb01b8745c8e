#pragma once
// Draws a render list with SDL_RenderGeometry. Vertices are gathered into
// one batch until the texture changes, so a frame costs one draw call per run
// of one texture: shapes ride on the glyph atlas's white patch, which lets
// shapes and text of one atlas page share a batch; only sprites of another
// texture and camera clears break a run.

#include <SDL2/SDL.h>

#include <vector>

#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/render/RenderList.h"

namespace qs {

class SdlFonts;
class SdlTextures;

class SdlRenderer {
 public:
  // software: the renderer is SDL's software one. It fills untextured
  // triangles faster without a texture, and its textured triangles lose
  // texel columns of small glyphs, so upright text there is copied glyph by
  // glyph (more calls, but each is a plain blit).
  SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts, SdlTextures& textures, bool software);

  // Draws the list onto the current target (the caller presents).
  void Draw(const RenderList& list);
  // Geometry calls and clears of the last Draw.
  int DrawCalls() const { return drawCalls_; }
  int Clears() const { return clears_; }
  // The renderer lost its textures: forget glyphs, pages and images.
  void DeviceLost();
  GlyphAtlas& Atlas() { return atlas_; }

 private:
  void Flush();
  void Bind(SDL_Texture* texture);
  bool IsAtlasPage(SDL_Texture* t) const;
  void AppendTriangles(const RenderList& list, const RenderCommand& cmd);
  void AppendText(const RenderList& list, const TextRun& run);

  SDL_Renderer* renderer_;
  GlyphAtlas atlas_;
  SdlFonts& fonts_;
  SdlTextures& textures_;
  bool software_;
  float screenH_ = 0;
  float screenW_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  int drawCalls_ = 0, clears_ = 0;
};

}  // namespace qs
