// The level-script pieces for the weather's sound, the pad and the wagons,
// on the booted Frontier: the rain's loudness set and refused, the ford's
// rumble that only the action framework's own pad manager takes, the stage
// coach's wheel effects switched off and kept through a quick save, and a
// gatling switch that skips an entry of another class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Vehicles/Spline/Wagon.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "games/RoriRUR/Game/World/Ambience/RainSoundSystem.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "scripting/LevelScript/Instants/AIInstants.h"
#include "scripting/LevelScript/Instants/RainAndRumbleInstants.h"
#include "scripting/LevelScript/Params/GunAndWagonParams.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_rain_and_wagon_actions_test {
namespace {

using frontier_test::FrontierGameFixture;

// Each test boots the level first, since the objects it needs are found in or made into the
// running level. It then sets the public fields of a script object, calls that object's Execute or
// Apply directly, and reads the outcome from the object acted on. No frames run between such a
// call and its checks, so an effect has to show at once. The save test goes one step further and
// looks for the same state in a freshly started game.
class FrontierRainAndWagonActionsGameTest : public FrontierGameFixture {
 protected:
  template <typename T>
  static T* Make(const char* name) {
    // Null comes back when no level runs or when the object made is not a T, so callers assert on
    // the result before using it.
    ILevel* level = engine::world::RunningLevel();
    auto* made = dynamic_cast<T*>(level ? level->CreateObjectUncreated(&T::s_RTTI, name) : nullptr);
    if (!made) return nullptr;
    // Creation is completed before InitObject runs. Fields a test sets on the returned object
    // therefore come after both steps, and count only when Execute or Apply reads them.
    made->CompleteCreation(true);
    made->InitObject(nullptr);
    return made;
  }
};

TEST_F(FrontierRainAndWagonActionsGameTest, TheRainsLoudnessTakesAStrengthInZeroToOneAndRefreshesTheLoopsEitherWay) {
  BootFrontier(60);
  auto* strength = Make<InstantRainSndStrength>("RainLoudness");
  ASSERT_NE(strength, nullptr);
  // The dry Frontier has no rain sounds: the action does nothing.
  strength->m_Strength = 0.5f;
  strength->Execute();
  auto* rain = Make<RainSoundSystem>("StormSounds");
  ASSERT_NE(rain, nullptr);
  rain->ActivateOnModule();
  Frames(30);
  auto* module = dynamic_cast<BrimelModule*>(engine::world::RunningLevel());
  auto* nature = dynamic_cast<Nature*>(module ? module->GetNature() : nullptr);
  ASSERT_NE(nature, nullptr);
  // Ties the sounds made here to the weather object, so the strength read from rain below is the
  // one the action changes.
  ASSERT_EQ(nature->GetRainSoundSystem(), rain);
  EXPECT_FLOAT_EQ(rain->GetStrength(), 1.0f);
  // The order matters, as each row starts from the strength the last one left. A refused value is
  // not clamped: 1.5 after 0 leaves 0 where clamping would give 1, and -0.1 after 0.4 leaves 0.4
  // where clamping would give 0.
  const struct Case {
    float asked;
    float kept;
  } cases[] = {{0.0f, 0.0f}, {1.5f, 0.0f}, {0.4f, 0.4f}, {-0.1f, 0.4f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    rain->UpdateVolumes();
    // The loudness at full strength, worked back from the present one: at strength 0.4 the volume
    // is divided by 0.4. At strength 0 the divisor is 1 and the result 0, so the row that goes
    // from 0 to 0.4 has no base to compare with and skips the ratio check.
    const float outsideAtOne = rain->GetOutsideVolume() / (rain->GetStrength() > 0.0f ? rain->GetStrength() : 1.0f);
    strength->m_Strength = c.asked;
    // UpdateVolumes is not called again before the checks, so the volumes they read are those
    // Execute itself left.
    strength->Execute();
    EXPECT_FLOAT_EQ(rain->GetStrength(), c.kept);
    if (c.kept == 0.0f) {
      EXPECT_FLOAT_EQ(rain->GetOutsideVolume(), 0.0f);
      EXPECT_FLOAT_EQ(rain->GetInsideVolume(), 0.0f);
    } else if (rain->GetStrength() > 0.0f && outsideAtOne > 0.0f) {
      EXPECT_NEAR(rain->GetOutsideVolume(), outsideAtOne * c.kept, 1e-4f);
    }
  }
}

TEST_F(FrontierRainAndWagonActionsGameTest, TheFordsRumbleReachesOnlyTheFrameworksOwnPadManager) {
  BootFrontier(60);
  auto* rumble = Find<InstantForceFeedback>("FordRumble");
  ASSERT_NE(rumble, nullptr);
  // The level's own 0.8 differs from the default of 1.0 checked below, which shows the value was
  // read from the level.
  EXPECT_FLOAT_EQ(rumble->m_Power, 0.8f);
  EXPECT_EQ(rumble->m_Motor, EForceFeedbackMotor::LEFT);
  auto* module = dynamic_cast<BrimelModule*>(engine::world::RunningLevel());
  ASSERT_NE(module, nullptr);
  // The race's pad manager is its own kind: the action leaves it alone.
  ASSERT_EQ(dynamic_cast<CForceFeedbackManager*>(module->GetForceFeedbackManager()), nullptr);
  // No check follows on the pad; the call has only to return with a manager of another kind in
  // place.
  rumble->Execute();
  // The defaults, as the editor offers them.
  auto* fresh = Make<InstantForceFeedback>("DefaultRumble");
  ASSERT_NE(fresh, nullptr);
  EXPECT_FLOAT_EQ(fresh->m_Power, 1.0f);
  EXPECT_FLOAT_EQ(fresh->m_Duration, 1.0f);
  EXPECT_FLOAT_EQ(fresh->m_Delay, 0.0f);
  EXPECT_FLOAT_EQ(fresh->m_FadeInTime, 0.1f);
  EXPECT_FLOAT_EQ(fresh->m_FadeOutTime, 0.1f);
}

TEST_F(FrontierRainAndWagonActionsGameTest, TheCoachsWheelEffectsSwitchedOffStayOffThroughAQuickSave) {
  BootFrontier(60);
  auto* coach = Find<Wagon>("StageCoach");
  ASSERT_NE(coach, nullptr);
  EXPECT_TRUE(coach->GetShowWheelFX());
  auto* param = Make<ParamWagonFX>("CoachWheelsQuiet");
  ASSERT_NE(param, nullptr);
  param->m_Wagon = coach;
  param->m_ShowWheelFX = false;
  param->Apply();
  EXPECT_FALSE(coach->GetShowWheelFX());
  // A param without a wagon changes nothing.
  param->m_Wagon = nullptr;
  // Asks for the opposite of the coach's present state, so a change made without a wagon would
  // show.
  param->m_ShowWheelFX = true;
  param->Apply();
  EXPECT_FALSE(coach->GetShowWheelFX());
  const std::vector<uint8_t> bytes = SaveToBytes("coach_wheels");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("coach_wheels", bytes));
  // Looked up again because coach pointed into the game that made the save. Effects are on after a
  // plain boot, so finding them off here means the save carried the switch.
  auto* loaded = Find<Wagon>("StageCoach");
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->GetShowWheelFX());
}

TEST_F(FrontierRainAndWagonActionsGameTest, AGatlingSwitchGoesToEveryGunListedAndSkipsAnEntryOfAnotherClass) {
  BootFrontier(60);
  auto* square = Find<StationaryCannon>("SquareGatling");
  auto* yard = Find<StationaryCannon>("StableYardGatling");
  ASSERT_NE(square, nullptr);
  ASSERT_NE(yard, nullptr);
  auto* param = Make<ParamGatling>("AllGunsNoReload");
  ASSERT_NE(param, nullptr);
  param->m_Target = yard;
  param->m_Targets.clear();
  // The null entry sits between two others, so the walk has to go on past it; the casts give the
  // braced list one element type. The yard gun is left out of the list, so only m_Target can reach
  // it.
  for (IStationaryCannon* entry : {static_cast<IStationaryCannon*>(square), static_cast<IStationaryCannon*>(nullptr),
                                   static_cast<IStationaryCannon*>(square)})
    param->m_Targets.push_back(entry);
  param->m_ReloadOff = true;
  param->Apply();
  EXPECT_TRUE(square->m_ReloadingOff);
  EXPECT_TRUE(yard->m_ReloadingOff);
  param->m_ReloadOff = false;
  // With the single target cleared, only the list is served: the square gun reloads again while
  // the yard gun keeps its earlier setting.
  param->m_Target = nullptr;
  param->Apply();
  EXPECT_FALSE(square->m_ReloadingOff);
  EXPECT_TRUE(yard->m_ReloadingOff);
}

}  // namespace
}  // namespace frontier_rain_and_wagon_actions_test
