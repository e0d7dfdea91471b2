/*
 * Offers a server's details as a two-button question or a one-button notice, chosen by the mode
 * given to Init. Init fills the dialog through the base Setup, remembers the mode and passes the
 * server record to SetServerInfo; Show later reads that mode to pick the button that gets the
 * focus, so Init has to come first. Answers go to the owner's server-dialog callbacks with the
 * type code.
 */
#include "games/RoriRUR/Game/Menu/Dialogs/MenuServerInfoDialog.h"

#include <algorithm>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMenuScreen.h"
#include "platform/engine/media/display_mode.h"
#include "platform/engine/media/video_settings.h"
#include "platform/filesystem/crash_log.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuServerInfoDialog> MenuServerInfoDialog::s_RTTI("MenuServerInfoDialog",
                                                                   MenuServerInfoDialog::kClassId, &NoRTTIFields,
                                                                   &MenuYesNoDialog::s_RTTI);

namespace {
constexpr uint8_t kServerInfoButtonFlags[] = {1, 2};
}  // namespace

float MenuServerInfoDialog::ButtonScaleForWidth(int width) {
  // A width of zero or less would make the division below meaningless. At 640 the result is (2 +
  // 1) / 2 = 1.5; 1920 gives about 0.83 and is raised to 1, and 320 gives 2.5 and is cut to 2.
  if (width <= 0) return 1.0f;
  return std::clamp((1280.0f / static_cast<float>(width) + 1.0f) * 0.5f, 1.0f, 2.0f);
}

void MenuServerInfoDialog::OnInit() {
  // The base call binds the buttons that GetButton returns below, so it has to run first.
  MenuYesNoDialog::OnInit();
  for (const char* name : {kButtonYes, kButtonOk, kButtonNo, kButtonCancel}) {
    IUIElementControl* button = GetButton(name);
    if (!button) continue;
    for (uint8_t flag : kServerInfoButtonFlags) button->SetControlFlag(flag, true);
  }
  const auto text = [this](const char* name) { return dynamic_cast<IUIText*>(FindElement(name, true)); };
  m_pServerName = text("TextServerName");
  m_pMutators = text("TextMutators");
  m_pGameMode = text("TextGameMode");
  m_pMaps = text("TextMaps");
  m_pServerNameTitle = text("TextServerNameTitle");
  m_pMutatorsTitle = text("TextMutatorsTitle");
  m_pGameModeTitle = text("TextGameModeTitle");
  m_pMapsTitle = text("TextMapsTitle");
  // A missing element is only logged and its pointer stays null, so code that fills these texts
  // has to test each one.
  if (!m_pServerName || !m_pMutators || !m_pGameMode || !m_pServerNameTitle || !m_pMutatorsTitle ||
      !m_pGameModeTitle) {
    CrashLog("[%s] Some text elements not found :(\n", "MenuServerInfoDialog::OnInit");
  }
  if (!m_pMaps || !m_pMapsTitle) CrashLog("[%s] Maps text elements not found :(\n", "MenuServerInfoDialog::OnInit");
}

void MenuServerInfoDialog::Init(int dialogId, int mode, void* info) {
  if (mode == kModeJoinQuestion) {
    // The mode and button-set numbers cross over: mode 0, the question, takes set 1 (yes and no),
    // and mode 1 takes set 0 (OK). The empty keys leave the buttons their default texts.
    Setup(dialogId, 1, "DO YOU WANT TO JOIN THIS SERVER ?", "", "", "", "");
  } else if (mode == kModeInformation) {
    Setup(dialogId, 0, "SERVER INFO", "", "", "", "");
  } else {
    CrashLog("[%s] Unknown mode.\n", "MenuServerInfoDialog::Init");
  }
  // An unknown mode is stored too, with the texts and buttons of the previous set-up still in
  // place; Show then treats it like the information mode.
  m_nMode = mode;
  SetServerInfo(info);
}

void MenuServerInfoDialog::Show(void* data) {
  MenuYesNoDialog::Show(data);
  // Worked out at each Show, so a display mode changed since the last one is taken into account.
  const float scale = ButtonScaleForWidth(engine::display::ModeWidth(engine::display::GetDisplayMode()));
  for (const char* name : {kButtonYes, kButtonNo, kButtonCancel}) {
    if (IUIElementControl* button = GetButton(name)) button->SetScale(vec3(scale, scale, 1.0f));
  }
  // The screen that lends the dialog gives it no focus: without one no key
  // could answer. The message boxes' rule: No of a question, OK alone.
  const char* first = m_nMode == kModeJoinQuestion ? kButtonNo : kButtonOk;
  if (auto* button = dynamic_cast<UIButton*>(GetButton(first)); button && button->IsVisible()) button->SetFocus(true, 0);
}

void MenuServerInfoDialog::OnButtonPressed(UIButton* button, int parameter) {
  // The name is copied into a string so that the tests below compare characters, not pointers; no
  // button or no name becomes an empty string and goes to the base.
  const std::string name = button && button->GetName() ? button->GetName() : "";
  if (name == kButtonYes || name == kButtonOk) {
    // Yes and OK are one answer here, and so are No and Cancel: OnCancel is not used for this
    // dialog's cancel button.
    OnYes();
  } else if (name == kButtonNo || name == kButtonCancel) {
    OnNo();
  } else {
    MenuYesNoDialog::OnButtonPressed(button, parameter);
  }
}

void MenuServerInfoDialog::OnYes() {
  // Replaces the base answer instead of extending it, so the owner hears this callback and not
  // OnYesNoDialogYes.
  if (m_pOwner) m_pOwner->OnServerInfoDialogYes(m_nType);
}

void MenuServerInfoDialog::OnNo() {
  if (m_pOwner) m_pOwner->OnServerInfoDialogNo(m_nType);
}
