/*
 * Fills the notice from the NewSecretInfo passed to Show: the picture with a random tilt, the
 * description, and the found counts. If the info says that all secrets are found,
 * UpdateProgressInfo also opens a one-button dialog and hands the input over to it. The dialog's
 * answer is queued for the frame's end, where OnYesOrNoFromDialog gives the input back to the
 * notice. m_Info is borrowed and dropped in HideScreen, so the update methods check it before use.
 */
#include "games/RoriRUR/Game/Menu/InGame/MenuNewSecret.h"

#include <string>
#include <vector>

#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Campaign/NewSecretInfo.h"
#include "games/RoriRUR/Game/Campaign/SecretsManager.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "platform/engine/ui/ui_element.h"

CRTTIGameScript<MenuNewSecret> MenuNewSecret::s_RTTI("MenuNewSecret", MenuNewSecret::kClassId, &NoRTTIFields,
                                                     &MenuBreakGameBase::s_RTTI);
// Scheduling uses this object directly rather than a lookup by name. The extern declaration in the
// header is what makes this const visible to other source files.
const CRTTIVoidMethod g_MenuNewSecretOnYesOrNoFromDialogMethod(
    &MenuNewSecret::s_RTTI, "OnYesOrNoFromDialog",
    &ScriptMethod<MenuNewSecret, &MenuNewSecret::OnYesOrNoFromDialog>);

namespace {

SecretsManager* NoticeSecrets() {
  return g_pBrimelGame ? dynamic_cast<SecretsManager*>(g_pBrimelGame->GetSecretsManager(false)) : nullptr;
}

qrv::wstring NoticeText(const std::wstring& text) { return qrv::wstring(text.c_str()); }

}  // namespace

MenuNewSecret::MenuNewSecret() {
  // The break menu's defaults stand, with the menus' second backdrop layer
  // on and their cursor off.
  m_aModuleFlags[1] = true;
  m_bShowCursor = false;
}

void MenuNewSecret::OnInit() {
  UIMainMenuScreen::OnInit();
  m_SecretImage = dynamic_cast<IUIImage*>(FindElement("ID_SECRET", true));
  m_HintText = dynamic_cast<IUIText*>(FindElement("ID_HINT", true));
  if (m_HintText) {
    std::wstring prompt;
    // The prompt is built once here, not on each Show.
    BuildPressToContinueText(prompt, false);
    m_HintText->SetTextExplicit(prompt.c_str());
  }
  m_SecretInfoText = dynamic_cast<IUIText*>(FindElement("ID_SECRET_INFO", true));
  m_ProgressInfoText = dynamic_cast<IUIText*>(FindElement("ID_PROGRESS_INFO", true));
  if (IUIElement* menu = FindElement("ID_MENU", true)) menu->SetVisible(false);
}

void MenuNewSecret::Show(void* data) {
  ShowBreakScreen(data);
  // The pointer must have been passed as an IUIData*, since the static_cast can't check it. The
  // dynamic_cast then turns other kinds of data into null, and the notice shows without new
  // contents.
  m_Info = dynamic_cast<NewSecretInfo*>(static_cast<IUIData*>(data));
  const Secret* secret = m_Info ? m_Info->secret : nullptr;
  if (m_SecretImage && secret) {
    // A secret without a picture of its own gets the default one.
    m_SecretImage->SetTextureTrimExtension(secret->m_Texture.empty() ? kDefaultTexture : secret->m_Texture.c_str());
    TiltSecretImage();
  }
  UpdateSecretInfo();
  UpdateProgressInfo();
}

void MenuNewSecret::HideScreen(bool immediate) {
  MenuBreakGameBase::HideScreen(immediate);
  // The info belongs to whoever passed it in and is not deleted here; clearing the pointer keeps
  // later updates from reading it after the notice is gone.
  m_Info = nullptr;
}

void MenuNewSecret::TiltSecretImage() {
  // Adding one means that a draw of 0 still tilts the picture. The second draw picks just the
  // sign: draws of 2 and 40 give -3.
  const float magnitude = static_cast<float>(RandomInt(3) + 1);
  const bool positive = RandomInt(100) >= 50;
  SetSecretImageRotation(positive ? magnitude : -magnitude);
}

void MenuNewSecret::SetSecretImageRotation(float angle) {
  if (m_SecretImage) m_SecretImage->SetRotation(angle);
}

void MenuNewSecret::UpdateSecretInfo() {
  const Secret* secret = m_Info ? m_Info->secret : nullptr;
  if (!m_SecretInfoText || !secret) return;
  const SecretsManager* manager = NoticeSecrets();
  // While the texts are previewed the placeholder stands for every one.
  const std::string key =
      manager && manager->IsSecretPreviewOn() ? GetSecretDisplayName(*secret) : secret->m_Description;
  m_SecretInfoText->SetTextExplicit(Translated(key.c_str()).c_str());
}

void MenuNewSecret::UpdateProgressInfo() {
  const Secret* secret = m_Info ? m_Info->secret : nullptr;
  SecretsManager* manager = NoticeSecrets();
  // Leaving here also skips the all-found dialog further down, not just the text.
  if (!m_ProgressInfoText || !secret || !manager) return;
  const qrv::wstring ofTemplate = NoticeText(Translated("&XofY&"));
  const int episode = GetSecretGroup(secret->m_ItemId);
  std::wstring text = Translated("&FoundCards&");
  text += L"\n";
  text += Translated("&FoundCardsInGame&");
  text += L" ";
  // The template takes the found number first and the total second, here and in the episode's line
  // below.
  text += ReplaceTextArgumentInts2(ofTemplate, manager->CountFound(-1), manager->GetCount()).c_str();
  text += L"\n";
  text += Translated("&FoundCardsInEpisode&");
  text += L" ";
  text += ReplaceTextArgumentInts2(ofTemplate, manager->CountFoundInGroup(episode, -1), manager->CountInGroup(episode))
              .c_str();
  m_ProgressInfoText->SetTextExplicit(text.c_str());
  if (!m_Info->allSecretsFound) return;
  // The notice lets go of its input before the dialog opens and requests it, so the two don't both
  // react to one press.
  SetInputRequests(false, true);
  if (MenuYesNoDialog* dialog = ShowYesNoDialog(kAllFoundDialog, MenuYesNoDialogInfo::kOneButton,
                                                "&30SecretsFound_DlgTitle&", "&30SecretsFound_DlgText&")) {
    dialog->SetInputRequests(true, false);
  }
}

void MenuNewSecret::ScheduleDialogAnswer() {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuNewSecretOnYesOrNoFromDialogMethod));
}

void MenuNewSecret::OnDialogYes() { ScheduleDialogAnswer(); }
void MenuNewSecret::OnDialogNo() { ScheduleDialogAnswer(); }

// Once the congratulation is answered the notice must take its keys back,
// or nothing could close it.
void MenuNewSecret::OnYesOrNoFromDialog() {
  // The qualified call bypasses this class's override, which would queue this method again and
  // never finish. Both answers end up here as a yes.
  UIMenuScreen::OnYesNoDialogYes(kAllFoundDialog, nullptr);
  // The notice may have been hidden since the answer was queued, and a hidden screen must not
  // request input.
  if (IsActuallyVisible()) SetInputRequests(true, false);
}

// Dialogs with another type code belong to the base class. For the all-found dialog, yes and no do
// the same: close it, then queue the answer.
void MenuNewSecret::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  if (typeCode != kAllFoundDialog) {
    MenuBreakGameBase::OnYesNoDialogYes(typeCode, dialog);
    return;
  }
  CloseYesNoDialog(dialog, false);
  OnDialogYes();
}

void MenuNewSecret::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  if (typeCode != kAllFoundDialog) {
    MenuBreakGameBase::OnYesNoDialogNo(typeCode, dialog);
    return;
  }
  CloseYesNoDialog(dialog, false);
  OnDialogNo();
}

void MenuNewSecret::OnBack() {
  // While a dialog is up, going back is ignored, so the notice can't close underneath it.
  if (HasModalDialog()) return;
  MenuBreakGameBase::OnBack();
}

void MenuNewSecret::GetResourcesUsed(std::vector<std::string>& list) const {
  MenuBreakGameBase::GetResourcesUsed(list);
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  // Without a game or a secrets manager the list holds just what the base class added.
  if (auto* secrets = game ? dynamic_cast<SecretsManager*>(game->GetSecretsManager(false)) : nullptr) {
    secrets->AddUIResources(list, GetLevel());
  }
}
