#pragma once
// The power-play zone: racers with enough points who stand in it are linked
// to it, and the linked racer that triggers its power play runs the zone's
// actions, opens its part of the racing line for the AI, runs the post
// actions once the actions are done and closes the path again; after a
// cooldown the zone is ready once more.

#include <vector>

#include "race/Track/Script/RaceScriptFaces.h"
#include "race/Track/Sensors/TrackSensor.h"

class Condition;
class HUDKelvoPowerPlay;
class ModelObject;
class PowerPlayArea;
class RaceCar;

namespace power_play {
// Adds a box to the hint's union. The union starts at zero corners and a zero
// component counts as unset: a zero minimum takes the added value, a maximum
// only grows.
void GrowHintBox(vec3& boxMin, vec3& boxMax, const vec3& addedMin, const vec3& addedMax);
}  // namespace power_play

class sensor_PowerPlay : public sensor_Track, public IRacePowerPlaySensor {
 public:
  static constexpr int kClassId = 0x223C9;
  static constexpr int kSaveChunkId = 1136;
  static constexpr int kRacerSlots = 12;
  static constexpr int kSoundShortcut = 0;
  static constexpr int kSoundRecharge = 1;
  static constexpr int kActivationMessage = 114;
  // The racer's vehicle plays them as it is linked to the zone.
  static constexpr const char* kShortcutSound = "Shortcut.wav";
  static constexpr const char* kShortcutCommentator = "commentator_shortcut_available.wav";
  static constexpr const char* kRechargeSound = "Recharge.wav";
  static constexpr const char* kRechargeCommentator = "commentator_recharge_available.wav";
  // The run states.
  static constexpr int kIdle = 0;
  static constexpr int kActionsRunning = 1;
  static constexpr int kPostActionsRunning = 2;
  static constexpr int kCoolingDown = 3;

  static CRTTIGameScript<sensor_PowerPlay> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  sensor_PowerPlay();

  void Check() override;
  bool IsPointInside(const vec3& point) override;
  void StopWhenSpent() override;
  // Hides the hint of a local player standing inside.
  void Disable() override;
  virtual void ShowHint();
  virtual void HideHint();
  virtual bool IsRechargeSound() const { return m_SoundOnEnter == kSoundRecharge; }
  virtual bool ConditionHolds() const;
  virtual bool IntersectsSegment(const vec3& previousLocal, const vec3& currentLocal);
  virtual void OnRacerEnter(RaceCar* vehicle);
  virtual void OnRacerLeave(RaceCar* vehicle);
  // Tells the other machines this machine's player ran the power play.
  virtual void SendActivation();
  virtual void OnActivationMessage();
  virtual void Activate(RaceCar* activator, bool remote);
  virtual void InvokePostActions();
  virtual int GetPointCost() const { return m_PointCost; }
  void OnRacerFinishedPowerPlay(IGSObject* racer) override;

  void OnCreate() override;
  void OnPostCreate() override;
  void OnPostUpdate() override;
  void OnMessage() override;
  // sensor_Track's chunks, then chunk 1136. A run under way is not resumed:
  // a load leaves the zone idle and enabled.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  int GetRunState() const { return m_RunState; }
  float GetActionsLength() const { return m_ActionsLength; }
  float GetPostActionsLength() const { return m_PostActionsLength; }
  const std::vector<int>& GetMovieModelIds() const { return m_MovieModels; }
  int GetRunCount() const { return m_RunCount; }
  bool IsSlotInside(int slot) const { return slot >= 0 && slot < kRacerSlots && m_Slots[slot].inside; }

  float fMaxObjectVelocity = 4000.0f;
  Condition* m_Condition = nullptr;
  int m_PointCost = 0;
  float m_CooldownTime = 1.0f;
  float m_PostActionsDelay = 1.0f;
  ActionList m_PowerPlayActions;
  ActionList m_PowerPlayPostActions;
  ActionList m_OnEnterActions;
  ActionList m_OnLeaveActions;
  int m_RunCountLimit = -1;
  PowerPlayArea* m_PowerPlayArea = nullptr;
  ModelObject* m_InfoMarker = nullptr;
  bool m_UpdateInfoPosition = false;
  int m_SoundOnEnter = kSoundShortcut;

 private:
  struct RacerSlot {
    bool inside = false;
    bool sampled = false;
    vec3 previousLocal;
    vec3 previousWorld;
  };
  // The racers tested: the local player's alone in a network game.
  int TestedRacerCount() const;
  RaceCar* TestedRacer(int slot) const;
  void SetPathClosed(bool closed);
  // The server's own test of where the sender's racer stands.
  bool IsOwnersRacerInside(int ownerId) const;
  void RestartChecks();
  HUDKelvoPowerPlay* HintElement() const;
  // False when either corner of the hint's box is zero.
  bool HintBox(vec3& boxMin, vec3& boxMax) const;
  // The longest movie the list's movie actions play (0 without one); the
  // models those movies animate go to `models` when given.
  float MeasureMovies(const ActionList& actions, std::vector<int>* models) const;

  vec3 m_BoxCentre{0.0f, 0.0f, 0.0f};
  vec3 m_BoxHalfExtents{50.0f, 50.0f, 50.0f};
  RacerSlot m_Slots[kRacerSlots];
  int m_RunState = kIdle;
  float m_ActivationTime = -1000000.0f;
  int m_RunCount = 0;
  RaceCar* m_Activator = nullptr;
  bool m_Activating = false;
  bool m_HintShown = false;
  float m_ActionsLength = 1.0f;
  float m_PostActionsLength = 1.0f;
  float m_CurrentPostDelay = 1.0f;
  // By id: a model the level deletes is simply not found any more.
  std::vector<int> m_MovieModels;
};
