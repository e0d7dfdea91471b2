// The password question on the booted game: the menu module loads it from
// the bundled layout, a menu screen asks it, the player types through the
// real frame, and the answer reaches the screen once. The UI snapshot and
// the UI trace, read all along, never hold what was typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuPasswordDialog.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIEditBox.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace password_dialog_test {
namespace {

// The tests put a screen that records its answers on the running menu and drive the password
// dialog it opens. SetUp loads a layout naming that screen's class, so the class record has to
// exist by then, and afterwards finds the dialog in the module. Ask opens the dialog and runs
// frames; a test then types, presses keys or hides the dialog, and reads the recorded answers and
// the dialog's own state. A yes or no answer makes the screen hide the dialog, which ends the
// exchange.
constexpr int kEnter = 28, kEsc = 1;
// Goes in with the question and is expected back unchanged in the answer.
constexpr int kConfirmId = 12062;

// A screen that asks for a password and keeps the answers.
class AskingScreen : public UIMainMenuScreen {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  struct SAnswer {
    std::string kind;
    int id = 0;
    std::string password;
    bool remember = false;
  };
  // The password is copied into the record before the hide, because the edit box is expected to be
  // empty once the dialog has closed.
  void OnPasswordDialogYes(int id, const std::string& password, bool remember) override {
    answers.push_back({"yes", id, password, remember});
    HidePasswordDialog(false);
  }
  void OnPasswordDialogNo(int id) override {
    answers.push_back({"no", id, "", false});
    HidePasswordDialog(false);
  }
  // Only records: unlike yes and no, this answer leaves the dialog up.
  void OnPasswordDialogForgot(int id) override { answers.push_back({"forgot", id, "", false}); }
  std::vector<SAnswer> answers;
};
CRTTIObject* CreateAskingScreen() { return new AskingScreen; }
// The static inside the function builds the record on the first call, whichever caller comes
// first. Its name has to match the screen name in SetUp's layout text.
CRTTI* AskingScreen::GetNativeClass() {
  static CRTTI record("PasswordTestAskingScreen", 0x2FF63, nullptr, &UIMainMenuScreen::s_RTTI, nullptr, nullptr,
                      false, false, static_cast<int>(sizeof(AskingScreen)), &CreateAskingScreen);
  return &record;
}
// Nothing reads this constant; its initialiser builds the record at program load, before a test
// asks for the class by name.
[[maybe_unused]] const CRTTI* const kAskingScreenAtLoad = AskingScreen::GetNativeClass();

class MenuPasswordDialogGameTest : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    // The cast gives null if the layout produced another class, and the assertion after it then
    // keeps the test body from running.
    screen_ = dynamic_cast<AskingScreen*>(ShowLayoutScreen(
                  "screen(\"PasswordTestAskingScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\n"
                  "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n"
                  "element(\"UIButton\", \"ID_BACK\") {\n size(200.0, 40.0)\n focus()\n}\n"));
    ASSERT_NE(screen_, nullptr);
    dialog_ = dynamic_cast<MenuPasswordDialog*>(Menu()->GetPasswordDialog());
    ASSERT_NE(dialog_, nullptr) << "the module binds the bundled password layout";
  }
  // Asks and lets the dialog come in.
  void Ask(int flags, const std::string& initial, bool passwordMode, int maxChars = 15) {
    // A failed assertion here leaves Ask before the frames run, but does not end the test that
    // called it.
    ASSERT_EQ(screen_->ShowPasswordDialogEx(kConfirmId, flags, "&DashboardCreateProfile_Password&", initial,
                                            passwordMode, maxChars),
              dialog_);
    ui_.Tick(30);
  }
  // Everything the player and the logs can see.
  static std::string Seen() {
    // The dump shows the UI as it is now, while the log holds entries since its last Clear. A test
    // that clears it first therefore searches everything logged during its own run.
    std::string all = engine::ui::DumpUI();
    for (const std::string& entry : engine::HostCallLog().Entries()) all += entry + "\n";
    return all;
  }
  float Y(const char* name) const { return dialog_->FindElement(name, true)->GetRelativePos().y; }

  AskingScreen* screen_ = nullptr;
  MenuPasswordDialog* dialog_ = nullptr;
  // The driver counts in frames and the lambda passes that count to the fixture, so its ticks are
  // real game frames.
  ui_driver::UIDriver ui_{[this](int frames) { Frames(frames); }};
};

TEST_F(MenuPasswordDialogGameTest, TypedPasswordReachesTheScreenOnceAndIsNeverShown) {
  engine::HostCallLog().Clear();
  Ask(MenuPasswordDialog::kFlagRemember | 1, "", true);
  EXPECT_TRUE(dialog_->IsVisible());
  EXPECT_EQ(dialog_->m_Question, L"Password:");
  EXPECT_EQ(dialog_->GetButtonText(MenuYesNoDialog::kButtonYes), L"OK");
  EXPECT_EQ(FocusName(dialog_), "E_Password");
  // The screen under it takes no keys while it asks.
  EXPECT_FALSE(screen_->IsProcessingKb());

  // The box takes the keys as soon as it has the focus.
  ASSERT_TRUE(dialog_->GetEditBox()->IsEditing()) << engine::ui::DumpUI();
  ui_.Type("Kx7 secret");
  std::string seen = Seen();
  // "Kx7 secret" has ten characters, the space included, hence ten stars.
  EXPECT_NE(seen.find("edit=\"**********\""), std::string::npos) << seen;
  // Enter ends the typing and moves on to OK; OK answers.
  ui_.Key(kEnter);
  EXPECT_EQ(FocusName(dialog_), "ButtonYes");
  ui_.Key(kEnter);
  // The dialog needs frames to go out before it can be checked as hidden.
  ui_.Tick(40);

  ASSERT_EQ(screen_->answers.size(), 1u);
  EXPECT_EQ(screen_->answers[0].kind, "yes");
  EXPECT_EQ(screen_->answers[0].id, kConfirmId);
  EXPECT_EQ(screen_->answers[0].password, "Kx7 secret");
  // The choice was offered but not touched, so it comes back as off.
  EXPECT_FALSE(screen_->answers[0].remember);
  EXPECT_FALSE(dialog_->IsVisible());
  EXPECT_TRUE(dialog_->GetEditBox()->GetEditText().empty());
  EXPECT_EQ(dialog_->m_pOwner, nullptr) << "the dialog goes back to the module";
  EXPECT_TRUE(screen_->IsProcessingKb());
  seen = Seen();
  // The log was not cleared since the start, so this also covers what was written while typing and
  // answering.
  EXPECT_EQ(seen.find("secret"), std::string::npos) << seen;
}

TEST_F(MenuPasswordDialogGameTest, PasswordModeTakesLettersAndDigitsTextModeAnAddress) {
  struct SCase {
    bool passwordMode;
    const char* typed;
    const wchar_t* kept;
  };
  const SCase cases[] = {
      {true, "a@b.c!d-9", L"abcd9"},
      {false, "ann@mail.example", L"ann@mail.example"},
      {false, "a\"b<c>", L"abc"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Ask(1, "", c.passwordMode, 30);
    ui_.Type(c.typed);
    EXPECT_EQ(dialog_->GetEditBox()->GetEditText(), c.kept);
    EXPECT_EQ(dialog_->GetEditBox()->IsPasswordEdit(), c.passwordMode);
    // The first Enter ends the typing and the second presses OK, which closes the dialog so that
    // the next case can ask again.
    ui_.Key(kEnter);
    ui_.Key(kEnter);
    ui_.Tick(40);
  }
  ASSERT_EQ(screen_->answers.size(), 3u);
  EXPECT_EQ(screen_->answers[1].password, "ann@mail.example");
}

TEST_F(MenuPasswordDialogGameTest, WithoutTheRememberChoiceTheButtonsTakeItsRow) {
  Ask(MenuPasswordDialog::kFlagRemember | 1, "", true);
  const float rememberY = Y("S_RememberMyPassword");
  const float buttonsY = Y("ButtonYes");
  EXPECT_TRUE(dialog_->GetRememberOption()->IsVisible());
  // A larger y is further down. The strict comparison matters: if both rows were equal here, the
  // later checks could not show that the buttons moved.
  EXPECT_GT(buttonsY, rememberY);
  EXPECT_EQ(Y("ButtonNo"), buttonsY);
  screen_->HidePasswordDialog(true);

  Ask(1, "", true);
  EXPECT_FALSE(dialog_->GetRememberOption()->IsVisible());
  EXPECT_EQ(Y("ButtonYes"), rememberY);
  EXPECT_EQ(Y("ButtonNo"), rememberY);
  // The forgot-password button never shows, whatever the layout says.
  EXPECT_FALSE(dialog_->FindElement("B_ForgotPassword", true)->IsVisible());
  screen_->HidePasswordDialog(true);

  // Asked again with the choice, the buttons are back where they were.
  Ask(MenuPasswordDialog::kFlagRemember, "", true);
  // Catches a move that is not undone, or one that adds up from one use to the next.
  EXPECT_EQ(Y("ButtonYes"), buttonsY);
}

TEST_F(MenuPasswordDialogGameTest, EscapeFirstEndsTheTypingThenCancels) {
  Ask(1, "", true);
  ui_.Type("abc");
  ui_.Key(kEsc);
  EXPECT_FALSE(dialog_->GetEditBox()->IsEditing());
  EXPECT_TRUE(dialog_->IsVisible());
  EXPECT_TRUE(screen_->answers.empty());
  // Focus lands on No rather than OK, so leaving the box with Escape does not line up a yes.
  EXPECT_EQ(FocusName(dialog_), "ButtonNo");
  ui_.Key(kEsc);
  ui_.Tick(40);
  ASSERT_EQ(screen_->answers.size(), 1u);
  EXPECT_EQ(screen_->answers[0].kind, "no");
  EXPECT_EQ(screen_->answers[0].id, kConfirmId);
  EXPECT_FALSE(dialog_->IsVisible());
  EXPECT_TRUE(dialog_->GetEditBox()->GetEditText().empty()) << "a cancel leaves nothing typed behind";
}

TEST_F(MenuPasswordDialogGameTest, APrefilledPasswordChoosesRememberAndShowsMaskedOnly) {
  engine::HostCallLog().Clear();
  Ask(MenuPasswordDialog::kFlagRemember, "stored9", true);
  // Index 1 is remember on, as the answer below confirms; index 0 is off.
  EXPECT_EQ(dialog_->GetRememberOption()->GetSelectedIndex(), 1);
  EXPECT_EQ(FocusName(dialog_), "ButtonYes") << "nothing left to type";
  std::string seen = Seen();
  EXPECT_EQ(seen.find("stored9"), std::string::npos) << seen;
  // Seven stars for the seven characters of "stored9".
  EXPECT_NE(seen.find("edit=\"*******\""), std::string::npos) << seen;
  // One Enter is enough, since the focus already stands on OK.
  ui_.Key(kEnter);
  ui_.Tick(40);
  ASSERT_EQ(screen_->answers.size(), 1u);
  EXPECT_EQ(screen_->answers[0].password, "stored9");
  EXPECT_TRUE(screen_->answers[0].remember);

  // The next use starts empty, with remember off.
  Ask(MenuPasswordDialog::kFlagRemember, "", true);
  EXPECT_TRUE(dialog_->GetEditBox()->GetEditText().empty());
  EXPECT_EQ(dialog_->GetRememberOption()->GetSelectedIndex(), 0);
  EXPECT_EQ(FocusName(dialog_), "E_Password");
}

TEST_F(MenuPasswordDialogGameTest, HidingUnansweredWipesWhatWasTyped) {
  Ask(1, "", true);
  ui_.Type("halfway");
  // The screen closes the dialog itself, with neither button pressed, so no answer may be
  // recorded.
  screen_->HidePasswordDialog(false);
  ui_.Tick(40);
  EXPECT_TRUE(screen_->answers.empty());
  EXPECT_FALSE(dialog_->IsVisible());
  EXPECT_TRUE(dialog_->GetEditBox()->GetEditText().empty());
  EXPECT_EQ(Seen().find("halfway"), std::string::npos);
}

}  // namespace
}  // namespace password_dialog_test
