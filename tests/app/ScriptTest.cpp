#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Script.h"

namespace qs::app {
namespace {

TEST(ScriptParse, EveryCommandWithCommentsAndBlankLines) {
  std::string err;
  auto s = ParseScript(
      "# a run\n"
      "wait 0.5\n"
      "\n"
      "frames 10   # settle\n"
      "tap-card 2\n"
      "drag 0,0 0,1 -1,1\n"
      "press 1,2\nmove 1,3\nrelease\ntap 4,-5\n"
      "press-world 1.5 -2\npress-screen 100 200\n"
      "pause\nresume\ndump out.json\nscreenshot a.png\nquit\n",
      err);
  ASSERT_TRUE(s) << err;
  ASSERT_EQ(s->commands.size(), 15u);
  EXPECT_EQ(s->commands[0].kind, ScriptCommand::Kind::Wait);
  EXPECT_FLOAT_EQ(s->commands[0].seconds, 0.5f);
  EXPECT_EQ(s->commands[1].count, 10);
  EXPECT_EQ(s->commands[1].line, 4);
  EXPECT_EQ(s->commands[3].cells, (std::vector<Cell>{{0, 0}, {0, 1}, {-1, 1}}));
  EXPECT_EQ(s->commands[7].cells[0], (Cell{4, -5}));
  EXPECT_EQ(s->commands[8].point, (Vec2{1.5f, -2}));
  EXPECT_EQ(s->commands[12].file, "out.json");
}

TEST(ScriptParse, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {Case{"wait\n", "line 1: wait needs SECONDS (0 to 86400)"},
                        Case{"\n\nfly 3\n", "line 3: unknown command \"fly\""},
                        Case{"drag 1,1 x\n", "line 1: drag: \"x\" is not a cell X,Y"},
                        Case{"wait -1\n", "line 1: wait needs SECONDS (0 to 86400)"},
                        // A wait that would never end: beyond float range, or beyond a day.
                        Case{"wait 1e39\n", "line 1: wait needs SECONDS (0 to 86400)"},
                        Case{"wait 86401\n", "line 1: wait needs SECONDS (0 to 86400)"},
                        Case{"frames 99999999999\n", "line 1: frames needs a count (0 to 10000000)"},
                        Case{"tap-card -1\n", "line 1: tap-card needs a card index (0 = bottom)"},
                        Case{"release now\n", "line 1: release takes no arguments"},
                        Case{"press 1,\n", "line 1: press needs a cell X,Y"},
                        Case{"dump\n", "line 1: dump needs a file name"}}) {
    std::string err;
    EXPECT_FALSE(ParseScript(c.text, err)) << c.text;
    EXPECT_EQ(err, c.error) << c.text;
  }
}

TEST(CommandLine, FlagsAndErrors) {
  Options o;
  EXPECT_FALSE(Parse({"--headless", "--frames", "10", "--fixed-dt", "0.02", "--seed", "42", "--set",
                      "LetterPicker.startLettersCount=26", "--set", "LetterPicker.randomizedStartBanks=[]",
                      "--window", "600x800", "--script", "s.txt", "--dump", "d.json"},
                     o));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(*o.frames, 10);
  EXPECT_EQ(*o.seed, 42u);
  ASSERT_EQ(o.sets.size(), 2u);
  EXPECT_EQ(o.sets[0].component, "LetterPicker");
  EXPECT_EQ(o.sets[0].field, "startLettersCount");
  EXPECT_EQ(o.sets[1].valueText, "[]");
  EXPECT_EQ(o.windowWidth, 600);
  for (auto bad : std::vector<std::vector<std::string>>{{"--frames"},
                                                        {"--frames", "x"},
                                                        {"--fixed-dt", "0"},
                                                        {"--window", "10x10"},
                                                        {"--set", "nodot=1"},
                                                        {"--frames", "1", "--seconds", "1"},
                                                        // runs that would never end
                                                        {"--seconds", "1e39"},
                                                        {"--seconds", "86401"},
                                                        {"--frames", "10000001"},
                                                        {"--what"}}) {
    Options b;
    EXPECT_TRUE(Parse(bad, b)) << bad[0];
  }
}

}  // namespace
}  // namespace qs::app
