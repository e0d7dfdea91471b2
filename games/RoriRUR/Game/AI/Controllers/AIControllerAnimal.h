#pragma once
// The brain of an animal body. It gives the animal hearing, pain and a sight
// made from the animal's own fields, builds the animal scenario generators,
// turns the alarm level into the animal's aggression, and takes every hostile
// actor it notices or sees as an enemy at once; an animal turns no head.

#include <vector>

#include "games/RoriRUR/Game/AI/Controllers/AIController.h"

class NewAIAnimal;

class AIControllerAnimal : public AIController {
 public:
  static constexpr int kClassId = 0x22398;
  static constexpr int kSaveChunkId = 1211;
  static CRTTIGameScript<AIControllerAnimal> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AIControllerAnimal() = default;

  // The brain's own binding, then the animal's hearing, pain and sight.
  void SetPawn(NewAI* pawn) override;
  // The animal generators (scenario_generators::kAnimal), in their order.
  void InitGenerators() override;
  bool ReactToActor(IGSObject* object) override;
  // Other AI bodies and the player; props and plain pawns are not looked at.
  void ProcessSeenObjects(const std::vector<IGSObject*>& objects) override;
  // An animal has no head to turn.
  void HeadTrackObject(IGSObject* object) override { (void)object; }
  void HeadTrackPosition(const vec3& position) override { (void)position; }
  void HeadStopTracking() override {}
  void HeadTrackPlayer() {}
  void HeadTrackPoint(const vec3& position) { (void)position; }
  void HeadForgetObject(IGSObject* object) { (void)object; }
  // The brain's own draws (recognition, reactions) come from its animal's
  // stream, never the race's.
  void UpdateNpcEnemiesRecognition() override;
  void UpdatePlayerEnemiesRecognition() override;
  void OnNoise(Actor* source, float loudness, int type, bool delayed) override;
  void OnDamagedBy(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                   int element) override;
  // Every refresh ranks the enemies anew: an enemy first met by its noise is
  // recognised only after its record was ranked, and would keep the rank of
  // an unrecognised one.
  void UpdateSenses() override;
  // The animal's own reach and the pause before its jaws close.
  float GetAttackRange() const override;
  float GetBiteDelay() const override;
  void SetAlarmLevel(int level) override;
  // The default level the body starts in is mirrored as well.
  void SetAlarmLevelRaw(int level) override;
  // Chunk 1211 after the brain's own: one value kept for the file's sake.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  NewAIAnimal* GetAnimal() const;
  float GetReservedValue() const { return m_ReservedValue; }
  // How many generators the brain owns, for the dump.
  size_t GetGeneratorCount() const { return m_Generators.size(); }

 private:
  template <class Draw>
  void OnOwnStream(Draw&& draw);
  void MirrorAggression();
  void CreateSenses();

  float m_ReservedValue = -1.0f;
};
