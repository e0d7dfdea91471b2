#pragma once
// The race's boost-feat manager: the feat definitions, every vehicle's timed
// and zone tracking, the penalty for repeating one stunt, the local player's
// combo of air feats held back until the rider lands, and the listeners told
// of every award. The race mode creates it by class, drives its clock at
// 15 Hz and registers each racer; racers, sensors and level actions award
// feats through it.

#include <map>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/Track/Script/TrackRaceFaces.h"

class RaceCar;
class RaceCarQuad;

struct QueuedBoostFeat {
  bool closed = false;
  RaceCar* car = nullptr;
  BoostFeatDefinition definition;
  float boost = 0.0f;
  int experience = 0;
};

class BoostFeatManager : public GameObject,
                         public IBoostFeatManagerCalls,
                         public IRaceBoostFeatManager,
                         public ITrackBoostFeatManager {
 public:
  static constexpr int kClassId = 0x2814E;
  static constexpr float kUpdateStep = 0.06666667f;
  static constexpr const char* kScriptPath = "BoostFeats.scr";
  static CRTTIGameScript<BoostFeatManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnDestroy() override;
  void AddListener(IBoostFeatListener* listener);
  void RemoveListener(IBoostFeatListener* listener);
  void RegisterClient(IGSObject* client);
  void UnregisterClient(IGSObject* client);
  // Speeds in km/h; 0 leaves the feat's own.
  void EnterZone(IGSObject* client, int feat, float overrideMinSpeed, float overrideMaxSpeed);
  void LeaveZone(IGSObject* client, int feat);
  bool IsInZone(IGSObject* client, int feat) const;
  void SetConditionMet(IGSObject* client, int feat);
  // A negative boost: the definition's.
  void AwardBoostFeat(IGSObject* client, int feat, float boost);
  // The listeners hear the feat with its defined values, nothing else moves.
  void AnnounceBoostFeat(IGSObject* client, int feat);
  void Update(float timeStep);
  float GetMinSpeed(int feat) const;
  float GetMaxSpeed(int feat) const;
  float GetTime(int feat) const;
  // -1 for a feat without a definition; a disabled feat keeps its value.
  float GetBoost(int feat) const;
  float GetProgress(int feat, IGSObject* client) const;
  void RestartCooldown(int feat);
  void Reset();
  void PrepareRepeatTracking();
  void FlushCombo();

  // ---- the racer's calls ----
  void TouchFeat(IGSObject* client, int feat) override { SetConditionMet(client, feat); }
  void RestartRepeatTimer(int feat) override { RestartCooldown(feat); }
  void InvokeFeat(IGSObject* client, int feat, float boost) override { AwardBoostFeat(client, feat, boost); }
  float GetFeatTime(int feat) const override { return GetTime(feat); }
  float GetFeatMinSpeed(int feat) const override { return GetMinSpeed(feat); }
  float GetFeatMaxSpeed(int feat) const override { return GetMaxSpeed(feat); }
  bool IsComboQueueEmpty() const override { return m_ComboQueue.empty(); }
  bool IsComboEvaluated() const override { return m_ComboEvaluated; }
  void SetComboEvaluated(bool evaluated) override { m_ComboEvaluated = evaluated; }
  void CloseCombo() override;
  void DiscardCombo() override;

  // ---- the race mode's calls ----
  void RegisterListener(IBoostFeatListener* listener) override { AddListener(listener); }
  void UnregisterListener(IBoostFeatListener* listener) override { RemoveListener(listener); }
  void AddRacer(IRaceModeRacer* racer) override;
  void RemoveRacer(IRaceModeRacer* racer) override;
  void Tick() override { Update(kUpdateStep); }
  void ResetFeats() override { Reset(); }
  void StartFeats() override { PrepareRepeatTracking(); }
  // The award counts are kept for the race's end; nothing reads them yet.
  void StopFeats() override {}
  void ComboEnded() override { FlushCombo(); }
  void PerformFeat(IRaceModeRacer* racer, int feat) override;
  std::string GetFeatSoundName(int feat) const override { return GetBoostFeatSoundName(feat); }
  std::string GetFeatCommentatorName(int feat) const override { return GetBoostFeatSoundName(feat); }
  // A feat is worth its experience in the stunt challenge's points.
  float GetFeatPoints(int feat) const override;

  int GetAwardCount(int feat) const;
  const std::vector<QueuedBoostFeat>& GetComboQueue() const { return m_ComboQueue; }
  const std::vector<int>& GetAirRepeatHistory() const { return m_AirRepeats; }
  bool IsAirRepeatTracking() const { return m_AirRepeatTracking; }

 private:
  struct Client {
    IGSObject* object = nullptr;
    int objectId = 0;
    IBoostFeatClient* client = nullptr;
    RaceCar* car = nullptr;
    const RaceCarQuad* quad = nullptr;
    std::vector<BoostFeatState> states;
  };

  void LoadDefinitions();
  std::vector<BoostFeatState> FreshStates();
  Client* FindClient(const IGSObject* client);
  const Client* FindClient(const IGSObject* client) const;
  static BoostFeatState* FindState(Client* client, int feat);
  static const BoostFeatState* FindLiveState(const Client* client, int feat);
  const BoostFeatDefinition* FindDefinition(int feat) const;
  BoostFeatDefinition* FindDefinition(int feat);
  void UpdateState(Client& client, BoostFeatState& state, float timeStep);
  void DropLostClients();
  bool IsLocalPlayerCar(RaceCar* car) const;
  float RepeatFactor(const BoostFeatDefinition& definition, bool local) const;
  void RememberRepeats(std::vector<int>& history, const std::vector<int>& newestFirst) const;
  void TellPerformed(RaceCar* car, int feat, int experience, bool penalised, bool deferred);
  void TellAwarded(RaceCar* car, int feat, float boost, int experience);
  static IGSObject* ClientOf(IRaceModeRacer* racer);

  std::map<int, int> m_AwardCounts;
  // In registration order, so updates run the same way every run.
  std::vector<Client> m_Clients;
  std::vector<BoostFeatDefinition> m_Definitions;
  float m_LastUpdateTime = -1.0f;
  bool m_DefinitionsLoaded = false;
  std::vector<IBoostFeatListener*> m_Listeners;
  std::vector<QueuedBoostFeat> m_ComboQueue;
  std::vector<float> m_RepeatPenalties;
  bool m_GroundRepeatTracking = false;
  bool m_AirRepeatTracking = false;
  bool m_ComboEvaluated = false;
  std::vector<int> m_AirRepeats;
  std::vector<int> m_GroundRepeats;
};
