#pragma once
// The one place that plays sound: every effect by its id with per-effect rate
// limits, the effect and music switches (kept in the settings store), and an
// ordered music playlist that starts at a seeded random track and crossfades
// (at equal power) from track to track. Every other
// component plays an effect through the static Play. It survives scene loads.

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/routine/Routine.h"
#include "game/audio/SfxID.h"

namespace qs::game {

class SoundManager : public Component {
 public:
  const char* TypeName() const override { return "SoundManager"; }
  void ReadFields(FieldReader& f);

  // One of the two music players: a channel of the audio device.
  struct MusicSource {
    int channel = 0;
    AudioClipPtr clip;
    float volume = 0;
    void Play();
    void Stop();
    void SetVolume(float v);
    bool IsPlaying() const;
  };
  struct Limit {
    int maxPlays;
    float interval;
  };

  // --- scene settings ---
  std::array<std::string, kSfxCount> clipPaths{};  // one slot per effect (under the assets folder)
  std::string clipsFolder;                         // fills empty slots with <folder>/<EffectName>.wav
  std::vector<std::string> musicPlaylistPaths;
  float musicVolume = 0.5f;
  float fadeDuration = 1.5f;
  // The playlist opens on a track drawn from the master seed (the same seed,
  // the same track), so a player does not hear the first track every time.
  bool randomFirstTrack = true;
  bool preloadMusicAudioData = true;
  bool prewarmMusicPlayback = true;
  bool preloadSfxAudioData = true;

  // The live instance, or nullptr.
  static SoundManager* I();
  // Plays an effect through the live instance (nothing when there is none or effects are off).
  static void Play(SfxID id, float vol = 1.0f);

  void TryPlayInternal(SfxID id, float volume);
  AudioClipPtr GetClip(SfxID id);
  void ToggleSound();
  void ToggleSfx() { SetSfxEnabled(!isSfxOn); }
  void ToggleMusic() { SetMusicEnabled(!isMusicOn); }
  bool GetIsSoundOn() const { return isSfxOn && isMusicOn; }
  bool GetIsSfxOn() const { return isSfxOn; }
  bool GetIsMusicOn() const { return isMusicOn; }
  void SetSfxEnabled(bool enabled);
  void SetMusicEnabled(bool enabled);

  // Music control.
  void StartMusicLoopIfNeeded();
  void StopMusicLoop();
  void StartMusicPrewarmIfNeeded();
  void StopMusicPrewarm();
  AudioClipPtr GetFirstValidMusicClip() const;
  // Starts `clip` on the current music player at `volume`.
  void PlayTrack(const AudioClipPtr& clip, float volume);

  // For tests and the state dump.
  int CurrentTrackIndex() const { return currentTrackIndex; }
  const MusicSource* CurrentMusicSource() const { return currentMusicSource; }
  bool PlaylistRunning() const { return IsRunning(playlistRoutine); }
  bool PrewarmRunning() const { return IsRunning(prewarmRoutine); }
  const std::map<SfxID, Limit>& LimitConfig() const { return limitConfig; }

  void Awake() override;
  void OnDestroy() override;

 private:
  Routine PlayMusicPlaylist();
  Routine CrossfadeToNext(AudioClipPtr nextClip);
  Routine FadeInMusic();
  Routine MusicPrewarm();
  AudioClipPtr Ready(const AudioClipPtr& clip);

  std::array<AudioClipPtr, kSfxCount> clips_{};
  std::vector<AudioClipPtr> musicPlaylist;
  MusicSource musicSource1{0, nullptr, 0}, musicSource2{1, nullptr, 0};
  MusicSource* currentMusicSource = nullptr;
  MusicSource* nextMusicSource = nullptr;
  int currentTrackIndex = 0;
  uint64_t musicGeneration_ = 0;  // bumped by every stop of the music loop
  RoutineHandle playlistRoutine, prewarmRoutine, fadeInRoutine;
  bool isSfxOn = true, isMusicOn = true;
  bool sfxMuted_ = false;
  std::map<SfxID, Limit> limitConfig{
      {SfxID::IndicatorPulseUp, {1, 0.1f}}, {SfxID::IndicatorPulseDown, {1, 0.1f}},
      {SfxID::LetterPulse, {3, 0.1f}},      {SfxID::LetterPlace, {1, 0.1f}},
      {SfxID::LetterRemove, {1, 0.1f}},     {SfxID::LetterOver, {1, 0.1f}}};
  std::map<SfxID, std::vector<float>> playHistory;
};

}  // namespace qs::game
