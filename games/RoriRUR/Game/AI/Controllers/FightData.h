#pragma once
// The bookkeeping of one AI's current fight: the node it fights from and
// the nodes round it, its route of nodes, its lean and firing positions,
// the side it steps out to, its stuck detection and its grenade timers. The
// fight scenarios, tasks and routines keep their state here between frames;
// the brain owns one, made with it, and saves it inside its own chunk.
#include <array>
#include <memory>
#include <vector>

#include "foundation/Math/MathTypes.h"

class AIController;
class BehaviorPreset;
class FileChunk;
class IGSObject;

// Where a body leans out beside its node's cover: the spot, the cover's
// face toward the body, and the side (1 right of the line to the enemy, 0
// left). Worked out for one node at a time.
struct LeanSpot {
  vec3 position;
  vec3 normal;
  int side = 0;
};

// The node states the node attacks keep in a fight data, walked or flown,
// and the time a phase or leave stands at before it has begun.
namespace fight_node_state {
constexpr int kHolding = 1, kStaying = 2, kAway = 3;
constexpr float kNotBegun = -100.0f;
}  // namespace fight_node_state

class FightData {
 public:
  static constexpr int kObjectSlots = 35;
  // The chosen lean: the point a lean fires from (first), the way back
  // behind the cover after it (second), and to which side.
  struct Lean {
    vec3 first;
    vec3 second;
    bool side = false;
  };

  FightData() = default;
  virtual ~FightData() = default;
  FightData(const FightData&) = delete;
  FightData& operator=(const FightData&) = delete;

  virtual IGSObject* GetFightNode() const { return m_FightNode; }
  // Takes the node the body fights from; the firing position found at the
  // old one is of no use at the new.
  virtual void SetFightNode(IGSObject* node);
  // The node a jump down from a ledge is to land on, when the ledge's own
  // animations already cover the drop and the body steps off instead.
  IGSObject* GetJumpDownNode() const { return m_JumpDownNode; }
  void SetJumpDownNode(IGSObject* node) { m_JumpDownNode = node; }
  // Whether the stored firing position is still wanted fresh: a node that
  // stored one says true, and the position is no longer stale.
  virtual bool SetFiringPositionFresh(bool fresh);
  virtual void ResetProgress() { m_bMakingProgress = true; }
  virtual void Load(FileChunk* chunk);
  virtual void Save(FileChunk* chunk) const;

  void SetChosenLean(const vec3& first, const vec3& second, bool side);
  void ClearChosenLean() { m_pChosenLean.reset(); }
  const Lean* GetChosenLean() const { return m_pChosenLean.get(); }
  void SetFiringPosition(const vec3& position);
  const vec3* GetFiringPosition() const { return m_pFiringPosition.get(); }
  void ClearFiringPosition() { m_pFiringPosition.reset(); }
  // The brain's guard: every reference naming the object goes.
  void ForgetObject(const IGSObject* object);

  IGSObject* m_LeanNode = nullptr;
  float m_fLeanTime = -100.0f;
  float m_fLeanFireTime = -100.0f;
  bool m_bLeaning = false;
  IGSObject* m_LeanRequestNode = nullptr;
  vec3 m_vLeanTarget;
  float m_fLeanStartTime = -100.0f;
  float m_fLeanStopTime = -100.0f;
  int m_DuckFightState = 0;
  int m_DuckFightIndex = -1;
  std::array<IGSObject*, kObjectSlots> m_ObjectSlots{};
  int m_Counter = 0;
  IGSObject* m_InitialNode = nullptr;
  IGSObject* m_FightNode = nullptr;
  IGSObject* m_JumpDownNode = nullptr;
  bool m_bMovedOn = false;
  IGSObject* m_PreviousNode = nullptr;
  IGSObject* m_MarkedNode = nullptr;
  int m_FightPhase = 0;
  float m_fPhaseTime = -100.0f;
  float m_fNodeChangeTime = -100.0f;
  float m_fLastCoverCheck = -100.0f;
  bool m_bNodeChanged = true;
  bool m_bNeedNewFiringPosition = false;
  int m_SideSign = -1;
  bool m_bMakingProgress = true;
  float m_fLastDetourTime = -100.0f;
  vec3 m_vSpareA;
  float m_fLastProgressCheck = -100.0f;
  vec3 m_vSpareB, m_vSpareC;
  vec3 m_vProgressAnchor;
  float m_fProgressAnchorTime = -1.0f;
  float m_fExpectedProgress = -1.0f;
  float m_fStuckDeadline = -1.0f;
  float m_fSpareTime = -1.0f;
  float m_fNextGrenadeCheck = -1.0f;
  float m_fGrenadeDecisionUntil = -1.0f;
  bool m_bGrenadeDecision = false;
  float m_fNextThrowableCheck = -1.0f;
  bool m_bCoverCheckResult = false;
  bool m_bFreshFight = true;
  // The designer's attack opens fire once on its first way to a node; one
  // that holds its first fire goes there without a shot. Spent either way
  // once the body first stays at a node.
  bool m_bInitialFire = true;
  std::vector<IGSObject*> m_Route;
  // ---- what the fire plans keep ----
  // A plan that found no line holds the body where it is.
  void SetFirePlanQueued(bool queued) { m_bHoldPosition = !queued; }
  bool m_bHoldPosition = false;
  float m_fLastLeanFailTime = -100.0f;
  void ClearBlockingObjects() { m_ObjectSlots.fill(nullptr); }
  // ---- end of the fire plans ----
  // ---- the lean out of cover ----
  // The chosen lean as the lean scenario reads it, for m_LeanSpotNode; none
  // when no lean position served.
  bool m_bHasLeanSpot = false;
  LeanSpot m_LeanSpot;
  IGSObject* m_LeanSpotNode = nullptr;
  // When the body is to give up the node it leans from.
  float m_fLeaveTime = -100.0f;
  const LeanSpot* GetLeanSpot() const { return m_bHasLeanSpot ? &m_LeanSpot : nullptr; }
  // ---- end of the lean ----

 private:
  std::unique_ptr<Lean> m_pChosenLean;
  std::unique_ptr<vec3> m_pFiringPosition;
};

// A list of objects in a chunk: a count and one reference each. Loading
// keeps only the entries that are fight nodes; false for a broken count.
void SaveObjectList(const std::vector<IGSObject*>& list, FileChunk* chunk);
bool LoadNodeList(FileChunk* chunk, std::vector<IGSObject*>& list);

// The percent chance that a body waiting for its enemy goes looking for it:
// half by default, scaled by the behaviour preset's seek factor, within 0..100.
int GetSeekEnemyChance(const BehaviorPreset* preset);
// The animation of the human set a fire, lean-fire or stand-attack task plays.
int GetFireAnimIndex(int kind, bool second, bool alternate);
