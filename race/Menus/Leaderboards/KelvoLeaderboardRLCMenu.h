#pragma once
// How the player's position on each followed board moved since the start of
// the week or of the month: one row per board, read one board after another
// once the player picks the period.

#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "race/Progression/Online/LeaderboardFaces.h"

class IUIText;
class KelvoListBox;
class UIButton;

class KelvoLeaderboardRLCMenu : public UIMainMenuScreen, public ILeaderboardRankScreen {
 public:
  static CRTTIGameScript<KelvoLeaderboardRLCMenu> s_RTTI;
  static constexpr int kClassId = 0x2809F;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kDlgReadTimeout = 86;
  static constexpr const char* kRowTemplate = "LeadButton_RLC";
  static constexpr float kPollSeconds = 1.0f;
  // Above this many rows the list is kept and its rows reused.
  static constexpr int kMostRowsRebuilt = 66;
  enum Period { kPeriodWeek = 1, kPeriodMonth = 2, kPeriodNone = 3 };

  ~KelvoLeaderboardRLCMenu() override;

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnHide() override;
  void HideScreen(bool immediate) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnButtonPressed(UIButton* button, int parameter) override;

  // Script methods.
  void WaitingUpdate();
  void ReadStat();

  void InitLeaderbordsChangesList();
  void FillLeaderbordsChangesList();
  void ShowReadTimeout();
  // Shrinks a header in steps until its text fits.
  void FitHeaderText(IUIText* text, const std::wstring& shown);

  // ILeaderboardRankScreen
  bool IsScreenVisible() const override { return IsActuallyVisible(); }
  void OnRankRead() override { FillLeaderbordsChangesList(); }
  void OnRankReadTimeout() override { ShowReadTimeout(); }

  int GetPeriod() const { return m_nPeriod; }
  int GetReadIndex() const { return m_nReadIndex; }
  KelvoListBox* GetList() const { return m_pList; }

 private:
  bool m_bChangesRequested = false;
  KelvoListBox* m_pList = nullptr;
  UIButton* m_pOwnBackButton = nullptr;
  IUIText* m_pLoadingText = nullptr;
  IUIText* m_pHeadLeaderboard = nullptr;
  IUIText* m_pHeadPosition = nullptr;
  IUIText* m_pHeadChange = nullptr;
  std::string m_CurrentLeaderboard;
  int m_nReadIndex = 0;
  int m_nPeriod = kPeriodNone;
};
