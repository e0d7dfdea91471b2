// The AI body in a booted yard of our own: a floor, a beam, a wall, a camp
// fire, a bush, swords lying about, a horse with two stirrups on a body of
// its own and a raft that drifts. The bodies take hits and die as the pawn
// chain hands them damage, meet the world through the physics hooks, ride
// the horse, fall from it with a foot in a stirrup and ride the raft.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/World/FireEmitter.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Action.h"
#include "tests/race/Modules/LevelModuleFixture.h"

namespace kelvo_test {

// A pawn the player steers: whatever it hits, the player hit.
class YardPlayerPawn : public Pawn {
 public:
  static CRTTIGameScript<YardPlayerPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Answering with itself is what marks this pawn as the player; the cast is needed because the
  // method is const and the result is not.
  IGSObject* GetPlayerInterface() const override { return const_cast<YardPlayerPawn*>(this); }
};
CRTTIGameScript<YardPlayerPawn> YardPlayerPawn::s_RTTI("YardPlayerPawn", 0x2F3A1, &NoRTTIFields, &Pawn::s_RTTI);

class YardSword : public Weapon {
 public:
  static CRTTIGameScript<YardSword> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetInvIndex() const override { return 1; }
  bool IsSingleHanded() const override { return true; }
};
CRTTIGameScript<YardSword> YardSword::s_RTTI("YardSword", 0x2F3A2, &NoRTTIFields, &Weapon::s_RTTI);

// Counts the times a damage list ran it.
class YardCountingAction : public Action {
 public:
  static CRTTIGameScript<YardCountingAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override { ++runs; }
  int runs = 0;
};
CRTTIGameScript<YardCountingAction> YardCountingAction::s_RTTI("YardCountingAction", 0x2F3A3, &NoRTTIFields,
                                                               &Action::s_RTTI);

// A horse: a body of its own with a stirrup on each side, and what its
// rider told it last.
class YardHorse : public ActorSinglePhysics, public IHorse {
 public:
  static CRTTIGameScript<YardHorse> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IGSObject* GetRider() const override { return rider; }
  void SetForcedAcceleration(float) override {}
  void SetForcedDeceleration(float) override {}
  // The horse is its own physical body, so the rider's stirrup joint and the tests' weld act on
  // the same object.
  IControlObject* GetHorseControlObject() override { return this; }
  void SetRider(IGSObject* r) override { rider = r; }
  void RemoveRider() override { rider = nullptr; }
  void DismountComplete(IGSObject*) override { ++dismounts; }
  void SetSpeed(float s) override { speed = s; }
  void SetDraggedRider(IGSObject* r) override { dragged = r; }
  IGSObject* GetDraggedRider() const override { return dragged; }
  IGSObject* rider = nullptr;
  IGSObject* dragged = nullptr;
  // Starts below zero, so a speed of 0 sent by the rider can be told from none sent at all.
  float speed = -1.0f;
  int dismounts = 0;
};
CRTTIGameScript<YardHorse> YardHorse::s_RTTI("YardHorse", 0x2F3A4, &NoRTTIFields, &ActorSinglePhysics::s_RTTI);

// A raft drifting along x at a steady pace, carrying whoever boards it.
class YardRaft : public ModelObject, public iact_Platform {
 public:
  static CRTTIGameScript<YardRaft> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override {
    ModelObject::OnCreate();
    RegisterFrameHandler(0x2000000);
  }
  void OnPostUpdate() override {
    // The raft moves first and its riders after it. The other way round they would trail by one
    // step, 2 cm at 100 cm/s and a step of 0.02 s.
    SetWorldPosition(GetWorldPosition() + velocity * GetTimeDelta());
    for (iact_PlatformMountedObject* rider : riders) rider->UpdateOnPlatform();
  }
  void SetMounted(iact_PlatformMountedObject* rider, bool mount, bool) override {
    // Taking the rider out first serves both cases: getting off needs no more, and getting on
    // twice leaves one entry, so nobody is updated twice in a frame.
    std::erase(riders, rider);
    if (mount) riders.push_back(rider);
  }
  ModelObject* GetModel() override { return this; }
  IGSObject* GetPlatformObject() override { return this; }
  void GetVelocity(vec3& out) const override { out = velocity; }
  bool AreAllMounted(const std::vector<iact_PlatformMountedObject*>&) const override { return false; }
  vec3 velocity{100.0f, 0.0f, 0.0f};
  std::vector<iact_PlatformMountedObject*> riders;
};
CRTTIGameScript<YardRaft> YardRaft::s_RTTI("YardRaft", 0x2F3A5, &NoRTTIFields, &ModelObject::s_RTTI);

namespace {

// Hears both damage and noise. `heard` is null before any noise and also after one that nobody
// made, so `noises` has to be read with it.
struct Listener : IAIDamageListener, IAINoiseListener {
  void OnBodyDamaged(NewAI*, float amount, int, IGSObject*, const vec3&, const vec3&, int) override {
    ++hits, lastAmount = amount;
  }
  void OnBodyHeardNoise(NewAI*, IGSObject* source, const vec3&, float, int) override { ++noises, heard = source; }
  int hits = 0, noises = 0;
  float lastAmount = 0.0f;
  IGSObject* heard = nullptr;
};

// Writes one level block for a body. `extra` is pasted in before the closing brace, so it has to
// be whole lines in the level's own syntax. The body is told not to vanish at the start.
std::string Person(const char* name, const vec3& at, const std::string& extra = "") {
  std::ostringstream out;
  out << "object(\"NewAI\", \"" << name << "\") {\n  text(\"m_sMeshName\", \"test_rider.msh\")\n"
      << "  bool(\"bDisappearOnStart\", 0)\n  position([" << at.x << ", " << at.y << ", " << at.z << "])\n"
      << extra << "}\n";
  return out.str();
}

std::string Placed(const char* cls, const char* name, const char* mesh, const vec3& at,
                   const std::string& extra = "") {
  std::ostringstream out;
  out << "object(\"" << cls << "\", \"" << name << "\") {\n  text(\"m_sMeshName\", \"" << mesh << "\")\n"
      << "  position([" << at.x << ", " << at.y << ", " << at.z << "])\n" << extra << "}\n";
  return out.str();
}

class AIBodyYardGameTest : public LevelModuleFixture {
 protected:
  // Files come first, the boot last: meshes and level text have to be on disk when the module
  // loads them. Sizes are in centimetres and the floor's top lies at y = 0, so an object's height
  // above ground is its y.
  void SetUp() override {
    LevelModuleFixture::SetUp();
    // The walker's physics description, the town's sounds: the game's own.
    std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix", dir_ / "data",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    const char* box = "!extents(v3, v3)\n!element(s, v3, v3, v3)\n!faces(i)\n!hull(i)\n";
    WriteDataFile("Data/Meshes/test_floor.mdesc",
                  std::string(box) + "extents([-20000, -50, -20000], [20000, 0, 20000])\nfaces(12)\nhull(1)\n");
    WriteDataFile("Data/Meshes/test_beam.mdesc",
                  std::string(box) + "extents([-100, 0, -100], [100, 20, 100])\nfaces(12)\nhull(1)\n");
    // The wall's box ends at z = 0 on its front, so placed at z = 20 its face stands at z = 20.
    WriteDataFile("Data/Meshes/test_wall.mdesc",
                  std::string(box) + "extents([-300, 0, -200], [300, 300, 0])\nfaces(12)\nhull(1)\n");
    WriteDataFile("Data/Meshes/test_sword.mdesc",
                  std::string(box) + "extents([-5, 0, -50], [5, 5, 50])\nfaces(12)\nhull(1)\n");
    WriteDataFile("Data/Meshes/test_rider.mdesc",
                  std::string(box) + "extents([-30, 0, -20], [30, 180, 20])\n"
                                     "element(\"l foot\", [2, 0, -8], [14, 8, 12], [8, 4, 2])\n"
                                     "element(\"r foot\", [-14, 0, -8], [-2, 8, 12], [-8, 4, 2])\n");
    // The stirrups hang 43 to either side at a height of 100, the left one towards +x. The joint
    // tests find them by these element names.
    WriteDataFile("Data/Meshes/test_horse.mdesc",
                  std::string(box) + "extents([-50, 80, -120], [50, 180, 120])\n"
                                     "element(\"bonestirrup01_l\", [38, 95, -5], [48, 105, 5], [43, 100, 0])\n"
                                     "element(\"bonestirrup01_r\", [-48, 95, -5], [-38, 105, 5], [-43, 100, 0])\n"
                                     "faces(12)\nhull(1)\n");
    std::string objects = "!forward(v3)\n!ref(s, s)\n!enum(s, s)\n";
    objects += Placed("ModelObject", "Floor", "test_floor.msh", vec3());
    // The beam's underside is at its own position: 175 for this one and 195 for the next. Seen
    // from a point at y = 5 that leaves 170 and 190 of head room.
    objects += Placed("ModelObject", "Beam", "test_beam.msh", vec3(-3000.0f, 175.0f, 0.0f));
    objects += Placed("ModelObject", "HighBeam", "test_beam.msh", vec3(-3500.0f, 195.0f, 0.0f));
    objects += Placed("ModelObject", "Wall", "test_wall.msh", vec3(3000.0f, 0.0f, 20.0f));
    objects += Placed("ModelObject", "Bush", "test_beam.msh", vec3(-6000.0f, 0.0f, 0.0f));
    objects += "object(\"YardCountingAction\", \"FriendHit\")\nobject(\"YardCountingAction\", \"EnemyHit\")\n"
               "object(\"YardCountingAction\", \"PlayerHit\")\n";
    // Each list has a counter of its own, so a test can tell which side a hit was put down to.
    objects += Person("Target", vec3(0.0f, 0.0f, 6000.0f),
                      "  ref(\"aOnDamageFromFriend\", \"FriendHit\")\n  ref(\"aOnDamageFromEnemy\", \"EnemyHit\")\n"
                      "  ref(\"aOnDamageFromPlayer\", \"PlayerHit\")\n");
    objects += Person("Friend", vec3(300.0f, 0.0f, 6000.0f));
    objects += "object(\"YardPlayerPawn\", \"Player\") {\n  position([600, 0, 6000])\n}\n";
    // Three swords lying by one carrier, two by the other.
    objects += Person("Carrier", vec3(8000.0f, 0.0f, 0.0f),
                      "  ref(\"aItems\", \"CarriedSword\")\n  ref(\"aItems\", \"CarriedBox\")\n");
    objects += Placed("YardSword", "CarriedSword", "test_sword.msh", vec3(8000.0f, 0.0f, 0.0f));
    objects += Placed("Ammo", "CarriedBox", "test_sword.msh", vec3(8000.0f, 0.0f, 0.0f));
    // These lie about 141, 180 and 224 from the carrier, all within 3 m.
    for (int i = 0; i < 3; ++i)
      objects += Placed("YardSword", ("Lying" + std::to_string(i)).c_str(), "test_sword.msh",
                        vec3(8100.0f + 50.0f * static_cast<float>(i), 0.0f, 100.0f));
    objects += Person("Carrier2", vec3(12000.0f, 0.0f, 0.0f), "  ref(\"aItems\", \"CarriedSword2\")\n");
    objects += Placed("YardSword", "CarriedSword2", "test_sword.msh", vec3(12000.0f, 0.0f, 0.0f));
    for (int i = 0; i < 2; ++i)
      objects += Placed("YardSword", ("Near" + std::to_string(i)).c_str(), "test_sword.msh",
                        vec3(12100.0f + 50.0f * static_cast<float>(i), 0.0f, 100.0f));
    // Rider and horse share one place. The runaway stands 5000 further along +z, the way the rider
    // faces, which is the distance the chase test starts from.
    objects += Person("Rider", vec3(0.0f, 0.0f, -6000.0f), "  forward([0, 0, 1])\n");
    objects += Placed("YardHorse", "Horse", "test_horse.msh", vec3(0.0f, 0.0f, -6000.0f),
                      "  float(\"m_fMass\", 400)\n");
    objects += Person("Runaway", vec3(0.0f, 0.0f, -1000.0f));
    // A level script arms the thrower with a sword, then has him throw it away.
    objects += Person("Thrower", vec3(-12000.0f, 0.0f, 12000.0f));
    objects += Placed("YardSword", "ThrownSword", "test_sword.msh", vec3(-12000.0f, 120.0f, 12000.0f));
    // The arming has a delay of 1 and the throw a delay of 3, so the sword is in hand before it is
    // let go. The throw is a method of the body that the script calls by its name.
    objects += "object(\"InstantAddToInventory\", \"ThrowerArms\") {\n  ref(\"cTarget\", \"Thrower\")\n"
               "  ref(\"aItemsToAdd\", \"ThrownSword\")\n  bool(\"bSilent\", 1)\n"
               "  enum(\"eInvHand\", \"EInvHand::_RIGHT\")\n}\n"
               "object(\"InstantCallMethod\", \"ThrowerLetsGo\") {\n  ref(\"cTarget\", \"Thrower\")\n"
               "  text(\"sMethod\", \"ThrowAwayActiveWeapons\")\n}\n"
               "object(\"act_InstantActions\", \"ThrowerArmed\") {\n  float(\"fDelay\", 1)\n"
               "  ref(\"aInstantActions\", \"ThrowerArms\")\n}\n"
               "object(\"act_InstantActions\", \"ThrowerThrows\") {\n  float(\"fDelay\", 3)\n"
               "  ref(\"aInstantActions\", \"ThrowerLetsGo\")\n}\n"
               "object(\"Trigger\", \"ThrowerScript\") {\n  ref(\"aActions\", \"ThrowerArmed\")\n"
               "  ref(\"aActions\", \"ThrowerThrows\")\n}\n";
    objects += "object(\"NewAIHuman\", \"Horseman\") {\n  text(\"m_sMeshName\", \"test_rider.msh\")\n"
               "  bool(\"bDisappearOnStart\", 0)\n  position([300, 0, -6000])\n}\n";
    objects += Person("Deckhand", vec3(-8000.0f, 0.0f, -8000.0f));
    objects += Placed("YardRaft", "Raft", "test_beam.msh", vec3(-8000.0f, 0.0f, -8000.0f));
    objects += Person("Camper", vec3(6000.0f, 0.0f, 6000.0f));
    // The fire burns 200 from the camper; the torch starts 100 above its bearer, who is given it
    // by the test.
    objects += "object(\"FireEmitter\", \"Campfire\") {\n  float(\"m_fFireForce\", 1)\n"
               "  position([6200, 0, 6000])\n}\n";
    objects += "object(\"FireEmitter\", \"Torch\") {\n  float(\"m_fFireForce\", 1)\n"
               "  position([-6000, 100, 6000])\n}\n";
    objects += Person("Torchbearer", vec3(-6000.0f, 0.0f, 6000.0f));
    objects += Person("Hand", vec3(10000.0f, 0.0f, 10000.0f));
    // One bale stands 80 from the hand and the other 400, one on each side of his reach.
    objects += Placed("ActorSinglePhysics", "HayBale", "test_beam.msh", vec3(10080.0f, 0.0f, 10000.0f));
    objects += Placed("ActorSinglePhysics", "FarBale", "test_beam.msh", vec3(10400.0f, 0.0f, 10000.0f));
    WriteLevel("Yard", "", objects);
    module = BootWithLevel("Yard");
    // A failed assertion in the set-up keeps GoogleTest from running the test body, so the tests
    // use `module` without checking it.
    ASSERT_NE(module, nullptr);
    Frames(2);
  }
  // Gives null both for a name the level does not hold, or no longer holds, and for an object of
  // another type.
  template <typename T = NewAI>
  T* Get(const char* name) {
    return dynamic_cast<T*>(module->GetObjectByName(name));
  }
  // The name is not checked before use, so it has to be one of the three counters written by the
  // set-up.
  int Runs(const char* action) { return Get<YardCountingAction>(action)->runs; }
  static int SoundsNamed(const char* wave) {
    int count = 0;
    for (const std::string& line : engine::Sound().GetLog()) count += line.find(wave) != std::string::npos;
    return count;
  }
  static std::string Line(const char* name) {
    std::istringstream in(engine::world::DumpObjects(*engine::world::RunningLevel(),
                                                     {engine::rtti::FindClassByName("NewAI")}));
    // The closing quote belongs to the key: without it a search for `Carrier` would also match the
    // line of `Carrier2`. `rfind` from 0 tests the beginning of the line alone.
    const std::string key = std::string("NewAI \"") + name + "\"";
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) return line;
    return "";
  }
  BrimelModule* module = nullptr;
};

// The health carries through the test: 100 after the refused hit, 70 after the friend's 30, 50
// after the enemy's 20, then 0 from a hit of 1. The order of the steps therefore matters.
TEST_F(AIBodyYardGameTest, HitsAreRefusedKilledWithOneBlowOrHeardByListAndListenerAsTheSidesSay) {
  NewAI* target = Get("Target");
  NewAI* friendAI = Get("Friend");
  IGSObject* player = module->GetObjectByName("Player");
  ASSERT_TRUE(target && friendAI && player);
  Listener listener;
  target->SetDamageListener(&listener);
  const vec3 at = target->GetWorldPosition();

  // A neutral body turns the player's hits away.
  target->TakeDamage(50.0f, 0, player, at, vec3(1, 0, 0), -1);
  EXPECT_FLOAT_EQ(target->fHealth, 100.0f);
  EXPECT_EQ(Runs("PlayerHit"), 0);

  // Friends: the pawn lets friends hurt it, yet no list and no listener hears.
  target->SetConflictSide(3), friendAI->SetConflictSide(3);
  target->TakeDamage(30.0f, 0, friendAI, at, vec3(1, 0, 0), -1);
  EXPECT_FLOAT_EQ(target->fHealth, 70.0f);
  EXPECT_EQ(listener.hits, 0);
  // The counters only go up, so a sum of 0 means that both are 0.
  EXPECT_EQ(Runs("FriendHit") + Runs("EnemyHit"), 0);

  // An enemy's hit reaches the listener and the enemy list.
  friendAI->SetConflictSide(1);
  target->TakeDamage(20.0f, 0, friendAI, at, vec3(1, 0, 0), -1);
  EXPECT_FLOAT_EQ(target->fHealth, 50.0f);
  EXPECT_EQ(listener.hits, 1);
  EXPECT_EQ(Runs("EnemyHit"), 1);
  EXPECT_EQ(Runs("FriendHit"), 0);

  // A body of side 5 dies of any hit of the player's, however light.
  target->SetConflictSide(5);
  // Read before the blow, since the time is static and the check asks for a strictly later one.
  const float before = NewAI::GetLastPlayerDamageTime();
  target->TakeDamage(1.0f, 0, player, at, vec3(1, 0, 0), -1);
  EXPECT_TRUE(target->IsDead());
  EXPECT_FLOAT_EQ(target->fHealth, 0.0f);
  EXPECT_EQ(Runs("PlayerHit"), 1);
  EXPECT_GT(NewAI::GetLastPlayerDamageTime(), before);
  EXPECT_NE(Line("Target").find(" health=0.0 dead"), std::string::npos) << Line("Target");
  EXPECT_NE(Line("Target").find(" source=Player"), std::string::npos) << Line("Target");
  // The listener lives on this test's stack while the body belongs to the level, so it has to be
  // unhooked before the test returns.
  target->SetDamageListener(nullptr);
}

TEST_F(AIBodyYardGameTest, OnlyNoisesOfActorsOrOfNobodyReachTheNoiseListener) {
  NewAI* target = Get("Target");
  Listener listener;
  target->SetNoiseListener(&listener);
  target->OnHearNoise(module->GetObjectByName("Beam"), vec3(), 500.0f, 1);
  EXPECT_EQ(listener.noises, 0) << "a beam is no actor";
  target->OnHearNoise(Get("Friend"), vec3(), 500.0f, 1);
  target->OnHearNoise(nullptr, vec3(), 500.0f, 1);
  EXPECT_EQ(listener.noises, 2);
  // The last noise came from nobody, which is why the source is null although two noises were
  // counted.
  EXPECT_EQ(listener.heard, nullptr);
  target->Freeze();
  target->OnHearNoise(Get("Friend"), vec3(), 500.0f, 1);
  EXPECT_EQ(listener.noises, 2) << "a frozen body hears nothing";
  target->SetNoiseListener(nullptr);
}

TEST_F(AIBodyYardGameTest, AFourthSwordOfAKindOnTheHeapIsDestroyedAndTheRestIsDroppedBesideTheBody) {
  NewAI* carrier = Get("Carrier");
  NewAI* other = Get("Carrier2");
  ASSERT_TRUE(carrier && other);
  EXPECT_FALSE(Get<InvObject>("CarriedBox")->IsRenderingEnabled()) << "carried out of sight";
  carrier->TakeDamageToKill();
  other->TakeDamageToKill();
  Frames(1);
  // With three alike already lying there, the fourth is taken out of the level, so looking up its
  // name gives null. The box is no sword and is put down, which makes the dropped count 1.
  EXPECT_EQ(module->GetObjectByName("CarriedSword"), nullptr) << "three lie within 3 m already";
  auto* box = Get<InvObject>("CarriedBox");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsRenderingEnabled());
  EXPECT_LT(vec3::DistanceXZ(box->GetWorldPosition(), carrier->GetWorldPosition()), 100.0f);
  EXPECT_EQ(carrier->GetDroppedItemCount(), 1);
  auto* kept = Get<InvObject>("CarriedSword2");
  ASSERT_NE(kept, nullptr) << "two lying make no heap";
  EXPECT_TRUE(kept->IsRenderingEnabled());
  EXPECT_NE(Line("Carrier2").find(" dropped 1 items"), std::string::npos) << Line("Carrier2");
}

TEST_F(AIBodyYardGameTest, StandingRoomNeedsHeadRoomAndGroundAndAWallPushesAPointOffAlongItsFace) {
  struct Case {
    vec3 point;
    bool free;
    const char* what;
  };
  // The cases stand on both sides of the limits: head room of 170 fails and 190 passes, ground 110
  // below fails and 90 passes.
  for (const Case& c : {Case{vec3(-3000.0f, 5.0f, 0.0f), false, "a beam 170 above"},
                        Case{vec3(-3500.0f, 5.0f, 0.0f), true, "a beam 190 above"},
                        Case{vec3(-4500.0f, 110.0f, 0.0f), false, "the ground 110 below"},
                        Case{vec3(-4500.0f, 90.0f, 0.0f), true, "the ground 90 below"},
                        Case{vec3(3000.0f, 5.0f, 30.0f), false, "a wall 30 away"}})
    EXPECT_EQ(NewAI::IsStandSpaceFree(c.point), c.free) << c.what;

  // The wall's face looks along +z at z = 20.
  const vec3 point(3000.0f, 100.0f, 50.0f);
  vec3 out;
  EXPECT_FALSE(NewAI::PushOutOfObstacles(point, &out));
  // The point is 30 in front of the face and ends 51 from it, at z = 71. x does not change, so the
  // push follows the face's normal. A point 180 away is clear and the call returns true.
  EXPECT_NEAR(out.z - point.z, 21.0f, 0.01f);
  EXPECT_NEAR(out.x, point.x, 0.01f);
  EXPECT_TRUE(NewAI::PushOutOfObstacles(vec3(3000.0f, 100.0f, 200.0f), &out));
}

TEST_F(AIBodyYardGameTest, AFireBesideTheBodyIsCloseButOneItCarriesIsNot) {
  auto* campfire = Get<FireEmitter>("Campfire");
  auto* torch = Get<FireEmitter>("Torch");
  NewAI* camper = Get("Camper");
  NewAI* bearer = Get("Torchbearer");
  ASSERT_TRUE(campfire && torch && camper && bearer);
  campfire->Start();
  torch->Start();
  ASSERT_TRUE(campfire->IsBurning());
  bearer->AttachChildAt(torch, nullptr, true);
  Seconds(2.5);
  EXPECT_TRUE(camper->GetAIData()->FireSmokeFlags[0]);
  EXPECT_TRUE(camper->GetAIData()->FireSmokeFlags[1]);
  EXPECT_FALSE(bearer->GetAIData()->FireSmokeFlags[0]);
  EXPECT_FALSE(bearer->GetAIData()->FireSmokeFlags[1]);
  // The bearer's flags leave out what he carries, but the plain question about a fire within 300
  // does not, so a caller who wants a carried fire ignored has to read the flags.
  EXPECT_TRUE(bearer->IsFireNear(bearer->GetWorldPosition(), 300.0f)) << "a fire all the same";
  campfire->bDontDamageAI = true;
  // The camper goes from 200 to 300 away, and the fire is now marked as sparing AI. Both flags
  // were set before, so finding them clear shows that they were worked out anew.
  camper->SetWorldPosition(campfire->GetWorldPosition() + vec3(300.0f, 0.0f, 0.0f));
  Seconds(1.1);
  EXPECT_FALSE(camper->GetAIData()->FireSmokeFlags[0]) << "300 away";
  EXPECT_FALSE(camper->GetAIData()->FireSmokeFlags[1]) << "a fire that spares AI";
}

TEST_F(AIBodyYardGameTest, ABodyToldToPutOutFiresQuenchesWhatBurnsWithinReachForGood) {
  NewAI* hand = Get("Hand");
  auto* hay = Get<ActorSinglePhysics>("HayBale");
  auto* far = Get<ActorSinglePhysics>("FarBale");
  ASSERT_TRUE(hand && hay && far);
  hay->StartBurning(1, 1, -1);
  far->StartBurning(1, 1, -1);
  ASSERT_TRUE(hay->IsBurning());
  // The same wait runs twice with only the order to put out fires between them, so the order and
  // not time is what ends the burning.
  Seconds(1.6);
  EXPECT_TRUE(hay->IsBurning()) << "not asked to";
  hand->SetExtinguishFire(true);
  Seconds(1.6);
  EXPECT_FALSE(hay->IsBurning());
  EXPECT_FLOAT_EQ(hay->m_fFlammability, 0.0f) << "it cannot catch again";
  EXPECT_TRUE(far->IsBurning()) << "out of reach";
}

TEST_F(AIBodyYardGameTest, ABushShakenToAFourSecondRustleFadesToStillnessInFortyTicks) {
  // The shake lasts as long as the sound, so the length is given before the shaking starts. 4 s in
  // 40 ticks is one tick each 0.1 s, each taking 1/40 off: after 2 s it stands at 0.5, after 39
  // ticks at 0.025, after 40 at 0.
  engine::Sound().SetSoundLength("bush_rustle.wav", 4.0);
  NewAI* camper = Get("Camper");
  auto* bush = Get<ModelObject>("Bush");
  camper->StartShakingBush(bush, "bush_rustle.wav");
  EXPECT_FLOAT_EQ(bush->GetMeshAttribute(2).x, 1.0f);
  Seconds(2.0);
  EXPECT_NEAR(camper->GetBushShake(), 0.5f, 0.03f);
  EXPECT_NEAR(bush->GetMeshAttribute(2).w, camper->GetBushShake(), 1e-6f);
  Seconds(1.95);
  EXPECT_GT(camper->GetBushShake(), 0.0f) << "39 ticks";
  Seconds(0.1);
  EXPECT_FLOAT_EQ(camper->GetBushShake(), 0.0f);
  EXPECT_FLOAT_EQ(bush->GetMeshAttribute(2).y, 0.0f);
}

TEST_F(AIBodyYardGameTest, FallSoundsComeFromHardFastContactsAtMostOnceASecondAndGroundNeverOverwritesTheRecord) {
  NewAI* rider = Get("Rider");
  rider->CreatePhysics();
  IOdePhysicsBind* bind = rider->OdePhysicsBind();
  ASSERT_GT(bind->GetBodyCount(), 0);
  const vec3 at = rider->GetWorldPosition();
  auto contact = [&](float strength, IControlObject* other, int geometry) {
    // The fall is set anew for each contact, because frames between contacts change the body's
    // speed and a sound needs speed as well as strength.
    bind->SetBodyVelocity(0, vec3(0.0f, -500.0f, 0.0f));
    rider->OnODECollision(at, vec3(0, 1, 0), strength, other, 0, geometry, 7, 0);
  };
  engine::Sound().ClearLog();
  // 200 is the limit and does not count; 250 does. 900 stays silent because of the second that
  // must pass, not for lack of strength.
  contact(200.0f, nullptr, 1);
  EXPECT_EQ(SoundsNamed("fallen_man.wav"), 0) << "exactly 200 is not hard";
  contact(250.0f, nullptr, 1);
  EXPECT_EQ(SoundsNamed("fallen_man.wav"), 1);
  contact(900.0f, nullptr, 1);
  EXPECT_EQ(SoundsNamed("fallen_man.wav"), 1) << "within a second of the last";
  Seconds(1.1);
  contact(250.0f, nullptr, 1);
  EXPECT_EQ(SoundsNamed("fallen_man.wav"), 2);

  auto* beam = Get<ModelObject>("Beam");
  // A strength of 10 is too weak for a sound yet still fills the record.
  contact(10.0f, beam, 1);
  EXPECT_EQ(rider->GetAIData()->LastContact.other, static_cast<IGSObject*>(beam));
  EXPECT_EQ(rider->GetAIData()->LastContact.material, 7);
  // Through geometry 0 a contact with the wall leaves the record of the beam in place while that
  // is fresh; once 0.2 s have gone by, a contact through geometry 0 does replace it.
  contact(10.0f, Get<ModelObject>("Wall"), 0);
  EXPECT_EQ(rider->GetAIData()->LastContact.other, static_cast<IGSObject*>(beam)) << "the body's first geometry";
  // Out of the physics step for a while: only the contacts given here count.
  bind->Enable(false);
  Seconds(0.2);
  contact(10.0f, nullptr, 0);
  EXPECT_EQ(rider->GetAIData()->LastContact.other, nullptr) << "gone stale";
}

TEST_F(AIBodyYardGameTest, ABodyWhosePlaceIsNoNumberDiesWithoutARagdollAndIsHiddenAndTheLevelGoesOn) {
  NewAI* friendAI = Get("Friend");
  // One coordinate that is no number is enough. NaN spreads through the sums it enters, so the
  // test goes on for 30 more frames to see that another body is untouched.
  friendAI->SetWorldPosition(vec3(NAN, 0.0f, 6000.0f));
  Frames(2);
  EXPECT_TRUE(friendAI->IsDead());
  EXPECT_FALSE(friendAI->IsRenderingEnabled());
  EXPECT_FALSE(friendAI->m_bRagdollOnDeath);
  Frames(30);
  EXPECT_FALSE(Get("Camper")->IsDead());
}

TEST_F(AIBodyYardGameTest, TheTwistTargetFollowsTheAngleAndStandsStraightWhileTheHorseRears) {
  NewAI* rider = Get("Rider");
  struct Case {
    float angle, target;
  };
  // The target is 60 - angle / 3, held between 0 and 120: 90 gives 30 and -90 gives 90, while 200
  // would give -6.7 and is held at 0. With the horse rearing, 90 gives 60, the upright value.
  for (const Case& c : {Case{0.0f, 60.0f}, Case{90.0f, 30.0f}, Case{-90.0f, 90.0f}, Case{200.0f, 0.0f},
                        Case{-200.0f, 120.0f}}) {
    rider->SetTwistAngle(c.angle);
    EXPECT_NEAR(rider->GetTwistTarget(), c.target, 1e-4f) << c.angle;
  }
  rider->HorseRear();
  rider->SetTwistAngle(90.0f);
  EXPECT_NEAR(rider->GetTwistTarget(), 60.0f, 1e-4f);
}

class AIBodyRidingGameTest : public AIBodyYardGameTest {
 protected:
  void SetUp() override {
    AIBodyYardGameTest::SetUp();
    rider = Get("Rider");
    horse = Get<YardHorse>("Horse");
    ASSERT_TRUE(rider && horse);
    horse->OdePhysicsBind()->CreateBody();
    // The horse is fixed to the world, so it stays put while a rider hangs from its stirrup, and
    // positions can be compared with it.
    SWorldJoint weld;
    weld.type = SWorldJoint::kFixed;
    weld.anchor = horse->GetWorldPosition();
    ASSERT_TRUE(horse->OdePhysicsBind()->SetWorldJoint(weld));
    rider->MountHorse(horse);
  }
  // A hit that travels along `direction`.
  void HitAlong(const vec3& direction) {
    // No source is named; the tests care for the direction, which later decides which foot is
    // caught. One point of damage leaves the rider alive.
    rider->TakeDamage(1.0f, 0, nullptr, rider->GetWorldPosition(), direction, -1);
  }
  NewAI* rider = nullptr;
  YardHorse* horse = nullptr;
};

TEST_F(AIBodyRidingGameTest, MountedTheHorseCarriesTheRiderAndGettingOffBesidePutsHimEightyToHisLeft) {
  EXPECT_EQ(horse->rider, rider);
  EXPECT_TRUE(rider->IsOnHorse());
  EXPECT_EQ(rider->GetWorkingPhysicsType(), NewAI::kWalkerPhysicsType);
  EXPECT_NE(Line("Rider").find(" riding horse=Horse"), std::string::npos) << Line("Rider");
  const vec3 before = rider->GetWorldPosition();
  const vec3 left = rider->GetLeftVector();
  rider->DismountHorse(false, true);
  EXPECT_EQ(horse->rider, nullptr);
  EXPECT_EQ(horse->dismounts, 1);
  EXPECT_FALSE(rider->IsOnHorse());
  const vec3 moved = rider->GetWorldPosition() - before;
  // 80 along the left and 80 in all means that the whole move goes to the left, with no drop or
  // step forward.
  EXPECT_NEAR(Dot(moved, left), 80.0f, 0.01f);
  EXPECT_NEAR(moved.Length(), 80.0f, 0.01f);
}

// Whether the engine lets two bodies make contacts: each side's category
// meets the other's mask.
bool BodiesMeet(IControlObject* a, IControlObject* b) {
  const IOdePhysicsBind* x = a->OdePhysicsBind();
  const IOdePhysicsBind* y = b->OdePhysicsBind();
  return (x->GetCollisionCategory() & y->GetCollisionMask()) != 0 &&
         (y->GetCollisionCategory() & x->GetCollisionMask()) != 0;
}

TEST_F(AIBodyRidingGameTest, TheRidersBodyMeetsPhysicalObjectsAndOtherBodiesAsItsCollisionSettingsSay) {
  auto* bale = Get<ActorSinglePhysics>("HayBale");
  ASSERT_NE(bale, nullptr);
  ASSERT_TRUE(bale->HasPhysicsBind());
  IOdePhysicsBind* body = rider->OdePhysicsBind();
  EXPECT_TRUE(BodiesMeet(rider, bale));
  // A body's own category tested against its own mask answers for two bodies with the same
  // settings.
  EXPECT_NE(body->GetCollisionCategory() & body->GetCollisionMask(), 0u) << "two collidable bodies meet";
  struct Case {
    bool collidable;
    bool physical;
    bool meetsBale;
    bool meetsItsKind;
  };
  const Case cases[] = {{true, false, false, true}, {false, true, true, false}, {false, false, false, false}};
  for (const Case& c : cases) {
    rider->bCollidableAI = c.collidable;
    rider->bCollideWithODEObjects = c.physical;
    // Getting on again makes the body anew with the settings.
    rider->DismountHorse(false, false);
    rider->MountHorse(horse);
    // Fetched again because getting on may have replaced the body.
    body = rider->OdePhysicsBind();
    EXPECT_EQ(BodiesMeet(rider, bale), c.meetsBale) << c.collidable << c.physical;
    EXPECT_EQ((body->GetCollisionCategory() & body->GetCollisionMask()) != 0, c.meetsItsKind)
        << c.collidable << c.physical;
  }
}

TEST_F(AIBodyRidingGameTest, HitFromTheLeftTheRightFootHangsInItsStirrupUntilTheLegComesFreeAfterThreeAndAHalfSeconds) {
  rider->CreatePhysics();
  // A blow from the left travels to the right, so its direction is the left vector reversed; the
  // right foot is then the one caught.
  HitAlong(rider->GetLeftVector() * -1.0f);
  rider->JoinLegToStirrup(horse);
  ASSERT_NE(rider->GetStirrupJoint(), 0);
  EXPECT_EQ(horse->dragged, rider);
  EXPECT_EQ(rider->GetAIData()->StirrupElement, horse->GetElementID("bonestirrup01_r"));
  vec3 anchor;
  ASSERT_TRUE(rider->OdePhysicsBind()->GetJointAnchor(rider->GetStirrupJoint(), anchor));
  EXPECT_LT((anchor - horse->GetElementWorldPos(horse->GetElementID("bonestirrup01_r"))).Length(), 1.0f);
  // 3.4 s and 3.6 s stand on either side of the 3.5 s after which the leg comes free; the joint,
  // the horse's dragged rider and the body's own record all have to be cleared by then.
  Seconds(3.4);
  EXPECT_NE(rider->GetStirrupJoint(), 0);
  Seconds(0.2);
  EXPECT_EQ(rider->GetStirrupJoint(), 0);
  EXPECT_EQ(horse->dragged, nullptr);
  EXPECT_EQ(rider->GetAIData()->StirrupJoint, nullptr);
}

TEST_F(AIBodyRidingGameTest, HitFromAheadEitherFootIsAsLikelyToStayInTheStirrup) {
  rider->CreatePhysics();
  HitAlong(rider->GetForwardVector() * -1.0f);
  const int right = horse->GetElementID("bonestirrup01_r");
  int rights = 0;
  constexpr int kFalls = 400;
  for (int i = 0; i < kFalls; ++i) {
    rider->JoinLegToStirrup(horse);
    ASSERT_NE(rider->GetStirrupJoint(), 0);
    rights += rider->GetAIData()->StirrupElement == right;
  }
  // 400 fair draws give 200 on average with a spread of 10, so the limits of 160 and 240 lie four
  // spreads away and chance will hardly ever cross them. The hit is given once and each call to
  // join draws the foot again.
  EXPECT_GT(rights, kFalls * 2 / 5);
  EXPECT_LT(rights, kFalls * 3 / 5);
}

TEST_F(AIBodyRidingGameTest, AnAggressiveChaserFarBehindSpursToAtLeastTwelveHundredButGainsAtMostFourThousandASecond) {
  rider->m_HorseChaseType = EAiHorseChaseType::AGGRESSIVE;
  rider->SetChaseTarget(Get("Runaway"));
  rider->SetChaseDistances(1000.0f, 2000.0f, 250.0f, true);
  ASSERT_GT(rider->DistanceToChaseTarget(), 3000.0f);
  struct Case {
    float dt, speed;
  };
  // The horse stands (own speed 0); the target stands: without the spur
  // the base would be 0. Ratio: 5000 / 2001, held to 1.3.
  for (const Case& c : {Case{0.1f, 400.0f}, Case{0.25f, 1000.0f}, Case{1.0f, 1560.0f}}) {
    // Setting the last update back by `dt` makes that much time seem to have passed. 4000 a second
    // allows 400 in 0.1 s and 1000 in 0.25 s; in 1 s it would allow 4000, so the wanted 1200 * 1.3
    // = 1560 is what holds.
    rider->GetAIData()->ChaseUpdateTime = static_cast<float>(rider->GetTime()) - c.dt;
    rider->UpdateHorseChaseSpeed();
    EXPECT_NEAR(horse->speed, c.speed, 0.5f) << c.dt;
  }
  rider->m_HorseChaseType = EAiHorseChaseType::SMOOTH;
  rider->GetAIData()->ChaseUpdateTime = static_cast<float>(rider->GetTime()) - 1.0f;
  rider->UpdateHorseChaseSpeed();
  EXPECT_NEAR(horse->speed, 1500.0f, 0.5f) << "a smooth chaser lagging gains 1500 a second";
}

TEST_F(AIBodyYardGameTest, AHumanGettingOnAHorseTakesTheRidersTallBox) {
  auto* horseman = Get<NewAIHuman>("Horseman");
  auto* horse = Get<YardHorse>("Horse");
  ASSERT_TRUE(horseman && horse);
  vec3 low, high;
  horseman->SetDefaultExtents();
  horseman->GetMeshExtentsLocal(low, high);
  // 200 although the rider's mesh is 180 tall: the box comes from the body's defaults and not from
  // the mesh.
  ASSERT_FLOAT_EQ(high.y, 200.0f);
  horseman->MountHorse(nullptr);
  horseman->GetMeshExtentsLocal(low, high);
  EXPECT_FLOAT_EQ(high.y, 200.0f) << "no horse, no change";
  horseman->MountHorse(horse);
  ASSERT_TRUE(horseman->IsOnHorse());
  horseman->GetMeshExtentsLocal(low, high);
  EXPECT_FLOAT_EQ(high.y, 250.0f);
  EXPECT_FLOAT_EQ(low.y, -10.0f);
}

TEST_F(AIBodyYardGameTest, TheLevelsScriptHasABodyThrowAwayTheSwordInItsHandAndTheSwordsTimersRunOn) {
  NewAI* thrower = Get("Thrower");
  auto* sword = dynamic_cast<YardSword*>(module->GetObjectByName("ThrownSword"));
  ASSERT_TRUE(thrower && sword);
  // One count serves both waits, so arming and throwing together get at most 1200 frames, and a
  // script that does nothing ends in a failed check, not an endless loop.
  int frames = 0;
  while (thrower->GetHandWeapon(0) != sword && frames < 1200) Frames(1), ++frames;
  ASSERT_EQ(thrower->GetHandWeapon(0), sword) << "armed by the script";
  // A timer of the sword held, as a hit reaction holds it.
  const CRTTIVoidMethod* later = sword->GetRTTI()->FindMethod("SetCannotStick");
  ASSERT_NE(later, nullptr);
  sword->CallMethodIn(later, 30.0f);
  // The timers are held before the throw, so one running call at the end shows that letting go of
  // the sword set them off again without losing or doubling the call.
  sword->FreezeCallMethods();
  while (thrower->GetHandWeapon(0) == sword && frames < 1200) Frames(1), ++frames;
  EXPECT_EQ(thrower->GetHandWeapon(0), nullptr) << "thrown away by the script";
  EXPECT_EQ(sword->GetHolderModel(), nullptr) << "a free object again";
  int held = 0, running = 0;
  for (const SScheduledCall& call : engine::Scheduler().GetCalls(sword))
    if (call.method == later) ++(call.frozen ? held : running);
  EXPECT_EQ(held, 0);
  EXPECT_EQ(running, 1);
  EXPECT_EQ(Line("Thrower").find(" right=ThrownSword"), std::string::npos) << Line("Thrower");
}

TEST_F(AIBodyYardGameTest, ARiderOnTheRaftKeepsHisPlaceOnItAsItDrifts) {
  NewAI* deckhand = Get("Deckhand");
  auto* raft = Get<YardRaft>("Raft");
  deckhand->SetWorldPosition(raft->GetWorldPosition() + vec3(50.0f, 20.0f, 30.0f));
  // He is put in place before he mounts, and the offset is taken after, so the place compared is
  // the one he has on board.
  deckhand->MountOnPlatform(raft, nullptr, true, false);
  const vec3 offset = deckhand->GetWorldPosition() - raft->GetWorldPosition();
  const vec3 start = deckhand->GetWorldPosition();
  Seconds(2.0);
  // 100 cm/s over 2 s is 200; asking for 150 leaves room for frames at either end. The deckhand
  // must have moved as far in the world, not only kept his offset.
  EXPECT_GT(raft->GetWorldPosition().x, -8000.0f + 150.0f);
  EXPECT_LT((deckhand->GetWorldPosition() - raft->GetWorldPosition() - offset).Length(), 1.0f);
  EXPECT_GT(deckhand->GetWorldPosition().x - start.x, 150.0f);
  EXPECT_NE(Line("Deckhand").find(" platform=Raft"), std::string::npos) << Line("Deckhand");
}

}  // namespace
}  // namespace kelvo_test
