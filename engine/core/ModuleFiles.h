#pragma once
// Where the game's own run-time modules live: optional parts built as shared
// objects (the window platform with SDL's libraries behind it, the video
// decoder with FFmpeg's) that are
// loaded only when first needed, so a start that never needs them never
// pays for loading those libraries.
//
// Modules sit in lib/quillsong/ beside the folder of the executable: in an
// install (games/quillsong, lib/quillsong/) and in the build folder alike,
// where every executable (the game, tests, benchmarks) is one folder below
// the build's top.

#include <filesystem>
#include <string_view>

namespace qs {

std::filesystem::path ModuleFile(std::string_view fileName);

}  // namespace qs
