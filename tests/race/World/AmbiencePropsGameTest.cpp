// The Frontier's small life, booted as the program boots it: the flies over
// the stable's dung, the ford's splash waiting for riders, the forge the
// level script lights on lap 2, the saloon's chimney generator, the fish
// path and a piece of the nature's adaptive music; saves of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/EditorLinks.h"
#include "games/RoriRUR/Game/World/Ambience/AdaptiveMusic.h"
#include "games/RoriRUR/Game/World/Ambience/BeingShaker.h"
#include "games/RoriRUR/Game/World/Ambience/FXEmitterFireSmoke.h"
#include "games/RoriRUR/Game/World/Ambience/FXProximityEmitter.h"
#include "games/RoriRUR/Game/World/Ambience/HorseShit.h"
#include "platform/engine/media/fx_manager.h"
#include "scripting/LevelScript/ObjectActions.h"
#include "platform/engine/media/sound_layer.h"
#include "tests/race/World/AmbienceFixture.h"

namespace ambience_test {

// A player that can be shaken: the armed pawn stands in the Frontier's
// quad's place for the fire's jolt.
class TestShakenPlayer : public ControlObject, public IBeingShaker {
 public:
  // Place hands this record to the module to create the object, so the class needs one of its own.
  static CRTTIGameScript<TestShakenPlayer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Shake(float amount, float seconds) override {
    // The texts are cut, not rounded: 0.01 prints as 0.010000 and keeps four characters, 1.0
    // prints as 1.000000 and keeps three, giving "shake 0.01 1.0".
    calls.push_back("shake " + std::to_string(amount).substr(0, 4) + " " + std::to_string(seconds).substr(0, 3));
  }
  void StopShake() override { calls.push_back("stop"); }
  // Calls are kept in order, since the fire test checks the sequence as well as the calls.
  std::vector<std::string> calls;
};
CRTTIGameScript<TestShakenPlayer> TestShakenPlayer::s_RTTI("TestShakenPlayer", 0x7A5101, &NoRTTIFields,
                                                           &ControlObject::s_RTTI);

namespace {

// The sounds playing now that were started for the object.
int SoundsOf(const IGSObject* object) {
  int count = 0;
  for (int handle : engine::Sound().GetPlayingHandles()) {
    // Matches on the owner's ID recorded when the sound was started, so duplicates of one sound
    // for the same object are counted separately.
    count += engine::Sound().GetStart(handle)->objectId == object->GetID() ? 1 : 0;
  }
  return count;
}

class AmbiencePropsGameTest : public AmbienceFixture {
 protected:
  // The Frontier opens with its film, which holds the level still.
  void BootFrontier() {
    Boot("Frontier");
    // Must come before any timed wait: the tests count seconds of play, and the level stands still
    // while the film runs.
    RunThroughIntroFilm();
    ASSERT_NE(PlayerQuad(), nullptr);
  }
};

TEST_F(AmbiencePropsGameTest, TheStablesDungBuzzesUnderOneSwarmThroughASave) {
  BootFrontier();
  auto* dung = Named<HorseShit>("StableDung");
  ASSERT_NE(dung, nullptr);
  EXPECT_EQ(engine::FXManager().CountAttachedTo(dung->GetID()), 1);
  // Handles above 0 stand for a started sound; the handle then leads to the parameters the sound
  // was started with.
  ASSERT_GT(dung->GetSoundHandle(), 0);
  const auto* buzz = engine::Sound().GetStart(dung->GetSoundHandle());
  ASSERT_NE(buzz, nullptr);
  EXPECT_EQ(buzz->name, HorseShit::kBuzzSound);
  EXPECT_TRUE(buzz->loop);
  EXPECT_EQ(buzz->range, 35.0f);
  EXPECT_EQ(buzz->volume, 0.5f);
  // Without an effect name the heap still buzzes.
  auto* bare = Place<HorseShit>("BareDung", vec3(23500.0f, 0.0f, 24600.0f), [](HorseShit& h) { h.sFX = ""; });
  ASSERT_NE(bare, nullptr);
  // 0 means no effect was made. The attachment count confirms it from the effect manager's side,
  // and the buzz must not depend on it.
  EXPECT_EQ(bare->GetEffectInstance(), 0);
  EXPECT_EQ(engine::FXManager().CountAttachedTo(bare->GetID()), 0);
  EXPECT_EQ(SoundsOf(bare), 1);

  // The running module is destroyed and rebuilt on the way, so pointers taken before this call are
  // dead and each object has to be looked up by name again.
  SaveAndLoad("flies");
  dung = Named<HorseShit>("StableDung");
  ASSERT_NE(dung, nullptr);
  // Counting by owner catches a load that restores the saved swarm and also starts a fresh one,
  // which a check of the object's own handle would miss.
  EXPECT_EQ(engine::FXManager().CountAttachedTo(dung->GetID()), 1) << "one swarm, never two";
  EXPECT_EQ(SoundsOf(dung), 1) << "one buzz, never two";
  // The fish path comes back linked as it was.
  auto* upper = Named<FishPoint>("FishWestUpper");
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(upper->m_Next, nullptr);
  // The link must point at the loaded neighbour, which is a new object, so it is compared by name.
  EXPECT_STREQ(upper->m_Next->GetName(), "FishWestMiddle");
}

// Emitters beside the waiting player, each with its own rule.
TEST_F(AmbiencePropsGameTest, TheSplashFiresByItsChanceWithinItsCylinderOrSphere) {
  BootFrontier();
  const vec3 player = PlayerQuad()->GetWorldPosition();
  // Certain and Never differ only in chance. The last three sit 2000 below the player: a height
  // limit of 1000 shuts the cylinder out, limits of -1 lift that bound so the same spot fires, and
  // the sphere counts height as distance and stays silent.
  const struct {
    const char* name;
    float probability;
    float below;
    float minHeight, maxHeight;
    bool cylinder;
    bool restarts;
  } cases[] = {
      {"Certain", 100.0f, 0.0f, -1000.0f, 1000.0f, true, true},
      {"Never", 0.0f, 0.0f, -1000.0f, 1000.0f, true, false},
      {"FarBelow", 100.0f, 2000.0f, -1000.0f, 1000.0f, true, false},
      {"FarBelowUnbounded", 100.0f, 2000.0f, -1.0f, -1.0f, true, true},
      {"FarBelowSphere", 100.0f, 2000.0f, -1.0f, -1.0f, false, false},
  };
  std::vector<FXProximityEmitter*> emitters;
  for (const auto& c : cases) {
    // The lambda runs inside Place, before the emitter's creation completes, so creation already
    // sees these values.
    emitters.push_back(Place<FXProximityEmitter>(c.name, player - vec3(0.0f, c.below, 0.0f), [&](FXProximityEmitter& e) {
      e.sFXNamePrefix = "FordSplash";
      e.sFXNamePrefix2 = "FordSpray";
      e.bEnabled = true;
      e.fStartProbability = c.probability;
      e.fMinHeight = c.minHeight;
      e.fMaxHeight = c.maxHeight;
      e.bCylinderTest = c.cylinder;
      e.fMinDelayTime = 0.5f;
      e.fMaxDelayTime = 1.0f;
    }));
    ASSERT_NE(emitters.back(), nullptr) << c.name;
  }
  Seconds(6.0);
  // The emitters stay where they were put, so a quad that rolled away would make the cases fail
  // for a reason unrelated to their rules.
  ASSERT_LT((PlayerQuad()->GetWorldPosition() - player).Length(), 100.0f) << "the idle player stays on his spot";
  for (size_t i = 0; i < emitters.size(); ++i) {
    FXProximityEmitter* e = emitters[i];
    // A look is counted whether or not it fires, so even Never, with no restarts, must have
    // looked. With waits of at most 1 s, six seconds leave room for more than two.
    EXPECT_GT(e->GetChecks(), 2) << cases[i].name;
    if (cases[i].restarts) {
      EXPECT_EQ(e->GetRestarts(), e->GetChecks()) << cases[i].name << ": every look in range fires";
      EXPECT_TRUE(e->IsRunning()) << cases[i].name;
      EXPECT_GT(e->GetSecondInstance(), 0) << cases[i].name;
    } else {
      EXPECT_EQ(e->GetRestarts(), 0) << cases[i].name;
    }
  }
}

TEST_F(AmbiencePropsGameTest, ADisabledSplashNeverLooksAndStopsItsShortestWaitAfterDisabling) {
  BootFrontier();
  // The enabled flag is left at its default, which is off; a chance of 100 means that nothing but
  // the flag can keep it silent.
  auto* splash = Place<FXProximityEmitter>("SleepingSplash", PlayerQuad()->GetWorldPosition(), [](FXProximityEmitter& e) {
    e.sFXNamePrefix = "FordSplash";
    e.fStartProbability = 100.0f;
    e.fMinDelayTime = 2.0f;
    e.fMaxDelayTime = 3.0f;
  });
  ASSERT_NE(splash, nullptr);
  // More than three times the longest wait of 3 s, so an emitter that was looking would have shown
  // it.
  Seconds(10.0);
  EXPECT_EQ(splash->GetChecks(), 0) << "created disabled, it never looks";
  // The level script's own action switches it, as a designer's would.
  auto* enable = Place<act_EnableDisable>("EnableSplash", vec3(), [&](act_EnableDisable& a) { a.cTarget = splash; });
  // Only this action sets its type; the one above relies on the default, which enables.
  auto* disable = Place<act_EnableDisable>("DisableSplash", vec3(), [&](act_EnableDisable& a) {
    a.cTarget = splash;
    a.cType = EEnableDisable::_DISABLE;
  });
  ASSERT_TRUE(enable && disable);
  enable->InvokeAction();
  // The first look falls 2 to 3 s after enabling and a second no sooner than 4 s, so at 3.1 s
  // there has been exactly one.
  Seconds(3.1);
  ASSERT_EQ(splash->GetRestarts(), 1);
  ASSERT_TRUE(splash->IsRunning());
  disable->InvokeAction();
  // Disabling doesn't stop the effect at once: it runs for the shortest wait, 2 s, so it still
  // runs at 1.9 s and is gone at 2.1 s.
  Seconds(1.9);
  EXPECT_TRUE(splash->IsRunning()) << "still within its shortest wait";
  Seconds(0.2);
  EXPECT_FALSE(splash->IsRunning());
  EXPECT_EQ(splash->GetEffectInstance(), 0) << "a proximity emitter deletes what it stops";
  // The count is compared with itself later, since what matters is that no further look happens,
  // not how many there were.
  const int checks = splash->GetChecks();
  Seconds(5.0);
  EXPECT_EQ(splash->GetChecks(), checks);
}

TEST_F(AmbiencePropsGameTest, TheChimneysGeneratorTicksAndShowsNothing) {
  BootFrontier();
  auto* chimney = Named<FXGenerator>("SaloonChimney");
  ASSERT_NE(chimney, nullptr);
  // Running is a state of the generator itself: it stays on for these seconds with no effect or
  // sound attached.
  Seconds(3.0);
  EXPECT_TRUE(chimney->IsRunning());
  EXPECT_EQ(engine::FXManager().CountAttachedTo(chimney->GetID()), 0);
  EXPECT_EQ(SoundsOf(chimney), 0);
  chimney->StopFX();
  EXPECT_FALSE(chimney->IsRunning());
  EXPECT_EQ(engine::FXManager().CountAttachedTo(chimney->GetID()), 0);
}

TEST_F(AmbiencePropsGameTest, CloningAFishPointMidPathKeepsThePathWhole) {
  BootFrontier();
  auto* upper = Named<FishPoint>("FishWestUpper");
  auto* middle = Named<FishPoint>("FishWestMiddle");
  ASSERT_TRUE(upper && middle);
  auto* clone = Place<FishPoint>("FishClone", vec3(-7000.0f, -20.0f, 28000.0f));
  // With the last argument false, the clone is put into the path behind its original: upper,
  // clone, middle.
  upper->OnEditorObjectClone(upper, clone, false);
  EXPECT_EQ(upper->m_Next, clone);
  EXPECT_EQ(clone->m_Next, middle);
  // Both points' links changed, so both must be marked for saving.
  EXPECT_TRUE(upper->IsEditorAttributeMarkedToSave("m_Next") && clone->IsEditorAttributeMarkedToSave("m_Next"));
  // The editor draws the path along the link the class declares.
  const auto& links = GetEditorLinks(FishPoint::s_RTTI);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].field, "m_Next");
  EXPECT_EQ(links[0].kind, 3);
  auto* apart = Place<FishPoint>("FishApart", vec3(-8000.0f, -20.0f, 28000.0f));
  // Given a link first, so that the null checked below proves the call cleared it.
  apart->m_Next = middle;
  // With the last argument true, the original's link stays as it was and the clone's is dropped.
  middle->OnEditorObjectClone(middle, apart, true);
  EXPECT_EQ(apart->m_Next, nullptr) << "the link-keeping clone starts a path of its own";
  EXPECT_EQ(middle->m_Next, Named<FishPoint>("FishWestLower"));
}

TEST_F(AmbiencePropsGameTest, TheLevelScriptLightsTheForgeOnLapTwo) {
  BootFrontier();
  auto* forge = Named<FXEmitterFireSmoke>("ForgeFire");
  ASSERT_NE(forge, nullptr);
  // Still out at 58 s and burning at 60 s, which pins the script's moment to a two-second window.
  Seconds(58.0);
  EXPECT_FALSE(forge->IsStarted());
  EXPECT_EQ(forge->GetFireEffect(), 0);
  Seconds(2.0);
  ASSERT_TRUE(forge->IsStarted());
  const auto* fire = engine::FXManager().FindAttached(forge->GetFireEffect());
  const auto* smoke = engine::FXManager().FindAttached(forge->GetSmokeEffect());
  // Both lookups can give null, so this guards the reads of their enabled flags.
  ASSERT_TRUE(fire && smoke);
  EXPECT_TRUE(fire->enabled && smoke->enabled);
  ASSERT_NE(engine::Sound().GetStart(forge->GetStartSound()), nullptr);
  EXPECT_EQ(engine::Sound().GetStart(forge->GetStartSound())->name, "Data/Sounds/Town/frontier_forge_whoosh.wav");
  EXPECT_TRUE(Has(DumpLine(FXEmitterFireSmoke::s_RTTI), "prefix=Forge started=1 starts=1 fire=on smoke=on"));
}

TEST_F(AmbiencePropsGameTest, AFireStartsWithoutEffectsReusesOrRemakesThemAndShakesThePlayer) {
  BootFrontier();
  auto* shaken = Place<TestShakenPlayer>("ShakenPlayer", PlayerQuad()->GetWorldPosition());
  ASSERT_NE(shaken, nullptr);
  // The jolt goes to the module's player, so the recorder has to take that place before the fire
  // starts.
  Single()->SetPlayer(shaken);
  // No effect prefix is set, which leaves this fire with a sound and a quake but no effects.
  auto* bare = Place<FXEmitterFireSmoke>("BareFire", vec3(20000.0f, 0.0f, 23000.0f), [](FXEmitterFireSmoke& f) {
    f.sFXSound = "Data/Sounds/Town/frontier_forge_whoosh.wav";
    f.bQuakeOnStart = true;
  });
  ASSERT_NE(bare, nullptr);
  static_cast<iact_StartStop*>(bare)->Start();
  EXPECT_TRUE(bare->IsStarted());
  EXPECT_EQ(bare->GetFireEffect() + bare->GetSmokeEffect(), 0);
  EXPECT_NE(engine::Sound().GetStart(bare->GetStartSound()), nullptr) << "the sound starts all the same";
  // A start first ends any shake in progress and then begins its own, so the order of the two
  // calls matters.
  EXPECT_EQ(shaken->calls, (std::vector<std::string>{"stop", "shake 0.01 1.0"}));

  auto* forge = Named<FXEmitterFireSmoke>("ForgeFire");
  // Lit by hand, well before the level script would do it.
  forge->Start();
  const int fire = forge->GetFireEffect(), smoke = forge->GetSmokeEffect();
  ASSERT_TRUE(fire > 0 && smoke > 0);
  forge->Stop();
  ASSERT_NE(engine::FXManager().FindAttached(fire), nullptr);
  // An ordinary stop switches the effect off but leaves it attached, so the same handle still
  // finds it and the next start can switch it on again.
  EXPECT_FALSE(engine::FXManager().FindAttached(fire)->enabled);
  forge->Start();
  EXPECT_EQ(forge->GetFireEffect(), fire) << "kept over the stop";
  EXPECT_EQ(forge->GetSmokeEffect(), smoke);
  EXPECT_TRUE(engine::FXManager().FindAttached(fire)->enabled);

  auto* fleeting = Place<FXEmitterFireSmoke>("FleetingFire", vec3(20400.0f, 0.0f, 23000.0f), [](FXEmitterFireSmoke& f) {
    f.sFXNamePrefix = "Forge";
    // This flag turns the stop into a removal: the fire's handle goes back to 0 and its effect can
    // no longer be found.
    f.m_bForceDeleteOnStop = true;
  });
  fleeting->Toggle();
  // Kept aside because the object forgets the handle when it stops, and the last check needs it to
  // tell a new effect from the old one.
  const int first = fleeting->GetFireEffect();
  ASSERT_GT(first, 0);
  fleeting->Toggle();
  EXPECT_EQ(fleeting->GetFireEffect(), 0);
  EXPECT_EQ(engine::FXManager().FindAttached(first), nullptr);
  fleeting->Toggle();
  EXPECT_GT(fleeting->GetFireEffect(), 0);
  EXPECT_NE(fleeting->GetFireEffect(), first) << "made anew";
}

TEST_F(AmbiencePropsGameTest, AForgeSavedBurningBurnsOnButOneWhoseFireDiedLoadsOut) {
  BootFrontier();
  Named<FXEmitterFireSmoke>("ForgeFire")->Start();
  SaveAndLoad("forge_burning");
  auto* forge = Named<FXEmitterFireSmoke>("ForgeFire");
  ASSERT_NE(forge, nullptr);
  EXPECT_TRUE(forge->IsStarted());
  ASSERT_GT(forge->GetFireEffect(), 0);
  EXPECT_TRUE(engine::FXManager().FindAttached(forge->GetFireEffect())->enabled);
  // One fire and one smoke; a load that both restored and restarted them would leave more.
  EXPECT_EQ(engine::FXManager().CountAttachedTo(forge->GetID()), 2) << "rebuilt once, fire and smoke";

  // Only the fire is released and the smoke is left alone, so the loss of the fire is enough for
  // the forge to load unlit.
  engine::FXManager().ReleaseAttached(forge->GetFireEffect());  // the engine let it die
  SaveAndLoad("forge_died");
  forge = Named<FXEmitterFireSmoke>("ForgeFire");
  ASSERT_NE(forge, nullptr);
  EXPECT_FALSE(forge->IsStarted());
  EXPECT_EQ(forge->GetFireEffect(), 0);
}

TEST_F(AmbiencePropsGameTest, TheEditorsTestSwitchShowsAndRemovesTheFire) {
  BootFrontier();
  auto* forge = Named<FXEmitterFireSmoke>("ForgeFire");
  ASSERT_NE(forge, nullptr);
  forge->bTest = true;
  // Setting the switch does nothing by itself here; the fire appears or goes when the object is
  // told that its attributes changed.
  forge->OnUpdateEditorAttributes();
  EXPECT_TRUE(forge->IsStarted());
  EXPECT_GT(forge->GetFireEffect(), 0);
  EXPECT_GT(forge->GetSmokeEffect(), 0);
  forge->bTest = false;
  forge->OnUpdateEditorAttributes();
  EXPECT_EQ(forge->GetFireEffect(), 0);
  EXPECT_EQ(forge->GetSmokeEffect(), 0);
  // Unlike an ordinary stop, which keeps the effects switched off, this leaves nothing attached to
  // the forge.
  EXPECT_EQ(engine::FXManager().CountAttachedTo(forge->GetID()), 0);
}

TEST_F(AmbiencePropsGameTest, AMusicPieceLoopsReportsEachLoopAndSeeksWithinOneRun) {
  BootFrontier();
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  auto* piece = Place<AdaptiveMusic>("CalmPiece", vec3(), [](AdaptiveMusic& p) {
    // Must equal the style pushed below, since the music system picks its piece by style.
    p.m_MusicStyle = 2;
    p.SetWaveFile("Data/Sounds/Music/frontier_adaptive_calm.wav");
  });
  ASSERT_NE(piece, nullptr);
  nature->GetMusicSystem().AddPiece(piece);
  nature->GetMusicSystem().PushStyleEvent(2);
  // The test gives the system a frame to act on the request before it looks at the piece.
  Frames(1);
  ASSERT_TRUE(piece->IsPlaying()) << "the nature's music system plays the style asked for";
  EXPECT_EQ(nature->GetMusicSystem().GetCurrentPiece(), piece);
  const int handle = piece->GetWaveHandle();
  EXPECT_FLOAT_EQ(piece->GetWaveDuration(handle), 8.0f) << "the wave's own header";
  EXPECT_TRUE(engine::Sound().GetStart(handle)->loop);
  // Just past the end of the 8 s wave, so one loop end has been reported.
  Seconds(8.1);
  EXPECT_EQ(piece->GetLoopEnds(), 1);
  piece->SeekTo(20.0f);
  // The position is in milliseconds within one run: 20 s less two runs of 8 s leaves 4 s, or 4000.
  EXPECT_EQ(piece->GetPlayingWavePos(handle), 4000) << "two and a half runs in: half way through one";
  piece->SeekTo(-1.0f);
  EXPECT_EQ(piece->GetPlayingWavePos(handle), 4000) << "a negative seek changes nothing";
  // The loop count is still 1: seeking past two ends of the wave doesn't report them as loops.
  EXPECT_TRUE(Has(DumpLine(AdaptiveMusic::s_RTTI), "style=2 playing=1 wave-pos=4.00 loop-ends=1"));
  // The wave's handle was copied earlier, so it can still be looked up once the piece is gone.
  piece->DeleteThis();
  EXPECT_FALSE(engine::Sound().IsKnown(handle)) << "a piece that goes stops its wave";
}

// The Frontier's life ride, played from the bundled recording with the
// developer keys on: the digit 1 with Control held in the countdown has the
// nature make its test pieces and play the style-1 one from the next bar.
class DeveloperMusicGameTest : public AmbienceFixture {
 protected:
  void TearDown() override {
    // The options are global and outlive the level, so without this the developer keys would stay
    // on for the tests that follow.
    g_DeveloperOptions.UseDeveloperKeys = false;
    AmbienceFixture::TearDown();
  }
};

TEST_F(DeveloperMusicGameTest, TheFrontiersLifeRidePlaysAPieceSetsOffTheSplashAndLightsTheForge) {
  Boot("Frontier", "Data/Recordings/frontier_life.rec", "-debugconf=Data/debugconf_devkeys.scr");
  // Frames are absolute, counted from the start of the run, so each later call runs only the
  // difference.
  ToFrame(390);
  EXPECT_TRUE(Level()->GetObjectsOfClass(&AdaptiveMusic::s_RTTI).empty()) << "no piece before the key";
  ToFrame(1300);
  const auto pieces = Level()->GetObjectsOfClass(&AdaptiveMusic::s_RTTI);
  ASSERT_EQ(pieces.size(), 6u) << "one test piece per style";
  auto* current = dynamic_cast<AdaptiveMusic*>(TheNature()->GetMusicSystem().GetCurrentPiece());
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->m_MusicStyle, 1);
  EXPECT_TRUE(current->IsPlaying());
  EXPECT_EQ(current->GetWaveFile(), "Data/Sounds/Music/adaptive_test_1.wav");
  int playing = 0;
  for (IGSObject* piece : pieces) playing += dynamic_cast<AdaptiveMusic*>(piece)->IsPlaying() ? 1 : 0;
  // The other five pieces exist but stay silent, so styles don't play over each other.
  EXPECT_EQ(playing, 1);

  // The rest of the ride, as the README's run of it dumps it: the rider at
  // the ford sets its splash off, the forge burns from lap 2, and the piece
  // and the flies play on.
  ToFrame(2400);
  // No restart by frame 2400 and exactly one by 2460 ties the splash to the rider's passage
  // through the ford.
  EXPECT_EQ(Named<FXProximityEmitter>("FordSplash")->GetRestarts(), 0);
  ToFrame(2460);
  EXPECT_TRUE(Has(DumpLine(FXProximityEmitter::s_RTTI), "enabled=1 running=1 restarts=1"))
      << DumpLine(FXProximityEmitter::s_RTTI);
  ToFrame(4200);
  // A single start this late in the ride shows that the forge was lit once and not restarted.
  EXPECT_TRUE(Has(DumpLine(FXEmitterFireSmoke::s_RTTI), "started=1 starts=1 fire=on smoke=on"));
  EXPECT_TRUE(Has(DumpLine(HorseShit::s_RTTI), "HorseShit \"StableDung\""));
  EXPECT_TRUE(Has(DumpLine(HorseShit::s_RTTI), "fx=Flies flies=on buzz=on"));
  EXPECT_TRUE(Has(DumpLine(AdaptiveMusic::s_RTTI), "style=1 playing=1"));
}

}  // namespace
}  // namespace ambience_test
