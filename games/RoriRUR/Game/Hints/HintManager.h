#pragma once
// Every hint of a single-player level: read from the hints file when the
// manager is made, shown one at a time by priority, enabled by game events
// and level scripts, and retired once used. Only pause-game hints get through
// while the hints are locked (an objective on screen locks them).

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "scripting/LevelScript/Dialogs/MissionActions.h"
#include "scripting/LevelScript/Instants/ModuleInstants.h"

class BrimelModule;
class Hint;

class HintManager : public GameObject,
                    public IHintManager,
                    public IHintManagerControl,
                    public IScriptHintManager {
 public:
  static constexpr int kClassId = 139562;
  static constexpr int kSaveChunkId = 1069;
  static constexpr float kCheckPeriod = 1.0f;
  static constexpr const char* kHintsFile = "data/hints.scr";
  // Kept in the write directory: the data folder is never written.
  static constexpr const char* kUsedHintsFile = "out/used_hints.scr";
  static CRTTIGameScript<HintManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HintManager();
  ~HintManager() override;

  void OnCreate() override;
  void OnDestroy() override;

  IGSObject* GetCurrentHint() const override;
  virtual void LoadHints();
  virtual float GetDurationPerChar() const { return m_fDurationPerChar; }
  virtual float ClampDuration(float seconds) const;
  virtual void LoadUsedHints();
  virtual bool SaveUsedHints();
  virtual void Start(int kind);
  void Start() override { Start(0); }
  virtual void StartKind1() { Start(1); }
  virtual void Stop();
  virtual void CheckHints();
  virtual void LockHints();
  virtual void LockHintsFor(float seconds);
  virtual void UnLockHints();
  virtual void ScheduleUnlock(float seconds);
  virtual void DisableWaitingHints();
  // True when nothing is left to do: polling may stop.
  virtual bool TryShowNext();
  virtual void ShowHint(Hint* hint);
  virtual void DeactivateCurrent();
  // Told by the current hint as it goes.
  virtual void OnHintFinished();
  virtual void AddHint(Hint* hint);
  virtual void RemoveHint(Hint* hint);
  virtual void RetireHint(int index);
  virtual bool PickNext();
  virtual void RetireUsedHints();
  virtual void OnGameEvent(int eventId);
  virtual void EnableHint(const std::string& name, act_HintWait* waitingAction);
  virtual void EnableHint(const std::string& name) { EnableHint(name, nullptr); }
  virtual Hint* FindHint(const std::string& name, const std::vector<Hint*>& list) const;
  virtual Hint* FindActiveHint(const std::string& name) const { return FindHint(name, m_Active); }

  // IHintManager: what the game mode forwards.
  void StopShowingHints() override { Stop(); }
  void HandGameEvent(int eventId) override { OnGameEvent(eventId); }
  void EnableHintByName(const std::string& name, act_HintWait* waitingAction) override {
    EnableHint(name, waitingAction);
  }
  void DeactivateCurrentHint() override { DeactivateCurrent(); }
  void LockHintsNow() override { LockHints(); }
  void UnlockHintsIn(float seconds) override { ScheduleUnlock(seconds); }

  // IHintManagerControl: the level script's hint-control instant.
  IGSObject* FindHint(const std::string& id) override;
  void SetHintUsed(IGSObject* hint) override;
  void Lock(float seconds) override;
  void Unlock() override { UnLockHints(); }
  void ClearWaitingHints() override { DisableWaitingHints(); }

  // IScriptHintManager: the level script's hint actions.
  bool StartHint(const char* hintId, act_HintWait* listener) override;
  void StopHint() override { DeactivateCurrent(); }

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  const std::vector<Hint*>& GetActiveHints() const { return m_Active; }
  const std::vector<Hint*>& GetRetiredHints() const { return m_Retired; }
  bool IsStarted() const { return m_bStarted; }
  bool IsLocked() const { return m_bLocked; }
  float GetLastChangeTime() const { return m_fLastChangeTime; }
  void SetHintsFile(const std::string& path) { m_sHintsFile = path; }
  void SetUsedHintsFile(const std::string& path) { m_sUsedHintsFile = path; }

 private:
  float Now() const { return static_cast<float>(GetTime()); }

  bool m_bStarted = false;
  std::vector<Hint*> m_Active;
  std::vector<Hint*> m_Retired;
  Hint* m_pCurrent = nullptr;
  float m_fLastChangeTime = 0.0f;
  BrimelModule* m_pModule = nullptr;
  bool m_bStartKind = false;
  std::string m_sHintsFile = kHintsFile;
  float m_fDurationPerChar = 0.065f;
  float m_fMinDuration = 3.0f;
  float m_fMaxDuration = 15.0f;
  std::string m_sUsedHintsFile = kUsedHintsFile;
  bool m_bLocked = false;
};
