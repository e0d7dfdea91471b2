/*
 * Checks the helpers that put flag markers and an axis gizmo into a level, and the one that nudges
 * an object. The creation helpers are told which model class to build, so the tests hand in their
 * own small MarkerModel, which is also the class of the character the markers are made for. SetUp
 * has to set the mesh folder and make the level before MakeCharacter can create an object and load
 * its mesh.
 */
#include <gtest/gtest.h>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "foundation/KeypadNudge.h"
#include "games/RoriRUR/Game/Debug/DebugMarkers.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

namespace rorirur_test {
namespace {

// As little as the helpers need: a game object that is also a control object and a model object.
// It adds no state, only the run-time class that CreateObject is given.
class MarkerModel : public GameObject, public IControlObject, public IModelObject {
 public:
  static CRTTIGameScript<MarkerModel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIGameScript<MarkerModel> MarkerModel::s_RTTI("DebugMarkerTestModel", 0x2F3A5, &NoRTTIFields,
                                                 &GameObject::s_RTTI);

class DebugMarkersTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    MakeLevel();
  }
  MarkerModel* MakeCharacter() {
    auto* character = dynamic_cast<MarkerModel*>(level->CreateObject(&MarkerModel::s_RTTI, true, "Rider"));
    // The name says which mesh to load, so it has to be set before LoadMesh. The gizmo test then
    // finds the lid element in that mesh.
    character->SetMeshName("crate.msh");
    character->LoadMesh();
    return character;
  }
};

TEST_F(DebugMarkersTest, EveryFlagMarkerIsANewModelOutOfTheTraces) {
  MarkerModel* owner = MakeCharacter();
  IModelObject* first = CreateFlagMarkerOfClass(&MarkerModel::s_RTTI, owner);
  IModelObject* second = CreateFlagMarkerOfClass(&MarkerModel::s_RTTI, owner);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_STREQ(first->GetMeshName(), "flag.msh");
  // One element shows that the flag mesh was really loaded and not just named.
  EXPECT_EQ(first->GetElementsNumber(), 1);
  EXPECT_FALSE(first->GetControlObject()->IsFlagSet(kControlFlagCollision));
  EXPECT_TRUE(dynamic_cast<IGSObject*>(first)->IsActiveOnModule());
  EXPECT_EQ(dynamic_cast<IGSObject*>(first)->GetLevel(), level);
  // Without a model class (the world objects are not in this program) nothing is made.
  EXPECT_EQ(CreateFlagMarkerOfClass(nullptr, owner), nullptr);
  EXPECT_EQ(CreateFlagMarkerOfClass(&MarkerModel::s_RTTI, nullptr), nullptr);
}

TEST_F(DebugMarkersTest, AxisGizmoHangsOnTheElementWithItsHandlesHidden) {
  MarkerModel* character = MakeCharacter();
  character->SetLocalPosition(vec3(10, 0, 0));
  const int lid = character->GetElementID("lid");
  IModelObject* gizmo = CreateAxisGizmoOfClass(&MarkerModel::s_RTTI, character, lid);
  ASSERT_NE(gizmo, nullptr);
  IControlObject* control = gizmo->GetControlObject();
  EXPECT_STREQ(dynamic_cast<IGSObject*>(gizmo)->GetName(), "GIZMO");
  EXPECT_EQ(control->GetParent(), character);
  EXPECT_STREQ(control->GetParentMeshElementName(), "lid");
  // The place adds up along the chain: the character stands at x 10 and the lid element brings y
  // 3.
  EXPECT_EQ(control->GetWorldPosition(), vec3(10, 3, 0));
  EXPECT_EQ(control->GetLocalScale(), vec3(100, 100, 100));
  for (const char* name : {"AXIS_XY", "AXIS_YZ", "AXIS_XZ", "AXIS_X_Rotate", "AXIS_Y_Rotate", "AXIS_Z_Rotate"})
    EXPECT_TRUE(gizmo->IsMeshElementHidden(name)) << name;
  // The plane and rotation handles are hidden, but the plain axis must stay in view.
  EXPECT_FALSE(gizmo->IsMeshElementHidden("AXIS_X"));
}

TEST_F(DebugMarkersTest, NudgingAnObjectMovesItsWorldPosition) {
  // The step is shared state, so it is set here and not taken as another test may have left it.
  SetNudgeStep(kDefaultNudgeStep);
  MarkerModel* object = MakeCharacter();
  object->SetLocalPosition(vec3(1, 2, 3));
  NudgeObject(object, NudgeKeys::kPad8);
  NudgeObject(object, NudgeKeys::kPad9);
  NudgeObject(nullptr, NudgeKeys::kPad9);
  // The two keys together add 10 to y and 10 to z, and the call with null changes nothing.
  EXPECT_EQ(object->GetWorldPosition(), vec3(1, 12, 13));
}

}  // namespace
}  // namespace rorirur_test
