#pragma once
// The player's preferences: a flat store of typed values (32-bit int, 32-bit
// float, text) under text keys, kept as one JSON file, "settings.json", in the
// data folder. The format is in docs/settings.md.
//
// The file is read once, at construction. A missing file is a first run and
// gives an empty store quietly. An entry with a wrong or unknown type is
// dropped with one warning and every other entry is kept. A file whose shape
// is not ours (not JSON, another version, too large) gives an empty store and
// one warning, and is moved to "settings.json.bad" by the next Save() rather
// than written over. A file that cannot be read at all (permissions, not a
// regular file) is never written over: Save() refuses while this store lives.
// Nothing is written until Save() is called.
//
// Save() only takes a snapshot of the values; the file work (text, fsync,
// rename) happens on the store's writer thread (engine/core/SettingsWriter.h),
// so a save never holds up a frame. Flush() waits for it; the destructor
// flushes too. The store itself belongs to one thread, the frame's.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qs {

class SettingsWriter;

class SettingsStore {
 public:
  using Value = std::variant<std::int32_t, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  // The values as the writer keeps them, in key order: a flat list, so a
  // save copies into one it had before and the keys and texts go into the
  // memory they had. Entries past count are room for keys to come.
  struct Snapshot {
    std::vector<std::pair<std::string, Value>> entries;
    size_t count = 0;
  };
  // Room kept for keys set for the first time in play: this many of them,
  // each up to kKeyRoom long (the store's spare entries, the writer's lists).
  static constexpr size_t kNewKeys = 8;
  static constexpr size_t kKeyRoom = 64;

  static constexpr std::string_view kFileName = "settings.json";
  static constexpr int kFormatVersion = 1;
  // Real settings are a few hundred bytes; anything near this is not ours.
  static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;
  static constexpr std::size_t kMaxEntries = 10000;

  // Kept in memory only; Save() has nowhere to write and reports that.
  SettingsStore();
  // Loads <dataFolder>/settings.json.
  explicit SettingsStore(std::filesystem::path dataFolder);
  // Waits until every save handed over is on disk.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Setting a key replaces its value and its type.
  void SetInt(std::string_view key, std::int32_t value);
  // NaN and infinities are refused with a warning (the key keeps its old
  // value): JSON cannot hold them, and writing one would spoil the whole file.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // A key that is missing or holds another type gives the default.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Hands a snapshot of every value to the writer, which replaces the file
  // with it atomically (creating the data folder if needed) and returns at
  // once. False, with one warning, when it is known at once that nothing will
  // be written: an in-memory store, a file that could not be read. A write
  // that fails later logs one warning per reason, leaves the previous file as
  // it was, and is reported by Flush(). Where there are no threads (a
  // browser) the write happens here, and false also means it failed.
  bool Save();
  // Waits until everything Save() handed over is on disk (or refused) and
  // returns whether the last write worked; true when nothing was handed over.
  bool Flush();
  // How many times Save() was called on this store, refused calls included.
  std::uint64_t SaveRequests() const { return saveRequests_; }

  // The file's text for the current values, and the reverse. Parse returns
  // nothing (and says why) for text that is not a settings file at all; bad
  // entries are left out of its values, each reason added to dropped.
  std::string ToText() const;
  static std::string TextOf(const Values& values);
  static std::string TextOf(const Snapshot& values);
  static std::optional<Values> Parse(std::string_view text, std::string* why = nullptr,
                                     std::vector<std::string>* dropped = nullptr);

  // Replaces every value with those in text, as loading a file does: a bad
  // entry is dropped with a warning naming sourceName; text that is not a
  // settings file empties the store with one warning and returns false.
  bool LoadFromText(std::string_view text, std::string_view sourceName);

  const Values& AllValues() const { return values_; }
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  enum class FileState {
    Ours,        // missing, or read and understood: Save() replaces it
    Rejected,    // read but not a settings file: moved aside before the next write
                 // (the writer keeps that duty from the first save handed over)
    Unreadable,  // could not be read: never written over
  };
  void Load();
  std::filesystem::path AsidePath() const;
  void Set(std::string_view key, Value value);
  // Map entries made ahead (keys with room), so the first time a key is set
  // in play (a hint learnt, a first record) takes no memory in that frame.
  void PrepareSpareEntries();
  std::vector<Values::node_type> spareEntries_;
  template <class Entries>
  static std::string TextOfEntries(const Entries& all);

  std::filesystem::path file_;  // empty for an in-memory store
  Values values_;
  FileState fileState_ = FileState::Ours;
  std::uint64_t saveRequests_ = 0;
  std::unique_ptr<SettingsWriter> writer_;  // started by the first save that writes
};

}  // namespace qs
