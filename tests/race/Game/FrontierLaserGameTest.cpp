// Laser pointers made in the running Frontier as weapons and the free camera
// make them: the beam's two crossed quads, its width and length, the beam
// file each colour preset draws with, and the same beam whether aimed at a
// point or given its two ends, in the world's frame or the pointer's own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/World/LaserPointer.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/fx_manager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_laser_test {
namespace {

// Compares component by component with an absolute tolerance of 0.001, for unit vectors and world
// positions alike. The checks are non-fatal, so a mismatch is reported under its label and the
// remaining checks still run.
void ExpectNear(const vec3& a, const vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

class FrontierLaserGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    BootWithLevel("Frontier");
    Frames(10);
  }
  static ILevel* Level() { return const_cast<ILevel*>(engine::world::RunningLevel()); }
  // Looks the effect up by the pointer's current id on each call, so a check made after a rebuild
  // reads the new quad. Don't keep the reference across a call that may replace the beams. An id
  // the manager can't find yields a default effect, which turns a lost beam into failed
  // comparisons instead of a null dereference.
  static const IFXManager::SEffect& Beam(const LaserPointer& pointer, int index) {
    static const IFXManager::SEffect none;
    const IFXManager::SEffect* effect = engine::FXManager().FindEffect(pointer.GetBeam(index));
    return effect ? *effect : none;
  }
  static std::string DumpLine(LaserPointer& pointer) {
    std::string line;
    pointer.DescribeState(line);
    return line;
  }
};

TEST_F(FrontierLaserGameTest, TheTwoQuadsCrossAlongTheBeamEvenStraightUp) {
  LaserPointer* pointer = CreateLaserPointerInLevel(Level(), 0);
  ASSERT_NE(pointer, nullptr);
  EXPECT_TRUE(pointer->IsActiveOnModule());
  struct Case {
    // In each row crossUp is direction × up, for example (0,0,1) × (0,1,0) = (-1,0,0). A new row
    // has to keep that handedness, not just a right angle.
    vec3 direction, up, crossUp;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      // Straight up the world's up would lie along the beam.
      {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& k : cases) {
    // The direction goes in three units long to show that its length affects neither the stored
    // direction nor the beam: the centre stays 250 from the start, at (350,200,300) for the first
    // row.
    pointer->SetStartAndDirectionWorld(vec3(100, 200, 300), k.direction * 3.0f);
    ExpectNear(pointer->GetDirection(), k.direction, "the direction is made unit");
    ExpectNear(Beam(*pointer, 0).up, k.up, "first quad's up");
    ExpectNear(Beam(*pointer, 1).up, k.crossUp, "second quad's up");
    for (int i = 0; i < 2; ++i) {
      ExpectNear(Beam(*pointer, i).direction, k.direction, "along the beam");
      ExpectNear(Beam(*pointer, i).position, vec3(100, 200, 300) + k.direction * 250.0f, "half the length on");
      ExpectNear(Beam(*pointer, i).scale, vec3(1, 250, 1), "half the width and half the length");
      EXPECT_EQ(Beam(*pointer, i).parentId, 0) << "a world beam rides on nothing";
    }
  }
}

TEST_F(FrontierLaserGameTest, OnlyPositiveWidthsAndLengthsChangeTheBeam) {
  // This factory takes the length and starts with width 1, while the pointer of the previous test
  // came out 2 wide and 500 long.
  LaserPointer* pointer = CreateLaserPointer(Level(), 800.0f);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->GetWidth(), 1.0f);
  EXPECT_EQ(pointer->GetLength(), 800.0f);
  pointer->SetStartAndDirectionWorld(vec3(0, 100, 0), vec3(0, 0, 1));
  for (float bad : {0.0f, -1.0f}) {
    pointer->SetWidth(bad);
    pointer->SetLength(bad);
    // The alias has to reject the same values as SetLength, so it gets them too.
    pointer->SetLengthAlias(bad);
  }
  EXPECT_EQ(pointer->GetWidth(), 1.0f);
  EXPECT_EQ(pointer->GetLength(), 800.0f);
  ExpectNear(Beam(*pointer, 0).scale, vec3(0.5f, 400, 0.5f), "the beam as it was");
  pointer->SetWidth(6.0f);
  pointer->SetLengthAlias(100.0f);
  // Width 6 and length 100 halve to 3 and 50. No rebuild or frame comes between the setters and
  // this check, so the setters themselves must update the quads.
  ExpectNear(Beam(*pointer, 1).scale, vec3(3, 50, 3), "both quads follow at once");
  ExpectNear(Beam(*pointer, 1).position, vec3(0, 100, 50), "the centre follows the length");
}

TEST_F(FrontierLaserGameTest, PresetFiveDrawsTheAlternateBeamFromTheNextRebuildOn) {
  LaserPointer* pointer = CreateLaserPointerInLevel(Level(), 5);
  ASSERT_NE(pointer, nullptr);
  pointer->SetAlongForwardWorld(300.0f);
  EXPECT_NE(DumpLine(*pointer).find(" preset=5 BeamNDT.fx"), std::string::npos) << DumpLine(*pointer);
  EXPECT_EQ(Beam(*pointer, 0).colour[0], 1.0f);
  EXPECT_EQ(Beam(*pointer, 0).colour[1], 1.0f);
  EXPECT_EQ(Beam(*pointer, 0).colour[2], 0.0f);
  EXPECT_EQ(Beam(*pointer, 0).colour[3], 0.5f);
  // Setting the preset leaves the drawn beam file alone; RebuildBeams is what picks the file for
  // the new preset.
  pointer->SetColourPreset(2);
  EXPECT_NE(DumpLine(*pointer).find("BeamNDT.fx"), std::string::npos) << "no rebuild yet";
  pointer->RebuildBeams(false);
  EXPECT_NE(DumpLine(*pointer).find(" preset=2 Beam.fx"), std::string::npos) << DumpLine(*pointer);
  EXPECT_EQ(Beam(*pointer, 1).colour[2], 1.0f);
  EXPECT_EQ(Beam(*pointer, 1).colour[0], 0.0f);
  // The count covers the whole manager, so no frame may run between the two readings, or the
  // game's other effects could change it.
  const int before = engine::FXManager().GetEffectCount();
  pointer->RebuildBeams(false);
  EXPECT_EQ(engine::FXManager().GetEffectCount(), before) << "a rebuild replaces both quads";
}

TEST_F(FrontierLaserGameTest, AimingAtAPointGivesTheBeamOfItsTwoEndsInEitherFrame) {
  LaserPointer* aimed = CreateLaserPointerInLevel(Level(), 1);
  LaserPointer* ends = CreateLaserPointerInLevel(Level(), 1);
  ASSERT_NE(aimed, nullptr);
  ASSERT_NE(ends, nullptr);
  for (LaserPointer* pointer : {aimed, ends}) {
    // Both pointers need the same pose, since the local beams are expressed relative to it.
    pointer->FromUpForwardPos(vec3(0, 1, 0), vec3(1, 0, 0), vec3(500, 120, -300));
  }
  // From (500,120,-300) the offset is (400,300,0), so the length is 500 and the world direction
  // (0.8,0.6,0).
  const vec3 target(900, 420, -300);
  // World comes first and local last because the checks after the loop read the local beam left by
  // the final pass.
  for (bool local : {false, true}) {
    aimed->PointAt(target, local);
    // Both ends are passed in world coordinates even for a local beam; the flag chooses the frame
    // the beam is kept in, not that of the arguments.
    ends->SetStartEnd(ends->GetWorldPosition(), target, local);
    ExpectNear(aimed->GetStart(), ends->GetStart(), local ? "local start" : "world start");
    ExpectNear(aimed->GetDirection(), ends->GetDirection(), "direction");
    EXPECT_NEAR(aimed->GetLength(), 500.0f, 1e-3f);
    EXPECT_NEAR(ends->GetLength(), 500.0f, 1e-3f);
    for (int i = 0; i < 2; ++i) {
      ExpectNear(Beam(*aimed, i).position, Beam(*ends, i).position, "quad centre");
      EXPECT_EQ(Beam(*aimed, i).parentId, local ? aimed->GetID() : 0);
    }
  }
  // In its own frame the pointer faces +x of the world: the target lies
  // ahead (its z) and above.
  ExpectNear(aimed->GetStart(), vec3(0, 0, 0), "starts at the pointer");
  ExpectNear(aimed->GetDirection(), vec3(0, 0.6f, 0.8f), "ahead and up in its own frame");
  // Too short to aim: the old beams stay.
  const int beam = aimed->GetBeam(0);
  // Aiming at its own position gives a distance of zero and so no direction; the unchanged id
  // shows the quad was not replaced.
  aimed->PointAt(aimed->GetWorldPosition(), false);
  EXPECT_EQ(aimed->GetBeam(0), beam);
}

}  // namespace
}  // namespace frontier_laser_test
