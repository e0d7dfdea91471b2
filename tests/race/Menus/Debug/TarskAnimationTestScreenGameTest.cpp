// The rider animation test screen over the bundled Oval, booted as the
// program boots it with the developer keys on: F3 with F4 held opens it
// over the running race with the rider's graph as a grid of icons and
// closes it again; disconnected, the rider's own animation logic stands
// still and an icon's B2 forces its state; the speed slider scales the
// playing animation's rate; the pad steps the hand counters, pushes the
// rider and leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/Menus/Debug/AnimationIcon.h"
#include "race/Menus/Debug/TarskAnimationTestScreen.h"
#include "race/Quad/Rider/DriverAnimGraph.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIOptionSlider.h"

namespace anim_test_screen_test {
namespace {

constexpr int kF3 = 0x3D, kF4 = 0x3E, kRight = 205, kLeft = 203;
constexpr const char* kDeveloperKeys = "!UseDeveloperKeys()\n!EnableDebugKeys(i)\nUseDeveloperKeys()\nEnableDebugKeys(1)\n";

class TarskAnimationTestScreenGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  void TearDown() override {
    ui.reset();
    g_DeveloperOptions = DeveloperOptions{};
    OvalRaceFixture::TearDown();
  }
  // The Oval racing with the developer keys on; the player's rider and its graph.
  bool BootRacing() {
    CopyBundledData();
    WriteDataFile("debugconf.scr", kDeveloperKeys);
    BootAsTheProgram();
    mode = CurrentRaceMode();
    if (!mode) return false;
    RunToStart(mode);
    auto* car = dynamic_cast<RaceCar*>(mode->GetPlayerVehicle());
    rider = car ? dynamic_cast<RaceCarDriver*>(car->GetDriver()) : nullptr;
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    return mode->IsRacing() && rider && rider->GetAnimGraph();
  }
  // F3 while F4 is held, as the developer presses them.
  void PressToggle() {
    engine::Devices().InjectKey(kF4, true);
    Frames(1);
    engine::Devices().InjectKey(kF3, true);
    Frames(1);
    engine::Devices().InjectKey(kF3, false);
    engine::Devices().InjectKey(kF4, false);
    Frames(1);
  }
  static MainMenuModule* Menu() { return dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule); }
  static bool ScreenShown() { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.animationTest); }
  TarskAnimationTestScreen* Open() {
    PressToggle();
    if (!ui->RunUntil([] { return ScreenShown(); }, 120)) return nullptr;
    ui->Tick(30);
    return TarskAnimationTestScreen::FindRegistered();
  }
  bool HudShown() const { return mode->GetHUDManager() && mode->GetHUDManager()->IsShown(); }
  void ClickMiddle(const IUIElement* element) {
    ui->Click(element->GetScreenX() + element->GetWidth() / 2.0f, element->GetScreenY() + element->GetHeight() / 2.0f);
  }
  void Tap(int key) {
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  void PadButton(int code) {
    engine::Devices().InjectJoyButton(0, code, true);
    Frames(1);
    engine::Devices().InjectJoyButton(0, code, false);
    Frames(1);
  }
  static std::wstring Shown(const IUIElement* element) {
    auto* text = dynamic_cast<const IUIText*>(element);
    return text ? text->GetShownText() : L"";
  }

  GameModeKelvo* mode = nullptr;
  RaceCarDriver* rider = nullptr;
  std::unique_ptr<ui_driver::UIDriver> ui;
};

// Three columns of 13, then columns of 7: state 39 is the first of the
// fourth column, state 46 the first of the fifth.
TEST(TarskAnimationTestScreenGrid, ThreeColumnsOfThirteenThenColumnsOfSeven) {
  struct Case {
    int index;
    float x, y;
  };
  const Case cases[] = {{0, 15.0f, 15.0f},     {12, 15.0f, 603.0f},  {13, 164.0f, 15.0f},  {38, 313.0f, 603.0f},
                        {39, 462.0f, 15.0f},   {45, 462.0f, 309.0f}, {46, 611.0f, 15.0f}};
  for (const Case& c : cases) {
    const vec3 place = TarskAnimationTestScreen::GridPlace(c.index);
    EXPECT_FLOAT_EQ(place.x, c.x) << c.index;
    EXPECT_FLOAT_EQ(place.y, c.y) << c.index;
  }
}

TEST_F(TarskAnimationTestScreenGameTest, F3WithF4HeldShowsTheRidersGraphOverTheRaceAndAgainGivesTheHudBack) {
  ASSERT_TRUE(BootRacing());
  ASSERT_TRUE(HudShown());
  TarskAnimationTestScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(Menu()->IsModuleActive());
  EXPECT_FALSE(HudShown());
  EXPECT_EQ(screen->GetRider(), rider);
  const DriverAnimGraph* graph = rider->GetAnimGraph();
  ASSERT_EQ(screen->GetGraph(), graph);
  const auto& states = graph->GetStates();
  ASSERT_EQ(screen->GetStateIcons().size(), states.size());
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimationIcon* icon = screen->GetStateIcons()[i];
    EXPECT_EQ(icon->GetStateId(), states[i]->m_Id);
    EXPECT_EQ(icon->GetShownName(), states[i]->m_Name);
    const vec3 place = TarskAnimationTestScreen::GridPlace(static_cast<int>(i));
    EXPECT_FLOAT_EQ(icon->GetRelativePos().x, place.x);
    EXPECT_FLOAT_EQ(icon->GetRelativePos().y, place.y);
  }
  // The current state is described, and its icon shows in the current group.
  const DriverAnimState* current = graph->GetCurrentState();
  ASSERT_NE(current, nullptr);
  ASSERT_NE(screen->GetCurrentIcon(), nullptr);
  EXPECT_EQ(screen->GetCurrentIcon()->GetStateId(), current->m_Id);
  const std::wstring description = Shown(screen->FindElement("txt_CurrentState", true));
  EXPECT_NE(description.find(L"CURRENT STATE:"), std::wstring::npos);
  EXPECT_NE(description.find(L"Name: " + std::wstring(current->m_Name.begin(), current->m_Name.end())), std::wstring::npos);
  EXPECT_NE(description.find(L"Links:"), std::wstring::npos);
  EXPECT_EQ(Shown(screen->FindElement("txt_Head", true)), L"666");
  // Each icon's name takes the colour of what its state is doing; the one
  // playing its own loop lights its B2, a still one its B1.
  struct KindLook {
    int kind;
    vec4 colour;
    int lit;
  };
  const KindLook looks[] = {{DriverAnimState::kIdle, {1.0f, 1.0f, 1.0f, 1.0f}, 0},
                            {DriverAnimState::kCurrentStill, {0.1f, 0.7f, 0.1f, 1.0f}, 1},
                            {DriverAnimState::kTransitionTarget, {0.5f, 0.5f, 1.0f, 1.0f}, 0},
                            {DriverAnimState::kPlayingTransition, {1.0f, 0.5f, 0.5f, 1.0f}, 0},
                            {DriverAnimState::kPlayingOwn, {0.0f, 1.0f, 0.0f, 1.0f}, 2}};
  int checked = 0;
  for (const auto& state : states) {
    const AnimationIcon* icon = screen->FindStateIcon(state->m_Id);
    ASSERT_NE(icon, nullptr);
    for (const KindLook& look : looks) {
      if (look.kind != state->m_Status) continue;
      ++checked;
      const vec4 colour = icon->GetNameText()->GetTextColor();
      EXPECT_FLOAT_EQ(colour.x, look.colour.x) << state->m_Name;
      EXPECT_FLOAT_EQ(colour.y, look.colour.y) << state->m_Name;
      EXPECT_FLOAT_EQ(colour.z, look.colour.z) << state->m_Name;
      if (look.lit) {
        EXPECT_FLOAT_EQ(icon->GetButtonImage(look.lit)->GetScale().x, 1.3f) << state->m_Name;
      }
    }
  }
  EXPECT_EQ(checked, static_cast<int>(states.size()));
  EXPECT_NE(current->m_Status, DriverAnimState::kIdle);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("TarskAnimationTestScreen"), std::string::npos);

  // The anim-info button shows the focused state's links and hides them again.
  IUIElement* info = screen->FindElement("txt_AnimInfo", true);
  IUIElement* infoButton = screen->FindElement("but_anim_info", true);
  ASSERT_TRUE(info && infoButton);
  EXPECT_FALSE(info->IsVisible());
  ClickMiddle(infoButton);
  EXPECT_TRUE(info->IsVisible());
  EXPECT_EQ(Shown(infoButton->FindElement("Label", true)), L"ANIM_INFO --");
  EXPECT_NE(Shown(info).find(L"FOCUSED ANIMS:"), std::wstring::npos);
  ClickMiddle(infoButton);
  EXPECT_FALSE(info->IsVisible());
  EXPECT_EQ(Shown(infoButton->FindElement("Label", true)), L"ANIM_INFO ++");

  PressToggle();
  EXPECT_FALSE(Menu()->IsModuleActive());
  EXPECT_TRUE(HudShown());
  EXPECT_TRUE(mode->IsRacing());
}

TEST_F(TarskAnimationTestScreenGameTest, DisconnectedTheRiderHoldsItsStateUntilAnIconsB2ForcesAnother) {
  ASSERT_TRUE(BootRacing());
  TarskAnimationTestScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  DriverAnimGraph* graph = rider->GetAnimGraph();
  ASSERT_TRUE(screen->IsConnected());
  auto* control = screen->FindElement("but_driver_control", true);
  ASSERT_NE(control, nullptr);
  ClickMiddle(control);
  ASSERT_FALSE(screen->IsConnected());
  EXPECT_EQ(Shown(control->FindElement("Label", true)), L"Connect");

  const DriverAnimState* held = graph->GetCurrentState();
  ASSERT_NE(held, nullptr);
  const float timeInState = graph->GetTimeInState();
  ui->Tick(60);
  EXPECT_EQ(graph->GetCurrentState(), held);
  EXPECT_FLOAT_EQ(graph->GetTimeInState(), timeInState) << "the graph does not advance";

  // B2 of another state's icon plays that state, and only its B2 stands out.
  AnimationIcon* target = nullptr;
  for (AnimationIcon* icon : screen->GetStateIcons()) {
    if (!target && icon->GetStateId() != held->m_Id) target = icon;
  }
  ASSERT_NE(target, nullptr);
  ClickMiddle(target->GetButton(2));
  ASSERT_NE(graph->GetCurrentState(), nullptr);
  EXPECT_EQ(graph->GetCurrentState()->m_Id, target->GetStateId());
  EXPECT_FLOAT_EQ(target->GetButtonImage(2)->GetScale().x, 1.3f);
  EXPECT_FLOAT_EQ(target->GetButtonImage(2)->GetOpacity(), 1.0f);
  for (AnimationIcon* icon : screen->GetStateIcons()) {
    if (icon == target) continue;
    EXPECT_FLOAT_EQ(icon->GetButtonImage(2)->GetScale().x, 1.0f) << icon->GetShownName();
  }
  bool traced = false;
  for (const std::string& line : ui->Trace()) traced = traced || line.find("forced " + target->GetShownName()) != std::string::npos;
  EXPECT_TRUE(traced);
  ui->Tick(60);
  EXPECT_EQ(graph->GetCurrentState()->m_Id, target->GetStateId()) << "the rider does not choose again";

  // Connected again, the rider's own logic and the graph's clock run on.
  ClickMiddle(control);
  EXPECT_TRUE(screen->IsConnected());
  EXPECT_EQ(Shown(control->FindElement("Label", true)), L"Disconnect");
  const float before = graph->GetTimeInState();
  const DriverAnimState* forced = graph->GetCurrentState();
  ui->Tick(30);
  EXPECT_TRUE(graph->GetCurrentState() != forced || graph->GetTimeInState() > before);

  // The back button leaves for the race with its HUD.
  IUIElement* back = screen->FindElement("ID_BACK", true);
  ASSERT_NE(back, nullptr);
  ClickMiddle(back);
  EXPECT_FALSE(Menu()->IsModuleActive());
  EXPECT_TRUE(HudShown());
  EXPECT_TRUE(mode->IsRacing());
}

TEST_F(TarskAnimationTestScreenGameTest, TheSpeedSliderScalesThePlayingAnimationAndThePadStepsPushesAndLeaves) {
  ASSERT_TRUE(BootRacing());
  TarskAnimationTestScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  DriverAnimGraph* graph = rider->GetAnimGraph();
  UIOptionSlider* slider = screen->GetSpeedSlider();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetMaxPosition(), 200);
  EXPECT_EQ(slider->GetPosition(), 100);
  // Disconnected, so the animation the slider speeds up keeps playing.
  ClickMiddle(screen->FindElement("but_driver_control", true));
  ASSERT_FALSE(screen->IsConnected());
  const DriverAnimState* state = graph->GetCurrentState();
  ASSERT_TRUE(state && state->m_CurrentLink);
  const int id = rider->GetAnimID(0, state->m_CurrentLink->m_Animation.c_str());
  const float freq = rider->GetAnimFreq(id);
  ASSERT_GT(freq, 0.0f);
  ui->MouseMove(slider->GetScreenX() + slider->GetWidth() / 2.0f, slider->GetScreenY() + slider->GetHeight() / 2.0f);
  ASSERT_TRUE(slider->IsFocus());
  Tap(kRight);
  EXPECT_EQ(slider->GetPosition(), 101);
  EXPECT_EQ(Shown(screen->FindElement("txt_Speed", true)), L"AnimSpeed: 102 %");
  Tap(kLeft);
  ASSERT_EQ(slider->GetPosition(), 100);
  EXPECT_EQ(Shown(screen->FindElement("txt_Speed", true)), L"AnimSpeed: 101 %");
  EXPECT_FLOAT_EQ(graph->GetAnimSpeed(), freq * 1.01f);
  EXPECT_FLOAT_EQ(rider->GetAnimSpeed(), freq * 1.01f);

  // The pad's left and right step the hand counters, 5 then back to 0.
  for (int i = 1; i <= 6; ++i) PadButton(0xF0C);
  EXPECT_EQ(rider->m_LeftHandCounter, 0);
  PadButton(0xF0C);
  EXPECT_EQ(rider->m_LeftHandCounter, 1);
  PadButton(0xF0D);
  EXPECT_EQ(rider->m_RightHandCounter, 1);
  EXPECT_EQ(screen->GetTestMode(), 4);
  EXPECT_NE(Shown(screen->FindElement("txt_input_c", true)).find(L"L-hand1\nR-hand1"), std::wstring::npos);

  // The right stick pushes the rider sideways and along its quad.
  const vec3 sway = rider->GetSwayAccumulator();
  engine::Devices().InjectJoyAxis(0, 3, 0.8f);
  Frames(1);
  // A push of 0.8 is 400 on the rider's lean (0.7 of it kept); its own sway
  // moves far less in a frame.
  const vec3 sideways = rider->GetSwayAccumulator() - sway;
  EXPECT_GT(std::fabs(sideways.x), 200.0f);
  EXPECT_LT(std::fabs(sideways.z), 1.0f);
  const vec3 before = rider->GetSwayAccumulator();
  engine::Devices().InjectJoyAxis(0, 4, 0.8f);
  Frames(1);
  const vec3 along = rider->GetSwayAccumulator() - before;
  EXPECT_GT(std::fabs(along.z), 200.0f);
  EXPECT_LT(std::fabs(along.x), 50.0f);
  engine::Devices().InjectJoyAxis(0, 1, -0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(screen->GetAxisValue(1), -0.5f);

  // B leaves as the back button does.
  PadButton(0xF01);
  EXPECT_FALSE(Menu()->IsModuleActive());
  EXPECT_TRUE(HudShown());
}

}  // namespace
}  // namespace anim_test_screen_test
