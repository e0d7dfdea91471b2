// The screen fade in a level that is no level module of the game: nothing
// to fade, and the chain still goes on when the fade would have ended.
#include <gtest/gtest.h>

#include "scripting/LevelScript/Control/FadeActions.h"
#include "tests/scripting/LevelScript/LevelScriptFixture.h"

namespace level_script_test {
namespace {

class FadeActionsTest : public LevelScriptTest {};

TEST_F(FadeActionsTest, WithoutTheGamesModuleTheFadeShowsNothingAndTheChainGoesOnAfterTheTypedTime) {
  ASSERT_TRUE(LoadLevel(L"object(\"act_FadeInOut\", \"Fade\") {\n  enum(\"cFadeInOut\", \"EFadeInOut::_FADE_OUT\")\n"
                        L"  float(\"fFadeInOutTime\", 1.5)\n  bool(\"bWait\", 1)\n}\n"
                        L"object(\"act_FadeInOut\", \"Quick\") {\n  enum(\"cFadeInOut\", \"EFadeInOut::_FADE_IN\")\n"
                        L"  float(\"fFadeInOutTime\", 0.5)\n}\n"
                        L"object(\"ScriptTestAction\", \"After\")\n"));
  auto* fade = Find<act_FadeInOut>("Fade");
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->cFadeInOut, EFadeInOut::_FADE_OUT) << "the level file names the value";
  EXPECT_EQ(fade->m_FadeOutFactor, 4.0f);
  EXPECT_EQ(fade->m_FadeInFactor, 2.0f);
  std::string state;
  fade->DescribeState(state);
  EXPECT_EQ(state, "fade=out time=1.50 text=\"\" wait=yes");
  ScriptLog().clear();
  const double start = Now();
  RunActionChain(Actions({fade, Find<Action>("After")}));
  Run(1.25);
  EXPECT_TRUE(ScriptLog().empty()) << "the wait is the typed time, not four times it";
  Run(0.5);
  ASSERT_EQ(ScriptLogNames(), std::vector<std::string>{"After"});
  EXPECT_DOUBLE_EQ(ScriptLog()[0].time - start, 1.5);

  // Without bWait the chain goes on at once.
  ScriptLog().clear();
  RunActionChain(Actions({Find<Action>("Quick"), Find<Action>("After")}));
  EXPECT_EQ(ScriptLogNames(), std::vector<std::string>{"After"});
}

}  // namespace
}  // namespace level_script_test
