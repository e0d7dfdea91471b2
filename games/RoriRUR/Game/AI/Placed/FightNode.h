#pragma once
// A spot the level designer places for AI characters to fight from: the
// objects that give cover there (its hideouts), the nodes an AI may move on
// to, how long it should stay and how it moves there. The node does no work
// of its own each frame; it answers questions (is it free and safe for this
// AI, where exactly to stand), and it throttles the expensive ones per node,
// not per asking AI. A pawn holds at most one node.
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "scripting/LevelScript/Instants/AIInstants.h"

class AIController;
class EnemyInfo;
class ModelObject;
class NewAI;

enum class EFightworthiness { LOW = -3, MEDIUM = 0, GOOD = 3, EXCELLENT = 8 };

class FightNode : public EditorRenderableObject, public IFightNode {
 public:
  static constexpr int kClassId = 0x22204;
  static constexpr int kSaveChunkId = 1083;
  static CRTTIGameScript<FightNode> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  FightNode();
  ~FightNode() override;

  virtual void UpdateEditorScale();
  virtual void AddNeighbour(FightNode* node);
  // The designer's times, scaled by the asking AI's behaviour preset.
  virtual float GetStayTimeMin(const AIController* controller) const;
  virtual float GetStayTimeMax(const AIController* controller) const;
  virtual void SetReservedFor(NewAI* pawn) { m_ReservedFor = pawn; }
  virtual NewAI* GetReservedFor() const { return m_ReservedFor.Get(); }
  // Taking a node frees the one the pawn's fight data says it held.
  virtual void SetOccupant(NewAI* pawn);
  virtual NewAI* GetOccupantPawn() const { return m_Occupant.Get(); }
  virtual void Release(NewAI* pawn);
  void SetDisabled(bool disabled) override { m_Disabled = disabled; }
  bool IsDisabled() const { return m_Disabled; }
  IAIScripted* GetOccupant() const override;
  // The exposure half of the test needs the level's exposure list, which
  // the level module does not keep yet; the flag is taken and not used.
  virtual bool IsAvailableFor(NewAI* pawn, bool checkExposure);
  virtual bool IsPlainNode() const { return !bIntermediate && !bJumpOver && !bClimb && !bJumpDown; }
  virtual bool IsFree() const { return !GetOccupantPawn() && !GetReservedFor(); }
  virtual bool IsFireNear(const NewAI* pawn) const;
  virtual bool IsFireNearCached(const NewAI* pawn);
  // The squared distance to the nearest enemy of a ranked list worth
  // fighting; the largest float when there is none.
  virtual float GetDistanceToNearest(const std::vector<EnemyInfo*>& ranked) const;
  virtual float GetHideoutRadius() const { return HasHideouts() ? m_HideoutRadius : 0.0f; }
  // Hideouts deleted since (a crate smashed and cleared away) drop out.
  virtual const std::vector<ControlObject*>& GetActiveHideouts() const;
  virtual void AddHideout(ModelObject* hideout);
  virtual void RemoveHideout(ModelObject* hideout);
  virtual void ClearHideouts();
  virtual void UpdateHideouts();
  virtual void RebuildActiveHideouts();
  virtual vec3 GetDestination(const AIController* controller, bool useStored);
  // Where to stand to fire round the cover, on the fight data's side: false
  // when the way back to the pawn is blocked or the pawn cannot shoot from there.
  virtual bool FindFiringPosition(AIController* controller, const vec3& aimPoint, vec3& out);
  // Keeps the fight data's firing position fresh, trying both sides.
  virtual bool ChooseFiringPosition(AIController* controller);
  virtual float GetHeight() const { return GetWorldPosition().y; }
  virtual vec3 GetHideoutsCentre();
  virtual ControlObject* GetFirstHideout() const;
  // The first hideout when it is a mounted gun free to be manned.
  virtual ControlObject* GetUsableCannon() const;
  // The AI has watched an enemy too far to reach from here long enough to move on.
  virtual bool IsEnemyFarTooLong(const AIController* controller) const;
  // Draws from the shared random stream: only when the designer gave a chance.
  virtual bool RollOverthrowHideout() const;
  virtual bool HasHideouts() const;
  virtual int CountActiveHideouts() const;
  // ---- what the fire and lean tasks ask of the node ----
  // Where this AI stands at the node: the fight data's lean point when asked
  // for and set, else the point behind the cover toward the enemy.
  vec3 GetCoverPoint(const AIController* controller, bool useLeanPoint);
  int GetHideoutCount() const { return CountActiveHideouts(); }
  bool HasHideout() const { return HasHideouts(); }
  // The middle of the node's cover; the node itself without any.
  vec3 GetHideoutPoint() { return HasHideouts() ? GetHideoutsCentre() : GetWorldPosition(); }
  // Squared, to the nearest live enemy the controller knows; the largest float for none.
  float GetNearestEnemyDistance2(const AIController* controller) const;
  // ---- end of what the fire and lean tasks ask ----
  // Where the AI counts as arrived: widest at a gun, wider at the node its fight data marks.
  virtual float GetArrivalRadius(const AIController* controller) const;
  virtual void SetVisibleInGame(bool visible);
  static vec3 GetBoxCentre(const std::vector<ControlObject*>& objects);

  // Cover edges are built only round a hideout dummy, whose class arrives
  // with the fight behaviours; until then a node has none.
  void BuildCoverEdges();
  bool IsBehindCoverEdge(const vec3& point) const;
  const std::vector<vec3>* GetCoverEdges() const { return m_CoverEdges.get(); }

  // The AIs that died holding the node: the node scoring shuns it.
  int GetDeathCount() const { return m_DeathCount; }
  void AddDeath() { ++m_DeathCount; }
  // Resets the cached destination when the node is handed to a fight.
  void ResetDestination();
  vec3 GetStoredDestination() const { return m_Destination; }
  float GetDestinationTime() const { return m_DestinationTime; }

  // ---- the node as the designer's attack asks it ----
  vec3 GetPositionFor(const AIController* controller, bool useStored) { return GetDestination(controller, useStored); }
  float GetArrivalDistance(const AIController* controller) const { return GetArrivalRadius(controller); }
  void SetUser(NewAI* pawn) { SetReservedFor(pawn); }
  void Occupy(NewAI* pawn) { SetOccupant(pawn); }
  void Leave(NewAI* pawn) { Release(pawn); }
  bool CanBeUsedBy(NewAI* pawn, bool checkExposure) { return IsAvailableFor(pawn, checkExposure); }
  bool IsCombatNode() const { return IsPlainNode(); }
  bool HasFireNear(const NewAI* pawn) const { return IsFireNear(pawn); }
  ControlObject* GetMountedGun() const { return GetUsableCannon(); }
  // Tells a gunner manning the node's gun to leave it.
  void SetLeaveCannonMark(bool leave) { m_LeaveCannon = leave; }
  bool HasLeaveCannonMark() const { return m_LeaveCannon; }
  bool ShouldOverthrowHideout() const { return RollOverthrowHideout(); }
  ControlObject* GetAttachedObject() const { return GetFirstHideout(); }
  vec3 GetFacing() const { return GetForwardVector(); }
  // The firing position beside the cover, kept in the fight data; false
  // when there is none, and none is kept.
  bool ComputePendingPosition(AIController* controller) { return ChooseFiringPosition(controller); }
  // ---- end of the designer's attack ----

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnUpdateEditorAttributes() override;
  void OnRenderVis() override;
  void OnEditorObjectAdd(IGSObject* added, bool flag) override;
  void OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) override;
  void OnEditorObjectDel(IGSObject* deleted, const char* field, bool flag) override;
  virtual qrv::string GetTipText() const;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  bool bIntermediate = false;
  qrv::vector<FightNode*> aNeighbours;
  qrv::vector<ModelObject*> aHideouts;
  float fRadius = 70.0f;
  int eFightworthiness = static_cast<int>(EFightworthiness::MEDIUM);
  float fOverallTimeMin = 5.0f;
  float fOverallTimeMax = 10.0f;
  bool bForceStayForOverallTime = false;
  float fForceTimeBTWDynamiteThrows = -1.0f;
  bool bForceStrafe = false;
  bool bForceNOTStrafe = false;
  bool bCanLean = true;
  bool bForceLean = false;
  int nOverthrowHideoutProb = 0;
  bool bUseFNAsAIDestPos = false;
  bool bForceTurnover = false;
  bool bAvoidObstacles = true;
  bool bJumpOver = false;
  int eJumpOverType = 0;
  bool bClimb = false;
  bool bJumpDown = false;

 protected:
  // Whether a neighbour may be linked: a coop node links only coop nodes.
  virtual bool AcceptsNeighbour(const FightNode* node) const { return node != nullptr; }

 private:
  // The level's list as it was last set, each entry asked whether it still
  // lives before the node reads it again.
  void RememberHideouts();
  vec3 CheckCoverDestination(const AIController* controller, const vec3& spot, const vec3& centre);
  std::vector<LiveObjectRef<ModelObject>> m_Listed;
  mutable std::vector<ControlObject*> m_ActiveHideouts;
  mutable std::vector<LiveObjectRef<ControlObject>> m_ActiveRefs;
  LiveObjectRef<NewAI> m_Occupant;
  LiveObjectRef<NewAI> m_ReservedFor;
  vec3 m_HideoutsCentre;
  float m_HideoutRadius = 0.0f;
  bool m_Disabled = false;
  float m_AvailabilityTime = -100.0f;
  bool m_Available = true;
  float m_DestinationTime = -100.0f;
  vec3 m_Destination;
  float m_FireCheckTime = -100.0f;
  bool m_FireNear = false;
  int m_DeathCount = 0;
  bool m_LeaveCannon = false;
  std::unique_ptr<std::vector<vec3>> m_CoverEdges;
};

// Used only by AI characters that count as coop partners.
class CoopFightNode : public FightNode {
 public:
  static constexpr int kClassId = 0x221FE;
  static CRTTIGameScript<CoopFightNode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  CoopFightNode();

 protected:
  bool AcceptsNeighbour(const FightNode* node) const override;
};
