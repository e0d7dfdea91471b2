#pragma once
// Test doubles for the race timer and the experience badges the stunt and
// bomb races reach by class name: each records what it was asked, and logs
// it to the race's event log.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/HUD/HUDManager.h"

namespace kelvo_test {

class TestToggledWidget : public GameObject, public IRaceToggledWidget {
 public:
  static CRTTIGameScript<TestToggledWidget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsShown() const override { return shown; }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  bool shown = false;
};

class TestExperienceBadges : public GameObject, public IRaceExperienceBadges {
 public:
  static CRTTIGameScript<TestExperienceBadges> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnPlayerBombed() override;
  void OnBadgeFeat(int feat, float score) override { feats.emplace_back(feat, score); }
  void OnBadgeSensor(IGSObject* sensor) override { sensors.push_back(sensor); }
  void OnBadgeEvent(int kind) override { events.push_back(kind); }
  void OnBadgeRacerEvent(int event) override { racerEvents.push_back(event); }
  void OnBadgesRaceStart() override { ++raceStarts; }
  void UpdateBadges(float seconds) override {
    ++updates;
    updatedTime += seconds;
  }
  int raceStarts = 0;
  int updates = 0;
  float updatedTime = 0.0f;
  int bombed = 0;
  std::vector<std::pair<int, float>> feats;
  std::vector<IGSObject*> sensors;
  std::vector<int> events;
  std::vector<int> racerEvents;
};

}  // namespace kelvo_test
