#include "engine/backend/sdl/SdlTextMeasuring.h"

#include <SDL2/SDL_ttf.h>

#include "engine/backend/sdl/SdlFonts.h"
#include "engine/core/Log.h"

namespace qs {

SdlTextMeasuring::SdlTextMeasuring(const std::filesystem::path& fontsFolder) {
  if (TTF_Init() != 0) {
    Log::Warning(std::string("[Text] SDL_ttf could not start; text sizes are estimated: ") + TTF_GetError());
    return;
  }
  ttfStarted_ = true;
  fonts_ = std::make_unique<SdlFonts>(fontsFolder);
  scope_ = std::make_unique<ScopedTextMeasurer>(fonts_.get());
}

SdlTextMeasuring::~SdlTextMeasuring() {
  scope_.reset();
  fonts_.reset();  // its fonts close before SDL_ttf stops
  if (ttfStarted_) TTF_Quit();
}

}  // namespace qs
