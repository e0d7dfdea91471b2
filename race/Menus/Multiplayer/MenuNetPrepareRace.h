#pragma once
// The lobby every machine of a network race shows once the track has loaded:
// the track and mode, the players with their ranking, best result and ready
// state, one state line (waiting, synchronizing, the start countdown) and the
// buttons to start, force the start, spectate, kick or leave. Three parties
// drive it: its own quarter-second refresh and frame, the local network
// player's start countdown, and the race mode, which hands it the client
// list and reads its input block.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/Multiplayer/MenuNetBase.h"
#include "ui/Widgets/UIData.h"

class IUIGroup;
class IUIImage;
class IUIText;
class KelvoListBox;
class NetPlayerKelvo;
class UIButton;
class UIButtonListBoxKelvo;
class INetPlayer;

class MenuNetPrepareRace : public MenuNetBase {
 public:
  static constexpr int kClassId = 0x28030;
  static constexpr int kDialogCheckClients = 0;
  static constexpr int kDialogQuit = 1;
  static constexpr int kDialogForceStart = 2;
  static constexpr int kDialogKick = 3;
  static constexpr int kDialogQuitOther = 41;
  static constexpr int kListRows = 12;
  static constexpr int kActionStartRace = 11;
  static constexpr float kInputBlockSeconds = 2.0f;
  static constexpr float kNoticeDelay = 5.5f;
  static constexpr const char* kRowTemplate = "LobbyPlayerInfo";
  static CRTTIGameScript<MenuNetPrepareRace> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // ---- engine and screen ----
  void OnInit() override;
  using MenuNetBase::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnPostUpdate() override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  void OnFocusSetChild(IUIElementControl* child) override;
  void UpdateNavigationHints() override;
  void ChainNavigation(const std::vector<IUIElementControl*>& controls) override;
  void OnMenuInputModeChanged() override;
  void Update() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnPlayerLeftGame(INetPlayer* player) override;
  void OnBack() override { AskQuit(); }
  virtual bool IsInTransition() const;

  // ---- the countdown the local network player runs ----
  void StartCountdownDisplay(int seconds);
  void SetCountdownTexts(int seconds);
  void StopCountdownDisplay();

  // ---- the player list ----
  void SetClientsList(const std::vector<race_mode::ClientRecord>& list);
  virtual void ReapplyClientsList();
  void UpdateListFocusAndSelection(int focus, int select);
  void MarkLocalPlayerRow(bool flag);
  virtual void UpdateKickButton();
  virtual void AskKickSelectedPlayer();
  virtual int GetReadyStateByName(const std::wstring& name, uint8_t flag) const;
  static NetPlayerKelvo* FindNetPlayerKelvoById(uint64_t id);
  void OnListBoxSelectionChanged(IUIElement* list) override;

  // ---- buttons and script methods ----
  virtual void OnContinuePressed();
  virtual void AskQuit();
  virtual void RequestSpectate();
  virtual void UpdateInvite() {}
  virtual void ClearInput();
  virtual void QuitToMainMenu();
  virtual void UpdateContinueButton();
  virtual void SetContinueMode(int mode);
  virtual void SetContinueButton(const char* text, bool enabled, bool forceVisible);
  virtual void SetKickButtonVisible(bool visible);
  virtual void SetBackButtonEnabled(bool enabled);
  void UpdateLobbyTexts();
  void ShowPlayerLeftNotice(const std::wstring& text);
  void CancelActionReadyBlock() { m_InputBlock = false; }
  void TransitionRunningEnd() { m_TransitionRunning = false; }
  void UpdateListFocusAndSelectionClbk();
  void CheckClientsDataList() {}
  // Not reached by the menus: the idle frame of a layout whose timeline
  // carries both idle flags.
  virtual void PlayIdleFrame();

  // Written by the race mode when the race begins to load; never cleared here.
  bool m_WaitingForServerInfo = false;
  // Read by the race modes: their start steps wait while it is set.
  bool m_InputBlock = false;

  int GetContinueMode() const { return m_ContinueMode; }
  bool IsCountdownRunning() const { return m_CountdownRunning; }
  int GetCountdownValue() const { return m_CountdownValue; }
  bool AreSplitTextsShown() const { return m_SplitTextsShown; }
  const std::wstring& GetStatusText() const { return m_StatusText; }
  const std::vector<std::wstring>& GetDepartedNames() const { return m_DepartedNames; }
  bool IsNoticeShowing() const { return m_NoticeShowing; }
  KelvoListBox* GetPlayerList() const { return m_pList; }
  const std::vector<race_mode::ClientRecord>& GetKeptClientList() const { return m_ClientList; }

 private:
  static GameModeKelvo* RaceMode() { return CurrentRaceMode(); }
  static bool OnServer();
  static uint64_t LocalPlayerId();
  static uint64_t IdOfNetPlayer(const INetPlayer* player);
  static uint64_t RowPlayerId(const UIButtonListBoxKelvo* row);
  UIButtonListBoxKelvo* Row(int index) const;
  UIButtonListBoxKelvo* RowOfPlayer(uint64_t id, int* index) const;
  void PlaceRow(UIButtonListBoxKelvo* row, int index, int position);
  void FillRow(UIButtonListBoxKelvo* row, const race_mode::ClientRecord& record);
  void AddFillerRows();
  void HideFillerRows();
  void RewriteRowPlayerIds();
  void RefreshStateLine();
  void RefreshClientModeTexts(GameModeKelvo* mode);
  void ScaleTitles();
  void SetUpList();
  void ShowNextDepartedNotice();
  void ShowCountdownTexts();
  void OpenInGameMenu();
  void PublishLocalStatistics(const std::string& map, int type);
  std::string FindMapName() const;

  IUIImage* m_pServerStart = nullptr;
  IUIImage* m_pDrum = nullptr;
  IUIImage* m_pDrumSynch = nullptr;
  IUIImage* m_pGameModeIcon = nullptr;
  IUIText* m_pMapName = nullptr;
  IUIText* m_pRegionName = nullptr;
  IUIText* m_pGameModeName = nullptr;
  IUIText* m_pGameModeDesc = nullptr;
  IUIText* m_pTitle1 = nullptr;
  UIButton* m_pContinue = nullptr;
  UIButton* m_pBack = nullptr;
  UIButton* m_pSpectate = nullptr;
  UIButton* m_pKick = nullptr;
  UIButton* m_pMenuStatic = nullptr;
  IUIElement* m_pTimeToStart = nullptr;
  IUIText* m_pStatus = nullptr;
  IUIText* m_pCountdown[3] = {nullptr, nullptr, nullptr};
  KelvoListBox* m_pList = nullptr;

  int m_ContinueMode = 5;
  std::wstring m_StatusText;
  std::wstring m_CountdownText[3];
  bool m_SplitTextsShown = false;
  bool m_CountdownRunning = false;
  int m_CountdownValue = -1;
  bool m_TransitionRunning = false;
  float m_ShownAt = 0.0f;
  bool m_NoticeShowing = false;
  std::vector<std::wstring> m_DepartedNames;
  std::vector<race_mode::ClientRecord> m_ClientList;
  INetPlayer* m_pPlayerToKick = nullptr;
  bool m_ShownOnce = false;
};

// The lobby when it is the current screen of the menus, else null.
MenuNetPrepareRace* FindShownPrepareRace();
