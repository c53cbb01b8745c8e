#pragma once
// Texture pages that hold rasterised glyphs, packed in shelves. Each page
// also has a small opaque white patch: shapes drawn with the page's texture
// and the patch's coordinates come out in their plain vertex colour, so
// shapes and text of one page go out in a single draw call.

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace qs {

class GlyphAtlas {
 public:
  struct Slot {
    int page = 0;
    SDL_Rect rect{};  // the glyph's texels (padding excluded)
  };

  GlyphAtlas(SDL_Renderer* renderer, int pageSize = 1024, int maxPages = 4);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Room for a w x h image, with a clear border so filtering never picks up
  // a neighbour. Nothing when every page is full (see Reset).
  std::optional<Slot> Allocate(int w, int h);
  // Copies an ARGB8888 image of the slot's size into it.
  void Upload(const Slot& slot, const uint32_t* argb, int pitchPixels);
  // Forgets every glyph: one page stays, to be filled again.
  void Reset();
  // Drops the textures (after the renderer lost them); pages come back on demand.
  void ReleaseTextures();

  // The page's texture (the first page is made on demand).
  SDL_Texture* Page(int index);
  bool Owns(const SDL_Texture* t) const;
  int PageCount() const { return int(pages_.size()); }
  int PageSize() const { return size_; }
  // Texture coordinates inside the white patch (the same on every page).
  SDL_FPoint WhiteUv() const { return {2.0f / float(size_), 2.0f / float(size_)}; }

 private:
  struct PageState {
    SDL_Texture* texture = nullptr;
    int shelfY = 0, shelfH = 0, cursorX = 0;
  };
  bool AddPage();
  void ClearPage(PageState& p);

  SDL_Renderer* renderer_;
  int size_, maxPages_;
  std::vector<PageState> pages_;
};

}  // namespace qs
