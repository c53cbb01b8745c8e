#include "engine/backend/web/PageFiles.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/core/LateFiles.h"
#include "engine/core/Log.h"

// clang-format off
// The paths of the page's late files, one a line.
EM_JS(char*, qs_page_late_paths, (), {
  var files = Module["qsLateFiles"] || [];
  var text = files.map(function (f) { return f.path; }).join("\n");
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, qs_page_fetch_late_files, (const char* assetsDir), {
  var root = UTF8ToString(assetsDir);
  var files = (Module["qsLateFiles"] || []).slice();
  var done = Module["qsLateArrived"] = Module["qsLateArrived"] || [];
  var next = function () {
    var f = files.shift();
    if (!f) return;
    fetch(f.url).then(function (response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      var path = root + "/" + f.path;
      var dir = path.substring(0, path.lastIndexOf("/"));
      try { FS.mkdirTree(dir); } catch (e) {}
      FS.writeFile(path, new Uint8Array(bytes));
      done.push("+" + f.path);
      var q = (window.quillsong = window.quillsong || {});
      q.lateFetched = (q.lateFetched || 0) + 1;
    }, function (err) {
      done.push("-" + f.path + "\n" + f.url + ": " + err.message);
    }).then(next);
  };
  (Module["qsOfflineReady"] || Promise.resolve()).then(next, next);
});
// What arrived since the last call: "+path" or "-path\nwhy", one entry per line pair.
EM_JS(char*, qs_page_take_arrived, (), {
  var done = Module["qsLateArrived"];
  if (!done || !done.length) return 0;
  var text = done.join("\n\n");
  done.length = 0;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on

namespace qs {

namespace {
std::string Take(char* text) {
  if (!text) return {};
  std::string s(text);
  std::free(text);
  return s;
}
}  // namespace

void ExpectPageLateFiles() {
  const std::string paths = Take(qs_page_late_paths());
  size_t start = 0;
  while (start < paths.size()) {
    size_t end = paths.find('\n', start);
    if (end == std::string::npos) end = paths.size();
    if (end > start) LateFiles::Expect(paths.substr(start, end - start));
    start = end + 1;
  }
}

void StartFetchingPageLateFiles(const std::string& assetsDir) {
  static bool started = false;
  if (started) return;
  started = true;
  qs_page_fetch_late_files(assetsDir.c_str());
}

bool TakeArrivedPageLateFiles() {
  const std::string text = Take(qs_page_take_arrived());
  if (text.empty()) return false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\n\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    start = end + 2;
    if (entry.size() < 2) continue;
    const size_t line = entry.find('\n');
    const std::string path = entry.substr(1, line == std::string::npos ? std::string::npos : line - 1);
    const bool ok = entry[0] == '+';
    if (!ok) Log::Warning("[Page] Could not fetch " + entry.substr(line + 1));
    LateFiles::Arrived(path, ok);
  }
  return true;
}

}  // namespace qs
