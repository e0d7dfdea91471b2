/*
 * Drives ControlObject and its editor subclass through a level, from registration and level text
 * to naming, attaching, appearing and saving. Objects come either from LoadLevel, which parses a
 * text and keeps the result in the fixture's level, or from MakeLevel followed by Make. The round
 * trip test saves through the shared SgController into a memory image, spoils the live objects and
 * loads the image back over them. The last test calls Save directly and reads the raw chunk, which
 * pins the order of the stored values.
 */
#include <gtest/gtest.h>

#include <string>

#include "SaveTestFixture.h"
#include "games/RoriRUR/Game/ControlObject.h"

namespace rorirur_test {
namespace {

class ControlObjectTest : public SaveTest {
 protected:
  // Loads a level of the save fixture's level class from the body's objects.
  ILevel* LoadLevel(const std::wstring& body) {
    const std::wstring text =
        L"!object(s, s)\n!float(s, f)\n!int(s, i)\n!text(s, s)\n!vec3(s, v3)\n!bool(s, i)\n" + body;
    auto* loaded = engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "control.lvl");
    // The static cast relies on the class name passed to the loader being the one of TestLevel. A
    // failed load leaves level null, and Find must not be called then.
    level = static_cast<TestLevel*>(loaded);
    return loaded;
  }
  template <typename T>
  T* Find(const char* name) {
    // Gives null both for an unknown name and for an object of another class, so callers check the
    // result before using it.
    return dynamic_cast<T*>(level->GetObjectByName(name));
  }
  SgController& controller = SgController::GetInstance();
};

TEST_F(ControlObjectTest, RegistersBothClassesAndCreatesThemFromALevelFile) {
  CRTTI* control = engine::rtti::FindClassById(0x20007);
  ASSERT_EQ(control, &ControlObject::s_RTTI);
  EXPECT_EQ(control->GetBaseClass(), &GameObject::s_RTTI);
  EXPECT_EQ(control->GetNativeRecord(), IControlObject::GetNativeClass());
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
  EXPECT_STREQ(marker->editorMeshName.c_str(), "flag.msh");
  EXPECT_EQ(marker->cRenderType, 2);
  EXPECT_EQ(marker->editorMeshColor, vec3(0.5f, 0.25f, 0.0f));
  EXPECT_FALSE(marker->LoadRenderResources());
  EXPECT_FALSE(marker->ReleaseRenderResources());
  // Built without a level file, so it shows the default white that Marker's block replaced.
  EditorRenderableObject fresh;
  EXPECT_EQ(fresh.editorMeshColor, vec3(1.0f, 1.0f, 1.0f));
}

TEST_F(ControlObjectTest, NamesAndParentTextAndReferencePosition) {
  MakeLevel();
  auto* parent = Make<ControlObject>("Tower");
  auto* child = Make<ControlObject>("");
  // The name shown for an unnamed object ends in a space, which is part of the comparison.
  EXPECT_STREQ(child->GetDisplayName().c_str(), "NONAME ");
  EXPECT_STREQ(parent->GetDisplayName().c_str(), "Tower");
  EXPECT_TRUE(child->GetParentInfoText().empty());
  ASSERT_TRUE(parent->AttachChild(child));
  EXPECT_EQ(std::string(child->GetParentInfoText().c_str()), "<Tower:" + std::to_string(parent->GetID()) + ">");

  child->SetWorldPosition(vec3(1, 2, 3));
  EXPECT_EQ(child->GetReferencePosition(false), vec3(1, 2, 3));
  // With true the answer is a default vector and not the place that was just set.
  EXPECT_EQ(child->GetReferencePosition(true), vec3());
  child->ChangePhysicsType(3);
  EXPECT_EQ(child->GetPhysicsType(), 3);
  EXPECT_STREQ(child->GetPhysicsScript(), "");
  // The answers are joined with ||, so a single true one fails the check: a plain control object
  // takes no part in carrying and is not lethal.
  EXPECT_FALSE(child->CanBeCarriedBy(parent) || child->BeginCarry(parent) || child->IsLethal() ||
               child->IsCarryable());
}

TEST_F(ControlObjectTest, AppearPlacesAtAnActiveReferenceKeepingItsScale) {
  MakeLevel();
  auto* object = Make<ControlObject>("Crate");
  auto* spot = Make<ControlObject>("Spot");
  // The spot's scale is left alone, so if Appear took over its whole matrix, the 2 set here would
  // be lost and the last check would fail.
  object->SetLocalScale(vec3(2, 2, 2));
  object->SetWorldPosition(vec3(5, 0, 0));
  object->DeactivateOnModule();

  object->Appear(nullptr);  // no reference: only activates
  EXPECT_TRUE(object->IsActiveOnModule());
  EXPECT_EQ(object->GetWorldPosition(), vec3(5, 0, 0));

  spot->FromUpForwardPos(vec3(0, 1, 0), vec3(1, 0, 0), vec3(10, 1, -4));
  spot->DeactivateOnModule();
  // The call still deactivates the object and skips just the move, so the position stays at (5, 0,
  // 0).
  object->Disappear(spot);  // an inactive reference is not a place
  EXPECT_FALSE(object->IsActiveOnModule());
  EXPECT_EQ(object->GetWorldPosition(), vec3(5, 0, 0));

  spot->ActivateOnModule();
  object->Appear(spot);
  EXPECT_TRUE(object->IsActiveOnModule());
  EXPECT_EQ(object->GetWorldPosition(), vec3(10, 1, -4));
  // The spot faces along x, so the direction was taken over together with the position. A small
  // rounding error is allowed.
  EXPECT_NEAR(object->GetForwardVector().x, 1.0f, 1e-5f);
  EXPECT_EQ(object->GetLocalScale(), vec3(2, 2, 2));
}

TEST_F(ControlObjectTest, SaveRoundTripRestoresParentMatrixAndFlagsAndMarksChildren) {
  MakeLevel();
  auto* parent = Make<ControlObject>("Parent");
  auto* child = Make<ControlObject>("Child");
  auto* grandchild = Make<ControlObject>("Grandchild", false);
  // The mark is taken off so that finding it set after the first save shows that the save put it
  // there.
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
  ASSERT_EQ(controller.SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  // Links, place and flags are all undone before loading, so the checks below can pass only if the
  // image brings them back.
  grandchild->DetachFromParent();
  child->DetachFromParent();
  child->SetLocalPosition(vec3());
  child->SetFlags(0);
  ASSERT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_EQ(child->GetParent(), static_cast<IControlObject*>(parent));
  EXPECT_EQ(child->GetLocalPosition(), vec3(1, 2, 3));
  // The local place (1, 2, 3) under a parent at (10, 0, 0) gives (11, 2, 3), so this also checks
  // that the parent link counts again.
  EXPECT_EQ(child->GetWorldPosition(), vec3(11, 2, 3));
  EXPECT_EQ(child->GetFlags(), 0x55u);
  ASSERT_EQ(child->GetChildren().size(), 1u);
  EXPECT_STREQ(dynamic_cast<IGSObject*>(child->GetChildren()[0])->GetName(), "Grandchild");
}

// Chunk 119 with GameObject's 117 nested first, read back by hand.
TEST_F(ControlObjectTest, ChunkNestsGameObjectsChunkFirst) {
  ControlObject object;
  object.SetName("Nested");
  object.SetLocalPosition(vec3(4, 5, 6));
  object.SetFlags(0x9);
  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  object.Save(&file);
  ISGChunk* written = file.GetChunk();
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  // The nested chunk lies ahead of the object's own values, and the braces around it close it
  // before those values are read from the outer one.
  FileChunk outer(SgOpenChunk(&read));
  ASSERT_EQ(outer.GetID(), 119);
  { FileChunk inner(SgOpenChunk(&outer)); EXPECT_EQ(inner.GetID(), 117); }
  // Outside a controller save no reference is written: the element name follows.
  ISGChunk* values = outer.GetChunk();
  EXPECT_EQ(values->ReadString(), "");
  // Three rows of the matrix come before the position, which is its fourth row.
  for (int row = 0; row < 3; ++row) values->ReadVec3();
  EXPECT_EQ(values->ReadVec3(), vec3(4, 5, 6));
  EXPECT_EQ(values->ReadInt(), 9);
  EXPECT_FALSE(values->Failed());
  // Nothing may be left over, so a value added to the end of Save has to be read here as well.
  EXPECT_LE(values->DataRemaining(), 0);
}

}  // namespace
}  // namespace rorirur_test
