/*
 * Shows the secrets as pages of cards. Show picks the card to focus and its page, ShowPage gathers
 * that page and fills the slots while they are hidden, and ShowNextSecret uncovers them one by one
 * on a timer, giving focus to m_Selected when its slot comes up. A pressed card is kept in
 * m_Chosen until the end of the frame, when the screen switches to the viewer. The pointer to the
 * manager is fetched in Show and dropped in HideScreen, and the methods that can run without it
 * test for null.
 */
#include "games/RoriRUR/Game/Menu/InGame/MenuSecrets.h"

#include <cstring>
#include <string>

#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Campaign/Secret.h"
#include "games/RoriRUR/Game/Campaign/SecretsManager.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuSecrets> MenuSecrets::s_RTTI("MenuSecrets", MenuSecrets::kClassId, &NoRTTIFields,
                                                 &UIMainMenuScreen::s_RTTI);

#define MENU_SECRETS_METHOD(name)                                                                         \
  const CRTTIVoidMethod g_MenuSecrets##name##Method(&MenuSecrets::s_RTTI, #name,                         \
                                                    &ScriptMethod<MenuSecrets, &MenuSecrets::name>)
MENU_SECRETS_METHOD(OnNext);
MENU_SECRETS_METHOD(OnPrev);
// Written out because the handler is the base screen's OnBack, while the name is registered on
// this class.
const CRTTIVoidMethod g_MenuSecretsOnBackMethod(&MenuSecrets::s_RTTI, "OnBack",
                                                &ScriptMethod<UIMainMenuScreen, &UIMainMenuScreen::OnBack>);
MENU_SECRETS_METHOD(OnSelectedSecret);
MENU_SECRETS_METHOD(ShowNextSecret);
#undef MENU_SECRETS_METHOD

namespace {

constexpr const char* kSlotPrefix = "B_Secret_";
// The viewer fades out and back in around the switch.
constexpr int kViewerSwitchMode = UIMainMenuScreen::kModeFade | UIMainMenuScreen::kModeClearFade;

template <typename T>
T* GalleryFind(IUIElement* parent, const char* name, bool deep) {
  return parent ? dynamic_cast<T*>(parent->FindElement(name, deep)) : nullptr;
}

bool IsFound(const Secret* secret) { return secret && secret->m_Taken; }

// Row 1, column 2 gives "B_Secret_12". The digits run together, so rows and columns have to stay
// below 10 for the names to be unique.
std::string SlotName(int row, int column) {
  return std::string(kSlotPrefix) + std::to_string(row) + std::to_string(column);
}

}  // namespace

SecretsManager* GallerySecretsManager() {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  return game ? dynamic_cast<SecretsManager*>(game->GetSecretsManager(true)) : nullptr;
}

const char* SecretKindLabel(int kind) {
  static constexpr const char* kLabels[] = {"", "&SecretType_Art&", "&SecretType_Memories&"};
  // Kinds start at -1, so the table is shifted by one: -1 gives an empty label, 0 art and 1
  // memories. A kind outside the table also gives an empty label.
  const int at = kind + 1;
  return at >= 0 && at < 3 ? kLabels[at] : "";
}

// ---- one card ----------------------------------------------------------------------------------

UiSecretInfo::UiSecretInfo(UIButton* button) : m_Button(button) {
  m_Image = GalleryFind<IUIImage>(button, "VI_Image", true);
  m_TypeText = GalleryFind<IUIText>(button, "VT_Type", true);
  m_NameText = GalleryFind<IUIText>(button, "VT_Name", true);
}

// Binds a card to the slot, or empties the slot when given null. The secret is also lent to the
// button, which is how OnButtonPressed learns what was pressed. A slot that lacks one of its four
// widgets is left as it is.
void UiSecretInfo::SetSecret(Secret* secret, bool visible) {
  if (!m_Button || !m_Image || !m_TypeText || !m_NameText) return;
  m_Secret = secret;
  m_Button->LendData(secret);
  m_Button->SetCanFocus(secret != nullptr);
  // Focus from the previous page is dropped here; ShowNextSecret gives it out again once the right
  // card is uncovered.
  if (m_Button->IsFocus()) m_Button->SetFocus(false);
  if (IsFound(secret)) {
    m_Image->SetTextureTrimExtension(secret->m_Texture.empty() ? kDefaultTexture : secret->m_Texture.c_str());
    m_TypeText->SetText(SecretKindLabel(secret->m_Type));
    m_NameText->SetText(GetSecretDisplayName(*secret).c_str());
    m_Button->SetDisabled(false);
  } else {
    // A secret not yet found shows the default picture with no texts, and its button cannot be
    // pressed.
    m_Image->SetTexture(kDefaultTexture);
    m_TypeText->SetText("");
    m_NameText->SetText("");
    m_Button->SetDisabled(true);
  }
  if (secret) TiltImage();
  m_Visible = visible;
  UpdateVisibility();
}

void UiSecretInfo::SetVisible(bool visible) {
  m_Visible = visible;
  UpdateVisibility();
}

void UiSecretInfo::UpdateVisibility() {
  // Both conditions are needed: the reveal asks every slot it reaches to show, and an empty one
  // must stay hidden.
  if (m_Button) m_Button->SetVisible(m_Secret != nullptr && m_Visible);
}

void UiSecretInfo::TiltImage() {
  // The fixed part keeps each card visibly askew: a draw of 0 still tilts it by 7.
  const float magnitude = static_cast<float>(RandomInt(12) + 7);
  const bool positive = RandomInt(100) >= 50;
  SetImageRotation(positive ? magnitude : -magnitude);
}

void UiSecretInfo::Focus() {
  if (m_Button) m_Button->SetFocus(true);
}

bool UiSecretInfo::IsFocused() const { return m_Button && m_Button->IsFocus(); }

void UiSecretInfo::SetImageRotation(float angle) {
  if (m_Image) m_Image->SetRotation(angle);
}

// ---- the gallery -------------------------------------------------------------------------------

MenuSecrets::MenuSecrets() {
  m_bShowCursor = true;
  m_aModuleFlags[1] = true;
}

void MenuSecrets::OnInit() {
  UIMainMenuScreen::OnInit();
  m_ContentGroup = FindElement("G_Content", true);
  if (IUIElement* info = FindElement("G_Info", false)) {
    m_ProgressText = GalleryFind<IUIText>(GalleryFind<IUIElement>(info, "G_Progress", false), "T_Text", false);
    m_PageText = GalleryFind<IUIText>(GalleryFind<IUIElement>(info, "G_Page", false), "T_Text", false);
  }
  m_MenuGroup = GalleryFind<IUIElement>(m_ContentGroup, "G_Menu", false);
  // The slots are owned by this vector, so any from an earlier call are freed before new ones are
  // made.
  DeleteSlots();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // A slot is added even when its button is missing, so that a slot's index is always row
      // times kColumns plus column, as LinkColumnNavigation expects.
      m_Slots.push_back(new UiSecretInfo(GalleryFind<UIButton>(m_MenuGroup, SlotName(row, column).c_str(), false)));
    }
  }
  m_ButtonsGroup = GalleryFind<IUIElement>(m_MenuGroup, "G_Buttons", false);
  if (m_ButtonsGroup) m_ButtonsGroup->SetVisible(true);
  m_PrevButton = GalleryFind<UIButton>(m_ButtonsGroup, "B_Prev", true);
  m_NextButton = GalleryFind<UIButton>(m_ButtonsGroup, "B_Next", true);
  m_BackButton = GalleryFind<UIButton>(m_ButtonsGroup, "B_Back", true);
}

void MenuSecrets::Show(void* data) {
  UIMainMenuScreen::Show(data);
  if (m_ContentGroup) m_ContentGroup->SetVisible(true);
  m_Manager = GallerySecretsManager();
  if (!m_Manager) {
    ShowNoSecretsDialog();
    return;
  }
  UpdateFoundText();
  SelectFromParam(data);
  // The selection has to be settled first, because it decides which page opens; with no selection
  // that is page 0.
  ShowPage(PageOf(m_Selected));
}

void MenuSecrets::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  // A page may still be uncovering its cards; its timer must not run on after the screen is gone.
  DisableCallMethod(&g_MenuSecretsShowNextSecretMethod);
  m_Manager = nullptr;
}

void MenuSecrets::DeleteSlots() {
  for (UiSecretInfo* slot : m_Slots) delete slot;
  m_Slots.clear();
}

void MenuSecrets::OnDestroy() {
  DeleteSlots();
  UIMainMenuScreen::OnDestroy();
}

void MenuSecrets::GetResourcesUsed(std::vector<std::string>& list) const {
  UIMainMenuScreen::GetResourcesUsed(list);
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  if (auto* secrets = game ? dynamic_cast<SecretsManager*>(game->GetSecretsManager(false)) : nullptr) {
    secrets->AddUIResources(list, GetLevel());
  }
}

void MenuSecrets::CallAtFrameEnd(const CRTTIVoidMethod& method) {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &method));
}

void MenuSecrets::OnButtonPressed(UIButton* button, int parameter) {
  const char* name = button ? button->GetName() : nullptr;
  if (!name) return;
  if (std::strcmp(name, "B_Next") == 0) {
    CallAtFrameEnd(g_MenuSecretsOnNextMethod);
  } else if (std::strcmp(name, "B_Prev") == 0) {
    CallAtFrameEnd(g_MenuSecretsOnPrevMethod);
  } else if (std::strcmp(name, "B_Back") == 0) {
    CallAtFrameEnd(g_MenuSecretsOnBackMethod);
  } else if (std::strncmp(name, kSlotPrefix, std::strlen(kSlotPrefix)) == 0) {
    // An empty slot has no secret lent to it, so a press on it is ignored. The choice is stored
    // because the queued method takes no arguments.
    if (auto* secret = dynamic_cast<Secret*>(button->GetData())) {
      m_Chosen = secret;
      CallAtFrameEnd(g_MenuSecretsOnSelectedSecretMethod);
    }
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

void MenuSecrets::OnSelectedSecret() {
  if (!m_Chosen) return;
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  const int viewer = module ? module->GetMenuScreenId(kViewerLayout) : -1;
  // Without a menu module, or when it has no screen for the viewer layout, the gallery just stays
  // open.
  if (viewer < 0) return;
  SwitchToUI(viewer, m_Chosen, kViewerSwitchMode, false, true);
}

void MenuSecrets::OnNext() {
  // The focused slot must be read before ShowPage, since refilling the slots takes the focus away.
  // It lets the focus land at the same place on the new page.
  m_PendingSlot = FocusedSlot();
  ShowPage(m_Page + 1);
}

void MenuSecrets::OnPrev() {
  m_PendingSlot = FocusedSlot();
  ShowPage(m_Page - 1);
}

void MenuSecrets::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  // The base handler sees every dialog, but only the notice about having no secrets closes the
  // gallery.
  if (typeCode != kNoSecretsDialog) return;
  DimFromYesNoDialog();
  BackToPreviousUI(-1, nullptr, true);
}

// Switches between everything found and nearly nothing found. It saves and leaves the screen, so
// the pages are built afresh from the new state at the next Show.
void MenuSecrets::OnKeyCombination() {
  SecretsManager* manager = m_Manager ? m_Manager : GallerySecretsManager();
  if (!manager) return;
  if (manager->AllFound()) {
    manager->SetAllFound(false);
    // A few come back at once, so the gallery is never left empty.
    const int count = manager->GetCount();
    // The count is tested first so that no random index is drawn from an empty list.
    if (count > 0) manager->MarkRange(RandomInt(count), 1);
  } else {
    manager->SetAllFound(true);
  }
  manager->SaveProfile();
  BackToPreviousUI(-1, nullptr, true);
}

void MenuSecrets::SelectFromParam(void* data) {
  m_PendingSlot = -1;
  m_Selected = dynamic_cast<Secret*>(static_cast<IUIData*>(data));
  if (!m_Manager) return;
  // The counts are taken even when a card was passed in, before it is decided whether they matter.
  const int fresh = m_Manager->TakeNewFoundCount(true);
  m_Manager->TakeNewNotSeenCount(true);
  // With 10 found and 3 of them new, this selects index 7, the first new one. That relies on the
  // found secrets standing first in the list with the newest last. A card handed in by the caller
  // takes precedence.
  if (!data && fresh >= 1) m_Selected = m_Manager->GetSecret(m_Manager->CountFound(-1) - fresh);
}

int MenuSecrets::GetPageCount() const {
  const int found = m_Manager ? m_Manager->CountFound(-1) : 0;
  // Rounds up: with 6 cards to a page, 13 found make (13 + 5) / 6 = 3 pages, and none found make
  // 0.
  return (found + kPageSize - 1) / kPageSize;
}

// Besides filling the page, this settles which card gets the focus: m_Selected if it is on the
// page, otherwise the card at the remembered slot or the nearest found one before it, otherwise
// the first found card. Pages count from 0 here and from 1 in the text.
void MenuSecrets::ShowPage(int page) {
  if (!m_Manager) return;
  m_Page = page;
  if (m_PageText && m_Manager->CountFound(-1) > 0) {
    std::wstring text = TranslateKeyWide("&MenuSecrets_Page&");
    text += L" ";
    text += ReplaceTextArgumentInts2(qrv::wstring(TranslateKeyWide("&XofY&").c_str()), page + 1, GetPageCount()).c_str();
    m_PageText->SetTextExplicit(text.c_str());
  } else if (m_PageText) {
    m_PageText->SetText("");
  }
  m_PageSecrets.clear();
  Secret* firstFound = nullptr;
  Secret* lastFound = nullptr;
  bool selectedOnPage = false;
  for (int i = 0; i < kPageSize; ++i) {
    Secret* secret = m_Manager->GetSecret(kPageSize * page + i);
    if (!secret) continue;
    Secret* shown = IsFound(secret) ? secret : nullptr;
    // A secret not yet found takes up an empty place, so the cards after it keep their positions.
    m_PageSecrets.push_back(shown);
    if (shown && !firstFound) firstFound = shown;
    if (shown) lastFound = shown;
    if (shown && shown == m_Selected) selectedOnPage = true;
    // The remembered slot counts only when no particular card is wanted. If the page is too short
    // to reach it, the first found card is chosen further down.
    if (i == m_PendingSlot && !m_Selected) {
      m_PendingSlot = -1;
      m_Selected = lastFound;
      selectedOnPage = m_Selected != nullptr;
    }
  }
  if (!selectedOnPage) {
    // When the player pages with Prev itself focused, nothing is selected, so the reveal moves no
    // focus and Prev can be pressed again.
    const bool stayOnPrev = m_PrevButton && m_PrevButton->IsFocus() && !m_Selected && m_PendingSlot < 0;
    if (!stayOnPrev) {
      m_Selected = firstFound;
      m_PendingSlot = -1;
    }
  }
  FillSlots();
  if (m_PrevButton) SetControlEnabled(m_PrevButton, page > 0);
  // Looks at the first card of the following page: on page 0 with 6 cards to a page, that is index
  // 6.
  if (m_NextButton) SetControlEnabled(m_NextButton, IsFound(m_Manager->GetSecret(kPageSize * page + kPageSize)));
  LinkColumnNavigation();
}

void MenuSecrets::FillSlots() {
  for (int k = 0; k < static_cast<int>(m_Slots.size()); ++k) {
    // Cards go in hidden, and slots beyond the end of the page are emptied so that nothing remains
    // from the page before.
    m_Slots[k]->SetSecret(k < static_cast<int>(m_PageSecrets.size()) ? m_PageSecrets[k] : nullptr, false);
  }
  m_RevealIndex = 0;
  CallMethodIn(&g_MenuSecretsShowNextSecretMethod, kRevealSeconds);
}

// Up from the top row and down from the bottom row lead to the buttons
// under the cards; which button depends on what the page offers.
void MenuSecrets::LinkColumnNavigation() {
  // With Prev disabled and at most one card on the page, all three columns lead to Back. Otherwise
  // the outer columns lead to Prev and Next and the middle one to Back. Prev's state must
  // therefore be set before this runs.
  const bool wide = (m_PrevButton && m_PrevButton->IsEnabled()) || (m_Slots.size() > 1 && m_Slots[1]->HasSecret());
  UIButton* columnTargets[kColumns] = {wide ? m_PrevButton : m_BackButton, m_BackButton,
                                       wide ? m_NextButton : m_BackButton};
  // Columns go from right to left because a shared target keeps the link written last: when all
  // lead to Back, moving on from Back reaches the leftmost column.
  for (int column = kColumns - 1; column >= 0; --column) {
    UIButton* target = columnTargets[column];
    UIButton* upper = m_Slots[column]->GetButton();
    UIButton* lower = m_Slots[kColumns + column]->GetButton();
    if (!target) continue;
    if (upper) {
      upper->SetNewNavigationConnection(engine::ui::kNavUp, target);
      target->SetNewNavigationConnection(engine::ui::kNavDown, upper);
    }
    if (lower) {
      lower->SetNewNavigationConnection(engine::ui::kNavDown, target);
      target->SetNewNavigationConnection(engine::ui::kNavUp, lower);
    }
  }
}

// One step of the reveal: it uncovers a slot and books the next step. An empty slot takes its turn
// but stays hidden, and a slot without a button ends the reveal.
void MenuSecrets::ShowNextSecret() {
  DisableCallMethod(&g_MenuSecretsShowNextSecretMethod);
  UiSecretInfo* slot = m_RevealIndex < kPageSize ? GetSlot(m_RevealIndex) : nullptr;
  if (!slot || !slot->GetButton()) return;
  slot->SetVisible(true);
  if (m_Selected && slot->GetSecret() == m_Selected) {
    slot->Focus();
    // Clearing the selection marks the focus as given, which also lets the next page turn go by
    // the remembered slot.
    m_Selected = nullptr;
  }
  ++m_RevealIndex;
  if (m_RevealIndex < kPageSize) {
    CallMethodIn(&g_MenuSecretsShowNextSecretMethod, kRevealSeconds);
  } else if (m_Selected) {
    // All slots are uncovered and the wanted card was not among them, so the first slot takes the
    // focus.
    m_Slots[0]->Focus();
    m_Selected = nullptr;
  }
}

int MenuSecrets::FocusedSlot() const {
  for (int i = 0; i < static_cast<int>(m_Slots.size()); ++i) {
    if (m_Slots[i]->IsFocused()) return i;
  }
  // No card has the focus, for instance when it is on one of the buttons below.
  return -1;
}

int MenuSecrets::PageOf(const Secret* secret) const {
  const int index = m_Manager && secret ? m_Manager->IndexOf(secret) : -1;
  // With 6 cards to a page, index 8 is on page 1. A null or unknown secret falls back to the first
  // page.
  return index < 0 ? 0 : index / kPageSize;
}

UiSecretInfo* MenuSecrets::GetSlot(int index) const {
  return index >= 0 && index < static_cast<int>(m_Slots.size()) ? m_Slots[index] : nullptr;
}

// With nothing found, the notice goes up in place of the count. Show still builds the page behind
// it.
void MenuSecrets::UpdateFoundText() {
  const int found = m_Manager ? m_Manager->CountFound(-1) : 0;
  if (found < 1) {
    ShowNoSecretsDialog();
    return;
  }
  if (!m_ProgressText) return;
  std::wstring text = TranslateKeyWide("&FoundCards&");
  text += L" ";
  text += ReplaceTextArgumentInts2(qrv::wstring(TranslateKeyWide("&XofY&").c_str()), found, m_Manager->GetCount()).c_str();
  m_ProgressText->SetTextExplicit(text.c_str());
}

void MenuSecrets::ShowNoSecretsDialog() {
  // The notice has a single button; its answer reaches OnYesNoDialogYes under this code, and that
  // leaves the gallery.
  ShowYesNoDialog(kNoSecretsDialog, MenuYesNoDialogInfo::kOneButton, "&X_NoSecretsFound_DlgTitle&",
                  "&X_NoSecretsFound_DlgInfo&");
}
