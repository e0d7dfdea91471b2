#pragma once
// What a brain remembers of each pawn it has dealt with: one record per
// hostile pawn (when it was last traced, last known, in the view cone, how
// much it hurt, whether recognition is done, how high it ranks) and one per
// friendly pawn (for noticing the friend's body). The brain owns them; each
// is a saveable object of its own, referenced from the brain's chunk.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"

class IGSObject;

class EnemyInfo : public CRTTIObject, public ISaveGame {
 public:
  static constexpr int kClassId = 0x22203;
  static constexpr int kSaveChunkId = 1087;
  static CRTTINative<EnemyInfo> s_RTTI;
  static void RegisterFields();

  EnemyInfo() = default;
  explicit EnemyInfo(IGSObject* pawn);

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }
  void Save(ISaveFile* file) override;
  // Reads only its own chunk; any other leaves the defaults.
  void Load(ISaveFile* file) override;
  virtual std::string GetDebugText() const;

  IGSObject* m_Reference = nullptr;
  float m_fLastTraceVisibilityTime = -100.0f;
  float m_fPrevTraceVisibilityTime = -100.0f;
  float m_fMissUntilTime = -100.0f;
  vec3 m_vLastTraceVisibilityPos;
  bool m_bTraceVisible = false;
  float m_fLastTraceTimeCheck = 0.0f;
  float m_fLastSeenTime = -100.0f;
  vec3 m_vLastSeenPos;
  bool m_bIsPlayer = false;
  float m_fPriority = 1.0f;
  float m_fLastAngleCos = 0.0f;
  bool m_bInNearRange = false;
  float m_fLastInConeTime = -100.0f;
  float m_fLastInConeCheckTime = -100.0f;
  vec3 m_vLastKnownPos;
  float m_fLastKnownPosTime = -100.0f;
  float m_fDamageFromThis = 0.0f;
  float m_fLastDamageFromThisTime = -100.0f;
  bool m_bRecognized = false;
  bool m_bForced = false;
  float m_fRecognitionStartTime = -100.0f;
  float m_fRecognitionStopTime = -100.0f;
};

class FriendInfo : public CRTTIObject, public ISaveGame {
 public:
  static constexpr int kClassId = 0x22206;
  static constexpr int kSaveChunkId = 1086;
  static CRTTINative<FriendInfo> s_RTTI;
  static void RegisterFields();

  FriendInfo() = default;
  explicit FriendInfo(IGSObject* pawn) : m_Reference(pawn) {}

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  virtual bool WasBodySpotted() const { return m_fBodySpottedTime != -100.0f; }

  IGSObject* m_Reference = nullptr;
  float m_fLastCheckTime = -100.0f;
  float m_fBodySpottedTime = -100.0f;
};

// A successful visibility trace of the record's enemy at `now`. A pawn
// that had been out of sight longer than `minHideTime` earns a period in
// which the shooter's shots at it miss: `missTime` times its shot
// deviation, the deviation capped at 2.
void StoreEnemySighting(EnemyInfo& record, float now, const vec3& position, float shotDeviation, float missTime,
                        float minHideTime);
