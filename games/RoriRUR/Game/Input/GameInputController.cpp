/*
 * Raw key, mouse button and pad events are turned into changes of the game's input actions, which
 * pass them on to the listeners of their group. Each handler first checks whether the device and
 * the moment are acceptable, then Dispatch offers the event to every matching action. While input
 * is not allowed, MissEvent marks the matching actions instead, and Reenable later resends those
 * still held. m_PressHeard runs parallel to m_Actions and carries these marks. The pad whose event
 * was last taken is remembered, and unless a pad is assigned it decides which pad is heard and
 * which one rumbles.
 */
#include "games/RoriRUR/Game/Input/GameInputController.h"

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<GameInputController> GameInputController::s_RTTI("GameInputController", GameInputController::kClassId,
                                                                 &NoRTTIFields, &GameObject::s_RTTI);

GameInputController* g_pGameInputController = nullptr;

namespace {

const InputSettings* ControllerInputSettings() { return g_pSettings ? g_pSettings->GetInputSettings() : nullptr; }

bool ContainsAction(const GameInputController::ActionList& list, int index) {
  return std::find(list.begin(), list.end(), index) != list.end();
}

bool IsFunctionKey(int key) { return (key >= 59 && key <= 68) || key == 87 || key == 88 || (key >= 100 && key <= 102); }

constexpr int kLeftShift = 42;
// Pad events reach the actions as the player's pad, whichever pad sent them.
constexpr int kPlayerPad = 0;
constexpr int kFullTurnHundredths = 36000;
constexpr int kRightShift = 54;

}  // namespace

// Both arrays get their size here from the settings' action count, and SetAction refuses indices
// beyond it. Without settings the controller has no actions at all.
GameInputController::GameInputController() {
  const InputSettings* input = ControllerInputSettings();
  m_Actions.assign(static_cast<size_t>(input ? std::max(0, input->GetActionCount()) : 0), nullptr);
  m_PressHeard.assign(m_Actions.size(), kUnheard);
  // The first controller built becomes the global one, and a second leaves it in place. The
  // destructor clears the pointer only for the controller it refers to.
  if (!g_pGameInputController) g_pGameInputController = this;
}

GameInputController::~GameInputController() {
  for (InputAction* action : m_Actions) delete action;
  if (g_pGameInputController == this) g_pGameInputController = nullptr;
}

void GameInputController::OnDestroy() { UnregisterInputRequests(); }

// Unlike Reenable, this builds the bound actions anew, which also sets their marks to unheard, and
// sends no reset to the listeners.
void GameInputController::Enable() {
  RegisterInputRequests();
  RefreshBindings();
}

void GameInputController::RegisterInputRequests() {
  RegisterMouseAxisRequest(0);
  RegisterMouseButtonRequest(0);
  RegisterKeyRequest(0);
  RegisterJoyAxisRequest();
  RegisterJoyButtonRequest();
}

void GameInputController::UnregisterInputRequests() {
  UnregisterMouseAxisRequest();
  UnregisterMouseButtonRequest();
  UnregisterKeyRequest();
  UnregisterJoyAxisRequest();
  UnregisterJoyButtonRequest();
}

// An input block in the engine wins over everything else. Without a main menu module a running
// level is enough; with one, the level must also accept player input, no screen may cover it and
// the save controller must be idle.
bool GameInputController::IsInputAllowed() const {
  if (g_pTools && g_pTools->IsInputBlocked()) return false;
  ILevel* menu = g_GameMenuModules.mainMenuModule;
  if (!menu) return IsLevelRunning();
  if (!IsLevelRunning() || !g_RunningLevel.acceptsPlayerInput) return false;
  // A screen over the level, or a save being written or read, keeps the
  // player's hands off the level until it is gone.
  if (const auto* screens = dynamic_cast<const IMenuBlockingScreens*>(menu); screens && screens->IsBlockingScreenShown()) {
    return false;
  }
  return SgController::GetInstance().GetState() == SgController::kIdle;
}

bool GameInputController::UsesKeyboardLayout() const {
  const InputSettings* input = ControllerInputSettings();
  if (!input) return false;
  const int preset = input->GetStoredPadPreset();
  return preset == 0 || preset == InputPresets::kCustomPad;
}

// An assigned pad shuts out all others. Otherwise the last used pad keeps control until it has had
// no event taken for more than kPadTakeOverSeconds, so two pads in use at once do not alternate.
bool GameInputController::AcceptsDevice(int pad) const {
  const int assigned = GetAssignedPad();
  if (assigned >= 0) return pad == assigned;
  if (m_LastDevice == -1 || m_LastDevice == pad) return true;
  const double now = g_pTools ? g_pTools->GetTime() : 0.0;
  return now - static_cast<double>(m_LastDeviceTime) > static_cast<double>(kPadTakeOverSeconds);
}

// The controller owns the action from this call on, even when the index is out of range, where it
// is deleted at once. The action it replaces is deleted, so pointers from GetAction must not be
// kept across a rebinding.
void GameInputController::SetAction(int index, InputAction* action) {
  if (index < 0 || index >= static_cast<int>(m_Actions.size())) {
    delete action;
    return;
  }
  delete m_Actions[static_cast<size_t>(index)];
  m_Actions[static_cast<size_t>(index)] = action;
  m_PressHeard[static_cast<size_t>(index)] = kUnheard;
}

void GameInputController::AddListener(IInputTarget* target) {
  if (!target) return;
  // Removing the target first keeps it listed once, and moves it if its group has changed since it
  // was added.
  RemoveListener(target);
  const int group = std::clamp(target->GetInputGroup(), 0, kGroupCount - 1);
  m_Listeners[static_cast<size_t>(group)].push_back(target);
}

void GameInputController::RemoveListener(IInputTarget* target) {
  // All groups are searched, as the target may now report another group than the one it was added
  // under.
  for (InputTargetList& list : m_Listeners) list.erase(std::remove(list.begin(), list.end(), target), list.end());
}

void GameInputController::RefreshBindings() {
  const InputSettings* input = ControllerInputSettings();
  if (!input) return;
  for (int index = 0; index < input->GetActionCount(); ++index) {
    // An action without a binding in the settings keeps the object it had.
    if (const InputSetting* binding = input->GetBinding(index)) SetAction(index, binding->CreateInputAction(index));
  }
}

int GameInputController::GetAssignedPad() const {
  const int pad = g_pTools ? g_pTools->GetAssignedPad() : -1;
  return pad < 0 ? -1 : pad;
}

// A network player has no pad here, hence -1. For the local player an assigned pad comes before
// the last used one, and -1 also means that no pad has been used yet.
int GameInputController::GetActivePad(const void* networkPlayer) const {
  if (networkPlayer) return -1;
  const int assigned = GetAssignedPad();
  return assigned >= 0 ? assigned : m_LastDevice;
}

void GameInputController::SetLastDevice(int pad) {
  m_LastDevice = pad;
  m_LastDeviceTime = g_pTools ? static_cast<float>(g_pTools->GetTime()) : 0.0f;
}

InputAction* GameInputController::GetAction(int index) const {
  if (index < 0 || index >= static_cast<int>(m_Actions.size())) return nullptr;
  return m_Actions[static_cast<size_t>(index)];
}

float GameInputController::GetActionValue(int index) const {
  const InputAction* action = GetAction(index);
  return action ? action->GetValue() : 0.0f;
}

bool GameInputController::IsActionActive(int index) const {
  return GetActionValue(index) > InputAction::kActiveThreshold;
}

namespace {
// The lists are walked as passed in. NotifyListeners passes the controller's live lists, so hooks
// called from there must not add or remove listeners.
template <typename Hook>
void BroadcastToGroups(const GameInputController::Groups& groups, Hook hook) {
  for (const InputTargetList& list : groups) {
    for (IInputTarget* target : list) (target->*hook)();
  }
}
}  // namespace

void GameInputController::BroadcastReleased(const Groups& groups) {
  BroadcastToGroups(groups, &IInputTarget::OnInputReleased);
}
void GameInputController::BroadcastResetDone(const Groups& groups) {
  BroadcastToGroups(groups, &IInputTarget::OnInputResetDone);
}
void GameInputController::BroadcastResetBegin(const Groups& groups) {
  BroadcastToGroups(groups, &IInputTarget::OnInputResetBegin);
}
void GameInputController::BroadcastActionsReset(const Groups& groups) {
  BroadcastToGroups(groups, &IInputTarget::OnInputActionsReset);
}

// Without settings every action falls into group 1. The clamp matters because callers use the
// result as an array index.
int GameInputController::GroupOfAction(int index) const {
  const InputSettings* input = ControllerInputSettings();
  const int group = input ? input->GetActionGroup(index) : 1;
  return std::clamp(group, 0, kGroupCount - 1);
}

// Null stands for all listeners. A given target appears only in the groups it is registered in, so
// one that was never added yields empty groups.
GameInputController::Groups GameInputController::GroupsOfTarget(IInputTarget* target) const {
  if (!target) return m_Listeners;
  Groups groups;
  for (size_t g = 0; g < m_Listeners.size(); ++g) {
    const InputTargetList& list = m_Listeners[g];
    if (std::find(list.begin(), list.end(), target) != list.end()) groups[g].push_back(target);
  }
  return groups;
}

// The groups choose who is told, not which actions are reset: every action outside the exceptions
// is reset, with an empty list if its group has no targets here. Listeners hear the begin call
// before the first action changes, and the other two after the last.
void GameInputController::ResetActions(const ActionList& except, const Groups& groups) {
  if (m_Actions.empty()) return;
  BroadcastResetBegin(groups);
  for (InputAction* action : m_Actions) {
    if (!action || ContainsAction(except, action->GetIndex())) continue;
    action->Reset(groups[static_cast<size_t>(GroupOfAction(action->GetIndex()))]);
  }
  BroadcastActionsReset(groups);
  BroadcastResetDone(groups);
}

void GameInputController::ResetActionsOfGroup(const ActionList& except, int group) {
  Groups groups;
  // A group out of range leaves all lists empty, so the actions are reset without any listener
  // being told.
  if (group >= 0 && group < kGroupCount) groups[static_cast<size_t>(group)] = m_Listeners[static_cast<size_t>(group)];
  ResetActions(except, groups);
}

void GameInputController::ResetActionsOfTarget(const ActionList& except, IInputTarget* target) {
  ResetActions(except, GroupsOfTarget(target));
}

void GameInputController::ResetAllActions() { ResetActionsOfTarget({kResetExemptAction}, nullptr); }

// The counterpart of ResetActions: here the list names the actions to reset instead of those to
// spare, and the listeners get an extra released call before any of them changes.
void GameInputController::ReleaseActions(const ActionList& only, const Groups& groups) {
  BroadcastResetBegin(groups);
  BroadcastReleased(groups);
  for (InputAction* action : m_Actions) {
    if (!action || !ContainsAction(only, action->GetIndex())) continue;
    action->Reset(groups[static_cast<size_t>(GroupOfAction(action->GetIndex()))]);
  }
  BroadcastActionsReset(groups);
  BroadcastResetDone(groups);
}

void GameInputController::ReleaseActionsOfGroup(const ActionList& only, int group) {
  Groups groups;
  if (group >= 0 && group < kGroupCount) groups[static_cast<size_t>(group)] = m_Listeners[static_cast<size_t>(group)];
  ReleaseActions(only, groups);
}

void GameInputController::ReleaseActionsOfTarget(const ActionList& only, IInputTarget* target) {
  ReleaseActions(only, GroupsOfTarget(target));
}

// The empty list matches no action, so the listeners get the four broadcasts while the actions
// keep their state.
void GameInputController::NotifyListeners() { ReleaseActions({}, m_Listeners); }

void GameInputController::Disable() {
  // Unregistering comes before the marks are cleared and the release is broadcast, so the
  // listeners are told once the requests are gone.
  UnregisterInputRequests();
  // What is pressed from now on goes unheard until the controller listens again.
  std::fill(m_PressHeard.begin(), m_PressHeard.end(), kUnheard);
  BroadcastReleased();
}

// The reset sends every listener the neutral values; a key that went down
// while the controller could not hear it (a fade over the level's start)
// is still held, and would otherwise never reach its listeners.
void GameInputController::Reenable() {
  RegisterInputRequests();
  ResetAllActions();
  // This has to follow the reset, whose neutral values would otherwise overwrite the presses just
  // resent.
  ResendUnheardPresses();
}

void GameInputController::ResendUnheardPresses() {
  // If input is still not allowed the marks stay as they are, and a later Reenable can try again.
  if (!IsInputAllowed()) return;
  for (size_t i = 0; i < m_Actions.size(); ++i) {
    InputAction* action = m_Actions[i];
    // Only actions that are held and were not heard through Dispatch pass. One marked kResent
    // passes again on the next Reenable, since that call has just reset the listeners.
    if (!action || m_PressHeard[i] == kHeard || !(action->GetValue() > 0.0f)) continue;
    action->Update(m_Listeners[static_cast<size_t>(GroupOfAction(action->GetIndex()))]);
    m_PressHeard[i] = kResent;
  }
}

// Clearing the mark is enough for both directions: a press missed while held has a value above 0
// at Reenable and is resent, while after a missed release the value is 0 and nothing is sent.
template <typename Matches>
void GameInputController::MissEvent(Matches matches) {
  for (size_t i = 0; i < m_Actions.size(); ++i) {
    if (m_Actions[i] && matches(*m_Actions[i])) m_PressHeard[i] = kUnheard;
  }
}

// The event does not stop at the first match, so a key bound to two actions drives both. The
// result tells the pad handlers whether any action took it.
template <typename Matches, typename Handle>
bool GameInputController::Dispatch(Matches matches, Handle handle) {
  bool taken = false;
  for (size_t i = 0; i < m_Actions.size(); ++i) {
    InputAction* action = m_Actions[i];
    if (!action || !matches(*action)) continue;
    handle(*action, m_Listeners[static_cast<size_t>(GroupOfAction(action->GetIndex()))]);
    // The mark follows the value after the event: a press that leaves it above 0 is heard, and a
    // release back to 0 makes the action unheard again.
    m_PressHeard[i] = action->GetValue() > 0.0f ? kHeard : kUnheard;
    taken = true;
  }
  return taken;
}

bool GameInputController::DispatchKey(int device, int key, bool pressed) {
  return Dispatch([&](const InputAction& a) { return a.MatchesKey(device, key, pressed); },
                  [&](InputAction& a, const InputTargetList& targets) { a.OnKey(targets, device, key, pressed); });
}

// With developer keys active, Ctrl and Shift together keep a function key from the actions. With
// UseFKeysWithCtrl set, a function key pressed without Ctrl is kept back too, while Ctrl alone
// lets it through.
bool GameInputController::IsFunctionKeyHeldBack(int key) const {
  if (!IsFunctionKey(key) || !g_pTools) return false;
  const bool ctrl = g_pTools->IsKeyDown(DeveloperKeyCodes::kLeftCtrl) || g_pTools->IsKeyDown(DeveloperKeyCodes::kRightCtrl);
  const bool shift = g_pTools->IsKeyDown(kLeftShift) || g_pTools->IsKeyDown(kRightShift);
  const bool developerKeys = g_pCurrentGame && g_pCurrentGame->AreDeveloperKeysActive();
  if (developerKeys && ctrl && shift) return true;
  return g_DeveloperOptions.UseFKeysWithCtrl && !ctrl;
}

bool GameInputController::OnInputKey(int key, bool pressed) {
  // This check comes before MissEvent, so a key held back leaves the marks untouched and is not
  // recorded as missed.
  if (IsFunctionKeyHeldBack(key)) return false;
  if (!IsInputAllowed()) {
    MissEvent([&](const InputAction& a) { return a.MatchesKey(InputDevices::kKeyboard, key, pressed); });
    return false;
  }
  DispatchKey(InputDevices::kKeyboard, key, pressed);
  return false;
}

bool GameInputController::OnInputMouseButton(int button, bool pressed) {
  // Buttons become key codes of the mouse device, which lets them share the key path and its
  // bindings.
  const int code = InputDevices::MouseButtonCode(button);
  if (!IsInputAllowed()) {
    MissEvent([&](const InputAction& a) { return a.MatchesKey(InputDevices::kMouse, code, pressed); });
    return false;
  }
  DispatchKey(InputDevices::kMouse, code, pressed);
  return false;
}

// Movement reaches no action from here; the result only says whether input is allowed and the
// preset is one of the keyboard ones.
bool GameInputController::OnInputMouseAxis(int axis, float delta) {
  (void)axis;
  (void)delta;
  return IsInputAllowed() && UsesKeyboardLayout();
}

bool GameInputController::OnInputJoyButton(int pad, int code, bool pressed) {
  if (!AcceptsDevice(pad)) return false;
  if (!IsInputAllowed()) {
    MissEvent([&](const InputAction& a) { return a.MatchesKey(kPlayerPad, code, pressed); });
    return false;
  }
  // The actions see kPlayerPad, but the real pad number is remembered, so rumble goes to the pad
  // in the player's hands. A button that no action uses does not claim control.
  if (DispatchKey(kPlayerPad, code, pressed)) SetLastDevice(pad);
  return false;
}

bool GameInputController::OnInputJoyAxis(int pad, int axis, float value) {
  if (!AcceptsDevice(pad)) return false;
  if (!IsInputAllowed()) {
    MissEvent([&](const InputAction& a) { return a.MatchesJoyAxis(kPlayerPad, axis, value); });
    return false;
  }
  const bool taken =
      Dispatch([&](const InputAction& a) { return a.MatchesJoyAxis(kPlayerPad, axis, value); },
               [&](InputAction& a, const InputTargetList& targets) { a.OnJoyAxis(targets, kPlayerPad, axis, value); });
  // As with buttons, an axis value that no action matches neither claims control for the pad nor
  // extends its hold on it.
  if (taken) SetLastDevice(pad);
  return false;
}

// A hat value of 9000 becomes 90 and 4550 is cut to 45, while -1 and 36000 both count as centred.
bool GameInputController::OnInputJoyPOV(int pad, int hat, int value) {
  if (!AcceptsDevice(pad)) return false;
  // The engine gives hundredths of a degree; the actions take degrees, -1
  // for a centred hat.
  const int angle = value < 0 || value >= kFullTurnHundredths ? -1 : value / 100;
  if (!IsInputAllowed()) {
    MissEvent([&](const InputAction& a) { return a.MatchesJoyPOV(kPlayerPad, hat, angle); });
    return false;
  }
  const bool taken =
      Dispatch([&](const InputAction& a) { return a.MatchesJoyPOV(kPlayerPad, hat, angle); },
               [&](InputAction& a, const InputTargetList& targets) { a.OnJoyPOV(targets, kPlayerPad, hat, angle); });
  if (taken) SetLastDevice(pad);
  return false;
}

// Only the loss of the pad last used matters. Its buttons can send no more releases, so the
// actions are reset, and with -1 stored any pad may take over at once unless one is assigned.
bool GameInputController::OnInputJoyState(int pad, bool connected) {
  if (pad != m_LastDevice || connected) return false;
  m_LastDevice = -1;
  m_LastDeviceTime = -1.0f;
  ResetAllActions();
  return false;
}
