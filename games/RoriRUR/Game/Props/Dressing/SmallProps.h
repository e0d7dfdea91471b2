#pragma once
// Three small dressings: a glass pane that takes every hit as plain typed
// damage, a model that loops one clip from its creation, and a wheel that a
// film or a carrier moves and that rolls by the distance it covers instead
// of sliding.

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class Glass : public BrimelActor {
 public:
  static constexpr int kClassId = 140330;
  static CRTTIGameScript<Glass> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  // "alive health=H" or "broken".
  void DescribeState(std::string& out) override;
};

class MeshObjectOneAnim : public ModelObject {
 public:
  static constexpr int kClassId = 140327;
  static constexpr uint32_t kStillFlag = 0x4;
  static constexpr uint32_t kAnimatedFlag = 0x100000;
  static CRTTIGameScript<MeshObjectOneAnim> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  // "anim=NAME" with the clip playing, or "still".
  void DescribeState(std::string& out) override;

  qrv::string sAnim;
};

class MovieWheel : public BrimelASP, public iact_StartStop {
 public:
  static constexpr int kClassId = 140466;
  static constexpr int kSaveChunkId = 145;
  static constexpr float kPi = 3.1415927f;
  static constexpr uint32_t kFrameHandler = 0x200000;
  static CRTTIGameScript<MovieWheel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void MeasureWheel();

  void Start() override;
  void Stop() override { m_Started = false; }
  void Toggle() override;

  void OnCreate() override;
  void OnFrame() override;
  // A film holding the game carries the wagon: its wheels roll meanwhile.
  bool HearsHeldFrames() const override { return true; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  // The body's state, then " started=yes turned=A rolled=D".
  void DescribeState(std::string& out) override;

  bool IsStarted() const { return m_Started; }
  float GetCircumference() const { return m_Circumference; }
  // The turn about its axis so far, degrees (0 to 360) and the way rolled.
  float GetAngle() const { return m_Angle; }
  float GetRolled() const { return m_Rolled; }

 private:
  void Roll();

  float m_Circumference = 0.0f;
  vec3 m_LastPosition;
  bool m_Started = false;
  // For the dump only: what the wheel has turned and rolled since creation.
  float m_Angle = 0.0f;
  float m_Rolled = 0.0f;
};
