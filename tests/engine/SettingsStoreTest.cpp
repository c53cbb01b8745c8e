#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The writer copies each save into lists it used before: one that held more
// keys must write only the keys there are now.
TEST_F(SettingsStoreTest, ASaveAfterADeletionInTheSameSessionWritesOnlyTheKeysLeft) {
  {
    SettingsStore store(dir_);
    for (const char* key : {"A", "B", "C", "D"}) store.SetInt(key, 1);
    for (int i = 0; i < 3; ++i) {  // both lists of the writer hold four keys
      ASSERT_TRUE(store.Save());
      ASSERT_TRUE(store.Flush());
    }
    store.DeleteKey("B");
    store.DeleteKey("D");
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(store.Save());
      ASSERT_TRUE(store.Flush());
    }
  }
  const SettingsStore reread(dir_);
  ASSERT_EQ(reread.AllValues().size(), 2u);
  EXPECT_TRUE(reread.HasKey("A"));
  EXPECT_TRUE(reread.HasKey("C"));
}

// Other tools (and people) read this file; docs/settings.md describes it.
TEST_F(SettingsStoreTest, FileHasTheDocumentedShape) {
  SettingsStore store(dir_);
  store.SetInt("SoundOn", 1);
  store.SetFloat("Volume", 0.8f);
  store.SetString("Language", "en");
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Flush());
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
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Flush()) << "the first save creates it";
  EXPECT_EQ(SettingsStore(folder).GetInt("A"), 1);
}

// A file whose shape is not ours gives an empty store and one warning; the
// next save moves it to settings.json.bad (its bytes intact) instead of
// writing over it. A bad entry costs only that entry: the others are kept,
// and the next save drops it.
TEST_F(SettingsStoreTest, BadFilesAreSetAsideAndBadEntriesAreDroppedAlone) {
  const std::string valid = R"({"version": 1, "values": {"SoundOn": {"int": 1}, "Volume": {"float": 0.5}}})";
  std::string garbage;
  for (int i = 0; i < 512; ++i) garbage.push_back(char((i * 37) & 0xFF));
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Entry cases put the bad entry "A" beside a good "Best", which must survive.
  auto entry = [](const std::string& bad) {
    return R"({"version": 1, "values": {"Best": {"int": 42}, "A": )" + bad + "}}";
  };
  struct Case {
    const char* name;
    std::string text;
    bool wholeFile;
  } cases[] = {
      {"not JSON", "SoundOn=1", true},
      {"empty file", "", true},
      {"only whitespace", " \n\t", true},
      {"truncated", valid.substr(0, valid.size() / 2), true},
      {"binary garbage", garbage, true},
      {"NUL bytes", std::string(64, '\0'), true},
      {"invalid UTF-8 in text", "{\"version\":1,\"values\":{\"Name\":{\"string\":\"\xff\xfe\"}}}", true},
      {"array at the top", "[1, 2]", true},
      {"number at the top", "42", true},
      {"no values", R"({"version": 1})", true},
      {"no version", R"({"values": {}})", true},
      {"an extra member", R"({"version": 1, "values": {}, "more": 0})", true},
      {"newer version", R"({"version": 2, "values": {}})", true},
      {"version as text", R"({"version": "1", "values": {}})", true},
      {"version not whole", R"({"version": 1.0, "values": {}})", true},
      {"values is a list", R"({"version": 1, "values": [1]})", true},
      {"deeply nested", deep, true},
      {"over the size limit",
       R"({"version": 1, "values": {"A": {"string": ")" + std::string(SettingsStore::kMaxFileBytes, 'x') +
           "\"}}}",
       true},
      {"bare value", entry("1"), false},
      {"untyped entry", entry("{}"), false},
      {"two types", entry(R"({"int": 1, "float": 1.0})"), false},
      {"unknown type", entry(R"({"bool": true})"), false},
      {"int as text", entry(R"({"int": "1"})"), false},
      {"int with a fraction", entry(R"({"int": 1.5})"), false},
      {"int above 32 bits", entry(R"({"int": 2147483648})"), false},
      {"int below 32 bits", entry(R"({"int": -2147483649})"), false},
      {"int at 64-bit max", entry(R"({"int": 18446744073709551615})"), false},
      {"float as text", entry(R"({"float": "0.5"})"), false},
      {"float null (a NaN)", entry(R"({"float": null})"), false},
      {"float beyond float range", entry(R"({"float": 3.5e38})"), false},
      {"float rounding to infinity", entry(R"({"float": 3.4028236e38})"), false},
      {"float beyond double range", entry(R"({"float": 1e999})"), true},  // the parser refuses it
      {"text as number", entry(R"({"string": 5})"), false},
      {"deep inside a value", entry(R"({"int": )" + deep + "}"), false},
  };
  const fs::path aside = dir_ / "settings.json.bad";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(aside);
    WriteFile(c.text);
    {
      LogCapture log;
      SettingsStore store(dir_);
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
      EXPECT_NE(log.Lines()[0].text.find(File().string()), std::string::npos) << log.Lines()[0].text;
      if (c.wholeFile) {
        EXPECT_TRUE(store.AllValues().empty());
      } else {
        EXPECT_EQ(store.AllValues(), (SettingsStore::Values{{"Best", 42}}));
        EXPECT_NE(log.Lines()[0].text.find("\"A\""), std::string::npos) << "names the dropped entry";
      }
      store.SetInt("Fixed", 1);
      ASSERT_TRUE(store.Save());
    }
    if (c.wholeFile) {
      std::ifstream in(aside, std::ios::binary);
      const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_TRUE(kept == c.text) << "the unusable file is set aside whole";
    } else {
      EXPECT_FALSE(Files::Exists(aside)) << "a file we understood is simply rewritten";
    }
    LogCapture log;
    const SettingsStore reloaded(dir_);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(reloaded.GetInt("Fixed"), 1);
    EXPECT_EQ(reloaded.AllValues().size(), c.wholeFile ? 1u : 2u);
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

// A file we cannot read at all may be the player's good settings behind a
// permission or a stray folder: it is reported and never written over.
TEST_F(SettingsStoreTest, UnreadableFileIsReportedOnceAndNeverWrittenOver) {
  fs::create_directories(File() / "in-the-way");  // a folder where the file should be
  LogCapture log;
  SettingsStore store(dir_);
  EXPECT_TRUE(store.AllValues().empty());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_NE(log.Lines()[0].text.find(File().string()), std::string::npos);
  store.SetInt("A", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(fs::is_directory(File() / "in-the-way"));
  EXPECT_EQ(log.Lines().size(), 2u) << "the refusal is said once, not on every save";

  if (::geteuid() != 0) {  // root reads anything: the permission case needs a normal user
    fs::remove_all(File());
    WriteFile(R"({"version": 1, "values": {"Endless_HighScore": {"int": 900}}})");
    fs::permissions(File(), fs::perms::none);
    SettingsStore locked(dir_);
    locked.SetInt("Endless_HighScore", 0);
    EXPECT_FALSE(locked.Save());
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SettingsStore(dir_).GetInt("Endless_HighScore"), 900);
  }
}

// A FIFO in place of the file would block a plain open for ever.
TEST_F(SettingsStoreTest, AFifoInPlaceOfTheFileDoesNotHang) {
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
  LogCapture log;
  SettingsStore store(dir_);
  EXPECT_TRUE(store.AllValues().empty());
  EXPECT_TRUE(log.AnyContaining("not a regular file"));
}

TEST_F(SettingsStoreTest, InterruptedSaveKeepsTheLastSavedSettings) {
  SettingsStore store(dir_);
  store.SetInt("Level", 7);
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Flush());
  store.SetInt("Level", 8);
  {
    Files::ScopedWriteFault fault(Files::ScopedWriteFault::At::AfterBytes, 10);
    LogCapture log;
    EXPECT_TRUE(store.Save()) << "handed over; the write fails later";
    EXPECT_FALSE(store.Flush());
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
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(SettingsStore(dir_).GetFloat("Volume"), 0.25f);
}

TEST_F(SettingsStoreTest, TextThatIsNotUtf8IsSavedRatherThanLost) {
  SettingsStore store(dir_);
  store.SetString("Name", "Ad\xff");
  store.SetInt("Kept", 3);
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Flush());
  LogCapture log;
  const SettingsStore reloaded(dir_);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(reloaded.GetString("Name"), "Ad\xef\xbf\xbd");  // the bad byte became U+FFFD
  EXPECT_EQ(reloaded.GetInt("Kept"), 3);
}

}  // namespace
