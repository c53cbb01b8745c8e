#pragma once
// The shipped fonts through SDL2_ttf: font files read once into memory, one
// sized font per (file, pixel size), glyph bitmaps rasterised once into the
// glyph atlas, advances and pair kerning cached. The same layout serves
// drawing and measuring, so a label's measured width is the width drawn.
//
// Pair kerning comes from SDL_ttf's own shaping (the width of the two-letter
// string), so fonts whose kerning lives in their layout tables kern too.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/TextMeasurer.h"

namespace qs {

class GlyphAtlas;

struct AtlasGlyph {
  bool hasBitmap = false;
  int page = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float left = 0;  // bitmap's left edge right of the pen, pixels
  float top = 0;   // bitmap's top edge above the baseline, pixels
  int w = 0, h = 0;
};

class SizedFont {
 public:
  SizedFont(TTF_Font* font, int pixelSize, bool syntheticBold);
  ~SizedFont();
  SizedFont(const SizedFont&) = delete;
  SizedFont& operator=(const SizedFont&) = delete;

  int PixelSize() const { return pixelSize_; }
  int Ascent() const { return ascent_; }
  int Height() const { return height_; }
  int LineSkip() const { return lineSkip_; }
  int Advance(char32_t c);
  int Kerning(char32_t a, char32_t b);
  // The glyph in the atlas, rasterised on first use; nullptr when the atlas is full.
  const AtlasGlyph* Glyph(char32_t c, GlyphAtlas& atlas);
  void ForgetGlyphs() { glyphs_.clear(); }

  // Walks one line (no '\n' inside), calling fn(codePoint, penX) per
  // character; returns where the pen ends (the line's width).
  template <class F>
  float LayoutLine(std::string_view line, F&& fn);

 private:
  struct Metrics {
    int minx = 0, maxx = 0, advance = 0;
  };
  const Metrics& MetricsOf(char32_t c);

  TTF_Font* font_;
  int pixelSize_, ascent_, height_, lineSkip_;
  std::unordered_map<char32_t, Metrics> metrics_;
  std::unordered_map<uint64_t, int> kerning_;
  std::unordered_map<char32_t, AtlasGlyph> glyphs_;
};

class SdlFonts : public TextMeasurer {
 public:
  explicit SdlFonts(std::filesystem::path fontsFolder);
  ~SdlFonts() override;

  // The font for a family or file name at a pixel size; the default font
  // stands in for a missing one (logged once); nullptr when there is none.
  SizedFont* Get(std::string_view font, bool bold, int pixelSize);
  // The pixel size glyphs are rasterised at for a wanted size: exact when
  // small, in steps as sizes grow (a scale tween must not fill the atlas
  // with every size in between).
  static int BucketSize(float pixelSize);
  // Forgets every glyph bitmap (the atlas was reset or lost).
  void ForgetGlyphs();

  TextMetrics Measure(const FontRequest& font, std::string_view text) override;

 private:
  struct Face {
    std::vector<unsigned char> data;
    bool syntheticBold = false;
    bool broken = false;  // FreeType could not read it
    std::string file;
    std::map<int, std::unique_ptr<SizedFont>> sizes;
  };
  Face* Resolve(std::string_view font, bool bold);
  Face* Open(const std::filesystem::path& file, bool syntheticBold);

  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<Face>> faces_;      // by file and synthetic bold
  std::map<std::pair<std::string, bool>, Face*> resolved_;  // by request (nullptr: none)
  bool reportedNoFonts_ = false;
};

}  // namespace qs

#include "engine/backend/sdl/SdlFontsLayout.inl"
