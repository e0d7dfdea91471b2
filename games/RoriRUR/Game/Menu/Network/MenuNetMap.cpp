/*
 * Shows the level's minimap on a network screen and, in the derived screen, the open objectives of
 * the viewer's team or the level's description below it. Show hands the map to the presenter and
 * then calls the OnMapShown hook. The objectives screen refreshes its text once on Show and then
 * on a timer until HideScreen. m_ViewTeam decides which of the three texts is visible, as they
 * share the place under the map.
 */
#include "games/RoriRUR/Game/Menu/Network/MenuNetMap.h"

#include <string>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuBreakGameBase.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Objectives/NetObjectives.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "race/Game/Levels/NetLevelContent.h"
#include "ui/Widgets/Maps/MapPresenter.h"

CRTTIGameScript<MenuNetMap> MenuNetMap::s_RTTI("MenuNetMap", MenuNetMap::kClassId, &NoRTTIFields,
                                               &MenuNetWithCameraSwitching::s_RTTI);
CRTTIGameScript<MenuNetObjectivesMap> MenuNetObjectivesMap::s_RTTI("MenuNetObjectivesMap",
                                                                   MenuNetObjectivesMap::kClassId, &NoRTTIFields,
                                                                   &MenuNetMap::s_RTTI);
const CRTTIVoidMethod g_MenuNetObjectivesMapUpdateObjectivesInfoMethod(
    &MenuNetObjectivesMap::s_RTTI, "UpdateObjectivesInfo",
    &ScriptMethod<MenuNetObjectivesMap, &MenuNetObjectivesMap::UpdateObjectivesInfo>);

namespace {

BrimelModule* ActiveLevelModule() { return dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule); }

bool IsTeamMode(const BrimelModule* module) {
  const IGSObject* mode = module ? module->GetCurrentGameMode() : nullptr;
  // The mode is asked for its class by name; without a module, a mode or type information the
  // answer is no.
  return mode && mode->GetRTTI() && mode->GetRTTI()->FromClass("GameModeTeam");
}

// Puts an element's top a gap under the map, keeping its x.
void PlaceUnder(IUIElement* element, const IUIElement* map, float gap) {
  if (!element || !map) return;
  const vec3 at = element->GetRelativePos();
  // A map at y 100 with height 200 and a gap of 5 puts the element at y 305.
  element->SetRelativePos(at.x, map->GetRelativePos().y + map->GetHeight() + gap);
}

}  // namespace

// ---- the map ----------------------------------------------------------------------------------

void MenuNetMap::OnInit() {
  MenuNetWithCameraSwitching::OnInit();
  m_MapPresenter = dynamic_cast<MapPresenter*>(FindElement("C_Map", true));
}

void MenuNetMap::Show(void* data) {
  // Set before the base Show, so that overrides called from there and OnMapShown already read the
  // right value.
  m_TeamGame = IsTeamMode(ActiveLevelModule());
  MenuNetWithCameraSwitching::Show(data);
  SetUpMap();
  OnMapShown();
}

void MenuNetMap::SetUpMap() {
  if (!m_MapPresenter) return;
  // Only a network level carries minimap data. With another level, or none, the presenter is left
  // as it was.
  const auto* level = dynamic_cast<const NetLevelContent*>(CurrentLevel());
  if (!level) return;
  m_MapPresenter->SetMap(level->GetInGameMapTexture(), static_cast<float>(level->GetInGameMapNumber(0)),
                         static_cast<float>(level->GetInGameMapNumber(1)),
                         static_cast<float>(level->GetInGameMapNumber(2)),
                         static_cast<float>(level->GetInGameMapNumber(3)), level->GetInGameMapExtent(0),
                         level->GetInGameMapExtent(1));
}

// ---- the objectives under it ------------------------------------------------------------------

void MenuNetObjectivesMap::OnInit() {
  MenuNetMap::OnInit();
  m_ObjectivesGroup = FindElement("G_Objectives", true);
  if (m_ObjectivesGroup) {
    for (const char* team : {"G_Blue", "G_Red"}) {
      IUIElement* group = m_ObjectivesGroup->FindElement(team, true);
      if (!group) continue;
      // The team groups stay visible from here on; UpdateObjectivesInfo shows and hides the info
      // element inside each.
      group->SetVisible(true);
      auto* info = dynamic_cast<IUIHtml*>(group->FindElement("H_Info", true));
      (team[2] == 'B' ? m_BlueInfo : m_RedInfo) = info;
    }
    // Placed once, from the map's position and height at this moment; a later move or resize of
    // the map is not followed.
    PlaceUnder(m_ObjectivesGroup, m_MapPresenter, kGapUnderMap);
  }
  m_MapDescription = dynamic_cast<IUIText*>(FindElement("T_MapDesc", true));
  PlaceUnder(m_MapDescription, m_MapPresenter, kGapUnderMap);
}

void MenuNetObjectivesMap::Show(void* data) {
  MenuNetMap::Show(data);
  // Called directly so the right text stands there at once, not after the first period.
  UpdateObjectivesInfo();
  CallMethodEvery(&g_MenuNetObjectivesMapUpdateObjectivesInfoMethod, kUpdatePeriod, kUpdatePeriod);
}

void MenuNetObjectivesMap::HideScreen(bool immediate) {
  // Goes straight to UIMainMenuScreen and skips the HideScreen versions in between, so each
  // periodic call they would stop is disabled here. One added to a class in between must be added
  // here too.
  UIMainMenuScreen::HideScreen(immediate);
  DisableCallMethod(&g_MenuNetInGameBaseUpdateMethod);
  DisableCallMethod(&g_MenuNetWithCameraSwitchingCheckSpectatedPawnMethod);
  DisableCallMethod(&g_MenuNetObjectivesMapUpdateObjectivesInfoMethod);
}

void MenuNetObjectivesMap::UpdateObjectivesInfo() {
  // Run on every refresh, so a change of m_ViewTeam shows within one period. With no team both
  // lists hide and the description takes over.
  SetShown(m_BlueInfo, m_ViewTeam == static_cast<int32_t>(ETeam::BLUE));
  SetShown(m_RedInfo, m_ViewTeam == static_cast<int32_t>(ETeam::RED));
  if (m_ViewTeam == static_cast<int32_t>(ETeam::NONE)) {
    if (!m_MapDescription) return;
    m_MapDescription->SetVisible(true);
    const LevelContent* level = CurrentLevel();
    std::string key = level ? level->GetDescription() : std::string();
    // A level without a description shows its display name instead.
    if (key.empty() && level) key = level->GetDisplayName();
    m_MapDescription->SetTextExplicit(MenuBreakGameBase::Translated(key.c_str()).c_str());
    return;
  }
  // A viewer on a side reads the side's objectives where the description stood.
  SetShown(m_MapDescription, false);
  const auto* module = dynamic_cast<const BrimelModuleNet*>(ActiveLevelModule());
  const auto* manager = module ? dynamic_cast<const NetObjectivesManager*>(module->GetNetObjectivesManager()) : nullptr;
  // Without an objectives manager the lists keep their last text.
  if (!m_BlueInfo || !manager) return;
  std::wstring blue, red;
  for (const Objective* objective : manager->GetObjectives()) {
    const auto* net = dynamic_cast<const NetObjective*>(objective);
    // Accomplished and disabled objectives are left out, so an entry disappears at the first
    // refresh after it is done.
    if (!net || !net->IsEnabled() || net->IsAccomplished()) continue;
    std::wstring* text = net->m_Team == ETeam::BLUE ? &blue : net->m_Team == ETeam::RED ? &red : nullptr;
    // Objectives that belong to neither side are listed for nobody.
    if (!text) continue;
    // Objectives name their text by its bare key.
    const std::string& id = net->GetTextId();
    // An id of TAKE_BASE becomes "&TAKE_BASE&", while an id that already holds an & is used as it
    // is.
    const std::string key = id.find('&') == std::string::npos ? "&" + id + "&" : id;
    *text += L"<font color=\"black\">" + MenuBreakGameBase::Translated(key.c_str()) + L"</font><br>";
  }
  // Both lists were gathered, but just the viewer's is written. With no open objective the string
  // is empty, which clears the old entries.
  if (m_ViewTeam == static_cast<int32_t>(ETeam::BLUE)) m_BlueInfo->SetSourceString(ScriptWideToAnsi(blue).c_str(), true);
  if (m_ViewTeam == static_cast<int32_t>(ETeam::RED) && m_RedInfo) {
    m_RedInfo->SetSourceString(ScriptWideToAnsi(red).c_str(), true);
  }
}
