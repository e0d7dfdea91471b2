/*
 * Pops up an objective's text over the level and waits for a press. Show sets the text and
 * switches on the prompt, the input requests and the mouse capture together through ShowKey;
 * HideScreen switches them off through HideKey. A press does not hide the screen itself: AskToHide
 * queues the active module's HideObjectives for the frame's end. Pad buttons that arrive as keys
 * are passed to OnInputJoyButton, where just the accept button counts.
 */
#include "games/RoriRUR/Game/Menu/InGame/MenuObjective.h"

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuObjective> MenuObjective::s_RTTI("MenuObjective", MenuObjective::kClassId, &NoRTTIFields,
                                                     &UIMainMenuScreen::s_RTTI);
const CRTTIVoidMethod g_MenuObjectiveShowKeyMethod(&MenuObjective::s_RTTI, "ShowKey",
                                                   &ScriptMethod<MenuObjective, &MenuObjective::ShowKey>);

namespace {

constexpr const char* kHideObjectivesMethod = "HideObjectives";
// The pad's buttons reach the screens as keys of these codes.
constexpr int kPadCodeFirst = 0xF00, kPadCodeLast = 0xF0D;

BrimelModule* PopupLevelModule() { return dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule); }

}  // namespace

MenuObjective::MenuObjective() {
  // The same four options a break menu clears: over a running level.
  m_aModuleFlags[0] = false;
  m_bShowCursor = false;
  m_aModuleFlags[4] = false;
  m_bScreenOption = false;
}

void MenuObjective::OnInit() {
  UIMainMenuScreen::OnInit();
  m_ObjectiveText = dynamic_cast<IUIText*>(FindElement("ID_OBJECTIVE", true));
  if (m_ObjectiveText) m_ObjectiveText->SetMultiline(true);
  m_KeyText = dynamic_cast<IUIText*>(FindElement("ID_KEY", true));
  if (m_KeyText && g_pTools) {
    const qrv::wstring prompt = g_pTools->TranslateText("&MenuHint_PressAnyKey_$&");
    m_KeyText->SetTextExplicit(prompt.c_str() ? prompt.c_str() : L"");
  }
}

void MenuObjective::Show(void* data) {
  // With null or another kind of data the screen still shows, but text and prompt stay as they
  // were.
  if (auto* text = dynamic_cast<UIDataString*>(static_cast<IUIData*>(data))) {
    if (BrimelModule* module = PopupLevelModule()) module->ClearScreenFades(false);
    // Objectives carry bare text ids; the text takes them as keys.
    std::string key = text->m_Value.c_str();
    // OBJ_1 becomes &OBJ_1&. An empty id stays empty, and one that already starts with an
    // ampersand is left alone.
    if (!key.empty() && key.front() != '&') key = "&" + key + "&";
    if (m_ObjectiveText) m_ObjectiveText->SetText(key.c_str());
    ShowKeyAfter(0.0f);
  }
  UIMainMenuScreen::Show(data);
}

void MenuObjective::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  if (BrimelModule* module = PopupLevelModule()) module->ClearFadeFlag();
  // This also cancels a delayed ShowKey, which would otherwise capture the mouse and request input
  // for a hidden screen.
  HideKey();
}

void MenuObjective::ShowKeyAfter(float seconds) {
  // Dropping the earlier call first leaves at most one pending. A delay of 2 seconds hides the
  // prompt now and brings it back then; zero or less shows it at once.
  DisableCallMethod(&g_MenuObjectiveShowKeyMethod);
  if (seconds > 0.0f) {
    HideKey();
    CallMethodIn(&g_MenuObjectiveShowKeyMethod, seconds);
  } else {
    ShowKey();
  }
}

void MenuObjective::ShowKey() {
  // Input and prompt switch together, so the screen asks for keys just while it tells the player
  // to press one.
  SetInputRequests(true, false);
  CaptureMouse();
  if (m_KeyText) m_KeyText->SetVisible(true);
}

void MenuObjective::HideKey() {
  DisableCallMethod(&g_MenuObjectiveShowKeyMethod);
  SetInputRequests(false, true);
  ClearCaptureMouse();
  if (m_KeyText) m_KeyText->SetVisible(false);
}

void MenuObjective::AskToHide() {
  BrimelModule* module = PopupLevelModule();
  // The method is found by name in the module's RTTI; if the module lacks it, the press has no
  // effect.
  const CRTTIVoidMethod* hide = module ? module->GetRTTI()->FindMethod(kHideObjectivesMethod) : nullptr;
  if (hide && g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(module, hide));
}

// Only presses reach here: a key's release never takes the pop-up down.
bool MenuObjective::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  // Both ends of the range count as pad buttons. They must not fall through to AskToHide, or any
  // pad button would close the pop-up. The key code carries no pad number, so 0 is passed, and it
  // goes unused.
  if (key >= kPadCodeFirst && key <= kPadCodeLast) return OnInputJoyButton(0, key, true);
  AskToHide();
  return false;
}

void MenuObjective::OnLBDown(float x, float y) {
  (void)x, (void)y;
  // A left click anywhere counts, as the position is ignored.
  AskToHide();
}

bool MenuObjective::OnInputJoyButton(int pad, int code, bool pressed) {
  (void)pad;
  // The platform names its accept button: the second one, or the first
  // where it swaps the confirm buttons.
  const int accept = g_pTools ? g_pTools->GetPadAcceptButton() : kPadAccept;
  // Releases and other buttons are ignored. The result is false even for the accept button, and
  // OnKeyPressed passes that on.
  if (pressed && code == accept) AskToHide();
  return false;
}
