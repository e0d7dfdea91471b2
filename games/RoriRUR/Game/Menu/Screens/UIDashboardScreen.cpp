/*
 * Passes what happens on a screen to the level that owns it, seen through IDashboardScreenHost:
 * pushes and pops, the start and end of an exit, and dialog answers. The host is found by a cast
 * at the time of use, so in a level without that interface these reports are dropped. Escape and
 * the back button both lead to GoBack, which pops with target -1. The hint buttons come from
 * GetHintButtons, are placed in one row from left to right and are then handed to
 * OnHintButtonsLaidOut.
 */
#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Screens/DashboardScreenLinks.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuCommon.h"
#include "platform/engine/level/level.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<UIDashboardScreen> UIDashboardScreen::s_RTTI("UIDashboardScreen", UIDashboardScreen::kClassId,
                                                             &NoRTTIFields, &UIMenuScreen::s_RTTI);

namespace {
constexpr int kDashboardEscape = 1, kDashboardPadBack = 0xF01;
}  // namespace

UIDashboardScreen::UIDashboardScreen() {
  m_bInputDuringTransIn = true;
  m_bInputDuringTransOut = true;
}

IDashboardScreenHost* UIDashboardScreen::GetDashboardHost() const {
  return dynamic_cast<IDashboardScreenHost*>(GetLevel());
}

void UIDashboardScreen::OnCreate() {
  UIMenuScreen::OnCreate();
  SetAllowScaleToSafeArea(false);
}

void UIDashboardScreen::OnInit() {
  UIMenuScreen::OnInit();
  m_pBackButton = dynamic_cast<UIButton*>(FindElement("B_Back"));
  if (auto* back = dynamic_cast<UIButton*>(m_pBackButton)) SetControlStateFlag(back, true);
}

void UIDashboardScreen::Show(void* data) {
  LayoutHintButtons();
  UIMenuScreen::Show(data);
}

bool UIDashboardScreen::CanProcessMessage() const {
  // Messages pass during the entry but are refused while the exit runs.
  return IsActuallyVisible() && !(IsInTransition() && IsTransitionOut());
}

bool UIDashboardScreen::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  if (!IsActuallyVisible() || HasModalDialog()) return false;
  if (key == kDashboardEscape) {
    OnKeyEscape();
  } else if (key == kDashboardPadBack) {
    OnPadBack();
  }
  // A handled key also returns false, so the caller is not told that it was used.
  return false;
}

void UIDashboardScreen::OnButtonPressed(UIButton* button, int parameter) {
  (void)parameter;
  // m_pBackButton stays null when the layout has no B_Back, so a null button must not count as a
  // match.
  if (button && button == m_pBackButton) GoBack();
}

void UIDashboardScreen::PushDashboardScreen(int id, void* data) {
  if (IDashboardScreenHost* host = GetDashboardHost()) host->PushScreen(id, this, data);
}

void UIDashboardScreen::PopDashboardScreen(int target, void* data) {
  if (IDashboardScreenHost* host = GetDashboardHost()) host->PopScreen(target, this, data);
}

void UIDashboardScreen::OnTransOutStart() {
  UIMenuScreen::OnTransOutStart();
  if (IDashboardScreenHost* host = GetDashboardHost()) host->OnScreenTransOutStart(this);
}

void UIDashboardScreen::OnTransOutEnd() {
  // The end frame and the hide both end the exit; the dashboard hears one end.
  const bool running = m_bInTransition;
  UIMenuScreen::OnTransOutEnd();
  // The flag was read before the base handler ran, so whatever that handler does to it cannot hide
  // a real end.
  if (!running) return;
  if (IDashboardScreenHost* host = GetDashboardHost()) host->OnScreenTransOutEnd(this);
}

void UIDashboardScreen::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  if (IDashboardScreenHost* host = GetDashboardHost()) host->OnMessageBoxFirstButton(typeCode);
  UIMenuScreen::OnYesNoDialogYes(typeCode, dialog);
}

void UIDashboardScreen::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  if (IDashboardScreenHost* host = GetDashboardHost()) host->OnMessageBoxSecondButton(typeCode);
  UIMenuScreen::OnYesNoDialogNo(typeCode, dialog);
}

void UIDashboardScreen::OnYesNoDialogCancel(int typeCode, MenuYesNoDialog* dialog) {
  // The host hears the same call as for No and cannot tell the two apart; the base handler still
  // can.
  if (IDashboardScreenHost* host = GetDashboardHost()) host->OnMessageBoxSecondButton(typeCode);
  UIMenuScreen::OnYesNoDialogCancel(typeCode, dialog);
}

void UIDashboardScreen::LayoutHintButtons() {
  const bool keyboard = g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed();
  std::vector<UIButton*> buttons;
  GetHintButtons(buttons);
  for (UIButton* button : buttons) {
    if (button) button->SetObjectProperty("AutoAdjustWidth", "true");
  }
  const float width = g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 1280.0f;
  // At a width of 1280 the spacing is 51.2 and the row starts at x = 96.
  const float spacing = width * 0.04f;
  const float y = 630.0f * (g_pGame ? g_pGame->GetScreenResolutionScale(2) : 1.0f);
  float x = width * 0.075f;
  const MenuCommon* common = MenuCommon::Find();
  auto measure = [common](IUIElementControl* control, int presenter) {
    IUIText* text = control ? control->FindTextPresenter(presenter, true) : nullptr;
    return MenuCommon::MeasureHintText(presenter == 2 && text ? text->GetShownText() : L"", common,
                                       presenter == 0 && text ? text->GetShownText() : L"", true);
  };
  // The pad row treats presenter 2's text as standing left of a button's position, so room for the
  // first one is added before the loop.
  if (!keyboard && !buttons.empty() && buttons.front() && common) x += measure(buttons.front(), 2);
  for (size_t i = 0; i < buttons.size(); ++i) {
    UIButton* button = buttons[i];
    float place = 0.0f;
    if (keyboard) {
      place = button ? button->GetSizeX() : 0.0f;
    } else {
      // Own presenter 0 text plus the next button's presenter 2 text: widths of 100 and 30 move x
      // by 130 + 51.2 = 181.2 at a width of 1280.
      place = measure(button, 0) + (i + 1 < buttons.size() ? measure(buttons[i + 1], 2) : 0.0f);
    }
    if (button) {
      button->SetRelativePos(vec3(x, y, 0.0f));
      button->SetCanFocus(keyboard);
      // A hidden button takes no room, so the next one gets the same position.
      x += button->IsVisible() ? place + spacing : 0.0f;
    } else {
      x += place;
    }
  }
  OnHintButtonsLaidOut(buttons);
}
