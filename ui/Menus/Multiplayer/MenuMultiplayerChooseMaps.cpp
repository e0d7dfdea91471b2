/*
 * Keeps two list boxes of map copies in step, so that a map taken from one list turns up in the
 * other. Show fills both from the profile and sets the first focus; single presses on rows and
 * buttons are turned into script methods run at frame end, where MoveMap or MoveListItem replaces
 * a row by a fresh copy of its content. UpdateButtons works out the buttons' state from the
 * selections and the focus, so it has to follow a change of either. Back writes the rows to the
 * profile before the screen hides and empties the lists.
 */
#include "ui/Menus/Multiplayer/MenuMultiplayerChooseMaps.h"

#include <algorithm>
#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Screens/MainMenuScreenLinks.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "platform/engine/services/tools.h"
#include "race/Game/Levels/MultiplayerGameTypeSettings.h"
#include "race/Game/Levels/NetLevelContent.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"

CRTTIGameScript<MenuMultiplayerChooseMaps> MenuMultiplayerChooseMaps::s_RTTI("MenuMultiplayerChooseMaps",
                                                                             MenuMultiplayerChooseMaps::kClassId,
                                                                             &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

namespace {
using Maps = MenuMultiplayerChooseMaps;
// Script methods in registration order.
const CRTTIVoidMethod g_ChooseMapsUp(&Maps::s_RTTI, "OnClickBtnSelectedUp", &ScriptMethod<Maps, &Maps::OnClickBtnSelectedUp>);
const CRTTIVoidMethod g_ChooseMapsDown(&Maps::s_RTTI, "OnClickBtnSelectedDown", &ScriptMethod<Maps, &Maps::OnClickBtnSelectedDown>);
const CRTTIVoidMethod g_ChooseMapsAdd(&Maps::s_RTTI, "OnClickBtnAddToSelected", &ScriptMethod<Maps, &Maps::OnClickBtnAddToSelected>);
const CRTTIVoidMethod g_ChooseMapsRemove(&Maps::s_RTTI, "OnClickBtnRemoveFromSelected", &ScriptMethod<Maps, &Maps::OnClickBtnRemoveFromSelected>);
const CRTTIVoidMethod g_ChooseMapsBack(&Maps::s_RTTI, "OnClickBtnBack", &ScriptMethod<Maps, &Maps::OnClickBtnBack>);
const CRTTIVoidMethod g_ChooseMapsUpdate(&Maps::s_RTTI, "UpdateButtons", &ScriptMethod<Maps, &Maps::UpdateButtons>);
const CRTTIVoidMethod g_ChooseMapsFocus(&Maps::s_RTTI, "SetFocusOnSelection", &ScriptMethod<Maps, &Maps::SetFocusOnSelection>);
const CRTTIVoidMethod g_ChooseMapsChange(&Maps::s_RTTI, "OnChangeList", &ScriptMethod<Maps, &Maps::OnChangeList>);
}  // namespace

namespace {

// The toggle's two labels. UpdateButtons picks one by the list the next press would take a map
// from.
constexpr const char* kChooseMapsAddKey = "&MenuNetCreateGame_AddMap&";
constexpr const char* kChooseMapsRemoveKey = "&MenuNetCreateGame_RemoveMap&";

// The game type the rotation belongs to: the custom match's stands for the
// hosted server's current one.
int ChooseMapsGameType() {
  // Without server settings the type falls back to 0 and the callers go on with that value.
  const MultiplayerServerSettings* server = ProfileServerSettings();
  return server ? server->GetGameType() : 0;
}

// One wide character per byte, with no decoding step.
std::wstring ChooseMapsWiden(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

MenuMultiplayerChooseMaps::MenuMultiplayerChooseMaps() { m_eNextUIMode = 4; }

// Several races share a map and its title: without a title of its own an
// entry goes by its map and race, as the set-up menus list it.
std::wstring MenuMultiplayerChooseMaps::MapDisplayName(const NetLevelContent& content) {
  return ChooseMapsWiden(content.m_Title.empty() ? MultiplayerGameTypeSettings::EntryName(content) : content.m_Title);
}

// Path and number together identify an entry: two races on the same path with numbers 1 and 2 stay
// separate rows. The lists hold copies, so the lookups have to compare these values rather than
// pointers.
bool MenuMultiplayerChooseMaps::SameMap(const NetLevelContent& a, const NetLevelContent& b) {
  return a.m_MapPath == b.m_MapPath && a.m_NetMapNumber == b.m_NetMapNumber;
}

// Null for a missing item and for a row whose data is of another type, so callers test the result
// before using it.
NetLevelContent* MenuMultiplayerChooseMaps::ContentOf(const UIButton* item) {
  return item ? dynamic_cast<NetLevelContent*>(item->GetData()) : nullptr;
}

// Puts the handler off to the end of the frame, so a row has finished reporting its press before
// MoveMap removes it. Without a running game the call is dropped.
void MenuMultiplayerChooseMaps::ScheduleAtFrameEnd(const CRTTIVoidMethod* method) {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, method));
}

// Walks from the focused element up through its parents, because the focus usually rests on a row
// inside the list and not on the list itself.
bool MenuMultiplayerChooseMaps::ListHasFocus(const UIListBox* list) const {
  if (!list) return false;
  for (const IUIElement* up = GetFocusElement(); up; up = up->GetParent()) {
    if (up == list) return true;
  }
  return false;
}

// ---- engine ----------------------------------------------------------------------------------

void MenuMultiplayerChooseMaps::OnInit() {
  UIMainMenuScreen::OnInit();
  // An element the layout lacks, or one of another type, leaves its pointer null. The other
  // methods test these pointers for that reason.
  m_pAvailableList = dynamic_cast<UIListBox*>(FindElement("ID_AVAILABLE_MAPS", true));
  m_pSelectedList = dynamic_cast<UIListBox*>(FindElement("ID_SELECTED_MAPS", true));
  for (UIListBox* list : {m_pAvailableList, m_pSelectedList}) {
    if (!list) continue;
    // A list keeps its selection while the other one has the focus: the
    // buttons act on whichever of the two was chosen last.
    list->SetObjectProperty("LooseSelectionOnFocusClear", "false");
    list->SetObjectProperty("MoveSelection", "true");
    list->SetObjectProperty("Wrapping", "false");
    list->FitCapacityToTemplate(kItemTemplate);
  }
  m_pUpButton = dynamic_cast<UIButton*>(FindElement("ID_SELECTED_UP", true));
  m_pDownButton = dynamic_cast<UIButton*>(FindElement("ID_SELECTED_DOWN", true));
  m_pAddButton = dynamic_cast<UIButton*>(FindElement("ID_ADD_TO_SELECTED", true));
  m_pRemoveButton = dynamic_cast<UIButton*>(FindElement("ID_REMOVE_FROM_SELECTED", true));
  m_pChangeButton = dynamic_cast<UIButton*>(FindElement("B_ChangeList", true));
  if (m_pChangeButton) {
    // The one toggle replaces the pair.
    SetControlVisible(m_pAddButton, false);
    SetControlVisible(m_pRemoveButton, false);
  }
  ProcessCapturedMouseMove(false);
}

void MenuMultiplayerChooseMaps::Show(void* data) {
  UIMainMenuScreen::Show(data);
  // The order matters. The rows must exist before one can be selected, and UpdateButtons must run
  // before the focus is set because it lets a list take the focus only while it has rows.
  FillLists();
  UpdateButtons();
  SetInitialFocus();
}

// Empties the lists without storing anything, so moves that were not saved by Back are gone at the
// next showing.
void MenuMultiplayerChooseMaps::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  ClearAvailable();
  ClearSelected();
}

void MenuMultiplayerChooseMaps::OnButtonPressed(UIButton* button, int parameter) {
  static const struct {
    const char* id;
    const CRTTIVoidMethod* method;
  } kButtons[] = {{"ID_SELECTED_UP", &g_ChooseMapsUp},       {"ID_SELECTED_DOWN", &g_ChooseMapsDown},
                  {"B_ChangeList", &g_ChooseMapsChange},      {"ID_ADD_TO_SELECTED", &g_ChooseMapsAdd},
                  {"ID_REMOVE_FROM_SELECTED", &g_ChooseMapsRemove}, {"ID_BACK", &g_ChooseMapsBack}};
  // Stays null for a missing button or one without an id; the table below is then passed over and
  // the press goes on to the list test.
  const char* id = button ? button->GetId() : nullptr;
  for (const auto& entry : kButtons) {
    if (id && std::strcmp(id, entry.id) == 0) return ScheduleAtFrameEnd(entry.method);
  }
  // A press on a row moves it to the other list. The scheduled handler takes the list's selected
  // row, not the pressed button, so it counts on the press having selected that row.
  const UIListBox* list = FindListOfItem(button);
  if (list && list == m_pAvailableList) return ScheduleAtFrameEnd(&g_ChooseMapsAdd);
  if (list && list == m_pSelectedList) return ScheduleAtFrameEnd(&g_ChooseMapsRemove);
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

// A double press on a list row moves it at once instead of at frame end. Other buttons treat it as
// a single press.
void MenuMultiplayerChooseMaps::OnButtonDoublePressed(UIButton* button, int parameter) {
  if (button && button->GetId() && std::strcmp(button->GetId(), "ID_BUTTON") == 0) return MoveItem(button);
  OnButtonPressed(button, parameter);
}

void MenuMultiplayerChooseMaps::OnListBoxSelectionChanged(IUIElement* listBox) {
  (void)listBox;
  UpdateButtons();
}

// Escape counts as Back, so it stores the rotation as well.
void MenuMultiplayerChooseMaps::OnKeyEscape() { OnClickBtnBack(); }

// Moves the selected row to the other list. OnChangeList ends up here too, so the toggle button
// and the Enter key do the same thing.
void MenuMultiplayerChooseMaps::OnKeyEnter() {
  if (UIButton* item = GetCurrentItem()) MoveMap(item);
}

void MenuMultiplayerChooseMaps::OnFocusElementChange(int reason) {
  UIMainMenuScreen::OnFocusElementChange(reason);
  for (UIListBox* list : {m_pAvailableList, m_pSelectedList}) {
    if (!ListHasFocus(list)) continue;
    // A list that gains the focus with nothing selected takes its first visible row, so the
    // buttons have something to act on.
    if (list->GetSelected() < 0 && list->GetCount() > 0) {
      list->SetSelected(list->GetFirstVisible());
      list->ScrollToItem(list->GetFirstVisible(), false);
    }
    // Clearing the other list keeps one selection between the two. When the focus goes to a
    // button, neither list passes the test above and the selection stays for that button to use.
    UIListBox* other = list == m_pAvailableList ? m_pSelectedList : m_pAvailableList;
    if (other) other->SetSelected(-1);
    break;
  }
}

// ---- the buttons' state ----------------------------------------------------------------------

UIButton* MenuMultiplayerChooseMaps::GetSelectedItem() const {
  // The rotation is asked first, so its row wins if both lists have a selection.
  UIButton* selected = m_pSelectedList ? m_pSelectedList->GetSelectedItem() : nullptr;
  if (selected) return selected;
  return m_pAvailableList ? m_pAvailableList->GetSelectedItem() : nullptr;
}

// Returns null when the item is null or sits in neither list, which is how OnButtonPressed tells
// list rows from other buttons.
UIListBox* MenuMultiplayerChooseMaps::FindListOfItem(const IUIElement* item) const {
  for (UIListBox* list : {m_pAvailableList, m_pSelectedList}) {
    if (list && item && list->IndexOfItem(item) >= 0) return list;
  }
  return nullptr;
}

void MenuMultiplayerChooseMaps::UpdateButtons() {
  m_pCurrentItem = GetSelectedItem();
  const UIButton* availableItem = m_pAvailableList ? m_pAvailableList->GetSelectedItem() : nullptr;
  const UIButton* selectedItem = m_pSelectedList ? m_pSelectedList->GetSelectedItem() : nullptr;
  // An item counts as in the rotation only if it is that list's selected row. True here also means
  // the list exists, so the next line can use it without a test.
  const bool inSelected = m_pCurrentItem && m_pCurrentItem == selectedItem;
  const int index = inSelected ? m_pSelectedList->GetSelected() : -1;
  const int count = m_pSelectedList ? m_pSelectedList->GetCount() : 0;
  for (UIListBox* list : {m_pAvailableList, m_pSelectedList}) {
    // An empty list is closed to the focus, as it has no row to put it on.
    if (list) list->SetCanFocus(list->GetCount() > 0);
  }
  // With three maps in the rotation, index 0 allows only down (0 < 2), index 1 allows both, and
  // index 2 allows only up.
  if (m_pUpButton) SetControlEnabled(m_pUpButton, inSelected && index > 0);
  if (m_pDownButton) SetControlEnabled(m_pDownButton, inSelected && index < count - 1);
  if (m_pChangeButton) {
    const char* key = kChooseMapsAddKey;
    // The focus decides the label first. When it is in neither list, for instance on the toggle
    // itself, the selection decides, and "remove" needs a selected rotation row with none selected
    // among the available maps.
    if (ListHasFocus(m_pSelectedList)) {
      key = kChooseMapsRemoveKey;
    } else if (!ListHasFocus(m_pAvailableList) && !availableItem && selectedItem) {
      key = kChooseMapsRemoveKey;
    }
    m_pChangeButton->SetText(key);
  }
  if (m_pAddButton) SetControlEnabled(m_pAddButton, m_pCurrentItem && m_pCurrentItem == availableItem);
  if (m_pRemoveButton) SetControlEnabled(m_pRemoveButton, inSelected);
}

// ---- moving maps -----------------------------------------------------------------------------

void MenuMultiplayerChooseMaps::MoveMap(UIButton* item) {
  const NetLevelContent* content = ContentOf(item);
  if (!content || !m_pAvailableList || !m_pSelectedList) return;
  // Copied while the row still holds the content, since removing the row may free it. From
  // RemoveFromList on, only the copy may be used.
  auto* copy = new NetLevelContent(*content);
  const bool fromAvailable = item == m_pAvailableList->GetSelectedItem();
  const bool fromSelected = !fromAvailable && item == m_pSelectedList->GetSelectedItem();
  // Only the selected row of either list can be moved. Any other item leaves both lists as they
  // are, and the copy has to be freed here because no row has taken it.
  if (!fromAvailable && !fromSelected) {
    delete copy;
    return;
  }
  UIListBox* from = fromAvailable ? m_pAvailableList : m_pSelectedList;
  UIListBox* to = fromAvailable ? m_pSelectedList : m_pAvailableList;
  int at = from->GetSelected();
  RemoveFromList(from, content);
  copy->SetAutoDelete(true);
  // An added map goes to the end, since the order of the rotation belongs to the host. A map taken
  // out goes back to its place by name.
  if (fromAvailable) {
    AppendToList(to, copy);
  } else {
    InsertSorted(to, copy);
  }
  // The selection stays at the same position, now the next row, or steps back at the end. Taking
  // row 3 of rows 0 to 3 leaves three rows, and min(3, 2) selects row 2. Taking the only row gives
  // min(0, -1) = -1, and the selection follows the map to the other list.
  at = std::min(at, from->GetCount() - 1);
  if (at >= 0) {
    from->SetSelected(at, true);
    to->SetSelected(-1);
  } else {
    SelectMap(copy);
  }
  UpdateButtons();
}

void MenuMultiplayerChooseMaps::OnClickBtnAddToSelected() {
  if (UIButton* item = m_pAvailableList ? m_pAvailableList->GetSelectedItem() : nullptr) MoveMap(item);
}

void MenuMultiplayerChooseMaps::OnClickBtnRemoveFromSelected() {
  if (UIButton* item = m_pSelectedList ? m_pSelectedList->GetSelectedItem() : nullptr) MoveMap(item);
}

// The first row and an empty selection (-1) both fail the test, so nothing moves above the top.
void MenuMultiplayerChooseMaps::OnClickBtnSelectedUp() {
  if (m_pSelectedList && m_pSelectedList->GetSelected() > 0) MoveListItem(m_pSelectedList, m_pSelectedList->GetSelected(), -1);
}

void MenuMultiplayerChooseMaps::OnClickBtnSelectedDown() {
  if (!m_pSelectedList) return;
  const int index = m_pSelectedList->GetSelected();
  // Tested here as well as in UpdateButtons, because this runs at frame end and the selection may
  // have changed since the press.
  if (index >= 0 && index < m_pSelectedList->GetCount() - 1) MoveListItem(m_pSelectedList, index, 1);
}

void MenuMultiplayerChooseMaps::MoveListItem(UIListBox* list, int index, int delta) {
  const NetLevelContent* content = list && index >= 0 ? ContentOf(list->GetItem(index)) : nullptr;
  if (!content) return;
  auto* copy = new NetLevelContent(*content);
  copy->SetAutoDelete(true);
  // The target index + delta counts in the list without the moved row. From A B C, moving B (index
  // 1) down leaves A C and inserts at 2, giving A C B; moving it up inserts at 0, giving B A C.
  list->RemoveItem(index, true);
  const int at = list->InsertTextItem(MapDisplayName(*copy).c_str(), copy, index + delta, kItemTemplate);
  list->SetSelected(at, true);
  ScheduleAtFrameEnd(&g_ChooseMapsUpdate);
}

void MenuMultiplayerChooseMaps::SelectMap(const NetLevelContent* content) {
  for (UIListBox* list : {m_pAvailableList, m_pSelectedList}) {
    // The list that lacks the map gets index -1, which clears its selection, so one call selects
    // in one list and clears the other.
    if (list) list->SetSelected(IndexOfMap(list, content), true);
  }
  ScheduleAtFrameEnd(&g_ChooseMapsFocus);
}

void MenuMultiplayerChooseMaps::SelectItem(IUIElement* element) {
  if (UIListBox* list = FindListOfItem(element)) list->SelectItemByButton(element);
}

void MenuMultiplayerChooseMaps::SetFocusOnSelection() {
  // The focus is moved only when nothing has it or a list has it. A player resting on a button is
  // not pulled away.
  const bool focusFree = !GetFocusElement() || ListHasFocus(m_pAvailableList) || ListHasFocus(m_pSelectedList);
  if (!focusFree) return;
  for (UIListBox* list : {m_pSelectedList, m_pAvailableList}) {
    if (!list || list->GetSelected() < 0) continue;
    FocusControl(list, false);
    list->SetFocused(list->GetSelected(), true);
    return;
  }
}

void MenuMultiplayerChooseMaps::SetInitialFocus() {
  // Starts on the available maps, or on the rotation when none are left to add. Both may be empty;
  // then no row is selected.
  UIListBox* first = m_pAvailableList && m_pAvailableList->GetCount() > 0 ? m_pAvailableList : m_pSelectedList;
  UIListBox* other = first == m_pAvailableList ? m_pSelectedList : m_pAvailableList;
  if (other) other->SetSelected(-1);
  if (first && first->GetCount() > 0) {
    first->SetSelected(0, true);
    FocusControl(first, false);
    first->SetFocused(0, true);
    first->ScrollToItem(0, false);
  }
  // The toggle takes the focus last, while the list keeps its selected row for the toggle to act
  // on. The label depends on the focus, so the buttons are updated after that.
  if (m_pChangeButton) FocusControl(m_pChangeButton, false);
  UpdateButtons();
}

bool MenuMultiplayerChooseMaps::HasNetworkError() const {
  int target = -1;
  // The first id that is set wins: with a forced id of -1, an actual one of 12 and a default of 3,
  // screen 12 is asked.
  for (int id : {m_nForcePreviousUI, m_nActualPreviousUI, m_nDefaultPreviousUI}) {
    if (id >= 0) {
      target = id;
      break;
    }
  }
  IMainMenuScreenHost* host = target >= 0 ? GetMainMenuHost() : nullptr;
  auto* screen = host ? dynamic_cast<const UIMainMenuScreen*>(host->GetMenuScreen(target, false)) : nullptr;
  // Testing against this screen keeps it from asking itself without end. With no other screen
  // found, the answer is that there is no network error.
  return screen && screen != this && screen->HasNetworkError();
}

void MenuMultiplayerChooseMaps::OnClickBtnBack() {
  // Saved before leaving, because hiding the screen empties the lists and a later save would store
  // an empty rotation.
  SaveSelection();
  BackToPreviousUI(-1, nullptr, true);
}

// ---- the lists -------------------------------------------------------------------------------

void MenuMultiplayerChooseMaps::FillLists() {
  // The available maps come first: FillSelected takes the rotation's maps out of that list, so it
  // has to be filled by then.
  FillAvailable();
  FillSelected();
  for (UIListBox* list : {m_pAvailableList, m_pSelectedList}) {
    if (list) list->SetFocusSetsSelection(true);
  }
}

void MenuMultiplayerChooseMaps::FillAvailable() {
  ClearAvailable();
  std::vector<NetLevelContent*> maps;
  GetAvailableMaps(maps);
  for (NetLevelContent* content : maps) AddToAvailable(content);
}

void MenuMultiplayerChooseMaps::FillSelected() {
  ClearSelected();
  std::vector<NetLevelContent*> maps;
  GetSelectedMaps(maps);
  // A map listed twice in the stored rotation shows once.
  for (NetLevelContent* content : maps) {
    // Contents that get no row, as duplicates or for want of a list, are freed here because
    // GetSelectedMaps handed them over to the caller.
    if (!m_pSelectedList || IndexOfMap(m_pSelectedList, content) >= 0) {
      delete content;
      continue;
    }
    AddToSelected(content);
    RemoveFromAvailable(content);
  }
}

void MenuMultiplayerChooseMaps::AddToAvailable(NetLevelContent* content) {
  if (!content) return;
  content->SetAutoDelete(true);
  // Takes ownership in either case: the row keeps the content, or it is deleted when the insertion
  // fails or there is no list.
  if (InsertSorted(m_pAvailableList, content) < 0) delete content;
}

void MenuMultiplayerChooseMaps::AddToSelected(NetLevelContent* content) {
  if (!content) return;
  content->SetAutoDelete(true);
  if (AppendToList(m_pSelectedList, content) < 0) delete content;
}

void MenuMultiplayerChooseMaps::RemoveFromList(UIListBox* list, const NetLevelContent* content) {
  const int index = IndexOfMap(list, content);
  if (index >= 0) list->RemoveItem(index, true);
}

int MenuMultiplayerChooseMaps::AppendToList(UIListBox* list, NetLevelContent* content) {
  if (!list || !content) return -1;
  return list->InsertTextItem(MapDisplayName(*content).c_str(), content, list->GetCount(), kItemTemplate);
}

int MenuMultiplayerChooseMaps::InsertSorted(UIListBox* list, NetLevelContent* content) {
  if (!list || !content) return -1;
  const std::wstring name = MapDisplayName(*content);
  // The end of the list is the default place, used when no name is greater. Into "Alpha", "Delta"
  // a "Beta" goes at 1. An equal name goes after the one already there, because only a greater
  // name stops the search.
  int at = list->GetCount();
  for (int i = 0; i < list->GetCount(); ++i) {
    const NetLevelContent* other = ContentOf(list->GetItem(i));
    // Byte-wise: capitals before lower case, "Alpha" < "Beta" < "alpha".
    if (other && MapDisplayName(*other) > name) {
      at = i;
      break;
    }
  }
  const int index = list->InsertTextItem(name.c_str(), content, at, kItemTemplate);
  // The insertion may shift the rows, so a list that has the focus puts it on the new row.
  if (index >= 0 && ListHasFocus(list)) list->SetFocused(index, true);
  return index;
}

void MenuMultiplayerChooseMaps::ClearAvailable() {
  if (m_pAvailableList) m_pAvailableList->RemoveAllItems();
}

void MenuMultiplayerChooseMaps::ClearSelected() {
  if (m_pSelectedList) m_pSelectedList->RemoveAllItems();
}

// Gives the first matching row, or -1 if there is none or an argument is null. RemoveFromList
// skips its removal on -1.
int MenuMultiplayerChooseMaps::IndexOfMap(const UIListBox* list, const NetLevelContent* content) const {
  if (!list || !content) return -1;
  for (int i = 0; i < list->GetCount(); ++i) {
    const NetLevelContent* other = ContentOf(list->GetItem(i));
    if (other && SameMap(*other, *content)) return i;
  }
  return -1;
}

void MenuMultiplayerChooseMaps::SaveSelection() {
  std::vector<const NetLevelContent*> contents;
  // Reads from top to bottom, so the order of the rows becomes the order of the rotation. The
  // pointers still belong to the rows and are good only while the lists stay unchanged.
  for (int i = 0; m_pSelectedList && i < m_pSelectedList->GetCount(); ++i) {
    if (const NetLevelContent* content = ContentOf(m_pSelectedList->GetItem(i))) contents.push_back(content);
  }
  SetSelectedMaps(contents);
}

// ---- the profile's maps ----------------------------------------------------------------------

namespace {

void ChooseMapsCopyContents(const std::vector<GameTypeMapEntry>& entries, std::vector<NetLevelContent*>& out) {
  const MultiplayerGameTypeSettings* maps = ProfileMapSelection();
  if (!maps) return;
  const int type = ChooseMapsGameType();
  for (const GameTypeMapEntry& entry : entries) {
    // An entry the settings cannot resolve for this game type is left out. The others are copied,
    // so the rows never hold the settings' own objects.
    if (const NetLevelContent* content = maps->FindMapContent(type, entry.id, entry.sub)) {
      out.push_back(new NetLevelContent(*content));
    }
  }
}

}  // namespace

void MenuMultiplayerChooseMaps::GetAvailableMaps(std::vector<NetLevelContent*>& out) const {
  // Emptied first, so that without a profile the caller gets no maps instead of old ones.
  out.clear();
  std::vector<GameTypeMapEntry> entries;
  if (const MultiplayerGameTypeSettings* maps = ProfileMapSelection()) maps->GetAvailableMaps(ChooseMapsGameType(), entries);
  ChooseMapsCopyContents(entries, out);
}

void MenuMultiplayerChooseMaps::GetSelectedMaps(std::vector<NetLevelContent*>& out) const {
  out.clear();
  std::vector<GameTypeMapEntry> entries;
  if (const MultiplayerGameTypeSettings* maps = ProfileMapSelection()) maps->GetSelectedMaps(ChooseMapsGameType(), entries);
  ChooseMapsCopyContents(entries, out);
}

void MenuMultiplayerChooseMaps::SetSelectedMaps(const std::vector<const NetLevelContent*>& contents) {
  MultiplayerGameTypeSettings* maps = ProfileMapSelection();
  GameTypeMaps* typeMaps = maps ? maps->GetTypeMaps(ChooseMapsGameType()) : nullptr;
  // With no map settings for the game type nothing is changed and the profile is not saved.
  if (!typeMaps) return;
  std::vector<GameTypeMapEntry> entries;
  for (const NetLevelContent* content : contents) {
    entries.push_back({content->m_MapId, content->GetNetGameMode(), content->m_NetMapNumber});
  }
  // The entries have to be in the type's settings before these are saved, and the profile is
  // written last so that it includes them.
  typeMaps->SetSelected(entries);
  typeMaps->SaveSelection();
  if (g_pTools) g_pTools->SaveProfile("");
}
