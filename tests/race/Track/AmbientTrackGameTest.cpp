// Ambient tracks placed in a race level booted through the game, with the
// level's ambient sound manager served as a stand-in (it comes with the
// ambience code): the cross-fade between two slots on the engine clock, the
// filter each entry gets, and a save restored into a freshly loaded level.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/save/save_manager.h"
#include "scripting/LevelScript/AmbientTrack.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

// The manager's script and filters, shared by every level's stand-in so a
// freshly loaded level finds the same entries.
struct AmbientScript {
  // FindSound and Entry hand out addresses inside this map. Adding entries leaves them valid, but
  // erasing one or assigning a whole new script, as SetUp does, makes them dangle.
  std::map<std::string, AmbientSoundDef> entries;
  // A name missing here and a name listed with a filter of kind none are different cases:
  // GetFilterFor returns false for the first and true for the second.
  std::map<std::string, AmbientFilter> named;
  AmbientFilter fallback;
  float master = 1.0f;
};
AmbientScript g_Script;

// It keeps no state of its own, so every instance answers from g_Script and a test can change the
// answers without reaching the object in the level.
class TestAmbientManager : public GameObject, public IAmbientSoundManager {
 public:
  static CRTTIGameScript<TestAmbientManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  const AmbientSoundDef* FindSound(const std::string& name) const override {
    const auto found = g_Script.entries.find(name);
    return found == g_Script.entries.end() ? nullptr : &found->second;
  }
  // The filter is written in both cases; the result tells whether the name was listed. Without
  // that result a track could not tell a filter listed as none from the manager's default.
  bool GetFilterFor(const std::string& name, AmbientFilter& filter) const override {
    const auto found = g_Script.named.find(name);
    filter = found == g_Script.named.end() ? g_Script.fallback : found->second;
    return found != g_Script.named.end();
  }
  float GetMasterVolume() const override { return g_Script.master; }
};
CRTTIGameScript<TestAmbientManager> TestAmbientManager::s_RTTI("TestAmbientManager", 0x7E1A61, &NoRTTIFields,
                                                               &GameObject::s_RTTI);

class AmbientTrackGameTest : public QuadHarness {
 protected:
  void SetUp() override {
    QuadHarness::SetUp();
    names.names[IAmbientSoundManager::kClassName] = &TestAmbientManager::s_RTTI;
    g_Script = AmbientScript{};
    // The values are file, name, volume, fade-in and fade-out seconds. Wind therefore plays at 0.8
    // and takes 2 s to fade away, river 1 s and birds 3 s; the waits in the tests depend on these
    // lengths.
    g_Script.entries["wind"] = {"wind_loop.wav", "wind", 0.8f, 1.0f, 2.0f};
    g_Script.entries["river"] = {"river_loop.wav", "river", 0.6f, 0.5f, 1.0f};
    g_Script.entries["birds"] = {"birds_loop.wav", "birds", 1.0f, 0.0f, 3.0f};
    ASSERT_NE(BootQuad("object(\"TestAmbientManager\", \"Ambience\")\nobject(\"AmbientTrack\", \"Track\")\n"
                       "object(\"AmbientTrack\", \"Second\")\n"),
              nullptr);
    track = Track();
    ASSERT_NE(track, nullptr);
    // Just the first track gets its manager here. A test that plays on "Second" has to call
    // SetManager on it first.
    track->SetManager(Module()->GetObjectByName("Ambience"));
  }
  static AmbientTrack* Track() { return dynamic_cast<AmbientTrack*>(Module()->GetObjectByName("Track")); }
  // The index operator inserts an empty entry for an unknown name, so a misspelt name gives an
  // entry without a file and not a null pointer.
  static const AmbientSoundDef* Entry(const char* name) { return &g_Script.entries[name]; }
  // Handle 0 stands for a slot without a sound, so it counts as not playing and the sound layer is
  // not asked.
  static bool Playing(int handle) { return handle > 0 && engine::Sound().IsPlaying(handle); }
  static std::string FileOf(int handle) {
    const engine::sound::Start* start = engine::Sound().GetStart(handle);
    return start ? start->name : "";
  }
  // Belongs to the booted level and must not be used once that level is unloaded.
  AmbientTrack* track = nullptr;
};

TEST_F(AmbientTrackGameTest, ASecondEntryTakesTheSecondSlotWhileTheFirstFadesThenBecomesThePrimary) {
  g_Script.master = 0.5f;
  track->Play(Entry("wind"));
  const int wind = track->GetPrimary().handle;
  ASSERT_TRUE(Playing(wind));
  EXPECT_TRUE(engine::Sound().GetStart(wind)->loop);
  EXPECT_NE(SoundFindTracked(SoundGroups::kEnvironmentSfx, wind), nullptr);
  // The track halves the product of entry and master volume: 0.5 * 0.8 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(engine::Sound().GetVolume(wind), 0.5f * 0.8f * 0.5f);
  EXPECT_EQ(engine::Sound().GetFades(wind), std::make_pair(1.0f, 2.0f));

  // With the first slot taken, the new sound goes to the second. The first slot gives up its
  // handle at once although wind is still audible, which is why the test keeps its own copy in
  // wind.
  track->Play(Entry("river"));
  const int river = track->GetSecondary().handle;
  EXPECT_EQ(FileOf(river), "river_loop.wav");
  EXPECT_TRUE(track->GetPrimary().fading);
  EXPECT_EQ(track->GetPrimary().handle, 0);
  Seconds(1.0);
  EXPECT_TRUE(Playing(wind)) << "wind fades over its two seconds";
  // 1.0 + 1.1 = 2.1 s, just past wind's 2 s fade-out. Only then is river moved to the first slot,
  // with the same handle, so its sound is not started again.
  Seconds(1.1);
  EXPECT_FALSE(Playing(wind));
  ASSERT_TRUE(track->GetPrimary().entry.has_value());
  EXPECT_EQ(track->GetPrimary().entry->name, "river");
  EXPECT_EQ(track->GetPrimary().handle, river);
  EXPECT_FALSE(track->GetSecondary().entry.has_value());

  track->Play(Entry("birds"));
  EXPECT_EQ(FileOf(track->GetSecondary().handle), "birds_loop.wav") << "the third lands in the second slot again";
  EXPECT_TRUE(track->GetPrimary().fading);
  // River is the one fading now, and its fade-out lasts 1 s, so 1.1 s is enough for birds to move
  // up.
  Seconds(1.1);
  EXPECT_EQ(track->GetPrimary().entry->name, "birds");

  // The same entry again: the playing one fades and a new one starts beside it.
  track->Play(Entry("birds"));
  EXPECT_TRUE(track->GetPrimary().fading);
  EXPECT_EQ(FileOf(track->GetSecondary().handle), "birds_loop.wav");
}

TEST_F(AmbientTrackGameTest, AnEntryGetsItsNamedFilterElseTheTracksOwnElseTheManagersDefault) {
  // Each filter has its own kind, 1, 2 or 3, so the kind found on the sound tells which source it
  // came from. The empty one has kind 0, none.
  const AmbientFilter low{1, 800.0f, 1.0f}, band{2, 1500.0f, 0.7f}, high{3, 4000.0f, 0.5f}, off{};
  const struct {
    const char* what;
    // No value means the manager does not list the entry; a value of kind none means it is listed
    // without a filter. The second blocks the manager's default, the first does not.
    std::optional<AmbientFilter> named;
    AmbientFilter own;
    AmbientFilter fallback;
    int kind;
  } cases[] = {
      {"named wins", low, band, high, 1},
      {"a listed filter of kind none falls back to the track's", off, band, high, 2},
      {"listed as none, no own: none, never the default", off, off, high, 0},
      {"unlisted: the track's own", std::nullopt, band, high, 2},
      {"unlisted, no own: the manager's default", std::nullopt, off, high, 3},
      {"nothing anywhere", std::nullopt, off, off, 0},
  };
  for (const auto& c : cases) {
    g_Script.named.clear();
    if (c.named) g_Script.named["wind"] = *c.named;
    g_Script.fallback = c.fallback;
    track->FadeOutAll();
    // Longer than wind's 2 s fade-out, so both slots are empty before the next case. Otherwise
    // wind would land in the second slot and the primary handle read below would be 0.
    Seconds(3.5);
    // Set on every pass, also with kind 0, so the track's own filter from the previous case does
    // not carry over.
    track->SetFilter(c.own.kind, c.own.first, c.own.second);
    track->Play(Entry("wind"));
    const int handle = track->GetPrimary().handle;
    ASSERT_TRUE(Playing(handle)) << c.what;
    EXPECT_EQ(engine::Sound().GetFilter(handle).kind, c.kind) << c.what;
  }
  // A filter set on the track reaches its playing sound at once.
  track->SetFilter(3, 5000.0f, 0.25f);
  // The last case left wind playing unlisted and unfiltered, so the track's own filter applies to
  // it without a new Play.
  EXPECT_EQ(engine::Sound().GetFilter(track->GetPrimary().handle).first, 5000.0f);
  track->ApplyFilterToEntry("river", 1, 100.0f, 1.0f);
  EXPECT_EQ(engine::Sound().GetFilter(track->GetPrimary().handle).kind, 3) << "another entry's filter";
}

TEST_F(AmbientTrackGameTest, TwoPlayingEntriesSavedComeBackAtTheirVolumesInAFreshLevelWithoutTouchingOtherSounds) {
  auto* second = dynamic_cast<AmbientTrack*>(Module()->GetObjectByName("Second"));
  ASSERT_NE(second, nullptr);
  second->SetManager(Module()->GetObjectByName("Ambience"));
  g_Script.master = 0.75f;
  track->Play(Entry("wind"));
  second->Play(Entry("river"));
  // Set after Play, so the save holds the track's own filter beside its playing entry; its kind is
  // read back at the end.
  track->SetFilter(1, 900.0f, 1.0f);
  SgMemory image;
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  BrimelModule* module = Module();
  ASSERT_EQ(SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // From here on track, second and module point to destroyed objects; everything below looks its
  // objects up in the fresh level.
  engine::UnloadLevel(module);
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Track/Track.exp"));
  ASSERT_NE(fresh, nullptr);
  // A new run counts its sound handles from the start again: its sounds
  // carry the numbers the save holds.
  engine::Sound().Reset();
  // These sounds take the first handles after the reset, the same numbers the saved slots hold. A
  // restored track that acted on its saved handle would stop one of them.
  std::vector<int> others;
  for (int i = 0; i < 12; ++i) others.push_back(SoundPlaySound2D(fresh, "other.wav", true, 1.0f, 6, 0));
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  // Fades asked before the saved sounds start again touch no sound of this run.
  for (const char* name : {"Track", "Second"}) dynamic_cast<AmbientTrack*>(fresh->GetObjectByName(name))->FadeOutAll();
  // Long enough for a fade of 2 s (wind) or 1 s (river) to end, so a sound wrongly faded would be
  // silent by now. The saved entries have to start again within the same time.
  Seconds(2.5);
  for (int handle : others) EXPECT_TRUE(Playing(handle)) << "a stale saved handle stopped " << handle;
  const struct {
    const char* track;
    const char* entry;
    // Wind gives 0.5 * 0.8 * 0.75 = 0.3 and river 0.5 * 0.6 * 0.75 = 0.225. SetManager is not
    // called on the loaded tracks, so the restore itself has to bring the volumes back.
    float volume;
  } expected[] = {{"Track", "wind", 0.5f * 0.8f * 0.75f}, {"Second", "river", 0.5f * 0.6f * 0.75f}};
  for (const auto& e : expected) {
    auto* loaded = dynamic_cast<AmbientTrack*>(fresh->GetObjectByName(e.track));
    ASSERT_NE(loaded, nullptr);
    const AmbientTrack::Slot& primary = loaded->GetPrimary();
    ASSERT_TRUE(primary.entry) << e.track;
    EXPECT_EQ(primary.entry->name, e.entry);
    ASSERT_TRUE(Playing(primary.handle)) << e.track << " started again";
    EXPECT_EQ(FileOf(primary.handle), primary.entry->file);
    EXPECT_FLOAT_EQ(engine::Sound().GetVolume(primary.handle), e.volume);
    EXPECT_FALSE(loaded->GetSecondary().entry.has_value());
  }
  auto* loaded = dynamic_cast<AmbientTrack*>(fresh->GetObjectByName("Track"));
  EXPECT_EQ(loaded->GetOwnFilter().kind, 1);
  // The controller outlives this test, so its pointer to the save manager is cleared for the tests
  // that follow.
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace kelvo_test
