// Sound-effect zones of a level file on the game's own race: the group's
// boxes act as one zone for the local player, and an effect some other zone
// switched on is left as that zone set it.

#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Sound/AudioEffects.h"
#include "games/RoriRUR/Game/Sound/AudioFXBeing.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sound/AudioFXSensor.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace track_test {
namespace {

// The tests move the boxes here and leave the quad on its start spot, so a leave depends on the
// boxes alone.
const vec3 kAway = kPlayerSpot + vec3(0.0f, 0.0f, 9000.0f);

class AudioFXSensorGameTest : public OvalZoneFixture {
 protected:
  // A coordinator over the player and a second box of its group beside it,
  // overlapping it over the player's spot.
  GameModeKelvo* BootZones(const std::string& coordinatorFields) {
    // The coordinator names itself as well as FxSide in its group. It alone carries the effect
    // fields and a check interval; FxSide adds only its volume, centred 300 units along x.
    return BootOvalWith("object(\"sensor_AudioFX\", \"Fx\") {\n  position(" + At(kPlayerSpot) +
                        ")\n  scale([10, 10, 10])\n  float(\"fCheckInterval\", 0.1)\n  bool(\"m_IsCoordinator\", 1)\n"
                        "  ref(\"m_SensorGroup\", \"Fx\")\n  ref(\"m_SensorGroup\", \"FxSide\")\n" +
                        coordinatorFields + "}\n" + "object(\"sensor_AudioFX\", \"FxSide\") {\n  position(" +
                        At(kPlayerSpot + vec3(300.0f, 0.0f, 0.0f)) + ")\n  scale([10, 10, 10])\n}\n");
  }
  static const char* kAllEffects;
};
// Each value differs from the off state, 0 or false, so both switching on and switching off can be
// seen. The Cave preset is read back as 9.
const char* AudioFXSensorGameTest::kAllEffects =
    "  bool(\"m_EchoEnable\", 1)\n  float(\"m_EchoFeedback\", 0.4)\n  float(\"m_Mute\", 0.5)\n"
    "  float(\"m_Lopass\", 0.25)\n  bool(\"m_ReverbEnable\", 1)\n  enum(\"m_ReverbPreset\", \"EReverbPreset::Cave\")\n";

// The zone is the union of its boxes: moving one away while the other still holds the player must
// change nothing, and only the second move ends the stay.
TEST_F(AudioFXSensorGameTest, OverlappingBoxesOfOneGroupLeaveOnceWhenThePlayerIsOutOfBoth) {
  GameModeKelvo* mode = BootZones(kAllEffects);
  ASSERT_NE(mode, nullptr);
  auto* fx = Named<sensor_AudioFX>("Fx");
  auto* side = Named<sensor_AudioFX>("FxSide");
  ASSERT_NE(side, nullptr);
  AudioFXBeing* now = GetCurrentAudioFX();
  ASSERT_NE(now, nullptr);
  auto* car = dynamic_cast<RaceCar*>(mode->GetPlayerVehicle());
  ASSERT_NE(car, nullptr);
  // Half a second covers five of the coordinator's 0.1 s checks, time enough for the entry to be
  // noticed and applied.
  Seconds(0.5);
  EXPECT_TRUE(now->IsEchoEnabled());
  EXPECT_FLOAT_EQ(now->GetEchoFeedback(), 0.4f);
  EXPECT_FLOAT_EQ(now->GetMute(), 0.5f);
  EXPECT_FLOAT_EQ(now->GetLopass(), 0.25f);
  EXPECT_TRUE(now->IsReverbEnabled());
  EXPECT_EQ(now->GetReverbPreset(), 9);
  EXPECT_EQ(car->m_SoundZoneSensorId, fx->GetID()) << "the player's vehicle knows its sound zone";

  // The coordinator itself is now far from the player, so only its group's other box can keep the
  // effects on.
  fx->SetWorldPosition(kAway);
  Seconds(0.5);
  EXPECT_FALSE(fx->HasLeft()) << "still inside the group's other box";
  EXPECT_TRUE(now->IsEchoEnabled());
  side->SetWorldPosition(kAway);
  Seconds(0.5);
  EXPECT_TRUE(fx->HasLeft());
  EXPECT_FALSE(now->IsEchoEnabled());
  EXPECT_FLOAT_EQ(now->GetMute(), 0.0f);
  EXPECT_FLOAT_EQ(now->GetLopass(), 0.0f);
  EXPECT_FALSE(now->IsReverbEnabled());
  // Leaving sets the id back to 0, which stands for no zone.
  EXPECT_EQ(car->m_SoundZoneSensorId, 0);
}

TEST_F(AudioFXSensorGameTest, AnEffectAnotherZoneSetStaysAndAnEmptyEnterBudgetStillSwitchesEffectsOn) {
  GameModeKelvo* mode = BootZones(
      "  float(\"m_Mute\", 0.5)\n  bool(\"m_ReverbEnable\", 1)\n  int(\"nOnEnterTimes\", 0)\n");
  ASSERT_NE(mode, nullptr);
  auto* fx = Named<sensor_AudioFX>("Fx");
  AudioFXBeing* now = GetCurrentAudioFX();
  ASSERT_NE(now, nullptr);
  // The mute is on before the zone applies its own effects, so the zone keeps the 0.3 it finds
  // instead of writing its 0.5. Reverb was off, so the zone does switch that on.
  AudioFXSetMute(0.3f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(now->GetMute(), 0.3f) << "as the other zone set it";
  EXPECT_TRUE(now->IsReverbEnabled()) << "a spent enter budget still switches effects on";
  // With a budget of 0 the entry is not recorded, although the effects went on.
  EXPECT_FALSE(fx->HasEntered());
  // Both boxes move before the clock runs again, so the next check finds the player out of the
  // whole group at once.
  Named<sensor_AudioFX>("FxSide")->SetWorldPosition(kAway);
  fx->SetWorldPosition(kAway);
  Seconds(0.5);
  // The leave does not bring back the 0.3 of the other zone: an effect this zone has a value for
  // goes to off, whoever set it.
  EXPECT_FLOAT_EQ(now->GetMute(), 0.0f) << "this zone's leave switches the mute off";
  EXPECT_FALSE(now->IsReverbEnabled());
}

TEST_F(AudioFXSensorGameTest, TheMuteAndLowPassFieldsKeepTheirCrossedEditorCategories) {
  const CRTTIField* mute = sensor_AudioFX::s_RTTI.FindField("m_Mute");
  const CRTTIField* lopass = sensor_AudioFX::s_RTTI.FindField("m_Lopass");
  ASSERT_NE(mute, nullptr);
  ASSERT_NE(lopass, nullptr);
  // The descriptors are compared as whole strings, so the flags and the spacing are pinned along
  // with the category.
  EXPECT_STREQ(mute->GetDescriptor(), "f:EDIT;d:;c: LOPASS;");
  EXPECT_STREQ(lopass->GetDescriptor(), "f:EDIT;d:;c: MUTE;");
}

}  // namespace
}  // namespace track_test
