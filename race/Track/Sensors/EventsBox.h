#pragma once
// A box on the race's box sensor that hears what happens inside it: the
// tracked pawn's attacks and leanings while it is in, and the noises of a
// chosen kind of maker made there, each running its own action list. The
// level module finds the boxes when the level starts and hands them the
// reports.

#include <string>

#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "race/Track/Sensors/TrackSensorBox.h"

// Which noise makers an events box listens to.
enum class ENoiseEvents : int { _PLAYER = 1, _ENEMY = 2, _NEUTRAL = 3, _FRIEND = 4, _ANY = 5 };

class sensor_EventsBox : public sensor_TrackBox, public IModuleEventBox {
 public:
  static constexpr int kClassId = 0x223C0;
  static constexpr int kEventsSaveChunkId = 1132;

  static CRTTIGameScript<sensor_EventsBox> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  bool IsTrackedInside(IGSObject* candidate) const override;
  void OnAttack() override;
  void OnLeaning() override;
  void OnNoise(IGSObject* maker, const vec3& position, float value) override;
  bool IsNoiseInside(const vec3& position) override { return IsPointInside(position); }

  void FireEnterNoObject() override;
  void FireLeaveNoObject() override;
  // The race's box reports the player's crossings with the vehicle: they
  // move the inside flag just the same.
  void FireEnter(GameObject* object) override;
  void FireLeave(GameObject* object) override;
  // The box keeps looking even without enter or leave actions: its own
  // lists need the inside flag.
  void StopWhenSpent() override {}

  // The box's chunks, then chunk 1132 with the events' inside flag.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  bool IsEventsInside() const { return m_EventsInside; }

  ActionList aOnAttack;
  ActionList aOnLeaning;
  ActionList aOnNoise;
  ENoiseEvents cNoiseSource = ENoiseEvents::_PLAYER;

 private:
  IGSObject* TrackedObject() const;

  bool m_EventsInside = false;
};
