#pragma once
// The animation set of human AI bodies. A fixed list of animations is looked
// up by name once per mesh (the process-wide cache of the base); every time
// the body's motion state changes, the animations that have variants are
// resolved again by packed id for the new alarm level, weapon, movement mode
// and boxing or torch variant, so that one abstract animation always plays
// the form that fits the body's state.

#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"

class ISGChunk;

class AIAnimationsHuman : public AIAnimations {
 public:
  static constexpr int kClassId = 0x22111;
  static constexpr int kByNameCount = 92;

  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AIAnimationsHuman() = default;

  // The base's binding ends here: the by-name ids, the eyelids' block and the
  // mesh's packed-id table. True when the mesh's id table step ran.
  virtual bool LoadAnimations(const char* meshName);
  virtual void PrepareAnimations(const AIMotionState& motion);
  virtual qrv::string GetAnimationName(int value) const { return GetHumanAIAnimName(value); }
  virtual int GetAnimationCount() const { return kHumanAIAnimationCount; }
  // Which weapon families the model has animations for.
  virtual void CheckWeaponVariants();

  void BuildAnimTable(const char* meshName) override { m_PropertiesApplied = LoadAnimations(meshName); }
  void SelectMotionAnimation(const AIMotionState& motion) override { PrepareAnimations(motion); }
  qrv::string GetAnimName(int number) const override { return GetAnimationName(number); }
  int GetAnimCount() const override { return GetAnimationCount(); }

  bool HasNoWeaponFamily() const { return m_HasNoWeapon; }
  bool HasPistolFamily() const { return m_HasPistol; }
  bool HasRifleFamily() const { return m_HasRifle; }
  bool HasTwoPistolsFamily() const { return m_HasTwoPistols; }
  bool HasBowFamily() const { return m_HasBow; }
  bool HasGatlingFamily() const { return m_HasGatling; }
  bool WasPropertiesStepRun() const { return m_PropertiesApplied; }
  // The weapon field the last PrepareAnimations resolved with.
  int GetPreparedWeaponType() const { return m_PreparedWeaponType; }
  int GetUpperElement() const { return m_CurrentElementId; }
  int GetSecondElement() const { return m_SecondElementId; }
  int GetThirdElement() const { return m_ThirdElementId; }
  // The table as last prepared, in a save: a loaded body resolves its clips
  // as the saved one did until its motion next asks for them again. A read
  // of another mesh's table is passed over, `taken` false; false for a
  // damaged record.
  void WritePrepared(ISGChunk& out) const;
  bool ReadPrepared(ISGChunk& in, bool& taken);
  // Counts the model lookups by name, for the cache's one-lookup-per-mesh rule.
  static int GetNameLookupCount();

 private:
  int LookUpByName(int element, const char* name);
  bool FamilyPresent(int weaponType) const;
  int ChooseWeaponType() const;

  bool m_HasNoWeapon = false;
  bool m_HasPistol = false;
  bool m_HasRifle = false;
  bool m_HasTwoPistols = false;
  bool m_HasBow = false;
  bool m_HasGatling = false;
  bool m_PropertiesApplied = false;
  int m_PreparedWeaponType = 0;
};

// A random member of the value's variant group, or the value itself.
int GetRandomAnimVariant(int value);
