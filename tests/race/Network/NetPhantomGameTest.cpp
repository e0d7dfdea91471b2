// The server's phantom on a booted race server that a client joined: the
// man model the mode makes, its skeleton lists and widened boxes, and how it
// follows a pool pawn at the end of every engine frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Network/NetObjectManager.h"
#include "games/RoriRUR/Game/Network/NetPhantom.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/GameModes/Multiplayer/NetRaceFixture.h"
#include "tests/race/Network/DedicatedRunningInfo.h"

namespace kelvo_test {
namespace {

class NetPhantomGameTest : public NetRaceFixture {
 protected:
  void SetUp() override {
    realPlayers = true;
    NetRaceFixture::SetUp();
    SetRunningServerInfo(&info);
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
  }
  void TearDown() override {
    NetRaceFixture::TearDown();
    SetRunningServerInfo(nullptr);
  }
  void Boot() {
    server = BootQuarry();
    ASSERT_NE(server, nullptr);
    a = &Join();
    phantom = dynamic_cast<NetPhantom*>(server->GetPhantom());
    ASSERT_NE(phantom, nullptr);
  }
  static void ExpectNear(const vec3& actual, const vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
  }

  DedicatedRunningInfo info{4, 90.0f, INetServerRunningInfo::kUnset, "Phantom"};
  GameModeKelvoSimpleRaceMultiplayer* server = nullptr;
  Client* a = nullptr;
  NetPhantom* phantom = nullptr;
};

TEST_F(NetPhantomGameTest, TheServerMakesOneHiddenManThatNoClientHas) {
  Boot();
  ASSERT_FALSE(HasFailure());
  EXPECT_STREQ(phantom->GetMeshName(), "Man.msh");
  EXPECT_STREQ(phantom->m_sSkinName.c_str(), "ArizonaBanditA");
  EXPECT_FALSE(phantom->IsRenderingEnabled());
  EXPECT_FALSE(phantom->IsActiveOnModule());
  EXPECT_EQ(phantom->GetFlags() & NetPhantom::kClearedControlFlags, 0u);
  EXPECT_TRUE(phantom->IsFlagSet(NetPhantom::kSetControlFlags | ModelObject::kModelControlFlag));
  EXPECT_FALSE(phantom->IsFlagSet(kControlFlagCollision)) << "nothing traces or hits the phantom";
  EXPECT_EQ(phantom->GetTraceCollType(), 0);
  EXPECT_EQ(phantom->GetCollType(), 0);
  EXPECT_EQ(phantom->GetPhysicsType(), 0);
  EXPECT_EQ(phantom->GetFollowed(), nullptr);
  EXPECT_EQ(phantom->GetNetID(), 0) << "the phantom is not replicated";
  EXPECT_EQ(On(*a, [] { return CurrentRaceMode()->GetPhantom(); }), nullptr);
}

TEST_F(NetPhantomGameTest, TheManKnowsItsBeingElementsAndBonesAndWidensItsHitBoxes) {
  Boot();
  ASSERT_FALSE(HasFailure());
  // "Bip01 Spine1" fills two slots; the man has no neck helpers, left
  // foot, calves, arms, right-hand or eye-camera elements.
  const std::array<int, NetPhantom::kBeingElementCount> elements = {
      0,  1,  2,  3,  3,  4,  5,  -1, -1, 6,  7,  -1, -1, -1, -1,
      -1, -1, -1, 17, -1, -1, 11, 12, 13, 14, -1, 15, -1, -1, -1};
  EXPECT_EQ(phantom->GetBeingElementIds(), elements);
  // Twist helpers, the footstep track, the root itself, a name without the
  // space after "Bip01" and the hand helper are not bones of the list.
  EXPECT_EQ(phantom->GetBoneNames(),
            (std::vector<std::string>{"Bip01 Pelvis", "Bip01 Spine", "Bip01 Spine1", "Bip01 Head", "Bip01 Neck",
                                      "Bip01 L Clavicle", "Bip01 R Clavicle", "Bip01 L Thigh", "Bip01 R Thigh",
                                      "HSpine", "LClavicle", "Bip01 R Foot"}));
  EXPECT_EQ(phantom->GetBoneElements(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 17}));

  // Four channels pose the man from the root, the spine and each shoulder;
  // only their elements' animation blocks are on, and nothing plays yet.
  const int channelBlocks[NetPhantom::kChannelCount] = {0, 2, 7, 6};
  for (int i = 0; i < NetPhantom::kChannelCount; ++i) {
    const ModelAnimChannel& channel = phantom->GetChannels()[static_cast<size_t>(i)];
    EXPECT_EQ(channel.GetModel(), static_cast<IModelObject*>(phantom)) << i;
    EXPECT_EQ(channel.GetAnimBlock(), channelBlocks[i]) << i;
    EXPECT_EQ(channel.GetAnimation(), -1) << i;
    EXPECT_EQ(channel.GetSpeedMultiplier(), 1.0f) << i;
  }
  for (int element = 0; element < phantom->GetElementsNumber(); ++element) {
    const bool channelled = std::find(std::begin(channelBlocks), std::end(channelBlocks), element) != std::end(channelBlocks);
    EXPECT_EQ(phantom->IsAnimBlockEnabled(element), channelled) << element;
  }
  EXPECT_TRUE(phantom->IsFlagSet(ModelAnimChannel::kAnimatedControlFlag));
  EXPECT_FALSE(phantom->IsFlagSet(ModelAnimChannel::kStaticControlFlag));
  EXPECT_FALSE(phantom->SetAnimBlock(phantom->GetElementsNumber(), true)) << "an element the man lacks";
  EXPECT_FALSE(phantom->IsAnimBlockEnabled(phantom->GetElementsNumber()));

  const SMeshDescription* mesh = phantom->GetMeshDescription();
  ASSERT_NE(mesh, nullptr);
  const struct {
    int element;
    float lowX;  // moved from the mesh's minimum x
    float highX;  // moved from the mesh's maximum x
  } boxes[] = {{0, -10, 0}, {1, -10, 0}, {2, -10, 0}, {11, -10, 0}, {12, -10, 0},
               {4, -5, 5},  {3, 0, 0},   {17, 0, 0},  {13, 0, 0}};
  for (const auto& box : boxes) {
    vec3 minimum, maximum;
    ASSERT_TRUE(phantom->GetElementBox(box.element, minimum, maximum));
    const SMeshElement& own = mesh->elements[static_cast<size_t>(box.element)];
    EXPECT_EQ(minimum, own.boxMin + vec3(box.lowX, 0, 0)) << own.name;
    EXPECT_EQ(maximum, own.boxMax + vec3(box.highX, 0, 0)) << own.name;
  }
}

// The bundled man: a hosted race finds his description, and he has an
// element for every bone of the being and the boxes the server widens.
TEST_F(NetPhantomGameTest, TheBundledManHasEveryBoneTheServerAsksFor) {
  engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Meshes");
  fs::crashlog::Capture log;
  Boot();
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(log.text().find("[LoadMeshDescription]"), std::string::npos) << log.text();
  ASSERT_NE(phantom->GetMeshDescription(), nullptr);
  for (int element : phantom->GetBeingElementIds()) EXPECT_GE(element, 0);
  for (int bone : {0, 1, 2, 4, 18, 19}) EXPECT_GE(phantom->GetMeshElemFromBoneID(bone), 0) << "bone " << bone;
}

TEST_F(NetPhantomGameTest, EachFrameTheManTakesThePlaceOfThePawnItFollowsUntilItGoes) {
  Boot();
  ASSERT_FALSE(HasFailure());
  NetObjectManager* pool = server->GetNetObjectManager();
  ASSERT_NE(pool, nullptr);
  const int ownerA = On(*a, [] { return engine::Network().GetLocalOwnerID(); });
  auto* playerA = dynamic_cast<IGSObject*>(session::FindNetPlayerByOwnerID(ownerA));
  ASSERT_NE(playerA, nullptr);
  auto* pawn = dynamic_cast<PlayerBeingKelvo*>(pool->AcquirePawn(playerA, 0));
  ASSERT_NE(pawn, nullptr);
  server->RegisterPawn(pawn);
  pawn->SetBoxExtents(vec3(-25, 0, -40), vec3(25, 120, 60));
  phantom->Follow(pawn);

  const vec3 up = vec3(0.0f, 0.8f, 0.6f);
  const vec3 forward = vec3(0.0f, -0.6f, 0.8f);
  pawn->FromUpForwardPos(up, forward, vec3(300, 20, -150));
  Frames(1);
  ExpectNear(phantom->GetWorldPosition(), vec3(300, 20, -150), "position");
  ExpectNear(phantom->GetUpVector(), pawn->GetUpVector(), "up");
  ExpectNear(phantom->GetForwardVector(), pawn->GetForwardVector(), "forward");
  vec3 pawnMin, pawnMax, manMin, manMax;
  pawn->GetMeshExtentsLocal(pawnMin, pawnMax);
  phantom->GetMeshExtentsLocal(manMin, manMax);
  EXPECT_EQ(manMin, pawnMin);
  EXPECT_EQ(manMax, pawnMax);

  // The two marks of a frame: the update tells whether both came, and
  // starts the next frame with none.
  const struct {
    bool first;
    bool second;
    bool both;
  } marks[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const auto& mark : marks) {
    if (mark.first) phantom->SetFrameMark(0);
    if (mark.second) phantom->SetFrameMark(1);
    Frames(1);
    EXPECT_EQ(phantom->WereBothMarked(), mark.both) << mark.first << mark.second;
  }

  // The pawn leaves the mode: the man stays where it last stood.
  server->UnregisterPawn(pawn);
  EXPECT_EQ(phantom->GetFollowed(), nullptr);
  pawn->SetWorldPosition(vec3(0, 0, 0));
  Frames(2);
  ExpectNear(phantom->GetWorldPosition(), vec3(300, 20, -150), "after the pawn left");
}

TEST_F(NetPhantomGameTest, ADeletedFollowedObjectIsLetGo) {
  Boot();
  ASSERT_FALSE(HasFailure());
  IGSObject* stray = server->CreateObject(&PlayerBeingKelvo::s_RTTI, true, "Stray");
  ASSERT_NE(stray, nullptr);
  dynamic_cast<IControlObject*>(stray)->SetWorldPosition(vec3(50, 0, 50));
  phantom->Follow(stray);
  Frames(1);
  ExpectNear(phantom->GetWorldPosition(), vec3(50, 0, 50), "following");
  phantom->SetFrameMark(0);
  phantom->SetFrameMark(1);
  engine::ObjectManager().DeleteObject(stray);
  Frames(2);
  EXPECT_EQ(phantom->GetFollowed(), nullptr);
  EXPECT_FALSE(phantom->WereBothMarked()) << "a phantom that follows nothing does not take its marks";
  ExpectNear(phantom->GetWorldPosition(), vec3(50, 0, 50), "after the object went");
}

}  // namespace
}  // namespace kelvo_test
