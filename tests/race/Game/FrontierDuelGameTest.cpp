// The Frontier's duel booted as the program boots it: the action reads its
// difficulty from the bundled duel script (an import, a call with an
// argument, an if on the declared difficulty, entries completed from the
// declarations) and tells it in its world-dump line. A damaged copy of the
// script leaves the built-in defaults and the parser's lines in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_test {
namespace {

constexpr const char* kScriptsValues =
    " kill_first_shot=0 draw_times=1.35,1.17,0.99,0.81 walk_frequency=0.35 walk_speed=0.85 duration=12-30"
    " crosshair_speed=0.75";
constexpr const char* kBuiltInValues =
    " kill_first_shot=1 draw_times=1.2,1,0.8,0.6 walk_frequency=0 walk_speed=0.99 duration=20-30 crosshair_speed=1";

class FrontierDuelGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
  }
  // The duel's line of the running level's world dump.
  static std::string DuelLine() {
    const ILevel* level = engine::world::RunningLevel();
    const CRTTI* duel = engine::rtti::FindClassByName("act_Duel");
    if (!level || !duel) return {};
    return engine::world::DumpObjects(*level, {duel});
  }
  std::vector<std::string> ParserLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : log.lines())
      if (line.find("[ERROR PARSER") != std::string::npos || line.find("syntax error") != std::string::npos)
        lines.push_back(line);
    return lines;
  }
  fs::crashlog::Capture log;
};

TEST_F(FrontierDuelGameTest, TheDuelReadsTheBundledScriptsValuesWithoutAParserLine) {
  BootWithLevel("Frontier");
  Frames(1);
  const std::string line = DuelLine();
  EXPECT_NE(line.find("\"SheriffsDuel\""), std::string::npos) << line;
  EXPECT_NE(line.find(kScriptsValues), std::string::npos) << line;
  EXPECT_TRUE(ParserLines().empty()) << log.text();
}

TEST_F(FrontierDuelGameTest, ADamagedScriptLeavesTheBuiltInDefaultsAndOnlyTheParsersLines) {
  std::string text = BundledDataText("DuelDefaultScript.scr");
  const size_t damage = text.find("DuelDuration(12.0);");
  ASSERT_NE(damage, std::string::npos);
  text.erase(damage + 17, 1);  // the closing bracket
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(damage), '\n'));
  WriteDataFile("DuelDefaultScript.scr", text);
  BootWithLevel("Frontier");
  Frames(1);
  EXPECT_NE(DuelLine().find(kBuiltInValues), std::string::npos) << DuelLine();
  EXPECT_EQ(ParserLines(), (std::vector<std::string>{"syntax error at ';' (line: " + std::to_string(line) + ")",
                                                     "[ERROR PARSER 'DuelDefaultScript.scr'] syntax error"}))
      << log.text();
}

}  // namespace
}  // namespace frontier_test
