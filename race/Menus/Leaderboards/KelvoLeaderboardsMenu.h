#pragma once
// The leaderboards hub the main menu, the multiplayer choice and the pause
// menus open: ten rows of one online board a page (rank, name, value), read
// from the platform's statistics service, with paging, a switch between the
// top of the table and the page around the player, and the ways on to the
// board choice, the personal best and the recent changes. The board is the
// one handed over with the screen (a board or a race name), else the one
// the settings chose.

#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class Leaderboard;
class UIButton;
class UIListBoxFixed;

class KelvoLeaderboardsMenu : public UIMainMenuScreen {
 public:
  static CRTTIGameScript<KelvoLeaderboardsMenu> s_RTTI;
  static constexpr int kClassId = 0x2809C;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kRowsPerPage = 10;
  static constexpr int kSwitchMode = 17;
  // The button's named frames: a page turned, a press with nothing to do.
  static constexpr int kFramePaged = 24;
  static constexpr int kFrameRefused = 8;
  static constexpr const char* kNoBoardText = "Default";

  struct Row {
    int32_t rank = 0;
    std::string name;
    int64_t value = 0;
  };

  // One row as the list shows it: an HTML table of rank, name and value.
  static std::wstring RowText(const Row& row);
  // A board by its own name, by a track board's full name, or by a race's
  // name (its first board).
  static const Leaderboard* ResolveBoard(const std::string& name);

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnHide() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnStatsRead(int readKind, const engine::online::StatsResults& results) override;

  // Asks for the page starting at that row (0 the first); the rows come in
  // a later frame. Without the service the list stays empty.
  void FillPage(int firstRow);

  int GetFirstRow() const { return m_nFirstRow; }
  const Leaderboard* GetBoard() const;
  const std::vector<Row>& GetShownRows() const { return m_Rows; }
  int GetTotalRows() const { return m_TotalRows; }
  bool IsReadPending() const { return m_bReadPending; }
  bool IsAroundPlayer() const { return m_bAroundPlayer; }
  UIListBoxFixed* GetList() const { return m_pList; }

 private:
  enum class FocusAfterRead { kNone, kFirst, kLast };
  bool ListHasFocus() const;
  void RequestRows(int readKind, int32_t startRank);
  void ShowRows();
  int SwitchTarget(const UIButton* button) const;

  int m_nFirstRow = 0;
  UIListBoxFixed* m_pList = nullptr;
  UIButton* m_pSelectLeaderboardButton = nullptr;
  int32_t m_BoardId = -1;
  bool m_bReadPending = false;
  bool m_bAroundPlayer = false;
  int m_TotalRows = 0;
  FocusAfterRead m_FocusAfterRead = FocusAfterRead::kNone;
  std::vector<Row> m_Rows;
};
