// The track's display models on the bundled Oval: spectators that cheer
// only near the camera, labelled boards, and their saved state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/editor_notices.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/media/fx_manager.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/Track/Props/DisplayModels.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

// Adds crowds, boards, emitters and a parachute to the bundled Oval's level text, boots a race on
// it and checks what the objects show, list for the precache and keep across a save. The text
// below joins the level in SetUp, Boot loads it, and the tests then find their objects by name.
// Labels and effects are checked in the shared FX manager through the ids the objects hold. The
// crowd and the smoke both stand at the origin with a distance of 5000, so moving the camera is
// enough to switch them. Emitters are started by triggers in the level or directly by the test.
constexpr const char* kModels = R"(
object("AudienceModel", "Crowd") {
  text("m_sMeshName", "audience")
  text("m_Idleanim", "idle")
  text("m_Actionanim", "cheer")
  float("m_Distance", 5000)
  position([0, 0, 0])
}
object("LabelledModelObject", "Board") {
  text("m_sMeshName", "signboard")
  text("m_DefaultText", "GO")
  float("m_PerLetterOffset", 10)
  position([100, 0, 100])
}
object("LabelledModelObject", "Blank") {
  text("m_sMeshName", "signboard")
  text("m_FXName", "Missing.fx")
  position([300, 0, 100])
}
object("FXEmitterKelvo", "Smoke") {
  text("sFXNamePrefix", "Smoke")
  float("m_Distance", 5000)
  position([0, 0, 0])
}
object("act_StartStop", "Light") {
  ref("cTarget", "Smoke")
  enum("cType", "EStartStop::_START")
}
object("act_StartStop", "Douse") {
  ref("cTarget", "Smoke")
  enum("cType", "EStartStop::_STOP")
}
object("Trigger", "LightSmoke") {
  ref("aActions", "Light")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("Trigger", "DouseSmoke") {
  ref("aActions", "Douse")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("FXEmitter", "Both") {
  text("sFXNamePrefix", "Spark")
  bool("m_bSequence", 1)
  bool("m_bFlare", 1)
}
object("FXEmitter", "Once") {
  text("sFXNamePrefix", "Smoke")
  bool("m_IsContinuous", 0)
}
object("FXEmitter", "Keep") {
  text("sFXNamePrefix", "Smoke")
  bool("m_bAutoStart", 1)
}
object("FXEmitter", "Gone") {
  text("sFXNamePrefix", "Smoke")
  bool("m_bForceDeleteOnStop", 1)
}
object("ModelObjectKelvo", "Marker") {
  position([500, 0, 100])
}
object("Parachute", "Canopy") {
  position([600, 0, 100])
}
object("RaceCarDriver", "Jumper") {
  position([600, 0, 100])
}
)";

// SetUp only prepares the data files and leaves the boot to each test, so a test can still change
// the level text first.
class DisplayModelsGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    // The level has to stay the first entry: the precache test adds its fire ring to
    // ownDataFiles[0].
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kModels});
    ownDataFiles.push_back({"Data/Fx/TestWriter.fx", "// a text style\n"});
    // Spark gets a sequence file but no flare file, and the Blank board's Missing.fx is not added
    // at all.
    ownDataFiles.push_back({"Data/Fx/Spark_sequence.fx", "// a spark burst\n"});
    // The level's definitions manager loads only files that are there.
    ownDataFiles.push_back({"Data/Fx/Smoke_emiter.fx", "// smoke\n"});
    ownDataFiles.push_back({"Data/Fx/Smoke_particle.fx", "// smoke\n"});
  }
  bool Boot() {
    // Set before the boot, so the folder is in place when the level's objects load their meshes.
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    return BootOval(1, 1) != nullptr;
  }
  // Gives null both for an unknown name and for an object of another type.
  template <typename T>
  static T* Find(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  // Looked up anew on each call through the board's current effect id, so no pointer to an older
  // label is kept across a setter.
  static const IFXManager::SEffect* Label(const LabelledModelObject* board) {
    return engine::FXManager().FindEffect(board->GetTextEffect());
  }
};

TEST_F(DisplayModelsGameTest, ACrowdCheersOnlyNearTheCameraAndIdlesAgainSoonAfterItComesBack) {
  ASSERT_TRUE(Boot());
  auto* crowd = Find<AudienceModel>("Crowd");
  ASSERT_NE(crowd, nullptr);
  // 10.5 s is one and a half times the 7 s cheer, so a cheer has ended before the next is due.
  EXPECT_FLOAT_EQ(crowd->m_ActionInterval, 10.5f) << "a 7 s cheer over the 5 s set";
  // The race is watched through the race camera; the level's own camera is
  // put in its place once the race runs, so the test can carry it about.
  RunToStart(CurrentRaceMode());
  auto* camera = dynamic_cast<IBaseCamera*>(Module()->GetFreeCamera());
  ASSERT_NE(camera, nullptr);
  Module()->SetViewCamera(camera);
  // About 173 from the crowd, well inside its 5000; the 20000 used further down is well outside.
  camera->SetPosition(vec3(100.0f, 100.0f, 100.0f));
  Seconds(2.1);
  EXPECT_TRUE(crowd->IsAnimPlaying());

  camera->SetPosition(vec3(20000.0f, 100.0f, 0.0f));
  Seconds(2.1);
  EXPECT_TRUE(crowd->IsFar());
  EXPECT_FALSE(crowd->IsAnimPlaying());
  // 20 s is longer than the 10.5 s interval, so a cheer would have come due in this time if
  // distance did not hold it back.
  Seconds(20.0);
  EXPECT_FALSE(crowd->IsAnimPlaying()) << "far away no cheer starts either";

  camera->SetPosition(vec3(100.0f, 100.0f, 100.0f));
  // Back in range, the crowd must move again within about two seconds, without waiting out a whole
  // cheer interval.
  Seconds(2.05);
  EXPECT_FALSE(crowd->IsFar());
  EXPECT_TRUE(crowd->IsAnimPlaying());
}

TEST_F(DisplayModelsGameTest, ALabelStandsAtItsAnchorShiftedPerLetterAndOneWithoutStyleIgnoresItsSetters) {
  ASSERT_TRUE(Boot());
  auto* board = Find<LabelledModelObject>("Board");
  ASSERT_NE(board, nullptr);
  const IFXManager::SEffect* label = Label(board);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->parentId, board->GetID());
  EXPECT_EQ(label->text, L"GO");
  // The shift is the letter count times the offset along the text's direction: 2 x 10 along (-1,
  // 0, 0) takes the anchor at (0, 150, 0) to (-20, 150, 0).
  EXPECT_EQ(label->position, vec3(-20.0f, 150.0f, 0.0f)) << "two letters of 10 along (-1, 0, 0)";
  board->SetText("");
  EXPECT_EQ(Label(board)->position, vec3(0.0f, 150.0f, 0.0f)) << "an empty text stands at the anchor";
  board->SetTextDirection(vec3(0.0f, 0.0f, 1.0f));
  board->SetTextColor(1.0f, 0.0f, 0.0f, 0.5f);
  // The text's direction arrives in the effect as its up vector.
  EXPECT_EQ(Label(board)->up, vec3(0.0f, 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(Label(board)->colour[3], 0.5f);

  auto* blank = Find<LabelledModelObject>("Blank");
  ASSERT_NE(blank, nullptr);
  // Id 0 stands for no label. The setters must then leave the board's own fields alone too, not
  // just skip the effect.
  EXPECT_EQ(blank->GetTextEffect(), 0);
  // Copied into a string, because a pointer into m_DefaultText could follow the very change this
  // is meant to catch.
  const std::string before = blank->m_DefaultText.c_str();
  blank->SetText("changed");
  blank->SetTextColor(0.0f, 0.0f, 0.0f, 0.0f);
  blank->SetTextDirection(vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(blank->m_DefaultText.c_str(), before);
  EXPECT_EQ(blank->m_DefaultColor, vec4(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(blank->m_Direction, vec3(0.0f, 0.0f, 0.0f));

  // The arena gate finds the race's plain model class by name.
  EXPECT_EQ(FindGameClass("ModelObjectKelvo"), &ModelObjectKelvo::s_RTTI);
  EXPECT_NE(Find<ModelObjectKelvo>("Marker"), nullptr);
}

TEST_F(DisplayModelsGameTest, AStartedEmitterShowsOnlyWhileTheCameraIsNearAndAStoppedOneStaysOff) {
  ASSERT_TRUE(Boot());
  auto* smoke = Find<FXEmitterKelvo>("Smoke");
  ASSERT_NE(smoke, nullptr);
  IBaseCamera* camera = Module()->GetViewCamera(0);
  ASSERT_NE(camera, nullptr);
  // An effect that does not exist counts as not shown, so this also works before the first start.
  const auto shows = [&] {
    const IFXManager::SAttached* effect = engine::FXManager().FindAttached(smoke->GetEffectInstance());
    return effect && effect->enabled;
  };
  // 30000 away is beyond the emitter's 5000. It has not been started either, so for now nothing
  // may show for two reasons.
  camera->SetPosition(vec3(0.0f, 0.0f, 30000.0f));
  Seconds(3.0);
  EXPECT_FALSE(shows()) << "never started";
  // The trigger is disabled in the level text, and enabling it is what fires its start action.
  Find<Trigger>("LightSmoke")->Enable();
  Seconds(1.05);
  EXPECT_FALSE(shows()) << "started while the camera is far";
  // Running and showing are separate states: a started emitter keeps running while distance hides
  // its effect.
  EXPECT_TRUE(smoke->IsRunning());
  camera->SetPosition(vec3(0.0f, 0.0f, 1000.0f));
  Seconds(1.05);
  EXPECT_TRUE(shows()) << "within a second of the camera coming near";

  // The camera stays at 1000, within range, so the effect can only go dark because the emitter was
  // stopped.
  Find<Trigger>("DouseSmoke")->Enable();
  Seconds(3.0);
  EXPECT_FALSE(shows());
  EXPECT_FALSE(smoke->IsRunning());
}

TEST_F(DisplayModelsGameTest, EmittersMakeTheirKindOfEffectAndKeepOrRemakeItAsTheySay) {
  ASSERT_TRUE(Boot());
  IFXManager& fx = engine::FXManager();
  // This emitter asks for a sequence and a flare at once; the effect's file name is the prefix
  // with the ending of the kind that wins.
  auto* both = Find<FXEmitter>("Both");
  both->Start();
  ASSERT_NE(fx.FindAttached(both->GetEffectInstance()), nullptr);
  EXPECT_NE(fx.FindAttached(both->GetEffectInstance())->sequenceId, 0) << "the sequence wins over the flare";
  EXPECT_EQ(fx.FindTemplate(fx.FindAttached(both->GetEffectInstance())->sequenceId)->path, "Spark_sequence.fx");

  // Once is not continuous and Gone deletes its effect on stop, so both get a new instance at the
  // next start. Keep takes up the one it had.
  const struct Case {
    const char* name;
    bool sameAfterRestart;
  } cases[] = {{"Once", false}, {"Keep", true}, {"Gone", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* emitter = Find<FXEmitter>(c.name);
    emitter->Start();
    // The first id is kept to tell the two outcomes apart after the restart: the same instance
    // again, or a new one with the old one no longer found.
    const int first = emitter->GetEffectInstance();
    ASSERT_NE(fx.FindAttached(first), nullptr);
    EXPECT_TRUE(fx.FindAttached(first)->enabled);
    emitter->Stop();
    emitter->Start();
    EXPECT_EQ(emitter->GetEffectInstance() == first, c.sameAfterRestart);
    EXPECT_EQ(fx.FindAttached(first) != nullptr, c.sameAfterRestart) << "an instance not kept is gone";
    EXPECT_TRUE(fx.FindAttached(emitter->GetEffectInstance())->enabled);
  }
  // For this emitter the stop itself drops the instance and sets the id back to 0, without waiting
  // for another start.
  Find<FXEmitter>("Gone")->Stop();
  EXPECT_EQ(Find<FXEmitter>("Gone")->GetEffectInstance(), 0);
}

TEST_F(DisplayModelsGameTest, TickingAnEmittersTestBoxInTheEditorStartsItsEffectAndUntickingDeletesIt) {
  ASSERT_TRUE(Boot());
  IFXManager& fx = engine::FXManager();
  auto* once = Find<FXEmitter>("Once");
  ASSERT_EQ(once->GetEffectInstance(), 0);
  engine::EditorAttributesChanged(once);
  EXPECT_EQ(once->GetEffectInstance(), 0) << "outside the editor the box is not looked at";
  // This flag is static and would stay on for later tests, so it is switched back below. The
  // checks in between are EXPECTs: a failed ASSERT would leave the test before that happens.
  IGame::SetGameInEditor(true);
  engine::EditorAttributesChanged(once);
  EXPECT_EQ(once->GetEffectInstance(), 0) << "an edit that leaves the box alone changes nothing";
  once->bTest = true;
  engine::EditorAttributesChanged(once);
  const int shown = once->GetEffectInstance();
  const auto* effect = fx.FindAttached(shown);
  EXPECT_TRUE(effect && effect->enabled);
  once->bTest = false;
  // The unticking has to be announced while the editor flag is still on, since outside the editor
  // the box is ignored.
  engine::EditorAttributesChanged(once);
  IGame::SetGameInEditor(false);
  EXPECT_EQ(fx.FindAttached(shown), nullptr);
}

TEST_F(DisplayModelsGameTest, ALabelsTextComesBackFromASaveInAFreshLevel) {
  ASSERT_TRUE(Boot());
  auto* board = Find<LabelledModelObject>("Board");
  ASSERT_NE(board, nullptr);
  // The offset is set before the text, so SetText places the label with it. Both values differ
  // from the level text's 10 and GO, so finding them later proves that they came from the save.
  board->m_PerLetterOffset = 5.0f;
  board->SetText("FINISH");
  // Started so that it is running when the game is saved; it must nevertheless be idle after the
  // load.
  Find<FXEmitter>("Once")->Start();
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // The id is read while the level still exists. Setting it as the next one lets the freshly
  // loaded level begin its ids where the saved level did.
  const int firstId = Module()->GetID();
  engine::UnloadLevel(Module());
  engine::ObjectManager().SetNextIDValue(firstId);
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Oval/Oval.exp"));
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = dynamic_cast<LabelledModelObject*>(fresh->GetObjectByName("Board"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->m_DefaultText.c_str(), "FINISH");
  EXPECT_FLOAT_EQ(loaded->m_PerLetterOffset, 5.0f);
  const IFXManager::SEffect* label = Label(loaded);
  ASSERT_NE(label, nullptr) << "made again after the load";
  EXPECT_EQ(label->text, L"FINISH");
  // FINISH has six letters: 6 x 5 along (-1, 0, 0) gives -30.
  EXPECT_EQ(label->position, vec3(-30.0f, 150.0f, 0.0f));
  auto* keep = dynamic_cast<FXEmitter*>(fresh->GetObjectByName("Keep"));
  auto* once = dynamic_cast<FXEmitter*>(fresh->GetObjectByName("Once"));
  ASSERT_TRUE(keep && once);
  EXPECT_TRUE(keep->IsRunning()) << "a running effect goes on after the load";
  ASSERT_NE(engine::FXManager().FindAttached(keep->GetEffectInstance()), nullptr);
  EXPECT_TRUE(engine::FXManager().FindAttached(keep->GetEffectInstance())->enabled);
  EXPECT_FALSE(once->IsRunning()) << "one remade at each start waits for the next";
  engine::UnloadLevel(fresh);
}

// What the track's objects load reaches the level's precache: the boards'
// text style, each effect's files by its kind, the Oval's falling trees and
// its volcano, and a fire ring's sound and flames.
TEST_F(DisplayModelsGameTest, TheTrackObjectsFilesReachTheLevelsPrecache) {
  // The ring is appended before the boot, because the level text is read there. Its base name
  // Blaze must come out as a particle and an emitter file.
  ownDataFiles[0].second += "object(\"FireRing\", \"Ring\") {\n  text(\"m_FireBase\", \"Blaze\")\n}\n";
  ASSERT_TRUE(Boot());
  std::vector<std::string> resources;
  Module()->GetResourcesUsed(resources);
  // Missing.fx is in the list although no such file was added: an object names what it asks for,
  // whether or not it is there.
  for (const char* name : {"TestWriter.fx", "Missing.fx", "Spark_sequence.fx", "Smoke_emiter.fx", "Smoke_particle.fx",
                           "oval_pine_anim.msh;skins=default", "oval_pine_anim.anm", "oval_birch_anim.anm",
                           "oval_rock.msh", "INTDynamiteExplosion_sequence.fx", "Fire_particle.fx", "Fire_emiter.fx",
                           "firering.wav", "Blaze_particle.fx", "Blaze_emiter.fx"}) {
    EXPECT_NE(std::find(resources.begin(), resources.end(), name), resources.end()) << name;
  }
  // The Both emitter has its flare flag set as well, so this shows that the flag adds no file once
  // the sequence has won.
  EXPECT_EQ(std::find(resources.begin(), resources.end(), "Spark_flare.fx"), resources.end())
      << "a sequence effect loads no flare";
}

// The parachute's mesh and sounds reach the level's precache; its rider and
// flight come back from a save into a freshly loaded level.
TEST_F(DisplayModelsGameTest, AParachuteListsItsResourcesAndKeepsItsRiderAcrossASave) {
  ASSERT_TRUE(Boot());
  std::vector<std::string> resources;
  Module()->GetResourcesUsed(resources);
  for (const char* name : {"parachute_war.MSH;skins=default", "Parachute_Open.wav", "Parachute_Flying.wav"}) {
    EXPECT_NE(std::find(resources.begin(), resources.end(), name), resources.end()) << name;
  }
  auto* canopy = Find<Parachute>("Canopy");
  auto* rider = Find<RaceCarDriver>("Jumper");
  ASSERT_TRUE(canopy && rider);
  // The fields are written directly and saved without a frame in between, so no update can alter
  // them first.
  canopy->m_Driver = rider;
  canopy->m_State = 2;
  canopy->m_Value = 1.5f;
  // The name is copied out because the rider goes with the old level. The loaded parachute can
  // only be compared by name, as its rider is a different object.
  const std::string riderName = rider->GetName();
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
  const int firstId = Module()->GetID();
  engine::UnloadLevel(Module());
  engine::ObjectManager().SetNextIDValue(firstId);
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Oval/Oval.exp"));
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  // Taken from the fresh level; canopy and rider point into the unloaded one and must not be used
  // from here on.
  auto* loaded = dynamic_cast<Parachute*>(fresh->GetObjectByName("Canopy"));
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->m_Driver, nullptr) << "the rider is found again in the loaded level";
  EXPECT_EQ(loaded->m_Driver->GetName(), riderName);
  EXPECT_EQ(loaded->m_State, 2);
  EXPECT_FLOAT_EQ(loaded->m_Value, 1.5f);
  // The test loaded this level itself, so it also unloads it.
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace ai_test
