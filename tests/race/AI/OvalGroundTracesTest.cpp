// The quads' drawn suspension on the booted Oval: its ground traces see the
// track, never another racer that happens to stand under a wheel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "OvalRaceFixture.h"
#include "tests/race/Quad/QuadMeshFolder.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/collision_geom.h"
#include "platform/engine/physics/collision_world.h"
#include "race/AI/TarskAI.h"
#include "race/Vehicle/Wheel.h"

#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"

namespace ai_test {
namespace {

class OvalGroundTracesTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseRealQuads();
    // The bundled quad: its suspension elements are what the traces start from.
    kelvo_test::UseQuadMeshFolder(dir_ / "meshes");
  }
  static std::vector<TarskAI*> AIQuads(GameModeKelvo* mode) {
    std::vector<TarskAI*> quads;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (auto* quad = dynamic_cast<TarskAI*>(racer)) quads.push_back(quad);
    }
    return quads;
  }
  // The booted Oval racing, its AI quads in the race's order; the first is
  // drawn every frame, as a quad near the camera is.
  std::vector<TarskAI*> RacingQuads() {
    mode_ = BootOval(2, 4);
    if (!mode_) return {};
    RunToStart(mode_);
    std::vector<TarskAI*> quads = AIQuads(mode_);
    if (quads.empty()) return quads;
    // The race camera follows the first, so it is the quad nearest the view.
    if (CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera()) camera->SetTarget(quads[0]);
    quads[0]->m_CameraDistance = 0.0f;
    return quads;
  }
  TestRecordingRace* mode_ = nullptr;
  // The quad's car, rider and wheels, as its own traces step them out.
  static std::vector<IControlObject*> OwnObjects(TarskAI& quad) {
    std::vector<IControlObject*> own{&quad};
    if (auto* rider = dynamic_cast<IControlObject*>(quad.GetDriver())) own.push_back(rider);
    for (int i = 0; i < 4; ++i) {
      if (auto* wheel = dynamic_cast<IControlObject*>(quad.GetWheel(i))) own.push_back(wheel);
    }
    return own;
  }
  // Where the front-left ground trace starts from: the wheel's hub, else the arm.
  static bool FrontLeftTraceCentre(TarskAI& quad, vec3& centre) {
    for (const int element : {3, 1}) {
      const auto& ref = quad.m_VisualElements[element];
      if (!ref.mesh || ref.id < 0) continue;
      centre = ref.mesh->GetElementWorldMatrix(ref.id).GetRow(3);
      return true;
    }
    return false;
  }
  // The drawn suspension moves the part meshes' elements: their local
  // matrices, to put them back as they were.
  using DrawnPose = std::vector<std::pair<IModelObject*, std::vector<mtx43>>>;
  static DrawnPose Pose(TarskAI& quad) {
    DrawnPose pose;
    for (IModelObject* model : quad.m_VisualElementModels) {
      const SMeshDescription* mesh = model ? model->GetMeshDescription() : nullptr;
      if (!mesh) continue;
      std::vector<mtx43> locals;
      for (size_t i = 0; i < mesh->elements.size(); ++i) locals.push_back(model->GetElementLocalMatrix(static_cast<int>(i)));
      pose.emplace_back(model, std::move(locals));
    }
    return pose;
  }
  static void Restore(TarskAI& quad, const DrawnPose& pose) {
    (void)quad;
    for (const auto& [model, locals] : pose) {
      for (size_t i = 0; i < locals.size(); ++i) model->SetElementLocalMatrix(static_cast<int>(i), locals[i]);
    }
  }
  static bool SameBits(const vec3& a, const vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

// Another racer's rider moved into the way of a quad's front-left ground
// trace changes nothing the quad draws: the trace passes over it as over
// every racer. (A trace that stopped on the rider would rest the wheel on
// the rider, or leave it hanging.)
TEST_F(OvalGroundTracesTest, AnotherRacersRiderUnderAWheelLeavesTheDrawnSuspensionAsItWas) {
  TestRecordingRace* mode = BootOval(2, 4);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  const std::vector<TarskAI*> quads = AIQuads(mode);
  ASSERT_GE(quads.size(), 2u);
  TarskAI& quad = *quads[0];
  auto* rider = dynamic_cast<IControlObject*>(quads[1]->GetDriver());
  ASSERT_NE(rider, nullptr);
  // Drawn every frame, as a quad near the camera is.
  quad.m_CameraDistance = 0.0f;
  quad.UpdateSuspensionVisuals();
  const DrawnPose pose = Pose(quad);
  ASSERT_FALSE(pose.empty());
  quad.UpdateSuspensionVisuals();
  const vec3 clear[2] = {quad.m_FrontArmSolution[0], quad.m_FrontArmSolution[1]};

  Restore(quad, pose);
  vec3 centre;
  ASSERT_TRUE(FrontLeftTraceCentre(quad, centre)) << "the quad draws no front arm";
  const vec3 up = quad.GetUpVector();
  // Lowered until its body stands in the trace's way, the quad's own
  // objects stepped out as its traces step them.
  ILevel* level = quad.GetLevel();
  const std::vector<IControlObject*> own = OwnObjects(quad);
  const auto traceMeets = [&]() {
    for (IControlObject* object : own) object->ClearFlag(kControlFlagCollision);
    vec3 to = centre - up * (quad.m_WheelsMeshHeight * 0.46f + 20.0f);
    SCollision hit;
    const bool met = level->Raytrace(255, &hit, centre + up * 30.0f, to, kTraceControlObjects | kTraceStatic, &quad, 0, 0);
    for (IControlObject* object : own) object->SetFlag(kControlFlagCollision);
    return met ? hit.object : nullptr;
  };
  IControlObject* met = nullptr;
  for (int drop = 0; drop <= 200 && met != rider; drop += 10) {
    rider->SetWorldPosition(centre - up * static_cast<float>(drop));
    met = traceMeets();
  }
  ASSERT_EQ(met, rider) << "the rider does not stand in the trace's way";

  quad.UpdateSuspensionVisuals();
  EXPECT_TRUE(SameBits(quad.m_FrontArmSolution[0], clear[0])) << "the left arm reached for the rider";
  EXPECT_TRUE(SameBits(quad.m_FrontArmSolution[1], clear[1]));
  // Every racer's objects are back in the traces for everything else.
  EXPECT_TRUE(rider->IsFlagSet(kControlFlagCollision));
  for (IControlObject* object : own) EXPECT_TRUE(object->IsFlagSet(kControlFlagCollision));
}

// A drawn quad's four ground traces lie near one another: walks of the
// level they share serve them all, frame after frame (that a walk so
// shared answers as a full one does, bit for bit, the engine's own tests hold).
TEST_F(OvalGroundTracesTest, AQuadsGroundTracesShareOneWalkOfTheLevel) {
  const std::vector<TarskAI*> quads = RacingQuads();
  ASSERT_FALSE(quads.empty());
  TarskAI& quad = *quads[0];
  CCollisionWorld& world = quad.GetLevel()->GetCollisionWorld();
  const uint64_t before = world.GetRegionTraces();
  const int updates = quad.m_SuspensionUpdates;
  Frames(30);
  ASSERT_EQ(quad.m_SuspensionUpdates, updates + 30);
  EXPECT_GE(world.GetRegionTraces(), before + 4u * 30u) << "the drawn quad's traces walked the level each";
  for (int i = 0; i < 3; ++i) {
    const uint64_t served = world.GetRegionTraces(), walks = world.GetRegionWalks();
    quad.UpdateSuspensionVisuals();
    EXPECT_EQ(world.GetRegionTraces(), served + 4u) << "pass " << i;
    EXPECT_LE(world.GetRegionWalks(), walks + 2u) << "pass " << i;
  }
}

// The ground traces give every racer's car, rider and wheels the trace flags
// back, also where the racer had cleared them.
TEST_F(OvalGroundTracesTest, AQuadsGroundTracesLeaveEveryRacerWithTheTraceFlags) {
  const std::vector<TarskAI*> quads = RacingQuads();
  ASSERT_GE(quads.size(), 2u);
  TarskAI& quad = *quads[0];
  constexpr uint32_t kTraceFlags = 1 | 8 | 32;
  const std::vector<IControlObject*> others = OwnObjects(*quads[1]);
  for (IControlObject* object : others) object->ClearFlag(kTraceFlags);
  const int before = quad.m_SuspensionUpdates;
  quad.UpdateSuspensionVisuals();
  ASSERT_EQ(quad.m_SuspensionUpdates, before + 1);
  for (IControlObject* object : others) EXPECT_EQ(object->GetFlags() & kTraceFlags, kTraceFlags);
}

// The drawn suspension reads each part mesh's world frame once a frame, for
// all its elements: put somewhere else between frames (as a respawn puts it),
// the quad traces and draws where it now is. Lifted clear of the track its
// front arms hang to their full reach, which they never do standing on it.
TEST_F(OvalGroundTracesTest, AQuadLiftedBetweenFramesLetsItsFrontArmsHangWhereItNowIs) {
  const std::vector<TarskAI*> quads = RacingQuads();
  ASSERT_FALSE(quads.empty());
  TarskAI& quad = *quads[0];
  Frames(10);
  const float reach[2] = {0.99f * quad.m_FrontArmVector[0].Length(), 0.99f * quad.m_FrontArmVector[1].Length()};
  ASSERT_GT(reach[0], 1.0f) << "the quad draws no front arms";
  for (int side = 0; side < 2; ++side) {
    ASSERT_GT(quad.m_FrontArmSolution[side].y, -reach[side] + 1.0f) << "standing, arm " << side << " already hangs";
  }

  mtx43 lifted = quad.GetWorldMatrix();
  lifted.SetRow(3, lifted.GetRow(3) + vec3(0.0f, 3000.0f, 0.0f));
  quad.SetWorldXform(lifted);
  Frames(10);
  ASSERT_GT(quad.GetWorldPosition().y, lifted.GetRow(3).y - 200.0f) << "the quad fell back to the track";
  for (int side = 0; side < 2; ++side) {
    EXPECT_NEAR(quad.m_FrontArmSolution[side].y, -reach[side], 1e-3f) << "arm " << side;
  }
}

// A quad keeps the racers its traces step out from frame to frame: a wheel
// handed to another racer is in them at the next frame, although no object
// was made for it, and so is a new rider in place of the old.
TEST_F(OvalGroundTracesTest, TheRacersSteppedOutOfTheTracesFollowAWheelChangingHandsAndANewRider) {
  const std::vector<TarskAI*> quads = RacingQuads();
  ASSERT_GE(quads.size(), 2u);
  TarskAI& quad = *quads[0];
  TarskAI& other = *quads[1];
  const auto everyRacersObjects = [this]() {
    std::vector<IControlObject*> all;
    for (IRaceModeRacer* racer : mode_->GetRacers()) {
      auto* car = dynamic_cast<RaceCar*>(racer);
      if (!car) continue;
      all.push_back(car);
      if (auto* rider = dynamic_cast<IControlObject*>(car->GetDriver())) all.push_back(rider);
      for (int i = 0; i < 4; ++i) {
        if (auto* wheel = dynamic_cast<IControlObject*>(car->GetWheel(i))) all.push_back(wheel);
      }
    }
    return all;
  };
  Frames(1);
  const std::vector<IControlObject*> before = everyRacersObjects();
  EXPECT_EQ(quad.m_TraceHidden, before);

  Wheel* handed = quad.GetWheel(0);
  ASSERT_NE(handed, nullptr);
  ASSERT_NE(other.GetWheel(0), handed);
  other.AttachWheel(handed);
  ASSERT_EQ(other.GetWheel(0), handed);
  Frames(1);
  const std::vector<IControlObject*> after = everyRacersObjects();
  ASSERT_NE(after, before);
  EXPECT_EQ(quad.m_TraceHidden, after) << "the wheel changing hands";

  IGSObject* const oldRider = other.GetDriver();
  other.CreateDriver();
  ASSERT_NE(other.GetDriver(), oldRider);
  Frames(1);
  const std::vector<IControlObject*> seated = everyRacersObjects();
  EXPECT_EQ(quad.m_TraceHidden, seated) << "a new rider";
  EXPECT_EQ(std::count(seated.begin(), seated.end(), dynamic_cast<IControlObject*>(oldRider)), 0);
}

}  // namespace
}  // namespace ai_test
