/*
 * Guides the player to a target with an arrow that glides along the screen and a distance text
 * beside it. UpdatePointer does the work: it projects and clamps the target, lets TurnArrow set
 * the angle, icon size and in-view flag, moves the group one GlideStep and then places the texts.
 * Angle, side and position carry over from one call to the next, which is what makes the motion
 * smooth.
 */
#include "race/HUD/Widgets/Modes/HUDArenaPointer.h"

#include <cmath>
#include <numbers>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "race/GameModes/GameModeKelvo.h"

CRTTIGameScript<HUDArenaPointer> HUDArenaPointer::s_RTTI("HUDArenaPointer", HUDArenaPointer::kClassId, &NoRTTIFields,
                                                         &HUDComponent::s_RTTI);

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegreesPerRadian = 57.29578f;
// The arrow keeps this far inside the screen's edges (shares of its size).
constexpr float kEdgeMarginX = 0.055f;
constexpr float kEdgeMarginY = 0.045f;
// The arrow stands this far above the projected point.
constexpr float kArrowLift = 100.0f;
// In radians, so a frame of 0.02 s turns the arrow by at most 0.2.
constexpr float kTurnRatePerSecond = 10.0f;
constexpr int kIconConstant = 20;
// The pointer changes side only well past the middle, so it does not flicker.
constexpr float kLeftSideBelow = 0.2f;
constexpr float kRightSideAbove = 0.8f;
// The distance text drops below the arrow near the top of the screen.
constexpr float kTextDropAbove = 0.2f;
constexpr float kTextHomeBelow = 0.65f;
constexpr float kTextOffsetShare = 0.08f;
constexpr float kGlideShare = 0.075f;
constexpr float kGlideSnap = 20.0f;
constexpr float kGlideMax = 50.0f;

// One offset for every pointer, taken from the first screen one measured.
float g_ArenaPointerTextOffset = -1.0f;

// Without a game object the sizes fall back to 1280 by 720.
float ScreenWidth() { return g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 1280.0f; }
float ScreenHeight() { return g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 720.0f; }

IBaseCamera* ArenaPointerCamera() {
  const GameModeKelvo* mode = CurrentRaceMode();
  const ILevel* level = mode ? mode->GetLevel() : nullptr;
  return level ? level->GetViewCamera(0) : nullptr;
}

float ClampToEdges(float value, float low, float high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}
}  // namespace

void HUDArenaPointer::OnInit() {
  HUDComponent::OnInit();
  m_DistanceLeft = BindElement<IUIText>("T_DistanceLeft");
  m_DistanceRight = BindElement<IUIText>("T_DistanceRight");
  m_Group = BindElement<IUIGroup>("G_Group");
  m_SuccessGroup = BindElement<IUIGroup>("G_SuccessGroup");
  m_IconFlag = BindElement<IUIImage>("I_Icon_flag");
  m_IconOpponent = BindElement<IUIImage>("I_Icon_opponent");
  // The layout positions are kept because PlaceDistanceText sets its offset from them; adding it
  // to the current position would pile up with each call.
  if (m_DistanceLeft) m_DistanceLeftHome = m_DistanceLeft->GetRelativePos();
  if (m_DistanceRight) m_DistanceRightHome = m_DistanceRight->GetRelativePos();
  ShowFlagIcon();
}

void HUDArenaPointer::ShowPointer() {
  ShowComponent();
  // A group already visible keeps its place, and a target in view needs no arrow. Otherwise the
  // arrow starts in the middle and glides out from there.
  if (!m_Group || m_Group->IsVisible() || m_TargetInView) return;
  m_Group->Show();
  m_Group->SetRelativePos(vec3(ScreenWidth() * 0.5f, ScreenHeight() * 0.5f, 0.0f));
}

void HUDArenaPointer::Hide() {
  HUDComponent::Hide();
  if (m_Group) m_Group->Hide();
}

void HUDArenaPointer::ShowFlagIcon() {
  if (m_IconFlag) m_IconFlag->Show();
  if (m_IconOpponent) m_IconOpponent->Hide();
}

void HUDArenaPointer::ShowSuccess() {
  if (m_SuccessGroup) m_SuccessGroup->JumpToNamedFrame(m_SuccessGroup->GetNFIdByName("Show"), 0.0);
}

// Zero means straight down, as screen y grows downwards: right gives -pi/2, left pi/2 and up pi.
// For i = 1, j = 1 the result is -pi/4. The case i = 0 is split off to avoid dividing by zero.
float HUDArenaPointer::GoalAngle(float i, float j) {
  if (i == 0.0f) return j > 0.0f ? 0.0f : kPi;
  const float a = std::atan(std::fabs(j) / std::fabs(i));
  if (i >= 0.0f) return j >= 0.0f ? a - kPi * 0.5f : -a - kPi * 0.5f;
  return j < 0.0f ? a + kPi * 0.5f : kPi * 0.5f - a;
}

// Shifts the angle by a full turn when that makes the way shorter. From 3.0 to -3.0 it first
// becomes -3.28, then moves up by the rate, crossing pi instead of going back through 0. Within
// one rate it lands exactly on the goal.
float HUDArenaPointer::TurnTowards(float angle, float goal, float rate) {
  if (goal - angle > kPi) {
    angle += 2.0f * kPi;
  } else if (angle - goal > kPi) {
    angle -= 2.0f * kPi;
  }
  if (std::fabs(goal - angle) <= rate) return goal;
  return goal > angle ? angle + rate : angle - rate;
}

vec3 HUDArenaPointer::GlideStep(const vec3& from, const vec3& to) {
  const vec3 e = to - from;
  const float len = e.Length();
  // Already there: this also avoids the division by a zero length below.
  if (len <= 0.0f) return from;
  // The step is 7.5 percent of the way, but at least 20 and at most 50: 400 away moves 30, 1000
  // away moves 50 and 100 away moves 20. Closer than 20 it arrives at once without overshooting.
  float step = kGlideShare * len;
  step = step < kGlideSnap ? std::min(len, kGlideSnap) : std::min(step, kGlideMax);
  return from + e * (step / len);
}

void HUDArenaPointer::TurnArrow(const vec3& target, const vec3& screen, const IBaseCamera& camera, float width,
                                float height) {
  const float rate = kTurnRatePerSecond * GetTimeDelta();
  m_TargetInView = camera.IsInFrustum(target, 0.0f);
  if (m_TargetInView) {
    m_ArrowAngle = TurnTowards(m_ArrowAngle, 0.0f, rate);
    m_IconSize = 0.0f;
    return;
  }
  // Offsets from the screen's centre as shares of half its size, so both axes weigh the same on a
  // wide screen.
  const float i = (screen.x - width * 0.5f) / (width * 0.5f);
  const float j = (screen.y - height * 0.5f) / (height * 0.5f);
  m_ArrowAngle = TurnTowards(m_ArrowAngle, GoalAngle(i, j), rate);
  // A camera's forward points back at it: the icon grows as the target comes
  // round to the front of the view.
  const vec3 back = camera.GetForwardVector();
  vec3 dir = target - camera.GetPosition();
  dir.Normalize();
  const float dot = dir.x * back.x + dir.y * back.y + dir.z * back.z;
  const float front = LinearStep(std::cos(camera.GetFOV() * 0.5f / kDegreesPerRadian), -1.0f, dot);
  // Rounding down makes the size jump in steps: front 0 gives 13, 0.5 gives 16 and 1 gives 22.
  m_IconSize = std::floor(3.0f * front + 1.0f) * 3.0f + 10.0f;
}

void HUDArenaPointer::PlaceDistanceText(IUIText* text, const vec3& home, bool visible, float pointerY,
                                        float height) const {
  if (!text) return;
  text->SetVisible(visible);
  // Without an arrow there is nothing for the text to keep clear of.
  if (!m_Group) return;
  // Between the two limits the text keeps its last place, so it does not jump back and forth. On a
  // 720 high screen it drops above 144 and returns below 468.
  if (pointerY < kTextDropAbove * height) {
    text->SetRelativePos(vec3(home.x, home.y + g_ArenaPointerTextOffset, home.z));
  } else if (pointerY > kTextHomeBelow * height) {
    text->SetRelativePos(home);
  }
}

void HUDArenaPointer::UpdatePointer(const vec3& target, float distance) {
  distance = std::max(distance, 0.0f);
  const float width = ScreenWidth();
  const float height = ScreenHeight();
  const IBaseCamera* camera = ArenaPointerCamera();
  float pointerY = m_Group ? m_Group->GetRelativePos().y : 0.0f;
  if (m_Group) m_Group->SetScale(vec3(1.0f, 1.0f, 1.0f));
  if (m_Group && camera) {
    vec3 p = camera->PointToScreenClampToFrustum(target);
    const vec3 c = m_Group->GetRelativePos();
    const float sx = m_Group->GetSizeX();
    const float sy = m_Group->GetSizeY();
    // The position is the group's left edge, so the right limit also takes off its width: at 1280
    // wide and a group of 100, x stays between 70.4 and 1109.6.
    p.x = ClampToEdges(p.x - 0.5f * sx, kEdgeMarginX * width, (1.0f - kEdgeMarginX) * width - sx);
    p.y = ClampToEdges(p.y - kArrowLift - 0.5f * sy, kEdgeMarginY * height, (1.0f - kEdgeMarginY) * height - sy);
    // The projection's depth is no place on the screen: the glide stays flat.
    p.z = c.z;
    // Must come before the visibility and rotation below, which use the flag, angle and size it
    // sets.
    TurnArrow(target, p, *camera, width, height);
    m_Group->SetVisible(!m_TargetInView);
    if (m_IconFlag) {
      m_IconFlag->SetRotation(m_ArrowAngle * kDegreesPerRadian);
      m_IconFlag->SetConst(kIconConstant, vec4(m_IconSize, 0.5f, 0.5f, 0.0f));
    }
    m_Group->SetScale(vec3(m_PointerScale, m_PointerScale, m_PointerScale));
    const vec3 next = GlideStep(c, p);
    // The side follows the glided position, not the target: at 1280 wide it turns left below 256
    // and right above 1024, and stays unchanged in between.
    if (next.x < kLeftSideBelow * width) {
      m_RightSide = false;
    } else if (next.x > kRightSideAbove * width) {
      m_RightSide = true;
    }
    m_Group->SetRelativePos(next);
    pointerY = next.y;
  }
  // Negative means not measured yet. This has to precede the text placement that adds the offset.
  if (g_ArenaPointerTextOffset < 0.0f) g_ArenaPointerTextOffset = kTextOffsetShare * height;
  // The cast cuts off the fraction: 12.9 is shown as 12 m.
  const std::wstring metres = std::to_wstring(static_cast<int>(distance)) + L" m";
  if (m_DistanceLeft) m_DistanceLeft->SetTextExplicit(metres.c_str());
  if (m_DistanceRight) m_DistanceRight->SetTextExplicit(metres.c_str());
  // The left text shows while the arrow is on the right side and the right text while it is on the
  // left, so the distance stands towards the middle of the screen.
  PlaceDistanceText(m_DistanceLeft, m_DistanceLeftHome, m_RightSide, pointerY, height);
  PlaceDistanceText(m_DistanceRight, m_DistanceRightHome, !m_RightSide, pointerY, height);
}
