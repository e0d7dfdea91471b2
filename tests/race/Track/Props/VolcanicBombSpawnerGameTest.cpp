// Volcanic bombs on a booted race level: the release schedule over the
// bombardment, the landing on the terrain, the last landing ending the
// bombardment, and the spawners that must throw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/filesystem/crash_log.h"
#include "race/Track/Props/VolcanicBombSpawner.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// Boots one bomb spawner above flat terrain and follows its bombs from release to landing. Start
// arms the bombardment, Invoke makes the first release without waiting for a frame, and frames
// then bring the later releases, the falls and the end. The tests watch the released count, the
// bombarding flag and each bomb's rock and effects.
class VolcanicBombSpawnerGameTest : public RaceCarFixture {
 protected:
  // The effect file is written before the boot so that it exists when the level loads. The spawner
  // is found by its type, and null means a failed boot or no spawner.
  VolcanicBombSpawner* Boot(const std::string& fields) {
    WriteDataFile("Data/Fx/INTDynamiteExplosion_sequence.fx", "// burst\n");
    const std::string spawner = "object(\"VolcanicBombSpawner\", \"Volcano\") {\n  position([5000, 0, 5000])\n" +
                                fields + "}\n";
    if (!BootRace(1, FlatTerrain(10000.0f) + spawner)) return nullptr;
    for (IGSObject* object : Module()->GetObjects()) {
      if (auto* found = dynamic_cast<VolcanicBombSpawner*>(object)) return found;
    }
    return nullptr;
  }
  double Now() const { return Module()->GetTime(); }
};

TEST_F(VolcanicBombSpawnerGameTest, FourBombsOverTenSecondsLeaveAtOnceThenEachFirstFramePastTwoAndAHalf) {
  // Ten seconds shared by four bombs gives a gap of 2.5 s.
  VolcanicBombSpawner* volcano = Boot("  int(\"m_NumberOfBombs\", 4)\n  float(\"m_Duration\", 10)\n");
  ASSERT_NE(volcano, nullptr);
  ASSERT_EQ(volcano->GetBombs().size(), 4u);
  volcano->Start();
  volcano->Invoke();
  ASSERT_EQ(volcano->GetReleasedCount(), 1) << "the first leaves at once";
  const vec3 first = volcano->GetBombs()[0].rock->GetWorldPosition();
  EXPECT_NEAR(first.y, 15000.0f, 1.0f) << "high above the spawner";
  // Only x and z count here, because the height was checked just above.
  EXPECT_LE(std::hypot(first.x - 5000.0f, first.z - 5000.0f), 500.0f) << "within the range";
  std::vector<double> releases = {Now()};
  // The 12 s cap only ends a run that would hang; the last release is due at about 7.5 s, which
  // leaves the rest for its fall.
  for (int frame = 0; frame < 60 * 12 && volcano->IsBombarding(); ++frame) {
    const int before = volcano->GetReleasedCount();
    Frames(1);
    // One time is noted per frame at most, so two bombs leaving in the same frame would leave the
    // list short of four.
    if (volcano->GetReleasedCount() != before) releases.push_back(Now());
  }
  ASSERT_EQ(releases.size(), 4u);
  const double frame = engine::FrameLoop().GetStep();
  for (size_t i = 1; i < releases.size(); ++i) {
    const double gap = releases[i] - releases[i - 1];
    EXPECT_GT(gap, 2.5) << "release " << i;
    // A release waits for the first frame past the gap, so at 60 frames a second it falls between
    // 2.5 and about 2.517 s after the one before. The 1e-6 absorbs rounding in the clock.
    EXPECT_LE(gap, 2.5 + frame + 1e-6) << "release " << i;
  }
  EXPECT_FALSE(volcano->IsBombarding()) << "the last one landed";
  IFXManager& fx = engine::FXManager();
  for (const VolcanicBombSpawner::SBomb& bomb : volcano->GetBombs()) {
    EXPECT_TRUE(bomb.landed);
    EXPECT_NEAR(bomb.rock->GetWorldPosition().y, 0.0f, 1e-3f) << "on the terrain";
    ASSERT_NE(fx.FindAttached(bomb.fire), nullptr);
    EXPECT_FALSE(fx.FindAttached(bomb.fire)->enabled) << "its fire out";
    ASSERT_NE(fx.FindAttached(bomb.explosion), nullptr) << "and its burst shown";
  }
}

TEST_F(VolcanicBombSpawnerGameTest, TheLastLandingStopsBombsStillInTheAir) {
  // Two bombs in half a second leave 0.25 s apart, so both are in the air together.
  VolcanicBombSpawner* volcano = Boot("  int(\"m_NumberOfBombs\", 2)\n  float(\"m_Duration\", 0.5)\n");
  ASSERT_NE(volcano, nullptr);
  volcano->Start();
  volcano->Invoke();
  for (int i = 0; i < 60 && volcano->GetReleasedCount() < 2; ++i) Frames(1);
  ASSERT_EQ(volcano->GetReleasedCount(), 2);
  // The first rock is put back up, far above the second.
  ModelObject* high = volcano->GetBombs()[0].rock;
  // This reverses the landing order: the bomb released last now reaches the ground first, and that
  // landing alone must end the bombardment.
  high->SetWorldPosition(high->GetWorldPosition() + vec3(0.0f, 20000.0f, 0.0f));
  for (int i = 0; i < 600 && volcano->IsBombarding(); ++i) Frames(1);
  ASSERT_FALSE(volcano->IsBombarding());
  EXPECT_TRUE(volcano->GetBombs()[1].landed);
  EXPECT_FALSE(volcano->GetBombs()[0].landed);
  const vec3 stopped = high->GetWorldPosition();
  EXPECT_GT(stopped.y, 1000.0f);
  Frames(60);
  // Compared exactly, because a rock that is no longer moved keeps its position to the last bit.
  EXPECT_EQ(high->GetWorldPosition(), stopped) << "it hangs where it was";
}

TEST_F(VolcanicBombSpawnerGameTest, SpawnersThatMustThrowNothingThrowNothing) {
  struct Case {
    const char* name;
    std::string fields;
    bool start;
    // Rocks that must exist after the boot, before any Start: the spawner that is never started
    // still has its three.
    size_t rocks;
  };
  // 1001 is refused outright, not cut down to a limit, so no rock is made at all.
  const Case cases[] = {
      {"never started", "  int(\"m_NumberOfBombs\", 3)\n", false, 3},
      {"no bombs", "  int(\"m_NumberOfBombs\", 0)\n", true, 0},
      {"too many bombs", "  int(\"m_NumberOfBombs\", 1001)\n", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != cases) TearDown(), SetUp();
    // Opened before the boot, since the warning is written while the spawner is created. A new
    // capture per case keeps one case's warning out of the next.
    fs::crashlog::Capture log;
    VolcanicBombSpawner* volcano = Boot(c.fields);
    ASSERT_NE(volcano, nullptr);
    EXPECT_EQ(volcano->GetBombs().size(), c.rocks);
    if (c.start) volcano->Start();
    // Runs for the unstarted spawner too: an Invoke alone must release nothing.
    volcano->Invoke();
    Frames(30);
    EXPECT_EQ(volcano->GetReleasedCount(), 0);
    EXPECT_FALSE(volcano->IsBombarding());
    const bool warned = log.text().find("[VolcanicBombSpawner::OnCreate] Volcano asks for 1001 bombs") !=
                        std::string::npos;
    // The warning must appear for the 1001 row and stay away in the others, so asking for zero
    // bombs is accepted silently.
    EXPECT_EQ(warned, c.fields.find("1001") != std::string::npos);
  }
}

}  // namespace
}  // namespace kelvo_test
