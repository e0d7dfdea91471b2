/*
 * Adds the race's own entries to the pause menu and routes their presses. OnInit looks the buttons
 * up by name and keeps the pointers, OnButtonPressed compares the pressed button with them, and
 * anything it doesn't recognise goes on to MenuInGame. The leaderboards entry passes its checks in
 * OnLeaderboards before the screen is switched. A second, smaller screen class here only filters
 * null messages.
 */
#include "race/Menus/InGame/MenuInGameKelvo.h"

#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/services/platform_events.h"
#include "platform/filesystem/crash_log.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Results/ResultTableText.h"
#include "race/Progression/RaceInfo.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuInGameKelvo> MenuInGameKelvo::s_RTTI("MenuInGameKelvo", MenuInGameKelvo::kClassId, &NoRTTIFields,
                                                         &MenuInGame::s_RTTI);
CRTTIGameScript<MenuInGameMpFromSp> MenuInGameMpFromSp::s_RTTI("MenuInGameMpFromSp", MenuInGameMpFromSp::kClassId,
                                                               &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

namespace {

constexpr int kSwitchMode = 17;
constexpr const char* kLeaderboardsLayout = "GameLeaderboardsMenu.xui";

UIButton* FindButton(IUIElement* screen, const char* name) {
  // A missing element and one that isn't a button both give null, so callers test the pointer
  // before use.
  return dynamic_cast<UIButton*>(screen->FindElement(name, true));
}

bool IsCurrentUserSignedIn() {
  CPlatformService& platform = engine::Platform();
  // Validity is asked first, so the sign-in question is put only for a valid current user.
  return platform.IsCurrentUserValid() && platform.IsSignedIn(platform.GetCurrentUser());
}

}  // namespace

MenuInGameKelvo::MenuInGameKelvo() = default;
MenuInGameKelvo::~MenuInGameKelvo() = default;

void MenuInGameKelvo::OnInit() {
  m_pKelvoLeaderboards = FindButton(this, "ID_LEADERBOARDS");
  m_pKelvoAchievements = FindButton(this, "ID_ACHIEVEMENTS");
  m_pKinect = FindButton(this, "ID_SELECT_KINECT_USER");
  m_pKelvoRestart = FindButton(this, "ID_RESTARTRACE");
  for (UIButton* hidden : {m_pKinect, m_pKelvoAchievements}) {
    if (!hidden) continue;
    SetControlEnabled(hidden, false);
    SetControlVisible(hidden, false);
  }
  MenuInGame::OnInit();
}

void MenuInGameKelvo::OnPostUpdate() {
  // The base update runs first, so whatever state it leaves the restart button in is overridden on
  // each update.
  MenuInGame::OnPostUpdate();
  if (!m_pKelvoRestart) return;
  SetControlVisible(m_pKelvoRestart, true);
  SetControlEnabled(m_pKelvoRestart, true);
}

void MenuInGameKelvo::OnButtonPressed(UIButton* button, int parameter) {
  // Needed before the comparisons: a button the layout lacks is kept as null, and a null press
  // would match it and open that entry.
  if (!button) return;
  if (button == m_pKelvoLeaderboards) {
    OnLeaderboards();
  } else if (button == m_pKelvoAchievements) {
    SwitchToUI(g_KelvoMenuScreenIds._UI_ACHIEVEMENTS_MENU, nullptr, kSwitchMode, true, true);
  } else if (button == m_pKinect) {
    SwitchToUI(-1, nullptr, kSwitchMode, true, true);
  } else {
    MenuInGame::OnButtonPressed(button, parameter);
  }
}

void MenuInGameKelvo::OnLeaderboards() {
  if (engine::Platform().IsRatingRestricted()) {
    ShowYesNoDialog(kDialogLeaderboards, MenuYesNoDialogInfo::kOneButton, "", kRatingRestricted);
    return;
  }
  if (!IsCurrentUserSignedIn()) {
    ShowYesNoDialog(kDialogLeaderboards, MenuYesNoDialogInfo::kOneButton, "", kSignInNeeded);
    return;
  }
  // A build without the leaderboards screen's layout has nowhere to go.
  auto* menu = dynamic_cast<MainMenuModule*>(GetMenuModule());
  const int screen = menu ? menu->IdIfShowable(g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU, kLeaderboardsLayout) : -1;
  if (screen < 0) return;
  const RaceInfo* race = result_text::SelectedRaceInfo();
  // SwitchToUI gets only a raw pointer, so the member keeps the string alive after this method
  // returns. The next call that gets this far replaces it, and with no race selected the screen
  // gets null.
  m_pLeaderboardRace = race ? std::make_unique<UIDataString>(race->GetName()) : nullptr;
  IUIData* data = m_pLeaderboardRace.get();
  SwitchToUI(screen, data, kSwitchMode, true, true);
}

bool MenuInGameMpFromSp::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) {
    CrashLog("[MenuInGameKelvo::ProcessMessage] %s not pMsg!\n", GetDebugId().c_str());
    return false;
  }
  // The qualified call goes straight to UIMenuScreen, passing over any handling UIMainMenuScreen
  // adds.
  return UIMenuScreen::ProcessMessage(message);
}
