// The respawn black screen of a network race on the bundled quarry: a
// client's rider goes back onto the track, its respawn reaches the server,
// whose camera follows that quad, and the server's race HUD counts the
// penalty down in tenths, ticking as each whole second goes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/TextUtils.h"
#include "platform/engine/media/sound_layer.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDKelvoBlackScreen.h"
#include "race/Network/NetPlayerKelvo.h"
#include "race/Quad/RaceCarNet.h"
#include "tests/race/Network/NetPlayerKelvoFixture.h"

namespace kelvo_test {
namespace {

class HUDBlackScreenNetGameTest : public NetPlayerKelvoFixture {
 protected:
  GameModeKelvoSimpleRaceMultiplayer* Boot() {
    std::filesystem::create_directories(dir_ / "data/Data/menu");
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/menu", dir_ / "data/Data/menu", options);
    // The game's own respawn penalty: three seconds at the least.
    std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Respawns.scr", dir_ / "data/Respawns.scr", options);
    GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
    hud = server ? server->GetHUDManager() : nullptr;
    return server;
  }
  NetPlayerKelvo* PlayerOf(Client* machine, int owner) {
    const auto find = [owner] { return dynamic_cast<NetPlayerKelvo*>(session::FindNetPlayerByOwnerID(owner)); };
    return machine ? On(*machine, find) : find();
  }
  HUDManagerKelvo* hud = nullptr;
};

// What one frame of the countdown showed and played.
struct Tick {
  float countdown;
  std::wstring text;
  int ticks;
  int ends;
};

int CountSounds(const char* name) {
  int count = 0;
  for (const std::string& line : engine::Sound().GetLog()) {
    if (line.find(std::string(" ") + name + " ") != std::string::npos) ++count;
  }
  return count;
}

TEST_F(HUDBlackScreenNetGameTest, TheWatchedRidersRespawnCountsDownInTenthsAndTicksEachWholeSecond) {
  GameModeKelvoSimpleRaceMultiplayer* server = Boot();
  ASSERT_NE(server, nullptr);
  ASSERT_NE(hud, nullptr);
  HUDKelvoBlackScreen* black = hud->GetBlackScreen();
  ASSERT_NE(black, nullptr);
  Client& a = Join();
  Client& b = Join();
  for (Client* machine : {&a, &b}) {
    On(*machine, [] { CurrentRaceMode()->SelectDefaultVehicle(session::GetLocalPlayer()); });
  }
  Frames(10);
  StartRaceEverywhere(server);
  Frames(30);
  ASSERT_TRUE(server->IsRacing());
  RaceCarNet* watched = PlayerOf(nullptr, 1)->GetCar();
  RaceCarNet* own = PlayerOf(&a, 1)->GetCar();
  ASSERT_TRUE(watched && own);
  // The server's screen follows A's quad and stands in for A's own screen.
  server->SetCameraTarget(watched);
  server->SetRespawnOverride(true);
  ASSERT_TRUE(server->IsViewedRacer(watched));
  EXPECT_TRUE(black->GetInfoGroup()->IsVisible()) << "a network race tells its penalty";

  On(a, [&] { own->Respawn(kRespawnReason_USER, false, false); });
  for (int frame = 0; frame < 120 && !black->IsShown(); ++frame) Frames(1);
  ASSERT_TRUE(black->IsShown()) << "A's respawn reached the server";
  const float penalty = black->GetCountdown();
  // The respawn's whole penalty, not the crash's time scale (1 for the quad).
  ASSERT_GT(penalty, 2.9f) << "at least the three seconds the game's respawns take";
  EXPECT_EQ(black->GetInfoText()->GetText(), std::string(HUDKelvoBlackScreen::kRespawnTextKey));

  // Frame by frame until the respawn is served and the quad is back.
  std::vector<Tick> seen;
  int hideTicks = -1;
  while (seen.size() < 600) {
    engine::Sound().ClearLog();
    Frames(1);
    if (!black->IsShown()) {
      hideTicks = CountSounds(HUDKelvoBlackScreen::kTickSound);
      break;
    }
    seen.push_back({black->GetCountdown(), black->GetTimeText()->GetShownText(),
                    CountSounds(HUDKelvoBlackScreen::kTickSound), CountSounds(HUDKelvoBlackScreen::kEndSound)});
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(hideTicks, 1) << "the screen that goes ticks once more";
  EXPECT_FLOAT_EQ(black->GetCountdown(), -1.0f);
  float previous = penalty;
  int ticks = 0;
  int ends = 0;
  for (const Tick& tick : seen) {
    SCOPED_TRACE(tick.countdown);
    EXPECT_LE(tick.countdown, previous);
    EXPECT_EQ(tick.text, ToWideString(FloatToStringPrecision(1, tick.countdown).c_str()).c_str()) << "in tenths";
    const bool crossed = previous > 0.0f && static_cast<int>(previous) != static_cast<int>(tick.countdown);
    EXPECT_EQ(tick.ticks, crossed && tick.countdown >= 1.0f ? 1 : 0);
    EXPECT_EQ(tick.ends, crossed && tick.countdown < 1.0f ? 1 : 0);
    ticks += tick.ticks;
    ends += tick.ends;
    previous = tick.countdown;
  }
  EXPECT_EQ(ticks, static_cast<int>(penalty) - 1) << "one a whole second down to 1";
  EXPECT_EQ(ends, 1) << "the last second ends it";
  EXPECT_LT(previous, 0.1f) << "the quad is back as the count runs out";
  server->SetRespawnOverride(false);
}

}  // namespace
}  // namespace kelvo_test
