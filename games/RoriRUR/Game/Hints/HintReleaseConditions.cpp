/*
 * Decides when the player's input releases a hint and remembers that input so it can be replayed
 * to the game. The set is met when one of its conditions is, and a condition needs all its actions
 * held together; a set without conditions takes any press that counts. The On... handlers turn
 * each device event into a HintSavedInput and pass it through Record to the matching actions.
 * IsSatisfied then marks the condition that was met, and TakeSavedInputs and CollectReleaseActions
 * read that mark, so they belong after it and before Reset.
 */
#include "games/RoriRUR/Game/Hints/HintReleaseConditions.h"

#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputActions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"

namespace {

// The controller takes every pad as its player's pad 0.
constexpr int kHintPadDevice = 0;
// The engine gives hat angles in hundredths of a degree, so a full turn of 360 degrees is 36000.
constexpr int kHintHatFullTurn = 36000;

// Gives an empty text when the tools service is not there.
qrv::wstring Translate(const char* key) { return g_pTools ? g_pTools->TranslateText(key) : qrv::wstring(); }

}  // namespace

// ---- saved inputs ------------------------------------------------------------------------------

void HintSavedInput::Replay(IGSObject& target) const {
  // The kind says which fields count: button serves both the mouse and the pad, index is an axis
  // or a hat. An unknown kind, as a save could hold, replays nothing.
  switch (kind) {
    case kKey: target.OnInputKey(keyCode, keyPressed, keyFlags); break;
    case kMouseButton: target.OnInputMouseButton(button, buttonPressed); break;
    case kPadButton: target.OnInputJoyButton(joystick, button, buttonPressed); break;
    case kPadAxis: target.OnInputJoyAxis(joystick, index, axisValue); break;
    case kHat: target.OnInputJoyPOV(joystick, index, hatAngle); break;
    default: break;
  }
}

// Writes every field whatever the kind, so the layout is fixed and Load can read it without
// branching. Keep the two in the same order.
void HintSavedInput::Save(ISGChunk& chunk) const {
  chunk.WriteInt(kind);
  chunk.WriteInt(keyCode);
  chunk.WriteBool(keyPressed);
  chunk.WriteInt(keyFlags);
  chunk.WriteInt(button);
  chunk.WriteBool(buttonPressed);
  chunk.WriteInt(joystick);
  chunk.WriteInt(index);
  chunk.WriteFloat(axisValue);
  chunk.WriteInt(hatAngle);
}

void HintSavedInput::Load(ISGChunk& chunk) {
  kind = chunk.ReadInt();
  keyCode = chunk.ReadInt();
  keyPressed = chunk.ReadBool();
  keyFlags = chunk.ReadInt();
  button = chunk.ReadInt();
  buttonPressed = chunk.ReadBool();
  joystick = chunk.ReadInt();
  index = chunk.ReadInt();
  axisValue = chunk.ReadFloat();
  hatAngle = chunk.ReadInt();
}

const HintSavedInput* HintSavedInputList::Get(int index) const {
  // An index out of range gives null.
  return index >= 0 && index < GetCount() ? m_Inputs[static_cast<size_t>(index)] : nullptr;
}

void HintSavedInputList::ReplayAll(IGSObject& target) const {
  for (const HintSavedInput* input : m_Inputs) {
    if (input) input->Replay(target);
  }
}

// ---- actions -----------------------------------------------------------------------------------

InputAction* HintReleaseAction::GetInputActionById(int id) {
  // Null for a negative id or when there is no controller, so callers test the result before using
  // it.
  return g_pGameInputController && id >= 0 ? g_pGameInputController->GetAction(id) : nullptr;
}

void HintReleaseAction::Reset() {
  // Forgets the press and its input but keeps the action id, so the hint can ask for the same keys
  // again.
  m_bPressed = false;
  m_SavedInput.reset();
}

bool HintReleaseAction::HasBindingText() const {
  const InputAction* action = GetInputAction();
  return action && !action->GetBindingText().empty();
}

// Puts the binding in single quotes, so a key E becomes 'E'. Without an action or a binding the
// text stays empty, which GetPromptText takes as nothing to name.
void HintReleaseAction::GetKeyText(qrv::wstring& out) const {
  out = qrv::wstring();
  const InputAction* action = GetInputAction();
  if (!action) return;
  const qrv::wstring text = action->GetBindingText();
  if (text.empty()) return;
  out = L"'";
  out += text;
  out += L"'";
}

void HintReleaseAction::Record(bool pressed, const HintSavedInput& event) {
  m_bPressed = pressed;
  // A release clears the pressed state but keeps the last press, which can still be replayed; the
  // next press replaces it.
  if (pressed) m_SavedInput = std::make_unique<HintSavedInput>(event);
}

void HintReleaseAction::Save(ISGChunk& chunk) const {
  chunk.WriteInt(m_iActionId);
  chunk.WriteBool(m_bPressed);
  // This mark tells Load whether a saved input follows. Without it the reader would take the next
  // action's data for one.
  chunk.WriteBool(m_SavedInput != nullptr);
  if (m_SavedInput) m_SavedInput->Save(chunk);
}

void HintReleaseAction::Load(ISGChunk& chunk) {
  m_iActionId = chunk.ReadInt();
  m_bPressed = chunk.ReadBool();
  m_SavedInput.reset();
  if (!chunk.ReadBool()) return;
  m_SavedInput = std::make_unique<HintSavedInput>();
  m_SavedInput->Load(chunk);
}

// ---- conditions --------------------------------------------------------------------------------

void HintReleaseCondition::AddAction(HintReleaseAction* action) {
  // The condition owns the action from here on. Null is refused, so an index in range gives a real
  // action and the loops need no test.
  if (action) m_Actions.emplace_back(action);
}

HintReleaseAction* HintReleaseCondition::GetAction(int index) const {
  return index >= 0 && index < GetCount() ? m_Actions[static_cast<size_t>(index)].get() : nullptr;
}

void HintReleaseCondition::Reset() {
  for (const auto& action : m_Actions) action->Reset();
  // Clears the mark as well, or TakeSavedInputs would pick a condition met the last time.
  m_bSatisfied = false;
}

void HintReleaseCondition::Save(ISGChunk& chunk) const {
  chunk.WriteBool(m_bSatisfied);
  chunk.WriteInt(GetCount());
  for (const auto& action : m_Actions) action->Save(chunk);
}

void HintReleaseCondition::Load(ISGChunk& chunk) {
  m_Actions.clear();
  m_bSatisfied = chunk.ReadBool();
  // Each action holds at least its id, its state and the saved-input mark.
  const int count = chunk.ReadCount(ESGValue::Int);
  for (int i = 0; i < count && !chunk.Failed(); ++i) {
    auto* action = new HintReleaseAction;
    // Added before it is read, so the condition owns the action even if the chunk fails part way.
    AddAction(action);
    action->Load(chunk);
  }
}

// ---- the set -----------------------------------------------------------------------------------

void HintReleaseConditions::AddCondition(HintReleaseCondition* condition) {
  // Takes ownership, and refuses null so that the loops over the set need no test.
  if (condition) m_Conditions.emplace_back(condition);
}

HintReleaseCondition* HintReleaseConditions::GetCondition(int index) const {
  return index >= 0 && index < GetCount() ? m_Conditions[static_cast<size_t>(index)].get() : nullptr;
}

void HintReleaseConditions::Reset() {
  for (const auto& condition : m_Conditions) condition->Reset();
  m_bAnyInput = false;
}

// Goes by the binding's text, the same text the prompt shows, so an action the prompt could not
// name is given a free key where there are settings to do it.
void HintReleaseConditions::EnsureBindings() {
  for (const auto& condition : m_Conditions) {
    for (int i = 0; i < condition->GetCount(); ++i) {
      const HintReleaseAction* action = condition->GetAction(i);
      if (!action->HasBindingText() && g_pSettings) g_pSettings->AssignFreeKey(action->GetActionId());
    }
  }
}

// Conditions are tried in order, and the first with all its actions held is marked and ends the
// search. With Jump as one condition and Use plus Fire as another, holding Use and Fire stops the
// first at Jump and meets the second. A condition without actions is met at once.
bool HintReleaseConditions::IsSatisfied() {
  // Without conditions the hint waits for any press, as noted by the handlers below.
  if (m_Conditions.empty()) return m_bAnyInput;
  // Stays true only while each condition tried has stopped at an action with no binding. A single
  // one that stops at a bound key not yet held makes it false, and the hint goes on waiting.
  // Ending through this path marks no condition, so there may be no input to replay.
  bool allUnbindable = true;
  for (const auto& condition : m_Conditions) {
    bool unbindable = false;
    int i = 0;
    for (; i < condition->GetCount(); ++i) {
      const HintReleaseAction* action = condition->GetAction(i);
      if (!action->HasBinding()) {
        unbindable = true;
        break;
      }
      if (!action->IsPressed()) break;
    }
    if (i == condition->GetCount()) {
      condition->MarkSatisfied();
      return true;
    }
    allUnbindable = allUnbindable && unbindable;
  }
  // A hint whose keys cannot be bound must not hold the player for ever.
  return allUnbindable;
}

// Returns a new list that the set does not keep, so it is the caller's to free. It is empty, not
// null, when no condition is marked. Only the first marked condition is used, and actions without
// a saved press are left out.
HintSavedInputList* HintReleaseConditions::TakeSavedInputs() const {
  auto* list = new HintSavedInputList;
  for (const auto& condition : m_Conditions) {
    if (!condition->IsMarkedSatisfied()) continue;
    for (int i = 0; i < condition->GetCount(); ++i) {
      if (const HintSavedInput* input = condition->GetAction(i)->GetSavedInput()) list->Add(input);
    }
    break;
  }
  return list;
}

// Leaves out empty when no condition is marked. An entry may be null if its action id has no input
// action.
void HintReleaseConditions::CollectReleaseActions(std::vector<InputAction*>& out) const {
  out.clear();
  for (const auto& condition : m_Conditions) {
    if (!condition->IsMarkedSatisfied()) continue;
    out.clear();
    for (int i = 0; i < condition->GetCount(); ++i) out.push_back(condition->GetAction(i)->GetInputAction());
  }
}

// Offers the event to every action of every condition, since the same key may be part of several.
// The matches test only tells whether the event concerns an action; whether it is held comes from
// the action itself.
template <typename Matches>
void HintReleaseConditions::Record(const Matches& matches, const HintSavedInput& event) {
  for (const auto& condition : m_Conditions) {
    for (int i = 0; i < condition->GetCount(); ++i) {
      HintReleaseAction* action = condition->GetAction(i);
      const InputAction* input = action->GetInputAction();
      // Held by the device's state, not by the event's own flag.
      if (input && matches(*input)) action->Record(input->IsActive(), event);
    }
  }
}

bool HintReleaseConditions::AcceptsJoystick(int joystick) {
  // Without a controller no pad is accepted, so pad events are dropped.
  return g_pGameInputController && g_pGameInputController->AcceptsDevice(joystick);
}

void HintReleaseConditions::OnKey(int key, bool pressed, int flags) {
  HintSavedInput event;
  event.kind = HintSavedInput::kKey;
  event.keyCode = key;
  event.keyPressed = pressed;
  event.keyFlags = flags;
  Record([&](const InputAction& a) { return a.MatchesKey(InputDevices::kKeyboard, key, pressed); }, event);
  // A key in the pad range that comes from the stick source does not count as any key. It is still
  // recorded above, so a condition that asks for it can be met.
  const bool stickClick = key >= kFirstPadKey && key <= kLastPadKey && flags == kStickKeySource;
  if (m_Conditions.empty() && pressed && !stickClick) m_bAnyInput = true;
}

void HintReleaseConditions::OnMouseButton(int button, bool pressed) {
  HintSavedInput event;
  event.kind = HintSavedInput::kMouseButton;
  event.button = button;
  event.buttonPressed = pressed;
  // Actions know mouse buttons by key code, so the button is converted for the match only. The
  // event keeps the raw number, which the replay hands back to OnInputMouseButton.
  const int code = InputDevices::MouseButtonCode(button);
  Record([&](const InputAction& a) { return a.MatchesKey(InputDevices::kMouse, code, pressed); }, event);
  if (m_Conditions.empty() && pressed) m_bAnyInput = true;
}

void HintReleaseConditions::OnJoyButton(int joystick, int button, bool pressed) {
  if (!AcceptsJoystick(joystick)) return;
  HintSavedInput event;
  event.kind = HintSavedInput::kPadButton;
  event.button = button;
  event.buttonPressed = pressed;
  event.joystick = joystick;
  // Matched as pad 0 whichever pad sent it, while the event keeps the real joystick number for the
  // replay.
  Record([&](const InputAction& a) { return a.MatchesKey(kHintPadDevice, button, pressed); }, event);
  if (m_Conditions.empty() && pressed) m_bAnyInput = true;
}

// Does not set m_bAnyInput, so moving a stick cannot release a hint that has no conditions; a
// button is needed.
void HintReleaseConditions::OnJoyAxis(int joystick, int axis, float value) {
  if (!AcceptsJoystick(joystick)) return;
  HintSavedInput event;
  event.kind = HintSavedInput::kPadAxis;
  event.joystick = joystick;
  event.index = axis;
  event.axisValue = value;
  Record([&](const InputAction& a) { return a.MatchesJoyAxis(kHintPadDevice, axis, value); }, event);
}

// Like an axis, a hat does not count as any input. For the match, 9000 becomes 90 degrees and
// 35999 becomes 359, while -1 and 36000 both count as centred.
void HintReleaseConditions::OnJoyPOV(int joystick, int hat, int angle) {
  if (!AcceptsJoystick(joystick)) return;
  HintSavedInput event;
  event.kind = HintSavedInput::kHat;
  event.joystick = joystick;
  event.index = hat;
  event.hatAngle = angle;
  // The actions take degrees, -1 for a centred hat; the replay keeps the
  // engine's own value for the controller, which converts it itself.
  const int degrees = angle < 0 || angle >= kHintHatFullTurn ? -1 : angle / 100;
  Record([&](const InputAction& a) { return a.MatchesJoyPOV(kHintPadDevice, hat, degrees); }, event);
}

// Joins the keys of a condition with a plus and the conditions with the translated word for or.
// Conditions on E with F and on Space give 'E'+'F', that word, then 'Space'.
void HintReleaseConditions::GetPromptText(qrv::wstring& out) const {
  out = qrv::wstring();
  qrv::wstring keys;
  for (const auto& condition : m_Conditions) {
    qrv::wstring all;
    for (int i = 0; i < condition->GetCount(); ++i) {
      qrv::wstring key;
      condition->GetAction(i)->GetKeyText(key);
      // Actions without a binding are passed over before the plus is added, so no stray sign is
      // left; a condition with no key at all is skipped in the same way.
      if (key.empty()) continue;
      if (!all.empty()) all += L"+";
      all += key;
    }
    if (all.empty()) continue;
    if (!keys.empty()) keys += Translate(" &or& ");
    keys += all;
  }
  // With no key to name, the prompt stays empty rather than showing a sentence with a gap.
  if (keys.empty()) return;
  out = ReplaceTextArgument(Translate("&MenuHint_PressKey&"), keys);
}

// The any-input flag comes after the conditions, and Load reads it there.
void HintReleaseConditions::Save(ISGChunk& chunk) const {
  chunk.WriteInt(GetCount());
  for (const auto& condition : m_Conditions) condition->Save(chunk);
  chunk.WriteBool(m_bAnyInput);
}

void HintReleaseConditions::Load(ISGChunk& chunk) {
  Reset();
  m_Conditions.clear();
  // Each condition holds at least its mark and its action count.
  const int count = chunk.ReadCount(ESGValue::Bool);
  for (int i = 0; i < count && !chunk.Failed(); ++i) {
    auto* condition = new HintReleaseCondition;
    // Owned by the set before it is read, so clearing the set after a failed read frees it too.
    AddCondition(condition);
    condition->Load(chunk);
  }
  m_bAnyInput = chunk.ReadBool();
  // A form cut short leaves no half-read condition behind.
  if (!chunk.Failed()) return;
  m_Conditions.clear();
  m_bAnyInput = false;
}
