#include "engine/backend/sdl/MusicStream.h"

#include <algorithm>
#include <cstring>

namespace qs {

int ChunkStream::Read(int16_t* out, int frames) {
  constexpr size_t kFrameBytes = kMixChannels * sizeof(int16_t);
  const size_t left = chunk_->alen > pos_ ? chunk_->alen - pos_ : 0;
  const size_t n = std::min(left / kFrameBytes, size_t(frames));
  std::memcpy(out, chunk_->abuf + pos_, n * kFrameBytes);
  pos_ += n * kFrameBytes;
  return int(n);
}

bool ChunkStream::Seek(int64_t frame) {
  constexpr size_t kFrameBytes = kMixChannels * sizeof(int16_t);
  pos_ = std::min(size_t(std::max<int64_t>(0, frame)) * kFrameBytes,
                  size_t(chunk_->alen) / kFrameBytes * kFrameBytes);
  return true;
}

std::unique_ptr<VorbisStream> VorbisStream::Open(const std::filesystem::path& file, std::string& error) {
  std::unique_ptr<VorbisStream> s(new VorbisStream());
  if (ov_fopen(file.string().c_str(), &s->vf_) != 0) {
    error = "not a readable Ogg Vorbis file";
    return nullptr;
  }
  s->open_ = true;
  const vorbis_info* info = ov_info(&s->vf_, -1);
  if (!info || info->channels < 1 || info->rate <= 0) {
    error = "the Vorbis stream has no channels";
    return nullptr;
  }
  if (info->channels != kMixChannels || info->rate != kMixRate) {
    s->convert_ = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(info->channels), int(info->rate), AUDIO_S16SYS,
                                     kMixChannels, kMixRate);
    if (!s->convert_) {
      error = std::string("cannot convert its format: ") + SDL_GetError();
      return nullptr;
    }
  }
  return s;
}

VorbisStream::~VorbisStream() {
  if (convert_) SDL_FreeAudioStream(convert_);
  if (open_) ov_clear(&vf_);
}

int VorbisStream::Read(int16_t* out, int frames) {
  const int wantBytes = frames * kMixChannels * int(sizeof(int16_t));
  const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
  int got = 0;
  auto* dst = reinterpret_cast<char*>(out);
  while (got < wantBytes) {
    if (convert_) {
      const int n = SDL_AudioStreamGet(convert_, dst + got, wantBytes - got);
      if (n > 0) {
        got += n;
        continue;
      }
      decoded_.resize(4096);
      int section = 0;
      const long r = ov_read(&vf_, decoded_.data(), int(decoded_.size()), bigEndian, 2, 1, &section);
      if (r <= 0) {
        SDL_AudioStreamFlush(convert_);
        const int tail = SDL_AudioStreamGet(convert_, dst + got, wantBytes - got);
        if (tail <= 0) break;
        got += tail;
        continue;
      }
      SDL_AudioStreamPut(convert_, decoded_.data(), int(r));
    } else {
      int section = 0;
      const long r = ov_read(&vf_, dst + got, wantBytes - got, bigEndian, 2, 1, &section);
      if (r <= 0) break;  // end of stream (or a damaged page: stop rather than loop noise)
      got += int(r);
    }
  }
  return got / (kMixChannels * int(sizeof(int16_t)));
}

bool VorbisStream::Rewind() {
  if (convert_) SDL_AudioStreamClear(convert_);
  return ov_pcm_seek(&vf_, 0) == 0;
}

bool VorbisStream::Seek(int64_t frame) {
  if (convert_) SDL_AudioStreamClear(convert_);
  // The file's own rate counts its samples; the frame is at the mixer's.
  const vorbis_info* info = ov_info(&vf_, -1);
  const int64_t at = std::max<int64_t>(0, frame) * (info ? info->rate : kMixRate) / kMixRate;
  const ogg_int64_t total = ov_pcm_total(&vf_, -1);
  if (total >= 0 && at >= total) return ov_pcm_seek(&vf_, total) == 0;  // the end: nothing more to read
  return ov_pcm_seek(&vf_, at) == 0;
}

}  // namespace qs
