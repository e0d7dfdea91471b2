/*
 * Runs the dashboard layers that sit outside its page flow: a background, a notification strip and
 * a save warning. The notification looks up its two panels in OnInit, fills them in Show, and then
 * swaps them on a repeating scheduled call until OnHide cancels it. The save warning fits its drum
 * to the screen size in OnInit and reads the platform's saving state when shown. The background
 * schedules a forced end to its closing transition and drops that call on hide. Elements the
 * layout lacks stay null and are skipped.
 */
#include "ui/Menus/Dashboard/MenuDashboardLayers.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/ui_classes.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuDashboardBackground> MenuDashboardBackground::s_RTTI("MenuDashboardBackground",
                                                                         MenuDashboardBackground::kClassId,
                                                                         &NoRTTIFields, &UIDashboardScreen::s_RTTI);
CRTTIGameScript<MenuDashboardMyProfile> MenuDashboardMyProfile::s_RTTI("MenuDashboardMyProfile",
                                                                       MenuDashboardMyProfile::kClassId, &NoRTTIFields,
                                                                       &UIDashboardScreen::s_RTTI);
CRTTIGameScript<MenuDashboardMsgBox> MenuDashboardMsgBox::s_RTTI("MenuDashboardMsgBox", MenuDashboardMsgBox::kClassId,
                                                                 &NoRTTIFields, &UIDashboardScreen::s_RTTI);
CRTTIGameScript<MenuDashboardNotification> MenuDashboardNotification::s_RTTI("MenuDashboardNotification",
                                                                             MenuDashboardNotification::kClassId,
                                                                             &NoRTTIFields, &UIDashboardScreen::s_RTTI);
// Scheduling and cancelling both name a call by this object, so Show and OnHide must pass the same
// one for the cancel to find the timer.
const CRTTIVoidMethod g_MenuDashboardNotificationUpdateVisibilityMethod(
    &MenuDashboardNotification::s_RTTI, "UpdateVisibility",
    &ScriptMethod<MenuDashboardNotification, &MenuDashboardNotification::UpdateVisibility>);
CRTTIGameScript<UIDashboardSaveNotificationScreen> UIDashboardSaveNotificationScreen::s_RTTI(
    "UIDashboardSaveNotificationScreen", UIDashboardSaveNotificationScreen::kClassId, &NoRTTIFields,
    &UIDashboardScreen::s_RTTI);

extern const CRTTIVoidMethod g_UIScreenForceTransOutEndMethod;

// ---- background -------------------------------------------------------------------------------

MenuDashboardBackground::MenuDashboardBackground() { m_bInputWhenShown = false; }

void MenuDashboardBackground::Show(void* data) {
  UIDashboardScreen::Show(data);
  UpdateContent();
}

void MenuDashboardBackground::OnTransOutStart() {
  UIDashboardScreen::OnTransOutStart();
  CallMethodIn(&g_UIScreenForceTransOutEndMethod, kForcedTransOutEndSeconds);
}

// Hiding cancels the forced end, which could otherwise fire into a later showing of the same
// screen.
void MenuDashboardBackground::OnHide() {
  UIDashboardScreen::OnHide();
  DisableCallMethod(&g_UIScreenForceTransOutEndMethod);
}

// ---- notification -----------------------------------------------------------------------------

MenuDashboardNotification::Panel MenuDashboardNotification::BindPanel(const char* name) {
  Panel panel;
  panel.group = FindElement(name, true);
  // Without the group the returned panel has four null pointers, and the users of a panel test
  // each pointer before using it.
  if (!panel.group) return panel;
  panel.html = dynamic_cast<IUIHtml*>(panel.group->FindElement("H_Message", true));
  panel.text = dynamic_cast<IUIText*>(panel.group->FindElement("T_Message", true));
  panel.background = dynamic_cast<IUIImage*>(panel.group->FindElement("I_Background", true));
  if (panel.html) panel.html->SetContentBorder(kBorderX, kBorderY);
  return panel;
}

void MenuDashboardNotification::OnInit() {
  UIDashboardScreen::OnInit();
  m_Main = BindPanel("G_Main");
  m_InGame = BindPanel("G_Ingame");
}

void MenuDashboardNotification::Show(void* data) {
  UIDashboardScreen::Show(data);
  // The void pointer must have started as an IUIData pointer, because the static_cast restores
  // that base before the dynamic_cast checks the real type. Null data, or data of another type,
  // gives an empty text.
  const auto* wide = dynamic_cast<const UIDataWString*>(static_cast<IUIData*>(data));
  const qrv::wstring text = wide ? wide->m_Value : qrv::wstring();
  const qrv::string source = ToAnsiString(text.c_str());
  for (const Panel* panel : {&m_Main, &m_InGame}) {
    // The HTML element takes the narrowed string and the plain text element the wide one. An
    // element that is hidden at this moment keeps its previous content.
    if (panel->html && panel->html->IsVisible()) panel->html->SetSourceString(source.c_str());
    if (panel->text && panel->text->IsVisible()) panel->text->SetTextExplicit(text.c_str());
  }
  UpdateVisibility();
  // Show can run again without a hide in between, so the old timer is dropped before a new one is
  // set. The direct UpdateVisibility call puts the right panel up at once instead of waiting for
  // the first tick.
  DisableCallMethod(&g_MenuDashboardNotificationUpdateVisibilityMethod);
  CallMethodEvery(&g_MenuDashboardNotificationUpdateVisibilityMethod, kVisibilityPeriod, kVisibilityPeriod);
}

void MenuDashboardNotification::OnHide() {
  UIDashboardScreen::OnHide();
  DisableCallMethod(&g_MenuDashboardNotificationUpdateVisibilityMethod);
}

// Polled every 0.2 seconds, so the strip changes panel when the player moves between menu and race
// while it is up. A missing main menu module, or one of another type, counts as not in the menu
// and selects the in-game panel.
void MenuDashboardNotification::UpdateVisibility() {
  const auto* menu = dynamic_cast<const MenuModule*>(g_GameMenuModules.mainMenuModule);
  const bool inMenu = menu && menu->IsModuleActive();
  if (m_Main.group) m_Main.group->SetVisible(inMenu);
  if (m_InGame.group) m_InGame.group->SetVisible(!inMenu);
}

// ---- save notification ------------------------------------------------------------------------

void UIDashboardSaveNotificationScreen::OnInit() {
  UIDashboardScreen::OnInit();
  m_pDrumGroup = FindElement("DrumGroup", true);
  if (m_pDrumGroup) {
    m_pDrumGroup->SetVisible(true);
    // Without a game object the layout is computed for 1280 by 720.
    const float width = g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 1280.0f;
    const float height = g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 720.0f;
    if (IUIElement* drum = m_pDrumGroup->FindElement("Drum", true)) {
      // The drum is square and scales with the width alone: 1280 gives 1280 * 29 / 512 = 72.5. The
      // group takes that height before it is positioned, since its position is worked out from its
      // own size. At 1280 by 720 the margins are 96 on the right and 140.8 below, which puts the
      // group's top at 506.7.
      const float side = width * 29.0f / 512.0f;
      drum->SetSize(side, side);
      m_pDrumGroup->SetSize(m_pDrumGroup->GetWidth(), side);
    }
    // Both margins scale with the width, so the drum keeps its corner on any shape of screen.
    m_pDrumGroup->SetPos(width - 0.075f * width - m_pDrumGroup->GetWidth(),
                         height - 0.11f * width - m_pDrumGroup->GetHeight());
    m_pDrumText = dynamic_cast<IUIText*>(m_pDrumGroup->FindElement("Text", true));
  }
  m_pTopGroup = FindElement("DrumGroupTop", true);
  if (m_pTopGroup) {
    // The top group stays hidden until UpdateTexts has read the saving state.
    m_pTopGroup->SetVisible(false);
    m_pTopText = dynamic_cast<IUIText*>(m_pTopGroup->FindElement("Text", true));
  }
}

void UIDashboardSaveNotificationScreen::Show(void* data) {
  UIDashboardScreen::Show(data);
  UpdateTexts();
}

void UIDashboardSaveNotificationScreen::UpdateTexts() {
  const bool saving = engine::Platform().IsProfileSaving();
  // The top group wins when the layout has one, and its text goes with it even if that text is
  // null; the drum group is then hidden so that the warning does not appear twice.
  IUIElement* group = m_pTopGroup ? m_pTopGroup : m_pDrumGroup;
  IUIText* text = m_pTopGroup ? m_pTopText : m_pDrumText;
  if (m_pTopGroup && m_pDrumGroup) m_pDrumGroup->SetVisible(false);
  if (group) group->SetVisible(saving);
  if (text) text->SetText(saving ? kSavingKey : "");
}
