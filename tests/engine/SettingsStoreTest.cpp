#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"

using namespace qs;
namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr float kFloatMax = std::numeric_limits<float>::max();

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qs-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path File() const { return dir_ / "settings.json"; }
  void WriteFile(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }

  fs::path dir_;
};

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

TEST_F(SettingsStoreTest, ValuesSurviveAFreshStoreWithTheirTypes) {
  const std::string oddText = "W\xc3\xb6rter \xe2\x9c\x93 \"quoted\" back\\slash\nnew line\ttab";
  {
    SettingsStore store(dir_);
    store.SetInt("SoundOn", 1);
    store.SetInt("Min", kIntMin);
    store.SetInt("Max", kIntMax);
    store.SetFloat("Volume", 0.8f);
    store.SetFloat("One", 1.0f);  // must stay a float, not come back as the int 1
    store.SetFloat("NegZero", -0.0f);
    store.SetFloat("Big", kFloatMax);
    store.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
    store.SetString("Name", oddText);
    store.SetString("Empty", "");
    store.SetString("", "empty key");
    ASSERT_TRUE(store.Save());
  }
  LogCapture log;
  const SettingsStore store(dir_);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(store.AllValues().size(), 11u);
  EXPECT_EQ(store.GetInt("SoundOn"), 1);
  EXPECT_EQ(store.GetInt("Min"), kIntMin);
  EXPECT_EQ(store.GetInt("Max"), kIntMax);
  EXPECT_TRUE(SameBits(store.GetFloat("Volume"), 0.8f));
  EXPECT_TRUE(SameBits(store.GetFloat("One"), 1.0f));
  EXPECT_TRUE(SameBits(store.GetFloat("NegZero"), -0.0f));
  EXPECT_TRUE(SameBits(store.GetFloat("Big"), kFloatMax));
  EXPECT_TRUE(SameBits(store.GetFloat("Tiny"), std::numeric_limits<float>::denorm_min()));
  EXPECT_EQ(store.GetString("Name"), oddText);
  EXPECT_TRUE(store.HasKey("Empty"));
  EXPECT_EQ(store.GetString("Empty", "default"), "");
  EXPECT_EQ(store.GetString(""), "empty key");
  // Types came back too: a 1 and a 1.0 are not interchangeable.
  EXPECT_EQ(store.GetInt("One", -7), -7);
  EXPECT_EQ(store.GetFloat("SoundOn", -7.0f), -7.0f);
}

TEST(SettingsStore, GettingAnotherTypeGivesTheDefault) {
  SettingsStore store;
  store.SetInt("Int", 5);
  store.SetFloat("Float", 5.0f);
  store.SetString("String", "5");
  EXPECT_EQ(store.GetInt("Float", -1), -1);
  EXPECT_EQ(store.GetInt("String", -1), -1);
  EXPECT_EQ(store.GetFloat("Int", -1.0f), -1.0f);
  EXPECT_EQ(store.GetFloat("String", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("Int", "none"), "none");
  EXPECT_EQ(store.GetString("Float", "none"), "none");
  EXPECT_EQ(store.GetInt("Missing", 9), 9);
  EXPECT_TRUE(store.HasKey("Int"));  // the key is there, just not as that type

  store.SetString("Int", "now text");  // a set replaces the type as well
  EXPECT_EQ(store.GetInt("Int", -1), -1);
  EXPECT_EQ(store.GetString("Int"), "now text");
}

TEST_F(SettingsStoreTest, DeletionsLastOnlyOnceSaved) {
  {
    SettingsStore store(dir_);
    store.SetInt("A", 1);
    store.SetInt("B", 2);
    store.SetInt("C", 3);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("B");
    store.DeleteKey("NeverThere");
    EXPECT_FALSE(store.HasKey("B"));
  }
  {
    SettingsStore store(dir_);
    EXPECT_EQ(store.GetInt("B"), 2) << "not saved, so the file still has it";
    store.DeleteKey("B");
    ASSERT_TRUE(store.Save());
  }
  {
    SettingsStore store(dir_);
    EXPECT_FALSE(store.HasKey("B"));
    EXPECT_EQ(store.GetInt("C"), 3);
    store.DeleteAll();
    EXPECT_TRUE(store.AllValues().empty());
    ASSERT_TRUE(store.Save());
  }
  EXPECT_TRUE(SettingsStore(dir_).AllValues().empty());
}

// Other tools (and people) read this file; docs/settings.md describes it.
TEST_F(SettingsStoreTest, FileHasTheDocumentedShape) {
  SettingsStore store(dir_);
  store.SetInt("SoundOn", 1);
  store.SetFloat("Volume", 0.8f);
  store.SetString("Language", "en");
  ASSERT_TRUE(store.Save());
  const std::string text = Files::ReadAllText(File()).text;
  EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({"version": 1, "values": {
      "Language": {"string": "en"}, "SoundOn": {"int": 1}, "Volume": {"float": 0.8}}})"));
  EXPECT_NE(text.find("0.8\n"), std::string::npos) << "floats are written short:\n" << text;
}

TEST(SettingsStore, EveryFiniteFloatRoundTripsBitForBit) {
  // Writing floats short is only safe if reading them back gives the same
  // bits; sample the whole range of exponents and mantissas.
  // bits, at the edges of the range and across all exponents and mantissas.
  SettingsStore store;
  auto check = [&](float value) {
    store.SetFloat("F", value);
    const auto parsed = SettingsStore::Parse(store.ToText());
    ASSERT_TRUE(parsed.has_value()) << value;
    const float back = std::get<float>(parsed->at("F"));
    ASSERT_TRUE(SameBits(back, value)) << value << " came back as " << back;
  };
  using Limits = std::numeric_limits<float>;
  for (float edge : {Limits::max(), Limits::lowest(), std::nextafter(Limits::max(), 0.0f), Limits::min(),
                     Limits::denorm_min(), -Limits::denorm_min(), Limits::epsilon(), 16777217.0f, -0.0f}) {
    check(edge);
  }
  std::mt19937 bits(20240611);
  for (int checked = 0; checked < 20000;) {
    const float value = std::bit_cast<float>(std::uint32_t(bits()));
    if (!std::isfinite(value)) continue;
    check(value);
    ++checked;
  }
}

TEST_F(SettingsStoreTest, MissingFileIsAQuietFirstRun) {
  LogCapture log;
  const fs::path folder = dir_ / "not" / "yet";
  SettingsStore store(folder);
  EXPECT_TRUE(store.AllValues().empty());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(Files::Exists(folder)) << "loading alone must not create the data folder";

  store.SetInt("A", 1);
  ASSERT_TRUE(store.Save()) << "the first save creates it";
  EXPECT_EQ(SettingsStore(folder).GetInt("A"), 1);
}

// A file we cannot use costs the player their settings, but nothing more:
// one warning naming the file, an empty store, and the next save replaces it.
TEST_F(SettingsStoreTest, BadFileGivesEmptyStoreOneWarningAndIsReplacedOnSave) {
  const std::string valid = R"({"version": 1, "values": {"SoundOn": {"int": 1}, "Volume": {"float": 0.5}}})";
  std::string garbage;
  for (int i = 0; i < 512; ++i) garbage.push_back(char((i * 37) & 0xFF));
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"not JSON", "SoundOn=1"},
      {"empty file", ""},
      {"only whitespace", " \n\t"},
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"binary garbage", garbage},
      {"NUL bytes", std::string(64, '\0')},
      {"invalid UTF-8 in text", "{\"version\":1,\"values\":{\"Name\":{\"string\":\"\xff\xfe\"}}}"},
      {"array at the top", "[1, 2]"},
      {"number at the top", "42"},
      {"no values", R"({"version": 1})"},
      {"no version", R"({"values": {}})"},
      {"an extra member", R"({"version": 1, "values": {}, "more": 0})"},
      {"newer version", R"({"version": 2, "values": {}})"},
      {"version as text", R"({"version": "1", "values": {}})"},
      {"version not whole", R"({"version": 1.0, "values": {}})"},
      {"values is a list", R"({"version": 1, "values": [1]})"},
      {"bare value", R"({"version": 1, "values": {"A": 1}})"},
      {"untyped entry", R"({"version": 1, "values": {"A": {}}})"},
      {"two types", R"({"version": 1, "values": {"A": {"int": 1, "float": 1.0}}})"},
      {"unknown type", R"({"version": 1, "values": {"A": {"bool": true}}})"},
      {"int as text", R"({"version": 1, "values": {"A": {"int": "1"}}})"},
      {"int with a fraction", R"({"version": 1, "values": {"A": {"int": 1.5}}})"},
      {"int above 32 bits", R"({"version": 1, "values": {"A": {"int": 2147483648}}})"},
      {"int below 32 bits", R"({"version": 1, "values": {"A": {"int": -2147483649}}})"},
      {"int at 64-bit max", R"({"version": 1, "values": {"A": {"int": 18446744073709551615}}})"},
      {"float as text", R"({"version": 1, "values": {"A": {"float": "0.5"}}})"},
      {"float null (a NaN)", R"({"version": 1, "values": {"A": {"float": null}}})"},
      {"float beyond float range", R"({"version": 1, "values": {"A": {"float": 3.5e38}}})"},
      {"float rounding to infinity", R"({"version": 1, "values": {"A": {"float": 3.4028236e38}}})"},
      {"float beyond double range", R"({"version": 1, "values": {"A": {"float": 1e999}}})"},
      {"text as number", R"({"version": 1, "values": {"A": {"string": 5}}})"},
      {"one bad among good", R"({"version": 1, "values": {"A": {"int": 1}, "B": {"int": true}}})"},
      {"deeply nested", deep},
      {"deep inside a value", R"({"version": 1, "values": {"A": {"int": )" + deep + "}}}"},
      {"over the size limit", R"({"version": 1, "values": {"A": {"string": ")" +
                                  std::string(SettingsStore::kMaxFileBytes, 'x') + "\"}}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.text);
    {
      LogCapture log;
      SettingsStore store(dir_);
      EXPECT_TRUE(store.AllValues().empty());
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
      EXPECT_NE(log.Lines()[0].text.find(File().string()), std::string::npos) << log.Lines()[0].text;

      store.SetInt("Fixed", 1);
      ASSERT_TRUE(store.Save());
    }
    LogCapture log;
    const SettingsStore reloaded(dir_);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(reloaded.GetInt("Fixed"), 1);
    EXPECT_EQ(reloaded.AllValues().size(), 1u);
  }
}

TEST_F(SettingsStoreTest, HandWrittenFilesAtTheLimitsStillLoad) {
  struct Case {
    const char* name;
    std::string text;
    SettingsStore::Values expected;
  } cases[] = {
      {"no values", R"({"version": 1, "values": {}})", {}},
      {"32-bit extremes",
       R"({"values": {"Lo": {"int": -2147483648}, "Hi": {"int": 2147483647}}, "version": 1})",
       {{"Lo", kIntMin}, {"Hi", kIntMax}}},
      {"whole number as a float", R"({"version": 1, "values": {"V": {"float": 1}}})", {{"V", 1.0f}}},
      {"largest float",
       R"({"version": 1, "values": {"V": {"float": 3.4028234663852886e38}}})",
       {{"V", kFloatMax}}},
      {"largest float, short",
       R"({"version": 1, "values": {"V": {"float": -3.4028235e38}}})",
       {{"V", -kFloatMax}}},
      {"escaped text",
       R"({"version": 1, "values": {"N": {"string": "\u00e9\n"}}})",
       {{"N", std::string("\xc3\xa9\n")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.text);
    LogCapture log;
    const SettingsStore store(dir_);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store.AllValues(), c.expected);
  }
}

TEST_F(SettingsStoreTest, UnreadableFileIsReportedOnce) {
  fs::create_directories(File() / "in-the-way");  // a folder where the file should be
  LogCapture log;
  SettingsStore store(dir_);
  EXPECT_TRUE(store.AllValues().empty());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_NE(log.Lines()[0].text.find(File().string()), std::string::npos);
}

TEST_F(SettingsStoreTest, InterruptedSaveKeepsTheLastSavedSettings) {
  SettingsStore store(dir_);
  store.SetInt("Level", 7);
  ASSERT_TRUE(store.Save());
  store.SetInt("Level", 8);
  {
    Files::ScopedWriteFault fault(Files::ScopedWriteFault::At::AfterBytes, 10);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find(File().string()), std::string::npos);
  }
  EXPECT_EQ(store.GetInt("Level"), 8) << "memory keeps the new value for a later retry";
  EXPECT_EQ(SettingsStore(dir_).GetInt("Level"), 7);
}

TEST_F(SettingsStoreTest, NonFiniteFloatsAreRefusedSoTheFileStaysLoadable) {
  SettingsStore store(dir_);
  store.SetFloat("Volume", 0.25f);
  LogCapture log;
  store.SetFloat("Volume", std::nanf(""));
  store.SetFloat("Volume", std::numeric_limits<float>::infinity());
  store.SetFloat("Other", -std::numeric_limits<float>::infinity());
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_FALSE(store.HasKey("Other"));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(SettingsStore(dir_).GetFloat("Volume"), 0.25f);
}

TEST_F(SettingsStoreTest, TextThatIsNotUtf8IsSavedRatherThanLost) {
  SettingsStore store(dir_);
  store.SetString("Name", "Ad\xff");
  store.SetInt("Kept", 3);
  ASSERT_TRUE(store.Save());
  LogCapture log;
  const SettingsStore reloaded(dir_);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(reloaded.GetString("Name"), "Ad\xef\xbf\xbd");  // the bad byte became U+FFFD
  EXPECT_EQ(reloaded.GetInt("Kept"), 3);
}

}  // namespace
