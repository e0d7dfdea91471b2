// Part meshes on a race car of a booted race level: their twins and wheel
// boxes, the boxes falling as bodies and carrying the twin's wheels, the
// garage data found by class name, and every piece going with its part.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Cameras/FreeCamera.h"
#include "race/Parts/CarPartMesh.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "race/Parts/CarPhantom.h"
#include "race/Quad/RaceCarNet.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/GameModes/Multiplayer/InProcessServer.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// Stands in for the garage data, which keeps the live part meshes.
class TestGarageData : public GameObject, public IPartMeshRegistry {
 public:
  static CRTTIGameScript<TestGarageData> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void AddPartMesh(IGSObject* part) override { parts.push_back(part->GetID()); }
  void RemovePartMesh(IGSObject* part) override {
    parts.erase(std::remove(parts.begin(), parts.end(), part->GetID()), parts.end());
  }
  std::vector<int> parts;
};
CRTTIGameScript<TestGarageData> TestGarageData::s_RTTI("TestGarageData", 0x2FB72, &NoRTTIFields,
                                                       &GameObject::s_RTTI);

// A networked quad this machine does not own.
class TestReplicaQuad : public RaceCarNet {
 public:
  static CRTTIGameScript<TestReplicaQuad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsNetOwner() override { return false; }
  using RaceCarNet::m_Phantom;
};
CRTTIGameScript<TestReplicaQuad> TestReplicaQuad::s_RTTI("TestReplicaQuad", 0x2FB73, &NoRTTIFields,
                                                         &RaceCarNet::s_RTTI);

// Another machine's quad, as a network game makes it here.
class TestRemoteQuad : public RaceCarQuad {
 public:
  static CRTTIGameScript<TestRemoteQuad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsNetOwner() override { return false; }
  using RaceCarNet::m_Phantom;
};
CRTTIGameScript<TestRemoteQuad> TestRemoteQuad::s_RTTI("TestRemoteQuad", 0x2FB74, &NoRTTIFields, &RaceCarQuad::s_RTTI);

class CarPartMeshTest : public RaceCarFixture {
 protected:
  void SetUp() override {
    RaceCarFixture::SetUp();
    names.names["GarageDataManager"] = &TestGarageData::s_RTTI;
    names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
    names.names["CamerasManagerKelvo"] = &CamerasManagerKelvo::s_RTTI;
  }
  // What the quad's creation does for one garage slot.
  static CarPartMesh* MakePart(RaceCar* car, int slot) {
    auto* part = dynamic_cast<CarPartMesh*>(car->CreateObject(&CarPartMesh::s_RTTI, false, nullptr));
    if (!part) return nullptr;
    part->SetOwner(car);
    part->SetPartSlot(slot);
    part->SetMeshName("partwheels.msh");
    part->LoadMesh();
    part->ActivateOnModule();
    part->SetAttachElement("chassis");
    AttachPartMesh(part, car);
    part->VisibleElements() = {"frame", "BwheelFL", "spoiler"};
    part->SetVisible(true);
    part->CreateDetachedPart();
    return part;
  }
  static IGSObject* Live(int id) { return engine::ObjectManager().FindObjectByID(id); }
};

TEST_F(CarPartMeshTest, TheWheelSetGetsFourWheelBoxesThatFallOnceBrokenOffAndCarryItsTwinsWheels) {
  ASSERT_NE(Boot(), nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  CarPartMesh* part = MakePart(car, CarPartMesh::kWheelSetSlot);
  ASSERT_NE(part, nullptr);
  auto* garage = dynamic_cast<TestGarageData*>(FindLiveObjectOfClass("GarageDataManager"));
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(garage->parts, std::vector<int>{part->GetID()});

  // Hung on the vehicle's chassis; only the listed elements it has show.
  EXPECT_EQ(part->GetParent(), static_cast<IControlObject*>(car));
  EXPECT_GE(part->GetAttachElementVehicle(), 0);
  EXPECT_GE(part->GetAttachElementOwn(), 0);
  EXPECT_FALSE(part->IsMeshElementHidden("frame"));
  EXPECT_FALSE(part->IsMeshElementHidden("BwheelFL"));
  EXPECT_TRUE(part->IsMeshElementHidden("mudguard"));
  EXPECT_EQ(part->OdePhysicsBind()->GetCollisionCategory(), 0x4000u);
  EXPECT_EQ(part->OdePhysicsBind()->GetCollisionMask(), 0xFFF98FFFu);

  DetachedPart* twin = part->GetDetachedPart();
  ASSERT_NE(twin, nullptr);
  EXPECT_FALSE(twin->IsRenderingEnabled());
  EXPECT_STREQ(twin->GetMeshName(), "partwheels.msh");
  EXPECT_EQ(twin->GetPartSlot(), CarPartMesh::kWheelSetSlot);
  EXPECT_EQ(twin->OdePhysicsBind()->GetCollisionMask(), 0xFFF98FFFu);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(twin->GetWheelElement(i), twin->GetElementID(DetachedPart::kWheelElements[i]));

  const std::vector<IGSObject*> boxes = part->GetWheelBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  std::vector<int> ids;
  for (int i = 0; i < 4; ++i) {
    auto* box = dynamic_cast<DetachedPartWheel*>(boxes[i]);
    ASSERT_NE(box, nullptr);
    ids.push_back(box->GetID());
    EXPECT_EQ(box->GetWheelIndex(), i);
    EXPECT_EQ(box->GetDetachedPart(), twin);
    EXPECT_EQ(box->GetPhysicsType(), 4);
    EXPECT_EQ(box->OdePhysicsBind()->GetCollisionCategory(), 0x4000u);
    // 25 wide, as high and deep as the part (60) is high.
    EXPECT_NEAR(box->GetLocalScale().x, 0.25f, 1e-5f);
    EXPECT_NEAR(box->GetLocalScale().y, 0.6f, 1e-5f);
  }

  // Waiting with its part, nothing of the twin takes part in collisions and
  // a box is no body: lifted, it stays where it was put.
  auto* first = dynamic_cast<DetachedPartWheel*>(boxes[0]);
  EXPECT_FALSE(twin->IsFlagSet(kControlFlagCollision));
  for (IGSObject* box : boxes) {
    EXPECT_FALSE(dynamic_cast<IControlObject*>(box)->IsFlagSet(kControlFlagCollision));
    EXPECT_EQ(dynamic_cast<IControlObject*>(box)->OdePhysicsBind()->GetBodyCount(), 0);
  }
  first->SetWorldPosition(first->GetWorldPosition() + vec3(0.0f, 300.0f, 0.0f));
  const float lifted = first->GetWorldPosition().y;
  Frames(10);
  EXPECT_EQ(first->GetWorldPosition().y, lifted);

  // Broken off, the boxes fall as bodies of the rigid-body world; the twin's
  // wheels go with them.
  part->BreakOff(vec3());
  EXPECT_TRUE(twin->IsFlagSet(kControlFlagCollision));
  EXPECT_TRUE(first->IsFlagSet(kControlFlagCollision));
  EXPECT_EQ(first->OdePhysicsBind()->GetBodyCount(), 1);
  first->SetWorldPosition(first->GetWorldPosition() + vec3(0.0f, 300.0f, 0.0f));
  const float start = first->GetWorldPosition().y;
  Frames(10);
  EXPECT_LT(first->GetWorldPosition().y, start - 10.0f);
  // It tumbles off the car, whose drawn parts it falls through, and comes
  // to rest on the ground.
  Frames(240);
  EXPECT_LT(first->GetWorldPosition().y, start - 200.0f) << "down on the ground";
  const mtx43 wheel = twin->GetElementWorldMatrix(twin->GetWheelElement(0));
  // Set at the last step's start, in the twin's frame: the box has moved on
  // by one step since, and so has the twin, turning the wheel about itself.
  EXPECT_LT(wheel.GetRow(3).y, start - 200.0f);
  const IOdePhysicsBind* twinBody = twin->OdePhysicsBind();
  const float step = 0.02f;
  const float leeway = 10.0f + step * (twinBody->GetBodyVelocity(0).Length() +
                                       twinBody->GetBodyAngularVelocity(0).Length() *
                                           (first->GetWorldPosition() - twin->GetWorldPosition()).Length());
  EXPECT_LT((wheel.GetRow(3) - first->GetWorldPosition()).Length(), leeway);
  EXPECT_NEAR(wheel.GetRow(0).Length(), 1.0f, 1e-4f);

  // The part goes through the object manager and takes every piece along.
  const int twinId = twin->GetID();
  engine::ObjectManager().DeleteObject(part);
  EXPECT_EQ(Live(twinId), nullptr);
  for (int id : ids) EXPECT_EQ(Live(id), nullptr);
  EXPECT_TRUE(garage->parts.empty());
}

TEST_F(CarPartMeshTest, OtherSlotsHaveNoWheelBoxesAndATwinGoingFirstIsForgotten) {
  ASSERT_NE(Boot(), nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  CarPartMesh* part = MakePart(car, 3);
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->GetWheelBoxes().empty());
  DetachedPart* twin = part->GetDetachedPart();
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->GetWheelElement(0), -1);
  engine::ObjectManager().DeleteObject(twin);
  EXPECT_EQ(part->GetDetachedPart(), nullptr);
  // Nothing of the twin is touched again: not by the frame, not on the way out.
  Frames(2);
  engine::ObjectManager().DeleteObject(part);
  Frames(1);
}

TEST_F(CarPartMeshTest, APartFlyingOffComesBackOnceTheQuadStopsBreakingApart) {
  ASSERT_NE(Boot(), nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  CarPartMesh* part = MakePart(car, 3);
  ASSERT_NE(part, nullptr);
  // Off it goes, a body of its own.
  car->m_BreakApart = true;
  part->DetachFromParent();
  part->SetPhysicsType(4, "", true);
  part->OdePhysicsBind()->CreateBody();
  Frames(3);
  EXPECT_EQ(part->GetParent(), nullptr);
  EXPECT_EQ(part->GetPhysicsType(), 4);
  car->m_BreakApart = false;
  Frames(2);
  EXPECT_EQ(part->GetPhysicsType(), 0);
  EXPECT_EQ(part->GetParent(), static_cast<IControlObject*>(car));

  // "ReinstalPart" puts it back; "DelayedDestroy" deletes it.
  part->DetachFromParent();
  part->GetRTTI()->FindMethod("ReinstalPart")->Invoke(part);
  EXPECT_EQ(part->GetParent(), static_cast<IControlObject*>(car));
  const int id = part->GetID();
  car->m_PendingPartIds.push_back(id);
  part->GetRTTI()->FindMethod("DelayedDestroy")->Invoke(part);
  EXPECT_EQ(Live(id), nullptr);
  EXPECT_TRUE(car->m_PendingPartIds.empty());
}

TEST_F(CarPartMeshTest, PartsOfOtherRacersTakeTheSharedDetailDistances) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  CarPartMesh* mine = MakePart(Player(mode), 3);
  CarPartMesh* theirs = MakePart(Yard(), 3);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(mine->GetLodDistance(0), 10000.0f);
  EXPECT_EQ(mine->GetLodDistance(1), 10000.0f);
  EXPECT_NE(theirs->GetLodDistance(0), 10000.0f);
  EXPECT_GT(theirs->GetLodDistance(0), 0.0f);
}

// The race mode's developer keys: the phantom key reaches the quad the race
// camera views only in a network game; the splat key splashes that camera;
// the free-camera key holds and frees the free camera in view.
TEST_F(CarPartMeshTest, TheRaceModesDeveloperKeysReachThePhantomTheSplatAndTheFreeCamera) {
  names.names["CarPhantom"] = &CarPhantom::s_RTTI;
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  auto* car = dynamic_cast<TestRemoteQuad*>(Module()->CreateObject(&TestRemoteQuad::s_RTTI, true, nullptr));
  ASSERT_NE(car, nullptr);
  mode->AddRacer(car);
  camera->m_ViewedCar = camera_hooks::AsCameraTarget(car);
  ASSERT_TRUE(mode->HasRacer(car));
  ASSERT_NE(camera->GetViewedCar(), nullptr);
  const bool keys = g_DeveloperOptions.EnableDebugKeys;
  g_DeveloperOptions.EnableDebugKeys = true;
  constexpr int kPhantomKey = 10, kSplatKey = 82;
  EXPECT_FALSE(mode->OnInputKey(kPhantomKey, true)) << "offline the key is not the mode's";
  EXPECT_EQ(car->m_Phantom, nullptr);
  {
    InProcessServer server;
    ASSERT_TRUE(server.Started());
    EXPECT_TRUE(mode->OnInputKey(kPhantomKey, true));
    auto* phantom = dynamic_cast<CarPhantom*>(car->m_Phantom);
    ASSERT_NE(phantom, nullptr);
    EXPECT_TRUE(phantom->IsRenderingEnabled());
    mode->OnInputKey(kPhantomKey, true);
    EXPECT_FALSE(phantom->IsRenderingEnabled());
    mode->OnInputKey(kPhantomKey, true);
    EXPECT_TRUE(phantom->IsRenderingEnabled());
    EXPECT_EQ(car->m_Phantom, phantom);
  }
  EXPECT_FALSE(camera->IsWaterSplatRequested());
  EXPECT_TRUE(mode->OnInputKey(kSplatKey, true));
  EXPECT_TRUE(camera->IsWaterSplatRequested());
  // The free-camera key holds and frees the free camera's input when it is the view.
  constexpr int kFreeCameraKey = 33;
  EXPECT_FALSE(mode->OnInputKey(kFreeCameraKey, true)) << "no free camera in view";
  auto* free = dynamic_cast<FreeCamera*>(Module()->CreateObject(&FreeCamera::s_RTTI, true, nullptr));
  ASSERT_NE(free, nullptr);
  ILevel* level = mode->GetLevel();
  ASSERT_NE(level, nullptr);
  IBaseCamera* before = level->GetViewCamera(0);
  ASSERT_TRUE(level->SetViewCamera(0, free));
  EXPECT_TRUE(mode->OnInputKey(kFreeCameraKey, true));
  EXPECT_TRUE(free->IsInputSuspended());
  EXPECT_TRUE(mode->OnInputKey(kFreeCameraKey, true));
  EXPECT_FALSE(free->IsInputSuspended());
  level->SetViewCamera(0, before);
  camera->m_ViewedCar = nullptr;
  mode->RemoveRacer(car);
  g_DeveloperOptions.EnableDebugKeys = keys;
}

TEST_F(CarPartMeshTest, ThreePhantomKeyPressesMakeOnePhantomHideItAndShowIt) {
  names.names["CarPhantom"] = &CarPhantom::s_RTTI;
  ASSERT_NE(Boot(), nullptr);
  auto* car = dynamic_cast<TestReplicaQuad*>(Module()->CreateObject(&TestReplicaQuad::s_RTTI, true, nullptr));
  ASSERT_NE(car, nullptr);
  car->SetMeshName("quad.msh");
  const bool keys = g_DeveloperOptions.EnableDebugKeys;
  g_DeveloperOptions.EnableDebugKeys = true;
  const size_t before = Module()->GetObjects().size();
  car->TogglePhantom();
  auto* phantom = dynamic_cast<CarPhantom*>(car->m_Phantom);
  ASSERT_NE(phantom, nullptr);
  EXPECT_STREQ(phantom->GetMeshName(), "quad.msh");
  EXPECT_EQ(phantom->GetMeshNameString(), "quad.msh");
  EXPECT_EQ(phantom->GetWorldMatrix(), car->GetWorldMatrix());
  EXPECT_TRUE(phantom->IsRenderingEnabled());
  car->TogglePhantom();
  EXPECT_FALSE(phantom->IsRenderingEnabled());
  car->TogglePhantom();
  EXPECT_TRUE(phantom->IsRenderingEnabled());
  EXPECT_EQ(car->m_Phantom, phantom);
  EXPECT_EQ(Module()->GetObjects().size(), before + 1);
  g_DeveloperOptions.EnableDebugKeys = keys;

  // Facing a direction keeps it upright; straight up still gives a square frame.
  phantom->PlaceFacing(vec3(0.0f, 0.0f, 1.0f), vec3(1.0f, 2.0f, 3.0f));
  EXPECT_NEAR(phantom->GetUpVector().y, 1.0f, 1e-5f);
  EXPECT_NEAR(phantom->GetForwardVector().z, 1.0f, 1e-5f);
  EXPECT_EQ(phantom->GetWorldPosition(), vec3(1.0f, 2.0f, 3.0f));
  phantom->PlaceFacing(vec3(0.0f, 1.0f, 0.0f), vec3());
  EXPECT_NEAR(Dot(phantom->GetUpVector(), vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(phantom->GetLeftVector().Length(), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace kelvo_test
