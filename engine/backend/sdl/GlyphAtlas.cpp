#include "engine/backend/sdl/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace qs {
namespace {
constexpr int kPad = 1;
constexpr int kWhite = 4;  // the white patch is 4 x 4 texels in the top-left corner
// Transparent texels round a glyph are white with alpha 0, so filtering at
// its edge never darkens it (colours are not premultiplied).
constexpr uint32_t kClear = 0x00FFFFFFu;
}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, int pageSize, int maxPages)
    : renderer_(renderer), size_(pageSize), maxPages_(maxPages) {}

GlyphAtlas::~GlyphAtlas() { ReleaseTextures(); }

void GlyphAtlas::ReleaseTextures() {
  for (PageState& p : pages_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  pages_.clear();
}

void GlyphAtlas::ClearPage(PageState& p) {
  // Only the white patch is written now: every glyph is uploaded with its
  // clear border, and filtering never reaches further than that border, so
  // the rest of a new page is never sampled before it is written. (Clearing
  // a whole page costs 4 MB of uploads on the first frame.)
  uint32_t white[kWhite * kWhite];
  std::fill(std::begin(white), std::end(white), 0xFFFFFFFFu);
  const SDL_Rect r{0, 0, kWhite, kWhite};
  SDL_UpdateTexture(p.texture, &r, white, kWhite * 4);
  p.shelfY = 0;
  p.shelfH = kWhite + kPad;
  p.cursorX = kWhite + kPad;
}

bool GlyphAtlas::AddPage() {
  if (int(pages_.size()) >= maxPages_) return false;
  PageState p;
  p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size_, size_);
  if (!p.texture) {
    Log::Error(std::string("[Text] Could not create a glyph texture: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
  ClearPage(p);
  pages_.push_back(p);
  return true;
}

SDL_Texture* GlyphAtlas::Page(int index) {
  if (pages_.empty()) AddPage();
  return index >= 0 && index < int(pages_.size()) ? pages_[size_t(index)].texture : nullptr;
}

bool GlyphAtlas::Owns(const SDL_Texture* t) const {
  if (!t) return false;
  for (const PageState& p : pages_)
    if (p.texture == t) return true;
  return false;
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Allocate(int w, int h) {
  const int bw = w + 2 * kPad, bh = h + 2 * kPad;
  if (bw > size_ || bh > size_ - kWhite - kPad) return std::nullopt;
  if (pages_.empty() && !AddPage()) return std::nullopt;
  // Only the last page is being filled; the ones before it are full.
  auto fits = [&](PageState& p) {
    if (p.cursorX + bw > size_) {  // start the next shelf
      p.shelfY += p.shelfH;
      p.shelfH = 0;
      p.cursorX = 0;
    }
    return p.shelfY + bh <= size_;
  };
  if (!fits(pages_.back()) && (!AddPage() || !fits(pages_.back()))) return std::nullopt;
  PageState& p = pages_.back();
  Slot s{int(pages_.size()) - 1, {p.cursorX + kPad, p.shelfY + kPad, w, h}};
  p.cursorX += bw;
  p.shelfH = std::max(p.shelfH, bh);
  return s;
}

void GlyphAtlas::Upload(const Slot& s, const uint32_t* argb, int pitchPixels) {
  if (s.page < 0 || s.page >= int(pages_.size())) return;
  // Upload with the clear border: the texels round a slot may hold a glyph
  // from before the last Reset.
  const int bw = s.rect.w + 2 * kPad, bh = s.rect.h + 2 * kPad;
  std::vector<uint32_t> buf(size_t(bw) * bh, kClear);
  for (int y = 0; y < s.rect.h; ++y)
    std::copy_n(argb + size_t(y) * pitchPixels, s.rect.w, buf.begin() + ptrdiff_t((y + kPad) * bw + kPad));
  const SDL_Rect r{s.rect.x - kPad, s.rect.y - kPad, bw, bh};
  SDL_UpdateTexture(pages_[size_t(s.page)].texture, &r, buf.data(), bw * 4);
}

void GlyphAtlas::Reset() {
  // Back to one page; the others come back as they are needed.
  while (pages_.size() > 1) {
    SDL_DestroyTexture(pages_.back().texture);
    pages_.pop_back();
  }
  for (PageState& p : pages_) {
    p.shelfY = 0;
    p.shelfH = kWhite + kPad;
    p.cursorX = kWhite + kPad;
  }
}

}  // namespace qs
