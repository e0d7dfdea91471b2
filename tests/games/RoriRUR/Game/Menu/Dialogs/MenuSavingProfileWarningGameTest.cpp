// The saving-profile warning on the booted game: the main menu module's
// screen table loads it from the bundled layout, on its top layer, as the
// game's own class; shown, its picture carries the message while the question
// stays hidden.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuSavingProfileWarning.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"

namespace saving_warning_test {
namespace {

class MenuSavingProfileWarningGameTest : public menu_test::MenuGameFixture {};

TEST_F(MenuSavingProfileWarningGameTest, ShownWarningHidesItsQuestionBehindThePicture) {
  CopyBundledData();
  ASSERT_TRUE(StartGame("-nologos"));
  KelvoMenu* menu = StepUntilMenuRuns();
  ASSERT_NE(menu, nullptr);
  auto* warning = dynamic_cast<MenuSavingProfileWarning*>(menu->GetUIScreen(g_MainMenuScreenIds.savingWarning, true));
  ASSERT_NE(warning, nullptr) << engine::ui::DumpUI();
  ASSERT_NE(warning->GetQuestionText(), nullptr);
  ASSERT_NE(warning->GetPicture(), nullptr);
  EXPECT_FALSE(warning->IsVisible());

  warning->Setup(0, 1, "", "&MenuSavingProfileWarning&", "", "", "");
  warning->Show(nullptr);
  Frames(20);
  EXPECT_TRUE(warning->IsVisible());
  EXPECT_FALSE(warning->GetQuestionText()->IsVisible());
  EXPECT_TRUE(warning->GetPicture()->IsVisible());
  const std::string dump = engine::ui::DumpUI();
  const size_t line = dump.find("class MenuSavingProfileWarning \"");
  ASSERT_NE(line, std::string::npos) << dump;
  EXPECT_NE(dump.substr(line, dump.find('\n', line) - line).find("MenuSavingProfileWarningDialog.xui"), std::string::npos)
      << dump;
}

}  // namespace
}  // namespace saving_warning_test
