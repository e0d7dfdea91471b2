#pragma once
// One online leaderboard, ten rows at a time: the top of the table or the
// part around the local player (and, on screens that offer it, the player's
// friends, paged here without asking again). The rows come from the
// platform's statistics service in a later frame; the screen shows its
// loading group meanwhile, gives up after 15 s, and while a game level is
// loaded it watches that the player is still signed in online. The race
// game's leaderboard screen derives from it and fills the selectors.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "race/Progression/Online/LeaderboardPlayerInfo.h"

class IUIHtml;
class IUIImage;
class IUIText;
class KelvoListBox;
class Leaderboard;
class UIButton;

class MenuMplStatsLeaderboard : public UIMainMenuScreen {
 public:
  static CRTTIGameScript<MenuMplStatsLeaderboard> s_RTTI;
  static constexpr int kClassId = 0x22046;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kRowsPerPage = 10;
  static constexpr float kReadTimeout = 15.0f;
  static constexpr float kGameTypeDelay = 0.5f;
  static constexpr uint32_t kConnectionCheckPeriodMs = 500;
  static constexpr int kDlgReadTimeout = 42;
  static constexpr int kDlgConnectionLost = 97;
  static constexpr int kDlgMpFromSp = 37;
  static constexpr int kKeyPageUp = 201;
  static constexpr int kKeyPageDown = 209;
  // Statistics types: the engine's read kinds.
  static constexpr int kTypeTop = 0, kTypeAroundPlayer = 1, kTypeFriends = 2;
  // Page directions.
  static constexpr int kPageFirst = 0, kPagePrevious = 1, kPageNext = 2;

  struct SelectorEntry {
    int value = -1;
    std::string textKey;
  };
  struct Selector {
    std::vector<SelectorEntry> entries;
    int current = 0;
    int Value() const { return Current() ? Current()->value : -1; }
    std::string Text() const { return Current() ? Current()->textKey : std::string(); }
    const SelectorEntry* Current() const {
      return current >= 0 && current < static_cast<int>(entries.size()) ? &entries[static_cast<size_t>(current)]
                                                                          : nullptr;
    }
    // Next entry, round the end.
    void Next() { current = entries.empty() ? 0 : (current + 1) % static_cast<int>(entries.size()); }
  };

  MenuMplStatsLeaderboard() = default;
  ~MenuMplStatsLeaderboard() override;

  // Own operations.
  virtual void FillGameTypes() {}
  virtual void FillFilters() {}
  virtual void FillPages() {}
  virtual bool UseExtendedRead() const { return false; }
  virtual void UpdatePageButtons();
  virtual void ResetListHeader();
  virtual void NextStatsType() { m_StatsType.Next(); }
  virtual void NextGameType() { m_GameType.Next(); }
  virtual void NextFilter() { m_Filter.Next(); }
  virtual void NextPageSelector() { m_Page.Next(); }
  virtual void OnStatsTypeChanged();
  // Script methods too.
  virtual void OnGameTypeChanged();
  virtual void OnFilterChanged() { RefillRows(); }
  virtual void OnPageChanged();
  virtual void OnStatsReadTimeout();
  virtual void RedrawRows() { RefillRows(); }
  virtual void OnHeaderHook(int a, int b) { (void)a, (void)b; }
  virtual int64_t GetExtendedReadArgument() const { return 0; }
  virtual void SelectStatsType(int value);
  virtual void SetListHeaderTexts(int page);
  virtual void AppendPlayerInfoTexts(std::vector<std::wstring>& texts, const LeaderboardPlayerInfo& info) const;
  // The row of the local player by user id; -1 when none is shown.
  virtual int FindLocalPlayerRow() const;
  virtual void OnRowsShown(int row) { (void)row; }
  virtual void OnRowsHook() {}
  virtual std::unique_ptr<LeaderboardPlayerInfo> CreatePlayerInfo(const engine::online::StatsRow& row) const;
  virtual std::unique_ptr<LeaderboardPlayerInfo> CreateTestPlayerInfo(int rank) const;
  virtual void CancelRead();
  // Whether the user id was among the view's rows.
  virtual bool ProcessResults(const engine::online::StatsResults& results, int type, int32_t leaderboardId,
                              uint64_t userId);
  virtual void ClearRows();
  virtual void OnRowsClearedHook() {}
  virtual void OnNoRows() {}

  void RequestPage(int direction);
  void RefillRows();
  void UpdateStatsHeader(int typeIndex, int total);

  // The framework's.
  using UIMainMenuScreen::Show;
  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  void OnStatsRead(int readKind, const engine::online::StatsResults& results) override;
  void OnInit() override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnProgressDialogCancel(int typeCode) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  bool AcceptsUrgentDialogs() const override { return true; }
  // The rows hold the focus when the screen comes in.
  IUIElementControl* GetDefaultFocusElement() const override;

  const std::vector<std::unique_ptr<LeaderboardPlayerInfo>>& GetRows() const { return m_Rows; }
  const Selector& GetStatsTypeSelector() const { return m_StatsType; }
  bool IsRequestPending() const { return m_bRequestPending; }
  int GetPageOffset() const { return m_PageOffset; }
  const std::string& GetLeaderboardName() const { return m_LeaderboardName; }
  void SetLeaderboardName(const std::string& name) { m_LeaderboardName = name; }

 protected:
  const Leaderboard* CurrentLeaderboard() const;
  void SendRead(int direction, int type);
  void MovePage(int direction);
  void WatchConnection();

  // Fields, in order.
  IUIHtml* m_pListHeader = nullptr;
  IUIText* m_pHeadPlayerPosition = nullptr;
  IUIText* m_pHeadPlayerName = nullptr;
  IUIText* m_pHeadPlayerRating = nullptr;
  IUIText* m_pSelectedLead = nullptr;
  IUIText* m_pInfoSelectedLead = nullptr;
  UIButton* m_pGamerCard = nullptr;
  KelvoListBox* m_pList = nullptr;
  // Filled only by derived screens.
  IUIText* m_pStatsTypeText = nullptr;
  IUIElement* m_pRowsShownElement = nullptr;
  IUIText* m_pPlayersCount = nullptr;
  UIButton* m_pPrevPage = nullptr;
  UIButton* m_pNextPage = nullptr;
  UIButton* m_pChangeStatsType = nullptr;
  IUIElement* m_pPageGroup = nullptr;
  IUIImage* m_pListBackground = nullptr;
  IUIElement* m_pLoadingGroup = nullptr;
  bool m_bRequestPending = false;
  std::vector<std::unique_ptr<LeaderboardPlayerInfo>> m_Rows;
  int m_RowCount = 0;
  int m_PageOffset = 0;
  int m_TotalRows = 0;
  Selector m_StatsType;
  Selector m_GameType;
  Selector m_Filter;
  Selector m_Page;
  int m_RowsPage = 0;
  int m_RowsStatsType = 0;
  int m_FirstRank = 0;
  int m_LastRank = 0;
  bool m_bLocalPlayerFound = false;
  bool m_bArrived[3] = {};
  uint64_t m_LocalUserId = 0;
  int m_HeaderPageCache = -1;
  int m_HeaderTypeCache = -1;
  int m_LastDirection = 0;
  int m_LastDirectionAlt = 0;
  uint32_t m_LastConnectionCheck = 0;
  bool m_bConnectionLostShown = false;
  std::string m_LeaderboardName;
  bool m_bSavedOnlineMode = false;
  std::unique_ptr<CRTTIObject> m_pDerivedObject;
  float m_DeferredDelay = -1.0f;
  int m_DeferredDirection = 0;
};

extern const CRTTIVoidMethod g_MenuMplStatsLeaderboardOnGameTypeChangedMethod;
extern const CRTTIVoidMethod g_MenuMplStatsLeaderboardOnStatsReadTimeoutMethod;
