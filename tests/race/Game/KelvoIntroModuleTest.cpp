/*
 * Builds the race game's intro module under different screen sizes and checks the movies it picks.
 * The first test reads the global g_IntroMovieNames, which is filled by the time MakeModule
 * returns. The second finds the class by name through RTTI, starts it and checks the player's file
 * and the logo flag.
 */
#include <gtest/gtest.h>

#include "tests/games/RoriRUR/Game/Intro/IntroTestFixture.h"
#include "race/Game/KelvoIntroModule.h"

namespace intro_test {
namespace {

TEST_F(IntroTest, RaceIntroChoosesItsLogoByTheScreenShapeAndKeepsTheFrameworkLayout) {
  struct Case {
    int width;
    int height;
    const char* logo;
    const char* attract;
  };
  // Width over height decides: 1280/720 is 1.78 and 1920/1200 is 1.6, which take the wide logo,
  // while 1024/768 is 1.33 and 1280/1024 is 1.25, which take the 4:3 one.
  const Case cases[] = {
      {1280, 720, "Logos_1280x720.wmv", "Data/Menu/Movies/attract.wmv"},
      {1920, 1200, "Logos_1280x720.wmv", "Data/menu/movies/attract.wmv"},  // names kept
      {1024, 768, "Logos_1024x768.wmv", "Data/Menu/Movies/attract_4_3.wmv"},
      {1280, 1024, "Logos_1024x768.wmv", "Data/Menu/Movies/attract_4_3.wmv"},
  };
  for (const Case& c : cases) {
    // The names are global, so without this reset a module that set nothing could pass on the
    // previous case's names.
    g_IntroMovieNames = IntroMovieNames{};
    engine::SetScreenSizeDirect(c.width, c.height);
    auto* module = MakeModule<KelvoIntroModule>(&KelvoIntroModule::s_RTTI);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(g_IntroMovieNames.logoMovie, qrv::string(c.logo)) << c.width;
    EXPECT_EQ(g_IntroMovieNames.introMovie, qrv::string(c.attract)) << c.width;
    EXPECT_EQ(module->GetClassId(), KelvoIntroModule::kClassId);
    engine::ObjectManager().DeleteObject(module);
  }
}

TEST_F(IntroTest, RaceIntroPlaysItsOwnLogoAndStartUpFindsItAsAnIntroModule) {
  engine::SetScreenSizeDirect(1280, 720);
  WriteFile("Logos_1280x720.wmv", "movie");
  CRTTI* record = engine::rtti::FindClassByName("KelvoIntroModule");
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->FromClass(&IntroModule::s_RTTI));
  IntroModule* module = MakeModule(record);
  auto* gate = dynamic_cast<IIntroLogoGate*>(static_cast<IGSObject*>(module));
  ASSERT_NE(gate, nullptr);
  module->Start();
  EXPECT_EQ(module->GetMovieWindow()->Player().GetFile(), "Logos_1280x720.wmv");
  std::lock_guard<std::mutex> lock(gate->FlagLock());
  EXPECT_TRUE(gate->IsLogoPlayingLocked());
}

}  // namespace
}  // namespace intro_test
