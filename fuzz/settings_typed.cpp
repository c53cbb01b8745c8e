// Drives the settings store's typed reads and writes from arbitrary bytes:
// the first part of the input is loaded as settings.json text, the rest is a
// list of operations (set, get, delete, save and reload). A key always reads
// back as the type it was last set to, a getter asked for another type gives
// its default, and what Save() writes loads back to the same values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "fuzz/FuzzWorld.h"

namespace {

std::filesystem::path g_dir;

struct Reader {
  const uint8_t* p;
  size_t n;
  bool Empty() const { return n == 0; }
  uint8_t Byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  template <class T>
  T Pod() {
    T v{};
    const size_t k = std::min(n, sizeof v);
    std::memcpy(&v, p, k);
    p += k;
    n -= k;
    return v;
  }
  std::string Text() {
    const size_t len = std::min<size_t>(Byte() % 24, n);
    std::string s(reinterpret_cast<const char*>(p), len);
    p += len;
    n -= len;
    return s;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = qs::fuzz::PrepareFuzzWorld("settings");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using qs::SettingsStore;
  // "file text" 0x00 "operations"
  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t textLen = split ? size_t(split - data) : size;
  const std::string_view text(reinterpret_cast<const char*>(data), textLen);
  Reader ops{data + std::min(size, textLen + 1), size - std::min(size, textLen + 1)};

  std::error_code ec;
  std::filesystem::remove_all(g_dir / "store", ec);
  std::filesystem::create_directories(g_dir / "store");
  qs::Files::WriteAllTextAtomic(g_dir / "store" / "settings.json", text);
  SettingsStore store(g_dir / "store");
  SettingsStore::Values expect = store.AllValues();
  for (int step = 0; step < 64 && !ops.Empty(); ++step) {
    const std::string key = ops.Text();
    switch (ops.Byte() % 8) {
      case 0: {
        const int32_t v = ops.Pod<int32_t>();
        store.SetInt(key, v);
        expect.insert_or_assign(key, v);
        break;
      }
      case 1: {
        const float v = ops.Pod<float>();
        store.SetFloat(key, v);
        if (std::isfinite(v)) expect.insert_or_assign(key, v);
        break;
      }
      case 2: {
        const std::string v = ops.Text();
        store.SetString(key, v);
        expect.insert_or_assign(key, v);
        break;
      }
      case 3: {
        const auto it = expect.find(key);
        const int32_t* want = it == expect.end() ? nullptr : std::get_if<int32_t>(&it->second);
        if (store.GetInt(key, -7) != (want ? *want : -7)) std::abort();
        break;
      }
      case 4: {
        const auto it = expect.find(key);
        const float* want = it == expect.end() ? nullptr : std::get_if<float>(&it->second);
        const float dflt = 0.25f;
        const float got = store.GetFloat(key, dflt);
        if (std::memcmp(&got, want ? want : &dflt, sizeof got) != 0) std::abort();
        break;
      }
      case 5: {
        const auto it = expect.find(key);
        const std::string* want = it == expect.end() ? nullptr : std::get_if<std::string>(&it->second);
        if (store.GetString(key, "dflt") != (want ? *want : std::string("dflt"))) std::abort();
        break;
      }
      case 6:
        store.DeleteKey(key);
        expect.erase(key);
        break;
      case 7: {
        if (!store.Save() || !store.Flush()) break;
        // Text that is not UTF-8 is saved with U+FFFD, so compare with what was written.
        const SettingsStore again(g_dir / "store");
        const auto parsed = SettingsStore::Parse(store.ToText());
        if (!parsed || again.AllValues() != *parsed) std::abort();
        break;
      }
    }
    if (store.AllValues() != expect) std::abort();
  }
  return 0;
}
