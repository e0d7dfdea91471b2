#pragma once
// A tutorial hint of a single-player level: a text shown for a while on the
// HUD, or a menu that pauses the game until the player presses the keys it
// asks for. The hints file describes each one; the hint manager decides when
// it shows. HintBase keeps the description and how often it may be used;
// Hint shows and hides it and listens to the keys while its menu is up.

#include <memory>
#include <string>

#include "foundation/ScriptCache.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "ui/Widgets/UIData.h"

class BrimelModule;
class HintManager;
class HintReleaseConditions;
class act_HintWait;

class HintBase : public GameObject {
 public:
  static constexpr int kClassId = 139693;
  static constexpr int kSaveChunkId = 1070;
  static CRTTIGameScript<HintBase> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HintBase();
  ~HintBase() override;

  virtual bool IsPauseGame() const { return m_bPauseGame; }
  virtual bool IsHighPriority() const { return m_bHighPriority; }
  virtual bool IsAutoDuration() const { return m_bAutoDuration; }
  virtual float GetDuration() const { return m_fDuration; }
  virtual float GetDurationPerChar() const { return m_fDurationPerChar; }
  virtual bool IsEnabled() const { return m_bEnabled; }
  virtual bool IsRepeatable() const { return m_bRepeatable; }
  virtual int GetUseLimit() const { return m_iUseLimit; }
  virtual int GetUseCount() const { return m_iUseCount; }
  virtual void CountUse() { ++m_iUseCount; }
  virtual float GetMinTimeBetweenUse() const { return m_fMinTimeBetweenUse; }
  virtual float GetNextAllowedTime() const { return m_fNextAllowedTime; }
  virtual void SetNextAllowedTime(float time) { m_fNextAllowedTime = time; }
  virtual void SetBlocked(bool blocked) { m_bBlocked = blocked; }
  virtual bool IsBlocked() const { return m_bBlocked; }
  virtual bool IsUsed() const { return m_bUsed; }
  virtual void MarkUsed() { m_bUsed = true; }
  virtual bool ShowsTitle() const { return m_bShowTitle; }
  virtual bool ShowsBlackBackground() const { return m_bBlackBackground; }
  virtual bool ShowsFrameOnHud() const { return m_bFrameOnHud; }
  virtual bool ShowsTipOnHud() const { return m_bTipOnHud; }
  virtual bool ForcesFadeIn() const { return m_bFadeInOnActivate; }
  virtual bool ForcesFadeOut() const { return m_bFadeOutOnDeactivate; }
  // 2 for a pause-game hint, 1 for a high-priority one, else 0.
  virtual int GetPriority() const;
  // Reads one "Hint" block of the hints file.
  virtual void ReadFromScript(ScriptRef keyword);
  virtual void SetManager(IGSObject* manager);
  virtual void SetEnabled(bool enabled) { m_bEnabled = enabled; }
  // Keeps the action (which may be null) to resume when the hint is gone,
  // and enables the hint.
  virtual void AttachWaitAction(act_HintWait* action);
  virtual bool IsEnabledNow() const { return m_bEnabled; }
  virtual void Deactivate();
  virtual void GetPromptText(qrv::wstring& out) const;
  virtual void GetText(qrv::wstring& out) const;
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnReservedHook() {}
  virtual void OnGameEvent(int eventId);

  // Not used, not blocked, enabled and allowed in the current episode.
  bool IsReady() const;
  // Ready, and its next allowed time has come.
  bool IsReadyNow(float gameTime) const;
  const std::string& GetHintName() const { return m_sName; }
  const std::string& GetTextKey() const { return m_sTextKey; }
  bool IsShown() const { return m_bShown; }
  int GetInputHandling() const { return m_iHandleInputs; }
  HintReleaseConditions* GetReleaseConditions() const { return m_pConditions.get(); }
  HintManager* GetManager() const { return m_pManager; }
  BrimelModule* GetModule() const { return m_pModule; }
  act_HintWait* GetWaitAction() const { return m_pWaitAction; }

  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 protected:
  // Resumes the waiting action's chain, once.
  void ResumeWaitAction();

  std::string m_sName;
  std::string m_sTextKey;
  int m_iEnableEvent = -1;
  int m_iDisableEvent = -1;
  int m_iCancelEvent = -1;
  bool m_bPauseGame = false;
  bool m_bHighPriority = false;
  bool m_bAutoDuration = false;
  float m_fDuration = 10.0f;
  float m_fDurationPerChar = -1.0f;
  bool m_bEnabled = false;
  std::unique_ptr<HintReleaseConditions> m_pConditions;
  int m_iHandleInputs = 0;
  bool m_bShown = false;
  bool m_bRepeatable = true;
  int m_iUseLimit = -1;
  int m_iUseCount = 0;
  float m_fMinTimeBetweenUse = -1.0f;
  float m_fNextAllowedTime = -1.0f;
  bool m_bBlocked = false;
  int m_iEpisodeExclusive = -1;
  int m_iEpisodeExcluded = -1;
  bool m_bUsed = false;
  bool m_bShowTitle = true;
  bool m_bBlackBackground = false;
  bool m_bFrameOnHud = false;
  bool m_bTipOnHud = false;
  bool m_bFadeInOnActivate = false;
  bool m_bFadeOutOnDeactivate = false;
  HintManager* m_pManager = nullptr;
  BrimelModule* m_pModule = nullptr;
  act_HintWait* m_pWaitAction = nullptr;
};

class Hint : public HintBase, public IUIData {
 public:
  static constexpr int kClassId = 139692;
  static constexpr float kInputGuardSeconds = 0.5f;
  static constexpr float kInputRefreshDelay = 0.15f;
  static constexpr float kShowMenuRetrySeconds = 0.01f;
  static CRTTIGameScript<Hint> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Deactivate() override;
  void OnDestroy() override;
  bool OnInputKey(int key, bool pressed) override { return OnInputKey(key, pressed, 0); }
  bool OnInputKey(int key, bool pressed, int source) override;
  bool OnInputMouseButton(int button, bool pressed) override;
  bool OnInputJoyAxis(int pad, int axis, float value) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  bool OnInputJoyPOV(int pad, int hat, int value) override;

  virtual void Activate();
  virtual float GetInputGuardTime() const { return kInputGuardSeconds; }
  virtual float GetInputRefreshDelay() const { return kInputRefreshDelay; }
  virtual void ShowHintMenu();
  virtual void HideHintMenu(bool restoreInputs);
  virtual bool IsInputGuarded() const;
  virtual void RefreshControllerState();
  virtual void BeginInputCapture();
  virtual void EndInputCapture();

  // Script methods.
  void DeactivateMethod() { Deactivate(); }
  void HideHintMenuMethod() { HideHintMenu(true); }

  bool IsCapturingInput() const { return m_bCapturing; }

 private:
  // After an input event: a press past the guard that satisfies the
  // conditions ends the hint at the frame's end.
  void CheckRelease(bool press);
  // What reaches the game once the menu has gone.
  void RestoreInputs();
  float RealTimeNow() const;

  float m_fMenuShownTime = -1.0f;
  bool m_bCapturing = false;
  bool m_bDeactivateQueued = false;
};
