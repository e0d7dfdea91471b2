#pragma once
// A track-side tree that a quad rides through and knocks over. Standing, it
// is seen through an animated copy of itself while its own body neither
// blocks nor moves; hit, it plays a fall blended between a slow and a fast
// clip by the hit's speed, and its body falls free, meeting the ground at
// once and the riders only once they are clear of it.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "race/Quad/QuadTrackFaces.h"

class ModelObject;

class DestroyableTree : public BrimelASP, public IQuadKnockable {
 public:
  static constexpr int kClassId = 0x28111;
  static constexpr int kSaveChunkId = 1003;
  static constexpr uint32_t kClassRecordFlag = 0x20;
  static constexpr int kFallKey = 18;
  // Blend speeds of the fall clips: 20 and 100 km/h.
  static constexpr float kLowBlendSpeed = 555.5556f;
  static constexpr float kHighBlendSpeed = 2777.7778f;
  static constexpr float kCollisionRestoreDelay = 0.5f;
  static constexpr float kAnimatedModelHideDelay = 2.5f;

  static CRTTIGameScript<DestroyableTree> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The contact vector is not used; a second knock does nothing.
  void KnockDown(IGSObject* vehicle, const vec3& contact) override;
  virtual void Fall();

  void OnCreate() override;
  // The prop's own files, and the falling tree's model and animation.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void OnFrame() override;
  void OnODEPreStep(float step) override;
  bool OnInputKey(int key, bool pressed) override;
  // ActorSinglePhysics's chunk, then chunk 1003: the animated model, the fall
  // and both timers.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool IsFallen() const { return m_Fallen; }
  ModelObject* GetAnimatedModel() const { return m_AnimatedModel; }
  bool IsAnimatedModelHidden() const { return m_AnimatedModelHidden; }
  bool IsCollisionRestorePending() const { return m_CollisionRestorePending; }
  bool ShowsOwnMeshOnFall() const { return m_ShowOwnMeshOnFall; }
  float GetImpactSpeed() const { return m_ImpactSpeed; }
  int GetSlowAnimation() const { return m_SlowAnim; }
  int GetFastAnimation() const { return m_FastAnim; }
  int GetFirstSlot() const { return m_FirstSlot; }
  int GetSecondSlot() const { return m_SecondSlot; }
  int GetRootElement() const { return m_RootElement; }

 private:
  void CreateAnimatedModel();
  void FindAnimations();
  // Standing: the body is held and its contacts push nothing.
  void MakeInert();
  void WakePhysics();
  void PlayFall();

  bool m_Fallen = false;
  ModelObject* m_AnimatedModel = nullptr;
  float m_CollisionRestoreTimer = kCollisionRestoreDelay;
  bool m_CollisionRestorePending = true;
  float m_AnimatedModelHideTimer = kAnimatedModelHideDelay;
  bool m_AnimatedModelHidden = false;
  int m_RootElement = -1;
  int m_SlowAnim = -1;
  int m_FastAnim = -1;
  int m_FirstSlot = -1;
  int m_SecondSlot = -1;
  float m_LowSpeed = kLowBlendSpeed;
  float m_HighSpeed = kHighBlendSpeed;
  float m_ImpactSpeed = 0.0f;
  bool m_ShowOwnMeshOnFall = true;
  vec3 m_DriftVelocity;
};
