#pragma once
// The player's own standing on the boards the leaderboard statistics follow:
// a list of those boards, and for the chosen one its title, the best
// position ever reached with its date and the current position. Choosing a
// board reads the player's row once; the screen polls every second until
// the read has ended and shows a time-out message that leads back.

#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "race/Progression/Online/LeaderboardFaces.h"

class IUIText;
class KelvoListBox;
class LeaderboardStatistics;
class UIButton;
struct LeaderboardDate;

// The front-end texts' scale on this screen width: larger on small screens,
// within [1, maxScale].
float KelvoLeaderboardDisplayScale(int screenWidth, float maxScale = 1.65f);
// "dd " + the month's short name + " 20yy".
std::wstring KelvoLeaderboardDateText(const LeaderboardDate& date);
// The statistics object the game created, or none.
LeaderboardStatistics* KelvoLeaderboardStatistics();
// The same, following the settings' board chain if nothing set it on one yet.
LeaderboardStatistics* KelvoFollowingLeaderboardStatistics();

class KelvoLeaderboardMyBest : public UIMainMenuScreen, public ILeaderboardRankScreen {
 public:
  static CRTTIGameScript<KelvoLeaderboardMyBest> s_RTTI;
  static constexpr int kClassId = 0x2809E;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kDlgReadTimeout = 87;
  static constexpr const char* kRowTemplate = "ButtonRegions";
  static constexpr float kPollSeconds = 1.0f;

  ~KelvoLeaderboardMyBest() override;

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnHide() override;
  void HideScreen(bool immediate) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnButtonPressed(UIButton* button, int parameter) override;

  // Script methods.
  void FillBestResultInfo();
  void WaitingUpdate();

  void InitLeaderboardsList();
  void ShowReadTimeout();

  // ILeaderboardRankScreen
  bool IsScreenVisible() const override { return IsActuallyVisible(); }
  void OnRankRead() override { FillBestResultInfo(); }
  void OnRankReadTimeout() override { ShowReadTimeout(); }

  const std::string& GetSelectedLeaderboard() const { return m_SelectedLeaderboard; }
  KelvoListBox* GetList() const { return m_pList; }

 private:
  bool m_bShowResult = false;
  KelvoListBox* m_pList = nullptr;
  IUIText* m_pLeaderboardLabel = nullptr;
  IUIText* m_pBestLabel = nullptr;
  IUIText* m_pBestDateLabel = nullptr;
  IUIText* m_pCurrentLabel = nullptr;
  IUIText* m_pCurrentDateLabel = nullptr;
  IUIText* m_pLeaderboardValue = nullptr;
  IUIText* m_pBestValue = nullptr;
  IUIText* m_pBestDateValue = nullptr;
  IUIText* m_pCurrentValue = nullptr;
  IUIText* m_pCurrentDateValue = nullptr;
  std::string m_SelectedLeaderboard;
  UIButton* m_pOwnBackButton = nullptr;
};
