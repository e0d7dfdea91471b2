#pragma once
// Level records that tell an AI character what to play: an animation object
// names a clip (by name, or a sequence of an animation set), how many times,
// and the actions to run first; an animation set names one sequence of an
// animal's or a human's animation table. The AI tasks read them; these
// classes only carry the designer's choice and list what it will load.

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class AnimsSet : public GameObject {
 public:
  static constexpr int kClassId = 0x22365;
  static constexpr uint32_t kBaseClassFlag = 2;

  static CRTTIAbstract<AnimsSet> s_RTTI;
  static void RegisterFields() { s_RTTI.SetFlags(kBaseClassFlag); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual int GetSequence() const { return cSequence; }

  // Registered by each set with its own table of sequence numbers.
  int cSequence = 0;
};

class AnimsSetAIAnimal : public AnimsSet {
 public:
  static constexpr int kClassId = 0x22366;
  static CRTTIGameScript<AnimsSetAIAnimal> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class AnimsSetAIHuman : public AnimsSet {
 public:
  static constexpr int kClassId = 0x22367;
  static CRTTIGameScript<AnimsSetAIHuman> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class AnimObject : public GameObject, public IResourceUser {
 public:
  static constexpr int kClassId = 0x22363;
  static constexpr uint32_t kBaseClassFlag = 2;
  // The human AI's class: its clip files of `sAnimName` are what this record loads.
  static constexpr const char* kHumanAIClass = "NewAI";

  static CRTTIAbstract<AnimObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Nothing in a level without human AI characters.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  AnimsSet* cAnimFromSet = nullptr;
  qrv::string sAnimName;
  // Negative: played without end.
  int nTimes = 1;
  ActionList aActions;
};

class AnimObjectInst : public AnimObject {
 public:
  static constexpr int kClassId = 0x22364;
  static CRTTIGameScript<AnimObjectInst> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
