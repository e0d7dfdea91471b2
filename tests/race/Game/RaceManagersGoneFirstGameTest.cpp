// The Frontier's race when the engine deletes the race's managers before the
// racers that name them, as it may at exit after a loaded game: the mode
// forgets each manager as it goes, and an AI racer deleted afterwards leaves
// the race without reaching either.
#include <gtest/gtest.h>

#include "platform/engine/core/object_manager.h"
#include "race/AI/TarskAI.h"
#include "race/GameModes/GameModeKelvo.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace race_managers_gone_first_test {
namespace {

class RaceManagersGoneFirstGameTest : public frontier_test::FrontierGameFixture {};

TEST_F(RaceManagersGoneFirstGameTest, AnAIRacerDeletedAfterTheAIAndFeatManagersLeavesTheRaceCleanly) {
  BootFrontier(60);
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* aiManager = dynamic_cast<IGSObject*>(mode->GetAIManager());
  auto* featManager = dynamic_cast<IGSObject*>(mode->GetBoostFeatManager());
  ASSERT_NE(aiManager, nullptr);
  ASSERT_NE(featManager, nullptr);
  TarskAI* racer = nullptr;
  for (IRaceModeRacer* entry : mode->GetRacers()) {
    if (auto* ai = dynamic_cast<TarskAI*>(entry->GetRacerObject())) racer = ai;
  }
  ASSERT_NE(racer, nullptr) << "the Frontier races AI quads";
  const int racers = mode->GetRacerCount();

  engine::ObjectManager().DeleteObject(aiManager);
  EXPECT_EQ(mode->GetAIManager(), nullptr);
  engine::ObjectManager().DeleteObject(featManager);
  EXPECT_EQ(mode->GetBoostFeatManager(), nullptr);

  engine::ObjectManager().DeleteObject(racer);
  EXPECT_EQ(mode->GetRacerCount(), racers - 1);
  // The race runs on without them.
  Frames(60);
  EXPECT_EQ(CurrentRaceMode(), mode);
}

}  // namespace
}  // namespace race_managers_gone_first_test
