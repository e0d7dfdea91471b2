// ParamVarlist writing the engine's varlist: at once below the smallest
// time, through the level's interpolation otherwise, texts always at once,
// and interpolations moving linearly on the level clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../LevelScriptFixture.h"
#include "platform/engine/core/host_call_log.h"
#include "scripting/LevelScript/Params/Param.h"
#include "scripting/LevelScript/Params/Varlist.h"

namespace level_script_test {
namespace {

// Each test describes variables as level text, and Apply wraps them in a ParamVarlist, loads that
// level and runs the act_ChangeParams that refers to it. Results are then read from two places:
// the tools object, which holds the written values, and the host call log, where Starts finds the
// interpolations that were requested. SetUp empties that log before a test begins. Values that
// should serve as a starting point must be set on the tools before Apply, because the change runs
// inside it.
class VarlistTest : public LevelScriptTest {
 protected:
  void SetUp() override {
    LevelScriptTest::SetUp();
    engine::HostCallLog().Clear();
  }
  // A ParamVarlist of the variables with the time, applied once.
  void Apply(const std::wstring& variables, const std::wstring& refs, float time) {
    // to_wstring prints six decimals, so 0.000009 reaches the level text intact, while a time
    // under half a millionth would arrive as zero.
    ASSERT_TRUE(LoadLevel(variables + L"object(\"ParamVarlist\", \"P\") {\n" + refs + L"  float(\"time\", " +
                          std::to_wstring(time) + L")\n}\n"
                          L"object(\"act_ChangeParams\", \"Change\") {\n  ref(\"aParams\", \"P\")\n}\n"));
    ActionList list;
    list.push_back(Find<Action>("Change"));
    RunActionChain(list);
  }
  // Filters by prefix, so other host calls in the log don't disturb the comparison; the order of
  // the calls is kept.
  static std::vector<std::string> Starts() {
    std::vector<std::string> starts;
    for (const std::string& entry : engine::HostCallLog().Entries()) {
      if (entry.rfind("VI_StartInterpolation", 0) == 0) starts.push_back(entry);
    }
    return starts;
  }
  CTools& tools = static_cast<CTools&>(engine::Tools());
};

// The components of each vector differ, so a swapped or dropped one shows up in the comparison.
const wchar_t* kNumbers =
    L"object(\"VarInteger\", \"I\") {\n  text(\"sName\", \"i_disable_blurmask\")\n  int(\"nValue\", 3)\n}\n"
    L"object(\"VarFloat\", \"F\") {\n  text(\"sName\", \"f_glow_factor\")\n  float(\"fValue\", 0.5)\n}\n"
    L"object(\"VarVec3\", \"V3\") {\n  text(\"sName\", \"v_highlight\")\n  float(\"fValueX\", 1)\n"
    L"  float(\"fValueY\", 2)\n  float(\"fValueZ\", 3)\n}\n"
    L"object(\"VarVec4\", \"V4\") {\n  text(\"sName\", \"vSunColor\")\n  float(\"fValueX\", 1)\n  float(\"fValueY\", 2)\n"
    L"  float(\"fValueZ\", 3)\n  float(\"fValueW\", 4)\n}\n"
    L"object(\"VarString\", \"S\") {\n  text(\"sName\", \"strong_wind_enabled\")\n  text(\"sValue\", \"yes\")\n}\n";
const wchar_t* kNumberRefs =
    L"  ref(\"aVariables\", \"I\")\n  ref(\"aVariables\", \"\")\n  ref(\"aVariables\", \"F\")\n"
    L"  ref(\"aVariables\", \"V3\")\n  ref(\"aVariables\", \"V4\")\n  ref(\"aVariables\", \"S\")\n";

TEST_F(VarlistTest, TimesBelowTheSmallestWriteAtOnceWhateverTheirSign) {
  // Both signs of 0.000009 are tried because the limit applies to the magnitude: -0.000009 writes
  // at once, while -2 in the next test does not.
  for (float time : {0.0f, 0.000009f, -0.000009f}) {
    SCOPED_TRACE(time);
    // Without this, values written by the previous pass could satisfy the checks of this one.
    tools.Reset();
    engine::HostCallLog().Clear();
    Apply(kNumbers, kNumberRefs, time);
    EXPECT_TRUE(Starts().empty());
    EXPECT_EQ(tools.GetPostProcessInt("i_disable_blurmask"), 3);
    EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("f_glow_factor"), 0.5f);
    const vec4 v3 = tools.GetPostProcessVector("v_highlight");
    // The getter returns four components even for a VarVec3, so only the three that the variable
    // sets are compared.
    EXPECT_EQ(std::vector<float>({v3.x, v3.y, v3.z}), std::vector<float>({1, 2, 3}));
    const vec4 v4 = tools.GetPostProcessVector("vSunColor");
    EXPECT_EQ(std::vector<float>({v4.x, v4.y, v4.z, v4.w}), std::vector<float>({1, 2, 3, 4}));
    EXPECT_EQ(tools.GetPostProcessString("strong_wind_enabled"), "yes");
    // Apply loads a new level on each pass, so the old one is unloaded and its pointer cleared
    // first.
    engine::UnloadLevel(level);
    level = nullptr;
  }
}

// A negative time is still a time: the level is asked, and it decides.
TEST_F(VarlistTest, OtherTimesAskTheLevelButTextsAreWrittenAtOnce) {
  Apply(kNumbers, kNumberRefs, -2.0f);
  // One request per variable, in the order of the refs, with the negative time passed on
  // unchanged; the VarString has none.
  EXPECT_EQ(Starts(), (std::vector<std::string>{
                          "VI_StartInterpolation i_disable_blurmask -2.000000", "VI_StartInterpolation f_glow_factor -2.000000",
                          "VI_StartInterpolation v_highlight -2.000000", "VI_StartInterpolation vSunColor -2.000000"}));
  EXPECT_EQ(tools.GetPostProcessString("strong_wind_enabled"), "yes");
}

TEST_F(VarlistTest, AnInterpolationMovesLinearlyOnTheLevelClockAndEnds) {
  // Gives the interpolation its starting value: halfway through two seconds, 2 + (10 - 2) * 0.5 =
  // 6.
  tools.SetPostProcessFloat("f_glow_factor", 2.0f);
  Apply(L"object(\"VarFloat\", \"F\") {\n  text(\"sName\", \"f_glow_factor\")\n  float(\"fValue\", 10)\n}\n"
        L"object(\"VarVec4\", \"V4\") {\n  text(\"sName\", \"vSunColor\")\n  float(\"fValueW\", 8)\n}\n",
        L"  ref(\"aVariables\", \"F\")\n  ref(\"aVariables\", \"V4\")\n", 2.0f);
  // A vector counts as one interpolation, not one per component.
  EXPECT_EQ(level->GetVarlistInterpolationCount(), 2);
  Run(1.0);
  EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("f_glow_factor"), 6.0f);
  // Nothing was set for vSunColor beforehand, so w climbs from 0 to 8 and stands at 4 halfway.
  EXPECT_FLOAT_EQ(tools.GetPostProcessVector("vSunColor").w, 4.0f);
  // This brings the total to 2.5 seconds, past the end: the value must stop at 10, where unclamped
  // motion would give 12.
  Run(1.5);
  EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("f_glow_factor"), 10.0f);
  EXPECT_EQ(level->GetVarlistInterpolationCount(), 0);
  // Once ended, the value is the game's again.
  tools.SetPostProcessFloat("f_glow_factor", 1.0f);
  // A leftover interpolation would overwrite the 1.0 during this run.
  Run(1.0);
  EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("f_glow_factor"), 1.0f);
}

TEST_F(VarlistTest, NamelessEntriesAreSkippedAndTheLaterOfOneNameWins) {
  Apply(L"object(\"VarFloat\", \"Nameless\") {\n  float(\"fValue\", 5)\n}\n"
        L"object(\"VarFloat\", \"First\") {\n  text(\"sName\", \"fDOFPower\")\n  float(\"fValue\", 1)\n}\n"
        L"object(\"VarFloat\", \"Second\") {\n  text(\"sName\", \"fDOFPower\")\n  float(\"fValue\", 2)\n}\n",
        L"  ref(\"aVariables\", \"Nameless\")\n  ref(\"aVariables\", \"First\")\n  ref(\"aVariables\", \"Second\")\n", 0.0f);
  EXPECT_FALSE(tools.HasPostProcessValue(""));
  EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("fDOFPower"), 2.0f);
  // Both writes appear, so duplicates are not merged beforehand: the later one wins by being
  // written last. The nameless entry leaves no line.
  EXPECT_EQ(tools.GetPostProcessLog(), (std::vector<std::string>{"fDOFPower=1.000000", "fDOFPower=2.000000"}));
}

}  // namespace
}  // namespace level_script_test
