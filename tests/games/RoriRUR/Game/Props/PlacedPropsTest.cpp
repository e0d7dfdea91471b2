// The small props a level lays out: the collision post that is a fixed
// cylinder whatever the level gave, the dead body seen and traced but never
// collided with, the dummy's moved hit boxes, the scroll's mesh and the
// plain registrations.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "games/RoriRUR/Game/Props/CylinderCollisionObject.h"
#include "games/RoriRUR/Game/Props/PlacedBodies.h"
#include "games/RoriRUR/Game/Props/PlainRegistrations.h"
#include "games/RoriRUR/Game/Props/SecretItemScroll.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Most tests write a small text mesh into a temporary folder, load a one-off level from script
// text that names it, then look the object up by name and read what loading made of it. The mesh
// has to be written before LoadOne, because the objects take their shape from it during the load.
// LoadOne replaces the fixture's level, so an object pointer from an earlier load must not be used
// after the next one.
class PlacedPropsTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // The process id keeps test processes running side by side from sharing a folder, where one's
    // TearDown would delete the other's meshes.
    dir = std::filesystem::temp_directory_path() / ("placed_props_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::MeshLibrary().SetMeshFolder(dir.string().c_str());
    MakeLevel();
  }
  void TearDown() override {
    SaveTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // level loads it. Levels ask for name.msh, while the file written here is name.mdesc.
  void WriteMesh(const char* name, const std::string& body) {
    std::ofstream(dir / (std::string(name) + ".mdesc")) << body;
  }
  // Unloads the current level, which the first time is the one SetUp made. The three heading lines
  // declare the object, text and enum commands with two string arguments each; a test that needs
  // another command has to add its declaration here.
  void LoadOne(const std::wstring& object) {
    engine::UnloadLevel(level);
    const std::wstring text = L"!object(s, s)\n!text(s, s)\n!enum(s, s)\n" + object;
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "p.lvl"));
  }
  // Gives null when the load produced no level. A dynamic_cast of null is null as well, so the
  // tests' assertions report a failed load instead of crashing on it.
  IGSObject* Object(const char* name) const { return level ? level->GetObjectByName(name) : nullptr; }
  std::filesystem::path dir;
};

// A 200-unit cube standing on its origin: x and z run from -100 to 100 and y from 0 to 200, so its
// centre is at height 100 and differs from the object's origin.
constexpr const char* kBoxMesh = "!extents(v3, v3)\nextents([-100, 0, -100], [100, 200, 100])\n";

// Addresses are compared, so an id or name has to lead back to the very same s_RTTI object, not
// just to a class that looks alike.
TEST_F(PlacedPropsTest, RegistersTheSmallClassesAndTheCollectableInterface) {
  EXPECT_EQ(engine::rtti::FindClassById(0x22586), &ModelObjectDeadBody::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(0x22588), &PawnDummy::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(0x221C4), &SecretItemScroll::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(0x2215D), &VideoAudioSetings::s_RTTI);
  EXPECT_EQ(CylinderCollisionObject::s_RTTI.GetBaseClass(), &ActorSinglePhysics::s_RTTI);
  EXPECT_EQ(SecretItemScroll::s_RTTI.GetBaseClass(), &SecretItem::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassByName("VideoAudioSetings"), &VideoAudioSetings::s_RTTI);
  EXPECT_TRUE(ICollectable::s_RTTI.IsInterface());
  EXPECT_EQ(engine::rtti::FindClassByName("ICollectable"), &ICollectable::s_RTTI);
}

TEST_F(PlacedPropsTest, ThePostIsAFixedCylinderAtItsCentreWhateverTheLevelGaveAndIsNeverDrawn) {
  WriteMesh("post", kBoxMesh);
  // The first placement sets none of the three values and the second sets all of them to something
  // else. Both must end up the same, which shows that the class overrides the level.
  const wchar_t* const placements[] = {
      L"",
      L"enum(\"m_eVolumeType\", \"EODESingleVolume::SPHERE\") enum(\"m_eJointType\", \"EODESingleJointType::HINGE\") "
      L"enum(\"m_eJointPos\", \"EODESingleJointPos::TOP\")",
  };
  for (const wchar_t* given : placements) {
    // Narrows the wide text one character at a time, which works because the placements are plain
    // ASCII.
    SCOPED_TRACE(std::string(given, given + std::wcslen(given)));
    LoadOne(std::wstring(L"object(\"CylinderCollisionObject\", \"Post\") { text(\"m_sMeshName\", \"post.msh\") ") +
                given + L" }");
    auto* post = dynamic_cast<CylinderCollisionObject*>(Object("Post"));
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->m_eVolumeType, EODESingleVolume::CYLINDER);
    EXPECT_EQ(post->m_eJointType, EODESingleJointType::FIXED);
    EXPECT_EQ(post->m_eJointPos, EODESingleJointPos::CENTER);
    EXPECT_FALSE(post->m_bDontEnablePhysicsJustDestroy) << "a fixed joint may not leave it only destroyable";
    IOdePhysicsBind* bind = post->OdePhysicsBind();
    EXPECT_EQ(bind->GetBodyCount(), 1);
    EXPECT_TRUE(bind->HasWorldJoint());
    EXPECT_EQ(bind->GetState(), CylinderCollisionObject::kBodyState);
    EXPECT_FALSE(post->IsRenderingEnabled());
    EXPECT_FALSE(post->IsPositionNativeReplicationEnabled());
  }
}

TEST_F(PlacedPropsTest, TheDeadBodyIsTracedButMeetsNoBody) {
  WriteMesh("body", kBoxMesh);
  // Both objects use the same mesh, so any difference between them comes from their class.
  LoadOne(L"object(\"ModelObjectDeadBody\", \"Body\") { text(\"m_sMeshName\", \"body.msh\") }\n"
          L"object(\"ModelObject\", \"Plain\") { text(\"m_sMeshName\", \"body.msh\") }");
  auto* body = dynamic_cast<ModelObjectDeadBody*>(Object("Body"));
  auto* plain = dynamic_cast<ModelObject*>(Object("Plain"));
  ASSERT_TRUE(body && plain);
  EXPECT_EQ(body->GetTraceCollType(), 3);
  EXPECT_EQ(body->GetCollType(), 0);
  EXPECT_FALSE(body->IsFlagSet(32));
  EXPECT_TRUE(body->IsFlagSet(kControlFlagCollision)) << "traces still find it";
  EXPECT_EQ(body->GetPhysicsType(), 0);
  // What a body's contacts ask of it: neither side's bits meet the other's.
  IOdePhysicsBind* bind = body->OdePhysicsBind();
  // With no bits set on either side, masking against another body's bits gives zero both ways,
  // whatever that body carries.
  EXPECT_EQ(bind->GetCollisionCategory(), 0u);
  EXPECT_EQ(bind->GetCollisionMask(), 0u);
  EXPECT_FALSE(plain->HasPhysicsBind()) << "a plain model stays the level's fixed geometry";
}

// The pelvis, spine and left thigh boxes have their low x pushed out by 10 and keep everything
// else: the thigh's x range of 2 to 14 becomes -8 to 14. The head's box must come back exactly as
// written in the mesh.
TEST_F(PlacedPropsTest, TheDummysBoxesMoveWhereItsMeshHasTheBonesAndNowhereElse) {
  // A mesh without a neck: the other bones' boxes still move.
  WriteMesh("dummy",
            "!extents(v3, v3)\n!element(s, v3, v3, v3)\n!bone(s, i)\nextents([-30, 0, -20], [30, 180, 20])\n"
            "element(\"Pelvis\", [-15, 85, -10], [15, 100, 10], [0, 92, 0])\n"
            "element(\"Spine\", [-15, 100, -10], [15, 120, 10], [0, 110, 0])\n"
            "element(\"Head\", [-10, 155, -10], [10, 180, 10], [0, 165, 0])\n"
            "element(\"LThigh\", [2, 50, -8], [14, 90, 8], [8, 70, 0])\n"
            "bone(\"Pelvis\", 0)\nbone(\"Spine\", 1)\nbone(\"Head\", 7)\nbone(\"LThigh\", 18)\n");
  LoadOne(L"object(\"PawnDummy\", \"Dummy\") { text(\"m_sMeshName\", \"dummy.msh\") }");
  auto* dummy = dynamic_cast<PawnDummy*>(Object("Dummy"));
  ASSERT_NE(dummy, nullptr);
  const struct Case {
    int bone;
    vec3 min;
    vec3 max;
  } cases[] = {
      {0, {-25.0f, 85.0f, -10.0f}, {15.0f, 100.0f, 10.0f}},
      {1, {-25.0f, 100.0f, -10.0f}, {15.0f, 120.0f, 10.0f}},
      {18, {-8.0f, 50.0f, -8.0f}, {14.0f, 90.0f, 8.0f}},
      {7, {-10.0f, 155.0f, -10.0f}, {10.0f, 180.0f, 10.0f}},  // the head is left as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bone);
    // Bone ids are not element positions: the head is the third element but bone 7. A negative
    // result means no element belongs to the bone, so it is ruled out before the box is read.
    const int element = dummy->GetMeshElemFromBoneID(c.bone);
    ASSERT_GE(element, 0);
    vec3 lo, hi;
    ASSERT_TRUE(dummy->GetElementBox(element, lo, hi));
    // Exact comparison works because the coordinates are whole numbers, which floats hold without
    // rounding.
    EXPECT_EQ(lo, c.min);
    EXPECT_EQ(hi, c.max);
  }
}

TEST_F(PlacedPropsTest, TheScrollWearsItsOwnMeshUnlessTheLevelNamesAnother) {
  // Made outside a level, so this reads the name the constructor sets, before any level text can
  // change it.
  EXPECT_EQ(SecretItemScroll().m_sMeshName, "secret_roll.msh");
  // Both meshes exist for both cases, so the name reported depends on the level text and not on
  // which file can be found.
  WriteMesh("secret_roll", kBoxMesh);
  WriteMesh("other_roll", kBoxMesh);
  const struct Case {
    const wchar_t* object;
    const char* mesh;
  } cases[] = {
      {L"object(\"SecretItemScroll\", \"S\")", "secret_roll.msh"},
      {L"object(\"SecretItemScroll\", \"S\") { text(\"m_sMeshName\", \"other_roll.msh\") }", "other_roll.msh"},
  };
  for (const Case& c : cases) {
    LoadOne(c.object);
    auto* scroll = dynamic_cast<SecretItemScroll*>(Object("S"));
    ASSERT_NE(scroll, nullptr) << c.mesh;
    EXPECT_STREQ(scroll->GetMeshName(), c.mesh);
    // Neither placement gives an id, and both read back as 0.
    EXPECT_EQ(scroll->GetId(), 0);
  }
}

}  // namespace
}  // namespace rorirur_test
