// The chase camera, the cameras manager and the other cameras as a booted
// race game creates them by class name and runs them frame by frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/Cameras/BeingCameras.h"
#include "race/Cameras/CameraMath.h"
#include "race/Cameras/CameraParachute.h"
#include "race/Cameras/FreeCamera.h"
#include "tests/race/Cameras/CameraGameFixture.h"

namespace camera_test {
namespace {

// Boots a race level in each test, then makes cameras by class name or takes them from the
// manager's numbers, steps the engine with Frames and reads poses, fields of view and post effects
// back. BootRace has to run first, because it fills the manager and quad pointers the tests use.
// Times are turned into frame counts through Step, so the checks don't assume one frame rate. A
// new camera's first frame spans the whole clock so far, so some tests run a few frames before
// they start to measure. Cameras that show a being get it through ActivateCamera.
class CameraFamilyGameTest : public CameraGameFixture {
 protected:
  template <typename T>
  T* Create(const char* className) {
    // Gives null both for a class name with no record and for an object of another type, so
    // callers check the result before they use it.
    CRTTI* record = FindGameClass(className);
    return record ? dynamic_cast<T*>(Module()->CreateObject(record, true, nullptr)) : nullptr;
  }
  TestCameraPawn* Pawn() { return Create<TestCameraPawn>("TestCameraPawn"); }
  static float AngleDegrees(const vec3& a, const vec3& b) {
    // Rounding can push the cosine a hair past 1, where acos gives NaN, hence the clamp. Both
    // vectors need a length above zero, or the division itself is undefined.
    return std::acos(std::clamp(Dot(a, b) / (a.Length() * b.Length()), -1.0f, 1.0f)) * 57.29578f;
  }
};

TEST_F(CameraFamilyGameTest, TheChaseHeadingTurnsAtMostItsRateAndStandsOnTheQuadsUpAxisWhenItPointsUp) {
  ASSERT_TRUE(BootRace());
  auto* chase = Create<CarCamera>("CarCamera");
  ASSERT_NE(chase, nullptr);
  chase->SetTarget(quad);
  chase->SetView(0);
  Frames(2);
  // A heading error of 90 degrees: the soft-angle gain asks 5.47 degrees a
  // millisecond, the limit allows 0.15.
  for (vec3& entry : chase->m_HeadingHistory) entry = vec3(1, 0, 0);
  // The history is all +X and the heading +Z, so the averaged target is exactly 90 degrees away
  // and the rate limit, not the gain, decides the turn.
  chase->m_Heading = vec3(0, 0, 1);
  Frames(1);
  // The turn is limited per millisecond step, and a started millisecond counts as a whole one. A
  // frame of 0.0167 s gives 17 steps and 17 * 0.15 = 2.55 degrees. The 1e-4 keeps rounding from
  // adding a step when the frame is a whole number of milliseconds.
  const int steps = static_cast<int>(std::ceil(Step() / 0.001f - 1e-4f));
  EXPECT_NEAR(AngleDegrees(chase->m_Heading, vec3(0, 0, 1)), 0.15f * static_cast<float>(steps), 0.02f);
  EXPECT_GT(chase->m_Heading.x, 0.0f) << "it turns toward the averaged heading";

  // The quad's forward points straight up and so has no horizontal part to head along. Up is (0,
  // 0, -1), which negated gives the expected (0, 0, 1). No frame runs in between: SetView itself
  // sets the heading.
  quad->FromUpForwardPos(vec3(0, 0, -1), vec3(0, 1, 0), vec3(0, 0, 0));
  chase->SetView(1);
  EXPECT_EQ(chase->m_Heading, vec3(0, 0, 1)) << "a quad on its tail heads along its negated up axis";
  EXPECT_EQ(chase->GetView(), 1);
  // Views run from 0 to 14, so 15 is the first number out of range. Refusing it leaves both the
  // view and its distance untouched.
  chase->SetView(15);
  EXPECT_EQ(chase->GetView(), 1) << "there are fifteen views";
  EXPECT_EQ(chase->m_Distance, 450.0f);
}

TEST_F(CameraFamilyGameTest, ACinematicViewMovesOnAfterTwoSecondsBeyondTheFog) {
  ASSERT_TRUE(BootRace());
  Module()->SetFogType(1);
  // A range this short puts view 3 beyond the fog limit at once, without the test having to move
  // the quad or the camera.
  Module()->SetFogRange(100.0f, 200.0f);
  ASSERT_EQ(Module()->FogGetType(), 1);
  auto* chase = Create<CarCamera>("CarCamera");
  ASSERT_NE(chase, nullptr);
  chase->SetTarget(quad);
  Frames(2);  // a camera's first frame spans the whole clock so far
  chase->SetView(3);
  EXPECT_GE(chase->m_FogTime, 0.0f) << "the helicopter view watches";
  // The two runs bracket the 2 s limit: 1.9 s is still short of it, and another 0.2 s passes it.
  // The extra frame makes up for what the cast to int cuts off.
  Frames(static_cast<int>(1.9f / Step()));
  EXPECT_EQ(chase->GetView(), 3);
  Frames(static_cast<int>(0.2f / Step()) + 1);
  EXPECT_EQ(chase->GetView(), 4) << "beyond 80 % of the fog for 2 s";
  // Three seconds would be enough for another switch if view 4 were watching the fog too. A
  // negative m_FogTime marks that no watch is running.
  Frames(static_cast<int>(3.0f / Step()));
  EXPECT_EQ(chase->GetView(), 4) << "the bonnet view keeps no watch";
  EXPECT_LT(chase->m_FogTime, 0.0f);
}

TEST_F(CameraFamilyGameTest, TheManagerShowsOnlyViewableBeingsAndWrapsItsCameraNumbers) {
  BrimelModule* module = BootRace();
  ASSERT_TRUE(module && manager);
  EXPECT_EQ(manager->GetActiveIndex(), -1);
  for (int i = 0; i < manager->GetCameraCount(); ++i) {
    EXPECT_FALSE(manager->GetCamera(i)->IsActiveOnModule()) << "every camera starts deactivated, " << i;
  }
  // The numbers are fixed to camera types, and callers depend on it: later tests ask for 0 and 2
  // and cast the result to the type expected there.
  EXPECT_NE(dynamic_cast<FPPCamera*>(manager->GetCamera(0)), nullptr);
  EXPECT_NE(dynamic_cast<TPPDeadCamera*>(manager->GetCamera(2)), nullptr);
  EXPECT_NE(dynamic_cast<CarCameraMercenary*>(manager->GetCamera(4)), nullptr);

  TestCameraPawn* pawn = Pawn();
  pawn->viewable = false;
  manager->ActivateCamera(0, pawn);
  EXPECT_EQ(manager->GetActiveCamera(), nullptr) << "a being the manager may not show is refused";
  // The quad is refused as well, and the refusal leaves no camera active rather than a camera
  // without a being.
  manager->ActivateCamera(0, quad);
  EXPECT_EQ(manager->GetActiveCamera(), nullptr);
  pawn->viewable = true;
  manager->ActivateCamera(0, pawn);
  ASSERT_EQ(manager->GetActiveIndex(), 0);
  EXPECT_EQ(module->GetMainCamera(), manager->GetCamera(0));
  EXPECT_EQ(manager->GetCamera(0)->GetForcedFrameCount(), 1) << "the shown camera takes its pose at once";
  EXPECT_EQ(dynamic_cast<FPPCamera*>(manager->GetCamera(0))->GetBeing(), pawn);
  manager->ActivateCamera(9, pawn);
  EXPECT_EQ(manager->GetActiveIndex(), 0) << "an invalid number keeps the active camera";
  // Number 6 is the last of the seven cameras, so the next step has to wrap to 0 instead of
  // reaching an invalid 7.
  manager->ActivateCamera(6, pawn);
  manager->ActivateNextCamera();
  EXPECT_EQ(manager->GetActiveIndex(), 0) << "the last camera wraps to the first";
  manager->ReleaseBeing(quad);
  EXPECT_EQ(manager->GetActiveIndex(), 0) << "another being changes nothing";
  // Releasing the viewed being drops the active camera and the being together, so neither outlives
  // the other in the manager.
  manager->ReleaseBeing(pawn);
  EXPECT_EQ(manager->GetActiveCamera(), nullptr);
  EXPECT_EQ(manager->GetViewedBeing(), nullptr);
  manager->ActivateNextCamera();
  EXPECT_EQ(manager->GetActiveIndex(), -1) << "with nobody viewed there is no one to show";

  manager->SetViewCamera(1);
  EXPECT_NE(module->GetMainCamera(), camera) << "a non-zero flag leaves the view";
  // Called twice on purpose: showing the race camera again must reuse the view named "Main" and
  // not add a second one.
  manager->SetViewCamera(0);
  manager->SetViewCamera(0);
  EXPECT_EQ(module->GetMainCamera(), camera);
  EXPECT_EQ(module->FindView("Main"), module->GetMainViewId()) << "one main view";
  EXPECT_FALSE(module->AreViewUnderwaterEffectsEnabled(module->GetMainViewId()));
  // This flag is global, so it is set back at the end of the test. Only EXPECT checks lie between,
  // and these don't leave the function, so the reset is reached even when one fails.
  g_GameDeveloperState.freeCameraSwitchedIn = true;
  manager->ActivateCamera(0, pawn);
  manager->SetViewCamera(0);
  EXPECT_EQ(module->GetMainCamera(), manager->GetCamera(0)) << "the free camera's switch keeps the race camera out";
  g_GameDeveloperState.freeCameraSwitchedIn = false;
}

TEST_F(CameraFamilyGameTest, TheFirstPersonCameraZoomsThroughThePawnsEyesAndTheThirdPersonNeedsControl) {
  ASSERT_TRUE(BootRace());
  TestCameraPawn* pawn = Pawn();
  auto* fpp = dynamic_cast<FPPCamera*>(manager->GetCamera(0));
  ASSERT_NE(fpp, nullptr);
  fpp->SetFieldOfViewValue(90.0f);
  pawn->zoom = 2.0f;
  manager->ActivateCamera(0, pawn);
  Frames(1);
  // Zoom divides the tangent of the half angle, not the angle: 2 * atan(tan(45) / 2) = 53.13
  // degrees, where halving 90 would give 45.
  EXPECT_NEAR(fpp->GetFOV(), 53.13f, 0.01f);
  EXPECT_EQ(fpp->GetPosition(), pawn->GetEyePosition());
  EXPECT_EQ(fpp->GetForwardVector(), vec3(0, 0, -1)) << "the camera's forward points back at the eye";
  // Zoom is still 2 here, yet the result is exactly 40: an explicit field of view replaces the
  // zoomed one and isn't zoomed itself.
  pawn->explicitFov = 40.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(fpp->GetFOV(), 40.0f);

  manager->ActivateCamera(1, pawn);
  auto* tpp = dynamic_cast<TPPCamera*>(manager->GetCamera(1));
  ASSERT_NE(tpp, nullptr);
  tpp->OnInputMouseAxis(2, -100.0f);
  EXPECT_EQ(tpp->m_Distance, 250.0f) << "without Ctrl the mouse does nothing";
  tpp->OnInputKey(29, true);
  tpp->OnInputKey(200, true);
  EXPECT_TRUE(tpp->m_MoveUp);
  // Five moves of -200 ask for far more than the 250 there is, so this shows the clamp and not a
  // distance that happens to end at 0.
  for (int i = 0; i < 5; ++i) tpp->OnInputMouseAxis(2, -200.0f);
  EXPECT_EQ(tpp->m_Distance, 0.0f) << "the distance stops at 0";
  tpp->OnInputKey(29, false);
  tpp->OnInputKey(17, true);
  EXPECT_FALSE(tpp->m_MoveUp) << "releasing Ctrl stops a held arrow at the next key";
}

TEST_F(CameraFamilyGameTest, ThePlayerInterfaceOfThePawnDrivesTheFirstPersonPostEffectsWithinTheirLimits) {
  ASSERT_TRUE(BootRace());
  auto* fpp = dynamic_cast<FPPCamera*>(manager->GetCamera(0));
  ASSERT_NE(fpp, nullptr);
  ASSERT_NE(g_pTools, nullptr);
  // A pawn without a player interface leaves the pawn's values out.
  TestCameraPawn* plain = Pawn();
  manager->ActivateCamera(0, plain);
  // Sets a value by hand that the camera would overwrite if it wrote defaults for a pawn without a
  // player interface. It must still be there after the frame.
  g_pTools->SetPostProcessFloat("fmotionblur_power", 0.5f);
  Frames(1);
  EXPECT_EQ(g_pTools->GetPostProcessFloat("fmotionblur_power"), 0.5f);

  auto* player = Create<CameraPlayerPawn>("CameraPlayerPawn");
  ASSERT_NE(player, nullptr);
  // One value lies above its range and one below it, and fplayerscope_power is left out of the
  // map, so a single frame covers the upper limit, the lower limit and the default.
  player->effects["fmotionblur_power"] = 1.5f;
  player->effects["fplayerblur"] = -2.0f;
  player->highlight = vec4(0.25f, 0.5f, 0.75f, 1.0f);
  manager->ActivateCamera(0, player);
  Frames(1);
  EXPECT_FLOAT_EQ(g_pTools->GetPostProcessFloat("fmotionblur_power"), 0.99f) << "held to its maximum";
  EXPECT_EQ(g_pTools->GetPostProcessFloat("fplayerblur"), 0.0f) << "held to its minimum";
  EXPECT_FLOAT_EQ(g_pTools->GetPostProcessFloat("fplayerscope_power"), 0.0f) << "the default for a missing value";
  EXPECT_EQ(g_pTools->GetPostProcessVector("v_highlight"), vec4(0.25f, 0.5f, 0.75f, 1.0f));
}

TEST_F(CameraFamilyGameTest, TheParachuteCameraSwingsRoundFastThenCreepsAndKeepsAboveTheGround) {
  ASSERT_TRUE(BootRace());
  auto* parachute = Create<CameraParachute>("CameraParachute");
  ASSERT_NE(parachute, nullptr);
  parachute->SetTarget(quad);
  parachute->OnActivate();
  const float dt = Step();
  // Rounded rather than truncated, because 0.3 / dt can come out just under a whole number and
  // would then lose the last frame of the fast swing.
  const int fast = static_cast<int>(std::lround(0.3f / dt));
  for (int i = 0; i < fast; ++i) {
    Frames(1);
    parachute->LateUpdate();
    // Checked in every frame, since the swing could dip below the height of 50 midway and be back
    // above it at the end.
    EXPECT_GE(parachute->m_Position.y, 50.0f - 1e-3f);
  }
  EXPECT_NEAR(parachute->m_SwingAngle, 135.0f, 1e-2f);
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    parachute->LateUpdate();
  }
  // After the fast part the angle grows by 22.5 degrees a second. Sixty frames of 1/60 s, for
  // example, would bring it from 135 to 157.5.
  EXPECT_NEAR(parachute->m_SwingAngle, 135.0f + 22.5f * 60.0f * dt, 1e-2f);
  EXPECT_TRUE(IsFinite(parachute->GetPosition()));
  EXPECT_GT((parachute->m_Position - quad->GetWorldPosition()).Length(), 300.0f) << "it closes on its far goal";
}

TEST_F(CameraFamilyGameTest, TheFreeCameraClampsItsFieldOfViewAndReadsOnlyScreenshotPosesInsideTheirFolder) {
  ASSERT_TRUE(BootRace());
  auto* free = dynamic_cast<FreeCamera*>(g_pGame ? dynamic_cast<Game*>(g_pGame)->GetFreeCamera() : nullptr);
  ASSERT_NE(free, nullptr) << "the game creates its free camera by class name";
  free->OnInputKey(13, true);
  // Ten seconds of a held key drive the field of view into its limit. Each key is released again,
  // so that the two never pull against each other.
  Frames(static_cast<int>(10.0f / Step()));
  EXPECT_FLOAT_EQ(free->GetFOV(), FreeCamera::kMaxFov);
  free->OnInputKey(13, false);
  free->OnInputKey(12, true);
  Frames(static_cast<int>(10.0f / Step()));
  EXPECT_FLOAT_EQ(free->GetFOV(), FreeCamera::kMinFov);
  free->OnInputKey(12, false);

  // Gives the camera a known direction, so that the position-only file below can be shown to leave
  // it alone.
  free->FromForwardUpPos(vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 300, 0));
  WriteDataFile("Screenshots/shot1.tga.scr", "!CameraPos(f, f, f)\nCameraPos(10.0, 20.0, 30.0)\n");
  ASSERT_TRUE(free->LoadScreenshotPose("shot1"));
  EXPECT_EQ(free->GetPosition(), vec3(10, 20, 30));
  EXPECT_EQ(free->GetForwardVector(), vec3(1, 0, 0)) << "a side file without a direction keeps it";
  WriteDataFile("Screenshots/shot2.tga.scr", "!CameraFwd(f, f, f)\nCameraFwd(0.0, 0.0, 1.0)\n");
  ASSERT_TRUE(free->LoadScreenshotPose("shot2"));
  EXPECT_EQ(free->GetForwardVector(), vec3(0, 0, -1)) << "the file stores the viewing direction";

  // The file really exists where "../secret" would lead from the Screenshots folder. The load
  // therefore fails because the name is refused, not because nothing is found, and the position
  // checked afterwards would give a read away.
  WriteDataFile("secret.tga.scr", "!CameraPos(f, f, f)\nCameraPos(1.0, 2.0, 3.0)\n");
  fs::crashlog::Capture log;
  for (const char* name : {"../secret", "..\\secret", "a/b", ""}) {
    EXPECT_FALSE(free->LoadScreenshotPose(name)) << name;
  }
  EXPECT_EQ(free->GetPosition(), vec3(10, 20, 30));
  EXPECT_NE(log.text().find("screenshot name refused: ../secret"), std::string::npos);
}

// The death view over a body: the manager shows the dead camera, a death
// view is set up around the body, and the frames carry the eye from the start
// pose (eased), on to the end pose (the look-at dragged by the body while it
// moves), then hold it.
TEST_F(CameraFamilyGameTest, TheDeadCameraEasesOutOverTheBodyFollowsItWhileItSlidesAndThenHolds) {
  BrimelModule* module = BootRace();
  ASSERT_TRUE(module && manager);
  TestCameraPawn* body = Pawn();
  ASSERT_NE(body, nullptr);
  body->SetWorldPosition(vec3(500, 0, 500));
  manager->ActivateCamera(2, body);
  auto* dead = dynamic_cast<TPPDeadCamera*>(manager->GetActiveCamera());
  ASSERT_NE(dead, nullptr);
  TPPDeadCameraEmulator& view = dead->GetEmulator();
  EXPECT_EQ(view.m_FirstPhase, 0.7f);
  EXPECT_EQ(view.m_SecondPhase, 2.0f);
  EXPECT_EQ(view.m_HeightOffset, 150.0f);
  EXPECT_TRUE(view.m_Follow);

  // Not started: the camera stays where it stands.
  const vec3 before = dead->GetPosition();
  Frames(30);
  EXPECT_EQ(dead->GetPosition(), before) << "no start time, no motion";
  // A start time alone isn't enough: the motion also needs m_ClockId to name an object that
  // supplies the time.
  view.m_StartTime = static_cast<float>(module->GetTime());
  Frames(30);
  EXPECT_EQ(dead->GetPosition(), before) << "no clock object, no motion";

  const vec3 p0(500, 200, 200), p1(500, 400, 300), p2(800, 600, 500);
  view.m_StartEye = p0, view.m_StartLookAt = vec3(500, 100, 500);
  view.m_MiddleEye = p1, view.m_MiddleLookAt = vec3(500, 120, 500);
  view.m_EndEye = p2, view.m_EndLookAt = vec3(500, 150, 500);
  view.m_FollowedId = body->GetID();
  view.m_ClockId = module->GetID();
  const float start = static_cast<float>(module->GetTime());
  // Set after the poses and ids, and from the same float as elapsed(), so the test and the camera
  // measure from the same instant.
  view.m_StartTime = start;
  const auto elapsed = [&] { return static_cast<float>(module->GetTime()) - start; };
  // Gives how far a point has come along a segment, 0 at its start and 1 at its end. It measures
  // progress only: a sideways offset from the segment would not show.
  const auto along = [](const vec3& from, const vec3& to, const vec3& at) {
    return Dot(at - from, to - from) / Dot(to - from, to - from);
  };
  Frames(1);
  // The first phase follows a quarter sine over 0.7 s, quick at the start and slow at the end. At
  // 0.35 s it gives sin(45 degrees) = 0.7071, where linear motion would give 0.5.
  EXPECT_NEAR(along(p0, p1, dead->GetPosition()), std::sin(elapsed() / 0.7f * 1.5707964f), 1e-4f);
  while (elapsed() < 0.35f - 1e-4f) Frames(1);
  EXPECT_NEAR(elapsed(), 0.35f, 1e-3f);
  EXPECT_NEAR(along(p0, p1, dead->GetPosition()), std::sin(elapsed() / 0.7f * 1.5707964f), 1e-4f);
  EXPECT_NEAR(along(p0, p1, dead->GetPosition()), 0.7071f, 0.01f) << "halfway through the ease";
  // The facing points from the look-at point towards the eye.
  const vec3 lookAt = vec3(500, 100, 500) + (vec3(500, 120, 500) - vec3(500, 100, 500)) * along(p0, p1, dead->GetPosition());
  // The look-at point moves by the same eased share as the eye, so it can be rebuilt from along().
  // A cosine above 0.999 allows about 2.6 degrees of error.
  EXPECT_GT(Dot(dead->GetForwardVector(), cam::Normalized(dead->GetPosition() - lookAt)), 0.999f);

  // The second phase: the body slides and the end look-at goes with it.
  while (elapsed() < 1.5f) {
    // The body moves before the frame, so the camera reads the new place in that same frame. The
    // other way round, the exact comparison below would be off by 2 units.
    body->SetWorldPosition(body->GetWorldPosition() + vec3(2, 0, 0));
    Frames(1);
  }
  EXPECT_EQ(view.m_EndLookAt, body->GetWorldPosition() + vec3(0, 150, 0));
  // The second phase is linear. At 1.5 s the eye has covered (1.5 - 0.7) / 2.0 = 0.4 of the way
  // from p1 to p2.
  EXPECT_NEAR(along(p1, p2, dead->GetPosition()), (elapsed() - 0.7f) / 2.0f, 1e-4f);

  // A body the cameras may no longer show is not followed.
  body->viewable = false;
  const vec3 lastEnd = view.m_EndLookAt;
  body->SetWorldPosition(body->GetWorldPosition() + vec3(100, 0, 0));
  Frames(10);
  EXPECT_EQ(view.m_EndLookAt, lastEnd);
  // Viewable again, so that the hold checked below can't pass merely because the body is being
  // refused.
  body->viewable = true;

  // The hold: from 2.7 s the eye rests on the end pose and the end look-at
  // no longer moves, wherever the body goes.
  while (elapsed() < 2.7f) Frames(1);
  const vec3 held = view.m_EndLookAt;
  for (int i = 0; i < 60; ++i) {
    body->SetWorldPosition(body->GetWorldPosition() + vec3(5, 0, 0));
    Frames(1);
  }
  EXPECT_EQ(dead->GetPosition(), p2);
  EXPECT_EQ(view.m_EndLookAt, held);
  EXPECT_GT(Dot(dead->GetForwardVector(), cam::Normalized(p2 - held)), 0.999f);

  // A look-at point on the eye leaves the view as it was.
  const mtx43 shown = dead->GetMatrix();
  // The eye and the look-at point now coincide, which leaves no direction to normalise. The camera
  // has to keep its last matrix, so all four rows are compared exactly.
  view.m_EndLookAt = p2;
  Frames(5);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(dead->GetMatrix().GetRow(row), shown.GetRow(row)) << row;
}

}  // namespace
}  // namespace camera_test
