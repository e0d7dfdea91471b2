/*
 * Loads small level scripts, one from a data file and the others from text built in the tests, and
 * checks what the engine makes of them: ids, field values, placement, references and the order of
 * lifecycle calls. Each probe class carries a static CRTTI whose name is the string a script uses
 * to ask for that class. Recorders and witnesses write to one shared FrameLog, so a test can
 * compare the order of events as a list of strings. The log and the object manager are global, so
 * the fixture resets the engine around each test. A refused script must give a null level.
 */
#include "platform/engine/level/level.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/engine/FrameTestClasses.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/filesystem/crash_log.h"

namespace engine_test {
namespace {

// Notes when it hears it went live; with nCount -1 it hides itself as it is created.
class ActivationRecorder : public Recorder {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override {
    Recorder::OnCreate();
    // The base call has logged "create" by now, and nCount already holds the value from the level
    // text, since fields are set before OnCreate. Hiding here leaves no "deactivate" line, because
    // the object has not gone live yet.
    if (nCount == -1) DeactivateOnModule();
  }
  void OnActivateOnModule() override { FrameLog().push_back(std::string("activate ") + GetName()); }
  void OnDeactivateOnModule() override { FrameLog().push_back(std::string("deactivate ") + GetName()); }
};

CRTTIObject* CreateActivationRecorder() { return new ActivationRecorder; }
// The parent is Recorder's own s_RTTI, in the fourth argument. The other probes leave that null
// and pass a native engine class in the fifth. The size and the factory must belong to the same
// class as the name.
CRTTI ActivationRecorder::s_RTTI("ActivationRecorder", 0x2F1F1, nullptr, &Recorder::s_RTTI, nullptr, nullptr, false,
                                 false, static_cast<int>(sizeof(ActivationRecorder)), &CreateActivationRecorder);

// A placed object of a level file.
class PlacedProbe : public IControlObject, public IGSObject {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

// The conversion to CRTTIObject* compiles only while that base is unambiguous, though the probe
// inherits from two engine classes.
CRTTIObject* CreatePlacedProbe() { return new PlacedProbe; }
CRTTI PlacedProbe::s_RTTI("PlacedProbe", 0x2F1F2, nullptr, nullptr, IControlObject::GetNativeClass(), nullptr, false,
                          false, static_cast<int>(sizeof(PlacedProbe)), &CreatePlacedProbe);

// Says, while it goes, whether its level is still there.
class LevelWitness : public IGSObject {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Looks the level up by id instead of following a pointer, so the question can be asked even
  // after the level has been deleted.
  void OnDestroy() override {
    FrameLog().push_back(engine::ObjectManager().FindObjectByID(levelId) ? "level still there" : "level gone");
  }
  // Must be filled in by the test once the level has its id. It stays 0 for a witness made from a
  // level text, whose log line no test reads.
  int levelId = 0;
};

CRTTIObject* CreateLevelWitness() { return new LevelWitness; }
CRTTI LevelWitness::s_RTTI("LevelWitness", 0x2F1F3, nullptr, nullptr, IGSObject::GetNativeClass(), nullptr, false,
                           false, static_cast<int>(sizeof(LevelWitness)), &CreateLevelWitness);

// A camera a level file places: an engine object with a camera's pose, no
// placed object's hierarchy.
class CameraProbe : public IBaseCamera, public IGSObject {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

CRTTIObject* CreateCameraProbe() { return new CameraProbe; }
CRTTI CameraProbe::s_RTTI("CameraProbe", 0x2F1E9, nullptr, nullptr, IBaseCamera::GetNativeClass(), nullptr, false,
                          false, static_cast<int>(sizeof(CameraProbe)), &CreateCameraProbe);

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    // Cleared after the reset, not before: the reset destroys leftover objects, and a LevelWitness
    // logs as it is destroyed.
    FrameLog().clear();
  }
  // Also removes what a test leaves loaded, such as the level of the wrong-kind reference test,
  // which is not unloaded there.
  void TearDown() override { engine::ResetEngine(); }
};

TEST_F(LevelTest, LoadsObjectsWithFieldsAndIdsInFileOrderThenCreatesThem) {
  ILevel* level = engine::LoadLevel("RecorderLevel", ZX_TEST_DATA_DIR "/levels/two_recorders.lvl");
  ASSERT_NE(level, nullptr);
  const std::vector<IGSObject*> objects = level->GetObjects();
  // An ASSERT, because the indexing below would run past a shorter list.
  ASSERT_EQ(objects.size(), 2u);
  auto* first = dynamic_cast<Recorder*>(objects[0]);
  auto* second = dynamic_cast<Recorder*>(objects[1]);
  ASSERT_TRUE(first && second);
  EXPECT_STREQ(first->GetName(), "First");
  // The level takes its id before its objects do, and they take theirs in file order.
  EXPECT_LT(level->GetID(), first->GetID());
  EXPECT_LT(first->GetID(), second->GetID());
  EXPECT_FLOAT_EQ(first->fSpeed, 2.5f);
  EXPECT_EQ(first->nCount, 7);
  EXPECT_EQ(first->sLabel, "dune");
  // The two refer to each other, so one reference points forward to an object later in the file.
  // It can only be resolved once both objects exist.
  EXPECT_EQ(first->cNext, second);
  EXPECT_EQ(second->cNext, first);
  EXPECT_EQ(first->GetGSOFlags() & kGSOFlagLevelLoad, kGSOFlagLevelLoad);
  EXPECT_EQ(level->GetObjectByName("Second"), second);
  EXPECT_EQ(level->GetObjectByID(second->GetID()), second);
  EXPECT_EQ(level->GetObjectsOfClass(&Recorder::s_RTTI).size(), 2u);
  // Each object is created before the first postcreate, so a postcreate can count on the others
  // being there.
  const std::vector<std::string> expected = {"create First", "create Second", "postcreate First",
                                             "postcreate Second"};
  EXPECT_EQ(FrameLog(), expected);
  engine::UnloadLevel(level);
  // Zero owned objects means that the level itself went along with both recorders.
  EXPECT_EQ(engine::ObjectManager().GetOwnedCount(), 0);
}

TEST_F(LevelTest, PlacedObjectsGoLiveAfterEveryPostCreateUnlessTheyHidThemselves) {
  // Lines starting with "!" declare a keyword and its argument types: after !int(s, i), the call
  // int("nCount", -1) takes a string and an integer.
  const std::wstring text =
      L"!object(s, s)\n!int(s, i)\n"
      L"object(\"ActivationRecorder\", \"Shown\")\n"
      L"object(\"ActivationRecorder\", \"Hidden\") {\n  int(\"nCount\", -1)\n}\n";
  // The size counts wide characters, not bytes. The last argument is the name the log gives the
  // level.
  ILevel* level = engine::LoadLevelFromText("RecorderLevel", text.c_str(), text.size(), "live.lvl");
  ASSERT_NE(level, nullptr);
  const std::vector<std::string> expected = {"create Shown", "create Hidden", "postcreate Shown", "postcreate Hidden",
                                             "activate Shown"};
  EXPECT_EQ(FrameLog(), expected);
  IGSObject* shown = level->GetObjectByName("Shown");
  IGSObject* hidden = level->GetObjectByName("Hidden");
  EXPECT_TRUE(shown->IsActiveOnModule());
  EXPECT_FALSE(hidden->IsActiveOnModule());
  FrameLog().clear();
  // Told at each change either way, never for one already in that state
  // (the hidden one hid itself before it could be told).
  hidden->ActivateOnModule();
  // A repeat, which must log nothing. The five calls here give three lines, as the second and
  // fourth find the object already in the state asked for.
  hidden->ActivateOnModule();
  shown->DeactivateOnModule();
  shown->DeactivateOnModule();
  shown->ActivateOnModule();
  EXPECT_EQ(FrameLog(), (std::vector<std::string>{"activate Hidden", "deactivate Shown", "activate Shown"}));
  // Made active by its creator: it knows already; a later activation is told.
  FrameLog().clear();
  // The true makes it active from the start, so the log gets "create Made" with no "activate Made"
  // after it.
  IGSObject* made = shown->CreateObject(&ActivationRecorder::s_RTTI, true, "Made");
  ASSERT_NE(made, nullptr);
  // Needed before the activation below, which would otherwise be a repeat and go unlogged.
  made->DeactivateOnModule();
  made->ActivateOnModule();
  EXPECT_EQ(FrameLog(), (std::vector<std::string>{"create Made", "deactivate Made", "activate Made"}));
  engine::UnloadLevel(level);
}

TEST_F(LevelTest, PlacedObjectsTakeScaleAndAnUprightForwardFromTheFile) {
  const std::wstring text =
      L"!object(s, s)\n!position(v3)\n!scale(v3)\n!forward(v3)\n"
      L"object(\"PlacedProbe\", \"Turned\") {\n  position([10, 0, 5])\n  forward([1, 0, 0])\n  scale([2, 3, 4])\n}\n";
  ILevel* level = engine::LoadLevelFromText("RecorderLevel", text.c_str(), text.size(), "placed.lvl");
  ASSERT_NE(level, nullptr);
  auto* turned = dynamic_cast<IControlObject*>(level->GetObjectByName("Turned"));
  ASSERT_NE(turned, nullptr);
  // Three different factors, so swapped axes would show. They are compared exactly, while the
  // vectors that come out of the rotation get a tolerance.
  EXPECT_EQ(turned->GetLocalScale(), vec3(2, 3, 4));
  EXPECT_EQ(turned->GetWorldPosition(), vec3(10, 0, 5)) << "turning keeps the place";
  EXPECT_NEAR(turned->GetForwardVector().x, 1.0f, 1e-6f);
  EXPECT_NEAR(turned->GetUpVector().y, 1.0f, 1e-6f);
  engine::UnloadLevel(level);
  // Here scale is declared to take a string, so the call agrees with its own declaration and the
  // load has to fail on the kind of value itself.
  const std::wstring bad = L"!object(s, s)\n!scale(s)\nobject(\"PlacedProbe\", \"x\") {\n  scale(\"big\")\n}\n";
  EXPECT_EQ(engine::LoadLevelFromText("RecorderLevel", bad.c_str(), bad.size(), "bad.lvl"), nullptr);
}

TEST_F(LevelTest, ACameraIsPlacedUnderItsParentLookingAsTheFileSaysButTakesNoScale) {
  const std::wstring head = L"!object(s, s)\n!position(v3)\n!scale(v3)\n!forward(v3)\n!parent(s)\n";
  // The parent comes after the camera and stands turned a quarter about y.
  const std::wstring text = head +
                            L"object(\"CameraProbe\", \"Cam\") {\n  parent(\"Yard\")\n  position([0, 1000, -2000])\n"
                            L"  forward([0, 1, -1])\n}\n"
                            L"object(\"PlacedProbe\", \"Yard\") {\n  position([500, 0, 300])\n  forward([1, 0, 0])\n}\n";
  ILevel* level = engine::LoadLevelFromText("RecorderLevel", text.c_str(), text.size(), "camera.lvl");
  ASSERT_NE(level, nullptr);
  auto* camera = dynamic_cast<IBaseCamera*>(level->GetObjectByName("Cam"));
  ASSERT_NE(camera, nullptr);
  // (0, 1000, -2000) in the yard's frame, whose forward is the world's x.
  const vec3 at = camera->GetPosition();
  // The camera's local z runs along world x, so x is 500 - 2000 = -1500. Its local x is 0, so z
  // stays at the yard's 300. The tolerance is wider than for directions because floats near 1500
  // are about 1e-4 apart.
  EXPECT_NEAR(at.x, 500.0f - 2000.0f, 1e-2f);
  EXPECT_NEAR(at.y, 1000.0f, 1e-2f);
  EXPECT_NEAR(at.z, 300.0f, 1e-2f);
  // It looks back along its forward: down and, turned with the yard, along +x.
  const vec3 look = -camera->GetForwardVector();
  // The file's forward (0, 1, -1) has unit length as (0, 0.707, -0.707). Turned with the yard it
  // is (-0.707, 0.707, 0), and negated it gives the look direction (0.707, -0.707, 0).
  EXPECT_NEAR(look.x, 0.70710677f, 1e-5f);
  EXPECT_NEAR(look.y, -0.70710677f, 1e-5f);
  EXPECT_NEAR(look.z, 0.0f, 1e-5f);
  engine::UnloadLevel(level);

  fs::crashlog::Capture capture;
  // Three separate refusals: any scale on a camera, even one a placed object would accept, a
  // parent no object is named after, and a forward of zero length, which gives no direction.
  const std::wstring refused[] = {
      L"object(\"CameraProbe\", \"Cam\") {\n  scale([2, 2, 2])\n}\n",
      L"object(\"CameraProbe\", \"Cam\") {\n  parent(\"Nobody\")\n}\n",
      L"object(\"CameraProbe\", \"Cam\") {\n  forward([0, 0, 0])\n}\n",
  };
  for (const std::wstring& body : refused) {
    const std::wstring bad = head + body;
    EXPECT_EQ(engine::LoadLevelFromText("RecorderLevel", bad.c_str(), bad.size(), "bad.lvl"), nullptr)
        << std::string(body.begin(), body.end());
  }
}

TEST_F(LevelTest, PlacementsOutsideTheWorldFailTheLoad) {
  const std::wstring declarations = L"!object(s, s)\n!position(v3)\n!scale(v3)\n!forward(v3)\n";
  const std::wstring huge = L"100000000000000000000.0";  // 1e20: finite, and no physics steps it
  // 10000001 is just past the position limit and still exact as a float, being below 2^24. The
  // huge forward is finite, but its square, 1e40, overflows a float, so it could not be
  // normalised. The bad scales fall on different axes: zero, just above 1000 and below 0.001.
  const std::wstring cases[] = {
      L"position([" + huge + L", 0, 0])",
      L"position([0, -" + huge + L", 0])",
      L"position([0, 0, 10000001.0])",
      L"forward([" + huge + L", 0, 1])",
      L"scale([0, 1, 1])",
      L"scale([1, 1001, 1])",
      L"scale([1, 1, 0.0001])",
  };
  for (const std::wstring& placement : cases) {
    // Made anew for each case, so the message checked below cannot come from an earlier one.
    fs::crashlog::Capture capture;
    const std::wstring text = declarations + L"object(\"PlacedProbe\", \"x\") {\n  " + placement + L"\n}\n";
    EXPECT_EQ(engine::LoadLevelFromText("RecorderLevel", text.c_str(), text.size(), "far.lvl"), nullptr)
        << std::string(placement.begin(), placement.end());
    // Shows that the range check refused the text, not a parse error, which would also return
    // null.
    EXPECT_NE(capture.text().find("out of the world's range"), std::string::npos) << capture.text();
    EXPECT_TRUE(engine::ObjectManager().GetObjects().empty());
  }
  // The edge of the world and the scale bounds are still places.
  const std::wstring edge =
      declarations + L"object(\"PlacedProbe\", \"x\") {\n  position([10000000.0, -10000000.0, 0])\n  scale([0.001, 1000, 1])\n}\n";
  // The limits are inclusive: 10000000 either way and scales of 0.001 and 1000 load, where
  // 10000001 and 1001 failed above.
  ILevel* level = engine::LoadLevelFromText("RecorderLevel", edge.c_str(), edge.size(), "edge.lvl");
  ASSERT_NE(level, nullptr);
  engine::UnloadLevel(level);
}

// A loaded save gives its objects back their saved ids, which may lie below
// the level's own: the engine's reset still takes a level's objects first.
TEST_F(LevelTest, ResetDeletesALevelAfterItsObjectsWhateverTheirIds) {
  CObjectManager& objects = engine::ObjectManager();
  // Starts the ids at 100 so that there is room below the level for the id 7 used later.
  objects.SetNextIDValue(100);
  auto* level = dynamic_cast<ILevel*>(objects.CreateObject(&RecorderLevel::s_RTTI, "Level"));
  ASSERT_NE(level, nullptr);
  std::vector<LevelWitness*> witnesses;
  for (int i = 0; i < 3; ++i) {
    auto* witness = dynamic_cast<LevelWitness*>(objects.CreateObject(&LevelWitness::s_RTTI, "w"));
    ASSERT_NE(witness, nullptr);
    witness->SetLevel(level);
    // Copied now, while the level is alive, for the lookup in OnDestroy.
    witness->levelId = level->GetID();
    witnesses.push_back(witness);
  }
  ASSERT_TRUE(objects.MoveToID(witnesses[0], 7));
  // The precondition of the test: with each witness above the level, deleting from the highest id
  // down would pass as well.
  ASSERT_LT(witnesses[0]->GetID(), level->GetID());
  FrameLog().clear();
  objects.Reset();
  // One line for each witness. The lines are alike, so the order among the witnesses is not
  // checked.
  EXPECT_EQ(FrameLog(), std::vector<std::string>(3, "level still there"));
  EXPECT_EQ(objects.GetOwnedCount(), 0);
}

TEST_F(LevelTest, AnyBadPartFailsTheWholeLoadAndLeavesNothing) {
  const std::wstring declarations =
      L"!object(s, s)\n!float(s, f)\n!int(s, i)\n!text(s, s)\n!ref(s, s)\n!bool(s, i)\n";
  // The cases fail for different reasons: an unknown class, an unknown field, values of the wrong
  // type, a reference to no object, broken syntax. In the first and last, a good object comes
  // before the bad part and must be removed with the rest.
  const std::wstring cases[] = {
      L"object(\"Recorder\", \"a\") { float(\"fSpeed\", 1.0) } object(\"NoSuchClass\", \"b\")",
      L"object(\"Recorder\", \"a\") { float(\"fNoSuchField\", 1.0) }",
      L"object(\"Recorder\", \"a\") { float(\"nCount\", 1.0) }",
      L"object(\"Recorder\", \"a\") { bool(\"nCount\", 1) }",
      L"object(\"Recorder\", \"a\") { ref(\"cNext\", \"nobody\") }",
      L"object(\"Recorder\", \"a\") { int(\"nCount\", }",
      L"object(\"RecorderLevel\", \"a\") object(\"Recorder\", \"b\") { text(\"fSpeed\", \"x\") }",
  };
  fs::crashlog::Capture capture;
  for (const std::wstring& body : cases) {
    const std::wstring text = declarations + body;
    EXPECT_EQ(engine::LoadLevelFromText("RecorderLevel", text.c_str(), text.size(), "bad.lvl"), nullptr)
        << std::string(body.begin(), body.end());
    // Checked inside the loop, so leftovers are pinned to the text that caused them. The count
    // covers the level object too.
    EXPECT_EQ(engine::ObjectManager().GetOwnedCount(), 0);
    EXPECT_TRUE(engine::ObjectManager().GetObjects().empty());
  }
  // Nothing got OnCreate.
  for (const std::string& line : FrameLog()) EXPECT_NE(line.rfind("create", 0), 0u) << line;
  // Recorder is a known class but not a level, so it cannot be loaded as one, even from a text
  // with nothing but declarations.
  EXPECT_EQ(engine::LoadLevelFromText("Recorder", declarations.c_str(), declarations.size(), "x"), nullptr);
}

// A reference to an object of another kind is emptied, not fatal: the level
// loads, the right-kind references beside it stand, and one line names it.
TEST_F(LevelTest, AReferenceOfTheWrongKindHoldsNullAndTheLevelLoads) {
  // The witness comes last in the text, so its kind is known only after "a" has named it. The
  // reference from "b" to "a" is the right-kind one that must survive.
  const std::wstring text =
      L"!object(s, s)\n!ref(s, s)\n"
      L"object(\"Recorder\", \"a\") { ref(\"cNext\", \"w\") }\n"
      L"object(\"Recorder\", \"b\") { ref(\"cNext\", \"a\") }\n"
      L"object(\"LevelWitness\", \"w\")\n";
  fs::crashlog::Capture capture;
  ILevel* level = engine::LoadLevelFromText("RecorderLevel", text.c_str(), text.size(), "kinds.lvl");
  ASSERT_NE(level, nullptr);
  auto* a = dynamic_cast<Recorder*>(level->GetObjectByName("a"));
  auto* b = dynamic_cast<Recorder*>(level->GetObjectByName("b"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->cNext, nullptr);
  EXPECT_EQ(b->cNext, a);
  // The one line naming it reaches the terminal; then the level says it loaded.
  ASSERT_EQ(capture.lines().size(), 2u) << capture.text();
  // The message gives the holder, the field and the target, which is enough to find the line in
  // the level file.
  EXPECT_NE(capture.lines()[0].find("a.cNext names w"), std::string::npos) << capture.text();
  EXPECT_EQ(capture.lines()[1], "Level kinds.lvl loaded");
  // Equal texts mean that nothing was logged without also reaching the terminal.
  EXPECT_EQ(capture.terminal_text(), capture.text());
}

}  // namespace
}  // namespace engine_test
