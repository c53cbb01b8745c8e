#pragma once
// Shared fixture of the letter-supply tests: a world whose assets folder is a
// fresh temporary folder, word lists written into it, and a seeded shared
// random source so every draw and shuffle repeats.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "game/board/GameManager.h"
#include "game/board/Tile.h"
#include "game/words/LetterPicker.h"

namespace qs::game::test {

inline std::u16string U(std::string_view s) { return FromUtf8(s); }
inline std::vector<std::u16string> Us(std::initializer_list<const char*> words) {
  std::vector<std::u16string> out;
  for (const char* w : words) out.push_back(U(w));
  return out;
}
inline std::string S(std::u16string_view s) { return ToUtf8(s); }
inline std::vector<std::string> Ss(const std::vector<std::u16string>& words) {
  std::vector<std::string> out;
  for (const auto& w : words) out.push_back(S(w));
  return out;
}
inline std::vector<std::string> Ss(const std::vector<char16_t>& letters) {
  std::vector<std::string> out;
  for (char16_t c : letters) out.push_back(S(std::u16string(1, c)));
  return out;
}
inline std::string Letters(const std::vector<char16_t>& letters) {
  return S(std::u16string(letters.begin(), letters.end()));
}
inline std::set<char16_t> LetterSet(std::string_view letters) {
  std::set<char16_t> out;
  for (char c : letters) out.insert(char16_t(c));
  return out;
}

class LetterPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLetterPicker();
    SharedRandom().Seed(20240611);
    Log::SetConsoleEnabled(false);
    Log::ResetOnce();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / ("qs_letters_" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    world.assetsDir = dir_.string();
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Writes the bytes as they are (no newline translation) and returns the name.
  std::string WriteList(const std::string& bytes, const std::string& name = "words.txt") {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
    return name;
  }
  static std::string Lines(std::initializer_list<const char*> words) {
    std::string text;
    for (const char* w : words) text += std::string(w) + "\n";
    return text;
  }

  // A picker set up (Awake) after configure has set its fields.
  LetterPicker* Make(const std::function<void(LetterPicker&)>& configure = {}) {
    world.BeginCreationBatch();
    GameObject* o = world.CreateObject("Letters");
    auto* p = o->AddComponent<LetterPicker>();
    p->debugLogState = false;
    if (configure) configure(*p);
    world.EndCreationBatch();
    return p;
  }
  LetterPicker* MakeWithWords(const std::string& listText,
                              const std::function<void(LetterPicker&)>& configure = {}) {
    const std::string file = WriteList(listText);
    return Make([&](LetterPicker& p) {
      p.dictionaryFile = file;
      if (configure) configure(p);
    });
  }
  // Removes a picker at once, so the next one can take the single-instance slot.
  void Drop(LetterPicker* p) {
    world.Destroy(&p->gameObject());
    world.FlushDestroyed();
  }
  // Scene fields, read the way a scene file's are.
  static bool Apply(LetterPicker& p, const nlohmann::json& fields) {
    return SceneLoader::ApplyFields(p, fields, "test");
  }

  // Objects carrying a tile each: the unlocked-cell count when there is no board.
  void AddTiles(int count) {
    for (int i = 0; i < count; ++i) world.CreateObject("Tile")->AddComponent<Tile>();
  }

  World world;
  std::filesystem::path dir_;
};

}  // namespace qs::game::test
