/*
 * Runs the options menu over a level in play and leads back into that level. Show decides the way
 * out: when told that it stands in the pause menu's place, it clears the previous screen, and
 * OnBack then fades out instead of going back. OnBackFade does the actual switch between the two
 * levels once the picture is dark. The invitation buttons follow the platform's state, the one for
 * received invitations through a timer that Show starts and HideScreen stops.
 */
#include "ui/Menus/Options/MenuOptionsInGame.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/Dashboard.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/platform_events.h"
#include "ui/Menus/MenuInGame.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuOptionsInGame> MenuOptionsInGame::s_RTTI("MenuOptionsInGame", MenuOptionsInGame::kClassId,
                                                             &NoRTTIFields, &MenuOptions::s_RTTI);
// Makes the method callable by name, which lets the fade window run it when the fade-out ends.
const CRTTIVoidMethod g_MenuOptionsInGameOnBackFadeMethod(
    &MenuOptionsInGame::s_RTTI, "OnBackFade", &ScriptMethod<MenuOptionsInGame, &MenuOptionsInGame::OnBackFade>);
const CRTTIVoidMethod g_MenuOptionsInGameUpdateSendInvitesMethod(
    &MenuOptionsInGame::s_RTTI, "UpdateSendInvitesButton",
    &ScriptMethod<MenuOptionsInGame, &MenuOptionsInGame::UpdateSendInvitesButton>);
const CRTTIVoidMethod g_MenuOptionsInGameUpdateReceiveInvitesMethod(
    &MenuOptionsInGame::s_RTTI, "UpdateReceiveInvitesButton",
    &ScriptMethod<MenuOptionsInGame, &MenuOptionsInGame::UpdateReceiveInvitesButton>);

namespace {

constexpr const char* kInGameInviteText = "&PS3_INVITE_DEFAULT_TEXT&";
constexpr const char* kInGameInviteHeader = "&PS3_INVITE_HEADER&";
constexpr const char* kInGameInviteSent = "&Dashboard_InviteSent&";
// Looked up by name on the running level's class, so a level without such a method is simply not
// told.
constexpr const char* kLevelReturnFromMenu = "ReturnFromMenu";
// The elements that close up when one above them is hidden, top to bottom.
constexpr const char* kInGameOptionsStacked[] = {"B_SelectProfile", "ButtonGame",  "ButtonControls", "ButtonGamma",
                                            "ButtonVideo",     "ButtonAudio", "G_Title"};

UIButton* FindInGameOptionsButton(UIScreen& screen, const char* name) {
  return dynamic_cast<UIButton*>(screen.FindElement(name, true));
}

// Visibility is only touched when it changes: a flip re-runs the screen's
// close-up of hidden buttons.
void ShowInGameOptionsButtonWhen(UIScreen& screen, UIButton* button, bool wanted) {
  if (button && wanted != button->IsVisible()) screen.SetControlVisible(button, wanted);
}

// Null when the menu module is absent or of another class, or has no such screen; OnBackFade tests
// for that.
MenuInGame* PauseMenu() {
  auto* module = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  return module ? dynamic_cast<MenuInGame*>(module->GetMenuScreenOfClass(g_MainMenuScreenIds.inGame, false)) : nullptr;
}

}  // namespace

MenuOptionsInGame::MenuOptionsInGame() {
  // Over a running level the menu keeps its cursor and background; the
  // hub's own front-end bits make no sense there.
  SetInGameMenuPreset();
  m_aModuleFlags[5] = false;
}

// The buttons are looked up once here. One that the layout lacks stays null, and Show then skips
// its update.
void MenuOptionsInGame::OnInit() {
  MenuOptions::OnInit();
  m_pSendInvitesButton = FindInGameOptionsButton(*this, "B_SendInvites");
  m_pReceiveInvitesButton = FindInGameOptionsButton(*this, "B_ReceiveInvites");
  m_pSelectProfileButton = FindInGameOptionsButton(*this, "B_SelectProfile");
}

void MenuOptionsInGame::InitScreenElements() {
  for (const char* name : kInGameOptionsStacked) {
    // Records where each stacked element starts out, both positions, before hidden buttons move
    // it. Names missing from the layout are skipped.
    if (IUIElement* element = FindElement(name, true)) {
      RegisterElementPositions(element, element->GetPos(), element->GetRelativePos());
    }
  }
}

void MenuOptionsInGame::Show(void* data) {
  // Opened in the pause menu's place: nothing to go back to but the level.
  if (const auto* inPausesPlace = dynamic_cast<const UIDataBool*>(static_cast<IUIData*>(data));
      inPausesPlace && inPausesPlace->m_Value) {
    // A previous screen below 0 is what sends OnBack down the fade path. It is set before the base
    // class shows the screen.
    SetActualPreviousUI(-1);
  }
  MenuOptions::Show(data);
  if (m_pSendInvitesButton) UpdateSendInvitesButton();
  if (m_pReceiveInvitesButton) {
    UpdateReceiveInvitesButton();
    // The number of invitations can change while the screen is open, so it is polled every 0.1
    // seconds; the direct call above saves the wait for the first tick.
    CallMethodEvery(&g_MenuOptionsInGameUpdateReceiveInvitesMethod, kReceiveInvitesPeriod, kReceiveInvitesPeriod);
  }
  // Hidden without settings as well as with a live profile of 0.
  if (m_pSelectProfileButton) SetControlVisible(m_pSelectProfileButton, g_pSettings && g_pSettings->m_LiveProfile != 0);
}

void MenuOptionsInGame::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  DisableCallMethod(&g_MenuOptionsInGameUpdateSendInvitesMethod);
  // Ends the polling that Show began, so a hidden screen doesn't go on changing its buttons.
  DisableCallMethod(&g_MenuOptionsInGameUpdateReceiveInvitesMethod);
}

void MenuOptionsInGame::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  if (button == m_pSendInvitesButton) {
    SendInvites();
  } else if (button == m_pReceiveInvitesButton) {
    ReceiveInvites();
  } else if (button == m_pSelectProfileButton) {
    SelectProfile();
  } else if (button == m_pStorageDeviceButton) {
    SelectStorageDevice();
  } else {
    // Calls UIMainMenuScreen directly, so a handler in a class between the two would not run for
    // the other buttons.
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

void MenuOptionsInGame::SelectProfile() {
  if (IFullInternalDashboard* dashboard = g_GameMenuModules.fullInternalDashboard) dashboard->OpenDashboard();
}

void MenuOptionsInGame::SendInvites() {
  CPlatformService& platform = engine::Platform();
  // Direct sending has no window of its own here, so a one-button dialog confirms it; otherwise
  // the platform's interface opens with the header and text.
  if (platform.CanSendInvitesDirectly()) {
    platform.SendInvitation(platform.GetCurrentUser(), TranslateKeyWide(kInGameInviteText));
    ShowYesNoDialog(kInviteSentDialog, MenuYesNoDialogInfo::kOneButton, "", kInGameInviteSent);
    return;
  }
  platform.ShowSendInvites(TranslateKeyWide(kInGameInviteHeader), TranslateKeyWide(kInGameInviteText), kInviteDialogKind);
}

void MenuOptionsInGame::ReceiveInvites() { engine::Platform().ShowReceivedInvites(); }

void MenuOptionsInGame::UpdateSendInvitesButton() {
  // Wanted just in a net game on a platform that can invite; without a game object the button is
  // hidden.
  ShowInGameOptionsButtonWhen(*this, m_pSendInvitesButton, g_pGame && g_pGame->IsNetGame() && engine::Platform().CanSendInvites());
}

void MenuOptionsInGame::UpdateReceiveInvitesButton() {
  ShowInGameOptionsButtonWhen(*this, m_pReceiveInvitesButton, engine::Platform().GetReceivedInviteCount() > 0);
}

void MenuOptionsInGame::OnBack() {
  FadeOutWindow* fade = GetFadeWindow(0);
  // With a screen to return to, or no window to fade with, the plain way back is taken and
  // OnBackFade doesn't run.
  if (GetPreviousUI() >= 0 || !fade) {
    BackToPreviousUI(-1, nullptr, true);
    return;
  }
  // After 0.2 seconds of fading the window calls OnBackFade, so the change of levels happens out
  // of sight.
  fade->FadeOut(CRTTIVoidFunctor(this, &g_MenuOptionsInGameOnBackFadeMethod), "", kBackFadeSeconds, true);
}

void MenuOptionsInGame::OnBackFade() {
  ILevel* game = g_BrimelGameState.activeGameModule;
  // The level is woken before its clock is restored and before the menu's own level is put to
  // sleep.
  if (game) game->Activate(true);
  // The pause menu these options replaced set the level's pace aside.
  if (MenuInGame* pause = PauseMenu()) pause->RestoreLevelClock();
  if (ILevel* menu = GetLevel()) menu->Deactivate();
  if (game && g_pGame) {
    if (const CRTTIVoidMethod* back = game->GetRTTI()->FindMethod(kLevelReturnFromMenu)) {
      // Put off to the end of the frame, so the level's method runs after this switch has
      // finished.
      g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(game, back));
    }
  }
  // Brings the picture back with an empty functor, as nothing is left to do after it.
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeIn(CRTTIVoidFunctor(), kBackFadeSeconds, true);
}
