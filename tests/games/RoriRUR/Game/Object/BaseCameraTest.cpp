// The placeable base camera: its defaults, pitch limits, looking along a
// direction, the marker that follows it, and the overlay's splash and fade,
// which need an overlay view and an active camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/BaseCamera.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/ui/ui_element.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Fixture holding one active base camera in a fresh level, with an image overlay and seven
// textures named tex0 to tex6. Tests set the camera's members directly and advance time with Run.
class BaseCameraTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // A fixed step of a quarter second makes each timed check exact in frames: Run(0.5) is two
    // frames and Run(1.0) is four.
    engine::FrameLoop().SetStep(0.25);
    MakeLevel();
    camera = Make<BaseCamera>("Cam");
    overlay = dynamic_cast<IUIImage*>(engine::ObjectManager().CreateObject(IUIImage::GetNativeClass(), "Overlay"));
    std::vector<std::string> textures;
    for (int i = 0; i < 7; ++i) textures.push_back("tex" + std::to_string(i));
    camera->SetOverlay(overlay, textures);
    // Activation is needed here because the overlay calls are ignored on an inactive camera, as
    // the last test in this file shows.
    camera->OnActivate();
  }
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, nullptr); }

  BaseCamera* camera = nullptr;
  IUIImage* overlay = nullptr;
};

TEST_F(BaseCameraTest, StartsFromItsDefaultsAndSeesWithItsFieldOfView) {
  EXPECT_EQ(engine::rtti::FindClassById(0x222A8), &BaseCamera::s_RTTI);
  EXPECT_EQ(BaseCamera::s_RTTI.GetBaseClass(), &Camera::s_RTTI);
  auto* fresh = Make<BaseCamera>("Fresh");
  EXPECT_EQ(fresh->m_Pitch, 0.3f);
  EXPECT_EQ(fresh->m_PitchMax, 1.3f);
  EXPECT_EQ(fresh->m_PitchMin, -0.5f);
  EXPECT_EQ(fresh->m_OverlayDecayRate, 0.2f);
  EXPECT_EQ(fresh->GetFOVValue(), 60.0f);
  // GetFOVValue reads the camera's own stored setting, while GetFOV reads what the engine camera
  // uses, so both are checked after creation.
  EXPECT_EQ(fresh->GetFOV(), 60.0f) << "creation applies it";
  EXPECT_FALSE(fresh->m_Active);
  fresh->SetFOVValue(75.0f);
  EXPECT_EQ(fresh->GetFOVValue(), 75.0f);
}

TEST_F(BaseCameraTest, APitchReachingALimitExactlyStaysAndRotateStartsFromTheRestPose) {
  const struct {
    float start;
    float speed;
    float input;
    // The expected pitch is start minus speed times input, or start itself when that result is not
    // strictly inside the limits. Third row: 0 - 0.4 * 0.5 = -0.2. Last row: 1.05 + 0.5 = 1.55 is
    // above 1.3, so the pitch stays at 1.05.
    float expected;
  } cases[] = {
      // Steps of a quarter land exactly on the limits.
      {1.3f - 0.25f, -0.25f, 1.0f, 1.3f - 0.25f},
      {-0.25f, 0.25f, 1.0f, -0.25f},
      {0.0f, 0.4f, 0.5f, -0.2f},
      {1.2f, -0.05f, 1.0f, 1.25f},
      {1.3f - 0.25f, -0.5f, 1.0f, 1.3f - 0.25f},  // past the limit
  };
  for (const auto& c : cases) {
    camera->m_Pitch = c.start;
    camera->m_PitchSpeed = c.speed;
    // Pitch turns the vectors it finds, so each case puts them back to the rest pose. Otherwise
    // the turn of the case before would add to this one.
    camera->m_Forward = vec3(0, 0, 1);
    camera->m_Up = vec3(0, 1, 0);
    camera->Pitch(c.input);
    EXPECT_NEAR(camera->m_Pitch, c.expected, 1e-6f) << c.start << " " << c.speed;
    // This holds for the refused steps too: the vectors are still turned by the pitch that was
    // kept.
    EXPECT_NEAR(camera->m_Forward.y, std::sin(c.expected), 1e-5f);
  }
  camera->m_Pitch = 0.0f;
  camera->m_PitchSpeed = 0.0f;
  camera->m_YawSpeed = 1.0f;
  camera->m_Forward = vec3(1, 0, 0);  // forgotten: Rotate starts again from (0, 0, 1)
  camera->FromForwardUpPos(vec3(0, 0, 1), vec3(0, 1, 0), vec3(7, 8, 9));
  // With a yaw speed of 1, an input of 0.5 gives a yaw of 0.5 radians. The position set just
  // before must survive the turn, since Rotate only changes the orientation.
  camera->Rotate(0.5f, 0.0f);
  EXPECT_NEAR(camera->m_Forward.x, std::sin(0.5f), 1e-5f);
  EXPECT_NEAR(camera->GetForwardVector().x, std::sin(0.5f), 1e-5f);
  EXPECT_EQ(camera->GetPosition(), vec3(7, 8, 9));
}

TEST_F(BaseCameraTest, LookingAlongADirectionGivesAnglesThatAreNeverNegativeBeforeTheYawsSign) {
  camera->LookAlong(vec3(), vec3(0, -1, 0));  // straight down
  EXPECT_NEAR(camera->m_Pitch, static_cast<float>(M_PI) / 2, 1e-5f);
  EXPECT_GE(camera->m_Pitch, 0.0f);
  // Straight down has no horizontal part from which to take a yaw, so this guards against a
  // division by zero length reaching the angle.
  EXPECT_FALSE(std::isnan(camera->m_Yaw));
  // m_Forward points against the direction looked along: looking down gives +1 in y.
  EXPECT_NEAR(camera->m_Forward.y, 1.0f, 1e-6f);
  // World up is parallel to this direction, so a cross product with it would be zero. The camera
  // still has to end with a unit up vector at right angles to its forward.
  EXPECT_NEAR(Dot(camera->m_Up, camera->m_Forward), 0.0f, 1e-6f);
  EXPECT_NEAR(camera->m_Up.Length(), 1.0f, 1e-5f);

  camera->LookAlong(vec3(1, 2, 3), vec3(0, 0, 1));
  EXPECT_NEAR(camera->m_Pitch, static_cast<float>(M_PI), 1e-5f);
  camera->LookAlong(vec3(1, 2, 3), vec3(1, 0, 0));
  EXPECT_NEAR(camera->m_Yaw, -static_cast<float>(M_PI) / 2, 1e-5f) << "negated for a direction towards +x";
  EXPECT_EQ(camera->GetPosition(), vec3(1, 2, 3));

  camera->CreateMarker(level);
  ControlObject* marker = camera->GetMarker();
  ASSERT_NE(marker, nullptr);
  camera->CreateMarker(level);
  EXPECT_EQ(camera->GetMarker(), marker) << "one marker";
  // The marker takes the camera's position when UpdateMarker is called; (1, 2, 3) comes from the
  // last LookAlong.
  camera->UpdateMarker();
  EXPECT_EQ(marker->GetLocalPosition(), vec3(1, 2, 3));
}

TEST_F(BaseCameraTest, TheSplashAddsUpToItsMaximumAndDecaysAndTheFadeRunsToItsTarget) {
  camera->ShowOverlay(1, 2.0f, 0.6f, 1.0f);
  EXPECT_STREQ(overlay->GetTexture(), "tex1");
  EXPECT_TRUE(overlay->IsShown());
  Run(0.5);  // 0.3 per second
  EXPECT_NEAR(camera->m_OverlayStrength, 0.45f, 1e-5f);
  EXPECT_NEAR(overlay->GetAlpha(), 0.45f, 1e-5f);
  // 0.45 left over plus 0.7 makes 1.15, which is cut to the maximum of 1.0.
  camera->ShowOverlay(2, 1.0f, 0.7f, 1.0f);
  EXPECT_EQ(camera->m_OverlayStrength, 1.0f);
  // Reaching zero within one second needs a decay that covers the capped total of 1.0. A rate
  // based on the added 0.7 alone would leave 0.3.
  Run(1.0);
  EXPECT_EQ(camera->m_OverlayStrength, 0.0f);
  EXPECT_FALSE(overlay->IsShown());

  camera->StartFade(2.0f, true, true);
  EXPECT_STREQ(overlay->GetTexture(), "tex6");
  EXPECT_EQ(overlay->GetAlpha(), 1.0f);
  Run(1.0);
  EXPECT_NEAR(camera->m_FadeAlpha, 0.5f, 1e-5f);
  // Only one second of the fade is left, so the fifth frame would carry the value below zero if it
  // did not stop at the target.
  Run(1.25);
  EXPECT_EQ(camera->m_FadeAlpha, 0.0f) << "stops at the target";
  EXPECT_FALSE(overlay->IsShown());
  camera->StartFade(0.5f, false, false);
  Run(1.0);
  EXPECT_EQ(camera->m_FadeAlpha, 1.0f);
  EXPECT_TRUE(overlay->IsShown());
  camera->ResetFade();
  EXPECT_EQ(overlay->GetAlpha(), 1.0f);
  EXPECT_TRUE(overlay->IsShown()) << "kept: this fade does not hide at its end";
}

TEST_F(BaseCameraTest, OverlayCallsDoNothingWhileInactiveOrWithoutAView) {
  overlay->Hide();
  camera->OnDeactivate();
  camera->ShowOverlay(1, 1.0f, 0.5f, 1.0f);
  // The camera is inactive, so neither call may touch the strength, the fade value or the hidden
  // overlay.
  camera->StartFade(1.0f, true, true);
  EXPECT_EQ(camera->m_OverlayStrength, 0.0f);
  EXPECT_EQ(camera->m_FadeAlpha, 0.0f);
  EXPECT_FALSE(overlay->IsShown());

  auto* bare = Make<BaseCamera>("Bare");
  // This camera is active but was given no overlay, so all three calls must cope with a null view.
  bare->OnActivate();
  bare->ShowOverlay(1, 1.0f, 0.5f, 1.0f);
  bare->StartFade(1.0f, true, true);
  bare->HideOverlay();
  EXPECT_EQ(bare->m_OverlayStrength, 0.0f);
  EXPECT_EQ(bare->m_FadeAlpha, 0.0f);

  // Deactivating ends a splash that is showing.
  camera->OnActivate();
  // Ten seconds of decay and no Run call mean that only the deactivation can bring the strength to
  // zero.
  camera->ShowOverlay(0, 10.0f, 0.5f, 1.0f);
  ASSERT_TRUE(overlay->IsShown());
  camera->OnDeactivate();
  EXPECT_EQ(camera->m_OverlayStrength, 0.0f);
  EXPECT_FALSE(overlay->IsShown());
  std::string state;
  camera->DescribeState(state);
  EXPECT_EQ(state, "pitch=0.300 yaw=0.000 fov=60.0 fade=0.00->0.00 active=no");
}

}  // namespace
}  // namespace rorirur_test
