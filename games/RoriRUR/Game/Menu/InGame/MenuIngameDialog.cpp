/*
 * Puts a yes/no question from the active level module on screen and carries the answer back.
 * OnInit finds the three layouts once and records where their buttons and key texts were placed;
 * Show then fetches the dialog from the module and LayOut tries layouts until one accepts the
 * text, leaving it in m_ActiveLayout. A press does not answer directly. It queues OnYes, OnNo or
 * OnBackToIngameMenu by name for the frame's end, and these check the state again, queue the
 * module's matching handler and close the menu.
 */
#include "games/RoriRUR/Game/Menu/InGame/MenuIngameDialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "scripting/LevelScript/Dialogs/YesNoDialog.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuIngameDialog> MenuIngameDialog::s_RTTI("MenuIngameDialog", MenuIngameDialog::kClassId,
                                                           &NoRTTIFields, &MenuBreakGameBase::s_RTTI);
// ScheduleOwn finds the three handlers through these registrations, so the strings must match the
// names it is given. With a name that isn't found, the press is dropped silently.
const CRTTIVoidMethod g_MenuIngameDialogOnYesMethod(&MenuIngameDialog::s_RTTI, "OnYes",
                                                    &ScriptMethod<MenuIngameDialog, &MenuIngameDialog::OnYes>);
const CRTTIVoidMethod g_MenuIngameDialogOnNoMethod(&MenuIngameDialog::s_RTTI, "OnNo",
                                                   &ScriptMethod<MenuIngameDialog, &MenuIngameDialog::OnNo>);
const CRTTIVoidMethod g_MenuIngameDialogOnBackToIngameMenuMethod(
    &MenuIngameDialog::s_RTTI, "OnBackToIngameMenu",
    &ScriptMethod<MenuIngameDialog, &MenuIngameDialog::OnBackToIngameMenu>);

namespace {

// Indices into m_Layouts, which run opposite to the dialog's layout kinds: kind 2 is the simple
// layout at index 0, while the normal one sits at index 2.
constexpr int kDialogSimple = 0;
constexpr int kDialogMedium = 1;
constexpr int kDialogNormal = 2;
constexpr float kDialogButtonGap = 10.0f;

// Null when no module is active or the active one is of another type, so each caller tests the
// result.
BrimelModuleSingle* DialogModule() { return dynamic_cast<BrimelModuleSingle*>(g_BrimelGameState.activeGameModule); }

// A literal text wins over the key. Null and empty literals both fall through to the translated
// key, and a null key is looked up as an empty one.
std::wstring DialogText(const qrv::wstring& text, const qrv::string& key) {
  if (text.c_str() && *text.c_str()) return text.c_str();
  return MenuBreakGameBase::Translated(key.c_str() ? key.c_str() : "");
}

// Only x moves to the centre; y and z stay as laid out. An element at x 100 with width 60 gives
// 130.
vec3 CentreOf(const IUIElement* element) {
  if (!element) return vec3();
  const vec3 at = element->GetRelativePos();
  return vec3(at.x + element->GetWidth() * 0.5f, at.y, at.z);
}

// The inverse of CentreOf, using the width the element has now. Around a stored centre of 130 with
// no shift, a width of 80 puts the element at x 90, so it stays centred even if its width has
// changed.
void PlaceByCentre(IUIElement* element, const vec3& centre, float shift) {
  if (!element) return;
  element->SetRelativePos(vec3(centre.x + shift - element->GetWidth() * 0.5f, centre.y, centre.z));
}

void CentreInParent(IUIElement* element) {
  if (!element || !element->GetParent()) return;
  const vec3 at = element->GetRelativePos();
  element->SetRelativePos(vec3((element->GetParent()->GetWidth() - element->GetWidth()) * 0.5f, at.y, at.z));
}

// The module's method is looked up by name in its own RTTI and left for the frame's end. Without a
// module, a game or a method of that name nothing is queued.
void ScheduleModule(const char* method) {
  BrimelModuleSingle* module = DialogModule();
  if (!module || !g_pGame) return;
  if (const CRTTIVoidMethod* call = module->GetRTTI()->FindMethod(method)) {
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(module, call));
  }
}

}  // namespace

MenuIngameDialog::MenuIngameDialog() { m_bShowCursor = true; }

void MenuIngameDialog::BindLayout(DialogLayout& layout, const char* group, int maxLines) {
  // Starting from a blank layout leaves no pointers from an earlier binding. If the group isn't
  // found, every element stays null, which FillLayout accepts.
  layout = DialogLayout();
  layout.maxLines = maxLines;
  layout.group = FindElement(group, true);
  if (!layout.group) return;
  IUIElement* g = layout.group;
  layout.titleText = dynamic_cast<IUIText*>(g->FindElement("T_Title", true));
  layout.infoText = dynamic_cast<IUIText*>(g->FindElement("T_Info", true));
  layout.keyGroup = g->FindElement("G_Key", true);
  layout.yesKeyText = dynamic_cast<IUIText*>(g->FindElement("T_Yes", true));
  layout.noKeyText = dynamic_cast<IUIText*>(g->FindElement("T_No", true));
  // These places must be recorded before the first FillLayout, which may centre the texts and
  // later needs the original spots to return to.
  if (layout.yesKeyText) layout.yesKeyPos = layout.yesKeyText->GetRelativePos();
  if (layout.noKeyText) layout.noKeyPos = layout.noKeyText->GetRelativePos();
  layout.menuGroup = g->FindElement("G_Menu", true);
  layout.yesButton = dynamic_cast<UIButton*>(g->FindElement("B_Yes", true));
  layout.noButton = dynamic_cast<UIButton*>(g->FindElement("B_No", true));
  layout.yesButtonCentre = CentreOf(layout.yesButton);
  layout.noButtonCentre = CentreOf(layout.noButton);
  if (layout.menuGroup) layout.menuGroup->SetVisible(true);
  if (layout.keyGroup) layout.keyGroup->SetVisible(false);
}

void MenuIngameDialog::OnInit() {
  UIMainMenuScreen::OnInit();
  // The order has to match the index constants. Simple takes up to 2 info lines, medium up to 3,
  // and normal has no limit.
  BindLayout(m_Layouts[kDialogSimple], "G_Simple", 2);
  BindLayout(m_Layouts[kDialogMedium], "G_Medium", 3);
  BindLayout(m_Layouts[kDialogNormal], "G_Normal", -1);
}

void MenuIngameDialog::Show(void* data) {
  ShowBreakScreen(data);
  RegisterMouseButtonRequest();
  CaptureMouse();
  if (BrimelModuleSingle* module = DialogModule()) {
    // The cast yields null if the module has no dialog of this type, and LayOut then hides all the
    // layouts.
    LayOut(dynamic_cast<const IInstantYesNoDialog*>(module->GetYesNoDialog()));
  }
  // The bindings are looked up on each Show; until the first one both pointers are null.
  m_BackAction = GameAction(kBackAction);
  m_AlternateBackAction = GameAction(kAlternateBackAction);
}

void MenuIngameDialog::HideScreen(bool immediate) {
  HideBreakScreen(immediate);
  // Undoes the mouse request and capture made in Show, so the two must stay paired.
  UnregisterMouseButtonRequest();
  ClearCaptureMouse();
}

// Fills the layout first and measures afterwards. False means the info text needs too many lines,
// and the group is then left hidden although its texts are already set. Passing forced skips that
// test.
bool MenuIngameDialog::FillLayout(DialogLayout& layout, const IInstantYesNoDialog& dialog, bool forced) {
  if (!layout.group) return true;  // nothing to measure: it takes anything
  if (layout.titleText) {
    layout.titleText->SetTextExplicit(DialogText(dialog.GetTitleText(), dialog.GetTitleKey()).c_str());
  }
  int lines = 0;
  if (layout.infoText) {
    layout.infoText->SetTextExplicit(DialogText(dialog.GetInfoText(), dialog.GetInfoKey()).c_str());
    // Counted after the text is set, since the count has to be that of the new text.
    lines = layout.infoText->GetTextLinesCount();
  }
  const std::wstring yesText = Translated(dialog.GetYesText().c_str());
  const std::wstring noText = Translated(dialog.GetNoText().c_str());
  if (layout.yesButton) layout.yesButton->SetTextExplicit(yesText.c_str());
  if (layout.noButton) layout.noButton->SetTextExplicit(noText.c_str());

  float gap = 0.0f;
  if (layout.yesButton && layout.noButton) {
    const float halfWidths = (layout.yesButton->GetWidth() + layout.noButton->GetWidth()) * 0.5f;
    if (layout.yesButtonCentre.x - layout.noButtonCentre.x - 5.0f < halfWidths) gap = kDialogButtonGap;
  }
  if (layout.yesButton) {
    // Placement starts from the recorded centre, not the current position, so repeated showings
    // don't add up shifts or keep the centring a single-answer question applied.
    PlaceByCentre(layout.yesButton, layout.yesButtonCentre, -gap);
    layout.yesButton->SetEnable(m_HasYes);
    layout.yesButton->SetVisible(m_HasYes);
  }
  if (layout.noButton) {
    PlaceByCentre(layout.noButton, layout.noButtonCentre, gap);
    layout.noButton->SetEnable(m_HasNo);
    layout.noButton->SetVisible(m_HasNo);
  }
  UIButton* focused = dialog.IsYesFocused() ? layout.yesButton : layout.noButton;
  if (focused) SetFocusElement(focused);

  if (layout.yesKeyText) {
    layout.yesKeyText->SetRelativePos(layout.yesKeyPos);
    layout.yesKeyText->SetTextExplicit((Translated("&[Button_Select]&") + L" " + yesText).c_str());
    layout.yesKeyText->SetVisible(m_HasYes);
  }
  if (layout.noKeyText) {
    layout.noKeyText->SetRelativePos(layout.noKeyPos);
    layout.noKeyText->SetTextExplicit((Translated("&[Button_Cancel]&") + L" " + noText).c_str());
    layout.noKeyText->SetVisible(m_HasNo);
  }
  // A lone answer goes to the middle of its parent. This has to follow the placement above, which
  // would otherwise move it back to its usual spot.
  if (m_HasYes && !m_HasNo) {
    CentreInParent(layout.yesButton);
    CentreInParent(layout.yesKeyText);
  } else if (m_HasNo && !m_HasYes) {
    CentreInParent(layout.noButton);
    CentreInParent(layout.noKeyText);
  }
  // Three info lines are refused by the simple layout (limit 2) and taken by the medium one (limit
  // 3); four lines go on to the normal layout.
  if (!forced && layout.maxLines > 0 && lines > layout.maxLines) return false;
  layout.group->SetVisible(true);
  return true;
}

void MenuIngameDialog::LayOut(const IInstantYesNoDialog* dialog) {
  for (DialogLayout& layout : m_Layouts) {
    if (layout.group) layout.group->SetVisible(false);
  }
  // Cleared until a layout accepts the question, so that OnButtonPressed ignores presses
  // meanwhile.
  m_ActiveLayout = nullptr;
  // Without a dialog both answers count as available, though no layout is shown.
  m_HasYes = !dialog || dialog->HasYes();
  m_HasNo = !dialog || dialog->HasNo();
  if (!dialog) return;
  std::vector<int> order;
  switch (dialog->GetLayoutKind()) {
    case 1: order = {kDialogMedium, kDialogNormal}; break;
    case 2: order = {kDialogSimple, kDialogMedium, kDialogNormal}; break;
    default: order = {kDialogNormal}; break;
  }
  // Candidates run from the tightest to the roomiest, and the last is forced, so the loop ends
  // with an active layout. For kind 1 with four info lines, medium refuses at i = 0 and normal is
  // forced at i = 1.
  for (size_t i = 0; i < order.size(); ++i) {
    DialogLayout& layout = m_Layouts[order[i]];
    if (FillLayout(layout, *dialog, i + 1 == order.size())) {
      m_ActiveLayout = &layout;
      return;
    }
    if (layout.group) layout.group->SetVisible(false);
  }
}

// Waiting for the frame's end keeps the menu from closing in the middle of its own input handling.
void MenuIngameDialog::ScheduleOwn(const char* method) {
  if (!g_pGame) return;
  if (const CRTTIVoidMethod* call = GetRTTI()->FindMethod(method)) {
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, call));
  }
}

bool MenuIngameDialog::OnKeyPressed(int key, wchar_t) {
  // The pad's back button answers no; on a question without a no, OnNo drops it. The two menu
  // actions leave the question unanswered instead.
  if (key == kPadBack) ScheduleOwn("OnNo");
  if (ActionMatchesKey(m_BackAction, key)) ScheduleOwn("OnBackToIngameMenu");
  if (ActionMatchesKey(m_AlternateBackAction, key)) ScheduleOwn("OnBackToIngameMenu");
  return false;
}

void MenuIngameDialog::OnButtonPressed(UIButton* button, int) {
  if (!button || !m_ActiveLayout) return;
  // Each layout has its own pair of buttons, so the press is compared with those of the layout on
  // show.
  if (button == m_ActiveLayout->yesButton) {
    ScheduleOwn("OnYes");
  } else if (button == m_ActiveLayout->noButton) {
    ScheduleOwn("OnNo");
  }
}

void MenuIngameDialog::OnYes() {
  // This runs later than the press that queued it, so the answer, the module and the menu's
  // visibility are all checked again.
  if (!m_HasYes || !DialogModule() || !IsActuallyVisible()) return;
  ScheduleModule("OnYesFromYesNoDialog");
  OnBack();
}

void MenuIngameDialog::OnNo() {
  if (!m_HasNo || !DialogModule() || !IsActuallyVisible()) return;
  ScheduleModule("OnNoFromYesNoDialog");
  OnBack();
}

void MenuIngameDialog::OnBackToIngameMenu() {
  BrimelModuleSingle* module = DialogModule();
  // Neither m_HasYes nor m_HasNo matters here: a question with a single answer can also be left
  // for the in-game menu, provided the module allows that menu.
  if (!module || !IsActuallyVisible() || !module->CanShowInGameMenu()) return;
  OnBack();
  ScheduleModule("OnEscFromYesNoDialog");
}
