/*
 * Draws message boxes, sign-in, profile and notifications with the game's own screens. Requests go
 * through ShowScreen by screen id, and the profile and notification screens get their data in a
 * holder passed through KeepHolder. A message box leaves its receiver in m_pMsgBoxOwner for
 * OnMessageBoxClosed, and a notification leaves a timed call that hides it again.
 * FullInternalDashboard adds the choice between the main and the sign-in screen.
 */
#include "ui/Menus/Dashboard/InternalDashboard.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/services/tools.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<InternalDashboard> InternalDashboard::s_RTTI("InternalDashboard", InternalDashboard::kClassId,
                                                             &NoRTTIFields, &DashboardModule::s_RTTI);
CRTTIGameScript<FullInternalDashboard> FullInternalDashboard::s_RTTI("FullInternalDashboard",
                                                                     FullInternalDashboard::kClassId, &NoRTTIFields,
                                                                     &InternalDashboard::s_RTTI);

namespace {

// A null key gives an empty text, so ShowMessageBoxFromKeys with a null second key yields a
// one-button box.
std::wstring DashTranslated(const char* key) {
  return g_pTools && key ? std::wstring(g_pTools->TranslateText(key).c_str()) : std::wstring();
}

}  // namespace

void InternalDashboard::OnCreate() {
  DashboardModule::OnCreate();
  if (IsUserSignedIn()) StartLive();
}

void InternalDashboard::OnDeactivate() {
  HideNotificationUi();
  // The pending delayed hide is cancelled, since the next line hides the layer at once.
  DisableCallMethod(&g_DashboardModuleHideSaveNotificationUiMethod);
  HideSaveNotificationNow();
  DashboardModule::OnDeactivate();
}

void InternalDashboard::GetResourcesUsed(std::vector<std::string>& list) {
  DashboardModule::GetResourcesUsed(list);
  for (const char* sound : {kSoundMessage, kSoundFriendRequest, kSoundInvite, ""}) list.emplace_back(sound);
}

bool InternalDashboard::ShowMessageBox(int type, const std::wstring& title, const std::wstring& text,
                                   const std::wstring& firstButton, const std::wstring& secondButton, int kind,
                                   IDashboardMsgBoxOwner* receiver) {
  (void)kind;
  UIDashboardScreen* box = ShowScreen(DashboardScreenIds::kMsgBox, nullptr);
  // A screen that does not come up ends here with the previous receiver untouched.
  if (!box) return false;
  m_pMsgBoxOwner = receiver;
  const int buttons = secondButton.empty() ? MenuYesNoDialogInfo::kOneButton : MenuYesNoDialogInfo::kTwoButtons;
  MenuYesNoDialog* dialog =
      box->ShowYesNoDialogExplicit(type, buttons, title, text, firstButton, secondButton, nullptr, L"", false);
  // The message-box layer draws the backdrop itself.
  if (dialog && dialog->GetBackground()) dialog->GetBackground()->SetAlpha(0.0f);
  return true;
}

bool InternalDashboard::ShowMessageBoxFromKeys(int type, const char* titleKey, const char* textKey, const char* firstKey,
                                           const char* secondKey, int kind, IDashboardMsgBoxOwner* receiver) {
  return ShowMessageBox(type, DashTranslated(titleKey), DashTranslated(textKey), DashTranslated(firstKey), DashTranslated(secondKey), kind,
                    receiver);
}

void InternalDashboard::ShowSignIn(int value) {
  (void)value;
  ShowScreen(DashboardScreenIds::kSignIn, nullptr);
}

void InternalDashboard::ShowGamerProfile(uint32_t idLow, uint32_t idHigh) {
  auto* holder = new UIDataULongLong((static_cast<uint64_t>(idHigh) << 32) | idLow);
  ShowScreen(DashboardScreenIds::kGamerProfile, KeepHolder(DashboardScreenIds::kGamerProfile, holder));
}

void InternalDashboard::ShowNotification(const std::wstring& text, float seconds) {
  HideNotificationNow();
  auto* holder = new UIDataWString(text.c_str());
  // With no screen up there is nothing to hide, so no timer is started.
  if (!ShowScreen(DashboardScreenIds::kNotification, KeepHolder(DashboardScreenIds::kNotification, holder))) return;
  // Drops the hide of an earlier notification: one shown for 5 s would otherwise cut off a second
  // one, opened 3 s later, after only 2 s.
  DisableCallMethod(&g_DashboardModuleHideNotificationUiMethod);
  // Any negative duration stands for the default, while 0 is passed on as it is.
  CallMethodIn(&g_DashboardModuleHideNotificationUiMethod, seconds < 0.0f ? kDefaultNotificationSeconds : seconds);
}

void InternalDashboard::ShowNotificationWithSound(const std::wstring& text, const std::string& sound, float seconds) {
  ShowNotification(text, seconds);
  if (!sound.empty()) SoundPlaySound2D(this, sound.c_str(), false, 1.0f, 0, 0);
}

void InternalDashboard::RequestReactivate() {
  // A request on an inactive module is dropped rather than kept for later.
  if (!IsModuleActive()) return;
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_DashboardModuleReactivateMethod));
  CallMethodIn(&g_DashboardModuleReactivateMethod, 0.0f);
}

void InternalDashboard::OnMessageBoxClosed(int type, int button) {
  IDashboardMsgBoxOwner* receiver = m_pMsgBoxOwner;
  // Cleared first so that a box opened by the receiver keeps its own entry. Boxes of
  // MiniInternalDashboard are answered here too.
  m_pMsgBoxOwner = nullptr;
  if (receiver) receiver->OnMessageBoxResult(type, button);
}

bool FullInternalDashboard::IsSignedInForDashboard() const {
  // A negative value means nothing is forced and the profile decides; 0 forces signed out, and
  // anything above forces signed in whatever the profile says.
  const int forced = GetForcedSignIn();
  return forced >= 0 ? forced != 0 : IsProfileSignedIn();
}

void FullInternalDashboard::OpenDashboard() {
  ShowScreen(IsSignedInForDashboard() ? DashboardScreenIds::kMain : DashboardScreenIds::kSignIn, nullptr);
}
