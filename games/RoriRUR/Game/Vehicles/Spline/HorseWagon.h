#pragma once
// One horse of a wagon's team. The wagon places it and hands it its speed
// every step; the horse picks its gait from the speed and plays it at the
// rate that matches the ground, turns its head now and then, raises dust or
// mud from its hooves (splashes when it wades) and, when its option is set,
// shoves aside and kills the actors it runs into. A horse no wagon drives
// (the stable's) takes a rider: it then goes where its rider goes, at the
// gait of the rider's pace.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/Props/AnimPoseBlender.h"
#include "scripting/LevelScript/SharedFaces.h"

class ObjectMovedAlongSpline;

class HorseWagon : public BrimelActor, public IHorse {
 public:
  static constexpr int kClassId = 140462;
  static constexpr int kSaveChunkId = 1314;
  static constexpr int kGaitCount = 5;
  static constexpr uint32_t kFrameHandlerMask = 0x2200000;
  static constexpr uint32_t kCreateSetFlags = 0x1B9009;
  static constexpr uint32_t kCreateClearedFlags = 0x40002024;
  static constexpr const char* kStrideElement = "OffsetHelper";
  static constexpr const char* kPhysicsScript = "HorseWagon.phx";
  // The wagon's speed below which its horses raise nothing.
  static constexpr float kMinEffectSpeed = 50.0f;
  static CRTTIGameScript<HorseWagon> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HorseWagon();
  ~HorseWagon() override;

  virtual void LoadHoofEffects();
  virtual void ReleaseHoofEffects();
  virtual void CreateHoofEmitters();
  virtual void DestroyHoofEmitters();
  virtual void DisableHoofEmitters();
  virtual void InitGaits();
  virtual int GetGaitForSpeed(float speed, int current) const;
  virtual void SetRunSpeed(float speed);

  void OnCreate() override;
  void OnFrame() override;
  void OnPostUpdate() override;
  void OnActivateOnModule() override;
  void OnDestroy() override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  int GetGait() const { return m_iGait; }
  float GetGaitRate(int gait) const { return gait >= 0 && gait < kGaitCount ? m_GaitRates[gait] : 0.0f; }
  int GetGaitAnimation(int gait) const { return gait >= 0 && gait < kGaitCount ? m_GaitAnims[gait] : -1; }
  bool AreDustEmittersOn() const { return m_DustOn; }
  bool AreWaterEmittersOn() const { return m_WaterOn; }
  int GetDustEffect() const { return m_HoofDustEffect; }
  const vec3& GetWaterEmitterPlace() const { return m_WaterPlace; }
  const AnimPoseBlender& GetPoseBlender() const { return m_PoseBlender; }
  float GetHeadIdleTimer() const { return m_fHeadIdleTimer; }

  // ---- the horse under a rider ----
  IGSObject* GetRider() const override { return m_Rider.Get(); }
  void SetForcedAcceleration(float acceleration) override { m_ForcedAcceleration = acceleration; }
  void SetForcedDeceleration(float deceleration) override { m_ForcedDeceleration = deceleration; }
  IControlObject* GetHorseControlObject() override { return this; }
  // The rider is put on the horse's back, facing its way.
  void SetRider(IGSObject* rider) override;
  void RemoveRider() override;
  void SetSpeed(float speed) override { m_WantedSpeed = speed; }
  void SteerTowards(const vec3& direction, float turnRate) override;
  void GetSteeringDirections(vec3& heading, vec3& wanted) const override;
  int GetGaitAnimation() const override { return GetGaitAnimation(m_iGait); }
  // Still, walk, trot, gallop and canter of a rider's motion types (8 to 12).
  float GetSpeedValue(int motionType) const override;
  void SetAccelerationTime(float seconds) override { m_AccelerationTime = seconds; }
  // Only a horse of no wagon, and with nobody on it.
  bool AcceptsRider() const override { return !m_Wagon && !m_Rider.Get(); }

  bool m_HasDestructivePushPower = false;
  // Set by the wagon that drives the horse; null for a horse standing alone.
  ObjectMovedAlongSpline* m_Wagon = nullptr;

 private:
  void UpdateHoofEffects();
  void UpdateHeadIdle();
  void ApplyHeadPose();
  mtx43 RestMatrixOf(int element) const;
  void Push(const vec3& position, const vec3& direction, float impact, IControlObject* other);
  void FollowRider();

  // The head's idles, laid over the gait on the head bones.
  AnimPoseBlender m_PoseBlender;
  std::vector<int> m_HeadBones;
  // Each head bone's place as the mesh gives it, which a pose moves from.
  std::vector<mtx43> m_HeadRest;
  float m_fHeadIdleTimer = 10.0f;
  int m_GaitAnims[kGaitCount] = {-1, -1, -1, -1, -1};
  float m_GaitRates[kGaitCount] = {};
  int m_iGait = -1;
  float m_fRunSpeed = 0.0f;
  int m_HoofDustEffect = 0;
  int m_HoofWaterEffect = 0;
  int m_DustEmitters[2] = {};
  int m_WaterEmitters[2] = {};
  vec3 m_HoofOffsets[2];
  bool m_DustOn = false;
  bool m_WaterOn = false;
  vec3 m_WaterPlace;
  LiveObjectRef<IGSObject> m_Rider;
  vec3 m_SteerDirection;
  float m_WantedSpeed = 0.0f;
  float m_AccelerationTime = -1.0f;
  float m_ForcedAcceleration = -1.0f;
  float m_ForcedDeceleration = -1.0f;
};
