// The Frontier's errands booted as the program boots them: the level script
// sends the bartender to a new waypoint and spawns two copies of the hidden
// drifter at the corral, the transport system lists the river's boat route,
// all read from the world dump; then waypoint changes, paths, spawned copies,
// the shared AI state and its save, routes and the AI's small answers, each
// on objects made in the running level.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/AISharedState.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/TransportSystem.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_manager.h"
#include "scripting/LevelScript/Dialogs/Navipoint.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_errands_test {

// A boat the player may ride.
class ErrandsBoat : public GameObject, public ITransportRide {
 public:
  static CRTTIGameScript<ErrandsBoat> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // With this answer the route test's kBoat question comes out true and its kHelicopter question
  // false, although both are asked about the same ride.
  int GetTransportKind() const override { return TransportSystem::kBoat; }
  IGSObject* GetRider() const override { return rider; }
  bool HasArrived() const override { return false; }
  Navipoint* GetCurrentNavipoint() const override { return at; }
  // A skip is only counted: the boat neither moves nor arrives, and the flag is ignored, so the
  // route test can tell from the number alone how many skips got through.
  void SkipToRouteEnd(bool) override { ++skips; }
  void Arrive() override {}
  IGSObject* rider = nullptr;
  Navipoint* at = nullptr;
  int skips = 0;
};
CRTTIGameScript<ErrandsBoat> ErrandsBoat::s_RTTI("ErrandsBoat", 0x2FA02, &NoRTTIFields, &GameObject::s_RTTI);

namespace {

// The common origin for the people and waypoints the tests make. Places are written as offsets
// from it, so distances can be read straight from the code: LateGate lies 800 from the Latecomer
// along z.
const vec3 kYard(15000.0f, 5.0f, 30000.0f);

class FrontierErrandsGameTest : public ai_test::OvalRaceFixture {
 protected:
  // The order matters: the game and its bundled data have to be in place before the level boots.
  // The controller gets its save manager last, once the level is up.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    BootWithLevel("Frontier");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  // The controller is a singleton that outlives the test, so its pointer is cleared first, before
  // the base fixture takes the rest down.
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalRaceFixture::TearDown();
  }
  // Dumps the running level's objects of one class and files each line under the object's quoted
  // name. Every call takes a new dump, so a map kept across Frames() shows the older state.
  // Without a running level the map is empty. Callers index it with [], so a name that is not
  // there gives an empty line, and a check for some text in it fails instead of crashing.
  static std::map<std::string, std::string> Lines(const char* className) {
    const ILevel* level = engine::world::RunningLevel();
    std::map<std::string, std::string> lines;
    if (!level) return lines;
    std::istringstream in(engine::world::DumpObjects(*level, {engine::rtti::FindClassByName(className)}));
    for (std::string text; std::getline(in, text);) {
      const size_t open = text.find('"');
      // rfind with position 0 tests only the start of the line. Lines without a quoted name, or
      // starting with something other than the class name, are passed over.
      if (open == std::string::npos || text.rfind(className, 0) != 0) continue;
      // The key is what stands between the first two quotes. For a line starting NewAI "Drifter"
      // the first quote is at 6 and the second at 14, so 14 - 6 - 1 = 7 characters are taken. If
      // two objects share a name, the later line replaces the earlier one.
      lines[text.substr(open + 1, text.find('"', open + 1) - open - 1)] = text;
    }
    return lines;
  }
  // The names come out of a std::map, so they are in alphabetical order, whatever order the copies
  // were spawned in.
  static std::vector<std::string> CopyNames() {
    std::vector<std::string> names;
    for (const auto& [name, line] : Lines("NewAI"))
      if (name.rfind("Spawned_copy_of_", 0) == 0) names.push_back(name);
    return names;
  }
  // Null when no level runs, when nothing has that name, or when the object is of another type.
  // Tests therefore assert on the result before they use it.
  template <typename T>
  static T* Find(const char* name) {
    const ILevel* level = engine::world::RunningLevel();
    return level ? dynamic_cast<T*>(level->GetObjectByName(name)) : nullptr;
  }
  // Takes the first transport system in the level's object list. Unlike Find, it needs a running
  // level.
  static TransportSystem* Transports() {
    const ILevel* level = engine::world::RunningLevel();
    for (IGSObject* object : level->GetObjects())
      if (auto* system = dynamic_cast<TransportSystem*>(object)) return system;
    return nullptr;
  }
  // An AI made as the level file makes one; hidden ones wait to be spawned
  // or sent for, the others come into the level on the next frame.
  NewAI* MakeAI(const char* name, const vec3& at, bool hidden) {
    // The object is made but not completed, which leaves room to set mesh, skin, the hidden flag
    // and the placement before CompleteCreation reads them.
    auto* ai = dynamic_cast<NewAI*>(Module()->CreateObjectUncreated(&NewAI::s_RTTI, name));
    if (!ai) return nullptr;
    ai->m_sMeshName = "frontier_townsman.msh";
    ai->m_sSkinName = "sheriff";
    ai->bDisappearOnStart = hidden;
    // Up is +y and forward is +z, so each AI made here stands upright and faces along z.
    ai->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    ai->CompleteCreation(true);
    // A hidden AI is returned without Appear and without a frame having run, so the test sees it
    // exactly as creation left it.
    if (hidden) return ai;
    ai->Appear(nullptr);
    Frames(1);
    return ai;
  }
  // The next waypoint has to exist already, so paths are built from their end backwards. A loop is
  // closed by setting cNext on the last one afterwards. No frame is run here.
  Waypoint* MakeWaypoint(const char* name, const vec3& at, Waypoint* next = nullptr) {
    auto* waypoint = dynamic_cast<Waypoint*>(Module()->CreateObjectUncreated(&Waypoint::s_RTTI, name));
    if (!waypoint) return nullptr;
    waypoint->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    waypoint->cNext = next;
    waypoint->CompleteCreation(true);
    return waypoint;
  }
  // A plain substring search. The spaces around many of the searched texts matter: " waypoint none
  // " cannot match inside a longer word or name.
  static bool Has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }
};

TEST_F(FrontierErrandsGameTest, TheScriptSendsTheBartenderOnHisErrandAndSpawnsTwoDriftersAtTheCorral) {
  // A look at the level before the errand: no waypoint for the bartender and no copies yet. The
  // 1200 frames further down bring the total to 1800, the same count the save test runs in one go.
  Frames(600);
  std::map<std::string, std::string> people = Lines("NewAI");
  EXPECT_TRUE(Has(people["Bartender"], " waypoint none ")) << people["Bartender"];
  EXPECT_TRUE(CopyNames().empty());
  EXPECT_TRUE(Has(people["Drifter"], " hidden controller none")) << people["Drifter"];
  const std::string transports = Lines("TransportSystem")[""];
  EXPECT_TRUE(Has(transports, "navipoints=10 routes=4 route RiverNorth[RiverNorth,RiverFord,RiverSouth] kind=2 lead=3"))
      << transports;
  EXPECT_TRUE(Has(transports, " helicopter HillHelicopter boat RiverLaunch")) << transports;
  // The launch was called to the ford's landing two seconds in; nobody rides.
  EXPECT_TRUE(Has(transports, " current RiverLaunch idle")) << transports;

  Frames(1200);
  people = Lines("NewAI");
  EXPECT_TRUE(Has(people["Bartender"], " waypoint BarErrandStore ")) << people["Bartender"];
  EXPECT_TRUE(Has(people["Bartender"], " motion _WALK ")) << people["Bartender"];
  // Fence comes before Gate because CopyNames sorts by name; this says nothing about which spawner
  // went first.
  EXPECT_EQ(CopyNames(), (std::vector<std::string>{"Spawned_copy_of_Drifter_CorralSpawnFence",
                                                    "Spawned_copy_of_Drifter_CorralSpawnGate"}));
  // CopyNames dumps the level again while people dates from a few lines up. No frame runs in
  // between, so both describe the same moment.
  for (const std::string& name : CopyNames()) {
    EXPECT_FALSE(Has(people[name], " hidden")) << people[name];
    EXPECT_TRUE(Has(people[name], " controller AIController ")) << people[name];
    auto* copy = Find<NewAI>(name.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsSpawnedCopy());
    EXPECT_EQ(copy->GetAIGroup(), Find<IGSObject>("Drifters")) << "a copy joins the drifter's group";
    EXPECT_EQ(std::string(copy->GetPlacedSkin().c_str()), "duster") << "no spawn data: the template's own skin";
  }
  EXPECT_TRUE(Has(people["Drifter"], " hidden")) << "the template stays out of the level";
  const std::string drifters = Lines("AIGroup")["Drifters"];
  // The copies join in the order they were spawned, the spawners' turn.
  EXPECT_TRUE(Has(drifters, "members 3 [Drifter,Spawned_copy_of_Drifter_CorralSpawn")) << drifters;
  EXPECT_TRUE(Has(drifters, "] dead 0")) << drifters;
  // The check on the member list stops at the part both copies' names share, so that either order
  // passes. This loop then makes sure that both full names are in the group.
  for (const std::string& name : CopyNames()) EXPECT_TRUE(Has(drifters, name.c_str())) << drifters;
  // Equal counts mean that neither spawn drew on the reuse pool: two copies spawned, two AIs newly
  // made for them.
  EXPECT_EQ(ai_shared::State().SpawnedCopies, 2);
  EXPECT_EQ(ai_shared::State().ClonedAIs, 2);

  // The walk ran in its profiling section, registered in its group.
  const int walk = ai_shared::SectionId(ai_shared::kUpdateTrackingDir);
  // An id of 0 means there is no such section, and the profiler checks below would then be about
  // nothing.
  ASSERT_NE(walk, 0);
  // Registering a name that is already known hands back its existing id, so equal ids prove that
  // the section was registered under this group and name.
  EXPECT_EQ(walk, engine::Profiler().RegisterCounter("AI Profiling/UpdateTrackingDir"));
  EXPECT_EQ(engine::Profiler().GetSectionFlag(walk), 1);
  EXPECT_GT(engine::Profiler().GetOpenCount(walk), 0);
  // Between frames no section may be left open, so opens and closes must balance.
  EXPECT_EQ(engine::Profiler().GetOpenCount(walk), engine::Profiler().GetCloseCount(walk));
  EXPECT_TRUE(engine::Profiler().IsCounterLive(ai_shared::CounterId(ai_shared::kActiveAIs)));
}

TEST_F(FrontierErrandsGameTest, AWaypointGivenWhileAwayWaitsAndOneWhoseMotionAppearsBringsTheAIAtOnce) {
  Frames(60);
  NewAI* ai = MakeAI("Latecomer", kYard, true);
  ASSERT_NE(ai, nullptr);
  Waypoint* porch = MakeWaypoint("LatePorch", kYard + vec3(800, 0, 0));
  Waypoint* gate = MakeWaypoint("LateGate", kYard + vec3(0, 0, 800));
  // The porch has no motion that would make the AI appear, so the change is only noted: the AI
  // stays inactive and has no current waypoint yet.
  ai->ChangeWaypoint(porch, true, true);
  EXPECT_FALSE(ai->IsAIDataActive());
  EXPECT_TRUE(ai->HasPendingWaypointChange());
  EXPECT_EQ(ai->GetCurrentWaypoint(), nullptr);

  // The motion has to be on the waypoint before the change is asked for, since it decides whether
  // the AI is brought in at once.
  gate->cMotion = dynamic_cast<GameObject*>(Module()->CreateObject(&mt_Appear::s_RTTI, false, nullptr));
  ai->ChangeWaypoint(gate, true, true);
  EXPECT_TRUE(ai->IsAIDataActive()) << "the motion makes it appear";
  EXPECT_TRUE(ai->IsRenderingEnabled());
  // The gate took the porch's place as the pending change instead of queuing behind it, so once it
  // is carried out nothing is left waiting.
  EXPECT_FALSE(ai->HasPendingWaypointChange());
  EXPECT_EQ(ai->GetHomeWaypoint(), gate) << "the pending change was the latest one";
  EXPECT_EQ(ai->GetCurrentWaypoint(), gate) << "its brain starts out for it";
  Frames(60);
  EXPECT_TRUE(Has(Lines("NewAI")["Latecomer"], " waypoint LateGate ")) << Lines("NewAI")["Latecomer"];
  EXPECT_TRUE(Has(Lines("NewAI")["Latecomer"], " activity mt_Appear started ")) << Lines("NewAI")["Latecomer"];
}

TEST_F(FrontierErrandsGameTest, AChangeNotImmediateBecomesTheNextWaypointAndTheSameOneChangesNothing) {
  Frames(60);
  NewAI* ai = MakeAI("Walker", kYard, false);
  ASSERT_NE(ai, nullptr);
  Waypoint* far = MakeWaypoint("WalkFar", kYard + vec3(0, 0, 3000));
  Waypoint* side = MakeWaypoint("WalkSide", kYard + vec3(3000, 0, 0));
  // An immediate change, which gives the AI a current waypoint for the later, not immediate ones
  // to be measured against.
  ai->ChangeWaypoint(far, true, true);
  ASSERT_EQ(ai->GetCurrentWaypoint(), far);
  ai->ChangeWaypoint(far, false, false);
  EXPECT_EQ(ai->GetForcedNextWaypoint(), nullptr) << "already its waypoint";
  // The AI keeps walking its present leg: far stays current, while side is noted as the next one
  // and is already the move target.
  ai->ChangeWaypoint(side, false, false);
  EXPECT_EQ(ai->GetCurrentWaypoint(), far);
  EXPECT_EQ(ai->GetNextWaypoint(), side);
  EXPECT_EQ(ai->GetAIData()->MoveTargetObject, side);
  // The leg's end names the path's own next one (none here): the script's stays.
  ai->ChangeWaypoint(far->GetNextWaypoint(), false, false);
  // WalkFar was made without a next waypoint, so the change just asked for was to null. That must
  // not wipe out the one the script forced.
  EXPECT_EQ(ai->GetNextWaypoint(), side);
  // The brain's next leg sets out for it.
  EXPECT_TRUE(ai->TakeForcedNextWaypoint());
  // Taking the forced waypoint shifts everything by one: side becomes current, far becomes
  // previous and the forced slot is emptied. That is why a second take returns false.
  EXPECT_EQ(ai->GetCurrentWaypoint(), side);
  EXPECT_EQ(ai->GetPreviousWaypoint(), far);
  EXPECT_EQ(ai->GetForcedNextWaypoint(), nullptr);
  EXPECT_FALSE(ai->TakeForcedNextWaypoint());
}

TEST_F(FrontierErrandsGameTest, ALoopedPathEndsAtTheRepeatAndATwoWaypointPathKeepsTheTargetAtTheCurrentOne) {
  Frames(60);
  NewAI* ai = MakeAI("Escort", kYard, false);
  ASSERT_NE(ai, nullptr);
  Waypoint* c = MakeWaypoint("LoopC", kYard + vec3(2000, 0, 2000));
  Waypoint* b = MakeWaypoint("LoopB", kYard + vec3(0, 0, 2000), c);
  Waypoint* a = MakeWaypoint("LoopA", kYard + vec3(0, 0, 500), b);
  // The loop is closed before the AI is given the path, because the path is collected when the
  // current waypoint is set.
  c->cNext = a;
  ai->SetFollowPlayer(true, false, false);
  ASSERT_NE(ai->GetFollowedObject(), nullptr) << "the Frontier's player";
  ai->SetCurrentWaypoint(a);
  // A reference to the AI's own list, not a copy, so the size check after the second
  // SetCurrentWaypoint sees the rebuilt path.
  const qrv::vector<IGSObject*>& path = ai->GetAIData()->FollowWaypoints;
  // From A the links run A, B, C and back to A. Collecting stops at the repeat, which leaves three
  // entries with indices 0 to 2; a waypoint off the path gets -1.
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(ai->IndexOnPath(a), 0);
  EXPECT_EQ(ai->IndexOnPath(c), 2);
  EXPECT_EQ(ai->IndexOnPath(MakeWaypoint("Elsewhere", kYard)), -1);

  Waypoint* e = MakeWaypoint("PairE", kYard + vec3(-2000, 0, 2000));
  Waypoint* d = MakeWaypoint("PairD", kYard + vec3(-2000, 0, 500), e);
  ai->SetFollowOffset(300.0f);
  ai->SetCurrentWaypoint(d);
  ASSERT_EQ(path.size(), 2u) << "a waypoint off the path builds it anew";
  ai->UpdateFollowOnWaypoints();
  EXPECT_EQ(ai->GetAIData()->MoveTargetObject, d) << "no segment is scanned, the offset moves nothing";
  EXPECT_EQ(ai->GetDefaultFollowOffset(), 300.0f);
  EXPECT_TRUE(Has(Lines("NewAI")["Escort"], " offset=300 target PairD")) << Lines("NewAI")["Escort"];

  // Once following is switched off, the next update must clear the target and the follow position,
  // or the AI would keep the old ones.
  ai->SetFollowPlayer(false, false, false);
  ai->UpdateFollowOnWaypoints();
  EXPECT_EQ(ai->GetAIData()->MoveTargetObject, nullptr);
  EXPECT_EQ(ai->GetAIData()->FollowPosition, vec3());
  EXPECT_EQ(ai->NearestRoutePointIndex(kYard), -1) << "no chase road";
  // The point lies 100 from PairE (z 2000) and 1400 from PairD (z 500), so E is the nearest.
  EXPECT_EQ(ai->NearestNextWaypoint(kYard + vec3(-2000, 0, 1900)), e);
}

TEST_F(FrontierErrandsGameTest, OnePooledCopyIsReusedByTheFirstOfTwoSpawnsAndTheSecondIsMadeNew) {
  Frames(60);
  NewAI* templ = MakeAI("Bandit", kYard, true);
  ASSERT_NE(templ, nullptr);
  templ->HoldForSpawning();
  auto* spawner = Find<Spawner>("CorralSpawnGate");
  ASSERT_NE(spawner, nullptr);
  // Spawned without a spawn point, this copy exists to be used up: it appears, disappears and so
  // ends in the module's reuse pool.
  auto* first = dynamic_cast<NewAI*>(templ->SpawnCopy(nullptr));
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetName(), "Spawned_copy_of_Bandit") << "no spawn point, no trailing _";
  first->Appear(nullptr);
  Frames(1);
  EXPECT_EQ(std::string(first->GetPlacedSkin().c_str()), "sheriff");
  first->Disappear(nullptr);
  Frames(1);
  auto* module = dynamic_cast<BrimelModuleSingle*>(Module());
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->GetReusePool(), (std::vector<IGSObject*>{first}));

  // A copy by value. The counters are compared as differences from it, so copies spawned earlier
  // do not matter.
  const SAISharedState before = ai_shared::State();
  auto* reused = dynamic_cast<NewAI*>(templ->SpawnCopy(spawner));
  auto* fresh = dynamic_cast<NewAI*>(templ->SpawnCopy(spawner));
  EXPECT_EQ(reused, first);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
  // The reused copy is renamed for its new spawn point; before this it was plain
  // Spawned_copy_of_Bandit.
  EXPECT_STREQ(reused->GetName(), "Spawned_copy_of_Bandit_CorralSpawnGate");
  EXPECT_TRUE(module->GetReusePool().empty());
  // Two spawns but only one new AI: the first took the pooled copy, and the pool was then empty
  // for the second.
  EXPECT_EQ(ai_shared::State().ClonedAIs, before.ClonedAIs + 1);
  EXPECT_EQ(ai_shared::State().SpawnedCopies, before.SpawnedCopies + 2);
  reused->Appear(nullptr);
  Frames(1);
  EXPECT_TRUE(reused->IsAIDataActive()) << "a reused copy comes back as a new one";
  EXPECT_TRUE(reused->IsRenderingEnabled());
  EXPECT_FALSE(templ->IsRenderingEnabled());
}

TEST_F(FrontierErrandsGameTest, TheSharedStateKeepsItsSidesAndTargetsAndCountersAreReleasedOnce) {
  // Both times are set to values a reset would not leave, so the checks can tell a field that was
  // reset from one that was spared.
  ai_shared::State().ReservedTime2 = 4.0f;
  ai_shared::State().LastGrenadeTime = 9.0f;
  ai_shared::ResetSharedAIState();
  EXPECT_EQ(ai_shared::State().LastGrenadeTime, -100.0f);
  EXPECT_EQ(ai_shared::State().ReservedTime2, 4.0f) << "the second reserved time is not reset";
  // With 2 as the second argument neither array may change. The same call with 1, further down,
  // does write to the first array.
  ai_shared::SetSideEventTime(3, 2, 5.0f);
  for (float time : ai_shared::State().SideEventTimesPro) EXPECT_EQ(time, -100.0f);
  for (float time : ai_shared::State().SideEventTimesOther) EXPECT_EQ(time, -100.0f);
  ai_shared::SetSideEventTime(3, 1, 5.0f);
  ai_shared::SetSideEventTime(7, 3, 6.0f);
  ai_shared::SetPlayerEventTime(4, 8.0f);
  EXPECT_EQ(ai_shared::State().SideEventTimesPro[1], 5.0f);
  EXPECT_EQ(ai_shared::State().SideEventTimesOther[3], 6.0f);
  IGSObject* player = Module()->GetPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(ai_shared::GetEventTime(4, player), 8.0f);
  EXPECT_EQ(ai_shared::GetEventTime(1, player), -100.0f);
  EXPECT_EQ(ai_shared::GetEventTime(7, Find<NewAI>("Bartender")), 6.0f) << "a townsman is of no side of the player";
  // Event 4 has a time for the player, but this object is a waypoint, so it gets the unset value
  // of -100.
  EXPECT_EQ(ai_shared::GetEventTime(4, Find<IGSObject>("BarErrandStore")), -100.0f);

  const int active = ai_shared::CounterId(ai_shared::kActiveAIs);
  ASSERT_NE(active, 0);
  ai_shared::ReleaseAIProfilingCounters();
  EXPECT_FALSE(engine::Profiler().IsCounterLive(active));
  EXPECT_EQ(ai_shared::CounterId(ai_shared::kActiveAIs), 0);
  // Someone else's counter of the same name is not released a second time.
  EXPECT_EQ(engine::Profiler().CreateCounter(ai_shared::kProfilingGroup, "Active AIs"), active);
  ai_shared::ReleaseAIProfilingCounters();
  EXPECT_TRUE(engine::Profiler().IsCounterLive(active));
}

TEST_F(FrontierErrandsGameTest, ASavedGameLoadsTheSharedStateTheCopiesAndTheBartendersErrand) {
  Frames(1800);
  ASSERT_EQ(CopyNames().size(), 2u);
  // Odd values that neither a reset nor a new level would leave, so finding them after the load
  // shows that they came from the save.
  ai_shared::State().LastGrenadeTime = 21.5f;
  ai_shared::State().PlayerEventTimes[2] = 17.0f;
  ai_shared::State().SideEventTimesPro[0] = 11.0f;
  ai_shared::State().LastDamageTime = 19.25f;
  // A copy, not a reference: the live state is overwritten below and must not take the expected
  // values with it.
  const SAISharedState saved = ai_shared::State();
  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "errands", nullptr, description, L"", nullptr),
            SgResult::kOk);
  Frames(1);
  // The shared state could survive in memory while the module is destroyed and loaded again.
  // Spoiling it after the save makes sure that the values checked later were read back.
  ai_shared::State().LastGrenadeTime = 1.0f;
  ai_shared::State().SpawnedCopies = 40;

  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  BrimelGame::LoadLevel("errands", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  const SAISharedState& loaded = ai_shared::State();
  EXPECT_EQ(loaded.LastGrenadeTime, saved.LastGrenadeTime);
  EXPECT_EQ(loaded.PlayerEventTimes[2], saved.PlayerEventTimes[2]);
  EXPECT_EQ(loaded.SideEventTimesPro[0], saved.SideEventTimesPro[0]);
  EXPECT_EQ(loaded.LastDamageTime, saved.LastDamageTime);
  // Neither the 40 left in memory nor 4, as it would be if loading counted the restored copies a
  // second time.
  EXPECT_EQ(loaded.SpawnedCopies, 2);
  EXPECT_EQ(loaded.ClonedAIs, 2);
  EXPECT_EQ(CopyNames().size(), 2u);
  EXPECT_TRUE(Has(Lines("AIGroup")["Drifters"], "members 3 [Drifter,Spawned_copy_of_Drifter_"))
      << "the loaded copies stand in the drifter's group: " << Lines("AIGroup")["Drifters"];
  for (const std::string& name : CopyNames())
    EXPECT_EQ(Find<NewAI>(name.c_str())->GetAIGroup(), Find<IGSObject>("Drifters")) << name;
  EXPECT_TRUE(Has(Lines("NewAI")["Bartender"], " waypoint BarErrandStore ")) << Lines("NewAI")["Bartender"];
  Frames(1);
  EXPECT_TRUE(Has(Lines("TransportSystem")[""], " route RiverNorth[")) << Lines("TransportSystem")[""];
}

TEST_F(FrontierErrandsGameTest, TheRiverRouteRunsBothWaysWithoutLoopingAndAnyKindAsksForEveryRide) {
  Frames(600);
  TransportSystem* system = Transports();
  ASSERT_NE(system, nullptr);
  auto* north = Find<Navipoint>("RiverNorth");
  auto* ford = Find<Navipoint>("RiverFord");
  auto* south = Find<Navipoint>("RiverSouth");
  ASSERT_TRUE(north && ford && south);
  EXPECT_EQ(ford->eTransport, ETransport::_BOAT) << "the first navipoint's kind runs down the route";
  EXPECT_EQ(south->eLead, ENavipointLead::_LEAD_IN_OUT);
  // The Frontier's river has no water plane of the level: the route keeps
  // its height, the reach's surface.
  EXPECT_EQ(ford->GetWorldPosition().y, 40.0f);
  std::vector<Navipoint*> route;
  ASSERT_TRUE(system->FindRoute(north, south, route));
  EXPECT_EQ(route, (std::vector<Navipoint*>{north, ford, south}));
  // The vector still holds the first route. An exact match of three shows that FindRoute replaces
  // the old contents and does not append to them.
  ASSERT_TRUE(system->FindRoute(south, north, route));
  EXPECT_EQ(route, (std::vector<Navipoint*>{south, ford, north}));
  auto* lone = dynamic_cast<Navipoint*>(Module()->CreateObjectUncreated(&Navipoint::s_RTTI, "Lone"));
  ASSERT_NE(lone, nullptr);
  lone->CompleteCreation(true);
  // Emptied by hand, so that the check after the failed search shows that nothing was put in.
  route.clear();
  EXPECT_FALSE(system->FindRoute(north, lone, route));
  EXPECT_TRUE(route.empty());

  EXPECT_FALSE(system->IsPlayerInTransport(TransportSystem::kAnyTransport));
  system->SkipTransport();
  EXPECT_FALSE(system->IsSkipPossible()) << "skipping with no ride does nothing";
  auto* boat = dynamic_cast<ErrandsBoat*>(Module()->CreateObject(&ErrandsBoat::s_RTTI, false, nullptr));
  ASSERT_NE(boat, nullptr);
  // The rider makes it the player's ride, and the navipoint puts it on a route that leads in,
  // which skipping depends on. Both are set before the system is told of the boat.
  boat->rider = Module()->GetPlayer();
  boat->at = ford;
  system->SetCurrentTransport(boat);
  system->SetTransportInProgress(true);
  EXPECT_TRUE(system->IsPlayerInTransport(TransportSystem::kAnyTransport));
  EXPECT_TRUE(system->IsPlayerInTransport(TransportSystem::kBoat));
  EXPECT_FALSE(system->IsPlayerInTransport(TransportSystem::kHelicopter));
  EXPECT_TRUE(system->IsSkipPossible());
  system->SkipTransport();
  // Exactly one: the earlier SkipTransport ran when there was no ride to pass it on to.
  EXPECT_EQ(boat->skips, 1) << "a ride leading in jumps to its end";
  EXPECT_TRUE(Has(Lines("TransportSystem")[""], " current ")) << Lines("TransportSystem")[""];
  // Takes the test's boat out of the system again, so that teardown does not find it as the
  // current ride.
  system->SetCurrentTransport(nullptr);
}

TEST_F(FrontierErrandsGameTest, AFreshAIAnswersItsDefaultsAndCountsItselfDeadOnlyOnceDead) {
  Frames(60);
  NewAI* ai = MakeAI("Counted", kYard, false);
  ASSERT_NE(ai, nullptr);
  EXPECT_FALSE(ai->IsTeleportDisabled());
  EXPECT_EQ(ai->GetShotDeviationMultiplier(), 1.0f);
  EXPECT_EQ(ai->GetSeekEnemyDelay(), 5.0f);
  EXPECT_FALSE(ai->IsFollowingOnWaypoints());
  EXPECT_TRUE(ai->IsReadyForWaypoints());
  EXPECT_EQ(ai->GetCount(), 1);
  EXPECT_EQ(ai->GetDeadCount(), 0);
  ai->Die();
  // Death does not lower the total: the AI still counts as one, and is now also counted among the
  // dead.
  EXPECT_EQ(ai->GetCount(), 1);
  EXPECT_EQ(ai->GetDeadCount(), 1);
}

}  // namespace
}  // namespace frontier_errands_test
