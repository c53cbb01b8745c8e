#include "engine/core/SettingsStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsWriter.h"
#include "engine/shim/NumberChars.h"

namespace qs {
namespace {
using Json = nlohmann::json;

constexpr const char* kVersion = "version";
constexpr const char* kValues = "values";
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kString = "string";

std::string Quoted(std::string_view key) {
  std::string s = "\"";
  s += key;
  s += '"';
  return s;
}

// Narrows a double read from a file to a float, as the nearest float would
// round it. Shortest decimals of the largest floats ("3.4028235e+38") are a
// little above FLT_MAX, so "in range" means "rounds to a finite float", and
// those are pinned here rather than left to a cast at the edge of the range.
std::optional<float> NarrowToFloat(double d) {
  constexpr double kMax = double(std::numeric_limits<float>::max());
  // Halfway between FLT_MAX and the next power of two rounds (to even) up to infinity.
  constexpr double kRoundsToInfinity = 0x1.ffffffp127;
  if (!std::isfinite(d) || std::fabs(d) >= kRoundsToInfinity) return std::nullopt;
  if (std::fabs(d) > kMax) return float(std::copysign(kMax, d));
  return static_cast<float>(d);
}

// A float written as its shortest decimal ("0.8", not 0.800000011920929),
// provided reading that decimal back as a double and narrowing it gives the
// very same float; otherwise the exact widened value, which always does.
double FloatForJson(float value) {
  char digits[48];
  const auto written = shim::ToChars(digits, digits + sizeof digits, value);
  if (written.ec == std::errc{}) {
    double shortest = 0;
    const auto read = shim::FromChars(digits, written.ptr, shortest);
    if (read.ec == std::errc{} && read.ptr == written.ptr) {
      const std::optional<float> back = NarrowToFloat(shortest);
      if (back && *back == value && std::signbit(*back) == std::signbit(value)) return shortest;
    }
  }
  return double(value);
}

Json ToJson(const SettingsStore::Value& value) {
  Json entry = Json::object();
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    entry[kInt] = *i;
  } else if (const auto* f = std::get_if<float>(&value)) {
    entry[kFloat] = FloatForJson(*f);
  } else {
    entry[kString] = std::get<std::string>(value);
  }
  return entry;
}

// One entry of "values": an object with exactly one member naming its type.
std::optional<SettingsStore::Value> FromJson(const Json& entry, std::string* why) {
  if (!entry.is_object() || entry.size() != 1) {
    *why = "expected an object with one of \"int\", \"float\" or \"string\"";
    return std::nullopt;
  }
  const auto member = entry.begin();
  const std::string& type = member.key();
  const Json& v = member.value();
  if (type == kInt) {
    if (v.is_number_unsigned()) {
      if (v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
        return SettingsStore::Value(std::int32_t(v.get<std::uint64_t>()));
      }
    } else if (v.is_number_integer()) {
      const std::int64_t i = v.get<std::int64_t>();
      if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max()) {
        return SettingsStore::Value(std::int32_t(i));
      }
    }
    *why = "\"int\" must be a whole number that fits in 32 bits";
    return std::nullopt;
  }
  if (type == kFloat) {
    // Whole numbers are fine for hand-edited files ({"float": 1}).
    if (v.is_number()) {
      if (const std::optional<float> f = NarrowToFloat(v.get<double>())) return SettingsStore::Value(*f);
    }
    *why = "\"float\" must be a finite number within 32-bit float range";
    return std::nullopt;
  }
  if (type == kString) {
    if (v.is_string()) return SettingsStore::Value(v.get<std::string>());
    *why = "\"string\" must be text";
    return std::nullopt;
  }
  *why = "unknown type " + Quoted(type);
  return std::nullopt;
}

// Bad entries are dropped one by one (each reason goes to dropped); only a
// file whose shape is not ours at all is refused whole.
std::optional<SettingsStore::Values> ParseJson(const Json& root, std::string* why,
                                               std::vector<std::string>* dropped) {
  // The shape is exact: anything else was not written by us, or by a newer
  // build whose format we cannot vouch for.
  if (!root.is_object() || root.size() != 2 || !root.contains(kVersion) || !root.contains(kValues)) {
    *why = "expected an object with exactly \"version\" and \"values\"";
    return std::nullopt;
  }
  const Json& version = root[kVersion];
  if (!version.is_number_integer() || version.get<std::int64_t>() != SettingsStore::kFormatVersion) {
    *why =
        "unsupported version " + version.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 40);
    return std::nullopt;
  }
  const Json& values = root[kValues];
  if (!values.is_object()) {
    *why = "\"values\" must be an object";
    return std::nullopt;
  }
  if (values.size() > SettingsStore::kMaxEntries) {
    *why = "more than " + std::to_string(SettingsStore::kMaxEntries) + " values";
    return std::nullopt;
  }
  SettingsStore::Values out;
  for (const auto& [key, entry] : values.items()) {
    std::string entryWhy;
    std::optional<SettingsStore::Value> value = FromJson(entry, &entryWhy);
    if (!value) {
      if (dropped) dropped->push_back("value " + Quoted(key) + ": " + entryWhy);
      continue;
    }
    out.emplace(key, std::move(*value));
  }
  return out;
}

}  // namespace

SettingsStore::SettingsStore() { PrepareSpareEntries(); }

SettingsStore::SettingsStore(std::filesystem::path dataFolder) : file_(std::move(dataFolder) / kFileName) {
  Load();
  PrepareSpareEntries();
}

void SettingsStore::PrepareSpareEntries() {
  try {
    spareEntries_.reserve(kNewKeys);
    Values scratch;
    while (spareEntries_.size() < kNewKeys) {
      std::string key;
      key.reserve(kKeyRoom);
      spareEntries_.push_back(scratch.extract(scratch.emplace(std::move(key), Value(0)).first));
    }
  } catch (const std::exception&) {
    // Out of memory: new keys make their own entries.
  }
}

SettingsStore::~SettingsStore() = default;  // the writer waits for what it was handed

void SettingsStore::Load() {
  values_.clear();
  const ReadResult read = Files::ReadAllText(file_, kMaxFileBytes);
  if (read.Ok()) {
    LoadFromText(read.text, file_.string());
    return;
  }
  if (read.status.kind == FileErrorKind::NotFound) return;  // a first run, not a problem
  if (read.status.kind == FileErrorKind::TooLarge) {
    fileState_ = FileState::Rejected;
    Log::Warning("[Settings] Could not load " + file_.string() + ": " + read.status.message +
                 "; starting from defaults, and the file is moved to " + AsidePath().filename().string() +
                 " at the next save");
    return;
  }
  // Unreadable (permissions, a folder or a FIFO in its place): it may hold the
  // player's records and become readable again, so it is never written over.
  fileState_ = FileState::Unreadable;
  Log::Warning("[Settings] Could not load " + file_.string() + ": " + read.status.message +
               "; starting from defaults, and the file is kept as it is");
}

bool SettingsStore::LoadFromText(std::string_view text, std::string_view sourceName) {
  std::string why;
  std::vector<std::string> dropped;
  std::optional<Values> parsed = Parse(text, &why, &dropped);
  if (!parsed) {
    values_.clear();
    if (!file_.empty()) fileState_ = FileState::Rejected;
    Log::Warning(
        "[Settings] Could not load " + std::string(sourceName) + ": " + why + "; starting from defaults" +
        (file_.empty()
             ? std::string()
             : ", and the file is moved to " + AsidePath().filename().string() + " at the next save"));
    return false;
  }
  // One line per bad entry, up to a few: a file full of them says so once.
  constexpr size_t kMaxDropLines = 8;
  for (size_t i = 0; i < dropped.size() && i < kMaxDropLines; ++i)
    Log::Warning("[Settings] Dropped from " + std::string(sourceName) + ": " + dropped[i]);
  if (dropped.size() > kMaxDropLines)
    Log::Warning("[Settings] Dropped " + std::to_string(dropped.size() - kMaxDropLines) +
                 " more values from " + std::string(sourceName));
  values_ = std::move(*parsed);
  return true;
}

std::optional<SettingsStore::Values> SettingsStore::Parse(std::string_view text, std::string* why,
                                                          std::vector<std::string>* dropped) {
  std::string ignored;
  if (why == nullptr) why = &ignored;
  try {
    Json root;
    try {
      root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
      // Only the position: the parser's own message quotes the file's bytes,
      // which for a garbled file means garbage in the log.
      *why = "not valid JSON (at byte " + std::to_string(e.byte) + ")";
      return std::nullopt;
    } catch (const Json::exception&) {
      *why = "not usable JSON (a number beyond any range)";
      return std::nullopt;
    }
    return ParseJson(root, why, dropped);
  } catch (const std::exception& e) {
    *why = std::string("cannot read: ") + e.what();
    return std::nullopt;
  }
}

std::filesystem::path SettingsStore::AsidePath() const {
  std::filesystem::path p = file_;
  p += ".bad";
  return p;
}

std::string SettingsStore::ToText() const { return TextOf(values_); }

std::string SettingsStore::TextOf(const Values& all) { return TextOfEntries(all); }
std::string SettingsStore::TextOf(const Snapshot& all) {
  return TextOfEntries(std::span(all.entries.data(), std::min(all.count, all.entries.size())));
}

template <class Entries>
std::string SettingsStore::TextOfEntries(const Entries& all) {
  try {
    Json values = Json::object();
    for (const auto& [key, value] : all) values[key] = ToJson(value);
    Json root = {{kVersion, kFormatVersion}, {kValues, std::move(values)}};
    // Text that is not UTF-8 cannot go into JSON as it is; such bytes become U+FFFD.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  } catch (const std::exception&) {
    return {};  // out of memory: Save reports it
  }
}

bool SettingsStore::Save() {
  ++saveRequests_;
  if (file_.empty()) {
    Log::Warning("[Settings] Not saved: this store has no data folder");
    return false;
  }
  if (fileState_ == FileState::Unreadable) {
    Log::Once(LogLevel::Warning, "settings-kept:" + file_.string(),
              "[Settings] Not saved: " + file_.string() + " could not be read and is kept as it is");
    return false;
  }
  try {
    // A copy of the values is all the frame pays for: the text, the move
    // aside and the write happen on the writer's thread.
    if (!writer_) writer_ = std::make_unique<SettingsWriter>(file_, AsidePath());
    const bool handed = writer_->Hand(values_, fileState_ == FileState::Rejected);
    fileState_ = FileState::Ours;  // the writer moves it aside before its first write
    return handed;
  } catch (const std::exception&) {
    Log::Warning("[Settings] Could not save " + file_.string() + ": out of memory");
    return false;
  }
}

bool SettingsStore::Flush() { return writer_ ? writer_->Flush() : true; }

void SettingsStore::Set(std::string_view key, Value value) {
  // A key already there takes the value in place: no text is made for it,
  // so changing a setting during play takes no memory.
  if (const auto it = values_.find(key); it != values_.end()) {
    it->second = std::move(value);
  } else if (!spareEntries_.empty() && key.size() <= kKeyRoom) {
    Values::node_type entry = std::move(spareEntries_.back());
    spareEntries_.pop_back();
    entry.key().assign(key);
    entry.mapped() = std::move(value);
    values_.insert(std::move(entry));
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) { Set(key, Value(value)); }

void SettingsStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning("[Settings] Ignored a non-finite value for " + Quoted(key));
    return;
  }
  Set(key, Value(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (const auto it = values_.find(key); it != values_.end()) {
    // The text goes into the old one's memory when that was a text too.
    if (auto* text = std::get_if<std::string>(&it->second)) {
      text->assign(value);
      return;
    }
  }
  Set(key, Value(std::string(value)));
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void SettingsStore::DeleteAll() { values_.clear(); }

}  // namespace qs
