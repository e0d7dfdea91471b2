// The town's gunman saved while he fights the quad on the lap: the loaded
// game has his whole mind back, his enemy, his shots and what he heard,
// guarded once each, but not a reaction he was still waiting to have; and
// he goes on firing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_gunman_mind_save_test {
namespace {

constexpr const char* kBrain = "Controller_of_Gunman";
// The hearing's kind for steps and other suspicious sounds.
constexpr int kSuspiciousNoise = 12;

class FrontierGunmanMindSaveGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static AIControllerHuman* Brain() { return Find<AIControllerHuman>(kBrain); }
  static std::string Line() {
    const std::map<std::string, std::string> lines = Lines("AIControllerHuman");
    auto found = lines.find(kBrain);
    return found == lines.end() ? std::string() : found->second;
  }
  static size_t Pairs(const IGSObject* object, const IGSObject* watcher) {
    return GetScriptManager()->CountGuardedPairs(object, watcher);
  }
  // Steps until he has fired at an enemy in full alarm, at most `limit` frames.
  bool UntilFiring(int limit) {
    for (int f = 0; f < limit; ++f) {
      const AIControllerHuman* brain = Brain();
      if (brain && brain->GetAlarmLevel() == 2 && brain->GetActiveEnemy() && brain->GetShotsFired() > 0) return true;
      Frames(1);
    }
    return false;
  }
};

TEST_F(FrontierGunmanMindSaveGameTest, SavedMidFightHeLoadsWithHisEnemyAndShotsAndWithoutTheReactionHeWaitedFor) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier();
  Frames(1200);
  ASSERT_TRUE(UntilFiring(1500)) << Line();
  AIControllerHuman* brain = Brain();
  // The keg's crash heard a moment ago, his reaction to it still to come.
  auto* keg = Find<IGSObject>("StoreKeg");
  ASSERT_NE(keg, nullptr);
  const size_t waiting = brain->GetPendingReactionCount();
  brain->AddPendingReaction(keg, 1.0f, kSuspiciousNoise);
  ASSERT_EQ(brain->GetPendingReactionCount(), waiting + 1);
  ASSERT_EQ(Pairs(keg, brain), 1u);
  // His line as the loaded game should show it: no reaction waiting.
  // (The stimuli's words go with it when it was all they had to say.)
  std::string delayed = " delayed " + std::to_string(waiting + 1);
  std::string saved = Line();
  if (saved.find(" stimuli" + delayed) != std::string::npos) delayed = " stimuli" + delayed;
  const size_t at = saved.find(delayed);
  ASSERT_NE(at, std::string::npos) << saved;
  saved.erase(at, delayed.size());
  const std::string enemy = brain->GetActiveEnemy()->GetName();
  const int shots = brain->GetShotsFired();
  const size_t records = brain->GetEnemyRecordCount();
  const bool heard = brain->GetLastNoisePos() != nullptr;
  const vec3 heardAt = heard ? *brain->GetLastNoisePos() : vec3();

  const std::vector<uint8_t> bytes = SaveToBytes("gunman_fights");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("gunman_fights", bytes));
  brain = Brain();
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(Line(), saved);
  ASSERT_NE(brain->GetActiveEnemy(), nullptr);
  EXPECT_EQ(std::string(brain->GetActiveEnemy()->GetName()), enemy);
  EXPECT_EQ(brain->GetShotsFired(), shots);
  EXPECT_EQ(brain->GetEnemyRecordCount(), records);
  ASSERT_EQ(brain->GetLastNoisePos() != nullptr, heard);
  if (heard) {
    EXPECT_EQ(*brain->GetLastNoisePos(), heardAt);
  }
  EXPECT_EQ(brain->GetPendingReactionCount(), 0u) << "delayed reactions are not kept";
  EXPECT_EQ(Pairs(Find<IGSObject>("StoreKeg"), brain), 0u);
  EXPECT_EQ(Pairs(brain->GetActiveEnemy(), brain), 1u) << "his enemy is guarded, once";

  int more = 0;
  for (int f = 0; f < 900 && (more = Brain()->GetShotsFired()) <= shots; ++f) Frames(1);
  EXPECT_GT(more, shots) << "he goes on firing after the load: " << Line();
}

}  // namespace
}  // namespace frontier_gunman_mind_save_test
