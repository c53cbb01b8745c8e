#include "engine/backend/ffmpeg/FfmpegVideoDecoder.h"

#include "engine/video/VideoDecoderModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace qs {

namespace {

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// The codecs our videos come in. Everything else FFmpeg happens to know is
// refused: each decoder is more code reading outside input.
bool AcceptedCodec(AVCodecID id) {
  switch (id) {
    case AV_CODEC_ID_H264:
    case AV_CODEC_ID_MPEG4:
    case AV_CODEC_ID_VP8:
    case AV_CODEC_ID_VP9:
    case AV_CODEC_ID_AV1:
    case AV_CODEC_ID_THEORA:
      return true;
    default:
      return false;
  }
}

bool SizeWithinLimits(int w, int h) {
  return w > 0 && h > 0 && w <= kMaxVideoSide && h <= kMaxVideoSide && int64_t(w) * h <= kMaxVideoPixels;
}

int ReadMemory(void* opaque, uint8_t* buf, int size) {
  auto* m = static_cast<FfmpegVideoDecoder::MemoryReader*>(opaque);
  const int64_t total = int64_t(m->bytes->size());
  const int64_t n = std::min<int64_t>(size, total - m->position);
  if (n <= 0) return AVERROR_EOF;
  std::memcpy(buf, m->bytes->data() + m->position, size_t(n));
  m->position += n;
  return int(n);
}

int64_t SeekMemory(void* opaque, int64_t offset, int whence) {
  auto* m = static_cast<FfmpegVideoDecoder::MemoryReader*>(opaque);
  const int64_t total = int64_t(m->bytes->size());
  if (whence & AVSEEK_SIZE) return total;
  int64_t to = offset;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      break;
    case SEEK_CUR:
      to = m->position + offset;
      break;
    case SEEK_END:
      to = total + offset;
      break;
    default:
      return AVERROR(EINVAL);
  }
  if (to < 0 || to > total) return AVERROR(EINVAL);
  m->position = to;
  return to;
}

}  // namespace

FfmpegVideoDecoder::~FfmpegVideoDecoder() { Close(); }

void FfmpegVideoDecoder::Close() {
  sws_freeContext(sws_);
  sws_ = nullptr;
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
  if (io_) {
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
  memory_ = {};
  stream_ = -1;
  draining_ = false;
}

bool FfmpegVideoDecoder::Fail(std::string& error, std::string text) {
  error = std::move(text);
  Close();
  return false;
}

bool FfmpegVideoDecoder::Open(const VideoSourceData& source, std::string& error) {
  // Every failure comes back to the player as one message with its reason;
  // FFmpeg's own chatter on stderr would only repeat it.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
  Close();
  info_ = {};
  if (!source.bytes && source.filePath.empty()) return Fail(error, source.name + ": no video source");
  if (!source.bytes) {
    // A FIFO or a device would hold the open (and the thread, and Stop()
    // waiting for it) until someone writes: only regular files are opened,
    // as every other reader of ours does. A missing file is left to the
    // open, which says so.
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(source.filePath, ec);
    if (!ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
      return Fail(error, source.name + ": not a regular file");
  }
  format_ = avformat_alloc_context();
  if (!format_) return Fail(error, "out of memory");
  if (source.bytes) {
    if (source.bytes->empty()) return Fail(error, source.name + ": the clip is empty");
    memory_.bytes = source.bytes;
    constexpr int kIoBuffer = 32 * 1024;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBuffer));
    if (!buffer) return Fail(error, "out of memory");
    io_ = avio_alloc_context(buffer, kIoBuffer, 0, &memory_, ReadMemory, nullptr, SeekMemory);
    if (!io_) {
      av_free(buffer);
      return Fail(error, "out of memory");
    }
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  }
  // Probing reads at most this much, however odd the file.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "probesize", "1000000", 0);
  // A file is opened as a file whatever its name looks like: no network or
  // pipe protocol can be reached through a video address.
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  const std::string url = source.bytes ? std::string() : "file:" + source.filePath;
  int rc = avformat_open_input(&format_, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (rc < 0) {
    format_ = nullptr;  // freed by avformat_open_input on failure
    return Fail(error, source.name + ": " + AvError(rc));
  }
  // Pick the first video stream from the header alone: no picture has been
  // decoded yet, so the size check below comes before any large allocation.
  for (unsigned i = 0; i < format_->nb_streams; ++i)
    if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      stream_ = int(i);
      break;
    }
  if (stream_ < 0) return Fail(error, source.name + ": no video stream");
  AVCodecParameters* par = format_->streams[stream_]->codecpar;
  if (!AcceptedCodec(par->codec_id))
    return Fail(error, source.name + ": unsupported codec " + avcodec_get_name(par->codec_id));
  if (par->width != 0 || par->height != 0) {
    if (!SizeWithinLimits(par->width, par->height))
      return Fail(error, source.name + ": frame size " + std::to_string(par->width) + "x" +
                             std::to_string(par->height) + " is too large");
  } else {
    // Some containers give the size only from the stream's own headers.
    format_->max_analyze_duration = AV_TIME_BASE;
    rc = avformat_find_stream_info(format_, nullptr);
    if (rc < 0) return Fail(error, source.name + ": " + AvError(rc));
    par = format_->streams[stream_]->codecpar;
    if (!SizeWithinLimits(par->width, par->height))
      return Fail(error, source.name + ": frame size " + std::to_string(par->width) + "x" +
                             std::to_string(par->height) + " is not usable");
  }
  const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
  if (!decoder) return Fail(error, source.name + ": no decoder for " + avcodec_get_name(par->codec_id));
  codec_ = avcodec_alloc_context3(decoder);
  if (!codec_) return Fail(error, "out of memory");
  rc = avcodec_parameters_to_context(codec_, par);
  if (rc < 0) return Fail(error, source.name + ": " + AvError(rc));
  codec_->max_pixels = kMaxVideoPixels;
  // We already decode off the main thread; one decoder thread keeps the
  // number of threads we start known and their end certain.
  codec_->thread_count = 1;
  rc = avcodec_open2(codec_, decoder, nullptr);
  if (rc < 0) return Fail(error, source.name + ": " + AvError(rc));
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!frame_ || !packet_) return Fail(error, "out of memory");

  AVStream* st = format_->streams[stream_];
  const AVRational rate = av_guess_frame_rate(format_, st, nullptr);
  info_.width = par->width;
  info_.height = par->height;
  info_.framesPerSecond = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
  if (info_.framesPerSecond < 1 || info_.framesPerSecond > 240) info_.framesPerSecond = 30.0;
  info_.codec = avcodec_get_name(par->codec_id);
  if (outW_ <= 0) SetOutputSize(info_.width, info_.height);
  return true;
}

void FfmpegVideoDecoder::SetOutputSize(int width, int height) {
  outW_ = std::clamp(width, 1, kMaxVideoSide);
  outH_ = std::clamp(height, 1, kMaxVideoSide);
}

VideoDecoder::Result FfmpegVideoDecoder::Convert(std::vector<uint8_t>& rgba, std::string& error) {
  if (!SizeWithinLimits(frame_->width, frame_->height)) {
    error = "decoded frame size " + std::to_string(frame_->width) + "x" + std::to_string(frame_->height) +
            " is too large";
    return Result::Error;
  }
  const FitRect fit = FitInside(frame_->width, frame_->height, outW_, outH_);
  sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, AVPixelFormat(frame_->format), fit.width,
                              fit.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws_) {
    error = "cannot convert pixel format " + std::to_string(frame_->format);
    return Result::Error;
  }
  const size_t bytes = size_t(outW_) * size_t(outH_) * 4;
  if (rgba.size() != bytes) {
    // A fresh buffer: opaque black, so the borders around the picture are.
    rgba.assign(bytes, 0);
    for (size_t i = 3; i < bytes; i += 4) rgba[i] = 255;
  }
  uint8_t* dst[4] = {rgba.data() + (size_t(fit.y) * size_t(outW_) + size_t(fit.x)) * 4, nullptr, nullptr,
                     nullptr};
  const int dstStride[4] = {outW_ * 4, 0, 0, 0};
  sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, dstStride);
  av_frame_unref(frame_);
  return Result::Frame;
}

VideoDecoder::Result FfmpegVideoDecoder::Next(std::vector<uint8_t>& rgba, std::string& error) {
  if (!codec_) {
    error = "not open";
    return Result::Error;
  }
  for (;;) {
    int rc = avcodec_receive_frame(codec_, frame_);
    if (rc == 0) return Convert(rgba, error);
    if (rc == AVERROR_EOF) return Result::End;
    if (rc != AVERROR(EAGAIN)) {
      error = AvError(rc);
      return Result::Error;
    }
    if (draining_) return Result::End;
    rc = av_read_frame(format_, packet_);
    if (rc == AVERROR_EOF) {
      draining_ = true;
      avcodec_send_packet(codec_, nullptr);
      continue;
    }
    if (rc < 0) {
      error = AvError(rc);
      return Result::Error;
    }
    if (packet_->stream_index == stream_) rc = avcodec_send_packet(codec_, packet_);
    av_packet_unref(packet_);
    if (rc < 0 && rc != AVERROR(EAGAIN)) {
      error = AvError(rc);
      return Result::Error;
    }
  }
}

bool FfmpegVideoDecoder::Rewind(std::string& error) {
  if (!codec_) {
    error = "not open";
    return false;
  }
  AVStream* st = format_->streams[stream_];
  const int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
  const int rc = av_seek_frame(format_, stream_, start, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) {
    error = "cannot go back to the start: " + AvError(rc);
    return false;
  }
  avcodec_flush_buffers(codec_);
  draining_ = false;
  return true;
}

}  // namespace qs

// This file is built into the video module, loaded the first time a video
// is opened (engine/video/VideoDecoderLoader.cpp); only these two are seen
// from outside it.
extern "C" {
__attribute__((visibility("default"))) int qs_video_module_version() { return QS_VIDEO_MODULE_VERSION; }
__attribute__((visibility("default"))) qs::VideoDecoder* qs_video_module_make_decoder() {
  return new qs::FfmpegVideoDecoder();
}
}
