#pragma once
// The end of a network level as a short slide show: who won (the teams'
// rounds and times, or the top three players), this player's progress lines
// one by one, the rewards earned, then the results table. The pages turn by
// themselves.

#include <array>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/Menus/MenuBattleResults.h"

class MenuNetLevelSummary : public MenuBattleResults {
 public:
  static constexpr int kClassId = 139351;
  static constexpr int kPageResults = 0;
  static constexpr int kPageProgress = 1;
  static constexpr int kPageReward = 2;
  static constexpr int kPageTable = 3;
  // Page 4 answers the time of the four together.
  static constexpr int kPageTotal = 4;
  static constexpr int kResolutionDialog = 27;
  static CRTTIGameScript<MenuNetLevelSummary> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit MenuNetLevelSummary(bool teamPanel = true) : MenuBattleResults(teamPanel, true, false) {}

  // Seconds the page stays; -1 for a page there is not.
  static float GetPageTime(int page);

  void OnInit() override;
  using MenuBattleResults::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;
  void FillTeamLists() override { FillSides(); }

  // Script methods.
  virtual void SwitchToNextMode();
  virtual void HideSummaryProgressInfo();
  virtual void SwitchSummaryProgressInfo();
  virtual void OnQuitGame();

  virtual void SetPage(int page);
  virtual void FillResults();
  virtual void FillRewards();
  virtual void ClearProgressLines() { m_ProgressLines.clear(); }
  virtual void ShowProgressPage(bool on);
  virtual void ShowRewardPage(bool on);
  static void ShowElement(IUIElement* element, bool show);

  int GetPage() const { return m_Page; }
  void AddProgressLine(const std::wstring& line) { m_ProgressLines.push_back(line); }
  void SetRewardFlags(bool golden, bool silver) { m_GoldenReward = golden, m_SilverReward = silver; }
  const std::wstring& GetRewardText() const { return m_RewardText; }
  float GetProgressInterval() const { return m_ProgressInterval; }
  std::string GetDebugStateText() const override;

 protected:
  void FillTeamResults();
  void FillIndividualResults();

 private:
  IUIElement* m_SummaryResults = nullptr;
  IUIElement* m_TeamGroup = nullptr;
  IUIElement* m_TopPlayers = nullptr;
  std::array<IUIHtml*, 2> m_Points{};
  std::array<IUIHtml*, 2> m_Times{};
  IUIHtml* m_TeamInfo = nullptr;
  std::array<IUIHtml*, 3> m_PlayerRows{};
  IUIElement* m_Progress = nullptr;
  // The groups "G_Info2".."G_Info4" and their lines.
  std::array<std::vector<IUIHtml*>, 3> m_ProgressGroups;
  std::vector<IUIHtml*> m_AllProgressLines;
  IUIElement* m_Reward = nullptr;
  IUIHtml* m_RewardInfo = nullptr;
  IUIElement* m_ResultsGroup = nullptr;
  int m_Page = kPageResults;
  std::vector<std::wstring> m_ProgressLines;
  int m_ProgressIndex = -1;
  float m_ProgressInterval = 0.0f;
  std::wstring m_RewardText;
  bool m_GoldenReward = false;
  bool m_SilverReward = false;
};
