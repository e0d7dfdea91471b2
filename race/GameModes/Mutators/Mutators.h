#pragma once
// Mutators: small rules objects that change one aspect of a race. The level
// module creates them by class name and hands them to the race mode, which
// calls their hooks at each race event in list order.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"

class GameModeKelvo;
class IRaceModeRacer;

class MutatorBase : public GameObject {
 public:
  static constexpr int kClassId = 0x28122;
  static CRTTIGameScript<MutatorBase> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void OnPreparingEnd() {}
  virtual void OnRaceStart() {}
  virtual void OnCountdownEnd() {}
  virtual void OnRaceEnd() {}
  virtual void OnRacerAdded(IRaceModeRacer* racer) { (void)racer; }
  virtual void OnRacerRemoved(IRaceModeRacer* racer) { (void)racer; }
  virtual void OnRacerFinished(IRaceModeRacer* racer, float time) { (void)racer, (void)time; }
  virtual void OnAttached() {}
  virtual void OnDetached() {}
  virtual bool AllowsResults() const { return true; }
  virtual std::string GetName() const { return "Base"; }
  virtual float Scale(float value) const { return value; }
  // A game message of the network race nobody else took; true when consumed.
  virtual bool OnNetMessage(int type) { return (void)type, false; }
  virtual void OnRestart() {}
  // A mutator the level deletes first leaves its race mode's list.
  void OnDestroy() override;

 private:
  int m_Reserved = 0;
};

// Nitro that never runs out.
class MutatorBoostMadness : public MutatorBase {
 public:
  static constexpr int kClassId = 0x28123;
  static CRTTIGameScript<MutatorBoostMadness> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  std::string GetName() const override { return "BoostMadness"; }
  float Scale(float value) const override { return value * 0.9f; }
  void OnCreate() override { RegisterFrameHandler(0x2000000); }
  void OnPostUpdate() override;
};

class MutatorFreeRace : public MutatorBase {
 public:
  static constexpr int kClassId = 0x28124;
  static CRTTIGameScript<MutatorFreeRace> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  std::string GetName() const override { return "FreeRace"; }
  bool AllowsResults() const override { return false; }
};

// No nitro at all.
class MutatorNoBoost : public MutatorBase {
 public:
  static constexpr int kClassId = 0x28125;
  static CRTTIGameScript<MutatorNoBoost> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  std::string GetName() const override { return "NoBoost"; }
  float Scale(float value) const override { return value * 1.1f; }
  void OnCreate() override { RegisterFrameHandler(0x2000000); }
  void OnPostUpdate() override;
};

// Racers pass through each other.
class MutatorNoCollisions : public MutatorBase {
 public:
  static constexpr int kClassId = 0x28126;
  static CRTTIGameScript<MutatorNoCollisions> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  std::string GetName() const override { return "NoCollisions"; }
  float Scale(float value) const override { return value * 0.9f; }
  void OnAttached() override;
  void OnRaceStart() override;
  void OnDetached() override;
  void OnRacerAdded(IRaceModeRacer* racer) override;
};

// Points over a series of races; the totals outlive the race and the level.
class MutatorEvent : public MutatorBase {
 public:
  static constexpr int kClassId = 0x28127;
  static CRTTIGameScript<MutatorEvent> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  std::string GetName() const override { return "Event"; }
  void OnCreate() override;
  void OnRaceStart() override;
  void OnRestart() override;
  void OnRaceEnd() override;
  bool OnNetMessage(int type) override;

  virtual void SetStartPoints(IRaceModeRacer* racer, float points);
  virtual void SetTotalPoints(IRaceModeRacer* racer, float points);
  virtual void ClearTotalPoints(IRaceModeRacer* racer);
  virtual void ClearAllPoints();
  virtual float GetRacePointsFor(IRaceModeRacer* racer) const;
  float GetStartPoints(IRaceModeRacer* racer);
  float GetTotalPoints(IRaceModeRacer* racer);
  // The racer's points with this race and before it, as the result screens
  // read them; 0 for a racer the event has not scored.
  static float GetEventPoints(IRaceModeRacer* racer);
  static float GetEventPointsBefore(IRaceModeRacer* racer);

  // The current level's place in the game's level list; -1 without a list.
  static int GetLevelListIndex();
  // Whether this race starts the series over: its points begin at nothing.
  static bool IsFirstRaceOfSeries(const GameModeKelvo& mode);

  float m_FirstPlacePoints = 0.0f;
  float m_PointsLostPerPlace = 0.0f;
  float m_PlaceFactor = 0.0f;
  float m_ExtraResultDelay = 0.0f;
};

// First-person camera only; the race mode and the camera do the work.
class MutatorForceFPP : public MutatorBase {
 public:
  static constexpr int kClassId = 0x28128;
  static CRTTIGameScript<MutatorForceFPP> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  std::string GetName() const override { return "ForceFPP"; }
};

namespace mutators {
// The mutator of that name a network client creates when the server lists
// it; null for names clients never create ("FreeRace" among them).
MutatorBase* CreateMutatorByName(IGSObject* creator, const std::string& name);
// The event points kept between races: names, totals and race-start points.
struct EventPoints {
  std::vector<std::wstring> names;
  std::vector<float> total;
  std::vector<float> start;
};
EventPoints& GetEventPoints();
}  // namespace mutators
