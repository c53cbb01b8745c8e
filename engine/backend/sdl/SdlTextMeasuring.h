#pragma once
// The shipped fonts' real metrics without a window: headless runs and tools
// whose layout must match the game's install this instead of living with the
// estimator. It starts SDL_ttf for its lifetime (SDL_ttf counts starts, so
// it can live beside a platform) and installs the measurer while it lives.

#include <filesystem>
#include <memory>

#include "engine/render/TextMeasurer.h"

namespace qs {

class SdlFonts;

class SdlTextMeasuring {
 public:
  explicit SdlTextMeasuring(const std::filesystem::path& fontsFolder);
  ~SdlTextMeasuring();
  SdlTextMeasuring(const SdlTextMeasuring&) = delete;
  SdlTextMeasuring& operator=(const SdlTextMeasuring&) = delete;

  // False when SDL_ttf could not start (the estimator then stays in place).
  bool Ok() const { return scope_ != nullptr; }

 private:
  bool ttfStarted_ = false;
  std::unique_ptr<SdlFonts> fonts_;
  std::unique_ptr<ScopedTextMeasurer> scope_;
};

}  // namespace qs
