#pragma once
// The level's fire lights. The engine affords only a few dynamic lights while
// fires often burn in clusters (a burning house, a row of torches), so the
// fires near one another share one flickering light at their centre, at most
// seven of these shine at once (the large and near groups first), and at most
// two fires of a group are heard.

#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class DynamicLightFireMan;
class FireEmitterCore;
class LightObject;

// One fire's place in a group.
class FireEmitterInfo : public GameObject {
 public:
  static constexpr int kClassId = 0x20041;
  static CRTTIGameScript<FireEmitterInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void GetPosition(vec3& position) const { position = m_Position; }
  virtual void SetPosition(const vec3& position) { m_Position = position; }

  void OnCreate() override { ClearMarks(SaveMarks::kSaveable); }
  void OnDestroy() override { m_Fire.Set(nullptr); }

  FireEmitterCore* GetFire() const { return m_Fire.Get(); }
  void SetFire(FireEmitterCore* fire) { m_Fire.Set(fire); }
  bool IsMoving() const { return m_Moving; }
  void SetMoving(bool moving) { m_Moving = moving; }
  // A fire that counts for its group's light.
  bool CreatesLight() const;

 private:
  LiveObjectRef<FireEmitterCore> m_Fire;
  vec3 m_Position;
  bool m_Moving = false;
};

// A group of fires and the one engine light they share.
class VirtualLight : public GameObject {
 public:
  static constexpr int kClassId = 0x20042;
  static constexpr int kMaxSoundSources = 2;
  static CRTTIGameScript<VirtualLight> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetLevel(ILevel* level) { m_Level = level; }
  virtual void SetManager(DynamicLightFireMan* manager) { m_Manager = manager; }
  virtual bool IsActive() const { return m_Active; }
  virtual bool HasFires() const { return !m_Infos.empty(); }
  virtual bool AddSoundSource(FireEmitterInfo* info);
  virtual void RemoveSoundSource(FireEmitterInfo* info);
  virtual bool AddFireInfo(FireEmitterInfo* info, bool recompute);
  virtual bool RemoveFireInfo(FireEmitterInfo* info, bool recompute);
  virtual void AddStaticPosition(FireEmitterInfo* info);
  virtual void RemoveStaticPosition(FireEmitterInfo* info);
  virtual FireEmitterInfo* FindFireInfo(const FireEmitterCore* fire) const;
  virtual void CreateLight();
  virtual bool TryTurnOn();
  virtual bool WantsLight() const;
  virtual float GetPriority(const vec3& camera) const;
  virtual void TurnOn();
  virtual void TurnOff();
  virtual void Recompute(bool queueFarFires);
  virtual void RecomputeAndQueue() { Recompute(true); }
  virtual void DropFireInfo(FireEmitterInfo* info);
  virtual void Flicker();

  void OnCreate() override { ClearMarks(SaveMarks::kSaveable); }
  void OnGuardedObjectDestroy(IGSObject* object) override;
  void OnDestroy() override;

  const std::vector<FireEmitterInfo*>& GetInfos() const { return m_Infos; }
  LightObject* GetLight() const { return m_Light; }
  const vec3& GetCentre() const { return m_Centre; }
  float GetRadius() const { return m_Radius; }
  int CountSoundSources() const { return static_cast<int>(m_SoundSources.size()); }
  bool HoldsSound(const FireEmitterCore* fire) const;

 private:
  struct SSoundSource {
    const FireEmitterCore* fire;
    FireEmitterInfo* info;
  };
  void RemoveMember(FireEmitterInfo* info);
  void RecountMembers();
  void RemoveSoundEntriesOf(FireEmitterInfo* info);

  float m_LastFlickerTime = -1.0f;
  float m_FlickerInterval = 0.0f;
  std::vector<FireEmitterInfo*> m_Infos;
  int m_StaticCount = 0;
  vec3 m_StaticSum;
  vec3 m_Centre;
  float m_Radius = 0.0f;
  LightObject* m_Light = nullptr;
  ILevel* m_Level = nullptr;
  DynamicLightFireMan* m_Manager = nullptr;
  bool m_Active = false;
  // Only two fires may hold the right, so a short list serves as the map.
  std::vector<SSoundSource> m_SoundSources;
  int m_LightCreatingCount = 0;
};

// One per level: gathers the lit fires into groups and keeps the best seven
// groups lit.
class DynamicLightFireMan : public GameObject {
 public:
  static constexpr int kClassId = 0x20040;
  static constexpr int kMaxActiveLights = 7;
  static CRTTIGameScript<DynamicLightFireMan> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void AddFire(FireEmitterCore* fire);
  virtual void ReassignFireInfo(FireEmitterInfo* info);
  virtual void Update();
  virtual void DetachFireInfo(FireEmitterInfo* info);
  virtual void RemoveFire(FireEmitterCore* fire);
  virtual bool HasFires() const;
  virtual bool MayPlaySound(FireEmitterCore* fire);
  virtual void SoundStopped(FireEmitterCore* fire);
  virtual void SwapLights();

  void OnCreate() override;
  void OnFrame() override { Update(); }
  void OnGuardedObjectDestroy(IGSObject* object) override;
  void OnDestroy() override;

  const std::vector<VirtualLight*>& GetLights() const { return m_Lights; }
  int GetActiveLightCount() const { return m_ActiveLightCount; }
  // The lights count themselves on and off.
  void CountLight(int step) { m_ActiveLightCount += step; }
  // A far fire waits for the end of this frame's update to find its group.
  static void QueueForRegroup(FireEmitterInfo* info);

 private:
  VirtualLight* NewLight(FireEmitterInfo* info);
  VirtualLight* FindLightOf(const FireEmitterCore* fire, FireEmitterInfo** info) const;

  std::vector<VirtualLight*> m_Lights;
  int m_ActiveLightCount = 0;
  float m_LastRegroupTime = -1.0f;
};
