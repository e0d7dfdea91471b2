// The profile's writes on the bundled Oval, booted through the game: a write
// the storage refuses is told once and not asked again every frame, and the
// changes it held go out with the next write the game asks for.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class ProfileWritesGameTest : public OvalRaceFixture {
 protected:
  static int ProfileWrites() {
    const auto& calls = engine::HostCallLog().Entries();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
      return call.rfind("SaveProfile", 0) == 0;
    }));
  }
  static int Lines(const fs::crashlog::Capture& log, const std::string& text) {
    const std::vector<std::string> lines = log.lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
};

TEST_F(ProfileWritesGameTest, ARefusedWriteIsToldOnceAndTriedAgainOnlyAtTheNextRequest) {
  engine::FrameLoop().SetStep(1.0 / 60.0);
  ASSERT_NE(BootGameOval(1), nullptr);
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  ASSERT_NE(g_pSettings, nullptr);
  ASSERT_NE(g_pKelvoGame, nullptr);
  // The profile's file stands where a folder now is: every write fails.
  const std::string file = fs::full_path(engine::Tools().GetCurrentProfilePath().c_str());
  ASSERT_FALSE(file.empty());
  std::filesystem::remove(file);
  std::filesystem::create_directories(file + "/blocked");

  fs::crashlog::Capture log;
  engine::HostCallLog().Clear();
  g_pKelvoGame->RequestSettingsSave();
  Frames(600);
  EXPECT_EQ(ProfileWrites(), 1) << "ten seconds of frames asked the storage once";
  EXPECT_EQ(Lines(log, "Settings: the profile could not be written"), 1);
  EXPECT_TRUE(g_pSettings->m_Dirty) << "the changes stay for the next write";

  // The next request tries once more; the storage that still refuses is not
  // reported again. Once it takes the profile, the changes are written.
  g_pKelvoGame->RequestSettingsSave();
  Frames(60);
  EXPECT_EQ(ProfileWrites(), 2);
  EXPECT_EQ(Lines(log, "Settings: the profile could not be written"), 1);
  std::filesystem::remove_all(file);
  g_pKelvoGame->RequestSettingsSave();
  Frames(60);
  EXPECT_EQ(ProfileWrites(), 3);
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_FALSE(g_pSettings->m_Dirty);
}

}  // namespace
}  // namespace ai_test
