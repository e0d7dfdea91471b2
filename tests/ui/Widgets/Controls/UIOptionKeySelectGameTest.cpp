// The key-binding rows on the booted game: a layout of the fade screen holds
// two rows; the screen stands for the controls screen, storing each new
// binding in the game's input settings and taking the key from the other
// action, and the player's keys and clicks reach the rows through the
// engine's input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Widgets/Controls/UIOptionKeySelect.h"

namespace widget_test {
namespace key_select_test {

// Boots a screen with two key rows, feeds it keys and clicks through the UI driver, and checks
// that the row text, the input settings and the messages sent to the screen agree. BootRows seeds
// the settings first and then hands each row the same binding object the settings hold. When a row
// takes a key it calls the screen's AssignBinding, which frees the key from the other action
// before storing it. The last test boots a plain screen instead, so the row has no owner and keeps
// its binding itself.
constexpr int kEsc = 1, kEnter = 28, kKeyF = 33, kKeyG = 34, kKeyQ = 16;

InputSettings* Bindings() { return g_pSettings ? g_pSettings->GetInputSettings() : nullptr; }

InputSetting* Key(int code) {
  auto* binding = new InputSettingDigital;
  binding->m_Device = InputDevices::kKeyboard;
  binding->m_Code = code;
  return binding;
}

// The controls screen's rule for a new binding, over the screen's rows.
class KeyOwnerScreen : public WidgetTestScreen, public IKeyBindingOwner {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  // Example: when action 0 receives F while action 1 holds it, the loop empties action 1 in the
  // settings and in its row, then action 0 is stored. A null binding or a negative code, as
  // ClearBinding leaves, skips the search, so two cleared actions never count as sharing a key.
  void AssignBinding(int action, InputSetting* binding) override {
    assigned.push_back(action);
    InputSettings* settings = Bindings();
    if (binding && binding->GetCode() >= 0) {
      for (int other = 0; other < settings->GetBindingCount(); ++other) {
        const InputSetting* held = settings->GetBinding(other);
        // The device must match as well as the code, since the same number on another device is a
        // different input. The action itself is skipped, so pressing the key it already has does
        // not empty it.
        if (other == action || !held || held->m_Device != binding->m_Device || held->GetCode() != binding->GetCode()) {
          continue;
        }
        settings->SetBinding(other, nullptr);
        for (const char* row : {"Row0", "Row1"}) {
          // The row is found by name but matched by its action index; a name that is missing or
          // belongs to another type gives null and is passed over.
          auto* control = dynamic_cast<UIOptionKeySelect*>(FindElement(row));
          if (control && control->GetActionIndex() == other) control->SetBinding(other, nullptr);
        }
      }
    }
    // The very object passed in is stored, not a copy: the first test compares the row's pointer
    // with the one in the settings.
    settings->SetBinding(action, binding);
  }
  std::vector<int> assigned;
};
CRTTIObject* CreateKeyOwnerScreen() { return new KeyOwnerScreen; }
// The record is a local static, built on the first call, so every caller gets the same address.
CRTTI* KeyOwnerScreen::GetNativeClass() {
  static CRTTI record("KeyOwnerTestScreen", 0x1F121, nullptr, WidgetTestScreen::GetNativeClass(), nullptr, nullptr,
                      false, false, static_cast<int>(sizeof(KeyOwnerScreen)), &CreateKeyOwnerScreen);
  return &record;
}
// Runs GetNativeClass during static initialisation, so the record exists before a test boots a
// layout that asks for KeyOwnerTestScreen by name.
[[maybe_unused]] const CRTTI* const kOwnerScreenAtLoad = KeyOwnerScreen::GetNativeClass();

// The two stop frames give each look its own animation time, 0 for focused and 30 for editing,
// which lets a test tell them apart. Key must stay the second text, because Shown reads presenter
// 1.
std::string RowLayout(const char* name, float y) {
  return std::string("element(\"UIOptionKeySelect\", \"") + name + "\") {\n pos(100.0, " + std::to_string(y) +
         ")\n size(400.0, 40.0)\n stopframe(\"Focus\", 0.0)\n stopframe(\"FocusEditing\", 30.0)\n element(\"IUIText\", \"Action\") {\n }\n"
         " element(\"IUIText\", \"Key\") {\n }\n}\n";
}

class UIOptionKeySelectGameTest : public WidgetGameFixture {
 protected:
  // Two rows filled from the settings, as the controls screen fills its list.
  KeyOwnerScreen* BootRows() {
    auto* screen = dynamic_cast<KeyOwnerScreen*>(Boot(RowLayout("Row0", 100.0f) + RowLayout("Row1", 200.0f), "KeyOwnerTestScreen"));
    // A null return stops the test at its ASSERT_NE, before a missing screen or settings object is
    // used.
    if (!screen || !Bindings() || Bindings()->GetBindingCount() < 2) return nullptr;
    Bindings()->SetBinding(0, Key(kKeyQ));
    Bindings()->SetBinding(1, Key(kKeyF));
    for (int action : {0, 1}) {
      // The settings hand out a const pointer while the row takes a mutable one, hence the cast;
      // both then refer to one object.
      Row(action)->SetBinding(action, const_cast<InputSetting*>(Bindings()->GetBinding(action)));
    }
    return screen;
  }
  UIOptionKeySelect* Row(int action) const {
    return Widget<UIOptionKeySelect>(action == 0 ? "Row0" : "Row1");
  }
  static std::wstring Shown(UIOptionKeySelect* row) { return row->FindTextPresenter(1)->GetShownText(); }
};

TEST_F(UIOptionKeySelectGameTest, EscapeKeepsTheOldKeyAndANewKeyMovesOverFromTheOtherRow) {
  KeyOwnerScreen* screen = BootRows();
  ASSERT_NE(screen, nullptr);
  UIOptionKeySelect* row = Row(0);
  EXPECT_EQ(Shown(row), L"Q");
  EXPECT_EQ(Shown(Row(1)), L"F");
  EXPECT_EQ(row->GetElementType(), 4);
  EXPECT_EQ(row->GetOwner(), screen);

  ASSERT_TRUE(row->SetFocus(true));
  ui->Key(kEnter);
  ASSERT_TRUE(row->IsCapturing());
  EXPECT_DOUBLE_EQ(row->GetAnimationTime(), 30.0) << "a capturing row shows its editing look";
  // A capture holds the keyboard and the pad together, and Escape has to give both up.
  EXPECT_EQ(engine::ui::GetCaptureControl(engine::ui::kCaptureKeyboard), row);
  EXPECT_EQ(engine::ui::GetCaptureControl(engine::ui::kCaptureJoy), row);
  EXPECT_NE(engine::ui::DumpUI().find("UIOptionKeySelect \"Row0\""), std::string::npos);
  ui->Key(kEsc);
  EXPECT_FALSE(row->IsCapturing());
  EXPECT_EQ(engine::ui::GetCaptureControl(), nullptr);
  EXPECT_EQ(Shown(row), L"Q");
  EXPECT_DOUBLE_EQ(row->GetAnimationTime(), 0.0) << "a cancelled capture goes back to the focused look";

  // Enter is never bound: it presses the row, which goes on capturing.
  ui->Key(kEnter);
  ASSERT_TRUE(row->IsCapturing());
  ui->Key(kEnter);
  EXPECT_TRUE(row->IsCapturing());
  EXPECT_EQ(Shown(row), L"Q");
  ui->Key(kKeyF);
  EXPECT_FALSE(row->IsCapturing());
  EXPECT_DOUBLE_EQ(row->GetAnimationTime(), 0.0) << "so does a taken key";
  EXPECT_EQ(Shown(row), L"F");
  EXPECT_EQ(Shown(Row(1)), L"");
  EXPECT_EQ(Bindings()->GetBinding(0)->GetCode(), kKeyF);
  // A key taken by another action leaves null here, unlike ClearBinding, which leaves a binding
  // with code -1.
  EXPECT_EQ(Bindings()->GetBinding(1), nullptr);
  EXPECT_EQ(row->GetBinding(), Bindings()->GetBinding(0));
  // The 4107 comes from the cancelled capture and the 4106 from the taken key; the Enter presses
  // send neither.
  EXPECT_EQ(screen->Received({4106, 4107}), (std::vector<std::string>{"4107:Row0:0", "4106:Row0:0"}));
  EXPECT_EQ(screen->assigned, (std::vector<int>{0}));
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("action=0 key=\"F\""), std::string::npos) << dump;
}

TEST_F(UIOptionKeySelectGameTest, ClearBindingBlanksTheRowAndTellsTheOwner) {
  KeyOwnerScreen* screen = BootRows();
  ASSERT_NE(screen, nullptr);
  Row(1)->ClearBinding();
  EXPECT_EQ(Shown(Row(1)), L"");
  EXPECT_EQ(screen->assigned, (std::vector<int>{1}));
  ASSERT_NE(Bindings()->GetBinding(1), nullptr);
  EXPECT_EQ(Bindings()->GetBinding(1)->GetCode(), -1);
  EXPECT_EQ(Row(1)->GetBinding(), Bindings()->GetBinding(1));
}

TEST_F(UIOptionKeySelectGameTest, WithoutAControlsScreenAClickCapturesAndTheRowKeepsItsOwnKey) {
  WidgetTestScreen* screen = Boot(RowLayout("Row0", 100.0f));
  ASSERT_NE(screen, nullptr);
  UIOptionKeySelect* row = Row(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetOwner(), nullptr);
  // BootRows is not used here, so this call gives the row its action index and an empty key to
  // start from.
  row->SetBinding(0, nullptr);
  ASSERT_TRUE(ui->ClickElement("Fade/Row0"));
  ASSERT_TRUE(row->IsCapturing());
  ui->Key(kKeyG);
  EXPECT_EQ(Shown(row), L"G");
  ASSERT_TRUE(ui->ClickElement("Fade/Row0"));
  ui->Key(kKeyQ);
  EXPECT_EQ(Shown(row), L"Q");
  ASSERT_NE(row->GetBinding(), nullptr);
  EXPECT_EQ(row->GetBinding()->GetCode(), kKeyQ);
  // One 4106 for G and one for Q: the second capture replaces the first key without any owner to
  // ask.
  EXPECT_EQ(screen->Received({4106, 4107}), (std::vector<std::string>{"4106:Row0:0", "4106:Row0:0"}));
}

}  // namespace key_select_test
}  // namespace widget_test
