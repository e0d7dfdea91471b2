/*
 * Holds a colour as hue, saturation and value and lets mouse and pad change it. The input handlers
 * only record state: a press picks a drag mode and captures the mouse, and stick axes are stored.
 * UpdatePicker then applies both to the three numbers, and PlaceCursors shows the result.
 * SetColorRGB and GetColorRGB convert at the border, with the hue kept in radians from 0 to two
 * pi.
 */
#include "ui/Widgets/Race/KelvoColorPicker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_input.h"

CRTTIGameScript<KelvoColorPicker> KelvoColorPicker::s_RTTI("KelvoColorPicker", KelvoColorPicker::kClassId,
                                                           &NoRTTIFields, IUIElementControl::GetNativeClass());

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
// The ring between these parts of the square's width takes a press.
constexpr float kRingInner = 0.7f, kRingOuter = 1.0f;
// While dragging the ring, the cursor follows only between these.
constexpr float kDragInner = 0.3f, kDragOuter = 1.5f;
constexpr float kHueCursorRadius = 0.82f;
constexpr float kPickerStickDeadZone = 0.75f;
constexpr float kResponseDeadZone = 0.1f;
constexpr float kPadSpeed = 1.5f;

float PickerClamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Once round either way is enough: the angles come from atan2 differences.
float WrapOnce(float angle) {
  // For example, -0.5 becomes about 5.78, while 0 and a full turn stay as they are.
  if (angle < 0.0f) return angle + kTwoPi;
  if (angle > kTwoPi) return angle - kTwoPi;
  return angle;
}

// Position plus pivot is the middle only while the square's pivot is set there. The press test and
// the ring drag both measure from this point.
vec3 Centre(const IUIElement& square) {
  const vec3 p = square.GetPos();
  const vec3 pivot = square.GetPivot();
  return vec3(p.x + pivot.x, p.y + pivot.y, p.z + pivot.z);
}

// Shifts by half the element's size: one 20 wide, placed at x 100, gets its position at 90.
void PlaceCentred(IUIElement& element, float x, float y, float z) {
  element.SetRelativePos(vec3(x - element.GetWidth() * 0.5f, y - element.GetHeight() * 0.5f, z));
}

}  // namespace

void KelvoColorPicker::OnInit() {
  m_pSquare = dynamic_cast<IUIImage*>(FindElement("ID_SQUARE", true));
  m_pHueCursor = FindElement("ID_CURSOR1", true);
  m_pValueCursor = FindElement("ID_CURSOR2", true);
  IUIElementControl::OnInit();
}

void KelvoColorPicker::OnShow() {
  // This mode matches neither ring nor square, so UpdatePicker ignores the mouse until a press
  // sets a new one.
  m_nDragMode = kDragUnknown;
  IUIElementControl::OnShow();
}

void KelvoColorPicker::OnHide() {
  ReleaseMouse();
  IUIElementControl::OnHide();
}

void KelvoColorPicker::ReleaseMouse() {
  // Only its own capture is given back, so one held by another control survives.
  if (engine::ui::GetCaptureControl(engine::ui::kCaptureMouse) == this) {
    engine::ui::SetCaptureControl(nullptr, engine::ui::kCaptureMouse);
  }
}

bool KelvoColorPicker::OnInputJoyAxis(int pad, int axis, float value) {
  (void)pad;
  switch (axis) {
    case 0: m_fAxis0 = value; return true;
    case 1: m_fAxis1 = value; return true;
    // Squared with the sign kept, so small tilts act more finely: 0.5 gives 0.25 and -0.5 gives
    // -0.25. The response dead zone of 0.1 is compared with this result, so it ends at a tilt of
    // about 0.32. Axes 0 and 1 stay raw because they serve as a direction.
    case 3: m_fAxis3 = value * std::fabs(value); return true;
    case 4: m_fAxis4 = value * std::fabs(value); return true;
    default: return false;
  }
}

bool KelvoColorPicker::OnInputMouseButton(int button, bool pressed, float x, float y) {
  m_nDragMode = kDragNone;
  // A drag holds the mouse until the release, wherever the cursor goes.
  ReleaseMouse();
  if (button != 0 || !pressed || !m_pSquare) return false;
  const vec3 c = Centre(*m_pSquare);
  const vec3 p = m_pSquare->GetPos();
  const float w = m_pSquare->GetWidth();
  const float h = m_pSquare->GetHeight();
  const float d = std::hypot(x - c.x, y - c.y);
  // For a square 200 wide the ring takes distances from 140 to 200.
  if (d >= kRingInner * w && d <= kRingOuter * w) m_nDragMode = kDragRing;
  // A square of no size has no inside to press.
  if (w > 0.0f && h > 0.0f) {
    const float u = 1.0f - (x - p.x) / w;
    const float v = 1.0f - (y - p.y) / h;
    // Tested after the ring, so a point in both counts as the square. Corners are such a case:
    // with equal sides they lie about 0.707 widths from the middle, just past the ring's inner
    // edge.
    if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) m_nDragMode = kDragSquare;
  }
  if (m_nDragMode == kDragNone) return false;
  engine::ui::SetCaptureControl(this, engine::ui::kCaptureMouse);
  return true;
}

void KelvoColorPicker::UpdatePicker() {
  if (m_pSquare) {
    const vec3 c = Centre(*m_pSquare);
    const vec3 p = m_pSquare->GetPos();
    const float w = m_pSquare->GetWidth();
    const float h = m_pSquare->GetHeight();
    float mx = 0.0f, my = 0.0f;
    engine::Devices().GetCursorPos(mx, my);
    if (m_nDragMode == kDragRing) {
      float dx = mx - c.x, dy = my - c.y;
      const float d = std::hypot(dx, dy);
      if (d > kDragInner * w && d < kDragOuter * w) {
        if (d > 1e-6f) dx /= d, dy /= d;
        // Hue 0 points towards negative y and grows towards positive x. A cursor straight right of
        // the centre has angle 0, less minus half pi, which gives a hue of half pi.
        m_fHue = WrapOnce(std::atan2(dy, dx) - std::atan2(-1.0f, 0.0f));
      }
    } else if (m_nDragMode == kDragSquare && w > 0.0f && h > 0.0f) {
      m_fSaturation = PickerClamp01(1.0f - (mx - p.x) / w);
      m_fValue = PickerClamp01(1.0f - (my - p.y) / h);
    }
  }
  // Scaled by the frame time, so pad speed does not depend on the frame rate.
  const float step = GetTimeDelta() * kPadSpeed;
  const float sx = m_fAxis0, sy = -m_fAxis1;
  const float length = std::hypot(sx, sy);
  if (length > kPickerStickDeadZone) {
    // The hue less half pi is the cursor's angle on the ring, and the difference is brought to
    // within half a turn either way. With the stick to the right and the hue at pi, the difference
    // is minus half pi, becomes one and a half pi, then minus half pi again, so the hue falls.
    float turn = std::atan2(sy / length, sx / length) - (m_fHue - kPi * 0.5f);
    if (turn < 0.0f) turn += kTwoPi;
    if (turn > kPi) turn -= kTwoPi;
    // Each frame covers a share of the remaining turn, 2.5 percent at 60 frames a second, so the
    // cursor slows as it arrives.
    m_fHue = std::clamp(m_fHue + turn * step, 0.0f, kTwoPi);
  }
  if (std::fabs(m_fAxis3) > kResponseDeadZone) m_fSaturation = PickerClamp01(m_fSaturation - step * m_fAxis3);
  if (std::fabs(m_fAxis4) > kResponseDeadZone) m_fValue = PickerClamp01(m_fValue + step * m_fAxis4);
  PlaceCursors();
}

void KelvoColorPicker::PlaceCursors() {
  if (!m_pSquare || !m_pHueCursor || !m_pValueCursor) return;
  // Relative positions here, where the mouse code uses GetPos, because PlaceCentred sets relative
  // ones.
  const vec3 p = m_pSquare->GetRelativePos();
  const vec3 pivot = m_pSquare->GetPivot();
  const float w = m_pSquare->GetWidth();
  const float h = m_pSquare->GetHeight();
  const vec3 c(p.x + pivot.x, p.y + pivot.y, p.z + pivot.z);
  const float radius = kHueCursorRadius * w;
  const float angle = m_fHue - kPi * 0.5f;
  PlaceCentred(*m_pHueCursor, c.x + radius * std::cos(angle), c.y + radius * std::sin(angle), c.z);
  PlaceCentred(*m_pValueCursor, p.x + (1.0f - m_fSaturation) * w, p.y + (1.0f - m_fValue) * h, p.z);
  // The square's material draws ring and square from the hue in red.
  m_pSquare->SetColor(vec4(m_fHue * 0.15915494f, 0.0f, 0.0f, 1.0f));
}

void KelvoColorPicker::SetColorRGB(float red, float green, float blue) {
  const float mx = std::max({red, green, blue});
  const float mn = std::min({red, green, blue});
  // Grey has no hue, so 0 is used. Black ends here too, which keeps the division by the largest
  // channel below away from zero.
  if (mx == mn) {
    m_fHue = 0.0f;
    m_fSaturation = 0.0f;
  } else {
    const float range = mx - mn;
    float sector = 0.0f;
    // The smallest channel picks the pair of sectors. Orange (1, 0.5, 0) has blue smallest, so the
    // sector is 1 - 0.5 = 0.5, which is 30 degrees.
    if (red == mn) {
      sector = 3.0f - (green - blue) / range;
    } else if (green != mn) {
      sector = 1.0f - (red - green) / range;
    } else {
      sector = 5.0f - (blue - red) / range;
    }
    float degrees = 60.0f * sector;
    if (degrees < 0.0f) degrees += 360.0f;
    else if (degrees > 360.0f) degrees -= 360.0f;
    m_fHue = std::clamp(degrees, 0.0f, 360.0f) * 0.017453292f;
    m_fSaturation = PickerClamp01(range / mx);
  }
  m_fValue = PickerClamp01(mx);
  PlaceCursors();
}

vec3 KelvoColorPicker::GetColorRGB() const {
  const float v = m_fValue, s = m_fSaturation;
  if (v == 0.0f) return vec3();
  const float h = m_fHue / 0.017453292f / 60.0f;
  const int i = static_cast<int>(std::floor(h));
  const float f = h - static_cast<float>(i);
  const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  vec3 rgb;
  // A hue of 30 degrees at full saturation and value has sector 0 and fraction 0.5, which gives
  // (1, 0.5, 0). A full turn reaches sector 6, and the remainder brings it back to red.
  switch (i % 6) {
    case 0: rgb = vec3(v, t, p); break;
    case 1: rgb = vec3(q, v, p); break;
    case 2: rgb = vec3(p, v, t); break;
    case 3: rgb = vec3(p, q, v); break;
    case 4: rgb = vec3(t, p, v); break;
    default: rgb = vec3(v, p, q); break;
  }
  return vec3(PickerClamp01(rgb.x), PickerClamp01(rgb.y), PickerClamp01(rgb.z));
}
