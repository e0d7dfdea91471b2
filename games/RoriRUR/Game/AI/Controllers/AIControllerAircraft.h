#pragma once
// The brain of an aircraft body. It hears, feels and sees with the
// aircraft's own ranges, builds the aircraft scenario generators, arms the
// turrets while alarmed and disarms them otherwise, always takes a missile
// for a possible enemy and never its own turret guns, and works out where
// the aircraft must point so that its turrets bear on the enemy.

#include <vector>

#include "games/RoriRUR/Game/AI/Controllers/AIController.h"

class FightNode;
class NewAIAircraft;

class AIControllerAircraft : public AIController {
 public:
  static constexpr int kClassId = 0x221DE;
  static constexpr int kSaveChunkId = 1240;
  static CRTTIGameScript<AIControllerAircraft> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AIControllerAircraft() = default;

  void SetPawn(NewAI* pawn) override;
  // The aircraft generators (scenario_generators::kAircraft), in their order.
  void InitGenerators() override;
  bool CanBeInterrupted() const override { return false; }
  bool IsNotOwnPawn(const IGSObject* candidate) const override;
  // Other AI bodies and the player; everything else it sees is ignored.
  void ProcessSeenObjects(const std::vector<IGSObject*>& objects) override;
  void SetAlarmLevel(int level) override;
  // The brain's own draws come from its aircraft's stream, never the race's.
  void UpdateNpcEnemiesRecognition() override;
  void UpdatePlayerEnemiesRecognition() override;
  void OnNoise(Actor* source, float loudness, int type, bool delayed) override;
  void OnDamagedBy(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                   int element) override;
  // Chunk 1240 after the brain's own: the last avoidance time.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // The attack distance widened by the margin, squared.
  virtual float GetAttackRange2() const;
  // A point beside the aircraft on the side of `point`, turned a little at random.
  virtual vec3 GetSideDirectionToward(const vec3& point);
  // ---- the fight from fight nodes ----
  // A level direction beside the aircraft, on the node's side, turned by up
  // to 15 degrees either way: the way of its next leg round the node.
  virtual vec3 GetLegDirection(const FightNode* node);
  // Its forward direction turned about the vertical by the signed angle to
  // the enemy as seen from `point`; the forward direction without an enemy.
  virtual vec3 GetApproachDirection(const vec3& point);
  virtual vec3 GetApproachDirectionFromHere();
  // ---- end of the fight from fight nodes ----
  virtual float ComputeFacingHere(vec3& out);
  // The turn (degrees) that brings the turrets' aim onto the enemy seen from
  // `position`, and the facing it gives; 0 and the forward vector while not
  // alarmed or without an enemy.
  virtual float ComputeFacing(const vec3& position, vec3& out);
  // The turrets' mean aim (their rest directions while none aims).
  virtual vec3 GetTurretsAimDirection();

  // Whether a danger-avoidance manoeuvre may start now: more than the
  // interval since the last one.
  bool IsAvoidanceAllowed() const;
  void SetLastAvoidanceTime(float time) { m_LastAvoidanceTime = time; }
  float GetLastAvoidanceTime() const { return m_LastAvoidanceTime; }
  float GetAvoidanceInterval() const { return m_AvoidanceInterval; }

  NewAIAircraft* GetAircraft() const;
  size_t GetGeneratorCount() const { return m_Generators.size(); }

 private:
  template <class Draw>
  void OnOwnStream(Draw&& draw);
  void CreateSenses();

  float m_LastAvoidanceTime = -100.0f;
  float m_AvoidanceInterval = 2.0f;
  float m_AttackRangeMargin = 500.0f;
};
