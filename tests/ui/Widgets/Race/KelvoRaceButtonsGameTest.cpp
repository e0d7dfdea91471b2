// The race menus' server row, profile row and text buttons on the booted
// game: a layout of the fade screen holds them with their children, and the
// test fills them as the browser and the menus do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/media/game_requests.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Widgets/Race/KelvoServerIcon.h"
#include "ui/Widgets/Race/KelvoTextButtons.h"

namespace widget_test {
namespace race_buttons_test {

// Builds one stopframe line for each number from first on, with times 10.0 apart. Frames("sq_", 5,
// 1) gives sq_1 at 10.0 up to sq_5 at 50.0, while the default first of 0 puts the opening frame at
// 0.0. FrameOf relies on this rising order.
std::string Frames(const char* prefix, int count, int first = 0) {
  std::string frames;
  for (int i = first; i < first + count; ++i) {
    frames += std::string("  stopframe(\"") + prefix + std::to_string(i) + "\", " + std::to_string(10.0 * i) + ")\n";
  }
  return frames;
}

// The width is part of what the tests check: a 100.0 wide TrackName is too narrow for a
// 22-character name at full scale.
std::string Text(const char* name, float width) {
  return std::string(" element(\"IUIText\", \"") + name + "\") {\n  size(" + std::to_string(width) + ", 20.0)\n }\n";
}

// The row width of 2174.0 and the image scale of 0.5 expected below belong together, so change
// them together. PingGrp numbers its frames from 1 and MutatorsIconGrp from 0, where the number
// matches the count of mutators shown.
std::string ServerRow() {
  return "element(\"KelvoServerIcon\", \"Server\") {\n pos(0.0, 100.0)\n size(2174.0, 40.0)\n" + Text("OptionName", 100.0f) +
         Text("TrackName", 100.0f) + Text("Players", 100.0f) + Text("MutatorsTxt", 200.0f) +
         " element(\"IUIImage\", \"FlagImg\") {\n }\n element(\"IUIImage\", \"GameTypeIcon\") {\n }\n"
         " element(\"IUIImage\", \"Icon1\") {\n }\n element(\"IUIImage\", \"Icon2\") {\n }\n"
         " element(\"IUIImage\", \"Icon3\") {\n }\n element(\"IUIImage\", \"WhiteBackground\") {\n }\n"
         " element(\"IUIGroup\", \"PingGrp\") {\n" + Frames("sq_", 5, 1) + " }\n"
         " element(\"IUIGroup\", \"MutatorsIconGrp\") {\n" + Frames("Mutator_", 5) + " }\n}\n";
}

// The "MaxChars" of 5 decides the edit box results expected below, and the child names are the
// ones the tests look up.
std::string TextButtons() {
  return "element(\"ButtonMultilineKelvo\", \"TwoLines\") {\n pos(100.0, 200.0)\n size(300.0, 60.0)\n" +
         Text("MyText_Up", 300.0f) + Text("MyText_Down", 300.0f) + Text("MyText_Center", 300.0f) + "}\n" +
         "element(\"ButtonTextKelvo\", \"Scaled\") {\n pos(100.0, 300.0)\n size(300.0, 40.0)\n" +
         Text("TextPrezenter", 300.0f) + "}\n" +
         "element(\"EditBoxKelvo\", \"Name\") {\n pos(100.0, 400.0)\n size(300.0, 40.0)\n prop(\"MaxChars\", \"5\")\n" +
         Text("Text", 200.0f) + "}\n" +
         "element(\"KelvoProfileListButton\", \"Profile\") {\n pos(100.0, 500.0)\n size(300.0, 40.0)\n" +
         Text("T_Name", 200.0f) + " element(\"IUIImage\", \"I_Lock\") {\n }\n element(\"IUIImage\", \"I_Internet\") {\n }\n}\n";
}

class KelvoRaceButtonsGameTest : public WidgetGameFixture {
 protected:
  template <typename T>
  static T* Child(IUIElement* owner, const char* name) {
    // Gives null when the child is absent or of another type. The tests use the result without a
    // check, so a name here must match the layout exactly.
    return dynamic_cast<T*>(owner->FindElement(name));
  }
  // The named frame a group rests at, as the UI snapshot names it.
  static std::string FrameOf(IUIElement* group) {
    // Stays "-" when the group has not yet reached its first named frame, as with PingGrp at time
    // 0.0, whose first frame is at 10.0.
    std::string last = "-";
    for (const auto& frame : group->GetNamedFrames()) {
      // Stopping at the first later frame works because the frames come in rising time order. At
      // time 30.0 the ping group passes sq_1 and sq_2, takes sq_3 and stops at sq_4.
      if (frame.time > group->GetAnimationTime()) break;
      if (const char* name = engine::ui::GetNFNameById(frame.id)) last = name;
    }
    return last;
  }
};

TEST_F(KelvoRaceButtonsGameTest, ServerRowShowsPingBarsModeIconMutatorsAndFitsItsNames) {
  ASSERT_NE(Boot(ServerRow()), nullptr);
  auto* row = Widget<KelvoServerIcon>("Server");
  ASSERT_NE(row, nullptr);
  IUIElement* ping = row->FindElement("PingGrp");
  // Each pair of neighbours sits on the two sides of a limit: 25, 60, 100 and 160 milliseconds
  // already belong to the slower step. Fewer milliseconds mean a higher frame number, so 24 gives
  // sq_5 and 160 gives sq_1.
  const std::pair<int, const char*> kPings[] = {{0, "sq_5"},  {24, "sq_5"},  {25, "sq_4"}, {59, "sq_4"}, {60, "sq_3"},
                                                {99, "sq_3"}, {100, "sq_2"}, {159, "sq_2"}, {160, "sq_1"}, {900, "sq_1"}};
  for (const auto& [milliseconds, frame] : kPings) {
    row->SetPing(milliseconds);
    EXPECT_EQ(FrameOf(ping), frame) << milliseconds;
  }
  auto* mode = Child<IUIImage>(row, "GameTypeIcon");
  // Both spellings of the stunt mode must lead to the same icon, and an unknown or empty mode name
  // falls back to "red".
  const std::pair<const char*, const char*> kModes[] = {
      {"StuntChalange", "icon_gamemode_stuntchallenge"}, {"StuntChallenge", "icon_gamemode_stuntchallenge"},
      {"Flag", "icon_gamemode_flagrun"},                 {"Eliminator", "icon_gamemode_eliminator"},
      {"Arena", "red"},                                  {"", "red"}};
  for (const auto& [name, texture] : kModes) {
    row->SetGameModeIcon(name);
    EXPECT_STREQ(mode->GetTexture(), texture) << name;
  }
  // This also leaves a texture that no mode name above produces, so the later check for the free
  // race icon passes only if SetServerInfo sets the image again.
  row->SetGameTypeIcon(3);
  EXPECT_STREQ(mode->GetTexture(), "ala ma kota");

  KelvoServerIcon::SServerInfo info;
  info.serverName = L"Short";
  info.trackName = L"A very long track name";
  info.flagTexture = "flag_cz";
  info.gameMode = "FreeRace";
  // One mutator with a picture and one without: the first fills Icon1 and gives "BM" in the text,
  // the second leaves Icon2 at "red" and gives "X".
  info.mutators = {"BoostMadness", "Fog"};
  info.players = L"3/8";
  // 70 lies between the limits 60 and 100, hence sq_3 below.
  info.ping = 70;
  row->SetServerInfo(info);
  EXPECT_EQ(row->GetServerName(), L"Short");
  // Five characters of 8 take 40 of the 100 available, so the name keeps the normal scale of 0.96.
  EXPECT_FLOAT_EQ(Child<IUIText>(row, "OptionName")->GetFontScale(), 0.96f);
  // 22 characters of 8 are past 1.3 widths: the smallest scale on several lines.
  EXPECT_FLOAT_EQ(Child<IUIText>(row, "TrackName")->GetFontScale(), 0.6f);
  EXPECT_TRUE(Child<IUIText>(row, "TrackName")->IsMultiline());
  EXPECT_TRUE(Child<IUIText>(row, "Players")->IsItalic());
  EXPECT_STREQ(Child<IUIImage>(row, "FlagImg")->GetTexture(), "flag_cz");
  // The row is twice its design width: the images keep their shape.
  EXPECT_FLOAT_EQ(Child<IUIImage>(row, "FlagImg")->GetScale().x, 0.5f);
  EXPECT_STREQ(mode->GetTexture(), "icon_gamemode_freerace");
  EXPECT_EQ(FrameOf(ping), "sq_3");
  // Two mutators, so the group rests at the frame numbered 2, which is the third one because the
  // numbering starts at 0.
  EXPECT_EQ(FrameOf(row->FindElement("MutatorsIconGrp")), "Mutator_2");
  EXPECT_STREQ(Child<IUIImage>(row, "Icon1")->GetTexture(), "tour_ico_cupAndes_2_1");
  EXPECT_FLOAT_EQ(Child<IUIImage>(row, "Icon1")->GetColor().y, 0.5f);
  EXPECT_STREQ(Child<IUIImage>(row, "Icon2")->GetTexture(), "red");
  EXPECT_EQ(Child<IUIText>(row, "MutatorsTxt")->GetShownText(), L"BM X ");
  // A server name the row already shows is left as it is.
  Child<IUIText>(row, "OptionName")->SetFontScale(2.0f);
  // The scale of 2.0 serves as a marker: fitting the name again would put it back to 0.96.
  row->SetServerName(L"Short");
  EXPECT_FLOAT_EQ(Child<IUIText>(row, "OptionName")->GetFontScale(), 2.0f);
}

TEST_F(KelvoRaceButtonsGameTest, TwoLineButtonSplitsAtTheSpaceNearestTheMiddle) {
  ASSERT_NE(Boot(TextButtons()), nullptr);
  auto* button = Widget<ButtonMultilineKelvo>("TwoLines");
  ASSERT_NE(button, nullptr);
  struct SCase {
    const wchar_t* label;
    const wchar_t* up;
    const wchar_t* down;
    const wchar_t* center;
  };
  // Both two-word-line labels have 16 characters, so the middle is 8. The first has spaces at 1, 6
  // and 11 and splits at 6; the second has them at 2, 5 and 9 and splits at 9. The lower line
  // keeps the space it was split at, which makes five spaces before "garage". "Garage" has no
  // space and comes last, so it also shows that the two outer lines are emptied.
  const SCase kCases[] = {
      {L"A long race name", L"A long", L" race name", L""},
      // A short second line is pushed in by four spaces.
      {L"Go to the garage", L"Go to the", L"     garage", L""},
      {L"Garage", L"", L"", L"Garage"},
  };
  for (const SCase& c : kCases) {
    button->SetTextSplit(c.label);
    EXPECT_EQ(Child<IUIText>(button, "MyText_Up")->GetShownText(), c.up) << c.label;
    EXPECT_EQ(Child<IUIText>(button, "MyText_Down")->GetShownText(), c.down) << c.label;
    EXPECT_EQ(Child<IUIText>(button, "MyText_Center")->GetShownText(), c.center) << c.label;
  }
  // The getter returns the whole label, not the pieces put into the three texts.
  EXPECT_EQ(button->GetTextSplit(), L"Garage");
  EXPECT_EQ(ButtonMultilineKelvo::SplitPosition(L"A long race name"), 6u);
  // Only the first eleven spaces are candidates.
  EXPECT_EQ(ButtonMultilineKelvo::SplitPosition(L"a b c d e f g h i j k l m n o p q r s t u v w x y"), 21u);
}

TEST_F(KelvoRaceButtonsGameTest, TextButtonGrowsOnSmallScreensAndEditBoxFiltersTextFromAnywhere) {
  // The expected values fit 0.5 + 640 / width, held at 1.0 from 1280 up: 640 gives 1.5 and 960
  // gives 0.5 + 0.6667, which is 7/6.
  const std::pair<int, float> kScales[] = {{640, 1.5f}, {960, 7.0f / 6.0f}, {1280, 1.0f}, {2560, 1.0f}};
  for (const auto& [width, scale] : kScales) EXPECT_FLOAT_EQ(ButtonTextKelvo::FontScaleForWidth(width), scale) << width;
  ASSERT_NE(Boot(TextButtons()), nullptr);
  // Has to come before SetTextScaled, whose font scale depends on the screen width.
  engine::SetScreenSizeDirect(640, 480);
  auto* scaled = Widget<ButtonTextKelvo>("Scaled");
  ASSERT_NE(scaled, nullptr);
  scaled->SetTextScaled(L"Garage", 0);
  EXPECT_FLOAT_EQ(Child<IUIText>(scaled, "TextPrezenter")->GetFontScale(), 1.5f);
  EXPECT_EQ(Child<IUIText>(scaled, "TextPrezenter")->GetShownText(), L"Garage");

  // Names become file names and script lines: "&" and control characters
  // never get in, and "MaxChars" holds, whatever the text came from.
  auto* name = Widget<EditBoxKelvo>("Name");
  ASSERT_NE(name, nullptr);
  // The literal is in two parts because "c" is a hex digit and would otherwise join the \x01
  // escape. The bytes c3 a9 are one UTF-8 character, and the limit counts characters after
  // filtering: a, b, c, é and x make five, so y and z are dropped.
  name->SetEditTextNarrow("a&b\x01" "c\xc3\xa9xyz");
  EXPECT_EQ(name->GetEditText(), L"abc\u00e9x");
  // Text from the on-screen keyboard replaces the old content and passes the same filter.
  name->OnKeyboardClosed(L"q&r");
  EXPECT_EQ(name->GetEditText(), L"qr");
  name->SetAllowedChars(UIEditBox::Letters());
  name->SetEditTextNarrow("Rider 1");
  EXPECT_EQ(name->GetEditText(), L"Rider");
  // A null text empties the box instead of leaving "Rider" in it.
  name->SetEditTextNarrow(nullptr);
  EXPECT_EQ(name->GetEditText(), L"");

  auto* profile = Widget<KelvoProfileListButton>("Profile");
  ASSERT_NE(profile, nullptr);
  profile->SetProfileName(L"Tomas");
  EXPECT_EQ(Child<IUIText>(profile, "T_Name")->GetShownText(), L"Tomas");
  EXPECT_TRUE(Child<IUIText>(profile, "T_Name")->IsItalic());
  // The first flag drives the lock and the second the internet mark, so unequal values show that
  // they are not swapped.
  profile->SetProfileMarks(true, false);
  EXPECT_TRUE(profile->FindElement("I_Lock")->IsVisible());
  EXPECT_FALSE(profile->FindElement("I_Internet")->IsVisible());
  profile->Select();
  profile->Deselect();
  EXPECT_TRUE(profile->IsDeselectedMarked());
}

}  // namespace race_buttons_test
}  // namespace widget_test
