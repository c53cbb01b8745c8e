#pragma once
// A sound or a piece of music by its path under the assets folder. Clips are
// made by the audio device (AudioDevice::Load), which loads their data ahead
// of play; the clip itself only tells its name, its length and whether it is
// ready. The device keeps the decoded data, so a clip stays a cheap handle.

#include <memory>
#include <string>

namespace qs {

enum class AudioLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip {
 public:
  explicit AudioClip(std::string path);

  const std::string& path() const { return path_; }  // relative to the assets folder
  const std::string& name() const { return name_; }  // file name without folder and extension
  float length() const { return length_; }           // seconds; 0 until loaded
  AudioLoadState loadState() const { return state_; }
  bool loaded() const { return state_ == AudioLoadState::Loaded; }

  // --- for devices ---
  void MarkLoading() { state_ = AudioLoadState::Loading; }
  void MarkLoaded(float lengthSeconds) {
    length_ = lengthSeconds;
    state_ = AudioLoadState::Loaded;
  }
  void MarkFailed() { state_ = AudioLoadState::Failed; }

 private:
  std::string path_, name_;
  float length_ = 0;
  AudioLoadState state_ = AudioLoadState::Unloaded;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace qs
