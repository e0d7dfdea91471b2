/*
 * Fills the dashboard's main page with race statistics and finds the way back to the options hub.
 * UpdateStatistics walks label and value pairs against a fixed table of rows. GoBack either
 * returns to the hub at once or, for a page opened from elsewhere, sets m_bReturnPending and lets
 * OnTransOutEnd finish the return after the fly-out. Both ways meet in ReturnToOptionsHub.
 */
#include "race/Menus/Dashboard/MenuDashboardMainKelvo.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/Statistics/KelvoStatisticsMenu.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuDashboardMainKelvo> MenuDashboardMainKelvo::s_RTTI("MenuDashboardMainKelvo",
                                                                       MenuDashboardMainKelvo::kClassId, &NoRTTIFields,
                                                                       &MenuDashboardMain::s_RTTI);

namespace {

constexpr const char* kDashMainKelvoOptionsLayout = "GameOptionsMenu.xui";

// One row of the race summary: its label key (empty: no label), the
// statistic and the player kind it is read for.
struct DashMainKelvoRow {
  // Null is not the same as empty: null asks for the label built by DashMainKelvoBoostFeatsLabel.
  const char* label;
  // A negative number means no statistic, and the value is left blank.
  int statistic;
  uint8_t kind;
};

// Row 0 is the panel's spacer; the boost feats row builds its label.
constexpr DashMainKelvoRow kDashMainKelvoRows[] = {
    {"", -1, 0},
    {"&RACES_WON_SINGLE&", STAT_RACES_WON, kSinglePlayer},
    {"&RACES_FINISHED_SINGLE&", STAT_RACES_FINISHED, kSinglePlayer},
    {"&RACES_WON_MPL&", STAT_RACES_WON, kMultiPlayer},
    {"&RACES_FINISHED_MPL&", STAT_RACES_FINISHED, kMultiPlayer},
    {nullptr, STAT_BOOSTFEATS, kStatisticAll},
};

void DashMainKelvoJump(IUIElement* element, const char* frame) {
  if (!element) return;
  const int id = element->GetNFIdByName(frame);
  // A frame name the element does not know gives a negative id, and the jump is skipped.
  if (id >= 0) element->JumpToNamedFrame(id, 0.0);
}

// Joins two translated texts with a dash, so the result is finished text and must be set with
// SetTextExplicit, not as a key.
std::wstring DashMainKelvoBoostFeatsLabel() {
  const std::string key = "&" + GetStatisticName(STAT_BOOSTFEATS) + "&";
  return TranslateKeyWide(key.c_str()) + L" - " + TranslateKeyWide("&MenuSingleplayer_Name&");
}

}  // namespace

// Compares the whole code without regard to case: "ES" gets the Spanish scale, while "es-mx" or a
// null code gets the normal one.
float MenuDashboardMainKelvo::RowScaleForLanguage(const char* languageCode) {
  std::string code = languageCode ? languageCode : "";
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  return code == "es" ? kRowScaleSpanish : kRowScale;
}

void MenuDashboardMainKelvo::Show(void* data) {
  MenuDashboardMain::Show(data);
  // Drops a return left over from an earlier showing, so that the next fly-out does not act on it.
  m_bReturnPending = false;
  IUIText* label = m_pConnect ? dynamic_cast<IUIText*>(m_pConnect->FindElement("Switch_txt_presenter", true)) : nullptr;
  if (!label) return;
  label->SetTextPosFlags(0x122);
  label->SetText("&DashboardMain_ConnectToLive&");
}

// Without a dashboard host or the race statistics manager the rows keep their present texts.
void MenuDashboardMainKelvo::UpdateStatistics() {
  if (!GetDashboardHost()) return;
  const auto* statistics = dynamic_cast<const KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  if (!statistics) return;
  // The shorter list sets the limit: 6 names and 5 values fill 5 rows.
  const size_t rows = std::min(m_StatNames.size(), m_StatValues.size());
  const float scale = RowScaleForLanguage(g_pTools ? g_pTools->GetLanguageCode() : nullptr);
  for (size_t r = 0; r < rows; ++r) {
    IUIText* label = m_StatNames[r];
    IUIText* value = m_StatValues[r];
    // The first incomplete pair ends the fill; later rows are not touched even if they are bound.
    if (!label || !value) break;
    constexpr size_t kTableRows = sizeof(kDashMainKelvoRows) / sizeof(kDashMainKelvoRows[0]);
    // Rows past the table read the first statistic with no label.
    const DashMainKelvoRow row = r < kTableRows ? kDashMainKelvoRows[r] : DashMainKelvoRow{"", 0, kSinglePlayer};
    // The null test has to come first, as the next branch reads the label's first character.
    if (!row.label) {
      label->SetTextExplicit(DashMainKelvoBoostFeatsLabel().c_str());
    } else if (*row.label) {
      label->SetText(row.label);
    } else {
      label->SetTextExplicit(L"");
    }
    if (row.statistic < 0) {
      value->SetTextExplicit(L"");
    } else {
      const auto amount = static_cast<int>(statistics->GetStatistic(row.statistic, row.kind));
      value->SetTextExplicit(FormatStatisticValue(row.statistic, amount).c_str());
    }
    label->SetScale(vec3(scale, scale, scale));
    value->SetScale(vec3(scale, scale, scale));
  }
}

void MenuDashboardMainKelvo::GoBack() {
  if (GetEntryMode() != 0 && GetEntryMode() != 1) {
    // Opened from elsewhere: the dashboard steps back, and the end of the
    // page's fly-out sees where to.
    m_bReturnPending = true;
    OnBack();
    return;
  }
  ReturnToOptionsHub(true);
}

// The hub is reached through the main menu's current screen. That screen is checked before the
// dashboard is closed, so without it nothing happens and the dashboard stays open. OnTransOutEnd
// passes false, as the page has already flown out by then.
void MenuDashboardMainKelvo::ReturnToOptionsHub(bool closeDashboard) {
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  auto* current = menu ? dynamic_cast<UIMainMenuScreen*>(menu->GetCurrentMenuScreen(false)) : nullptr;
  if (!current) return;
  if (closeDashboard) {
    if (auto* dashboard = dynamic_cast<DashboardModule*>(g_GameMenuModules.dashboard)) dashboard->CloseDashboard(false);
  }
  const int hub = menu->GetMenuScreenId(kDashMainKelvoOptionsLayout);
  // With the hub already on screen there is nothing to switch to, so it is only told that the
  // dashboard closed. A negative id means the layout is not known, and no switch is made.
  if (hub >= 0 && menu->GetCurrentScreenId() == hub) {
    current->OnProfileDashboardClosed();
  } else if (hub >= 0) {
    current->SwitchToUI(hub, nullptr, kReturnSwitchMode, false, true);
  }
}

void MenuDashboardMainKelvo::OnTransOutEnd() {
  MenuDashboardMain::OnTransOutEnd();
  if (!m_bReturnPending) return;
  // Cleared before the mode is checked, so a refused return is logged once and not tried again.
  m_bReturnPending = false;
  // The entry mode is read afresh, since it may have changed after GoBack. As unsigned, a negative
  // mode becomes a huge number, so one comparison lets only 0 and 1 through.
  if (static_cast<unsigned int>(GetEntryMode()) > 1u) {
    CrashLog("[%s] Unkonown menu show from info (%d).\n", "MenuDashboardMainKelvo::OnTransOutEnd", GetEntryMode());
    return;
  }
  ReturnToOptionsHub(false);
}

void MenuDashboardMainKelvo::OnTransInStart() {
  MenuDashboardMain::OnTransInStart();
  // The background group has its own timeline and is sent along with the page; a layout without
  // the group is simply skipped.
  DashMainKelvoJump(FindElement("GROUP_BKG", true), "TransIn");
}

void MenuDashboardMainKelvo::OnTransOutStart() {
  MenuDashboardMain::OnTransOutStart();
  DashMainKelvoJump(FindElement("GROUP_BKG", true), "TransOut");
}
