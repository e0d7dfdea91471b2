#pragma once
// A fire a level designer places: the burning fire of FireEmitterCore with
// one choice of its own, sparing AI characters its direct damage (they still
// gather its heat and may catch fire from it).

#include "games/RoriRUR/Game/World/FireEmitterCore.h"

class FireEmitter : public FireEmitterCore {
 public:
  static constexpr int kClassId = 0x2003D;
  static constexpr int kSaveChunkId = 142;

  static CRTTIGameScript<FireEmitter> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void ApplyFireDamage(Actor* actor, float amount, const vec3& position, bool direct) override;
  bool DoesNotDamageAI() const override { return bDontDamageAI; }

  // Chunk 142: the core fire's chunks, then the choice.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool bDontDamageAI = false;
};
