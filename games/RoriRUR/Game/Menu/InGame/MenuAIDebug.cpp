/*
 * Shows the AI debug switches as menu rows and applies them to the NewAI objects of the active
 * level. OnInit keeps the controls it makes in three vectors, and the row, box and button members
 * hold indexes into them, read through OptionAt, EditAt and ButtonAt. Show loads the stored
 * settings and then sends out the whole set; later changes come in through OnOptionChanged, and
 * HideScreen stores the state. An AI has a switch on only if the row is on and the AI matches the
 * target mode.
 */
#include "games/RoriRUR/Game/Menu/InGame/MenuAIDebug.h"

#include <cstring>

#include "foundation/qrv_string.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIEditBox.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/Lists/UIListBox.h"

CRTTIGameScript<MenuAIDebug> MenuAIDebug::s_RTTI("MenuAIDebug", MenuAIDebug::kClassId, &NoRTTIFields,
                                                 &MenuBreakGameBase::s_RTTI);

namespace {

constexpr const char* kOptionTemplate = "OptionTextDummy";
constexpr const char* kEditTemplate = "EditBoxDummy";
constexpr const char* kButtonTemplate = "ButtonDummy";
constexpr const wchar_t* kSetNearestText = L"Set specific as [n]earest";
constexpr const wchar_t* kFreezeText = L"Free[z]e specific";
constexpr int kKeyA = 30;
constexpr int kKeyD = 32;
constexpr int kKeyN = 49;
constexpr int kKeyZ = 44;
constexpr int kPressByKey = 4;

std::string AIDebugNarrow(const std::wstring& text) {
  const qrv::string narrow = ToAnsiString(text.c_str());
  // The converted string's pointer is tested because a std::string must not be built from null.
  return narrow.c_str() ? narrow.c_str() : "";
}

// Collected anew at every call, so no pointer to an AI is kept between calls. Without an active
// level the list is empty and the loops over it do nothing.
std::vector<NewAI*> AIDebugLevelAIs() {
  std::vector<NewAI*> ais;
  auto* level = g_BrimelGameState.activeGameModule;
  if (!level) return ais;
  for (IGSObject* object : level->GetObjectsOfClass(&NewAI::s_RTTI)) {
    if (auto* ai = dynamic_cast<NewAI*>(object)) ais.push_back(ai);
  }
  return ais;
}

}  // namespace

// The switches as the left list shows them; the place is the switch's in
// the profile's block.
const MenuAIDebug::SwitchRow MenuAIDebug::kSwitchRows[] = {
    {L"m_DbgWaypoint", L"Waypoint [1]", 2, AIDebugSettings::kWaypoint, &MenuAIDebug::m_WaypointRow},
    {L"m_DbgFightnode", L"Fightnode [2]", 3, AIDebugSettings::kFightNode, &MenuAIDebug::m_FightnodeRow},
    {L"m_DbgCollAvoid", L"Coll. avoidance [3]", 4, AIDebugSettings::kCollisionAvoidance, &MenuAIDebug::m_CollAvoidRow},
    {L"m_DbgEnemy", L"Enemy [4]", 5, AIDebugSettings::kEnemy, &MenuAIDebug::m_EnemyRow},
    {L"m_DbgLog", L"Log [5]", 6, AIDebugSettings::kLog, &MenuAIDebug::m_LogRow},
    {L"m_DbgPlayingAnim", L"Animation [6]", 7, AIDebugSettings::kPlayingAnimation, &MenuAIDebug::m_PlayingAnimRow},
    {L"m_DbgTeleport", L"Teleport [7]", 8, AIDebugSettings::kTeleport, &MenuAIDebug::m_TeleportRow},
    {L"m_DbgShooting", L"Shooting [8]", 9, AIDebugSettings::kShooting, &MenuAIDebug::m_ShootingRow},
    {L"m_DbgPath", L"Path [9]", 10, AIDebugSettings::kPath, &MenuAIDebug::m_PathRow},
    {L"m_DbgShotDeviation", L"Shot Deviation [0]", 11, AIDebugSettings::kShotDeviation, &MenuAIDebug::m_ShotDeviationRow},
    {L"m_DbgEnemiesWeights", L"[E]nemies Weights", 18, AIDebugSettings::kEnemiesWeights,
     &MenuAIDebug::m_EnemiesWeightsRow},
    {L"m_DbgFightNodesWeights", L"[F]ightNodes Weights", 33, AIDebugSettings::kFightNodesWeights,
     &MenuAIDebug::m_FightNodesWeightsRow},
};

MenuAIDebug::MenuAIDebug() { m_bShowCursor = true; }

MenuAIDebug::~MenuAIDebug() = default;

void MenuAIDebug::OnInit() {
  UIMainMenuScreen::OnInit();
  m_LeftList = dynamic_cast<UIListBox*>(FindElement("LeftList", true));
  m_SelectionList = dynamic_cast<UIListBox*>(FindElement("Selection", true));
  for (UIListBox* list : {m_LeftList, m_SelectionList}) {
    if (list) list->FitCapacityToTemplate("");
  }
  if (m_LeftList && m_SelectionList) {
    for (int direction : {0, 1}) {
      // Both directions lead to the other list, so the focus goes back and forth between the two
      // whichever way it leaves.
      m_LeftList->SetNewNavigationConnection(direction, m_SelectionList);
      m_SelectionList->SetNewNavigationConnection(direction, m_LeftList);
    }
  }
  if (m_SelectionList) {
    m_ModeRow = m_SelectionList->GetCount();
    auto* mode = dynamic_cast<UIOptionTextSelect*>(m_SelectionList->AddTextItem(L"AI to [d]ebug", nullptr, kOptionTemplate));
    if (mode) {
      // The order matters: GetTargetMode returns the selected index, and that number is compared
      // with the kTarget constants. A choice added or moved here has to be matched there.
      for (const wchar_t* choice : {L"None", L"Coop", L"All", L"Specific"}) mode->AddOption(choice, nullptr);
      // The mode row is index 0 when it is made and the switches follow it. If it fails, the first
      // switch gets 0 instead, so rows must be found through the stored index and not by a fixed
      // place.
      m_ModeRow = static_cast<int>(m_OptionRows.size());
      m_OptionRows.push_back(mode);
    } else {
      m_ModeRow = kRowNotMade;
    }
    // Pointers to members let one pass make both boxes and store each index in its own field; a
    // failed box does not stop the other.
    for (int MenuAIDebug::*box : {&MenuAIDebug::m_SpecificBox, &MenuAIDebug::m_NearestBox}) {
      const wchar_t* name = box == &MenuAIDebug::m_SpecificBox ? L"Specific AI" : L"Nearest AI";
      auto* edit = dynamic_cast<UIEditBox*>(m_SelectionList->AddTextItem(name, nullptr, kEditTemplate));
      if (!edit) {
        this->*box = kRowNotMade;
        continue;
      }
      edit->SetEditText(L"");
      this->*box = static_cast<int>(m_EditBoxes.size());
      m_EditBoxes.push_back(edit);
    }
    for (int MenuAIDebug::*button : {&MenuAIDebug::m_SetNearestButton, &MenuAIDebug::m_FreezeButton}) {
      const wchar_t* text = button == &MenuAIDebug::m_SetNearestButton ? kSetNearestText : kFreezeText;
      UIButton* row = m_SelectionList->AddTextItem(text, nullptr, kButtonTemplate);
      if (!row) {
        this->*button = kRowNotMade;
        continue;
      }
      this->*button = static_cast<int>(m_Buttons.size());
      m_Buttons.push_back(row);
    }
  }
  if (m_LeftList) {
    for (const SwitchRow& entry : kSwitchRows) {
      auto* row = dynamic_cast<UIOptionTextSelect*>(m_LeftList->AddTextItem(entry.creationText, nullptr, kOptionTemplate));
      if (!row) {
        this->*entry.row = kRowNotMade;
        continue;
      }
      // The row is created under its internal text and gets its visible label only here.
      row->SetTextExplicit(entry.label);
      // Off has to be the first choice and On the second, because IsSwitchOn takes index 1 as on.
      row->FillOffOn();
      this->*entry.row = static_cast<int>(m_OptionRows.size());
      m_OptionRows.push_back(row);
    }
    // These two start switched on. The first Show replaces this with the stored values if there
    // are settings.
    for (int MenuAIDebug::*on : {&MenuAIDebug::m_WaypointRow, &MenuAIDebug::m_FightnodeRow}) {
      if (UIOptionTextSelect* row = OptionAt(this->*on)) row->SelectOptionByValue(1);
    }
  }
}

// An index outside the vector gives null, so callers test the pointer and not the index. EditAt
// and ButtonAt work the same way.
UIOptionTextSelect* MenuAIDebug::OptionAt(int index) const {
  return index >= 0 && index < static_cast<int>(m_OptionRows.size()) ? m_OptionRows[index] : nullptr;
}

UIEditBox* MenuAIDebug::EditAt(int index) const {
  return index >= 0 && index < static_cast<int>(m_EditBoxes.size()) ? m_EditBoxes[index] : nullptr;
}

UIButton* MenuAIDebug::ButtonAt(int index) const {
  return index >= 0 && index < static_cast<int>(m_Buttons.size()) ? m_Buttons[index] : nullptr;
}

int MenuAIDebug::GetRowIndexOfSwitch(int settingsPlace) const {
  for (const SwitchRow& entry : kSwitchRows) {
    if (entry.settingsPlace == settingsPlace) return this->*entry.row;
  }
  // Reached only for a place that has no entry in kSwitchRows.
  return kRowListMissing;
}

UIOptionTextSelect* MenuAIDebug::GetSwitchRow(int settingsPlace) const {
  return OptionAt(GetRowIndexOfSwitch(settingsPlace));
}

bool MenuAIDebug::IsSwitchOn(int index) const {
  const UIOptionTextSelect* row = OptionAt(index);
  // A row that could not be made counts as off, so its switch is sent to the AIs as false.
  return row && row->GetSelectedIndex() == 1;
}

int MenuAIDebug::GetTargetMode() const {
  const UIOptionTextSelect* mode = OptionAt(m_ModeRow);
  // Without the mode row no AI is a target, and the switches are sent out as off.
  return mode ? mode->GetSelectedIndex() : kTargetNone;
}

std::string MenuAIDebug::SpecificName() const {
  const UIEditBox* box = EditAt(m_SpecificBox);
  return box ? AIDebugNarrow(box->GetEditText()) : std::string();
}

void MenuAIDebug::SelectOptionByFlag(UIOptionTextSelect* control, bool flag) {
  if (control) control->SelectOptionByValue(flag ? 1 : 0);
}

void MenuAIDebug::Show(void* data) {
  ShowBreakScreen(data);
  RegisterMouseButtonRequest(0);
  CaptureMouse();
  // The nearest AI is the player's to type; a camera other than the
  // player's own leaves nothing near to name.
  if (UIEditBox* nearest = EditAt(m_NearestBox)) {
    auto* level = g_BrimelGameState.activeGameModule;
    if (level && level->GetViewCamera(0)) {
      const CRTTI* freeCamera = engine::rtti::FindClassByName("FreeCamera");
      auto* camera = dynamic_cast<IGSObject*>(level->GetViewCamera(0));
      // The typed name is cleared only if the class is registered and the camera belongs to it; in
      // every other case the box keeps its text.
      if (camera && freeCamera && camera->GetRTTI()->FromClass(freeCamera)) nearest->SetEditText(L"");
    }
  }
  LoadDebugSettings();
  // Has to follow the load: passing the mode row makes OnOptionChanged send every switch to every
  // AI, so the loaded values take effect at once. Without a mode row nothing is sent.
  OnOptionChanged(OptionAt(m_ModeRow));
}

void MenuAIDebug::HideScreen(bool immediate) {
  // A hide while already hidden stops here, so the settings are not written a second time.
  if (!IsActuallyVisible()) return;
  HideBreakScreen(immediate);
  UnregisterMouseButtonRequest();
  ClearCaptureMouse();
  SaveDebugSettings();
}

bool MenuAIDebug::OnKeyPressed(int key, wchar_t character) {
  // The base sees every key first and its result is what this method returns, even when one of the
  // keys below has acted.
  const bool handled = MenuBreakGameBase::OnKeyPressed(key, character);
  for (const SwitchRow& entry : kSwitchRows) {
    if (entry.key != key) continue;
    const int index = this->*entry.row;
    // Toggles the row: key 2 with Waypoint off selects 1, and pressed again selects 0.
    SelectOptionByFlag(OptionAt(index), !IsSwitchOn(index));
    return handled;
  }
  switch (key) {
    case kKeyD:
      if (UIOptionTextSelect* mode = OptionAt(m_ModeRow)) {
        // Steps round the choices: from index 3 of the four it returns to 0, otherwise it moves
        // one on.
        if (mode->GetSelectedIndex() == mode->GetOptionCount() - 1) {
          mode->SelectOption(0);
        } else {
          mode->SelectNextOption();
        }
      }
      break;
    case kKeyN:
      // The key starts a press on the button itself; the action stands in OnButtonPressed, so it
      // is not repeated here.
      if (UIButton* button = ButtonAt(m_SetNearestButton)) button->StartPress(kPressByKey);
      break;
    case kKeyZ:
      if (UIButton* button = ButtonAt(m_FreezeButton)) button->StartPress(kPressByKey);
      break;
    case kKeyA: {
      const std::string name = SpecificName();
      if (name.empty()) break;
      for (NewAI* ai : AIDebugLevelAIs()) {
        // The whole name must match, case included, and only the first AI that bears it has its
        // animations dumped.
        if (std::strcmp(ai->GetName(), name.c_str()) != 0) continue;
        if (auto* model = dynamic_cast<IModelObject*>(ai)) model->DumpAnims();
        break;
      }
      break;
    }
    default:
      break;
  }
  return handled;
}

void MenuAIDebug::SetSpecificAsNearest() {
  UIEditBox* specific = EditAt(m_SpecificBox);
  const UIEditBox* nearest = EditAt(m_NearestBox);
  // Without a nearest box the specific name is emptied.
  if (specific) specific->SetEditText(nearest ? nearest->GetEditText().c_str() : L"");
  if (UIOptionTextSelect* mode = OptionAt(m_ModeRow)) mode->SelectOption(kTargetSpecific);
  // Needed even if the mode was already Specific: the name has changed, so another AI may match
  // now and the previous one has to lose its switches.
  OnOptionChanged(OptionAt(m_ModeRow));
}

void MenuAIDebug::FreezeAllButSpecific() {
  const std::string name = SpecificName();
  // An empty name would match no named AI, and the loop would freeze them all. A typed name that
  // no AI bears has that effect.
  if (name.empty()) return;
  for (NewAI* ai : AIDebugLevelAIs()) {
    if (name == ai->GetName()) {
      // The named AI is released as well as spared, so entering another name and pressing again
      // moves the exception to the new one.
      ai->Unfreeze();
    } else {
      ai->Freeze();
    }
  }
}

void MenuAIDebug::OnButtonPressed(UIButton* button, int parameter) {
  // The null test is needed because ButtonAt gives null for a button that was not made, and a null
  // argument would then equal it.
  if (button && button == ButtonAt(m_SetNearestButton)) SetSpecificAsNearest();
  if (button && button == ButtonAt(m_FreezeButton)) FreezeAllButSpecific();
  MenuBreakGameBase::OnButtonPressed(button, parameter);
}

bool MenuAIDebug::MatchesTarget(int mode, NewAI* ai) const {
  if (!ai) return false;
  switch (mode) {
    case kTargetCoop: return ai->IsCoopAI();
    case kTargetAll: return true;
    // Compares the exact text, so "Bot1" does not match "bot1", and all AIs that share the name
    // match together.
    case kTargetSpecific: return SpecificName() == ai->GetName();
    default: return false;
  }
}

// The caller has already combined the row with the target test, so false here also clears a switch
// on an AI that is no longer a target.
void MenuAIDebug::ApplySwitch(NewAI* ai, int settingsPlace, bool on) {
  switch (settingsPlace) {
    case AIDebugSettings::kWaypoint: ai->SetWaypointDebug(on); break;
    case AIDebugSettings::kFightNode: ai->SetFightNodeDebug(on); break;
    case AIDebugSettings::kCollisionAvoidance: ai->SetCollisionAvoidanceDebug(on); break;
    case AIDebugSettings::kEnemy: ai->SetEnemyDebug(on); break;
    case AIDebugSettings::kLog:
      ai->m_DbgLog = on;
      // Logging needs a class-wide call besides the AI's own flag. Switching off clears only the
      // flag of this AI.
      if (on) NewAI::TurnOnAIDebugLog();
      break;
    case AIDebugSettings::kPlayingAnimation: ai->m_DbgPlayingAnim = on; break;
    case AIDebugSettings::kShooting: ai->m_DbgShooting = on; break;
    case AIDebugSettings::kTeleport: ai->SetTeleportDebug(on); break;
    case AIDebugSettings::kPath: ai->m_DbgPath = on; break;
    case AIDebugSettings::kShotDeviation: ai->SetShotDeviationDebug(on); break;
    case AIDebugSettings::kEnemiesWeights: ai->SetEnemyWeightsDebug(on); break;
    case AIDebugSettings::kFightNodesWeights: ai->SetFightNodeWeightsDebug(on); break;
    default: break;
  }
}

void MenuAIDebug::OnOptionChanged(UIOptionTextSelect* option) {
  if (!option) return;
  // The order the whole set goes out in when the target changes.
  static constexpr int kApplyOrder[] = {
      AIDebugSettings::kWaypoint,        AIDebugSettings::kFightNode,      AIDebugSettings::kCollisionAvoidance,
      AIDebugSettings::kEnemy,           AIDebugSettings::kLog,            AIDebugSettings::kPlayingAnimation,
      AIDebugSettings::kShooting,        AIDebugSettings::kPath,           AIDebugSettings::kShotDeviation,
      AIDebugSettings::kTeleport,        AIDebugSettings::kEnemiesWeights, AIDebugSettings::kFightNodesWeights};
  const int mode = GetTargetMode();
  if (option == OptionAt(m_ModeRow)) {
    // With Waypoint on, Enemy off and the mode at Coop, a coop AI gets Waypoint true and Enemy
    // false, while any other AI gets false for all twelve. A new switch needs an entry in
    // kApplyOrder, in kSwitchRows and in ApplySwitch.
    for (NewAI* ai : AIDebugLevelAIs()) {
      const bool matches = MatchesTarget(mode, ai);
      for (int place : kApplyOrder) ApplySwitch(ai, place, IsSwitchOn(GetRowIndexOfSwitch(place)) && matches);
    }
    return;
  }
  for (const SwitchRow& entry : kSwitchRows) {
    if (OptionAt(this->*entry.row) != option) continue;
    const bool on = IsSwitchOn(this->*entry.row);
    // A single switch also goes to every AI, with false for those outside the target, so none
    // keeps an old value.
    for (NewAI* ai : AIDebugLevelAIs()) ApplySwitch(ai, entry.settingsPlace, on && MatchesTarget(mode, ai));
    return;
  }
}

bool MenuAIDebug::ProcessMessage(const EUIMessage::SUIMessage* message) {
  // The edit boxes' own messages stay with them: the focus does not move on.
  if (message && (message->type == 4103 || message->type == 4104)) return true;
  return MenuBreakGameBase::ProcessMessage(message);
}

void MenuAIDebug::LoadDebugSettings() {
  if (!g_pSettings) return;
  const AIDebugSettings& stored = g_pSettings->m_AIDebug;
  // A negative stored index leaves the mode row at its present choice.
  if (stored.targetIndex >= 0) {
    if (UIOptionTextSelect* mode = OptionAt(m_ModeRow)) mode->SelectOption(stored.targetIndex);
  }
  for (const SwitchRow& entry : kSwitchRows) {
    // Any stored value other than 0 counts as on; SaveDebugSettings writes only 0 and 1.
    SelectOptionByFlag(OptionAt(this->*entry.row), stored.switches[entry.settingsPlace] != 0);
  }
  if (UIEditBox* specific = EditAt(m_SpecificBox)) {
    const qrv::wstring name = ToWideString(stored.specificName.c_str());
    specific->SetEditText(name.c_str() ? name.c_str() : L"");
  }
}

void MenuAIDebug::SaveDebugSettings() {
  if (!g_pSettings) return;
  AIDebugSettings& stored = g_pSettings->m_AIDebug;
  // Here and below, a control that was not made leaves its stored value untouched, so an
  // incomplete layout does not overwrite earlier settings. The nearest name is not stored.
  if (OptionAt(m_ModeRow)) stored.targetIndex = GetTargetMode();
  for (const SwitchRow& entry : kSwitchRows) {
    if (OptionAt(this->*entry.row)) stored.switches[entry.settingsPlace] = IsSwitchOn(this->*entry.row) ? 1 : 0;
  }
  if (EditAt(m_SpecificBox)) stored.specificName = SpecificName();
  g_pSettings->SaveSettings("");
}
