// The bundled Oval as the game races it, with the scenery its level file
// carries: the flock and the deer on the east verge, set off by the east
// gate's first racer, and the balloon over the infield. Then the same level
// saved with the wildlife on the move and loaded afresh from the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/RuntimeRand.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/save/save_manager.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Track/Fauna/BirdFlock.h"
#include "race/Track/Props/PathAnimatedObject.h"
#include "race/Track/Fauna/RunningAnimal.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace kelvo_test {
namespace {

class OvalSceneryGameTest : public track_test::OvalZoneFixture {
 protected:
  void SetUp() override {
    OvalZoneFixture::SetUp();
    names.names.erase("KelvoMenu");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalZoneFixture::TearDown();
  }
  static BirdSpawner* Flock() { return Named<BirdSpawner>("VergeFlock"); }
  static RunningAnimal* Deer() { return Named<RunningAnimal>("VergeDeer"); }
  static PathAnimatedObject* Balloon() { return Named<PathAnimatedObject>("InfieldBalloon"); }
  static bool AnyBirdFlying() {
    const std::vector<WanderingBird*>& birds = Flock()->GetBirds();
    return std::any_of(birds.begin(), birds.end(),
                       [](const WanderingBird* bird) { return bird && bird->GetState() == WanderingBird::kFlying; });
  }
  static bool AnyBirdShown() {
    const std::vector<WanderingBird*>& birds = Flock()->GetBirds();
    return std::any_of(birds.begin(), birds.end(),
                       [](const WanderingBird* bird) { return bird && bird->IsActiveOnModule(); });
  }
  // How far the field's leader has come up the east straight from the start line.
  static float LeaderNorth() {
    float best = -1e9f;
    for (IRaceModeRacer* racer : CurrentRaceMode()->GetRacers()) {
      if (IControlObject* body = racer->GetRacerBody()) best = std::max(best, body->GetWorldPosition().z);
    }
    return best;
  }
  void RunUntilRaceTime(float seconds) {
    for (int i = 0; i < 20000 && CurrentRaceMode()->GetRaceTime() < seconds; ++i) Frames(1);
  }
  // Every value the wildlife moves by, as it stands now.
  struct Pose {
    vec3 position;
    vec3 heading;
    float speed;
    bool shown;
    bool operator==(const Pose&) const = default;
  };
  static std::vector<Pose> Wildlife() {
    std::vector<Pose> all;
    for (const WanderingBird* bird : Flock()->GetBirds()) {
      all.push_back({bird->GetWorldPosition(), bird->GetHeading(), bird->GetSpeed(), bird->IsActiveOnModule()});
    }
    all.push_back({Deer()->GetWorldPosition(), Deer()->GetDirection(), Deer()->GetSpeed(), Deer()->IsActiveOnModule()});
    return all;
  }
};

TEST_F(OvalSceneryGameTest, TheVergesWildlifeWaitsForTheFieldAndMakesOffAsTheFirstRacerCrossesTheEastGate) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(Flock(), nullptr);
  ASSERT_NE(Deer(), nullptr);
  ASSERT_NE(Balloon(), nullptr);
  ASSERT_FALSE(Flock()->GetBirds().empty());
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  EXPECT_TRUE(AnyBirdShown()) << "shown by the level's trigger";
  EXPECT_FALSE(AnyBirdFlying()) << "the countdown leaves the flock on the ground";
  EXPECT_TRUE(Deer()->IsActiveOnModule());
  EXPECT_FALSE(Deer()->IsRunning());
  const vec3 deerAtStart = Deer()->GetWorldPosition();

  int frames = 0;
  while (!AnyBirdFlying() && frames < 60 * 50) Frames(1), ++frames;
  ASSERT_TRUE(AnyBirdFlying()) << "the first racer through the east gate put the flock up";
  // The gate spans the straight 30 m past the start line.
  EXPECT_GT(LeaderNorth(), 9000.0f - 1000.0f) << "not before the field reached the gate";
  EXPECT_TRUE(Deer()->IsRunning()) << "and set the deer off in the same pass";

  float highest = 0.0f;
  while ((AnyBirdShown() || Deer()->IsActiveOnModule()) && frames < 60 * 120) {
    Frames(1), ++frames;
    for (const WanderingBird* bird : Flock()->GetBirds()) {
      if (bird->IsActiveOnModule()) highest = std::max(highest, bird->GetWorldPosition().y);
    }
  }
  EXPECT_FALSE(AnyBirdShown()) << "the flock is gone at the end of its route";
  EXPECT_FALSE(Deer()->IsActiveOnModule()) << "the deer is gone at the end of its route";
  EXPECT_GT(highest, 1500.0f) << "the birds rose well clear of the track";
  EXPECT_GT(Deer()->GetWorldPosition().x, deerAtStart.x + 3000.0f) << "it ran east, away from the track";
}

TEST_F(OvalSceneryGameTest, TheBalloonDriftsToAndFroOverTheInfieldForTheWholeRace) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(Balloon(), nullptr);
  RunToStart(mode);
  ASSERT_TRUE(Balloon()->IsRunning()) << "started with the level";
  float southmost = 1e9f, northmost = -1e9f;
  int turns = 0;
  PathNode* target = Balloon()->GetTarget();
  for (int i = 0; i < 20000 && !mode->IsRaceFinished(); ++i) {
    Frames(1);
    const vec3 at = Balloon()->GetWorldPosition();
    southmost = std::min(southmost, at.z), northmost = std::max(northmost, at.z);
    // Between the straights, 20 m clear of either.
    EXPECT_GT(at.x, 4000.0f);
    EXPECT_LT(at.x, 6000.0f);
    if (Balloon()->GetTarget() != target) ++turns, target = Balloon()->GetTarget();
  }
  ASSERT_TRUE(mode->IsRaceFinished());
  EXPECT_TRUE(Balloon()->IsRunning());
  EXPECT_GE(turns, 4);
  EXPECT_LT(southmost, 6000.0f + 150.0f);
  EXPECT_GT(northmost, 10000.0f - 150.0f);
}

// A save made with the birds in the air and the deer running, loaded into
// the level loaded afresh: the wildlife goes on as if it had never been
// saved, down to the bit, and so do the draws it makes on the way.
TEST_F(OvalSceneryGameTest, WildlifeSavedOnTheMoveGoesOnInTheLevelLoadedAgainAsIfNeverSaved) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  int frames = 0;
  while (!AnyBirdFlying() && frames < 60 * 50) Frames(1), ++frames;
  ASSERT_TRUE(AnyBirdFlying());
  Frames(40);
  ASSERT_TRUE(Deer()->IsRunning());
  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "wildlife", nullptr, description, L"", nullptr),
            SgResult::kOk);
  const uint32_t streamAtSave = RuntimeRandState();
  const float savedAt = CurrentRaceMode()->GetRaceTime();
  const float later = savedAt + 3.0f;
  RunUntilRaceTime(later);
  const float comparedAt = CurrentRaceMode()->GetRaceTime();
  const std::vector<Pose> unsaved = Wildlife();
  ASSERT_TRUE(std::any_of(unsaved.begin(), unsaved.end() - 1, [](const Pose& bird) { return bird.shown; }))
      << "some birds still in the air when compared";

  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  BrimelGame::LoadLevel("wildlife", nullptr);
  // The loading screen loads the level at the end of a frame.
  for (int i = 0; i < 10 && BrimelGame::GetLevelLoadState().loadInProgress; ++i) Frames(1);
  ASSERT_NE(CurrentRaceMode(), nullptr);
  // Creating the flock afresh drew from the runtime's stream; the load puts
  // it back where the saved game stood.
  EXPECT_EQ(RuntimeRandState(), streamAtSave);
  RunThroughLoadingScreen();
  Frames(1);
  ASSERT_NE(Flock(), nullptr);
  ASSERT_NE(Deer(), nullptr);
  RunUntilRaceTime(later);
  ASSERT_EQ(CurrentRaceMode()->GetRaceTime(), comparedAt) << "compared in the same frame of the race";
  const std::vector<Pose> loaded = Wildlife();
  ASSERT_EQ(loaded.size(), unsaved.size());
  for (size_t i = 0; i < loaded.size(); ++i) {
    EXPECT_TRUE(loaded[i] == unsaved[i]) << "bird or deer " << i << ": at " << At(loaded[i].position) << ", not "
                                         << At(unsaved[i].position) << "; heading " << At(loaded[i].heading)
                                         << ", not " << At(unsaved[i].heading) << "; speed " << loaded[i].speed
                                         << ", not " << unsaved[i].speed;
  }
}

}  // namespace
}  // namespace kelvo_test
