// The track sensors reach the booted race's own mode through its link: the
// racers they see are the race's racer objects, and the race state is the
// mode's.
#include <gtest/gtest.h>

#include "RaceModeFixture.h"
#include "race/Track/Script/TrackRaceFaces.h"

namespace kelvo_test {
namespace {

class RaceModeTrackLinkTest : public RaceModeFixture {};

TEST_F(RaceModeTrackLinkTest, SensorsSeeTheRunningRaceAndItsRacersAsEngineObjects) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  ITrackRaceMode* seen = FindTrackRaceMode(mode);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen, mode->GetTrackRaceMode());

  ASSERT_NE(mode->GetLocalRacer(), nullptr);
  EXPECT_EQ(seen->GetLocalRacer(), mode->GetLocalRacer()->GetRacerObject());
  ASSERT_EQ(seen->GetRacerCount(), mode->GetRacerCount());
  for (int i = 0; i < seen->GetRacerCount(); ++i) {
    EXPECT_EQ(seen->GetRacerInAddOrder(i), mode->GetRacerInAddOrder(i)->GetRacerObject());
  }
  EXPECT_EQ(seen->GetGameModeType(), mode->GetGameModeType());
  EXPECT_FALSE(seen->IsRacing());
  EXPECT_FALSE(seen->IsGhostRacer(seen->GetLocalRacer()));

  RunToStart(mode);
  Frames(2);
  EXPECT_TRUE(seen->IsRacing());
  EXPECT_FALSE(seen->HasLocalPlayerFinished());
  mode->GetLocalRacer()->SetFinishTime(190.0f);
  EXPECT_TRUE(seen->HasLocalPlayerFinished());
  // An object that does not race here is nobody's racer: reports about it
  // are dropped rather than pinned on a racer.
  seen->OnRacerBadgeEvent(mode, 1);
  EXPECT_FALSE(seen->IsGhostRacer(nullptr));
}

}  // namespace
}  // namespace kelvo_test
