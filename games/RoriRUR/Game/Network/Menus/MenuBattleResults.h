#pragma once
// The score table of a network match: the players by side (or each for
// himself) with their score and wallet, refreshed every tenth of a second
// while it is open, a row the keys move over, and the administrator's
// kick, ban and next map on the chosen row. The results, hold and summary
// screens of the match modes are this screen under their own options.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Menu/Network/MenuNetWithCameraSwitching.h"

class INetPlayer;
class IUIHtml;
class UIListBox;

class MenuBattleResults : public MenuNetWithCameraSwitching {
 public:
  static constexpr int kClassId = 0x22021;
  static constexpr int kMinRows = 12;
  static constexpr int kMaxRows = 30;
  static constexpr int kKickDialog = 70;
  static constexpr int kBanDialog = 71;
  static constexpr int kNextMapDialog = 72;
  // The list keys: row up and down, the blue and the red list.
  static constexpr int kKeyRowUp = 3850;
  static constexpr int kKeyRowDown = 3851;
  static constexpr int kKeyBlueList = 3852;
  static constexpr int kKeyRedList = 3853;
  // Row flags: bit 0 selected, bit 4 highlighted.
  static constexpr int kRowSelected = 1;
  static constexpr int kRowHighlighted = 16;
  static CRTTIGameScript<MenuBattleResults> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  struct Entry {
    std::string icon;
    std::wstring name;
    std::wstring value1;
    std::wstring value2;
    std::string icon2;
    vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool highlighted = false;
    bool selected = false;
    bool dead = false;
    int playerId = 0;
  };
  // Shared by every results screen of the process.
  struct Selection {
    bool enabled = false;
    bool twoTeams = false;
    int playerId = 0;
    int row = 0;
    int list = 1;
    bool locked = false;
  };
  static Selection& SharedSelection();

  static const vec4& BlueColour();
  static const vec4& RedColour();
  static const vec4& HeaderColour();
  static const vec4& DeadColour();
  static const vec4& BlankRowColour();

  // The base options the variants' constructors set.
  MenuBattleResults(bool teamPanel = true, bool cursor = false, bool hold = false);

  void OnCreate() override;
  void OnDestroy() override;
  void OnInit() override;
  using MenuNetWithCameraSwitching::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;

  bool IsListLayout() const { return !m_CameraLayout; }
  bool IsCameraLayout() const { return m_CameraLayout; }
  bool IsTeamLayout() const { return m_TeamLayout; }
  bool IsHold() const { return m_Hold; }
  virtual int GetRowFlags(const INetPlayer* player) const;
  // Script methods "UpdatePlayers" and "UpdateAddInfo".
  virtual void UpdatePlayers();
  virtual void UpdateAddInfo();
  virtual void ClearAddInfo();
  // The line under the lists and the one beside it; empty here.
  virtual std::wstring GetAdditionalInfoText() const { return std::wstring(); }
  virtual std::wstring GetSecondInfoText() const { return std::wstring(); }
  // The team lists are the team variants' to fill.
  virtual void FillTeamLists() {}
  virtual void FillIndividualList();
  // The entry of a player, for the variants that list players.
  virtual Entry MakeEntry(const INetPlayer* player, int rank) const;
  // The colour of a player's row.
  virtual vec4 GetTextColour(bool highlighted, bool selected, const INetPlayer* player) const;
  virtual void AddIndividualEntry(const INetPlayer* player);
  static void AddEntry(std::vector<Entry>& list, const Entry& entry) { list.push_back(entry); }
  static int FindEntryByPlayer(const std::vector<Entry>& list, int playerId);
  // The header of the player's side (the individual one without a player).
  virtual void SetTeamHeader(const INetPlayer* player, int count);
  // The same by side: 1 blue, 2 red, 0 the individual list.
  virtual void SetSideHeader(int side, int count);
  virtual void SetHeaderCount(IUIHtml* html, int count);
  virtual void ResetRows(UIListBox* list, int rows);
  virtual void FillListBox(std::vector<Entry>& entries, UIListBox* list);
  virtual void MarkOverflow(UIListBox* list);
  virtual void SetRow(IUIElement* row, const vec4& colour, const std::string& icon, const std::wstring& name,
                      const std::wstring& value1, const std::wstring& value2, const std::string& icon2, int flags,
                      bool dead);
  virtual void SetRowColour(IUIElement* row, const vec4& colour);
  virtual void SetHeaderColour(IUIHtml* html, const vec4& colour);
  virtual void ClearLists();
  virtual void ApplySelection();
  virtual void SelectInTeams();
  virtual void SelectIndividual();
  virtual void Kick();
  virtual void Ban();
  virtual void NextMap();
  void SetPendingTarget(const std::wstring& name) { m_PendingTarget = name; }

  // The number of rows a list of that many entries gets.
  static int RowCountFor(int entries);
  // The header row's html with its widths and the count.
  static std::wstring HeaderHtml(const std::vector<int>& widths, int count);

  const std::vector<Entry>& GetBlueEntries() const { return m_Blue; }
  const std::vector<Entry>& GetRedEntries() const { return m_Red; }
  const std::vector<Entry>& GetIndividualEntries() const { return m_Individual; }
  std::string GetDebugStateText() const override;

 protected:
  struct TeamPanel {
    IUIElement* group = nullptr;
    IUIElement* background = nullptr;
    IUIHtml* name = nullptr;
    IUIElement* data = nullptr;
    IUIHtml* score = nullptr;
    IUIHtml* header = nullptr;
    UIListBox* players = nullptr;
  };
  // Each player into the list of the side it plays for, and the headers.
  void FillSides();
  void GatherPlayers();
  void BindTeamPanel(TeamPanel& panel, const char* group, const char* background);
  void MeasureColumns();
  void PlayListFrames();
  void SendAdminCommand(const wchar_t* word);
  std::vector<INetPlayer*> m_AllPlayers;
  std::vector<Entry> m_Blue;
  std::vector<Entry> m_Red;
  std::vector<Entry> m_Individual;
  bool m_CameraLayout = false;
  bool m_TeamLayout = true;
  bool m_Hold = false;
  bool m_Cursor = false;

 private:
  IUIElement* m_Results = nullptr;
  TeamPanel m_BluePanel;
  TeamPanel m_RedPanel;
  IUIElement* m_IndividualGroup = nullptr;
  IUIHtml* m_IndividualHeader = nullptr;
  UIListBox* m_IndividualPlayers = nullptr;
  IUIText* m_AddInfo = nullptr;
  IUIText* m_AddInfo2 = nullptr;
  std::vector<int> m_HeaderWidths{57, 19, 16, 8};
  std::wstring m_PendingTarget;
  bool m_MarksPlayers = false;
};

extern const CRTTIVoidMethod g_MenuBattleResultsUpdatePlayersMethod;
extern const CRTTIVoidMethod g_MenuBattleResultsUpdateAddInfoMethod;
