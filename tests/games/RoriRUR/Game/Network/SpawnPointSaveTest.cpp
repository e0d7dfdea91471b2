// A saved game keeps which spawn points a level script switched off.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Network/SpawnPoint.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

class SpawnPointSaveTest : public SaveTest {};

TEST_F(SpawnPointSaveTest, TheSwitchedStateOfEveryPointComesBackWithTheSave) {
  MakeLevel();
  SpawnPoint* off = Make<SpawnPoint>("Off");
  SpawnPoint* on = Make<SpawnPoint>("On");
  off->Disable();
  SgMemory image;
  SgController& controller = SgController::GetInstance();
  ASSERT_EQ(controller.SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  // Scripts switch both the other way before the save is loaded again.
  off->Enable();
  on->Disable();
  ASSERT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_FALSE(off->IsEnabled());
  EXPECT_TRUE(on->IsEnabled());
}

}  // namespace
}  // namespace rorirur_test
