// The scripted explosion on the bundled Oval, from its level file: a
// trigger's instant list blows up a marker with its effects and a sound of
// the explosion folder, after a warning sound when it has one, and starts
// the radius blast through the damager class it names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Instants/ExplosionInstant.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

// The damager itself belongs to the effects subsystem; the double keeps
// what each blast was started with.
struct BlastCall {
  // Both object pointers are kept for identity checks and are not owned.
  GameObject* source;
  // Radius comes before damage here, while Explode takes damage first; code that fills the struct
  // by position has to swap them.
  float radius, damage, ratio;
  vec3 position;
  float first, second;
  int type;
  IGSObject* instigator;
  bool flag;
};
// A static inside the function is built on first use and then shared by all tests in the process,
// which is why SetUp empties it.
std::vector<BlastCall>& Blasts() {
  static std::vector<BlastCall> calls;
  return calls;
}

// Needs both bases: GameObject so that it can stand as an engine object with a descriptor, and
// IActorBlast because that is the interface the blast is started through.
class BlastDouble : public GameObject, public IActorBlast {
 public:
  static CRTTIGameScript<BlastDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Explode(GameObject* source, float damage, float radius, float ratio, const vec3& position, float first,
               float second, int type, IGSObject* instigator, bool flag) override {
    // The braces fill BlastCall by position, so this order must follow its fields, not the
    // parameter list. No damage is done; the arguments are just recorded.
    Blasts().push_back({source, radius, damage, ratio, position, first, second, type, instigator, flag});
  }
};
CRTTIGameScript<BlastDouble> BlastDouble::s_RTTI("ExplosionInstantBlastDouble", 0x2FC62, &NoRTTIFields,
                                                 &GameObject::s_RTTI);

// "Boom" sets neither sequence, sound, damage nor range, so the tests see the class defaults
// through it, and its effect list mixes a semicolon with a comma and space to exercise the
// splitting. "Warned" empties those defaults to leave the warning sound alone, and stands twice in
// its action list. "Harmless", "Pointless" and "Unplaced" each lack one thing a blast needs.
constexpr const char* kExplosionScript = R"(
object("ModelObject", "Spot") {
  position([2000, 100, 3000])
}
object("InstantExplosion", "Boom") {
  ref("m_Marker", "Spot")
  text("m_FXNamesList", "fire;smoke, sparks")
}
object("InstantExplosion", "Warned") {
  ref("m_Marker", "Spot")
  text("m_BeforeExplosionSndLst", "beep.wav")
  text("m_FXNamesListSeq", "")
  text("m_Sound", "")
  text("m_SoundFolder", "")
}
object("InstantExplosion", "Harmless") {
  ref("m_Marker", "Spot")
  float("m_BlastDamage", 0)
}
object("InstantExplosion", "Pointless") {
  ref("m_Marker", "Spot")
  float("m_BlastRange", -5)
}
object("InstantExplosion", "Unplaced")
object("act_InstantActions", "BlowUp") {
  ref("aInstantActions", "Boom")
}
object("Trigger", "Script") {
  ref("aActions", "BlowUp")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("act_InstantActions", "BlowUpWarned") {
  ref("aInstantActions", "Warned")
  ref("aInstantActions", "Warned")
}
object("Trigger", "WarnedScript") {
  ref("aActions", "BlowUpWarned")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class ExplosionInstantGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kExplosionScript});
    // Every effect name needs a pair of files, so "fire" asks for fire_emiter.fx and
    // fire_particle.fx, in that spelling. The sequence file is the one "Boom" gets by default.
    for (const char* file : {"fire_emiter.fx", "fire_particle.fx", "smoke_emiter.fx", "smoke_particle.fx",
                             "sparks_emiter.fx", "sparks_particle.fx", "cannon_explosion_sequence.fx"}) {
      ownDataFiles.push_back({std::string("Data/Fx/") + file, "effect"});
    }
    // Exactly two variants: the test on repeated sounds relies on there being one alternative to
    // the last sound played.
    for (const char* file : {"New_Explos_00.wav", "New_Explos_01.wav"}) {
      ownDataFiles.push_back({std::string("Data/Sounds/explosion/") + file, "RIFF"});
    }
    // Maps the damager's class name to the double, so an explosion that asks for that class by
    // name reaches Explode above and its arguments land in Blasts().
    names.names["ExplosionDamagerBlast"] = &BlastDouble::s_RTTI;
    Blasts().clear();
    ASSERT_NE(BootOval(1, 1), nullptr);
  }
  template <typename T>
  static T* Find(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  // Two frames are enough for the enabled trigger to run its list, yet short enough that the
  // half-second warning sound of "Warned" is still playing afterwards.
  void RunScript(const char* trigger) {
    auto* script = Find<Trigger>(trigger);
    ASSERT_NE(script, nullptr);
    script->Enable();
    Frames(2);
  }
  static std::vector<std::string> PlayedSounds(const std::string& part) {
    std::vector<std::string> played;
    for (const std::string& line : engine::Sound().GetLog()) {
      // Matches any part of a log line, so "New_Explos_0" counts both variants, 00 and 01,
      // whatever else the line contains.
      if (line.find(part) != std::string::npos) played.push_back(line);
    }
    return played;
  }
  // Reads the marker's position at the time of the call, so after a move it gives the new place.
  static vec3 Spot() { return Find<ControlObject>("Spot")->GetWorldPosition(); }
};

TEST_F(ExplosionInstantGameTest, ItsListsSplitIntoEffectsWhoseFilesAreLoadedAndListedForPrecaching) {
  auto* boom = Find<InstantExplosion>("Boom");
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(boom->GetEffectNames(), (std::vector<std::string>{"fire", "smoke", "sparks"}));
  // The handle lists run parallel to the effect names, one emitter and one particle handle for
  // each; zero would mean that the file was not loaded.
  ASSERT_EQ(boom->GetEmitterHandles().size(), 3u);
  ASSERT_EQ(boom->GetParticleHandles().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(boom->GetEmitterHandles()[i], 0) << i;
    EXPECT_NE(boom->GetParticleHandles()[i], 0) << i;
  }
  // The script gives "Boom" no sequence, so this single handle comes from the default value of the
  // field.
  ASSERT_EQ(boom->GetSequenceHandles().size(), 1u);
  EXPECT_NE(boom->GetSequenceHandles()[0], 0);

  qrv::vector<qrv::string> resources;
  boom->GetResourcesUsed(resources);
  std::vector<std::string> listed;
  for (const qrv::string& resource : resources) listed.emplace_back(resource.c_str());
  // Three effects with two files each, one sequence and two sound variants: 3 * 2 + 1 + 2 = 9. The
  // order is fixed too, with emitter before particle for each effect, then the sequence, then the
  // sounds at indexes 7 and 8.
  ASSERT_EQ(listed.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 7),
            (std::vector<std::string>{"fire_emiter.fx", "fire_particle.fx", "smoke_emiter.fx", "smoke_particle.fx",
                                      "sparks_emiter.fx", "sparks_particle.fx", "cannon_explosion_sequence.fx"}));
  EXPECT_NE(listed[7].find("New_Explos_00.wav"), std::string::npos);
  EXPECT_NE(listed[8].find("New_Explos_01.wav"), std::string::npos);

  auto* warned = Find<InstantExplosion>("Warned");
  qrv::vector<qrv::string> warnedResources;
  warned->GetResourcesUsed(warnedResources);
  ASSERT_EQ(warnedResources.size(), 1u) << "empty lists give no names, an empty sound set no files";
  EXPECT_EQ(std::string(warnedResources[0].c_str()), "beep.wav");
}

TEST_F(ExplosionInstantGameTest, TheScriptBlowsUpTheMarkerWithEffectsASoundVariantAndTheServersBlast) {
  auto* boom = Find<InstantExplosion>("Boom");
  ASSERT_NE(boom, nullptr);
  IFXManager& fx = engine::FXManager();
  // One sequence handle is enough for the count below, since the list was shown to hold a single
  // entry.
  const int sequence = boom->GetSequenceHandles()[0];
  RunScript("Script");

  EXPECT_EQ(fx.CountInstancesOf(sequence), 1);
  int placed = 0;
  for (size_t i = 0; i < 3; ++i) {
    const int emitter = boom->GetEmitterHandles()[i];
    // The effects are found by trying handles, as the test is not told which ones the explosion
    // received. Those without an attached effect or with another emitter are skipped.
    for (int handle = 1; handle < 10000; ++handle) {
      const IFXManager::SAttached* effect = fx.FindAttached(handle);
      if (!effect || effect->emitterId != emitter || emitter == 0) continue;
      ++placed;
      EXPECT_EQ(effect->position, Spot());
      EXPECT_EQ(effect->direction, vec3(0, 1, 0));
    }
  }
  // Without this count the position and direction checks in the loop would pass even if no effect
  // had been placed.
  EXPECT_EQ(placed, 3);
  EXPECT_EQ(PlayedSounds("New_Explos_0").size(), 1u);

  ASSERT_EQ(Blasts().size(), 1u);
  const BlastCall& blast = Blasts()[0];
  // The source is the instant itself, not the marker; the marker only supplies the position.
  EXPECT_EQ(blast.source, boom);
  // The script sets none of these numbers for "Boom", so a changed default in the class shows up
  // here.
  EXPECT_EQ(blast.radius, 700.0f);
  EXPECT_EQ(blast.damage, 500.0f);
  EXPECT_EQ(blast.ratio, 1.0f);
  EXPECT_EQ(blast.position, Spot());
  EXPECT_EQ(blast.first, 45.0f);
  EXPECT_EQ(blast.second, 25.0f);
  EXPECT_EQ(blast.type, 3);
  EXPECT_EQ(blast.instigator, nullptr);
  EXPECT_FALSE(blast.flag);
}

TEST_F(ExplosionInstantGameTest, AWarningSoundDelaysEachBlastByItsLengthToWhereTheMarkerThenIs) {
  // Set before the script runs, because the delay of the blast is taken from this length.
  engine::Sound().SetSoundLength("beep.wav", 0.5);
  RunScript("WarnedScript");
  EXPECT_EQ(PlayedSounds("beep.wav").size(), 2u);
  EXPECT_TRUE(Blasts().empty());
  auto* spot = Find<ControlObject>("Spot");
  // The marker is moved while both blasts are pending. Had the position been taken when the sound
  // started, the blasts would come at x 2000 instead of 2500.
  spot->SetWorldPosition(vec3(2500, 100, 3000));
  // The two waits lie on either side of the half second: after 0.3 nothing may have happened,
  // after 0.6 both blasts must have.
  Seconds(0.3);
  EXPECT_TRUE(Blasts().empty());
  Seconds(0.3);
  ASSERT_EQ(Blasts().size(), 2u) << "each run schedules its own blast";
  for (const BlastCall& blast : Blasts()) EXPECT_EQ(blast.position, vec3(2500, 100, 3000));
}

TEST_F(ExplosionInstantGameTest, ItsSoundVariantsNeverComeTwiceInARow) {
  auto* boom = Find<InstantExplosion>("Boom");
  // Drops whatever was logged during the boot, so the eight entries below come from the eight
  // runs.
  engine::Sound().ClearLog();
  for (int i = 0; i < 8; ++i) boom->Execute();
  const std::vector<std::string> played = PlayedSounds("New_Explos_0");
  ASSERT_EQ(played.size(), 8u);
  for (size_t i = 1; i < played.size(); ++i) {
    // With two variants, not repeating means strict alternation, so it is enough to ask of
    // neighbouring entries whether each is the 00 file and expect different answers.
    const bool first = played[i].find("_00.wav") != std::string::npos;
    const bool before = played[i - 1].find("_00.wav") != std::string::npos;
    EXPECT_NE(first, before) << played[i];
  }
}

TEST_F(ExplosionInstantGameTest, NoDamagerWithoutDamageOrRangeOrOnAClientAndNothingWithoutAMarker) {
  // A blast without damage or range still makes its sound, and so does one on a client; without a
  // marker even the sound is missing.
  const struct {
    const char* name;
    bool client;
    size_t sounds;
  } cases[] = {{"Harmless", false, 1}, {"Pointless", false, 1}, {"Boom", true, 1}, {"Unplaced", false, 0}};
  // Declared outside the loop so that it outlives the transports made from it.
  CInProcessNetwork network;
  for (const auto& c : cases) {
    auto* explosion = Find<InstantExplosion>(c.name);
    ASSERT_NE(explosion, nullptr) << c.name;
    engine::Sound().ClearLog();
    std::unique_ptr<CInProcessTransport> server, client;
    if (c.client) {
      // The server has to listen under the name before the client can connect to it.
      server = network.Listen("explosion");
      client = network.Connect("explosion");
      ASSERT_TRUE(engine::Network().StartClient(client.get()));
    }
    explosion->Execute();
    // Ends the client session before the transport it was given is destroyed at the end of this
    // pass, and lets the next case, "Unplaced", run without being a client.
    if (c.client) engine::Network().Stop();
    EXPECT_EQ(PlayedSounds("New_Explos_0").size(), c.sounds) << c.name;
    // Blasts() is not emptied between the cases, so a blast from an earlier one would make the
    // later checks fail as well.
    EXPECT_TRUE(Blasts().empty()) << c.name;
  }
}

TEST_F(ExplosionInstantGameTest, TheEditorsExplosionLoadsNoEffectAndALoadedGameLoadsThemAnew) {
  CTools& tools = engine::Tools();
  // Marks where the log stands now; the checks below look at what is added from here on, not at
  // the loads made during the boot.
  const size_t effectCalls = tools.GetEffectLog().size();
  engine::FXManager().ClearTemplateRequests();
  auto* editorOnly =
      dynamic_cast<InstantExplosion*>(Module()->CreateObjectUncreated(&InstantExplosion::s_RTTI, "EditorOnly"));
  ASSERT_NE(editorOnly, nullptr);
  // Filled in before OnCreateEditor, which splits the list into names. The object was made without
  // its creation step, so the test calls that itself.
  editorOnly->m_FXNamesList = "fire";
  editorOnly->OnCreateEditor();
  EXPECT_EQ(editorOnly->GetEffectNames(), (std::vector<std::string>{"fire"}));
  EXPECT_TRUE(editorOnly->GetEmitterHandles().empty());
  // The names are there but no file was touched: neither the tools' effect log nor the manager's
  // template requests have grown.
  EXPECT_EQ(tools.GetEffectLog().size(), effectCalls);
  EXPECT_TRUE(engine::FXManager().GetTemplateRequests().empty());

  auto* boom = Find<InstantExplosion>("Boom");
  // A copy, not a reference, since PostLoad fills the object's own list again.
  const std::vector<int> before = boom->GetEmitterHandles();
  boom->PostLoad();
  // Still three names and three handles, not six: loading replaces what the object held instead of
  // adding to it.
  EXPECT_EQ(boom->GetEffectNames().size(), 3u);
  EXPECT_EQ(boom->GetEmitterHandles().size(), 3u);
  EXPECT_NE(boom->GetEmitterHandles()[0], 0);
  EXPECT_NE(boom->GetParticleHandles()[2], 0);
  // The level's definitions manager holds the files: the loaded explosion
  // takes its handles from it again, and lets go of none itself (the
  // manager does, when the level ends).
  FXDefsManager* defs = FindFXDefsManager(boom);
  ASSERT_NE(defs, nullptr);
  for (size_t i = 0; i < boom->GetEffectNames().size(); ++i) {
    const std::string& name = boom->GetEffectNames()[i];
    // Asking the manager for the same file again yields the handle it already has, so equality
    // shows that the explosion took its handles from there.
    EXPECT_EQ(boom->GetEmitterHandles()[i], defs->LoadEmitterDef(GetEmiterFxName(name))) << name;
    EXPECT_EQ(boom->GetParticleHandles()[i], defs->LoadParticleDef(GetParticleFxName(name))) << name;
  }
  EXPECT_EQ(boom->GetEmitterHandles(), before) << "the same definitions, not loaded twice";
  int releases = 0;
  // Adds one for each entry since the mark that is not a load, that is, for each release.
  for (size_t i = effectCalls; i < tools.GetEffectLog().size(); ++i) releases += tools.GetEffectLog()[i].load ? 0 : 1;
  EXPECT_EQ(releases, 0) << "a definition the manager holds is not handed back by its user";
}

}  // namespace
}  // namespace ai_test
