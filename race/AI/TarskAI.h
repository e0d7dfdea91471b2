#pragma once
// The quad of a computer-driven rider: the player's quad in every respect
// but the driving, which its AI controller does through the quad's own
// controls. It takes skill and tuning from the AI presets, matches the
// player's handling when racing close to them, and vanishes with an effect
// while it waits to be put back on the track.

#include <string>

#include "race/AI/TarskAIVehicle.h"
#include "race/Quad/RaceCarQuad.h"

class TarskAIController;

class TarskAI : public RaceCarQuad, public ITarskDrivenVehicle, public ITarskAIRacer {
 public:
  static constexpr int kClassId = 164236;
  static constexpr const char* kSettingsFile = "GameAI.scr";
  static constexpr const char* kVanishFXFile = "ai_bum_sequence.fx";
  static constexpr const char* kNameLabelFile = "PlayerName.fx";
  static CRTTIGameScript<TarskAI> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TarskAI();

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnPostUpdate() override;
  void OnODEPreStep(float step) override;
  void OnODEPostUpdate() override;
  void OnODECollision(const vec3& position, const vec3& normal, float strength, IControlObject* other, int reserved,
                      int geometry, int material, int flags) override;
  bool OnInputKey(int key, bool pressed) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // What the AI racer carries from one step to the next (RunState.h).
  template <typename IO>
  void TransferRunState(IO& io) {
    io.B(m_ForwardLean);
    io.B(m_Vanished);
  }

  // ---- race car and quad hooks ----
  void CreateVehicleController() override;
  void PrepareForStart() override;
  void Vanish() override;
  void HoldAtVanishPlace();
  void OnPostRespawn() override;
  void OnRacerContact(RaceCar* other, const vec3& position, const vec3& normal, float strength) override;
  void EnterDifficultSurface(int index) override;
  void LoadVehicleParams() override;
  float GetAccelerationMod() override;
  float GetTractionMod() override;
  float GetCrashDurabilityMod() override;

  void JumpAhead(float distance);
  void ReadSettings();
  void CreateNameLabel();
  void DestroyNameLabel();
  void UpdateNameLabel();
  // Racing close to the local player along the race (within 10 m).
  bool IsNearPlayer();
  TarskAIController* GetAIController() const;
  // The developer's switch: cleared, the racer counts as human-driven
  // wherever the AI flag is asked.
  void ToggleAIFlag() { m_RacerKind = m_RacerKind == kRacerKindAI ? kRacerKindPlayer : kRacerKindAI; }

  // ITarskAIRacer
  float GetDifficulty() const override { return m_Difficulty; }
  void SetDifficulty(float difficulty) override;
  void ApplyPreset(const std::string& name) override;
  bool IsVanished() const override { return m_Vanished; }
  void SetForwardLean(bool on) override { m_ForwardLean = on; }
  float GetBoostFeatSkill() const override { return m_BoostFeatSkill; }
  float GetStuntSkill() const override { return m_StuntSkill; }

  // ITarskDrivenVehicle: the AI drives through the quad's own controls.
  void Accelerate(float amount, bool releaseBrake) override { RaceCarQuad::Accelerate(amount, releaseBrake); }
  void Brake(float amount, bool releaseThrottle) override { RaceCarQuad::Brake(amount, releaseThrottle); }
  using RaceCarQuad::SetHandbrake;
  void SetHandbrake(bool on) override { RaceCarQuad::SetHandbrake(on ? 1.0f : 0.0f); }
  float SteerLeft(float amount) override { return RaceCarQuad::SteerLeft(amount); }
  float SteerRight(float amount) override { return RaceCarQuad::SteerRight(amount); }
  void ReleaseLeft() override { ReleaseSteerLeft(); }
  void ReleaseRight() override { ReleaseSteerRight(); }
  void SetNitroInput(bool on) override { BoostPressed = on; }
  void StartBackFlip() override { RaceCarQuad::StartBackFlip(); }
  int GetTrickState() const override { return m_StuntState; }
  void SetPressure(float value) override { PressureInput = value; }
  float GetSpeed() const override;
  bool IsAirborne() const override { return m_bAirborne; }
  float GetNitro() const override { return RaceCar::GetNitro(); }
  using RaceCarQuad::IsNitroActive;
  bool IsNitroActive() const override { return const_cast<TarskAI*>(this)->RaceCarQuad::IsNitroActive(); }
  void SetEngineMaxRPM(float limit) override { RaceCarQuad::SetEngineMaxRPM(limit); }
  vec3 GetLinearVelocity() const override;
  vec3 GetRespawnPosition() const override { return m_LastValidGroundPos; }
  void SetPhysicsEnabled(bool enabled) override;
  bool IsShown() const override { return m_Shown; }
  void SetShown(bool shown) override;
  void RestorePhysics(int physicsType, const vec3& chassisVelocity) override;

  // ---- members, in the order the racer keeps them ----
  bool m_Vanished = false;
  int m_VanishFX = 0;
  int m_VanishFXInstance = 0;
  bool m_ForwardLean = false;
  TarskAIController* m_Controller = nullptr;
  float m_Difficulty = 1.0f;
  float m_StuntSkill = 1.0f;
  float m_BoostFeatSkill = 1.0f;
  qrv::string m_PresetName;
  int m_NameLabel = -1;
  int m_NameLabelFX = -1;
  bool m_ShowDebugInfo = false;

  bool m_Shown = true;
  int m_ControllerId = 0;
  // The "Acceleration" and "Traction" modifiers before the near-player rule.
  float m_OwnAcceleration = 1.0f;
  float m_OwnTraction = 1.0f;

 private:
  bool IsParked() const;
};
