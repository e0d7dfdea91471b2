#pragma once
// Cartridge shells a firearm throws out as it fires. A level that shows them
// places one `VisualAmmoManager`, which makes its whole pool while the level
// loads and keeps it hidden: firing takes a free shell of its kind, puts it
// where the breech is and ejects it; the shell retires itself a while later
// and waits, hidden and off the module, for the next shot. Nothing is made
// or deleted while weapons fire.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class VisualAmmo : public ModelObject {
 public:
  static constexpr int kClassId = 0x22493;
  static constexpr int kSaveChunkId = 1311;
  static constexpr float kRetireAfter = 15.0f;
  // Kinds from this one on fall with a body of their own.
  static constexpr int kFirstPhysicalKind = 16;

  static CRTTIGameScript<VisualAmmo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  VisualAmmo();

  // Remembers where and when the shell stood before moving it there.
  virtual void SetTransformTracked(const mtx43& transform);
  virtual void SetPreviousState(const mtx43& transform, float time);

  // Script method "DisablePhysics": hidden, off its module and free again.
  void Retire();
  // Script method "DisableRendering".
  void DisableRendering();
  // Hands the shell its body and the motion it had, with a random spin.
  void Eject();
  // Into play: on its module, shown, with its body when its kind has one.
  void PutInPlay();

  static std::string GetShellMeshName(int kind);
  static std::string GetShellPhysicsScript(int kind);

  void OnCreate() override;
  void OnFrame() override {}
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  bool IsActive() const { return active; }
  bool IsPhysicsEnabled() const { return physicsEnabled; }

  int kind = -1;
  bool active = false;
  bool physicsEnabled = false;
  vec3 previousPosition;
  float previousTime = 0.0f;
  float currentTime = 0.0f;
  bool autoRetire = true;
  int slots[3] = {-1, -1, -1};
};

class VisualAmmoManager : public GameObject {
 public:
  static constexpr int kClassId = 0x22494;
  static constexpr int kSaveChunkId = 1312;
  static constexpr int kPlainPerKind = 6;
  static constexpr int kPhysicalPerKind = 12;
  static constexpr int kCartridgeKinds = 3;

  static CRTTIGameScript<VisualAmmoManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // A shell of the kind not in play, put into play; null when all are out.
  VisualAmmo* TakeShell(int kind);
  int CountActive() const;
  VisualAmmo* GetShell(int index) const { return index >= 0 && index < kShells ? shells[index] : nullptr; }
  static constexpr int kShells = kCartridgeKinds * (kPlainPerKind + kPhysicalPerKind);

 private:
  // Per cartridge kind k: its 6 plain shells, then the 12 of kind k + 16,
  // the order the pool is made, saved and searched in.
  VisualAmmo* shells[kShells] = {};
  // Each shell's id as it was made (or loaded): a pointer is only trusted
  // while the object manager still holds it under that id.
  int shellIds[kShells] = {};
};

// The level's shell pool, found by class; null when the level places none.
VisualAmmoManager* LevelVisualAmmoManager(IGSObject* anyObjectOfTheLevel);
