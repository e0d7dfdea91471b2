#pragma once
// The duel in progress, as the single-player module keeps it: the duel
// action that started it, the player it is fought against, the difficulty
// the duel's script gave, and how far it has come. The record places the
// combatants and tells the gunmen's brains whom to fight; the module drives
// the steps from its own frame and timers and hears of each one back.

#include <vector>

#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "scripting/LevelScript/Dialogs/DuelActions.h"

class ISaveFile;
class NewAI;

// What the module hears from the record.
class IDuelProgressListener {
 public:
  virtual ~IDuelProgressListener() = default;
  virtual void OnDuelProgressStarted() = 0;
  virtual void OnDuelProgressStopped() = 0;
  virtual void OnDuelProgressPlaced() = 0;
  virtual void OnDuelProgressDrawn() = 0;
  virtual void OnDuelProgressRunning() = 0;
  // While the combatants stand placed, the fade that brings the duel in.
  virtual void RunDuelFadeIn() = 0;
};

class DuelProgress {
 public:
  enum State { kStarted = 0, kPlaced = 1, kDrawn = 2, kRunning = 3, kNone = 4 };
  static constexpr int kStateTimes = 5;

  void Init(IDuelProgressListener* module);
  bool Start(IGSObject* duelist, act_Duel* duel);
  int Place();
  void Draw();
  void Run();
  void Stop();
  void Update();
  void Save(ISaveFile* file) const;
  void Load(ISaveFile* file);

  int GetState() const { return m_State; }
  act_Duel* GetDuel() const { return m_Duel.Get(); }
  IGSObject* GetDuelist() const { return m_Duelist.Get(); }
  const SDuelParams& GetParams() const { return m_Params; }
  float GetStateTime(int step) const { return step >= 0 && step < kStateTimes ? m_StateTimes[step] : 0.0f; }
  // The gunmen of the duel that still stand.
  int CountStandingEnemies() const;
  static const char* StateName(int state);

 private:
  // Each enemy of the running duel that is an AI body and still lives, with
  // its place in the duel's list.
  template <class Visit>
  void ForEachEnemy(Visit&& visit) const;
  // Taken from the duel while its enemies live: a gunman deleted during the
  // duel drops out rather than being read after.
  void RememberEnemies();

  LiveObjectRef<act_Duel> m_Duel;
  LiveObjectRef<IGSObject> m_Duelist;
  std::vector<LiveObjectRef<NewAI>> m_Enemies;
  IDuelProgressListener* m_Module = nullptr;
  float m_StateTimes[kStateTimes] = {};
  SDuelParams m_Params;
  int m_State = kNone;
};
