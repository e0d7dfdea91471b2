/*
 * Shows the results of a network game as two team lists or one individual list, and keeps them
 * current with a periodic call while the screen is up. Each UpdatePlayers rebuilds the entries
 * from the session's players, marks the highlighted one and then writes the entries into the list
 * rows. The highlight is one static Selection shared by all instances: OnKeyPressed moves its row
 * and unlocks it, and the next refresh turns that row into a player and locks onto them. Kick, Ban
 * and NextMap go to the current game mode as console command lines.
 */
#include "games/RoriRUR/Game/Network/Menus/MenuBattleResults.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Campaign/UpgradeCharacterManager.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Network/Framework/NetCompetitor.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeam.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Menus/NetMenuElements.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_timeline.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Text/UINetHtmlResult.h"

CRTTIGameScript<MenuBattleResults> MenuBattleResults::s_RTTI("MenuBattleResults", MenuBattleResults::kClassId,
                                                             &NoRTTIFields, &MenuNetWithCameraSwitching::s_RTTI);
// These method objects are what Show passes to CallMethodEvery and HideScreen to
// DisableCallMethod, so both must name the same object for the periodic call to stop.
const CRTTIVoidMethod g_MenuBattleResultsUpdatePlayersMethod(
    &MenuBattleResults::s_RTTI, "UpdatePlayers", &ScriptMethod<MenuBattleResults, &MenuBattleResults::UpdatePlayers>);
const CRTTIVoidMethod g_MenuBattleResultsUpdateAddInfoMethod(
    &MenuBattleResults::s_RTTI, "UpdateAddInfo", &ScriptMethod<MenuBattleResults, &MenuBattleResults::UpdateAddInfo>);

namespace {

constexpr float kResultsRefreshPeriod = 0.1f;
constexpr const char* kResultsRowTemplate = "ButtonDummy";
// Markers 0 to 3 take the column widths and marker 4 the player count. The percent sign after a
// width marker is literal, so a width of 57 reads as 57%. The names between ampersands are text
// keys that ResultsText translates.
constexpr const wchar_t* kHeaderTemplate =
    L"<table width=\"100%\"><tr><td width=\"%0s%\">&MenuNetJoin_List_Players&: %4s</td><td width=\"%1s%\"><p "
    L"align=\"center\">&MenuBattleResults_Bounty&</p></td><td width=\"%2s%\"><p "
    L"align=\"center\">&MenuBattleResults_Wallet&</p></td><td width=\"%3s%\"><p "
    L"align=\"center\">&MenuBattleResults_Latency&</p></td></tr></table>";
// The two plain markers are filled in order, money first and score second, so they cannot be
// swapped here without changing TeamScoreHtml.
constexpr const wchar_t* kTeamScoreTemplate =
    L"<table width=\"100%\"><tr><td width=\"50%\"> </td><td width=\"25%\">%s</td><td width=\"25%\"><p "
    L"align=\"right\">%s</p></td></tr></table>";

vec4 Rgb(int r, int g, int b) { return vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// The translation takes a narrow string and returns a wide one, hence the conversion on the way
// in.
std::wstring ResultsText(const std::wstring& text) { return TranslateKeyWide(ScriptWideToAnsi(text).c_str()); }

void SetResultsHtml(IUIHtml* html, const std::wstring& text) { net_menus::SetHtmlSource(html, ResultsText(text)); }

// "%0s".."%4s" of a template, each replaced by its argument.
std::wstring ReplaceNumbered(std::wstring text, const std::vector<std::wstring>& arguments) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::wstring marker = L"%" + std::to_wstring(i) + L"s";
    // The search goes on behind the inserted text, so an argument that contained its own marker
    // could not make the loop run forever.
    for (size_t at = text.find(marker); at != std::wstring::npos; at = text.find(marker, at + arguments[i].size())) {
      text.replace(at, marker.size(), arguments[i]);
    }
  }
  return text;
}

// A team score line: money (with "$" when not 0), then the score.
std::wstring TeamScoreHtml(int money, int score) {
  const std::wstring cash = money != 0 ? std::to_wstring(money) + L"$" : std::wstring(L"0");
  return FillTextPlaceholders(kTeamScoreTemplate, {cash, std::to_wstring(score)});
}

// An empty list gives 0, which is no valid index, so callers check for an empty list first. The
// guard also keeps std::clamp from getting an upper bound below its lower one.
int Clamp(int value, int count) { return count <= 0 ? 0 : std::clamp(value, 0, count - 1); }

void PlayFrame(IUIElement* element, const char* frame) {
  if (!element) return;
  // A negative id means the frame name is unknown, and the element then stays where it is.
  const int id = engine::ui::GetNFIdByName(frame);
  if (id >= 0) element->JumpToNamedFrame(id, 0.0);
}

}  // namespace

// Being static, the highlight belongs to no single screen: what one instance enables, locks or
// moves, the others see too.
MenuBattleResults::Selection& MenuBattleResults::SharedSelection() {
  static Selection selection;
  return selection;
}

const vec4& MenuBattleResults::BlueColour() {
  static const vec4 colour = Rgb(1, 123, 172);
  return colour;
}
const vec4& MenuBattleResults::RedColour() {
  static const vec4 colour = Rgb(191, 25, 13);
  return colour;
}
const vec4& MenuBattleResults::HeaderColour() {
  static const vec4 colour = Rgb(155, 142, 123);
  return colour;
}
const vec4& MenuBattleResults::DeadColour() {
  static const vec4 colour = Rgb(77, 77, 77);
  return colour;
}
const vec4& MenuBattleResults::BlankRowColour() {
  static const vec4 colour = Rgb(219, 203, 169);
  return colour;
}

// The team flag picks the group of widgets OnInit shows and the lists UpdatePlayers fills.
MenuBattleResults::MenuBattleResults(bool teamPanel, bool cursor, bool hold)
    : m_TeamLayout(teamPanel), m_Hold(hold), m_Cursor(cursor) {
  m_TeamInfoAllowed = teamPanel;
  m_aModuleFlags[1] = cursor;
}

// Every results screen shares one highlight: a new one starts it afresh.
void MenuBattleResults::OnCreate() {
  MenuNetWithCameraSwitching::OnCreate();
  Selection& selection = SharedSelection();
  selection = Selection();
  selection.twoTeams = m_TeamLayout;
  // List 1 is blue and list 2 is red, the same numbers as the players' chosen teams.
  selection.list = 1;
}

void MenuBattleResults::OnDestroy() {
  MenuNetWithCameraSwitching::OnDestroy();
  ClearLists();
  // These are plain pointers to the session's players, so clearing the list frees no player.
  m_AllPlayers.clear();
}

// Both panels use the same child names, so each child is looked up below its own group; a search
// from the whole screen could not tell blue from red. The background lies outside the group and is
// found from the results element.
void MenuBattleResults::BindTeamPanel(TeamPanel& panel, const char* group, const char* background) {
  panel.group = net_menus::Find<IUIElement>(m_Results, group);
  panel.background = net_menus::Find<IUIElement>(m_Results, background);
  panel.name = net_menus::Find<IUIHtml>(panel.group, "H_Name");
  panel.data = net_menus::Find<IUIElement>(panel.group, "G_Data");
  panel.score = net_menus::Find<IUIHtml>(panel.data, "H_Score");
  panel.header = net_menus::Find<IUIHtml>(panel.data, "H_HeaderList");
  panel.players = net_menus::Find<UIListBox>(panel.data, "L_Players");
}

void MenuBattleResults::OnInit() {
  MenuNetWithCameraSwitching::OnInit();
  m_Results = FindElement("G_Results", true);
  BindTeamPanel(m_BluePanel, "G_Blue", "G_BlueBackground");
  BindTeamPanel(m_RedPanel, "G_Red", "G_RedBackground");
  m_IndividualGroup = net_menus::Find<IUIElement>(m_Results, "G_Individual");
  m_IndividualHeader = net_menus::Find<IUIHtml>(m_IndividualGroup, "H_HeaderList");
  m_IndividualPlayers = net_menus::Find<UIListBox>(m_IndividualGroup, "L_Players");
  m_AddInfo = dynamic_cast<IUIText*>(FindElement("T_AdditionalInfo", true));
  m_AddInfo2 = dynamic_cast<IUIText*>(FindElement("T_AdditionalInfo2", true));
  // Has to follow the header lookups, whose width it reads, and comes before the rows below are
  // created so that the row template is already set by then.
  MeasureColumns();
  for (IUIHtml* header : {m_IndividualHeader, m_RedPanel.header, m_BluePanel.header}) SetHeaderColour(header, HeaderColour());
  // One screen holds the widgets of both layouts, so the ones not in use have to be hidden.
  for (TeamPanel* panel : {&m_BluePanel, &m_RedPanel}) {
    SetShown(panel->group, m_TeamLayout);
    SetShown(panel->background, m_TeamLayout);
  }
  SetShown(m_IndividualGroup, !m_TeamLayout);
  for (UIListBox* list : {m_BluePanel.players, m_RedPanel.players, m_IndividualPlayers}) {
    // Blank rows are laid out at once, so the table has its full height before any player is
    // listed.
    if (list) list->SetVisibleRowCount(kMinRows, true);
    ResetRows(list, kMinRows);
  }
}

// The columns are as wide as their labels or a long wallet figure, in
// percent of the header; the name takes the rest.
void MenuBattleResults::MeasureColumns() {
  auto* probe = dynamic_cast<IUIText*>(FindElement("T_Probe", true));
  // Used when there is no probe element. A row has one cell more than the header: the first two
  // together stand under the name column, so 5 + 52 = 57 and the five add up to 100.
  std::vector<int> rows{5, 52, 19, 16, 8};
  if (probe) {
    const auto width = [probe](const std::wstring& text) {
      float w = 0.0f, h = 0.0f;
      probe->GetTextExtentOf(ResultsText(text), w, h);
      return w;
    };
    const float value = width(L" 99999.9k$ ");
    const float bounty = std::max(value, width(L"  &MenuBattleResults_Bounty&  "));
    const float wallet = std::max(value, width(L"  &MenuBattleResults_Wallet&  "));
    const float latency = width(L" &MenuBattleResults_Latency& ");
    float total = 100.0f;
    // The first header that already has a width serves for all three. If none has, 100 remains,
    // which also keeps the division below from dividing by zero.
    for (IUIHtml* header : {m_IndividualHeader, m_RedPanel.header, m_BluePanel.header}) {
      if (header && header->GetWidth() > 0.0f) {
        total = header->GetWidth();
        break;
      }
    }
    // Fractions are cut off and so fall to the name column. In a header 640 wide, columns of 120,
    // 100 and 60 become 18, 15 and 9 percent, the name gets 58, and the row cells are 5, 53, 18,
    // 15 and 9.
    const auto percent = [total](float w) { return static_cast<int>(w / total * 100.0f); };
    const int b = percent(bounty), w = percent(wallet), l = percent(latency);
    const int name = std::max(0, 100 - b - w - l);
    m_HeaderWidths = {name, b, w, l};
    rows = {5, std::max(0, name - 5), b, w, l};
  }
  std::vector<std::wstring> widths;
  for (int value : rows) widths.push_back(std::to_wstring(value));
  // Filled anew from the unfilled template, since one that has been filled has no markers left to
  // replace. The setting belongs to the UINetHtmlResult class and not to this screen.
  UINetHtmlResult::SetCurrentRowTemplate(ReplaceNumbered(UINetHtmlResult::RowTemplate(), widths));
}

std::wstring MenuBattleResults::HeaderHtml(const std::vector<int>& widths, int count) {
  std::vector<std::wstring> arguments;
  for (int value : widths) arguments.push_back(std::to_wstring(value));
  // Exactly four widths, padded with 0 or cut, put the count at index 4, where the template
  // expects it. Widths 57, 19, 16, 8 and a count of 6 fill markers 0 to 4 in that order.
  arguments.resize(4, L"0");
  arguments.push_back(std::to_wstring(std::max(count, 0)));
  return ReplaceNumbered(kHeaderTemplate, arguments);
}

void MenuBattleResults::Show(void* data) {
  MenuNetWithCameraSwitching::Show(data);
  SharedSelection().enabled = true;
  // Unlocked, the first refresh selects by row number instead of looking for the player chosen
  // when the screen was last up.
  SharedSelection().locked = false;
  SetShown(m_Results, !m_CameraLayout);
  ClearLists();
  // One periodic call is enough: UpdatePlayers ends by updating the info texts, and while the
  // results are hidden those texts are all that needs renewing.
  if (m_Results && m_Results->IsVisible()) {
    CallMethodEvery(&g_MenuBattleResultsUpdatePlayersMethod, kResultsRefreshPeriod, 0.0f);
  } else {
    CallMethodEvery(&g_MenuBattleResultsUpdateAddInfoMethod, kResultsRefreshPeriod, 0.0f);
  }
  // Fills the lists at once, so the screen does not open with old rows until the first periodic
  // call.
  UpdatePlayers();
  PlayListFrames();
}

void MenuBattleResults::HideScreen(bool immediate) {
  MenuNetWithCameraSwitching::HideScreen(immediate);
  // Both are stopped because the one Show started depended on whether the results were visible at
  // that moment.
  DisableCallMethod(&g_MenuBattleResultsUpdatePlayersMethod);
  DisableCallMethod(&g_MenuBattleResultsUpdateAddInfoMethod);
  ClearAddInfo();
  // While this is off, OnKeyPressed ignores the selection keys and ApplySelection marks nothing.
  SharedSelection().enabled = false;
}

bool MenuBattleResults::OnKeyPressed(int key, wchar_t character) {
  const bool handled = MenuNetWithCameraSwitching::OnKeyPressed(key, character);
  Selection& selection = SharedSelection();
  // The base class has already had the key, so its answer is returned when the selection may not
  // move.
  if (!IsVisible() || HasModalDialog() || IsInTransition() || !selection.enabled) return handled;
  if (key == kKeyRowUp) {
    selection.row = std::max(0, selection.row - 1);
  } else if (key == kKeyRowDown) {
    // There is no upper bound here, because the next refresh clamps the row to the list it then
    // finds: row 5 in a list of five goes back to 4.
    ++selection.row;
  } else if (selection.twoTeams && (key == kKeyBlueList || key == kKeyRedList)) {
    // Either key changes to the other list, and the row number is kept and clamped to that list
    // later.
    selection.list = selection.list == 1 ? 2 : 1;
  } else {
    return handled;
  }
  // Without this the next refresh would find the locked player again and undo the move.
  selection.locked = false;
  return true;
}

void MenuBattleResults::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  if (typeCode == kKickDialog) Kick();
  if (typeCode == kBanDialog) Ban();
  if (typeCode == kNextMapDialog) NextMap();
  MenuNetWithCameraSwitching::OnYesNoDialogYes(typeCode, dialog);
}

int MenuBattleResults::GetRowFlags(const INetPlayer* player) const {
  const GameMode* mode = CurrentGameMode();
  // m_MarksPlayers is stored once per refresh by UpdatePlayers, so a mode that marks nobody is not
  // asked about each player.
  return m_MarksPlayers && mode && mode->MarksPlayer(player) ? kRowHighlighted : 0;
}

void MenuBattleResults::UpdatePlayers() {
  ClearLists();
  const GameMode* mode = CurrentGameMode();
  // Must be known before the lists are filled, because MakeEntry reads it through GetRowFlags.
  m_MarksPlayers = mode && mode->MarksPlayers();
  if (m_TeamLayout) {
    FillTeamLists();
  } else {
    FillIndividualList();
  }
  // Stands between filling the entries and writing the rows: it needs the finished lists, and
  // FillListBox shows the selected flag it sets.
  ApplySelection();
  if (m_TeamLayout) {
    FillListBox(m_Blue, m_BluePanel.players);
    MarkOverflow(m_BluePanel.players);
    FillListBox(m_Red, m_RedPanel.players);
    MarkOverflow(m_RedPanel.players);
  } else {
    FillListBox(m_Individual, m_IndividualPlayers);
    // A null player addresses the header of the individual list.
    SetTeamHeader(nullptr, static_cast<int>(m_AllPlayers.size()));
  }
  UpdateAddInfo();
}

void MenuBattleResults::FillIndividualList() {
  GatherPlayers();
  // The players stand in the order the session lists them: the sort keeps it.
  for (const INetPlayer* player : m_AllPlayers) AddIndividualEntry(player);
}

// The players whose slots a participant holds, in the session's order.
void MenuBattleResults::GatherPlayers() {
  m_AllPlayers.clear();
  for (INetPlayer* player : session::GetPlayerList()) {
    // A free slot of the pool is nobody; the host's own player is never handed out.
    if (player && (player->GetAcquisition() != 0 || player->IsNetOwner())) m_AllPlayers.push_back(player);
  }
}

void MenuBattleResults::FillSides() {
  GatherPlayers();
  for (const INetPlayer* player : m_AllPlayers) {
    const auto* net = dynamic_cast<const NetPlayer*>(player);
    // Players with team 0, or of a class without a team, appear in neither list. Teams 1, 2, 1, 0,
    // 2 give two blue and two red entries, and both headers count 2.
    const int side = net ? net->GetChosenTeam() : 0;
    if (side == 1) AddEntry(m_Blue, MakeEntry(player, static_cast<int>(m_Blue.size()) + 1));
    if (side == 2) AddEntry(m_Red, MakeEntry(player, static_cast<int>(m_Red.size()) + 1));
  }
  SetSideHeader(1, static_cast<int>(m_Blue.size()));
  SetSideHeader(2, static_cast<int>(m_Red.size()));
}

void MenuBattleResults::AddIndividualEntry(const INetPlayer* player) {
  if (player) AddEntry(m_Individual, MakeEntry(player, static_cast<int>(m_Individual.size()) + 1));
}

MenuBattleResults::Entry MenuBattleResults::MakeEntry(const INetPlayer* player, int rank) const {
  (void)rank;
  Entry entry;
  if (!player) return entry;
  const auto* object = dynamic_cast<const IGSObject*>(player);
  const auto* net = dynamic_cast<const NetPlayer*>(player);
  entry.name = player->GetNick();
  // A player of another class shows a score of 0.
  entry.value1 = std::to_wstring(net ? static_cast<int>(net->GetScore()) : 0);
  // Only this machine's own wallet is known here.
  const UpgradeCharacterManager* wallet = player->IsNetOwner() ? GetUpgradeCharacterManager() : nullptr;
  entry.value2 = wallet ? std::wstring(FormatMoneyInt(static_cast<int>(wallet->GetCash())).c_str()) : L" ";
  // 0 stands for a player without an object id; FindEntryByPlayer refuses it, so such an entry can
  // be selected by row but not followed from one refresh to the next.
  entry.playerId = object ? object->GetID() : 0;
  const int flags = GetRowFlags(player);
  entry.highlighted = (flags & kRowHighlighted) != 0;
  // Selected is passed as false because ApplySelection runs after the entries are made. Selection
  // therefore shows through the row's background and not through this colour.
  entry.colour = GetTextColour(entry.highlighted, false, player);
  return entry;
}

vec4 MenuBattleResults::GetTextColour(bool highlighted, bool selected, const INetPlayer* player) const {
  (void)player;
  return highlighted || selected ? HeaderColour() : vec4(1.0f, 1.0f, 1.0f, 1.0f);
}

int MenuBattleResults::FindEntryByPlayer(const std::vector<Entry>& list, int playerId) {
  // Entries without an id all carry 0, so a search for 0 would return whichever of them comes
  // first.
  if (playerId == 0) return -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].playerId == playerId) return static_cast<int>(i);
  }
  return -1;
}

void MenuBattleResults::SetTeamHeader(const INetPlayer* player, int count) {
  const auto* net = dynamic_cast<const NetPlayer*>(player);
  // Null means the individual header and team 2 the red one. Every other player leads to the blue
  // header, including one with no team chosen.
  SetSideHeader(!player ? 0 : net && net->GetChosenTeam() == 2 ? 2 : 1, count);
}

void MenuBattleResults::SetSideHeader(int side, int count) {
  IUIHtml* header = m_IndividualHeader;
  vec4 colour = HeaderColour();
  if (side != 0) {
    TeamPanel& panel = side == 2 ? m_RedPanel : m_BluePanel;
    colour = side == 2 ? RedColour() : BlueColour();
    header = panel.header;
    // Outside a team mode the cast gives null, and the panel then shows the default team name with
    // money and score at 0.
    const auto* mode = dynamic_cast<const GameModeTeam*>(CurrentGameMode());
    const NetTeam* team = mode ? mode->GetTeamById(side) : nullptr;
    SetResultsHtml(panel.name, team && team->HasDisplayName() ? ScriptAnsiToWide(team->GetDisplayName())
                                                       : std::wstring(side == 2 ? L"&TeamRed&" : L"&TeamBlue&"));
    SetResultsHtml(panel.score, TeamScoreHtml(team ? static_cast<int>(team->m_Reward) : 0, team ? team->m_Points : 0));
    SetHeaderColour(panel.name, colour);
  }
  // For side 0 this is the individual header in the neutral colour, since the block above was
  // skipped.
  SetHeaderColour(header, colour);
  SetHeaderCount(header, count);
}

void MenuBattleResults::SetHeaderCount(IUIHtml* html, int count) { SetResultsHtml(html, HeaderHtml(m_HeaderWidths, count)); }

void MenuBattleResults::ResetRows(UIListBox* list, int rows) {
  if (!list) return;
  list->RemoveAllItems();
  for (int i = 0; i < rows; ++i) list->AddPlainItem(kResultsRowTemplate);
}

// A short list is padded with blank rows up to kMinRows. Entries beyond kMaxRows get no row,
// though the header still counts them.
int MenuBattleResults::RowCountFor(int entries) { return std::max(kMinRows, std::min(entries, kMaxRows)); }

void MenuBattleResults::FillListBox(std::vector<Entry>& entries, UIListBox* list) {
  if (!list) return;
  const int rows = RowCountFor(static_cast<int>(entries.size()));
  // Rows are rebuilt only when their number changes and are otherwise reused. The loop below
  // writes every row, so nothing of a player who has left remains.
  if (list->GetCount() != rows) ResetRows(list, rows);
  for (int i = 0; i < rows; ++i) {
    IUIElement* row = list->GetItem(i);
    if (i < static_cast<int>(entries.size())) {
      const Entry& entry = entries[static_cast<size_t>(i)];
      const int flags = (entry.selected ? kRowSelected : 0) | (entry.highlighted ? kRowHighlighted : 0);
      SetRow(row, entry.colour, entry.icon, entry.name, entry.value1, entry.value2, entry.icon2, flags, entry.dead);
    } else {
      SetRow(row, BlankRowColour(), "", L" ", L" ", L" ", "", 0, false);
    }
  }
}

void MenuBattleResults::MarkOverflow(UIListBox* list) {
  if (!list || list->GetCount() <= list->GetVisibleRowCount()) return;
  // Runs after FillListBox because it overwrites a row already filled. With 12 rows of which 8 are
  // visible, the row at index 7 shows the dots in place of its player, without highlight or
  // selection.
  SetRow(list->GetItem(list->GetVisibleRowCount() - 1), BlankRowColour(), "", L"...", L" ", L" ", "", 0, false);
}

void MenuBattleResults::SetRow(IUIElement* row, const vec4& colour, const std::string& icon, const std::wstring& name,
                               const std::wstring& value1, const std::wstring& value2, const std::string& icon2,
                               int flags, bool dead) {
  auto* html = net_menus::Find<UINetHtmlResult>(row, "H_Info");
  // The ids are used by position, three texts and two images. A row that does not have exactly
  // these keeps its old content, while colour and backgrounds are still set.
  if (html && html->m_TextElementIds.size() == 3 && html->m_ImageElementIds.size() == 2) {
    const std::wstring* texts[] = {&name, &value1, &value2};
    for (size_t i = 0; i < 3; ++i) html->ReplaceText(html->m_TextElementIds[i], texts[i]->c_str());
    html->ReplaceImage(html->m_ImageElementIds[0], icon.c_str());
    html->ReplaceImage(html->m_ImageElementIds[1], icon2.c_str());
  }
  // The dead colour takes precedence over the colour of the entry.
  SetRowColour(row, dead ? DeadColour() : colour);
  SetShown(net_menus::Find<IUIElement>(row, "I_BackgroundHighlight"), (flags & kRowHighlighted) != 0);
  SetShown(net_menus::Find<IUIElement>(row, "I_BackgroundSelected"), (flags & kRowSelected) != 0);
}

void MenuBattleResults::SetRowColour(IUIElement* row, const vec4& colour) {
  if (auto* html = net_menus::Find<IUIHtml>(row, "H_Info")) html->SetColor(colour);
}

void MenuBattleResults::SetHeaderColour(IUIHtml* html, const vec4& colour) {
  if (html) html->SetColor(colour);
}

void MenuBattleResults::ClearLists() {
  m_Blue.clear();
  m_Red.clear();
  m_Individual.clear();
}

void MenuBattleResults::UpdateAddInfo() {
  if (m_AddInfo) m_AddInfo->SetTextExplicit(GetAdditionalInfoText().c_str());
  if (m_AddInfo2) m_AddInfo2->SetTextExplicit(GetSecondInfoText().c_str());
}

void MenuBattleResults::ClearAddInfo() {
  for (IUIText* text : {m_AddInfo, m_AddInfo2}) {
    if (text) text->SetTextExplicit(L"");
  }
}

// ---- selection and the administrator's commands ---------------------------------------------

void MenuBattleResults::ApplySelection() {
  if (!SharedSelection().enabled) return;
  if (m_TeamLayout) {
    SelectInTeams();
  } else {
    SelectIndividual();
  }
}

void MenuBattleResults::SelectIndividual() {
  Selection& selection = SharedSelection();
  if (m_Individual.empty()) return;
  // While locked, the highlight follows the player and not the row: if they move from index 3 to
  // 1, the row becomes 1. If they have left a list of four at row 3, the row is clamped to 2, and
  // whoever stands there becomes the locked player.
  int index = selection.locked ? FindEntryByPlayer(m_Individual, selection.playerId) : -1;
  if (index < 0) index = Clamp(selection.row, static_cast<int>(m_Individual.size()));
  Entry& entry = m_Individual[static_cast<size_t>(index)];
  entry.selected = true;
  selection.row = index;
  selection.playerId = entry.playerId;
  selection.locked = true;
}

void MenuBattleResults::SelectInTeams() {
  Selection& selection = SharedSelection();
  std::vector<Entry>* list = nullptr;
  int index = -1;
  // Both lists are searched, so a player who changes sides takes the highlight along, and
  // selection.list follows.
  if (selection.locked) {
    if ((index = FindEntryByPlayer(m_Blue, selection.playerId)) >= 0) {
      list = &m_Blue, selection.list = 1;
    } else if ((index = FindEntryByPlayer(m_Red, selection.playerId)) >= 0) {
      list = &m_Red, selection.list = 2;
    }
  }
  if (!list) {
    list = selection.list == 2 ? &m_Red : &m_Blue;
    // When the chosen side has no players the highlight goes to the other one, and nothing is
    // selected if that is empty too.
    if (list->empty()) {
      selection.list = selection.list == 2 ? 1 : 2;
      list = selection.list == 2 ? &m_Red : &m_Blue;
    }
    if (list->empty()) return;
    index = Clamp(selection.row, static_cast<int>(list->size()));
  }
  Entry& entry = (*list)[static_cast<size_t>(index)];
  entry.selected = true;
  selection.row = index;
  selection.playerId = entry.playerId;
  selection.locked = true;
}

void MenuBattleResults::SendAdminCommand(const wchar_t* word) {
  // A target set beforehand wins over the highlighted player, so the command does not depend on
  // where the highlight stands by now.
  std::wstring target = m_PendingTarget;
  if (target.empty()) {
    for (const std::vector<Entry>* list : {&m_Blue, &m_Red, &m_Individual}) {
      const int index = FindEntryByPlayer(*list, SharedSelection().playerId);
      if (index >= 0) target = (*list)[static_cast<size_t>(index)].name;
    }
  }
  // The name is quoted, and a quote inside it could end the quoting early.
  target.erase(std::remove(target.begin(), target.end(), L'"'), target.end());
  GameMode* mode = CurrentGameMode();
  if (target.empty() || !mode) return;
  // The game mode gets the same kind of line a user would type, for instance /Kick "Player1".
  mode->RunConsoleCommandLine(std::wstring(L"/") + word + L" \"" + target + L"\"");
  // Cleared after use so that the next command goes to the highlighted player again.
  m_PendingTarget.clear();
}

void MenuBattleResults::Kick() { SendAdminCommand(L"Kick"); }
void MenuBattleResults::Ban() { SendAdminCommand(L"Ban"); }

void MenuBattleResults::NextMap() {
  if (GameMode* mode = CurrentGameMode()) mode->RunConsoleCommandLine(L"/MapNext");
}

void MenuBattleResults::PlayListFrames() {
  for (TeamPanel* panel : {&m_BluePanel, &m_RedPanel}) PlayFrame(panel->data, "Show");
}

std::string MenuBattleResults::GetDebugStateText() const {
  std::string text = MenuNetWithCameraSwitching::GetDebugStateText();
  // Large enough for three counts of 20 digits with their labels, and snprintf cuts off anything
  // longer.
  char line[96];
  // The last count is that of the individual list, not of m_AllPlayers. The leading space
  // separates the line from the base class's text when there is one.
  std::snprintf(line, sizeof line, "%sblue=%zu red=%zu players=%zu", text.empty() ? "" : " ", m_Blue.size(),
                m_Red.size(), m_Individual.size());
  return text + line;
}

