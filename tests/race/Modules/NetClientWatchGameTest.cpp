// A network client's level module keeps its clock in step with the server's
// and watches its connection: the race game booted, the engine's session a
// client of an in-process server, the network level loaded from its file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SingleModuleFixture.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/ConnectionStatusManager.h"
#include "games/RoriRUR/Game/Network/NetTimeCompensator.h"
#include "games/RoriRUR/Game/Network/PrecacheNet.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/precache_services.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/model/model_object.h"
#include <algorithm>
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "race/Modules/KelvoModuleSingle.h"

namespace kelvo_test {
namespace {

// What the compensator tells its owner, with the object time of each call.
struct CompensatorRecorder : INetTimeCompensatorCallback {
  // The recorder holds a raw pointer to the object whose clock it reads, in these tests the
  // compensator itself, so that object must outlive every call made to the recorder.
  explicit CompensatorRecorder(const IGSObject* clock) : clock(clock) {}
  void OnServerResponding() override { Note("responding"); }
  void OnServerNotResponding() override { Note("not responding"); }
  void OnServerTimeout() override { Note("timeout"); }
  void OnSendPing() override { ++pings; }
  // Times are stored as the object's own clock gives them, and the tests subtract `started` to get
  // seconds since the load. Pings are counted apart, because the tests check the exact number of
  // events.
  void Note(const char* what) { events.push_back({what, clock->GetTime()}); }
  struct Event {
    std::string what;
    double time;
  };
  const IGSObject* clock;
  std::vector<Event> events;
  int pings = 0;
};

// The client is the engine's own session and the server is a member beside it, both driven by the
// same frame loop. A test silences the server by detaching it from that loop, which leaves the
// links open, and makes it quit by stopping it as well.
class NetClientWatchGameTest : public SingleModuleFixture {
 protected:
  // Both sessions leave the frame loop and stop before the base fixture takes the game down. They
  // were given raw pointers to the links, which are freed later, when the fixture object is
  // destroyed. The engine's session is not a member, so it has to be stopped here by hand.
  void TearDown() override {
    engine::Network().DetachFromFrameLoop();
    engine::Network().Stop();
    server.DetachFromFrameLoop();
    server.Stop();
    SingleModuleFixture::TearDown();
  }
  // Boots the game, joins an in-process server and loads the network level.
  KelvoModuleNet* BootClient() {
    CopyBundledData();
    if (!BootSingle("Meadow")) return nullptr;
    // The listening end is made first, under the name that the client then connects to.
    serverLink = network.Listen("server");
    clientLink = network.Connect("server");
    EXPECT_TRUE(server.StartServer(serverLink.get()));
    server.AttachToFrameLoop(engine::FrameLoop());
    EXPECT_TRUE(engine::Network().StartClient(clientLink.get()));
    engine::Network().AttachToFrameLoop(engine::FrameLoop());
    // The attached sessions work frame by frame, so the join needs a few frames before the client
    // has its owner ID. The level is loaded after that, when the engine is already a joined
    // client.
    Frames(3);
    // EXPECT is used because ASSERT needs a function returning void; a failed load reaches the
    // test as a null module instead.
    EXPECT_GT(engine::Network().GetLocalOwnerID(), 0);
    module = dynamic_cast<KelvoModuleNet*>(engine::LoadModule("Data/Maps/Quarry/Quarry.exp"));
    // Taken right after the load, with no frame in between, so a test can attach its recorder
    // before the level's first frame has run.
    started = engine::Tools().GetTime();
    return module;
  }
  template <typename T>
  static T* Find() {
    // Gives the first match in the object manager's order, derived classes included, or null when
    // there is none.
    for (IGSObject* object : engine::ObjectManager().GetObjects()) {
      if (auto* found = dynamic_cast<T*>(object)) return found;
    }
    return nullptr;
  }
  // Runs frames until this many seconds after the level loaded.
  void RunTo(double seconds) {
    while (engine::Tools().GetTime() - started < seconds) Frames(1);
  }
  double Since() const { return engine::Tools().GetTime() - started; }
  // When the compensator's next server check is due, after the level's load.
  double NextCheck(const NetTimeCompensator* compensator) const {
    // Looks the call up by method name among those scheduled for the compensator. The result of -1
    // for "nothing scheduled" lies far from any expected time, so a missing check fails the
    // comparison.
    for (const SScheduledCall& call : engine::Scheduler().GetCalls(compensator)) {
      if (call.method && std::string(call.method->GetName()) == "CheckServerResponding") return call.due - started;
    }
    return -1.0;
  }

  // Members are destroyed in reverse order: the server session goes before the links it uses, and
  // the links before the network that made them.
  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink;
  std::unique_ptr<CInProcessTransport> clientLink;
  CNetSession server;
  KelvoModuleNet* module = nullptr;
  double started = 0.0;
};

// RunTo stops at the first frame at or past its target, so it can overshoot by up to a frame. The
// same length serves as tolerance and as extra running time: RunTo(10.0 + kFrame) makes sure that
// a call due at 10.0 has run. The small addition absorbs rounding.
constexpr double kFrame = 1.0 / 60.0 + 1e-6;

TEST_F(NetClientWatchGameTest, TheClientsClockIsCompensatedFromTenSecondsAndSupervisedThroughSilence) {
  ASSERT_NE(BootClient(), nullptr);
  auto* compensator = Find<NetTimeCompensator>();
  ASSERT_NE(compensator, nullptr) << "the client's module creates it by class name";
  CompensatorRecorder recorder(compensator);
  compensator->SetCallback(&recorder);
  CNetTimeService& time = engine::Network().Time();

  RunTo(9.9);
  EXPECT_FALSE(time.IsCompensating());
  // Pings at 0, 1.05, 2.10 and so on up to 9.45 make ten; the next is due at 10.5. The first one
  // counts because the recorder was attached before a frame ran.
  EXPECT_EQ(recorder.pings, 10) << "a ping at once, then every 1.05 s";
  RunTo(10.0 + kFrame);
  EXPECT_TRUE(time.IsCompensating()) << "the delayed start";
  EXPECT_TRUE(recorder.events.empty()) << "a server answering from the start is not announced";
  // The first check comes 5 s after the delayed start at 10 s, not 5 s after the load.
  EXPECT_NEAR(NextCheck(compensator), 15.0, kFrame);
  RunTo(15.0 + kFrame);
  EXPECT_NEAR(NextCheck(compensator), 20.0, kFrame) << "every 5 s while it answers";
  EXPECT_TRUE(compensator->IsTimeOffsetSmall()) << "one clock in one process";

  // Silence from 17 s: the answer goes stale at 18.5 s, the check at 20 s sees it.
  RunTo(17.0);
  // Detaching without stopping keeps the link open, so the client sees a server that has gone
  // quiet and not a closed connection.
  server.DetachFromFrameLoop();
  RunTo(25.0 + kFrame);
  // Must stop the test on failure, since the next lines read the first event.
  ASSERT_FALSE(recorder.events.empty());
  EXPECT_EQ(recorder.events[0].what, "not responding");
  EXPECT_NEAR(recorder.events[0].time - started, 20.0, kFrame);
  // Compensation ends with the loss of the server and has to be started anew after its return.
  EXPECT_FALSE(time.IsCompensating());
  EXPECT_EQ(recorder.events.size(), 2u) << "a time-out from 10 s after the last answer (15 s): at 25 s";
  // EXPECT does not end the test, so the index needs its own guard.
  if (recorder.events.size() == 2u) {
    EXPECT_NEAR(recorder.events[1].time - started, 25.0, kFrame);
  }
  RunTo(26.0 + kFrame);
  // One "not responding" at 20 s, then time-outs at 25.0, 25.5 and 26.0 make four.
  EXPECT_EQ(recorder.events.size(), 4u) << "again at every check, every 0.5 s";

  // The server answers again: announced at the next check, compensation 10 s later.
  server.AttachToFrameLoop(engine::FrameLoop());
  // Counted before the server's return, so that exactly one new event, and no further time-out, is
  // accepted.
  const size_t before = recorder.events.size();
  RunTo(27.0);
  ASSERT_EQ(recorder.events.size(), before + 1);
  EXPECT_EQ(recorder.events.back().what, "responding");
  // The later times are measured from the announcement, which comes with a check at about 26.5 s.
  // The following checks are then due near 29 s and 34 s, and compensation near 36.5 s.
  const double back = recorder.events.back().time - started;
  EXPECT_NEAR(NextCheck(compensator), back + 2.5, kFrame);
  RunTo(back + 2.5 + kFrame);
  EXPECT_NEAR(NextCheck(compensator), back + 7.5, kFrame) << "then every 5 s again";
  // Stops 0.1 s short of the delayed start, so that the two expectations together enclose the 10 s
  // wait.
  RunTo(back + 9.9);
  EXPECT_FALSE(time.IsCompensating());
  RunTo(back + 10.0 + kFrame);
  EXPECT_TRUE(time.IsCompensating());
}

TEST_F(NetClientWatchGameTest, StopBeforeTheDelayedStartCancelsEverything) {
  ASSERT_NE(BootClient(), nullptr);
  auto* compensator = Find<NetTimeCompensator>();
  ASSERT_NE(compensator, nullptr);
  CompensatorRecorder recorder(compensator);
  compensator->SetCallback(&recorder);
  RunTo(3.0);
  // The count at this moment is kept as the reference: any ping sent after Stop would raise it.
  const int pings = recorder.pings;
  compensator->Stop();
  // No frame has run since Stop, so the event must have been sent from within the call itself.
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0].what, "responding") << "the display returns to normal";
  server.DetachFromFrameLoop();
  // Runs well past 10 s, when the delayed start was due, and past the checks that would have
  // noticed the silent server.
  RunTo(30.0);
  EXPECT_EQ(recorder.pings, pings);
  EXPECT_EQ(recorder.events.size(), 1u);
  EXPECT_FALSE(engine::Network().Time().IsCompensating());
  EXPECT_TRUE(engine::Scheduler().GetCalls(compensator).empty());
}

TEST_F(NetClientWatchGameTest, ASilentServerShowsTheProblemLocksThePlayerAndLeavesAfterTenSecondsAtTheWorst) {
  ASSERT_NE(BootClient(), nullptr);
  // No recorder is attached in this test: the compensator's callback stays as the level set it up,
  // and the module's own reactions are what is checked.
  auto* status = Find<ConnectionStatusManager>();
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->IsUpdating()) << "the module starts the updates at once";
  RunTo(12.0);
  EXPECT_EQ(status->GetOverallLevel(), 0) << "keep-alives every second, a quick round trip";
  EXPECT_FALSE(module->HasConnectionProblem());
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  // The code is compared with its value before the silence, so the test does not depend on what
  // the game starts with.
  const int errorBefore = game->GetNetErrorCode();
  // Capturing starts after the twelve quiet seconds, which lets the whole text be compared at the
  // end.
  fs::crashlog::Capture log;

  // The silence starts at 12 s, and the times below follow from that.
  server.DetachFromFrameLoop();
  // Quiet past 500 ms: level 2, the player is held.
  RunTo(13.9);
  EXPECT_TRUE(module->IsConnectionLocked());
  // Past 1000 ms the worst level; the compensator's check at 15 s shows the problem.
  RunTo(15.0 + kFrame);
  EXPECT_EQ(status->GetOverallLevel(), 3);
  EXPECT_TRUE(module->HasConnectionProblem());
  RunTo(22.0);
  // The level was still 0 at 12 s, so ten unbroken seconds at the worst level cannot be over by 22
  // s, although the server has been silent that long.
  EXPECT_EQ(game->GetNetErrorCode(), errorBefore) << "not yet ten seconds at the worst level";
  RunTo(26.5);
  // The same code as for a server that quits. 26.5 s leaves room for the time the level needs to
  // become the worst before its ten seconds begin.
  EXPECT_EQ(game->GetNetErrorCode(), 21) << "the client leaves the game";
  // Each finding is logged once, when it changes (the report a second after
  // the silence began already finds the worst level).
  EXPECT_EQ(log.text(),
            "[BrimelModuleNet] connection level 3\n"
            "[BrimelModuleNet] the player is held: the connection is bad\n"
            "[BrimelModuleNet] the server is not responding\n"
            "[BrimelModuleNet] leaving the game: the connection stayed at its worst\n");
}

// A server that quits closes its links: the client hears the end of the
// network game at once, so its supervision must not read the silence after
// it as a bad connection and hold a player whose race is over.
TEST_F(NetClientWatchGameTest, AServerThatQuitsEndsTheNetworkGameWithoutHoldingThePlayer) {
  ASSERT_NE(BootClient(), nullptr);
  auto* status = Find<ConnectionStatusManager>();
  ASSERT_NE(status, nullptr);
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  RunTo(12.0);
  ASSERT_TRUE(status->IsUpdating());
  // The online bit must be set beforehand, or its absence after the quit would prove nothing.
  ASSERT_NE(module->GetStateBits() & BrimelModuleNet::kOnline, 0);
  fs::crashlog::Capture log;

  server.DetachFromFrameLoop();
  // Stop is the difference from the silent server above: it closes the links, and two frames are
  // enough for the client to notice.
  server.Stop();
  Frames(2);
  EXPECT_FALSE(engine::Network().IsConnectedToServer());
  EXPECT_EQ(game->GetNetErrorCode(), 21) << "the lost server is the game's network error";
  EXPECT_FALSE(status->IsUpdating()) << "the network closed: nothing left to supervise";
  EXPECT_EQ(module->GetStateBits() & BrimelModuleNet::kOnline, 0);
  // The 18 s after the quit are longer than the silent server needed to get the player held and
  // the game left, so supervision still running would show up here.
  RunTo(30.0);
  EXPECT_FALSE(module->IsConnectionLocked());
  EXPECT_EQ(status->GetOverallLevel(), 0);
  // Searches for the module's prefix instead of expecting an empty log, since other parts may
  // write lines of their own.
  EXPECT_EQ(log.text().find("[BrimelModuleNet]"), std::string::npos) << log.text();
}

TEST_F(NetClientWatchGameTest, TheNetworkLevelPrecachesEveryCharacterAndEquipmentThenHearsTheEnd) {
  ASSERT_NE(BootClient(), nullptr);
  const engine::CPrecacheServices& precache = engine::Precaching();
  // One step for each model: 48 characters and 5 pieces of equipment, as counted below, make 53.
  ASSERT_EQ(precache.GetProgressSteps().size(), 53u);
  for (float step : precache.GetProgressSteps()) EXPECT_FLOAT_EQ(step, 1.0f / 53.0f);
  // Adding up 53 rounded floats need not give exactly 1, hence the tolerance.
  EXPECT_NEAR(precache.GetLoadingProgress(), 1.0f, 1e-5f);
  const auto& effects = precache.GetEffects();
  ASSERT_EQ(effects.size(), 42u);
  // Samples of the 42 requests by position, first and last included: a request added, dropped or
  // moved shifts the entries after it.
  const std::pair<size_t, engine::CPrecacheServices::EffectRequest> expected[] = {
      {0, {"BulletBloodTraceGround_trace.fx", 4}}, {7, {"OilStone_trace.fx", 4}},
      {8, {"BulletHitFleshTrace.fx", 5}},          {9, {"BulletHitGroundSmoke_emiter.fx", 0}},
      {10, {"BulletHitGroundSmoke_particle.fx", 1}}, {36, {"BulletHitStoneDirt_particle.fx", 1}},
      {37, {"BulletTraceGround_trace.fx", 4}},     {41, {"BulletTraceStone_trace.fx", 4}}};
  for (const auto& [index, effect] : expected) EXPECT_EQ(effects[index], effect) << index;
  // Every character takes its place, found or not; the equipment in order.
  const std::vector<int> characters = PrecacheNet::GetCharacterModels();
  const std::vector<int> equipment = PrecacheNet::GetEquipmentModels();
  ASSERT_EQ(characters.size(), 48u);
  ASSERT_EQ(equipment.size(), 5u);
  for (int id : characters) EXPECT_NE(engine::ObjectManager().FindObjectByID(id), nullptr);
  // The last piece of equipment carries a known mesh, which ties the end of the ID list to the end
  // of the equipment order.
  auto* last = dynamic_cast<IModelObject*>(engine::ObjectManager().FindObjectByID(equipment.back()));
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(last->GetMeshName(), "Data/Player/Equipment/Sig550/Sig550.msh");

  // Finished at once: the object goes at the frame's end, the module hears it after.
  ASSERT_NE(Find<PrecacheNet>(), nullptr);
  EXPECT_TRUE(module->IsPrecachingNet());
  // Outside a network description the level's own file is preloaded.
  Find<PrecacheNet>()->PrecacheLevelData();
  ASSERT_EQ(precache.GetLevelDataPreloads().size(), 1u);
  EXPECT_EQ(precache.GetLevelDataPreloads()[0], std::string(module->GetLevelFileName()));
  Frames(2);
  EXPECT_EQ(Find<PrecacheNet>(), nullptr);
  EXPECT_FALSE(module->IsPrecachingNet());
  const auto& calls = engine::HostCallLog().Entries();
  // The count must be exactly one: a second end-of-precaching call would be as wrong as none.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("engine::PrecacheEnded")), 1);

  // The level's end releases the models: none remains.
  engine::UnloadLevel(module);
  // The unload ends the module's life, so the pointer is dropped with it.
  module = nullptr;
  EXPECT_TRUE(PrecacheNet::GetCharacterModels().empty());
  EXPECT_TRUE(PrecacheNet::GetEquipmentModels().empty());
  // Looked up by ID, since a pointer to a released model could not be tested.
  for (int id : characters) EXPECT_EQ(engine::ObjectManager().FindObjectByID(id), nullptr);
  for (int id : equipment) EXPECT_EQ(engine::ObjectManager().FindObjectByID(id), nullptr);
}

// A level script asks for the server's answer: an admitted client starts the
// game, anything else leaves for the menu with the client-disconnected box.
TEST_F(NetClientWatchGameTest, TheServersAnswerStartsTheGameOrLeavesForTheMenu) {
  CopyBundledData();
  ASSERT_NE(BootSingle("Meadow"), nullptr);
  // Schedules the check half a second ahead through its run-time method entry, the way a script
  // names a method. A failed ASSERT in here leaves just the lambda.
  const auto checkAnswer = [](PrecacheNet* precache) {
    const CRTTIVoidMethod* method = PrecacheNet::s_RTTI.FindMethod("CheckAnswerServerState");
    ASSERT_NE(method, nullptr);
    precache->CallMethodIn(method, 0.5f);
  };
  struct Case {
    const char* name;
    bool joined;
  };
  // The order matters: "no answer" needs a client that has not joined yet, and the sessions
  // started for "admitted" stay up until TearDown.
  for (const Case c : {Case{"no answer", false}, Case{"admitted", true}}) {
    SCOPED_TRACE(c.name);
    if (c.joined) {
      serverLink = network.Listen("server");
      clientLink = network.Connect("server");
      ASSERT_TRUE(server.StartServer(serverLink.get()));
      server.AttachToFrameLoop(engine::FrameLoop());
      ASSERT_TRUE(engine::Network().StartClient(clientLink.get()));
      engine::Network().AttachToFrameLoop(engine::FrameLoop());
      Frames(3);
      ASSERT_EQ(engine::Network().GetServerAnswerState(), 1);
    } else {
      ASSERT_EQ(engine::Network().GetServerAnswerState(), 0);
    }
    auto* precache = dynamic_cast<PrecacheNet*>(Module()->CreateObject(&PrecacheNet::s_RTTI, true, "Precache"));
    ASSERT_NE(precache, nullptr);
    // The ID is kept because a started game deletes the object, after which the pointer must not
    // be used.
    const int id = precache->GetID();
    const size_t boxes = engine::Platform().GetMessageBoxes().size();
    checkAnswer(precache);
    // A start the script had planned for later is called off by a refusal.
    precache->CallMethodIn(PrecacheNet::s_RTTI.FindMethod("StartGame"), 0.6f);
    // Forty frames of 1/60 s are about 0.67 s, past both the check at 0.5 s and the start at 0.6
    // s. In the refused case the start would have run by then, had it not been called off.
    Frames(40);
    if (c.joined) {
      EXPECT_EQ(engine::ObjectManager().FindObjectByID(id), nullptr) << "the game starts: the object goes";
      EXPECT_EQ(engine::Platform().GetMessageBoxes().size(), boxes);
      continue;
    }
    ASSERT_EQ(engine::Platform().GetMessageBoxes().size(), boxes + 1);
    const engine::platform::MessageBoxRecord& box = engine::Platform().GetMessageBoxes().back();
    EXPECT_EQ(box.title, std::wstring(engine::Tools().TranslateText("&NetError_Title&").c_str()));
    EXPECT_EQ(box.text, std::wstring(engine::Tools().TranslateText("&NetError_ClientDisconnected&").c_str()));
    EXPECT_TRUE(BrimelGame::GetLevelLoadState().returningToMenu);
    EXPECT_FALSE(Module()->IsActive()) << "the level is left";
    ASSERT_NE(engine::ObjectManager().FindObjectByID(id), nullptr) << "only a started game deletes it";
    // Puts back what the refusal changed, the inactive module and the static load state, so that
    // the second case starts from the same position.
    Module()->Activate(true);
    BrimelGame::GetLevelLoadState().returningToMenu = false;
  }
}

// What the connection watcher tells its listener.
struct StatusRecorder : IConnectionStatusManagerCallback {
  void RequestConnectionReport(IConnectionStatusManager* manager) override {
    ++requests;
    // A negative feed counts the request but leaves it unanswered. Otherwise the value is set from
    // inside the manager's own call, so SetMetric2 has to work while a request is in progress.
    if (manager && feed >= 0) manager->SetMetric2(feed);
  }
  void OnConnectionLevelChanged(int level) override { levels.push_back(level); }
  void SetConnectionLocked(bool locked) override { locks.push_back(locked); }
  void DisconnectForConnection() override { disconnects.push_back(engine::Tools().GetTime()); }
  int feed = -1;
  int requests = 0;
  std::vector<int> levels;
  std::vector<bool> locks;
  std::vector<double> disconnects;
};

// These tests create the manager directly in a single-player level, with no session and no updates
// running, and set the metrics by hand. The inherited TearDown still runs, so detaching and
// stopping must also work on sessions that were never started.
class ConnectionStatusGameTest : public NetClientWatchGameTest {
 protected:
  ConnectionStatusManager* Boot() {
    CopyBundledData();
    if (!BootSingle("Meadow")) return nullptr;
    auto* status = dynamic_cast<ConnectionStatusManager*>(
        engine::ObjectManager().CreateObject(&ConnectionStatusManager::s_RTTI, "Watch"));
    if (status) status->SetListener(&recorder);
    return status;
  }
  void Seconds(double seconds) {
    // The small margin in the loop below keeps rounding from adding one more frame when the clock
    // lands on the end time.
    const double end = engine::Tools().GetTime() + seconds;
    while (engine::Tools().GetTime() < end - 1e-9) Frames(1);
  }
  StatusRecorder recorder;
};

TEST_F(ConnectionStatusGameTest, EachMetricsThresholdsGiveItsLevel) {
  ConnectionStatusManager* status = Boot();
  ASSERT_NE(status, nullptr);
  struct Case {
    int metric;
    int value;
    int level;
  };
  // Metric, value and expected level. Most values sit on either side of a threshold: for metric 2,
  // 139 still gives level 0 and 140 gives level 1. A negative value counts as level 0.
  const Case cases[] = {
      {2, 139, 0}, {2, 140, 1}, {2, 249, 1}, {2, 250, 2}, {2, 799, 2}, {2, 800, 3},
      {0, 249, 0}, {0, 250, 1}, {0, 999, 2}, {0, 1000, 3}, {0, -1, 0},
      {1, 9, 0},   {1, 10, 1},  {1, 39, 2},  {1, 40, 3},
  };
  for (const Case& c : cases) {
    // LevelForValue answers for a value without storing it, while SetMetric stores it and
    // GetMetricLevel reads the result; both ways have to agree.
    EXPECT_EQ(status->LevelForValue(c.metric, c.value), c.level) << c.metric << " " << c.value;
    status->SetMetric(c.metric, c.value);
    EXPECT_EQ(status->GetMetricLevel(c.metric), c.level) << c.metric << " " << c.value;
  }
  EXPECT_EQ(status->LevelForValue(3, 5000), -1);
  EXPECT_EQ(status->GetMetricLevel(3), -1);
  status->SetMetric(3, 5000);
  // The loop leaves metric 0 at -1 (level 0), metric 1 at 40 (level 3) and metric 2 at 800 (level
  // 3), so the worst is 3.
  EXPECT_EQ(status->GetOverallLevel(), 3) << "the worst of the three, metric 3 does not exist";
}

TEST_F(ConnectionStatusGameTest, ABadValueLocksThePlayerUntilItRecoversOrUpdatesStop) {
  ConnectionStatusManager* status = Boot();
  ASSERT_NE(status, nullptr);
  status->SetMetric0(600);
  // For metric 0, 600 and 700 are level 2, which holds the player, and 400 is level 1, which does
  // not.
  EXPECT_EQ(recorder.levels, std::vector<int>({2}));
  EXPECT_EQ(recorder.locks, std::vector<bool>({true}));
  status->SetMetric0(700);
  EXPECT_EQ(recorder.levels.size(), 1u) << "a new value of the same level is not reported";
  status->SetMetric0(400);
  EXPECT_EQ(recorder.levels, std::vector<int>({2, 1}));
  EXPECT_EQ(recorder.locks, std::vector<bool>({true, false}));
  // Locked again, then the updates stop: every level drops and the player goes free.
  status->StartUpdates();
  status->SetMetric2(300);
  EXPECT_TRUE(status->IsLocked());
  status->StopUpdates();
  EXPECT_FALSE(status->IsLocked());
  // Stopping reports level 0 and the release within the call, before another frame runs.
  EXPECT_EQ(recorder.levels.back(), 0);
  EXPECT_EQ(recorder.locks.back(), false);
  // 900 would mean the worst level, so a single answered request would be visible in the overall
  // level as well.
  recorder.feed = 900;
  Seconds(3.0);
  EXPECT_EQ(recorder.requests, 0) << "no reports asked once stopped";
  EXPECT_EQ(status->GetOverallLevel(), 0);
}

TEST_F(ConnectionStatusGameTest, TheWorstLevelDisconnectsOnlyAfterTenUnbrokenSeconds) {
  ConnectionStatusManager* status = Boot();
  ASSERT_NE(status, nullptr);
  status->SetMetric2(800);
  Seconds(9.9);
  // 799 is level 2, one below the worst, and that is enough to end the count; the following 20 s
  // would otherwise include the disconnect.
  status->SetMetric2(799);
  Seconds(20.0);
  EXPECT_TRUE(recorder.disconnects.empty()) << "9.9 s at the worst level, then better";
  status->SetMetric2(800);
  const double worst = engine::Tools().GetTime();
  // 9.95 s and then 0.1 s enclose the tenth second. The count starts from the second 800, so the
  // earlier 9.9 s are not added to it.
  Seconds(9.95);
  EXPECT_TRUE(recorder.disconnects.empty());
  Seconds(0.1);
  ASSERT_EQ(recorder.disconnects.size(), 1u);
  EXPECT_NEAR(recorder.disconnects[0] - worst, 10.0, kFrame);
  // The reports come through the periodic request: fed at the worst level, they keep it.
  recorder.feed = 850;
  status->StartUpdates();
  Seconds(2.0);
  EXPECT_EQ(recorder.requests, 2) << "one report asked each second";
  EXPECT_EQ(status->GetOverallLevel(), 3);
}

TEST_F(ConnectionStatusGameTest, WithoutAListenerTheLockAndTheDisconnectWaitForOne) {
  ConnectionStatusManager* status = Boot();
  ASSERT_NE(status, nullptr);
  status->SetListener(nullptr);
  status->SetMetric2(900);
  // Long enough for the disconnect to fall due with nobody listening.
  Seconds(10.5);
  EXPECT_TRUE(status->IsLocked());
  status->SetListener(&recorder);
  Seconds(0.6);
  // 0.6 s covers one retry of the lock and several of the disconnect, yet each arrives once: a
  // retry ends when it has been delivered.
  EXPECT_EQ(recorder.locks, std::vector<bool>({true})) << "the lock retried every 0.5 s reaches it";
  EXPECT_EQ(recorder.disconnects.size(), 1u) << "the disconnect retried every 0.1 s reaches it";
  EXPECT_TRUE(recorder.levels.empty()) << "a level change with nobody listening is not replayed";
}

}  // namespace
}  // namespace kelvo_test
