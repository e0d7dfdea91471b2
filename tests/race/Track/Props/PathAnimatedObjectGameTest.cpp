// Scenery travelling path nodes on a booted race level: how each kind of
// movement ends its chain, the object that stands on its node, the editor's
// preview, a save, and the Oval's own path object started by its level script.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/editor_notices.h"
#include "race/Track/Props/PathAnimatedObject.h"
#include "tests/race/RaceCar/RaceCarFixture.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"
#include "tests/race/Track/SaveImageEdit.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace kelvo_test {
namespace {

// One value that is not a number spreads through later transforms, and neither it nor an infinity
// passes isfinite, so every entry of the matrix is looked at.
bool PathFinite(const mtx43& m) {
  for (const auto& row : m.m)
    for (float v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

// An empty next or previous leaves that link out, which is what makes a node the end of its chain.
// The caller has to give both directions so that they agree; nothing here derives one from the
// other.
std::string PathNodeText(const std::string& name, const std::string& at, const std::string& next,
                 const std::string& previous, const std::string& extra = "") {
  std::string text = "object(\"PathNode\", \"" + name + "\") {\n  position(" + at + ")\n";
  if (!next.empty()) text += "  ref(\"m_Next\", \"" + next + "\")\n";
  if (!previous.empty()) text += "  ref(\"m_Previous\", \"" + previous + "\")\n";
  return text + extra + "}\n";
}

// The mover always heads for a node named "A", so the level needs one. The text uses ref and enum,
// which the level text has to declare before it, and the state is the bare enumerator name, such
// as "Looped".
std::string MoverText(const std::string& at, const std::string& state, const std::string& extra = "") {
  return "object(\"PathAnimatedObject\", \"Mover\") {\n  position(" + at +
         ")\n  ref(\"m_FirstWaypoint\", \"A\")\n  enum(\"m_State\", \"EPathObjectState::" + state + "\")\n" + extra +
         "}\n";
}

// Three nodes along x, each telling the log it was reached.
std::string PathLine() {
  // These declarations serve the whole level text, so PathLine() has to come before the mover's
  // text that is joined to it.
  std::string text = "!ref(s, s)\n!enum(s, s)\n!vec3(s, v3)\n";
  for (const char* name : {"ReachA", "ReachB", "ReachC"}) {
    text += "object(\"TrackTestAction\", \"" + std::string(name) + "\")\n";
  }
  return text + PathNodeText("A", "[2000, 0, 4000]", "B", "", "  ref(\"m_OnReach\", \"ReachA\")\n") +
         PathNodeText("B", "[3000, 0, 4000]", "C", "A", "  ref(\"m_OnReach\", \"ReachB\")\n") +
         PathNodeText("C", "[4000, 0, 4000]", "", "B", "  ref(\"m_OnReach\", \"ReachC\")\n");
}

// A line counts when it starts with the action's name: rfind from position 0 can match only at the
// very beginning. A longer name that begins with the same letters would be counted too, so the
// names must not be prefixes of each other.
int ReachCount(const char* action) {
  int n = 0;
  for (const std::string& line : track_test::TrackLog()) n += line.rfind(action, 0) == 0;
  return n;
}

class PathAnimatedObjectGameTest : public RaceCarFixture {
 protected:
  PathAnimatedObject* BootWith(const std::string& objects) {
    // The log is shared by all tests, so it is emptied before the boot; the reach counts then
    // belong to this level alone, even when one test boots several times.
    track_test::TrackLog().clear();
    if (!Boot(1, objects)) return nullptr;
    return dynamic_cast<PathAnimatedObject*>(Module()->GetObjectByName("Mover"));
  }
  static PathNode* NodeNamed(const char* name) { return dynamic_cast<PathNode*>(Module()->GetObjectByName(name)); }
  // Frames until the object stops changing its finished or active state.
  void RunUntil(PathAnimatedObject* mover, bool (*done)(const PathAnimatedObject*), int seconds = 20) {
    for (int i = 0; i < 60 * seconds && !done(mover); ++i) Frames(1);
  }
};

TEST_F(PathAnimatedObjectGameTest, CreatedStoppedAndOutOfTheFrameUntilStarted) {
  PathAnimatedObject* mover = BootWith(PathLine() + MoverText("[1000, 0, 4000]", "Looped"));
  ASSERT_NE(mover, nullptr);
  EXPECT_FALSE(mover->IsActiveOnModule());
  // The end of the chain is already known before the start: from A the links lead through B to C.
  EXPECT_EQ(mover->GetLastNode(), NodeNamed("C"));
  EXPECT_FALSE(NodeNamed("A")->IsActiveOnModule()) << "nodes are inert in the game";
  Frames(30);
  // An exact comparison is right here, since an object out of the frame update must not move at
  // all.
  EXPECT_EQ(mover->GetWorldPosition(), vec3(1000.0f, 0.0f, 4000.0f));
  mover->Start();
  Frames(30);
  EXPECT_GT(mover->GetWorldPosition().x, 1000.0f);
  mover->Stop();
  EXPECT_FALSE(mover->IsActiveOnModule());
  const vec3 stopped = mover->GetWorldPosition();
  Frames(30);
  EXPECT_EQ(mover->GetWorldPosition(), stopped);
}

TEST_F(PathAnimatedObjectGameTest, ASingleOneNodeChainFinishesNearItsNodeAfterItsActionsRanOnce) {
  // A single node without links is both the first and the last of its chain.
  const std::string objects = "!ref(s, s)\n!enum(s, s)\nobject(\"TrackTestAction\", \"ReachA\")\n" +
                              PathNodeText("A", "[3000, 0, 4000]", "", "", "  ref(\"m_OnReach\", \"ReachA\")\n") +
                              MoverText("[1000, 0, 4000]", "Single");
  PathAnimatedObject* mover = BootWith(objects);
  ASSERT_NE(mover, nullptr);
  mover->Start();
  RunUntil(mover, [](const PathAnimatedObject* m) { return m->IsFinished(); });
  ASSERT_TRUE(mover->IsFinished());
  // The run ends when the object comes near the node and not exactly on it, so the check allows a
  // distance of just under 170.
  EXPECT_LT((mover->GetWorldPosition() - vec3(3000.0f, 0.0f, 4000.0f)).Length(), 150.0f + 20.0f);
  EXPECT_EQ(ReachCount("ReachA"), 1);
  EXPECT_TRUE(mover->IsActiveOnModule()) << "a single run stays where it ended";
  const vec3 at = mover->GetWorldPosition();
  // Invoking starts no second run: the position stays the same for a full second and the node's
  // action keeps its count of one.
  mover->Invoke();
  Frames(60);
  EXPECT_EQ(mover->GetWorldPosition(), at) << "invoking a finished run changes nothing";
  EXPECT_EQ(ReachCount("ReachA"), 1);
}

TEST_F(PathAnimatedObjectGameTest, EachMovementEndsItsChainItsOwnWay) {
  struct Case {
    const char* state;
    bool backwards;
    const char* endAction;  // the node at the end of the way
    bool stops;
  };
  // SingleAndDie takes the object out of the frame update at the end, whichever way it travelled;
  // Single leaves it in. Going backwards the nodes come as C, B, A, so A is the end of the way.
  const Case cases[] = {
      {"SingleAndDie", true, "ReachA", true},
      {"SingleAndDie", false, "ReachC", true},
      {"Single", true, "ReachA", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + (c.backwards ? " backwards" : " forwards"));
    if (&c != cases) TearDown(), SetUp();
    // The object starts 1000 outside the end it enters by, x 5000 before C or x 1000 before A, so
    // it has to travel to its first node either way.
    PathAnimatedObject* mover = BootWith(PathLine() + MoverText(c.backwards ? "[5000, 0, 4000]" : "[1000, 0, 4000]", c.state,
                                                       c.backwards ? "  bool(\"m_IsBackwards\", 1)\n" : ""));
    ASSERT_NE(mover, nullptr);
    mover->Start();
    // Start() picks the target at once, before any frame has run.
    EXPECT_EQ(mover->GetTarget(), NodeNamed(c.backwards ? "C" : "A"));
    RunUntil(mover, [](const PathAnimatedObject* m) { return m->IsFinished(); });
    ASSERT_TRUE(mover->IsFinished());
    EXPECT_EQ(ReachCount("ReachA"), 1);
    EXPECT_EQ(ReachCount("ReachB"), 1);
    EXPECT_EQ(ReachCount("ReachC"), 1);
    // A count of one for each node does not show their order; the last line of the log does.
    EXPECT_EQ(track_test::TrackLog().back().rfind(c.endAction, 0), 0u) << "the last node reached ends the run";
    EXPECT_EQ(mover->IsActiveOnModule(), !c.stops);
    // Finished and running are separate states: a Single run that has reached its end is finished
    // and still counts as running.
    EXPECT_EQ(mover->IsRunning(), !c.stops);
  }
}

TEST_F(PathAnimatedObjectGameTest, LoopsGoBackToTheFirstNodeOrJumpThere) {
  PathAnimatedObject* looped = BootWith(PathLine() + MoverText("[1000, 0, 4000]", "Looped"));
  ASSERT_NE(looped, nullptr);
  looped->Start();
  // The condition looks at the log and not at the object, so the run stops in the very frame in
  // which C was reached.
  RunUntil(looped, [](const PathAnimatedObject*) { return ReachCount("ReachC") == 1; });
  ASSERT_EQ(ReachCount("ReachC"), 1);
  // From C the object heads straight for A and passes over B, though B lies between them on the
  // line.
  EXPECT_EQ(looped->GetTarget(), NodeNamed("A")) << "on towards the other end";
  // The first reach of A was on the way out, so the second one proves the return.
  RunUntil(looped, [](const PathAnimatedObject*) { return ReachCount("ReachA") == 2; });
  EXPECT_EQ(ReachCount("ReachA"), 2) << "it rode back to the first node";

  // The first mover is gone with its level after this, and the next boot empties the log, so the
  // counts begin at zero again.
  TearDown(), SetUp();
  PathAnimatedObject* restart = BootWith(PathLine() + MoverText("[1000, 0, 4000]", "LoopedWithRestart"));
  ASSERT_NE(restart, nullptr);
  restart->Start();
  RunUntil(restart, [](const PathAnimatedObject*) { return ReachCount("ReachC") == 1; });
  ASSERT_EQ(ReachCount("ReachC"), 1);
  // The jump happens in the same frame in which C is reached, with no movement added to it, so the
  // position is exactly that of A.
  EXPECT_EQ(restart->GetWorldPosition(), vec3(2000.0f, 0.0f, 4000.0f)) << "put back on the first node";
  EXPECT_EQ(restart->GetTarget(), NodeNamed("B")) << "heading for the one after it";
  // The speed is taken from the first node as well, not carried over from the end of the chain.
  EXPECT_FLOAT_EQ(restart->GetSpeed(), NodeNamed("A")->m_SpeedAtNode);
  Frames(1);
  EXPECT_GT(restart->GetWorldPosition().x, 2000.0f);
}

// An object placed on its node has no way to head: it keeps its heading
// and nothing it computes may turn into a non-number.
TEST_F(PathAnimatedObjectGameTest, AnObjectStandingOnItsNodeKeepsFiniteTransforms) {
  // The second round adds m_IsFacing, where the object turns along its way, so a heading without
  // length would also reach its rotation.
  for (const char* extra : {"", "  bool(\"m_IsFacing\", 1)\n"}) {
    SCOPED_TRACE(extra);
    if (*extra) TearDown(), SetUp();
    PathAnimatedObject* mover = BootWith(PathLine() + MoverText("[2000, 0, 4000]", "Looped", extra));
    ASSERT_NE(mover, nullptr);
    mover->Start();
    // The way from the object to its node has zero length and cannot be normalized, so the
    // direction has to stay as it was.
    EXPECT_EQ(mover->GetDirection(), vec3(0.0f, 0.0f, 1.0f));
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      // Checking after each frame names the first bad one, instead of showing only the damage left
      // at the end.
      ASSERT_TRUE(PathFinite(mover->GetWorldMatrix())) << "frame " << i;
    }
    // Standing on the node counts as reaching it, but only once; the object then moves on to B.
    EXPECT_EQ(ReachCount("ReachA"), 1);
    EXPECT_GT(mover->GetWorldPosition().x, 2000.0f) << "on its way to the next node";
  }
}

TEST_F(PathAnimatedObjectGameTest, ASaveKeepsTheSpinAndTheWay) {
  // Both nodes carry the same spin, so the object turns the same way whichever of them it has
  // passed.
  const std::string spin = "  bool(\"m_IsRotationEnabled\", 1)\n  vec3(\"m_RotationAxis\", [0, 1, 0])\n";
  std::string objects = "!ref(s, s)\n!enum(s, s)\n!vec3(s, v3)\n" + PathNodeText("A", "[2000, 0, 4000]", "B", "", spin) +
                        PathNodeText("B", "[8000, 0, 4000]", "", "A", spin) + MoverText("[1000, 0, 4000]", "Looped");
  PathAnimatedObject* mover = BootWith(objects);
  ASSERT_NE(mover, nullptr);
  mover->Start();
  Frames(90);
  const vec4 turned = mover->GetOrientation();
  // Without a clear turn the comparison after the load would also pass for an object whose spin
  // had been lost.
  ASSERT_GT(std::fabs(turned.y), 0.1f) << "spinning about y";
  const vec3 position = mover->GetWorldPosition();
  ASSERT_NE(mover->GetTarget(), nullptr);
  // The name is copied because the target belongs to the old level; the fresh one has nodes of its
  // own, which are found by name.
  const std::string target = mover->GetTarget()->GetName();
  SgMemory image;
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = dynamic_cast<PathAnimatedObject*>(fresh->GetObjectByName("Mover"));
  ASSERT_NE(loaded, nullptr);
  const vec4 back = loaded->GetOrientation();
  // A quaternion and its negative are the same rotation, so the loaded one may come back with
  // every sign turned. The spin is about y, so w and y are enough to tell: (0, -0.6, 0, -0.8)
  // against (0, 0.6, 0, 0.8) gives -1, and multiplying by that sign makes them equal.
  const float sign = (back.w * turned.w + back.y * turned.y) < 0.0f ? -1.0f : 1.0f;
  EXPECT_NEAR(back.x * sign, turned.x, 1e-4f);
  EXPECT_NEAR(back.y * sign, turned.y, 1e-4f);
  EXPECT_NEAR(back.z * sign, turned.z, 1e-4f);
  EXPECT_NEAR(back.w * sign, turned.w, 1e-4f);
  EXPECT_EQ(loaded->GetTarget(), fresh->GetObjectByName(target.c_str()));
  EXPECT_EQ(loaded->GetLastNode(), fresh->GetObjectByName("B"));
  EXPECT_TRUE(loaded->IsRunning());
  EXPECT_NEAR((loaded->GetWorldPosition() - position).Length(), 0.0f, 1e-2f);
  // Frames after the load show that the object really resumed its movement and did not merely get
  // its old position back.
  Frames(30);
  EXPECT_GT(loaded->GetWorldPosition().x, position.x) << "and travels on";
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

TEST_F(PathAnimatedObjectGameTest, ASavedSpeedBeyondAnyRiddenRefusesTheSaveAndLeavesTheLevelAsItStood) {
  std::string objects = "!ref(s, s)\n!enum(s, s)\n!vec3(s, v3)\n" + PathNodeText("A", "[2000, 0, 4000]", "B", "") +
                        PathNodeText("B", "[8000, 0, 4000]", "", "A") + MoverText("[1000, 0, 4000]", "Looped");
  PathAnimatedObject* mover = BootWith(objects);
  ASSERT_NE(mover, nullptr);
  mover->Start();
  Frames(45);
  // The speed is also what ReplaceSavedFloat() looks for in the image, so it has to be read at the
  // moment of the save and be more than a trivial value.
  const float saved = mover->GetSpeed();
  ASSERT_GT(saved, 1.0f);
  SgMemory image;
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  struct Case {
    float speed;
    int result;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Being finite is not enough: 1e30 and -200000 are refused like the infinities. The accepted
  // speed comes last because its load sets the object running, while the refused cases expect the
  // level as it was before any load succeeded.
  const Case cases[] = {{std::nanf(""), SgResult::kBrokenChunks}, {inf, SgResult::kBrokenChunks},
                        {-inf, SgResult::kBrokenChunks},         {1e30f, SgResult::kBrokenChunks},
                        {-2e5f, SgResult::kBrokenChunks},        {600.0f, SgResult::kOk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // Each case changes its own copy, so the speed to be replaced is still present for the next
    // one.
    SgMemory tampered = image;
    ASSERT_TRUE(ReplaceSavedFloat(tampered, saved, c.speed));
    auto* before = dynamic_cast<PathAnimatedObject*>(fresh->GetObjectByName("Mover"));
    ASSERT_NE(before, nullptr);
    const vec3 at = before->GetWorldPosition();
    EXPECT_EQ(SgController::GetInstance().LoadGame("", &tampered, fresh, false, true), c.result);
    // The object is looked up again after the load, so the checks hold whether or not loading put
    // a new one in its place.
    auto* loaded = dynamic_cast<PathAnimatedObject*>(fresh->GetObjectByName("Mover"));
    ASSERT_NE(loaded, nullptr);
    if (c.result == SgResult::kOk) {
      EXPECT_EQ(loaded->GetSpeed(), c.speed) << "a speed in range is taken as saved";
      EXPECT_TRUE(loaded->IsRunning());
    } else {
      EXPECT_FALSE(loaded->IsRunning()) << "the level as it stood: the object not yet started";
      EXPECT_NEAR((loaded->GetWorldPosition() - at).Length(), 0.0f, 1e-2f);
    }
    // A bad speed would do its harm only when the object moves, so half a second passes before the
    // transform and the distance are checked.
    Frames(30);
    EXPECT_TRUE(PathFinite(loaded->GetWorldMatrix()));
    EXPECT_LT(loaded->GetWorldPosition().Length(), 20000.0f) << "still by its nodes";
  }
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

TEST_F(PathAnimatedObjectGameTest, TheEditorPreviewLoopsAndRestartsWhenTheChainIsEdited) {
  PathAnimatedObject* mover = BootWith(PathLine() + MoverText("[1000, 0, 4000]", "Single"));
  ASSERT_NE(mover, nullptr);
  // The editor flag is static and would reach into later tests, so it is set only after the normal
  // boot and taken back at the end.
  IGame::SetGameInEditor(true);
  const vec3 start = mover->GetWorldPosition();
  engine::EditorTestTick(Module());
  EXPECT_EQ(mover->GetWorldPosition(), start) << "no preview before the designer asks";
  mover->m_IsTesting = true;
  // Setting m_IsTesting by hand tells nobody; the notice is what makes the object take up the
  // preview, and later what ends it.
  engine::EditorAttributesChanged(mover);
  for (int i = 0; i < 10; ++i) engine::EditorTestTick(Module());
  const vec3 moved = mover->GetWorldPosition();
  EXPECT_GT(moved.x, start.x);
  EXPECT_EQ(ReachCount("ReachA"), 0) << "the preview runs no node actions";

  // The designer cuts the chain after A: the preview starts over.
  NodeNamed("A")->m_Next = nullptr;
  // No attribute notice is sent for the cut chain, so the object has to find the change during the
  // tick itself. One tick after a restart it lies behind the place that ten ticks had reached.
  engine::EditorTestTick(Module());
  EXPECT_LT(mover->GetWorldPosition().x, moved.x) << "back from the start, six steps on";
  EXPECT_EQ(mover->GetLastNode(), NodeNamed("A"));

  // A finished single run loops in the preview.
  for (int i = 0; i < 2000 && !mover->IsFinished(); ++i) engine::EditorTestTick(Module());
  EXPECT_FALSE(mover->IsFinished());
  EXPECT_TRUE(mover->IsRunning());

  mover->m_IsTesting = false;
  engine::EditorAttributesChanged(mover);
  EXPECT_EQ(mover->GetWorldPosition(), start) << "switching the preview off puts it back";
  IGame::SetGameInEditor(false);
}

TEST_F(PathAnimatedObjectGameTest, ACopiedNodeContinuesItsSourceUnlessTheEngineClones) {
  ASSERT_NE(BootWith(PathLine() + MoverText("[1000, 0, 4000]", "Looped")), nullptr);
  IGame::SetGameInEditor(true);
  PathNode* a = NodeNamed("A");
  // Cloned with false, the copy is put into the chain behind its source: A, B becomes A, A2, B.
  // The copy starts at the same position as A.
  auto* copy = dynamic_cast<PathNode*>(engine::EditorCloneObject(a, false, "A2"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(a->m_Next, copy);
  EXPECT_EQ(copy->m_Next, NodeNamed("B"));
  EXPECT_EQ(copy->GetWorldPosition(), a->GetWorldPosition());
  // Both links have changed, so both have to be marked, or the saved level would lose the new
  // place in the chain.
  EXPECT_TRUE(a->IsEditorAttributeMarkedToSave("m_Next"));
  EXPECT_TRUE(copy->IsEditorAttributeMarkedToSave("m_Next"));
  // Cloned with true, the copy stays outside the chain: B2 has no next node and B still leads to
  // C.
  auto* plain = dynamic_cast<PathNode*>(engine::EditorCloneObject(NodeNamed("B"), true, "B2"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->m_Next, nullptr);
  EXPECT_EQ(NodeNamed("B")->m_Next, NodeNamed("C"));
  IGame::SetGameInEditor(false);
  EXPECT_EQ(engine::EditorCloneObject(a, false, "A3"), nullptr) << "the game never clones";
}

class PathAnimatedObjectOvalTest : public track_test::OvalZoneFixture {};

TEST_F(PathAnimatedObjectOvalTest, TheLevelScriptStartsItAndItKeepsLoopingThroughTheRace) {
  // The trigger runs LaunchBalloon, which starts the balloon; the test never calls Start() itself.
  // The balloon's text gives no m_State, so the looping seen here is its default movement.
  const std::string objects =
      "object(\"PathNode\", \"BalloonA\") {\n  position([0, 3000, 0])\n  ref(\"m_Next\", \"BalloonB\")\n}\n"
      "object(\"PathNode\", \"BalloonB\") {\n  position([0, 3000, 4000])\n  ref(\"m_Previous\", \"BalloonA\")\n}\n"
      "object(\"PathAnimatedObject\", \"Balloon\") {\n  position([0, 3000, -1000])\n"
      "  ref(\"m_FirstWaypoint\", \"BalloonA\")\n}\n"
      "object(\"act_StartStop\", \"LaunchBalloon\") {\n  enum(\"cType\", \"EStartStop::_START\")\n"
      "  ref(\"cTarget\", \"Balloon\")\n}\n"
      "object(\"Trigger\", \"BalloonStart\") {\n  ref(\"aActions\", \"LaunchBalloon\")\n}\n";
  ASSERT_NE(BootOvalWith(objects), nullptr);
  auto* balloon = Named<PathAnimatedObject>("Balloon");
  ASSERT_NE(balloon, nullptr);
  Frames(60);
  ASSERT_TRUE(balloon->IsActiveOnModule()) << "started by the level's trigger";
  // The limits start far on the wrong side, so the first position replaces both.
  float minZ = 1e9f, maxZ = -1e9f;
  int turns = 0;
  PathNode* last = balloon->GetTarget();
  for (int i = 0; i < 60 * 60; ++i) {
    Frames(1);
    const float z = balloon->GetWorldPosition().z;
    minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
    // With two nodes a change of target means that one end was reached, so four changes are at
    // least two trips in each direction or parts of them. The loop covers 3600 frames, one minute
    // of the race.
    if (balloon->GetTarget() != last) ++turns, last = balloon->GetTarget();
  }
  EXPECT_GE(turns, 4) << "back and forth between its nodes";
  // The nodes lie at z 0 and 4000, and the balloon has to come within 500 of each, so turning
  // round halfway would not pass.
  EXPECT_LT(minZ, 500.0f);
  EXPECT_GT(maxZ, 3500.0f);
  EXPECT_TRUE(balloon->IsRunning());
}

}  // namespace
}  // namespace kelvo_test
