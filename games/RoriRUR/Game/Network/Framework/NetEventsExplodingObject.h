#pragma once
// The explosive of the events games: a player plants it, it counts down and
// blows up unless a player defuses it first (defusing takes longer). The
// countdown travels as one replicated time, so every machine sees the plant,
// the fuse and the explosion; only the server deals the damage and runs the
// explosion's actions.

#include <array>
#include <string>

#include "games/RoriRUR/Game/Network/Framework/NetEventsObject.h"

class NetEventsExplodingObject : public NetEventsObject {
 public:
  static constexpr int kClassId = 140473;
  static constexpr int kExplodingChunkId = 121;
  static CRTTIGameScript<NetEventsExplodingObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NetEventsExplodingObject();

  // Idle: above the delay or below 0; counting: 0 to the delay.
  bool IsIdle() const { return m_TimeToExplosion > m_ExplosionDelay || m_TimeToExplosion < 0.0f; }
  bool IsCounting() const { return !IsIdle() && m_TimeToExplosion > 0.0f; }
  bool HasExploded() const { return m_Exploded; }
  // Script method "Explode".
  virtual void Explode();
  virtual void UpdateUseText();
  virtual void UpdateExplosionState();
  virtual void CountDown();
  const std::wstring& GetProgressText() const { return m_ProgressText; }
  // How close a player must stand to plant or defuse it.
  float GetReach() const;

  bool CanBeUsedBy(IUsingActor* player) const override;
  bool IsUsableBy(IUsingActor* player) override;
  void RunOnExecute(IUsingActor* player) override;
  void UpdateEvents() override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnReplicateResolve() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  // Idle, counting (with the time left) or exploded.
  void DescribeState(std::string& out) override;

  float m_ExplosionDelay = 20.0f;
  float m_ExplosionBlastDamage = 1500.0f;
  float m_ExplosionBlastRange = 2000.0f;
  ActionList m_OnExplode;
  qrv::string sExplodingText{"&MP_EventsObject_ExplodingIn&"};
  ActionList m_OnPlant;
  ActionList m_OnUnplant;
  GameObject* m_ExplosionPivot = nullptr;
  float m_ShakeTime = 1.5f;
  float m_ShakeDistance = 3000.0f;
  qrv::string sExplosionSound{"Data/Sounds/explosion/TNTBarrel_explosion.wav"};
  float fExplosionSoundMin = 3000.0f;
  qrv::string m_PlantVoiceRed{"MP_Info_15.ogg"};
  qrv::string m_PlantVoiceBlue{"MP_Info_15.ogg"};
  qrv::string m_PlantSound;
  qrv::string m_PlantSoundLoop{"FuseLoop.wav"};
  float m_PlantSoundMin = 1000.0f;
  qrv::string m_PlantFxName{"stick"};
  qrv::string m_PlantFxElement{"dynamite"};
  qrv::string m_PlantFxElement2{"HolderBurn"};
  qrv::string m_PlantFXAnimName{"burn"};
  float m_ExecuteUnplantTime = 4.0f;
  float m_TimeToExplosion = 21.0f;

 private:
  void StartPlantEffects();
  void StopPlantEffects();
  void StartExplosionEffects(const vec3& at);
  void ShakeLocalView(const vec3& at);
  static constexpr float kShakeAmplitude = 0.25f;
  static constexpr float kShakeFrequency = 0.1f;
  void StopExplosionEffects();
  // A planting or defusing player stands this close to the explosive.
  bool IsWithinReach(IUsingActor* player) const;

  static constexpr int kExplosionEffects = 4;
  std::array<int, kExplosionEffects> m_ExplosionTemplates{};
  std::array<int, kExplosionEffects> m_ExplosionInstances{};
  std::array<int, 4> m_PlantTemplates{};
  std::array<int, 4> m_PlantInstances{};
  bool m_PlantEffectsOn = false;
  int m_LoopSound = 0;
  float m_PreviousTime = 21.0f;
  float m_LastCountDown = -1.0f;
  float m_UseTimeBeforePlant = 2.0f;
  bool m_Exploded = false;
  std::wstring m_ProgressText;
};
