#include "race/Menus/Multiplayer/KelvoOnlineMenu.h"

#include <string>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/display_mode.h"
#include "platform/engine/net/net_client.h"
#include "platform/engine/ui/ui_classes.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/DLCManager.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"
#include "race/Progression/TournamentManager.h"

namespace kelvo_hub {
namespace {
constexpr uint32_t kFirstPackBit = 1u << DLCManager::kFirstPack;
constexpr const char* kTournamentBrowserLayout = "GameTournamentMenu.xui";

float HubScreenWidth() { return static_cast<float>(engine::display::ModeWidth(engine::display::GetDisplayMode())); }
float HubScreenHeight() { return static_cast<float>(engine::display::ModeHeight(engine::display::GetDisplayMode())); }

void HubShowEnabled(IUIElement* element, bool on) {
  if (!element) return;
  element->SetVisible(on);
  if (auto* control = dynamic_cast<IUIElementControl*>(element)) control->SetEnable(on);
}
}  // namespace

bool HasFirstPack() { return (DLCManager::GetInstalledMask() & kFirstPackBit) != 0; }

uint32_t ServerContentMask(const Server& server) {
  return static_cast<uint32_t>(net::discovery::GetInt32(server, net::discovery::kContentOffset));
}

uint32_t InstalledContentMask() {
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  return game ? game->GetInstalledContentMask() : 0;
}

int32_t ServerVersion(const Server& server) { return net::discovery::GetInt32(server, net::discovery::kVersionOffset); }

net::discovery::Filter QuickSearchFilter() {
  return {1, -1, -1, -1, -1, -1, 1, static_cast<int32_t>(InstalledContentMask())};
}

void ShowJoinVersionMismatch(UIMainMenuScreen& screen, int32_t version) {
  screen.UIMenuScreen::HideProgressDialog(false);
  screen.ShowYesNoDialog(kDlgVersionMismatch, MenuYesNoDialogInfo::kOneButton, "&X_NoServerFound_DlgTitle&",
                         version < 10002 ? "&TU_Updated_Client_Cannot_Join_$&" : "&TU_NotUpdated_Client_Cannot_Join_$&");
}

int JoinChosenServer(UIMainMenuScreen& screen, const Server* server, bool cancellable) {
  if (!server) return kStateIdle;
  const std::string map = net::discovery::GetText(*server, net::discovery::kShortMapNameOffset, 32);
  const std::string nick = g_pSettings ? ScriptWideToAnsi(g_pSettings->m_NetNick) : std::string();
  auto* stats = dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  const uint32_t best = stats ? stats->GetMapStatistic(STAT_BEST_TIME, map, kStatisticAll, kStatisticAll) : 0;
  const uint32_t ranking = stats ? stats->GetStatistic(STAT_RANKING_POINTS, kStatisticAll) : 0;
  engine::SetLocalNetworkProfile(nick, g_KelvoLogic.currentLogicIndex, static_cast<int>(best),
                                 static_cast<int>(ranking), 0, -1);
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  if (game) game->SetServerDescription(server->data());
  int state = kStateIdle;
  const int32_t version = ServerVersion(*server);
  if (version == kNetworkVersion) {
    state = kStateJoining;
    screen.ShowProgressDialogWithTimes(kDlgJoining, "&DlgText_JoiningServer_$&", kDialogPoll, kDialogTimeOut);
    if (!cancellable) screen.DisableProgressDialogCancel();
    if (game) game->PrepareClientJoin();
    engine::JoinFoundServer(*server, 0, 0);
  } else {
    ShowJoinVersionMismatch(screen, version);
  }
  engine::AfterJoinRequest();
  return state;
}

bool OpenCustomTournament(UIMainMenuScreen& screen, int browserMode, bool dlc) {
  auto* module = dynamic_cast<MainMenuModule*>(screen.GetLevel());
  const int id = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, kTournamentBrowserLayout) : -1;
  auto* browser = id >= 0 ? dynamic_cast<IKelvoTournamentBrowser*>(module->GetMenuScreenOfClass(id, true)) : nullptr;
  if (!browser) return false;
  browser->SetBrowserMode(browserMode);
  if (TournamentManager* manager = GetTournamentManager()) {
    manager->SetEventsMode(false);
    manager->SelectGroup(dlc && manager->GetGroupCount() >= 2 ? 1 : 0);
    manager->UpdateCounters();
    manager->RefreshUnlocks(true);
  }
  screen.SwitchToUI(id, nullptr, kSwitchMode, false, true);
  return true;
}

void LayoutHubButtons(UIMainMenuScreen& screen, IUIElement* buttons, IUIElement* options) {
  const bool pack = HasFirstPack();
  const float width = HubScreenWidth(), height = HubScreenHeight();
  if (buttons) {
    const float y = 0.4f * (height - 0.5625f * width) + (pack ? 0.0f : 0.2f * height);
    buttons->SetRelativePos(vec3(0.0f, y, 0.0f));
  }
  IUIElement* custom = screen.FindElement("ID_CREATE_CUSTOM", true);
  IUIElement* customText = screen.FindElement("T_CreateCustom", true);
  IUIElement* core = screen.FindElement("ID_CREATE_CUSTOM_CORE", true);
  IUIElement* dlc = screen.FindElement("ID_CREATE_CUSTOM_DLC", true);
  if (custom && customText && core && dlc) {
    HubShowEnabled(custom, !pack);
    for (IUIElement* other : {customText, core, dlc}) HubShowEnabled(other, pack);
  }
  if (!custom || !options) return;
  const float step = custom->GetSize().y;
  const vec3 at = custom->GetRelativePos();
  options->SetRelativePos(vec3(at.x, at.y + (pack ? 4.0f : 1.5f) * step, at.z));
  if (screen.m_pBackButton) {
    const vec3 below = options->GetRelativePos();
    screen.m_pBackButton->SetRelativePos(vec3(below.x, below.y + step, below.z));
  }
}

void CloseQuery(int& handle) {
  if (handle < 0) return;
  engine::DisconnectNetworkClient(1);
  const int closing = handle;
  handle = -1;
  engine::CloseNetworkClient(closing);
}

}  // namespace kelvo_hub
