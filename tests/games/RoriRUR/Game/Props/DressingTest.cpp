// The dressing props in a level of their own: the step-on puzzle block, the
// screens and the security terminal, glass, the one-clip model, the movie
// wheel, the AI's sight barrier, the physics dummy and the two script pieces
// on their interfaces' test classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Props/Dressing/PhysicsDummy.h"
#include "games/RoriRUR/Game/Props/Dressing/PuzzleBlock.h"
#include "games/RoriRUR/Game/Props/Dressing/Screens.h"
#include "games/RoriRUR/Game/Props/Dressing/SmallProps.h"
#include "games/RoriRUR/Game/World/Barriers/AIVisBarrier.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"
#include "scripting/LevelScript/LookAndCycle.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {

// The answer to IsPlayer can be set for each object, so one class serves as the player and as a
// bystander.
class DressingTestPlayer : public Actor {
 public:
  static CRTTIGameScript<DressingTestPlayer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPlayer() const override { return player; }
  bool player = true;
};
CRTTIGameScript<DressingTestPlayer> DressingTestPlayer::s_RTTI("DressingTestPlayer", 0x2FD71, &NoRTTIFields,
                                                               &Actor::s_RTTI);

// Counts its runs, which tells how often a chain was set off and not merely that it was.
class DressingTestAction : public Action {
 public:
  static CRTTIGameScript<DressingTestAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override { ++runs; }
  int runs = 0;
};
CRTTIGameScript<DressingTestAction> DressingTestAction::s_RTTI("DressingTestAction", 0x2FD72, &NoRTTIFields,
                                                               &Action::s_RTTI);

// The two interfaces nothing in the game offers yet.
class DressingTestLooker : public ModelObject, public iact_LookAt, public ILoopedAnimObject {
 public:
  static CRTTIGameScript<DressingTestLooker> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetLookAtObject(ModelObject* object) override {
    lookAt = object;
    // Counts calls with a null object too, so being told to look at nothing differs from not being
    // told.
    ++told;
  }
  // Set by hand, so a test can step through the cycles without playing an animation.
  int GetAnimCycles() const override { return cycle; }
  ModelObject* lookAt = nullptr;
  int told = 0;
  int cycle = 0;
};
// Registers the two interfaces with the RTTI as well as inheriting them, since an interface query
// such as IsImplementingInterface asks the RTTI and not the C++ class.
CRTTIGameScript<DressingTestLooker> DressingTestLooker::s_RTTI(
    "DressingTestLooker", 0x2FD73,
    [] {
      RTTIFields<DressingTestLooker> fields(DressingTestLooker::s_RTTI);
      fields.Interface(iact_LookAt::s_RTTI);
      fields.Interface(ILoopedAnimObject::s_RTTI);
    },
    &ModelObject::s_RTTI);

namespace {

// A user that may use anything at once.
class DressingTestUser : public IUsingActor {
 public:
  // The comma expression only marks the parameters as used and then yields true.
  bool AcceptsUseOf(TriggerObject* object, int type) override { return (void)object, (void)type, true; }
  void BeginUsing(TriggerObject* object) override { (void)object; }
  TriggerObject* GetUsedObject() const override { return nullptr; }
  float GetUseStartTime() const override { return -1.0f; }
  void ClearUsedObject() override {}
  void ExecuteStep(TriggerObject* trigger, ExecutionInfo* step) override { (void)trigger, (void)step; }
};

// Builds a level for each test, with a log of host calls that shows effects the props themselves
// do not expose, such as sounds and swapped materials.
class DressingTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
    g_pGame = &game;
    // The log is shared by the whole process, so entries left by earlier tests would be counted
    // here.
    engine::HostCallLog().Clear();
  }
  void TearDown() override {
    // The global must let go of the game member before the fixture that owns it is destroyed.
    g_pGame = nullptr;
    SaveTest::TearDown();
  }
  // Placed as a level file places it: fields and place first, then created.
  template <typename T, typename Setup>
  T* Place(const char* name, const vec3& at, Setup&& setup) {
    auto* object = dynamic_cast<T*>(level->CreateObjectUncreated(&T::s_RTTI, name));
    // Null when nothing was created or the object is not a T, which some tests assert on before
    // going further.
    if (!object) return nullptr;
    // Placed before the setup runs, so a setup may still move the object, and before creation
    // completes, so creation sees its final place.
    object->SetLocalPosition(at);
    setup(*object);
    object->CompleteCreation(true);
    object->InitObject(nullptr);
    return object;
  }
  template <typename T>
  T* Place(const char* name, const vec3& at = vec3()) {
    // The full form with a setup that does nothing, so both ways of placing follow the same steps.
    return Place<T>(name, at, [](T&) {});
  }
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, &game); }
  // Saves one object and loads its bytes into another that already exists, then runs PostLoad as
  // the second step of loading. The target should be a freshly placed object of the same class, so
  // that what it shows afterwards comes from the save.
  static void RoundTrip(ISaveGame* from, ISaveGame* to) {
    FileChunk file(engine::savechunks::CreateGrowingRootChunk());
    from->Save(&file);
    ISGChunk* written = file.GetChunk();
    FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
    to->Load(&read);
    to->PostLoad();
  }
  // Searching backwards from position 0 can only match at the start, so this keeps the entries
  // that begin with the prefix, in the order they were logged.
  static std::vector<std::string> LogWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& entry : engine::HostCallLog().Entries())
      if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
    return out;
  }
  // The object's state as one text, so two objects can be compared in a single check.
  static std::string State(GameObject* object) {
    std::string out;
    object->DescribeState(out);
    return out;
  }
  IGame game;
};

// ---- puzzle block ----

TEST_F(DressingTest, APuzzleBlockStaysDownWhileTouchedAndRisesItsReleaseTimeAfterTheLastTouch) {
  // The block runs this once each time it goes down. A touch while it is already down only starts
  // the release time again.
  auto* action = Make<DressingTestAction>("Chain");
  auto* player = Make<DressingTestPlayer>("Player");
  auto* block = Place<PuzzleBlock>("Block", vec3(), [&](PuzzleBlock& b) {
    b.fReleaseTime = 1.0f;
    b.aOnStepIn.push_back(action);
  });
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->IsFlagSet(0x40 | PuzzleBlock::kCreateSetFlags));
  EXPECT_FALSE(block->IsFlagSet(PuzzleBlock::kCreateClearedFlags));
  EXPECT_EQ(block->GetCollType(), 1);

  block->Touch(player);
  // Checked with no frame in between: the touch itself presses the block.
  EXPECT_TRUE(block->IsPressed());
  EXPECT_EQ(action->runs, 1);
  // Touched every half second for three seconds: down all along, one chain run.
  for (int i = 0; i < 6; ++i) {
    // Half the release time. If the touches did not start it again, the block would be up after
    // two rounds.
    Run(0.5);
    EXPECT_TRUE(block->IsPressed()) << "touch " << i;
    block->Touch(player);
  }
  EXPECT_EQ(action->runs, 1);
  // 0.9 s after the last touch is just short of the release time of 1 s; the 0.2 s that follow
  // bring it to 1.1 s and past it.
  Run(0.9);
  EXPECT_TRUE(block->IsPressed());
  Run(0.2);
  EXPECT_FALSE(block->IsPressed()) << "a second after the last touch";
  EXPECT_EQ(State(block), "up");
  // Compares names, not numbers: each logged sound that starts with the block's prefix must be its
  // push or its release.
  EXPECT_EQ(LogWith("PlaySound3DAt PuzzleBlock_Push").size() + LogWith("PlaySound3DAt PuzzleBlock_Release").size(),
            LogWith("PlaySound3DAt PuzzleBlock_").size());

  block->Touch(player);
  EXPECT_EQ(action->runs, 2) << "each time it goes down";
}

TEST_F(DressingTest, APuzzleBlockIgnoresTouchesWhileInactiveAndTouchesOfAnyoneButThePlayer) {
  auto* player = Make<DressingTestPlayer>("Player");
  auto* other = Make<DressingTestPlayer>("Townsman");
  other->player = false;
  // Only the active flag stands in the way here, since this block is touched by the player.
  auto* block = Place<PuzzleBlock>("Block", vec3(), [](PuzzleBlock& b) { b.bActive = false; });
  block->Touch(player);
  EXPECT_FALSE(block->IsPressed());
  block->bActive = true;
  block->Touch(other);
  // A touch by nobody must be ignored as well, not followed through the null pointer.
  block->Touch(nullptr);
  EXPECT_FALSE(block->IsPressed());
  block->Touch(player);
  EXPECT_TRUE(block->IsPressed());

  // Down it stays down after a load, and rises when the saved release runs.
  Run(0.5);
  // A new block is up, so being pressed after the load can only come from the save.
  auto* loaded = Place<PuzzleBlock>("Loaded");
  RoundTrip(block, loaded);
  EXPECT_TRUE(loaded->IsPressed());
  EXPECT_EQ(State(loaded), State(block));
  // The release time is left at its default here, and 3 s cover what remains of it for both
  // blocks, the loaded one included.
  Run(3.0);
  EXPECT_FALSE(block->IsPressed());
  EXPECT_FALSE(loaded->IsPressed());
}

// ---- screens and terminal ----

TEST_F(DressingTest, AScreensListSplitsAtCommasAndSemicolonsIntoTrimmedEntries) {
  // Commas and semicolons both split, and each piece is then trimmed, so " a ,; b " gives "a", an
  // empty entry and "b". Empty pieces are kept because entries are chosen by index: an empty list
  // has one empty entry, and a trailing comma adds one.
  const struct {
    const char* list;
    std::vector<std::string> entries;
  } cases[] = {
      {" a ,; b ", {"a", "", "b"}},
      {"\tone.mat\r\n;two.mat", {"one.mat", "two.mat"}},
      {"", {""}},
      {"x,", {"x", ""}},
  };
  for (const auto& c : cases) {
    auto* screen = Place<AnimatedScreen>("Screen", vec3(), [&](AnimatedScreen& s) { s.sMaterialsList = c.list; });
    EXPECT_EQ(screen->GetMaterials(), c.entries) << "\"" << c.list << "\"";
    EXPECT_FALSE(screen->IsEnabled()) << "not to be used until a script says so";
    EXPECT_EQ(screen->fHealth, AnimatedScreen::kScreenHealth);
    screen->DeleteThis();
  }
}

// The list has the three entries 0 to 2, of which 1 is empty.
TEST_F(DressingTest, ShowScreenSwapsTheOriginalMaterialForAnEntryInRangeOnly) {
  auto* screen = Place<AnimatedScreen>("Screen", vec3(), [](AnimatedScreen& s) { s.sMaterialsList = "a ,; b"; });
  // Drops whatever placing the screen logged, so the counts below start at zero.
  engine::HostCallLog().Clear();
  screen->ShowScreen(1);
  // Asserted, since the next line reads the first entry.
  ASSERT_EQ(LogWith("ReplaceOriginalMaterial").size(), 1u);
  // The old name and the new one are each followed by a space. The two spaces at the end enclose
  // the empty entry 1, which is in range and is therefore put in.
  EXPECT_EQ(LogWith("ReplaceOriginalMaterial")[0], "ReplaceOriginalMaterial Ekran1.mat  ");
  // One past the last index, 2.
  screen->ShowScreen(3);
  screen->ShowScreen(-1);
  EXPECT_EQ(LogWith("ReplaceOriginalMaterial").size(), 1u) << "out of range replaces nothing";
  // The index is updated to -1 although no material was swapped.
  EXPECT_EQ(screen->GetScreenIndex(), -1);
  screen->ShowScreen(2);
  // The name being replaced is still the original material, not the entry shown before.
  EXPECT_EQ(LogWith("ReplaceOriginalMaterial").back(), "ReplaceOriginalMaterial Ekran1.mat b ");

  // A loaded screen shows its picture again.
  auto* loaded = Place<AnimatedScreen>("Loaded", vec3(), [](AnimatedScreen& s) { s.sMaterialsList = "a ,; b"; });
  // Cleared after the second screen is placed, so the single entry checked below comes from the
  // load.
  engine::HostCallLog().Clear();
  RoundTrip(screen, loaded);
  EXPECT_EQ(loaded->GetScreenIndex(), 2);
  EXPECT_EQ(LogWith("ReplaceOriginalMaterial"), std::vector<std::string>{"ReplaceOriginalMaterial Ekran1.mat b "});
}

// The four pictures form two pairs: 0 and 1 for locked, 2 and 3 for unlocked. The index shown is
// the blink phase, plus 2 when unlocked.
TEST_F(DressingTest, ATerminalBlinksItsLockPairAndAUseTogglesTheLock) {
  auto* terminal = Place<SecurityTerminal>("Terminal");
  ASSERT_EQ(terminal->GetMaterials().size(), 4u);
  EXPECT_EQ(terminal->GetScreenIndex(), -1) << "no picture until the first blink";
  EXPECT_EQ(terminal->GetUseType(nullptr), SecurityTerminal::kUseTypeLocked);
  // The blinks come every half second. The extra 0.05 s keeps this check and the later ones clear
  // of the moment of change.
  Run(0.55);
  EXPECT_EQ(terminal->GetBlinkPhase(), 1);
  EXPECT_EQ(terminal->GetScreenIndex(), 1) << "the green pair while locked";
  Run(0.5);
  EXPECT_EQ(terminal->GetScreenIndex(), 0);

  // Using it unlocks it: the red picture of the phase it is in.
  EXPECT_TRUE(terminal->HandleUse(nullptr, terminal->GetUseType(nullptr), false));
  EXPECT_FALSE(terminal->bIsLocked);
  // The picture changes at once instead of waiting for the next blink. The phase was 0, so the
  // index is 0 + 2.
  EXPECT_EQ(terminal->GetScreenIndex(), 2);
  EXPECT_EQ(terminal->GetUseType(nullptr), SecurityTerminal::kUseTypeUnlocked);
  // The last argument asks whether the use would be accepted without carrying it out.
  EXPECT_TRUE(terminal->HandleUse(nullptr, 0, true));
  EXPECT_FALSE(terminal->bIsLocked) << "a query changes nothing";
  EXPECT_TRUE(terminal->IsUsableBy(nullptr));
  Run(0.5);
  EXPECT_EQ(terminal->GetScreenIndex(), 3);
  EXPECT_EQ(State(terminal), "locked=no screen=3 (Ekran1RedOn.mat) mesh-shows=none") << "a terminal without a mesh wears nothing";
}

// With a blink time of 0 no blink ever picks a picture, so the first one appears when the lock is
// set.
TEST_F(DressingTest, ATerminalWithoutABlinkTimeNeverBlinksAndShowsAPictureOnlyWhenItsLockIsSet) {
  auto* terminal = Place<SecurityTerminal>("Terminal", vec3(), [](SecurityTerminal& t) {
    t.fBlinkTime = 0.0f;
    t.nDefaultStateTexture = 1;
  });
  Run(5.0);
  EXPECT_EQ(terminal->GetScreenIndex(), -1);
  // The starting phase comes from nDefaultStateTexture, even though nothing has been shown yet.
  EXPECT_EQ(terminal->GetBlinkPhase(), 1);
  terminal->SetLocked(true);
  // Phase 1 in the locked pair: 1 + 0.
  EXPECT_EQ(terminal->GetScreenIndex(), 1);
  // A script enables it for use first.
  DressingTestUser user;
  // Use is refused until the terminal is enabled, while the test above called HandleUse directly
  // and went past that check.
  terminal->Use(&user, terminal->GetUseType(&user));
  EXPECT_TRUE(terminal->bIsLocked);
  terminal->Enable();
  terminal->Use(&user, terminal->GetUseType(&user));
  EXPECT_FALSE(terminal->bIsLocked);
  // The phase is still 1, and unlocked adds 2.
  EXPECT_EQ(terminal->GetScreenIndex(), 3);
}

// ---- glass, one-clip model, movie wheel ----

TEST_F(DressingTest, GlassTakesEveryHitAsTypedDamageUntilItBreaksAndThenIgnoresThem) {
  // With 30 to start, the first bullet leaves 20, the knife is filtered out, and the 25 of the
  // last bullet are more than remains.
  auto* glass = Place<Glass>("Glass", vec3(), [](Glass& g) { g.fHealth = 30.0f; });
  glass->TakeDamage(10.0f, static_cast<int>(EDamageType::BULLET), nullptr, vec3(), vec3(0, 0, 1), -1);
  EXPECT_FLOAT_EQ(glass->fHealth, 20.0f);
  // From here on only bullets hurt it. Before this is set, the first hit counted without a filter.
  glass->cDamagingType = EDamageType::BULLET;
  glass->TakeDamage(10.0f, static_cast<int>(EDamageType::KNIFE), nullptr, vec3(), vec3(0, 0, 1), -1);
  EXPECT_FLOAT_EQ(glass->fHealth, 20.0f) << "the actor's type filter applies";
  glass->TakeDamage(25.0f, static_cast<int>(EDamageType::BULLET), nullptr, vec3(), vec3(0, 0, 1), -1);
  EXPECT_TRUE(glass->IsDead());
  EXPECT_EQ(State(glass), "broken");
  // Health is put back by hand to show that being broken is a state of its own: with 50 left, a
  // hit must still be ignored.
  glass->fHealth = 50.0f;
  glass->TakeDamage(10.0f, static_cast<int>(EDamageType::BULLET), nullptr, vec3(), vec3(0, 0, 1), -1);
  EXPECT_FLOAT_EQ(glass->fHealth, 50.0f) << "dead glass ignores hits";
}

// The flags follow whether a clip is named, not whether it plays.
TEST_F(DressingTest, AOneClipModelLoopsItsClipOrStandsStillWithFlagsToMatch) {
  auto* still = Place<MeshObjectOneAnim>("Still");
  EXPECT_TRUE(still->IsFlagSet(MeshObjectOneAnim::kStillFlag));
  EXPECT_FALSE(still->IsFlagSet(MeshObjectOneAnim::kAnimatedFlag));
  // A name that matches no clip, which separates being marked as animated from really looping.
  auto* unknown = Place<MeshObjectOneAnim>("Unknown", vec3(), [](MeshObjectOneAnim& m) { m.sAnim = "nosuchclip"; });
  EXPECT_TRUE(unknown->IsFlagSet(MeshObjectOneAnim::kAnimatedFlag)) << "kept though nothing plays";
  EXPECT_FALSE(unknown->IsFlagSet(MeshObjectOneAnim::kStillFlag));
  EXPECT_FALSE(unknown->IsAnimLooping());
}

TEST_F(DressingTest, AMovieWheelTurnsByTheWayItIsMovedWhileStartedOnly) {
  auto* wheel = Place<MovieWheel>("Wheel", vec3(), [](MovieWheel& w) {
    // The box is 100 tall and 100 deep, so the wheel is 100 across and its circumference is 100 *
    // pi, about 314.159.
    w.SetBoxExtents(vec3(-5.0f, 0.0f, -50.0f), vec3(5.0f, 100.0f, 50.0f));
  });
  ASSERT_NE(wheel, nullptr);
  EXPECT_NEAR(wheel->GetCircumference(), 314.159f, 1e-3f);
  EXPECT_TRUE(wheel->s_RTTI.IsImplementingInterface(&iact_StartStop::s_RTTI));
  const vec3 upBefore = wheel->GetUpVector();

  // Carried while stopped: it slides.
  wheel->SetWorldPosition(vec3(0.0f, 0.0f, 500.0f));
  // The wheel still notes where it is while stopped. Otherwise the 500 units would all be rolled
  // at once on the first frame after Start.
  Run(0.1);
  EXPECT_FLOAT_EQ(wheel->GetRolled(), 0.0f);
  wheel->Start();
  Run(0.1);
  EXPECT_FLOAT_EQ(wheel->GetRolled(), 0.0f) << "the way covered while stopped does not count";

  // 314.159 units on, in ten steps: one whole turn, the wheel upright again.
  for (int i = 1; i <= 10; ++i) {
    // Each step is a tenth of the circumference and gets a frame of its own, so the wheel turns 36
    // degrees at a time.
    wheel->SetWorldPosition(vec3(0.0f, 0.0f, 500.0f + 31.4159f * static_cast<float>(i)));
    Run(1.0 / 60.0);
  }
  EXPECT_NEAR(wheel->GetRolled(), 314.159f, 0.01f);
  // A full turn may read just under 360 or just over 0. Shifted by half a turn, both land near
  // 180: 359.98 becomes 179.98 and 0.02 becomes 180.02.
  EXPECT_NEAR(std::fmod(wheel->GetAngle() + 180.0f, 360.0f), 180.0f, 0.05f) << "one full turn";
  // The dot product of two unit vectors is 1 when they point the same way and -1 when they are
  // opposite, so it shows the model itself has turned and not only the counter.
  EXPECT_NEAR(Dot(wheel->GetUpVector(), upBefore), 1.0f, 1e-3f);
  // Half a turn more: upside down.
  wheel->SetWorldPosition(wheel->GetWorldPosition() + vec3(0.0f, 0.0f, 157.0795f));
  Run(1.0 / 60.0);
  EXPECT_NEAR(Dot(wheel->GetUpVector(), upBefore), -1.0f, 1e-3f);

  wheel->Stop();
  wheel->SetWorldPosition(wheel->GetWorldPosition() + vec3(0.0f, 0.0f, 100.0f));
  Run(0.1);
  // One and a half turns. The last 100 units were covered after Stop and add nothing.
  EXPECT_NEAR(wheel->GetRolled(), 314.159f + 157.0795f, 0.02f);

  auto* loaded = Place<MovieWheel>("Loaded");
  RoundTrip(wheel, loaded);
  EXPECT_FALSE(loaded->IsStarted());
  // Starts the wheel, so the save is checked once stopped and once started. A new wheel's default
  // could satisfy only one of the two.
  wheel->Toggle();
  auto* loadedStarted = Place<MovieWheel>("LoadedStarted");
  RoundTrip(wheel, loadedStarted);
  EXPECT_TRUE(loadedStarted->IsStarted());
}

// ---- script pieces ----

TEST_F(DressingTest, TheLookAtActionTellsItsTargetTheDestinationAndNothingWithoutATarget) {
  auto* looker = Place<DressingTestLooker>("Looker");
  auto* barn = Place<ModelObject>("Barn");
  // Has a destination but no target, and the looker in the same level must not hear of it.
  auto* none = Make<act_SetLookAtObject>("NoTarget");
  none->cDestinationObject = barn;
  none->InvokeAction();
  EXPECT_EQ(looker->told, 0);

  auto* atBarn = Make<act_SetLookAtObject>("AtBarn");
  atBarn->cTarget = looker;
  atBarn->cDestinationObject = barn;
  atBarn->InvokeAction();
  EXPECT_EQ(looker->lookAt, barn);
  auto* atNothing = Make<act_SetLookAtObject>("AtNothing");
  atNothing->cTarget = looker;
  atNothing->InvokeAction();
  // The second call comes from the action without a destination, so it did reach the looker.
  EXPECT_EQ(looker->told, 2);
  EXPECT_EQ(looker->lookAt, nullptr) << "told to look at nothing";
  // This step works on the target and not on the action: it sets the lowest bit of the looker's
  // flags. It is called by hand, after the target is known.
  atBarn->OnPostCreate();
  EXPECT_NE(looker->GetGSOFlags() & 1u, 0u);

}

TEST_F(DressingTest, TheAnimCycleConditionHoldsDuringItsCycleOnly) {
  auto* looker = Place<DressingTestLooker>("Looped");
  auto* condition = Make<cnd_AnimCycle>("InCycleTwo");
  // A missing target makes the condition false instead of an error.
  EXPECT_FALSE(condition->Test()) << "no target";
  condition->cTarget = looker;
  condition->nCycle = 2;
  // Goes past the wanted cycle on both sides, since the condition is an exact match and must turn
  // false again at 3.
  for (int cycle = 0; cycle <= 4; ++cycle) {
    looker->cycle = cycle;
    EXPECT_EQ(condition->Test(), cycle == 2) << "cycle " << cycle;
  }
}

// ---- AI sight barrier ----

TEST_F(DressingTest, ASightBarrierBoxRisesFromItsPlaceAndHoldsNothingWhileOffOrInactive) {
  // A scale of 1 stands for 100 units, so 2 in height gives the 200 checked below.
  auto* barrier = Place<AIVisBarrier>("Sight", vec3(), [](AIVisBarrier& b) { b.SetLocalScale(vec3(1.0f, 2.0f, 1.0f)); });
  ASSERT_NE(barrier, nullptr);
  EXPECT_FALSE(barrier->IsRenderingEnabled());
  EXPECT_TRUE(barrier->IsEnabled());
  EXPECT_FLOAT_EQ(barrier->GetHeight(), 200.0f);
  // Sideways the box reaches 50 from its centre, so 49 is in and 51 is out. Vertically it holds
  // points from 100 below its place to 200 above, with both ends included.
  const struct {
    vec3 point;
    bool inside;
  } cases[] = {
      {vec3(0, 0, 0), true},      {vec3(49, 100, 49), true},  {vec3(-49, -100, -49), true},
      {vec3(0, 200, 0), true},    {vec3(0, 200.5f, 0), false}, {vec3(0, -100.5f, 0), false},
      {vec3(51, 0, 0), false},    {vec3(0, 0, -51), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(barrier->IsInside(c.point), c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;
  }
  // Being enabled and being active are separate switches, and either one alone is enough to make
  // the barrier hold nothing.
  barrier->Disable();
  EXPECT_FALSE(barrier->IsInside(vec3()));
  EXPECT_FALSE(barrier->IsActiveOnModule());
  // Enabled again first, so that being inactive is the only reason left for the next check to
  // fail.
  barrier->Enable();
  barrier->SetActive(false);
  EXPECT_FALSE(barrier->IsInside(vec3()));
  EXPECT_FALSE(barrier->IsFlagSet(0x8));

  auto* loaded = Place<AIVisBarrier>("Loaded");
  barrier->Disable();
  RoundTrip(barrier, loaded);
  // A new barrier starts enabled, as checked above, so this comes from the save.
  EXPECT_FALSE(loaded->IsEnabled());
  EXPECT_FALSE(loaded->IsActiveOnModule());
}

// ---- physics dummy ----

TEST_F(DressingTest, APhysicsDummyEstimatesItsVelocityFromItsBodysSamples) {
  auto* dummy = Place<PhysicsDummy>("Dummy");
  ASSERT_NE(dummy, nullptr);
  EXPECT_STREQ(dummy->GetMeshName(), "mechshield.msh");
  // Made by hand, because the dummy is never enabled in this test and would have no body
  // otherwise.
  dummy->CreateBody();
  IOdePhysicsBind* bind = dummy->OdePhysicsBind();
  ASSERT_TRUE(bind->HasBody(0));
  EXPECT_FLOAT_EQ(bind->GetMass(), 100.0f);
  EXPECT_EQ(bind->GetCollisionCategory(), 2048u);
  bind->SetBodyPosition(0, vec3(10.0f, 0.0f, 0.0f));
  dummy->UpdateVelocity();
  // A speed needs two samples. The first, at x = 10, has nothing to be compared with and must not
  // read as a jump.
  EXPECT_FLOAT_EQ(dummy->GetVelocityEstimate().x, 0.0f) << "the first sample only sets where it was";
  // The next sample is due 0.2 s of physics time on.
  Run(0.3);
  // Frozen before the sample is taken, so the estimate is held at zero whatever the body did in
  // the meantime.
  dummy->SetFrozen(true);
  dummy->UpdateVelocity();
  EXPECT_FLOAT_EQ(dummy->GetVelocityEstimate().x, 0.0f);
  dummy->SetFrozen(false);
}

// Each sample is the way covered divided by the 0.2 s between samples, and the estimate moves
// halfway towards it: 1 / 0.2 = 5, and half of that from zero is 2.5.
TEST_F(DressingTest, APhysicsDummyMovedOneUnitBetweenSamplesEstimatesHalfOfFiveUnitsASecond) {
  auto* dummy = Place<PhysicsDummy>("Dummy");
  dummy->SetTargetPosition(vec3(100.0f, 0.0f, 0.0f));
  dummy->Enable();
  IOdePhysicsBind* bind = dummy->OdePhysicsBind();
  ASSERT_TRUE(bind->HasBody(0));
  // Settled on its target, its estimate held at zero for a step.
  Run(3.0);
  // Clears what is left of the earlier move from the origin to 100, so the halving starts from
  // exactly zero.
  dummy->SetFrozen(true);
  Run(0.05);
  EXPECT_FLOAT_EQ(dummy->GetVelocityEstimate().x, 0.0f);
  dummy->SetFrozen(false);
  // One unit on: the first sample after it reads 5 units a second, and the
  // estimate takes half of that from zero.
  dummy->SetTargetPosition(vec3(101.0f, 0.0f, 0.0f));
  float estimate = 0.0f;
  // The moment of the next sample is not known, so this steps until the estimate first moves.
  // Thirty steps are half a second, more than two sample intervals, and keep the loop from running
  // for ever.
  for (int step = 0; step < 30 && estimate == 0.0f; ++step) {
    Run(1.0 / 60.0);
    estimate = dummy->GetVelocityEstimate().x;
  }
  // The body drifts by what it was told for one step before it is pinned: a
  // hair off the sample.
  EXPECT_NEAR(estimate, 2.5f, 0.01f);
  EXPECT_NEAR(bind->GetBodyPosition(0).x, 101.0f, 1e-3f) << "pinned to the target after the step";
  // The next sample sees it stand but for that drift: the estimate about halves.
  for (int step = 0; step < 30 && dummy->GetVelocityEstimate().x == estimate; ++step) Run(1.0 / 60.0);
  // Half of 2.5 is 1.25. The other 0.125 is half of a sample of 0.25 a second, which is a drift of
  // 0.05 units in 0.2 s.
  EXPECT_NEAR(dummy->GetVelocityEstimate().x, 1.25f + 0.125f, 0.01f);
}

// The body is made by the first Enable and kept through Disable. While it exists, each step sets
// it back onto the target.
TEST_F(DressingTest, APhysicsDummyKeepsOneBodyAcrossSwitchingAndStaysUprightAtTheOriginUnmoved) {
  // Placed away from the origin on purpose. No target is set, so the dummy must leave this place
  // for the default target at the origin.
  auto* dummy = Place<PhysicsDummy>("Dummy", vec3(500.0f, 300.0f, 0.0f));
  EXPECT_FALSE(dummy->IsEnabled());
  EXPECT_FALSE(dummy->IsBodyActive());
  dummy->Enable();
  EXPECT_TRUE(dummy->IsActiveOnModule());
  EXPECT_FALSE(dummy->IsRenderingEnabled()) << "the model shows only when asked";
  dummy->Disable();
  EXPECT_FALSE(dummy->IsActiveOnModule());
  EXPECT_TRUE(dummy->IsBodyActive()) << "the body stays";
  dummy->Enable();
  // The second Enable has to take up the body that is already there; a second one would be counted
  // here.
  EXPECT_EQ(dummy->OdePhysicsBind()->GetBodyCount(), 1);

  // A second of free fall would take the body far from its target, so this is long enough for
  // gravity to show.
  Run(1.0);
  EXPECT_NEAR(dummy->GetWorldPosition().Length(), 0.0f, 1e-3f);
  EXPECT_NEAR(dummy->OdePhysicsBind()->GetBodyPosition(0).Length(), 0.0f, 1e-3f) << "gravity never takes it";
  EXPECT_NEAR(dummy->GetUpVector().y, 1.0f, 1e-5f);
  EXPECT_NEAR(dummy->GetForwardVector().z, 1.0f, 1e-5f);

  // A save of an enabled dummy, loaded into a fresh one, makes its body.
  dummy->SetTargetPosition(vec3(0.0f, 0.0f, 250.0f));
  // Fresh, so it is disabled and has no body. Everything checked below must come from the load,
  // the making of the body included.
  auto* loaded = Place<PhysicsDummy>("Loaded");
  RoundTrip(dummy, loaded);
  EXPECT_TRUE(loaded->IsEnabled());
  EXPECT_TRUE(loaded->IsActiveOnModule());
  EXPECT_TRUE(loaded->IsBodyActive());
  EXPECT_TRUE(loaded->OdePhysicsBind()->HasBody(0));
  EXPECT_FLOAT_EQ(loaded->GetTargetPosition().z, 250.0f);
  dummy->DestroyBody();
  EXPECT_FALSE(dummy->IsBodyActive());
  // Asks whether there is a bind before using it, so the check holds whether destroying the body
  // removes the bind or leaves it empty.
  EXPECT_FALSE(dummy->HasPhysicsBind() && dummy->OdePhysicsBind()->HasBody(0));
}

}  // namespace
}  // namespace rorirur_test
