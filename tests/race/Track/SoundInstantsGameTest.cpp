// The level script's sound instants run from an instant-actions action on the
// bundled Oval booted through the game: script volumes reach the level's
// channels, the forced reverb reaches the engine, and filters reach the
// level's ambient sound manager found by class name.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/media/sound_layer.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/SoundInstants.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

// Stands in for the level's ambient sound manager and only notes what it is asked to do, so a test
// can compare the exact arguments and their order.
class TestAmbientFilters : public GameObject, public IAmbientSoundFilters {
 public:
  static CRTTIGameScript<TestAmbientFilters> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetNamedFilter(const std::string& id, int type, float cutoff, float resonance) override {
    calls.emplace_back(id, type, cutoff, resonance);
  }
  // Noted under "*" in place of a sound's id, so that one list holds both kinds of call in the
  // order they came.
  void SetDefaultFilter(int type, float cutoff, float resonance) override { calls.emplace_back("*", type, cutoff, resonance); }
  std::vector<std::tuple<std::string, int, float, float>> calls;
};
// The class info that CreateObject is given to make one of these in a level. It names GameObject
// as the base and adds no fields of its own.
CRTTIGameScript<TestAmbientFilters> TestAmbientFilters::s_RTTI("TestAmbientFilters", 0x7E1A58, &NoRTTIFields,
                                                               &GameObject::s_RTTI);

class SoundInstantsGameTest : public OvalRaceFixture {
 protected:
  // A failed check here is fatal, and the test framework then skips the test's body, so the tests
  // can use level without checking it.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    ASSERT_NE(BootOval(1, 1), nullptr);
    level = dynamic_cast<Level*>(Module());
    ASSERT_NE(level, nullptr);
  }
  // Creates the object inside the booted level. The result is null if it cannot be had as a T,
  // which the tests check before setting fields.
  template <typename T>
  T* Make() {
    return dynamic_cast<T*>(Module()->CreateObject(&T::s_RTTI, true, nullptr));
  }
  // Runs the instant as a level script does: inside an instant-actions action.
  void Run(InstantAction* instant) {
    auto* actions = Make<act_InstantActions>();
    ASSERT_NE(actions, nullptr);
    actions->aInstantActions.push_back(instant);
    ActionList list;
    list.push_back(actions);
    ASSERT_TRUE(RunActionChain(list));
  }
  Level* level = nullptr;
};

TEST_F(SoundInstantsGameTest, VolumesAreClampedIntoTheFieldAndMinusOneLeavesAChannelAlone) {
  auto* volumes = Make<InstantVolumeControl>();
  ASSERT_NE(volumes, nullptr);
  // Set to something other than 0 or 1 beforehand, so an instant that wrote to the speech factor
  // would be noticed.
  level->SetLevelFactor2(0.7f);
  volumes->m_SoundsVolume = 1.5f;
  volumes->m_MusicVolume = -0.5f;
  Run(volumes);
  EXPECT_EQ(volumes->m_SoundsVolume, 1.0f) << "the clamped value stays in the field";
  EXPECT_EQ(volumes->m_MusicVolume, 0.0f);
  EXPECT_EQ(volumes->m_SpeechVolume, -1.0f);
  // The numbers do not follow the order of the fields: factor 1 belongs to the sounds, 3 to the
  // music and 2 to the speech.
  EXPECT_EQ(level->GetLevelFactor1(), 1.0f);
  EXPECT_EQ(level->GetLevelFactor3(), 0.0f);
  EXPECT_EQ(level->GetLevelFactor2(), 0.7f) << "speech untouched";
  // A channel's volume is the script's factor times the level's own, here 0 for the music. The
  // sounds were clamped to 1, so channels 0 and 4, which both follow them, show the level's own
  // factor alone.
  EXPECT_FLOAT_EQ(engine::Sound().GetChannelVolume(1), 0.0f * level->GetVolumeFactor3()) << "music channel silenced";
  EXPECT_FLOAT_EQ(engine::Sound().GetChannelVolume(0), level->GetVolumeFactor1());
  EXPECT_FLOAT_EQ(engine::Sound().GetChannelVolume(4), level->GetVolumeFactor1());
}

TEST_F(SoundInstantsGameTest, AForcedEnvironmentIsReleasedByNone) {
  auto* forest = Make<InstantForceEAXEnv>();
  // Its cEnv is left as created, which stands for no environment. Running it sets the engine back
  // to -1, its value for nothing forced.
  auto* none = Make<InstantForceEAXEnv>();
  ASSERT_TRUE(forest && none);
  forest->cEnv = 16;
  Run(forest);
  EXPECT_EQ(engine::Sound().GetForcedEnvironment(), 16);
  EXPECT_EQ(engine::Sound().GetForcedEnvironmentAmount(), 1.0f);
  Run(none);
  EXPECT_EQ(engine::Sound().GetForcedEnvironment(), -1);
}

// Needs only the static class info and no level, so it is a plain test without the fixture.
TEST(SoundInstantNames, TheEnvironmentsAreRegisteredInOrderWithTheirNamesAsDescriptions) {
  const auto* field = dynamic_cast<const CEnumInfo*>(InstantForceEAXEnv::s_RTTI.FindField("cEnv"));
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(field->GetValues().size(), 114u);
  const struct {
    int value;
    const char* name;
    const char* description;
  } cases[] = {{0, "ESoundEnv::NONE", "NONE"},
               {16, "ESoundEnv::FOREST", "FOREST"},
               {26, "ESoundEnv::PSYCHOTIC", "PSYCHOTIC"},
               {27, "ESoundEnv::CASTLE_SMALLROOM", "CASTLE_SMALLROOM"},
               {85, "ESoundEnv::DOME_SAINTPAULS", "DOME_SAINTPAULS"},
               {110, "ESoundEnv::CITY_ABANDONED", "CITY_ABANDONED"},
               {111, "ESoundEnv::DUSTYROOM", "DUSTYROOM "},
               {113, "ESoundEnv::SMALLWATERROOM", "SMALLWATERROOM"}};
  // Samples from the start, middle and end of the list. The name carries the enum's prefix and the
  // description does not. The comparison is exact, so the space at the end of DUSTYROOM's
  // description counts.
  for (const auto& c : cases) {
    const CEnumInfo::Value& value = field->GetValues()[static_cast<size_t>(c.value)];
    EXPECT_EQ(value.value, c.value);
    EXPECT_EQ(value.name, c.name);
    EXPECT_EQ(value.description, c.description);
  }
  // Every entry sits at the index of its own value, from 0 to 113. An entry added or moved in the
  // middle would break this for those after it.
  for (int env = 0; env < 114; ++env) EXPECT_EQ(field->GetValues()[static_cast<size_t>(env)].value, env);
}

TEST_F(SoundInstantsGameTest, AmbientFiltersGoToTheLevelsAmbientManagerOnlyWhenAsked) {
  // The instant finds the manager by this class name, so the name has to lead to the recording
  // class before an instant runs.
  names.names[IAmbientSoundFilters::kClassName] = &TestAmbientFilters::s_RTTI;
  auto* ambient = dynamic_cast<TestAmbientFilters*>(Module()->CreateObject(&TestAmbientFilters::s_RTTI, true, nullptr));
  ASSERT_NE(ambient, nullptr);
  auto* defaults = Make<InstantEnableSoundFilter>();
  ASSERT_NE(defaults, nullptr);
  // A copy and not a reference, since the log itself would grow with whatever the instant did and
  // the comparison would then always hold.
  const std::vector<std::string> before = engine::Sound().GetLog();
  Run(defaults);
  EXPECT_TRUE(ambient->calls.empty()) << "the defaults change no ambient sound";
  EXPECT_EQ(engine::Sound().GetLog(), before) << "nor any channel";

  // The resonance is not set, so the default of 1 arrives with the call. In the next instant it is
  // the cutoff that stays at its default, 1000.
  auto* one = Make<InstantEnableSoundFilter>();
  one->m_EnableFilterForAmbientSounds = InstantEnableSoundFilter::kAmbientSpecific;
  one->m_AmbientSoundId = "river";
  one->m_AmbientFilter = InstantEnableSoundFilter::kHighPass;
  one->m_FilterCutOffFrequency = 2500.0f;
  Run(one);
  auto* all = Make<InstantEnableSoundFilter>();
  all->m_EnableFilterForAmbientSounds = InstantEnableSoundFilter::kAmbientAll;
  all->m_AmbientFilter = InstantEnableSoundFilter::kNone;
  all->m_FilterResonance = 0.5f;
  Run(all);
  ASSERT_EQ(ambient->calls.size(), 2u);
  // The filter kinds arrive as plain numbers, 3 for the high pass and 0 for none. Asking for all
  // sounds makes one call for the default filter and not one for each sound.
  EXPECT_EQ(ambient->calls[0], std::make_tuple(std::string("river"), 3, 2500.0f, 1.0f));
  EXPECT_EQ(ambient->calls[1], std::make_tuple(std::string("*"), 0, 1000.0f, 0.5f));
}

// The instant's channel filters reach the level module's script filters and
// from there the engine's channels; None takes the script's filter off and
// leaves the game's own on.
TEST_F(SoundInstantsGameTest, ChannelFiltersReachTheEnginesChannelsBesideTheGamesOwn) {
  auto* module = dynamic_cast<BrimelModule*>(Module());
  ASSERT_NE(module, nullptr);
  // The last argument tells the two owners of a channel's filters apart: false is the game's own
  // and true the script's. This one goes on the music channel first, so the instant below has
  // something to leave in place.
  module->SetScriptSoundFilter(1, InstantEnableSoundFilter::kLowPass, 400.0f, 2.0f, false);
  auto* muffle = Make<InstantEnableSoundFilter>();
  ASSERT_NE(muffle, nullptr);
  muffle->m_SoundsFilter = InstantEnableSoundFilter::kLowPass;
  muffle->m_MusicFilter = InstantEnableSoundFilter::kBandPass;
  muffle->m_FilterCutOffFrequency = 800.0f;
  muffle->m_FilterResonance = 0.7f;
  Run(muffle);
  const auto& sounds = engine::Sound().GetChannelFilters(InstantEnableSoundFilter::kSoundsChannel);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].kind, engine::sound::EAudioFilter::LowPass) << "the engine's own kind";
  EXPECT_FLOAT_EQ(sounds[0].first, 800.0f);
  EXPECT_FLOAT_EQ(sounds[0].second, 0.7f);
  const auto& music = engine::Sound().GetChannelFilters(InstantEnableSoundFilter::kMusicChannel);
  // The game's filter comes first and the script's second; neither replaces the other.
  ASSERT_EQ(music.size(), 2u) << "the game's filter and the script's";
  EXPECT_EQ(music[0].kind, engine::sound::EAudioFilter::LowPass);
  EXPECT_EQ(music[1].kind, engine::sound::EAudioFilter::BandPass);
  EXPECT_TRUE(engine::Sound().GetChannelFilters(InstantEnableSoundFilter::kSpeechChannel).empty()) << "left alone";

  // Only the music filter is set to None. The other fields keep their defaults, which leave a
  // channel as it is, so the low pass put on the sounds before is still there at the end.
  auto* clear = Make<InstantEnableSoundFilter>();
  clear->m_MusicFilter = InstantEnableSoundFilter::kNone;
  Run(clear);
  const auto& after = engine::Sound().GetChannelFilters(InstantEnableSoundFilter::kMusicChannel);
  ASSERT_EQ(after.size(), 1u);
  // 400 is the cutoff the game's filter was given at the top, while the script's had 800, so this
  // tells which of the two stayed.
  EXPECT_FLOAT_EQ(after[0].first, 400.0f) << "only the game's own filter is left";
  EXPECT_EQ(engine::Sound().GetChannelFilters(InstantEnableSoundFilter::kSoundsChannel).size(), 1u);
  const std::vector<std::string> before = engine::Sound().GetLog();
  module->SetScriptSoundFilter(5, InstantEnableSoundFilter::kLowPass, 1.0f, 1.0f, true);
  EXPECT_EQ(engine::Sound().GetLog(), before) << "channels past 4 are ignored";
}

}  // namespace
}  // namespace ai_test
