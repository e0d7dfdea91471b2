/*
 * Carries the subtitles choice between the settings and one on/off row. OnInit makes the row, Show
 * selects the stored value in it, and Accept writes the row's value back, saves and closes.
 * RestoreDefaults moves the rows alone. Each row pointer may be null, so the methods test it
 * before use.
 */
#include "ui/Menus/Options/MenuOptionsGame.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/filesystem/crash_log.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuOptionsGame> MenuOptionsGame::s_RTTI("MenuOptionsGame", MenuOptionsGame::kClassId, &NoRTTIFields,
                                                         &MenuOptionsBase::s_RTTI);

namespace {

int ChosenValue(const UIOptionTextSelect* option) {
  const auto* data = option ? dynamic_cast<const UIDataInt*>(option->GetSelectedData()) : nullptr;
  // A missing row, no selection and data that is not an integer all read as 0, which the callers
  // store as off.
  return data ? data->m_Value : 0;
}

// A row that stands and takes input writes its choice back.
bool Offered(const UIOptionTextSelect* option) { return option && option->IsEnabled(); }

}  // namespace

void MenuOptionsGame::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pOptionsList = dynamic_cast<UIListBox*>(FindElement(kOptionsList, true));
  if (!m_pOptionsList) {
    CrashLog("[MenuOptionsGame::OnInit] OptionsList not found\n");
    return;
  }
  // Set before AddPlainItem, so the flags are already in force when the row goes in.
  m_pOptionsList->SetModeFlags((m_pOptionsList->GetModeFlags() | UIListBox::kFocusSelects | UIListBox::kInsertSelects) &
                               static_cast<uint8_t>(~UIListBox::kInsertFocuses));
  m_pSubtitles = dynamic_cast<UIOptionTextSelect*>(m_pOptionsList->AddPlainItem(kRowTemplate));
  if (m_pSubtitles) {
    m_pSubtitles->SetId(kSubtitlesId);
    m_pSubtitles->SetText("&MenuOptionsGame_LabelSubtitles&", 0);
    m_pSubtitles->FillOffOn();
  }
}

void MenuOptionsGame::Show(void* data) {
  // Without settings the rows keep the choice they had, and the page is still shown.
  if (g_pSettings) {
    if (m_pFirstSwitch) m_pFirstSwitch->SelectOptionByValue(g_pSettings->m_AimOption ? 1 : 0);
    if (m_pSecondSwitch) m_pSecondSwitch->SelectOptionByValue(g_pSettings->m_FrameworkOption ? 1 : 0);
    if (m_pSubtitles) m_pSubtitles->SelectOptionByValue(g_pSettings->m_Subtitles ? 1 : 0);
  }
  // The speech is loaded with a level: it may not change under one.
  if (m_pSpeech) m_pSpeech->SetEnable(!g_BrimelGameState.activeGameModule);
  UIMainMenuScreen::Show(data);
}

void MenuOptionsGame::Accept() {
  if (g_pSettings) {
    // Without the Offered test a missing row would read as 0 and switch the stored option off; a
    // disabled row likewise leaves its setting alone.
    if (Offered(m_pFirstSwitch)) g_pSettings->m_AimOption = ChosenValue(m_pFirstSwitch) != 0;
    if (Offered(m_pSecondSwitch)) g_pSettings->m_FrameworkOption = ChosenValue(m_pSecondSwitch) != 0;
    if (Offered(m_pSubtitles)) g_pSettings->m_Subtitles = ChosenValue(m_pSubtitles) != 0;
    // Saves even when no value differs from before.
    g_pSettings->SaveSettings("");
  }
  Close();
}

void MenuOptionsGame::RestoreDefaults() {
  for (UIOptionTextSelect* option : {m_pFirstSwitch, m_pSecondSwitch}) {
    if (option) option->SelectOptionByValue(1);
  }
  if (m_pSpeech) m_pSpeech->SelectOptionByText(BrimelGame::GetDefaultSpeechName());
  if (m_pSubtitles) m_pSubtitles->SelectOptionByValue(BrimelGame::GetDefaultSubtitles() ? 1 : 0);
}
