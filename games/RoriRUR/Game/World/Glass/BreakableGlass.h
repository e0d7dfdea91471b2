#pragma once
// A window pane that shatters into the pieces its mesh is cut into. Each
// piece becomes a pane of its own: near the impact it drops out at once, in
// a frame some of the others follow a moment later and the rest stay put.
// Only one pane per physics step breaks into pieces (a blast across a row of
// windows would otherwise fill the street with glass), and the glass sounds
// of panes breaking together are thinned out.

#include <string>

#include "foundation/Random.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"

class BreakableGlass : public BrimelASP {
 public:
  static constexpr int kClassId = 0x22413;
  static constexpr int kSaveChunkId = 145;
  static constexpr uint32_t kGlassControlFlags = 0x10100000u;
  static constexpr float kSoundHold = 0.6f;
  static constexpr float kSoundDistance = 400.0f;
  static constexpr float kDeactivateAfter = 5.0f;
  static constexpr const char* kShatterSound = "GlassShatter_XX.wav";
  static constexpr const char* kSmallFallSound = "GlassFall_Small_XX.wav";

  static CRTTIGameScript<BreakableGlass> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  BreakableGlass();

  virtual void SetupGlass();
  // Script method: a piece left in its frame drops out now.
  virtual void ActivateAndEnd();
  virtual void ReleaseDestructionFx();

  bool IsBreakableGlass() const override { return true; }
  void OnCreate() override;
  void OnCreateEditor() override;
  void OnDestroy() override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void Die() override;
  bool CreateChunkObjects() override;
  void DeactivateMe() override;
  void OnODEPostUpdate() override;
  void ApplyBlastVelocity() override;
  void CopyFrom(ActorSinglePhysics* source) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  // A pane "whole|broken chunks=n falling=m later=k", a piece "chunk falling|later|framed".
  void DescribeState(std::string& out) override;

  bool IsChunk() const { return m_IsChunk; }
  bool IsFalling() const { return m_Falling; }
  bool IsFallScheduled() const { return m_FallScheduled; }
  bool IsBroken() const { return m_Broken; }
  IGSObject* GetFrame() const { return m_Frame; }
  int CountChunks() const;
  int CountFallingChunks() const;
  int CountScheduledChunks() const;

  // The chance that a pane breaks without pieces is drawn apart from every
  // other stream of the game, the way the platform's own random function
  // would be: no scenery or rider moves it.
  static RandomStream& BreakChanceRandom();
  // What the last load leaves: the shared break and sound times.
  static float GetLastBreakTime() { return s_LastBreakTime; }
  static float GetNextSoundTime() { return s_NextSoundTime; }
  static void ResetSharedTimes() { s_LastBreakTime = s_NextSoundTime = -1.0f; }

  // Registered fields.
  bool bGlassInFrame = true;
  qrv::string m_sFXDestruction{"Glass"};

 protected:
  float PhysicsNow() const;
  void StartDestructionFx();
  void PlayGlassSound(const char* pattern);
  // A piece drops out: the pane's motion goes with it, a little more or less.
  void DropChunk(BreakableGlass* chunk, const vec3& impact, float distance);
  void ScheduleDeactivation();

  int m_DestructionFx = 0;
  int m_DestructionEmitter = 0;
  int m_DestructionParticle = 0;
  IGSObject* m_Frame = nullptr;
  bool m_IsChunk = false;
  bool m_DeactivationScheduled = false;
  bool m_FallScheduled = false;
  bool m_Falling = false;
  bool m_Broken = false;

  static float s_LastBreakTime;
  static float s_NextSoundTime;
};

extern const CRTTIVoidMethod g_BreakableGlassActivateAndEndMethod;
extern const CRTTIVoidMethod g_BreakableGlassDeactivateMeMethod;
