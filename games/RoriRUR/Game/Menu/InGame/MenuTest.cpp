#include "games/RoriRUR/Game/Menu/InGame/MenuTest.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuTest> MenuTest::s_RTTI("MenuTest", MenuTest::kClassId, &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

namespace {

std::wstring MenuTestButtonText(UIButton* button) {
  const IUIText* presenter = button ? button->FindTextPresenter(0, true) : nullptr;
  return presenter ? presenter->GetShownText() : std::wstring();
}

bool MenuTestNamed(const UIButton* button, const char* name) {
  return button && button->GetName() && std::strcmp(button->GetName(), name) == 0;
}

}  // namespace

void MenuTest::OnInit() {
  UIMainMenuScreen::OnInit();
  m_TestButton = dynamic_cast<UIButton*>(FindElement("ButtonTest", true));
  m_OptionsButton = dynamic_cast<UIButton*>(FindElement("ButtonOptions", true));
  m_InfoLabel = dynamic_cast<IUIText*>(FindElement("TextInfoLabel", true));
  m_InfoText = dynamic_cast<IUIText*>(FindElement("TextInfo", true));
  m_HtmlInfo = dynamic_cast<IUIHtml*>(FindElement("HtmlInfo", true));
  if (m_InfoLabel) m_InfoLabel->SetText("&MenuTest_InfoLabel&");
  RefreshHelp();
}

std::string MenuTest::BuildHelpText() const {
  std::string text = "<p align=\"center\"><b>Info:</b></p>";
  if (!m_OptionsButton || !m_OptionsButton->IsEnabled()) {
    text += "Press <i>Test </i>button to enable <i>Options </i>button, and ";
  }
  text += "Press <i>Options </i>button to change options";
  text += "<br>Press <i>Start game </i>to start the game";
  return text;
}

void MenuTest::RefreshHelp() {
  if (m_HtmlInfo) m_HtmlInfo->SetSourceString(BuildHelpText().c_str(), true);
}

void MenuTest::ShowInfo(const std::wstring& text) {
  m_InfoShown = text;
  if (m_InfoText) m_InfoText->SetTextExplicit(text.c_str());
}

void MenuTest::OnButtonPressed(UIButton* button, int parameter) {
  UIMainMenuScreen::OnButtonPressed(button, parameter);
  if (!button) return;
  if (MenuTestNamed(button, "ButtonTest")) {
    if (m_OptionsButton) m_OptionsButton->SetEnable(!m_OptionsButton->IsEnabled());
  } else if (MenuTestNamed(button, "ButtonStartGame")) {
    ShowYesNoDialog(kDialogStartGame, MenuYesNoDialogInfo::kTwoButtons, "&MenuTest_StartGameDlgTitle&",
                    "&MenuTest_StartGameDlgQuestion&");
  } else if (MenuTestNamed(button, "ButtonBack")) {
    BackToPreviousUI(-1, nullptr, true);
  }
  ShowInfo(L"Button '" + MenuTestButtonText(button) + L"' pressed");
  RefreshHelp();
}

bool MenuTest::OnKeyPressed(int key, wchar_t character) {
  const bool handled = UIMainMenuScreen::OnKeyPressed(key, character);
  const qrv::wstring name = g_pTools ? g_pTools->GetKeyName(key) : qrv::wstring();
  ShowInfo(L"Key '" + std::wstring(name.c_str() ? name.c_str() : L"") + L"' pressed");
  return handled;
}

void MenuTest::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode != kDialogStartGame) return;
  ShowInfo(L"Start game accepted");
  StartTestLevel();
}

void MenuTest::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  UIMenuScreen::OnYesNoDialogNo(typeCode, dialog);
  if (typeCode == kDialogDisplayChange) {
    if (auto* module = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule)) {
      module->CallMethodIn(&g_MainMenuModuleRevertResolutionChangeMethod, 0.0f);
    }
  }
  if (typeCode == kDialogStartGame) ShowInfo(L"Start game canceled");
}

void MenuTest::StartTestLevel() {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  CRTTI* record = FindGameClass("GameInitInfoSingle");
  if (!game || !record) return;
  auto* info = dynamic_cast<GameInitInfoSingle*>(game->CreateObject(record, false, nullptr));
  if (!info) return;
  info->SetLevel(game->GetLevelPath(kTestLevel).c_str(), "");
  game->StartGameWithInitInfo(info, nullptr);
}
