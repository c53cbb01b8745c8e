// The game stopped at random moments while it plays endless and level runs,
// by SIGKILL (nothing of ours runs), by SIGTERM, or by a scripted pause or
// quit right after moves. Every time a move's run is written the game also
// dumps its state (--dump-captures), and the next start must show exactly
// the board of one of those dumps: the latest, or for a kill that fell while
// that latest write was under way, the one before it.
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "tests/app/GameProcess.h"
#include "tests/app/ReliabilityFixture.h"

namespace qs::app::test {
namespace {

class KillAfterMove : public GameFolder {
 public:
  using GameFolder::Read;
  using GameFolder::Write;
};

enum class Stop { Kill, PausesThenKill, Term, ScriptQuit };

struct Trial {
  int index = 0;
  bool level = false;
  Stop stop = Stop::Kill;
  int delayMs = 0;            // wall time before the signal
  float quitAfter = 0;        // game seconds before the scripted quit
  std::vector<float> pauses;  // game seconds between scripted pauses
};

// What a restored run must bring back, from a state dump (null where the
// scene has no such part). An indicator on an unlocked cell is one on its
// way out (destroyed at the end of the frame the dump was taken in).
nlohmann::json Board(const nlohmann::json& d) {
  auto at = [&d](const char* a, const char* b = nullptr) -> nlohmann::json {
    if (!d.is_object() || !d.contains(a)) return nullptr;
    const nlohmann::json& v = d[a];
    if (!b) return v;
    return v.is_object() && v.contains(b) ? v[b] : nlohmann::json();
  };
  nlohmann::json indicators = nlohmann::json::array();
  const nlohmann::json expanded = at("expandedCells");
  for (const auto& c : at("indicators"))
    if (!expanded.is_array() || std::find(expanded.begin(), expanded.end(), c) == expanded.end())
      indicators.push_back(c);
  nlohmann::json words = nlohmann::json::array();
  for (const auto& c : at("cards")) words.push_back(c.value("word", ""));
  return {{"scene", at("scene")},
          {"grid", at("grid")},
          {"boardCells", at("boardCells")},
          {"expandedCells", at("expandedCells")},
          {"indicators", indicators},
          {"cards", words},
          {"barFill", at("bar", "fill")},
          {"barClearPending", at("bar", "clearPending")},
          {"score", at("score", "current")},
          {"letters", at("letters")}};
}

nlohmann::json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in, nullptr, false);
}

// Runs one trial in its own folder; returns "" when it held, else what went wrong.
std::string RunTrial(const fs::path& root, const Trial& t) {
  const fs::path dir = root / std::string("t").append(std::to_string(t.index));
  const fs::path data = dir / "data", caps = dir / "caps";
  fs::create_directories(dir);
  const std::string scene = t.level ? "Loader" : "Endless_new";
  std::string script;
  if (t.stop == Stop::ScriptQuit) {
    script = "wait " + std::to_string(t.quitAfter) + "\nquit\n";
  } else {
    for (float p : t.pauses) script += "wait " + std::to_string(p) + "\npause\nresume\n";
    script += "wait 86000\n";
  }
  KillAfterMove::Write(dir / "play.txt", script);
  {
    GameProcess game(
        {"--headless", "--autoplay", "--seed", std::to_string(t.index + 1), "--scene", scene, "--data-dir",
         data.string(), "--script", (dir / "play.txt").string(), "--dump-captures", caps.string()},
        dir / "play.log");
    if (t.stop != Stop::ScriptQuit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(t.delayMs));
      game.Signal(t.stop == Stop::Term ? SIGTERM : SIGKILL);
    }
    if (game.Wait(std::chrono::seconds(60)) == -1) return "the game did not end";
  }
  std::vector<fs::path> dumps;
  if (fs::exists(caps))
    for (const auto& e : fs::directory_iterator(caps))
      if (e.path().extension() == ".json") dumps.push_back(e.path());
  std::sort(dumps.begin(), dumps.end());

  KillAfterMove::Write(dir / "next.txt", "wait 2\ndump " + (dir / "next.json").string() + "\n");
  {
    GameProcess next({"--headless", "--seed", "1", "--scene", scene, "--data-dir", data.string(), "--script",
                      (dir / "next.txt").string()},
                     dir / "next.log");
    if (next.Wait(std::chrono::seconds(60)) != 0) return "the next start failed";
  }
  const nlohmann::json after = ReadJson(dir / "next.json");
  if (after.is_discarded()) return "no dump of the next start";
  const bool killed = t.stop == Stop::Kill || t.stop == Stop::PausesThenKill;
  // A kill may fall between a move's dump and its write landing.
  const size_t allowed = killed ? 2 : 1;
  const bool restored =
      KillAfterMove::Read(dir / "next.log").find("[Save] Restored the run of ") != std::string::npos;
  if (!restored) {
    // Nothing restored: fine before the first move, after a lost run, or
    // when the last run written was another level's (the level was won).
    if (dumps.empty()) return "";

    const nlohmann::json last = ReadJson(dumps.back());
    const std::string log = KillAfterMove::Read(dir / "play.log");
    if (last.value("scene", "") != after.value("scene", "")) return "";
    // Lost after the last dump: nothing to bring back. A kill may also
    // have fallen before the last dump's write landed: then the run of the
    // dump before counts (none, or lost, or another level's).
    auto lostAfter = [&log](size_t dumpLine) {
      const size_t lost = log.rfind("[Save] The run is over; deleting ");
      return lost != std::string::npos && (dumpLine == std::string::npos || lost > dumpLine);
    };
    const size_t lastLine = log.rfind("[Save] Dumped ");
    if (lostAfter(lastLine)) return "";
    if (killed) {
      if (dumps.size() == 1) return "";
      const size_t beforeLine = lastLine == std::string::npos || lastLine == 0
                                    ? std::string::npos
                                    : log.rfind("[Save] Dumped ", lastLine - 1);
      if (lostAfter(beforeLine)) return "";
      if (ReadJson(dumps[dumps.size() - 2]).value("scene", "") != after.value("scene", "")) return "";
    }
    return "no run came back, though " + dumps.back().filename().string() + " was written";
  }
  // A run saved on a board with no card left to play is judged lost at its
  // first check, as it would have been live; the lose wave then takes the
  // level's markers away before the dump. The rest of the board still shows.
  const std::string nextLog = KillAfterMove::Read(dir / "next.log");
  const bool lostAtOnce = nextLog.find("[Save] The run is over; deleting ") != std::string::npos;
  auto seen = [lostAtOnce](const nlohmann::json& d) {
    nlohmann::json b = Board(d);
    if (lostAtOnce) b.erase("indicators");
    return b;
  };
  const nlohmann::json board = seen(after);
  for (size_t k = 0; k < allowed && k < dumps.size(); ++k) {
    const nlohmann::json written = ReadJson(dumps[dumps.size() - 1 - k]);
    if (!written.is_discarded() && seen(written) == board) return "";
  }
  return "the board that came back is none of the last moves' boards (" + std::to_string(dumps.size()) +
         " dumps)\n restored: " + board.dump().substr(0, 600) +
         (dumps.empty() ? "" : "\n last:     " + Board(ReadJson(dumps.back())).dump().substr(0, 600));
}

TEST_F(KillAfterMove, TheNextStartShowsTheBoardOfTheLastCompletedMove) {
  const char* seedText = std::getenv("QS_KILL_SEED");
  const uint32_t seed = seedText ? uint32_t(std::strtoul(seedText, nullptr, 10)) : 20270103u;
  const char* trialsText = std::getenv("QS_KILL_TRIALS");
  const int trials = trialsText ? std::atoi(trialsText) : 200;
  SCOPED_TRACE("QS_KILL_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  std::vector<Trial> plan;
  for (int i = 0; i < trials; ++i) {
    Trial t;
    t.index = i;
    t.level = i % 2 == 1;
    t.stop = Stop((i / 2) % 4);
    // A headless run plays many game seconds per wall millisecond: these
    // delays fall before the first move, mid-move and far into a run.
    t.delayMs = std::uniform_int_distribution<int>(2, 120)(rng);
    t.quitAfter = std::uniform_real_distribution<float>(0.5f, 120.0f)(rng);
    if (t.stop == Stop::PausesThenKill)
      for (int k = 0; k < 400; ++k)
        t.pauses.push_back(std::uniform_real_distribution<float>(0.05f, 1.5f)(rng));
    plan.push_back(std::move(t));
  }

  std::atomic<int> next{0};
  std::mutex lock;
  std::vector<std::string> failures;
  const unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (int i; (i = next++) < int(plan.size());) {
        const std::string why = RunTrial(dir, plan[size_t(i)]);
        if (why.empty()) continue;
        const std::lock_guard guard(lock);
        failures.push_back("trial " + std::to_string(i) +
                           (plan[size_t(i)].level ? " (level)" : " (endless)") + ", stop kind " +
                           std::to_string(int(plan[size_t(i)].stop)) + ": " + why);
      }
    });
  for (auto& th : pool) th.join();
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace qs::app::test
