#include "ui/Widgets/Controls/UIElementStateControl.h"

#include <cstring>

#include "ui/Widgets/UIData.h"

CRTTIGameScript<UIElementStateControl> UIElementStateControl::s_RTTI("UIElementStateControl",
                                                                     UIElementStateControl::kClassId, &NoRTTIFields,
                                                                     IUIElementControl::GetNativeClass());

namespace {

using namespace EUIElementState;

// The engine's per-frame call for widgets.
constexpr uint32_t kWidgetFrameHandler = 0x2000000;

constexpr const char* kStateNames[] = {
    "EUIElementState::InitNormal",        "EUIElementState::Normal",           "EUIElementState::KillNormal",
    "EUIElementState::InitFocus",         "EUIElementState::Focus",            "EUIElementState::KillFocus",
    "EUIElementState::InitNormalDisable", "EUIElementState::NormalDisable",    "EUIElementState::KillNormalDisable",
    "EUIElementState::InitFocusDisable",  "EUIElementState::FocusDisable",     "EUIElementState::KillFocusDisable",
    "EUIElementState::TransIn",           "EUIElementState::TransOut"};

// Where a look goes when the layout does not animate it; None stays.
int WithoutFrame(int state) {
  switch (state) {
    case InitNormal: return Normal;
    case KillNormal: return InitNormalDisable;
    case InitFocus: return Focus;
    case KillFocus: return Normal;
    case InitNormalDisable: return NormalDisable;
    // A disabled control without a disabled look shows Normal.
    case NormalDisable: return Normal;
    case KillNormalDisable: return InitNormal;
    case InitFocusDisable: return FocusDisable;
    case KillFocusDisable: return NormalDisable;
    case TransIn: return InitNormal;
    default: return None;
  }
}

// The state an animation's end frame leads to; None when the frame ends nothing.
int AfterEndFrame(int state, int frame) {
  if (state < InitNormal || state > KillFocusDisable) return None;
  if (frame != EndFrame(state) && frame != EndFrame(state) + kSelectedFrameOffset) return None;
  switch (state) {
    case InitNormal: return Normal;
    case KillNormal: return InitNormalDisable;
    case InitFocus: return Focus;
    case KillFocus: return Normal;
    case InitNormalDisable: return NormalDisable;
    case KillNormalDisable: return InitNormal;
    case InitFocusDisable: return FocusDisable;
    case KillFocusDisable: return NormalDisable;
    default: return None;
  }
}

int OnGainedFocus(int state) {
  switch (state) {
    case InitNormal: case Normal: case KillFocus: case KillNormalDisable: case TransIn: case TransOut:
      return InitFocus;
    case KillNormal: case InitNormalDisable: case NormalDisable: case KillFocusDisable:
      return InitFocusDisable;
    default: return state;
  }
}

int OnLostFocus(int state) {
  switch (state) {
    case InitFocus: case Focus: return KillFocus;
    case InitFocusDisable: case FocusDisable: return KillFocusDisable;
    default: return state;
  }
}

int OnEnabled(int state) {
  switch (state) {
    case InitNormalDisable: return InitNormal;
    case NormalDisable: return KillNormalDisable;
    case InitFocusDisable: return InitFocus;
    case FocusDisable: return Focus;
    case KillFocusDisable: return KillFocus;
    default: return state;
  }
}

// A focused control goes straight to its disabled rest, without an animation between.
int OnDisabled(int state) {
  switch (state) {
    case InitNormal: return InitNormalDisable;
    case Normal: return KillNormal;
    case InitFocus: return InitFocusDisable;
    case Focus: return FocusDisable;
    case KillFocus: return KillFocusDisable;
    default: return state;
  }
}

bool IsStateFlagTrue(const char* value) { return value && std::strcmp(value, "true") == 0; }

}  // namespace

UIElementStateControl::~UIElementStateControl() {
  if (!m_bDataLent) ReleaseUIData(m_pData);
}

const char* UIElementStateControl::GetStateName(int state) const {
  if (state < InitNormal || state > TransOut) return "Unknown";
  return kStateNames[state - InitNormal];
}

void UIElementStateControl::PlayCurrentState() { PlayPlain(m_eCurrentState); }
void UIElementStateControl::PlayCurrentStateSelected() { PlaySelected(m_eCurrentState); }

void UIElementStateControl::SetState(int state) {
  m_eNextState = static_cast<uint8_t>(state);
  OnPostUpdate();
}

void UIElementStateControl::OnPostUpdate() {
  // A play may request the next state itself; the nested update finishes
  // that chain and this loop then finds both equal.
  while (m_eCurrentState != m_eNextState) {
    m_eCurrentState = m_eNextState;
    if (IsSelected()) {
      PlayCurrentStateSelected();
    } else {
      PlayCurrentState();
    }
  }
}

void UIElementStateControl::PlayLook(int state) {
  if (PlayNamedFrame(StartFrame(state))) return;
  if (const int next = WithoutFrame(state); next != None) SetState(next);
}

void UIElementStateControl::PlayLookSelected(int state) {
  if (PlayNamedFrame(StartFrame(state) + kSelectedFrameOffset)) return;
  PlayPlain(state);
}

void UIElementStateControl::PlayTransIn() {
  if (!PlayNamedFrame(engine::ui::kNFTransIn)) SetState(InitNormal);
}

void UIElementStateControl::PlayTransOut() { PlayNamedFrame(engine::ui::kNFTransOut); }

void UIElementStateControl::PlayPlain(int state) {
  switch (state) {
    case InitNormal: return PlayInitNormal();
    case Normal: return PlayNormal();
    case KillNormal: return PlayKillNormal();
    case InitFocus: return PlayInitFocus();
    case Focus: return PlayFocus();
    case KillFocus: return PlayKillFocus();
    case InitNormalDisable: return PlayInitNormalDisable();
    case NormalDisable: return PlayNormalDisable();
    case KillNormalDisable: return PlayKillNormalDisable();
    case InitFocusDisable: return PlayInitFocusDisable();
    case FocusDisable: return PlayFocusDisable();
    case KillFocusDisable: return PlayKillFocusDisable();
    case TransIn: return PlayTransIn();
    case TransOut: return PlayTransOut();
    default: return;
  }
}

void UIElementStateControl::PlaySelected(int state) {
  switch (state) {
    case InitNormal: return PlayInitNormalSelected();
    case Normal: return PlayNormalSelected();
    case KillNormal: return PlayKillNormalSelected();
    case InitFocus: return PlayInitFocusSelected();
    case Focus: return PlayFocusSelected();
    case KillFocus: return PlayKillFocusSelected();
    case InitNormalDisable: return PlayInitNormalDisableSelected();
    case NormalDisable: return PlayNormalDisableSelected();
    case KillNormalDisable: return PlayKillNormalDisableSelected();
    case InitFocusDisable: return PlayInitFocusDisableSelected();
    case FocusDisable: return PlayFocusDisableSelected();
    case KillFocusDisable: return PlayKillFocusDisableSelected();
    case TransIn: return PlayTransInSelected();
    case TransOut: return PlayTransOutSelected();
    default: return;
  }
}

void UIElementStateControl::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  (void)timeline;
  const int state = m_eCurrentState;
  if (const int next = AfterEndFrame(state, frame); next != None) {
    SetState(next);
    return;
  }
  if (state != KillFocusDisable && state != TransIn && state != TransOut) return;
  // All three checks look at the same frame, in this order.
  if ((state == KillFocusDisable || state == TransIn) && frame == GetNFIdByName("TransInEnd")) {
    SetState(IsFocus() ? InitFocus : InitNormal);
  }
  if (frame == engine::ui::kNFEndTransOut) SetState(InitNormal);
}

void UIElementStateControl::OnInit() {
  // A layout's focus() holds the focus from the start: it starts focused.
  if (IsDisabled()) {
    m_eNextState = IsFocus() ? InitFocusDisable : InitNormalDisable;
  } else {
    m_eNextState = IsFocus() ? InitFocus : InitNormal;
  }
  OnPostUpdate();
  IUIElementControl::OnInit();
}

void UIElementStateControl::OnActivateOnModule() { RegisterFrameHandler(kWidgetFrameHandler); }

void UIElementStateControl::OnMouseEnter() {
  if (m_bMouseSetsFocus && IsEnabled()) SetFocus(true, engine::ui::kFocusMouse);
}

void UIElementStateControl::OnMouseMove(float x, float y) {
  (void)x, (void)y;
  if (!IsFocus() && m_bMouseSetsFocus) SetFocus(true, engine::ui::kFocusDirect);
}

void UIElementStateControl::OnFocusSet(int reason) {
  IUIElementControl::OnFocusSet(reason);
  if (const int next = OnGainedFocus(m_eCurrentState); next != m_eCurrentState) SetState(next);
  if (m_bFocusSetSelection) Select();
}

void UIElementStateControl::OnFocusClear(int reason) {
  IUIElementControl::OnFocusClear(reason);
  if (const int next = OnLostFocus(m_eCurrentState); next != m_eCurrentState) SetState(next);
}

void UIElementStateControl::OnEnable() {
  if (const int next = OnEnabled(m_eCurrentState); next != m_eCurrentState) SetState(next);
  IUIElementControl::OnEnable();
}

void UIElementStateControl::OnDisable() {
  if (const int next = OnDisabled(m_eCurrentState); next != m_eCurrentState) SetState(next);
  IUIElementControl::OnDisable();
}

void UIElementStateControl::OnSelect() {
  PlayCurrentStateSelected();
  IUIElementControl::OnSelect();
}

void UIElementStateControl::OnDeselect() {
  PlayCurrentState();
  IUIElementControl::OnDeselect();
}

void UIElementStateControl::SetData(IUIData* data) {
  if (data == m_pData) return;
  if (!m_bDataLent) ReleaseUIData(m_pData);
  m_pData = data;
  m_bDataLent = false;
}

void UIElementStateControl::LendData(IUIData* data) {
  if (!m_bDataLent && data != m_pData) ReleaseUIData(m_pData);
  m_pData = data;
  m_bDataLent = true;
}

bool UIElementStateControl::SetStateControlProperty(const char* name, const char* value) {
  if (!name) return false;
  if (std::strcmp(name, "FocusSetSelection") == 0) {
    m_bFocusSetSelection = IsStateFlagTrue(value);
    return true;
  }
  if (std::strcmp(name, "MouseSetsFocus") == 0) {
    m_bMouseSetsFocus = IsStateFlagTrue(value);
    return true;
  }
  return false;
}

bool UIElementStateControl::SetObjectProperty(const char* name, const char* value) {
  return SetStateControlProperty(name, value);
}

void UIElementStateControl::SetObjectProperties(const SProperties& properties) {
  for (const auto& [name, value] : properties) SetStateControlProperty(name.c_str(), value.c_str());
}

void UIElementStateControl::SetText(const char* text, int presenter) {
  if (IUIText* shown = FindTextPresenter(presenter)) shown->SetText(text);
  const int alternate = GetAlternateTextIndex(presenter);
  if (alternate < 0) return;
  if (IUIText* other = FindTextPresenter(alternate)) other->SetText(text);
  AdjustTextPresenters(presenter, alternate);
}

void UIElementStateControl::SetTextExplicit(const wchar_t* text, int presenter) {
  if (IUIText* shown = FindTextPresenter(presenter)) shown->SetTextExplicit(text);
  const int alternate = GetAlternateTextIndex(presenter);
  if (alternate < 0) return;
  if (IUIText* other = FindTextPresenter(alternate)) other->SetTextExplicit(text);
  AdjustTextPresenters(presenter, alternate);
}

void UIElementStateControl::AdjustTextPresenters(int index, int alternate) {
  IUIText* first = FindTextPresenter(index, false);
  IUIText* second = FindTextPresenter(alternate, false);
  if (!first || !second) return;
  float width = 0.0f;
  float height = 0.0f;
  first->GetTextExtent(width, height);
  // A text too wide for its presenter gives way to the alternate.
  if (first->GetSizeX() <= width) {
    first->ClearText();
  } else {
    second->ClearText();
  }
}

void UIElementStateControl::SaveObjectFields(IUIBinaryStream& stream) const {
  stream.SaveBool("m_bMouseSetsFocus", m_bMouseSetsFocus);
  stream.SaveBool("m_bFocusSetSelection", m_bFocusSetSelection);
  stream.SaveByte("(uchar)m_eCurrentState", m_eCurrentState);
  stream.SaveByte("(uchar)m_eNextState", m_eNextState);
}

void UIElementStateControl::LoadObjectFields(IUIBinaryStream& stream) {
  m_bMouseSetsFocus = stream.LoadBool(m_bMouseSetsFocus);
  m_bFocusSetSelection = stream.LoadBool(m_bFocusSetSelection);
  m_eCurrentState = stream.LoadByte(m_eCurrentState);
  m_eNextState = stream.LoadByte(m_eNextState);
}
