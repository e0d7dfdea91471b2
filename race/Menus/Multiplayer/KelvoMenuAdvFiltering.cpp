/*
 * Offers three option rows, map, track count and game mode, that narrow the server browser's list.
 * The rows are built from the region data, and choosing a map refills the track counts from
 * m_TrackIndex. Show notes the selections so that Back and Escape can restore them, while
 * ApplyFilters writes them to the browser's filter manager. These paths end in OnBack, which hands
 * the previous screen a result object owned here.
 */
#include "race/Menus/Multiplayer/KelvoMenuAdvFiltering.h"

#include <algorithm>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Multiplayer/MenuMultiplayerJoinKelvo.h"
#include "race/Menus/Multiplayer/MenuMultiplayerKelvo.h"
#include "race/Progression/Online/KelvoNetServerFilter.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<KelvoMenuAdvFiltering> KelvoMenuAdvFiltering::s_RTTI("KelvoMenuAdvFiltering",
                                                                     KelvoMenuAdvFiltering::kClassId, &NoRTTIFields,
                                                                     &UIMainMenuScreen::s_RTTI);

namespace {

constexpr const char* kAdvFilterAny = "&AdvFilterOption_Any&";
constexpr int kAdvFilterOnlineFindGame = MenuMultiplayerJoin::kModeOnline | MenuMultiplayerJoin::kModeFindGame;

// The value of the option shown, when it is one and not "Any".
bool AdvFilterSelectedValue(const UIOptionTextSelect* option, int32_t& value) {
  // Index 0 is the "Any" row and a negative index means no selection. On false, value is left
  // untouched, so callers keep whatever default they put in it.
  if (!option || option->GetSelectedIndex() <= 0) return false;
  const auto* held = dynamic_cast<const UIDataInt*>(option->GetSelectedData());
  if (!held) return false;
  value = held->m_Value;
  return true;
}

void AdvFilterWrite(KelvoNetServerFilterManager& manager, int type, const UIOptionTextSelect* option) {
  KelvoNetServerFilter* filter = manager.FindByType(type);
  if (!filter) return;
  // Clearing first replaces the value of an earlier visit, and leaves the filter empty when the
  // row shows "Any".
  filter->Clear();
  int32_t value = 0;
  if (AdvFilterSelectedValue(option, value)) filter->AddValue(value);
}

void AdvFilterReselect(UIOptionTextSelect* option, int index) {
  if (option && index >= 0) option->SelectOption(index);
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------------------

void KelvoMenuAdvFiltering::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pOptionList = dynamic_cast<KelvoListBox*>(FindElement("FiltersListBox", true));
  if (m_pOptionList) m_pOptionList->SetListMode(2);
  BuildMapOptions();
  BuildGameModeOptions();
  m_pBackButton = dynamic_cast<UIButton*>(FindElement("ID_BACK", true));
  m_pOkButton = dynamic_cast<UIButton*>(FindElement("ID_OK", true));
}

void KelvoMenuAdvFiltering::RebuildOptions() {
  m_pOptionList = dynamic_cast<KelvoListBox*>(FindElement("FiltersListBox", true));
  if (m_pOptionList) m_pOptionList->RemoveAllItems();
  // RemoveAllItems took the old rows out of the list, so these pointers are dropped before the
  // builders set new ones.
  m_pMapOption = m_pTrackCountOption = m_pGameTypeOption = nullptr;
  BuildMapOptions();
  BuildGameModeOptions();
}

// Answers null when the list is missing or the template isn't an option row; the code using the
// row pointers has to allow for that.
UIOptionTextSelect* KelvoMenuAdvFiltering::AddOptionRow(const char* label) {
  if (!m_pOptionList) return nullptr;
  auto* row = dynamic_cast<UIOptionTextSelect*>(m_pOptionList->AddPlainItem(kRowTemplate));
  if (!row) return nullptr;
  row->ClearOptions();
  row->SetText(label, 0);
  row->SetControlFlag(IUIElementControl::kControlFlagState, true);
  row->UpdateButtonsState();
  // "Any" has to be added first: AdvFilterSelectedValue takes index 0 as no filter.
  row->AddOptionByKey(kAdvFilterAny, nullptr);
  return row;
}

void KelvoMenuAdvFiltering::BuildMapOptions() {
  m_pMapOption = AddOptionRow("&KelvoAdvancedFilteringMenu_MapName&");
  m_pTrackCountOption = AddOptionRow("&KelvoAdvancedFilteringMenu_TrackNum&");
  const KelvoRegionData* regions = KelvoRegionData::Get();
  if (!regions) return;
  // Without this a rebuild would find each map already known, add its counts a second time and
  // offer no map options.
  m_TrackIndex.clear();
  regions->GetMapList(KelvoRegionData::kCurrentGameTypeMaps, m_MapList);
  for (const KelvoRegionMapEntry& map : m_MapList) {
    // A map may come several times with different track counts. Entries (map 7, 3 tracks) and (map
    // 7, 5 tracks) give one map option and the counts 3 and 5.
    auto known = m_TrackIndex.find(map.mapId);
    if (known != m_TrackIndex.end()) {
      known->second.push_back(map.trackCount);
      continue;
    }
    m_TrackIndex[map.mapId] = {map.trackCount};
    if (m_pMapOption) m_pMapOption->AddOptionByKey(("&" + map.name + "&").c_str(), new UIDataInt(map.mapId));
    // Brings the track-count row in line with the map shown; while that is "Any", the row holds
    // just "Any".
    OnOptionChanged(m_pMapOption);
  }
}

void KelvoMenuAdvFiltering::BuildGameModeOptions() {
  m_pGameTypeOption = AddOptionRow("&KelvoAdvancedFilteringMenu_GameMod&");
  const KelvoRegionData* regions = KelvoRegionData::Get();
  if (!regions) return;
  regions->GetGameTypeList(m_GameTypeList);
  AddSearchableGameTypes(m_pGameTypeOption);
}

void KelvoMenuAdvFiltering::AddSearchableGameTypes(UIOptionTextSelect* row) {
  const KelvoRegionData* regions = KelvoRegionData::Get();
  if (!row || !regions) return;
  std::vector<KelvoRegionGameType> types;
  regions->GetGameTypeList(types);
  for (const KelvoRegionGameType& type : types) {
    // Stunt challenges are no game one searches for; nor is a type past the list.
    if (type.number < 0 || type.number > 6 || type.number == 2) continue;
    // Types 0, 1 and 3 to 6 get here. The type number is stored with the option because positions
    // differ from it: "Any" comes first, so type 0 can't be at index 0.
    row->AddOptionByKey(type.name.c_str(), new UIDataInt(type.number));
  }
}

void KelvoMenuAdvFiltering::OnOptionChanged(UIOptionTextSelect* option) {
  UIMainMenuScreen::OnOptionChanged(option);
  // Only a change of map affects another row. The null test matters as well, since a missing map
  // row would otherwise equal a null option.
  if (!option || option != m_pMapOption || !m_pTrackCountOption) return;
  // Counts belong to one map, so the old ones go, along with the choice made among them. A map
  // with counts 3 and 5 then shows "Any", 3 and 5 at indices 0 to 2.
  m_pTrackCountOption->ClearOptions();
  m_pTrackCountOption->AddOptionByKey(kAdvFilterAny, nullptr);
  int32_t mapId = 0;
  if (!AdvFilterSelectedValue(m_pMapOption, mapId)) return;
  const auto tracks = m_TrackIndex.find(mapId);
  if (tracks == m_TrackIndex.end()) return;
  for (int32_t count : tracks->second) {
    m_pTrackCountOption->AddOption(std::to_wstring(count).c_str(), new UIDataInt(count));
  }
}

float KelvoMenuAdvFiltering::LabelScaleForWidth(float width) {
  if (width <= 0.0f) return kLabelScaleLeast;
  return std::clamp((1280.0f / width + 1.0f) * 0.45f, kLabelScaleLeast, kLabelScaleMost);
}

void KelvoMenuAdvFiltering::Show(void* data) {
  UIMainMenuScreen::Show(data);
  // The caller must pass an IUIData pointer, because the void pointer is cast to that before its
  // class is checked. With null or another class m_pBrowser is null, and ApplyFilters then does
  // nothing and stays on the screen.
  m_pBrowser = data ? dynamic_cast<MenuMultiplayerJoinKelvo*>(static_cast<IUIData*>(data)) : nullptr;
  const float width = static_cast<float>(g_pGame ? g_pGame->GetScreenWidth() : 1280);
  if (m_pMapOption) m_pMapOption->SetLabelScale(LabelScaleForWidth(width));
  // Taken anew at each showing, so backing out returns to what was applied last and not to the
  // first state.
  RememberSelections();
}

// ---- the choice --------------------------------------------------------------------------------

void KelvoMenuAdvFiltering::RememberSelections() {
  // -1 stands for a missing row, which AdvFilterReselect skips.
  m_nMapSelection = m_pMapOption ? m_pMapOption->GetSelectedIndex() : -1;
  m_nGameTypeSelection = m_pGameTypeOption ? m_pGameTypeOption->GetSelectedIndex() : -1;
  m_nTrackCountSelection = m_pTrackCountOption ? m_pTrackCountOption->GetSelectedIndex() : -1;
}

void KelvoMenuAdvFiltering::RestoreSelections() {
  // The map first: choosing it rebuilds the track counts.
  AdvFilterReselect(m_pMapOption, m_nMapSelection);
  AdvFilterReselect(m_pGameTypeOption, m_nGameTypeSelection);
  // This index points into the remembered map's counts; applied to another map's list it would
  // pick a different number.
  AdvFilterReselect(m_pTrackCountOption, m_nTrackCountSelection);
}

// Writes the three filters before leaving, so the browser's manager already holds them when that
// screen returns.
void KelvoMenuAdvFiltering::ApplyFilters() {
  if (!m_pBrowser) return;
  KelvoNetServerFilterManager& manager = m_pBrowser->GetFilterManager();
  AdvFilterWrite(manager, KelvoNetServerFilter::kTrackNum, m_pTrackCountOption);
  AdvFilterWrite(manager, KelvoNetServerFilter::kGameMode, m_pGameTypeOption);
  AdvFilterWrite(manager, KelvoNetServerFilter::kMap, m_pMapOption);
  OnBack();
}

void KelvoMenuAdvFiltering::OnBack() {
  // Ignores a second press while the screen is already moving, which would otherwise replace
  // m_pResult while the previous screen may still be reading it.
  if (!IsUIScreenVisibleAndIdle(GetScreenId())) return;
  m_bLeaving = true;
  m_pResult = std::make_unique<AdvFilteringData>();
  if (MenuMultiplayerKelvo::OnlinePathSelected()) {
    m_pResult->m_ModeFlags = kAdvFilterOnlineFindGame;
    // The slots are map, game type, track count, which differs from the order of the rows. A row
    // on "Any" leaves its slot at the default.
    AdvFilterSelectedValue(m_pMapOption, m_pResult->m_FilterValues[0]);
    AdvFilterSelectedValue(m_pGameTypeOption, m_pResult->m_FilterValues[1]);
    AdvFilterSelectedValue(m_pTrackCountOption, m_pResult->m_FilterValues[2]);
  } else {
    // On the LAN path the result carries the mode alone; the chosen values reach the browser only
    // through ApplyFilters.
    m_pResult->m_ModeFlags = MenuMultiplayerJoin::kModeLan;
  }
  // Passes a raw pointer while m_pResult keeps ownership, so the result lives on until the next
  // OnBack replaces it or this screen is destroyed.
  BackToPreviousUI(GetPreviousUI(), static_cast<IUIData*>(m_pResult.get()), true);
  m_pBrowser = nullptr;
}

// ---- buttons and keys --------------------------------------------------------------------------

void KelvoMenuAdvFiltering::OnButtonPressed(UIButton* button, int parameter) {
  UIMainMenuScreen::OnButtonPressed(button, parameter);
  if (!button) return;
  if (button == m_pOkButton) {
    ApplyFilters();
  } else if (button == m_pBackButton) {
    RestoreSelections();
    OnBack();
  } else if (m_pOptionList && m_pOptionList->IsListItem(button) && parameter != 0 &&
             parameter != UIButton::kPressMouse) {
    // Reached when a list row is pressed with a non-zero parameter other than kPressMouse; a mouse
    // press on a row therefore doesn't close the screen.
    ApplyFilters();
  }
}

void KelvoMenuAdvFiltering::OnKeyEscape() {
  RestoreSelections();
  OnBack();
}

void KelvoMenuAdvFiltering::OnKeyEnter() { OnPadConfirm(); }

void KelvoMenuAdvFiltering::OnPadConfirm() {
  if (MenuMultiplayerJoinKelvo::PadConfirmsOnFirstButton()) {
    UIMainMenuScreen::OnKeyEnter();
  } else {
    // Leaves without restoring the rows or writing to the filter manager; on the online path the
    // current choices travel in the result.
    OnBack();
  }
}

bool KelvoMenuAdvFiltering::OnKeyPressed(int key, wchar_t character) {
  // The pad's apply button reaches the menus as its key.
  if (key == kPadApplyButton && IsActuallyVisible() && !HasModalDialog()) {
    ApplyFilters();
    return true;
  }
  // The apply key also ends up here while the screen is hidden or a modal dialog is open, so it
  // can't apply filters from behind the dialog.
  return UIMainMenuScreen::OnKeyPressed(key, character);
}

// ---- transitions -------------------------------------------------------------------------------

void KelvoMenuAdvFiltering::RunTransInStart(KelvoListBox* list) {
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) {
    KelvoMenuBackground::RunPanelIn(true);
    KelvoMenuBackground::SetScreenName(background, kTitle);
  }
  // The list stays hidden while the panel moves in; RunTransInEnd brings it back.
  if (list) list->Hide();
}

void KelvoMenuAdvFiltering::RunTransInEnd(KelvoListBox* list) {
  if (!list) return;
  // Shown with its items hidden, so that the animation started next can reveal them without the
  // full list appearing for a moment.
  list->ShowWithItemsHidden();
  list->StartItemsAnimation();
}

void KelvoMenuAdvFiltering::RunTransOutStart(KelvoListBox* list) {
  if (list) list->StopItemsAnimation(true);
  if (KelvoMenuBackground::Current()) KelvoMenuBackground::RunPanelOut(true);
}

void KelvoMenuAdvFiltering::OnTransInStart() {
  RunTransInStart(m_pOptionList);
  UIMainMenuScreen::OnTransInStart();
}

// The base class finishes its transition before the row animation starts.
void KelvoMenuAdvFiltering::OnTransInEnd() {
  UIMainMenuScreen::OnTransInEnd();
  RunTransInEnd(m_pOptionList);
}

void KelvoMenuAdvFiltering::OnTransOutStart() {
  UIMainMenuScreen::OnTransOutStart();
  RunTransOutStart(m_pOptionList);
}
