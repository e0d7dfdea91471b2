#pragma once
// The race game's online leaderboard: the framework's pages of ten rows, with
// a chooser list above them in which the player picks the board (every board
// of the race's table the installed content offers) and the filter (top of
// the table or around the player), the rating column named after the board's
// kind, and the ways on to the personal-best and recent-changes screens.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/Menus/Multiplayer/MenuMplStatsLeaderboard.h"

class UIListBox;
class UIOptionTextSelect;

class LeaderboardPlayerInfoKelvo : public LeaderboardPlayerInfo {
 public:
  int64_t m_ExtraValue = 0;
  float m_ExtraScale = 0.0f;
  int64_t m_ExtraValue2 = 0;
};

class MenuMplStatsLeaderboardKelvo : public MenuMplStatsLeaderboard {
 public:
  static CRTTIGameScript<MenuMplStatsLeaderboardKelvo> s_RTTI;
  static constexpr int kClassId = 0x28039;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kSwitchMode = 17;
  // The UI messages of a sideways move while the rows hold the focus.
  static constexpr int kMsgPreviousPage = 5;
  static constexpr int kMsgNextPage = 6;

  // Own operations.
  virtual void OnSelectLeaderboardHook() {}
  virtual void FillRaceSelector() {}
  virtual void FillChooserSelectors() {}
  virtual void FillLeaderboardSelector();
  virtual void UpdateRatingHeader();
  // The framework's list of boards: online id and name, in table order.
  virtual void FillLeaderboardList();

  // The framework's.
  using MenuMplStatsLeaderboard::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnHide() override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;
  void OnBack() override;
  void OnPostUpdate() override;
  void SelectStatsType(int value) override;
  void SetListHeaderTexts(int page) override;
  std::unique_ptr<LeaderboardPlayerInfo> CreatePlayerInfo(const engine::online::StatsRow& row) const override;
  void OnNoRows() override;
  void OnTransInStart() override;
  void OnTransInEnd() override;
  void OnTransOutStart() override;

  UIOptionTextSelect* GetLeaderboardSelector() const { return m_pLeaderboardSelector; }
  UIOptionTextSelect* GetFilterSelector() const { return m_pFilterSelector; }
  const std::vector<std::pair<int32_t, std::string>>& GetLeaderboardList() const { return m_LeaderboardList; }

 private:
  bool RowsHaveFocus() const;
  void ScrollRowsToTop();

  UIButton* m_pSelectLeaderboardButton = nullptr;
  UIButton* m_pRlcButton = nullptr;
  UIButton* m_pMyBestButton = nullptr;
  UIButton* m_pSwitchButton = nullptr;
  UIButton* m_pBackButtonLb = nullptr;
  UIListBox* m_pChooser = nullptr;
  UIOptionTextSelect* m_pLeaderboardSelector = nullptr;
  UIOptionTextSelect* m_pRegionSelector = nullptr;
  UIOptionTextSelect* m_pRaceSelector = nullptr;
  UIOptionTextSelect* m_pFilterSelector = nullptr;
  std::vector<std::pair<int32_t, std::string>> m_LeaderboardList;
  int m_LeaderboardListIndex = 0;
};
