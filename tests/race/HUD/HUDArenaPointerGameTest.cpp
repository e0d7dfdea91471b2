// The arena race on a copy of the Oval with three gates on its line, chosen
// as the command line does: the HUD's pointer shows at the start, gives the
// target's distance, stands at the screen's edge while the target is out of
// view, and plays its success group at a hit. The arrow's rules are checked
// on the layout's own pointer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include <algorithm>
#include "race/GameModes/Multiplayer/GameModeKelvoArena.h"
#include "race/HUD/Widgets/Modes/HUDArenaPointer.h"
#include "race/Track/Sensors/ArenaGateSensor.h"
#include "tests/race/HUD/OvalHudFixture.h"

namespace hud_test {
namespace {

// On the Oval's line, where its boost gates stand: east, north, west.
constexpr const char* kOvalArenaGates =
    "\nobject(\"sensor_ArenaGate\", \"ArenaEast\") {\n  position([8000.0, 0, 9000.0])\n  scale([30, 10, 20])\n"
    "  ref(\"m_NextGate\", \"ArenaNorth\")\n  bool(\"m_FirstGate\", 1)\n}\n"
    "object(\"sensor_ArenaGate\", \"ArenaNorth\") {\n  position([5000.0, 0, 14853.2])\n  scale([20, 10, 30])\n"
    "  ref(\"m_NextGate\", \"ArenaWest\")\n}\n"
    "object(\"sensor_ArenaGate\", \"ArenaWest\") {\n  position([2000.0, 0, 9000.0])\n  scale([30, 10, 20])\n}\n";

class HUDArenaPointerGameTest : public OvalHudFixture {
 protected:
  bool BootArena() {
    ownDataFiles.emplace_back("Data/Maps/Oval/Oval.exp",
                              BundledDataText("Data/Maps/Oval/Oval.exp") + kOvalArenaGates);
    levelSwitch = "-gamemode arena -level";
    if (!BootOvalHud()) return false;
    arena = dynamic_cast<GameModeKelvoArena*>(mode);
    pointer = hud->GetArenaPointer();
    return arena && pointer && player;
  }
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  sensor_ArenaGate* Gate(const char* name) const {
    return dynamic_cast<sensor_ArenaGate*>(mode->GetLevel()->GetObjectByName(name));
  }
  // The whole metres between the player and the point, as the pointer reads them.
  int MetresTo(const vec3& at) const {
    return static_cast<int>((at - player->GetRacerBody()->GetWorldPosition()).Length() * 0.01f);
  }
  static int ShownMetres(IUIText* text) {
    const std::wstring shown = text ? text->GetShownText() : L"";
    return shown.size() > 2 && shown.substr(shown.size() - 2) == L" m" ? std::stoi(shown) : -1;
  }
  IUIText* ActiveDistance() const {
    return pointer->IsOnRightSide() ? pointer->GetDistanceLeft() : pointer->GetDistanceRight();
  }

  GameModeKelvoArena* arena = nullptr;
  HUDArenaPointer* pointer = nullptr;
};

TEST_F(HUDArenaPointerGameTest, ThePointerLeadsFromGateToGateAndFlashesAtEachHit) {
  ASSERT_TRUE(BootArena());
  sensor_ArenaGate* east = Gate("ArenaEast");
  sensor_ArenaGate* north = Gate("ArenaNorth");
  ASSERT_TRUE(east && north);
  EXPECT_FALSE(pointer->IsVisible()) << "no pointer before the start";
  ASSERT_TRUE(StepUntil([&] { return mode->IsRacing(); }, test_support::kRaceStartFrameLimit));
  Frames(2);
  EXPECT_TRUE(pointer->IsVisible());
  EXPECT_EQ(arena->GetRacerTargetGate(player), east);
  // The arrow shows exactly while the camera does not see the target.
  const IBaseCamera* camera = mode->GetLevel()->GetViewCamera(0);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(pointer->IsTargetInView(), camera->IsInFrustum(east->GetWorldPosition(), 0.0f));
  EXPECT_EQ(pointer->GetGroup()->IsVisible(), !pointer->IsTargetInView());
  EXPECT_NEAR(ShownMetres(ActiveDistance()), MetresTo(east->GetWorldPosition()), 1);

  // Put where the target is behind the camera, the arrow glides to the
  // screen's edge, to the projected point lifted and kept inside the margins.
  player->RespawnAt(vec3(7800.0f, 0.0f, 12500.0f), vec3(0.0f, 0.0f, 1.0f));
  ASSERT_TRUE(StepUntil([&] { return !camera->IsInFrustum(east->GetWorldPosition(), 0.0f); }, 240));
  Frames(120);
  ASSERT_FALSE(pointer->IsTargetInView());
  ASSERT_TRUE(pointer->GetGroup()->IsVisible());
  const float width = static_cast<float>(g_pGame->GetScreenWidth());
  const float height = static_cast<float>(g_pGame->GetScreenHeight());
  const float sx = pointer->GetGroup()->GetSizeX();
  const float sy = pointer->GetGroup()->GetSizeY();
  const vec3 projected = camera->PointToScreenClampToFrustum(east->GetWorldPosition());
  const float wantX = std::clamp(projected.x - 0.5f * sx, 0.055f * width, 0.945f * width - sx);
  const float wantY = std::clamp(projected.y - 100.0f - 0.5f * sy, 0.045f * height, 0.955f * height - sy);
  const vec3 at = pointer->GetGroup()->GetRelativePos();
  EXPECT_NEAR(at.x, wantX, 20.0f);
  EXPECT_NEAR(at.y, wantY, 20.0f);
  EXPECT_TRUE(at.x <= 0.055f * width + 20.0f || at.x >= 0.945f * width - sx - 20.0f ||
              at.y <= 0.045f * height + 20.0f || at.y >= 0.955f * height - sy - 20.0f)
      << "on an edge: " << at.x << ", " << at.y;
  EXPECT_NEAR(ShownMetres(ActiveDistance()), MetresTo(east->GetWorldPosition()), 1);
  EXPECT_EQ(pointer->GetDistanceLeft()->IsVisible(), pointer->IsOnRightSide());
  EXPECT_NE(pointer->GetDistanceLeft()->IsVisible(), pointer->GetDistanceRight()->IsVisible());
  EXPECT_EQ(pointer->GetIconSize(), 13.0f) << "the smallest icon for a target behind the camera";

  // Driving through the gate plays the success group and moves the target on.
  IUIGroup* success = pointer->GetSuccessGroup();
  ASSERT_NE(success, nullptr);
  const double shownAt = success->GetNamedFrameTime(success->GetNFIdByName("Show"));
  EXPECT_LT(success->GetAnimationTime(), shownAt);
  player->RespawnAt(east->GetWorldPosition(), vec3(0.0f, 0.0f, 1.0f));
  ASSERT_TRUE(StepUntil([&] { return arena->GetRacerTargetGate(player) == north; }, 240));
  EXPECT_GE(success->GetAnimationTime(), shownAt);
  EXPECT_EQ(arena->GetRacerGateCount(player), 1);
  Frames(2);
  EXPECT_NEAR(ShownMetres(ActiveDistance()), MetresTo(north->GetWorldPosition()), 1);
}

TEST_F(HUDArenaPointerGameTest, TheArrowTurnsTheShortWayAndGlidesInSteps) {
  constexpr float kPi = std::numbers::pi_v<float>;
  EXPECT_FLOAT_EQ(HUDArenaPointer::GoalAngle(0.0f, 0.5f), 0.0f) << "straight below";
  EXPECT_FLOAT_EQ(HUDArenaPointer::GoalAngle(0.0f, -0.5f), kPi) << "straight above";
  EXPECT_NEAR(HUDArenaPointer::GoalAngle(1.0f, 0.0f), -kPi / 2, 1e-6f) << "to the right";
  EXPECT_NEAR(HUDArenaPointer::GoalAngle(-1.0f, 0.0f), kPi / 2, 1e-6f) << "to the left";
  // From just below +pi to just past -pi is a short turn across the seam.
  const float turned = HUDArenaPointer::TurnTowards(3.1f, -3.1f, 0.05f);
  EXPECT_NEAR(turned, 3.15f - 2.0f * kPi, 1e-5f);
  EXPECT_FLOAT_EQ(HUDArenaPointer::TurnTowards(0.0f, 1.0f, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(HUDArenaPointer::TurnTowards(0.9f, 1.0f, 0.25f), 1.0f);
  struct Case {
    float len;
    float moved;
  } cases[] = {{400.0f, 30.0f}, {5.0f, 5.0f}, {100.0f, 20.0f}, {1000.0f, 50.0f}};
  for (const Case& c : cases) {
    const vec3 to = HUDArenaPointer::GlideStep(vec3(100.0f, 100.0f, 0.0f), vec3(100.0f + c.len, 100.0f, 0.0f));
    EXPECT_NEAR(to.x - 100.0f, c.moved, 1e-3f) << c.len;
  }
}

TEST_F(HUDArenaPointerGameTest, DistancesReadInWholeMetresAndTheArrowWaitsForAnUpdate) {
  ASSERT_TRUE(BootArena());
  ASSERT_TRUE(StepUntil([&] { return mode->IsRacing(); }, test_support::kRaceStartFrameLimit));
  // A point straight ahead of the camera, in view.
  const IBaseCamera* camera = mode->GetLevel()->GetViewCamera(0);
  ASSERT_NE(camera, nullptr);
  const vec3 ahead = camera->GetPosition() - camera->GetForwardVector() * 1000.0f;  // forward points back
  struct Case {
    float metres;
    const wchar_t* shown;
  } cases[] = {{-3.0f, L"0 m"}, {12.9f, L"12 m"}, {250.0f, L"250 m"}};
  for (const Case& c : cases) {
    pointer->UpdatePointer(ahead, c.metres);
    EXPECT_EQ(pointer->GetDistanceLeft()->GetShownText(), c.shown);
    EXPECT_EQ(pointer->GetDistanceRight()->GetShownText(), c.shown);
  }
  // Hidden, then shown again while the last update saw the target: the
  // arrow stays away until an update finds the target out of view.
  pointer->Hide();
  pointer->ShowPointer();
  EXPECT_TRUE(pointer->IsVisible());
  EXPECT_FALSE(pointer->GetGroup()->IsVisible());
}

}  // namespace
}  // namespace hud_test
