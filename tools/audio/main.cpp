// qs_synth: renders, masters and writes every sound of the game.
//
//   qs_synth --out assets/audio --doc docs/audio.md [--sfx-only | --music-only]
//
// Effects go to OUT/sfx/<SfxID name>.wav (16-bit mono 44.1 kHz), music to
// OUT/music/<track>.ogg (Vorbis stereo), and the table of what was written,
// with lengths, peaks and loudness measured on the files' own content, to DOC.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Synth.h"

using namespace qs::audio;
namespace fs = std::filesystem;

namespace {

struct Row {
  std::string name, purpose, tier;
  double seconds, peakDb, truePeakDb, lufs;
  std::uintmax_t bytes;
};

// Gain that brings `lufs` to `target` without the true peak passing `ceilingDb`.
double masterGain(double lufs, double truePeakAmp, double target, double ceilingDb, bool& peakLimited) {
  double gainDb = target - lufs;
  double headroomDb = ceilingDb - toDb(truePeakAmp);
  peakLimited = gainDb > headroomDb;
  return std::pow(10.0, std::min(gainDb, headroomDb) / 20.0);
}

// A memoryless soft knee: samples above `knee` bend smoothly towards
// `ceiling` and never reach it. Having no memory, it cannot put a seam in a
// loop; it only touches the rare transient that sticks out of the mix.
void softKnee(Planar& p, double knee, double ceiling) {
  for (auto& c : p.ch)
    for (auto& s : c) {
      double a = std::fabs(s);
      if (a <= knee) continue;
      double y = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
      s = float(s < 0 ? -y : y);
    }
}

void scale(Planar& p, double g) {
  for (auto& c : p.ch)
    for (auto& s : c) s = float(s * g);
}

bool makeSfx(const fs::path& dir, std::vector<Row>& rows) {
  fs::create_directories(dir);
  uint32_t seed = 1;
  for (const SfxDef& def : sfxTable()) {
    Buffer b = def.make();
    removeDc(b);
    trimTail(b);
    fadeEnds(b, 0.0015, 0.008);
    Planar p;
    p.ch = {b};
    bool limited = false;
    const TierLevel level = tierLevel(def.tier);
    scale(p, masterGain(windowMaxLufs(p, kSfxWindow), truePeak(p), level.lufs, level.peakDb, limited));
    const fs::path file = dir / (std::string(def.name) + ".wav");
    if (!writeWav16(file.string(), p, seed++)) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return false;
    }
    rows.push_back({def.name, def.purpose, level.name, p.seconds(), toDb(samplePeak(p)), toDb(truePeak(p)),
                    windowMaxLufs(p, kSfxWindow), fs::file_size(file)});
    std::fprintf(stderr, "%-22s %5.3f s  peak %6.1f dBFS  %6.1f LUFS%s\n", def.name, p.seconds(),
                 toDb(samplePeak(p)), windowMaxLufs(p, kSfxWindow), limited ? "  (peak-limited)" : "");
  }
  return true;
}

bool makeMusic(const fs::path& dir, std::vector<Row>& rows) {
  fs::create_directories(dir);
  // The playlist order, one file a line, for the scene that sets up the sound manager.
  std::ofstream playlist(dir / "playlist.txt");
  for (const TrackDef& def : musicTable()) playlist << def.file << ".ogg\n";
  for (const TrackDef& def : musicTable()) {
    Planar p = def.make();
    // Bring the mix to the target; where a transient would pass the ceiling,
    // round it off and try again (each pass loses a little loudness).
    bool limited = true;
    for (int pass = 0; pass < 8 && limited; ++pass) {
      scale(p, std::pow(10.0, (kMusicTargetLufs - integratedLufs(p)) / 20.0));
      limited = toDb(truePeak(p)) > kPeakCeilingDb;
      if (limited)
        softKnee(p, std::pow(10.0, (kPeakCeilingDb - 4.0) / 20.0),
                 std::pow(10.0, (kPeakCeilingDb - 0.5) / 20.0));
    }
    if (limited) {
      std::fprintf(stderr, "%s: the mix peaks too high to reach %.0f LUFS; lower its loudest voices\n",
                   def.file, kMusicTargetLufs);
      return false;
    }
    const fs::path file = dir / (std::string(def.file) + ".ogg");
    if (!writeOggVorbis(file.string(), p, kMusicQuality)) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return false;
    }
    Planar heard;
    if (!readOggVorbis(file.string(), heard)) {
      std::fprintf(stderr, "cannot decode %s\n", file.c_str());
      return false;
    }
    rows.push_back({def.file, std::string(def.title) + ": " + def.description, "", heard.seconds(),
                    toDb(samplePeak(heard)), toDb(truePeak(heard)), integratedLufs(heard),
                    fs::file_size(file)});
    std::fprintf(stderr, "%-18s %6.2f s  peak %6.1f dBFS  %6.1f LUFS  %ju bytes\n", def.file, heard.seconds(),
                 toDb(samplePeak(heard)), integratedLufs(heard), fs::file_size(file));
  }
  return true;
}

std::string fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// The busiest moment of play: a word commit sounds the knock of the first
// new letter, then the pulse of each letter and the leap of each point popup,
// one every 50 ms (five letters). Effects play at full volume; this is the
// sum the mixer has to carry.
constexpr double kCommitStep = 0.05;
constexpr int kCommitLetters = 5;

double busiestCommitPeakDb(const fs::path& sfxDir) {
  Buffer mix;
  const auto clip = [&](const char* name) {
    Planar p;
    readWav16((sfxDir / (std::string(name) + ".wav")).string(), p);
    return p.ch.empty() ? Buffer{} : p.ch[0];
  };
  const Buffer place = clip("LetterPlace"), pulse = clip("LetterPulse"), popup = clip("PopupSpawn");
  mixInto(mix, place, 0.0, 1.0);
  for (int i = 0; i < kCommitLetters; ++i) {
    mixInto(mix, pulse, kCommitStep * i, 1.0);
    mixInto(mix, popup, kCommitStep * i, 1.0);
  }
  Planar p;
  p.ch = {mix};
  return toDb(samplePeak(p));
}

constexpr const char* kMasterOutputHeading = "## The master output";

void writeDoc(const fs::path& path, const fs::path& sfxDir, const std::vector<Row>& sfx,
              const std::vector<Row>& music) {
  std::ostringstream o;
  o << "# Audio assets\n\n"
       "Every sound here is made by our own synthesiser, `tools/audio/` (C++), so all of it is ours to "
       "ship.\n"
       "Regenerate everything with `tools/audio/make_all.sh`; this file is written by the same run.\n\n"
       "## Loudness\n\n"
       "Effects are matched by tier, on their loudest 100 ms (K-weighted, as in LUFS, with a window close\n"
       "to the ear's own integration time), so loudness says what matters: a tick or a click sits well\n"
       "under a move, and a move under the moments that end or crown a board. A clip too short to reach\n"
       "its tier's loudness is raised only to the tier's true-peak ceiling.\n\n"
       "| tier | loudness (LUFS) | true-peak ceiling (dBFS) | holds |\n"
       "|---|---|---|---|\n";
  for (Tier t : {Tier::Moment, Tier::Move, Tier::Burst, Tier::Tick}) {
    const TierLevel l = tierLevel(t);
    std::string names;
    for (const Row& r : sfx)
      if (r.tier == l.name) names += (names.empty() ? "" : ", ") + r.name;
    o << "| " << l.name << " | " << fmt("%.0f", l.lufs) << " | " << fmt("%.1f", l.peakDb) << " | " << names
      << " |\n";
  }
  o << "\nThe quiet tiers are also the mixer's headroom. The busiest moment of play is a word commit: the\n"
       "knock of a placed letter, then five letter pulses and five popup leaps, one every 50 ms. Mixed\n"
       "offline at full volume from the files below it peaks at "
    << fmt("%.1f", busiestCommitPeakDb(sfxDir))
    << " dBFS (the asset test `SfxMix.BusiestCommitStaysUnderMinus1Dbfs`\n"
       "checks it under -1 dBFS); the music under it plays at the scene's music volume, and the master\n"
       "limiter catches what stacks past -1 dBFS (see the master output below).\n\n"
       "## Sound effects (`assets/audio/sfx/`)\n\n"
       "One clip per `SfxID`, named after it; 16-bit PCM WAV, mono, 44.1 kHz. Each clip starts and ends at\n"
       "zero through short raised-cosine fades. The refused-move buzz, the disc hit and the game-over\n"
       "sounds keep most of their energy above 300 Hz, where a phone speaker plays.\n\n"
       "| id | clip | what it is for | tier | length (s) | peak (dBFS) | loudness (LUFS) |\n"
       "|---|---|---|---|---|---|---|\n";
  std::uintmax_t sfxBytes = 0, musicBytes = 0;
  for (std::size_t i = 0; i < sfx.size(); ++i) {
    const Row& r = sfx[i];
    sfxBytes += r.bytes;
    o << "| " << i << " | `" << r.name << ".wav` | " << r.purpose << " | " << r.tier << " | "
      << fmt("%.3f", r.seconds) << " | " << fmt("%.1f", r.peakDb) << " | " << fmt("%.1f", r.lufs) << " |\n";
  }
  double total = 0;
  for (const Row& r : music) total += r.seconds;
  o << "\n## Music (`assets/audio/music/`)\n\n"
       "The playlist, in order (also listed in `playlist.txt` and in the endless scene's `SoundManager`).\n"
       "Ogg Vorbis, stereo, 44.1 kHz, quality "
    << fmt("%.1f", kMusicQuality) << ", mastered to " << fmt("%.0f", kMusicTargetLufs)
    << " LUFS integrated with the true peak under " << fmt("%.1f", kPeakCeilingDb)
    << " dBTP.\n"
       "Each track is rendered into a circular buffer (notes and reverb that ring past the end land on the\n"
       "start), so it loops without a seam. The sound manager fades the first track in from silence when\n"
       "the playlist starts and crossfades from track to track. Measured on the decoded files.\n\n"
       "| clip | track | length (s) | peak (dBFS) | true peak (dBTP) | loudness (LUFS) |\n"
       "|---|---|---|---|---|---|\n";
  for (const Row& r : music) {
    musicBytes += r.bytes;
    o << "| `" << r.name << ".ogg` | " << r.purpose << " | " << fmt("%.1f", r.seconds) << " | "
      << fmt("%.1f", r.peakDb) << " | " << fmt("%.1f", r.truePeakDb) << " | " << fmt("%.1f", r.lufs)
      << " |\n";
  }
  o << "\nPlaylist length " << fmt("%.1f", total / 60.0) << " min. Sizes: effects "
    << fmt("%.0f", double(sfxBytes) / 1024.0) << " KiB, music " << fmt("%.1f", double(musicBytes) / 1048576.0)
    << " MiB.\n";
  // The master output's figures come from the asset tests, not from this
  // tool: the section is carried over as it is.
  std::string kept;
  {
    std::ifstream old(path);
    std::ostringstream text;
    text << old.rdbuf();
    const std::string all = text.str();
    const std::size_t at = all.find(kMasterOutputHeading);
    // Appended in place: "\n" + all.substr(at) trips a false -Wrestrict in GCC 12 at -O3.
    if (at != std::string::npos) kept.append("\n").append(all, at, std::string::npos);
  }
  std::ofstream(path) << o.str() << kept;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out = "assets/audio", doc;
  bool sfx = true, music = true;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
      out = argv[++i];
    else if (!std::strcmp(argv[i], "--doc") && i + 1 < argc)
      doc = argv[++i];
    else if (!std::strcmp(argv[i], "--sfx-only"))
      music = false;
    else if (!std::strcmp(argv[i], "--music-only"))
      sfx = false;
    else {
      std::fprintf(stderr, "usage: %s [--out DIR] [--doc FILE] [--sfx-only | --music-only]\n", argv[0]);
      return 2;
    }
  }
  std::vector<Row> sfxRows, musicRows;
  if (sfx && !makeSfx(out / "sfx", sfxRows)) return 1;
  if (music && !makeMusic(out / "music", musicRows)) return 1;
  if (!doc.empty() && sfx && music) writeDoc(doc, out / "sfx", sfxRows, musicRows);
  return 0;
}
