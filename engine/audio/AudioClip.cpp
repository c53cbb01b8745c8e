#include "engine/audio/AudioClip.h"

#include <filesystem>

namespace qs {

AudioClip::AudioClip(std::string path)
    : path_(std::move(path)), name_(std::filesystem::path(path_).stem().string()) {}

}  // namespace qs
