#pragma once
// One step of a use sequence: a trigger hands its user the first step, and the
// user's pawn walks from step to step through `next`. The vehicles build their
// enter and leave sequences from steps of kinds 3, 7 and 8.

#include "foundation/Math/MathTypes.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"

class ExecutionInfo : public CRTTIObject, public ISaveGame {
 public:
  static constexpr int kClassId = 0x2007a;
  static constexpr int kSaveChunkId = 139;
  // A step with this use flag performs the trigger's default use.
  static constexpr int kUseFlagDefaultUse = 1;

  static CRTTINative<ExecutionInfo> s_RTTI;
  static void RegisterFields();

  ExecutionInfo() = default;
  ExecutionInfo(const vec3& pointB, const vec3& pointA, int kind, int useFlag)
      : kind(kind), useFlag(useFlag), pointA(pointA), pointB(pointB) {}

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  // Chunk 139, holding no other chunk.
  void Save(ISaveFile* file) override;
  // Reads only when the next chunk is 139; the step stays as it was otherwise.
  void Load(ISaveFile* file) override;

  int kind = 0;
  int useFlag = 0;
  vec3 pointA;
  vec3 pointB;
  float time = -1.0f;
  float value = 0.0f;
  // The following step; steps belong to their trigger, never to each other.
  ExecutionInfo* next = nullptr;
};
