#include "engine/backend/sdl/SdlFonts.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/core/Log.h"
#include "engine/render/TextStyle.h"

namespace qs {

// --- SizedFont ---

SizedFont::SizedFont(TTF_Font* font, int pixelSize, bool syntheticBold) : font_(font), pixelSize_(pixelSize) {
  TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
  if (syntheticBold) TTF_SetFontStyle(font_, TTF_STYLE_BOLD);
  ascent_ = TTF_FontAscent(font_);
  height_ = TTF_FontHeight(font_);
  lineSkip_ = TTF_FontLineSkip(font_);
}

SizedFont::~SizedFont() { TTF_CloseFont(font_); }

const SizedFont::Metrics& SizedFont::MetricsOf(char32_t c) {
  auto it = metrics_.find(c);
  if (it != metrics_.end()) return it->second;
  Metrics m;
  int miny, maxy;
  if (TTF_GlyphMetrics32(font_, Uint32(c), &m.minx, &m.maxx, &miny, &maxy, &m.advance) != 0) m = {};
  return metrics_.emplace(c, m).first->second;
}

int SizedFont::Advance(char32_t c) { return MetricsOf(c).advance; }

int SizedFont::Kerning(char32_t a, char32_t b) {
  const uint64_t key = uint64_t(a) << 32 | b;
  if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  // The shaped width of the pair, less what the two glyphs take alone:
  // a string's width runs from its leftmost ink (or the pen's start) to the
  // last glyph's ink or advance, whichever is further.
  std::string utf8;
  AppendUtf8(utf8, a);
  AppendUtf8(utf8, b);
  int k = 0, w = 0, h = 0;
  if (TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) == 0) {
    const Metrics& ma = MetricsOf(a);
    const Metrics& mb = MetricsOf(b);
    k = w - ma.advance - std::max(mb.advance, mb.maxx) + std::min(0, ma.minx);
    // Anything far from a small nudge is a ligature or a mark, not kerning.
    if (k < -ma.advance / 2 || k > ma.advance / 4) k = 0;
  }
  kerning_.emplace(key, k);
  return k;
}

const AtlasGlyph* SizedFont::Glyph(char32_t c, GlyphAtlas& atlas) {
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return &it->second;
  AtlasGlyph g;
  const Metrics& m = MetricsOf(c);
  SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, Uint32(c), SDL_Color{255, 255, 255, 255});
  if (s && s->format->format == SDL_PIXELFORMAT_ARGB8888 && s->w > 0 && s->h > 0) {
    SDL_LockSurface(s);
    const auto* px = static_cast<const uint32_t*>(s->pixels);
    const int pitch = s->pitch / 4;
    // Crop to the ink, so the atlas holds only what is drawn.
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        if (px[size_t(y) * pitch + x] >> 24) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    if (x1 >= x0) {
      const int w = x1 - x0 + 1, h = y1 - y0 + 1;
      auto slot = atlas.Allocate(w, h);
      if (!slot) {
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return nullptr;
      }
      atlas.Upload(*slot, px + size_t(y0) * pitch + x0, pitch);
      const float inv = 1.0f / float(atlas.PageSize());
      g.hasBitmap = true;
      g.page = slot->page;
      g.u0 = float(slot->rect.x) * inv;
      g.v0 = float(slot->rect.y) * inv;
      g.u1 = float(slot->rect.x + w) * inv;
      g.v1 = float(slot->rect.y + h) * inv;
      // The rendered image starts at the pen or at the glyph's left ink, whichever is further left.
      g.left = float(std::min(0, m.minx) + x0);
      g.top = float(ascent_ - y0);
      g.w = w;
      g.h = h;
    }
    SDL_UnlockSurface(s);
  }
  if (s) SDL_FreeSurface(s);
  return &glyphs_.emplace(c, g).first->second;
}

// --- SdlFonts ---

SdlFonts::SdlFonts(std::filesystem::path folder) : folder_(std::move(folder)) {}

SdlFonts::~SdlFonts() = default;

int SdlFonts::BucketSize(float px) {
  if (!(px > 0)) return 0;
  const int p = int(std::lround(px));
  if (p <= 4) return 4;
  if (p <= 40) return p;
  if (p <= 96) return (p + 2) / 4 * 4;
  if (p <= 192) return (p + 4) / 8 * 8;
  return std::min(256, (p + 8) / 16 * 16);
}

SdlFonts::Face* SdlFonts::Open(const std::filesystem::path& file, bool syntheticBold) {
  const std::string key = file.string() + (syntheticBold ? "#bold" : "");
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  std::ifstream in(file, std::ios::binary);
  auto face = std::make_unique<Face>();
  // Sized once: the files are hundreds of kilobytes, and growing a buffer to that size doubles its peak.
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > 0) {
    face->data.resize(size_t(size));
    if (!in.read(reinterpret_cast<char*>(face->data.data()), std::streamsize(size))) face->data.clear();
  }
  face->syntheticBold = syntheticBold;
  face->file = file.string();
  if (face->data.empty()) {
    Log::Warning("[Text] Could not read the font " + file.string());
    faces_[key] = nullptr;
    return nullptr;
  }
  Face* raw = face.get();
  faces_[key] = std::move(face);
  return raw;
}

SdlFonts::Face* SdlFonts::Resolve(std::string_view font, bool bold) {
  const auto key = std::make_pair(std::string(font), bold);
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  const std::string name(font);
  Face* face = nullptr;
  const bool isFile = name.ends_with(".ttf") || name.ends_with(".otf");
  if (isFile) {
    face = Open(folder_ / name, bold);
  } else {
    if (bold)
      for (const char* suffix : {"-Bold.ttf", "-Bold.otf"})
        if (!face) face = Open(folder_ / (name + suffix), false);
    for (const char* suffix : {"-Regular.ttf", ".ttf", "-Regular.otf", ".otf"})
      if (!face) face = Open(folder_ / (name + suffix), bold);
  }
  if (!face && name != kDefaultFont) {
    Log::Warning("[Text] No font \"" + name + "\" in " + folder_.string() + "; using " + kDefaultFont);
    face = Resolve(kDefaultFont, bold);
  }
  if (!face && name == kDefaultFont && !reportedNoFonts_) {
    reportedNoFonts_ = true;
    Log::Error("[Text] The default font " + std::string(kDefaultFont) + " is missing from " +
               folder_.string() + "; text is not drawn");
  }
  resolved_[key] = face;
  return face;
}

SizedFont* SdlFonts::Get(std::string_view font, bool bold, int pixelSize) {
  if (pixelSize <= 0) return nullptr;
  Face* face = Resolve(font, bold);
  if (!face) return nullptr;
  if (face->broken) return font != kDefaultFont ? Get(kDefaultFont, bold, pixelSize) : nullptr;
  auto& slot = face->sizes[pixelSize];
  if (!slot) {
    SDL_RWops* rw = SDL_RWFromConstMem(face->data.data(), int(face->data.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!f) {
      // FreeType cannot read it: report once; the default font stands in from now on.
      Log::Warning("[Text] Could not read the font " + face->file + ": " + TTF_GetError());
      face->broken = true;
      face->sizes.erase(pixelSize);
      return font != kDefaultFont ? Get(kDefaultFont, bold, pixelSize) : nullptr;
    }
    slot = std::make_unique<SizedFont>(f, pixelSize, face->syntheticBold);
  }
  return slot.get();
}

void SdlFonts::ForgetGlyphs() {
  for (auto& [key, face] : faces_)
    if (face)
      for (auto& [size, f] : face->sizes) f->ForgetGlyphs();
}

TextMetrics SdlFonts::Measure(const FontRequest& req, std::string_view text) {
  const int px = std::max(1, int(std::lround(req.pixelSize)));
  SizedFont* f = Get(req.font, req.bold, px);
  if (!f) return EstimatingTextMeasurer().Measure(req, text);
  // Sized fonts round to whole pixels; scale back to the size asked for.
  const float k = req.pixelSize / float(px);
  TextMetrics m;
  m.lines = 0;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    m.width = std::max(m.width, f->LayoutLine(line, [](char32_t, float) {}));
    ++m.lines;
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  m.lineAdvance = float(f->LineSkip()) * req.lineSpacing * k;
  m.ascent = float(f->Ascent()) * k;
  m.width *= k;
  m.height = float(f->Height()) * k + m.lineAdvance * float(m.lines - 1);
  return m;
}

}  // namespace qs
