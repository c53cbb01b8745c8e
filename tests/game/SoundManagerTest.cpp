#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataPaths.h"
#include "engine/core/LateFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"

namespace qs::game {
void RegisterGameComponents();
}

namespace qs::game::test {
namespace {

namespace fs = std::filesystem;

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    RegisterGameComponents();
    dir = fs::temp_directory_path() / ("quillsong-sound-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    DataPaths p;
    p.data = dir;
    p.assets = QS_ASSETS_DIR;
    SetCurrentDataPaths(p);
    ReloadSettings();
    world.time().SetFixedStep(1.0f / 60);
  }
  void TearDown() override {
    LateFiles::Reset();
    ReloadSettings();
    fs::remove_all(dir);
  }
  // The manager with every effect of the shipped folder and a playlist.
  // The playlist starts at its first track unless `randomFirst`.
  SoundManager* Make(std::vector<std::string> playlist = {}, float fade = 1.5f, bool randomFirst = false) {
    world.BeginCreationBatch();
    auto* s = world.CreateObject("Sound")->AddComponent<SoundManager>();
    s->clipsFolder = "audio/sfx";
    s->musicPlaylistPaths = std::move(playlist);
    s->fadeDuration = fade;
    s->randomFirstTrack = randomFirst;
    world.EndCreationBatch();
    return s;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
  }
  int Plays(const std::string& name) {
    int n = 0;
    for (auto& e : audio.Events()) n += (e.kind == AudioEvent::Kind::OneShot && e.clip == name) ? 1 : 0;
    return n;
  }
  std::vector<AudioEvent> Music() {
    std::vector<AudioEvent> m;
    for (auto& e : audio.Events())
      if (e.kind != AudioEvent::Kind::OneShot) m.push_back(e);
    return m;
  }

  fs::path dir;
  NullAudioDevice audio{QS_ASSETS_DIR};
  ScopedAudioDevice scope{&audio};
  World world;
};

TEST_F(Sound, RateLimitsDropBurstsWithoutRecordingThem) {
  Make();
  Step();
  for (int i = 0; i < 4; ++i) SoundManager::Play(SfxID::LetterPulse);
  EXPECT_EQ(Plays("LetterPulse"), 3) << "three per 0.1 s";
  SoundManager::Play(SfxID::LetterPlace);
  SoundManager::Play(SfxID::LetterPlace);
  EXPECT_EQ(Plays("LetterPlace"), 1);
  Step(8);  // more than 0.1 s later
  SoundManager::Play(SfxID::LetterPlace);
  EXPECT_EQ(Plays("LetterPlace"), 2);
  for (int i = 0; i < 5; ++i) SoundManager::Play(SfxID::CardSpawn);
  EXPECT_EQ(Plays("CardSpawn"), 5) << "effects without a limit are never limited";
}

TEST_F(Sound, EffectsOffNeitherPlayNorCountAgainstTheLimit) {
  SoundManager* s = Make();
  Step();
  s->SetSfxEnabled(false);
  for (int i = 0; i < 3; ++i) SoundManager::Play(SfxID::LetterPulse);
  EXPECT_EQ(Plays("LetterPulse"), 0);
  s->SetSfxEnabled(true);
  for (int i = 0; i < 3; ++i) SoundManager::Play(SfxID::LetterPulse);
  EXPECT_EQ(Plays("LetterPulse"), 3);
  EXPECT_EQ(Settings().GetInt("SoundOn", -1), 1);
}

TEST_F(Sound, SwitchesPersistAndMusicDefaultsToTheEffectsSwitch) {
  Settings().SetInt("SoundOn", 0);
  Settings().Save();
  SoundManager* s = Make();
  EXPECT_FALSE(s->GetIsSfxOn());
  EXPECT_FALSE(s->GetIsMusicOn()) << "no MusicOn key: it follows SoundOn";
  struct Case {
    bool sfx, music, expectBoth;
  };
  for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, true},
                        Case{false, true, true}}) {
    s->SetSfxEnabled(c.sfx);
    s->SetMusicEnabled(c.music);
    s->ToggleSound();
    EXPECT_EQ(s->GetIsSfxOn(), c.expectBoth);
    EXPECT_EQ(s->GetIsMusicOn(), c.expectBoth);
    ReloadSettings();
    EXPECT_EQ(Settings().GetInt("SoundOn", -1), c.expectBoth ? 1 : 0);
    EXPECT_EQ(Settings().GetInt("MusicOn", -1), c.expectBoth ? 1 : 0);
  }
}

TEST_F(Sound, APlaylistOfOneTrackCrossfadesIntoItself) {
  SoundManager* s = Make({"audio/sfx/LevelUp.wav"}, 0.5f);  // a short clip stands in for a track
  Step();
  ASSERT_TRUE(s->PlaylistRunning());
  const auto clip = s->GetFirstValidMusicClip();
  ASSERT_TRUE(clip && clip->loaded());
  Step(int((clip->length() + 0.7f) * 60));
  std::vector<AudioEvent> m = Music();
  ASSERT_GE(m.size(), 2u);
  EXPECT_EQ(m[0].channel, 0);
  EXPECT_EQ(m[1].kind, AudioEvent::Kind::MusicStart);
  EXPECT_EQ(m[1].channel, 1) << "the crossfade brings the same track in on the other channel";
  EXPECT_NEAR(m[1].time - m[0].time, std::max(0.0, double(clip->length()) - 0.5), 0.05);
  EXPECT_EQ(s->CurrentTrackIndex(), 0);
}

TEST_F(Sound, MusicOffStopsBothChannelsAndOnStartsTheTrackAfresh) {
  SoundManager* s = Make({"audio/sfx/LevelUp.wav"}, 0.5f);
  Step(40);  // into the crossfade
  s->SetMusicEnabled(false);
  EXPECT_FALSE(s->PlaylistRunning());
  EXPECT_FALSE(audio.IsMusicPlaying(0));
  EXPECT_FALSE(audio.IsMusicPlaying(1));
  Step(40);  // the crossfade ended with the playlist: nothing plays or fades on
  EXPECT_FALSE(audio.IsMusicPlaying(0));
  EXPECT_FALSE(audio.IsMusicPlaying(1));
  s->SetMusicEnabled(true);
  EXPECT_TRUE(audio.IsMusicPlaying(0));
  EXPECT_NEAR(audio.MusicVolume(0), 0.0, 1e-6) << "music comes back through a fade-in";
}

// The first track fades in from silence over the fade time (a hard start
// lands on a downbeat out of nothing); the track the crossfade brings in
// plays on from where the crossfade started it.
TEST_F(Sound, TheFirstTrackFadesInAndTheNextPlaysOnAfterTheCrossfade) {
  SoundManager* s = Make({"audio/sfx/RecordBreak.wav", "audio/sfx/GameOver.wav"}, 0.5f);
  Step();
  ASSERT_TRUE(s->PlaylistRunning());
  std::vector<AudioEvent> m = Music();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_FLOAT_EQ(m[0].volume, 0) << "starts silent";
  Step(15);  // a quarter second: half way up
  EXPECT_NEAR(audio.MusicVolume(0), s->musicVolume * 0.5f, s->musicVolume * 0.1f);
  Step(30);
  EXPECT_NEAR(audio.MusicVolume(0), s->musicVolume, 1e-6);

  // The second track comes in 0.5 s before the first ends; stop just after
  // the first has ended, before the second's own crossfade.
  const float first = s->GetFirstValidMusicClip()->length();
  Step(int((first + 0.1f) * 60) - 46);
  EXPECT_EQ(s->CurrentTrackIndex(), 1);
  int startsOnOne = 0;
  for (const AudioEvent& e : Music())
    if (e.kind == AudioEvent::Kind::MusicStart && e.channel == 1) ++startsOnOne;
  EXPECT_EQ(startsOnOne, 1) << "the second track was started again after its crossfade";
  EXPECT_NEAR(audio.MusicVolume(1), s->musicVolume, 1e-6);
}

// A track missing from the package (the scene lists five) costs one log
// line; the playlist skips it and plays the next.
TEST_F(Sound, AMissingTrackLogsOnceAndThePlaylistGoesOn) {
  LogCapture log;
  SoundManager* s = Make({"audio/music/NoSuchTrack.ogg", "audio/sfx/LevelUp.wav"}, 0.25f);
  Step(60);
  std::size_t lines = 0;
  for (const auto& l : log.Lines()) lines += l.text.find("NoSuchTrack") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1u);
  EXPECT_TRUE(s->PlaylistRunning());
  bool levelUpPlayed = false;
  for (const AudioEvent& e : Music())
    levelUpPlayed = levelUpPlayed || (e.kind == AudioEvent::Kind::MusicStart && e.clip == "LevelUp");
  EXPECT_TRUE(levelUpPlayed) << "the playlist did not move past the missing track";
}

// A browser page fetches the music after its first frame: a track on its
// way is waited for in silence, not skipped or reported missing; once it is
// here it fades in. One that cannot be fetched costs one line, and the
// playlist goes on to the next.
TEST_F(Sound, ATrackOnItsWayIsWaitedForInSilence) {
  struct Case {
    const char* name;
    bool fetched;
    const char* firstHeard;
  };
  for (const Case& c : {Case{"fetched", true, "RecordBreak"}, Case{"not fetched", false, "GameOver"}}) {
    SCOPED_TRACE(c.name);
    LateFiles::Reset();
    LateFiles::Expect("audio/sfx/RecordBreak.wav");
    NullAudioDevice dev{QS_ASSETS_DIR};  // its own: the clips it made are its own
    ScopedAudioDevice use{&dev};
    const auto music = [&dev] {
      std::vector<AudioEvent> m;
      for (auto& e : dev.Events())
        if (e.kind != AudioEvent::Kind::OneShot) m.push_back(e);
      return m;
    };
    LogCapture log;
    World w;
    w.time().SetFixedStep(1.0f / 60);
    w.BeginCreationBatch();
    auto* s = w.CreateObject("Sound")->AddComponent<SoundManager>();
    s->clipsFolder = "audio/sfx";
    s->musicPlaylistPaths = {"audio/sfx/RecordBreak.wav", "audio/sfx/GameOver.wav"};
    s->randomFirstTrack = false;  // the late track is the first one
    s->fadeDuration = 0.5f;
    w.EndCreationBatch();
    for (int i = 0; i < 120; ++i) w.Step(1.0f / 60);
    EXPECT_TRUE(music().empty()) << "music played before its track was here";
    EXPECT_TRUE(s->PlaylistRunning());
    EXPECT_FALSE(log.AnyContaining("RecordBreak"));

    LateFiles::Arrived("audio/sfx/RecordBreak.wav", c.fetched);
    dev.LoadArrived();
    w.Step(1.0f / 60);
    if (c.fetched) {
      const std::vector<AudioEvent> m = music();
      ASSERT_FALSE(m.empty());
      EXPECT_EQ(m[0].clip, c.firstHeard);
      EXPECT_FLOAT_EQ(m[0].volume, 0) << "the first track fades in";
      for (int i = 0; i < 40; ++i) w.Step(1.0f / 60);
      EXPECT_NEAR(dev.MusicVolume(0), s->musicVolume, 1e-6);
    } else {
      for (int i = 0; i < 60; ++i) w.Step(1.0f / 60);
      bool heard = false;
      for (const AudioEvent& e : music())
        heard = heard || (e.kind == AudioEvent::Kind::MusicStart && e.clip == c.firstHeard);
      EXPECT_TRUE(heard) << "the playlist did not move past the track that never came";
      EXPECT_EQ(log.Count("[Audio] Could not load audio/sfx/RecordBreak.wav: it could not be fetched"), 1u);
    }
  }
}

TEST_F(Sound, SwitchingDuringACrossfadeNeverLeavesTwoTracksPlaying) {
  // Off and on at every frame of the fade, and frames stepped after each
  // switch: the fade's routine must not outlive the loop that ran it.
  for (int at = 0; at < 30; at += 3) {
    SCOPED_TRACE("switched " + std::to_string(at) + " frames into the fade");
    audio.ClearEvents();
    SoundManager* s = Make({"audio/sfx/GameOver.wav"}, 0.5f);  // 1.44 s
    const float length = s->GetFirstValidMusicClip()->length();
    Step(int((length - 0.5f) * 60) + 1 + at);  // into the fade
    s->SetMusicEnabled(false);
    EXPECT_FALSE(audio.IsMusicPlaying(0));
    EXPECT_FALSE(audio.IsMusicPlaying(1));
    Step(40);
    EXPECT_FALSE(audio.IsMusicPlaying(0) || audio.IsMusicPlaying(1)) << "nothing comes back by itself";
    s->SetMusicEnabled(true);
    Step(1);
    s->ToggleSound();  // both off
    s->ToggleSound();  // both on
    Step(5);
    EXPECT_TRUE(audio.IsMusicPlaying(0)) << "the track again, from its start, on the first source";
    EXPECT_FALSE(audio.IsMusicPlaying(1));
    Step(int(length * 60) + 6);  // through the next fade, which ends with one track
    EXPECT_EQ(int(audio.IsMusicPlaying(0)) + int(audio.IsMusicPlaying(1)), 1);
    world.Destroy(&s->gameObject());
    Step();
  }
}

// A track that came in through a crossfade has already played for the fade:
// its own fade-out starts that much sooner, before its end and not after it.
TEST_F(Sound, ACarriedOnTrackFadesOutBeforeItsEnd) {
  SoundManager* s = Make({"audio/sfx/LevelUp.wav", "audio/sfx/GameOver.wav"}, 0.3f);
  Step();
  const float second = 1.44f;  // GameOver.wav
  Step(int((s->GetFirstValidMusicClip()->length() + second + 0.2f) * 60));
  std::vector<double> starts;
  for (const AudioEvent& e : Music())
    if (e.kind == AudioEvent::Kind::MusicStart) starts.push_back(e.time);
  ASSERT_GE(starts.size(), 3u);
  EXPECT_NEAR(starts[2] - starts[1], second - 0.3, 0.05)
      << "the third track starts one fade before the second ends";
}

// The crossfade keeps the summed power of the two tracks at the music
// volume's all the way through; a straight ramp dips by 3 dB in the middle.
TEST_F(Sound, TheCrossfadeHoldsItsPowerThroughTheMiddle) {
  SoundManager* s = Make({"audio/sfx/GameOver.wav", "audio/sfx/RecordBreak.wav"}, 0.5f);
  const float length = s->GetFirstValidMusicClip()->length();
  Step(int((length - 0.5f) * 60) + 2);  // into the fade
  float lowest = 2, highest = 0;
  int fading = 0;
  for (int i = 0; i < 40; ++i) {
    const float a = audio.MusicVolume(0), b = audio.MusicVolume(1);
    if (a > 0 && b > 0 && a < s->musicVolume && b < s->musicVolume) {
      const float power = (a * a + b * b) / (s->musicVolume * s->musicVolume);
      lowest = std::min(lowest, power);
      highest = std::max(highest, power);
      ++fading;
    }
    Step();
  }
  ASSERT_GT(fading, 20) << "never saw the two tracks fading";
  EXPECT_NEAR(lowest, 1.0f, 0.01f);
  EXPECT_NEAR(highest, 1.0f, 0.01f);
}

// The first track comes from the master seed: the same seed opens on the
// same track, every track can open, and drawing it leaves the shared source
// (which deals the cards) where the seed put it.
TEST_F(Sound, ThePlaylistOpensOnATrackDrawnFromTheSeed) {
  const std::vector<std::string> tracks = {"audio/sfx/LevelUp.wav", "audio/sfx/GameOver.wav",
                                           "audio/sfx/RecordBreak.wav", "audio/sfx/StartGame.wav"};
  std::set<int> opened;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    int first[2] = {-1, -1};
    for (int& index : first) {
      SharedRandom().Seed(seed);
      audio.ClearEvents();
      SoundManager* s = Make(tracks, 0.5f, true);
      Step();
      index = s->CurrentTrackIndex();
      std::vector<AudioEvent> m = Music();
      ASSERT_FALSE(m.empty());
      EXPECT_EQ(m[0].clip, fs::path(tracks[size_t(index)]).stem().string()) << "the drawn track plays";
      EXPECT_EQ(SharedRandom().NextBits(), Random(seed).NextBits()) << "the shared source was drawn from";
      world.Destroy(&s->gameObject());
      Step();
    }
    EXPECT_EQ(first[0], first[1]);
    opened.insert(first[0]);
  }
  EXPECT_EQ(opened.size(), tracks.size());
}

TEST_F(Sound, PrewarmRunsOnlyWhileMusicIsOff) {
  Settings().SetInt("MusicOn", 0);
  Settings().Save();
  SoundManager* s = Make({"audio/sfx/LevelUp.wav"});
  EXPECT_TRUE(s->PrewarmRunning());
  Step(3);
  EXPECT_FALSE(s->PrewarmRunning());
  std::vector<AudioEvent> m = Music();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].channel, 1);
  EXPECT_FLOAT_EQ(m[0].volume, 0) << "played silently once";
  EXPECT_EQ(m[1].kind, AudioEvent::Kind::MusicStop);
}

TEST_F(Sound, ASecondManagerRemovesItselfAndTheFirstPlaysOn) {
  SoundManager* first = Make();
  Make();
  Step();
  EXPECT_EQ(SoundManager::I(), first);
  EXPECT_EQ(world.FindObjectsOfType<SoundManager>().size(), 1u);
}

}  // namespace
}  // namespace qs::game::test
