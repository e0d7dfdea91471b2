/*
 * Drives a screen through its entry and exit transitions, keeps keyboard focus on a usable control
 * and closes the gaps that hidden elements leave. Show and HideScreen start a transition, the
 * timeline reports frames to OnNamedFrame, and the handlers called there settle the state. That
 * state lives in m_bInTransition, m_bTransitionOut and m_bShown, which also decide whether a new
 * request starts, reverses or ignores a transition. Hiding or disabling a control goes through
 * helpers that hand its focus on. The last part saves and loads the frame numbers that steer the
 * transitions.
 */
#include "ui/Screens/UIScreen.h"

#include <unordered_set>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<UIScreen> UIScreen::s_RTTI("UIScreen", UIScreen::kClassId, &NoRTTIFields,
                                           IUIScreen::GetNativeClass());
const CRTTIVoidMethod g_UIScreenRunTransOutMethod(&UIScreen::s_RTTI, "RunTransOut",
                                                  &ScriptMethod<UIScreen, &UIScreen::RunTransOut>);
// Named by other screens too: the declaration gives it external linkage in
// whatever order a unity build joins the files.
extern const CRTTIVoidMethod g_UIScreenForceTransOutEndMethod;
// Bound to OnTransOutEnd, so calling it settles the flags, input and speed but does not hide the
// screen as HideScreen(true) does.
const CRTTIVoidMethod g_UIScreenForceTransOutEndMethod(&UIScreen::s_RTTI, "ForceTransOutEnd",
                                                       &ScriptMethod<UIScreen, &UIScreen::OnTransOutEnd>);
const CRTTIVoidMethod g_UIScreenTryToUpdateFocusOnShowMethod(
    &UIScreen::s_RTTI, "TryToUpdateFocusOnShow", &ScriptMethod<UIScreen, &UIScreen::TryToUpdateFocusOnShow>);

namespace {

using engine::ui::kNFEndTransIn;
using engine::ui::kNFEndTransOut;

// The screen base knows the edit box by its registered name only.
bool IsEditBox(const IUIElement* element) {
  // Looked up once, on the first call, and then kept, so the class has to be registered before
  // that.
  static CRTTI* const record = engine::rtti::FindClassByName("UIEditBox");
  return element && record && element->GetRTTI()->FromClass(record);
}

bool IsUsable(const IUIElementControl* control) {
  return control->IsEnabled() && control->IsActuallyVisible() && control->CanFocus();
}

}  // namespace

// ---- showing, hiding and the transitions ----------------------------------------------

void UIScreen::Show(void* data) {
  RunTransIn();
  IUIScreen::Show(data);
  // Focus waits for the end of the frame, and TryToUpdateFocusOnShow then tests visibility again,
  // so a screen hidden in the meantime takes no focus.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_UIScreenTryToUpdateFocusOnShowMethod));
}

// Without an exit animation RunTransOut calls this again with true, so an override can run twice
// for one request. The immediate branch never calls RunTransOut, which ends the recursion.
void UIScreen::HideScreen(bool immediate) {
  if (!immediate) {
    RunTransOut();
    return;
  }
  OnTransOutEnd();
  IUIScreen::Hide();
}

void UIScreen::ShowScreenById(int id) {
  if (ILevel* level = GetLevel()) level->ShowUIScreen(id, nullptr);
}

void UIScreen::HideScreenById(int id) {
  if (ILevel* level = GetLevel()) level->HideUIScreen(id);
}

void UIScreen::OnTransInStart() {
  m_bInTransition = true;
  m_bTransitionOut = false;
  m_bShown = false;
  // Input during the transition needs both flags: a screen that takes no input when shown takes
  // none on its way in either.
  SetInputProcessing(m_bInputWhenShown && m_bInputDuringTransIn);
}

void UIScreen::OnTransInEnd() {
  m_bInTransition = false;
  m_bShown = true;
  SetInputProcessing(m_bInputWhenShown);
  SetAnimationSpeed(1.0);
}

void UIScreen::OnTransOutStart() {
  m_bInTransition = true;
  m_bTransitionOut = true;
  m_bShown = false;
  SetInputProcessing(m_bInputWhenShown && m_bInputDuringTransOut);
}

void UIScreen::OnTransOutEnd() {
  // m_bTransitionOut keeps its old value here and in OnTransInEnd; it means something only while
  // m_bInTransition is set.
  m_bInTransition = false;
  m_bShown = false;
  SetInputProcessing(false);
  SetAnimationSpeed(1.0);
}

// The request works once: the id is reset to -1 afterwards, so a second call does nothing. Any
// negative id means no screen is waiting.
void UIScreen::ShowScreenToShowOnHide() {
  if (m_iScreenToShowOnHide < 0) return;
  ShowScreenById(m_iScreenToShowOnHide);
  m_iScreenToShowOnHide = -1;
}

// A negative result from the jump means the frame was not found. The numeric id is tried first,
// then the id registered under the given name.
bool UIScreen::JumpToStartFrame(int frame, const char* name) {
  if (JumpToNamedFrame(frame, 0.0) >= 0.0) return true;
  const int byName = GetNFIdByName(name);
  return byName >= 0 && JumpToNamedFrame(byName, 0.0) >= 0.0;
}

// Enters the opposite transition at the mirrored point, so the picture turns round without a jump.
// If the entry has run 25 percent, the exit starts at 75 percent of its length and has 25 percent
// left to play. Returns true when nothing had been played, in which case the caller must finish
// the transition itself.
bool UIScreen::ReverseTransition(int targetStart, int targetEnd, int runningStart, int runningEnd) {
  const double length = GetTimeBetweenNamedFrames(targetStart, targetEnd);
  double progress = GetAnimationProgress(runningStart, runningEnd);
  if (progress < 0.0) progress = 0.0;
  m_bInTransition = true;
  // Frames still awaited belong to the transition being abandoned and must not fire during the new
  // one.
  RemoveAwaitingNamedFrames(nullptr, this, -1);
  JumpToTime(GetNamedFrameTime(targetStart) + (1.0 - progress) * length);
  // A transition turned round before it moved lands on the other's end
  // frame, which no timeline step crosses any more: it rests there.
  if (progress > 0.0) return false;
  StopAnimation();
  return true;
}

void UIScreen::RunTransIn() {
  SetAnimationSpeed(1.0);
  if (IsInTransition()) {
    // An entry already under way carries on; only an exit is turned round.
    if (!m_bTransitionOut) return;
    const bool over = ReverseTransition(m_iStartInNF, m_iEndInNF, m_iStartOutNF, m_iEndOutNF);
    // The start handler must come before the end frame is reported. In the other order it would
    // set m_bInTransition again after the end, with the animation stopped and no frame left to
    // clear it.
    OnTransInStart();
    if (over) OnNamedFrame(m_iEndInNF >= 0 ? m_iEndInNF : kNFEndTransIn, this);
    return;
  }
  if (m_bShown) return;
  RemoveAwaitingNamedFrames(nullptr, this, -1);
  if (JumpToStartFrame(m_iStartInNF, "TransIn")) {
    OnTransInStart();
    return;
  }
  // No entry animation: the screen is there at once.
  SetVisible(true);
  OnTransInEnd();
}

void UIScreen::RunTransOut() {
  SetAnimationSpeed(1.0);
  if (IsInTransition()) {
    if (m_bTransitionOut) return;
    const bool over = ReverseTransition(m_iStartOutNF, m_iEndOutNF, m_iStartInNF, m_iEndInNF);
    OnTransOutStart();
    if (over) OnNamedFrame(m_iEndOutNF >= 0 ? m_iEndOutNF : kNFEndTransOut, this);
    return;
  }
  // Neither shown nor moving, so there is nothing to animate. The screen waiting in
  // m_iScreenToShowOnHide is not opened on this path and stays set.
  if (!m_bShown) {
    IUIScreen::Hide();
    return;
  }
  RemoveAwaitingNamedFrames(nullptr, this, -1);
  if (JumpToStartFrame(m_iStartOutNF, "TransOut")) {
    OnTransOutStart();
    return;
  }
  HideScreen(true);
  ShowScreenToShowOnHide();
  OnTransOutEnd();
}

// One frame may match several tests, and their order matters: the transition ends, this screen
// hides, and then the next one opens. With the default numbers kNFEndTransOut does all three. A
// layout with its own m_iEndOutNF ends the transition there but hides only at m_iHideNF or
// kNFEndTransOut.
void UIScreen::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  (void)timeline;
  if (frame == m_iEndInNF || frame == kNFEndTransIn) OnTransInEnd();
  if (frame == m_iEndOutNF || frame == kNFEndTransOut) OnTransOutEnd();
  if (frame == m_iHideNF || frame == kNFEndTransOut) HideScreen(true);
  if (frame == m_iShowScreenNF) ShowScreenToShowOnHide();
}

void UIScreen::OnInit() {
  IUIScreen::OnInit();
  InitScreenElements();
}

void UIScreen::OnHide() { m_bShown = false; }

bool UIScreen::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) return false;
  if (message->type == kMsgPressed) {
    OnElementPressed(message, GetElementByObjectId(message->senderId));
    return true;
  }
  // The values 1 to 3 count only when the sender really is an edit box; other messages return
  // false and stay unhandled. RestoreFocus(0) then moves on along the chain from the focused
  // control.
  if (message->type == kMsgEditBoxClosed && message->value >= 1 && message->value <= 3 &&
      IsEditBox(GetElementByObjectId(message->senderId))) {
    RestoreFocus(0);
    return true;
  }
  return false;
}

std::string UIScreen::GetDebugStateText() const {
  if (m_bInTransition) return m_bTransitionOut ? "TransOut" : "TransIn";
  return m_bShown ? "Shown" : "Hidden";
}

// ---- focus ----------------------------------------------------------------------------------

bool UIScreen::UpdateFocus(int reason, IUIElementControl* control) {
  if (reason == kFocusOnShow) {
    if (!control) control = GetDefaultFocusElement();
  } else if (reason >= 1 && reason <= 3) {
    if (!control) control = GetFocusElement();
  } else {
    return false;
  }
  if (!control) return false;
  return FocusControl(control, true);
}

void UIScreen::TryToUpdateFocusOnShow() {
  if (IsVisible() && m_bUpdateFocusOnShow && !m_bFocusOnShowBlocked) UpdateFocus(kFocusOnShow, nullptr);
}

bool UIScreen::FocusControl(IUIElementControl* control, bool fallback) {
  SetFocus(true, 0);
  IUIElementControl* found = FindFocusableControl(control, 1, fallback);
  if (found) found->ForceFocus();
  return found != nullptr;
}

// Mode 0 starts after the focused control, mode 1 at the default one. Any other mode leaves start
// null, so the search fails and the result is false.
bool UIScreen::RestoreFocus(int mode) {
  SetFocus(true, 0);
  IUIElementControl* start = mode == 0 ? GetFocusElement() : mode == 1 ? GetDefaultFocusElement() : nullptr;
  IUIElementControl* found = FindFocusableControl(start, mode, true);
  if (found) found->ForceFocus();
  return found != nullptr;
}

// Mode 1 accepts the given control itself, while mode 0 looks only at those after it in the chain.
// If A is disabled, B hidden and C usable, starting at A gives C. A null control ends the search
// at once, without trying the fallback.
IUIElementControl* UIScreen::FindFocusableControl(IUIElementControl* control, int mode, bool fallback) const {
  if (!control) return nullptr;
  if (mode == 1 && IsUsable(control)) return control;
  if (mode != 0 && mode != 1) return nullptr;
  // A chain that runs in a circle ends where it began.
  std::unordered_set<const IUIElementControl*> seen{control};
  for (IUIElementControl* next = control->GetNavigationConnection(engine::ui::kNavFocusChain);
       next && seen.insert(next).second; next = next->GetNavigationConnection(engine::ui::kNavFocusChain)) {
    if (IsUsable(next)) return next;
  }
  if (!fallback) return nullptr;
  // Passing false for fallback limits this to one further search, even when the default control
  // and its chain are unusable too.
  return FindFocusableControl(GetDefaultFocusElement(), 1, false);
}

// ---- controls by pointer and by name ---------------------------------------------------

void UIScreen::SetControlVisible(IUIElementControl* control, bool visible) {
  if (!control || control->IsVisible() == visible) return;
  // Read before the change, because afterwards the control no longer counts as visible. When a
  // control is being shown this is false, so only hiding moves the focus.
  const bool wasFocused = control->IsVisible() && control->IsFocus();
  control->SetVisible(visible);
  UpdateElementPositions();
  if (wasFocused) MoveFocusOffUnusable(control);
}

void UIScreen::SetControlEnabled(IUIElementControl* control, bool enabled) {
  if (!control || control->IsEnabled() == enabled) return;
  const bool wasFocused = control->IsEnabled() && control->IsFocus();
  control->SetEnable(enabled);
  if (wasFocused) MoveFocusOffUnusable(control);
}

// The chain and the default may both be out of use (the default is often the
// very button that went): the nearest usable neighbour below, else above,
// takes the focus, since the keys navigate from a usable control only.
void UIScreen::MoveFocusOffUnusable(IUIElementControl* control) {
  UpdateFocus(kFocusMoveOn, control);
  // If the focus has left the control, the chain or the default took it and no neighbour is
  // needed.
  if (GetFocusElement() != control) return;
  if (!control->FollowNavigation(engine::ui::kNavDown, true, false)) control->FollowNavigation(engine::ui::kNavUp, true, false);
}

void UIScreen::SetButtonVisible(const char* name, bool visible) {
  // A name that is missing or belongs to something other than a button gives null from the cast,
  // and the call does nothing.
  if (auto* button = dynamic_cast<UIButton*>(FindElement(name, true))) SetControlVisible(button, visible);
}

void UIScreen::SetButtonEnabled(const char* name, bool enabled) {
  if (auto* button = dynamic_cast<UIButton*>(FindElement(name, true))) SetControlEnabled(button, enabled);
}

void UIScreen::SetControlStateFlag(IUIElementControl* control, bool on) {
  if (control) control->SetControlFlag(IUIElementControl::kControlFlagState, on);
}

void UIScreen::SetButtonStateFlag(const char* name, bool on) {
  // Unlike the two functions for visibility and enabling, this accepts any control, and a null
  // result is caught in SetControlStateFlag.
  SetControlStateFlag(dynamic_cast<IUIElementControl*>(FindElement(name, true)), on);
}

// ---- closing up hidden elements --------------------------------------------------------

void UIScreen::RegisterElementPositions(IUIElement* element, const vec3& first, const vec3& second) {
  // Stores the id, not the pointer, so an element that no longer exists is skipped later. Entries
  // must be registered from top to bottom, since gaps are closed in that order.
  if (element) m_aElementPositions.push_back(SElementPosition{element->GetID(), first, second});
}

// Places each visible element from its registered position, so repeated calls do not drift.
// Heights must fall down the list: with 300, 260 and 220 and the second element hidden, the offset
// is 260 - 220 = 40 and the third moves from 220 to 260. Later gaps add to the offset.
void UIScreen::UpdateElementPositions() {
  float offset = 0.0f;
  float gapY = 0.0f;
  bool gap = false;
  for (const SElementPosition& entry : m_aElementPositions) {
    IUIElement* element = GetElementByObjectId(entry.elementId);
    if (!element) continue;
    if (!element->IsVisible()) {
      // Several hidden elements in a row form one gap, measured from the first of them.
      if (!gap) gapY = entry.first.y;
      gap = true;
      continue;
    }
    if (gap) {
      offset += gapY - entry.first.y;
      gap = false;
    }
    // A negative offset, which a list with rising y values would give, is ignored and the element
    // stays at its registered place.
    element->SetRelativePos(entry.second.x, offset > 0.0f ? entry.second.y + offset : entry.second.y);
  }
}

// ---- layout fields -----------------------------------------------------------------------

namespace {

struct SScreenField {
  uint32_t bit;
  int UIScreen::*member;
  const char* name;
  int fallback;  // what a newly made screen holds
};

// Saving and loading both walk this table, so its order is the order of the values in the stream.
// Reordering the rows would make existing data load into the wrong fields.
constexpr SScreenField kScreenFields[] = {
    {UIScreen::kMaskScreenToShowOnHide, &UIScreen::m_iScreenToShowOnHide, "m_iScreenToShowOnHide", -1},
    {UIScreen::kMaskStartInNF, &UIScreen::m_iStartInNF, "m_iStartInNF", engine::ui::kNFTransIn},
    {UIScreen::kMaskEndInNF, &UIScreen::m_iEndInNF, "m_iEndInNF", engine::ui::kNFEndTransIn},
    {UIScreen::kMaskStartOutNF, &UIScreen::m_iStartOutNF, "m_iStartOutNF", engine::ui::kNFTransOut},
    {UIScreen::kMaskEndOutNF, &UIScreen::m_iEndOutNF, "m_iEndOutNF", engine::ui::kNFEndTransOut},
    {UIScreen::kMaskHideNF, &UIScreen::m_iHideNF, "m_iHideNF", engine::ui::kNFEndTransOut},
    {UIScreen::kMaskShowScreenNF, &UIScreen::m_iShowScreenNF, "m_iShowScreenNF", engine::ui::kNFEndTransOut},
};

}  // namespace

void UIScreen::SaveObjectFields(IUIBinaryStream& stream) const {
  uint32_t mask = 0;
  for (const SScreenField& field : kScreenFields) {
    // Only values that differ from the fallback are written. If m_iHideNF alone was changed, the
    // stream holds the mask and one number.
    if (this->*field.member != field.fallback) mask |= field.bit;
  }
  // The two flags travel as bits of the mask and have no value of their own in the stream.
  if (m_bLayoutFlagA) mask |= kMaskLayoutFlagA;
  if (m_bLayoutFlagB) mask |= kMaskLayoutFlagB;
  stream.SaveInt("m_uScreenFieldsMask", static_cast<int32_t>(mask));
  for (const SScreenField& field : kScreenFields) {
    if (mask & field.bit) stream.SaveInt(field.name, this->*field.member);
  }
}

void UIScreen::LoadObjectFields(IUIBinaryStream& stream) {
  const auto mask = static_cast<uint32_t>(stream.LoadInt(0));
  for (const SScreenField& field : kScreenFields) {
    // A field without its bit keeps its current value and is not reset to the fallback, so the
    // saved state comes back exactly only on a newly made screen.
    if (mask & field.bit) this->*field.member = stream.LoadInt(this->*field.member);
  }
  m_bLayoutFlagA = (mask & kMaskLayoutFlagA) != 0;
  m_bLayoutFlagB = (mask & kMaskLayoutFlagB) != 0;
}
