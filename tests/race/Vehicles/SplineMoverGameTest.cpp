// A spline mover on a booted race level: how it speeds up and comes to rest
// on its curve, what a long step does at the waypoints it passes, where it
// stops for good, that a pause costs it no jump, that a teleport from a
// waypoint's actions ends the step, its movement sound, its riders and the
// process-wide table of lifted trace flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "games/RoriRUR/Game/Vehicles/Spline/ObjectMovedAlongSpline.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/media/sound_layer.h"
#include "tests/race/Vehicles/SplineLabFixture.h"

namespace vehicles_test {
namespace {

// A mover whose movement sound a test names.
class NamedSoundMover : public ObjectMovedAlongSpline {
 public:
  // The level text creates this class by the name its static RTTI carries, so the object must be
  // defined once at namespace scope below.
  static CRTTIGameScript<NamedSoundMover> s_RTTI;
  // Binds m_sSound to the level text: a line such as text("m_sSound", "oars_loop.wav") fills the
  // field while the level loads, before the first frame asks for a sound.
  static void RegisterFields() {
    RTTIFields<NamedSoundMover> fields(s_RTTI);
    fields.String<qrv::string, &NamedSoundMover::m_sSound>("m_sSound", "f:EDIT;");
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Replaces the base class's sound name, so the sound that starts depends on the level text
  // alone.
  const qrv::string& GetMoveSoundName() const override { return m_sSound; }
  qrv::string m_sSound;
};
// The name given here must match the class name in the object(...) lines of the sound test. The
// parent RTTI passed last makes the type a spline mover to the script system as well, so it takes
// fields such as cWaypoint.
CRTTIGameScript<NamedSoundMover> NamedSoundMover::s_RTTI("TestNamedSoundMover", 0x7E6401,
                                                         &NamedSoundMover::RegisterFields,
                                                         &ObjectMovedAlongSpline::s_RTTI);

class SplineMoverGameTest : public SplineLabFixture {
 protected:
  // Checks just the two axes the road keeps constant. Progress along x differs from test to test,
  // so each test checks that itself.
  static void ExpectOnRoad(const ObjectMovedAlongSpline* mover) {
    EXPECT_NEAR(mover->GetWorldPosition().z, kRoadZ, 0.05f);
    EXPECT_NEAR(mover->GetWorldPosition().y, 0.0f, 0.05f);
  }
};

// Launch sets a huge acceleration, so 600 is reached at once. The brake of 300 is set afterwards,
// because Launch would overwrite it.
TEST_F(SplineMoverGameTest, ATargetOfZeroBringsItToRestInSpeedOverAccelerationOnTheCurve) {
  Boot(Road(5) + Mover("ObjectMovedAlongSpline", "Mover", "Road0"));
  ObjectMovedAlongSpline* mover = Find("Mover");
  ASSERT_NE(mover, nullptr);
  Launch(mover, 600.0f);
  Frames(2);
  ASSERT_FLOAT_EQ(mover->GetCurrentSpeedValue(), 600.0f);
  mover->SetAcceleration(300.0f);
  mover->SetTargetSpeed(0.0f);
  // 600 / 300 = 2 s: still rolling a frame before, at rest after.
  Frames(119);
  EXPECT_GT(mover->GetCurrentSpeedValue(), 0.0f);
  Frames(2);
  EXPECT_EQ(mover->GetCurrentSpeedValue(), 0.0f);
  // The mover has already rolled for two frames when the brake begins, so the strict bound of
  // 19600 leaves some room for the error of stepping the brake frame by frame.
  const vec3 rest = mover->GetWorldPosition();
  // v²/2a: 600 units past where the brake began.
  EXPECT_GT(rest.x, 19000.0f + 600.0f);
  ExpectOnRoad(mover);
  // Half a second more with a target of zero must not creep at all, hence the exact comparison of
  // x.
  Frames(30);
  EXPECT_EQ(mover->GetWorldPosition().x, rest.x);
}

// Three idle movers serve as recorders: each has no waypoint, and its target speed changes when
// one waypoint's action runs. The distinct speeds 5, 11 and 22 tell which actions ran.
TEST_F(SplineMoverGameTest, AStepPastASegmentCarriesOnAndRunsTheActionsOfEveryWaypointItPasses) {
  const std::map<int, std::string> actions = {{0, "  ref(\"aActions\", \"SetIdle0\")\n"},
                                              {1, "  ref(\"aActions\", \"SetIdle1\")\n"},
                                              {2, "  ref(\"aActions\", \"SetIdle2\")\n"}};
  Boot(Road(5, actions) + Mover("ObjectMovedAlongSpline", "Mover", "Road0") +
       Mover("ObjectMovedAlongSpline", "Idle0", nullptr) + Mover("ObjectMovedAlongSpline", "Idle1", nullptr) +
       Mover("ObjectMovedAlongSpline", "Idle2", nullptr) + SpeedAction("SetIdle0", "Idle0", 5.0f) +
       SpeedAction("SetIdle1", "Idle1", 11.0f) + SpeedAction("SetIdle2", "Idle2", 22.0f));
  ObjectMovedAlongSpline* mover = Find("Mover");
  ASSERT_NE(mover, nullptr);
  // 4800 units in one frame: past Road0 (1000 on) and Road1 (3000 on), short of Road2.
  Launch(mover, 4800.0f * 60.0f);
  // A frame is 1/60 s, so a speed of 4800 * 60 gives exactly 4800 units: 19000 + 4800 = 23800,
  // which is 200 short of Road2 at 24000.
  Frames(1);
  EXPECT_NEAR(mover->GetWorldPosition().x, 23800.0f, 1.0f);
  ExpectOnRoad(mover);
  ASSERT_NE(mover->cWaypoint, nullptr);
  // cWaypoint names the waypoint ahead, so it must have advanced twice within the one frame.
  EXPECT_STREQ(mover->cWaypoint->GetName(), "Road2");
  EXPECT_EQ(Find("Idle0")->GetTargetSpeed(), 5.0f);
  EXPECT_EQ(Find("Idle1")->GetTargetSpeed(), 11.0f);
  EXPECT_EQ(Find("Idle2")->GetTargetSpeed(), 0.0f) << "Road2 lies ahead yet";
}

TEST_F(SplineMoverGameTest, PastTheLastWaypointItHasNoneAndLaterFramesLeaveItWhereItStands) {
  Boot(Road(3) + Mover("ObjectMovedAlongSpline", "Mover", "Road0"));
  ObjectMovedAlongSpline* mover = Find("Mover");
  ASSERT_NE(mover, nullptr);
  Launch(mover, 30000.0f);
  // At 500 units a frame the 5000 units to Road2 take about ten frames. The limit of 60 ends the
  // loop if the waypoint is not cleared, and the assertion after it then reports that.
  for (int i = 0; i < 60 && mover->cWaypoint; ++i) Frames(1);
  ASSERT_EQ(mover->cWaypoint, nullptr);
  const vec3 end = mover->GetWorldPosition();
  // Road2, the last waypoint, stands at 24000. The mover must get well into the last segment but
  // not run past its end; the half unit allows for rounding.
  EXPECT_GT(end.x, 23000.0f);
  EXPECT_LE(end.x, 24000.0f + 0.5f);
  // The target speed is still 30000 here, so it is the lack of a waypoint that holds the mover in
  // place.
  Frames(60);
  EXPECT_EQ(mover->GetWorldPosition().x, end.x);
  EXPECT_EQ(mover->cWaypoint, nullptr);
}

TEST_F(SplineMoverGameTest, StoppedForTenSecondsItStartsAgainWithoutAJump) {
  Boot(Road(5) + Mover("ObjectMovedAlongSpline", "Mover", "Road0"));
  ObjectMovedAlongSpline* mover = Find("Mover");
  ASSERT_NE(mover, nullptr);
  Launch(mover, 600.0f);
  Frames(30);
  static_cast<iact_StartStop*>(mover)->Stop();
  const float stoppedAt = mover->GetWorldPosition().x;
  // 600 frames are ten seconds. Were that time counted as one long step on restart, the mover
  // would leap 6000 units.
  Frames(600);
  EXPECT_EQ(mover->GetWorldPosition().x, stoppedAt);
  EXPECT_FALSE(mover->IsMoving());
  static_cast<iact_StartStop*>(mover)->Start();
  Frames(1);
  const float step = mover->GetWorldPosition().x - stoppedAt;
  EXPECT_GT(step, 0.0f);
  // One frame at 600 is 10 units; the extra half unit is tolerance.
  EXPECT_LE(step, 600.0f / 60.0f + 0.5f) << "ten seconds of pause must not be made up at once";
}

// SendAway is reached in the middle of a step, so the code that walks the step must notice that
// its waypoint and position changed under it.
TEST_F(SplineMoverGameTest, ATeleportFromAWaypointsActionsEndsTheRestOfThatStep) {
  const std::map<int, std::string> actions = {{1, "  ref(\"aActions\", \"SendAway\")\n"},
                                              {2, "  ref(\"aActions\", \"SetIdle\")\n"}};
  const std::string away =
      "object(\"Waypoint\", \"Away0\") {\n  position([30000, 0, 30000])\n  ref(\"cNext\", \"Away1\")\n}\n"
      "object(\"Waypoint\", \"Away1\") {\n  position([32000, 0, 30000])\n}\n"
      "object(\"act_ChangeWaypoint\", \"SendAway\") {\n  ref(\"cTarget\", \"Mover\")\n"
      "  ref(\"cNewWaypoint\", \"Away0\")\n  bool(\"bInstant\", 1)\n}\n";
  Boot(Road(5, actions) + away + Mover("ObjectMovedAlongSpline", "Mover", "Road0") +
       Mover("ObjectMovedAlongSpline", "Idle", nullptr) + SpeedAction("SetIdle", "Idle", 22.0f));
  ObjectMovedAlongSpline* mover = Find("Mover");
  ASSERT_NE(mover, nullptr);
  // One step would pass Road1 and Road2; Road1 sends the mover away.
  Launch(mover, 6000.0f * 60.0f);
  // 6000 units from 19000 would end at 25000, past Road1 at 22000 and Road2 at 24000, had Road1
  // not interfered.
  Frames(1);
  ASSERT_NE(mover->cWaypoint, nullptr);
  // Road1 lies 3000 units into the step, leaving 3000 more. Carried over to the new path, they
  // would take the mover beyond Away0 at 30000, so a place of 29700 shows that they were dropped.
  EXPECT_STREQ(mover->cWaypoint->GetName(), "Away0");
  // Placed 300 before the waypoint, facing its successor.
  EXPECT_NEAR(mover->GetWorldPosition().x, 29700.0f, 0.5f);
  EXPECT_NEAR(mover->GetWorldPosition().z, 30000.0f, 0.5f);
  EXPECT_EQ(Find("Idle")->GetTargetSpeed(), 0.0f) << "the rest of the step, Road2's actions, never ran";
}

// Both movers run the same course and differ in the sound name alone, so the first letter decides
// the kind of start.
TEST_F(SplineMoverGameTest, AMovementSoundBeginningWithVIsASoundDefinitionAnyOtherAWave) {
  Boot(Road(5) + Mover("TestNamedSoundMover", "Defined", "Road0", "  text(\"m_sSound\", \"vehicle_loop\")\n") +
       Mover("TestNamedSoundMover", "Wave", "Road0", "  text(\"m_sSound\", \"oars_loop.wav\")\n"));
  struct Case {
    const char* name;
    engine::sound::StartKind kind;
  };
  for (const Case& c : {Case{"Defined", engine::sound::StartKind::kAttached},
                        Case{"Wave", engine::sound::StartKind::kWaveAttached}}) {
    SCOPED_TRACE(c.name);
    ObjectMovedAlongSpline* mover = Find(c.name);
    ASSERT_NE(mover, nullptr);
    Launch(mover, 50.0f);
    Frames(30);
    EXPECT_EQ(mover->GetMoveSoundHandle(), 0) << "below 100 it is silent";
    // Crossing 100 starts the sound, so the handle has to be read after these frames, not before.
    Launch(mover, 800.0f);
    Frames(30);
    const int handle = mover->GetMoveSoundHandle();
    ASSERT_NE(handle, 0);
    const engine::sound::Start* start = engine::Sound().GetStart(handle);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->kind, c.kind);
    // The pitch follows from the speed's share of its range: (800 - 100) / (1500 - 100) = 0.5.
    EXPECT_TRUE(start->loop);
    // 800 lies half way up 100..1500: pitch 0.5 + 0.5 * 1.5.
    EXPECT_NEAR(engine::Sound().GetPitch(handle), 1.25f, 0.01f);
    // The local copy of the handle is needed after this call: the mover resets its own to 0, and
    // the copy lets the test ask whether the sound itself ended.
    static_cast<iact_StartStop*>(mover)->Stop();
    EXPECT_EQ(mover->GetMoveSoundHandle(), 0);
    EXPECT_FALSE(engine::Sound().IsPlaying(handle));
  }
}

// 250 children are more than the table's capacity, so both the direct calls and the mover's own
// steps meet the limit.
TEST_F(SplineMoverGameTest, AnEmptyListCountsAsAllMountedAndTheFlagTableNeverOverflows) {
  std::string children;
  for (int i = 0; i < 250; ++i)
    children += "object(\"ControlObject\", \"Child" + std::to_string(i) + "\") {\n  parent(\"Mover\")\n}\n";
  Boot(Road(5) + Mover("ObjectMovedAlongSpline", "Mover", "Road0") + children);
  ObjectMovedAlongSpline* mover = Find("Mover");
  ASSERT_NE(mover, nullptr);
  EXPECT_TRUE(mover->AreAllMounted({}));

  // Every child carries the trace flag; a step lifts at most 199 of them and
  // gives every lifted one back.
  std::vector<IControlObject*> flagged;
  for (int i = 0; i < 250; ++i) {
    auto* child = dynamic_cast<IControlObject*>(Module()->GetObjectByName(("Child" + std::to_string(i)).c_str()));
    ASSERT_NE(child, nullptr);
    // Lift is expected to clear this flag, so it is set on each child first; otherwise the count
    // of cleared flags below would prove nothing.
    child->SetFlag(BrimelActor::kTraceCollisionControlFlag);
    flagged.push_back(child);
  }
  // Once the table is full, further children must be left alone. A flag cleared without an entry
  // could not be given back by Restore.
  for (IControlObject* child : flagged) spline_flag_table::Lift(child);
  EXPECT_EQ(spline_flag_table::Count(), spline_flag_table::kCapacity);
  int lifted = 0;
  // Counts the children whose flag is now clear. With 199 entries, the other 51 must still carry
  // theirs.
  for (IControlObject* child : flagged) lifted += child->IsFlagSet(BrimelActor::kTraceCollisionControlFlag) ? 0 : 1;
  EXPECT_EQ(lifted, spline_flag_table::kCapacity);
  spline_flag_table::Restore();
  EXPECT_EQ(spline_flag_table::Count(), 0);

  // Now the mover's own steps use the table. It is shared by the whole process, so it must be
  // empty again after the frames, or entries would carry over into another mover's step.
  Launch(mover, 600.0f);
  Frames(10);
  EXPECT_EQ(spline_flag_table::Count(), 0);
  for (IControlObject* child : flagged) ASSERT_TRUE(child->IsFlagSet(BrimelActor::kTraceCollisionControlFlag));
  EXPECT_GT(mover->GetWorldPosition().x, 19000.0f);
}

// The measure a step runs on, cross-checked two ways on a bent segment:
// three integrals add up to the one, and a hundred chords fall just short
// of it, as chords of a curve must.
TEST_F(SplineMoverGameTest, ThreeIntegralsAddUpToTheSegmentsLengthAndAHundredChordsFallJustShortOfIt) {
  Boot(Road(3) + Mover("ObjectMovedAlongSpline", "Mover", "Road0"));
  ObjectMovedAlongSpline* mover = Find("Mover");
  ASSERT_NE(mover, nullptr);
  // The curve runs from p1 to p2; p0 and p3 shape its ends. Here the chord is the diagonal of a
  // 1000 by 1000 square, about 1414.2.
  const SSplineSegment bent{vec3(0.0f, 0.0f, 0.0f), vec3(1000.0f, 0.0f, 0.0f), vec3(2000.0f, 0.0f, 1000.0f),
                            vec3(2000.0f, 0.0f, 2000.0f)};
  const float whole = mover->IntegrateSegmentLength(0.0f, 1.0f, bent);
  ASSERT_GT(whole, (bent.p2 - bent.p1).Length() + 1.0f) << "the curve bows out past its chord";
  EXPECT_NEAR(mover->EstimateSegmentLength(bent), whole, whole * 1e-4f);
  const float chords = mover->MeasureSegmentChordLength(bent);
  EXPECT_LT(chords, whole);
  EXPECT_GT(chords, whole * 0.999f);
  // On a straight the chords lie on the curve itself, so their sum must match the 1000 units
  // between p1 and p2 up to rounding.
  const SSplineSegment straight{vec3(-1000.0f, 0.0f, 0.0f), vec3(), vec3(1000.0f, 0.0f, 0.0f), vec3(2000.0f, 0.0f, 0.0f)};
  EXPECT_NEAR(mover->MeasureSegmentChordLength(straight), 1000.0f, 0.01f);
}

// The ground probe's debug lines: green down to the hit with the normal in
// blue, red over the whole trace on a miss; nothing while drawing is off.
TEST_F(SplineMoverGameTest, TheGroundProbeShowsItsTraceGreenToAHitAndRedOnAMissWhileDrawingIsOn) {
  Boot(Road(3) + Mover("ObjectMovedAlongSpline", "Mover", "Road0"));
  ObjectMovedAlongSpline* mover = Find("Mover");
  ASSERT_NE(mover, nullptr);
  ASSERT_NE(g_pDebugRenderer, nullptr);
  // These are ids of debug items, with 0 for none. The probe fills them in on its first drawn
  // trace and reuses them later.
  int trace = 0, normal = 0;
  vec3 at(25000.0f, 300.0f, 20000.0f);
  ASSERT_TRUE(mover->FindGroundBelowWithDebugLines(at, 100.0f, 1000.0f, trace, normal, nullptr, false));
  EXPECT_NEAR(at.y, 0.0f, 0.05f) << "on the plain";
  EXPECT_EQ(trace, 0) << "no lines while drawing is off";
  g_pDebugRenderer->SetDrawingEnabled(true);
  // The first probe moved the point down to the ground, so it is set back to 300 for the same
  // trace to run again.
  at = vec3(25000.0f, 300.0f, 20000.0f);
  ASSERT_TRUE(mover->FindGroundBelowWithDebugLines(at, 100.0f, 1000.0f, trace, normal, nullptr, false));
  auto* line = dynamic_cast<DebugRenderer::RenderLineData*>(g_pDebugRenderer->FindItem(trace));
  auto* up = dynamic_cast<DebugRenderer::RenderLineData*>(g_pDebugRenderer->FindItem(normal));
  ASSERT_TRUE(line && up);
  EXPECT_EQ(line->colour, vec4(0.0f, 1.0f, 0.0f, 1.0f));
  // The trace starts 100 above the point, 300 + 100 = 400, and a hit cuts it off at the ground.
  EXPECT_NEAR(line->first.y, 400.0f, 0.01f);
  EXPECT_NEAR(line->second.y, 0.0f, 0.05f);
  EXPECT_EQ(up->colour, vec4(0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_NEAR((up->second - up->first).Length(), 20.0f, 0.01f);
  EXPECT_TRUE(up->visible);

  // From 5000 the trace ends 1000 below, at 4000, far above the plain, so it must miss.
  vec3 high(25000.0f, 5000.0f, 20000.0f);
  EXPECT_FALSE(mover->FindGroundBelowWithDebugLines(high, 100.0f, 1000.0f, trace, normal, nullptr, false));
  EXPECT_EQ(high.y, 5000.0f) << "a miss without force leaves the point";
  EXPECT_EQ(line->colour, vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "the same line, now red";
  EXPECT_NEAR(line->second.y, 4000.0f, 0.01f);
  // On a miss there is no normal to show, so its line is hidden but kept, and the pointer taken
  // earlier still reads it.
  EXPECT_FALSE(up->visible);
}

// Markers stand at every tenth of the segment the mover is on.
TEST_F(SplineMoverGameTest, SegmentMarkersStandAtEveryTenthOfThePresentSegment) {
  Boot(Road(3) + Mover("ObjectMovedAlongSpline", "Mover", "Road0"));
  ObjectMovedAlongSpline* mover = Find("Mover");
  ASSERT_NE(mover, nullptr);
  mover->ShowSegmentMarkers();
  std::vector<float> xs;
  // The markers are found by their mesh, since the call returns nothing that names them.
  for (IGSObject* object : Module()->GetObjects()) {
    auto* model = dynamic_cast<IModelObject*>(object);
    if (!model || std::string(model->GetMeshName()) != "marker.msh") continue;
    const IControlObject* control = model->GetControlObject();
    EXPECT_NEAR(control->GetWorldPosition().z, kRoadZ, 0.05f);
    EXPECT_TRUE(model->IsRenderingEnabled());
    xs.push_back(control->GetWorldPosition().x);
  }
  ASSERT_EQ(xs.size(), 10u);
  // Sorting frees the spacing check from the order in which the module lists its objects.
  std::sort(xs.begin(), xs.end());
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1] + 50.0f) << "spread along the curve";
  EXPECT_GE(xs.front(), mover->GetWorldPosition().x - 2001.0f);
}

}  // namespace
}  // namespace vehicles_test
