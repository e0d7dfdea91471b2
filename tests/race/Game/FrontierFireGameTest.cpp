// Fire in the booted Frontier: the saloon porch's oil lamps hang lit and
// swing, the stable gate's torches burn; the player's quad riding past the
// bank starts the shooter at the bank's back window, who keeps firing at
// the target dummy, and the thrower on the hill, whose lit lamp breaks on
// the street and leaves burning pools of oil; a game saved then loads into
// a new game that goes on alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Props/Devices/GrenadeThrower.h"
#include "games/RoriRUR/Game/Props/Fire/Lamp.h"
#include "games/RoriRUR/Game/Props/Fire/Shooter.h"
#include "games/RoriRUR/Game/Props/Fire/Spills.h"
#include "games/RoriRUR/Game/Props/Fire/Torch.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

// Each test boots the Frontier, finds the level's named objects or creates more of its own,
// advances the game by whole frames and then checks getters, public fields or the text of the
// world dump. The fixture's helpers keep no state and start from the running level at each call,
// so they also serve the save test, where a second game takes over midway. Values such as colours,
// positions and counts are taken before a wait and compared after it. The unit vector helper
// divides by the length, so it needs a vector that is not zero.
vec3 FireTestUnit(const vec3& v) { return v * (1.0f / v.Length()); }

class FrontierFireGameTest : public FrontierGameFixture {
 protected:
  // Asks the level for objects by T's RTTI record and keeps those that also pass the cast. Without
  // a running level the result is empty, and a loop of expectations over it then checks nothing,
  // so tests that need pools assert on the count first.
  template <typename T>
  static std::vector<T*> All() {
    std::vector<T*> out;
    if (ILevel* level = engine::world::RunningLevel()) {
      for (IGSObject* object : level->GetObjectsOfClass(&T::s_RTTI)) {
        if (auto* typed = dynamic_cast<T*>(object)) out.push_back(typed);
      }
    }
    return out;
  }
  // The lamp the hill's thrower threw, null before its throw.
  static Lamp* ThrownLamp() {
    // The cast yields null both when nothing has been thrown and when the last thing thrown is not
    // a Lamp, so callers can poll this while they wait.
    auto* thrower = Find<GrenadeThrower>("HillLampThrower");
    return thrower ? dynamic_cast<Lamp*>(thrower->GetLastThrown()) : nullptr;
  }
  // Moves the quad straight to a point 20 above the sensor instead of driving it there; callers
  // must run frames afterwards before they look for an effect. The ASSERT macros return from this
  // helper only, so the calling test goes on after a failure here.
  static void RidePastTheBank() {
    auto* box = Find<IControlObject>("BankTrackSensor");
    auto* quad = Find<IControlObject>("PlayerQuad");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(quad, nullptr);
    quad->SetWorldPosition(box->GetWorldPosition() + vec3(0.0f, 20.0f, 0.0f));
  }
  // The lamps', torches' and pools' lines and the shooter's, without what
  // the shared random stream of the whole game draws (the pools' fuel).
  static std::vector<std::string> FireLines() {
    std::vector<std::string> lines;
    // The line is taken by value because it is edited below.
    for (std::string line : DumpLines({&Lamp::s_RTTI, &OilSpill::s_RTTI, &Shooter::s_RTTI, &Torch::s_RTTI})) {
      // Cuts from the space before the field up to the next space, so " fuel=83 lit=1" becomes "
      // lit=1". The search for the end starts at fuel + 1 to step over the field's own leading
      // space. If the field is last, find gives npos and erase cuts to the end of the line.
      const size_t fuel = line.find(" fuel=");
      if (fuel != std::string::npos) line.erase(fuel, line.find(' ', fuel + 1) - fuel);
      // The shot count is cut the same way; the save test compares the shooter's trigger pulls
      // separately.
      const size_t shots = line.find(" shots=");
      if (shots != std::string::npos) line.erase(shots, line.find(' ', shots + 1) - shots);
      lines.push_back(line);
    }
    return lines;
  }
  // The dump's lines of the classes from the class name on, in id order.
  static std::vector<std::string> DumpLines(std::initializer_list<const CRTTI*> classes) {
    std::vector<std::string> lines;
    const ILevel* level = engine::world::RunningLevel();
    if (!level) return lines;
    std::istringstream in(engine::world::DumpObjects(*level, std::vector<const CRTTI*>(classes)));
    for (std::string text; std::getline(in, text);) {
      // Only lines with a space followed by a quote count as objects, and the "World at" line is
      // dropped. Lines are kept whole and in the dump's order, which a comparison of two such
      // lists relies on.
      const size_t at = text.find(" \"");
      if (at != std::string::npos && text.find("World at") == std::string::npos) lines.push_back(text);
    }
    return lines;
  }
};

TEST_F(FrontierFireGameTest, ThePorchLampsHangLitAndSwingWithAFlickeringLightAndTheStableTorchesBurn) {
  BootFrontier(600);
  for (const char* name : {"SaloonLampNorth", "SaloonLampSouth"}) {
    Lamp* lamp = Find<Lamp>(name);
    ASSERT_NE(lamp, nullptr) << name;
    const std::string line = Lines("Lamp")[name];
    EXPECT_TRUE(Has(line, "lit=1 light=on broken=0 spills=0/1 stains=0 burning=0 swinging=1")) << line;
    LightObject* light = lamp->GetLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetParent(), lamp) << "the lamp carries its light";
    const vec3 forward = lamp->GetForwardVector();
    // The light's place is read relative to its parent, the lamp, so the lamp's swing alone cannot
    // pass for the light's jitter.
    const vec3 lightAt = light->GetLocalPosition();
    Frames(20);
    EXPECT_GT((lamp->GetForwardVector() - forward).Length(), 1e-3f) << name << " swings";
    EXPECT_GT((light->GetLocalPosition() - lightAt).Length(), 1e-4f) << name << "'s light jitters";
    // The bound comes to 0.4 * 1.8 = 0.72 from the light's resting place at the lamp's origin.
    EXPECT_LE(light->GetLocalPosition().Length(), 0.4f * 1.8f) << "within the jitter of its place";
    const vec3 colour = light->GetColor();
    // The flicker may change the colour, but each channel has to stay within 0 to 1.
    for (float c : {colour.x, colour.y, colour.z}) {
      EXPECT_GE(c, 0.0f);
      EXPECT_LE(c, 1.0f);
    }
  }
  for (const char* name : {"StableGateTorchNorth", "StableGateTorchSouth"}) {
    Torch* torch = Find<Torch>(name);
    ASSERT_NE(torch, nullptr) << name;
    EXPECT_TRUE(torch->IsBurning());
    // The element is an index into the mesh, with -1 for a mesh that has no such head, so 0 is a
    // valid answer.
    EXPECT_GE(torch->GetBurningElement(), 0) << "the mesh has its burning head";
    EXPECT_GT(torch->GetFireEmitterCount(), 0);
    EXPECT_TRUE(torch->IsLightOn());
    EXPECT_TRUE(Has(Lines("Torch")[name], "lit=1 burning=1 shown=1 light=on")) << Lines("Torch")[name];
  }
}

TEST_F(FrontierFireGameTest, RidingPastTheBankStartsTheShooterAndTheThrowerWhoseLitLampBreaksOnTheStreetIntoBurningPools) {
  BootFrontier(600);
  auto* shooter = Find<Shooter>("BankWindowShooter");
  ASSERT_NE(shooter, nullptr);
  auto* gun = dynamic_cast<WeaponFire*>(shooter->GetWeapon());
  ASSERT_NE(gun, nullptr) << "the level's gun is the shooter's";
  EXPECT_EQ(gun->GetController(), shooter);
  EXPECT_FALSE(shooter->m_Started);
  EXPECT_EQ(ThrownLamp(), nullptr);
  RidePastTheBank();
  // Polls one frame at a time for at most 120 frames, so the checks below see the lamp soon after
  // it leaves the thrower.
  int waited = 0;
  while (!ThrownLamp() && waited < 120) Frames(1), ++waited;
  ASSERT_NE(ThrownLamp(), nullptr) << "the box by the bank starts the thrower";
  EXPECT_TRUE(shooter->m_Started);
  EXPECT_EQ(shooter->GetCurrentTarget(), Find<ControlObject>("TargetDummy"));
  Lamp* lamp = ThrownLamp();
  EXPECT_TRUE(lamp->bLighted && lamp->IsLightOn()) << "thrown lit";
  // Has to be checked before the long wait below, while the lamp is still high in its flight.
  EXPECT_GT(lamp->GetWorldPosition().y, 1000.0f) << "off the hill";
  Frames(240);
  // Broken on Main Street in front of the buildings: glass gone, light out,
  // the lamp burning and its oil in two to four burning pools along its flight.
  const std::string line = Lines("Lamp")[""];
  EXPECT_TRUE(Has(line, "light=off broken=1 spills=1/1")) << line;
  EXPECT_TRUE(lamp->IsBurning());
  EXPECT_TRUE(lamp->IsMeshElementHidden("Glass"));
  const vec3 landed = lamp->GetWorldPosition();
  EXPECT_GT(landed.x, 35000.0f);
  EXPECT_LT(landed.x, 36900.0f) << "on the street, short of the buildings";
  std::vector<OilSpill*> pools = All<OilSpill>();
  ASSERT_GE(pools.size(), 2u);
  ASSERT_LE(pools.size(), 4u);
  // This lamp is the only source of oil so far, so its own count must equal the number of pools in
  // the world.
  EXPECT_EQ(lamp->GetStainsMade(), static_cast<int>(pools.size()));
  auto* module = dynamic_cast<BrimelModule*>(engine::world::RunningLevel());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetOilSpills().size(), pools.size()) << "the module keeps each pool";
  // Each pool is measured against the one before it, so the first has no distance to check. The
  // gap must be 40 to 65, with half a unit of tolerance: 39.5 to 65.5 passes.
  for (size_t i = 0; i < pools.size(); ++i) {
    EXPECT_TRUE(pools[i]->IsBurning());
    EXPECT_GT(pools[i]->GetFireEmitterCount(), 0);
    EXPECT_NEAR(pools[i]->GetWorldPosition().y, 0.0f, 5.0f) << "on the ground";
    if (i == 0) continue;
    const float apart = (pools[i]->GetWorldPosition() - pools[i - 1]->GetWorldPosition()).Length();
    EXPECT_GE(apart, 40.0f - 0.5f);
    EXPECT_LE(apart, 65.0f + 0.5f);
  }
  // The shooter fired on his own schedule, every shot loaded first.
  EXPECT_GE(gun->GetLaunched(), 4);
  // One launch for each pull means that no pull met an empty gun.
  EXPECT_EQ(gun->GetLaunched(), shooter->GetTriggerPulls());
  // A refill to the maximum followed by one shot leaves one less than the maximum. Without
  // refills, four or more shots would have left at least four fewer.
  EXPECT_EQ(gun->GetAmmo(0), gun->GetMaxAmmo(0) - 1) << "refilled before the last shot";
  EXPECT_TRUE(Has(Lines("Shooter")["BankWindowShooter"], "started=1 target=TargetDummy weapon=BankWindowGun"));
  // The pools burn down and go out, and the module forgets each.
  Frames(60 * 40);
  // Holds both for pools that remain in the world burnt out and for pools that are gone
  // altogether.
  for (OilSpill* pool : All<OilSpill>()) EXPECT_FALSE(pool->IsBurning());
  EXPECT_TRUE(module->GetOilSpills().empty());
}

// The first game runs 90 frames past the save and its state is noted; the loaded game then runs
// the same 90 frames and must arrive at the same lines and the same number of pulls.
TEST_F(FrontierFireGameTest, AGameSavedWhileThePoolsBurnLoadsIntoANewGameThatGoesOnAlike) {
  BootFrontier(600);
  RidePastTheBank();
  Frames(200);
  ASSERT_FALSE(All<OilSpill>().empty());
  // Noted before the save because a pool's age decides whether it can still catch fire; a load
  // that restamped it would make old oil fresh again.
  const float created = All<OilSpill>()[0]->GetCreationTime();
  const std::vector<uint8_t> bytes = SaveToBytes("fire");
  ASSERT_FALSE(bytes.empty());
  Frames(90);
  auto* shooter = Find<Shooter>("BankWindowShooter");
  const int pulls = shooter->GetTriggerPulls();
  const std::vector<std::string> after = FireLines();
  ASSERT_TRUE(LoadInFreshGame("fire", bytes));
  ASSERT_FALSE(All<OilSpill>().empty());
  EXPECT_FLOAT_EQ(All<OilSpill>()[0]->GetCreationTime(), created) << "the pool keeps its age";
  // The module and the shooter are looked up again after the load, since the earlier pointers
  // belong to the first game.
  auto* module = dynamic_cast<BrimelModule*>(engine::world::RunningLevel());
  EXPECT_EQ(module->GetOilSpills().size(), All<OilSpill>().size());
  Frames(90);
  EXPECT_EQ(FireLines(), after);
  EXPECT_EQ(Find<Shooter>("BankWindowShooter")->GetTriggerPulls(), pulls) << "on the saved schedule";
}

TEST_F(FrontierFireGameTest, APoolCatchesFireOnlyInItsFirstMinuteAndAHalfLightsAtMostEightFiresAndWaterShowsNone) {
  BootFrontier(600);
  ILevel* level = engine::world::RunningLevel();
  // The record picks the class to create, and WaterSpill passes the cast because it is a kind of
  // OilSpill. Each pool starts with a burn amount of 100, which the fuel check below measures
  // against.
  auto make = [level](CRTTI* record, const vec3& at) {
    auto* pool = dynamic_cast<OilSpill*>(level->CreateObject(record, true, ""));
    pool->SetWorldPosition(at);
    pool->InitBurnAmount(100.0f);
    return pool;
  };
  OilSpill* early = make(&OilSpill::s_RTTI, vec3(26000.0f, 0.0f, 36000.0f));
  OilSpill* late = make(&OilSpill::s_RTTI, vec3(26500.0f, 0.0f, 36000.0f));
  OilSpill* water = make(&WaterSpill::s_RTTI, vec3(27000.0f, 0.0f, 36000.0f));
  // Waits are counted at 63 frames to the second. All three together make 1890 + 126 + 5670 = 7686
  // frames, or 122 seconds, which brings the late pool past the 119 asserted before it is heated.
  Frames(30 * 63);
  early->Heat(1.0f, 0, true, nullptr);
  EXPECT_TRUE(early->IsBurning()) << "30 s old";
  // Twelve requests on top of whatever the heating lit must still end at eight emitters.
  for (int i = 0; i < 12; ++i) early->AddWholeFireEmitter(1);
  EXPECT_EQ(early->GetFireEmitterCount(), 8);
  EXPECT_NE(early->GetFireFXInstance(), 0) << "the oil's own blaze";
  water->Heat(1.0f, 0, true, nullptr);
  EXPECT_TRUE(water->IsBurning());
  // Read after the heating, so the loss found later comes from burning on and not from the first
  // heat.
  const float health = water->fHealth;
  Frames(63 * 2);
  EXPECT_EQ(water->GetFireEmitterCount(), 0);
  EXPECT_EQ(water->GetFireFXInstance(), 0);
  EXPECT_LT(water->GetBurnRemaining(), 100.0f) << "spends its fuel";
  EXPECT_LT(water->fHealth, health) << "takes the fire's damage";
  Frames(90 * 63);
  ASSERT_GT(late->GetAge(), 119.0f);
  // The same heat that lit the 30-second-old pool is refused here, so the two ages bracket the
  // limit from either side.
  late->Heat(1.0f, 0, true, nullptr);
  EXPECT_FALSE(late->IsBurning()) << "two minutes old: the oil has soaked away";
}

TEST_F(FrontierFireGameTest, ALampSpillsItsOilOnceBreaksOnlyOnAHardHitAndAnUnlitLampsPoolsDoNotBurn) {
  BootFrontier(600);
  ILevel* level = engine::world::RunningLevel();
  auto make = [level](const char* skin, const vec3& at) {
    // The object is created unfinished so that its mesh and skin are in place before
    // CompleteCreation; the lamp with the no-glass skin comes out of it already broken.
    auto* lamp = dynamic_cast<Lamp*>(level->CreateObjectUncreated(&Lamp::s_RTTI, ""));
    lamp->m_sMeshName = "lamp_a.msh";
    lamp->m_sSkinName = skin;
    lamp->SetSkinName(skin);
    lamp->CompleteCreation(true);
    lamp->SetWorldPosition(at);
    return lamp;
  };
  Lamp* spent = make("Standard_no_glass", vec3(26000.0f, 0.0f, 37000.0f));
  EXPECT_TRUE(spent->IsBroken());
  EXPECT_FALSE(spent->bLighted);
  // A lamp that starts broken has its spill count already at the maximum, so the ordinary limit
  // keeps it from spilling.
  EXPECT_EQ(spent->GetOilSpills(), spent->m_nMaxOilSpills) << "no oil left";
  Lamp* gentle = make("Standard", vec3(26500.0f, 30.0f, 37000.0f));
  gentle->ThrowNow(0.5f, vec3(0.0f, -1.0f, 0.0f));
  Lamp* hard = make("Standard", vec3(27000.0f, 300.0f, 37000.0f));
  // The direction is scaled to length 1, about (0.707, -0.707, 0), so that the 12 alone sets how
  // hard the throw is.
  hard->ThrowNow(12.0f, FireTestUnit(vec3(1.0f, -1.0f, 0.0f)));
  Frames(120);
  EXPECT_FALSE(gentle->IsBroken()) << "set down slowly";
  EXPECT_EQ(gentle->GetStainsMade(), 0);
  ASSERT_TRUE(hard->IsBroken());
  EXPECT_GE(hard->GetStainsMade(), 2);
  EXPECT_LE(hard->GetStainsMade(), 4);
  EXPECT_FALSE(hard->IsBurning()) << "an unlit lamp does not catch";
  for (OilSpill* pool : All<OilSpill>()) EXPECT_FALSE(pool->IsBurning());
  // One spill allowed: a second knock makes no new pools.
  const int made = hard->GetStainsMade();
  // The point lies 300 away from the lamp, well beyond the 50 that must separate spills, so it is
  // the used-up allowance that stops this one.
  hard->LampImpact(vec3(0.0f, -900.0f, 0.0f), hard->GetWorldPosition() + vec3(300.0f, 0.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(hard->GetStainsMade(), made);
  // With more allowed, none within 50 of the last spill, then more further on.
  hard->m_nMaxOilSpills = 3;
  // Now the allowance would permit a spill, and only the distance of 30 refuses it. The refused
  // hit must leave the last spill's position alone, as the next call measures its 200 from there.
  hard->LampImpact(vec3(0.0f, -900.0f, 0.0f), hard->m_vLastSpillPos + vec3(30.0f, 0.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(hard->GetStainsMade(), made);
  hard->LampImpact(vec3(0.0f, -900.0f, 0.0f), hard->m_vLastSpillPos + vec3(200.0f, 0.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f));
  EXPECT_GT(hard->GetStainsMade(), made);
  // An editor lamp never dies or spills.
  Lamp* placed = make("Standard", vec3(28000.0f, 0.0f, 37000.0f));
  placed->editorCreated = true;
  // The editor flag alone has to stop both calls: this lamp is unbroken and has its whole spill
  // allowance left.
  placed->Die();
  placed->LampImpact(vec3(0.0f, -900.0f, 0.0f), placed->GetWorldPosition(), vec3(0.0f, 1.0f, 0.0f));
  EXPECT_FALSE(placed->IsDead());
  EXPECT_EQ(placed->GetStainsMade(), 0);
}

TEST_F(FrontierFireGameTest, WithItsLightOffALampsFlickerStopsAndAHiddenTorchKeepsItsWishToBurn) {
  BootFrontier(600);
  Lamp* lamp = Find<Lamp>("SaloonLampNorth");
  lamp->LightOff();
  // The loops' next turns come within a flicker's pause and fade.
  Frames(40);
  LightObject* light = lamp->GetLight();
  // Taken only once the loops have stopped, so the later comparison can ask for exact equality.
  const vec3 colour = light->GetColor();
  EXPECT_EQ(light->GetLocalPosition(), vec3()) << "back on its place";
  Frames(30);
  EXPECT_EQ(light->GetColor(), colour) << "no more flicker";
  EXPECT_EQ(light->GetLocalPosition(), vec3());
  lamp->LightOn();
  Frames(30);
  EXPECT_NE(light->GetLocalPosition(), vec3()) << "the jitter runs again";

  Torch* torch = Find<Torch>("StableGateTorchNorth");
  // A script's disappear and appear hide and show it.
  torch->Disappear(nullptr);
  // Burning and bLighted are separate: hiding puts the fire out but leaves bLighted set, and that
  // is what lets Appear light the torch again with no other call.
  EXPECT_FALSE(torch->IsBurning());
  EXPECT_TRUE(torch->bLighted);
  EXPECT_FALSE(torch->IsActiveOnModule());
  EXPECT_FALSE(torch->IsRenderable());
  torch->Appear(nullptr);
  EXPECT_TRUE(torch->IsBurning());
  EXPECT_TRUE(torch->bLighted);
  EXPECT_TRUE(torch->IsRenderable());
  // A torch on a mesh without the burning head burns on its whole mesh.
  auto* plain = dynamic_cast<Torch*>(engine::world::RunningLevel()->CreateObjectUncreated(&Torch::s_RTTI, ""));
  // Mesh and bLighted are set before CompleteCreation, which is enough for the torch to burn at
  // once. An element of -1 means no separate head was found, not that there is no fire.
  plain->m_sMeshName = "frontier_barrel.msh";
  plain->bLighted = true;
  plain->CompleteCreation(true);
  EXPECT_EQ(plain->GetBurningElement(), -1);
  EXPECT_TRUE(plain->IsBurning());
  EXPECT_NE(plain->GetLight(), nullptr);
}

TEST_F(FrontierFireGameTest, AShooterWithoutAWeaponFiresNothingAndAimsExactlyWithoutDeviationAndAtAGroupsNearestMember) {
  BootFrontier(600);
  ILevel* level = engine::world::RunningLevel();
  // The pistol a shooter makes for itself is looked up by class name.
  auto* unarmed = dynamic_cast<Shooter*>(level->CreateObjectUncreated(&Shooter::s_RTTI, "Unarmed"));
  unarmed->m_Target = Find<ControlObject>("TargetDummy");
  unarmed->CompleteCreation(true);
  // Compares two yes-or-no answers, so it holds whether or not the default weapon's class is
  // registered: the shooter has a gun exactly when the class can be found.
  EXPECT_EQ(unarmed->GetWeapon() != nullptr, engine::rtti::FindClassByName(Shooter::kDefaultWeaponClass) != nullptr);
  auto* cleared = dynamic_cast<Shooter*>(level->CreateObjectUncreated(&Shooter::s_RTTI, "Cleared"));
  cleared->m_Target = Find<ControlObject>("TargetDummy");
  // Setting the field to null explicitly differs from leaving it untouched as above: this shooter
  // gets no default pistol, and so it neither pulls a trigger nor has an aim direction.
  cleared->SetWeaponField(nullptr);
  cleared->CompleteCreation(true);
  cleared->OnPostCreate();
  cleared->Start();
  Frames(120);
  EXPECT_EQ(cleared->GetWeapon(), nullptr);
  EXPECT_EQ(cleared->GetTriggerPulls(), 0);
  EXPECT_EQ(cleared->GetAimDirection(), vec3());

  auto* shooter = Find<Shooter>("BankWindowShooter");
  // With no deviation the aim has no random part and can be compared with a computed direction.
  shooter->m_ShotDeviation = 0.0f;
  shooter->ChooseTarget();
  // The expected line runs from the gun's barrel, not the shooter's own position, to the target's
  // reference position.
  const vec3 wanted = FireTestUnit(Find<ControlObject>("TargetDummy")->GetReferencePosition(false) -
                           shooter->GetWeapon()->GetBarrelPosition());
  const vec3 aim = shooter->GetAimDirection();
  EXPECT_NEAR(aim.x, wanted.x, 1e-4f);
  EXPECT_NEAR(aim.y, wanted.y, 1e-4f);
  EXPECT_NEAR(aim.z, wanted.z, 1e-4f);

  auto* group = dynamic_cast<Shooter*>(level->CreateObjectUncreated(&Shooter::s_RTTI, "AtTheDrifters"));
  group->m_Target = Find<ControlObject>("Drifters");
  group->SetWeaponField(nullptr);
  group->CompleteCreation(true);
  group->OnPostCreate();
  EXPECT_FALSE(group->m_CheckTargetVisibility) << "a group is fired at unseen";
  auto* drifter = Find<ControlObject>("Drifter");
  // With the drifter inactive the group offers no target, and reactivating him is enough for the
  // next ChooseTarget to find him, so the choice is made afresh at each call.
  drifter->DeactivateOnModule();
  EXPECT_EQ(group->ChooseTarget(), nullptr) << "the drifter waits hidden: nobody to fire at";
  drifter->ActivateOnModule();
  EXPECT_EQ(group->ChooseTarget(), drifter);
}

TEST_F(FrontierFireGameTest, AThrowerWithNoArcToItsTargetThrowsNoLampAndSaysSo) {
  BootFrontier(600);
  auto* thrower = Find<GrenadeThrower>("HillLampThrower");
  auto* mark = Find<IControlObject>("LampStreetMark");
  // Puts the mark 400 above the thrower and 500 to the side, where no throw can reach it.
  mark->SetWorldPosition(thrower->GetWorldPosition() + vec3(-500.0f, 400.0f, 0.0f));
  std::vector<std::string> log;
  // The sink writes into the local log by reference, so it must be removed before the test ends.
  // Removing it right after Start also limits the log to what Start itself reports.
  fs::crashlog::set_sink([&log](std::string_view text) { log.emplace_back(text); });
  thrower->Start();
  fs::crashlog::set_sink(nullptr);
  EXPECT_EQ(thrower->GetThrowCount(), 0);
  EXPECT_EQ(thrower->GetLastThrown(), nullptr);
  EXPECT_TRUE(All<Lamp>().size() == 2u) << "only the porch's lamps";
  ASSERT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& text) { return text.find("no arc reaches \"LampStreetMark\"") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace frontier_test
