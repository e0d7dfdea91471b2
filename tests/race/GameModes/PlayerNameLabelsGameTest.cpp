// The names floating over the other players' quads, on the bundled Oval
// booted through the game, served as a network race: each player with a
// quad gets its label, the two nearest quads in view fade in by their
// distance, every other label fades out, and a racer that leaves takes its
// label with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/media/fx_manager.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/GameModes/Multiplayer/InProcessServer.h"
#include "tests/race/GameModes/Multiplayer/NetRaceTestClasses.h"

namespace kelvo_test {
namespace {

class PlayerNameLabelsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
    names.names["CForceFeedbackManager"] = &KelvoForceFeedbackManager::s_RTTI;
  }
  void TearDown() override {
    session::DestroyPlayerSlots();
    session::ResetAll();
    OvalRaceFixture::TearDown();
  }

  // One network player for each racer, named after its place in the list.
  void SeatPlayers(GameModeKelvo* mode) {
    const auto& racers = mode->GetRacers();
    session::CreatePlayerSlots(mode->GetLevel(), static_cast<int>(racers.size()), &TestRaceNetPlayer::s_RTTI);
    const std::vector<INetPlayer*> slots = session::GetSlotList();
    for (size_t i = 0; i < slots.size() && i < racers.size(); ++i) {
      auto* player = dynamic_cast<TestRaceNetPlayer*>(slots[i]);
      ASSERT_NE(player, nullptr);
      player->nick = "Rider" + std::to_string(i);
      player->vehicle = racers[i];
      session::AddPlayer(player);
    }
  }

  static const IFXManager::SEffect* LabelOf(GameModeKelvo* mode, IRaceModeRacer* racer) {
    for (const GameModeKelvo::NameLabel& label : mode->GetPlayerNameLabels()) {
      if (label.racer == racer) return engine::FXManager().FindEffect(label.effect);
    }
    return nullptr;
  }
  static float AlphaOf(GameModeKelvo* mode, IRaceModeRacer* racer) {
    for (const GameModeKelvo::NameLabel& label : mode->GetPlayerNameLabels()) {
      if (label.racer == racer) return label.alpha;
    }
    return -1.0f;
  }
};

TEST_F(PlayerNameLabelsGameTest, TheTwoNearestQuadsInViewFadeInByDistanceAndTheOthersFadeOut) {
  ai_test::TestRecordingRace* mode = BootOval(1, 4);
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetRacers().size(), 5u);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  IRaceModeRacer* local = mode->GetLocalRacer();
  ASSERT_NE(local, nullptr);
  ASSERT_EQ(mode->GetViewedRacer(), local);

  InProcessServer server;
  ASSERT_TRUE(server.Started());
  SeatPlayers(mode);
  // A player joining has every label made again.
  mode->AnnouncePlayerJoined(session::GetPlayerList().front());
  ASSERT_EQ(mode->GetPlayerNameLabels().size(), 5u);
  for (size_t i = 0; i < mode->GetRacers().size(); ++i) {
    IRaceModeRacer* racer = mode->GetRacers()[i];
    const IFXManager::SEffect* label = LabelOf(mode, racer);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, L"Rider" + std::to_wstring(i));
    EXPECT_EQ(label->parentId, racer->GetRacerObject()->GetID()) << "the label rides on the player's quad";
  }

  // Every quad stands still; the others are laid out along the camera's view.
  std::vector<ai_test::TestLineRacer*> others;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    Racer(racer)->physicsEnabled = false;
    if (racer != local) others.push_back(Racer(racer));
  }
  ASSERT_EQ(others.size(), 4u);
  Seconds(1.0);
  const vec3 eye = camera->GetPosition();
  // Where the camera looks: its forward points back at it.
  const vec3 ahead = camera->GetForwardVector() * -1.0f;
  const float distances[] = {2000.0f, 3000.0f, -1000.0f, 4000.0f};
  for (size_t i = 0; i < others.size(); ++i) others[i]->SetWorldPosition(eye + ahead * distances[i]);
  Seconds(3.0);

  EXPECT_NEAR(AlphaOf(mode, others[0]), 0.6f, 0.02f) << "(5000 - 2000) / 5000";
  EXPECT_NEAR(AlphaOf(mode, others[1]), 0.4f, 0.02f) << "(5000 - 3000) / 5000";
  EXPECT_NEAR(AlphaOf(mode, others[2]), 0.0f, 0.01f) << "behind the camera, off the screen";
  EXPECT_NEAR(AlphaOf(mode, others[3]), 0.0f, 0.01f) << "only the two nearest in view show";
  EXPECT_NEAR(AlphaOf(mode, local), 0.0f, 0.01f) << "the followed racer shows no label of its own";
  const IFXManager::SEffect* nearest = LabelOf(mode, others[0]);
  ASSERT_NE(nearest, nullptr);
  EXPECT_FLOAT_EQ(nearest->colour[3], AlphaOf(mode, others[0])) << "the alpha reaches the effect";
  EXPECT_FLOAT_EQ(nearest->colour[0], 0.9f);

  // Out of range: the label fades out however near it is in the list.
  others[0]->SetWorldPosition(eye + ahead * 6000.0f);
  Seconds(3.0);
  EXPECT_NEAR(AlphaOf(mode, others[0]), 0.0f, 0.01f);
  EXPECT_GT(AlphaOf(mode, others[3]), 0.1f) << "the next quad in view takes its place";

  // A racer that leaves takes its label with it.
  const int effect = [&] {
    for (const auto& label : mode->GetPlayerNameLabels()) {
      if (label.racer == others[1]) return label.effect;
    }
    return 0;
  }();
  mode->RemoveRacer(others[1]);
  EXPECT_EQ(mode->GetPlayerNameLabels().size(), 4u);
  EXPECT_EQ(engine::FXManager().FindEffect(effect), nullptr);
}

}  // namespace
}  // namespace kelvo_test
