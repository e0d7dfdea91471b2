/*
 * Finds the shared overlay's elements at start-up and lends its two text elements to other menus
 * as a ruler for hint widths. Other code reaches the screen through Find, and a null result can be
 * passed straight to MeasureHintText.
 */
#include "games/RoriRUR/Game/Menu/Screens/MenuCommon.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"

CRTTIGameScript<MenuCommon> MenuCommon::s_RTTI("MenuCommon", MenuCommon::kClassId, &NoRTTIFields,
                                               &UIMainMenuScreen::s_RTTI);

void MenuCommon::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pRewardBackgroundMovie = dynamic_cast<IUIImage*>(FindElement("I_RewardBackgroundMovie"));
  m_pNaviButtonText = dynamic_cast<IUIGroup*>(FindElement("G_NaviButtonText"));
  if (m_pNaviButtonText) {
    m_pGlyphText = dynamic_cast<IUIText*>(m_pNaviButtonText->FindElement("Icon"));
    m_pLabelText = dynamic_cast<IUIText*>(m_pNaviButtonText->FindElement("Switch_txt_presenter"));
  }
}

void MenuCommon::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kCodeRewardNotice) {
    m_bAwardPopupOpen = false;
    m_bLevelAwardShown = false;
  }
}

void MenuCommon::OnYesNoDialogCancel(int typeCode, MenuYesNoDialog* dialog) {
  // Calls UIMenuScreen directly, passing over UIMainMenuScreen; the reward flags stay as they are
  // on a cancel.
  UIMenuScreen::OnYesNoDialogCancel(typeCode, dialog);
}

// Writes the strings into the overlay's own texts and reads their extents back, so both elements
// keep the last measured strings. A glyph 24 wide and a label 130 wide give 154; the height is
// discarded.
float MenuCommon::MeasureHintText(const std::wstring& glyph, const MenuCommon* common, const std::wstring& label,
                                  bool multiline) {
  if (!common || !common->m_pGlyphText || !common->m_pLabelText) return 0.0f;
  IUIText* glyphText = common->m_pGlyphText;
  IUIText* labelText = common->m_pLabelText;
  float glyphWidth = 0.0f, labelWidth = 0.0f, height = 0.0f;
  glyphText->SetTextExplicit(glyph.c_str());
  glyphText->GetTextExtentReal(glyphWidth, height);
  labelText->SetMultiline(multiline);
  labelText->SetTextExplicit(label.c_str());
  labelText->GetTextExtentReal(labelWidth, height);
  labelText->SetMultiline(false);
  return glyphWidth + labelWidth;
}

MenuCommon* MenuCommon::Find() {
  auto* module = dynamic_cast<MenuModule*>(g_GameMenuModules.mainMenuModule);
  const int id = module ? module->GetDialogFallbackScreenId() : -1;
  // The id is -1 without a module, so the module is not touched when it is null.
  return id >= 0 ? dynamic_cast<MenuCommon*>(module->GetUIScreen(id, false)) : nullptr;
}
