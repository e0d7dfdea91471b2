/*
 * Finds the screen's three buttons by element name at initialisation, keeps each in its member and
 * gives it a caption key, all driven by one static table.
 */
#include "race/Menus/Options/KelvoLobbyMenu.h"

#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<KelvoLobbyMenu> KelvoLobbyMenu::s_RTTI("KelvoLobbyMenu", KelvoLobbyMenu::kClassId, &NoRTTIFields,
                                                       &UIMainMenuScreen::s_RTTI);

void KelvoLobbyMenu::OnInit() {
  UIMainMenuScreen::OnInit();
  struct Caption {
    const char* element;
    const char* key;
    UIButton* KelvoLobbyMenu::*field;
  };
  static constexpr Caption kCaptions[] = {
      {"ID_JOIN_TEAM", "&KelvoLobbyMenu_JoinTeam&", &KelvoLobbyMenu::m_pJoinTeamButton},
      {"ID_BEGIN_RACE", "&KelvoLobbyMenu_StartRace&", &KelvoLobbyMenu::m_pBeginRaceButton},
      {"ID_EDIT_GAME", "&KelvoLobbyMenu_EditGame&", &KelvoLobbyMenu::m_pEditGameButton},
  };
  for (const Caption& caption : kCaptions) {
    UIButton* button = dynamic_cast<UIButton*>(FindElement(caption.element, true));
    // The cast gives null for a missing element or one that is no button, so the member may stay
    // null afterwards.
    this->*caption.field = button;
    if (button) button->SetText(caption.key);
  }
}
