// The race HUD's frame on the bundled Oval as the program runs it: the level
// module makes the race's HUD manager hidden, the race mode shows it when its
// countdown starts, widgets of the layouts register by index, and the HUD
// screen follows the player's quad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/devices.h"
#include "platform/filesystem/crash_log.h"
#include "race/HUD/HUDComponent.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/HUDScreen.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/GameModes/Multiplayer/NetRaceFixture.h"

namespace hud_framework_test {
namespace {

// Widgets of two indexes, as the layouts below place them.
class LapWidget : public HUDComponent {
 public:
  static CRTTIGameScript<LapWidget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  LapWidget() { SetHudComponentIndex(47); }
  void OnActivate() override { ++activations; }
  void Reset() override { ++resets; }
  int activations = 0;
  int resets = 0;
};
CRTTIGameScript<LapWidget> LapWidget::s_RTTI("HudTestLapWidget", 0x7E7101, &NoRTTIFields, &HUDComponent::s_RTTI);

// The widget of the entry the network game shows while its menu is closed.
class NetVisibilityWidget : public HUDComponent {
 public:
  static CRTTIGameScript<NetVisibilityWidget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  NetVisibilityWidget() { SetHudComponentIndex(HUDManager::kNetVisibilityIndex); }
};
CRTTIGameScript<NetVisibilityWidget> NetVisibilityWidget::s_RTTI("HudTestNetVisibilityWidget", 0x7E7103, &NoRTTIFields,
                                                                 &HUDComponent::s_RTTI);

class SuspendingWidget : public LapWidget {
 public:
  static CRTTIGameScript<SuspendingWidget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  SuspendingWidget() {
    SetHudComponentIndex(56);
    SetIgnoresSuspend(false);
  }
};
CRTTIGameScript<SuspendingWidget> SuspendingWidget::s_RTTI("HudTestSuspendingWidget", 0x7E7102, &NoRTTIFields,
                                                           &LapWidget::s_RTTI);

constexpr int kThrottleKey = 29;  // Left Ctrl
constexpr int kLeftKey = 203;

constexpr const char* kTestLayout =
    "screen(\"HUDScreen\")\n"
    "size(1280.0, 720.0)\n"
    "element(\"HudTestLapWidget\", \"First\") {\n"
    "  size(100.0, 40.0)\n"
    "}\n"
    "element(\"IUIGroup\", \"Group\") {\n"
    "  element(\"HudTestLapWidget\", \"Second\") {\n"
    "    pos(10.0, 10.0)\n"
    "    element(\"IUIGroup\", \"D_NetGamePositioner\") {\n"
    "      pos(30.0, 40.0)\n"
    "    }\n"
    "  }\n"
    "  element(\"IUIGroup\", \"Deeper\") {\n"
    "    element(\"HudTestLapWidget\", \"TooDeep\") {\n"
    "    }\n"
    "  }\n"
    "}\n"
    "element(\"HudTestSuspendingWidget\", \"Respawn\") {\n"
    "}\n"
    "element(\"HudTestNetVisibilityWidget\", \"NetOnly\") {\n"
    "}\n";

class HUDFrameworkGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  GameModeKelvo* Boot() {
    CopyBundledData();
    BootAsTheProgram();
    mode = CurrentRaceMode();
    hud = mode ? mode->GetHUDManager() : nullptr;
    return mode;
  }
  HUDScreen* Common() const { return hud ? hud->GetFirstHUDScreen() : nullptr; }
  void RunUntilRacing() {
    RunToStart(mode);
  }
  // The test layout, loaded by the race's manager into the running level.
  HUDScreen* LoadTestLayout(const std::string& text = kTestLayout) {
    WriteDataFile("Data/menu/hud/HUD_Test.xui", text);
    const int id = hud->LoadHudScreen("data\\menu\\hud\\HUD_Test.xui", 0);
    return id < 0 ? nullptr : hud->GetHudScreens().back();
  }
  template <class T>
  T* Widget(HUDScreen* screen, const char* name) {
    return dynamic_cast<T*>(screen->FindElement(name, true));
  }

  GameModeKelvo* mode = nullptr;
  HUDManagerKelvo* hud = nullptr;
};

TEST_F(HUDFrameworkGameTest, TheModuleMakesTheRaceHudHiddenAndTheCountdownShowsIt) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(hud, nullptr) << "the single-player module makes the race's manager";
  auto* module = dynamic_cast<BrimelModule*>(mode->GetLevel());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetHUDManager(), hud);
  EXPECT_EQ(HUDManager::GetCurrent(), hud);
  EXPECT_TRUE(HUDManager::AreHudTexturesLoaded());
  ASSERT_EQ(hud->GetHudScreens().size(), 1u) << "no network layout in a single-player race";
  HUDScreen* common = Common();
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(hud->GetNetScreen(), nullptr);
  EXPECT_EQ(common->GetNetLayout(), 0);
  EXPECT_FALSE(common->IsVisible());
  EXPECT_FALSE(hud->IsShown());
  EXPECT_TRUE(hud->IsHidden());

  for (int i = 0; i < 60 * 12 && mode->GetRaceState() < race_mode::kCountdown; ++i) Frames(1);
  ASSERT_GE(mode->GetRaceState(), race_mode::kCountdown);
  EXPECT_TRUE(common->IsVisible());
  EXPECT_TRUE(hud->IsShown());
  EXPECT_FALSE(hud->IsHidden());

  // A restart takes the HUD down until the next countdown brings it back.
  mode->ResetForRestart();
  EXPECT_FALSE(hud->IsShown());
}

TEST_F(HUDFrameworkGameTest, TheHudScreenFollowsThePlayersQuadAndStaysInsideItsClamps) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(hud, nullptr);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  HUDScreen* common = Common();
  ASSERT_NE(common, nullptr);
  const HudMovementParams& params = common->GetMovementParams();
  ASSERT_GT(params.angleFactor, 0.0f) << "the bundled movement parameters";
  ASSERT_GT(params.numOfWavesInShake, 0);
  EXPECT_EQ(common->GetBounceCurve().GetKeyCount(), params.numOfWavesInShake + 1);
  RunUntilRacing();
  ASSERT_TRUE(mode->IsRacing());

  engine::Devices().InjectKey(kThrottleKey, true);
  float maxRotation = 0.0f;
  float maxOffsetX = 0.0f;
  float maxOffsetY = 0.0f;
  float largestStep = 0.0f;
  float previousAngle = common->GetCurrentAngle();
  const float width = 1280.0f;
  const float height = 720.0f;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    // Weave, so the quad turns against the camera.
    if (frame % 120 == 0) engine::Devices().InjectKey(kLeftKey, (frame / 120) % 2 == 0);
    Frames(1);
    maxRotation = std::max(maxRotation, std::fabs(common->GetRotation()));
    maxOffsetX = std::max(maxOffsetX, std::fabs(common->GetCurrentPosition().x));
    maxOffsetY = std::max(maxOffsetY, std::fabs(common->GetCurrentPosition().y));
    largestStep = std::max(largestStep, std::fabs(common->GetCurrentAngle() - previousAngle));
    previousAngle = common->GetCurrentAngle();
    const vec3 target = common->GetTargetPosition();
    EXPECT_EQ(target.z, 0.0f);
    ASSERT_LE(target.x, params.positionClampMax.x * width + 1e-3f);
    ASSERT_GE(target.x, params.positionClampMin.x * width - 1e-3f);
    ASSERT_LE(target.y, params.positionClampMax.y * height + 1e-3f);
    ASSERT_GE(target.y, params.positionClampMin.y * height - 1e-3f);
  }
  engine::Devices().InjectKey(kThrottleKey, false);
  EXPECT_GT(maxRotation, 0.0f) << "the screen turned with the quad's yaw";
  EXPECT_LE(maxRotation, params.angleClamp * params.angleFactor + 1e-3f);
  EXPECT_LE(largestStep, params.angleFactor + 1e-4f) << "at most AngleFactor a frame";
  EXPECT_GT(maxOffsetX + maxOffsetY, 0.0f) << "the screen moved off its rest";

  // The race's reset puts it back at rest, unturned.
  common->ResetShake();
  EXPECT_FLOAT_EQ(common->GetRotation(), 0.0f);
  EXPECT_FALSE(common->IsMoving());
}

TEST_F(HUDFrameworkGameTest, AJumpsLandingBouncesTheHudAndAWreckSnapsItToRest) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(hud, nullptr);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  HUDScreen* common = Common();
  ASSERT_NE(common, nullptr);
  const HudMovementParams& params = common->GetMovementParams();
  RunUntilRacing();
  ASSERT_TRUE(mode->IsRacing());
  engine::Devices().InjectKey(kThrottleKey, true);
  Frames(120);

  // Off a ledge: the quad drops four metres and comes down hard.
  for (int body : {player->m_hChassisBody, player->GetWheelBodyHandle(0), player->GetWheelBodyHandle(1),
                   player->GetWheelBodyHandle(2), player->GetWheelBodyHandle(3)}) {
    const vec3 position = player->OdePhysicsBind()->GetBodyPosition(body);
    ASSERT_TRUE(player->OdePhysicsBind()->SetBodyPosition(body, position + vec3(0.0f, 400.0f, 0.0f)));
  }
  int frame = 0;
  for (; frame < 60 && !player->IsAirborne(); ++frame) Frames(1);
  ASSERT_TRUE(player->IsAirborne()) << "the quad took off";
  for (; frame < 60 * 4 && player->IsAirborne(); ++frame) {
    Frames(1);
    if (player->IsAirborne()) {
      EXPECT_FLOAT_EQ(common->GetLandingImpact(), 0.0f) << "no bounce in the air";
    }
  }
  ASSERT_FALSE(player->IsAirborne()) << "the quad landed";
  float impact = 0.0f;
  float lowest = 0.0f;
  float highest = 0.0f;
  float maxRotation = 0.0f;
  for (int i = 0; i < static_cast<int>(params.shakeDuration * 60.0f); ++i) {
    Frames(1);
    impact = std::max(impact, common->GetLandingImpact());
    lowest = std::min(lowest, common->GetTargetPosition().y);
    highest = std::max(highest, common->GetTargetPosition().y);
    maxRotation = std::max(maxRotation, std::fabs(common->GetRotation()));
  }
  EXPECT_GT(impact, 100.0f) << "the landing's jolt is measured";
  // The curve swings both ways (AnimModifier is negative), inside the clamps.
  EXPECT_LT(lowest, 0.0f);
  EXPECT_GT(highest, 0.0f);
  EXPECT_GE(lowest, params.positionClampMin.y * 720.0f - 1e-3f);
  EXPECT_LE(highest, params.positionClampMax.y * 720.0f + 1e-3f);
  EXPECT_LE(maxRotation, params.angleClamp * params.angleFactor + 1e-3f);
  Frames(60);
  EXPECT_FLOAT_EQ(common->GetLandingImpact(), 0.0f) << "the bounce is over";

  // Weave until the screen is turned, then wreck: it is back at rest at once.
  for (int i = 0; i < 60 * 6 && std::fabs(common->GetRotation()) < 0.05f; ++i) {
    if (i % 120 == 0) engine::Devices().InjectKey(kLeftKey, (i / 120) % 2 == 0);
    Frames(1);
  }
  engine::Devices().InjectKey(kLeftKey, false);
  ASSERT_GE(std::fabs(common->GetRotation()), 0.05f);
  player->Wreck(false);
  ASSERT_TRUE(player->IsDead());
  Frames(1);
  EXPECT_FLOAT_EQ(common->GetRotation(), 0.0f) << "no smoothing back";
  EXPECT_FLOAT_EQ(common->GetX(), 0.0f);
  EXPECT_FLOAT_EQ(common->GetY(), 0.0f);
  EXPECT_FALSE(common->IsMoving());
  engine::Devices().InjectKey(kThrottleKey, false);
}

TEST_F(HUDFrameworkGameTest, TheScreenTurnsAFrameStepAtATimeAndACameraCutIsNoTurn) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(hud, nullptr);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  auto* module = dynamic_cast<BrimelModule*>(mode->GetLevel());
  HUDScreen* common = Common();
  ASSERT_TRUE(player && module && common);
  const HudMovementParams& params = common->GetMovementParams();
  RunUntilRacing();
  ASSERT_TRUE(mode->IsRacing());
  // A still camera of our own on the level's main view, behind the standing
  // quad and turned by a yaw of our choosing.
  auto* camera = dynamic_cast<SimpleCamera*>(module->CreateObject(&SimpleCamera::s_RTTI, true, nullptr));
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(module->CLevelWorld::SetViewCamera(module->GetMainViewId(), camera));
  vec3 forward = player->GetForwardVector();
  forward.y = 0.0f;
  NormalizeIfLong(forward);
  const auto look = [&](float degrees) {
    const float r = degrees * 0.017453292f;
    const vec3 dir(forward.x * std::cos(r) - forward.z * std::sin(r), 0.0f,
                   forward.x * std::sin(r) + forward.z * std::cos(r));
    // Behind the quad looking along dir: the camera's forward points back at it.
    camera->FromForwardUpPos(dir * -1.0f, vec3(0.0f, 1.0f, 0.0f), player->GetWorldPosition() - dir * 600.0f);
  };
  look(10.0f);
  // Ten degrees of yaw ask for a turn of AngleFactor x 10, taken at most
  // AngleFactor a frame.
  const float wanted = 10.0f * params.angleFactor;
  ASSERT_LT(wanted, params.anglesMaxDiff);
  float previous = common->GetCurrentAngle();
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    EXPECT_LE(std::fabs(common->GetCurrentAngle() - previous), params.angleFactor + 1e-4f);
    previous = common->GetCurrentAngle();
  }
  ASSERT_NEAR(std::fabs(previous), wanted, 0.05f) << "settled on the camera's yaw";
  // A cut to ninety degrees: the jump is beyond AnglesMaxDiff, so the frame
  // reads no yaw and the screen turns back instead of after the cut.
  look(90.0f);
  Frames(1);
  EXPECT_LT(std::fabs(common->GetCurrentAngle()), std::fabs(previous));
  EXPECT_NEAR(std::fabs(common->GetCurrentAngle()), std::fabs(previous) - params.angleFactor, 1e-3f);
}

TEST_F(HUDFrameworkGameTest, WidgetsRegisterByIndexAndTheModuleSwitchesThemByIndex) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(hud, nullptr);
  HUDScreen* screen = LoadTestLayout();
  ASSERT_NE(screen, nullptr);
  auto* first = Widget<LapWidget>(screen, "First");
  auto* second = Widget<LapWidget>(screen, "Second");
  auto* deep = Widget<LapWidget>(screen, "TooDeep");
  auto* respawn = Widget<SuspendingWidget>(screen, "Respawn");
  ASSERT_TRUE(first && second && deep && respawn);

  // Collected: the top and one group down, in layout order; not deeper.
  const auto& components = screen->GetComponents();
  auto* netOnly = Widget<NetVisibilityWidget>(screen, "NetOnly");
  ASSERT_NE(netOnly, nullptr);
  ASSERT_EQ(components.size(), 4u);
  EXPECT_EQ(components[0], first);
  EXPECT_EQ(components[1], second);
  EXPECT_EQ(components[2], respawn);
  EXPECT_EQ(components[3], netOnly);
  // The network entry's visibility is the network game's alone.
  hud->UpdateVisibility();
  EXPECT_FALSE(netOnly->IsVisible());
  // The later widget of an index owns the entry: the deep one initialised
  // last among the lap widgets (children come before their parents).
  EXPECT_EQ(hud->GetComponent(56), respawn);
  // Outside network games the marker moves nothing; every widget starts hidden.
  EXPECT_FLOAT_EQ(second->GetX(), 10.0f);
  EXPECT_FALSE(first->IsVisible());
  // The module's flags are all on: the context enabled and activated them.
  EXPECT_TRUE(first->IsActive());
  EXPECT_EQ(first->activations, 1);

  auto* module = dynamic_cast<BrimelModule*>(mode->GetLevel());
  ASSERT_NE(module, nullptr);
  // The level script's switch reaches the widget that owns the entry.
  ASSERT_EQ(hud->GetComponent(47), deep);
  module->SetHudComponentEnabled(47, false);
  EXPECT_FALSE(module->IsHudComponentEnabled(47));
  EXPECT_FALSE(deep->IsActive());
  EXPECT_TRUE(first->IsActive()) << "a widget whose entry another took keeps its state";
  EXPECT_TRUE(respawn->IsActive());
  module->SetHudComponentEnabled(47, true);
  EXPECT_TRUE(deep->IsActive());
  EXPECT_FALSE(deep->IsVisible()) << "enabling re-activates without showing";
  // An index no widget has changes nothing.
  hud->EnableComponent(3, false);
  EXPECT_TRUE(deep->IsActive());
  EXPECT_TRUE(respawn->IsActive());
  EXPECT_FALSE(module->IsHudComponentEnabled(123));

  // A context from a level that is no level module disables indexed widgets.
  first->SetContext(nullptr, nullptr, hud);
  EXPECT_FALSE(first->IsEnabled());
  EXPECT_FALSE(first->IsActive());

  hud->ResetComponents();
  EXPECT_EQ(second->resets, 1);
}

TEST_F(HUDFrameworkGameTest, SuspendAndResumeFollowWhatTheWidgetWasAndHidingStopsItsFrames) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(hud, nullptr);
  HUDScreen* screen = LoadTestLayout();
  ASSERT_NE(screen, nullptr);
  auto* respawn = Widget<SuspendingWidget>(screen, "Respawn");
  auto* first = Widget<LapWidget>(screen, "First");
  ASSERT_TRUE(respawn && first);
  ASSERT_TRUE(respawn->IsActive());

  // Invisible: the state is noted, but the widget is not marked.
  respawn->Suspend();
  EXPECT_FALSE(respawn->IsSuspended());
  EXPECT_TRUE(respawn->IsActive());

  respawn->ShowComponent();
  EXPECT_TRUE(respawn->CanUpdate());
  EXPECT_TRUE(respawn->HearsPostUpdate());
  hud->HideAllScreens();
  EXPECT_TRUE(respawn->IsSuspended());
  EXPECT_FALSE(respawn->IsActive());
  EXPECT_FALSE(respawn->IsVisible()) << "deactivation hides it";
  EXPECT_FALSE(respawn->HearsPostUpdate()) << "a hidden widget does no per-frame work";
  // The widget that ignores suspending keeps its state.
  EXPECT_TRUE(first->IsActive());

  const int before = respawn->activations;
  hud->ShowAllScreens();
  EXPECT_FALSE(respawn->IsSuspended());
  EXPECT_TRUE(respawn->IsActive());
  EXPECT_EQ(respawn->activations, before + 1);
  EXPECT_FALSE(respawn->IsVisible()) << "resuming re-activates without showing";
}

TEST_F(HUDFrameworkGameTest, ShowingAndHidingSparesPersistentScreensAndAFailedLayoutOnlyLogs) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(hud, nullptr);
  HUDScreen* extra = LoadTestLayout();
  ASSERT_NE(extra, nullptr);
  HUDScreen* common = Common();
  extra->SetPersistent(true);
  hud->ShowHud();
  EXPECT_TRUE(common->IsVisible());
  EXPECT_TRUE(extra->IsVisible());
  hud->HideHud(true);
  EXPECT_FALSE(common->IsVisible());
  EXPECT_TRUE(extra->IsVisible()) << "a persistent screen is never hidden";
  hud->ShowHud();
  EXPECT_TRUE(common->IsVisible());

  const size_t screens = hud->GetHudScreens().size();
  fs::crashlog::Capture capture;
  EXPECT_LT(hud->LoadHudScreen("data\\menu\\hud\\HUD_Missing.xui", 0), 0);
  EXPECT_NE(capture.text().find("[HUDManager::LoadHudScreen] loading HUD script data\\menu\\hud\\HUD_Missing.xui "
                                "failed\n"),
            std::string::npos)
      << capture.text();
  EXPECT_EQ(hud->GetHudScreens().size(), screens);
  EXPECT_EQ(hud->GetTyped(47), nullptr) << "no getter answers a class it does not know";
}

TEST_F(HUDFrameworkGameTest, ANewManagerIsCurrentFromItsCreationAndOutlivesTheOldOnesDestruction) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(hud, nullptr);
  ILevel* level = mode->GetLevel();
  auto* older = dynamic_cast<HUDManagerKelvo*>(level->CreateObject(&HUDManagerKelvo::s_RTTI, true, nullptr));
  ASSERT_NE(older, nullptr);
  EXPECT_EQ(HUDManager::GetCurrent(), older);
  auto* newer = dynamic_cast<HUDManagerKelvo*>(level->CreateObject(&HUDManagerKelvo::s_RTTI, true, nullptr));
  ASSERT_NE(newer, nullptr);
  EXPECT_EQ(HUDManager::GetCurrent(), newer);
  // Widgets loaded from now on register with the new manager only.
  WriteDataFile("Data/menu/hud/HUD_Test.xui", kTestLayout);
  ASSERT_GE(newer->LoadHudScreen("data\\menu\\hud\\HUD_Test.xui", 0), 0);
  // Each manager's own layouts fill the entry with the race's respawn panel.
  EXPECT_NE(dynamic_cast<SuspendingWidget*>(newer->GetComponent(56)), nullptr);
  EXPECT_EQ(dynamic_cast<SuspendingWidget*>(older->GetComponent(56)), nullptr);
  EXPECT_EQ(dynamic_cast<SuspendingWidget*>(hud->GetComponent(56)), nullptr);

  engine::ObjectManager().DeleteObject(older);
  EXPECT_EQ(HUDManager::GetCurrent(), newer);
  engine::ObjectManager().DeleteObject(newer);
  EXPECT_EQ(HUDManager::GetCurrent(), nullptr);
}

TEST_F(HUDFrameworkGameTest, WithoutWavesOrWithBlockedMovementTheScreenStaysAtRest) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(hud, nullptr);
  const std::string declarations =
      "!ShakeDuration(f)\n!NumOfWavesInShake(i)\n!AngleFactor(f)\n!AngleClamp(f)\n!AnglesMaxDiff(f)\n"
      "!PositionFactor(v3)\n!PositionClampMax(v3)\n!PositionClampMin(v3)\n!MoveSpeedFactor(f)\n!BlockMovement(i)\n";
  struct Case {
    const char* values;
    bool blocked;
  };
  const Case cases[] = {
      {"ShakeDuration(0.5)\nNumOfWavesInShake(0)\n", false},
      {"ShakeDuration(0.5)\nNumOfWavesInShake(4)\nAngleFactor(1.0)\nAngleClamp(30.0)\nAnglesMaxDiff(90.0)\n"
       "PositionFactor([1.0, 100.0, 0.0])\nPositionClampMax([0.5, 0.5, 0.0])\nPositionClampMin([-0.5, -0.5, 0.0])\n"
       "MoveSpeedFactor(5.0)\nBlockMovement(1)\n",
       true},
  };
  for (const Case& c : cases) {
    ClearScriptCache();
    WriteDataFile("Data/Menu/Hud/HudMovementParams.scr", declarations + c.values);
    HUDScreen* screen = LoadTestLayout("screen(\"HUDScreen\")\nsize(1280.0, 720.0)\n");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetMovementParams().blockMovement, c.blocked);
    if (!c.blocked) {
      ASSERT_EQ(screen->GetBounceCurve().GetKeyCount(), 1) << "one key of 0, no bounce";
      EXPECT_FLOAT_EQ(screen->GetBounceCurve().GetKey(0).time, 0.0f);
      EXPECT_FLOAT_EQ(screen->GetBounceCurve().GetKey(0).value, 0.0f);
    }
    screen->SetRelativePos(0.0f, 0.0f);
    Frames(60);
    if (c.blocked) {
      EXPECT_FALSE(screen->IsMoving());
      EXPECT_FLOAT_EQ(screen->GetRotation(), 0.0f);
      EXPECT_FLOAT_EQ(screen->GetX(), 0.0f);
      EXPECT_FLOAT_EQ(screen->GetY(), 0.0f);
    }
  }
}

// The race HUD of a network game, on the server of the bundled quarry.
class HUDNetGameTest : public kelvo_test::NetRaceFixture {
 protected:
  GameModeKelvoSimpleRaceMultiplayer* BootWithHud() {
    std::filesystem::create_directories(dir_ / "data/Data/menu");
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/menu", dir_ / "data/Data/menu", options);
    auto* mode = BootQuarry();
    hud = mode ? mode->GetHUDManager() : nullptr;
    return mode;
  }
  HUDManagerKelvo* hud = nullptr;
};

TEST_F(HUDNetGameTest, TheNetworkLayoutKeepsItsOwnVisibilityAndTheMarkerPlacesAWidgetOnce) {
  auto* mode = BootWithHud();
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(hud, nullptr) << "the network module makes the race's manager";
  ASSERT_EQ(hud->GetHudScreens().size(), 2u) << "the common and the network layout";
  HUDScreen* common = hud->GetFirstHUDScreen();
  HUDNetScreen* net = hud->GetNetScreen();
  ASSERT_TRUE(common && net);
  EXPECT_EQ(common->GetNetLayout(), 0);
  EXPECT_EQ(net->GetNetLayout(), 1);

  // In a network game the layout's marker moves its widget, once.
  WriteDataFile("Data/menu/hud/HUD_Test.xui", kTestLayout);
  ASSERT_GE(hud->LoadHudScreen("data\\menu\\hud\\HUD_Test.xui", 0), 0);
  HUDScreen* test = hud->GetHudScreens().back();
  auto* second = dynamic_cast<LapWidget*>(test->FindElement("Second", true));
  auto* netOnly = dynamic_cast<NetVisibilityWidget*>(test->FindElement("NetOnly", true));
  ASSERT_TRUE(second && netOnly);
  EXPECT_FLOAT_EQ(second->GetX(), 40.0f);
  EXPECT_FLOAT_EQ(second->GetY(), 50.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(second->GetX(), 40.0f);

  // Without a viewer only the network entry follows the (closed) menu.
  ASSERT_EQ(hud->GetComponent(HUDManager::kNetVisibilityIndex), netOnly);
  EXPECT_FALSE(netOnly->IsVisible());
  common->SetVisible(false);
  hud->UpdateVisibility();
  EXPECT_TRUE(netOnly->IsVisible());
  EXPECT_FALSE(common->IsVisible());
  // With a viewer the common screens show; the network one keeps its own.
  hud->ShowHud();
  common->SetVisible(false);
  net->SetVisible(false);
  hud->SetViewer(mode, mode);
  hud->UpdateVisibility();
  EXPECT_TRUE(common->IsVisible());
  EXPECT_FALSE(net->IsVisible());

  // The network screen's own update: no game mode, no change; a race mode
  // never hides the network HUD.
  net->UpdateNet(nullptr);
  EXPECT_FALSE(net->IsVisible());
  EXPECT_FALSE(net->UpdateNet(mode)) << "no connection-problems widget";
  EXPECT_TRUE(net->IsVisible());
}

}  // namespace
}  // namespace hud_framework_test
