// The garage on the booted game: the hub's garage button and the switches
// of the other screens open it on its layout from the data with the quad in
// the scene; the keys walk its buttons into the part list and the colour
// picker and back, confirm stores a colour, cancel asks before it throws
// edits away and Yes restores every set-up; the rider and paint-job buttons
// follow their rules; the camera script's views, limits, orbit and idle
// rotation drive the scene's camera.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/Garage/KelvoGarageMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuScene3DModule.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/Achievements/PendingAwards.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "race/Track/Sound/SoundtrackManager.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/RaceStart.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Race/KelvoColorPicker.h"
#include "ui/Widgets/Race/KelvoGarageListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace kelvo_garage_menu_test {
namespace {

using namespace front_end_test;

// Indices of two part slots. The same number picks the entry in Data()->m_Slots and in
// VehicleSetup::parts, and is what GetSelectedSlot() and the part list's GetSelectedId() report,
// so the tests compare these values directly.
constexpr int kSuspension = 1, kHandlebar = 3;
// Key codes for PressKey. What they do depends on the focus: on the strip they step the vehicle,
// on the rider button they step the rider, and in the cancel question Left moves from No to Yes.
constexpr int kLeft = 203, kRight = 205;

// Shared ground for the garage tests. Helpers that open a screen return nullptr when the way there
// fails, so every caller checks the pointer before use. Helpers that hold an ASSERT return void,
// as gtest requires, and a failure in one ends that helper but not the test that called it.
class KelvoGarageMenuGameTest : public FrontEndFixture {
 protected:
  // The paint-job test switches EditPredefinedQuads on in global state. Clearing it here rather
  // than at the end of that test also covers a test that stops early on an ASSERT, so the switch
  // can't reach the next test and offer it locked paint jobs.
  void TearDown() override {
    g_BrimelGameState.debug.EditPredefinedQuads = false;
    FrontEndFixture::TearDown();
  }
  static int GarageId() { return g_KelvoMenuScreenIds._UI_GARAGE_MENU; }
  // Looks the screen up anew on each call. The result is nullptr without a menu, and also when the
  // screen found under the id is of another type, because dynamic_cast on a pointer fails that
  // way.
  static KelvoGarageMenu* Garage() {
    return Menu() ? dynamic_cast<KelvoGarageMenu*>(Menu()->GetUIScreen(GarageId(), false)) : nullptr;
  }
  static GarageDataManager* Data() { return GetGarageDataManager(); }
  static KelvoKelvaraMenu* Hub() {
    return Menu() ? dynamic_cast<KelvoKelvaraMenu*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_KELVARA_MENU, false))
                  : nullptr;
  }
  // Goes from the main menu to the hub with one Enter, so it relies on the main menu's starting
  // focus leading there. Each failed step gives nullptr at once instead of pressing further keys
  // into the wrong screen.
  KelvoKelvaraMenu* BootToHub() {
    KelvoMainMenu* main = BootToMainMenu();
    if (!main) return nullptr;
    PressKey(kEnter);
    const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
    if (!StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); })) return nullptr;
    // The same pause as in StepUntilGarage: the callers press keys or switch screens directly
    // afterwards.
    Frames(30);
    return Hub();
  }
  // Common end of every way into the garage. It waits first for the screen to be visible and idle,
  // then for the Vehicles state, since the tests' first keys are meant for the vehicle buttons.
  // When the screen never comes it records the failure with the id of the screen shown instead,
  // which tells a wrong turn from a hang.
  KelvoGarageMenu* StepUntilGarage() {
    const int id = GarageId();
    if (!StepUntil([id] { return IsUIScreenVisibleAndIdle(id); })) {
      ADD_FAILURE() << "no garage; the menu shows screen " << Menu()->GetCurrentScreenId();
      return nullptr;
    }
    KelvoGarageMenu* garage = Garage();
    if (garage) StepUntil([garage] { return garage->GetState() == GarageState::Vehicles; });
    // The screen takes its first key a moment after it stands, as a player
    // presses it.
    Frames(30);
    return garage;
  }
  // The hub's garage button by the keys: a garage with no value.
  KelvoGarageMenu* OpenFromHub() {
    KelvoKelvaraMenu* hub = BootToHub();
    if (!hub) return nullptr;
    // The focus is read before each press, so no key is sent when the garage button already has
    // it. Eight presses are the most it tries; without that bound a button that can't be reached
    // would keep the test looping for good.
    for (int i = 0; i < 8 && FocusName(hub) != "ID_GARAGE"; ++i) PressKey(kUp);
    if (FocusName(hub) != "ID_GARAGE") {
      ADD_FAILURE() << "the hub's garage button is not reached";
      return nullptr;
    }
    PressKey(kEnter);
    return StepUntilGarage();
  }
  // The garage opened by a screen that hands it a value, as the multiplayer
  // screens and the race screens do.
  KelvoGarageMenu* OpenWithValue(int value) {
    // Boots to the hub and switches from there directly, without the hub's button, because that
    // button hands over no value. The tests that must prepare data between the boot and the
    // opening make the same call themselves.
    KelvoKelvaraMenu* hub = BootToHub();
    if (!hub) return nullptr;
    hub->SwitchToUIOwned(GarageId(), new UIDataInt(value), KelvoGarageMenu::kSwitchMode, false, true);
    return StepUntilGarage();
  }
  // Up from the confirm button to the named one; false when it is not reached.
  bool FocusByKeys(KelvoGarageMenu* garage, const char* name) {
    // Checks before it presses, so a control that already has the focus costs no key. As it sends
    // nothing but Up, a target below the current focus is reached only where the navigation wraps
    // round, as it does when the tests go from the strip to ID_CONTINUE.
    for (int i = 0; i < 8 && FocusName(garage) != name; ++i) PressKey(kUp);
    return FocusName(garage) == name;
  }
  // Steps frames until the garage reports the state, at most 120 of them, which is about two
  // seconds at the 60 frames a second these tests count with. On a timeout the message carries the
  // number of the state it was stuck in.
  void StepUntilState(KelvoGarageMenu* garage, GarageState state) {
    ASSERT_TRUE(StepUntil([garage, state] { return garage->GetState() == state; }, 120))
        << "state " << static_cast<int>(garage->GetState());
  }
  static std::wstring Label(const char* name, KelvoGarageMenu* garage) {
    auto* button = dynamic_cast<UIButton*>(garage->FindElement(name, true));
    IUIText* text = button ? button->FindTextPresenter(0, true) : nullptr;
    return text ? text->GetShownText() : L"<none>";
  }
  // The sounds played since the log held `from` entries that name `sound`.
  static int SoundsSince(size_t from, const char* sound) {
    // Callers take the log's size just before an action and pass it as `from`. With 40 entries
    // before a key and 43 after it, entries 40 to 42 are searched. The match is a substring
    // search, so an entry may hold more than the file name, and one entry counts once at most.
    int count = 0;
    const auto& log = engine::Sound().GetLog();
    for (size_t i = from; i < log.size(); ++i) count += log[i].find(sound) != std::string::npos ? 1 : 0;
    return count;
  }
  // Reads the stored set-up, not the preview in the scene. The mask drops the top eight bits and
  // leaves three bytes of colour, so pure red compares as 0xFF0000 whatever the top byte holds.
  static uint32_t PartColour(int vehicle, int slot) {
    return Data()->m_Vehicles[static_cast<size_t>(vehicle)].parts[static_cast<size_t>(slot)].color & 0xFFFFFFu;
  }
  // From the vehicles to the colour picker of the first paintable slot.
  void OpenPicker(KelvoGarageMenu* garage) {
    ASSERT_TRUE(FocusByKeys(garage, "ID_BUTTON_CHANGE_COLOR_PC")) << FocusName(garage);
    PressKey(kEnter);
    // Read straight after the key, before any waiting: the press must enter CameraMove at once,
    // and Parts follows only when the move is over. A direct jump to Parts would fail here.
    EXPECT_EQ(garage->GetState(), GarageState::CameraMove) << "the camera blends first";
    StepUntilState(garage, GarageState::Parts);
    // No step is made in the part list between the two presses, so the picker opens for the entry
    // the list selected by itself, the first slot whose userCanChangeColor is set.
    FocusByKeys(garage, "ID_CONTINUE");
    PressKey(kEnter);
    StepUntilState(garage, GarageState::Colour);
  }
};

TEST_F(KelvoGarageMenuGameTest, TheHubOpensTheGarageOnItsLayoutWithTheQuadAndTheMainView) {
  KelvoGarageMenu* garage = OpenFromHub();
  ASSERT_NE(garage, nullptr);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class KelvoGarageMenu \"GameGarageMenu\""), std::string::npos) << dump;
  EXPECT_FALSE(garage->IsRaceFollowing()) << "the hub hands no value";
  EXPECT_EQ(Label("ID_CONTINUE", garage), L"Accept");
  EXPECT_EQ(Label("ID_CANCEL", garage), L"Cancel");
  EXPECT_EQ(FocusName(garage), "ID_CONTINUE") << "confirm takes the keyboard focus from the layout";
  std::string title;
  garage->GetMenuTitleKey(title);
  EXPECT_EQ(title, "&MenuTitle_UI_GARAGE_MENU_Single&");

  GarageScene3D* scene = garage->GetScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->GetQuad().m_pModel, nullptr);
  // The argument chooses the selection: false for single player, true for multiplayer. The result
  // serves as an index into m_Vehicles.
  const uint32_t selected = Data()->FixSelection(false);
  EXPECT_TRUE(scene->GetQuad().m_Setup == Data()->m_Vehicles[selected]) << "the scene shows the selected set-up";
  EXPECT_EQ(garage->GetUsableSetups(), (std::vector<unsigned>{0})) << "only the Scout is owned for single player";
  // The main camera's view and its own limits from the bundled script; the
  // look-at point filled from the scene.
  const GarageCamera& main = garage->FindCamera("main");
  // FindCamera hands back a default camera with an empty name when it finds none, so comparing the
  // name is what proves that the script really supplied "main".
  EXPECT_EQ(main.name, "main");
  // The four limits are lowest yaw, highest yaw, lowest pitch and highest pitch, in degrees. Index
  // 0 is therefore how far the camera turns to one side and index 3 how far it rises.
  EXPECT_FLOAT_EQ(garage->GetOrbitLimits()[0], -60.0f);
  EXPECT_FLOAT_EQ(garage->GetOrbitLimits()[3], 20.0f);
  EXPECT_EQ(main.view.centre, scene->GetFocusPoint(-1));
  EXPECT_NE(garage->FindCamera("suspension").view.centre, main.view.centre) << "the slot's view looks at its part";
  TournamentManager* tournaments = GetTournamentManager();
  ASSERT_NE(tournaments, nullptr);
  ASSERT_EQ(scene->GetTrophies().size(), 4u);
  for (size_t i = 0; i < scene->GetTrophies().size(); ++i) {
    // Trophy i stands for medal i. The expected value comes from the tournament manager rather
    // than being fixed, so the check holds whatever the test profile has won; the multiplayer test
    // makes sure of an earned one.
    EXPECT_EQ(scene->GetTrophies()[i]->IsRenderingEnabled(), tournaments->IsMedalEarned(static_cast<int>(i))) << i;
  }

  SoundtrackManager* soundtrack = SoundtrackManager::Get();
  ASSERT_NE(soundtrack, nullptr);
  // The two soundtrack checks mean something only with music switched on, so the test stops here
  // when it is off instead of reporting a wrong music state later.
  ASSERT_TRUE(g_pTools->IsMusicEnabled());
  EXPECT_EQ(soundtrack->GetState(), KelvoGarageMenu::kMusicGarage);

  // Confirming with nothing changed goes back to the hub.
  const size_t sounds = engine::Sound().GetLog().size();
  PressKey(kEnter);
  EXPECT_EQ(SoundsSince(sounds, "click.wav"), 1);
  const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  EXPECT_TRUE(StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); }));
  // The garage pointer is still used after the hub has taken over. That works because the menu
  // keeps the screen object and only the scene is let go, which the null pointer shows.
  EXPECT_EQ(garage->GetScene(), nullptr) << "the scene goes with the screen";
  EXPECT_EQ(soundtrack->GetState(), KelvoGarageMenu::kMusicMenu);
}

TEST_F(KelvoGarageMenuGameTest, ARecolouredPartIsStoredOnConfirmAndYesOnTheCancelQuestionRestoresEverySetup) {
  KelvoGarageMenu* garage = OpenFromHub();
  ASSERT_NE(garage, nullptr);
  // A full copy, taken before the first edit. The garage changes m_Vehicles in place, so a
  // reference would follow the edits and the comparison at the end would compare the data with
  // itself.
  const std::vector<VehicleSetup> before = Data()->m_Vehicles;
  const uint32_t selected = Data()->FixSelection(false);
  OpenPicker(garage);
  EXPECT_EQ(garage->GetSelectedSlot(), kSuspension) << "the first paintable slot";
  EXPECT_EQ(Label("ID_CONTINUE", garage), L"Select");
  EXPECT_EQ(Label("ID_CANCEL", garage), L"Back");
  auto* picker = dynamic_cast<KelvoColorPicker*>(garage->FindElement("ID_COLOR_PICKER", true));
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->IsVisible());

  // The picker's colour shows on the quad at once, and reaches the set-up
  // only with the confirm.
  picker->SetColorRGB(1.0f, 0.0f, 0.0f);
  Frames(2);
  // The scene's quad holds a set-up of its own. The picker writes there while the player is still
  // choosing, with 1.0 becoming FF, and the stored set-up checked next must still have the colour
  // from before.
  EXPECT_EQ(garage->GetScene()->GetQuad().m_Setup.parts[kSuspension].color & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(PartColour(static_cast<int>(selected), kSuspension), before[selected].parts[kSuspension].color & 0xFFFFFFu);
  PressKey(kEnter);
  StepUntilState(garage, GarageState::Parts);
  EXPECT_EQ(PartColour(static_cast<int>(selected), kSuspension), 0xFF0000u);
  EXPECT_EQ(FocusName(garage), "ID_BUTTON_FAKE_FOCUS_QUAD");

  // In the part list Escape means back, not cancel: the colour confirmed a moment ago stays
  // stored, and the garage returns to the vehicles with a change on record.
  PressKey(kEscape);
  StepUntilState(garage, GarageState::Vehicles);
  // HasChanges returns bits, so the set-up bit is masked out and other bits may be set beside it.
  // This bit is what makes the next Escape ask; a changed selection alone does not.
  EXPECT_EQ(garage->HasChanges() & KelvoGarageMenu::kChangedSetups, KelvoGarageMenu::kChangedSetups);
  // No keeps the change and the screen.
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }));
  EXPECT_TRUE(garage->IsDialogPending());
  EXPECT_EQ(VisibleDialog()->m_nType, KelvoGarageMenu::kDlgCancelChanges);
  // Escape inside the question answers No. The dialog closes, the pending flag clears, and the red
  // part is still in the data.
  PressKey(kEscape);
  StepUntil([] { return VisibleDialog() == nullptr; });
  EXPECT_FALSE(garage->IsDialogPending());
  EXPECT_EQ(garage->GetState(), GarageState::Vehicles);
  EXPECT_EQ(PartColour(static_cast<int>(selected), kSuspension), 0xFF0000u);
  // Yes restores every set-up and leaves.
  Frames(20);
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }));
  EXPECT_EQ(FocusName(VisibleDialog()), "ButtonNo") << "the safe answer first";
  // The dialog is given time before the first key, as the screens are. If Left were lost, the
  // focus would stay on No, and the Enter below would close the question without restoring
  // anything.
  Frames(30);
  PressKey(kLeft);
  ASSERT_EQ(FocusName(VisibleDialog()), "ButtonYes");
  PressKey(kEnter);
  const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  EXPECT_TRUE(StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); }));
  // The size is asserted before the loop indexes both vectors. Every set-up is compared, not just
  // the recoloured one, because Yes puts the whole list back.
  ASSERT_EQ(Data()->m_Vehicles.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(Data()->m_Vehicles[i] == before[i]) << "set-up " << i;
}

// Follows one round through the states Vehicles, Parts, Colour and back to Parts, checking which
// panel shows in each. Slots and set-up are changed after the garage has opened, so it also shows
// that the part list is filled from the data as it stands when the player enters it.
TEST_F(KelvoGarageMenuGameTest, TheStatesTradeTheirPanelsAndASlotWithAPaintJobDropsItBeforeThePicker) {
  KelvoGarageMenu* garage = OpenFromHub();
  ASSERT_NE(garage, nullptr);
  // The handlebar carries the paint job in this garage.
  Data()->m_Slots[kSuspension].userCanChangeColor = false;
  Data()->m_Slots[kHandlebar].hasPaintJob = true;
  // A reference into m_Vehicles, so the later checks read what the garage has stored meanwhile. It
  // stays valid only while nothing adds to or removes from the vector.
  VehicleSetup& setup = Data()->m_Vehicles[Data()->FixSelection(false)];
  setup.paintJob = 1;
  IUIElement* navi = garage->FindElement("ID_NAVI_GROUP", true);
  auto* left = dynamic_cast<KelvoGarageListBox*>(garage->FindElement("ID_LEFT_LIST", true));
  auto* right = dynamic_cast<KelvoGarageListBox*>(garage->FindElement("ID_RIGHT_LIST", true));
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_TRUE(navi->IsVisible());
  EXPECT_FALSE(right->IsVisible()) << "the vehicle entries stay hidden behind the strip";
  // The one owned vehicle is the one entry. The list is filled although it can't be seen, so its
  // visibility and its content are checked apart.
  EXPECT_EQ(right->GetEntryCount(), 1);
  EXPECT_FALSE(left->IsVisible());

  ASSERT_TRUE(FocusByKeys(garage, "ID_BUTTON_CHANGE_COLOR_PC"));
  PressKey(kEnter);
  // The panels slide: the buttons go out, the part list comes in.
  EXPECT_TRUE(navi->IsVisible());
  // During the change both panels are visible: the one coming in shows from the start of its
  // slide, and the one going out is hidden only when its own slide has ended. GetRunningSlides is
  // above 0 meanwhile and back at 0 in Parts.
  EXPECT_TRUE(left->IsVisible());
  EXPECT_GT(garage->GetRunningSlides(), 0);
  StepUntilState(garage, GarageState::Parts);
  EXPECT_EQ(garage->GetRunningSlides(), 0);
  EXPECT_FALSE(navi->IsVisible()) << "hidden at the end of its slide";
  EXPECT_TRUE(left->IsVisible());
  ASSERT_EQ(left->GetEntryCount(), 1) << "the one slot the player may colour";
  EXPECT_EQ(left->GetSelectedId(), kHandlebar);
  EXPECT_EQ(garage->GetSelectedSlot(), kHandlebar);
  // The bundled script gives "main" its own lowest yaw of -60. The -30 seen here shows that the
  // limits change with the camera and that a camera without its own takes the defaults.
  EXPECT_FLOAT_EQ(garage->GetOrbitLimits()[0], -30.0f) << "the handlebar camera keeps the default limits";
  // A blend of 1 means the move to the slot's camera is complete by the time the state is Parts.
  EXPECT_EQ(garage->GetScene()->GetCameraBlend(), 1.0f);
  EXPECT_EQ(setup.paintJob, 1);
  FocusByKeys(garage, "ID_CONTINUE");
  PressKey(kEnter);
  // Checked right after the key and before the wait for Colour, so the paint job must go with the
  // press itself. The stored set-up and the preview both have to drop it, or the picked colour
  // would be judged under a paint job.
  EXPECT_EQ(setup.paintJob, 0) << "the paint job goes before the colour is picked";
  EXPECT_EQ(garage->GetScene()->GetQuad().m_Setup.paintJob, 0);
  StepUntilState(garage, GarageState::Colour);
  EXPECT_FALSE(left->IsVisible());
  // Back from the picker shows the unchanged set-up again.
  PressKey(kEscape);
  // Leaving the picker with Escape stores no colour, and the preview must be set back from the
  // data. The comparison covers the whole set-up, paint job included.
  StepUntilState(garage, GarageState::Parts);
  EXPECT_TRUE(garage->GetScene()->GetQuad().m_Setup == setup);
}

// Cancel is locked by value and state together. In Vehicles the button is disabled and Escape has
// no effect; in Parts the same button means back and has to work, or the player could not return;
// on the way back to Vehicles it locks again.
TEST_F(KelvoGarageMenuGameTest, AValueOfSixteenLocksCancelOnlyInTheVehicleState) {
  KelvoGarageMenu* garage = OpenWithValue(16);
  ASSERT_NE(garage, nullptr);
  auto* cancel = dynamic_cast<UIButton*>(garage->FindElement("ID_CANCEL", true));
  EXPECT_FALSE(cancel->IsEnabled());
  PressKey(kEscape);
  Frames(30);
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(GarageId())) << "Escape does nothing";
  ASSERT_TRUE(FocusByKeys(garage, "ID_BUTTON_CHANGE_COLOR_PC"));
  PressKey(kEnter);
  StepUntilState(garage, GarageState::Parts);
  EXPECT_TRUE(cancel->IsEnabled());
  PressKey(kEscape);
  StepUntilState(garage, GarageState::Vehicles);
  EXPECT_FALSE(cancel->IsEnabled());
  // The vehicle entries' list slid in and was hidden at once: its slide
  // counts no longer, and the buttons take presses again.
  EXPECT_EQ(garage->GetRunningSlides(), 0);
  EXPECT_FALSE(garage->FindElement("ID_RIGHT_LIST", true)->IsVisible());
  // Pressing the colour button a second time proves the point above in use: if a slide were still
  // counted, the press would not be taken and the state would not change to CameraMove.
  ASSERT_TRUE(FocusByKeys(garage, "ID_BUTTON_CHANGE_COLOR_PC"));
  PressKey(kEnter);
  EXPECT_EQ(garage->GetState(), GarageState::CameraMove);
}

TEST_F(KelvoGarageMenuGameTest, ChoosingAnotherVehicleAloneLeavesWithoutAQuestionAndKeepsTheChoice) {
  KelvoKelvaraMenu* hub = BootToHub();
  ASSERT_NE(hub, nullptr);
  // Unlocked before the switch, so the garage already lists two set-ups when it opens.
  Data()->UnlockVehicle("single01");
  hub->SwitchToUIOwned(GarageId(), new UIDataInt(0), KelvoGarageMenu::kSwitchMode, false, true);
  KelvoGarageMenu* garage = StepUntilGarage();
  ASSERT_NE(garage, nullptr);
  ASSERT_EQ(garage->GetUsableSetups().size(), 2u);
  // An entry of the usable list is an index into m_Vehicles, not a position on the strip. Position
  // 1 may therefore be a much higher index.
  const unsigned other = garage->GetUsableSetups()[1];
  // Up to the strip and one step right.
  PressKey(kUp);
  ASSERT_EQ(FocusName(garage), "ID_BUTTON_FAKE_FOCUS_QUAD");
  PressKey(kRight);
  EXPECT_TRUE(garage->GetScene()->GetQuad().m_Setup == Data()->m_Vehicles[other]);
  // An exact comparison this time: the selection bit must be the only one. With no set-up bit,
  // cancel has nothing to ask about, so Escape leaves at once and the new choice stays.
  EXPECT_EQ(garage->HasChanges(), KelvoGarageMenu::kChangedSelection);
  PressKey(kEscape);
  const int hubId = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  EXPECT_TRUE(StepUntil([hubId] { return IsUIScreenVisibleAndIdle(hubId); }));
  EXPECT_EQ(VisibleDialog(), nullptr);
  EXPECT_EQ(Data()->m_SelectedVehicle, other);
}

TEST_F(KelvoGarageMenuGameTest, TheRiderAndPaintJobButtonsTakeNewItemsFirstAndSkipWhatIsNotAvailable) {
  KelvoGarageMenu* garage = OpenFromHub();
  ASSERT_NE(garage, nullptr);
  std::vector<DriverDefinition>& drivers = Data()->m_Drivers;
  ASSERT_GE(drivers.size(), 2u);
  // With every rider locked except the first, the button can only come round to rider 0 again. The
  // sound must still play, as the press itself was taken.
  for (DriverDefinition& driver : drivers) driver.unlocked = false;
  drivers[0].unlocked = true;
  Data()->SetSelectedDriver(0);
  ASSERT_TRUE(FocusByKeys(garage, "ID_BUTTON_CHANGE_DRIVER_PC"));
  const size_t sounds = engine::Sound().GetLog().size();
  PressKey(kEnter);
  EXPECT_EQ(SoundsSince(sounds, "driver_select_garage.wav"), 1);
  EXPECT_EQ(Data()->GetSelectedDriver(), 0) << "the one available rider stays";
  // The last rider becomes both available and new. From rider 0 the button now goes straight to
  // him, however many lie between, and taking him clears the mark. The next press has no new rider
  // to prefer, so it walks on from the end and wraps to 0.
  drivers.back().unlocked = true;
  drivers.back().newlyUnlocked = true;
  Frames(20);
  PressKey(kEnter);
  EXPECT_EQ(Data()->GetSelectedDriver(), static_cast<int>(drivers.size()) - 1) << "the new rider first";
  EXPECT_FALSE(drivers.back().newlyUnlocked);
  EXPECT_EQ(garage->GetScene()->GetDriverModel() != nullptr, true);
  Frames(20);
  PressKey(kEnter);
  EXPECT_EQ(Data()->GetSelectedDriver(), 0) << "round past the locked riders";

  // Paint jobs: locked ones are passed, the vehicle's own and 0 never are.
  std::vector<PaintJobDefinition>& jobs = Data()->m_PaintJobs;
  ASSERT_GE(jobs.size(), 4u);
  // With all jobs locked the steps can be traced: 0 goes to 2, the vehicle's own job; 2 goes past
  // the locked rest round to 0; once job 3 is new and unlocked, 0 jumps to 3 before 2; with the
  // debug switch on, 3 goes to 4 although 4 is locked.
  for (PaintJobDefinition& job : jobs) job.unlocked = false;
  // A reference, so each press can be read back from `setup` without looking the vehicle up again.
  VehicleSetup& setup = Data()->m_Vehicles[Data()->FixSelection(false)];
  setup.paintJob = 0;
  setup.defaultPaintJob = 2;
  PressKey(kDown);
  ASSERT_EQ(FocusName(garage), "ID_BUTTON_CHANGE_PAINTJOB_PC");
  const size_t paintSounds = engine::Sound().GetLog().size();
  PressKey(kEnter);
  EXPECT_EQ(SoundsSince(paintSounds, "paint_job_garage.wav"), 1);
  EXPECT_EQ(setup.paintJob, 2) << "the vehicle's own paint job";
  Frames(20);
  PressKey(kEnter);
  EXPECT_EQ(setup.paintJob, 0);
  jobs[3].newlyUnlocked = true;
  jobs[3].unlocked = true;
  Frames(20);
  PressKey(kEnter);
  EXPECT_EQ(setup.paintJob, 3) << "the new paint job first";
  EXPECT_FALSE(jobs[3].newlyUnlocked);
  EXPECT_EQ(garage->GetScene()->GetQuad().m_Setup.paintJob, 3);
  g_BrimelGameState.debug.EditPredefinedQuads = true;
  Frames(20);
  PressKey(kEnter);
  EXPECT_EQ(setup.paintJob, 4) << "the debug switch offers every paint job";
}

// The multiplayer garage keeps its selection in m_SelectedMultiplayerVehicle. The test changes
// both that and a set-up, answers Yes, and expects the old selection back while m_SelectedVehicle
// stays untouched throughout.
TEST_F(KelvoGarageMenuGameTest, TheMultiplayerGarageUsesItsOwnSelectionShowsNoTrophiesAndYesRestoresIt) {
  KelvoKelvaraMenu* hub = BootToHub();
  ASSERT_NE(hub, nullptr);
  Data()->UnlockVehicle("multi06");
  // Every tournament event won: the single-player garage would show a trophy.
  const TournamentGroup* group = GetTournamentManager()->GetGroup(0);
  // A best place of 0 is a win, as places count from zero here. A missing group skips the loop,
  // and the check on `earned` further down then fails instead of letting the test pass with no
  // medal at all.
  for (size_t i = 0; group && i < group->size(); ++i) {
    for (const auto& event : (*group)[i]->m_Events) event->m_BestPlace = 0;
  }
  hub->SwitchToUIOwned(GarageId(), new UIDataInt(KelvoGarageMenu::kArgMultiplayer), KelvoGarageMenu::kSwitchMode,
                       false, true);
  KelvoGarageMenu* garage = StepUntilGarage();
  ASSERT_NE(garage, nullptr);
  EXPECT_TRUE(garage->IsMultiplayer());
  std::string title;
  garage->GetMenuTitleKey(title);
  EXPECT_EQ(title, "&MenuTitle_UI_GARAGE_MENU_Multi&");
  int earned = 0;
  for (size_t i = 0; i < garage->GetScene()->GetTrophies().size(); ++i) {
    // Counts the medals that would show in single player. Without at least one, finding every
    // trophy hidden would prove nothing about multiplayer.
    earned += GetTournamentManager()->IsMedalEarned(static_cast<int>(i));
    EXPECT_FALSE(garage->GetScene()->GetTrophies()[i]->IsRenderingEnabled()) << i;
  }
  EXPECT_GT(earned, 0) << "a trophy the single-player garage would show";
  const std::vector<int> multi = Data()->GetVehicleList(true);
  ASSERT_GE(multi.size(), 2u);
  EXPECT_EQ(garage->GetUsableSetups().size(), multi.size());
  const uint32_t saved = Data()->FixSelection(true);
  EXPECT_TRUE(garage->GetScene()->GetQuad().m_Setup == Data()->m_Vehicles[saved]);
  const uint32_t single = Data()->m_SelectedVehicle;
  // Picks a vehicle that is certain to differ from the saved one: the first of the list, or the
  // second when the first is the saved one.
  const int other = multi[0] == static_cast<int>(saved) ? multi[1] : multi[0];
  // Called directly, with the newly chosen set-up first and the previous one second, in place of a
  // key on the strip.
  garage->OnListSelectionChanged(other, static_cast<int>(saved));
  EXPECT_EQ(Data()->m_SelectedMultiplayerVehicle, static_cast<uint32_t>(other));
  EXPECT_EQ(Data()->m_SelectedVehicle, single) << "the single-player choice stays";
  // The subtraction turns 0 into 1 and 1 into 0, and no whole number maps to itself, so the set-up
  // surely changes. The edit is needed because a new selection alone would let Escape leave
  // without the question.
  Data()->m_Vehicles[static_cast<size_t>(other)].paintJob = 1 - Data()->m_Vehicles[static_cast<size_t>(other)].paintJob;
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }));
  Frames(30);
  PressKey(kLeft);
  ASSERT_EQ(FocusName(VisibleDialog()), "ButtonYes");
  PressKey(kEnter);
  EXPECT_TRUE(StepUntil([] { return VisibleDialog() == nullptr; }));
  EXPECT_EQ(Data()->m_SelectedMultiplayerVehicle, saved);
}

TEST_F(KelvoGarageMenuGameTest, DraggingTheMouseTurnsTheCameraAndLettingGoStopsItAtOnce) {
  KelvoGarageMenu* garage = OpenFromHub();
  ASSERT_NE(garage, nullptr);
  // The driver steps frames through the fixture by this callback, so its mouse moves and the
  // test's own Frames calls run on the same game loop.
  ui_driver::UIDriver driver([this](int frames) { Frames(frames); });
  // Over the preview, clear of every control.
  driver.MouseMove(700.0f, 450.0f);
  engine::Devices().InjectMouseButton(KelvoGarageMenu::kDragButton, true);
  // One frame lets the press arrive before the pointer moves, so the first 50 pixels already count
  // as part of the drag.
  Frames(1);
  driver.MouseMove(750.0f, 450.0f);
  // A drag of 100 pixels is full input, so 50 pixels give 0.5. The next move brings the total to
  // 150, which is held at 1, and its 50 pixels upwards give a pitch of 0.5, although y falls from
  // 450 to 400 on the screen.
  EXPECT_FLOAT_EQ(garage->m_aInput[KelvoGarageMenu::kYaw], 0.5f);
  driver.MouseMove(850.0f, 400.0f);
  EXPECT_FLOAT_EQ(garage->m_aInput[KelvoGarageMenu::kYaw], 1.0f) << "held at full input";
  EXPECT_FLOAT_EQ(garage->m_aInput[KelvoGarageMenu::kPitch], 0.5f) << "up is a positive pitch";
  // The input is a speed of turning, not an angle: with the mouse at rest and the button held, the
  // yaw keeps growing from frame to frame.
  Frames(10);
  EXPECT_GT(garage->GetOrbitYaw(), 0.0f);
  engine::Devices().InjectMouseButton(KelvoGarageMenu::kDragButton, false);
  Frames(1);
  EXPECT_EQ(garage->m_aInput[KelvoGarageMenu::kYaw], 0.0f);
  EXPECT_EQ(garage->m_aInput[KelvoGarageMenu::kPitch], 0.0f);
  driver.MouseMove(950.0f, 400.0f);
  EXPECT_EQ(garage->m_aInput[KelvoGarageMenu::kYaw], 0.0f) << "a move without the button turns nothing";

  // Leaving in the middle of a drag hands the pointer back.
  engine::Devices().InjectMouseButton(KelvoGarageMenu::kDragButton, true);
  Frames(1);
  // The pressed button gives the garage the pointer capture. The screen is then left with the
  // button still down, so no release can hand the capture back and leaving has to do it.
  EXPECT_TRUE(garage->HasCapture());
  PressKey(kEnter);
  const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  EXPECT_TRUE(StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); }));
  EXPECT_FALSE(garage->HasCapture());
}

// The strip's downward connection is not fixed by the layout. It is set again whenever a button
// takes the focus, so the connection can be read without going up to the strip: after Down it
// points to ID_CANCEL, after Up to ID_CONTINUE.
TEST_F(KelvoGarageMenuGameTest, LeavingTheStripDownwardsReturnsToTheButtonUsedLast) {
  KelvoGarageMenu* garage = OpenFromHub();
  ASSERT_NE(garage, nullptr);
  auto* fake = dynamic_cast<UIButton*>(garage->FindElement("ID_BUTTON_FAKE_FOCUS_QUAD", true));
  ASSERT_NE(fake, nullptr);
  PressKey(kDown);
  ASSERT_EQ(FocusName(garage), "ID_CANCEL");
  EXPECT_EQ(fake->GetNavigationConnection(engine::ui::kNavDown), garage->FindElement("ID_CANCEL", true));
  PressKey(kUp);
  ASSERT_EQ(FocusName(garage), "ID_CONTINUE");
  EXPECT_EQ(fake->GetNavigationConnection(engine::ui::kNavDown), garage->FindElement("ID_CONTINUE", true));
}

// kArgRaceFollows counts only together with a race in g_KelvoLogic.currentRace. Without one the
// garage must behave as if opened from the hub: the label says Accept, not Continue, and confirm
// goes back without starting a race mode.
TEST_F(KelvoGarageMenuGameTest, AValueOfOneWithoutAPendingRaceActsAsNone) {
  g_KelvoLogic.currentRace = nullptr;
  KelvoGarageMenu* garage = OpenWithValue(KelvoGarageMenu::kArgRaceFollows);
  ASSERT_NE(garage, nullptr);
  EXPECT_FALSE(garage->IsRaceFollowing());
  EXPECT_EQ(Label("ID_CONTINUE", garage), L"Accept");
  PressKey(kEnter);
  const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  EXPECT_TRUE(StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); })) << "back, no race";
  EXPECT_EQ(CurrentRaceMode(), nullptr);
}

TEST_F(KelvoGarageMenuGameTest, ConfirmBeforeARaceFillsTheRiderPoolMarksABuggyAndRidesTheChoiceIntoTheRace) {
  KelvoKelvaraMenu* hub = BootToHub();
  ASSERT_NE(hub, nullptr);
  KelvoLogic* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  ASSERT_NE(logic, nullptr);
  ASSERT_GT(logic->GetRaceCount(), 0);
  // The race the event set-up chose before the garage.
  g_KelvoLogic.currentRace = logic->GetRace(0);
  std::vector<DriverDefinition>& drivers = Data()->m_Drivers;
  ASSERT_GE(drivers.size(), 2u);
  // Sets up both reasons for leaving a rider out of the pool: rider 0 is not meant for the AI, and
  // rider 1 is the player's. With four riders the pool must be 2 and 3, in that order, since whole
  // vectors are compared.
  drivers[0].enabledForAI = false;
  for (size_t i = 1; i < drivers.size(); ++i) drivers[i].enabledForAI = true;
  Data()->SetSelectedDriver(1);
  VehicleSetup& chosen = Data()->m_Vehicles[Data()->FixSelection(false)];
  chosen.baseMeshId = 1;  // the buggy body
  ASSERT_TRUE(chosen.IsBuggy());
  // Cleared first, so that bit 0 found set after the confirm can only come from this visit.
  g_pSettings->m_SeenMask2 = 0;
  hub->SwitchToUIOwned(GarageId(), new UIDataInt(KelvoGarageMenu::kArgRaceFollows), KelvoGarageMenu::kSwitchMode,
                       false, true);
  KelvoGarageMenu* garage = StepUntilGarage();
  ASSERT_NE(garage, nullptr);
  EXPECT_TRUE(garage->IsRaceFollowing());
  EXPECT_EQ(Label("ID_CONTINUE", garage), L"Continue");
  // A copy, since `chosen` refers to the live data. The car info taken into the race is measured
  // against the set-up as it was when Enter was pressed.
  const VehicleSetup expected = chosen;
  PressKey(kEnter);
  std::vector<int> pool;
  for (size_t i = 2; i < drivers.size(); ++i) pool.push_back(static_cast<int>(i));
  // Pool, mask and car info are read before the wait for the race, so the confirm must have filled
  // them already: loading relies on the choice being made.
  EXPECT_EQ(Data()->GetDriversNotGivenOut(), pool) << "every AI rider but the player's";
  EXPECT_EQ(g_pSettings->m_SeenMask2 & 1, 1) << "a buggy goes into the race";
  ASSERT_NE(KelvoGame::GetCurrentCarInfo(), nullptr);
  EXPECT_TRUE(KelvoGame::GetCurrentCarInfo()->m_Setup == expected);
  // Loading a race takes far longer than a change of screen, hence a frame limit of its own.
  EXPECT_TRUE(StepUntil([] { return CurrentRaceMode() != nullptr; }, test_support::kRaceStartFrameLimit))
      << "the race loads";
}

// ---- the camera -------------------------------------------------------------------------------

TEST_F(KelvoGarageMenuGameTest, TheCameraScriptsKeywordsAndLimitRules) {
  KelvoGarageMenu* garage = OpenFromHub();
  ASSERT_NE(garage, nullptr);
  // Lines with an exclamation mark declare a command and its argument types; the calls follow. A
  // camera takes a name, three position values, a direction and a roll. The lower-case "camera"
  // shows that commands are found whatever their case, while camera names are not: "TWIN" further
  // down finds nothing.
  WriteDataFile("Menu/Garage/TestCamera.scr",
                "!Camera(s, f, f, f, f, f, f, f)\n!DebugMode(i)\n!CameraLimits(s, f, f, f, f)\n"
                "!CameraTransitionTime(f)\n!AutoRotation(f, f, f)\n"
                "Camera(\"twin\", 1.0, 2.0, 3.0, 0.0, 0.0, 5.0, 7.0)\nCamera(\"twin\", 0.0, 0.0, 0.0, 3.0, 4.0, 0.0, 0.0)\n"
                "camera(\"flat\", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0)\n"
                "DebugMode(3)\nCameraLimits(\"twin\", -5.0, 5.0, -1.0, 1.0)\nCameraLimits(\"nobody\", 1.0, 2.0, 3.0, 4.0)\n"
                "CameraTransitionTime(0.5)\nAutoRotation(10.0, 2.0, 0.5)\n");
  // Parsed scripts are cached, so the cache is emptied after the file is written and before it is
  // read.
  ClearScriptCache();
  // Reading a second script replaces the cameras of the first: exactly the three from the test
  // remain. The direction (0, 0, 5) becomes (0, 0, 1), and (3, 4, 0) has length 5 and becomes
  // (0.6, 0.8, 0). A zero direction has no length to divide by and is left alone.
  garage->ReadCameraScript("Menu/Garage/TestCamera.scr");
  const std::vector<GarageCamera>& cameras = garage->GetCameras();
  ASSERT_EQ(cameras.size(), 3u);
  EXPECT_EQ(cameras[0].view.direction, vec3(0.0f, 0.0f, 1.0f)) << "normalised";
  EXPECT_FLOAT_EQ(cameras[0].view.roll, 7.0f);
  EXPECT_EQ(cameras[1].view.direction, vec3(0.6f, 0.8f, 0.0f));
  EXPECT_EQ(cameras[2].view.direction, vec3()) << "a zero direction is kept as it is";
  EXPECT_FLOAT_EQ(cameras[0].limits[0], -5.0f) << "only the first of two cameras of a name";
  EXPECT_FLOAT_EQ(cameras[0].limits[3], 1.0f);
  // CameraLimits goes to the first "twin" and the limits for "nobody" go nowhere. The second
  // "twin" has none of its own, and this script sets no defaults, so its range is the whole span
  // of float.
  EXPECT_EQ(cameras[1].limits[0], std::numeric_limits<float>::lowest()) << "no default limits: unbounded";
  EXPECT_EQ(cameras[1].limits[1], std::numeric_limits<float>::max());
  // DebugMode(3) is a set of bits: 1 and 2 together switch on both flags.
  EXPECT_EQ(garage->GetDebugMode(), KelvoGarageMenu::kDebugFreeCamera | KelvoGarageMenu::kDebugColour);
  EXPECT_FLOAT_EQ(garage->GetTransitionTime(), 0.5f);
  EXPECT_EQ(garage->GetAutoRotationPoints().size(), 1u);
  // The start time stays at -1 because the script sets none. Such a garage does not rotate even
  // when it has points, as a later test shows.
  EXPECT_FLOAT_EQ(garage->GetAutoRotationStartTime(), -1.0f);
  // No camera of a name: the default one, with zero limits.
  const GarageCamera& none = garage->FindCamera("TWIN");
  EXPECT_TRUE(none.name.empty());
  EXPECT_EQ(none.view.direction, vec3(0.0f, 0.0f, 1.0f));
  for (float limit : none.limits) EXPECT_EQ(limit, 0.0f);

  // A missing script leaves no cameras and the usual blend time.
  ClearScriptCache();
  // A garage made outside the menu, without a scene or a layout: reading the script needs neither.
  KelvoGarageMenu fresh;
  fresh.ReadCameraScript("Menu/Garage/Missing.scr");
  EXPECT_TRUE(fresh.GetCameras().empty());
  EXPECT_FLOAT_EQ(fresh.GetTransitionTime(), 0.3f);
}

TEST(KelvoGarageMenuAngles, LerpAngleDegreesTakesTheShortWayAfterReducingByWholeTurns) {
  struct Case {
    float from, to, t, expected;
  };
  const Case cases[] = {
      {350.0f, 10.0f, 0.5f, 0.0f},   {10.0f, 350.0f, 0.5f, 0.0f},   {0.0f, 90.0f, 0.5f, 45.0f},
      {750.0f, 40.0f, 1.0f, 40.0f},  {-370.0f, 0.0f, 0.5f, -5.0f},  {-170.0f, 170.0f, 0.5f, -180.0f},
      {100.0f, 100.0f, 0.3f, 100.0f}, {0.0f, 720.0f, 1.0f, 0.0f},
  };
  // 350 behaves as -10, so halfway to 10 is 0, not 180. 750 is two turns and 30, and -370 is one
  // turn and -10. From -170 to 170 the short way is 20 degrees through the half turn, which gives
  // -180 halfway, with the sign of the start. The tolerance allows for float rounding.
  for (const Case& c : cases) {
    EXPECT_NEAR(KelvoGarageMenu::LerpAngleDegrees(c.from, c.to, c.t), c.expected, 1e-4f) << c.from << " " << c.to;
  }
}

// Runs the garage on small camera scripts, so each limit and rotation rule is tested with known
// numbers. The input is written straight into m_aInput, which leaves the mouse, the pad and their
// scaling out of these tests.
class KelvoGarageOrbitGameTest : public KelvoGarageMenuGameTest {
 protected:
  // The garage on a camera script of the test's in place of the bundled one.
  KelvoGarageMenu* OpenWithScript(const std::string& extra) {
    // Written before the boot, so the file is there when the garage reads its cameras. Only the
    // commands declared at the top may be used in `extra`, and `extra` comes last, so CameraLimits
    // finds the cameras it names. Unless `extra` adds them there are no limits and no rotation.
    WriteDataFile("Menu/Garage/MenuCamera.scr",
                  "!Camera(s, f, f, f, f, f, f, f)\n!DefaultLimits(f, f, f, f)\n!AutoRotation(f, f, f)\n"
                  "!AutoRotationStartTime(f)\n!CameraLimits(s, f, f, f, f)\n"
                  "Camera(\"main\", 0.0, 120.0, 420.0, 0.0, 0.0, -1.0, 0.0)\n"
                  "Camera(\"suspension\", 0.0, 60.0, 200.0, 0.0, 0.0, -1.0, 0.0)\n" +
                      extra);
    KelvoKelvaraMenu* hub = BootToHub();
    if (!hub) return nullptr;
    hub->SwitchToUIOwned(GarageId(), new UIDataInt(0), KelvoGarageMenu::kSwitchMode, false, true);
    return StepUntilGarage();
  }
  // The inputs keep their values from frame to frame, like a stick held still. Both go back to 0
  // afterwards, so every frame the caller steps next already belongs to the spring back.
  void Hold(KelvoGarageMenu* garage, float yaw, float pitch, int frames) {
    garage->m_aInput[KelvoGarageMenu::kYaw] = yaw;
    garage->m_aInput[KelvoGarageMenu::kPitch] = pitch;
    Frames(frames);
    garage->m_aInput[KelvoGarageMenu::kYaw] = garage->m_aInput[KelvoGarageMenu::kPitch] = 0.0f;
  }
};

TEST_F(KelvoGarageOrbitGameTest, ZeroLimitsFreezeTheOrbit) {
  KelvoGarageMenu* garage = OpenWithScript("CameraLimits(\"main\", 0.0, 0.0, 0.0, 0.0)\n");
  ASSERT_NE(garage, nullptr);
  Hold(garage, 1.0f, 1.0f, 60);
  EXPECT_EQ(garage->GetOrbitYaw(), 0.0f);
  EXPECT_EQ(garage->GetOrbitPitch(), 0.0f);
  // The garage's yaw is the target and the scene's yaw is what is shown, following it. Both must
  // stay at 0, although the input was full for a second.
  EXPECT_EQ(garage->GetScene()->GetOrbitYaw(), 0.0f);
}

TEST_F(KelvoGarageOrbitGameTest, WithoutDefaultLimitsTheOrbitGoesNegative) {
  KelvoGarageMenu* garage = OpenWithScript("");
  ASSERT_NE(garage, nullptr);
  // Limits left at zero would freeze the orbit, as in the test before. Movement below 0 on both
  // axes shows that absent limits leave it free.
  Hold(garage, -1.0f, -1.0f, 5);
  EXPECT_LT(garage->GetOrbitYaw(), 0.0f);
  EXPECT_LT(garage->GetOrbitPitch(), 0.0f);
}

TEST_F(KelvoGarageOrbitGameTest, TheStickOrbitsWithinTheLimitsZoomsAndSpringsBackWhenLetGo) {
  // A range below zero orbits as none.
  KelvoGarageMenu* garage =
      OpenWithScript("DefaultLimits(-30.0, 30.0, -10.0, 15.0)\nCameraLimits(\"suspension\", 5.0, -5.0, 0.0, 0.0)\n");
  ASSERT_NE(garage, nullptr);
  // Written without Hold, so the small input stays on through the 30 frames; Hold replaces it
  // below.
  garage->m_aInput[KelvoGarageMenu::kYaw] = 0.2f;
  Frames(30);
  EXPECT_EQ(garage->GetOrbitYaw(), 0.0f) << "inside the dead zone";
  Hold(garage, 1.0f, 1.0f, 120);
  // Two seconds of full input are more than enough to pass 30 degrees, so an exact 30 shows the
  // clamp. The pitch is only bounded: it may not have reached its 15 yet.
  EXPECT_FLOAT_EQ(garage->GetOrbitYaw(), 30.0f) << "held at the limit";
  EXPECT_GT(garage->GetOrbitPitch(), 0.0f);
  EXPECT_LE(garage->GetOrbitPitch(), 15.0f);
  EXPECT_GT(garage->GetScene()->GetOrbitYaw(), 0.0f) << "the shown yaw follows";
  EXPECT_LE(garage->GetScene()->GetOrbitYaw(), 30.0f);
  EXPECT_GT(garage->GetZoom(), 1.0f) << "a full stick zooms";
  EXPECT_LE(garage->GetZoom(), 2.0f);
  Frames(120);
  // The spring slows down as it nears 0, so after two seconds a small rest below 3 degrees is
  // allowed. It must not swing past 0 to the other side. The zoom, in contrast, is back at exactly
  // 1.
  EXPECT_LT(garage->GetOrbitYaw(), 3.0f) << "let go, it springs back towards 0";
  EXPECT_GE(garage->GetOrbitYaw(), 0.0f);
  EXPECT_FLOAT_EQ(garage->GetZoom(), 1.0f);

  ASSERT_TRUE(FocusByKeys(garage, "ID_BUTTON_CHANGE_COLOR_PC"));
  PressKey(kEnter);
  StepUntilState(garage, GarageState::Parts);
  // The limits are taken as the script gives them, lowest 5 and highest -5, neither swapped nor
  // mended. Turning under such a range must still leave the yaw a finite number.
  ASSERT_FLOAT_EQ(garage->GetOrbitLimits()[0], 5.0f);
  Hold(garage, 1.0f, 0.0f, 30);
  EXPECT_TRUE(std::isfinite(garage->GetOrbitYaw()));
}

TEST_F(KelvoGarageOrbitGameTest, TheIdleRotationStartsAfterItsTimeInTheVehicleStateOnly) {
  KelvoGarageMenu* garage = OpenWithScript(
      "AutoRotationStartTime(5.0)\nAutoRotation(30.0, 10.0, 1.0)\nAutoRotation(-30.0, 0.0, 1.0)\n");
  ASSERT_NE(garage, nullptr);
  // At 60 frames a second these 240 frames and the 30 that StepUntilGarage waits make 4.5 seconds,
  // just short of the 5 in the script. The 90 that follow bring it to 6 seconds, when the rotation
  // must have begun.
  Frames(4 * 60);
  EXPECT_EQ(garage->GetOrbitYaw(), 0.0f) << "not yet";
  Frames(90);
  EXPECT_NE(garage->GetOrbitYaw(), 0.0f) << "idle for 5 s";
  EXPECT_TRUE(std::isfinite(garage->GetOrbitYaw()));

  ASSERT_TRUE(FocusByKeys(garage, "ID_BUTTON_CHANGE_COLOR_PC"));
  PressKey(kEnter);
  StepUntilState(garage, GarageState::Parts);
  // Seven seconds would be enough to start the rotation again if it counted idle time in this
  // state. The yaw left over from the vehicles has gone back towards 0, hence a tolerance and not
  // an exact 0.
  Frames(7 * 60);
  EXPECT_NEAR(garage->GetOrbitYaw(), 0.0f, 1e-3f) << "never in the part list";
}

TEST_F(KelvoGarageOrbitGameTest, WithoutAStartTimeNothingRotates) {
  KelvoGarageMenu* garage = OpenWithScript("AutoRotation(30.0, 10.0, 1.0)\n");
  ASSERT_NE(garage, nullptr);
  Frames(10 * 60);
  EXPECT_EQ(garage->GetOrbitYaw(), 0.0f);
}

TEST_F(KelvoGarageOrbitGameTest, WithoutPointsNothingRotates) {
  KelvoGarageMenu* garage = OpenWithScript("AutoRotationStartTime(1.0)\n");
  ASSERT_NE(garage, nullptr);
  // The start time passes with an empty list of points, so there is nothing to turn towards and
  // the yaw stays at exactly 0.
  Frames(3 * 60);
  EXPECT_EQ(garage->GetOrbitYaw(), 0.0f);
}

TEST_F(KelvoGarageOrbitGameTest, APointOfNoDurationEndsItsSegmentAtOnce) {
  KelvoGarageMenu* garage =
      OpenWithScript("AutoRotationStartTime(1.0)\nAutoRotation(20.0, 0.0, 0.0)\nAutoRotation(40.0, 0.0, 0.0)\n");
  ASSERT_NE(garage, nullptr);
  Frames(2 * 60);
  // Each point's last value is its duration, here 0. A share of elapsed time over duration would
  // divide by zero, so finite angles are checked first. Both points have a positive yaw, 20 and
  // 40, so the yaw is above 0 whichever of them the rotation is at.
  EXPECT_TRUE(std::isfinite(garage->GetOrbitYaw()));
  EXPECT_TRUE(std::isfinite(garage->GetOrbitPitch()));
  EXPECT_GT(garage->GetOrbitYaw(), 0.0f) << "each point reached at once";
}


// ---- the information panels -------------------------------------------------------------------

namespace {

// What a player sees of one box on the strip: whether it shows and the number on it.
struct GarageStripBox {
  bool visible;
  std::wstring number;
};

// Reads the boxes G_Quad0 to G_Quad9. A missing box counts as hidden and without text, so the
// result has ten entries whenever the strip exists and none when it does not. That is why callers
// can check the size before they trust the entries.
std::vector<GarageStripBox> GarageStripBoxes(KelvoGarageMenu* garage) {
  std::vector<GarageStripBox> boxes;
  IUIElement* strip = garage->FindElement("ID_PROGRESS_QUADS", true);
  for (int b = 0; strip && b < 10; ++b) {
    IUIElement* box = strip->FindElement(("G_Quad" + std::to_string(b)).c_str(), true);
    auto* text = box ? dynamic_cast<IUIText*>(box->FindElement("T_Text", true)) : nullptr;
    boxes.push_back({box && box->IsVisible(), text ? text->GetShownText() : L""});
  }
  return boxes;
}

// Where a timeline rests: the name of the named frame at its time.
std::string GarageFrameAt(IUIElement* element) {
  // The times are compared exactly, which suits a timeline that has stopped on a frame. One that
  // is still running lies between two frames almost all the time and gives "<between frames>". Of
  // two frames at the same time, the first listed is named.
  if (!element) return "<none>";
  for (const auto& frame : element->GetNamedFrames()) {
    if (frame.time == element->GetAnimationTime()) return element->GetNFNameById(frame.id);
  }
  return "<between frames>";
}

}  // namespace

TEST_F(KelvoGarageMenuGameTest, TheStripNumbersTheUsableVehiclesCentredAndItsArrowsFollowTheEnds) {
  KelvoKelvaraMenu* hub = BootToHub();
  ASSERT_NE(hub, nullptr);
  Data()->UnlockVehicle("single01");
  Data()->UnlockVehicle("single02");
  hub->SwitchToUIOwned(GarageId(), new UIDataInt(0), KelvoGarageMenu::kSwitchMode, false, true);
  KelvoGarageMenu* garage = StepUntilGarage();
  ASSERT_NE(garage, nullptr);
  ASSERT_EQ(garage->GetUsableSetups().size(), 3u);
  IUIElement* strip = garage->FindElement("ID_PROGRESS_QUADS", true);
  ASSERT_NE(strip, nullptr);
  const std::vector<GarageStripBox> boxes = GarageStripBoxes(garage);
  ASSERT_EQ(boxes.size(), 10u);
  for (size_t b = 0; b < boxes.size(); ++b) {
    EXPECT_EQ(boxes[b].visible, b < 3) << b;
    if (b < 3) {
      EXPECT_EQ(boxes[b].number, std::to_wstring(b + 1)) << b;
    }
  }
  // Three boxes and the two gaps between them sit on the strip's centre
  // (the layout's strip is centred on x 640).
  IUIElement* box0 = strip->FindElement("G_Quad0", true);
  IUIElement* box2 = strip->FindElement("G_Quad2", true);
  // A box's position is relative to the strip, so the strip's own x is added. The right edge needs
  // the width of the last box as well.
  const float left = strip->GetX() + box0->GetX();
  const float right = strip->GetX() + box2->GetX() + box2->GetWidth();
  EXPECT_FLOAT_EQ((left + right) / 2.0f, 640.0f);
  EXPECT_EQ(garage->GetStripStart(), 0);
  EXPECT_FALSE(strip->FindElement("I_Left", true)->IsVisible()) << "the first vehicle has nothing to its left";
  EXPECT_TRUE(strip->FindElement("I_Right", true)->IsVisible());
  IUIElement* focus = strip->FindElement("G_QuadFocus", true);
  EXPECT_EQ(focus->GetRelativePos(), box0->GetRelativePos());

  // The last vehicle: the focus box moves onto it and the right arrows go.
  const unsigned last = garage->GetUsableSetups()[2];
  // The first argument is the new set-up, the second the old one. No frame is stepped before the
  // checks, so boxes, arrows and name tab must all be updated inside this call.
  garage->OnListSelectionChanged(static_cast<int>(last), static_cast<int>(garage->GetUsableSetups()[0]));
  EXPECT_EQ(focus->GetRelativePos(), box2->GetRelativePos());
  EXPECT_EQ(dynamic_cast<IUIText*>(focus->FindElement("T_Text", true))->GetShownText(), L"3");
  EXPECT_TRUE(strip->FindElement("I_Left", true)->IsVisible());
  EXPECT_FALSE(strip->FindElement("I_Right", true)->IsVisible());
  EXPECT_FALSE(garage->FindElement("ID_QUAD_ARROWS", true)->FindElement("ID_RIGHT", true)->IsVisible());
  // The name tab follows with the vehicle's name and class keys.
  auto* name = dynamic_cast<IUIText*>(garage->FindElement("ID_NAME_TAB", true)->FindElement("ID_TEXT", true));
  auto* cls = dynamic_cast<IUIText*>(garage->FindElement("ID_NAME_TAB", true)->FindElement("ID_CLASS", true));
  // GetText gives the text's key, GetShownText what is drawn. Comparing keys here keeps the check
  // free of the language in use.
  EXPECT_EQ(std::string(name->GetText()), GetVehicleNameKey(static_cast<int>(last)));
  EXPECT_EQ(std::string(cls->GetText()), GetVehicleClassTextKey(Data()->m_Vehicles[last].classId));
  EXPECT_LT(name->GetY(), cls->GetY()) << "the name sits above its class";
}

TEST_F(KelvoGarageMenuGameTest, AStripOfFourteenOpensOnAWindowOfTenAroundTheSelectedVehicle) {
  KelvoKelvaraMenu* hub = BootToHub();
  ASSERT_NE(hub, nullptr);
  // Copies of the owned vehicle until fourteen are usable.
  const VehicleSetup owned = Data()->m_Vehicles[Data()->FixSelection(false)];
  while (Data()->CollectSetups(false).size() < 14) Data()->m_Vehicles.push_back(owned);
  const std::vector<unsigned> usable = Data()->CollectSetups(false);
  ASSERT_EQ(usable.size(), 14u);
  // The thirteenth of fourteen vehicles, chosen before the garage opens so that the strip has to
  // open on a later window.
  Data()->m_SelectedVehicle = usable[12];
  hub->SwitchToUIOwned(GarageId(), new UIDataInt(0), KelvoGarageMenu::kSwitchMode, false, true);
  KelvoGarageMenu* garage = StepUntilGarage();
  ASSERT_NE(garage, nullptr);
  const std::vector<GarageStripBox> boxes = GarageStripBoxes(garage);
  for (size_t b = 0; b < boxes.size(); ++b) {
    EXPECT_TRUE(boxes[b].visible) << b;
    // Fourteen vehicles less ten boxes leave 4 as the highest start. The window thus holds
    // positions 4 to 13, numbered 5 to 14, and the selected position 12 falls on box 12 - 4 = 8,
    // where the focus box must sit.
    EXPECT_EQ(boxes[b].number, std::to_wstring(b + 5)) << b;
  }
  EXPECT_EQ(garage->GetStripStart(), 4);
  IUIElement* strip = garage->FindElement("ID_PROGRESS_QUADS", true);
  EXPECT_EQ(strip->FindElement("G_QuadFocus", true)->GetRelativePos(),
            strip->FindElement("G_Quad8", true)->GetRelativePos());
  // Stepping to the first vehicle moves the window so it starts there.
  garage->OnListSelectionChanged(static_cast<int>(usable[0]), static_cast<int>(usable[12]));
  EXPECT_EQ(garage->GetStripStart(), 0);
  EXPECT_EQ(GarageStripBoxes(garage)[0].number, L"1");
}

TEST_F(KelvoGarageMenuGameTest, TheStatBarsShowTheRidersGainOrLossAndABuggyGetsNoTrickBar) {
  KelvoKelvaraMenu* hub = BootToHub();
  ASSERT_NE(hub, nullptr);
  ASSERT_GE(Data()->m_Drivers.size(), 2u);
  // The first rider changes nothing; every other one adds a fifth to the
  // horsepower and takes a fifth of the traction.
  for (size_t i = 0; i < Data()->m_Drivers.size(); ++i) {
    // The riders' statistics are multipliers, so 1 leaves a vehicle as it is. The order of the
    // statistics is not the order of the bars: statistic 0 is shown on bar 0, but statistic 4, the
    // traction, on bar 2.
    Data()->m_Drivers[i].statistics.fill(1.0f);
    Data()->m_Drivers[i].unlocked = Data()->m_Drivers[i].enabled = true;
    if (i > 0) {
      Data()->m_Drivers[i].statistics[0] = 1.2f;
      Data()->m_Drivers[i].statistics[4] = 0.8f;
    }
  }
  Data()->SetSelectedDriver(0);
  VehicleSetup& setup = Data()->m_Vehicles[Data()->FixSelection(false)];
  setup.statistics.fill(0.5f);
  hub->SwitchToUIOwned(GarageId(), new UIDataInt(0), KelvoGarageMenu::kSwitchMode, false, true);
  KelvoGarageMenu* garage = StepUntilGarage();
  ASSERT_NE(garage, nullptr);
  IUIElement* stats = garage->FindElement("ID_STATS", true);
  ASSERT_NE(stats, nullptr);
  auto bar = [stats](int i) { return stats->FindElement(("ID_BAR" + std::to_string(i)).c_str(), true); };
  auto scaleOf = [&](int i, const char* mask) { return bar(i)->FindElement(mask, true)->GetScale().x; };
  // A statistic of 0.5 fills half of 0.87, the scale of a full bar, which is 0.435. A rider's gain
  // of a fifth then adds 0.087 after the bar's end. A loss of a fifth shortens the bar to 0.348
  // and draws the missing 0.087 as the loss, so both parts together still make 0.435.
  const float own = 0.5f * 0.87f;
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(scaleOf(i, "ID_NORMAL_MASK"), own) << i;
    EXPECT_EQ(scaleOf(i, "ID_GAIN_MASK"), 0.0f) << i;
    EXPECT_EQ(scaleOf(i, "ID_LOSS_MASK"), 0.0f) << i;
    EXPECT_FALSE(bar(i)->FindElement("ID_DRIVER_ICON", true)->IsVisible()) << "a multiplier of 1 shows no icon";
  }
  EXPECT_EQ(dynamic_cast<IUIText*>(bar(0)->FindElement("ID_TEXT", true))->GetShownText(), L"Horsepower");

  // The next rider by the keys.
  ASSERT_TRUE(FocusByKeys(garage, "ID_BUTTON_CHANGE_DRIVER_PC")) << FocusName(garage);
  PressKey(kEnter);
  // Any rider but the first will do, since all the others were given the same multipliers.
  ASSERT_NE(Data()->m_SelectedDriver, 0u);
  EXPECT_FLOAT_EQ(scaleOf(0, "ID_NORMAL_MASK"), own);
  EXPECT_NEAR(scaleOf(0, "ID_GAIN_MASK"), 0.2f * own, 1e-5f);
  EXPECT_EQ(scaleOf(0, "ID_LOSS_MASK"), 0.0f);
  // The gain part starts at 0.435 of the bar's 200 layout units, which is 87, times the screen's
  // resolution scale.
  EXPECT_NEAR(bar(0)->FindElement("ID_GAIN_MASK", true)->GetX(), own * 200.0f * g_pGame->GetScreenResolutionScale(1),
              1e-3f)
      << "the gain starts where the bar ends";
  EXPECT_NEAR(scaleOf(2, "ID_NORMAL_MASK"), 0.8f * own, 1e-5f) << "traction is the bar's third";
  EXPECT_NEAR(scaleOf(2, "ID_LOSS_MASK"), 0.2f * own, 1e-5f);
  EXPECT_TRUE(bar(0)->FindElement("ID_DRIVER_ICON", true)->IsVisible());
  EXPECT_FALSE(bar(1)->FindElement("ID_DRIVER_ICON", true)->IsVisible());

  // A buggy has no tricks: its bar is empty and greyed.
  setup.baseMeshId = 1;
  ASSERT_TRUE(setup.IsBuggy());
  // Changing the data does not redraw the bars by itself, so the update is called directly. Only
  // the trick bar, number 4, empties and turns grey.
  garage->UpdateStatBars(&setup, &setup);
  EXPECT_EQ(scaleOf(4, "ID_NORMAL_MASK"), 0.0f);
  EXPECT_EQ(scaleOf(4, "ID_GAIN_MASK"), 0.0f);
  EXPECT_FLOAT_EQ(dynamic_cast<IUIText*>(bar(4)->FindElement("ID_TEXT", true))->GetTextColor().x, 0.5f);
  EXPECT_FLOAT_EQ(scaleOf(5, "ID_NORMAL_MASK"), own) << "the other bars stay";
}

TEST_F(KelvoGarageMenuGameTest, ALevelGainedSinceTheLastVisitPlaysTheLevelUpASecondAfterTheGarageShows) {
  KelvoKelvaraMenu* hub = BootToHub();
  ASSERT_NE(hub, nullptr);
  ExperienceManager* experience = GetExperienceManager();
  ASSERT_NE(experience, nullptr);
  // A profile that has played a little: level 0 never animates.
  if (experience->GetSingleLevel() == 0) {
    experience->GrantNextLevel();
    PendingAwards::ResetForTests();  // that level's notice was shown long ago
  }
  // The level the first visit will show. The test needs it above 0, and the second visit must show
  // it as the old number beside the new one.
  const int before = experience->GetSingleLevel();
  ASSERT_GT(before, 0);
  hub->SwitchToUIOwned(GarageId(), new UIDataInt(0), KelvoGarageMenu::kSwitchMode, false, true);
  KelvoGarageMenu* garage = StepUntilGarage();
  ASSERT_NE(garage, nullptr);
  IUIElement* level = garage->FindElement("ID_PLAYER_LEVEL", true);
  ASSERT_NE(level, nullptr);
  auto text = [level](const char* name) { return dynamic_cast<IUIText*>(level->FindElement(name, true)); };
  EXPECT_EQ(text("T_Level")->GetShownText(), std::to_wstring(before));
  EXPECT_EQ(garage->GetDelayedFrameCount(), 0u) << "the first visit never animates";
  PressKey(kEscape);
  const int hubId = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  ASSERT_TRUE(StepUntil([hubId] { return IsUIScreenVisibleAndIdle(hubId); }))
      << Menu()->GetCurrentScreenId() << " dialog " << (VisibleDialog() != nullptr) << " state "
      << static_cast<int>(garage->GetState()) << " slides " << garage->GetRunningSlides();

  experience->GrantNextLevel();
  ASSERT_EQ(experience->GetSingleLevel(), before + 1);
  Hub()->SwitchToUIOwned(GarageId(), new UIDataInt(0), KelvoGarageMenu::kSwitchMode, false, true);
  // Waits only for the screen and leaves out StepUntilGarage's 30 extra frames, because the delay
  // before the animation is already running and those frames would use up half of it.
  ASSERT_TRUE(StepUntil([this] { return IsUIScreenVisibleAndIdle(GarageId()); }));
  // `level` was looked up on the first visit and is used again here: the elements outlive leaving
  // and reopening the screen.
  EXPECT_EQ(text("T_Level")->GetShownText(), std::to_wstring(before + 1));
  EXPECT_EQ(text("T_LevelOld")->GetShownText(), std::to_wstring(before));
  for (const char* name : {"T_Level", "T_LevelShadow", "T_LevelOld"}) {
    EXPECT_EQ(GarageFrameAt(text(name)), "WaitingForLevelUp") << name;
  }
  // Nothing is pressed meanwhile: the queue plays a second after the show,
  // not before.
  Frames(20);
  // Twenty frames are a third of a second, well inside the one-second delay. One animation waits
  // for each of the three texts, and none may have left its waiting frame.
  EXPECT_EQ(garage->GetDelayedFrameCount(), 3u);
  EXPECT_EQ(GarageFrameAt(text("T_Level")), "WaitingForLevelUp");
  ASSERT_TRUE(StepUntil([garage] { return garage->GetDelayedFrameCount() == 0; }, 240));
  const int levelUp = text("T_Level")->GetNFIdByName("LevelUp");
  for (const char* name : {"T_Level", "T_LevelShadow", "T_LevelOld"}) {
    // The timelines run on from the LevelUp frame, so by now they stand at it or later. Testing
    // for the exact frame would depend on how many frames have passed since.
    EXPECT_GE(text(name)->GetAnimationTime(), text(name)->GetNamedFrameTime(levelUp)) << name;
  }
  EXPECT_EQ(garage->GetShownLevel(), before + 1);
}


TEST_F(KelvoGarageMenuGameTest, ABuggyBeforeAStuntChallengeIsWarnedAgainstAndNewItemsAreMarked) {
  KelvoKelvaraMenu* hub = BootToHub();
  ASSERT_NE(hub, nullptr);
  KelvoLogic* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  ASSERT_NE(logic, nullptr);
  ASSERT_GT(logic->GetRaceCount(), 0);
  RaceInfo* race = logic->GetRace(0);
  // Kept because the race belongs to the game's logic and its mode is changed in place; the last
  // part of the test gives it a mode again.
  const int mode = race->GetGameMode();
  race->SetGameMode(track_faces::kModeStuntChallenge);
  g_KelvoLogic.currentRace = race;
  VehicleSetup& chosen = Data()->m_Vehicles[Data()->FixSelection(false)];
  chosen.baseMeshId = 1;
  ASSERT_FALSE(Data()->m_Drivers.empty());
  // All marks are cleared first, so the one new rider is the only reason for a marker and the
  // paint-job marker must stay hidden.
  for (DriverDefinition& driver : Data()->m_Drivers) driver.newlyUnlocked = false;
  Data()->m_Drivers.back().newlyUnlocked = true;
  for (PaintJobDefinition& job : Data()->m_PaintJobs) job.newlyUnlocked = false;
  hub->SwitchToUIOwned(GarageId(), new UIDataInt(KelvoGarageMenu::kArgRaceFollows), KelvoGarageMenu::kSwitchMode,
                       false, true);
  KelvoGarageMenu* garage = StepUntilGarage();
  ASSERT_NE(garage, nullptr);
  IUIElement* warning = garage->FindElement("ID_BUGGY_NOT_RECOMMENDED", true);
  ASSERT_NE(warning, nullptr);
  // The warning needs three things at once: a race that follows, the stunt challenge mode and a
  // buggy. The end of the test takes away the buggy, then the mode, and expects it gone each time.
  EXPECT_TRUE(warning->IsVisible());
  IUIElement* driverMarker = garage->FindElement("ID_BUTTON_CHANGE_DRIVER_EXCLAMATION", true);
  IUIElement* paintMarker = garage->FindElement("ID_BUTTON_CHANGE_PAINTJOB_EXCLAMATION", true);
  ASSERT_NE(driverMarker, nullptr);
  ASSERT_NE(paintMarker, nullptr);
  EXPECT_TRUE(driverMarker->IsVisible()) << "a new rider waits";
  EXPECT_FALSE(paintMarker->IsVisible());
  IUIElement* driverButton = garage->FindElement("ID_BUTTON_CHANGE_DRIVER_PC", true);
  EXPECT_GT(driverMarker->GetX(), driverButton->GetX() + driverButton->GetWidth()) << "beside its button";
  // The mouse arrows frame the rider button.
  IUIElement* left = garage->FindElement("ID_BUTTON_CHANGE_DRIVER_PC_LEFT", true);
  IUIElement* right = garage->FindElement("ID_BUTTON_CHANGE_DRIVER_PC_RIGHT", true);
  // Both arrows touch the button without gap or overlap: the left one ends where the button
  // begins, the right one begins where it ends.
  EXPECT_FLOAT_EQ(left->GetX() + left->GetWidth(), driverButton->GetX());
  EXPECT_FLOAT_EQ(right->GetX(), driverButton->GetX() + driverButton->GetWidth());

  // Taking the new rider clears the marker; a quad clears the warning.
  ASSERT_TRUE(FocusByKeys(garage, "ID_BUTTON_CHANGE_DRIVER_PC")) << FocusName(garage);
  PressKey(kEnter);
  EXPECT_FALSE(driverMarker->IsVisible());
  chosen.baseMeshId = 0;
  // Pressing the rider button again serves to refresh the panels. The vehicle was changed behind
  // the garage's back, and it looks at the set-up again when the rider changes.
  PressKey(kEnter);
  EXPECT_FALSE(warning->IsVisible());
  // Not a stunt challenge: no warning even for a buggy.
  chosen.baseMeshId = 1;
  // If the race was a stunt challenge to begin with, restoring its mode would keep the warning, so
  // 0 is used in that case.
  race->SetGameMode(mode == track_faces::kModeStuntChallenge ? 0 : mode);
  PressKey(kEnter);
  EXPECT_FALSE(warning->IsVisible());
}

TEST_F(KelvoGarageMenuGameTest, ClicksOnTheStripPickAVehicleWithTheWhooshAndTheRiderArrowsStepTheRider) {
  KelvoKelvaraMenu* hub = BootToHub();
  ASSERT_NE(hub, nullptr);
  Data()->UnlockVehicle("single01");
  Data()->UnlockVehicle("single02");
  for (DriverDefinition& driver : Data()->m_Drivers) driver.unlocked = driver.enabled = true, driver.newlyUnlocked = false;
  Data()->SetSelectedDriver(0);
  hub->SwitchToUIOwned(GarageId(), new UIDataInt(0), KelvoGarageMenu::kSwitchMode, false, true);
  KelvoGarageMenu* garage = StepUntilGarage();
  ASSERT_NE(garage, nullptr);
  const std::vector<unsigned> usable = garage->GetUsableSetups();
  ASSERT_EQ(usable.size(), 3u);
  ui_driver::UIDriver driver([this](int frames) { Frames(frames); });
  // Clicks need positions on the screen. GetX is relative to the parent, so the screen coordinates
  // are used and half the size is added to hit the middle.
  auto middle = [](IUIElement* e) { return std::pair<float, float>(e->GetScreenX() + e->GetWidth() / 2.0f,
                                                                   e->GetScreenY() + e->GetHeight() / 2.0f); };
  IUIElement* strip = garage->FindElement("ID_PROGRESS_QUADS", true);
  const auto [bx, by] = middle(strip->FindElement("G_Quad2", true));
  size_t sounds = engine::Sound().GetLog().size();
  driver.Click(bx, by);
  Frames(2);
  EXPECT_EQ(Data()->m_SelectedVehicle, usable[2]) << "the third box";
  EXPECT_EQ(SoundsSince(sounds, "menu_garage_whoosh_00.wav"), 1);
  EXPECT_TRUE(garage->GetScene()->GetQuad().m_Setup == Data()->m_Vehicles[usable[2]]);

  // On the last vehicle its right arrow is gone: a click there changes nothing.
  const auto [rx, ry] = middle(strip->FindElement("I_Right", true));
  // The menus do not take a click at every moment. Without this wait the next click might be
  // ignored for coming too early, and the check that nothing changed would pass for the wrong
  // reason.
  ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
  sounds = engine::Sound().GetLog().size();
  driver.Click(rx, ry);
  Frames(2);
  EXPECT_EQ(Data()->m_SelectedVehicle, usable[2]);
  EXPECT_EQ(SoundsSince(sounds, "menu_garage_whoosh_00.wav"), 0);
  // Its left arrow steps back one.
  const auto [lx, ly] = middle(strip->FindElement("I_Left", true));
  ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
  driver.Click(lx, ly);
  Frames(2);
  EXPECT_EQ(Data()->m_SelectedVehicle, usable[1]);

  // The arrows beside the rider button step the rider both ways.
  const auto [dx, dy] = middle(garage->FindElement("ID_BUTTON_CHANGE_DRIVER_PC_RIGHT", true));
  ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
  sounds = engine::Sound().GetLog().size();
  driver.Click(dx, dy);
  Frames(2);
  EXPECT_EQ(Data()->m_SelectedDriver, 1u);
  EXPECT_EQ(SoundsSince(sounds, "driver_select_garage.wav"), 1);
  // A click on an arrow beside the button also moves the focus to the button, so the keys go on
  // from the rider.
  EXPECT_EQ(FocusName(garage), "ID_BUTTON_CHANGE_DRIVER_PC");
  const auto [ex, ey] = middle(garage->FindElement("ID_BUTTON_CHANGE_DRIVER_PC_LEFT", true));
  ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
  driver.Click(ex, ey);
  Frames(2);
  EXPECT_EQ(Data()->m_SelectedDriver, 0u);
}

// ---- keys, pad and the part list ------------------------------------------------------------

constexpr int kPadAccept = 0xF00, kPadUp = 0xF0A, kPadLeft = 0xF0C, kPadRight = 0xF0D, kPadShoulderLeft = 0xF04;

// Adds what the key, pad and list tests share: a garage with three vehicles, a part list of five
// slots, and waits for the list to come to rest.
class KelvoGarageInputGameTest : public KelvoGarageMenuGameTest {
 protected:
  // Pad input and the inverted axis are global settings, so they are put back even when a test
  // stops early. The pointers are checked because the settings may not exist, for instance when
  // the boot has failed.
  void TearDown() override {
    g_DeveloperOptions.ForceGamepadInput = false;
    if (g_pSettings && g_pSettings->GetInputSettings()) g_pSettings->GetInputSettings()->m_YAxisInverted = 0;
    KelvoGarageMenuGameTest::TearDown();
  }
  // Three usable vehicles, every rider there, the first of both chosen.
  KelvoGarageMenu* OpenWithThreeVehicles() {
    KelvoKelvaraMenu* hub = BootToHub();
    if (!hub) return nullptr;
    // Unlocking has to come after the boot and before the garage opens. OpenFromHub does both
    // steps in one go, so the way to the garage button is walked here again.
    Data()->UnlockVehicle("single01");
    Data()->UnlockVehicle("single02");
    for (DriverDefinition& driver : Data()->m_Drivers) driver.unlocked = driver.enabled = true, driver.newlyUnlocked = false;
    Data()->SetSelectedDriver(0);
    for (int i = 0; i < 8 && FocusName(hub) != "ID_GARAGE"; ++i) PressKey(kUp);
    PressKey(kEnter);
    return StepUntilGarage();
  }
  // Every part slot may be coloured: the part list holds five.
  void OpenPartList(KelvoGarageMenu* garage) {
    for (SlotDefinition& slot : Data()->m_Slots) slot.userCanChangeColor = true;
    ASSERT_TRUE(FocusByKeys(garage, "ID_BUTTON_CHANGE_COLOR_PC")) << FocusName(garage);
    PressKey(kEnter);
    StepUntilState(garage, GarageState::Parts);
  }
  void Pad(int code) {
    ui_driver::UIDriver driver([this](int frames) { Frames(frames); });
    driver.Pad(code);
    Frames(1);
  }
  static KelvoGarageListBox* PartList(KelvoGarageMenu* garage) {
    return dynamic_cast<KelvoGarageListBox*>(garage->FindElement("ID_LEFT_LIST", true));
  }
  void StepUntilListRests(KelvoGarageMenu* garage) {
    KelvoGarageListBox* list = PartList(garage);
    // Two things have to finish: the list's own movement and the camera's move, during which the
    // state is PartCameraMove. A click is meant to come only when both are over.
    EXPECT_TRUE(StepUntil([garage, list] { return !list->IsBusy() && garage->GetState() == GarageState::Parts; }, 120));
  }
};

TEST_F(KelvoGarageInputGameTest, WithTheKeysLeftAndRightStepTheStripOnlyFromItAndEnterThereConfirms) {
  KelvoGarageMenu* garage = OpenWithThreeVehicles();
  ASSERT_NE(garage, nullptr);
  const std::vector<unsigned> usable = garage->GetUsableSetups();
  ASSERT_EQ(usable.size(), 3u);
  ASSERT_EQ(Data()->m_SelectedVehicle, usable[0]);
  ASSERT_EQ(FocusName(garage), "ID_CONTINUE");
  // This count starts before the Right on the confirm button and is read again after the Right on
  // the strip. One sound in total shows that the first press made none.
  size_t sounds = engine::Sound().GetLog().size();
  PressKey(kRight);
  EXPECT_EQ(Data()->m_SelectedVehicle, usable[0]) << "the confirm button has the focus, not the strip";
  EXPECT_EQ(SoundsSince(sounds, "menu_garage_whoosh_00.wav"), 0);

  PressKey(kUp);
  ASSERT_EQ(FocusName(garage), "ID_BUTTON_FAKE_FOCUS_QUAD") << "the strip sits above the confirm button";
  Frames(30);
  EXPECT_GT(garage->FindElement("I_FocusBkg", true)->GetScale().x, 0.0f) << "the focus bar grows under the strip";
  PressKey(kRight);
  EXPECT_EQ(Data()->m_SelectedVehicle, usable[1]);
  EXPECT_EQ(SoundsSince(sounds, "menu_garage_whoosh_00.wav"), 1);
  EXPECT_TRUE(garage->GetScene()->GetQuad().m_Setup == Data()->m_Vehicles[usable[1]]);
  Frames(30);
  PressKey(kRight);
  EXPECT_EQ(Data()->m_SelectedVehicle, usable[2]);
  Frames(30);
  sounds = engine::Sound().GetLog().size();
  // The strip ends at its last vehicle and does not wrap, unlike the rider button and the part
  // list. A press that changes nothing also makes no sound.
  PressKey(kRight);
  EXPECT_EQ(Data()->m_SelectedVehicle, usable[2]) << "the last vehicle goes no further";
  EXPECT_EQ(SoundsSince(sounds, "menu_garage_whoosh_00.wav"), 0);
  PressKey(kLeft);
  EXPECT_EQ(Data()->m_SelectedVehicle, usable[1]);
  Frames(30);

  // On the rider button the same keys step the rider, never the strip.
  ASSERT_TRUE(FocusByKeys(garage, "ID_BUTTON_CHANGE_DRIVER_PC")) << FocusName(garage);
  sounds = engine::Sound().GetLog().size();
  PressKey(kRight);
  EXPECT_EQ(Data()->m_SelectedDriver, 1u);
  EXPECT_EQ(SoundsSince(sounds, "driver_select_garage.wav"), 1);
  PressKey(kLeft);
  EXPECT_EQ(Data()->m_SelectedDriver, 0u);
  EXPECT_EQ(Data()->m_SelectedVehicle, usable[1]);

  // Enter on the strip confirms the choice: without a race the hub follows.
  PressKey(kDown);
  PressKey(kDown);
  PressKey(kDown);
  // Three Downs lead from the rider button to the strip, so the strip closes the ring of controls:
  // it lies above the confirm button and below the last of these buttons.
  ASSERT_EQ(FocusName(garage), "ID_BUTTON_FAKE_FOCUS_QUAD");
  sounds = engine::Sound().GetLog().size();
  PressKey(kEnter);
  EXPECT_EQ(SoundsSince(sounds, "click.wav"), 1) << "the confirm button's press";
  const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  EXPECT_TRUE(StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); }));
  EXPECT_EQ(Data()->m_SelectedVehicle, usable[1]);
}

TEST_F(KelvoGarageInputGameTest, WithThePadTheDpadStepsTheStripFromAnyFocusAndTheSticksOrbit) {
  g_DeveloperOptions.ForceGamepadInput = true;
  KelvoGarageMenu* garage = OpenWithThreeVehicles();
  ASSERT_NE(garage, nullptr);
  const std::vector<unsigned> usable = garage->GetUsableSetups();
  ASSERT_EQ(usable.size(), 3u);
  ASSERT_EQ(FocusName(garage), "ID_CONTINUE");
  // The focus is still on the confirm button, where the Right key did nothing in the test before.
  // With the pad the strip takes left and right from there too.
  Pad(kPadRight);
  EXPECT_EQ(Data()->m_SelectedVehicle, usable[1]) << "with the pad the strip steps whatever has the focus";
  Frames(30);
  Pad(kPadLeft);
  EXPECT_EQ(Data()->m_SelectedVehicle, usable[0]);

  // The sticks reach the camera wherever the focus is; the vertical axes
  // turn over unless the player keeps them as they come.
  engine::Devices().InjectJoyAxis(0, 3, 0.8f);
  engine::Devices().InjectJoyAxis(0, 4, 0.5f);
  engine::Devices().InjectJoyAxis(0, 1, 0.3f);
  Frames(1);
  EXPECT_FLOAT_EQ(garage->m_aInput[KelvoGarageMenu::kYaw], 0.8f);
  // Axis 3 is the yaw, axis 4 the pitch and axis 1 the left stick's vertical. The two vertical
  // values change sign, 0.5 to -0.5 and 0.3 to -0.3, and the yaw does not. With m_YAxisInverted
  // set the pitch keeps its sign.
  EXPECT_FLOAT_EQ(garage->m_aInput[KelvoGarageMenu::kPitch], -0.5f);
  EXPECT_FLOAT_EQ(garage->m_aInput[KelvoGarageMenu::kStickY], -0.3f);
  Frames(10);
  EXPECT_GT(garage->GetOrbitYaw(), 0.0f) << "the right stick orbits";
  g_pSettings->GetInputSettings()->m_YAxisInverted = 1;
  // The axis is injected again after the setting has changed, so that the new rule is applied to a
  // fresh reading.
  engine::Devices().InjectJoyAxis(0, 4, 0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(garage->m_aInput[KelvoGarageMenu::kPitch], 0.5f);
  engine::Devices().InjectJoyAxis(0, 3, 0.0f);
  engine::Devices().InjectJoyAxis(0, 4, 0.0f);
  engine::Devices().InjectJoyAxis(0, 1, 0.0f);
  Frames(1);

  // The debug camera's held values stay within one step either way.
  engine::Devices().InjectJoyButton(0, kPadShoulderLeft, true);
  Frames(1);
  EXPECT_FLOAT_EQ(garage->m_aInput[KelvoGarageMenu::kYawNudge], -1.0f);
  // A second press without a release between. Adding up would give -2, and the release would then
  // leave -1 behind, turning the camera with no button held. Held at -1, the release brings it
  // back to exactly 0.
  engine::Devices().InjectJoyButton(0, kPadShoulderLeft, true);
  Frames(1);
  EXPECT_FLOAT_EQ(garage->m_aInput[KelvoGarageMenu::kYawNudge], -1.0f) << "clamped";
  engine::Devices().InjectJoyButton(0, kPadShoulderLeft, false);
  Frames(1);
  EXPECT_FLOAT_EQ(garage->m_aInput[KelvoGarageMenu::kYawNudge], 0.0f);
  EXPECT_EQ(garage->GetDebugMode() & KelvoGarageMenu::kDebugFreeCamera, 0) << "the free camera is off";

  // The pad's accept on the strip presses the confirm button.
  Pad(kPadUp);
  ASSERT_EQ(FocusName(garage), "ID_BUTTON_FAKE_FOCUS_QUAD");
  const size_t sounds = engine::Sound().GetLog().size();
  Pad(kPadAccept);
  EXPECT_EQ(SoundsSince(sounds, "click.wav"), 1);
  const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  EXPECT_TRUE(StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); }));
}

TEST_F(KelvoGarageInputGameTest, WithThePadThePickerTakesTheSticksThroughTheGarage) {
  g_DeveloperOptions.ForceGamepadInput = true;
  KelvoGarageMenu* garage = OpenWithThreeVehicles();
  ASSERT_NE(garage, nullptr);
  auto* colour = dynamic_cast<UIButton*>(garage->FindElement("ID_BUTTON_CHANGE_COLOR", true));
  ASSERT_NE(colour, nullptr);
  // The pad's own colour button is a hint in the layout and is pressed by calling the handler
  // directly, not through the focus.
  garage->OnButtonPressed(colour, 3);
  StepUntilState(garage, GarageState::Parts);
  Pad(kPadAccept);
  StepUntilState(garage, GarageState::Colour);
  auto* picker = dynamic_cast<KelvoColorPicker*>(garage->FindElement("ID_COLOR_PICKER", true));
  ASSERT_NE(picker, nullptr);
  // Since the picker has no focus, stick input can reach it only if the garage passes it on. That
  // is what the rest of the test measures.
  ASSERT_NE(FocusName(garage), "ID_COLOR_PICKER") << "the picker never has the focus";
  // The right stick's vertical axis, as the pad reports it, moves the value.
  const float before = picker->GetValue();
  // Pushes away from the nearer end, so the value has room to move. From 0.8 it is pushed down,
  // from 0.3 up; a push into the end at 1 would change nothing.
  const float push = before > 0.5f ? -1.0f : 1.0f;
  engine::Devices().InjectJoyAxis(0, 4, push);
  Frames(20);
  engine::Devices().InjectJoyAxis(0, 4, 0.0f);
  Frames(1);
  if (push > 0.0f) {
    EXPECT_GT(picker->GetValue(), before);
  } else {
    EXPECT_LT(picker->GetValue(), before);
  }
  // What the picker shows is what the preview wears.
  const vec3 rgb = picker->GetColorRGB();
  // The set-up stores each colour channel in one byte, so going there and back can be off by about
  // 0.004. The tolerance of 0.01 covers that.
  const std::array<float, 3> shown = garage->GetScene()->GetQuad().m_Setup.GetPartColour(
      static_cast<size_t>(garage->GetSelectedSlot()));
  EXPECT_NEAR(shown[0], rgb.x, 0.01f);
  EXPECT_NEAR(shown[1], rgb.y, 0.01f);
  EXPECT_NEAR(shown[2], rgb.z, 0.01f);
}

TEST_F(KelvoGarageInputGameTest, HoldingTheStickSpeedsThePartListUpAndLettingGoChoosesTheSlotReached) {
  g_DeveloperOptions.ForceGamepadInput = true;
  KelvoGarageMenu* garage = OpenWithThreeVehicles();
  ASSERT_NE(garage, nullptr);
  for (SlotDefinition& slot : Data()->m_Slots) slot.userCanChangeColor = true;
  // The pad's colour button is the hint's: pressed as the pad presses it.
  auto* colour = dynamic_cast<UIButton*>(garage->FindElement("ID_BUTTON_CHANGE_COLOR", true));
  ASSERT_NE(colour, nullptr);
  garage->OnButtonPressed(colour, 3);
  StepUntilState(garage, GarageState::Parts);
  KelvoGarageListBox* list = PartList(garage);
  ASSERT_EQ(list->GetEntryCount(), 5);
  const int first = list->GetSelectedId();
  // At rest the speed settles at its lowest.
  Frames(30);
  EXPECT_FLOAT_EQ(garage->GetScrollSpeed(), 0.75f);

  engine::Devices().InjectJoyAxis(0, 0, 1.0f);
  const int count = list->GetEntryCount();
  // `steps` adds up the entries passed. A multiple of the count means the list stands on its first
  // entry again; letting go there would choose the slot already selected, so the loop holds on
  // until it stands on another.
  int steps = 0, previous = list->m_CurrentIndex;
  float fastest = 0.0f;
  // Held until the list runs at full speed and stands off the first entry.
  for (int frame = 0; frame < 240 && (fastest < 3.0f || steps % count == 0); ++frame) {
    Frames(1);
    // Adding the count before the remainder makes the wrap count as one step: from 4 to 0 in a
    // list of five is (0 - 4 + 5) % 5 = 1.
    const int moved = (list->m_CurrentIndex - previous + count) % count;
    EXPECT_LE(moved, 1) << "never more than one entry a frame, however fast the list runs";
    steps += moved;
    previous = list->m_CurrentIndex;
    fastest = std::max(fastest, garage->GetScrollSpeed());
    // Speeding up begins only after the stick has been held for more than 0.2 seconds, so a short
    // push moves at the lowest speed and stays easy to aim.
    if (garage->GetScrollHoldTime() <= 0.2f) {
      EXPECT_FLOAT_EQ(garage->GetScrollSpeed(), 0.75f) << "no faster while the hold is short";
    }
  }
  EXPECT_GT(steps, 1) << "the list keeps going while the stick is held";
  EXPECT_FLOAT_EQ(fastest, 3.0f) << "up to three times its speed";
  EXPECT_EQ(garage->GetScrollDirection(), 1);
  EXPECT_EQ(garage->GetSelectedSlot(), first) << "chosen only when let go";

  const size_t sounds = engine::Sound().GetLog().size();
  engine::Devices().InjectJoyAxis(0, 0, 0.0f);
  Frames(1);
  EXPECT_EQ(garage->GetScrollDirection(), 0);
  EXPECT_EQ(garage->GetScrollHoldTime(), 0.0f);
  // While the stick is held only the list moves; slot, camera and sound wait. Letting go settles
  // all of them in one frame, with one sound however many entries went by.
  EXPECT_EQ(garage->GetSelectedSlot(), list->GetSelectedId());
  EXPECT_NE(garage->GetSelectedSlot(), first);
  EXPECT_EQ(SoundsSince(sounds, "menu_garage_whoosh_00.wav"), 1);
  EXPECT_EQ(garage->GetState(), GarageState::PartCameraMove) << "the camera goes to the slot reached";
  StepUntilState(garage, GarageState::Parts);
  EXPECT_LT(garage->GetScrollSpeed(), 3.0f) << "the speed falls back once let go";
}

TEST_F(KelvoGarageInputGameTest, AClickOnThePartListPicksTheNearestEntryAndTheArrowsLightUnderTheMouse) {
  KelvoGarageMenu* garage = OpenWithThreeVehicles();
  ASSERT_NE(garage, nullptr);
  ui_driver::UIDriver driver([this](int frames) { Frames(frames); });
  auto middle = [](IUIElement* e) { return std::pair<float, float>(e->GetScreenX() + e->GetWidth() / 2.0f,
                                                                   e->GetScreenY() + e->GetHeight() / 2.0f); };
  // Under the mouse the arrows light up, the others stay dim.
  IUIElement* riderRight = garage->FindElement("ID_BUTTON_CHANGE_DRIVER_PC_RIGHT", true);
  IUIElement* riderLeft = garage->FindElement("ID_BUTTON_CHANGE_DRIVER_PC_LEFT", true);
  const auto [hx, hy] = middle(riderRight);
  driver.MouseMove(hx, hy);
  Frames(1);
  // The rider arrows go from 0.7 to 1 under the mouse, the big arrows beside the quad from 0.4 to
  // 0.8. Moving from one to the other must also dim the one left behind.
  EXPECT_FLOAT_EQ(riderRight->GetOpacity(), 1.0f);
  EXPECT_FLOAT_EQ(riderLeft->GetOpacity(), 0.7f);
  IUIElement* quadRight = garage->FindElement("ID_QUAD_ARROWS", true)->FindElement("ID_RIGHT", true);
  EXPECT_FLOAT_EQ(quadRight->GetOpacity(), 0.4f);
  const auto [qx, qy] = middle(quadRight);
  driver.MouseMove(qx, qy);
  Frames(1);
  EXPECT_FLOAT_EQ(quadRight->GetOpacity(), 0.8f);
  EXPECT_FLOAT_EQ(riderRight->GetOpacity(), 0.7f);

  OpenPartList(garage);
  KelvoGarageListBox* list = PartList(garage);
  ASSERT_EQ(list->GetEntryCount(), 5);
  EXPECT_EQ(FocusName(garage), "ID_BUTTON_FAKE_FOCUS_QUAD") << "the colour button hands the focus to the strip";
  // Clicks step the list for the strip wherever the focus is.
  PressKey(kDown);
  ASSERT_EQ(FocusName(garage), "ID_CONTINUE");
  const int first = list->GetSelectedId();
  // The entry right of the selected one: the list steps on and the camera follows.
  const auto [nx, ny] = middle(list->FindElement("B4", true));
  ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
  size_t sounds = engine::Sound().GetLog().size();
  driver.Click(nx, ny);
  Frames(1);
  // B3 is the centre and holds the selected entry, so B4 beside it holds entry 1 when the list
  // stands at entry 0.
  EXPECT_EQ(list->GetSelectedId(), list->GetEntry(1)->identifier);
  EXPECT_NE(list->GetSelectedId(), first);
  EXPECT_EQ(garage->GetSelectedSlot(), list->GetSelectedId());
  EXPECT_EQ(SoundsSince(sounds, "menu_garage_whoosh_00.wav"), 1);
  StepUntilListRests(garage);
  // Two to the left of the centre: one step back, the list wraps round.
  const auto [fx, fy] = middle(list->FindElement("B1", true));
  ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
  driver.Click(fx, fy);
  Frames(1);
  // B1 lies two places from the centre, yet the click moves the list by one: from entry 1 back to
  // entry 0, and not on to the last.
  EXPECT_EQ(list->GetSelectedId(), first);
  StepUntilListRests(garage);
  // The selected entry itself opens the colour picker for it.
  const auto [cx, cy] = middle(list->FindElement("B3", true));
  ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
  driver.Click(cx, cy);
  StepUntilState(garage, GarageState::Colour);
  EXPECT_EQ(garage->GetSelectedSlot(), first);
}

TEST(KelvoGarageMenuDistance, TheDistanceIsMeasuredFromTheEntrysSlantedLine) {
  struct Case {
    float x, y, expected;
    const char* what;
  };
  // An entry centred at (100, 100), 100 wide and 60 high: its line runs
  // from (85.5, 70) to (114.5, 130).
  const float length = std::hypot(29.0f, 60.0f);
  // The line leans by 29 over a height of 60, so its length is about 66.6. A point 10 to the side
  // is 10 * 60 / 66.6, about 9, away when measured at right angles to it. The line has no ends: a
  // point one full length beyond the entry still has distance 0.
  const Case cases[] = {
      {100.0f, 100.0f, 0.0f, "the centre lies on the line"},
      {85.5f, 70.0f, 0.0f, "so does the line's top end"},
      {114.5f + 29.0f, 130.0f + 60.0f, 0.0f, "and its run beyond the entry"},
      {110.0f, 100.0f, 10.0f * 60.0f / length, "sideways of the centre"},
      {90.0f, 100.0f, 10.0f * 60.0f / length, "either side alike"},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(KelvoGarageMenu::DistanceToLine(c.x, c.y, 100.0f, 100.0f, 100.0f, 60.0f), c.expected, 1e-3f) << c.what;
  }
  // With no size there is no line and no length to divide by, so the plain distance to the point
  // counts: 3 and 4 give 5.
  EXPECT_FLOAT_EQ(KelvoGarageMenu::DistanceToLine(3.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f), 5.0f) << "an entry of no size";
}

// The bundled recording, as a player plays it: into the garage from the hub,
// Up to the strip and its keys, the paint job and the rider stepped by the
// keys, a drag of the camera, the part list stepped from the strip, Enter
// into the picker, back out twice and Enter on the strip to leave.
TEST_F(KelvoGarageInputGameTest, TheBundledRecordingPlaysTheGarageByKeysAndMouse) {
  // All input comes from the recording named on the command line. The test itself presses nothing
  // from here on and only watches.
  ASSERT_NE(BootToMainMenu("-nologos -input=Data/Recordings/GarageKeysAndMouse.rec -play"), nullptr);
  ASSERT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_GARAGE_MENU); }));
  KelvoGarageMenu* garage = Garage();
  ASSERT_NE(garage, nullptr);
  // Sounds and paint job are noted once the garage stands, so what the recording did on the way
  // there is not counted.
  const size_t sounds = engine::Sound().GetLog().size();
  const int paintJob = Data()->m_Vehicles[Data()->FixSelection(false)].paintJob;
  float yaw = 0.0f;
  bool stepped = false, picked = false;
  const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  // Watched frame by frame, because the full yaw input, the move between parts and the picker all
  // pass before the end and can't be seen afterwards. The loop stops at the hub, or after 1200
  // frames if the recording never gets there.
  for (int frame = 0; frame < 1200 && !IsUIScreenVisibleAndIdle(hub); ++frame) {
    Frames(1);
    yaw = std::max(yaw, garage->m_aInput[KelvoGarageMenu::kYaw]);
    stepped = stepped || garage->GetState() == GarageState::PartCameraMove;
    picked = picked || garage->GetState() == GarageState::Colour;
  }
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(hub)) << "Enter on the strip confirms and leaves";
  EXPECT_FLOAT_EQ(yaw, 1.0f) << "the 100-pixel drag gives the full yaw input";
  EXPECT_TRUE(stepped) << "Right on the strip steps the part list";
  EXPECT_TRUE(picked) << "Enter on the strip opens the picker";
  EXPECT_EQ(SoundsSince(sounds, "paint_job_garage.wav"), 1);
  EXPECT_EQ(SoundsSince(sounds, "driver_select_garage.wav"), 1);
  EXPECT_EQ(SoundsSince(sounds, "menu_garage_whoosh_00.wav"), 1);
  EXPECT_NE(Data()->m_Vehicles[Data()->FixSelection(false)].paintJob, paintJob) << "kept on confirm";
}

}  // namespace
}  // namespace kelvo_garage_menu_test
