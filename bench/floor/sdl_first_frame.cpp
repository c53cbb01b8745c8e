// The platform's own floor for the first presented frame: SDL started the
// way the game starts it, the same window (sized by the same rule) and
// renderer, one cleared frame presented, then exit. Timed side by side with
// the game as a whole process (see bench/README.md); the game cannot start
// faster than this.
//
// --draw also draws what a first frame of the game costs the driver: one
// glyph-page-sized texture with a patch uploaded, and a screen of blended,
// textured triangles from it (the showcase draws about 2,000), so the
// software GL driver makes and runs the same kind of drawing before the
// frame is presented.
//
//   bench_sdl_first_frame [--headless] [--draw]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void DrawLikeAFrame(SDL_Renderer* renderer, int w, int h) {
  SDL_Texture* page =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1024, 1024);
  if (!page) return;
  SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(page, SDL_ScaleModeLinear);
  std::vector<Uint32> patch(64 * 64, 0xFFFFFFFFu);
  const SDL_Rect r{0, 0, 64, 64};
  SDL_UpdateTexture(page, &r, patch.data(), 64 * 4);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // A grid of quads over the whole screen, 1,000 of them: 2,000 triangles.
  const int cols = 25, rows = 40;
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      const float x0 = float(w) * float(x) / cols, x1 = float(w) * float(x + 1) / cols;
      const float y0 = float(h) * float(y) / rows, y1 = float(h) * float(y + 1) / rows;
      const SDL_Color c{Uint8(80 + x * 6), Uint8(60 + y * 4), 200, 200};
      const int base = int(v.size());
      v.push_back({{x0, y0}, c, {0.f, 0.f}});
      v.push_back({{x1, y0}, c, {0.06f, 0.f}});
      v.push_back({{x1, y1}, c, {0.06f, 0.06f}});
      v.push_back({{x0, y1}, c, {0.f, 0.06f}});
      for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
  SDL_RenderGeometry(renderer, page, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false, draw = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    if (std::strcmp(argv[i], "--draw") == 0) draw = true;
  }
  const Uint64 start = SDL_GetPerformanceCounter();
  if (headless && !SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
    return 1;
  }
  // The game's rule: keep the portrait shape on a screen too short for the window.
  int w = 540, h = 960;
  SDL_Rect usable;
  if (!headless && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h * 9 / 10) {
    const float k = float(usable.h) * 0.9f / float(h);
    w = std::max(1, int(float(w) * k));
    h = std::max(1, int(float(h) * k));
  }
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  SDL_Window* window =
      SDL_CreateWindow("Quillsong", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1,
                                  SDL_RENDERER_ACCELERATED | (headless ? 0 : SDL_RENDERER_PRESENTVSYNC))
             : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  if (draw) {
    int pw = w, ph = h;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    DrawLikeAFrame(renderer, pw, ph);
  }
  SDL_RenderPresent(renderer);
  const double ms =
      double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
  std::fprintf(stderr, "First frame presented (%.1f ms after SDL start)\n", ms);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
