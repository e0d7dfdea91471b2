/*
 * Runs two views over one options list, chosen by the controller type row. LoadFromSettings fills
 * the rows and remembers the shown values, and UpdateControllerView then includes the rows of the
 * current type. Changes wait in the selectors and in m_pEdited until Accept, which refuses
 * unassigned actions, stores, saves and refreshes the bindings. HasChanges compares the selectors
 * or keys with what was shown, and both OnBack and Accept depend on it.
 */
#include "ui/Menus/Options/MenuOptionsControls.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/ui/ui_timeline.h"
#include "ui/Widgets/Lists/UIListBoxExcludable.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<MenuOptionsControls> MenuOptionsControls::s_RTTI("MenuOptionsControls", MenuOptionsControls::kClassId,
                                                                 &NoRTTIFields, &MenuOptionsBase::s_RTTI);

namespace {

constexpr const char* kControlsOptionTemplate = "OptionTextDummy_Short";
// The options list shows its scroll indicator with this mode flag.
constexpr uint8_t kControlsListIndicatorFlag = 4;

bool ControlsGamepadForced() { return g_DeveloperOptions.ForceGamepadInput; }

// The keyboard preset that goes with a pad preset in the pad view.
int ControlsKeyboardPresetOfPad(int pad) {
  switch (pad) {
    case InputPresets::kCustomPad: return InputPresets::kCustomKeyboard;
    case 1:
    case 2: return 1;
    default: return 0;
  }
}

int ControlsFrameId(const char* name) { return engine::ui::RegisterNFName(name); }

}  // namespace

MenuOptionsControls::~MenuOptionsControls() { DeleteEdited(); }

void MenuOptionsControls::DeleteEdited() {
  // The settings own their input object, so the copy is deleted only while it isn't that object.
  // The pointer is cleared either way, which makes a second call harmless.
  if (m_pEdited && (!g_pSettings || m_pEdited != g_pSettings->GetInputSettings())) delete m_pEdited;
  m_pEdited = nullptr;
}

void MenuOptionsControls::OnInit() {
  MenuOptionsBase::OnInit();
  m_pPadsGroup = dynamic_cast<IUIGroup*>(FindElement("PadsGroup", true));
  if (m_pPadsGroup) m_pPadsGroup->SetAnimationSupervisor(this);
  m_pPs3Group = dynamic_cast<IUIGroup*>(FindElement("PS3", true));
  if (m_pPs3Group) m_pPs3Group->Hide();
  m_pXboxGroup = dynamic_cast<IUIGroup*>(FindElement("XBOX", true));
  m_pKeyList = dynamic_cast<KelvoListBox*>(FindElement("KeyList", true));
  m_pOptionsList = dynamic_cast<UIListBoxExcludable*>(FindElement("L_Options", true));
  // Without the list no rows exist: the control pointers and m_Groups stay empty, and the later
  // methods check for that.
  if (!m_pOptionsList) return;
  m_pControllerType = dynamic_cast<UIOptionTextSelect*>(m_pOptionsList->AddPlainItem(kControlsOptionTemplate));
  if (m_pControllerType) {
    m_pControllerType->SetName("O_ControllerType");
    m_pControllerType->SetText("&MenuOptionsControls_ControllerChoose&", 0);
  }
  m_pPadPreset = dynamic_cast<UIOptionTextSelect*>(m_pOptionsList->AddPlainItem(kControlsOptionTemplate));
  if (m_pPadPreset) {
    m_pPadPreset->SetText("&X_MenuOptionsControls_LabelPresetButton&", 0);
    m_pPadPreset->AddOptionByKey("&ButtonPreset_XBOX_1&", new UIDataInt(1));
    m_pPadPreset->AddOptionByKey("&ButtonPreset_XBOX_1_SOUTHPAW&", new UIDataInt(2));
  }
  m_pVibration = dynamic_cast<UIOptionTextSelect*>(m_pOptionsList->AddPlainItem(kControlsOptionTemplate));
  if (m_pVibration) {
    m_pVibration->SetName("ID_VIBRATION");
    m_pVibration->SetText("&X_MenuOptionsControls_Vibration&", 0);
    m_pVibration->FillOffOn();
  }
  for (UIOptionTextSelect* control : {m_pControllerType, m_pPadPreset}) {
    if (control) control->SetCanFocus(true);
  }
  // Indexed by controller type: 0 shows the type row alone, 1 adds preset and vibration.
  m_Groups[0] = {m_pControllerType};
  m_Groups[1] = {m_pControllerType, m_pPadPreset, m_pVibration};
  m_Groups[2].clear();
  // UpdateControllerView uses these pointers without a test, so rows that couldn't be made are
  // taken out here.
  for (auto& group : m_Groups) std::erase(group, nullptr);
  m_pOptionsList->ShowScrollBar(true);
  m_pOptionsList->SetModeFlags(m_pOptionsList->GetModeFlags() | kControlsListIndicatorFlag);
  RegisterPadLabels();
  SetOptionFrameWidths(kLoadFrameWidthShare);
}

void MenuOptionsControls::SetOptionFrameWidths(float share) {
  if (!m_pOptionsList) return;
  for (int i = 0; i < m_pOptionsList->GetCount(); ++i) {
    if (auto* option = dynamic_cast<UIOptionTextSelect*>(m_pOptionsList->GetItem(i))) {
      option->SetFrameWidth(share * option->GetSizeX());
    }
  }
}

void MenuOptionsControls::FocusOptions() {
  if (m_pVibration) m_pVibration->ForceFocus();
  if (m_pControllerType) m_pControllerType->SetFocus(true);
  // The list steps its rows from the one it knows has the focus.
  if (m_pOptionsList && m_pControllerType) m_pOptionsList->SetFocused(m_pOptionsList->IndexOfItem(m_pControllerType));
}

void MenuOptionsControls::Show(void* data) {
  MenuOptionsBase::Show(data);
  // Has to come before UpdateControllerView, which reads the type row and m_ControllerType filled
  // here.
  LoadFromSettings();
  UpdateControllerView();
  m_bPadAnimationRunning = false;
  FocusOptions();
}

// The fallback covers a missing control, no selection and a value that isn't an int. HasChanges
// passes the shown value, so a missing row never counts as changed.
int MenuOptionsControls::SelectedValue(const UIOptionTextSelect* control, int fallback) const {
  const OptionSelectOptionInfo* selected = control ? control->GetSelectedOptionInfo() : nullptr;
  return selected && selected->IsInt() ? selected->GetValueInt() : fallback;
}

void MenuOptionsControls::LoadFromSettings() {
  InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  if (!input) return;
  const bool forced = ControlsGamepadForced();
  m_ShownPadPreset = forced ? 1 : input->GetStoredPadPreset();
  m_bShownVibration = input->m_Vibration != 0;
  if (m_pPadPreset) m_pPadPreset->SelectOptionByValue(m_ShownPadPreset);
  if (m_pVibration) m_pVibration->SelectOptionByValue(m_bShownVibration ? 1 : 0);
  const int pad = input->GetStoredPadPreset();
  // Stored pad presets 0 and custom mean the keyboard view, others the pad view. Forced gamepad
  // input overrides this and shows preset 1.
  const int type = forced || (pad != 0 && pad != InputPresets::kCustomPad) ? kPadController : kPcController;
  if (m_pControllerType) {
    // The screen can be shown repeatedly, so the old options go first or they would pile up. The
    // values 0 and 1 must match the order of adding, because UpdateControllerView compares the
    // selected index with the type.
    m_pControllerType->ClearOptions();
    m_pControllerType->AddOptionByKey("&PC_Controller&", new UIDataInt(kPcController));
    m_pControllerType->AddOptionByKey("&XBox_Controller&", new UIDataInt(kPadController));
    m_pControllerType->SelectOptionByValue(type);
  }
  // Setting both alike makes the following UpdateControllerView see no change of type, so a pad's
  // stored vibration isn't switched on.
  m_ControllerType = m_ShownControllerType = type;
  BuildKeyList();
}

void MenuOptionsControls::UpdateControllerView() {
  const int type = SelectedValue(m_pControllerType, m_ControllerType);
  // Worked out before m_ControllerType is overwritten, as the vibration rule below needs the old
  // type.
  const bool changed = type != m_ControllerType;
  m_ControllerType = type;
  if (m_pOptionsList) {
    m_pOptionsList->ExcludeAllItems(true);
    m_pOptionsList->JumpToNamedFrame(ControlsFrameId(type == kPadController ? "CONSOLE" : "PC"), 0.0);
    const auto& group = m_Groups[static_cast<size_t>(type == kPadController ? 1 : 0)];
    for (UIOptionTextSelect* control : group) {
      m_pOptionsList->IncludeItem(control, 1, -1);
      control->Show();
      control->SetEnable(true);
    }
    if (m_pControllerType && m_pControllerType->GetSelectedIndex() != type) m_pControllerType->SelectOption(type);
  }
  // The keyboard view always turns the vibration row off, while the pad view turns it on only
  // after a switch. A pad stored with vibration off therefore opens as off, but going to the
  // keyboard and back leaves it on, which HasChanges then reports.
  if (m_pVibration && type == kPcController) m_pVibration->SelectOptionByValue(0);
  if (m_pVibration && type == kPadController && changed) m_pVibration->SelectOptionByValue(1);
  ShowPadView(-1, true);
  SetOptionFrameWidths(kViewFrameWidthShare);
}

void MenuOptionsControls::OnOptionChanged(UIOptionTextSelect* option) {
  // The rows are filled while the screen waits hidden: no focus moves then.
  if (!IsActuallyVisible()) return;
  if (option && option == m_pControllerType) {
    const OptionSelectOptionInfo* selected = option->GetSelectedOptionInfo();
    if (selected && selected->IsInt()) {
      if (!m_bSuppressViewUpdate) UpdateControllerView();
      UpdateNavigationHints();
    }
    FocusOptions();
  } else if (option && option == m_pPadPreset && !m_bInTransition) {
    UpdatePadLabels();
  }
}

void MenuOptionsControls::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  // Enter on a row from the keyboard or a pad accepts; a click only steps it.
  const bool fromKeys = parameter != 0 && parameter != UIButton::kPressMouse;
  if (m_pOptionsList && m_pOptionsList->IsListItem(button) && fromKeys) Accept();
  const char* id = button->GetName() ? button->GetName() : "";
  // Caught before the base, which would send this name to Cancel and close at once; OnBack asks
  // about changes first.
  if (std::strcmp(id, "ButtonBack") == 0) {
    OnBack();
  } else {
    MenuOptionsBase::OnButtonPressed(button, parameter);
  }
}

bool MenuOptionsControls::HasChanges() const {
  // A different type is a change by itself. With the same type only the current view's values are
  // compared.
  if (SelectedValue(m_pControllerType, m_ShownControllerType) != m_ShownControllerType) return true;
  if (m_ControllerType == kPadController) {
    return SelectedValue(m_pPadPreset, m_ShownPadPreset) != m_ShownPadPreset ||
           (SelectedValue(m_pVibration, m_bShownVibration ? 1 : 0) != 0) != m_bShownVibration;
  }
  return KeysChanged();
}

void MenuOptionsControls::Accept() {
  if (HasUnassignedActions()) {
    ShowYesNoDialogWithPriority(kUnassignedDialog, MenuYesNoDialogInfo::kOneButton, 0, "&YesNoDlg_UnassignedActions&",
                                "");
    return;
  }
  // Bindings are refreshed after storing, since the keyboard path replaces the settings' whole
  // input object.
  if (HasChanges() && g_pSettings) {
    StoreToSettings();
    g_pSettings->SaveSettings("");
    if (g_pGameInputController) g_pGameInputController->RefreshBindings();
  }
  Close();
}

void MenuOptionsControls::StoreToSettings() {
  if (!g_pSettings) return;
  const bool forced = ControlsGamepadForced();
  if (m_ControllerType == kPcController) {
    if (!m_pEdited) return;
    // Selecting the custom presets rebuilds the bindings in force from the
    // custom slots, so the edited keys go there first.
    for (int action = 0; action < m_pEdited->GetBindingCount(); ++action) {
      const InputSetting* binding = m_pEdited->GetBinding(action);
      // The slot gets a clone, so it doesn't share an object with the binding in force.
      m_pEdited->SetCustomBinding(action, binding ? binding->Clone() : nullptr);
    }
    m_pEdited->SelectCustomPresets(0);
    // Also pauses the running level's vibration.
    m_pEdited->SetVibration(false);
    // Ownership moves to the settings: the old object is deleted unless it is the same one, and
    // m_pEdited is cleared so that DeleteEdited won't free what the settings now hold. Pointers to
    // the old object are invalid from here on.
    InputSettings* old = g_pSettings->m_InputSettings;
    g_pSettings->m_InputSettings = m_pEdited;
    if (old != m_pEdited) delete old;
    m_pEdited = nullptr;
    return;
  }
  InputSettings* input = g_pSettings->GetInputSettings();
  if (!input) return;
  // The pad view writes straight into the settings' own object. Choosing preset 2, for example,
  // stores pad preset 2 with keyboard preset 1.
  const int pad = forced ? 1 : SelectedValue(m_pPadPreset, 1);
  input->SetPadPreset(pad);
  input->SetKeyboardPreset(forced ? 1 : ControlsKeyboardPresetOfPad(pad));
  input->SetVibration(SelectedValue(m_pVibration, 1) != 0);
}

// Resets the current view alone, and nothing reaches the settings before Accept.
void MenuOptionsControls::RestoreDefaults() {
  if (m_ControllerType == kPadController) {
    if (m_pPadPreset) m_pPadPreset->SelectOptionByValue(1);
    if (m_pVibration) m_pVibration->SelectOptionByValue(1);
    UpdatePadLabels();
  } else if (m_pEdited) {
    RestoreKeyboardDefaults();
  }
}

void MenuOptionsControls::OnBack() {
  if (HasChanges()) {
    AskDiscardChanges(kDiscardChangesDialog);
  } else {
    Close();
  }
}

void MenuOptionsControls::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  // Nothing has to be put back, because the edits never left the selectors and the private copy.
  // The unassigned-actions notice has another code, so answering it keeps the screen open.
  if (typeCode == kDiscardChangesDialog) Close();
  MenuOptionsBase::OnYesNoDialogYes(typeCode, dialog);
}
