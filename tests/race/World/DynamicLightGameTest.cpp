// Flash and flame lights placed in a booted level: a flash rises from black
// and is gone a fade period after its two fades, moving with or between
// parents; a fire light flickers in flame colours at its own pace.
#include <gtest/gtest.h>

#include <cmath>

#include "games/RoriRUR/Game/World/DynamicLight.h"
#include "tests/race/Modules/LevelModuleFixture.h"

namespace kelvo_test {
namespace {

class DynamicLightGameTest : public LevelModuleFixture {
 protected:
  BrimelModule* Boot() {
    WriteLevel("Lights", "",
               "object(\"DynamicLight\", \"Flash\") {\n}\n"
               "object(\"FireLightObject\", \"Lantern\") {\n  position([100, 50, 0])\n}\n"
               "object(\"ControlObject\", \"Cart\") {\n  position([1000, 0, 0])\n}\n"
               "object(\"ControlObject\", \"Wagon\") {\n  position([0, 0, 2000])\n}\n");
    return BootWithLevel("Lights");
  }
  template <typename T>
  static T* Named(BrimelModule* module, const char* name) {
    return dynamic_cast<T*>(module->GetObjectByName(name));
  }
  static void ExpectAt(const IControlObject& object, const vec3& at) {
    const vec3 world = object.GetWorldPosition();
    EXPECT_NEAR(world.x, at.x, 1e-3);
    EXPECT_NEAR(world.y, at.y, 1e-3);
    EXPECT_NEAR(world.z, at.z, 1e-3);
  }
};

TEST_F(DynamicLightGameTest, AFlashRisesFromBlackAndIsOffAFadePeriodAfterBothFades) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  auto* flash = Named<DynamicLight>(module, "Flash");
  ASSERT_NE(flash, nullptr);
  EXPECT_FALSE(flash->IsDynLightEnabled()) << "a flash light waits dark for its flash";
  // Frames finer than the fade's own steps, so the steps fall on time.
  ASSERT_TRUE(engine::FrameLoop().SetStep(0.0025));
  module->RestoreLevelClock(module->GetLevelTime(), 1.0, false);
  const double start = module->GetLevelTime();
  flash->Flash(vec3(10.0f, 20.0f, 30.0f), nullptr);
  EXPECT_TRUE(flash->IsDynLightEnabled());
  EXPECT_EQ(flash->GetColor().x, 0.0f);
  float brightest = 0.0f;
  double offAt = -1.0;
  while (offAt < 0.0 && module->GetLevelTime() < start + 1.0) {
    Frames(1);
    brightest = std::max(brightest, flash->GetColor().x);
    if (!flash->IsOn()) offAt = module->GetLevelTime() - start;
  }
  EXPECT_GT(brightest, 0.9f) << "the fade in reaches the light's colour";
  // Lit through both fades; off within one fade step after them.
  EXPECT_GE(offAt, flash->m_FadeInTime + flash->m_FadeOutTime - 1e-4);
  EXPECT_LE(offAt, flash->m_FadeInTime + flash->m_FadeOutTime + 0.0125 + 1e-4);
  EXPECT_FALSE(flash->IsDynLightEnabled());
  EXPECT_EQ(flash->GetColor().x, 0.0f);
  std::string state;
  flash->DescribeState(state);
  EXPECT_EQ(state.rfind("unlit", 0), 0u) << state;
}

TEST_F(DynamicLightGameTest, AFlashUnderItsParentOnlyMovesAndUnderAnotherChangesParent) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  auto* flash = Named<DynamicLight>(module, "Flash");
  auto* cart = Named<IControlObject>(module, "Cart");
  auto* wagon = Named<IControlObject>(module, "Wagon");
  ASSERT_TRUE(flash && cart && wagon);
  ASSERT_TRUE(cart->AttachChild(flash));
  struct Step {
    IControlObject* parent;
    vec3 at;
  };
  for (const Step& step : {Step{cart, vec3(1100.0f, 5.0f, 0.0f)}, Step{wagon, vec3(0.0f, 5.0f, 1800.0f)},
                           Step{wagon, vec3(40.0f, 5.0f, 1900.0f)}, Step{nullptr, vec3(-50.0f, 0.0f, 0.0f)}}) {
    flash->Flash(step.at, step.parent);
    EXPECT_EQ(flash->GetParent(), step.parent);
    ExpectAt(*flash, step.at);
    EXPECT_TRUE(flash->IsFadingIn());
  }
  // The parent carries the light once it hangs on it.
  flash->Flash(vec3(0.0f, 5.0f, 2100.0f), wagon);
  wagon->SetWorldPosition(vec3(0.0f, 0.0f, 3000.0f));
  ExpectAt(*flash, vec3(0.0f, 5.0f, 3100.0f));
}

TEST_F(DynamicLightGameTest, AFireLightFlickersTwentyFiveToFiftyTimesASecondInFlameColours) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  auto* lantern = Named<FireLightObject>(module, "Lantern");
  ASSERT_NE(lantern, nullptr);
  // Fine frames, so the flame's own pace shows and not the frame rate's.
  ASSERT_TRUE(engine::FrameLoop().SetStep(0.001));
  Frames(1);
  vec3 last = lantern->GetColor();
  int changes = 0;
  for (int frame = 0; frame < 1000; ++frame) {
    Frames(1);
    const vec3 colour = lantern->GetColor();
    if (colour.x == last.x && colour.y == last.y && colour.z == last.z) continue;
    ++changes;
    last = colour;
    EXPECT_GE(colour.x, 0.7f);
    EXPECT_LE(colour.x, 1.0f);
    EXPECT_NEAR(colour.y, 0.3f * colour.x, 1e-6);
    EXPECT_EQ(colour.z, 0.0f);
  }
  EXPECT_GE(changes, 25);
  EXPECT_LE(changes, 50);
  std::string state;
  lantern->DescribeState(state);
  EXPECT_EQ(state.rfind("lit intensity=", 0), 0u) << state;
}

}  // namespace
}  // namespace kelvo_test
