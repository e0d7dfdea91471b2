#pragma once
// A tree standing on a joint at its foot that a push, a gust or a blast can
// bring down: it creaks once as it starts to lean, crashes through the air
// while it falls and hits the ground with a thud, lying where it fell. Its
// joint comes with how the level places it; without one the tree is only a
// heavy trunk that sounds while it moves fast.

#include <cstdint>
#include <string>

#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"

class DynamicTree : public BrimelASP {
 public:
  static constexpr int kClassId = 0x22121;
  static constexpr uint32_t kTreeControlFlags = 0x501BB029;
  // Not the water type the engine gives rivers: a trunk is solid to shots.
  static constexpr int kTraceCollType = 3;
  static constexpr uint32_t kTreeCollisionCategory = 0x800;
  static constexpr float kBreakingAngle = 20.0f;
  static constexpr float kLandedAngle = 80.0f;
  static constexpr float kFallingSpeed = 100.0f;
  static constexpr float kFallingSoundGap = 1.0f;
  static constexpr const char* kBreakingSound = "tree_breaking.wav";
  static constexpr const char* kGroundHitSound = "tree_ground_hit.wav";
  static constexpr const char* kFallingFolder = "Data/Sounds/Trees";
  static constexpr const char* kFallingBase = "tree_falling_";

  static CRTTIGameScript<DynamicTree> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  DynamicTree();

  virtual bool IsBreakingSoundPlaying() const;
  virtual void PlayBreakingSound();
  virtual void PlayGroundHitSound();
  virtual void PlayFallingSound();
  virtual void StopFallingSound();
  virtual bool IsFallingSoundPlaying() const;

  void OnCreate() override;
  void OnODEPostUpdate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  bool HasCreaked() const { return m_BreakingPlayed; }
  bool HasLanded() const { return m_Landed; }
  int GetCreaks() const { return m_Creaks; }
  int GetFallingSounds() const { return m_FallingSounds; }
  int GetGroundHits() const { return m_GroundHits; }
  // How far the trunk leans from upright, degrees.
  float GetTilt() const;

 private:
  float PhysicsTime() const;

  float m_BreakingDistance = 2000.0f;
  float m_BreakingVolume = 0.7f;
  float m_GroundHitDistance = 7000.0f;
  float m_GroundHitVolume = 1.0f;
  float m_FallingDistance = 2000.0f;
  float m_FallingVolume = 0.7f;
  bool m_BreakingPlayed = false;
  float m_NextFallingSoundTime = -1.0f;
  SoundFileSetRef m_FallingSet;
  int m_BreakingSound = 0;
  int m_FallingSound = 0;
  // What the dump and the tests read of the tree's life.
  bool m_Landed = false;
  int m_Creaks = 0;
  int m_FallingSounds = 0;
  int m_GroundHits = 0;
};
