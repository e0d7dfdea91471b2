#pragma once
// A tree that something came near or hit: the nature hides the level's
// static instance and puts one of these in its place. It sways as mesh-part
// cloth, sheds leaves when its crown is hit, breaks and falls when its
// health runs out, and asks to become a static instance again once it has
// stood still long enough.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "scripting/LevelScript/Instants/PhysicsInstants.h"

class Nature;

class PhysicsTree : public Actor, public IPhysicsTreeImpulse, public IPhysicsTreeSolidity {
 public:
  static constexpr int kClassId = 0x2258C;
  static constexpr int kSaveChunkId = 1271;
  static constexpr int kPhysicsCloth = 0;
  static constexpr int kPhysicsBroken = 9;
  static constexpr uint32_t kTreeControlFlags = 0x1B8004;
  static constexpr float kCheckPeriod = 0.5f;
  static constexpr float kNoisePeriod = 0.2f;
  static constexpr float kLeafSoundGap = 0.2f;
  static constexpr float kFallPushTime = 2.0f;
  static constexpr float kFallPushForce = 1100.0f;
  static constexpr float kFallPushHeight = 400.0f;
  static constexpr float kTiltedDot = 0.8f;
  static constexpr float kRestingSpeed = 100.0f;
  static constexpr const char* kBreakingSound = "tree_breaking_XX.wav";
  static constexpr const char* kFallingSound = "tree_falling_XX.wav";

  // Developer keys (scan codes).
  enum EKey { kKeyT = 20, kKeyY = 21, kKeyG = 34, kKeyH = 35, kKeyV = 47, kKeyB = 48, kKeyShift = 42, kKeyRShift = 54 };

  static CRTTIGameScript<PhysicsTree> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  PhysicsTree();

  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void OnODEPreStep(float step) override;
  bool OnInputKey(int key, bool pressed) override;
  void SetupMeshPartClothes(bool recreate, bool enable) override;
  void Die() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  virtual void LoadLeafEffects();
  virtual void UnloadLeafEffects();
  // Script method "CheckIfPhysicsTreeCanBeDestroyed", every half second.
  virtual void CheckIfPhysicsTreeCanBeDestroyed();
  virtual void EnableCloth(bool recreate);
  virtual void DisableCloth();
  virtual void BreakToPhysics(bool now);
  virtual void SetStatic();
  virtual void ToggleClothAndPhysics();

  // Script method "CallMakeNoise": what the AI hears of a falling tree.
  void CallMakeNoise();
  void SetSimpleObject(int instance);
  bool IsLeafElement(int element) const;
  void HitTree(const vec3& position, float strength);
  void ApplyClothForce(const vec3& force);
  void FallDown();
  void RestorePlacement(const std::vector<int>& ids, const std::vector<uint8_t>& states);
  void SetupTraceCollision();
  void PlayHitLeafSound();
  static void ListTreeSoundFiles(std::vector<std::string>& list);
  // The process-wide gap between leaf sounds starts over (a loaded game).
  static void ResetLeafSoundTime();

  // The gust's view of the tree.
  bool IsSimulationStarted() const override { return m_SimulationStarted; }
  void StartSimulation(bool on) override;
  bool HasActiveClothPart() const override { return CountActiveClothes() > 0; }
  void SetClothForce(const vec3& force) override { ApplyClothForce(force); }
  // The blocking test's view: the control flags carry the solid bit.
  uint32_t GetTreeFlags() const override { return GetFlags(); }
  bool IsSolidElement(int element) const override;

  // What the nature copies from its physics-tree record.
  void SetSolidBones(const std::vector<std::string>& names) { m_SolidBoneNames = names; }
  void SetLeavesEffectNames(const std::string& small, const std::string& big);
  void SetRestTime(float seconds) { m_RestTime = seconds; }
  float GetRestTime() const { return m_RestTime; }
  float GetRestDelay() const { return m_RestDelay; }
  int GetSourceId() const { return m_SourceId; }
  int GetInitialSourceId() const { return m_InitialSourceId; }
  bool IsClothActive() const { return m_ClothActive; }
  bool IsTilted() const;
  bool HasAllLeafEffects() const;
  float GetFallStartTime() const { return m_FallStartTime; }
  // Whether the nature counts the tree among those alive: a tree past the
  // cap never was, a broken one no longer is. Keeps the count true when a
  // broken tree is deleted later.
  bool IsCounted() const { return m_Counted; }
  void SetCounted(bool counted) { m_Counted = counted; }
  const vec3& GetFallPushDirection() const { return m_FallPushDirection; }

  qrv::string m_sODELeavesPhysicsScript;
  qrv::string m_sHitLeafSoundName{"leafs_XX.wav"};

 private:
  Nature* GetNatureObject() const;
  void StartLeafEffect(int emitter, int particle, const vec3& position, const vec3& direction) const;
  double PhysicsTime() const;
  void ChangeSourceIdAfterLoad();

  int m_SmallEmitter = 0, m_SmallParticle = 0;
  int m_BigEmitter = 0, m_BigParticle = 0;
  int m_SimpleObjectTag = 0;
  float m_FallStartTime = -1.0f;
  vec3 m_LastHitDirection;
  vec3 m_FallPushDirection;
  bool m_ClothActive = false;
  std::string m_SmallLeavesName = "PalmLeafsSmall";
  std::string m_BigLeavesName = "PalmLeafsBig";
  std::vector<uint8_t> m_ElementStates;
  std::vector<int> m_ElementIds;
  vec3 m_InitialUp{0.0f, 1.0f, 0.0f};
  vec3 m_InitialForward{0.0f, 0.0f, 1.0f};
  vec3 m_InitialPosition;
  std::vector<std::string> m_SolidBoneNames;
  std::vector<int> m_SolidBoneIds;
  bool m_Returnable = true;
  float m_RestTime = 0.0f;
  int m_SourceId = -1;
  int m_InitialSourceId = -1;
  vec3 m_ReferenceUp;
  vec3 m_ReferenceSide;
  float m_RestDelay = 0.5f;
  bool m_HadClothAtSave = false;
  bool m_SimulationStarted = false;
  bool m_Counted = false;
};

extern const CRTTIVoidMethod g_PhysicsTreeCheckMethod;
extern const CRTTIVoidMethod g_PhysicsTreeNoiseMethod;
