#pragma once
// The twelve-row result screen: up to twelve racers with place, name and
// time (or points), refilled while racers finish, and revealed row by row
// with a flash on the player's own row at the end. Besides the race result it
// shows the standings of a series (network series or single-player event)
// and the running results of the network free race with the time left.

#include <string>
#include <vector>

#include "race/Menus/Results/MenuInGameResultBase.h"

class IUIImage;
class IUIText;
class MenuYesNoDialog;
class RaceCar;

class Tarsk2MenuInGameResultSimpleRace : public MenuInGameResultBase {
 public:
  static constexpr int kClassId = 0x28024;
  static constexpr const char* kLayout = "Tarsk2MenuInGameResultSimpleRace.xui";
  static constexpr int kRowCount = 12;
  static constexpr int kDialogSeriesFinished = 1;
  static constexpr int kDialogRestart = 889;
  // The restart waits while the race's end lies this far ahead.
  static constexpr float kRestartHoldSeconds = -4.0f;
  static constexpr int kDialogNotEnoughPlayers = 899;
  // Display states.
  static constexpr int kRaceResults = 0;
  static constexpr int kSeriesStandings = 2;
  static constexpr int kRunningFreeRace = 3;
  static constexpr int kLayoutPending = 4;
  static constexpr float kAutoContinueSeconds = 7.0f;
  static constexpr float kRowSpacing = 0.75f;
  static constexpr float kStillRacingDim = 0.7f;
  static CRTTIGameScript<Tarsk2MenuInGameResultSimpleRace> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // One row: the normal texts, and the own texts shown in their place when
  // the row is the local player's.
  struct Row {
    IUIText* position = nullptr;
    IUIText* driver = nullptr;
    IUIText* time = nullptr;
    IUIText* ownPosition = nullptr;
    IUIText* ownDriver = nullptr;
    IUIText* ownTime = nullptr;
  };

  Tarsk2MenuInGameResultSimpleRace();
  ~Tarsk2MenuInGameResultSimpleRace() override;

  // The one live screen; null without one.
  static Tarsk2MenuInGameResultSimpleRace* GetLive();

  void OnInit() override;
  void OnPostUpdate() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  using MenuInGameResultBase::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnTransInStart() override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  // The button the pad's Y stands for; null for the hint bar's own.
  UIButton* GetYHintButton() const;
  // Escape, the pad's back and the gamer card do nothing here.
  void OnBack() override {}
  void ShowSelectedGamerProfile() override {}
  void Update() override;
  void RestartRace() override;

  virtual void OpenInGameMenu();
  virtual void OnContinue();
  virtual void AskRestart();
  virtual void RequestSpectate();
  virtual bool ReservedQuery() const { return false; }
  virtual void InitButtonTexts();
  virtual void ReservedHook() {}
  virtual void ShowRowHighlight(int row, bool end);
  virtual void HideRowHighlight(bool immediate);
  virtual void OnTableChanged();

  void UpdateTitles();
  void SetYouWinText(const char* key);
  void UpdateContinueEnabled();
  bool IsPlayerInSeries() const;
  bool IsSeriesFinal() const;
  void PlayFlashingSound();
  // "QuitFade": back to the main menu at the frame's end.
  void QuitFade();

  // The table (its own file).
  void LayoutRow(Row& row, IUIText* const texts[6], int index);
  void ClearRow(Row& row);
  void FillRacerRow(Row& row, RaceCar* racer, int number, int type, bool own);
  void PlayRowFrame(Row& row, const char* frame);
  void HideRowAnimation(Row& row) { PlayRowFrame(row, "HideAnim"); }
  void ResetRowAnimations();
  int GetSeriesPoints(RaceCar* racer) const;
  void FillTable();
  void UpdateRevealAnimation();

  int GetDisplayState() const { return m_DisplayState; }
  int GetDrawnState() const { return m_DrawnState; }
  bool AreResultsLocked() const { return m_bResultsLocked; }
  bool IsShown() const { return m_bShown; }
  int GetOwnRow() const { return m_OwnRow; }
  float GetSplashTimer() const { return m_SplashTimer; }
  float GetAutoContinueTime() const { return m_AutoContinueTime; }
  bool HasRows() const { return m_bRowsBuilt; }
  const Row& GetRow(int index) const { return m_Rows[index]; }
  // Shared with the table: the reveal timer, the widest driver name and the
  // table-changed flag.
  static float GetRevealTimer();
  static float GetWidestDriverName();
  static bool IsTableChanged();
  static void ResetTableSharedValues(float widestDriverName);

 protected:
  void BuildRows();
  void SetHeaders();
  bool InNetworkGame() const;
  RaceCar* OwnVehicle() const;

  int m_DisplayState = kRaceResults;
  int m_DrawnState = kLayoutPending;
  bool m_bResultsLocked = false;
  bool m_bSeriesDialogShown = false;
  double m_AutoContinueTime = 0.0;
  float m_SplashTimer = -1.0f;
  int m_OwnRow = -1;
  bool m_bShown = false;
  bool m_bRowsBuilt = false;
  bool m_bPressKeysAdded = false;
  Row m_Rows[kRowCount];
  bool m_bHighlightOn = false;
  int m_HighlightRow = -1;
  double m_HighlightTime = 0.0;

  IUIText* m_pPositionHeader = nullptr;
  IUIText* m_pDriverHeader = nullptr;
  IUIText* m_pTimeHeader = nullptr;
  IUIText* m_pYouWin = nullptr;
  IUIText* m_pRaceResults = nullptr;
  IUIText* m_pTimeLeft = nullptr;
  IUIImage* m_pHighlight = nullptr;
  IUIImage* m_pBackgroundBlack = nullptr;
  IUIImage* m_pBackground = nullptr;
  IUIElement* m_pTimeLeftGroup = nullptr;
  UIButton* m_pGamercard = nullptr;
  UIButton* m_pContinue = nullptr;
  UIButton* m_pRestart = nullptr;
  UIButton* m_pMenu = nullptr;
  UIButton* m_pSpectator = nullptr;
};

// The header texts are shown upper-cased.
std::wstring Tarsk2UpperCased(std::wstring text);

// The race points a finished racer earns for its place; 0 otherwise.
int GetRacePointsForPlace(RaceCar* racer);

extern const CRTTIVoidMethod g_Tarsk2PlayFlashingSoundOnAnimMethod;
extern const CRTTIVoidMethod g_Tarsk2QuitFadeMethod;
