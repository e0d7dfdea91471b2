#pragma once
// Small placed fixtures: ramps and ladders that are collision only, a cloth
// that flaps on its cloth physics and can be carried, an actor that may stay
// unseen, and the interface of objects whose looped animation counts cycles.

#include <string>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

// Level scripts wait on the cycles of a looped animation through it.
class ILoopedAnimObject {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ILoopedAnimObject() = default;
  virtual int GetAnimCycles() const = 0;
};

// A collision shape riders climb on; drawn or not as the level says.
class Ramp : public ModelObject {
 public:
  static constexpr int kClassId = 0x2004A;
  static CRTTIGameScript<Ramp> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;
  void DescribeState(std::string& out) override;

  bool bVisible = true;
};

class Ladder : public ModelObject {
 public:
  static constexpr int kClassId = 0x20049;
  static CRTTIGameScript<Ladder> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;
  void DescribeState(std::string& out) override;

  bool bDisableRendering = false;
};

// A cloth on the engine's cloth physics (type 5), asleep until the level
// enables it at start or something wakes it.
class Cloth : public Actor {
 public:
  static constexpr int kClassId = 0x20047;
  static constexpr int kSaveChunkId = 146;
  static constexpr int kPhysicsTypeCloth = 5;
  static constexpr int kUseTypeCarry = 6;
  static CRTTIGameScript<Cloth> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetupClothPhysics();
  bool CanBeCarriedBy(IGSObject* carrier) const override;
  int GetUseType(IUsingActor* player) override { return (void)player, 1; }
  int GetUseTypeFor(IUsingActor* player) const { return (void)player, kUseTypeCarry; }

  void OnCreate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;
  bool IsClothPhysicsEnabled() const { return m_PhysicsEnabled; }

  bool m_bEnableOnStart = false;
  bool m_bWakeUpEnabled = true;
  qrv::string m_sPhysicsScript;
  bool m_bCanBeCarried = false;

 private:
  void SetClothPhysics(bool enabled);
  bool m_PhysicsEnabled = false;
};

class NonVisibleActor : public Actor {
 public:
  static constexpr int kClassId = 0x2009B;
  static CRTTIGameScript<NonVisibleActor> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;

  bool m_Visible = false;
};
