#pragma once
// Reads what a sound file holds (format, channels, rate, length) from its
// headers, without decoding: how the null device knows clip lengths, and a
// quick check that a file is what its name says.

#include <filesystem>
#include <optional>
#include <string>

namespace qs {

struct AudioFileInfo {
  enum class Format { Wav, OggVorbis } format = Format::Wav;
  int channels = 0;
  int sampleRate = 0;
  double lengthSeconds = 0;
  // What is wrong with a file that still plays (cut short, a header that
  // claims more than the file holds); empty when nothing is. The loaders
  // say it once per file.
  std::string problem;
};

// RIFF/WAVE (PCM or float) and Ogg Vorbis. Nothing, with a reason in error, otherwise.
std::optional<AudioFileInfo> ProbeAudioFile(const std::filesystem::path& file, std::string& error);
// The same on bytes already read (fuzzing and tests).
std::optional<AudioFileInfo> ProbeAudioBytes(const std::string& bytes, std::string& error);

}  // namespace qs
