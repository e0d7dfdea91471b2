// The single-body physics actor's own rules: the shape it is made with, the
// joint and wake-up rules, the ".pci" of its pieces (hostile files refused
// whole), the pieces it breaks into and how a blast treats it.
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/crash_log.h"

namespace rorirur_test {
namespace {

namespace stdfs = std::filesystem;

// Builds props in a fresh level for each test. Place makes one whose fields may still be changed,
// Finish runs its creation, and Create does both for tests that change nothing in between. Mesh
// supplies a path in a scratch folder and, on request, the piece script beside it.
class ActorSinglePhysicsTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    // The test's name keeps the folders of different tests apart, and the seed helps to separate
    // runs.
    folder_ = stdfs::temp_directory_path() /
              ("zx-asp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::create_directories(folder_);
    MakeLevel();
  }
  void TearDown() override {
    // The level goes first and the files after it. The error code keeps a failed removal from
    // throwing out of the teardown.
    SaveTest::TearDown();
    std::error_code ec;
    stdfs::remove_all(folder_, ec);
  }
  // A mesh name in the scratch folder, with its ".pci" written when given.
  std::string Mesh(const std::string& base, const std::string& pci = "") {
    // The stream is a temporary that closes at the end of the statement, so the script is complete
    // on disk before an object can read it. Empty text writes no file, and the ".msh" itself is
    // not written here.
    if (!pci.empty()) std::ofstream((folder_ / (base + ".pci")).string()) << pci;
    return (folder_ / (base + ".msh")).string();
  }
  // An object as a level file makes one: fields first, then its creation.
  ActorSinglePhysics* Place(const char* name, const std::string& mesh, const vec3& half = vec3(40, 40, 40)) {
    auto* object = dynamic_cast<ActorSinglePhysics*>(level->CreateObjectUncreated(&ActorSinglePhysics::s_RTTI, name));
    object->SetMeshName(mesh.c_str());
    // `half` is measured from the centre, so the default of 40 gives a box 80 units wide on each
    // axis.
    object->SetBoxExtents(-half, half);
    object->SetLocalPosition(vec3(0, 200, 0));
    return object;
  }
  // Creation reads the fields, so what decides the shape, the joint or the start must be set
  // before this call.
  static void Finish(ActorSinglePhysics* object) {
    object->CompleteCreation(true);
    object->InitObject(nullptr);
  }
  ActorSinglePhysics* Create(const char* name, const std::string& mesh) {
    ActorSinglePhysics* object = Place(name, mesh);
    Finish(object);
    return object;
  }
  static void Steps(int frames) { engine::FrameLoop().RunFrames(frames, nullptr); }
  // A prop awake with a body of the given mass, spinning at `spin` rad/s,
  // apart from the others so that no contact but the test's own counts.
  ActorSinglePhysics* Spinning(const char* name, float mass, float spin) {
    ActorSinglePhysics* object = Place(name, Mesh("none"));
    // The counter goes up first, so the props stand at x = 1000, 2000, 3000 and so on and do not
    // touch each other.
    object->SetLocalPosition(vec3(1000.0f * static_cast<float>(++spinning_), 200, 0));
    object->m_fMass = mass;
    Finish(object);
    // A prop has no body until it is woken, and setting the spin of body 0 needs one.
    static_cast<IPushable*>(object)->Wake();
    Steps(1);
    object->OdePhysicsBind()->SetBodyAngularVelocity(0, vec3(0, 0, spin));
    return object;
  }
  static double PhysicsTime(ActorSinglePhysics* object) { return object->OdeManagerBind()->GetPhysicsTime(); }
  // Reports a contact by hand at the object's own place, with the normal pointing up. Only the
  // material changes between calls, so no floor of each kind has to be built.
  static void Touch(ActorSinglePhysics* object, int material) {
    object->OnODECollision(object->GetWorldPosition(), vec3(0, 1, 0), 3.0f, nullptr, 0, 0, material, 0);
  }
  // The handles of the sounds of a kind playing now.
  static std::vector<int> Playing(engine::sound::StartKind kind) {
    std::vector<int> found;
    for (int handle : engine::Sound().GetPlayingHandles()) {
      const engine::sound::Start* start = engine::Sound().GetStart(handle);
      // A handle without a start record is passed over, so the handles returned here can be given
      // to StartOf, which dereferences without a check.
      if (start && start->kind == kind) found.push_back(handle);
    }
    return found;
  }
  static const engine::sound::Start& StartOf(int handle) { return *engine::Sound().GetStart(handle); }

  stdfs::path folder_;
  int spinning_ = 0;
};

TEST_F(ActorSinglePhysicsTest, ACylinderThatIsARodOrADiscIsMadeABox) {
  struct Case {
    vec3 half;
    EODESingleVolume made;
  };
  // For the rows long in z, the sum of the x and y half extents is held against 0.3 of z. The
  // barrel has 60 against 13.5 and stays a cylinder, 6 + 6 = 12 equals 0.3 of 40 and becomes a
  // box, and 7 + 6 = 13 is just over.
  const Case cases[] = {
      {vec3(30, 30, 45), EODESingleVolume::CYLINDER},  // a barrel
      {vec3(5, 5, 100), EODESingleVolume::BOX},         // x + y within 0.3 of z: a rod
      {vec3(6, 6, 40), EODESingleVolume::BOX},          // exactly 0.3 of z
      {vec3(7, 6, 40), EODESingleVolume::CYLINDER},     // just past it
      {vec3(100, 5, 5), EODESingleVolume::BOX},         // long across x
      {vec3(5, 100, 5), EODESingleVolume::BOX},         // long across y
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    ActorSinglePhysics* object = Place(("Shape" + std::to_string(i++)).c_str(), Mesh("none"), c.half);
    // Each row asks for a cylinder, so a box at the end is the object's own decision.
    object->m_eVolumeType = EODESingleVolume::CYLINDER;
    Finish(object);
    object->CreatePhysics(true);
    EXPECT_EQ(object->m_eVolumeType, c.made);
    // The physics side must hold the shape that was decided on, not the one that was asked for.
    EXPECT_EQ(object->OdePhysicsBind()->GetVolumeType(), static_cast<int>(c.made));
    // Rolling friction only for what rolls.
    EXPECT_EQ(object->OdePhysicsBind()->GetRollingFriction() > 0.0f, c.made == EODESingleVolume::CYLINDER);
  }
}

TEST_F(ActorSinglePhysicsTest, AFixedJointThatNeverBreaksMakesItDestroyableButNeverWoken) {
  // The script gives it one piece, so its death has something to break into.
  ActorSinglePhysics* bolted = Place("Bolted", Mesh("bolted", "Chunk(\"piece.msh\")\n"));
  bolted->m_eJointType = EODESingleJointType::FIXED;
  bolted->m_bEnableOnStart = true;
  Finish(bolted);
  // Already decided during creation, from a fixed joint whose break health was left alone. This is
  // why the wish to start awake has no effect on it.
  EXPECT_TRUE(bolted->m_bDontEnablePhysicsJustDestroy);
  EXPECT_EQ(bolted->OdePhysicsBind()->GetBodyCount(), 0) << "not woken at its start";
  bolted->SetPush(vec3(0, 0, 1000), 1.0f);
  EXPECT_EQ(bolted->OdePhysicsBind()->GetBodyCount(), 0) << "nor by a push";
  EXPECT_FALSE(bolted->OdePhysicsBind()->GetSwitch(0)) << "the body may not wake";
  // Collision damage does not reach it; a blow does, and it breaks.
  bolted->TakeDamage(1000.0f, static_cast<int>(EDamageType::COLLISION_FROM_PHYSICS), nullptr, vec3(), vec3(), -1);
  EXPECT_FALSE(bolted->IsDead());
  bolted->TakeDamage(1000.0f, static_cast<int>(EDamageType::BULLET), nullptr, vec3(), vec3(), -1);
  EXPECT_TRUE(bolted->IsDead());
  // The break does not happen inside TakeDamage, so a few frames are run before the pieces are
  // counted.
  Steps(6);
  EXPECT_EQ(bolted->GetChildPieces().size(), 1u);

  // With a break health the same joint is an ordinary one: woken at its start.
  ActorSinglePhysics* sign = Place("Sign", Mesh("sign"));
  sign->m_eJointType = EODESingleJointType::FIXED;
  sign->m_fJointBreakHealth = 50.0f;
  sign->m_bEnableOnStart = true;
  Finish(sign);
  EXPECT_FALSE(sign->m_bDontEnablePhysicsJustDestroy);
  ASSERT_EQ(sign->OdePhysicsBind()->GetBodyCount(), 1);
  EXPECT_EQ(sign->OdePhysicsBind()->GetWorldJointType(), SWorldJoint::kFixed);
  // The same thirty frames carry it more than 50 units down once the joint is gone, so staying
  // within one unit here really shows the joint holding.
  Steps(30);
  EXPECT_NEAR(sign->GetWorldPosition().y, 200.0f, 1.0f) << "held by its joint";
  sign->TakeDamage(60.0f, static_cast<int>(EDamageType::BULLET), nullptr, vec3(), vec3(), -1);
  Steps(30);
  EXPECT_EQ(sign->m_eJointType, EODESingleJointType::NONE) << "health fell below the break health";
  EXPECT_FALSE(sign->OdePhysicsBind()->HasWorldJoint());
  EXPECT_LT(sign->GetWorldPosition().y, 150.0f) << "and it falls";
}

TEST_F(ActorSinglePhysicsTest, TenPiecesAreNumberedFromOneWithTwoDigitsAndShareTheMass) {
  std::string pci;
  // These mesh names come without scripts, so the pieces have no pieces of their own.
  for (int i = 0; i < 10; ++i) pci += "Chunk(\"" + Mesh("ten_piece" + std::to_string(i)) + "\")\n";
  ActorSinglePhysics* crate = Place("Crate", Mesh("ten", pci));
  crate->m_fMass = 20.0f;
  crate->fHealth = 10.0f;
  crate->m_bEnableOnStart = true;
  Finish(crate);
  ASSERT_EQ(crate->chunkInfo.size(), 10u);
  crate->TakeDamage(50.0f, static_cast<int>(EDamageType::BULLET), nullptr, vec3(), vec3(), -1);
  // The blow of 50 against a health of 10 only marks the break. The pieces appear in the frames
  // that follow.
  EXPECT_TRUE(crate->IsBreakPending());
  Steps(6);
  ASSERT_EQ(crate->GetChildPieces().size(), 10u);
  // Numbers start at one and are padded to two digits, so the piece at index 0 is Crate#01 and the
  // one at index 9 is Crate#10.
  const char* names[] = {"Crate#01", "Crate#02", "Crate#03", "Crate#04", "Crate#05",
                         "Crate#06", "Crate#07", "Crate#08", "Crate#09", "Crate#10"};
  for (size_t i = 0; i < 10; ++i) {
    ActorSinglePhysics* piece = crate->GetChildPieces()[i];
    EXPECT_STREQ(piece->GetName(), names[i]);
    EXPECT_EQ(piece->GetParentPiece(), crate);
    EXPECT_FLOAT_EQ(piece->fHealth, 10.0f) << "every piece starts with the whole's first health";
    EXPECT_GT(piece->OdePhysicsBind()->GetBodyCount(), 0);
  }
  EXPECT_FALSE(crate->IsFlagSet(kControlFlagCollision)) << "what is left of the whole meets nothing";
  std::string line;
  crate->DescribeState(line);
  EXPECT_NE(line.find("pieces=10 broken"), std::string::npos) << line;
  // A piece that goes hands its own pieces to the whole and leaves its slot.
  crate->GetChildPieces()[3]->DeleteThis();
  line.clear();
  crate->DescribeState(line);
  EXPECT_NE(line.find("pieces=9 broken"), std::string::npos) << line;
}

TEST_F(ActorSinglePhysicsTest, AChunkScriptNamingItsOwnMeshDefersInsteadOfRecursing) {
  const std::string self = Mesh("self");
  const std::string other = Mesh("other", "Chunk(\"" + self + "\")\n");
  // Written directly, because the two scripts name each other: the path of "other" had to be known
  // before this text could be put together.
  std::ofstream((folder_ / "self.pci").string()) << "Chunk(\"" + self + "\")\nChunk(\"" + other + "\")\n";
  ActorSinglePhysics* object = Create("Self", self);
  ASSERT_EQ(object->chunkInfo.size(), 2u);
  // Reading "self" meets "self" again at once and defers it. It then opens "other", whose single
  // record names "self" and is deferred in turn, so the reading ends after two files.
  EXPECT_TRUE(object->chunkInfo[0].deferred) << "its own mesh";
  EXPECT_TRUE(object->chunkInfo[0].subRecords.empty());
  ASSERT_FALSE(object->chunkInfo[1].deferred);
  ASSERT_EQ(object->chunkInfo[1].subRecords.size(), 1u) << "the other mesh's file is read at once";
  EXPECT_TRUE(object->chunkInfo[1].subRecords[0].deferred) << "and its way back to this mesh is cut";
  // The deferred piece reads its records once it exists.
  object->m_bEnableOnStart = true;
  object->CreatePhysics(true);
  object->TakeDamageToKill();
  Steps(6);
  ASSERT_EQ(object->GetChildPieces().size(), 2u);
  // This piece has the mesh "self" and so reads the same two records for itself. The nesting goes
  // one level deeper per break, never all at once.
  EXPECT_EQ(object->GetChildPieces()[0]->chunkInfo.size(), 2u);
}

TEST_F(ActorSinglePhysicsTest, AHostileChunkScriptIsRefusedWithOneLineAndTheObjectStaysWhole) {
  struct Case {
    const char* name;
    std::string text;
    // True where the text cannot even be split into keywords, in which case the log line must also
    // name the place in the file.
    bool readerFault = false;
    // The file's own line, counted from its first line.
    const char* where = "";
  };
  const Case cases[] = {
      {"unknown keyword", "Chunk(\"a.msh\")\nExplode(\"now\")\n"},
      {"keyword out of place", "VolumeType(\"BOX\")\n"},
      {"chunk without its mesh", "Chunk(\"\")\n"},
      {"volume nobody knows", "Chunk(\"a.msh\") {\n  VolumeType(\"TORUS\")\n}\n"},
      {"a class that is no piece", "Chunk(\"a.msh\") {\n  Class(\"Trigger\")\n}\n"},
      {"a class that does not exist", "Chunk(\"a.msh\") {\n  Class(\"NoSuchClass\")\n}\n"},
      {"a chunk inside a chunk", "Chunk(\"a.msh\") {\n  Chunk(\"b.msh\")\n}\n"},
      {"more parameters than the text holds", "Chunk(\"a.msh\", \"b.msh\", 3)\n"},
      // Text the reader itself cannot take: its complaint is the reason.
      {"a bracket closing nothing", "Chunk(\"a.msh\")\n}\n", true, "line 2: "},
      {"a string never ended", "Chunk(\"a.msh)\n", true},
      {"far too many pieces", [] {
         // Built by a lambda called on the spot. Ten pieces are accepted in an earlier test, so
         // the limit lies somewhere from 10 to 64.
         std::string many;
         for (int i = 0; i < 65; ++i) many += "Chunk(\"p.msh\")\n";
         return many;
       }()},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = "hostile" + std::to_string(i++);
    // Made anew for each case, so the lines counted below belong to this script alone.
    fs::crashlog::Capture capture;
    ActorSinglePhysics* object = Create(base.c_str(), Mesh(base, c.text));
    // Nothing is kept from before the fault either: the first case opens with a good Chunk line,
    // and that is dropped along with the rest.
    EXPECT_TRUE(object->chunkInfo.empty());
    int refusals = 0;
    for (const std::string& line : capture.lines()) refusals += line.find("refused") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refusals, 1) << capture.text();
    // The refusal is all the log says of the file: the reader's own
    // complaint, where there is one, stands in its line.
    EXPECT_EQ(capture.lines().size(), 1u) << capture.text();
    if (c.readerFault) {
      EXPECT_NE(capture.text().find("cannot be read (line "), std::string::npos) << capture.text();
      if (*c.where) {
        EXPECT_NE(capture.text().find(std::string("(") + c.where), std::string::npos) << capture.text();
      }
    }
    // Whole: a death leaves it standing, with no pieces.
    object->m_bEnableOnStart = true;
    object->CreatePhysics(true);
    object->TakeDamageToKill();
    Steps(6);
    EXPECT_TRUE(object->GetChildPieces().empty());
  }
}

TEST_F(ActorSinglePhysicsTest, ABlastMostlyLeavesABreakableObjectATenthOfItsDamage) {
  ActorSinglePhysics* breakable = Create("Breakable", Mesh("breakable", "Chunk(\"p.msh\")\n"));
  ActorSinglePhysics* solid = Create("Solid", Mesh("solid"));
  int tenths = 0;
  // Eight in ten of 200 is 160, and the bounds below allow 141 to 179. If the blasts are drawn
  // independently, the spread is about 5.7, so the bounds lie some three and a half spreads away
  // and a chance failure is rare.
  constexpr int kBlasts = 200;
  for (int i = 0; i < kBlasts; ++i) {
    // Health is set back before each blast, so the damage does not add up and the breakable object
    // has two possible results: 990 after a tenth of 100, or 900 after all of it.
    breakable->fHealth = solid->fHealth = 1000.0f;
    for (ActorSinglePhysics* object : {breakable, solid}) {
      object->TakeDamage(100.0f, static_cast<int>(EDamageType::BLAST), nullptr, vec3(), vec3(), -1);
    }
    EXPECT_FLOAT_EQ(solid->fHealth, 900.0f) << "an unbreakable object takes the whole blast";
    // A small tolerance, since a tenth has no exact float form.
    if (std::fabs(breakable->fHealth - 990.0f) < 1e-3f) {
      ++tenths;
    } else {
      EXPECT_FLOAT_EQ(breakable->fHealth, 900.0f);
    }
  }
  // Eight in ten: far from half, far from all.
  EXPECT_GT(tenths, kBlasts * 7 / 10);
  EXPECT_LT(tenths, kBlasts * 9 / 10);
}

TEST_F(ActorSinglePhysicsTest, ResourcesNameTheRollSoundsOnceAndNeverAnEmptyName) {
  ActorSinglePhysics* barrel = Create("Barrel", Mesh("barrel"));
  qrv::vector<qrv::string> resources;
  barrel->GetResourcesUsed(resources);
  int rolls = 0;
  for (const qrv::string& name : resources) {
    EXPECT_FALSE(name.empty());
    // Names of this form would be a size with no material behind it, which is no sound to ask for.
    EXPECT_NE(std::string(name.c_str()), "big_.wav");
    EXPECT_NE(std::string(name.c_str()), "small_.wav");
    rolls += std::string(name.c_str()).find("roll_") != std::string::npos ? 1 : 0;
  }
  // Two sizes times three materials. The exact count also fails if a name is listed twice.
  EXPECT_EQ(rolls, 6) << "big_ and small_ of ground, wood and metal";
  barrel->sRollingSound = "barrel_roll.wav";
  // Emptied so that the name found below can only come from the second call.
  resources.clear();
  barrel->GetResourcesUsed(resources);
  EXPECT_NE(std::find(resources.begin(), resources.end(), qrv::string("barrel_roll.wav")), resources.end());
}

TEST_F(ActorSinglePhysicsTest, APropIsCarriedByOneCarrierAtATimeThroughTheControlObjectCalls) {
  ActorSinglePhysics* crate = Place("Crate", Mesh("none"));
  // Set before creation, as a level file would do. The prop named "Fixed" below leaves it alone
  // and refuses a carrier.
  crate->m_bCanBeCarried = true;
  Finish(crate);
  ActorSinglePhysics* fixedProp = Create("Fixed", Mesh("none"));
  ActorSinglePhysics* first = Create("First", Mesh("none"));
  ActorSinglePhysics* second = Create("Second", Mesh("none"));
  // The calls go through the base class, the way an object that does not know the prop's type
  // would make them.
  ControlObject* asPlaced = crate;
  EXPECT_FALSE(static_cast<ControlObject*>(fixedProp)->AttachToCarrier(first)) << "not placed to be carried";
  EXPECT_FALSE(fixedProp->IsCarried());
  ASSERT_TRUE(asPlaced->AttachToCarrier(first));
  EXPECT_EQ(crate->GetCarrier(), first);
  // A refused carrier must change nothing, so the first one is checked again right after.
  EXPECT_FALSE(asPlaced->AttachToCarrier(second)) << "held by someone else";
  EXPECT_EQ(crate->GetCarrier(), first);
  asPlaced->DetachFromCarrier();
  EXPECT_FALSE(crate->IsCarried());
  EXPECT_TRUE(asPlaced->AttachToCarrier(second)) << "free again once let go";
  // What the other objects ask of a prop without a cast.
  EXPECT_TRUE(asPlaced->IsNoiseReceiver());
  EXPECT_TRUE(crate->IsSinglePhysicsActor());
  EXPECT_FALSE(crate->IsDestructibleProp());
}

TEST_F(ActorSinglePhysicsTest, CreationResetsTheInteractionMapOnlyForAnObjectThatListsOthers) {
  struct Case {
    bool lists;
    // 0 is the value written by hand below, and -1 is what the map answers for an object it has no
    // entry for.
    int staleAfter;
  };
  // An object that lists others loses the old entry and gains a 1 for the listed one. Without a
  // list the old 0 stays, and `listed` has no entry at all.
  const Case cases[] = {{true, -1}, {false, 0}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    ActorSinglePhysics* stale = Create(("Stale" + std::to_string(i)).c_str(), Mesh("none"));
    ActorSinglePhysics* listed = Create(("Listed" + std::to_string(i)).c_str(), Mesh("none"));
    ActorSinglePhysics* object = Place(("Object" + std::to_string(i++)).c_str(), Mesh("none"));
    // Must come before Finish, because the reset under test is part of creation.
    object->NativeModifyInteraction(stale, 0);
    if (c.lists) object->aNotCollidedObjects.push_back(listed);
    Finish(object);
    EXPECT_EQ(object->GetInteraction(stale), c.staleAfter);
    EXPECT_EQ(object->GetInteraction(listed), c.lists ? 1 : -1);
  }
}

TEST_F(ActorSinglePhysicsTest, WakeGivesAPropItsBodyUnlessItMayOnlyBeDestroyed) {
  for (const bool bolted : {false, true}) {
    SCOPED_TRACE(bolted);
    ActorSinglePhysics* object = Place(bolted ? "Bolted" : "Loose", Mesh("none"));
    // The fixed joint keeps its untouched break health, which is the case where the prop may only
    // be destroyed.
    object->m_eJointType = bolted ? EODESingleJointType::FIXED : EODESingleJointType::NONE;
    Finish(object);
    // The return value is the physics type after the call, so a refused wake shows both as 0 here
    // and as a missing body.
    const int type = static_cast<IPushable*>(object)->Wake();
    EXPECT_EQ(object->OdePhysicsBind()->GetBodyCount(), bolted ? 0 : 1);
    EXPECT_EQ(type, bolted ? 0 : ActorSinglePhysics::kPhysicsTypeSingle);
  }
}

TEST_F(ActorSinglePhysicsTest, TheRollSoundFollowsMassSpinAndTheLastSolidContact) {
  struct Case {
    float mass, spin;
    int material;
    // False lets the contact grow old before the sound is updated.
    bool fresh;
    const char* own;
    const char* heard;  // null: silent
    float volume, pitch;
  };
  // The rows bracket the limits without naming them: 150 is heavy enough for the big sound and 50
  // is not, while 19 is too light for any. A spin of 1 is silent, 2 plays at half volume and a
  // slightly lower pitch, and from 2 to 3 the volume climbs from 0.5 through 0.8 to 1. A sound of
  // the prop's own replaces the name but not the rules, so it stays silent on snow.
  const Case cases[] = {
      {150, 5.0f, 5, true, "", "big_roll_ground.wav", 1.0f, 1.0f},
      {50, 2.0f, 11, true, "", "small_roll_wood.wav", 0.5f, 0.9f},
      {50, 2.6f, 15, true, "", "small_roll_metal.wav", 0.8f, 1.0f},
      {50, 3.0f, 4, true, "", nullptr, 0, 0},  // snow: no roll sound, no solid contact
      {50, 3.0f, 4, true, "barrel_roll.wav", nullptr, 0, 0},
      {50, 3.0f, 5, true, "barrel_roll.wav", "barrel_roll.wav", 1.0f, 1.0f},
      {19, 5.0f, 5, true, "", nullptr, 0, 0},
      {50, 1.0f, 5, true, "", nullptr, 0, 0},
      {50, 5.0f, 5, false, "", nullptr, 0, 0},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    // Stops what the row before left playing, so that the count of attached sounds is this prop's.
    engine::Sound().Reset();
    ActorSinglePhysics* object = Spinning(("Roller" + std::to_string(i++)).c_str(), c.mass, c.spin);
    object->sRollingSound = c.own;
    Touch(object, c.material);
    if (!c.fresh) {
      // Waits by the physics clock, not by a number of frames, since the age of a contact is what
      // is meant to silence the sound.
      const double touched = PhysicsTime(object);
      while (PhysicsTime(object) - touched < 0.25) Steps(1);
      // The wait may have changed the spin. Setting it again leaves the old contact as the one
      // reason for silence.
      object->OdePhysicsBind()->SetBodyAngularVelocity(0, vec3(0, 0, c.spin));
    }
    object->UpdateRollSound();
    object->UpdateRollSound();  // a second update keeps the one sound
    const auto rolling = Playing(engine::sound::StartKind::kAttached);
    if (!c.heard) {
      EXPECT_TRUE(rolling.empty());
      continue;
    }
    ASSERT_EQ(rolling.size(), 1u);
    const int handle = rolling[0];
    EXPECT_EQ(StartOf(handle).name, c.heard);
    EXPECT_TRUE(StartOf(handle).loop);
    EXPECT_FLOAT_EQ(engine::Sound().GetVolume(handle), c.volume);
    EXPECT_FLOAT_EQ(engine::Sound().GetPitch(handle), c.pitch);
    // Brought to rest it falls silent.
    object->OdePhysicsBind()->SetBodyAngularVelocity(0, vec3());
    object->UpdateRollSound();
    EXPECT_TRUE(Playing(engine::sound::StartKind::kAttached).empty());
  }
}

TEST_F(ActorSinglePhysicsTest, ATumbleScrapesOncePerSecondWhileUprightSpinningAndFree) {
  struct Case {
    int material;
    float spin;
    // Each of the last three rows spoils one condition of the first row: the spin, the upright
    // stance, or being free of a carrier.
    bool tipped, carried;
    const char* heard;  // null: silent
  };
  const Case cases[] = {
      {11, 3.0f, false, false, "scratching_joint_wood_XX.wav"},
      {12, 3.0f, false, false, "scratching_joint_metal_XX.wav"},
      {4, 3.0f, false, false, nullptr},
      {18, 3.0f, false, false, nullptr},
      {11, 0.5f, false, false, nullptr},
      {11, 3.0f, true, false, nullptr},
      {11, 3.0f, false, true, nullptr},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    engine::Sound().Reset();
    ActorSinglePhysics* holder = Create(("Holder" + std::to_string(i)).c_str(), Mesh("none"));
    ActorSinglePhysics* object = Spinning(("Tumbler" + std::to_string(i++)).c_str(), 30.0f, c.spin);
    if (c.tipped) {
      mtx43 frame = object->GetWorldMatrix();
      // A quarter turn about z: the object's x axis now points up and its y axis along -x. Both
      // rows change together, so the frame stays a proper rotation.
      frame.SetRow(0, vec3(0, 1, 0));
      frame.SetRow(1, vec3(-1, 0, 0));
      object->SetWorldMatrix(frame);
    }
    if (c.carried) {
      // Set after creation this time, which is enough because the permission is asked for when the
      // carrier attaches.
      object->m_bCanBeCarried = true;
      ASSERT_TRUE(object->AttachToCarrier(holder));
    }
    Touch(object, c.material);
    object->PlayTumbleSound();
    object->PlayTumbleSound();  // within the second: no second scrape
    // Scrapes are looked for among the 3D sounds, unlike the roll, which is an attached one.
    const auto heard = Playing(engine::sound::StartKind::k3D);
    if (!c.heard) {
      EXPECT_TRUE(heard.empty());
      continue;
    }
    // Exactly one for two calls, so the second within the same second was held back. The check
    // also guards the index used below.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(StartOf(heard[0]).name, c.heard);
    EXPECT_FLOAT_EQ(StartOf(heard[0]).range, 30.0f);
  }
}

}  // namespace
}  // namespace rorirur_test
