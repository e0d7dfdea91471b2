/*
 * Loads a placed yard level from disk before each test and checks its fields and parents, traces
 * against its geometry, and saving and loading. The fixture keeps the level module, finds objects
 * in it by name and registers the post as the object that world queries go through. That
 * registration outlives a test body, so it is cleared before a level is unloaded, both in teardown
 * and inside the save test. The save test also replaces the module with a newly loaded one, after
 * which object pointers taken earlier must be looked up again.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/filesystem/fs.h"

namespace rorirur_test {
namespace {

// The placed yard of placed_world.lvl, loaded as a level module by class name.
class WorldLevelIntegrationTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // The crate names its mesh as plain crate.msh, so the folder is set before the level is
    // loaded.
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    // A fixed step makes the timed runs repeatable: 0.5 seconds is ten frames of 0.05.
    engine::FrameLoop().SetStep(0.05);
    module = dynamic_cast<Level*>(engine::LoadLevel("Level", ZX_TEST_DATA_DIR "/levels/placed_world.lvl"));
    // A fatal failure here skips the test body, but TearDown still runs, which is why it checks
    // module for null.
    ASSERT_NE(module, nullptr);
    SetWorldQueryObject(Find<ControlObject>("Post"));
  }
  void TearDown() override {
    // The registered post belongs to the level, so it is unregistered while the level still
    // exists.
    SetWorldQueryObject(nullptr);
    if (module) engine::UnloadLevel(module);
    module = nullptr;
    SaveTest::TearDown();
  }
  template <typename T>
  T* Find(const char* name) const {
    // The cast gives null when the object has another type, so a test can check an object's class
    // by comparing the result with null.
    return dynamic_cast<T*>(module->GetObjectByName(name));
  }
  // Returning the shared base type lets a parent be compared directly with a group pointer or a
  // control object pointer.
  static IGSObject* ParentOf(const IControlObject* object) {
    return dynamic_cast<IGSObject*>(object->GetParent());
  }

  Level* module = nullptr;
};

TEST_F(WorldLevelIntegrationTest, LoadsEveryPlacedClassWithItsFieldsAndHierarchy) {
  auto* yard = Find<GroupObject>("Yard");
  auto* crate = Find<ModelObject>("Crate");
  auto* door = Find<TriggerObject>("Door");
  auto* post = Find<ControlObject>("Post");
  auto* lamp = Find<LightObject>("Lamp");
  ASSERT_TRUE(yard && crate && door && post && lamp);
  EXPECT_EQ(dynamic_cast<ModelObject*>(yard), nullptr) << "a plain group, not a model";
  ASSERT_NE(Find<Camera>("Eye"), nullptr);
  ASSERT_NE(Find<SimpleCamera>("Chase"), nullptr);
  EXPECT_FLOAT_EQ(Find<SimpleCamera>("Chase")->GetFOV(), 46.8f) << "the level's field of view";
  // Changing the level's value shows that a camera created afterwards takes it at creation, while
  // Chase was already checked against the 46.8 it got on loading.
  module->m_CameraFov = 70.0f;
  auto* later = dynamic_cast<SimpleCamera*>(module->CreateObject(&SimpleCamera::s_RTTI, true, "Later"));
  ASSERT_NE(later, nullptr);
  EXPECT_FLOAT_EQ(later->GetFieldOfViewValue(), 70.0f);
  EXPECT_FLOAT_EQ(later->GetFOV(), 70.0f);
  // The extra camera goes before the count below, which expects just Eye and Chase.
  engine::ObjectManager().DeleteObject(later);
  EXPECT_EQ(module->GetCameras().size(), 2u);
  EXPECT_EQ(module->GetLights().size(), 1u);

  EXPECT_STREQ(crate->GetMeshName(), "crate.msh");
  EXPECT_EQ(crate->GetElementsNumber(), 2);
  EXPECT_STREQ(crate->m_sSkinName.c_str(), "oak");
  EXPECT_EQ(crate->m_ForcedFallAngleThreshold, 60.0f);
  EXPECT_EQ(door->eIconUse, EIconUse::OPEN);
  EXPECT_EQ(door->nOnExecuteTimes, 2);
  EXPECT_EQ(door->GetListedElements(), (std::vector<int>{1, 2}));
  EXPECT_EQ(lamp->GetMaxDistance(), 120.0f);
  EXPECT_EQ(lamp->editorMeshColor, vec3(1.0f, 0.5f, 0.0f));

  // A child's file position is relative to its parent, whichever came first.
  EXPECT_EQ(ParentOf(crate), yard);
  EXPECT_EQ(ParentOf(door), yard);
  EXPECT_EQ(ParentOf(lamp), post);
  EXPECT_EQ(yard->GetParent(), nullptr);
  EXPECT_EQ(crate->GetWorldPosition(), vec3(5, 2, 0));
  EXPECT_EQ(door->GetWorldPosition(), vec3(-10, 2, 20));
  // The lamp sits 4 above its post, so a world position of (0, 6, -20) puts the post at (0, 2,
  // -20).
  EXPECT_EQ(lamp->GetLocalPosition(), vec3(0, 4, 0));
  EXPECT_EQ(lamp->GetWorldPosition(), vec3(0, 6, -20));
}

TEST_F(WorldLevelIntegrationTest, TracesAndGroundQueriesAnswerOnTheLevelsGeometry) {
  auto* crate = Find<ModelObject>("Crate");
  ASSERT_NE(crate, nullptr);
  // The crate's mesh box spans x 4..6, y 2..5, z -1..1 in the world.
  SCollision hit;
  // The end point is passed by reference and a hit overwrites it with the point of impact, here x
  // = 4 on the crate's near face. It has to be set again before the next trace, or that one would
  // stop at x = 4.
  vec3 to(40, 4, 0);
  ASSERT_TRUE(RaytraceIgnoring({}, vec3(0, 4, 0), to, 0, &hit, 0, 255));
  EXPECT_EQ(hit.object, static_cast<IControlObject*>(crate));
  EXPECT_NEAR(to.x, 4.0f, 1e-3f);
  IControlObject* ignored[] = {crate};
  to = vec3(40, 4, 0);
  ASSERT_TRUE(RaytraceIgnoring(ignored, vec3(0, 4, 0), to, 0, &hit, 0, 255));
  EXPECT_EQ(hit.simpleObjectId, 7) << "past the ignored crate, the wall";
  EXPECT_NEAR(to.x, 20.0f, 1e-3f);
  EXPECT_TRUE(crate->IsFlagSet(kControlFlagCollision)) << "the ignore list is undone";

  // The first point is over open ground at height 2, the second over the crate, whose top at
  // height 5 counts as ground.
  EXPECT_NEAR(GetGroundPosition(vec3(0, 50, 10)).y, 2.0f, 1e-3f);
  EXPECT_NEAR(GetGroundPosition(vec3(5, 50, 0)).y, 5.0f, 1e-3f);
  EXPECT_TRUE(IsWayBlocked(vec3(10, 3, 0), vec3(30, 3, 0), nullptr));
  // The same stretch shifted to z = 200 misses the wall at x = 20 that blocks the first one.
  EXPECT_FALSE(IsWayBlocked(vec3(10, 3, 200), vec3(30, 3, 200), nullptr));

  // Moving the crate moves its geometry: the same trace now passes.
  crate->SetLocalPosition(vec3(15, 0, 10));
  // The crate now spans z 9..11, clear of the trace at z = 0. Ending at x = 19 keeps the trace
  // short of the wall at x = 20, so nothing else can be hit.
  to = vec3(19, 4, 0);
  EXPECT_FALSE(RaytraceIgnoring({}, vec3(0, 4, 0), to, 0, &hit, 0, 255));
}

TEST_F(WorldLevelIntegrationTest, RunsFramesThenRestoresFromMemoryAndFromAFileIntoTheLevelLoadedAgain) {
  // The process id keeps test processes running at the same time out of each other's save folders.
  const auto dir = std::filesystem::temp_directory_path() / ("zx_world_" + std::to_string(::getpid()));
  ASSERT_TRUE(fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true));
  // A destructor does this work because a failed ASSERT returns from the test early. The file
  // system is shut down before its folder is removed.
  struct Cleanup {
    std::filesystem::path dir;
    ~Cleanup() {
      fs::shutdown();
      std::filesystem::remove_all(dir);
    }
  } cleanup{dir};

  auto* crate = Find<ModelObject>("Crate");
  auto* door = Find<TriggerObject>("Door");
  auto* post = Find<ControlObject>("Post");
  auto* lamp = Find<LightObject>("Lamp");
  auto* eye = Find<Camera>("Eye");
  ASSERT_TRUE(crate && door && post && lamp && eye);
  // The fade starts from black and takes 2 seconds, so the half second run below leaves it
  // partway, with red strictly between 0 and 1.
  lamp->SetColor(vec3());
  lamp->SetColorFade(vec3(1, 0, 0), 2.0f);
  engine::FrameLoop().RunSeconds(0.5, nullptr);
  // No frame runs between this reading and the two saves, so both hold exactly this colour.
  const vec3 fadedColour = lamp->GetColor();
  EXPECT_GT(fadedColour.x, 0.0f) << "frames drive the fade";
  EXPECT_LT(fadedColour.x, 1.0f);
  eye->FromForwardUpPos(vec3(1, 0, 0), vec3(0, 1, 0), vec3(9, 8, 7));
  door->Disable();
  crate->SetLocalPosition(vec3(12, 0, 3));
  module->SetVolumeFactor2(0.7f);
  // Of the file's objects only the trigger (and through it its group and the
  // group's children) takes part in saves; the lamp and its post join through
  // their interaction, the camera as a level script would mark it.
  ModifyInteraction(lamp, post, 1);
  eye->SetMarks(SaveMarks::kSaveable);
  EXPECT_EQ(post->GetInteraction(lamp), 1);

  SgController& controller = SgController::GetInstance();
  SgMemory image;
  // The first save goes to the memory image and the second to a file named yard. Both are made at
  // the same world time, so one set of expectations serves both loads.
  ASSERT_EQ(controller.SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  ASSERT_EQ(controller.SaveGame(module, "yard", nullptr, nullptr, L"Yard", nullptr), SgResult::kOk);
  const double savedAt = engine::Tools().GetTime();
  // Moves the clock past savedAt, so the time check after a load needs the saved time to be put
  // back.
  engine::FrameLoop().RunSeconds(1.0, nullptr);

  // As "load game" does: the file loaded afresh, then the save read into it.
  const auto loadFresh = [&] {
    SetWorldQueryObject(nullptr);
    engine::UnloadLevel(module);
    module = dynamic_cast<Level*>(engine::LoadLevel("Level", ZX_TEST_DATA_DIR "/levels/placed_world.lvl"));
    ASSERT_NE(module, nullptr);
  };
  // Refreshes the captured crate, post and lamp pointers from the current module, and looks up the
  // door and camera by name instead of using their old pointers.
  const auto expectRestored = [&](const char* from) {
    SCOPED_TRACE(from);
    auto* yard = Find<GroupObject>("Yard");
    crate = Find<ModelObject>("Crate");
    post = Find<ControlObject>("Post");
    lamp = Find<LightObject>("Lamp");
    ASSERT_TRUE(yard && crate && post && lamp);
    // Kept by id, so chosen once the load gave the level's objects their saved ids.
    SetWorldQueryObject(post);
    EXPECT_DOUBLE_EQ(engine::Tools().GetTime(), savedAt);
    EXPECT_EQ(ParentOf(crate), yard);
    EXPECT_EQ(ParentOf(lamp), post);
    EXPECT_EQ(crate->GetLocalPosition(), vec3(12, 0, 3));
    // The yard stands at (-10, 2, 0), so the local position (12, 0, 3) becomes (2, 2, 3) in the
    // world.
    EXPECT_EQ(crate->GetWorldPosition(), vec3(2, 2, 3));
    EXPECT_EQ(lamp->GetWorldPosition(), vec3(0, 6, -20));
    EXPECT_EQ(lamp->GetColor(), fadedColour);
    EXPECT_LT(lamp->colorProgress, 1.0f) << "the fade is still running";
    EXPECT_FALSE(Find<TriggerObject>("Door")->IsEnabled());
    EXPECT_EQ(Find<Camera>("Eye")->GetPosition(), vec3(9, 8, 7));
    EXPECT_FLOAT_EQ(module->GetVolumeFactor2(), 0.7f);
    EXPECT_STREQ(crate->m_sSkinName.c_str(), "oak");
    EXPECT_EQ(lamp->GetMaxDistance(), 120.0f);
    EXPECT_EQ(post->GetInteractionCount(), 0u) << "a load starts without interactions";
    // The restored crate answers traces where it was saved.
    vec3 to(40, 4, 3);
    SCollision hit;
    EXPECT_TRUE(RaytraceIgnoring({}, vec3(-5, 4, 3), to, 0, &hit, 0, 255));
    EXPECT_EQ(hit.object, static_cast<IControlObject*>(crate));
  };

  ASSERT_NO_FATAL_FAILURE(loadFresh());
  ASSERT_EQ(controller.LoadGame("", &image, module, false, false), SgResult::kOk);
  expectRestored("memory");
  // Loading afresh again keeps the state restored from memory from making the file load look
  // correct.
  ASSERT_NO_FATAL_FAILURE(loadFresh());
  ASSERT_EQ(controller.LoadGame("yard", nullptr, module, false, false), SgResult::kOk);
  expectRestored("file");
  // About 1.5 seconds of the fade remained at the save, so 3 seconds take it past its end, where
  // the colour must rest at pure red.
  engine::FrameLoop().RunSeconds(3.0, nullptr);
  EXPECT_EQ(Find<LightObject>("Lamp")->GetColor(), vec3(1, 0, 0)) << "the restored fade runs on to its end";
}

// Placement lines that cannot be honoured fail the whole load.
TEST_F(WorldLevelIntegrationTest, BadPlacementFailsTheWholeLoad) {
  // The first three bodies name a missing parent, the object itself as parent, and two objects
  // that are each other's parent.
  const wchar_t* bodies[] = {
      L"object(\"ControlObject\", \"A\") { parent(\"Nobody\") }\n",
      L"object(\"ControlObject\", \"A\") { parent(\"A\") }\n",
      L"object(\"ControlObject\", \"A\") { parent(\"B\") }\nobject(\"ControlObject\", \"B\") { parent(\"A\") }\n",
      // A camera is placed, but under no one the file lacks, and takes no scale.
      L"object(\"Camera\", \"C\") { parent(\"Nobody\") }\n",
      L"object(\"Camera\", \"C\") { scale([1, 2, 3]) }\n",
  };
  // The yard level from SetUp is already loaded, so the count is compared with this value and not
  // with zero. An unchanged count shows that a failed load leaves no objects behind, even where
  // the text places two.
  const size_t before = engine::ObjectManager().GetObjects().size();
  for (const wchar_t* body : bodies) {
    const std::wstring text = std::wstring(L"!object(s, s)\n!position(v3)\n!parent(s)\n!scale(v3)\n") + body;
    EXPECT_EQ(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "bad.lvl"), nullptr);
    EXPECT_EQ(engine::ObjectManager().GetObjects().size(), before);
  }
}

}  // namespace
}  // namespace rorirur_test
