/*
 * Covers ControlObject, the placeable object with a parent, children, flags, a debug label and a
 * map of interactions, and EditorRenderableObject, which derives from it. Levels are either made
 * empty by the save fixture or loaded from text, and objects are then moved, attached, saved and
 * loaded through the one SgController. The save tests follow one pattern: save into memory, change
 * the state, load, then compare. Save marks decide which objects a save picks, and saving an
 * object also marks its relatives.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/ui/ui_element.h"

namespace rorirur_test {
namespace {

// Adds loading from level text to the save fixture. A test uses either MakeLevel or LoadLevel,
// since LoadLevel overwrites the level pointer without unloading what it held.
class ControlObjectTest : public SaveTest {
 protected:
  // Loads a level of the save fixture's level class from the body's objects.
  ILevel* LoadLevel(const std::wstring& body) {
    // Each call used in a body must be declared with its argument types first, so the common
    // declarations are put in front of it.
    const std::wstring text =
        L"!object(s, s)\n!float(s, f)\n!int(s, i)\n!text(s, s)\n!vec3(s, v3)\n!bool(s, i)\n" + body;
    auto* loaded = engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "control.lvl");
    // The cast relies on the class name passed above. A failed load gives null, which the cast
    // keeps and the caller can test through the return value.
    level = static_cast<TestLevel*>(loaded);
    return loaded;
  }
  // Gives null both for an unknown name and for an object of another type. The level must already
  // be loaded.
  template <typename T>
  T* Find(const char* name) {
    return dynamic_cast<T*>(level->GetObjectByName(name));
  }
  SgController& controller = SgController::GetInstance();
};

TEST_F(ControlObjectTest, RegistersBothClassesAndCreatesThemFromALevelFile) {
  CRTTI* control = engine::rtti::FindClassById(0x20007);
  ASSERT_EQ(control, &ControlObject::s_RTTI);
  EXPECT_EQ(control->GetBaseClass(), &GameObject::s_RTTI);
  EXPECT_EQ(control->GetNativeRecord(), IControlObject::GetNativeClass());
  // The interface is looked up by name in the class record, separately from the single base class
  // checked above.
  EXPECT_TRUE(control->IsImplementingInterface("iact_Appear"));
  EXPECT_EQ(iact_Appear::s_RTTI.GetClassId(), 0x10019);
  CRTTI* editor = engine::rtti::FindClassById(0x2000f);
  ASSERT_EQ(editor, &EditorRenderableObject::s_RTTI);
  EXPECT_EQ(editor->GetBaseClass(), &ControlObject::s_RTTI);
  EXPECT_EQ(editor->GetNativeRecord(), nullptr);

  ASSERT_NE(LoadLevel(L"object(\"ControlObject\", \"Post\")\n"
                      L"object(\"EditorRenderableObject\", \"Marker\") { text(\"EditorMeshName\", \"flag.msh\")\n"
                      L"  int(\"cRenderType\", 2) vec3(\"EditorMeshColor\", [0.5, 0.25, 0]) }\n"),
            nullptr);
  auto* post = Find<ControlObject>("Post");
  ASSERT_NE(post, nullptr);
  EXPECT_TRUE(post->IsControlObject());
  EXPECT_FALSE(post->IsModelObject());
  auto* marker = Find<EditorRenderableObject>("Marker");
  ASSERT_NE(marker, nullptr);
  // The level text sets these members by the property names registered for the class.
  EXPECT_STREQ(marker->editorMeshName.c_str(), "flag.msh");
  EXPECT_EQ(marker->cRenderType, 2);
  EXPECT_EQ(marker->editorMeshColor, vec3(0.5f, 0.25f, 0.0f));
  EXPECT_FALSE(marker->LoadRenderResources());
  EXPECT_FALSE(marker->ReleaseRenderResources());
  // An object built without level text shows the default colour, white, which the marker's own
  // value replaced.
  EditorRenderableObject fresh;
  EXPECT_EQ(fresh.editorMeshColor, vec3(1.0f, 1.0f, 1.0f));
}

TEST_F(ControlObjectTest, NamesAndParentTextAndReferencePosition) {
  MakeLevel();
  auto* parent = Make<ControlObject>("Tower");
  auto* child = Make<ControlObject>("");
  EXPECT_STREQ(child->GetDisplayName().c_str(), "NONAME ");
  EXPECT_STREQ(parent->GetDisplayName().c_str(), "Tower");
  EXPECT_TRUE(child->GetParentInfoText().empty());
  ASSERT_TRUE(parent->AttachChild(child));
  // The text holds the parent's name and engine id, and is empty while there is no parent.
  EXPECT_EQ(std::string(child->GetParentInfoText().c_str()), "<Tower:" + std::to_string(parent->GetID()) + ">");

  child->SetWorldPosition(vec3(1, 2, 3));
  EXPECT_EQ(child->GetReferencePosition(false), vec3(1, 2, 3));
  // Passing true gives the zero vector here, not the world position.
  EXPECT_EQ(child->GetReferencePosition(true), vec3());
  child->ChangePhysicsType(3);
  EXPECT_EQ(child->GetPhysicsType(), 3);
  EXPECT_STREQ(child->GetPhysicsScript(), "");
  // The plain class refuses to be carried, attached to a carrier or treated as lethal.
  EXPECT_FALSE(child->CanBeCarriedBy(parent) || child->AttachToCarrier(parent) || child->IsLethal() ||
               child->IsCarryable());
}

TEST_F(ControlObjectTest, AppearPlacesAtAnActiveReferenceKeepingItsScale) {
  MakeLevel();
  auto* object = Make<ControlObject>("Crate");
  auto* spot = Make<ControlObject>("Spot");
  object->SetLocalScale(vec3(2, 2, 2));
  object->SetWorldPosition(vec3(5, 0, 0));
  // The object starts inactive so that Appear has something to change.
  object->DeactivateOnModule();

  object->Appear(nullptr);  // no reference: only activates
  EXPECT_TRUE(object->IsActiveOnModule());
  EXPECT_EQ(object->GetWorldPosition(), vec3(5, 0, 0));

  // The order here is up, forward, position, unlike the cameras' FromForwardUpPos. Swapping the
  // first two would turn the spot the wrong way.
  spot->FromUpForwardPos(vec3(0, 1, 0), vec3(1, 0, 0), vec3(10, 1, -4));
  spot->DeactivateOnModule();
  // Disappear still deactivates the object, but the inactive spot leaves it at (5, 0, 0).
  object->Disappear(spot);  // an inactive reference is not a place
  EXPECT_FALSE(object->IsActiveOnModule());
  EXPECT_EQ(object->GetWorldPosition(), vec3(5, 0, 0));

  spot->ActivateOnModule();
  object->Appear(spot);
  EXPECT_TRUE(object->IsActiveOnModule());
  EXPECT_EQ(object->GetWorldPosition(), vec3(10, 1, -4));
  EXPECT_NEAR(object->GetForwardVector().x, 1.0f, 1e-5f);
  // Only place and orientation come from the spot. Copying its whole matrix would have reset the
  // scale to one.
  EXPECT_EQ(object->GetLocalScale(), vec3(2, 2, 2));
}

TEST_F(ControlObjectTest, SaveRoundTripRestoresParentMatrixAndFlagsAndMarksChildren) {
  MakeLevel();
  auto* parent = Make<ControlObject>("Parent");
  auto* child = Make<ControlObject>("Child");
  auto* grandchild = Make<ControlObject>("Grandchild", false);
  // Without its mark the grandchild is not picked by the first save on its own account, so a mark
  // found afterwards must come from its relatives being saved.
  grandchild->ClearMarks(SaveMarks::kSaveable);
  parent->SetWorldPosition(vec3(10, 0, 0));
  ASSERT_TRUE(parent->AttachChild(child));
  ASSERT_TRUE(child->AttachChild(grandchild));
  child->SetLocalPosition(vec3(1, 2, 3));
  child->SetFlags(0x55);
  SgMemory image;
  ASSERT_EQ(controller.SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // The parent's save marked the run-time grandchild, so the next save holds it too.
  EXPECT_TRUE(grandchild->HasMarks(SaveMarks::kSaveable));
  // The same image is written again, so the load below reads the save that includes the
  // grandchild.
  ASSERT_EQ(controller.SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  // Links, position and flags are all undone, so that whatever is right after the load came from
  // the image.
  grandchild->DetachFromParent();
  child->DetachFromParent();
  child->SetLocalPosition(vec3());
  child->SetFlags(0);
  ASSERT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_EQ(child->GetParent(), static_cast<IControlObject*>(parent));
  EXPECT_EQ(child->GetLocalPosition(), vec3(1, 2, 3));
  // The world position follows from the restored parent: 10 + 1 in x, with y and z from the local
  // position.
  EXPECT_EQ(child->GetWorldPosition(), vec3(11, 2, 3));
  EXPECT_EQ(child->GetFlags(), 0x55u);
  ASSERT_EQ(child->GetChildren().size(), 1u);
  // The grandchild is checked by name, so the test does not depend on getting the same instance
  // back.
  EXPECT_STREQ(dynamic_cast<IGSObject*>(child->GetChildren()[0])->GetName(), "Grandchild");
}

// Chunk 119 with GameObject's 117 nested first, read back by hand.
TEST_F(ControlObjectTest, ChunkNestsGameObjectsChunkFirst) {
  // A lone object without a level or controller keeps the chunk down to the values written by the
  // classes themselves.
  ControlObject object;
  object.SetName("Nested");
  object.SetLocalPosition(vec3(4, 5, 6));
  object.SetFlags(0x9);
  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  object.Save(&file);
  ISGChunk* written = file.GetChunk();
  // The written bytes are opened again as a new root, so reading starts at the first chunk.
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  FileChunk outer(SgOpenChunk(&read));
  ASSERT_EQ(outer.GetID(), 119);
  { FileChunk inner(SgOpenChunk(&outer)); EXPECT_EQ(inner.GetID(), 117); }
  // Outside a controller save no reference is written: the element name follows.
  ISGChunk* values = outer.GetChunk();
  EXPECT_EQ(values->ReadString(), "");
  // The local matrix is stored as four vectors, with the position last, so three are read past to
  // reach it.
  for (int row = 0; row < 3; ++row) values->ReadVec3();
  EXPECT_EQ(values->ReadVec3(), vec3(4, 5, 6));
  EXPECT_EQ(values->ReadInt(), 9);
  EXPECT_FALSE(values->Failed());
  // Together with the check above, this shows that the reads matched the chunk exactly: none ran
  // past its end and no value was left over.
  EXPECT_LE(values->DataRemaining(), 0);
}

}  // namespace
}  // namespace rorirur_test

namespace rorirur_test {
namespace {

// The label is made once and then updated against a camera, which sets its text, place and
// visibility on each call.
TEST_F(ControlObjectTest, DebugLabelShowsTheNameAndHidesOnAScreenEdge) {
  MakeLevel();
  auto* object = Make<ControlObject>("");
  object->SetBoxExtents(vec3(-1, -1, -1), vec3(1, 1, 1));
  object->SetWorldPosition(vec3(0, 0, 20));
  IUIText* label = object->CreateDebugText();
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label->GetText(), "NONAME ");
  EXPECT_EQ(label->GetPrivateOwner(), object);
  EXPECT_TRUE(label->HasOutline());
  EXPECT_EQ(label->GetTextColor().z, 0.8f);
  // The width is estimated as half the font size per character; "NONAME " has seven, counting the
  // space.
  EXPECT_EQ(label->GetWidth(), 7 * label->GetFontSize() * 0.5f);

  IBaseCamera camera;  // at the origin looking along +Z, 1280 x 720
  // The third argument chooses the text: true appends the world position, false the class name.
  // The second switches the label on or off.
  object->UpdateDebugText(label, true, true, &camera);
  EXPECT_STREQ(label->GetText(), "NONAME  [0.0 0.0 20.0]");
  EXPECT_TRUE(label->IsShown());
  // The object is straight ahead, so the label's middle falls on half of the 1280 pixel width,
  // whatever the length of its text.
  EXPECT_FLOAT_EQ(label->GetX() + label->GetWidth() / 2, 640.0f);
  object->UpdateDebugText(label, true, false, &camera);
  EXPECT_STREQ(label->GetText(), "NONAME (ControlObject )");

  object->SetWorldPosition(vec3(-5000, 0, 20));  // clamped onto the left edge
  object->UpdateDebugText(label, true, false, &camera);
  EXPECT_FALSE(label->IsShown());
  // Moving back into view shows the label again, so hiding at an edge lasts only as long as the
  // object is there.
  object->SetWorldPosition(vec3(0, 0, 20));
  object->UpdateDebugText(label, true, false, &camera);
  EXPECT_TRUE(label->IsShown());
  object->UpdateDebugText(label, false, false, &camera);
  EXPECT_FALSE(label->IsShown());
}

}  // namespace
}  // namespace rorirur_test

namespace rorirur_test {
namespace {

// ModifyInteraction stores the value in the second object's map under the first one, and marks
// both for saving.
TEST_F(ControlObjectTest, ModifyInteractionFillsTheOtherObjectsMapAndMakesBothSaveable) {
  MakeLevel();
  auto* pawn = Make<ControlObject>("Pawn", false);
  auto* box = Make<ControlObject>("Box", false);
  // Both marks are cleared so that the checks below see only what ModifyInteraction sets.
  pawn->ClearMarks(SaveMarks::kSaveable);
  box->ClearMarks(SaveMarks::kSaveable);
  ModifyInteraction(pawn, box, 1);
  EXPECT_EQ(box->GetInteraction(pawn), 1);
  // Minus one stands for no entry, which keeps it apart from a stored 0.
  EXPECT_EQ(pawn->GetInteraction(box), -1) << "the map belongs to the other object";
  EXPECT_TRUE(pawn->HasMarks(SaveMarks::kSaveable));
  EXPECT_TRUE(box->HasMarks(SaveMarks::kSaveable));
  // A second call for the same pair replaces the value instead of adding an entry.
  ModifyInteraction(pawn, box, 0);
  EXPECT_EQ(box->GetInteraction(pawn), 0);
  ModifyInteraction(box, box, 1);
  EXPECT_EQ(box->GetInteractionCount(), 1u) << "no entry for itself";

  // A deleted partner leaves no entry behind.
  engine::ObjectManager().DeleteObject(pawn);
  // The entry is removed with the object it refers to, otherwise the map would hold a pointer to
  // freed memory.
  EXPECT_EQ(box->GetInteractionCount(), 0u);
}

TEST_F(ControlObjectTest, SavingOnePlacedObjectBringsItsParentAndChildrenBack) {
  MakeLevel();
  auto* base = Make<ControlObject>("Base");
  auto* arm = Make<ControlObject>("Arm");
  auto* hand = Make<ControlObject>("Hand");
  // Only the middle object is marked, so the base and the hand can get into the image only through
  // their links to it.
  for (ControlObject* object : {base, arm, hand}) object->ClearMarks(SaveMarks::kSaveable);
  arm->SetMarks(SaveMarks::kSaveable);
  base->SetWorldPosition(vec3(5, 0, 0));
  ASSERT_TRUE(base->AttachChild(arm));
  ASSERT_TRUE(arm->AttachChild(hand));
  arm->SetLocalPosition(vec3(0, 1, 0));
  hand->SetLocalPosition(vec3(0, 0, 2));
  SgMemory image;
  ASSERT_EQ(controller.SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  EXPECT_TRUE(base->HasMarks(SaveMarks::kSaveable));
  EXPECT_TRUE(hand->HasMarks(SaveMarks::kSaveable));

  hand->DetachFromParent();
  arm->DetachFromParent();
  // The base is moved as well, so its position after the load proves that its own state was saved
  // and not just the link.
  base->SetWorldPosition(vec3());
  ASSERT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_EQ(base->GetWorldPosition(), vec3(5, 0, 0)) << "the unmarked parent was saved too";
  EXPECT_EQ(arm->GetParent(), static_cast<IControlObject*>(base));
  EXPECT_EQ(hand->GetParent(), static_cast<IControlObject*>(arm));
  // The offsets add up along the restored chain: (5, 0, 0) + (0, 1, 0) + (0, 0, 2).
  EXPECT_EQ(hand->GetWorldPosition(), vec3(5, 1, 2));
}

TEST_F(ControlObjectTest, ALoadLeavesNoInteractionOfTheStateBeforeIt) {
  MakeLevel();
  auto* pawn = Make<ControlObject>("Pawn");
  auto* box = Make<ControlObject>("Box");
  SgMemory image;
  // The image is taken before any interaction exists, so a full load has to bring both maps back
  // to empty.
  ASSERT_EQ(controller.SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  ModifyInteraction(pawn, box, 1);
  ModifyInteraction(box, pawn, 1);
  ASSERT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_EQ(box->GetInteractionCount(), 0u);
  EXPECT_EQ(pawn->GetInteractionCount(), 0u);

  // Carried objects drop their own entries; the objects left in the level keep theirs.
  const std::vector<IGSObject*> carried = {pawn};
  ASSERT_EQ(controller.SaveGame(level, "", &image, nullptr, L"", &carried), SgResult::kOk);
  ModifyInteraction(box, pawn, 1);
  ModifyInteraction(pawn, box, 1);
  // The fourth argument makes this a load of carried objects. Clearing both maps, as the full load
  // above does, would lose the box's entry.
  ASSERT_EQ(controller.LoadGame("", &image, level, true, false), SgResult::kOk);
  EXPECT_EQ(pawn->GetInteractionCount(), 0u);
  EXPECT_EQ(box->GetInteraction(pawn), 1);
}

}  // namespace
}  // namespace rorirur_test
