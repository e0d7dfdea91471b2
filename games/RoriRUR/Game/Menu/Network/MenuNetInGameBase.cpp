/*
 * Fills and runs the common part of the in-game network screens. OnInit looks up the elements
 * once, and the other methods work on those pointers, which stay null where the layout lacks an
 * element. Show writes the game information and starts the periodic Update, which HideScreen stops
 * again. Quitting goes from the dialog's yes answer through QuitGame to QuitGameFade at the end of
 * the frame, where the screen is hidden and the network game left.
 */
#include "games/RoriRUR/Game/Menu/Network/MenuNetInGameBase.h"

#include <sstream>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuBreakGameBase.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/filesystem/utf8.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"

CRTTIGameScript<MenuNetInGameBase> MenuNetInGameBase::s_RTTI("MenuNetInGameBase", MenuNetInGameBase::kClassId,
                                                             &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
// Globals in one file are constructed from top to bottom, so the method objects must stand below
// s_RTTI, which they are handed. Update is virtual, and a call through its member pointer reaches
// the derived screen's version.
const CRTTIVoidMethod g_MenuNetInGameBaseUpdateMethod(&MenuNetInGameBase::s_RTTI, "Update",
                                                      &ScriptMethod<MenuNetInGameBase, &MenuNetInGameBase::Update>);
const CRTTIVoidMethod g_MenuNetInGameBaseShowQuitGameDialogMethod(
    &MenuNetInGameBase::s_RTTI, "ShowQuitGameDialog",
    &ScriptMethod<MenuNetInGameBase, &MenuNetInGameBase::ShowQuitGameDialog>);
const CRTTIVoidMethod g_MenuNetInGameBaseQuitGameMethod(&MenuNetInGameBase::s_RTTI, "QuitGame",
                                                        &ScriptMethod<MenuNetInGameBase, &MenuNetInGameBase::QuitGame>);
const CRTTIVoidMethod g_MenuNetInGameBaseQuitGameFadeMethod(
    &MenuNetInGameBase::s_RTTI, "QuitGameFade", &ScriptMethod<MenuNetInGameBase, &MenuNetInGameBase::QuitGameFade>);

namespace {

template <class T>
T* FindIn(IUIElement* parent, const char* name) {
  return parent ? dynamic_cast<T*>(parent->FindElement(name, true)) : nullptr;
}

// A mode description's lines, without the stray one-character pieces a
// description file leaves between its paragraphs.
std::wstring JoinDescriptionLines(const std::wstring& text) {
  // For "Title\r\n\r\nText" the pieces are "Title\r", "\r" and "Text"; the lone "\r" is dropped
  // and the result is "Title\r\nText". A real line of a single character is dropped as well.
  std::wstringstream in(text);
  std::wstring line, joined;
  while (std::getline(in, line, L'\n')) {
    if (line.size() <= 1) continue;
    if (!joined.empty()) joined += L'\n';
    joined += line;
  }
  return joined;
}

}  // namespace

const LevelContent* MenuNetInGameBase::CurrentLevel() {
  const auto* module = dynamic_cast<const BrimelModule*>(g_BrimelGameState.activeGameModule);
  // Each step may come out null, with no active module or one of another type, and the null is
  // carried to the end. Callers must test the result.
  const auto* info = module ? dynamic_cast<const GameInitInfo*>(module->GetInitInfo()) : nullptr;
  const LevelsManager* levels = info ? info->GetLevelsManager() : nullptr;
  return levels ? levels->GetCurrent() : nullptr;
}

void MenuNetInGameBase::RevertResolutionChange() {
  auto* menu = dynamic_cast<IGSObject*>(g_GameMenuModules.mainMenuModule);
  // The method is looked up by name, so the menu module's class need not be known here. Without
  // the module or the method nothing happens.
  if (const CRTTIVoidMethod* revert = menu ? menu->FindMethod("RevertResolutionChange") : nullptr) {
    menu->CallMethodIn(revert, 0.0f);
  }
}

void MenuNetInGameBase::SetShown(IUIElement* element, bool visible) {
  if (element) element->SetVisible(visible);
}

MenuNetInGameBase::MenuNetInGameBase() {
  // Over a running match: no menu backdrop.
  m_aModuleFlags[0] = false;
  m_bScreenOption = false;
}

void MenuNetInGameBase::OnInit() {
  UIMainMenuScreen::OnInit();
  m_GameInfo = FindElement("G_GameInfo", true);
  m_MapName = FindIn<IUIText>(m_GameInfo, "T_MapName");
  m_ModeName = FindIn<IUIText>(m_GameInfo, "T_ModeName");
  m_ModeInfo = FindIn<IUIText>(m_GameInfo, "T_ModeInfo");
  m_GameSettings = FindIn<IUIText>(m_GameInfo, "T_GameSettings");
  m_ServerName = FindIn<IUIText>(m_GameInfo, "T_ServerName");
  // The description is set as several lines joined by line breaks.
  if (m_ModeInfo) m_ModeInfo->SetMultiline(true);
  m_TeamInfo = FindElement("G_TeamInfo", true);
  m_TeamBlue = FindIn<IUIElement>(m_TeamInfo, "G_Blue");
  m_TeamRed = FindIn<IUIElement>(m_TeamInfo, "G_Red");
  m_Menu = FindElement("G_Menu", true);
  m_Buttons = FindElement("G_Buttons", true);
  // Only set-up of the button bar may follow this return; anything a screen needs without a bar
  // belongs above it.
  if (!m_Buttons) return;
  m_ButtonsBackground = FindIn<IUIImage>(m_Buttons, "I_Background");
  m_Buttons->SetVisible(true);
}

void MenuNetInGameBase::Show(void* data) {
  UIMainMenuScreen::Show(data);
  ShowGameInfo(true, true);
  // Queues one Update for the end of this frame, so the screen does not wait a whole period for
  // its first refresh.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuNetInGameBaseUpdateMethod));
  CallMethodEvery(&g_MenuNetInGameBaseUpdateMethod, kUpdatePeriod, kUpdatePeriod);
}

void MenuNetInGameBase::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  DisableCallMethod(&g_MenuNetInGameBaseUpdateMethod);
}

void MenuNetInGameBase::ShowGameInfo(bool show, bool settings) {
  SetShown(m_GameInfo, show);
  // The team panels need both the request and the screen's own permission, which is off by
  // default.
  SetShown(m_TeamInfo, show && m_TeamInfoAllowed);
  if (!show) return;
  const LevelContent* level = CurrentLevel();
  // The decoded string is a temporary that lives until the end of this statement, so its pointer
  // is good for this call alone. Without a level the text is cleared.
  if (m_MapName) m_MapName->SetTextExplicit(level ? fs::utf8::decode(level->GetDisplayName()).c_str() : L"");
  if (m_ModeName) m_ModeName->SetTextExplicit(level ? MenuBreakGameBase::Translated(level->GetModeName().c_str()).c_str() : L"");
  if (m_ModeInfo) {
    const std::wstring info = level ? MenuBreakGameBase::Translated(level->GetModeInfo().c_str()) : std::wstring();
    m_ModeInfo->SetTextExplicit(JoinDescriptionLines(info).c_str());
  }
  // Without the settings flag these two texts keep what they had.
  if (settings && m_ServerName) m_ServerName->SetText(engine::Network().IsServer() ? "&Server&" : "&Client&");
  if (settings && m_GameSettings) m_GameSettings->SetText("");
}

void MenuNetInGameBase::ShowQuitGameDialog() {
  const bool host = engine::Network().IsServer();
  ShowYesNoDialog(kQuitDialogCode, MenuYesNoDialogInfo::kTwoButtons,
                  host ? "&X_CloseMultiplayerGameWarning_DlgTitle&" : "&X_QuitMultiplayerGameWarning_DlgTitle&",
                  host ? "&X_CloseMultiplayerGameWarning_DlgInfo&" : "&X_QuitMultiplayerGameWarning_DlgInfo&");
}

void MenuNetInGameBase::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  // Screens that ask other questions and pass the answer on to this method need a code other than
  // kQuitDialogCode, or a yes there quits the game.
  if (typeCode == kQuitDialogCode) QuitGame();
}

void MenuNetInGameBase::QuitGame() {
  // Put off to the end of the frame, so the screen is not torn down while the dialog's answer is
  // still being handled.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuNetInGameBaseQuitGameFadeMethod));
}

void MenuNetInGameBase::QuitGameFade() {
  // The virtual call lets a derived screen stop its own periodic calls before the network game is
  // left.
  HideScreen(true);
  LeaveNetworkGame();
}
