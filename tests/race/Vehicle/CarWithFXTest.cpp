// The car's effects as the game runs them: tyre tracks laid through the
// engine's effect manager, the shared effect definitions, sparks that time
// out on the engine clock, the exhaust and the developer's forced surface.

#include "race/Vehicle/CarWithFX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/media/fx_manager.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/Vehicle/SoundCarFixture.h"

namespace car_sounds_test {
namespace {

// Each test starts from a car that has settled, then writes wheel and car fields by hand and calls
// the update methods directly. No frame is stepped between the writes and most checks, so the
// values a test sets are the ones the update reads.
class CarWithFXTest : public SoundCarFixture {
 protected:
  // The base set-up has to come first, because stepping half a second needs the level and the car
  // that the base fixture provides.
  void SetUp() override {
    SoundCarFixture::SetUp();
    RunSeconds(0.5);  // settled on its wheels
  }
  Wheel* W(int i) const { return car->GetWheel(i); }
  // The wheel as the physics step leaves it: on the ground, slipping.
  void Slip(int i, int surface, float longSlip, float latSlip) {
    W(i)->m_iSurface = surface;
    W(i)->m_fLongSlipSpeed = longSlip;
    W(i)->m_fLatSlipSpeed = latSlip;
  }
  // Puts the four wheels on surface 1 with no slip, so that a test sees tracks from just the
  // wheels it then slips itself. Slip left over from settling could otherwise open further tracks
  // and upset the counts.
  void StopAllSlip() {
    for (int i = 0; i < 4; ++i) Slip(i, 1, 0.0f, 0.0f);
  }
  // Looks the handle up afresh on each call, because an update can close a track and put another
  // handle in the same slot. A slot without a track holds -1.
  const IFXManager::STrack* Track(int wheel) const { return engine::FXManager().FindTrack(car->m_hTrack[wheel]); }
  // The fourth colour component carries the track's intensity. The track must already have a
  // point, since back() on an empty list is undefined.
  static float LastAlpha(const IFXManager::STrack* track) { return track->points.back().colour[3]; }
};

TEST_F(CarWithFXTest, SlippingWheelsLayTracksWhoseIntensityFollowsTheSlipPastTheSurfaceThreshold) {
  car->m_bTracksOff = false;
  StopAllSlip();
  struct TrackCase {
    int surface;
    float longSlip;
    float latSlip;
    bool tracks;
    float intensity;  // of the second point; the first is always drawn at 1
    const char* texture;
  };
  // Intensity is the slip past the surface's threshold divided by a range, and it stops at 1. On
  // surface 8 a slip of 280 gives 140 / 420 = 0.333, while -700 counts by size and gives 560 / 420
  // = 1.33, cut to 1. Sideways slip has its own numbers: 600 on surface 1 gives 60 / 1620 = 0.037.
  // The last three rows lay nothing: 180 along is too little for surface 1, and surfaces 6 and 20
  // draw no track even at large slips.
  const TrackCase cases[] = {
      {8, 280.0f, 0.0f, true, (280.0f - 140.0f) / 420.0f, "t_trace_Sand.dds"},
      {8, -700.0f, 0.0f, true, 1.0f, "t_trace_Sand.dds"},
      {1, 0.0f, 600.0f, true, (600.0f - 540.0f) / 1620.0f, "t_trace_Asphalt.dds"},
      {12, 150.0f, 0.0f, true, 50.0f / 300.0f, "t_trace_Gravel.dds"},
      {1, 180.0f, 0.0f, false, 0.0f, ""},
      {6, 5000.0f, 5000.0f, false, 0.0f, ""},
      {20, 9000.0f, 0.0f, false, 0.0f, ""},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.surface);
    // Closes the track of the previous case. Without this, two rows running on surface 8 would
    // share one track, the point count would pass 2, and a row that expects no track could still
    // find the old handle.
    car->EndTyreTracks();
    Slip(2, c.surface, c.longSlip, c.latSlip);
    // The first update opens the track with a point at intensity 1, and the second adds the point
    // whose intensity follows the slip. A single call would leave nothing to compare with the
    // table.
    car->UpdateTyreTracks();
    car->UpdateTyreTracks();
    if (!c.tracks) {
      EXPECT_EQ(car->m_hTrack[2], -1);
      continue;
    }
    const IFXManager::STrack* track = Track(2);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->texture, c.texture);
    EXPECT_EQ(track->segments, 8);
    EXPECT_EQ(track->fade, 4);
    // The track is narrower than the tyre: 0.7 of the wheel's width.
    EXPECT_FLOAT_EQ(track->widths[0], W(2)->GetWidth() * 0.7f);
    ASSERT_EQ(track->points.size(), 2u);
    EXPECT_FLOAT_EQ(track->points[0].colour[3], 1.0f);
    EXPECT_NEAR(LastAlpha(track), c.intensity, 1e-5f);
    // The point lies on the ground beside the wheel, 5 above it.
    EXPECT_NEAR(track->points[1].position.y, 5.0f, 0.5f);
    EXPECT_EQ(car->m_hTrack[0], -1) << "a wheel that does not slip lays nothing";
  }
}

TEST_F(CarWithFXTest, ANewSurfaceEndsTheTrackAndAnAirborneCarLaysNone) {
  car->m_bTracksOff = false;
  StopAllSlip();
  Slip(0, 1, 400.0f, 0.0f);
  car->UpdateTyreTracks();
  const int asphalt = car->m_hTrack[0];
  ASSERT_NE(asphalt, -1);
  // The slip stays at 400 and the surface alone changes, so it must be the surface that closes the
  // first track and opens another. The old track can still be found by its handle afterwards,
  // marked as ended.
  Slip(0, 3, 400.0f, 0.0f);
  car->UpdateTyreTracks();
  EXPECT_TRUE(engine::FXManager().FindTrack(asphalt)->ended);
  ASSERT_NE(car->m_hTrack[0], asphalt);
  EXPECT_EQ(Track(0)->texture, "t_trace_Snow.dds");
  EXPECT_FLOAT_EQ(LastAlpha(Track(0)), 1.0f) << "a new track starts at full intensity";

  const int snow = car->m_hTrack[0];
  // The wheel still slips at 400 on surface 3, yet being airborne closes its track and sets the
  // slot back to -1.
  car->m_bAirborne = true;
  car->UpdateTyreTracks();
  EXPECT_TRUE(engine::FXManager().FindTrack(snow)->ended);
  EXPECT_EQ(car->m_hTrack[0], -1);
  EXPECT_EQ(engine::FXManager().CountOpenTracks(), 0);

  // The car is put back on the ground with its slip untouched, so the off flag is the one thing
  // left that can hold the track back. The total number of tracks is compared, because a track
  // opened and closed at once would not show among the open ones.
  car->m_bTracksOff = true;
  car->m_bAirborne = false;
  const int before = engine::FXManager().GetTrackCount();
  car->UpdateTyreTracks();
  EXPECT_EQ(engine::FXManager().GetTrackCount(), before) << "tracks stay off until a derived car asks for them";
}

// No wheel slips here, so the messages come from the check of the texture table and not from
// drawing a track. The second update has to add no lines.
TEST_F(CarWithFXTest, MissingTrackTexturesAreLoggedOnceForEachTableEntryAtTheFirstTrackUpdate) {
  // The capture must be in place before the first update, as the messages are written just once.
  fs::crashlog::Capture capture;
  car->m_bTracksOff = false;
  StopAllSlip();
  car->UpdateTyreTracks();
  car->UpdateTyreTracks();
  int snow = 0;
  int all = 0;
  for (const std::string& line : capture.lines()) {
    // A result of 0 means the line begins with this text; lines that hold it further on, or not at
    // all, are passed over.
    if (line.find("Nie potrafie znalezc domyslnej tekstury sladow ") != 0) continue;
    ++all;
    snow += line.find("t_trace_Snow.dds") != std::string::npos ? 1 : 0;
  }
  // One line is written for each of the 13 entries, and 6 of them name the same snow texture.
  // Repeats of a file name are therefore not folded together.
  EXPECT_EQ(all, 13);
  EXPECT_EQ(snow, 6);
}

TEST_F(CarWithFXTest, DeepSnowTracksFollowTheWheelsOnSnow) {
  car->m_bSnowTracksOff = false;
  // Wheels 0 and 1, the front pair, stand on snow and the rear pair on surface 1, so one update
  // shows both outcomes. Slip plays no part in the set-up.
  for (int i = 0; i < 4; ++i) W(i)->m_iSurface = i < 2 ? CarWithFX::kSnowSurface : 1;
  car->UpdateSnowTracks();
  ASSERT_NE(car->m_hSnowTrack[0], -1);
  EXPECT_EQ(engine::FXManager().FindTrack(car->m_hSnowTrack[0])->texture, CarWithFX::kSnowTrackTexture);
  EXPECT_EQ(car->m_hSnowTrack[2], -1);
  // Ending the tyre tracks also gives up the deep-snow handles, which are kept in an array of
  // their own.
  car->EndTyreTracks();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(car->m_hSnowTrack[i], -1);
}

TEST_F(CarWithFXTest, TheSharedDefinitionsLiveFromTheFirstCarToTheLast) {
  const int exhaust = CarWithFX::GetEmitterFXDef("ExhaustSmoke");
  ASSERT_NE(exhaust, 0);
  // Creating another car of the class adds a user of the shared definitions, taking the count from
  // 1 to 2.
  auto* second = dynamic_cast<CarWithFX*>(car->CreateObject(&CarWithFX::s_RTTI, true, "Second"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CarWithFX::GetSharedFXDefUsers(), 2);
  // Counts the log entries that are releases, not loads. The log keeps growing, so the test
  // compares against a count taken beforehand.
  auto released = [] {
    int count = 0;
    for (const auto& call : engine::Tools().GetEffectLog()) count += call.load ? 0 : 1;
    return count;
  };
  const int releasedBefore = released();
  engine::ObjectManager().DeleteObject(second);
  EXPECT_EQ(CarWithFX::GetSharedFXDefUsers(), 1);
  EXPECT_EQ(released(), releasedBefore) << "one car still uses them";
  // The last user is leaving, so now the definitions go: four effects, each with an emitter and a
  // particle definition, make 8 releases.
  engine::ObjectManager().DeleteObject(car);
  car = nullptr;
  EXPECT_EQ(CarWithFX::GetSharedFXDefUsers(), 0);
  EXPECT_EQ(released(), releasedBefore + 8) << "exhaust, blow-fire, fire and blow-smoke pairs";
}

TEST_F(CarWithFXTest, SparksStayOnWhileShownAndGoOffTheHoldTimeAfterTheLast) {
  // The spark definitions are static and shared by the class, and they have to be set before
  // ShowSparks can attach an effect.
  CarWithFX::SetSparkFXDefs(CarWithFX::GetEmitterFXDef("Spark"), CarWithFX::GetParticleFXDef("Spark"));
  car->ShowSparks(car->GetWorldPosition(), vec3(0.0f, 0.0f, 1.0f));
  ASSERT_NE(car->m_hSparks, 0);
  const IFXManager::SAttached* sparks = engine::FXManager().FindAttached(car->m_hSparks);
  ASSERT_NE(sparks, nullptr);
  // The five steps add up to 0.5 s, well past the 0.2 s hold time. The sparks last that long
  // because each new shower starts the hold time again.
  for (int i = 0; i < 5; ++i) {
    RunSeconds(0.1);
    EXPECT_TRUE(sparks->enabled) << i;
    car->ShowSparks(car->GetWorldPosition(), vec3(0.0f, 0.0f, 1.0f));
  }
  // Counted from the last shower in the loop, 0.15 s is still inside the hold time and 0.25 s is
  // past it. The effect is switched off but stays attached, so the pointer fetched earlier can
  // still be read.
  RunSeconds(0.15);
  EXPECT_TRUE(sparks->enabled);
  RunSeconds(0.1);
  EXPECT_FALSE(sparks->enabled) << "0.2 s after the last shower";
}

TEST_F(CarWithFXTest, TheFireSetComesAndGoesWithTheCar) {
  car->StartFire();
  EXPECT_TRUE(car->m_bFireOn);
  for (int effect : {car->m_hBlowFire, car->m_hFire, car->m_hBlowSmoke}) {
    ASSERT_NE(engine::FXManager().FindAttached(effect), nullptr);
    EXPECT_EQ(engine::FXManager().FindAttached(effect)->objectId, car->GetID());
  }
  // The handle is copied before the fire stops, so that the lookup asks for the same effect
  // whatever the car's field holds by then. Finding nothing shows that the effect was removed, not
  // merely switched off.
  const int fire = car->m_hFire;
  car->StopFire();
  EXPECT_FALSE(car->m_bFireOn);
  EXPECT_EQ(engine::FXManager().FindAttached(fire), nullptr);
}

// The cycle has fourteen stops, -1 for none and 0 to 12 for the surfaces. Passing true steps down,
// so -1 wraps to 12; passing false steps up, from 12 to -1 and then to 0.
TEST_F(CarWithFXTest, TheForcedSurfaceCyclesThroughTheThirteenAndNone) {
  EXPECT_EQ(car->m_nForcedSurface, -1);
  car->CycleForcedSurface(true);
  EXPECT_EQ(car->m_nForcedSurface, 12);
  car->CycleForcedSurface(false);
  EXPECT_EQ(car->m_nForcedSurface, -1);
  car->CycleForcedSurface(false);
  EXPECT_EQ(car->m_nForcedSurface, 0);
}

TEST_F(CarWithFXTest, HidingTheCarHidesItsEffects) {
  // The show and hide actions belong to an interface, which is reached from the car by a cast
  // across its bases. The cast gives null if the class does not implement it.
  auto* iappear = dynamic_cast<iact_Appear*>(car);
  ASSERT_NE(iappear, nullptr);
  iappear->Disappear(nullptr);
  EXPECT_TRUE(car->m_bEffectsHidden);
  EXPECT_FALSE(car->m_bWheelSpinEffectsOn);
  iappear->Appear(nullptr);
  EXPECT_FALSE(car->m_bEffectsHidden);
  EXPECT_TRUE(car->m_bRearSpeedEffectsOn);
}


TEST_F(CarWithFXTest, ExhaustSmokeShowsOnlyWhileTheEngineRunsTheCarIsSlowAndThePipesAreDry) {
  // The mesh folder has to be set before the level loads, because the exhaust elements belong to
  // the car's model. Loading then replaces the car, so it needs its own half second to settle and
  // its effects are looked up afterwards.
  engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
  LoadYard(ZX_TEST_DATA_DIR "/levels/exhaust_car_yard.lvl");
  RunSeconds(0.5);
  ASSERT_GE(car->m_nExhaustElement1, 0);
  ASSERT_GE(car->m_nExhaustElement2, 0);
  const IFXManager::SAttached* pipes[2] = {engine::FXManager().FindAttached(car->m_hExhaust1),
                                           engine::FXManager().FindAttached(car->m_hExhaust2)};
  for (const IFXManager::SAttached* pipe : pipes) {
    ASSERT_NE(pipe, nullptr);
    EXPECT_FLOAT_EQ(pipe->parameter, 100.0f);
  }
  EXPECT_EQ(pipes[0]->element, car->m_nExhaustElement1);
  EXPECT_FALSE(pipes[0]->enabled) << "made switched off";

  car->GetEngine()->SwitchOff();  // a running engine never idles below 1000
  // The engine is switched off and turns at 900, so the update has to leave the pipes without
  // smoke.
  car->GetEngine()->SetRPM(900.0f);
  car->UpdateExhaustSmoke();
  EXPECT_FALSE(pipes[0]->enabled);
  car->GetEngine()->SwitchOn();
  car->GetEngine()->SetRPM(4000.0f);
  car->UpdateExhaustSmoke();
  for (const IFXManager::SAttached* pipe : pipes) {
    EXPECT_TRUE(pipe->enabled);
    // With t = 0.5 the size is 0.425 + 0.15 = 0.575 and the emission rate is 0.45 + 0.1 = 0.55.
    // Neither falls to zero at the bottom of the range: they start from 0.15 and 0.1.
    EXPECT_FLOAT_EQ(pipe->sizes[0], 0.5f * 0.85f + 0.15f) << "t = 0.5 half-way up the RPM range";
    EXPECT_FLOAT_EQ(pipe->emissionRate, 0.5f * 0.9f + 0.1f);
  }
  // The engine keeps running at the same speed, so the water level alone turns the smoke off, and
  // lowering it brings the smoke back at the next update.
  yard->SetWaterLevel(200.0f);
  car->UpdateExhaustSmoke();
  EXPECT_FALSE(pipes[0]->enabled) << "the pipes are under water";
  yard->SetWaterLevel(-1.0f);
  car->UpdateExhaustSmoke();
  EXPECT_TRUE(pipes[1]->enabled);
  car->SetEffectsEnabled(false);
  car->UpdateExhaustSmoke();
  EXPECT_FALSE(pipes[1]->enabled) << "a hidden car shows no smoke";
}


TEST_F(CarWithFXTest, WheelSpeedsComeFromTheWheelBodiesAndWheelEffectsNeedDefinitions) {
  IOdePhysicsBind* bind = car->OdePhysicsBind();
  const vec3 forward = car->GetForwardVector();
  const vec3 left = car->GetLeftVector();
  for (int i = 0; i < 4; ++i) {
    // The front wheels move forward at 1000 and the rear ones at 600, so a front speed that took
    // in the rear wheels would show. Sideways, wheel 0 goes at 300 and the others at -100: by size
    // the front pair averages 200, where a signed mean would give 100.
    const vec3 v = forward * (i < 2 ? 1000.0f : 600.0f) + left * (i == 0 ? 300.0f : -100.0f);
    ASSERT_TRUE(bind->SetBodyVelocity(car->GetWheelBodyHandle(i), v)) << i;
    W(i)->m_vHeading = forward;
    W(i)->SetRollingSpeed(400.0f * static_cast<float>(i));
  }
  car->UpdateWheelSpeeds();
  EXPECT_NEAR(car->GetFrontWheelSpeed(), 1000.0f, 1.0f);
  EXPECT_NEAR(car->m_fFrontWheelSideSpeed, (300.0f + 100.0f) / 2.0f, 1.0f) << "sideways speeds count by size";
  // The overall wheel speed comes from the rolling speeds, 0, 400, 800 and 1200, whose mean is
  // 600. The body velocities set above do not enter into it.
  EXPECT_NEAR(car->GetWheelSpeed(), (0.0f + 400.0f + 800.0f + 1200.0f) * 0.25f, 1e-3f);
  EXPECT_NEAR(W(0)->m_fHeadingVelocityLength, 1000.0f, 1.0f);
  EXPECT_NEAR(W(0)->m_fCrossVelocityLength, 300.0f, 1.0f);

  // This variant uses the velocity it is given in place of the wheel bodies' own, so the front
  // speed becomes 2000 although the bodies were set to 1000.
  car->UpdateWheelEffectsForVelocity(forward * 2000.0f);
  EXPECT_NEAR(car->GetFrontWheelSpeed(), 2000.0f, 1e-2f);
  EXPECT_EQ(car->m_nEffectFrame, 0) << "the rear wheels were looked at at once";
  for (int i = 0; i < 4; ++i) {
    W(i)->m_fLongSlipSpeed = 5000.0f;
    W(i)->m_fLatSlipSpeed = 5000.0f;
    W(i)->m_iContactMaterial = CarWithFX::kGroundMaterial;
    W(i)->m_vContactPoint = car->GetWorldPosition() + vec3(10.0f, -20.0f, 10.0f);
  }
  // Counted just before the refresh, so effects the car already carries do not matter. The wheels
  // then count as spinning, but with no definition to attach the number stays the same.
  const int before = engine::FXManager().CountAttachedTo(car->GetID());
  car->RefreshWheelEffects();
  EXPECT_TRUE(car->IsWheelSpinning(1));
  EXPECT_EQ(engine::FXManager().CountAttachedTo(car->GetID()), before) << "no surface has effect definitions";
  EXPECT_EQ(car->m_aWheelSpinCurrent[1], 0);
}


TEST_F(CarWithFXTest, TheResourceListNamesTheFireAndEveryEffectFileOnce) {
  qrv::vector<qrv::string> resources;
  car->GetResourcesUsed(resources);
  std::vector<std::string> names;
  // The names are copied into standard strings so that they can be compared and searched by value.
  for (uint32_t i = 0; i < resources.size(); ++i) names.push_back(resources[i].c_str());
  // This has to stop the test on a short list, because index 9 is read below.
  ASSERT_GE(names.size(), 10u);
  EXPECT_EQ(names[0], "small_fire.wav");
  EXPECT_EQ(names[1], "frizzle_fire_small.wav");
  EXPECT_EQ(names[9], "ActorSteam_particle.fx");
  for (const char* expected : {"ExhaustSmoke_emiter.fx", "Spark_particle.fx", "WaterWaveFront_emiter.fx",
                               "CarSlideSmoke_emiter.fx", "CarAccel_particle.fx"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  for (const std::string& name : names) EXPECT_FALSE(name.empty());
}

}  // namespace
}  // namespace car_sounds_test
