// Acoustic rooms placed in a booted level: the records a room gives each
// kind of sound, its box taken in its own axes, and the records reaching
// the sound layer while the listener stands in the room and leaving it
// once the listener walks out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/World/Sounds/AcusticRoom.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/media/sound_layer.h"
#include "tests/race/Modules/LevelModuleFixture.h"

namespace kelvo_test {
namespace {

using engine::sound::EffectRecord;

// Each test boots a level of its own, written to disk first, so a room's settings go through the
// level parser as text instead of being set on the object.
class AcusticRoomGameTest : public LevelModuleFixture {
 protected:
  // A saloon-sized box, 10 m across its own x, 8 m high, 12 m along its own z.
  BrimelModule* Boot(const std::string& roomFields = "") {
    // Units are centimetres: x from -500 to 500, y from 0 to 800, z from -600 to 600. The box is
    // centred in x and z but starts at y 0, so the room's position lies on its floor.
    WriteDataFile("Data/Meshes/test_room.mdesc",
                  "!extents(v3, v3)\n!faces(i)\n!hull(i)\nextents([-500, 0, -600], [500, 800, 600])\n"
                  "faces(12)\nhull(1)\n");
    // The forward vector turns the room's own z onto world x, so a box test that forgot the
    // rotation would give wrong answers. The extra fields land just before the closing brace and
    // must be whole lines of level text.
    WriteLevel("Rooms", "",
               "!forward(v3)\n!enum(s, s)\n"
               "object(\"AcusticRoom\", \"Hall\") {\n  text(\"m_sMeshName\", \"test_room.msh\")\n"
               "  position([1000, 0, 0])\n  forward([1, 0, 0])\n" +
                   roomFields + "}\n");
    return BootWithLevel("Rooms");
  }
  // Gives null when the level has no Hall or it is of another class; the module itself must not be
  // null.
  AcusticRoom* Room(BrimelModule* module) { return dynamic_cast<AcusticRoom*>(module->GetObjectByName("Hall")); }
  static void ExpectReverb(const EffectRecord& record, int preset, float mix) {
    EXPECT_EQ(record.kind, AudioChannels::kReverbKind);
    EXPECT_EQ(record.preset, preset);
    EXPECT_FLOAT_EQ(record.power, mix);
  }
};

TEST_F(AcusticRoomGameTest, ADefaultRoomReverbsSoundsPlayerSoundsAndMusicOnly) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  AcusticRoom* room = Room(module);
  ASSERT_NE(room, nullptr);
  // The chains start empty, so the sizes checked below count only what this one room adds.
  AudioEffectChains chains;
  room->ApplyTo(chains);
  for (int kind : {AcusticRoom::kNonPlayerSounds, AcusticRoom::kPlayerSounds, AcusticRoom::kMusic}) {
    // Stops the test before the record at index 0 is read from an empty chain.
    ASSERT_EQ(chains[kind].size(), 1u) << "kind " << kind;
    ExpectReverb(chains[kind][0], 20, 0.2f);
  }
  EXPECT_TRUE(chains[AcusticRoom::kNonPlayerSpeech].empty());
  EXPECT_TRUE(chains[AcusticRoom::kPlayerSpeech].empty());
}

// The three reverbs that are on by default are switched off here, so that an echo is the single
// record in its chain. All twelve echo numbers differ, so a field wired to the wrong kind or the
// wrong setting shows up as a mismatch.
TEST_F(AcusticRoomGameTest, EachEchoGoesToItsOwnKindWithItsOwnSettings) {
  BrimelModule* module = Boot(
      "  bool(\"m_ReverbSoundOn\", 0)\n  bool(\"m_ReverbSoundPlayerOn\", 0)\n  bool(\"m_ReverbMusicOn\", 0)\n"
      "  bool(\"m_EchoSoundOn\", 1)\n  float(\"m_WetDryEchoMixSound\", 0.1)\n  float(\"m_EchoFeedbackSound\", 0.2)\n"
      "  float(\"m_EchoDelaySound\", 0.3)\n"
      "  bool(\"m_EchoSoundPlayerOn\", 1)\n  float(\"m_WetDryEchoMixSoundPlayer\", 0.4)\n"
      "  float(\"m_EchoFeedbackSoundPlayer\", 0.5)\n  float(\"m_EchoDelaySoundPlayer\", 0.6)\n"
      "  bool(\"m_EchoSpeechPlayerOn\", 1)\n  float(\"m_WetDryEchoMixSpeechPlayer\", 0.7)\n"
      "  float(\"m_EchoFeedbackSpeechPlayer\", 0.8)\n  float(\"m_EchoDelaySpeechPlayer\", 0.9)\n"
      "  bool(\"m_EchoSpeechNonPlayerOn\", 1)\n  float(\"m_WetDryEchoMixSpeechNonPlayer\", 0.15)\n"
      "  float(\"m_EchoFeedbackSpeechNonPlayer\", 0.25)\n  float(\"m_EchoDelaySpeechNonPlayer\", 0.35)\n");
  ASSERT_NE(module, nullptr);
  AudioEffectChains chains;
  Room(module)->ApplyTo(chains);
  struct Case {
    int kind;
    float mix, feedback, delay;
  };
  for (const Case& c : {Case{AcusticRoom::kNonPlayerSounds, 0.1f, 0.2f, 0.3f},
                        Case{AcusticRoom::kPlayerSounds, 0.4f, 0.5f, 0.6f},
                        Case{AcusticRoom::kPlayerSpeech, 0.7f, 0.8f, 0.9f},
                        Case{AcusticRoom::kNonPlayerSpeech, 0.15f, 0.25f, 0.35f}}) {
    ASSERT_EQ(chains[c.kind].size(), 1u) << "kind " << c.kind;
    const EffectRecord& echo = chains[c.kind][0];
    EXPECT_EQ(echo.kind, AudioChannels::kEchoKind) << "kind " << c.kind;
    EXPECT_FLOAT_EQ(echo.power, c.mix) << "kind " << c.kind;
    EXPECT_FLOAT_EQ(echo.feedback, c.feedback) << "kind " << c.kind;
    EXPECT_FLOAT_EQ(echo.delay, c.delay) << "kind " << c.kind;
  }
  // The fields above switch the music's reverb off, so an empty chain here means that none of the
  // four echoes spilled over to it.
  EXPECT_TRUE(chains[AcusticRoom::kMusic].empty()) << "music never echoes";
}

TEST_F(AcusticRoomGameTest, ATurnedRoomTestsPointsInItsOwnAxesWithItsFacesInside) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  const AcusticRoom* room = Room(module);
  ASSERT_NE(room, nullptr);
  // The room faces along world x: its 12 m run along x, its 10 m along z.
  struct Case {
    vec3 offset;
    bool inside;
  };
  // The first pair tells the axes apart: 550 along world x is the room's own z, within 600, while
  // 550 along world z is its own x, beyond 500. Without the turn both answers would flip. Then
  // come points exactly on a face, which count as inside, and points one unit past it, which
  // don't.
  for (const Case& c : {Case{vec3(550, 100, 0), true}, Case{vec3(0, 100, 550), false},
                        Case{vec3(600, 100, 0), true}, Case{vec3(-600, 100, 500), true},
                        Case{vec3(0, 800, 0), true}, Case{vec3(0, 0, 0), true},
                        Case{vec3(601, 100, 0), false}, Case{vec3(0, -1, 0), false},
                        Case{vec3(0, 801, 0), false}, Case{vec3(0, 100, -501), false}}) {
    // The room takes world points, so its position is added to each offset.
    const vec3 point = vec3(1000, 0, 0) + c.offset;
    EXPECT_EQ(room->IsPointInside(point), c.inside)
        << "offset (" << c.offset.x << "," << c.offset.y << "," << c.offset.z << ")";
  }
}

TEST_F(AcusticRoomGameTest, TheListenersRoomReachesTheSoundLayerAndLeavesWithTheListener) {
  BrimelModule* module = Boot("  enum(\"m_ReverbPresetSound\", \"EReverbPreset::Cave\")\n"
                              "  float(\"m_WetDryReverbMixSound\", 0.6)\n");
  ASSERT_NE(module, nullptr);
  IBaseCamera* camera = module->GetViewCamera(0);
  ASSERT_NE(camera, nullptr);
  const CSoundLayer& sound = engine::Sound();
  // The offset from the room is (0, 150, 300): 300 along the room's own x, within its 500, and 150
  // up, within its 800.
  camera->SetPosition(vec3(1000, 150, 300));
  Frames(2);
  // The two fields set for this room change the preset and mix on all three reverbed channels, not
  // just on one.
  for (int channel : {0, 4, 1}) {
    ASSERT_EQ(sound.GetChannelEffects(channel).size(), 1u) << "channel " << channel;
    ExpectReverb(sound.GetChannelEffects(channel)[0], 9, 0.6f);
  }
  EXPECT_TRUE(sound.GetChannelEffects(2).empty());
  EXPECT_TRUE(sound.GetChannelEffects(3).empty());
  std::string state;
  Room(module)->DescribeState(state);
  EXPECT_EQ(state, "reverb=Cave mix=0.600 echo=off listener inside");

  // Now 2000 along world z, 1500 past the wall. Only the camera moves, so the listener's place
  // alone must empty the channels.
  camera->SetPosition(vec3(1000, 150, 2000));
  Frames(2);
  for (int channel = 0; channel < 5; ++channel) {
    EXPECT_TRUE(sound.GetChannelEffects(channel).empty()) << "channel " << channel;
  }
  // Emptied so that the exact comparison sees the second description alone.
  state.clear();
  Room(module)->DescribeState(state);
  EXPECT_EQ(state, "reverb=Cave mix=0.600 echo=off listener outside");
}

}  // namespace
}  // namespace kelvo_test
