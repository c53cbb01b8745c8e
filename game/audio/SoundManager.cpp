#include "game/audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"

namespace qs::game {

namespace {
constexpr const char* kSoundOnKey = "SoundOn";
constexpr const char* kMusicOnKey = "MusicOn";
}  // namespace

// --- the two music players ---

void SoundManager::MusicSource::Play() {
  if (clip) CurrentAudio().PlayMusic(channel, *clip, volume, false);
}
void SoundManager::MusicSource::Stop() { CurrentAudio().StopMusic(channel); }
void SoundManager::MusicSource::SetVolume(float v) {
  volume = v;
  CurrentAudio().SetMusicVolume(channel, v);
}
bool SoundManager::MusicSource::IsPlaying() const { return CurrentAudio().IsMusicPlaying(channel); }

// --- settings and start-up ---

void SoundManager::ReadFields(FieldReader& f) {
  // "clips": {"LetterPlace": "audio/sfx/LetterPlace.wav", ...}, one slot per
  // effect name; "clipsFolder" fills the slots not named there.
  if (const nlohmann::json* clips = f.Raw("clips")) {
    if (!clips->is_object()) {
      f.Error("clips", "expected an object of effect name -> clip path");
    } else {
      for (auto it = clips->begin(); it != clips->end(); ++it) {
        auto id = SfxFromName(it.key());
        if (!id)
          f.Error("clips", "no sound effect is named \"" + it.key() + "\"");
        else if (!it->is_string())
          f.Error("clips", "the clip of " + it.key() + " must be a path");
        else
          clipPaths[size_t(*id)] = it->get<std::string>();
      }
    }
  }
  f("clipsFolder", clipsFolder)("musicPlaylist", musicPlaylistPaths)("musicVolume", musicVolume)(
      "fadeDuration", fadeDuration)("randomFirstTrack", randomFirstTrack)(
      "preloadMusicAudioData", preloadMusicAudioData)("prewarmMusicPlayback", prewarmMusicPlayback)(
      "preloadSfxAudioData", preloadSfxAudioData);
}

SoundManager* SoundManager::I() { return SingleInstance<SoundManager>::Get(); }

void SoundManager::Awake() {
  if (!SingleInstance<SoundManager>::ClaimOrDestroyObject(*this)) return;
  world().DontDestroyOnLoad(&gameObject());
  AudioDevice& dev = CurrentAudio();
  musicSource1.volume = musicVolume;
  musicSource2.volume = 0;
  // A folder fills every slot not named on its own: <folder>/<EffectName>.wav.
  if (!clipsFolder.empty())
    for (int i = 0; i < kSfxCount; ++i)
      if (clipPaths[size_t(i)].empty())
        clipPaths[size_t(i)] = clipsFolder + "/" + std::string(kSfxNames[size_t(i)]) + ".wav";
  if (preloadSfxAudioData)
    for (int i = 0; i < kSfxCount; ++i) GetClip(SfxID(i));
  // Clips not loaded ahead are loaded by the device when first played.
  for (const std::string& p : musicPlaylistPaths)
    musicPlaylist.push_back(
        p.empty() ? nullptr : (preloadMusicAudioData ? dev.Load(p) : std::make_shared<AudioClip>(p)));
  // Drawn from a generator of its own: the shared source's sequence, which
  // deals the cards, stays what it is for the seed.
  if (randomFirstTrack && musicPlaylist.size() > 1) {
    std::mt19937 pick(SharedRandom().MasterSeed() ^ 0x6d757369u);
    currentTrackIndex = int(UniformBelow(pick, std::uint32_t(musicPlaylist.size())));
  }
  SettingsStore& s = Settings();
  isSfxOn = s.GetInt(kSoundOnKey, 1) == 1;
  isMusicOn = s.GetInt(kMusicOnKey, s.GetInt(kSoundOnKey, 1)) == 1;
  sfxMuted_ = !isSfxOn;
  // Room for the most plays each window keeps, so a play never grows it.
  for (auto& [id, limit] : limitConfig) {
    playHistory[id].clear();
    playHistory[id].reserve(size_t(std::max(limit.maxPlays, 0)));
  }
  StartMusicPrewarmIfNeeded();
  StartMusicLoopIfNeeded();
}

void SoundManager::OnDestroy() {
  if (I() == this) {
    CurrentAudio().StopMusic(0);
    CurrentAudio().StopMusic(1);
  }
  SingleInstance<SoundManager>::Release(*this);
}

// --- effects ---

void SoundManager::Play(SfxID id, float vol) {
  SoundManager* s = I();
  if (!s || !s->isSfxOn) return;
  s->TryPlayInternal(id, vol);
}

AudioClipPtr SoundManager::GetClip(SfxID id) {
  const size_t i = size_t(id);
  if (i >= clipPaths.size() || clipPaths[i].empty()) return nullptr;
  if (!clips_[i]) clips_[i] = CurrentAudio().Load(clipPaths[i]);
  return clips_[i];
}

void SoundManager::TryPlayInternal(SfxID id, float volume) {
  if (auto lim = limitConfig.find(id); lim != limitConfig.end()) {
    const float now = world().time().time();
    std::vector<float>& times = playHistory[id];
    // Only strictly older plays leave the window: one exactly at its edge still counts.
    times.erase(
        std::remove_if(times.begin(), times.end(), [&](float t) { return t < now - lim->second.interval; }),
        times.end());
    if (int(times.size()) >= lim->second.maxPlays) return;
    times.push_back(now);
  }
  AudioClipPtr clip = GetClip(id);
  if (clip && !sfxMuted_) CurrentAudio().PlayOneShot(*clip, volume);
}

// --- switches ---

void SoundManager::SetSfxEnabled(bool enabled) {
  isSfxOn = enabled;
  Settings().SetInt(kSoundOnKey, enabled ? 1 : 0);
  sfxMuted_ = !enabled;
  Settings().Save();
}

void SoundManager::SetMusicEnabled(bool enabled) {
  isMusicOn = enabled;
  Settings().SetInt(kMusicOnKey, enabled ? 1 : 0);
  if (enabled) {
    StopMusicPrewarm();
    StartMusicLoopIfNeeded();
  } else {
    StopMusicLoop();
  }
  Settings().Save();
}

void SoundManager::ToggleSound() {
  const bool enabled = !(isSfxOn && isMusicOn);
  SetSfxEnabled(enabled);
  SetMusicEnabled(enabled);
}

// --- music ---

void SoundManager::StartMusicLoopIfNeeded() {
  if (!isMusicOn || musicPlaylist.empty() || IsRunning(playlistRoutine)) return;
  StopMusicPrewarm();
  playlistRoutine = StartRoutine(PlayMusicPlaylist());
}

void SoundManager::StopMusicLoop() {
  ++musicGeneration_;
  StopRoutine(playlistRoutine);
  StopRoutine(fadeInRoutine);
  musicSource1.Stop();
  musicSource2.Stop();
  currentMusicSource = nullptr;
  nextMusicSource = nullptr;
}

AudioClipPtr SoundManager::Ready(const AudioClipPtr& clip) {
  if (!clip || clip->loadState() != AudioLoadState::Unloaded) return clip;
  AudioClipPtr loaded = CurrentAudio().Load(clip->path());
  for (auto& c : musicPlaylist)
    if (c == clip) c = loaded;
  return loaded;
}

void SoundManager::PlayTrack(const AudioClipPtr& clip, float volume) {
  if (!currentMusicSource) currentMusicSource = &musicSource1;
  currentMusicSource->clip = Ready(clip);
  currentMusicSource->volume = volume;
  currentMusicSource->Play();
}

Routine SoundManager::PlayMusicPlaylist() {
  if (!isMusicOn || musicPlaylist.empty()) {
    playlistRoutine = {};
    co_return;
  }
  // A track still on its way (a browser page fetches the music after its
  // first frame) is waited for: the game plays silent until it is here.
  {
    AudioClipPtr first = Ready(musicPlaylist[size_t(currentTrackIndex) % musicPlaylist.size()]);
    if (first && first->loadState() == AudioLoadState::Loading) {
      Until arrived{[first] { return first->loadState() != AudioLoadState::Loading; }};
      co_await arrived;
    }
  }
  // The first track fades in: started at full volume it would open on a
  // downbeat out of silence. Later tracks come in through the crossfade and
  // go on playing from there.
  PlayTrack(musicPlaylist[size_t(currentTrackIndex) % musicPlaylist.size()],
            fadeDuration > 0 ? 0.0f : musicVolume);
  if (fadeDuration > 0) fadeInRoutine = StartRoutine(FadeInMusic());
  while (isMusicOn && !musicPlaylist.empty()) {
    // An empty or unreadable entry has no length; the wait still lasts to the
    // next frame, so the loop never spins within one. A track that came in
    // through a crossfade has already played for the length of the fade, so
    // its own fade-out starts that much sooner: before its end, not after.
    const AudioClipPtr& playing = currentMusicSource->clip;
    const float length = playing && playing->loaded() ? playing->length() : 0.0f;
    const float position = currentMusicSource->IsPlaying()
                               ? float(CurrentAudio().MusicPosition(currentMusicSource->channel))
                               : 0.0f;
    co_await Seconds{std::max(0.0f, length - position - fadeDuration)};
    if (!isMusicOn) break;
    const int next = (currentTrackIndex + 1) % int(musicPlaylist.size());
    {
      AudioClipPtr coming = Ready(musicPlaylist[size_t(next)]);
      if (coming && coming->loadState() == AudioLoadState::Loading) {
        Until arrived{[coming] { return coming->loadState() != AudioLoadState::Loading; }};
        co_await arrived;
        if (!isMusicOn) break;
      }
    }
    co_await CrossfadeToNext(musicPlaylist[size_t(next)]);
    currentTrackIndex = next;
  }
  playlistRoutine = {};
}

Routine SoundManager::FadeInMusic() {
  float t = 0;
  while (currentMusicSource && t < fadeDuration) {
    co_await NextFrame{};
    t += world().time().DeltaTime();
    if (currentMusicSource)
      currentMusicSource->SetVolume(musicVolume * std::clamp(t / fadeDuration, 0.0f, 1.0f));
  }
  fadeInRoutine = {};
}

Routine SoundManager::CrossfadeToNext(AudioClipPtr nextClip) {
  StopRoutine(fadeInRoutine);  // a track shorter than two fades: the crossfade takes over its volume
  // A music switch-off ends the fade with the loop; should this routine
  // still be resumed, it must not touch the sources the switch-off stopped.
  const uint64_t generation = musicGeneration_;
  MusicSource* from = currentMusicSource;
  MusicSource* to = from == &musicSource1 ? &musicSource2 : &musicSource1;
  nextMusicSource = to;
  to->clip = Ready(nextClip);
  to->volume = 0;
  to->Play();
  // Equal power: the two gains are the cosine and sine of one quarter turn,
  // so their powers add up to one all the way and the loudness holds
  // through the middle (a straight amplitude ramp sinks there by 3 dB and more).
  constexpr float kQuarterTurn = 1.57079632679f;
  float t = 0;
  while (t < fadeDuration) {
    t += world().time().DeltaTime();
    const float p = std::clamp(fadeDuration > 0 ? t / fadeDuration : 1.0f, 0.0f, 1.0f);
    if (from) from->SetVolume(musicVolume * std::cos(p * kQuarterTurn));
    to->SetVolume(musicVolume * std::sin(p * kQuarterTurn));
    co_await NextFrame{};
    if (generation != musicGeneration_) co_return;
  }
  if (from) from->Stop();
  currentMusicSource = to;
  nextMusicSource = nullptr;
}

void SoundManager::StartMusicPrewarmIfNeeded() {
  if (!prewarmMusicPlayback || isMusicOn || musicPlaylist.empty() || IsRunning(prewarmRoutine)) return;
  prewarmRoutine = StartRoutine(MusicPrewarm());
}

void SoundManager::StopMusicPrewarm() {
  if (!IsRunning(prewarmRoutine)) return;
  StopRoutine(prewarmRoutine);
  musicSource2.Stop();
  musicSource2.clip = nullptr;
}

AudioClipPtr SoundManager::GetFirstValidMusicClip() const {
  for (const auto& c : musicPlaylist)
    if (c) return c;
  return nullptr;
}

Routine SoundManager::MusicPrewarm() {
  AudioClipPtr clip = GetFirstValidMusicClip();
  if (!clip) {
    prewarmRoutine = {};
    co_return;
  }
  clip = Ready(clip);
  float timeout = 2;
  while (clip->loadState() == AudioLoadState::Loading && timeout > 0) {
    co_await NextFrame{};
    timeout -= world().time().UnscaledDeltaTime();
  }
  if (clip->loaded() && !isMusicOn) {
    musicSource2.clip = clip;
    musicSource2.volume = 0;
    musicSource2.Play();
    co_await NextFrame{};
    musicSource2.Stop();
    musicSource2.clip = nullptr;
  }
  prewarmRoutine = {};
}

}  // namespace qs::game
