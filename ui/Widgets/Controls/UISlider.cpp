/*
 * Turns drags, clicks on the track, step buttons and keys into one number, the thumb's fraction
 * from 0 to 1 of the room its track leaves it. The slider stores no position of its own; it reads
 * and sets the thumb's. A drag runs from StartDrag through DragTo to StopDrag and derives the
 * fraction from pixels, while Step and SetPosition go from the fraction to pixels. OnInit has to
 * find the children first, since without a thumb the position calls return and do nothing.
 */
#include "ui/Widgets/Controls/UISlider.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CRTTIGameScript<UISlidingButton> UISlidingButton::s_RTTI("UISlidingButton", UISlidingButton::kClassId, &NoRTTIFields,
                                                         &UIButton::s_RTTI);
CRTTIGameScript<UISlider> UISlider::s_RTTI("UISlider", UISlider::kClassId, &NoRTTIFields,
                                           &UIElementStateControl::s_RTTI);

namespace {

constexpr int kSliderHome = 0xC7, kSliderPageUp = 0xC9, kSliderEnd = 0xCF, kSliderPageDown = 0xD1;
// A vertical thumb never gets shorter than this share of its track.
constexpr float kMinVerticalLength = 0.18f;
constexpr int kMessageScrollSliderMoved = 4102;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// A track narrower than its thumb leaves it no room, never a negative one.
float FreeRange(float track, float thumb) { return std::max(0.0f, track - thumb); }

// atof must not be given a null pointer, hence the check; text that holds no number reads as 0.
float SliderAmount(const char* value) { return static_cast<float>(std::atof(value ? value : "")); }

}  // namespace

// ---- the thumb ----

UISlider* UISlidingButton::Slider() const { return dynamic_cast<UISlider*>(GetControlOwner()); }

// Derives the fractions from where the thumb stands now: a thumb 40 wide at x 80 in a track of 200
// has a range of 160 and a fraction of 0.5. A thumb that fills its track gets 0, which avoids a
// division by zero.
void UISlidingButton::UpdateLogicPos() {
  const IUIElement* track = GetParent();
  if (!track) return;
  const float rangeX = track->GetWidth() - GetWidth();
  const float rangeY = track->GetHeight() - GetHeight();
  m_fLogicXPos = rangeX > 0.0f ? GetX() / rangeX : 0.0f;
  m_fLogicYPos = rangeY > 0.0f ? GetY() / rangeY : 0.0f;
}

void UISlidingButton::SetSize(const vec3& size) {
  const IUIElement* track = GetParent();
  if (!track) return IUIElement::SetSize(size);
  float pos[2] = {GetX(), GetY()};
  float wanted[2] = {size.x, size.y};
  const float room[2] = {track->GetWidth(), track->GetHeight()};
  const uint8_t axes[2] = {kAxisX, kAxisY};
  for (int axis = 0; axis < 2; ++axis) {
    // An axis the thumb may not move along keeps the wanted size uncut.
    if (!(m_nAxisMoveAllowed & axes[axis])) continue;
    float over = pos[axis] + wanted[axis] - room[axis];
    if (over <= 0.0f) continue;
    // An overhang is first taken up by moving back, and only the rest is cut off the size. In a
    // track of 100 with the thumb at 70, a wanted 50 moves it to 50 at full size; a wanted 120
    // moves it to 0 and is cut to 100.
    if (pos[axis] > 0.0f) {
      const float back = std::min(pos[axis], over);
      pos[axis] -= back;
      over -= back;
    }
    wanted[axis] = std::max(0.0f, wanted[axis] - over);
  }
  if (pos[0] != GetX() || pos[1] != GetY()) SetRelativePos(pos[0], pos[1]);
  IUIElement::SetSize(vec3(wanted[0], wanted[1], size.z));
  // A new size changes the free range, so the same position is another fraction: at 50 in a track
  // of 100, shrinking from 50 to 25 turns 1.0 into about 0.67. A caller that wants the old
  // fraction has to set it again.
  UpdateLogicPos();
}

void UISlidingButton::SetLogicX(float fraction) {
  const IUIElement* track = GetParent();
  if (!(m_nAxisMoveAllowed & kAxisX) || !track) return;
  // The fraction is stored as asked, not read back from the pixels, so it is kept even when the
  // thumb fills the track and stays at 0.
  m_fLogicXPos = Clamp01(fraction);
  SetRelativePos(m_fLogicXPos * FreeRange(track->GetWidth(), GetWidth()), GetY());
}

void UISlidingButton::SetLogicY(float fraction) {
  const IUIElement* track = GetParent();
  if (!(m_nAxisMoveAllowed & kAxisY) || !track) return;
  m_fLogicYPos = Clamp01(fraction);
  SetRelativePos(GetX(), m_fLogicYPos * FreeRange(track->GetHeight(), GetHeight()));
}

void UISlidingButton::SetLengthX(float fraction) {
  if (const IUIElement* track = GetParent()) SetWidth(track->GetWidth() * fraction);
}

void UISlidingButton::SetLengthY(float fraction) {
  // In a track 300 high a fraction of 0.05 gives a thumb of 54, not 15. SetLengthX has no such
  // floor.
  if (const IUIElement* track = GetParent()) SetHeight(track->GetHeight() * std::max(fraction, kMinVerticalLength));
}

void UISlidingButton::OnInit() {
  UIButton::OnInit();
  // For a thumb with a parent this replaces fractions loaded from a stream by ones measured from
  // its actual place.
  UpdateLogicPos();
  ProcessMouseBtnOutside(true);
}

void UISlidingButton::StartDrag(float x, float y) {
  // A second press during a drag must not move the reference point, or the next move would be
  // measured from the wrong place.
  if (m_bDragging) return;
  m_LastMouseX = x;
  m_LastMouseY = y;
  // Set before the slider is told, so a handler that asks IsDragging() already gets true.
  m_bDragging = true;
  SetCapture(true);
  PlayPressSound();
  if (UISlider* slider = Slider()) slider->OnThumbGrabbed();
}

void UISlidingButton::OnLBDown(float x, float y) { StartDrag(x, y); }

void UISlidingButton::OnMouseMove(float x, float y) {
  if (m_bDragging) return DragTo(x, y);
  UIButton::OnMouseMove(x, y);
}

bool UISlidingButton::OnInputMouseButton(int button, bool pressed, float x, float y) {
  if (button != 0 || pressed || !m_bDragging) return false;
  if (InExtents(x, y)) {
    ReleaseOver(x, y);
  } else {
    ReleaseOutside(x, y);
  }
  return false;
}

void UISlidingButton::ReleaseOver(float x, float y) {
  // The release point can differ from the last move, so the thumb catches up once more and reports
  // it. A release outside skips this and leaves the thumb where the last move put it.
  DragTo(x, y);
  StopDrag();
}

void UISlidingButton::ReleaseOutside(float x, float y) {
  (void)x, (void)y;
  StopDrag();
}

void UISlidingButton::StopDrag() {
  // Cleared before the capture is let go, so a mouse move that comes in meanwhile no longer drags
  // the thumb.
  m_bDragging = false;
  SetCapture(false);
}

void UISlidingButton::DragTo(float x, float y) {
  const IUIElement* track = GetParent();
  if (!track) return;
  float posX = GetX();
  float posY = GetY();
  if (m_nAxisMoveAllowed & kAxisX) {
    // The thumb moves by the mouse's change since the last call: from 40, a mouse going from 100
    // to 115 takes it to 55, held within the free range.
    posX = std::clamp(posX + x - m_LastMouseX, 0.0f, FreeRange(track->GetWidth(), GetWidth()));
  }
  if (m_nAxisMoveAllowed & kAxisY) {
    posY = std::clamp(posY + y - m_LastMouseY, 0.0f, FreeRange(track->GetHeight(), GetHeight()));
  }
  SetRelativePos(posX, posY);
  // Stored even when the clamp swallowed the movement, so a thumb pushed against an end starts
  // back as soon as the mouse turns round.
  m_LastMouseX = x;
  m_LastMouseY = y;
  UpdateLogicPos();
  // Comes last, so the owner reads the new fraction when the message reaches it.
  if (UISlider* slider = Slider()) slider->OnThumbMoved();
}

void UISlidingButton::SaveObjectFields(IUIBinaryStream& stream) const {
  UIButton::SaveObjectFields(stream);
  stream.SaveFloat("m_fLogicXPos", m_fLogicXPos);
  stream.SaveFloat("m_fLogicYPos", m_fLogicYPos);
  stream.SaveByte("m_nAxisMoveAllowed", m_nAxisMoveAllowed);
}

void UISlidingButton::LoadObjectFields(IUIBinaryStream& stream) {
  // The load calls carry no field names, so they must keep the order in which SaveObjectFields
  // writes, base class first.
  UIButton::LoadObjectFields(stream);
  m_fLogicXPos = stream.LoadFloat(m_fLogicXPos);
  m_fLogicYPos = stream.LoadFloat(m_fLogicYPos);
  m_nAxisMoveAllowed = stream.LoadByte(m_nAxisMoveAllowed);
}

// ---- the slider ----

UISlidingButton* UISlider::GetThumb() { return dynamic_cast<UISlidingButton*>(Child(m_ThumbId)); }

void UISlider::NotifySliderChanged() { SendMessageA(kMessageScrollSliderMoved, GetID(), 0); }

// Unlike Step, this sends no message itself, so an owner can place the thumb after its own
// scrolling without being told to scroll again.
void UISlider::SetPosition(float fraction) {
  UISlidingButton* thumb = GetThumb();
  if (!thumb) return;
  if (m_eOrientation != kVertical) thumb->SetLogicX(fraction);
  if (m_eOrientation != kHorizontal) thumb->SetLogicY(fraction);
}

void UISlider::Step(float delta) {
  UISlidingButton* thumb = GetThumb();
  if (!thumb) return;
  if (m_eOrientation == kVertical) {
    thumb->SetLogicY(thumb->GetLogicY() + delta);
  } else {
    thumb->SetLogicX(thumb->GetLogicX() + delta);
  }
  // Goes out even when the thumb already stood at the end and the clamp left it there.
  NotifySliderChanged();
}

void UISlider::SetButtonJumpAmount(float amount) { m_fButtonJumpAmount = Clamp01(amount); }
void UISlider::SetBarJumpAmount(float amount) { m_fBarJumpAmount = Clamp01(amount); }

bool UISlider::SetObjectProperty(const char* name, const char* value) {
  if (!name) return false;
  if (std::strcmp(name, "Vertical") == 0) {
    // Only the exact text "true" means vertical; other text and null give horizontal.
    m_eOrientation = value && std::strcmp(value, "true") == 0 ? kVertical : kHorizontal;
  } else if (std::strcmp(name, "ButtonJumpAmount") == 0) {
    m_fButtonJumpAmount = Clamp01(SliderAmount(value));
  } else if (std::strcmp(name, "BarJumpAmount") == 0) {
    m_fBarJumpAmount = Clamp01(SliderAmount(value));
  } else if (std::strcmp(name, "ButtonLength") == 0) {
    // Not clamped, because a negative length has a meaning: OnInit then leaves the thumb's size
    // alone.
    m_fButtonLengthToSet = SliderAmount(value);
  } else if (std::strcmp(name, "BarClickAutoDrag") == 0) {
    m_bAutoDrag = value && std::strcmp(value, "true") == 0;
  } else {
    return false;
  }
  return true;
}

void UISlider::SetObjectProperties(const SProperties& properties) {
  for (const auto& [name, value] : properties) {
    if (name == "Vertical") SetObjectProperty(name.c_str(), value.c_str());
  }
}

void UISlider::OnInit() {
  auto* left = dynamic_cast<UIButton*>(FindElement("LeftBtn"));
  auto* right = dynamic_cast<UIButton*>(FindElement("RightBtn"));
  auto* thumb = dynamic_cast<UISlidingButton*>(FindElement("SlidingBtn"));
  // A missing child leaves the id 0, which Child() answers with null.
  m_LeftBtnId = left ? left->GetID() : 0;
  m_RightBtnId = right ? right->GetID() : 0;
  m_ThumbId = thumb ? thumb->GetID() : 0;
  if (thumb) {
    const bool vertical = m_eOrientation == kVertical;
    // The axis has to be set before the length, since SetSize trims only along allowed axes and a
    // new thumb allows both.
    thumb->SetAxisMoveAllowed(vertical ? UISlidingButton::kAxisY : UISlidingButton::kAxisX);
    if (m_fButtonLengthToSet >= 0.0f) {
      if (vertical) {
        thumb->SetLengthY(m_fButtonLengthToSet);
      } else {
        thumb->SetLengthX(m_fButtonLengthToSet);
      }
    }
  }
  UIElementStateControl::OnInit();
}

void UISlider::EnableChildren(bool enable) {
  for (int id : {m_LeftBtnId, m_RightBtnId, m_ThumbId}) {
    if (auto* control = dynamic_cast<IUIElementControl*>(Child(id))) control->SetEnable(enable);
  }
}

void UISlider::OnEnable() {
  UIElementStateControl::OnEnable();
  EnableChildren(true);
}

void UISlider::OnDisable() {
  UIElementStateControl::OnDisable();
  EnableChildren(false);
}

bool UISlider::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  // Past either end on purpose: the thumb clamps.
  if (key == kSliderHome) Step(-2.0f);
  if (key == kSliderPageUp) Step(-m_fBarJumpAmount);
  if (key == kSliderEnd) Step(2.0f);
  if (key == kSliderPageDown) Step(m_fBarJumpAmount);
  return false;
}

bool UISlider::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) return false;
  if (message->type == 1 || message->type == 2) {
    // The id is checked for 0 first, so a message with sender 0 cannot match a button that was not
    // found.
    if (m_LeftBtnId && message->senderId == m_LeftBtnId) {
      Step(-m_fButtonJumpAmount);
      return true;
    }
    if (m_RightBtnId && message->senderId == m_RightBtnId) {
      Step(m_fButtonJumpAmount);
      return true;
    }
  }
  // These two types end here and do not reach the base handler.
  if (message->type == 11 || message->type == 12) return false;
  return IUIElementControl::ProcessMessage(message);
}

void UISlider::OnLBDown(float x, float y) {
  UISlidingButton* thumb = GetThumb();
  IUIElement* track = thumb ? thumb->GetParent() : nullptr;
  // Only a press on the bare track counts; one on the thumb is left to the thumb's own handler.
  if (!track || !track->InExtents(x, y) || thumb->InExtents(x, y)) return;
  if (m_bAutoDrag) {
    // The thumb does not jump to the pointer. It starts from where it stands and keeps its
    // distance to the mouse while it follows.
    thumb->StartDrag(x, y);
    return;
  }
  thumb->PlayPressSound();
  const bool vertical = m_eOrientation == kVertical;
  const float centre = vertical ? thumb->GetScreenY() + thumb->GetHeight() * 0.5f
                                : thumb->GetScreenX() + thumb->GetWidth() * 0.5f;
  // The thumb steps towards the press: with its centre at 120 and a press at 180, the fraction
  // grows by the bar amount, 0.25 by default.
  Step(centre < (vertical ? y : x) ? m_fBarJumpAmount : -m_fBarJumpAmount);
}

void UISlider::SaveObjectFields(IUIBinaryStream& stream) const {
  UIElementStateControl::SaveObjectFields(stream);
  stream.SaveFloat("m_fButtonJumpAmount", m_fButtonJumpAmount);
  stream.SaveFloat("m_fBarJumpAmount", m_fBarJumpAmount);
  stream.SaveFloat("m_fButtonLengthToSet", m_fButtonLengthToSet);
  stream.SaveBool("m_bAutoDrag", m_bAutoDrag);
  stream.SaveByte("(uchar)m_eOrientation", m_eOrientation);
}

void UISlider::LoadObjectFields(IUIBinaryStream& stream) {
  // Has to run before OnInit, which chooses the thumb's axis and length from these fields.
  UIElementStateControl::LoadObjectFields(stream);
  m_fButtonJumpAmount = stream.LoadFloat(m_fButtonJumpAmount);
  m_fBarJumpAmount = stream.LoadFloat(m_fBarJumpAmount);
  m_fButtonLengthToSet = stream.LoadFloat(m_fButtonLengthToSet);
  m_bAutoDrag = stream.LoadBool(m_bAutoDrag);
  m_eOrientation = stream.LoadByte(m_eOrientation);
}
