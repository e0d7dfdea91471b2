/*
 * Groups and models are checked as a level file, the validator and the save controller see them.
 * Most tests give a model one of the test meshes and then ask about its elements, centre or face
 * count. Others build small parent and child trees, to tell a plain group, which passes appearing
 * and disappearing on to its children, from a model, which derives from a group but does not. The
 * saving tests cover a moved model, children attached to elements and the nesting of chunks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/core/validator.h"

namespace rorirur_test {
namespace {

class ModelObjectTest : public SaveTest {
 protected:
  // The validator is shared by the whole process, so reports are cleared before and after each
  // test; otherwise one test would count another's.
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    engine::GetValidator().Clear();
  }
  void TearDown() override {
    engine::GetValidator().Clear();
    SaveTest::TearDown();
  }
  // The lines in front of the body declare the value types that the body may use. The loaded level
  // replaces the fixture's pointer, which Find then reads.
  ILevel* LoadLevel(const std::wstring& body) {
    const std::wstring text = L"!object(s, s)\n!float(s, f)\n!text(s, s)\n!bool(s, i)\n" + body;
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "m.lvl"));
    return level;
  }
  template <typename T>
  T* Find(const char* name) {
    // The result is null for an object of another type as well as for an unknown name.
    return dynamic_cast<T*>(level->GetObjectByName(name));
  }
};

TEST_F(ModelObjectTest, RegistersGroupAndModelAndLoadsTheMeshFromTheLevelFile) {
  ASSERT_EQ(engine::rtti::FindClassById(0x20009), &GroupObject::s_RTTI);
  EXPECT_EQ(GroupObject::s_RTTI.GetBaseClass(), &ControlObject::s_RTTI);
  EXPECT_EQ(GroupObject::s_RTTI.GetNativeRecord(), IGroupObject::GetNativeClass());
  ASSERT_EQ(engine::rtti::FindClassById(0x20008), &ModelObject::s_RTTI);
  EXPECT_EQ(ModelObject::s_RTTI.GetBaseClass(), &GroupObject::s_RTTI);
  EXPECT_EQ(ModelObject::s_RTTI.GetNativeRecord(), IModelObject::GetNativeClass());
  std::vector<std::string> names;
  for (CRTTIField* field : ModelObject::s_RTTI.GetFields()) names.push_back(field->GetName());
  // The order is compared too, not just the set of names.
  EXPECT_EQ(names, (std::vector<std::string>{"m_sMeshName",
                                             "m_sSkinName", "m_ForcedFallSurface", "m_ForcedFallAngleThreshold"}));
  EXPECT_EQ(ModelObject::s_RTTI.FindMethod("MovieStopUpdate"), &g_ModelObjectMovieStopUpdateMethod);

  // Buggy sets values that differ from the defaults, and Plain sets none, so the checks below tell
  // a value that was read from one that was left alone.
  ASSERT_NE(LoadLevel(L"object(\"GroupObject\", \"Group\")\n"
                      L"object(\"ModelObject\", \"Buggy\") { text(\"m_sMeshName\", \"buggy.msh\")\n"
                      L"  text(\"m_sSkinName\", \"red\") bool(\"m_ForcedFallSurface\", 0)\n"
                      L"  float(\"m_ForcedFallAngleThreshold\", 60) }\n"
                      L"object(\"ModelObject\", \"Plain\")\n"),
            nullptr);
  EXPECT_NE(Find<GroupObject>("Group"), nullptr);
  auto* buggy = Find<ModelObject>("Buggy");
  ASSERT_NE(buggy, nullptr);
  EXPECT_TRUE(buggy->IsModelObject());
  EXPECT_STREQ(buggy->GetMeshName(), "buggy.msh");
  EXPECT_EQ(buggy->GetElementsNumber(), 4);
  EXPECT_STREQ(buggy->m_sSkinName.c_str(), "red");
  EXPECT_FALSE(buggy->m_ForcedFallSurface);
  EXPECT_EQ(buggy->m_ForcedFallAngleThreshold, 60.0f);
  EXPECT_TRUE(buggy->IsFlagSet(ModelObject::kModelControlFlag));
  auto* plain = Find<ModelObject>("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->m_ForcedFallSurface);
  EXPECT_EQ(plain->m_ForcedFallAngleThreshold, 75.0f);
  EXPECT_TRUE(plain->GetDebugText().empty());
}

TEST_F(ModelObjectTest, OnlyAPlainGroupLeadsItsChildren) {
  MakeLevel();
  auto* group = Make<GroupObject>("Group");
  auto* model = Make<ModelObject>("Model");
  auto* inner = Make<ControlObject>("UnderModel");
  auto* loose = Make<ControlObject>("UnderGroup");
  // The tree is group over model and loose, with inner below the model.
  ASSERT_TRUE(group->AttachChild(model));
  ASSERT_TRUE(group->AttachChild(loose));
  ASSERT_TRUE(model->AttachChild(inner));

  group->Disappear(nullptr);
  EXPECT_FALSE(group->IsActiveOnModule());
  EXPECT_FALSE(loose->IsActiveOnModule());
  EXPECT_FALSE(model->IsActiveOnModule());
  EXPECT_FALSE(model->IsRenderingEnabled());
  // The model is not a plain group: its own child is left alone.
  EXPECT_TRUE(inner->IsActiveOnModule());

  // Inner is switched off by hand, so it would come back on if the model led its children.
  inner->DeactivateOnModule();
  model->Appear(nullptr);
  EXPECT_TRUE(model->IsRenderingEnabled());
  EXPECT_FALSE(inner->IsActiveOnModule());
  group->Appear(nullptr);
  EXPECT_TRUE(loose->IsActiveOnModule());
}

TEST_F(ModelObjectTest, ValidateReportsOnlyMeshesAboveAThousandFacesWithoutAHull) {
  MakeLevel();
  struct Case {
    const char* mesh;
    size_t reports;
  };
  // The crate has 1001 faces, one above the limit, and no hull. A mesh that cannot be found must
  // give no report either.
  for (const Case& test : {Case{"buggy.msh", 0}, Case{"crate.msh", 1}, Case{"nothing.msh", 0}}) {
    // Each round reads the first report, so those of the round before have to go.
    engine::GetValidator().Clear();
    auto* model = Make<ModelObject>(test.mesh);
    ChangeMesh(test.mesh, model);
    EXPECT_STREQ(model->m_sMeshName.c_str(), test.mesh);
    model->Validate();
    ASSERT_EQ(engine::GetValidator().GetReports().size(), test.reports) << test.mesh;
    if (test.reports == 0) continue;
    const CValidator::SReport& report = engine::GetValidator().GetReports()[0];
    EXPECT_EQ(report.severity, 1);
    EXPECT_EQ(report.objectId, model->GetID());
    EXPECT_EQ(report.condition, "!IsCollisionHullDefined() && GetNumMeshFaces() > 1000");
    EXPECT_EQ(report.message, "Collision hull is not defined for a 1001-face mesh");
  }
}

TEST_F(ModelObjectTest, ElementsByPrefixCompareStoredNamesWithTheLoweredPrefix) {
  MakeLevel();
  auto* model = Make<ModelObject>("Buggy");
  ChangeMesh("buggy.msh", model);
  struct Case {
    const char* prefix;
    std::vector<int> expected;
  };
  // The 99 is no element of the mesh and must vanish, because the search replaces the list instead
  // of adding to it. The same vector then serves all rounds, so old results would show up too.
  std::vector<int> found{99};
  // An empty prefix matches all four elements. "WHEEL" is lowered first and finds 1 and 3, while
  // "wheel_f" narrows that to 1.
  for (const Case& test : {Case{"", {0, 1, 2, 3}}, Case{"WHEEL", {1, 3}}, Case{"wheel_f", {1}},
                           Case{"chassisX", {}}}) {
    FindElementsByPrefix(test.prefix, found, model);
    EXPECT_EQ(found, test.expected) << test.prefix;
  }
}

TEST_F(ModelObjectTest, ReferencePositionIsTheCentreOfTheMeshInTheWorld) {
  MakeLevel();
  auto* model = Make<ModelObject>("Buggy");
  ChangeMesh("buggy.msh", model);
  model->SetWorldPosition(vec3(10, 0, 0));
  // The mesh centre lies one unit above the model's origin, so a model at x 10 answers with (10,
  // 1, 0).
  EXPECT_EQ(model->GetReferencePosition(false), vec3(10, 1, 0));
  EXPECT_EQ(model->GetReferencePosition(true), vec3());
}

TEST_F(ModelObjectTest, AMovieModelIsSavedAndChildrenReturnToTheirElements) {
  MakeLevel();
  // Creation is left unfinished here, because the movie flag has to be set before OnCreate decides
  // whether the model is marked for saving.
  auto* model = dynamic_cast<ModelObject*>(level->CreateObject(&ModelObject::s_RTTI, false, "Moved"));
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->HasMarks(SaveMarks::kSaveable));
  model->SetOnSomeMovie(true);
  model->OnCreate();
  EXPECT_TRUE(model->HasMarks(SaveMarks::kSaveable));
  // The call goes through the registered method record, as a caller that knows just the name would
  // make it.
  g_ModelObjectMovieStopUpdateMethod.Invoke(model);
  EXPECT_FALSE(model->IsMovieUpdateEnabled());

  auto* buggy = Make<ModelObject>("Buggy");
  ChangeMesh("buggy.msh", buggy);
  auto* wheel = Make<ControlObject>("Wheel");
  auto* group = Make<GroupObject>("Group");
  auto* flag = Make<ControlObject>("Flag");
  // The element is looked up by name, and the name is also what brings the wheel back to it after
  // loading.
  ASSERT_TRUE(buggy->AttachChildToMeshElement(wheel, buggy->GetElementID("wheel_rl"), false));
  // A group has no mesh: a child saved under an element name comes back detached.
  ASSERT_TRUE(group->AttachChildAt(flag, "pole", false));
  model->SetWorldPosition(vec3(3, 4, 5));
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Undoing the attachment and the move makes sure that both can only come from the image.
  wheel->DetachFromParent();
  model->SetWorldPosition(vec3());
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_EQ(model->GetWorldPosition(), vec3(3, 4, 5));
  EXPECT_EQ(wheel->GetParent(), static_cast<IControlObject*>(buggy));
  EXPECT_STREQ(wheel->GetParentMeshElementName(), "wheel_rl");
  EXPECT_EQ(flag->GetParent(), nullptr);
}

TEST_F(ModelObjectTest, ChunkNestsControlObjectsChunk) {
  ModelObject model;
  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  model.Save(&file);
  ISGChunk* written = file.GetChunk();
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  FileChunk outer(SgOpenChunk(&read));
  ASSERT_EQ(outer.GetID(), 120);
  FileChunk control(SgOpenChunk(&outer));
  EXPECT_EQ(control.GetID(), 119);
  // Nothing may follow the nested chunk: a model adds no data of its own to its outer chunk.
  EXPECT_LE(outer.GetChunk()->DataRemaining(), 0);
}

}  // namespace
}  // namespace rorirur_test
