// The menu module on the booted game: created by its registered class name,
// it registers and loads its dialogs from the bundled layouts; a menu screen
// of a layout in the run's data borrows them, asks its questions and hears
// the answers given by keys through the game's frames; the pool, the
// stacking by priority, the re-showing of dialogs of hidden screens and the
// menus' own texts.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Input/GameInputsConverter.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuDialogLinks.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuServerInfoDialog.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/games/RoriRUR/Game/Menu/MenuSharedState.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace menu_test {
namespace {

// Both codes go to UIDriver::Key, which feeds them through the game's frames, so an answer seen in
// a test has travelled the whole input path.
constexpr int kEnter = 28, kEscape = 1;

// A menu screen that writes down the answers it hears.
class TestAskingScreen : public UIMenuScreen {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  // The base class handles the answer first and the note is added after it, so recording does not
  // replace the screen's normal handling. An answer to question 41 is stored as "yes 41".
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override {
    UIMenuScreen::OnYesNoDialogYes(typeCode, dialog);
    answers.push_back("yes " + std::to_string(typeCode));
  }
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override {
    UIMenuScreen::OnYesNoDialogNo(typeCode, dialog);
    answers.push_back("no " + std::to_string(typeCode));
  }
  void OnYesNoDialogCancel(int typeCode, MenuYesNoDialog* dialog) override {
    UIMenuScreen::OnYesNoDialogCancel(typeCode, dialog);
    answers.push_back("cancel " + std::to_string(typeCode));
  }
  // Answers stand in order of arrival, and the tests compare the whole vector, so a second answer
  // to one press fails as surely as a missing one. A test that asks several questions clears it
  // before the next.
  std::vector<std::string> answers;
};
CRTTIObject* CreateTestAskingScreen() { return new TestAskingScreen; }
// The record is a function-local static: it is built on the first call, and later calls return the
// same address, which GetRTTI relies on. It carries the parent's record, the object size and the
// creator function, so the class can be made without naming its C++ type.
CRTTI* TestAskingScreen::GetNativeClass() {
  static CRTTI record("TestAskingScreen", 0x2FF34, nullptr, &UIMenuScreen::s_RTTI, nullptr, nullptr, false, false,
                      static_cast<int>(sizeof(TestAskingScreen)), &CreateTestAskingScreen);
  return &record;
}
// Initialising this constant calls GetNativeClass while the program loads. Nothing else here would
// build the record before a layout names the class, since the other caller, GetRTTI, needs an
// instance first.
[[maybe_unused]] const CRTTI* const kAskingAtLoad = TestAskingScreen::GetNativeClass();

// A progress dialog of the kind its own subsystem will bring.
class TestProgressDialog : public MenuYesNoDialog, public IMenuProgressDialog {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  // Writes each call as one line in parameter order. std::to_string gives floats six decimals, so
  // type 37 with 1, 10, 0.4 and 0 becomes "37 &PleaseWait& 1.000000 10.000000 0.400000 0.000000".
  // The text key is appended as a C string and must not be null.
  void SetupProgress(int typeCode, const char* textKey, float checkPeriod, float timeOut, float updatePeriod,
                     float checkDelay) override {
    setups.push_back(std::to_string(typeCode) + " " + textKey + " " + std::to_string(checkPeriod) + " " +
                     std::to_string(timeOut) + " " + std::to_string(updatePeriod) + " " + std::to_string(checkDelay));
  }
  void DisableCancel() override { ++cancelDisabled; }
  std::vector<std::string> setups;
  int cancelDisabled = 0;
};
CRTTIObject* CreateTestProgressDialog() { return new TestProgressDialog; }
CRTTI* TestProgressDialog::GetNativeClass() {
  // The record names MenuYesNoDialog as its parent and says nothing of IMenuProgressDialog; that
  // side of the class exists only through C++ inheritance. The id differs from the asking
  // screen's, so each test class has its own.
  static CRTTI record("TestProgressDialog", 0x2FF35, nullptr, &MenuYesNoDialog::s_RTTI, nullptr, nullptr, false,
                      false, static_cast<int>(sizeof(TestProgressDialog)), &CreateTestProgressDialog);
  return &record;
}
[[maybe_unused]] const CRTTI* const kProgressAtLoad = TestProgressDialog::GetNativeClass();

// The screen line must match the name in the class record above. The single button "Ask" gives the
// screen a focused control and serves one test as the sender of hand-made messages.
constexpr const char* kAskingLayout =
    "screen(\"TestAskingScreen\")\n"
    "element(\"UIButton\", \"Ask\") {\n pos(100.0, 100.0)\n size(200.0, 40.0)\n focus()\n}\n";

// Boots a race, then adds a menu module by hand and drives it through a UIDriver. Each test calls
// Boot first, since menu, askingId and ui are unset until then. The fixture does not delete the
// module itself; a test that deletes it must set menu to null.
class MenuModuleGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    menu_test::ResetMenuSharedState();
  }
  void TearDown() override {
    // The driver's callback captures this fixture and runs its frames, so the driver goes first,
    // while the game underneath still stands. The shared menu state is reset here as well as in
    // SetUp, so neither an earlier nor a later test shares it.
    ui.reset();
    menu_test::ResetMenuSharedState();
    OvalRaceFixture::TearDown();
  }
  // The Oval booted, then the menu module made by its registered name and
  // its UI built, with the asking screen shown.
  MenuModule* Boot() {
    // The layout is queued before the boot, and it must be there by the time the screen is
    // registered below. A test that replaces a bundled layout has to add its own entry before
    // calling Boot for the same reason.
    ownDataFiles.emplace_back("Data/menu/scr/TestAsking.xui", kAskingLayout);
    if (!BootOval(1, 1)) return nullptr;
    RunThroughIntroFilm();
    // Each failing step returns null instead of asserting, because a fatal gtest assertion cannot
    // be used in a function that returns a value. Callers check the result with ASSERT_NE.
    CRTTI* record = FindGameClass("MenuModule");
    if (!record) return nullptr;
    menu = dynamic_cast<MenuModule*>(engine::ObjectManager().CreateObject(record, nullptr));
    if (!menu) return nullptr;
    RegisterUINamedFrames(menu);
    menu->InitUI();
    // The dialogs are loaded before the screens are bound, and both happen before the asking
    // screen is registered and shown, so a test can ask a question as soon as Boot returns.
    menu->LoadDialogScreens();
    menu->BindUIScreens();
    askingId = menu->RegisterUIScreen("data\\menu\\scr\\TestAsking.xui", 1, 0, "", -1);
    menu->Activate(true);
    menu->ShowUIScreen(askingId, nullptr);
    // The driver advances time by calling the fixture's Frames, so keys, animations and the
    // module's updates all move on the same game frames.
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    ui->Tick();
    return menu;
  }
  // Looks the screen up by id on each call instead of keeping a pointer, because a test may unload
  // the screen and show it again. Gives null when the screen is absent or of another class; menu
  // itself must be set.
  TestAskingScreen* Asking() const { return dynamic_cast<TestAskingScreen*>(menu->GetUIScreen(askingId)); }
  // A missing button or label gives "?", so a broken layout shows up as a failed comparison and
  // not as a null access. The dialog must not be null. The casts are there because the lookups are
  // called on non-const objects.
  static std::wstring Text(const IUIElement* dialog, const char* name) {
    auto* button = dynamic_cast<const UIButton*>(const_cast<IUIElement*>(dialog)->FindElement(name));
    IUIText* label = button ? const_cast<UIButton*>(button)->FindTextPresenter(0, true) : nullptr;
    return label ? label->GetShownText() : L"?";
  }

  MenuModule* menu = nullptr;
  int askingId = -1;
  std::unique_ptr<ui_driver::UIDriver> ui;
};

TEST_F(MenuModuleGameTest, TheGameMakesTheModuleByItsNameAndItLoadsItsDialogsFromTheBundledLayouts) {
  ASSERT_NE(Boot(), nullptr);
  EXPECT_EQ(menu->GetUIOrder(), 10);
  EXPECT_STREQ(menu->GetName(), "MenuModule");
  const MenuModuleScreenIds& ids = g_MenuModuleScreenIds;
  EXPECT_GE(ids.cursor, 0) << "a machine with a mouse shows the menus' cursor";
  ASSERT_NE(menu->GetUIScreen(ids.cursor), nullptr);
  EXPECT_EQ(menu->GetUIScreen(ids.cursor)->GetLayer(), INT_MAX);
  for (int entry = 0; entry < 5; ++entry) {
    SCOPED_TRACE(entry);
    MenuYesNoDialog* dialog = menu->GetYesNoDialog(entry);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetScreenId(), ids.dialogs[entry]);
    // Entries 0 to 3 share layer INT_MAX - 1 and entry 4 lies one below them at INT_MAX - 2. The
    // cursor at INT_MAX therefore stays above all five.
    EXPECT_EQ(dialog->GetLayer(), entry == 4 ? INT_MAX - 2 : INT_MAX - 1);
    EXPECT_EQ(dialog->m_pOwner, nullptr);
    EXPECT_FALSE(dialog->IsVisible());
  }
  EXPECT_NE(menu->GetYesNoDialog(0), menu->GetYesNoDialog(1)) << "one layout, four dialogs";
  // The bundled layouts build the progress and server dialogs' own classes,
  // which the module binds; it registers no password layout at all.
  EXPECT_GE(ids.progress, 0);
  ASSERT_NE(menu->GetProgressDialog(), nullptr);
  EXPECT_STREQ(menu->GetProgressDialog()->GetRTTI()->GetClassNameA(), "MenuProgressDialog");
  EXPECT_EQ(ids.password, -1);
  EXPECT_EQ(menu->GetPasswordDialog(), nullptr);
  ASSERT_NE(menu->GetServerInfoDialog(), nullptr);
  // The bundled layout names the race game's dialog, a server dialog too.
  EXPECT_NE(dynamic_cast<MenuServerInfoDialog*>(menu->GetServerInfoDialog()), nullptr);
  EXPECT_EQ(Asking()->ShowProgressDialog(37, "&PleaseWait&"), menu->GetProgressDialog());
  EXPECT_TRUE(Asking()->HasModalDialog());
  Asking()->HideProgressDialog(true);
  EXPECT_FALSE(Asking()->HasModalDialog());
}

TEST_F(MenuModuleGameTest, ATwoButtonQuestionIsAnsweredByTheKeysThroughTheFrame) {
  ASSERT_NE(Boot(), nullptr);
  TestAskingScreen* asking = Asking();
  ASSERT_NE(asking, nullptr);
  // The first argument is the type code that comes back with the answer, so 41 here is what makes
  // the expected entry "no 41".
  MenuYesNoDialog* dialog = asking->ShowYesNoDialog(41, MenuYesNoDialogInfo::kTwoButtons, "", "Restart the race?");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->m_pOwner, asking);
  EXPECT_TRUE(asking->HasModalDialog());
  EXPECT_EQ(Text(dialog, "ButtonYes"), L"Yes");
  EXPECT_EQ(Text(dialog, "ButtonNo"), L"No");
  EXPECT_FALSE(dialog->FindElement("ButtonOk")->IsVisible());
  // Half a second lets the dialog finish coming in. A press during the transition is not taken as
  // an answer, so a key sent without this wait would be lost.
  ui->Advance(0.5);
  EXPECT_EQ(ui->FocusPath(), dialog->GetName() + std::string("/DialogWindow/ButtonNo"));
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class MenuYesNoDialog"), std::string::npos) << dump;
  // The dump shows the button set as its number: two buttons are 1, as in the table further down.
  // The owner is given by its screen id.
  EXPECT_NE(dump.find("state=\"Shown type 41 buttons 1 owner " + std::to_string(askingId)), std::string::npos) << dump;
  EXPECT_NE(dump.find("text=\"Warning\""), std::string::npos);

  // One Enter on the focused "No" answers no, once.
  ui->Key(kEnter);
  // The dialog also needs time to go out; only after that are its visibility, its owner and the
  // screen's modal state checked.
  ui->Advance(0.8);
  EXPECT_EQ(asking->answers, (std::vector<std::string>{"no 41"}));
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_EQ(dialog->m_pOwner, nullptr) << "back in the pool";
  EXPECT_FALSE(asking->HasModalDialog());

  // Escape answers no for two buttons, cancel for three, OK for one.
  const struct {
    int buttons;
    // The first column is the button set's number, not a count of buttons: 0 is one button, 1 is
    // two and 2 is three. OK has no callback of its own and is heard as a yes, hence "yes 42" for
    // set 0.
    const char* answer;
  } sets[] = {{1, "no 42"}, {2, "cancel 42"}, {0, "yes 42"}};
  for (const auto& set : sets) {
    SCOPED_TRACE(set.buttons);
    asking->answers.clear();
    ASSERT_NE(asking->ShowYesNoDialog(42, set.buttons, "", "Leave?"), nullptr);
    ui->Advance(0.5);
    ui->Key(kEscape);
    ui->Advance(0.8);
    EXPECT_EQ(asking->answers, (std::vector<std::string>{set.answer}));
  }
  // The pad's back answers no; the escape after it finds no owner to tell.
  asking->answers.clear();
  ASSERT_NE(asking->ShowYesNoDialog(44, MenuYesNoDialogInfo::kTwoButtons, "", "Back?"), nullptr);
  ui->Advance(0.5);
  ui->Pad(0xF01);
  ui->Advance(0.8);
  EXPECT_EQ(asking->answers, (std::vector<std::string>{"no 44"}));
  // Enter on "Yes" when the screen asks for the focus there.
  asking->answers.clear();
  // The seventh argument names the control that gets the focus. It overrides the default on
  // "ButtonNo", so the same Enter that answered no above now answers yes.
  ASSERT_NE(asking->ShowYesNoDialog(43, MenuYesNoDialogInfo::kTwoButtons, "", "Go?", "", "", "ButtonYes"), nullptr);
  ui->Advance(0.5);
  ui->Key(kEnter);
  ui->Advance(0.8);
  EXPECT_EQ(asking->answers, (std::vector<std::string>{"yes 43"}));
}

// The module makes the menus' pad converter by its class name; switched on,
// the pad reaches the dialogs as the converter's keys, each press once.
TEST_F(MenuModuleGameTest, ThePadConverterTheModuleMakesAnswersADialogOncePerPress) {
  ASSERT_NE(Boot(), nullptr);
  auto* converter = dynamic_cast<GameInputsConverter*>(menu->GetInputsConverter());
  ASSERT_NE(converter, nullptr);
  EXPECT_EQ(GameInputsConverter::GetMenuConverter(), converter);
  EXPECT_FALSE(converter->IsEnabled());
  // The converter starts switched off, so the earlier pad test runs without it. From here on the
  // same pad press must still give exactly one "no 44".
  converter->SetEnabled(true);
  TestAskingScreen* asking = Asking();
  ASSERT_NE(asking, nullptr);
  MenuYesNoDialog* dialog = asking->ShowYesNoDialog(44, MenuYesNoDialogInfo::kTwoButtons, "", "Back?");
  ASSERT_NE(dialog, nullptr);
  ui->Advance(0.5);
  ui->Pad(0xF01);
  ui->Advance(0.8);
  EXPECT_EQ(asking->answers, (std::vector<std::string>{"no 44"}));
  // The stick pushed left moves the dialog's focus as the D-pad would.
  asking->answers.clear();
  ASSERT_NE(asking->ShowYesNoDialog(45, MenuYesNoDialogInfo::kTwoButtons, "", "Go?"), nullptr);
  ui->Advance(0.5);
  const std::string before = ui->FocusPath();
  engine::Devices().InjectJoyAxis(0, 0, -1.0f);
  ui->Advance(0.1);
  // The axis is put back to the centre so that the stick does not stay pushed while the pad button
  // is pressed next.
  engine::Devices().InjectJoyAxis(0, 0, 0.0f);
  ui->Advance(0.1);
  EXPECT_NE(ui->FocusPath(), before);
  ui->Pad(0xF00);
  ui->Advance(0.8);
  // The yes shows where the focus went: from the default "No" one step left to "Yes".
  EXPECT_EQ(asking->answers, (std::vector<std::string>{"yes 45"}));
  // Deleting the module must also clear the static converter pointer and switch the devices' key
  // conversion off, or both would outlive their owner. The fixture's pointer is set to null
  // because the object is gone.
  engine::ObjectManager().DeleteObject(menu);
  menu = nullptr;
  EXPECT_EQ(GameInputsConverter::GetMenuConverter(), nullptr);
  EXPECT_FALSE(engine::Devices().ArePadKeysConverted());
}

TEST_F(MenuModuleGameTest, TheDefaultTextsAndFocusFollowTheButtonSetAndTheScreensWidth) {
  ASSERT_NE(Boot(), nullptr);
  TestAskingScreen* asking = Asking();
  MenuYesNoDialog* one = asking->ShowYesNoDialog(27, MenuYesNoDialogInfo::kOneButton, "", "Saved.");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(Text(one, "ButtonOk"), L"OK");
  EXPECT_TRUE(one->FindElement("ButtonOk")->IsVisible());
  EXPECT_FALSE(one->FindElement("ButtonYes")->IsVisible());
  EXPECT_TRUE(dynamic_cast<UIButton*>(one->FindElement("ButtonOk"))->IsFocus());
  auto* title = dynamic_cast<IUIText*>(one->FindElement("T_TextTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetShownText(), L"Information");
  // Closes the question so that its dialog is free again before the next one is asked.
  asking->CloseAllYesNoDialogs(true);

  // The two widths stand on either side of the limit: 800 still counts as low and shows
  // T_TextMain_2, while 801 is high and shows T_TextMain. The size is set before the dialog is
  // asked for, since the layout is chosen for the width at that time.
  for (const int width : {800, 801}) {
    SCOPED_TRACE(width);
    engine::SetScreenSizeDirect(width, 600);
    MenuYesNoDialog* dialog = asking->ShowYesNoDialog(27, MenuYesNoDialogInfo::kTwoButtons, "", "Sure?");
    ASSERT_NE(dialog, nullptr);
    const bool low = width == 800;
    EXPECT_EQ(dialog->FindElement("T_TextMain_2")->IsVisible(), low);
    EXPECT_EQ(dialog->FindElement("T_TextMain")->IsVisible(), !low);
    const char* frame = low ? "Low_Resolution" : "High_Resolution";
    // The window's animation time must equal the time of the named frame, which proves that the
    // window stands at the frame for this resolution.
    EXPECT_EQ(dialog->FindElement("DialogWindow")->GetAnimationTime(),
              dialog->FindElement("DialogWindow")->GetNamedFrameTime(dialog->GetNFIdByName(frame)));
    asking->CloseAllYesNoDialogs(true);
  }
  // The screen size is engine state and not part of the fixture, so the test sets it to 1280 by
  // 720 again itself.
  engine::SetScreenSizeDirect(1280, 720);
}

TEST_F(MenuModuleGameTest, FourDialogsAtATimeTheAwardApartAndTheSmallestPriorityOnTop) {
  ASSERT_NE(Boot(), nullptr);
  TestAskingScreen* asking = Asking();
  std::vector<MenuYesNoDialog*> open;
  // The dialogs land in open in this order: open[0] has priority 5, open[1] has 1 and open[2] has
  // 3. From top to bottom the expected order is open[1], open[2], open[0].
  for (const int priority : {5, 1, 3}) {
    open.push_back(asking->ShowYesNoDialogWithPriority(27, 0, priority, "", "?"));
    ASSERT_NE(open.back(), nullptr);
  }
  open.push_back(asking->ShowYesNoDialog(27, 0, "", "?"));
  ASSERT_NE(open.back(), nullptr);
  EXPECT_EQ(asking->ShowYesNoDialog(27, 0, "", "?"), nullptr) << "a fifth finds every dialog held";
  // The last argument asks for the award dialog. It is entry 4, kept apart from the other four, so
  // it can be had even while they are all taken.
  MenuYesNoDialog* award = asking->ShowYesNoDialog(27, 0, "", "!", "", "", "", "", true);
  EXPECT_EQ(award, menu->GetYesNoDialog(4));
  // The order is checked after a frame, not straight after the calls; a requested reorder below is
  // given its frame in the same way.
  ui->Tick();
  // The dialog moved on top last is the one of the smallest priority.
  EXPECT_GT(open[1]->GetShowOrder(), open[2]->GetShowOrder());
  EXPECT_GT(open[2]->GetShowOrder(), open[0]->GetShowOrder());

  // A hidden owner's dialogs keep their place.
  const uint64_t before = open[1]->GetShowOrder();
  // The qualified call goes straight to IUIElement's version and bypasses any override, so the
  // screen is marked hidden without the module's own HideUIScreen path, which would sort its
  // dialogs out.
  asking->IUIElement::SetVisible(false);
  menu->RequestYesNoDialogReorder();
  ui->Tick();
  EXPECT_EQ(open[1]->GetShowOrder(), before);
}

TEST_F(MenuModuleGameTest, AHiddenScreensDialogsCloseOrWaitForItByTheirShowMode) {
  ASSERT_NE(Boot(), nullptr);
  TestAskingScreen* asking = Asking();
  MenuYesNoDialog* again = asking->ShowYesNoDialog(33, MenuYesNoDialogInfo::kTwoButtons, "", "Again?");
  MenuYesNoDialog* gone = asking->ShowYesNoDialog(34, MenuYesNoDialogInfo::kTwoButtons, "", "Gone?");
  ASSERT_NE(again, nullptr);
  ASSERT_NE(gone, nullptr);
  again->m_nShowMode = MenuYesNoDialogInfo::kShowAgain;
  gone->m_nShowMode = MenuYesNoDialogInfo::kCloseWithOwner;
  menu->HideUIScreen(askingId);
  // Another menu screen is shown: the module sorts the hidden screen's dialogs out.
  const int other = menu->RegisterUIScreen("data\\menu\\scr\\TestAsking.xui", 1, 0, "", -1);
  menu->ShowUIScreen(other, nullptr);
  EXPECT_FALSE(again->IsVisible());
  EXPECT_FALSE(gone->IsVisible());
  // Only question 33, marked kShowAgain, waits with its screen; question 34 is closed for good.
  // The list of open dialogs is empty because a waiting question no longer counts as open.
  EXPECT_EQ(asking->GetPendingDialogCount(), 1u);
  EXPECT_TRUE(asking->GetYesNoDialogs().empty());

  menu->ShowUIScreen(askingId, nullptr);
  EXPECT_EQ(asking->GetPendingDialogCount(), 0u);
  ASSERT_EQ(asking->GetYesNoDialogs().size(), 1u);
  // The returned question is recognised by its type and text and not by comparing it with again,
  // so any dialog of the pool may carry it.
  const MenuYesNoDialog* shown = asking->GetYesNoDialogs().front();
  EXPECT_EQ(shown->m_nType, 33);
  EXPECT_EQ(shown->m_Question, L"Again?");
  EXPECT_TRUE(shown->IsVisible());
}

TEST_F(MenuModuleGameTest, AScreenThatGoesHandsItsDialogsToTheFallbackAndPressesInTransitionGoToTheBase) {
  ASSERT_NE(Boot(), nullptr);
  TestAskingScreen* asking = Asking();
  // Without a fallback screen the dialogs close with the screen.
  MenuYesNoDialog* dialog = asking->ShowYesNoDialog(27, 1, "", "?");
  ASSERT_NE(dialog, nullptr);
  menu->UnloadUIScreen(askingId);
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_EQ(dialog->m_pOwner, nullptr);

  // A press while the dialog comes in is no answer: the screen base has it.
  menu->ShowUIScreen(askingId, nullptr);
  // The screen was unloaded and shown again, so the old pointer must not be used any more and is
  // fetched anew by id.
  asking = Asking();
  ASSERT_NE(asking, nullptr);
  dialog = asking->ShowYesNoDialog(27, 1, "", "?");
  ASSERT_NE(dialog, nullptr);
  // No time is advanced after the question is asked, so the dialog is still coming in. The message
  // is handed to it directly, because waiting for a frame could end the transition.
  ASSERT_TRUE(dialog->IsInTransition());
  EUIMessage::SUIMessage early{1, dialog->FindElement("ButtonNo")->GetID(), 2};
  EXPECT_TRUE(dialog->ProcessMessage(&early));
  EXPECT_TRUE(asking->answers.empty());
  EXPECT_TRUE(dialog->IsVisible());
  asking->CloseAllYesNoDialogs(true);

  // An edit box's code from a button is swallowed without effect.
  IUIElement* ask = asking->FindElement("Ask");
  EUIMessage::SUIMessage closed{4103, ask->GetID(), 1};
  // True means that the message counts as handled, even though nothing happens.
  EXPECT_TRUE(asking->ProcessMessage(&closed));
  // A hidden screen swallows every message.
  asking->IUIElement::SetVisible(false);
  EUIMessage::SUIMessage pressed{1, ask->GetID(), 2};
  EXPECT_TRUE(asking->ProcessMessage(&pressed));
}

TEST_F(MenuModuleGameTest, TheProgressDialogIsOneAtATimeAndItsOwnersInputWaitsForIt) {
  // This layout takes the place of the progress dialog's own at the same path, so the module
  // builds the recording class. It must be added before Boot, which loads the dialogs.
  ownDataFiles.emplace_back("Data/menu/scr/MenuProgressDialogGame.xui",
                            "screen(\"TestProgressDialog\")\nelement(\"UIButton\", \"ButtonCancel\") { }\n");
  ASSERT_NE(Boot(), nullptr);
  auto* progress = dynamic_cast<TestProgressDialog*>(menu->GetProgressDialog());
  ASSERT_NE(progress, nullptr);
  TestAskingScreen* asking = Asking();
  EXPECT_EQ(asking->ShowProgressDialog(37, "&PleaseWait&"), progress);
  EXPECT_TRUE(asking->IsProgressDialogShown());
  EXPECT_FALSE(asking->IsProcessingKb());
  EXPECT_EQ(progress->m_pOwner, asking);
  // The second request comes while the first is still up. It reuses the one dialog and sets it up
  // again: the 5.0 arrives as the time-out, where the first call had the default 10.
  asking->ShowProgressDialogWithTimes(38, "&PleaseWait&", 0.0f, 5.0f);
  EXPECT_EQ(progress->setups,
            (std::vector<std::string>{"37 &PleaseWait& 1.000000 10.000000 0.400000 0.000000",
                                      "38 &PleaseWait& 1.000000 5.000000 0.400000 0.000000"}));
  asking->DisableProgressDialogCancel();
  EXPECT_EQ(progress->cancelDisabled, 1);
  // A time-out for the running type 38 ends the wait: the dialog loses its owner and the screen
  // takes keyboard input again.
  asking->OnProgressDialogTimeOut(38);
  EXPECT_FALSE(asking->IsProgressDialogShown());
  EXPECT_TRUE(asking->IsProcessingKb());
  EXPECT_EQ(progress->m_pOwner, nullptr);
}

TEST_F(MenuModuleGameTest, TheMenusTextsAreSetOnceAndTheRatingNoticesFollowTheRegion) {
  ASSERT_NE(Boot(), nullptr);
  auto* tools = dynamic_cast<CTools*>(g_pTools);
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->GetTextEntryFlag("[Button_Select]"), 0);
  EXPECT_EQ(tools->GetTextEntryFlag("MenuSaveLoad_DeveloperSaves_Title"), 1);
  EXPECT_EQ(std::wstring(g_pTools->TranslateText("&MenuSaveLoad_DeveloperSaves_Title&").c_str()), L"Developer Saves");
  for (const char* region : {"", "us", "de"}) {
    SCOPED_TRACE(region);
    // The notice is written anew in each pass, since the "de" pass blanks it. ResetMenuTexts is
    // needed too, because SetupMenuTexts does its work only once until it is reset.
    tools->SetTextEntry("ESRB_Notice", L"Rated", 1);
    tools->SetRegionCode(region);
    MenuModule::ResetMenuTexts();
    MenuModule::SetupMenuTexts();
    const std::wstring notice(g_pTools->TranslateText("&ESRB_Notice&").c_str());
    EXPECT_EQ(notice, std::string(region) == "de" ? L"" : L"Rated");
  }
  // A second call changes nothing.
  tools->SetTextEntry("MenuSaveLoad_DeveloperSaves_Title", L"Mine", 1);
  MenuModule::SetupMenuTexts();
  EXPECT_EQ(std::wstring(g_pTools->TranslateText("&MenuSaveLoad_DeveloperSaves_Title&").c_str()), L"Mine");
  tools->SetRegionCode("");
}

TEST_F(MenuModuleGameTest, ACountdownShowsItsFirstNumberAndEndsItsSecondsLaterAtTheFramesEnd) {
  ASSERT_NE(Boot(), nullptr);
  TestAskingScreen* asking = Asking();
  MenuYesNoDialog* dialog = asking->ShowYesNoDialog(92, MenuYesNoDialogInfo::kOneButton, "", "Joining in ");
  ASSERT_NE(dialog, nullptr);
  // The count starts at 10 and is added to the question's text at once, before any frame has run.
  dialog->StartCountdown(10, CRTTIVoidFunctor(), true);
  auto* main = dynamic_cast<IUIText*>(dialog->FindElement("T_TextMain"));
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetShownText(), L"\nJoining in 10");
  // After 9.5 seconds nine whole seconds have passed, so 10 - 9 = 1 is left; one more second makes
  // 10.5 and the count is 0. The half second keeps both checks away from the moment the number
  // changes.
  Seconds(9.5);
  EXPECT_EQ(dialog->GetCountdown(), 1);
  EXPECT_TRUE(dialog->IsVisible());
  Seconds(1.0);
  EXPECT_EQ(dialog->GetCountdown(), 0);
  EXPECT_TRUE(asking->GetYesNoDialogs().empty()) << "the owner closed its dialogs";
}

}  // namespace
}  // namespace menu_test
