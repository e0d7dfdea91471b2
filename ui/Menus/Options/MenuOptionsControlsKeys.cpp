// The two bodies of the controls screen that show bindings: the key list of
// the keyboard view, over the screen's own copy of the input settings, and
// the pad picture, labelled from the live settings' pad presets.
#include <algorithm>
#include <string>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/ui/ui_timeline.h"
#include "ui/Menus/Options/MenuOptionsControls.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace {

// Fills the key list with a row for each listed action, moves keys between actions and captions
// the buttons of the pad picture. BuildKeyList comes first: it makes the copy in m_pEdited and the
// snapshot in m_ShownKeys that assigning and change checks work on. The pad side needs
// RegisterPadLabels before UpdatePadLabels has anything to fill. ShowPadView jumps the timelines
// to a named frame; OnNamedFrame then records the view reached, ends the running state and
// refreshes the captions.
constexpr const char* kKeyRowTemplate = "KeySelectDummy";

// padKey is compared with the result of PadKeyOf, so one number space holds both analog axes and
// key codes: an analog binding on axis 2 lights LT, a plain one with code 0xF00 lights A.
struct PadLabelName {
  int padKey;
  const char* name;
};
constexpr PadLabelName kPadLabelNames[] = {
    {0xF00, "A"},      {0xF01, "B"},       {0xF02, "X"},         {0xF03, "Y"},     {0xF06, "BACK"}, {0xF07, "START"},
    {0xF0A, "DPAD_UP"}, {0xF0B, "DPAD_DN"}, {0xF0C, "DPAD_L"},   {0xF0D, "DPAD_R"}, {3, "RS"},      {0, "LS"},
    {2, "LT"},         {5, "RT"},          {0xF04, "LB"},        {0xF05, "RB"},
};

// Actions the pad picture never names.
bool PadLabelSkips(int action) {
  // The first matching action gives a label its text, so a skipped action that shares a key with a
  // named one can't take the caption from it.
  for (int skipped : {10, 11, 12, 13, 14, 15, 16, 18, 24, 25, 38, 39}) {
    if (action == skipped) return true;
  }
  return false;
}

int PadDeviceKindOfPreset(int preset) {
  // Gives the preset index that UpdatePadLabels asks first, before the chosen preset itself. The
  // custom pad preset looks under the custom keyboard index; a preset other than that, 0 or 2
  // falls to 1.
  switch (preset) {
    case InputPresets::kCustomPad: return InputPresets::kCustomKeyboard;
    case 0: return 0;
    case 2: return 2;
    default: return 1;
  }
}

const char* PadLabelTextOf(const InputSettings& input, int action) {
  // Actions 2 to 5 share one caption, so the label reads the same whichever of them is matched
  // first.
  if (action >= 2 && action <= 5) return "&MenuControlsPad_TurnAndPressure&";
  if (action == 6) return "&MenuControls_RestartFreerace&";
  return input.GetActionName(action);
}

// The key a pad binding answers to: an analog binding's axis.
int PadKeyOf(const InputSetting& binding) {
  if (const auto* analog = dynamic_cast<const InputSettingAnalog*>(&binding)) return analog->m_Axis;
  return binding.GetCode();
}

// A null binding and a negative code both mean unassigned; code 0 counts as a key.
bool HasKey(const InputSetting* binding) { return binding && binding->GetCode() >= 0; }

}  // namespace

// Null stands for no copy, an action out of range or an empty binding alike, so callers need one
// test.
const InputSetting* MenuOptionsControls::EditedBinding(int action) const {
  return m_pEdited && action >= 0 && action < m_pEdited->GetBindingCount() ? m_pEdited->GetBinding(action) : nullptr;
}

UIOptionKeySelect* MenuOptionsControls::FindKeyRow(int action) const {
  if (!m_pKeyList) return nullptr;
  for (int i = 0; i < m_pKeyList->GetCount(); ++i) {
    auto* row = dynamic_cast<UIOptionKeySelect*>(m_pKeyList->GetItem(i));
    if (row && row->GetActionIndex() == action) return row;
  }
  return nullptr;
}

void MenuOptionsControls::BuildKeyList() {
  if (m_pKeyList) {
    // The rows go before DeleteEdited, because they were given pointers to bindings of the old
    // copy.
    m_pKeyList->RemoveAllItems();
    m_pKeyList->SetSelected(-1, true);
    m_pKeyList->ShowScrollBar(true);
  }
  DeleteEdited();
  if (g_pSettings && g_pSettings->GetInputSettings()) {
    m_pEdited = g_pSettings->CreateInputSettings(g_pSettings->GetInputSettings());
  }
  // Runs parallel to kListedActions: entry i is the key that action had when the list was built,
  // or -1 for none.
  m_ShownKeys.assign(kListedActionCount, -1);
  for (size_t i = 0; i < kListedActions.size(); ++i) {
    const int action = kListedActions[i];
    const InputSetting* binding = EditedBinding(action);
    // Recorded before the row is made, so KeysChanged still has its snapshot when there is no list
    // or the template gives no key row.
    m_ShownKeys[i] = binding ? binding->GetCode() : -1;
    auto* row = m_pKeyList ? dynamic_cast<UIOptionKeySelect*>(m_pKeyList->AddPlainItem(kKeyRowTemplate)) : nullptr;
    if (!row) continue;
    for (const char* child : {"OptionText", "KeyPresenter"}) {
      if (auto* text = dynamic_cast<IUIText*>(row->FindElement(child, true))) {
        text->SetSizeX(kKeyTextWidthShare * m_pKeyList->GetSizeX());
      }
    }
    if (m_pEdited) row->SetText(m_pEdited->GetActionName(action), 0);
    row->SetBinding(action, const_cast<InputSetting*>(binding));
  }
  if (m_pKeyList) m_pKeyList->RefreshAll();
}

// Takes over the binding: it is stored in the copy, or deleted here when there is no copy to hold
// it. The row of the action itself is left to the caller.
void MenuOptionsControls::AssignBinding(int action, InputSetting* binding) {
  if (!m_pEdited) {
    delete binding;
    return;
  }
  // A cleared row holds key -1, which takes no key from any other action.
  if (HasKey(binding)) {
    const int key = binding->GetCode();
    for (int other : kListedActions) {
      const InputSetting* held = EditedBinding(other);
      // One key serves one listed action. If action 7 is given key 30 while a listed action 9
      // holds it, 9 loses it; the action being assigned is passed over, so giving it its own key
      // again clears nothing.
      if (other == action || !held || held->GetCode() != key) continue;
      // The row lets go of the binding before the copy replaces it.
      if (UIOptionKeySelect* row = FindKeyRow(other)) row->SetBinding(other, nullptr);
      m_pEdited->SetBinding(other, nullptr);
    }
  }
  m_pEdited->SetBinding(action, binding);
}

bool MenuOptionsControls::HasUnassignedActions() const {
  // Unassigned keys matter to the keyboard alone; with another controller type the answer is no
  // without looking.
  if (m_ControllerType != kPcController) return false;
  return std::any_of(kListedActions.begin(), kListedActions.end(),
                     [this](int action) { return !HasKey(EditedBinding(action)); });
}

bool MenuOptionsControls::KeysChanged() const {
  // Before BuildKeyList has run there is nothing to compare with, which counts as unchanged.
  if (!m_pEdited || m_ShownKeys.size() != kListedActionCount) return false;
  for (size_t i = 0; i < kListedActions.size(); ++i) {
    const InputSetting* binding = EditedBinding(kListedActions[i]);
    // An action without a binding counts as changed, whatever the snapshot holds for it.
    if (!binding || binding->GetCode() != m_ShownKeys[i]) return true;
  }
  return false;
}

void MenuOptionsControls::RestoreKeyboardDefaults() {
  const int preset = g_DeveloperOptions.ForceGamepadInput ? 1 : 0;
  m_pEdited->m_KeyboardPreset = preset;
  // The preset number is stored in any case, but the setter runs just when the copy has bindings.
  if (m_pEdited->GetBindingCount() > 0) m_pEdited->SetKeyboardPreset(preset);
  m_pEdited->m_PadPreset = preset;
  if (m_pEdited->GetBindingCount() > 0) m_pEdited->SetPadPreset(preset);
  m_pEdited->RestoreDefaults();
  for (int i = 0; m_pKeyList && i < m_pKeyList->GetCount(); ++i) {
    auto* row = dynamic_cast<UIOptionKeySelect*>(m_pKeyList->GetItem(i));
    if (!row) continue;
    const int action = row->GetActionIndex();
    InputSetting* binding = m_pEdited->GetKeyboardPresetBinding(m_pEdited->GetKeyboardPreset(), action);
    row->SetBinding(action, binding);
    // Passes ownership of the preset's binding on. A row cleared because an earlier one took its
    // key still gets its own key when its turn comes.
    AssignBinding(action, binding);
    row->RefreshText();
  }
}

// ---- pad picture -----------------------------------------------------------------------------

void MenuOptionsControls::RegisterPadLabels() {
  for (const PadLabelName& label : kPadLabelNames) RegisterPadLabel(label.padKey, m_pXboxGroup, label.name);
}

// The pointer leads into m_PadLabels itself, so don't keep it while labels are being added.
const MenuOptionsControls::PadLabel* MenuOptionsControls::FindPadLabel(int padKey) const {
  auto found = std::find_if(m_PadLabels.begin(), m_PadLabels.end(),
                            [padKey](const PadLabel& label) { return label.padKey == padKey; });
  return found != m_PadLabels.end() ? &*found : nullptr;
}

void MenuOptionsControls::AddPadLabel(int padKey, IUIGroup* group, const char* textName, const char* arrowName) {
  if (!group) return;
  auto* text = dynamic_cast<IUIText*>(group->FindElement(textName, true));
  // A label without its text is dropped, while a missing arrow is stored as null and tested at
  // each use.
  if (!text) return;
  m_PadLabels.push_back(PadLabel{padKey, text, group->FindElement(arrowName, true)});
}

void MenuOptionsControls::RegisterPadLabel(int padKey, IUIGroup* group, const char* name) {
  // The name "LT" becomes the text element "T_LT" and the arrow element "A_LT"; a null name leaves
  // the bare prefixes.
  const std::string base = name ? name : "";
  AddPadLabel(padKey, group, ("T_" + base).c_str(), ("A_" + base).c_str());
}

void MenuOptionsControls::UpdatePadLabels() {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  if (!input) return;
  const OptionSelectOptionInfo* selected = m_pPadPreset ? m_pPadPreset->GetSelectedOptionInfo() : nullptr;
  // Without a selected integer option the picture shows preset 1.
  const int preset = selected && selected->IsInt() ? selected->GetValueInt() : 1;
  for (const PadLabel& label : m_PadLabels) {
    int matched = -1;
    // Actions are tried in rising order and the loop stops at the first match, so the lowest
    // action number on a key names it.
    for (int action = 0; action < input->GetBindingCount() && matched < 0; ++action) {
      if (PadLabelSkips(action)) continue;
      InputSetting* candidate = input->GetPadPresetBinding(PadDeviceKindOfPreset(preset), action);
      if (!candidate) candidate = input->GetPadPresetBinding(preset, action);
      if (!candidate) continue;
      if (PadKeyOf(*candidate) == label.padKey) matched = action;
      // The preset lookup hands over an object that is this loop's to delete, matched or not; only
      // the action number is kept.
      delete candidate;
    }
    if (matched >= 0) {
      label.text->SetText(PadLabelTextOf(*input, matched));
      label.text->Show();
      if (label.arrow) label.arrow->Show();
    } else {
      label.text->Hide();
      if (label.arrow) label.arrow->Hide();
    }
  }
}

void MenuOptionsControls::ShowPadView(int type, bool immediately) {
  // A running animation is not interrupted, but an immediate call overrides it and also redoes a
  // view already shown.
  if (m_bPadAnimationRunning && !immediately) return;
  if (type == -1) type = SelectedValue(m_pControllerType, m_ControllerType);
  if (type == m_PadViewShown && !immediately) return;
  std::string frame = type != kPcController ? "PadShowIn" : "PadShowOut";
  // "PadShowIn" becomes "PadShowInEnd", the name that OnNamedFrame treats as arrival.
  if (immediately) frame += "End";
  const int id = engine::ui::RegisterNFName(frame.c_str());
  if (m_pPadsGroup) m_pPadsGroup->JumpToNamedFrame(id, 0.0);
  if (m_pKeyList) m_pKeyList->JumpToNamedFrame(id, 0.0);
  // Stays set until OnNamedFrame meets an end frame; until then calls that are not immediate are
  // ignored.
  m_bPadAnimationRunning = !immediately;
  // A jump lands without reporting the frame it lands on: the end frame's
  // work is done here.
  if (immediately) OnNamedFrame(id, m_pPadsGroup);
}

void MenuOptionsControls::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  const char* name = engine::ui::GetNFNameById(frame);
  const std::string id = name ? name : "";
  if (id == "PadShowInEnd") {
    m_PadViewShown = 1;
    m_bPadAnimationRunning = false;
    UpdatePadLabels();
  } else if (id == "PadShowOutEnd") {
    m_PadViewShown = 0;
    m_bPadAnimationRunning = false;
  } else if (id == "TimeToChange1" || id == "TimeToChange2") {
    // These two frames refresh the captions while the animation still runs, so the view shown and
    // the running flag stay as they are.
    UpdatePadLabels();
  }
  MenuOptionsBase::OnNamedFrame(frame, timeline);
}
