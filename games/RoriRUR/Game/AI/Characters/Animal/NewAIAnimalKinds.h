#pragma once
// The placeable animals: a wolf that growls once as the player comes near
// and bites, an elephant that hits hard and shrugs off hits quickly, and a
// hare that does no harm and can be picked up once it is dead. Each brings
// its mesh, physics scripts, sounds, numbers and animation set.

#include "games/RoriRUR/Game/AI/Characters/Animal/NewAIAnimal.h"

class NewAIWolfBeast : public NewAIAnimal {
 public:
  static constexpr int kClassId = 0x22399;
  static CRTTIGameScript<NewAIWolfBeast> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NewAIWolfBeast();
  void OnCreate() override;
  void CreateAnimations() override;
  void InitAI(bool full) override;
  void CreatePhysics() override;
  void SetRagdollPhysics() override;
  void UpdateAllTrackings() override;
  void OnAnimEvent(const char* animation, const char* event) override;
  // Chunk 1081 of the wolf around the animal's: the growl still pending.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  float GetGrowlDistance() const { return m_GrowlDistance; }
  void SetGrowlDistance(float distance) { m_GrowlDistance = distance; }
  // The variant the growl played; empty before it.
  std::string GetGrowledSound() const { return m_GrowledSound.c_str(); }

  qrv::string m_GrowlSound{"Data/Sounds/Animals/Wolf/wolf_growl_run_XX.wav"};
  float m_GrowlSoundParam = 500.0f;
  float fMinGrowlDistance = 1000.0f;
  float fMaxGrowlDistance = 2000.0f;

 private:
  float m_GrowlDistance = -1.0f;
  qrv::string m_GrowledSound;
};

class NewAIElephant : public NewAIAnimal {
 public:
  static constexpr int kClassId = 0x2222C;
  static CRTTIGameScript<NewAIElephant> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NewAIElephant();
  void OnCreate() override;
  void CreateAnimations() override;
  void SetRagdollPhysics() override;
  void OnAnimEvent(const char* animation, const char* event) override;
};

class NewAIHare : public NewAIAnimal {
 public:
  static constexpr int kClassId = 0x2239A;
  static CRTTIGameScript<NewAIHare> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NewAIHare();
  void CreateAnimations() override;
  void InitAI(bool full) override;
  void OnAnimEvent(const char* animation, const char* event) override;
  void OnFrame() override;
  void Die() override;
  // A dead hare is picked up with the hare icon; a living one is not.
  bool IsUsableBy(IUsingActor* user) override { return (void)user, m_Usable; }
  bool IsUsable() const { return m_Usable; }
  // A dead hare that is picked up leaves the field like any hidden object:
  // its body no longer has the AI a living one hides with.
  void Disappear(IGSObject* reference) override;
  void Load(ISaveFile* file) override;

 private:
  bool m_Usable = false;
};
