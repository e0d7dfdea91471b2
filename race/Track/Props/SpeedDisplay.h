#pragma once
// A roadside sign that flashes at the local player: too slow or too fast
// against its limit, a boost hint, or up and down arrows while the player is
// on one of the sign's hills. Two skins of its mesh alternate while it flashes.

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/RaceCar/ResourceUser.h"

class HillCollider;

struct ESpeedDisplayType {
  enum TYPE { MinSpeed = 0, MaxSpeed = 1, Boost = 2, HillIndUp = 3, HillIndDown = 4 };
};

class SpeedDisplay : public ModelObject, public iact_StartStop, public IResourceUser {
 public:
  static constexpr int kClassId = 0x28163;
  static constexpr int kSaveChunkId = 1339;
  static constexpr uint32_t kFrameMask = 0x200000u;

  static CRTTIGameScript<SpeedDisplay> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual bool IsSpeedConditionMet();
  virtual bool IsHillConditionMet();
  virtual bool IsHillColliderListed(const IGSObject* collider) const;
  virtual void ShowPhase(int phase);

  void Start() override;
  void Stop() override;
  void Toggle() override {}

  void OnCreate() override;
  void OnActivateOnModule() override;
  void OnFrame() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool IsSwitchedOn() const { return m_SwitchedOn; }
  float GetFlashingTime() const { return m_FlashingTime; }

  ESpeedDisplayType::TYPE m_Type = ESpeedDisplayType::MinSpeed;
  qrv::vector<HillCollider*> m_HillIndVec;
  float m_SpeedLimit = -1.0f;
  float m_FlashingFreq = 0.2f;
  float m_FlashingDur = 8.0f;

 private:
  bool m_SwitchedOn = false;
  float m_FlashingTime = 0.0f;
  float m_PhaseTimer = 0.0f;
  int m_Phase = 0;
};
