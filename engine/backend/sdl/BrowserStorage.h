#pragma once
// The browser build keeps its data folder in the page's storage (IndexedDB):
// the page mounts it before the game starts and reads it back, and after each
// file written or deleted there this copies the folder out again, so a reload
// finds the same settings and run. No-op outside a browser.

namespace qs {

void InstallBrowserStorageSync();
void RemoveBrowserStorageSync();

}  // namespace qs
