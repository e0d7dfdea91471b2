// Fire rings on a booted race level with the real quad: the flames follow the
// mesh's markers, the sound and the fire switch on by the horizontal distance
// to the player's quad, and the rings go out for good once switched off.
#include <gtest/gtest.h>

#include <string>

#include "foundation/RuntimeRand.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/base_camera.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_manager.h"
#include "race/Track/Props/FireRing.h"
#include "tests/race/Modules/LevelModuleFixture.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

const vec3 kRingSpot(30000.0f, 400.0f, 30000.0f);

// A test boots its level text first, then calls StartWithCamera(), and only then PlayerAt() or
// LookFrom(): both go through camera, which stays null until StartWithCamera() has filled it.
class FireRingGameTest : public QuadHarness {
 protected:
  // The extra text is pasted unchanged inside the object's braces, so it has to be whole attribute
  // lines, each with its own newline. Rings built here share one position, so in a level with two
  // of them a single placing of the quad gives both the same distance.
  static std::string Ring(const char* name, const char* mesh, const std::string& extra = "") {
    return std::string("object(\"FireRing\", \"") + name + "\") {\n  text(\"m_sMeshName\", \"" + mesh +
           "\")\n  position([30000, 400, 30000])\n" + extra + "}\n";
  }
  // Gives null both for a name the level lacks and for an object of that name that is not a fire
  // ring. It searches the current module, so a pointer found before a level is swapped has to be
  // looked up again.
  FireRing* Find(const char* name) const {
    for (IGSObject* object : Module()->GetObjects()) {
      if (std::string(object->GetName()) == name) return dynamic_cast<FireRing*>(object);
    }
    return nullptr;
  }
  // The player's quad set down at the offset from the ring, facing it, then
  // the ring's distance check, so the distance is exactly the one asked.
  void PlayerAt(FireRing* ring, const vec3& offset) {
    // The height is dropped so the quad stays level even when set down above the ring: an offset
    // of (0, 5000, 10000) gives the facing (0, 0, -1). The offset needs some x or z, or there is
    // nothing to normalize.
    vec3 facing(-offset.x, 0.0f, -offset.z);
    facing.Normalize();
    const vec3 at = ring->GetWorldPosition() + offset;
    Player(mode)->FromUpForwardPos(vec3(0, 1, 0), facing, at);
    // The camera goes 400 behind the quad and 150 above it, looking the same way, which brings the
    // ring into view. Out of view a burning ring makes no flames, and the flame counts would stay
    // at zero.
    LookFrom(at - facing * 400.0f + vec3(0, 150, 0), facing);
    ring->UpdateFromDistance();
  }
  // The race camera looks along the direction from the point (its forward
  // points the other way, back at it).
  void LookFrom(const vec3& point, const vec3& direction) {
    camera->FromForwardUpPos(direction * -1.0f, vec3(0, 1, 0), point);
  }
  // The race under way, the level's main camera (the one the player's
  // vehicle shows) held by the test.
  void StartWithCamera() {
    RunToStart(mode);
    camera = dynamic_cast<IBaseCamera*>(Module()->GetMainCamera());
    ASSERT_NE(camera, nullptr);
  }
  // A handle of zero or less means the ring holds no sound, so it counts as silent without asking
  // the sound layer.
  static bool Playing(int handle) { return handle > 0 && engine::Sound().IsPlaying(handle); }
  // Flames are counted by the ring's ID, which keeps two rings standing on the same spot apart.
  static int LiveFlames(const FireRing* ring) { return engine::FXManager().CountAttachedTo(ring->GetID()); }
  IBaseCamera* camera = nullptr;
};

TEST_F(FireRingGameTest, FlamesSitOnTheMarkersInNumberOrderAndAMeshWithoutMarkersStillSounds) {
  ASSERT_NE(BootQuad(Ring("Ring", "firering.msh", "  bool(\"m_FixedEmiters\", 1)\n") +
                     Ring("Plain", "ringplain.msh")),
            nullptr);
  FireRing* ring = Find("Ring");
  FireRing* plain = Find("Plain");
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(plain, nullptr);
  // The order matters as much as the positions: flame i is later looked up through effect instance
  // i and compared with marker i.
  const std::vector<vec3> expected = {vec3(0, 300, 0), vec3(300, 0, 0), vec3(-300, 0, 0), vec3(0, -300, 0)};
  ASSERT_EQ(ring->GetEmitterPositions().size(), expected.size()) << "fire_04 is missing and skipped";
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ring->GetEmitterPositions()[i], expected[i]) << "marker " << i;
  }
  EXPECT_TRUE(plain->GetEmitterPositions().empty());

  StartWithCamera();
  PlayerAt(ring, vec3(0, 0, 3000));
  // PlayerAt() ran the check of the first ring only. The plain ring stands on the same spot, so
  // its own check now sees the same distance of 3000.
  plain->UpdateFromDistance();
  Frames(6);

  ASSERT_TRUE(ring->m_Burning);
  ASSERT_EQ(LiveFlames(ring), 4);
  // Fixed flames are put back on their markers every third frame, never elsewhere.
  for (size_t i = 0; i < expected.size(); ++i) {
    const IFXManager::SAttached* flame = engine::FXManager().FindAttached(ring->GetEffectInstances()[i]);
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->position, expected[i]);
    EXPECT_TRUE(flame->enabled);
  }
  EXPECT_TRUE(plain->m_Burning);
  EXPECT_EQ(LiveFlames(plain), 0) << "nothing to burn on";
  EXPECT_TRUE(Playing(plain->GetFireSound())) << "the fire still sounds";
}

// Both limits are inclusive and independent: the sound reaches to 10000 and the fire to 20000, so
// between them a ring burns silently.
TEST_F(FireRingGameTest, SoundAndFireStartAtExactlyTheirDistancesMeasuredAcrossTheGround) {
  ASSERT_NE(BootQuad(Ring("Ring", "firering.msh")), nullptr);
  FireRing* ring = Find("Ring");
  ASSERT_NE(ring, nullptr);
  StartWithCamera();
  struct Case {
    vec3 offset;
    bool sound;
    bool burning;
  };
  // The second case tells ground distance from true distance: (0, 5000, 10000) is about 11180 away
  // in a straight line, which would be silent, but 10000 across the ground, which sounds. The
  // slanted offsets do the same for x and z together: 6000 and 8000 make 10000, 12000 and 16000
  // make 20000.
  const Case cases[] = {
      {vec3(10000, 0, 0), true, true},    {vec3(0, 5000, 10000), true, true},  // height does not count
      {vec3(10001, 0, 0), false, true},   {vec3(6000, 0, 8000), true, true},    // 10000 across
      {vec3(20000, 0, 0), false, true},   {vec3(12000, 0, 16000), false, true}, // 20000 across
      {vec3(20001, 0, 0), false, false},  {vec3(0, 0, -25000), false, false},
  };
  // One ring goes through all the cases in turn, so the table also covers the sound stopping at
  // 10001, starting again at 10000 across, and the fire going out at 20001.
  for (const Case& c : cases) {
    PlayerAt(ring, c.offset);
    EXPECT_EQ(Playing(ring->GetFireSound()), c.sound) << c.offset.x << ", " << c.offset.z;
    EXPECT_EQ(ring->m_Burning, c.burning) << c.offset.x << ", " << c.offset.z;
    // The sound and m_Burning change within the check itself, but the flames follow in the ring's
    // frame update, which needs up to three frames.
    Frames(3);
    EXPECT_EQ(LiveFlames(ring) > 0, c.burning) << "a distant ring holds no flames";
  }
}

TEST_F(FireRingGameTest, TheRingsOwnCheckRunsEverySecondAndLooseFlamesStayOnTheirCircles) {
  ASSERT_NE(BootQuad(Ring("Ring", "firering.msh")), nullptr);
  FireRing* ring = Find("Ring");
  ASSERT_NE(ring, nullptr);
  StartWithCamera();
  // The quad is 5000 away across the ground, inside both limits. PlayerAt() is not used here
  // because it would run the distance check itself, and this test has to see the ring do so
  // unaided.
  const vec3 at = ring->GetWorldPosition() + vec3(0, -200, 5000);
  Player(mode)->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, -1), at);
  LookFrom(at + vec3(0, 150, 400), vec3(0, 0, -1));
  // Seventy frames are a little more than one second at sixty a second, so a check that runs every
  // second falls inside the loop at least once.
  for (int i = 0; i < 70 && !ring->m_Burning; ++i) Frames(1);
  ASSERT_TRUE(ring->m_Burning) << "the scheduled check found the quad";
  EXPECT_TRUE(Playing(ring->GetFireSound()));
  Frames(3);
  ASSERT_EQ(LiveFlames(ring), 4);
  for (size_t i = 0; i < 4; ++i) {
    const IFXManager::SAttached* flame = engine::FXManager().FindAttached(ring->GetEffectInstances()[i]);
    ASSERT_NE(flame, nullptr);
    const vec3 marker = ring->GetEmitterPositions()[i];
    // Without m_FixedEmiters a flame may be turned about the z axis. The marker (300, 0, 0) may
    // then give any point with x and y on the circle of radius 300, so the length is compared with
    // a small tolerance, while z is untouched by the turn and has to match exactly.
    EXPECT_NEAR(flame->position.Length(), marker.Length(), 0.1f) << "a turn about the ring's axis";
    EXPECT_EQ(flame->position.z, marker.z);
  }
}

TEST_F(FireRingGameTest, AFilledRingWithAZeroMaskPutsFlamesOnTheBoxCornerBesidesFrozenAxes) {
  // The level text has to declare vec3 before the ring uses it for its two masks.
  ASSERT_NE(BootQuad("!vec3(s, v3)\n" +
                     Ring("Ring", "firering.msh",
                          "  bool(\"m_FillVolume\", 1)\n  vec3(\"m_FillMask\", [0, 0, 0])\n"
                          "  vec3(\"m_FreezeMask\", [1, 0, 0])\n")),
            nullptr);
  FireRing* ring = Find("Ring");
  ASSERT_NE(ring, nullptr);
  StartWithCamera();
  PlayerAt(ring, vec3(0, 0, 3000));
  Frames(3);
  ASSERT_EQ(LiveFlames(ring), 4);
  for (size_t i = 0; i < 4; ++i) {
    const IFXManager::SAttached* flame = engine::FXManager().FindAttached(ring->GetEffectInstances()[i]);
    ASSERT_NE(flame, nullptr);
    // A zero fill mask leaves no spread, so each flame falls on the minimum of the box, and the
    // freeze mask then keeps the marker's own x. The marker (300, 0, 0) gives a flame at (300,
    // -300, 0), and (0, 300, 0) gives one at (0, -300, 0).
    EXPECT_EQ(flame->position, vec3(ring->GetEmitterPositions()[i].x, -300, 0)) << "x frozen, y and z at the minimum";
  }
}

TEST_F(FireRingGameTest, FlamesOutOfTheCameraViewAreHiddenAndNoneAreMadeThere) {
  ASSERT_NE(BootQuad(Ring("Ring", "firering.msh")), nullptr);
  FireRing* ring = Find("Ring");
  ASSERT_NE(ring, nullptr);
  StartWithCamera();
  const vec3 at = ring->GetWorldPosition() + vec3(0, 0, 3000);
  Player(mode)->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
  // The ring lies towards negative z from this point, so looking along positive z puts it squarely
  // behind the camera.
  LookFrom(at, vec3(0, 0, 1));
  ring->UpdateFromDistance();
  Frames(3);
  // Burning depends on the distance alone; the view decides only whether flames are made and
  // shown.
  ASSERT_TRUE(ring->m_Burning);
  EXPECT_EQ(LiveFlames(ring), 0) << "burning, but behind the camera";
  LookFrom(at, vec3(0, 0, -1));
  Frames(3);
  ASSERT_EQ(LiveFlames(ring), 4);
  LookFrom(at, vec3(0, 0, 1));
  Frames(3);
  // Flames that already exist are disabled, not removed, when the view turns away, so the same
  // instances can still be found by their handles.
  for (int instance : ring->GetEffectInstances()) {
    const IFXManager::SAttached* flame = engine::FXManager().FindAttached(instance);
    ASSERT_NE(flame, nullptr) << "kept while out of view";
    EXPECT_FALSE(flame->enabled);
  }
}

TEST_F(FireRingGameTest, ASwitchedOffRingGoesSilentAndOutAtTheNextCheckWhateverTheDistance) {
  ASSERT_NE(BootQuad(Ring("Ring", "firering.msh")), nullptr);
  FireRing* ring = Find("Ring");
  ASSERT_NE(ring, nullptr);
  StartWithCamera();
  PlayerAt(ring, vec3(0, 0, 2000));
  Frames(3);
  ASSERT_TRUE(Playing(ring->GetFireSound()));
  ASSERT_GT(LiveFlames(ring), 0);
  // The handle is kept from before the switch-off because the ring may hold another one
  // afterwards; the test checks both.
  const int sound = ring->GetFireSound();
  ring->SwitchRingOff();
  // The flames and the mesh go at once, with no frame in between, while the sound waits for the
  // next distance check.
  EXPECT_EQ(LiveFlames(ring), 0);
  EXPECT_FALSE(ring->IsRenderingEnabled());
  // At 500 the ring is well inside both limits, so the check would light it again if the distance
  // still counted.
  PlayerAt(ring, vec3(0, 0, 500));
  EXPECT_FALSE(Playing(sound)) << "stopped at the first check";
  // More than a second of frames lets the ring's own scheduled check run as well, which must not
  // light it again either.
  Frames(70);
  EXPECT_FALSE(ring->m_Burning);
  EXPECT_FALSE(Playing(ring->GetFireSound()));
  EXPECT_EQ(LiveFlames(ring), 0);
}

TEST_F(FireRingGameTest, TheRaceStartPutsOutPowerPlayRingsForARiderWithoutThePowerPlaySkills) {
  // A career event: the skills are the profile's, and a new profile has none.
  source.race.tournamentEvent = true;
  ASSERT_NE(BootQuad(Ring("Power", "firering.msh", "  text(\"m_sSkinName\", \"Power_Play\")\n") +
                     Ring("Plain", "firering.msh")),
            nullptr);
  FireRing* power = Find("Power");
  FireRing* plain = Find("Plain");
  ASSERT_NE(power, nullptr);
  ASSERT_NE(plain, nullptr);
  StartWithCamera();
  // The race start alone has switched the ring off; no distance check has been made for it yet.
  EXPECT_FALSE(power->IsRingActive());
  EXPECT_FALSE(power->IsRenderingEnabled());
  EXPECT_TRUE(plain->IsRingActive());
  PlayerAt(power, vec3(0, 0, 2000));
  // The plain ring, on the same spot and without the skin name, shows that the other one's silence
  // comes from its skin and not from the distance.
  plain->UpdateFromDistance();
  Frames(70);
  EXPECT_FALSE(power->m_Burning);
  EXPECT_FALSE(Playing(power->GetFireSound()));
  EXPECT_EQ(LiveFlames(power), 0);
  EXPECT_TRUE(plain->m_Burning);
  EXPECT_TRUE(Playing(plain->GetFireSound()));
}

TEST_F(FireRingGameTest, TheLightScriptSetsTheLightAndAnUnknownTypeKeepsOmni) {
  struct Case {
    const char* script;
    int type;
    vec3 colour;
    float intensity;
    float scale;
  };
  // Type 4 is what a light has when the script names none or names an unknown one; "spot" gives 5.
  // The two arguments of lightcolor fill red and green, so (1.0, 0.5) becomes (1, 0.5, 0), and the
  // spelling in small letters still finds the command declared as LightColor.
  const Case cases[] = {
      {"LightType(\"spot\")\nLightIntensity(2.5)\nLightScale(3.0)\n", 5, vec3(), 2.5f, 3.0f},
      {"LightType(\"torch\")\nlightcolor(1.0, 0.5)\n", 4, vec3(1.0f, 0.5f, 0.0f), 1.0f, 1.0f},
      {"", 4, vec3(), 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Every case after the first needs a fixture of its own, since each boots a new level;
    // comparing addresses picks out the first, which SetUp() has already served.
    if (&c != cases) TearDown(), SetUp();
    WriteDataFile("Data/Lights/ring.scr", std::string("!LightType(s)\n!LightColor(f, f)\n!LightIntensity(f)\n!LightScale(f)\n") +
                                              c.script);
    ASSERT_NE(BootQuad("!ref(s, s)\nobject(\"LightObject\", \"Glow\") {\n  position([30000, 400, 30000])\n}\n" +
                       Ring("Ring", "firering.msh",
                            "  ref(\"m_LightObject\", \"Glow\")\n  text(\"m_LightScrName\", "
                            "\"Data/Lights/ring.scr\")\n")),
              nullptr);
    FireRing* ring = Find("Ring");
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->m_LightObject, nullptr);
    // The colour and the scale take a second to arrive, so reading them earlier would give values
    // on the way. Seventy frames cover that second.
    Frames(70);
    EXPECT_EQ(ring->m_LightObject->GetLightType(), c.type);
    EXPECT_EQ(ring->m_LightObject->GetColor(), c.colour) << "faded in over a second";
    EXPECT_EQ(ring->m_LightObject->GetIntensity(), c.intensity);
    const vec3 scale = ring->m_LightObject->GetLocalScale();
    EXPECT_NEAR(scale.x, c.scale, 1e-4f) << "grown over a second";
    EXPECT_NEAR(scale.y, c.scale, 1e-4f);
  }
}

TEST_F(FireRingGameTest, ABurningRingComesBackBurningInAFreshLevel) {
  ASSERT_NE(BootQuad(Ring("Ring", "firering.msh", "  text(\"m_FireBase\", \"Blaze\")\n")), nullptr);
  FireRing* ring = Find("Ring");
  ASSERT_NE(ring, nullptr);
  StartWithCamera();
  PlayerAt(ring, vec3(0, 0, 3000));
  ASSERT_TRUE(ring->m_Burning);
  const std::vector<vec3> markers = ring->GetEmitterPositions();
  SgMemory image;
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  FireRing* standing = Find("Ring");
  ASSERT_NE(standing, nullptr);
  // The ring of the fresh level is not burning before the load, so the burning seen afterwards can
  // only have come from the save.
  ASSERT_FALSE(standing->m_Burning);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  FireRing* loaded = Find("Ring");
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->m_Burning);
  EXPECT_EQ(loaded->GetEmitterPositions(), markers);
  EXPECT_STREQ(loaded->m_FireBase.c_str(), "Blaze");
  // The controller is one shared instance that outlives this test, so its save manager is cleared
  // here, and the fresh level is unloaded by the test.
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

// Outside a race (menus, the editor's preview) nothing burns or sounds.
class FireRingWithoutRaceTest : public LevelModuleFixture {};

TEST_F(FireRingWithoutRaceTest, NeverBurnsNorSoundsWithoutARaceMode) {
  engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
  // The level itself sets m_Burning, so the ring arrives already marked as burning and the test
  // can show that the mark alone makes no flames.
  WriteLevel("Menu", "", "object(\"FireRing\", \"Ring\") {\n  text(\"m_sMeshName\", \"firering.msh\")\n"
                         "  bool(\"m_Burning\", 1)\n}\n");
  ASSERT_NE(BootWithLevel("Menu"), nullptr);
  FireRing* ring = nullptr;
  for (IGSObject* object : Module()->GetObjects()) {
    if (auto* found = dynamic_cast<FireRing*>(object)) ring = found;
  }
  ASSERT_NE(ring, nullptr);
  // The level came with a race mode; take it away as the menus have none.
  engine::ObjectManager().DeleteObject(CurrentRaceMode());
  // A frame passes before the race mode is checked to be gone; the ring has to get through that
  // frame and those after it without one.
  Frames(1);
  ASSERT_EQ(CurrentRaceMode(), nullptr);
  // Over two seconds of frames give the scheduled check at least two turns. The direct calls after
  // them make sure that both methods really ran without a race mode.
  Frames(130);
  ring->UpdateFromDistance();
  ring->UpdateEmitters();
  EXPECT_EQ(engine::FXManager().CountAttachedTo(ring->GetID()), 0) << "set burning by the level, still no flames";
  EXPECT_LT(ring->GetFireSound(), 1);
}

}  // namespace
}  // namespace kelvo_test
