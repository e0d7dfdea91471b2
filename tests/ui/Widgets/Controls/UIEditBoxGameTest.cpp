// The edit boxes on the booted game: a layout of the fade screen holds the
// boxes with their text, caret, selection bar and caps-lock mark; keys,
// typed text and clicks reach them through the engine's input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Widgets/Controls/UIEditBox.h"

namespace widget_test {
namespace edit_box_test {

constexpr int kEsc = 1, kBackspace = 14, kTab = 15, kEnter = 28, kShift = 42, kCapsLock = 58, kNumLock = 69,
              kNumpad1 = 79, kHome = 199, kUp = 200, kLeft = 203, kRight = 205, kDown = 208, kInsert = 210;
constexpr int kKeyA = 30;

// The state control's and the button's record as a layout writes it, ahead
// of the box's own fields.
const char* const kButtonFields =
    "  bool(\"m_bMouseSetsFocus\", 1)\n  bool(\"m_bFocusSetSelection\", 0)\n"
    "  byte(\"(uchar)m_eCurrentState\", 0)\n  byte(\"(uchar)m_eNextState\", 0)\n  int(\"\", 512)\n"
    "  byte(\"m_WidthAdjust\", 10)\n  byte(\"m_HeightAdjust\", 5)\n  byte(\"m_OpacityChange\", 100)\n"
    "  string(\"m_sFocusSound\", \"hover\")\n  string(\"m_sPressSound\", \"press\")\n"
    "  string(\"m_sClickRBSound\", \"\")\n  byte(\"(uchar)m_eSoundBehaviour\", 7)\n";

std::string PasswordFields() {
  return std::string(" fields() {\n") + kButtonFields +
         "  wstring(\"m_sEditText\", \"\")\n  string(\"m_ForbiddenChars\", \"&\")\n  string(\"m_AllowedChars\", \"\")\n"
         "  int(\"m_nMaxChar\", 12)\n  bool(\"m_bMouseBtnOutAsEnter\", 1)\n  bool(\"m_bMouseBtnOutAsEscape\", 0)\n"
         "  bool(\"m_bCanScroll\", 1)\n  bool(\"m_bPasswordEdit\", 1)\n }\n";
}

// A box at the height, its text 200 wide (25 characters of the default font) unless told.
std::string Box(const char* name, const char* cls, float y, const std::string& extra = "",
                const char* textSize = "200.0, 30.0") {
  return std::string("element(\"") + cls + "\", \"" + name + "\") {\n pos(100.0, " + std::to_string(y) +
         ")\n size(300.0, 40.0)\n" + extra + " element(\"IUIText\", \"Text\") {\n  pos(10.0, 5.0)\n  size(" + textSize +
         ")\n }\n element(\"IUIGroup\", \"Cursor\") {\n  frame(\"Blink\", 6.0)\n }\n"
         " element(\"IUIImage\", \"Selector\") {\n  size(0.0, 30.0)\n }\n"
         " element(\"IUIText\", \"T_CapsLocks\") {\n  text(\"CAPS\")\n }\n}\n";
}

class UIEditBoxGameTest : public WidgetGameFixture {
 protected:
  void TearDown() override {
    // The lock keys stay toggled on the devices otherwise.
    if (engine::Devices().IsCapsLockOn()) engine::Devices().InjectKey(kCapsLock, true);
    if (engine::Devices().IsNumLockOn()) engine::Devices().InjectKey(kNumLock, true);
    WidgetGameFixture::TearDown();
  }
  // Focuses the box and presses Enter on it, as a player opens a field.
  template <typename T = UIEditBox>
  T* Open(const char* name) {
    auto* box = Widget<T>(name);
    if (!box || !box->SetFocus(true)) return nullptr;
    ui->Key(kEnter);
    return box->IsEditing() ? box : nullptr;
  }
  static std::wstring Shown(const UIEditBox* box) { return box->GetTextPresenter()->GetShownText(); }
  static bool Visible(UIEditBox* box, const char* child) { return box->FindElement(child)->IsVisible(); }
  void ShiftKey(int key) {
    engine::Devices().InjectKey(kShift, true);
    engine::Devices().InjectKey(key, true);
    engine::Devices().InjectKey(key, false);
    engine::Devices().InjectKey(kShift, false);
    ui->Tick();
  }
};

TEST_F(UIEditBoxGameTest, TypedTextStopsAtMaxCharsOrWhereTheTextIsFull) {
  ASSERT_NE(Boot(Box("Short", "UIEditBox", 100.0f, " prop(\"MaxChars\", \"8\")\n") + Box("Wide", "UIEditBox", 200.0f)),
            nullptr);
  UIEditBox* limited = Open("Short");
  ASSERT_NE(limited, nullptr);
  EXPECT_EQ(limited->GetMaxChars(), 8);
  EXPECT_TRUE(Visible(limited, "Cursor"));
  ui->Type("abcdefghij");
  // The ninth would still fit the text.
  EXPECT_EQ(limited->GetEditText(), L"abcdefgh");
  EXPECT_EQ(Shown(limited), L"abcdefgh");
  EXPECT_EQ(limited->GetCaret(), 8);

  UIEditBox* wide = Open("Wide");
  ASSERT_NE(wide, nullptr);
  ui->Type("abcdefghijklmnopqrstuvwxyzab");
  EXPECT_EQ(wide->GetEditText(), L"abcdefghijklmnopqrstuvwxy");
  // The caret stands after the last character: the text's left edge plus 25 half-font widths.
  const IUIElement* caret = wide->FindElement("Cursor");
  EXPECT_FLOAT_EQ(caret->GetX(), 10.0f + 25 * 8.0f);
}

TEST_F(UIEditBoxGameTest, OverwriteReplacesTheLetterAtTheCaretAndInsertTogglesItBack) {
  ASSERT_NE(Boot(Box("Name", "UIEditBox", 100.0f)), nullptr);
  Widget<UIEditBox>("Name")->SetEditText(L"abc");
  UIEditBox* box = Open("Name");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetCaret(), 3);
  ui->Key(kHome);
  ui->Key(kRight);
  ui->Key(kInsert);
  ui->Type("x");
  EXPECT_EQ(box->GetEditText(), L"axc");
  ui->Key(kInsert);
  ui->Type("y");
  EXPECT_EQ(box->GetEditText(), L"axyc");
  ui->Key(kBackspace);
  EXPECT_EQ(box->GetEditText(), L"axc");
  ui->Key(kLeft);
  ui->Key(kBackspace);
  EXPECT_EQ(box->GetEditText(), L"xc");
  EXPECT_EQ(box->GetCaret(), 0);
}

TEST_F(UIEditBoxGameTest, EscapeRestoresEnterClosesAndTabAcceptsWithoutAMessage) {
  WidgetTestScreen* screen = Boot(Box("Name", "UIEditBox", 100.0f));
  ASSERT_NE(screen, nullptr);
  UIEditBox* box = Open("Name");
  ASSERT_NE(box, nullptr);
  ui->Type("kept");
  ui->Key(kEnter);
  EXPECT_FALSE(box->IsEditing());
  EXPECT_FALSE(Visible(box, "Cursor"));
  EXPECT_EQ(box->FindTextPresenter(0)->GetShownText(), L"kept");

  ASSERT_NE(Open("Name"), nullptr);
  ui->Type("lost");
  EXPECT_EQ(box->GetEditText(), L"keptlost");
  ui->Key(kEsc);
  EXPECT_FALSE(box->IsEditing());
  EXPECT_EQ(box->GetEditText(), L"kept");
  EXPECT_EQ(Shown(box), L"kept");

  ASSERT_NE(Open("Name"), nullptr);
  ui->Type("tab");
  ui->Key(kTab);
  EXPECT_FALSE(box->IsEditing());
  EXPECT_EQ(box->GetEditText(), L"kepttab");
  // Shift+Tab cancels.
  ASSERT_NE(Open("Name"), nullptr);
  ui->Type("x");
  ShiftKey(kTab);
  EXPECT_EQ(box->GetEditText(), L"kepttab");
  EXPECT_EQ(screen->Received({4103, 4104}),
            (std::vector<std::string>{"4103:Name:1", "4104:Name:3", "4104:Name:6"}));
}

TEST_F(UIEditBoxGameTest, PasswordBoxShowsMeasuresAndRecordsOnlyStars) {
  ASSERT_NE(Boot(Box("Pass", "UIEditBox", 100.0f, PasswordFields()) + Box("Name", "UIEditBox", 200.0f)), nullptr);
  UIEditBox* box = Open("Pass");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->IsPasswordEdit());
  EXPECT_EQ(box->GetMaxChars(), 12);
  EXPECT_FALSE(Visible(box, "T_CapsLocks"));
  ui->Key(kCapsLock);
  EXPECT_TRUE(Visible(box, "T_CapsLocks"));
  ui->Type("secret");
  EXPECT_EQ(box->GetEditText(), L"SECRET");
  EXPECT_EQ(Shown(box), L"******");
  EXPECT_FLOAT_EQ(box->FindElement("Cursor")->GetX(), 10.0f + 6 * 8.0f);
  ui->Key(kEnter);
  EXPECT_FALSE(Visible(box, "T_CapsLocks"));
  EXPECT_EQ(box->FindTextPresenter(0)->GetShownText(), L"******");

  // Neither the snapshot, the trace nor a copy of the box holds the secret.
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("edit=\"******\""), std::string::npos) << dump;
  EXPECT_EQ(dump.find("SECRET"), std::string::npos);
  bool traced = false;
  for (const std::string& line : ui->Trace()) {
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    traced |= line.find("EditBox Fade/Pass \"******\" caret 6") != std::string::npos;
  }
  EXPECT_TRUE(traced);
  auto* copy = dynamic_cast<UIEditBox*>(box->Clone(nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsPasswordEdit());
  EXPECT_EQ(copy->GetEditText(), L"");
  copy->DeleteThisRecursive();

  // A plain box shows its letters and no caps-lock mark.
  UIEditBox* plain = Open("Name");
  ASSERT_NE(plain, nullptr);
  ui->Type("ab");
  EXPECT_EQ(Shown(plain), L"AB");
  EXPECT_FALSE(Visible(plain, "T_CapsLocks"));
  auto* plainCopy = dynamic_cast<UIEditBox*>(plain->Clone(nullptr));
  ASSERT_NE(plainCopy, nullptr);
  EXPECT_EQ(plainCopy->GetEditText(), L"AB");
  plainCopy->DeleteThisRecursive();
}

TEST_F(UIEditBoxGameTest, HeldKeyRepeatsAfterHalfASecondAndDoublesItsRateEveryHalfSecond) {
  ASSERT_NE(Boot(Box("Name", "UIEditBox", 100.0f, "", "2000.0, 30.0")), nullptr);
  MillisecondFrames();
  UIEditBox* box = Open("Name");
  ASSERT_NE(box, nullptr);
  engine::Devices().InjectKey(kKeyA, true);
  ui->Tick();
  ASSERT_EQ(box->GetEditText().size(), 1u);
  // Steps at 0.5 s + n x 0.085 s until the speed-up at 1 s, then every
  // 0.0425 s; each count is read between two steps.
  const std::pair<double, size_t> kCounts[] = {{0.45, 1}, {0.55, 2}, {0.98, 7}, {1.03, 8}, {1.45, 18}};
  double at = 0.0;
  for (const auto& [until, count] : kCounts) {
    ui->Advance(until - at);
    at = until;
    EXPECT_EQ(box->GetEditText().size(), count) << "after " << until << " s";
  }
  EXPECT_FLOAT_EQ(box->GetRepeatRate(), 2.0f);
  engine::Devices().InjectKey(kKeyA, false);
  ui->Tick();
  const size_t released = box->GetEditText().size();
  ui->Advance(1.0);
  EXPECT_EQ(box->GetEditText().size(), released);
  EXPECT_EQ(box->GetRepeatRate(), 0.0f);
}

TEST_F(UIEditBoxGameTest, HowEverFastTheRepeatGrowsItStepsAtMostOnceAFrame) {
  ASSERT_NE(Boot(Box("Name", "UIEditBox", 100.0f, "", "4000.0, 30.0")), nullptr);
  UIEditBox* box = Open("Name");
  ASSERT_NE(box, nullptr);
  engine::Devices().InjectKey(kKeyA, true);
  ui->Advance(3.5);
  ASSERT_GE(box->GetRepeatRate(), 32.0f);
  const size_t before = box->GetEditText().size();
  ui->Tick(30);
  EXPECT_EQ(box->GetEditText().size(), before + 30);
  engine::Devices().InjectKey(kKeyA, false);
  ui->Tick();
}

TEST_F(UIEditBoxGameTest, ShiftWithTheArrowsAndHomeSelectsAndBackspaceRemovesTheSelection) {
  ASSERT_NE(Boot(Box("Name", "UIEditBox", 100.0f)), nullptr);
  Widget<UIEditBox>("Name")->SetEditText(L"abcdef");
  UIEditBox* box = Open("Name");
  ASSERT_NE(box, nullptr);
  engine::Devices().InjectKey(kShift, true);
  ui->Key(kLeft);
  ui->Key(kLeft);
  EXPECT_TRUE(box->IsSelectionShown());
  EXPECT_EQ(box->GetSelectionStart(), 4);
  EXPECT_EQ(box->GetSelectionEnd(), 6);
  EXPECT_TRUE(Visible(box, "Selector"));
  // The bar covers the two selected characters.
  EXPECT_FLOAT_EQ(box->FindElement("Selector")->GetX(), 10.0f + 4 * 8.0f);
  EXPECT_FLOAT_EQ(box->FindElement("Selector")->GetWidth(), 2 * 8.0f);
  // Right with the caret at the start shrinks the selection from there.
  ui->Key(kRight);
  EXPECT_EQ(box->GetSelectionStart(), 5);
  engine::Devices().InjectKey(kShift, false);
  ui->Tick();
  ui->Key(kBackspace);
  EXPECT_EQ(box->GetEditText(), L"abcde");
  EXPECT_FALSE(box->IsSelectionShown());
  EXPECT_FALSE(Visible(box, "Selector"));

  ShiftKey(kHome);
  EXPECT_EQ(box->GetSelectionStart(), 0);
  EXPECT_EQ(box->GetSelectionEnd(), 5);
  ui->Type("z");
  EXPECT_EQ(box->GetEditText(), L"z");
}

TEST_F(UIEditBoxGameTest, ClickOutsideAcceptsOrCancelsAsTheLayoutSays) {
  WidgetTestScreen* screen =
      Boot(Box("Accepts", "UIEditBox", 100.0f) +
           Box("Cancels", "UIEditBox", 200.0f,
               " prop(\"MouseBtnOutAsEnter\", \"false\")\n prop(\"MouseBtnOutAsEscape\", \"true\")\n"));
  ASSERT_NE(screen, nullptr);
  // A click on the box opens it.
  ASSERT_TRUE(ui->ClickElement("Fade/Accepts"));
  auto* accepts = Widget<UIEditBox>("Accepts");
  EXPECT_TRUE(accepts->IsEditing());
  ui->Type("one");
  ui->Click(900.0f, 600.0f);
  EXPECT_FALSE(accepts->IsEditing());
  EXPECT_EQ(accepts->GetEditText(), L"one");

  ASSERT_TRUE(ui->ClickElement("Fade/Cancels"));
  auto* cancels = Widget<UIEditBox>("Cancels");
  EXPECT_TRUE(cancels->IsEditing());
  ui->Type("two");
  ui->Click(900.0f, 600.0f);
  EXPECT_FALSE(cancels->IsEditing());
  EXPECT_EQ(cancels->GetEditText(), L"");
  EXPECT_EQ(screen->Received({4103, 4104}), (std::vector<std::string>{"4104:Cancels:0"}));
}

TEST_F(UIEditBoxGameTest, FiltersAndNumpadDigitsUnderNumLock) {
  ASSERT_NE(Boot(Box("Name", "UIEditBox", 100.0f)), nullptr);
  UIEditBox* box = Open("Name");
  ASSERT_NE(box, nullptr);
  ui->Key(kNumpad1);
  EXPECT_EQ(box->GetEditText(), L"");
  ui->Key(kNumLock);
  ui->Key(kNumpad1);
  EXPECT_EQ(box->GetEditText(), L"1");
  // The default filter drops "&" and the control characters; an allowed set keeps only its own.
  for (wchar_t refused : {L'&', L'\x01', L'\x1c'}) box->HandleEditKey(0, refused);
  box->HandleEditKey(0, L'\t');
  EXPECT_EQ(box->GetEditText(), L"1\t");
  box->SetAllowedChars(UIEditBox::Letters());
  ui->Type("a 2b");
  EXPECT_EQ(box->GetEditText(), L"1\ta b");
}

TEST_F(UIEditBoxGameTest, HistoryKeepsAcceptedTextsNewestFirstWithoutDuplicates) {
  ASSERT_NE(Boot(Box("Chat", "UIEditBoxWithHistory", 100.0f)), nullptr);
  auto* box = Open<UIEditBoxWithHistory>("Chat");
  ASSERT_NE(box, nullptr);
  ui->Key(kUp);
  EXPECT_TRUE(box->IsEditing());
  EXPECT_EQ(box->GetEditText(), L"");
  EXPECT_EQ(box->GetHistoryPosition(), -1);
  ui->Type("x");
  ui->Key(kEnter);
  for (const char* text : {"y", "x"}) {
    ASSERT_NE(Open<UIEditBoxWithHistory>("Chat"), nullptr);
    ui->Key(kBackspace);
    ui->Type(text);
    ui->Key(kEnter);
  }
  EXPECT_EQ(box->GetHistory(), (std::vector<std::wstring>{L"y", L"x"}));
  ASSERT_NE(Open<UIEditBoxWithHistory>("Chat"), nullptr);
  std::vector<std::wstring> browsed;
  for (int key : {kUp, kUp, kUp, kDown, kDown}) {
    ui->Key(key);
    browsed.push_back(box->GetEditText());
  }
  EXPECT_EQ(browsed, (std::vector<std::wstring>{L"y", L"x", L"x", L"y", L"y"}));
  EXPECT_TRUE(box->IsEditing());
}

TEST_F(UIEditBoxGameTest, MultilineEnterBreaksLinesUntilTheTextIsFullAndEscapeKeepsTheText) {
  WidgetTestScreen* screen = Boot(Box("Note", "UIEditBoxMultiline", 100.0f, "", "200.0, 60.0"));
  ASSERT_NE(screen, nullptr);
  UIEditBox* box = Open<UIEditBoxMultiline>("Note");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->GetForbiddenChars().empty());
  ui->Type("ab");
  ui->Key(kEnter);
  ui->Type("cd");
  ui->Key(kTab);
  ui->Type("e");
  // Three lines of 16 fit the 60 of the text; a fourth does not.
  ui->Key(kEnter);
  EXPECT_EQ(box->GetEditText(), L"ab\ncd\ne");
  EXPECT_TRUE(box->IsEditing());
  ui->Key(kEsc);
  EXPECT_FALSE(box->IsEditing());
  EXPECT_EQ(box->GetEditText(), L"ab\ncd\ne");
  EXPECT_TRUE(screen->Received({4103, 4104}).empty());
}

TEST(UIEditBoxEmailTest, AddressesAreCheckedPartByPart) {
  const std::pair<const char*, bool> kCases[] = {
      {"rider@example.com", true},       {"first.last+tag@my-host2.org", true}, {"no-at-sign.com", false},
      {"two..dots@example.com", false},  {".lead@example.com", false},         {"trail.@example.com", false},
      {"rider@.example.com", false},     {"rider@example.com.", false},        {"rider@ex+ample.com", false},
      {"ri der@example.com", false},     {"rider@exam ple.com", false},        {"@example.com", false},
      {"rider@", false},                 {"a!#$%&'*+-/=?^_`{|}~@x.y", true},     {"rider@ex_ample.com", false},
  };
  for (const auto& [address, valid] : kCases) EXPECT_EQ(UIEditBox::IsValidEmail(address), valid) << address;
  // The name fields take spaces through the letters.
  EXPECT_EQ(UIEditBox::Letters().front(), ' ');
  EXPECT_EQ(UIEditBox::Letters().size(), 53u);
}

}  // namespace edit_box_test
}  // namespace widget_test
