#pragma once
// The browser page's late files: what the page fetches after the game's
// first frame (the music), so that the first frame waits only for the data
// package. The page lists them (Module.qsLateFiles: the path under the
// assets folder and the address of the file); the game expects them at the
// start, starts the fetching once its first frame is on screen, and hears of
// each arrival between frames. A file that cannot be fetched is reported
// once, and its sound stays silent. Browser build only.

#include <string>

namespace qs {

// Names every file the page will fetch as expected (LateFiles::Expect).
void ExpectPageLateFiles();
// Starts fetching them, one after another in the page's order (once).
void StartFetchingPageLateFiles(const std::string& assetsDir);
// Reports the files that arrived since the last call (LateFiles::Arrived);
// true when there were any.
bool TakeArrivedPageLateFiles();

}  // namespace qs
