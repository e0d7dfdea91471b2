#pragma once
// The result table of a race: up to six rows of place, rider and time (the
// player's own row kept in sight when the player is further back), the
// player's finishing position, and the menu panel with Continue, Replay,
// Restart, Leaderboards, Quit and Back. Leaderboards slides the table away
// and plays the second screen: world rank, the gap to the next better rank,
// the ranks gained and the comparison with the personal best. The screens of
// the other race modes build on its binding, state machine and groups.

#include <string>

#include "race/Menus/Results/MenuInGameResultBase.h"

class IUIImage;
class IUIText;
class MenuYesNoDialog;
class RaceCar;
struct LeaderboardRowList;

class MenuInGameResultSimpleRace : public MenuInGameResultBase {
 public:
  static constexpr int kClassId = 0x28022;
  static constexpr const char* kLayout = "MenuInGameResultSimpleRace.xui";
  static constexpr int kRowCount = 6;
  static constexpr int kDialogRestart = 889;
  static constexpr int kPadBackButton = 0xF01;
  static constexpr float kMusicFadeSeconds = 3.5f;
  static constexpr const char* kWhooshSound = "menu_whoosh_02.wav";
  static constexpr const char* kNoTime = "--:--:--";
  static CRTTIGameScript<MenuInGameResultSimpleRace> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum EState : int {
    kStateToShow = 0,
    kStateWaitingForFrame = 1,
    kStateResultsOnScreen = 2,
    kStateResultsOffScreen = 3,
    kStateWorldRankOnScreen = 4,
    kStateTimeToAdvanceOnScreen = 5,
    kStateSecondScreenOn = 6,
  };

  // One row of the table; every reference may be absent.
  struct Row {
    IUIText* name = nullptr;
    IUIText* time = nullptr;
    IUIText* place = nullptr;
    IUIText* suffix = nullptr;
    IUIImage* background = nullptr;
    IUIImage* flashBackground = nullptr;
    IUIElement* group = nullptr;
    IUIImage* highlight = nullptr;
    IUIImage* disconnected = nullptr;
  };

  // The buttons and texts the panel modes switch, as one unit.
  struct MenuPanel {
    IUIElement* group = nullptr;
    UIButton* replay = nullptr;
    IUIText* replayLabel = nullptr;
    IUIElement* replayGlyph = nullptr;
    UIButton* restart = nullptr;
    IUIText* restartLabel = nullptr;
    IUIElement* restartGlyph = nullptr;
    UIButton* leaderboards = nullptr;
    IUIElement* leaderboardsGlyph = nullptr;
    IUIText* leaderboardsLabel = nullptr;
    UIButton* quit = nullptr;
    UIButton* continueButton = nullptr;
    UIButton* back = nullptr;
    IUIText* quitLabel = nullptr;
    IUIElement* quitGlyph = nullptr;
    bool multiRaceEvent = false;
  };

  struct PositionGroup {
    IUIText* mainText = nullptr;
    IUIText* number = nullptr;
    IUIText* suffix = nullptr;
    IUIText* exclamation = nullptr;
    IUIImage* background = nullptr;
    IUIImage* image = nullptr;
    IUIElement* group = nullptr;
  };
  struct WorldRankGroup {
    IUIText* text = nullptr;
    IUIText* type = nullptr;
    IUIText* number = nullptr;
    IUIText* numberFlash = nullptr;
    IUIElement* group = nullptr;
  };
  struct TimeToAdvanceGroup {
    IUIText* text = nullptr;
    IUIText* flash = nullptr;
    IUIText* time = nullptr;
    IUIElement* group = nullptr;
  };
  struct PositionsUpGroup {
    IUIElement* group = nullptr;
    IUIText* number = nullptr;
    IUIText* numberFlash = nullptr;
    IUIText* positions = nullptr;
  };
  struct TimeToBeatGroup {
    IUIElement* group = nullptr;
    IUIText* time = nullptr;
    IUIText* timeFlash = nullptr;
    IUIText* slower = nullptr;
    IUIText* youWere = nullptr;
    IUIText* personal = nullptr;
    IUIText* best = nullptr;
    IUIText* thanYour = nullptr;
    IUIText* seconds = nullptr;
  };
  // What this race did against the leaderboard and the personal best.
  struct Comparison {
    bool positionsGained = false;
    int gained = 0;
    int newRank = 0;
    int previousRank = -1;
    float storedBest = 0.0f;
    float difference = 0.0f;
    float gapToNextRank = 0.0f;
  };

  void OnInit() override;
  using MenuInGameResultBase::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnPostUpdate() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  void OnSelect() override;
  // Escape and the pad's back, as the menus hear them: back to the results.
  void OnBack() override;
  // Continue, or Leaderboards in a network game, whichever panel shows.
  IUIElementControl* GetDefaultFocusElement() const override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnStatsRead(int readKind, const engine::online::StatsResults& results) override;
  void OnDestroy() override;

  void Update() override;
  void ShowSelectedRow() override;
  void RestartRace() override;
  void RequestQuit() override;
  void PressDefaultButton() override;
  void ShowResults() override;

  virtual void ApplyNetMenuLayout();
  virtual void ShowWaitIndicator();
  virtual void HideWaitIndicator();
  virtual void InitMenuPanel();

  void JumpGroupsToFrame(const char* frame);
  // Position and second-screen groups (their own file).
  void UpdatePositionGroup(int place, int wording);
  void UpdateWorldRankGroup();
  void UpdateTimeToAdvanceGroup();
  void UpdatePositionsUpGroup();
  void UpdateTimeToBeatGroup();
  void SetMenuPanelMode(MenuPanel& panel, int mode);
  // The rows around the player arrived: the new rank, the ranks gained and
  // the gap to the row above.
  void ApplyLeaderboardRows(const LeaderboardRowList& rows);

  int GetState() const { return m_State; }
  const Row& GetRow(int row) const { return m_Rows[row]; }
  const MenuPanel& GetMenuPanel() const { return m_Panel; }
  const Comparison& GetComparison() const { return m_Comparison; }
  bool IsMultiRaceEvent() const { return m_bMultiRaceEvent; }
  // The race's values the screen reads, as a test sets them.
  Comparison& ComparisonForTest() { return m_Comparison; }

 protected:
  // The element ids the buttons are told apart by.
  static bool IsOneOf(const char* id, const char* first, const char* second);
  static void JumpTo(IUIElement* element, const char* frame);
  // The local player's quad; null without a race or a player.
  static RaceCar* PlayerCar(const GameModeKelvo* mode);
  bool IsEventResultScreen() const;
  void StartSecondScreen();
  void OnContinue();
  void ClearRow(int row);
  // The row's texts and backgrounds, its player id left as it is.
  void ClearRowTexts(int row);
  void HideDisconnectedIcons();
  // The network race's wait for the others, with the seconds left.
  void UpdateTimeLeftInfo(GameModeKelvo& mode);
  // The table of every mode but the time attacks; answers the rows filled.
  int FillRaceTable(GameModeKelvo& mode, RaceCar& local);
  void FillTimeAttackTexts(GameModeKelvo& mode, RaceCar& local);
  void FillRowTime(GameModeKelvo& mode, RaceCar& racer, Row& row);
  // The modes' own screens step without the whoosh of the table's arrival.
  void StepState(bool whoosh = true);
  void BindGroups();
  void FillComparison();
  void DisableEventLeaderboards();

  bool m_bMultiRaceEvent = false;
  int m_State = kStateToShow;
  int m_PreviousState = kStateToShow;
  Row m_Rows[kRowCount];
  IUIText* m_pFinishingTime = nullptr;
  IUIText* m_pSuccessFailure = nullptr;
  IUIText* m_pTimeLeftInfo = nullptr;
  MenuPanel m_Panel;
  PositionGroup m_Position;
  WorldRankGroup m_WorldRank;
  TimeToAdvanceGroup m_TimeToAdvance;
  PositionsUpGroup m_PositionsUp;
  TimeToBeatGroup m_TimeToBeat;
  Comparison m_Comparison;
};
