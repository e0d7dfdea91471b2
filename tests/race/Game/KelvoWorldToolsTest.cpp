// The race game booted the launcher's way, a placed level loaded from its
// file, and what the developer tools, the sound groups, the class writer and
// the random stream do to the objects in it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KelvoGameFixture.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/core/class_writer.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/ui/ui_element.h"

// SetUp hands the addresses of these two entry points to InitializeGameScriptFn; TearDown ends
// that session with UninitializeGameScript.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace kelvo_test {
namespace {

// Stands in for the developer's free camera of the tools area.
class WtFreeCamera : public IBaseCamera, public IGSObject {
 public:
  static CRTTIGameScript<WtFreeCamera> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
// The base here is a native engine class, so the script parent is null and IBaseCamera's record
// goes in the extra argument. The other two test classes name a script parent instead.
CRTTIGameScript<WtFreeCamera> WtFreeCamera::s_RTTI("WtTestFreeCamera", 0x2FA31, &NoRTTIFields, nullptr,
                                                   IBaseCamera::GetNativeClass());

// A vehicle of the vehicles area as the sound groups see it.
class WtVehicle : public ControlObject, public IVehicleSoundSetOwner {
 public:
  static CRTTIGameScript<WtVehicle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool HasVehicleSoundSet() const override { return true; }
  bool IsPlayerSoundSet() const override { return player; }
  // One class plays both roles: a new vehicle counts as computer driven until a test sets this
  // flag, which IsPlayerSoundSet reports.
  bool player = false;
};
CRTTIGameScript<WtVehicle> WtVehicle::s_RTTI("WtTestVehicle", 0x2FA32, &NoRTTIFields, &ControlObject::s_RTTI);

// A level whose movie recorder hears every clip the model helpers start.
class WtRecorder : public IGSObject, public IAnimObserver {
 public:
  void OnModelPlayAnim(ModelObject* model, int animation, const char* element, bool loop, float start,
                       float end) override {
    // One call becomes one line, for example "Rider 1 cape loop 0.000000 -1.000000".
    // std::to_string prints six decimals, and an empty element leaves two spaces in a row, which
    // the expected strings must copy.
    heard.push_back(std::string(model->GetName()) + " " + std::to_string(animation) + " " + element + " " +
                    (loop ? "loop " : "once ") + std::to_string(start) + " " + std::to_string(end));
  }
  std::vector<std::string> heard;
};

class WtLevel : public Level {
 public:
  static CRTTIGameScript<WtLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The getter is const but its result is not, hence the const_cast. The recorder is a member of
  // the level, so the pointer must not be used after the level is gone.
  IGSObject* GetAnimObserver() const override { return const_cast<WtRecorder*>(&recorder); }
  WtRecorder recorder;
};
CRTTIGameScript<WtLevel> WtLevel::s_RTTI("WtTestLevel", 0x2FA33, &NoRTTIFields, &Level::s_RTTI);

class KelvoWorldToolsTest : public KelvoGameFixture {
 protected:
  // The order matters: the base fixture comes first, then the camera's lookup entry and the mesh
  // folder, so both are in place before the game starts and the placed level loads. An ASSERT that
  // fails here keeps the test body from running, so tests may use level and crate without a null
  // check.
  void SetUp() override {
    KelvoGameFixture::SetUp();
    lookup.names["FreeCamera"] = &WtFreeCamera::s_RTTI;
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    created = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->Initialize("--wd -frames 2", 1, nullptr, 0, 0), 0);
    // "WtTestLevel" is the name under which WtLevel registered itself, so the loaded level is a
    // WtLevel and carries the recorder. A different class would make the cast give null.
    level = dynamic_cast<WtLevel*>(engine::LoadLevel("WtTestLevel", ZX_TEST_DATA_DIR "/levels/placed_world.lvl"));
    ASSERT_NE(level, nullptr);
    crate = dynamic_cast<ModelObject*>(level->GetObjectByName("Crate"));
    ASSERT_NE(crate, nullptr);
  }
  // Undoes SetUp in reverse: the script session ends while the base fixture is still up.
  void TearDown() override {
    UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }

  // The free camera shows view 0 of the level, at `position`, looking along +z.
  IBaseCamera* LookFrom(const vec3& position) {
    auto* camera = dynamic_cast<IBaseCamera*>(g_GameDeveloperState.freeCamera);
    if (!camera) return nullptr;
    // The forward vector passed in points away from the view: with (0, 0, -1) the camera looks
    // along +z. The grab test shows it, as its held point lies at a larger z than the camera.
    camera->FromForwardUpPos(vec3(0, 0, -1), vec3(0, 1, 0), position);
    // The view is added once. Later calls in the same test find it there and just set its camera
    // again, so view 0 stays the one in use.
    if (level->GetViewCount() == 0) level->AddView("main", camera, 0, 0, 1, 1);
    level->SetViewCamera(0, camera);
    return camera;
  }

  IGame* created = nullptr;
  WtLevel* level = nullptr;
  ModelObject* crate = nullptr;
};

TEST_F(KelvoWorldToolsTest, TheFreeCameraGrabsDragsAndDropsAModel) {
  IBaseCamera* camera = LookFrom(vec3(5, 3, -50));
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(level->CanUseFreeCameraTools());
  // The crate stands at (5, 2, 0) and spans one unit either side.
  EXPECT_TRUE(level->OnInputMouseButton(Level::kGrabMouseButton, true));
  ASSERT_EQ(level->GetHeldObject(), crate);
  // The camera is at z = -50 and the crate's front face at z = -1, so the hit point is 49 units
  // away. The distance runs to the surface, not to the crate's centre.
  EXPECT_NEAR(level->GetHoldDistance(), 49.0f, 1e-3f);
  IOdePhysicsBind* bind = crate->OdePhysicsBind();
  ASSERT_TRUE(bind->IsGrabbed());
  EXPECT_NE(std::string(crate->GetGrabInfo().c_str()).find("held at"), std::string::npos);

  // The held point follows the camera at the hold distance, frame by frame.
  camera->FromForwardUpPos(vec3(0, 0, -1), vec3(0, 1, 0), vec3(20, 3, -30));
  engine::FrameLoop().RunFrame(created);
  // The camera is now at (20, 3, -30); 49 units further along +z gives z = -30 + 49 = 19.
  const vec3 held = bind->GetGrabPoint();
  EXPECT_NEAR(held.x, 20.0f, 1e-3f);
  EXPECT_NEAR(held.y, 3.0f, 1e-3f);
  EXPECT_NEAR(held.z, 19.0f, 1e-3f);
  // The crate goes along: held one unit in front of its front face.
  EXPECT_NEAR(crate->GetWorldPosition().x, 20.0f, 1e-3f);
  EXPECT_NEAR(crate->GetWorldPosition().z, 20.0f, 1e-3f);
  // A second frame with the camera at rest must leave the crate where it is. A drag that added its
  // offset again each frame would fail here.
  engine::FrameLoop().RunFrame(created);
  EXPECT_NEAR(crate->GetWorldPosition().x, 20.0f, 1e-3f);
  EXPECT_NEAR(crate->GetWorldPosition().z, 20.0f, 1e-3f);

  EXPECT_TRUE(level->OnInputMouseButton(Level::kGrabMouseButton, false));
  EXPECT_FALSE(bind->IsGrabbed());
  EXPECT_EQ(level->GetHeldObject(), nullptr);
  // Looking past everything grabs nothing.
  LookFrom(vec3(400, 3, -50));
  // At x = 400 the view ray passes the crate by. What matters is that no object is held
  // afterwards, so the call's result is not looked at.
  level->OnInputMouseButton(Level::kGrabMouseButton, true);
  EXPECT_EQ(level->GetHeldObject(), nullptr);
}

TEST_F(KelvoWorldToolsTest, ModelHelpersTellTheLevelsObserverAndPlayTheClip) {
  auto* rider = dynamic_cast<ModelObject*>(level->CreateObject(&ModelObject::s_RTTI, true, "Rider"));
  ASSERT_NE(rider, nullptr);
  ChangeMesh("rider.msh", rider);
  const int wave = rider->GetAnimID("wave");
  EXPECT_EQ(GetAnimFrameCount(wave, rider), 15.0f);
  EXPECT_EQ(GetAnimFrameCountByName("walk", rider), 30.0f);
  // The rider has no clip named "run"; an unknown name counts as zero frames and is not an error.
  EXPECT_EQ(GetAnimFrameCountByName("run", rider), 0.0f);

  ModelPlayAnimLooped(rider, "cape", wave);
  EXPECT_TRUE(rider->IsAnimLooping());
  EXPECT_STREQ(rider->GetAnimElement(), "cape");
  EXPECT_TRUE(ModelPlayAnim(rider, wave, "", false, 3.0f, 9.0f));
  // The rider has no clip 9, so the call returns false, yet the recorder still hears it: "Rider 9
  // once" is in the list below. The observer is told whether or not the clip can play.
  EXPECT_FALSE(ModelPlayAnim(rider, 9, "", false, 0.0f, -1.0f));
  ModelPlayAnimDefaultRange(rider, wave, "bip01 spine", false);
  // Four calls, four lines, in call order. The looped and default-range helpers pass no range of
  // their own, and both show up as start 0 and end -1.
  EXPECT_EQ(level->recorder.heard,
            (std::vector<std::string>{"Rider 1 cape loop 0.000000 -1.000000", "Rider 1  once 3.000000 9.000000",
                                      "Rider 9  once 0.000000 -1.000000",
                                      "Rider 1 bip01 spine once 0.000000 -1.000000"}));
  // By name the clip always loops on the whole model, unheard by the observer.
  EXPECT_TRUE(ModelPlayAnimByName(rider, "walk", "cape"));
  EXPECT_STREQ(rider->GetAnimName(), "walk");
  EXPECT_STREQ(rider->GetAnimElement(), "");
  // Still four entries: playing by name added none. The "cape" argument was dropped as well, which
  // the empty element above shows.
  EXPECT_EQ(level->recorder.heard.size(), 4u);
  SetMorphTimeOfRootElement(rider, 0.25f);
  EXPECT_EQ(rider->GetAnimMorphTime(), 0.25f);

  // A model's clip files, or those of every live model of a class.
  auto fileNames = [](const qrv::vector<qrv::string>& files) {
    std::vector<std::string> names;
    for (const qrv::string& file : files) names.emplace_back(file.c_str());
    return names;
  };
  qrv::vector<qrv::string> files;
  CollectAnimationFiles(rider, nullptr, "", files);
  EXPECT_EQ(fileNames(files), (std::vector<std::string>{"rider_walk.anm", "rider_wave.anm"}));
  files.clear();
  // With no model given, the class picks the live objects to search. The filter ignores case, as
  // "WAVE" finds rider_wave.anm, while the empty filter above let both files through.
  CollectAnimationFiles(nullptr, &ModelObject::s_RTTI, "WAVE", files);
  EXPECT_EQ(fileNames(files), (std::vector<std::string>{"rider_wave.anm"}));  // the crate has no clips

  // The crate turns about its lid and hangs from the rider's seat.
  AttachAtElementWithPivot(1, crate, rider, rider->GetElementID("oh_seat"));
  EXPECT_EQ(crate->GetPivotPoint(), vec3(0, 3, 0));
  EXPECT_EQ(dynamic_cast<IGSObject*>(crate->GetParent()), rider);
}

TEST_F(KelvoWorldToolsTest, EditorCreationMemoryReportAndDisappearingTriggers) {
  // Two names of the crate: "crate.msh" (9) and "oak" (3), each with 17 bytes of allocation.
  size_t bytes = 0;
  crate->CalcMemoryUsage(bytes);
  EXPECT_EQ(bytes, 9u + 17u + 3u + 17u);
  // The total over all objects includes the crate, so it cannot be below the crate's own 46 bytes.
  // An exact sum would tie the test to whatever else is alive.
  EXPECT_GE(engine::CalcObjectsMemoryUsage(), bytes);

  engine::SetGameInEditorDirect(true);
  auto* edited = dynamic_cast<ModelObject*>(engine::ObjectManager().CreateObject(&ModelObject::s_RTTI, "Edited"));
  // Editor mode is on for just this one creation and goes off before the first ASSERT, since a
  // failing ASSERT leaves the test at once and would leave the mode set.
  engine::SetGameInEditorDirect(false);
  ASSERT_NE(edited, nullptr);
  EXPECT_FALSE(edited->IsHierarchySerializationEnabled());
  EXPECT_FALSE(edited->IsFlagSet(ModelObject::kModelControlFlag)) << "OnCreate must not run in the editor";

  auto* door = dynamic_cast<TriggerObject*>(level->GetObjectByName("Door"));
  ASSERT_NE(door, nullptr);
  // The door has to be active on its module first. Disappear then switches off its physics binding
  // and its rendering; the idle trigger below, which was never activated, keeps its binding
  // enabled.
  door->ActivateOnModule();
  door->Disappear(nullptr);
  EXPECT_FALSE(door->OdePhysicsBind()->IsEnabled());
  EXPECT_FALSE(door->IsRenderingEnabled());
  // A trigger already off its module keeps its binding as it was.
  auto* idle = dynamic_cast<TriggerObject*>(level->CreateObject(&TriggerObject::s_RTTI, false, "Idle"));
  ASSERT_NE(idle, nullptr);
  idle->Disappear(nullptr);
  EXPECT_TRUE(idle->OdePhysicsBind()->IsEnabled());
}

TEST_F(KelvoWorldToolsTest, DebugLabelsJoinTheLevelsScreenPackage) {
  IUIText* label = crate->CreateDebugText();
  ASSERT_NE(label, nullptr);
  IUIScreen* package = GetUIScreenPackage(level);
  ASSERT_NE(package, nullptr);
  ASSERT_EQ(package->GetChildren().size(), 1u);
  EXPECT_EQ(package->GetChildren()[0], label);
  EXPECT_EQ(label->GetParent(), package);
  EXPECT_STREQ(label->GetText(), "Crate");
  engine::ObjectManager().DeleteObject(label);
  // Deleting the label also takes it out of its parent's child list, so the screen package keeps
  // no pointer to a dead object.
  EXPECT_TRUE(package->GetChildren().empty());
}

TEST_F(KelvoWorldToolsTest, AttachedSoundsAreTrackedAndComputerVehiclesStopAtTheLimit) {
  // Tracked sounds are counted across the whole game, so the test clears them to begin at zero.
  // The later counts of 127 and 128 rest on that.
  SoundClearAll();
  engine::Sound().ClearLog();
  const int attached = SoundAttachToObject(crate, "hum.wav", true, 0.5f, 30.0f, 0, SoundGroups::kEnvironmentSfx);
  ASSERT_GT(attached, 0);
  ASSERT_NE(SoundFindTracked(SoundGroups::kEnvironmentSfx, attached), nullptr);
  EXPECT_EQ(SoundFindTracked(SoundGroups::kEnvironmentSfx, attached)->baseVolume, 0.5f);
  const int onElement = SoundAttachToModelObject("creak.wav", crate, false, 10.0f);
  ASSERT_GT(onElement, 0);
  EXPECT_NE(SoundFindTracked(SoundGroups::kEnvironmentSfx, onElement), nullptr);
  auto* bare = dynamic_cast<ModelObject*>(level->CreateObject(&ModelObject::s_RTTI, true, "Bare"));
  // This model was never given a mesh, so there is no element to attach to and the call returns 0,
  // the value for no sound. The log size checked below shows that no entry was written for it.
  EXPECT_EQ(SoundAttachToModelObject("creak.wav", bare, false, 10.0f), 0);
  const std::vector<std::string>& log = engine::Sound().GetLog();
  ASSERT_EQ(log.size(), 2u);
  // rfind with position 0 looks for a match at the start and nowhere else, so a result of 0 means
  // that the line begins with this text.
  EXPECT_EQ(log[0].rfind("Attach " + std::to_string(attached) + " hum.wav", 0), 0u) << log[0];
  EXPECT_NE(log[0].find("loop=1"), std::string::npos);

  auto* computer = dynamic_cast<WtVehicle*>(level->CreateObject(&WtVehicle::s_RTTI, true, "Computer"));
  auto* player = dynamic_cast<WtVehicle*>(level->CreateObject(&WtVehicle::s_RTTI, true, "Player"));
  ASSERT_TRUE(computer && player);
  player->player = true;
  while (SoundCountTracked() < 127) ASSERT_GT(SoundPlay3D(crate, "tick.wav", false, 1.0f, 5.0f, 7), 0);
  // 127 tracked: still under the limit.
  EXPECT_GT(SoundAttachToObjectLimited(SoundGroups::kVehicleSfx, computer, "skid.wav", false, 1.0f, 20.0f, vec3()),
            0);
  // The attach above took the count from 127 to 128, and from here the limit applies. It is
  // narrow: the computer's vehicle sound is refused, while its engine sound and the player's
  // vehicle sound still start.
  ASSERT_EQ(SoundCountTracked(), 128);
  const struct {
    WtVehicle* vehicle;
    int group;
    bool started;
  } cases[] = {{computer, SoundGroups::kVehicleSfx, false},
               {computer, SoundGroups::kEngineSfx, true},
               {player, SoundGroups::kVehicleSfx, true}};
  for (const auto& c : cases) {
    const int handle = SoundAttachToObjectLimited(c.group, c.vehicle, "skid.wav", false, 1.0f, 20.0f, vec3(0, 1, 0));
    // A handle above 0 means that the sound started and 0 that it was refused, so one comparison
    // covers both outcomes.
    EXPECT_EQ(handle > 0, c.started) << c.vehicle->GetName() << " " << c.group;
  }
}

// Vehicles that go before the periodic prune (a level left at once, a save
// refused) take their looping sounds with them: the engine ends what was
// attached to them, the tracked sounds stay bounded meanwhile, and the
// level's next prune forgets them all, so a computer vehicle is heard again.
TEST_F(KelvoWorldToolsTest, SoundsOfVehiclesThatWentEndWithThemAndArePrunedAway) {
  SoundClearAll();
  constexpr int kRounds = 10;
  constexpr int kSoundsEach = 40;
  for (int round = 0; round < kRounds; ++round) {
    auto* gone = dynamic_cast<WtVehicle*>(level->CreateObject(&WtVehicle::s_RTTI, true, "Gone"));
    ASSERT_NE(gone, nullptr);
    std::vector<int> handles;
    for (int i = 0; i < kSoundsEach; ++i) {
      handles.push_back(SoundAttachToObject(gone, "hum.wav", true, 1.0f, 20.0f, 0, SoundGroups::kVehicleSfx));
      ASSERT_GT(handles.back(), 0);
    }
    engine::ObjectManager().DeleteObject(gone);
    // Deleting the vehicle must end its looping sounds at once. The engine no longer knows the
    // handles, even though no prune has been called yet.
    for (int handle : handles) EXPECT_FALSE(engine::Sound().IsKnown(handle)) << "round " << round;
  }
  // The bound is 2 * 40 + 256 = 336, below the 400 sounds attached. A tracker that kept every
  // entry until the next prune would therefore fail.
  EXPECT_LT(SoundCountTracked(), 2 * kSoundsEach + 256) << "of " << kRounds * kSoundsEach << " attached";
  // What the level does once a second.
  SoundPruneStopped();
  EXPECT_EQ(SoundCountTracked(), 0);
  auto* computer = dynamic_cast<WtVehicle*>(level->CreateObject(&WtVehicle::s_RTTI, true, "Computer"));
  ASSERT_NE(computer, nullptr);
  // This sound would be refused if the dead vehicles' entries still counted, since a computer
  // vehicle is turned away at 128 tracked sounds.
  EXPECT_GT(SoundAttachToObjectLimited(SoundGroups::kVehicleSfx, computer, "skid.wav", false, 1.0f, 20.0f, vec3()), 0);
}

TEST_F(KelvoWorldToolsTest, GameObjectsWriteThemselvesAsClassBlocks) {
  crate->SetMarks(SaveMarks::kSaveable | SaveMarks::kSaved);
  CClassWriter writer;
  crate->ClassWriterSave(&writer, true);
  // Each block that was begun has been ended again, so the image is complete and can be read back.
  EXPECT_EQ(writer.GetOpenBlockCount(), 0);
  std::vector<SClassWriterRecord> records;
  ASSERT_TRUE(engine::ReadClassWriterImage(writer.GetImage(), records));
  using Kind = SClassWriterRecord::Kind;
  // The blocks nest. Record 0 opens the object and record 7 closes it; inside, records 1 to 3 and
  // records 4 and 5 are two base blocks, and record 6 is the object's own data.
  ASSERT_EQ(records.size(), 8u);
  EXPECT_EQ(records[0].kind, Kind::Begin);
  EXPECT_EQ(records[0].classId, 0x20006u);
  EXPECT_EQ(records[0].size, sizeof(GameObject));
  EXPECT_EQ(records[0].mode, 5u);
  EXPECT_EQ(records[1].classId, static_cast<uint32_t>(IGSObject::GetNativeClass()->GetClassId()));
  EXPECT_EQ(records[1].root, 0u);
  ASSERT_EQ(records[2].kind, Kind::Data);
  // The ID is compared by its first stored byte alone, so the cast cuts GetID down to its low byte
  // as well.
  EXPECT_EQ(records[2].data[0], static_cast<uint8_t>(crate->GetID()));
  EXPECT_EQ(records[3].kind, Kind::End);
  EXPECT_EQ(records[4].classId, 0x2008Fu);
  EXPECT_EQ(records[4].root, 3u);
  EXPECT_EQ(records[5].kind, Kind::End);
  EXPECT_EQ(records[6].classId, 0x20090u);
  EXPECT_EQ(records[6].data, (std::vector<uint8_t>{0x09, 0, 0, 0}));
  EXPECT_EQ(records[7].kind, Kind::End);

  // Without the flag the block is written in the plain mode; a cut image reads as nothing.
  CClassWriter plain;
  crate->ClassWriterSave(&plain, false);
  ASSERT_TRUE(engine::ReadClassWriterImage(plain.GetImage(), records));
  // The second argument of ClassWriterSave shows up here: true gave mode 5 above and false gives
  // mode 1.
  EXPECT_EQ(records[0].mode, 1u);
  std::vector<uint8_t> cut = plain.GetImage();
  cut.pop_back();
  EXPECT_FALSE(engine::ReadClassWriterImage(cut, records));
  // records still held the plain image's entries before the call. A failed read empties the list,
  // so a caller never sees a mix of old and partial data.
  EXPECT_TRUE(records.empty());
}

TEST_F(KelvoWorldToolsTest, RandomSeedTakesTheEngineClock) {
  engine::Tools().SetTime(1234.75);
  RandomSeed();
  // The seed is the clock in whole units: 1234.75 loses its fraction and gives the same state as
  // 1234.
  EXPECT_EQ(rnd::GetState(), rnd::SeedState(1234));
  engine::FrameLoop().RunFrames(120, created);
  // Frames move the engine clock, so the expected seed is read after they have run and cut to a
  // whole number in the same way. No frame runs between this line and RandomSeed, so both see the
  // same time.
  const int64_t now = static_cast<int64_t>(engine::Tools().GetTime());
  RandomSeed();
  EXPECT_EQ(rnd::GetState(), rnd::SeedState(now));
}

}  // namespace
}  // namespace kelvo_test
