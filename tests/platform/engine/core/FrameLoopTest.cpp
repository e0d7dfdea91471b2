#include "platform/engine/core/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "tests/platform/engine/FrameTestClasses.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"

namespace engine_test {
namespace {

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    FrameLog().clear();
  }
  void TearDown() override { engine::ResetEngine(); }

  Recorder* Make(const char* name) {
    return static_cast<Recorder*>(engine::ObjectManager().CreateObject(&Recorder::s_RTTI, name));
  }
  void Hook(EFrameStage stage, const char* text) {
    loop.AddStageHook(stage, [text] { FrameLog().push_back(text); });
  }
  CFrameLoop& loop = engine::FrameLoop();
};

TEST_F(FrameLoopTest, OneFrameRunsItsStagesInTheFixedOrder) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  FrameLog().clear();
  // Hooks added out of order still run in stage order.
  Hook(EFrameStage::UITimelines, "ui");
  Hook(EFrameStage::PhysicsPostUpdate, "physics post");
  Hook(EFrameStage::Input, "input");
  Hook(EFrameStage::PhysicsStep, "physics step");
  Hook(EFrameStage::PhysicsPreStep, "physics pre");
  b->RegisterFrameHandler(1);
  a->RegisterFrameHandler(1);
  engine::FrameEndQueue().Post(CRTTIVoidFunctor(a, &g_TickMethod));
  b->CallMethodIn(&g_TickMethod, 0.0f);
  a->CallMethodIn(&g_TickMethod, 0.0f);
  loop.RunFrame(nullptr);
  const std::vector<std::string> expected = {
      "input",   "tick b",       "tick a",       "physics pre", "physics step", "physics post",
      "frame b", "frame a",      "postupdate b", "postupdate a", "ui",         "tick a"};
  EXPECT_EQ(FrameLog(), expected);
}

// A handler of the post-update class alone leaves OnFrame to its owner; the
// frame bit, or a mask outside both classes, brings OnFrame back.
TEST_F(FrameLoopTest, ThePostUpdateClassAloneHearsOnlyThePostUpdate) {
  struct Case { uint32_t mask; bool frame; };
  const Case cases[] = {{0x2000000, false}, {0x2200000, true}, {0x200000, true}, {1, true}, {0, true}};
  for (const Case& c : cases) {
    Recorder* a = Make("a");
    a->RegisterFrameHandler(c.mask);
    FrameLog().clear();
    loop.RunFrame(nullptr);
    std::vector<std::string> expected;
    if (c.frame) expected.push_back("frame a");
    expected.push_back("postupdate a");
    EXPECT_EQ(FrameLog(), expected) << std::hex << c.mask;
    engine::ObjectManager().DeleteObject(a);
  }
}

// A handler deleted by another during the pass hears nothing more, one
// registered during the pass starts next frame, and the others keep their
// order whoever went before them.
TEST_F(FrameLoopTest, HandlersChangedDuringThePassTakeEffectAsTheyShould) {
  struct Culler : Recorder {
    Recorder* victim = nullptr;
    Recorder* newcomer = nullptr;
    void OnFrame() override {
      Recorder::OnFrame();
      if (victim) engine::ObjectManager().DeleteObject(victim);
      if (newcomer) newcomer->RegisterFrameHandler(1);
      victim = newcomer = nullptr;
    }
  };
  Recorder* first = Make("first");
  Recorder* gone = Make("gone");
  Recorder* early = Make("early");
  Recorder* late = Make("late");
  auto culler = std::make_unique<Culler>();
  culler->SetName("culler");
  first->RegisterFrameHandler(1);
  gone->RegisterFrameHandler(1);
  early->RegisterFrameHandler(1);
  culler->RegisterFrameHandler(1);
  early->UnregisterFrameHandler();
  early->RegisterFrameHandler(1);  // now behind the culler
  culler->victim = gone;
  culler->newcomer = late;
  FrameLog().clear();
  loop.RunFrame(nullptr);
  EXPECT_EQ(FrameLog(), (std::vector<std::string>{"frame first", "frame gone", "frame culler", "frame early",
                                                  "postupdate first", "postupdate culler", "postupdate early"}));
  FrameLog().clear();
  loop.RunFrame(nullptr);
  EXPECT_EQ(FrameLog(), (std::vector<std::string>{"frame first", "frame culler", "frame early", "frame late",
                                                  "postupdate first", "postupdate culler", "postupdate early",
                                                  "postupdate late"}));
}

TEST_F(FrameLoopTest, ScheduledCallsRunAtTheirTimesInDueThenScheduleOrder) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  FrameLog().clear();
  a->CallMethodIn(&g_TickMethod, 0.5f);
  b->CallMethodIn(&g_TickMethod, 0.25f);
  a->CallMethodEvery(&g_ChainMethod, 0.25f, 0.0f);
  loop.RunFrames(14, nullptr);
  EXPECT_TRUE(b->tickTimes.empty());
  loop.RunFrame(nullptr);  // t = 0.25
  ASSERT_EQ(b->tickTimes.size(), 1u);
  EXPECT_NEAR(b->tickTimes[0], 0.25, 1e-9);
  loop.RunFrames(15, nullptr);  // t = 0.5
  EXPECT_EQ(a->tickTimes.size(), 4u);  // one direct, three from the frame end of Chain at 1/60, 0.25, 0.5
  EXPECT_NEAR(a->tickTimes.back(), 0.5, 1e-9);
  // A repeating call stops when disabled, and a zero-delay call from inside a
  // scheduled call waits for the next frame.
  a->DisableCallMethod(&g_ChainMethod);
  FrameLog().clear();
  a->CallMethodIn(&g_AgainMethod, 0.0f);
  loop.RunFrame(nullptr);
  EXPECT_EQ(FrameLog(), std::vector<std::string>{"again a"});
  loop.RunFrame(nullptr);
  EXPECT_EQ(FrameLog(), (std::vector<std::string>{"again a", "tick a"}));
  loop.RunFrames(30, nullptr);
  EXPECT_EQ(FrameLog().size(), 2u);
}

TEST_F(FrameLoopTest, RepeatingCallsCatchUpOnShortPeriods) {
  Recorder* a = Make("a");
  a->CallMethodEvery(&g_TickMethod, 0.005f, 0.01f);
  loop.RunFrames(6, nullptr);  // 0.1 s: due at 0.01, 0.015, ... 0.1
  EXPECT_EQ(a->tickTimes.size(), 19u);
}

TEST_F(FrameLoopTest, AFrameThatMissesThousandsOfPeriodsRunsTheCallOnceAndKeepsItsGrid) {
  Recorder* a = Make("a");
  a->CallMethodEvery(&g_TickMethod, 0.001f, 0.0f);
  ASSERT_TRUE(loop.SetStep(1.0));
  loop.RunFrames(1, nullptr);
  ASSERT_EQ(a->tickTimes.size(), 1u);
  loop.RunFrames(1, nullptr);
  ASSERT_EQ(a->tickTimes.size(), 2u);
  // Back to short frames the call is on its 1 ms grid again, once per period.
  ASSERT_TRUE(loop.SetStep(0.01));
  loop.RunFrames(1, nullptr);
  EXPECT_GE(a->tickTimes.size(), 11u);
  EXPECT_LE(a->tickTimes.size(), 13u);
}

TEST_F(FrameLoopTest, APeriodTooShortToMoveTheClockRunsTheCallOnceAFrame) {
  for (float period : {1e-45f, 1e-30f, 1e-7f, 0.0f, -1.0f}) {
    SCOPED_TRACE(period);
    engine::ResetEngine();
    Recorder* a = Make("a");
    a->CallMethodEvery(&g_TickMethod, period, 0.0f);
    loop.RunFrames(3, nullptr);
    EXPECT_EQ(a->tickTimes.size(), 3u);
  }
}

TEST_F(FrameLoopTest, DeletingAnObjectCancelsEverythingItHadPending) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  a->CallMethodIn(&g_TickMethod, 0.0f);
  a->CallMethodEvery(&g_TickMethod, 0.1f, 0.0f);
  a->RegisterFrameHandler(1);
  engine::FrameEndQueue().Post(CRTTIVoidFunctor(a, &g_TickMethod));
  b->CallMethodIn(&g_TickMethod, 0.0f);
  engine::ObjectManager().DeleteObject(a);
  FrameLog().clear();
  loop.RunFrames(20, nullptr);
  EXPECT_EQ(FrameLog(), std::vector<std::string>{"tick b"});
  EXPECT_EQ(engine::Scheduler().GetPendingCount(), 0u);
}


TEST_F(FrameLoopTest, CallsThatRanAndWereReArmedStillBelongToTheirObject) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  a->CallMethodEvery(&g_TickMethod, 0.1f, 0.0f);
  a->CallMethodEvery(&g_AgainMethod, 0.0f, 0.05f);  // once a frame
  a->CallMethodIn(&g_AgainMethod, 5.0f);
  b->CallMethodEvery(&g_TickMethod, 0.1f, 0.0f);
  loop.RunFrames(30, nullptr);  // every repeating call has run and moved on
  const std::vector<SScheduledCall> calls = engine::Scheduler().GetCalls(a);
  ASSERT_GE(calls.size(), 3u);  // Again's own zero-delay Tick may wait too
  EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end(), [](const SScheduledCall& x, const SScheduledCall& y) {
    return std::pair(x.due, x.order) < std::pair(y.due, y.order);
  }));
  EXPECT_EQ(calls.back().due, 5.0);

  a->DisableCallMethod(&g_AgainMethod);
  for (const SScheduledCall& call : engine::Scheduler().GetCalls(a)) EXPECT_EQ(call.method, &g_TickMethod);
  const size_t bTicks = b->tickTimes.size();
  engine::ObjectManager().DeleteObject(a);
  EXPECT_TRUE(engine::Scheduler().GetCalls(a).empty());
  EXPECT_EQ(engine::Scheduler().GetCalls(b).size(), 1u);
  loop.RunFrames(12, nullptr);
  EXPECT_EQ(b->tickTimes.size(), bTicks + 2);
}
// A call between two delays runs once, inside them, and the same in every run.
TEST_F(FrameLoopTest, ACallBetweenTwoDelaysRunsOnceInsideThemAtTheSameTimeEveryRun) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  a->CallMethodInMinMax(&g_TickMethod, 0.2f, 0.6f);
  b->CallMethodInMinMax(&g_TickMethod, 0.2f, 0.6f);
  const std::vector<SScheduledCall> calls = engine::Scheduler().GetCalls(a);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].repeating);
  loop.RunSeconds(1.0, nullptr);
  ASSERT_EQ(a->tickTimes.size(), 1u);
  EXPECT_GE(a->tickTimes[0], 0.2);
  EXPECT_LE(a->tickTimes[0], 0.6);
  EXPECT_EQ(b->tickTimes, a->tickTimes);
}
TEST_F(FrameLoopTest, CallsWithTimesThatAreNotFiniteAreRefusedAndTheQueueKeepsItsOrder) {
  Recorder* a = Make("a");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  a->CallMethodIn(&g_TickMethod, nan);
  a->CallMethodIn(&g_TickMethod, inf);
  a->CallMethodIn(&g_TickMethod, -inf);
  a->CallMethodEvery(&g_TickMethod, nan, 0.1f);
  a->CallMethodEvery(&g_TickMethod, 0.1f, inf);
  a->CallMethodEvery(&g_TickMethod, -inf, 0.0f);
  a->CallMethodEveryMinMax(&g_TickMethod, 0.1f, inf, 0.0f);
  a->CallMethodInMinMax(&g_TickMethod, 0.1f, inf);
  a->CallMethodInMinMax(&g_TickMethod, nan, 0.1f);
  EXPECT_EQ(engine::Scheduler().GetPendingCount(), 0u);
  a->CallMethodIn(&g_TickMethod, 0.2f);
  a->CallMethodIn(&g_AgainMethod, 0.1f);
  FrameLog().clear();
  loop.RunSeconds(0.3, nullptr);
  EXPECT_EQ(FrameLog(), (std::vector<std::string>{"again a", "tick a", "tick a"}));
}

TEST_F(FrameLoopTest, PendingCallsTravelWithTheObjectThroughItsSaveState) {
  Recorder* a = Make("a");
  a->CallMethodIn(&g_TickMethod, 0.5f);
  a->CallMethodEvery(&g_ChainMethod, 0.25f, 0.1f);
  loop.RunSeconds(0.2, nullptr);
  const double savedAt = engine::Tools().GetTime();
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  a->SGSave(root.get());
  const std::vector<SScheduledCall> before = engine::Scheduler().GetCalls(a);
  ASSERT_EQ(before.size(), 2u);
  engine::ObjectManager().DeleteObject(a);

  // Another object, another moment: the calls come back with their time left.
  engine::Tools().SetTime(savedAt + 7.0);
  Recorder* b = Make("b");
  b->CallMethodIn(&g_AgainMethod, 0.05f);  // what the object had before the load goes
  std::unique_ptr<ISGChunk> reader(
      engine::savechunks::OpenRootChunk(root->GetSize(), engine::savechunks::GetRootBytes(root.get())));
  ASSERT_TRUE(b->SGLoad(reader.get()));
  const std::vector<SScheduledCall> after = engine::Scheduler().GetCalls(b);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].method, before[i].method);
    EXPECT_NEAR(after[i].due - 7.0, before[i].due, 1e-6);
    EXPECT_EQ(after[i].period, before[i].period);
    EXPECT_EQ(after[i].repeating, before[i].repeating);
  }
  EXPECT_STREQ(b->GetName(), "a");
  loop.RunSeconds(0.4, nullptr);
  ASSERT_FALSE(b->tickTimes.empty());
  EXPECT_NEAR(b->tickTimes.front(), savedAt + 7.0 + (0.35 - savedAt), 1e-6) << "the chain's next turn, at 0.35 + 7";
}

// A timer set to the largest float stands for "never": its save loads (the
// time left in microseconds once overflowed into a negative count the load
// refused), and the call comes back pending, still never due.
TEST_F(FrameLoopTest, ACallPutOffForEverSavesAndLoadsAsStillPending) {
  Recorder* a = Make("a");
  a->CallMethodIn(&g_TickMethod, std::numeric_limits<float>::max());
  loop.RunSeconds(0.2, nullptr);
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  a->SGSave(root.get());
  for (const bool sameClock : {true, false}) {
    if (!sameClock) engine::Tools().SetTime(engine::Tools().GetTime() + 3.0);
    std::unique_ptr<ISGChunk> reader(
        engine::savechunks::OpenRootChunk(root->GetSize(), engine::savechunks::GetRootBytes(root.get())));
    ASSERT_TRUE(a->SGLoad(reader.get())) << (sameClock ? "on the saving clock" : "on a later clock");
    const std::vector<SScheduledCall> calls = engine::Scheduler().GetCalls(a);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, &g_TickMethod);
    EXPECT_GT(calls[0].due, 1e9);
  }
  a->tickTimes.clear();
  loop.RunSeconds(1.0, nullptr);
  EXPECT_TRUE(a->tickTimes.empty());
}

TEST_F(FrameLoopTest, FrozenCallsHoldTheirTimeLeftThroughASaveAndRunOnceUnfrozenOneMethodOrAll) {
  Recorder* a = Make("a");
  a->CallMethodIn(&g_TickMethod, 0.5f);
  a->CallMethodEvery(&g_AgainMethod, 0.25f, 0.25f);
  loop.RunSeconds(0.1, nullptr);
  a->FreezeCallMethods();
  a->FreezeCallMethods();  // a second freeze keeps the time the first took
  // A call scheduled while the rest are frozen runs as usual.
  a->CallMethodIn(&g_ChainMethod, 0.1f);
  FrameLog().clear();
  loop.RunSeconds(1.0, nullptr);
  EXPECT_EQ(std::count(FrameLog().begin(), FrameLog().end(), "chain a"), 1);
  EXPECT_EQ(a->tickTimes.size(), 1u) << "only the tick the chain posted";
  EXPECT_EQ(std::count(FrameLog().begin(), FrameLog().end(), "again a"), 0);

  // The frozen calls travel with the object and stay frozen.
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  a->SGSave(root.get());
  engine::ObjectManager().DeleteObject(a);
  engine::Tools().SetTime(engine::Tools().GetTime() + 3.0);
  Recorder* b = Make("b");
  std::unique_ptr<ISGChunk> reader(
      engine::savechunks::OpenRootChunk(root->GetSize(), engine::savechunks::GetRootBytes(root.get())));
  ASSERT_TRUE(b->SGLoad(reader.get()));
  const std::vector<SScheduledCall> loaded = engine::Scheduler().GetCalls(b);
  ASSERT_EQ(loaded.size(), 2u);
  for (const SScheduledCall& call : loaded) EXPECT_TRUE(call.frozen);
  loop.RunSeconds(1.0, nullptr);
  EXPECT_TRUE(b->tickTimes.empty());

  const double thawed = engine::Tools().GetTime();
  b->UnfreezeCallMethod(&g_TickMethod);
  FrameLog().clear();
  loop.RunSeconds(0.5, nullptr);
  ASSERT_EQ(b->tickTimes.size(), 1u);
  EXPECT_NEAR(b->tickTimes[0], thawed + 0.4, 1.0 / 60.0) << "0.4 s were left of the half second";
  // The loaded object carries the saved name.
  EXPECT_EQ(std::count(FrameLog().begin(), FrameLog().end(), "again a"), 0) << "the other method stays frozen";
  b->UnfreezeCallMethods();
  loop.RunSeconds(0.2, nullptr);
  EXPECT_EQ(std::count(FrameLog().begin(), FrameLog().end(), "again a"), 1);
  // Disabling takes frozen calls too.
  b->FreezeCallMethods();
  b->DisableCallMethods();
  EXPECT_TRUE(engine::Scheduler().GetCalls(b).empty());
}

// Loaded where the clock came back with the save, a call keeps its due time
// to the bit and its turn among the calls due with it: a time left rounded
// to microseconds would move a call that falls on a frame's time a frame on.
TEST_F(FrameLoopTest, ACallLoadedOnTheClockItWasSavedOnKeepsItsDueTimeAndItsTurn) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  a->CallMethodEvery(&g_TickMethod, 1.0f / 3.0f, 1.0f / 3.0f);
  b->CallMethodEvery(&g_TickMethod, 1.0f / 3.0f, 1.0f / 3.0f);
  loop.RunSeconds(0.5, nullptr);
  const auto save = [](Recorder* object) {
    std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
    object->SGSave(root.get());
    return root;
  };
  const auto load = [](Recorder* object, const ISGChunk& saved) {
    std::unique_ptr<ISGChunk> reader(
        engine::savechunks::OpenRootChunk(saved.GetSize(), engine::savechunks::GetRootBytes(&saved)));
    return object->SGLoad(reader.get());
  };
  const std::unique_ptr<ISGChunk> savedA = save(a);
  const std::unique_ptr<ISGChunk> savedB = save(b);
  const SScheduledCall dueA = engine::Scheduler().GetCalls(a).at(0);

  // Loaded the other way round: b's calls are made again first.
  ASSERT_TRUE(load(b, *savedB));
  ASSERT_TRUE(load(a, *savedA));
  EXPECT_EQ(engine::Scheduler().GetCalls(a).at(0).due, dueA.due);
  EXPECT_EQ(engine::Scheduler().GetCalls(a).at(0).period, dueA.period);
  FrameLog().clear();
  loop.RunSeconds(0.25, nullptr);
  const std::vector<std::string> expected = {"tick a", "tick b"};
  EXPECT_EQ(FrameLog(), expected);
}

TEST_F(FrameLoopTest, FrameEndQueueIsFifoAndPostsWhileDrainingWaitForTheNextFrame) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  IGame game;
  FrameLog().clear();
  game.CallOnFrameEnd(CRTTIVoidFunctor(b, &g_ChainMethod));
  game.CallOnFrameEnd(CRTTIVoidFunctor(a, &g_TickMethod));
  game.CallOnFrameEnd(CRTTIVoidFunctor(a, &g_AgainMethod));
  game.RemoveFromFrameEnd(CRTTIVoidFunctor(a, &g_AgainMethod));
  loop.RunFrame(nullptr);
  EXPECT_EQ(FrameLog(), (std::vector<std::string>{"chain b", "tick a"}));
  FrameLog().clear();
  loop.RunFrame(nullptr);
  EXPECT_EQ(FrameLog(), std::vector<std::string>{"tick b"});
  // The functor keeps the engine-object part; null stays null.
  EXPECT_EQ(CRTTIVoidFunctor(static_cast<CRTTIObject*>(a), &g_TickMethod).GetObject(), a);
  EXPECT_FALSE(CRTTIVoidFunctor(nullptr, &g_TickMethod).IsValid());
}

// A held frame whose input phase ends the hold (the level holding the game
// went away) runs the rest of the frame as an ordinary one; so does one whose
// hook lets go.
TEST_F(FrameLoopTest, AHoldEndedDuringTheHeldFramesInputRunsTheRestOfTheFrame) {
  int held = 0;
  const int releaser = loop.AddStageHook(EFrameStage::Input, [this] { loop.ReleaseLogic(); });
  Hook(EFrameStage::PhysicsStep, "physics step");
  loop.HoldLogic([&held] { ++held; });
  EXPECT_NO_THROW(loop.RunFrame(nullptr));
  EXPECT_EQ(held, 0);
  EXPECT_EQ(FrameLog(), std::vector<std::string>{"physics step"});
  loop.RemoveStageHook(releaser);
  FrameLog().clear();
  loop.HoldLogic([&held, this] {
    ++held;
    loop.ReleaseLogic();
  });
  loop.RunFrame(nullptr);
  EXPECT_EQ(held, 1);
  EXPECT_EQ(FrameLog(), std::vector<std::string>{"physics step"});
  FrameLog().clear();
  loop.HoldLogic([&held] { ++held; });
  loop.RunFrame(nullptr);
  EXPECT_EQ(held, 2);
  EXPECT_TRUE(FrameLog().empty()) << "a frame still held runs no physics";
  loop.ReleaseLogic();
}

// A widget that writes down its frame work.
class WidgetRecorder : public IUIGroup {
 public:
  void OnFrame() override { FrameLog().push_back("frame widget"); }
  void OnPostUpdate() override { FrameLog().push_back("postupdate widget"); }
};

// While a film holds the game, the UI elements' frame handlers still run
// (a menu over the film answers its keys); every other object's stand
// still with the clock, and all run again once the hold ends.
TEST_F(FrameLoopTest, AHeldFrameRunsTheUiElementsFrameWorkAndNoOtherObjects) {
  Recorder* racer = Make("racer");
  racer->RegisterFrameHandler(1);
  WidgetRecorder widget;
  engine::FrameHandlers().Register(&widget, 1);
  loop.RunFrame(nullptr);
  FrameLog().clear();
  loop.HoldLogic([] {});
  const double clock = engine::Tools().GetTime();
  loop.RunFrames(2, nullptr);
  const std::vector<std::string> held = {"frame widget", "postupdate widget", "frame widget", "postupdate widget"};
  EXPECT_EQ(FrameLog(), held);
  EXPECT_EQ(engine::Tools().GetTime(), clock);
  loop.ReleaseLogic();
  FrameLog().clear();
  loop.RunFrame(nullptr);
  const std::vector<std::string> whole = {"frame racer", "frame widget", "postupdate racer", "postupdate widget"};
  EXPECT_EQ(FrameLog(), whole);
  engine::FrameHandlers().Unregister(&widget);
}

TEST_F(FrameLoopTest, ClockMovesByTheFixedStepWithoutDrift) {
  EXPECT_DOUBLE_EQ(loop.GetStep(), 1.0 / 60.0);
  loop.RunFrames(600, nullptr);
  EXPECT_DOUBLE_EQ(engine::Tools().GetTime(), 10.0);
  EXPECT_FALSE(loop.SetStep(0.0));
  EXPECT_FALSE(loop.SetStep(1.0 + 1e-9));
  EXPECT_FALSE(loop.SetStep(1e300));
  EXPECT_TRUE(loop.SetStep(0.1));
  loop.RunSeconds(1.0, nullptr);
  EXPECT_DOUBLE_EQ(engine::Tools().GetTime(), 11.0);
  EXPECT_FLOAT_EQ(engine::Tools().GetTimeDelta(), 0.1f);
  EXPECT_EQ(loop.GetFrameCount(), 610u);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

class LevelClockTest : public FrameLoopTest {
 protected:
  RecorderLevel* MakeLevel() {
    auto* level = dynamic_cast<RecorderLevel*>(engine::ObjectManager().CreateObject(&RecorderLevel::s_RTTI, "L"));
    return level;
  }
  Recorder* MakeIn(ILevel* level, const char* name) {
    Recorder* object = Make(name);
    object->SetLevel(level);
    return object;
  }
};

TEST_F(LevelClockTest, CallsOfALevelsObjectsRunOnTheLevelTime) {
  RecorderLevel* level = MakeLevel();
  Recorder* inLevel = MakeIn(level, "in");
  Recorder* outside = Make("out");
  inLevel->CallMethodIn(&g_TickMethod, 0.5f);
  outside->CallMethodIn(&g_TickMethod, 0.5f);
  loop.RunFrames(6, nullptr);  // 0.1 s, then the timer stops for a second
  level->TimerStop();
  loop.RunSeconds(1.0, nullptr);
  EXPECT_TRUE(inLevel->tickTimes.empty());  // held by the stopped timer
  EXPECT_EQ(outside->tickTimes.size(), 1u);
  EXPECT_NEAR(level->GetLevelTime(), 0.1, 1e-6);
  level->TimerStart();
  loop.RunSeconds(0.4, nullptr);
  ASSERT_EQ(inLevel->tickTimes.size(), 1u);
  EXPECT_NEAR(level->GetLevelTime(), 0.5, 1e-6);
  // Sped up twice, a one-second delay of level time passes in half a second.
  level->TimerSetSpeedUp(2.0f);
  inLevel->CallMethodIn(&g_TickMethod, 1.0f);
  loop.RunSeconds(0.45, nullptr);
  EXPECT_EQ(inLevel->tickTimes.size(), 1u);
  loop.RunSeconds(0.05, nullptr);
  EXPECT_EQ(inLevel->tickTimes.size(), 2u);
  // A frozen timer holds the level's repeating calls as well.
  level->SetTimerFreezed(true);
  inLevel->CallMethodEvery(&g_TickMethod, 0.1f, 0.1f);
  loop.RunSeconds(1.0, nullptr);
  EXPECT_EQ(inLevel->tickTimes.size(), 2u);
}

TEST_F(LevelClockTest, ALevelWhoseTimerIsStoppedOrFrozenStandsStillUntilItRunsAgain) {
  RecorderLevel* level = MakeLevel();
  Recorder* inLevel = MakeIn(level, "in");
  Recorder* outside = Make("out");
  engine::FrameHandlers().Register(level, 0);
  engine::FrameHandlers().Register(inLevel, 0);
  engine::FrameHandlers().Register(outside, 0);
  const auto count = [](const std::string& entry) {
    return std::count(FrameLog().begin(), FrameLog().end(), entry);
  };
  for (const bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "stopped");
    if (frozen) {
      level->SetTimerFreezed(true);
    } else {
      level->TimerStop();
    }
    inLevel->CallMethodIn(&g_TickMethod, 0.0f);
    outside->CallMethodIn(&g_TickMethod, 0.0f);
    const size_t ticksIn = inLevel->tickTimes.size();
    const size_t ticksOut = outside->tickTimes.size();
    FrameLog().clear();
    loop.RunFrames(3, nullptr);
    EXPECT_EQ(inLevel->tickTimes.size(), ticksIn) << "not even a call due at once runs";
    EXPECT_EQ(outside->tickTimes.size(), ticksOut + 1);
    EXPECT_EQ(count("frame in") + count("postupdate in") + count("frame L"), 0);
    EXPECT_EQ(count("frame out"), 3);
    if (frozen) {
      level->SetTimerFreezed(false);
    } else {
      level->TimerStart();
    }
    FrameLog().clear();
    loop.RunFrames(1, nullptr);
    EXPECT_EQ(inLevel->tickTimes.size(), ticksIn + 1) << "the held call runs once the timer runs";
    EXPECT_EQ(count("frame in"), 1);
    EXPECT_EQ(count("postupdate in"), 1);
  }
}

}  // namespace
}  // namespace engine_test
