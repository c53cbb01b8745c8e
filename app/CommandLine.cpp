#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include "game/daily/CalendarDate.h"

namespace qs::app {
namespace {

template <class T>
bool ToNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    try {
      size_t used = 0;
      double d = std::stod(s, &used);
      if (used != s.size() || !std::isfinite(d)) return false;
      out = T(d);
      return true;
    } catch (...) {
      return false;
    }
  } else {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  }
}

}  // namespace

std::string Usage() {
  return "usage: quillsong [--scene NAME] [--data-dir DIR] [--assets DIR] [--seed N] [--headless]\n"
         "                 [--fixed-dt S] [--frames N | --seconds S] [--script FILE] [--autoplay] [--dump "
         "FILE]\n"
         "                 [--dump-captures DIR] [--screenshot FILE.png] [--words FILE] [--set "
         "Component.field=value]... [--window "
         "WxH]\n"
         "                 [--date YYYY-MM-DD]\n"
         "       quillsong --version | --help\n";
}

std::optional<std::string> Parse(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return "--scene needs a scene name";
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return "--data-dir needs a folder";
    } else if (a == "--assets") {
      if (!value(o.assetsDir) || o.assetsDir.empty()) return "--assets needs a folder";
    } else if (a == "--screenshot") {
      if (!value(o.screenshot) || o.screenshot.empty()) return "--screenshot needs a file name";
    } else if (a == "--script") {
      if (!value(o.script) || o.script.empty()) return "--script needs a file";
    } else if (a == "--dump") {
      if (!value(o.dump) || o.dump.empty()) return "--dump needs a file name";
    } else if (a == "--dump-captures") {
      if (!value(o.dumpCaptures) || o.dumpCaptures.empty()) return "--dump-captures needs a folder";
    } else if (a == "--words") {
      if (!value(o.words) || o.words.empty()) return "--words needs a word-list file";
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--set") {
      if (!value(v)) return "--set needs Component.field=value";
      const size_t dot = v.find('.'), eq = v.find('=');
      if (dot == std::string::npos || eq == std::string::npos || dot == 0 || eq < dot + 2)
        return "--set needs Component.field=value, got \"" + v + "\"";
      o.sets.push_back({v.substr(0, dot), v.substr(dot + 1, eq - dot - 1), v.substr(eq + 1)});
    } else if (a == "--date") {
      if (!value(o.date) || !game::CalendarDate::Parse(o.date))
        return "--date needs a day as YYYY-MM-DD (e.g. 2027-01-04)";
    } else if (a == "--seed") {
      uint32_t s;
      if (!value(v) || !ToNumber(v, s)) return "--seed needs a whole number from 0 to 4294967295";
      o.seed = s;
    } else if (a == "--fixed-dt") {
      float s;
      if (!value(v) || !ToNumber(v, s) || s <= 0 || s > 1)
        return "--fixed-dt needs seconds per frame (0 < S <= 1)";
      o.fixedDt = s;
    } else if (a == "--frames") {
      long n;
      if (!value(v) || !ToNumber(v, n) || n < 0 || n > kMaxRunFrames)
        return "--frames needs a count of frames (0 to " + std::to_string(kMaxRunFrames) + ")";
      o.frames = n;
    } else if (a == "--seconds") {
      float s;
      if (!value(v) || !ToNumber(v, s) || s < 0 || s > kMaxRunSeconds)
        return "--seconds needs a duration in seconds (0 to " + std::to_string(int(kMaxRunSeconds)) + ")";
      o.seconds = s;
    } else if (a == "--window") {
      if (!value(v)) return "--window needs WIDTHxHEIGHT";
      const size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ToNumber(v.substr(0, x), w) || !ToNumber(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192)
        return "--window needs WIDTHxHEIGHT, each 64 to 8192 (e.g. 540x960)";
      o.windowWidth = w;
      o.windowHeight = h;
    } else {
      return "unknown argument: " + a;
    }
  }
  if (o.frames && o.seconds) return "give --frames or --seconds, not both";
  return std::nullopt;
}

}  // namespace qs::app
