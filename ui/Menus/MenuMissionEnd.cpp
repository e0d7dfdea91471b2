/*
 * Fills the end-of-mission screen and keeps the running level informed that it is up. OnInit finds
 * the texts and images by name, and Show writes the texts from the info object, then sizes one
 * image behind each text. Show and HideScreen both report to the level module, so the two must
 * stay paired. A widget the layout lacks stays null and is skipped.
 */
#include "ui/Menus/MenuMissionEnd.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/ui/ui_element.h"

namespace {
// Gives null when no module is active or the active one is of another type, so callers test the
// result.
BrimelModule* MissionLevelModule() { return dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule); }

}  // namespace

CRTTIGameScript<MenuMissionEnd> MenuMissionEnd::s_RTTI("MenuMissionEnd", MenuMissionEnd::kClassId, &NoRTTIFields,
                                                       &UIMainMenuScreen::s_RTTI);

MenuMissionEnd::MenuMissionEnd() {
  // Over the stopped level: no menu background, no common screens.
  m_aModuleFlags[0] = false;
}

void MenuMissionEnd::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pTextTitle = dynamic_cast<IUIText*>(FindElement("TextTitle"));
  m_pTextComment = dynamic_cast<IUIText*>(FindElement("TextComment"));
  m_pTextKey = dynamic_cast<IUIText*>(FindElement("TextKey"));
  m_pImage0 = dynamic_cast<IUIImage*>(FindElement("IMAGE_0"));
  m_pImage1 = dynamic_cast<IUIImage*>(FindElement("IMAGE_1"));
  m_pImage2 = dynamic_cast<IUIImage*>(FindElement("IMAGE_2"));
  if (m_pTextComment) m_pTextComment->SetTextPosFlags(m_pTextComment->GetTextPosFlags() + kCommentPosFlag);
}

std::wstring MenuMissionEnd::MissionActionKeyText(int action) const {
  return GetInputActionBindingText(action, g_pGameInputController);
}

std::wstring MenuMissionEnd::BuildKeyLine() const {
  std::wstring line = TranslateKeyWide("&MissionEnd_Press_$&");
  line += MissionActionKeyText(kActionMissionEnd);
  line += L" - ";
  line += TranslateKeyWide("&MissionEnd_QuitToMenu&");
  line += TranslateKeyWide("&PunctuationMark_Comma&");
  line += L" ";
  line += MissionActionKeyText(kActionMissionContinue);
  line += L" - ";
  line += TranslateKeyWide("&MissionEnd_TryAgain&");
  line += TranslateKeyWide("&PunctuationMark_FullStop&");
  return line;
}

// The image keeps its depth and is centred on the text's box, not on its extent. An extent of 200
// by 20 gives an image of 280 by 50; in a box at x 100 that is 300 wide, the image lands at 100 +
// (300 - 280) * 0.5 = 110.
void MenuMissionEnd::FitImageToText(IUIImage* image, const IUIText* text) {
  if (!image || !text) return;
  float width = 0.0f, height = 0.0f;
  text->GetTextExtent(width, height);
  const vec3 size(width + kFrameExtraWidth, height + kFrameExtraHeight, image->GetSize().z);
  image->SetSize(size);
  const vec3 at = text->GetPos();
  image->SetPos(at.x + (text->GetWidth() - size.x) * 0.5f, at.y + (text->GetHeight() - size.y) * 0.5f);
}

void MenuMissionEnd::Show(void* data) {
  // Any other data shows the texts the screen last held.
  if (const auto* info = dynamic_cast<const MenuMissionEndInfo*>(static_cast<IUIData*>(data))) {
    if (BrimelModule* module = MissionLevelModule()) module->SetMissionEndScreenShown(true);
    if (m_pTextTitle) m_pTextTitle->SetText(info->GetTitle().c_str());
    if (m_pTextComment) m_pTextComment->SetText(info->GetComment().c_str());
    // The line is already translated, so it goes in as explicit text and is not looked up as a
    // key.
    if (m_pTextKey) m_pTextKey->SetTextExplicit(BuildKeyLine().c_str());
    // Fitting measures the text a widget holds now, so it has to follow the three text changes
    // above.
    FitImageToText(m_pImage1, m_pTextComment);
    FitImageToText(m_pImage0, m_pTextTitle);
    FitImageToText(m_pImage2, m_pTextKey);
  }
  UIMainMenuScreen::Show(data);
}

void MenuMissionEnd::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  if (BrimelModule* module = MissionLevelModule()) module->SetMissionEndScreenShown(false);
}
