#pragma once
// Sources of music samples for the two music channels, always 44.1 kHz
// stereo signed 16-bit (the format the mixer is opened with). Ogg Vorbis is
// decoded as it plays, so a long track costs a few kilobytes instead of tens
// of megabytes; anything else comes from a clip already decoded in memory.

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qs {

inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

class MusicStream {
 public:
  virtual ~MusicStream() = default;
  // Writes up to `frames` stereo frames; fewer (0 at the end) when the source runs out.
  virtual int Read(int16_t* out, int frames) = 0;
  // Back to the first sample; false when the source cannot.
  virtual bool Rewind() = 0;
  // To `frame` (44.1 kHz stereo frames from the start); false when the
  // source cannot. Past the end, the next Read gives nothing.
  virtual bool Seek(int64_t frame) = 0;
};

// Plays a decoded chunk (in the mixer's format). The chunk must outlive the stream.
class ChunkStream : public MusicStream {
 public:
  explicit ChunkStream(const Mix_Chunk* chunk) : chunk_(chunk) {}
  int Read(int16_t* out, int frames) override;
  bool Rewind() override {
    pos_ = 0;
    return true;
  }
  bool Seek(int64_t frame) override;

 private:
  const Mix_Chunk* chunk_;
  size_t pos_ = 0;  // in bytes
};

class VorbisStream : public MusicStream {
 public:
  // nullptr with a reason in error when the file cannot be opened.
  static std::unique_ptr<VorbisStream> Open(const std::filesystem::path& file, std::string& error);
  ~VorbisStream() override;
  int Read(int16_t* out, int frames) override;
  bool Rewind() override;
  bool Seek(int64_t frame) override;

 private:
  VorbisStream() = default;
  OggVorbis_File vf_{};
  bool open_ = false;
  SDL_AudioStream* convert_ = nullptr;  // when the file is not 44.1 kHz stereo
  std::vector<char> decoded_;
};

}  // namespace qs
