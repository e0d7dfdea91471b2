// A change of the display resolution: the menu's UI is built again for the
// new size, the player lands back on the display options, and a mode other
// than the one saved asks for confirmation, reverting by itself after 15 s.

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/FadeOutModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/media/display_mode.h"

namespace {

// The colour depths RevertResolutionChange chooses between.
constexpr int kTrueColourBits = 24, kHighColourBits = 16;
constexpr const char* kPleaseWaitKey = "&PleaseWait&";
constexpr const char* kDisplayChangeTitle = "&MenuOptionsVideo_DlgSetsChangedTitle&";
constexpr const char* kDisplayChangeQuestion = "&MenuOptionsVideo_DlgSetsChangedQuestion&";

// The other front-end modules that draw over the whole screen.
Level* FadeLevel() { return dynamic_cast<Level*>(g_GameMenuModules.fadeOutModule); }
// As with the other two helpers, null stands both for a module that is absent and for one that is
// no Level; callers simply skip it.
Level* BackgroundLoadingLevel() { return dynamic_cast<Level*>(g_GameMenuModules.backgroundLoadingModule); }
Level* InternalDashboardLevel() { return dynamic_cast<Level*>(g_GameMenuModules.internalDashboard); }

}  // namespace

void MainMenuModule::UpdateScreenSize() {
  Level::UpdateScreenSize();
  if (Level* fades = FadeLevel()) fades->UpdateScreenSize();
  if (Level* loading = BackgroundLoadingLevel()) loading->UpdateScreenSize();
  if (Level* dashboard = InternalDashboardLevel()) dashboard->UpdateScreenSize();
  // This overwrites the mode a change is compared with. OnChangeResolution and
  // RevertResolutionChange therefore keep a copy of the old value and put it back afterwards.
  m_nSavedDisplayMode = engine::display::GetDisplayMode();
}

int MainMenuModule::SaveVideoSetting() {
  m_nSavedVideoSetting = engine::display::GetVideoSetting();
  return m_nSavedVideoSetting;
}

bool MainMenuModule::SaveVideoFlag() {
  m_bSavedVideoFlag = engine::display::GetVideoFlag();
  return m_bSavedVideoFlag;
}

// Takes the snapshot that RevertResolutionChange goes back to, so it has to run before new
// settings are applied.
void MainMenuModule::RecordDisplayState() {
  m_nSavedDisplayMode = engine::display::GetDisplayMode();
  SaveVideoSetting();
  SaveVideoFlag();
}

void MainMenuModule::SetResolution1024x768() {
  engine::display::RequestResolution(1024, 768);
  engine::display::ApplyVideoSettings();
  // Rebuilding the UI is left to the end of the frame instead of running inside the caller, which
  // may be a screen the rebuild replaces.
  ScheduleOnFrameEnd(g_MainMenuModuleOnChangeResolutionMethod);
}

void MainMenuModule::SetResolution800x600() {
  engine::display::RequestResolution(800, 600);
  engine::display::ApplyVideoSettings();
  ScheduleOnFrameEnd(g_MainMenuModuleOnChangeResolutionMethod);
}

void MainMenuModule::ShowPleaseWait() {
  UIMainMenuScreen* screen = CurrentMainMenuScreen(true);
  if (!screen) return;
  // The qualified name runs the base class's version even where a derived screen overrides it. An
  // older progress dialog is closed this way before the new one opens.
  screen->UIMenuScreen::HideProgressDialog(true);
  screen->ShowProgressDialog(-1, kPleaseWaitKey);
  // Seen before the blocking work that follows.
  engine::display::DrawFrameNow();
}

void MainMenuModule::OnChangeResolution() {
  ShowPleaseWait();
  // The reload measures the screen again; the mode to confirm against stays
  // the one saved before the change.
  const int saved = m_nSavedDisplayMode;
  Level::OnChangeResolution();
  m_nSavedDisplayMode = saved;
  if (Level* fades = FadeLevel()) fades->OnChangeResolution();
  if (Level* loading = BackgroundLoadingLevel()) loading->OnChangeResolution();
  if (Level* dashboard = InternalDashboardLevel()) dashboard->OnChangeResolution();
  // Sets the navigation up as though the player had just come from the main menu, before the
  // display options are opened on top of it.
  m_nCurrentScreen = g_MainMenuScreenIds._UI_MAIN;
  m_nPreviousScreen = -1;
  m_nTransitionType = 0;
  ShowMenuScreenWith(g_MainMenuScreenIds.optionsDisplay, nullptr, false, -1);
  // No question when the mode is the saved one. That also covers the rebuild after a revert, which
  // would otherwise ask for confirmation of the mode just restored.
  if (engine::display::GetDisplayMode() == m_nSavedDisplayMode) return;
  ShowDialogOnChangeResolutionOrRefresh();
}

void MainMenuModule::ShowDialogOnChangeResolutionOrRefresh() {
  UIMainMenuScreen* screen = CurrentMainMenuScreen(true);
  if (!screen) return;
  // Takes down the please-wait dialog before the question appears.
  screen->UIMenuScreen::HideProgressDialog(true);
  MenuYesNoDialog* dialog = screen->ShowYesNoDialog(kDisplayChangeDialogType, MenuYesNoDialogInfo::kTwoButtons,
                                                    kDisplayChangeTitle, kDisplayChangeQuestion);
  // The countdown starts only on a dialog that belongs to this screen; a missing dialog, or one
  // held by another owner, gets none.
  if (!dialog || dialog->m_pOwner != screen) return;
  // If the time runs out, the functor calls RevertResolutionChange on this module, so a picture
  // the player cannot see needs no input to be undone.
  dialog->StartCountdown(kDisplayChangeCountdownSeconds,
                         CRTTIVoidFunctor(this, &g_MainMenuModuleRevertResolutionChangeMethod), true);
}

void MainMenuModule::RevertResolutionChange() {
  // A local copy is needed because UpdateScreenSize below stores the current mode over the member.
  const int saved = m_nSavedDisplayMode;
  if (engine::display::GetDisplayMode() != saved) {
    UpdateScreenSize();
    CallMethodIn(&g_MainMenuModuleOnChangeResolutionMethod, 0.0f);
    HideAllScreens();
    // The mode goes back to the saved one while the colour depth follows the present state: 24
    // bits in true colour, 16 otherwise.
    engine::display::SetDisplayMode(saved, engine::display::IsTrueColour() ? kTrueColourBits : kHighColourBits);
    m_nSavedDisplayMode = saved;
  }
  // The setting and the flag are compared on their own, as either may have changed while the mode
  // stayed the same.
  if (engine::display::GetVideoSetting() != m_nSavedVideoSetting) {
    engine::display::SetVideoSetting(m_nSavedVideoSetting);
  }
  if (engine::display::GetVideoFlag() != m_bSavedVideoFlag) engine::display::SetVideoFlag(m_bSavedVideoFlag);
  engine::display::ApplyVideoSettings();
  // Comes last so that a requested quit saves the restored settings and not the rejected ones.
  QuitIfRequested();
}
