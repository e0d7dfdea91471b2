// Leaning out of cover at the fight node the body holds: in, then peeking,
// reloading or firing from the same spot batch after batch, and out again
// once the node no longer serves, the lean has gone on too long or the spot
// has moved. Nothing but the end of its batch or a critical hit breaks in.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskLeanFire.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnimWithOffset.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/FirePoseTable.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "platform/engine/level/control_object.h"

namespace {

// Builds one batch of tasks for each Perform, choosing between going on with the lean and ending
// it. TryLean judges the situation and, if it holds, LeanOut queues the move, the reload, peek or
// fire; if not, Leave queues the way back. FightData carries the state from batch to batch:
// m_bLeaning tells a first batch from a later one, m_vLeanTarget holds the spot chosen and
// m_fLeanStartTime when it began. LeanFire picks a firing clip by testing it against the level
// with ray casts.
constexpr float kLeanSpotMoveLimit = 20.0f;
constexpr float kLeanShortest = 10.0f;
// Kept squared because it is compared with a squared distance.
constexpr float kLeanFarEnemySq = 1500.0f * 1500.0f;
constexpr float kLeanTraceReach = 200.0f;
constexpr int kLeanOut = 311, kLeanBack = 312;
// Both ends are included, which makes six clips to choose from.
constexpr int kLeanFireFirst = 173, kLeanFireLast = 178;
constexpr int kLeanMotionSource = 12;

// Ignores height, so a spot that differs only in y does not count as moved.
float LeanFlatDistance(const vec3& a, const vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The offset clip of a lean: it carries the body to the spot and turns it
// to face the cover's normal back.
TaskPlayAnimWithOffset* LeanOffsetClip(int slot, int flags, const LeanSpot& spot) {
  auto* clip = new TaskPlayAnimWithOffset(slot, 1, flags, -1.0f, 1.0f);
  if (!clip) return nullptr;
  clip->SetTargetOffset(spot.position);
  clip->SetTargetDirection(-spot.normal.x, -spot.normal.z);
  return clip;
}

}  // namespace

class Lean : public Scenario {
  ZX_SCENARIO_CLASS(Lean)
 public:
  Lean() { m_Priority = 200.0f; }
  const char* GetShortName() const override { return "LN"; }
  bool BlocksEvent(AIController*, int event) override {
    // Returning true holds the event back, so the lean goes on until its batch ends or a critical
    // hit arrives.
    return event != _EV_SCENARIO_END && event != _EV_CRITICAL_HIT;
  }
  void Perform(AIController* brain) override {
    if (!TryLean(*brain)) Leave(*brain);
    Scenario::Perform(brain);
  }

 private:
  static float Now(const AIController& brain) { return static_cast<float>(brain.GetTime()); }

  // False sends the batch to the leave step.
  bool TryLean(AIController& brain) {
    FightData* fight = brain.GetFightData();
    NewAI* ai = brain.GetPawn();
    auto* node = fight ? dynamic_cast<FightNode*>(fight->GetFightNode()) : nullptr;
    IGSObject* enemy = brain.GetActiveEnemy();
    // A burning AI, or one that has lost its node or enemy, cannot go on; if it was leaning, Leave
    // brings it back.
    if (!fight || !ai || !node || !enemy || ai->IsBurning()) return false;
    // Read before LeanOut sets the flag, so the first batch is still treated as the start of a
    // lean throughout.
    const bool leaning = fight->m_bLeaning;
    const LeanSpot* spot = brain.UpdateLeanSpot(node, scenario_geometry::PositionOf(enemy));
    const float now = Now(brain);
    if (!leaning)
      fight->m_fLeaveTime = now + RandomFloatInRange(node->GetStayTimeMin(&brain), node->GetStayTimeMax(&brain));
    if (!spot) return false;
    if (leaning) {
      // The search for the best node runs only when the brain wants to leave. If the held node is
      // still the best, the AI stays.
      const bool stays = !brain.ShouldLeaveFightNode() || brain.ChooseBestFightNode() == node;
      if (!stays || LeanFlatDistance(spot->position, fight->m_vLeanTarget) > kLeanSpotMoveLimit) return false;
      // An AI further from the spot than the node's arrival radius is no longer in place, so the
      // lean ends and is not corrected from here.
      if (node->GetArrivalRadius(&brain) < ai->GetHorizontalDistance(spot->position)) return false;
      const float started = fight->m_fLeanStartTime;
      // A lean may last for the node's longest stay, but at least 10 s. With a longest stay of 6
      // and a start at 50, it ends in the first batch at 60 or later.
      const bool lasted = started <= 0.0f || now - started >= std::max(node->GetStayTimeMax(&brain), kLeanShortest);
      // A start time of -100 stands for no running lean and has to be excluded, as it also
      // satisfies started <= 0. Nodes with bForceLean have no time limit.
      if (!node->bForceLean && started != -100.0f && lasted) return false;
    }
    // The counterpart of the distance test in CanLean: exactly 1500 ends a lean here and does not
    // start one there. Keep the two limits equal, or a lean could be allowed and refused in turn.
    if (!node->bForceLean && node->GetNearestEnemyDistance2(&brain) <= kLeanFarEnemySq) return false;
    LeanOut(brain, *fight, *node, *spot, enemy, leaning);
    return true;
  }

  void LeanOut(AIController& brain, FightData& fight, FightNode& node, const LeanSpot& spot, IGSObject* enemy,
               bool leaning) {
    NewAI& ai = *brain.GetPawn();
    const vec3 p = spot.position;
    if (ai.GetHorizontalDistance(p) > 100.0f) {
      // Stops 2 inside the arrival radius, and never aims for more than 20, so that the next
      // batch's radius test passes. A radius of 15 gives 13; a radius of 50 gives 20.
      const float radius = std::min(node.GetArrivalRadius(&brain) - 2.0f, 20.0f);
      Queue(&brain, new TaskGoToPos(vec3(), vec3(), p, -1.0f, radius, true, true, false, true, true));
    }
    if (!leaning) {
      // The state is set while the batch is being built, not when its tasks run, so the next
      // Perform already sees a lean in progress. m_fLeanTime is what CanLean measures its 20 s
      // pause from.
      fight.m_fLeanStartTime = Now(brain);
      fight.m_fLeanStopTime = -100.0f;
      fight.m_fLeanTime = Now(brain);
      Queue(&brain, new TaskTrackingStop());
      fight.m_bLeaning = true;
      // Remembers the spot of the first batch; later batches compare the updated spot with this
      // one and leave once it has moved by more than 20.
      fight.m_vLeanTarget = p;
      Queue(&brain, new TaskSetAnimMorphTime(0.6f, true, true));
      Queue(&brain, new TaskMotionStateChange(spot.side == 1 ? 6 : 3, true, false, -1.0f, spot.side == 1));
      Keep(&brain, new TaskSetAnimMorphTime(0.4f, true, false));
      Queue(&brain, new TaskEnableUpdateMotionAnim(2, kLeanMotionSource));
      Queue(&brain, LeanOffsetClip(kLeanOut, 1, spot));
    }
    // A spot on the left leans out too little for the reload clip to show.
    const bool playReload = ai.bPlayReloadAnim;
    // The flag belongs to the pawn, so it is switched off just for the TryReload call and put back
    // right after. Otherwise later reloads elsewhere would lose their animation too.
    if (spot.side == 0) ai.bPlayReloadAnim = false;
    const bool reloaded = brain.TryReload(enemy);
    ai.bPlayReloadAnim = playReload;
    bool fire = false;
    if (!reloaded) {
      // With no reload, 60 in 100 batches peek. Of the other 40, 40 in 100 try to fire, which
      // makes 16 in 100 overall, and none on side 0.
      if (RandomInt(100) < 60) {
        Queue(&brain, lean_steps::MakePeek(brain, true));
      } else {
        fire = RandomInt(100) < 40 && spot.side != 0;
      }
    }
    Queue(&brain, new TaskTrackingStop());
    // Firing clips need a body that already leans, so on the first batch the roll is ignored and
    // the ordinary sequence follows.
    if (fire && leaning) return LeanFire(brain, node, spot, enemy);
    auto* sequence = new TaskLeanFireSeq(spot.side == 0, spot.position, spot.normal * -1.0f);
    Queue(&brain, new TaskConditionalAddTask(sequence, TaskConditionalAddTask::kBurning, false));
  }

  // One of the lean-fire clips whose muzzle and aim have a free line.
  void LeanFire(AIController& brain, FightNode& node, const LeanSpot& spot, IGSObject* enemy) {
    NewAI& ai = *brain.GetPawn();
    IGSObject* target = brain.GetTarget() ? brain.GetTarget() : enemy;
    std::vector<int> clips;
    for (int slot = kLeanFireFirst; slot <= kLeanFireLast; ++slot) clips.push_back(slot);
    int chosen = -1;
    // Draws without putting back: each pass either settles on a clip or removes a blocked one, so
    // the loop ends after six draws at the latest.
    while (!clips.empty() && chosen < 0) {
      const size_t at = static_cast<size_t>(RandomInt(static_cast<int>(clips.size())));
      if (IsLeanFireClear(brain, ai, clips[at], target))
        chosen = clips[at];
      else
        clips.erase(clips.begin() + static_cast<long>(at));
    }
    if (chosen < 0) {
      // With no clear line a short random wait fills the batch, so the AI holds its lean and tries
      // again in the next one.
      Queue(&brain, new TaskWait(RandomFloatInRange(0.2f, 0.4f), 0, 0.2f));
      return;
    }
    Queue(&brain, LeanOffsetClip(chosen, node.bForceLean ? 0 : 64, spot));
  }

  static bool IsLeanFireClear(AIController& brain, NewAI& ai, int slot, IGSObject* target) {
    auto* module = dynamic_cast<BrimelModule*>(brain.GetLevel());
    // Without the pose table there is nothing to test, and the clip counts as clear.
    if (!module) return true;
    const vec3 muzzle = module->GetFirePoseTable().GetLeanMuzzleOffset(slot);
    const vec3 aim = module->GetFirePoseTable().GetLeanAimOffset(slot);
    const vec3 at = ai.GetWorldPosition();
    std::vector<IControlObject*> ignored{&ai, dynamic_cast<IControlObject*>(target)};
    // A zero offset skips its ray. This first ray runs from the body's axis at muzzle height out
    // to the muzzle, and so finds cover the gun would stick into.
    if (!(muzzle == vec3())) {
      const vec3 from = at + vec3(0.0f, muzzle.y, 0.0f);
      if (RaytestIgnoringList(ignored, from, at + ai.VectorLocalToWorld(muzzle), 0, 0)) return false;
    }
    if (!(aim == vec3())) {
      const vec3 from = at + ai.VectorLocalToWorld(aim);
      vec3 toward = scenario_geometry::PositionOf(target) - from;
      toward.Normalize();
      // Looks only 200 ahead, which catches the AI's own cover; obstacles further off do not rule
      // the clip out. The AI and its target are ignored by both rays.
      if (RaytestIgnoringList(ignored, from, from + toward * kLeanTraceReach, 0, 0)) return false;
    }
    return true;
  }

  void Leave(AIController& brain) {
    FightData* fight = brain.GetFightData();
    // TryLean also fails for an AI that never leaned out. Nothing is queued then, and no lean-back
    // clip plays.
    if (!fight || !fight->m_bLeaning) return;
    // Marks the lean as over for the time limit in TryLean. m_bLeaning is not cleared in this
    // method.
    fight->m_fLeanStartTime = -100.0f;
    // Without a stored spot the same clip plays with no target offset or direction, so the body
    // still comes back.
    if (const LeanSpot* spot = fight->GetLeanSpot())
      Keep(&brain, LeanOffsetClip(kLeanBack, 32, *spot));
    else
      Keep(&brain, new TaskPlayAnimWithOffset(kLeanBack, 1, 32, -1.0f, 1.0f));
    Keep(&brain, new TaskEnableUpdateMotionAnim(0, kLeanMotionSource));
    if (IGSObject* enemy = brain.GetActiveEnemy()) Keep(&brain, new TaskTrackingStart(enemy, false, true));
    Keep(&brain, new TaskCleanAfterLeaning());
    if (!fight->GetFightNode()) return;
    // The AI moves on only if the brain finds another node; otherwise it keeps the one it holds.
    if (FightNode* next = brain.ChooseNextFightNode()) brain.SwitchToFightNode(next);
  }
};
ZX_SCENARIO_REGISTER(Lean, Scenario, 139813);
