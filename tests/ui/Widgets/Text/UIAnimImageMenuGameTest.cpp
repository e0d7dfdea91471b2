// The cross-fading picture and the network result row on the booted menus:
// a menu screen's layout holds both; the game's frames run the cross-fade,
// and a row's cells are filled as the results screens fill them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "ui/Widgets/Text/UIAnimImage.h"
#include "ui/Widgets/Text/UINetHtmlResult.h"

namespace anim_image_test {
namespace {

// One screen serves all the tests, with three pictures set up differently: "Pictures" has a frame
// time and five frames, "Many" has enough frames to need two digits, and "Defaults" names nothing
// but its image.
const char* const kLayout =
    "screen(\"UIMainMenuScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\n"
    "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n"
    "element(\"UIButton\", \"ID_BACK\") {\n size(200.0, 40.0)\n focus()\n}\n"
    "element(\"UIAnimImage\", \"Pictures\") {\n size(400.0, 300.0)\n prop(\"AnimImage\", \"garage_pic\")\n"
    " prop(\"FrameTime\", \"20\")\n prop(\"NumFrames\", \"5\")\n prop(\"FramesToDiffer\", \"0\")\n}\n"
    "element(\"UIAnimImage\", \"Many\") {\n size(40.0, 30.0)\n prop(\"AnimImage\", \"many\")\n"
    " prop(\"NumFrames\", \"12\")\n prop(\"FramesToDiffer\", \"1\")\n}\n"
    "element(\"UIAnimImage\", \"Defaults\") {\n size(40.0, 30.0)\n prop(\"AnimImage\", \"plain\")\n}\n"
    "element(\"UINetHtmlResult\", \"H_Info\") {\n pos(0.0, 400.0)\n size(600.0, 30.0)\n}\n";

// Reads the number behind the last underscore, as the base name may hold underscores itself:
// "garage_pic_03" gives 3. A texture without a number there makes std::stoi throw, which fails the
// test.
int FrameOf(const std::string& texture) { return std::stoi(texture.substr(texture.rfind('_') + 1)); }

class UIAnimImageMenuGameTest : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    // The current template is static and shared by all rows, and a row reads it when it is
    // initialised. It therefore has to be reset before the layout screen is built.
    UINetHtmlResult::SetCurrentRowTemplate(UINetHtmlResult::RowTemplate());
    screen_ = ShowLayoutScreen(kLayout);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use screen_
    // without checking it.
    ASSERT_NE(screen_, nullptr);
  }
  void TearDown() override {
    // Puts the default template back, since a test may have replaced it and the static would carry
    // over into the next one.
    UINetHtmlResult::SetCurrentRowTemplate(UINetHtmlResult::RowTemplate());
    MenuGameFixture::TearDown();
  }
  template <typename T>
  T* Find(const char* name) const {
    // Null means either that no element has the name or that it is of another type.
    return dynamic_cast<T*>(screen_->FindElement(name, true));
  }
  IUIScreen* screen_ = nullptr;
};

TEST_F(UIAnimImageMenuGameTest, ThePicturesCrossFadeAndEachNewOneDiffersFromTheTwoOnShow) {
  auto* image = Find<UIAnimImage>("Pictures");
  ASSERT_NE(image, nullptr);
  // FrameTime is given in sixtieths of a second: 20 / 60 = 1/3.
  EXPECT_NEAR(image->GetBaseTime(), 1.0f / 3.0f, 1e-6f);
  // Two frames picked at set-up, different, from 1 to 5.
  int texture = FrameOf(image->GetTexture()), mask = FrameOf(image->GetMaskTexture());
  EXPECT_NE(texture, mask);
  for (int frame : {texture, mask}) {
    EXPECT_GE(frame, 1);
    EXPECT_LE(frame, 5);
  }
  // Over six seconds the slot that faded out takes a frame other than the
  // two that were on show, and the colour moves between the two.
  int picks = 0;
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 360; ++i) {
    const int before[2] = {texture, mask};
    // Stepping one frame at a time lets every change be compared with the pair shown just before
    // it.
    Frames(1);
    texture = FrameOf(image->GetTexture());
    mask = FrameOf(image->GetMaskTexture());
    lowest = std::min(lowest, image->GetColor().x);
    highest = std::max(highest, image->GetColor().x);
    // The x and y of the colour are the shares of the two pictures, so they add up to 1 throughout
    // the fade.
    EXPECT_NEAR(image->GetColor().x + image->GetColor().y, 1.0f, 1e-5f);
    if (texture == before[0] && mask == before[1]) continue;
    ++picks;
    const bool textureNew = texture != before[0];
    const int fresh = textureNew ? texture : mask;
    // Exactly one of the two comparisons may be true. The new frame must differ from both old
    // ones, the one it replaces included, which leaves three candidates out of five.
    EXPECT_TRUE(textureNew != (mask != before[1])) << "one slot changes at a time";
    EXPECT_NE(fresh, before[0]);
    EXPECT_NE(fresh, before[1]);
  }
  // Six seconds at a third of a second each make 18 changes; one more or less is allowed for where
  // the first falls.
  EXPECT_GE(picks, 17);
  EXPECT_LE(picks, 19);
  EXPECT_LT(lowest, 0.1f);
  EXPECT_GT(highest, 0.9f);
  const std::string dump = engine::ui::DumpUI();
  // The search text stops before the last digit, because the frame is picked at random from 1 to
  // 5.
  EXPECT_NE(dump.find("UIAnimImage \"Pictures\" visible=1 texture=\"garage_pic_0"), std::string::npos) << dump;
}

TEST_F(UIAnimImageMenuGameTest, TheScreenLoadsEveryFrameAndAnImageWithoutAHistoryStillRuns) {
  std::vector<std::string> resources;
  screen_->GetLevel()->GatherUIResourcesUsedByScreen(g_MainMenuScreenIds.displayDevice, resources);
  int many = 0;
  // rfind with position 0 can match at the start alone, so this counts the names that begin with
  // "many_".
  for (const std::string& name : resources) many += name.rfind("many_", 0) == 0 ? 1 : 0;
  // NumFrames is 12, but the names run from 00 to 12, which makes 13. Numbers are padded to two
  // digits, so 9 and 10 are both looked up below.
  EXPECT_EQ(many, 13);
  for (const char* name : {"many_00", "many_09", "many_10", "many_12"}) {
    EXPECT_NE(std::find(resources.begin(), resources.end(), name), resources.end()) << name;
  }
  // The layout's defaults leave no history: the frames still change.
  auto* plain = Find<UIAnimImage>("Defaults");
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->GetHistory().empty());
  Frames(120);
  const std::string texture = plain->GetTexture();
  EXPECT_TRUE(texture == "plain_01" || texture == "plain_02") << texture;
}

TEST_F(UIAnimImageMenuGameTest, AResultRowTakesTheCurrentTemplateAndFillsItsCells) {
  // Pins the template's length, counted in wide characters.
  EXPECT_EQ(UINetHtmlResult::RowTemplate().size(), 348u);
  auto* row = Find<UINetHtmlResult>("H_Info");
  ASSERT_NE(row, nullptr);
  // Set up before any results screen: the width markers are still there.
  EXPECT_NE(row->GetSourceString().find("width=\"%0s%\""), std::string::npos);
  ASSERT_EQ(row->m_TextElementIds.size(), 3u);
  ASSERT_EQ(row->m_ImageElementIds.size(), 2u);
  // A copy, because the second OnInit refills the row's own list and the old ids are needed
  // afterwards.
  const std::vector<int> first = row->m_TextElementIds;

  // A results screen sets its widths and sets the row up again.
  std::wstring widths = UINetHtmlResult::RowTemplate();
  for (const auto& [marker, width] : {std::pair{L"%0s%", L"10"}, {L"%1s%", L"50"}, {L"%2s%", L"15"},
                                      {L"%3s%", L"15"}, {L"%4s%", L"10"}}) {
    // Each marker is four characters long, hence the 4. A marker missing from the template would
    // make find return npos and replace throw. The widths add up to 100.
    widths.replace(widths.find(marker), 4, width);
  }
  UINetHtmlResult::SetCurrentRowTemplate(widths);
  // The new template takes effect when the row is initialised again, so it must be set before this
  // call.
  row->OnInit();
  EXPECT_EQ(row->GetSourceString().find("%0s%"), std::string::npos);
  EXPECT_NE(row->GetSourceString().find("width=\"50\""), std::string::npos);
  // Three text cells and two image cells. Had the first set-up's cells been kept there would be
  // ten.
  EXPECT_EQ(row->GetCells().size(), 5u) << "only the second set-up's cells";
  for (int id : first) EXPECT_EQ(row->FindCell(id), nullptr);
  // The ids are read from the row again here, as those of the first set-up no longer find a cell.
  EXPECT_TRUE(row->ReplaceText(row->m_TextElementIds[0], L"Tomas Wirth"));
  EXPECT_TRUE(row->ReplaceText(row->m_TextElementIds[1], L"3"));
  EXPECT_TRUE(row->ReplaceImage(row->m_ImageElementIds[0], "icon_flag_cz"));
  EXPECT_FALSE(row->ReplaceImage(row->m_TextElementIds[2], "wrong")) << "a text cell takes no picture";
  const std::string dump = engine::ui::DumpUI();
  // T_2 was not filled and still shows its own name, which also proves that the refused picture
  // left the cell untouched.
  EXPECT_NE(dump.find("cells=\"T_0=Tomas Wirth;T_1=3;T_2=T_2;I_0=icon_flag_cz;I_1=\""), std::string::npos) << dump;
}

}  // namespace
}  // namespace anim_image_test
