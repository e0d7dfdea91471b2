#pragma once
// The animation sets of animal bodies. Animal AI asks for one of sixteen
// animal animations; each species' set says which clip of its mesh stands
// behind each, and species without a clip of their own for a number play
// their standing clip there.

#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"

enum class EAIAnimationsAnimal : int {
  A_IDLE = 0,
  A_IDLE_ALT = 1,
  A_IDLE_LOOK = 2,
  A_WALK = 3,
  A_WALK_RIGHT = 4,
  A_WALK_LEFT = 5,
  A_AGGRESION_IDLE = 6,
  A_AGGRESION_IDLE_ALT = 7,
  A_AGGRESION_WALK = 8,
  A_AGGRESION_WALK_RIGHT = 9,
  A_AGGRESION_WALK_LEFT = 10,
  A_AGGRESION_RUN = 11,
  A_AGGRESION_ATTACK = 12,
  A_AGGRESION_ATTACK_ALT = 13,
  A_HIT = 14,
  A_DEATH = 15,
};

inline constexpr int kAnimalAnimationCount = 16;

// The short name of an animal animation; "<Unknown value>" outside 0..15.
qrv::string GetAnimalAnimationName(int index);

class AIAnimationsAnimal : public AIAnimations {
 public:
  static constexpr int kClassId = 0x2210F;
  static CRTTINative<AIAnimationsAnimal> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // A species fills the table for its mesh; the plain animal set has no clips.
  virtual void LoadAnimations(const char* meshName) { (void)meshName; }
  // Animal clips do not change with the motion state.
  virtual void PrepareAnimations(const AIMotionState& motion) { (void)motion; }
  virtual qrv::string GetAnimationName(int index) const { return GetAnimalAnimationName(index); }
  virtual int GetAnimationCount() const { return kAnimalAnimationCount; }

  void BuildAnimTable(const char* meshName) override { LoadAnimations(meshName); }
  void SelectMotionAnimation(const AIMotionState& motion) override { PrepareAnimations(motion); }
  qrv::string GetAnimName(int number) const override { return GetAnimationName(number); }
  int GetAnimCount() const override { return GetAnimationCount(); }

  // How many times a species looked its clips up on a model, for the
  // cache's once-per-mesh rule.
  static int GetClipLookupCount();

 protected:
  // The cached table of the mesh, or the species' clip names looked up on
  // the model once and cached under the mesh's name.
  void LoadSpeciesClips(const char* meshName, const char* const (&clips)[kAnimalAnimationCount]);
};

class AIAnimationsHare : public AIAnimationsAnimal {
 public:
  static constexpr int kClassId = 0x22110;
  static CRTTINative<AIAnimationsHare> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void LoadAnimations(const char* meshName) override;
};

class AIAnimationsWolfBeast : public AIAnimationsAnimal {
 public:
  static constexpr int kClassId = 0x22112;
  static CRTTINative<AIAnimationsWolfBeast> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void LoadAnimations(const char* meshName) override;
};

class AIAnimationsElephant : public AIAnimationsAnimal {
 public:
  static constexpr int kClassId = 0x221DC;
  static CRTTINative<AIAnimationsElephant> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void LoadAnimations(const char* meshName) override;
};
