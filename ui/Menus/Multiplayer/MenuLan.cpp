/*
 * Routes the LAN menu's two button ids to screen switches and passes other presses to the base
 * screen. Finding a game hands the search mode to the join screen as data; creating one looks the
 * target screen up by name first. The chat screen just sets its default way back, in its
 * constructor.
 */
#include "ui/Menus/Multiplayer/MenuLan.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/services/platform_events.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuLan> MenuLan::s_RTTI("MenuLan", MenuLan::kClassId, &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
CRTTIGameScript<MenuMplChat> MenuMplChat::s_RTTI("MenuMplChat", MenuMplChat::kClassId, &NoRTTIFields,
                                                 &UIMainMenuScreen::s_RTTI);

namespace {
constexpr int kLanSwitchMode = 17;
constexpr const char* kCreateGameScreen = "MenuLanCreateGame";
}  // namespace

void MenuLan::Show(void* data) {
  UIMainMenuScreen::Show(data);
  // The platform hears of the multiplayer menus as the online menu tells it.
  engine::Platform().NotifyOnlineMenu();
}

void MenuLan::OnButtonPressed(UIButton* button, int parameter) {
  // A missing button leaves id null, and both comparisons test for that before strcmp reads it.
  const char* id = button ? button->GetId() : nullptr;
  if (id && std::strcmp(id, "ID_FIND_GAME") == 0) {
    return SwitchToUIOwned(g_MainMenuScreenIds.multiplayerJoin, new UIDataInt(kSearchLan), kLanSwitchMode, false, true);
  }
  if (id && std::strcmp(id, "ID_CREATE_GAME") == 0) {
    // The framework's own create-game screen: a game may register its own
    // under the shared id.
    auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
    // GetLevel() may be something other than a MainMenuModule; the cast then gives null and the id
    // becomes -1. A negative id falls back to the shared create-game id below.
    const int id = module ? module->GetUIScreenIdByScriptName(kCreateGameScreen) : -1;
    return SwitchToUI(id >= 0 ? id : g_MainMenuScreenIds._UI_LAN_CREATE_GAME, nullptr, kLanSwitchMode, false, true);
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

MenuMplChat::MenuMplChat() { m_nDefaultPreviousUI = g_MainMenuScreenIds._UI_MPL; }
