#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlFonts.h"
#include "engine/backend/sdl/SdlTextures.h"
#include "engine/render/NameTable.h"

namespace qs {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts, SdlTextures& textures, bool software)
    : renderer_(renderer), atlas_(renderer), fonts_(fonts), textures_(textures), software_(software) {}

void SdlRenderer::DeviceLost() {
  vertices_.clear();
  indices_.clear();
  batchTexture_ = nullptr;
  atlas_.ReleaseTextures();
  fonts_.ForgetGlyphs();
  textures_.ReleaseAll();
}

bool SdlRenderer::IsAtlasPage(SDL_Texture* t) const { return atlas_.Owns(t); }

void SdlRenderer::Flush() {
  if (!indices_.empty()) {
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    ++drawCalls_;
  }
  vertices_.clear();
  indices_.clear();
}

void SdlRenderer::Bind(SDL_Texture* texture) {
  if (texture != batchTexture_) {
    Flush();
    batchTexture_ = texture;
  }
}

void SdlRenderer::Draw(const RenderList& list) {
  drawCalls_ = clears_ = 0;
  screenW_ = list.screenSize.x;
  screenH_ = list.screenSize.y;
  // Without the blend mode, untextured geometry ignores vertex alpha and
  // every anti-aliased edge turns hard.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const RenderCommand& cmd : list.commands) {
    switch (cmd.kind) {
      case RenderCommand::Kind::Clear: {
        Flush();
        const Rgba8 c = cmd.clearColor;
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_);
        ++clears_;
        break;
      }
      case RenderCommand::Kind::Triangles:
        AppendTriangles(list, cmd);
        break;
      case RenderCommand::Kind::Text:
        AppendText(list, list.texts[cmd.textRun]);
        break;
    }
  }
  Flush();
}

void SdlRenderer::AppendTriangles(const RenderList& list, const RenderCommand& cmd) {
  SDL_FPoint white{0, 0};
  if (cmd.texture) {
    SDL_Texture* t = textures_.Get(cmd.texture);
    if (!t) return;  // reported once by the texture cache
    Bind(t);
  } else if (!software_) {
    // Join the current batch when it is a glyph page; any page's patch is white.
    if (!IsAtlasPage(batchTexture_)) Bind(atlas_.Page(0));
    white = atlas_.WhiteUv();
  } else {
    Bind(nullptr);
  }
  const int base = int(vertices_.size());
  for (uint32_t i = 0; i < cmd.vertexCount; ++i) {
    const RenderVertex& v = list.vertices[cmd.firstVertex + i];
    SDL_Vertex out;
    out.position = {v.pos.x, screenH_ - v.pos.y};
    out.color = {v.color.r, v.color.g, v.color.b, v.color.a};
    out.tex_coord = cmd.texture ? SDL_FPoint{v.uv.x, v.uv.y} : white;
    vertices_.push_back(out);
  }
  for (uint32_t i = 0; i < cmd.indexCount; ++i) indices_.push_back(base + list.indices[cmd.firstIndex + i]);
}

void SdlRenderer::AppendText(const RenderList& list, const TextRun& run) {
  const float px = run.PixelSize();
  const int bucket = SdlFonts::BucketSize(px);
  SizedFont* font = bucket > 0 ? fonts_.Get(FontNames().Name(run.font), run.bold, bucket) : nullptr;
  if (!font) return;
  const std::string_view text = list.TextOf(run);
  // One text pixel (of the bucket size) along x and y (up), in list pixels.
  Vec2 ex = run.axisX / float(bucket), ey = run.axisY / float(bucket);
  // Upright text within a few percent of a rasterised size is drawn at that
  // size on whole pixels, texel for texel: crisp, where a 1% stretch would blur.
  const bool upright = std::fabs(ex.y) < 1e-4f && std::fabs(ey.x) < 1e-4f && ex.x > 0 && ey.y > 0;
  const bool snap = upright && std::fabs(ex.x - 1) < 0.04f && std::fabs(ey.y - 1) < 0.04f;
  if (snap) ex = {1, 0}, ey = {0, 1};
  const float lineAdvance = float(font->LineSkip()) * run.lineSpacing;
  const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
  const float blockH = float(font->Height()) + lineAdvance * float(lines - 1);
  const float top = run.vAlign == VAlign::Top ? 0 : run.vAlign == VAlign::Middle ? blockH / 2 : blockH;
  const SDL_Color color{run.color.r, run.color.g, run.color.b, run.color.a};

  size_t start = 0;
  for (int line = 0; line < lines; ++line) {
    const size_t nl = text.find('\n', start);
    const std::string_view s =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    start = nl + 1;
    const float width = font->LayoutLine(s, [](char32_t, float) {});
    const float x0 = run.hAlign == HAlign::Left ? 0 : run.hAlign == HAlign::Center ? -width / 2 : -width;
    const float baseline = top - float(font->Ascent()) - lineAdvance * float(line);
    Vec2 lineOrigin = run.origin + ex * x0 + ey * baseline;
    if (snap) lineOrigin = {std::round(lineOrigin.x), screenH_ - std::round(screenH_ - lineOrigin.y)};
    font->LayoutLine(s, [&](char32_t c, float pen) {
      const AtlasGlyph* g = font->Glyph(c, atlas_);
      if (!g) {
        // The atlas is full: draw what is batched, start the atlas afresh, try again.
        Flush();
        atlas_.Reset();
        fonts_.ForgetGlyphs();
        g = font->Glyph(c, atlas_);
      }
      if (!g || !g->hasBitmap) return;
      const Vec2 p0 = lineOrigin + ex * (pen + g->left) + ey * (g->top - float(g->h));
      const Vec2 dx = ex * float(g->w), dy = ey * float(g->h);
      const Vec2 corners[4] = {p0, p0 + dx, p0 + dx + dy, p0 + dy};
      float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
      for (const Vec2& c4 : corners) {
        minX = std::min(minX, c4.x);
        maxX = std::max(maxX, c4.x);
        minY = std::min(minY, c4.y);
        maxY = std::max(maxY, c4.y);
      }
      if (maxX < 0 || maxY < 0 || minX > screenW_ || minY > screenH_) return;
      SDL_Texture* page = atlas_.Page(g->page);
      if (!page) return;
      if (software_ && snap) {
        // SDL's software triangles drop texel columns of small glyphs; a plain copy is exact.
        Flush();
        const float size = float(atlas_.PageSize());
        const SDL_Rect src{int(std::lround(g->u0 * size)), int(std::lround(g->v0 * size)), g->w, g->h};
        const SDL_FRect dst{corners[3].x, screenH_ - corners[3].y, float(g->w), float(g->h)};
        SDL_SetTextureColorMod(page, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(page, color.a);
        SDL_RenderCopyF(renderer_, page, &src, &dst);
        SDL_SetTextureColorMod(page, 255, 255, 255);
        SDL_SetTextureAlphaMod(page, 255);
        ++drawCalls_;
        return;
      }
      Bind(page);
      const SDL_FPoint uv[4] = {{g->u0, g->v1}, {g->u1, g->v1}, {g->u1, g->v0}, {g->u0, g->v0}};
      const int base = int(vertices_.size());
      for (int i = 0; i < 4; ++i)
        vertices_.push_back({{corners[i].x, screenH_ - corners[i].y}, color, uv[i]});
      for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    });
  }
}

}  // namespace qs
