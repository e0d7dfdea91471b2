/*
 * Lists the running level's custom level actions as rows to pick from and runs the chosen one.
 * Show refills the list from the active game module on every visit. The invoke button and a double
 * press on a row both queue OnAction for the end of the frame; it reads the selection at that
 * moment, runs the action chain and then goes back. Closing is left to the inherited OnBack, which
 * has the module hide the menu. Widgets are looked up once in OnInit and can be null, so the
 * methods test them before use.
 */
#include "games/RoriRUR/Game/Menu/InGame/MenuActions.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Dialogs/YesNoDialog.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuActions> MenuActions::s_RTTI("MenuActions", MenuActions::kClassId, &NoRTTIFields,
                                                 &MenuBreakGameBase::s_RTTI);
// Deferred calls take a method descriptor instead of a C++ member pointer, so the two methods that
// run later are registered by name here.
const CRTTIVoidMethod g_MenuActionsOnActionMethod(&MenuActions::s_RTTI, "OnAction",
                                                  &ScriptMethod<MenuActions, &MenuActions::OnAction>);
const CRTTIVoidMethod g_MenuActionsHideInfoMethod(&MenuActions::s_RTTI, "HideInfo",
                                                  &ScriptMethod<MenuActions, &MenuActions::HideInfo>);

namespace {

constexpr const char* kMenuActionsListName = "ActionsList";
constexpr const char* kMenuActionsRowTemplate = "ID_BUTTON";
constexpr const char* kMenuActionsRowName = "ID_BUTTON";

// Null when no module is active or the active one is of another class, so callers must test the
// result.
BrimelModuleSingle* MenuActionsModule() {
  return dynamic_cast<BrimelModuleSingle*>(g_BrimelGameState.activeGameModule);
}

}  // namespace

MenuActions::MenuActions() {
  // A list to pick from: the cursor is back, the other break-menu defaults stay.
  m_bShowCursor = true;
  m_aModuleFlags[0] = false;
}

void MenuActions::OnInit() {
  UIMainMenuScreen::OnInit();
  m_ActionsList = dynamic_cast<UIListBox*>(FindElement(kMenuActionsListName, true));
  if (m_ActionsList) m_ActionsList->FitCapacityToTemplate(kMenuActionsRowTemplate);
  m_InvokeButton = dynamic_cast<UIButton*>(FindElement("ButtonInvoke", true));
  m_InfoText = dynamic_cast<IUIText*>(FindElement("Info", true));
  // With debug keys off the button stays as the layout has it, and OnButtonPressed tests the same
  // option again before acting on it.
  if (g_DeveloperOptions.EnableDebugKeys) {
    if (IUIElement* developer = FindElement("ButtonDeveloperMenu", true)) {
      developer->SetVisible(true);
      if (auto* button = dynamic_cast<UIButton*>(developer)) button->SetEnable(true);
    }
  }
}

void MenuActions::Show(void* data) {
  // Must come first: it makes the same keyboard, pad and input request calls with false as the
  // second argument, and would undo the settings below if it ran after them.
  ShowBreakScreen(data);
  // Its list and buttons are worked by keys and pad, unlike the read-only
  // break lists.
  ProcessKb(true, true);
  ProcessJoy(true, true);
  SetInputRequests(true, true);
  RegisterMouseButtonRequest();
  CaptureMouse();
  FillActions();
  // Follows the refill because the button's state depends on the selection in the new rows.
  UpdateInvokeButton();
  // OnAction shows the text and closes the menu straight away, so a text from the last visit could
  // still be up.
  HideInfo();
  m_CloseAction = GameAction(kCloseAction);
  if (m_ActionsList) m_ActionsList->SetFocus(true, 0);
}

void MenuActions::HideScreen(bool immediate) {
  HideBreakScreen(immediate);
  UnregisterMouseButtonRequest();
  ClearCaptureMouse();
}

bool MenuActions::OnKeyPressed(int key, wchar_t character) {
  const bool handled = MenuBreakGameBase::OnKeyPressed(key, character);
  UpdateInvokeButton();
  return handled;
}

// Waiting for the end of the frame keeps the action chain from running inside the button's own
// press handler.
void MenuActions::ScheduleAction() {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuActionsOnActionMethod));
}

void MenuActions::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  if (button == m_InvokeButton) ScheduleAction();
  const char* name = button->GetName();
  if (std::strcmp(name, "BackButton") == 0) {
    OnBack();
  } else if (std::strcmp(name, "ButtonDeveloperMenu") == 0 && g_DeveloperOptions.EnableDebugKeys) {
    // OnBack only queues the hiding, so the cheat menu is asked for 0.3 seconds later, once this
    // menu has had time to go. A module without an "ApplyCheatMenu" method just leaves the menu
    // closed.
    OnBack();
    if (BrimelModuleSingle* module = MenuActionsModule()) {
      if (const CRTTIVoidMethod* cheats = module->GetRTTI()->FindMethod("ApplyCheatMenu")) {
        module->CallMethodIn(cheats, kCheatMenuDelay);
      }
    }
  }
  UpdateInvokeButton();
  MenuBreakGameBase::OnButtonPressed(button, parameter);
}

void MenuActions::OnButtonDoublePressed(UIButton* button, int) {
  if (button && std::strcmp(button->GetName(), kMenuActionsRowName) == 0) ScheduleAction();
}

void MenuActions::FillActions() {
  if (!m_ActionsList) return;
  // Cleared before the module is looked up, so without a module the list ends up empty instead of
  // keeping old rows.
  m_ActionsList->RemoveAllItems();
  BrimelModuleSingle* module = MenuActionsModule();
  if (!module) return;
  for (GameObject* object : module->aLevelStages) {
    // Stages of other classes, and null ones, fail the cast and get no row.
    auto* action = dynamic_cast<CustomLevelActionInst*>(object);
    if (!action) continue;
    const std::string name = action->sName.c_str() ? action->sName.c_str() : "";
    const std::wstring text(name.begin(), name.end());
    auto* holder = new UIDataRTTIObject(action);
    // The row frees the holder along with itself; if no row could be made, nobody has taken the
    // holder and it is deleted below.
    holder->SetAutoDelete(true);
    UIButton* row = m_ActionsList->AddTextItem(text.c_str(), holder, kMenuActionsRowTemplate);
    if (!row) {
      delete holder;
      continue;
    }
    // The break lists' rows are read-only; these are picked.
    row->SetCanFocus(true);
  }
}

void MenuActions::UpdateInvokeButton() {
  if (m_InvokeButton) m_InvokeButton->SetEnable(m_ActionsList && m_ActionsList->GetSelectedItem() != nullptr);
}

void MenuActions::OnAction() {
  auto* holder = m_ActionsList ? dynamic_cast<UIDataRTTIObject*>(m_ActionsList->GetSelectedData()) : nullptr;
  auto* action = holder ? dynamic_cast<CustomLevelActionInst*>(holder->m_pObject) : nullptr;
  // The selection can be gone by the end of the frame; then nothing runs and the menu stays open.
  if (!action) return;
  ShowInfo();
  RunActionChain(action->aActions);
  OnBack();
}

void MenuActions::ShowInfo() {
  if (!m_InfoText) return;
  m_InfoText->SetVisible(true);
  // Drops a hide still waiting from an earlier call. Shown at 0 s and again at 1 s, the text would
  // otherwise vanish at 1.5 s instead of 2.5 s.
  DisableCallMethod(&g_MenuActionsHideInfoMethod);
  CallMethodIn(&g_MenuActionsHideInfoMethod, kInfoSeconds);
}

void MenuActions::HideInfo() {
  if (m_InfoText) m_InfoText->SetVisible(false);
}
