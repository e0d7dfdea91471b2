/*
 * Shows hit directions with a pool of marks. AddDamage restarts a mark already near the hit's
 * angle, or else gives the hit to a free or the oldest mark; UpdateIndicators then turns the
 * active ones with the camera. A mark is busy from Indicate until its animation reaches the end
 * frame or Deactivate is called. The widget holds plain pointers to layout elements and does not
 * delete them, and it stores the last camera heading, which AddDamage uses between updates.
 */
#include "race/HUD/Widgets/Popups/HUDDamageIndicator.h"

#include <cmath>
#include <string>

#include "platform/engine/level/base_camera.h"
#include "race/HUD/HUDManager.h"

CRTTIGameScript<DamageIndicator> DamageIndicator::s_RTTI("DamageIndicator", DamageIndicator::kClassId, &NoRTTIFields,
                                                         IUIImage::GetNativeClass());
CRTTIGameScript<BloodMark> BloodMark::s_RTTI("BloodMark", BloodMark::kClassId, &NoRTTIFields,
                                             &DamageIndicator::s_RTTI);
CRTTIGameScript<DirtMark> DirtMark::s_RTTI("DirtMark", DirtMark::kClassId, &NoRTTIFields, &DamageIndicator::s_RTTI);
CRTTIGameScript<HUDDamageIndicator> HUDDamageIndicator::s_RTTI("HUDDamageIndicator", HUDDamageIndicator::kClassId,
                                                               &NoRTTIFields, &HUDComponent::s_RTTI);
namespace {
const CRTTIVoidMethod g_DamageIndicatorDeactivate(&DamageIndicator::s_RTTI, "Deactivate",
                                                  &ScriptMethod<DamageIndicator, &DamageIndicator::Deactivate>);
}  // namespace

// ---- one mark ---------------------------------------------------------------------------

void DamageIndicator::OnInit() {
  IUIImage::OnInit();
  // Jumping to the end of the fade keeps an unused mark from showing before its first hit.
  JumpToNamedFrame(GetNFIdByName(kEndFadingFrame), 0.0);
}

int DamageIndicator::NotifyFrame(int frame) {
  const int endFading = GetNFIdByName(kEndFadingFrame);
  if (frame == endFading) m_Indicating = false;
  return endFading;
}

void DamageIndicator::Indicate(float angle, float cameraHeading) {
  // The angle has to be set before UpdateRotation, which subtracts the camera heading from it.
  m_Angle = NormalizeAngle(angle);
  m_Indicating = true;
  StartIndicate();
  UpdateRotation(cameraHeading);
}

// Restarts the animation but keeps the old angle: a hit at 35 on a mark at 30 leaves it pointing
// at 30. The new start time also makes it the last in line when busy marks are reused.
void DamageIndicator::Reindicate(float cameraHeading) {
  StartIndicate();
  UpdateRotation(cameraHeading);
}

bool DamageIndicator::IsNearAngle(float angle) const {
  // Normalizing lets 350 match a mark at -5: it becomes -10, 5 degrees away. A difference of
  // exactly 10 does not match.
  return std::fabs(m_Angle - NormalizeAngle(angle)) < kNearAngle;
}

void DamageIndicator::StartIndicate() {
  m_IndicateStartTime = static_cast<float>(GetTime());
  if (JumpToNamedFrame(GetNFIdByName(kIndicateFrame), 0.0) >= 0.0) return;
  // An image without the animation simply shows the hit.
  Show();
  SetOpacity(1.0f);
}

void DamageIndicator::Deactivate() {
  m_IndicateStartTime = 0.0f;
  m_Indicating = false;
  if (JumpToNamedFrame(GetNFIdByName(kEndFadingFrame), 0.0) < 0.0) Hide();
}

void DamageIndicator::SetParentPosition(const vec3& position) {
  if (IUIElement* parent = GetParent()) parent->SetRelativePos(position);
}

float DamageIndicator::NormalizeAngle(float angle) {
  // 270 becomes -90. One turn is enough for input between -540 and 540 degrees.
  if (angle > 180.0f) angle -= 360.0f;
  if (angle < -180.0f) angle += 360.0f;
  return angle;
}

// ---- the widget -------------------------------------------------------------------------

template <class Mark>
std::vector<DamageIndicator*> HUDDamageIndicator::FindNumberedMarks(const char* prefix) {
  std::vector<DamageIndicator*> marks;
  // The numbers must run on without a gap: with 0, 1 and 3 in the layout, only 0 and 1 are taken.
  for (int n = 0;; ++n) {
    auto* mark = BindElement<Mark>((prefix + std::to_string(n)).c_str());
    if (!mark) break;
    marks.push_back(mark);
  }
  return marks;
}
// The template's body is in this source file, so the DirtMark version is instantiated here for
// other sources to link against.
template std::vector<DamageIndicator*> HUDDamageIndicator::FindNumberedMarks<DirtMark>(const char* prefix);

void HUDDamageIndicator::OnInit() {
  // A subclass may have filled the list with marks of its own; the layout's
  // direction arrows win when it has them.
  std::vector<DamageIndicator*> arrows = FindNumberedMarks<DamageIndicator>(kIndicatorPrefix);
  if (!arrows.empty()) m_Indicators = std::move(arrows);
  HUDComponent::OnInit();
}

void HUDDamageIndicator::OnDestroy() {
  m_Indicators.clear();
  HUDComponent::OnDestroy();
}

void HUDDamageIndicator::Hide() {
  HUDComponent::Hide();
  StopAllIndicators();
}

void HUDDamageIndicator::Refresh() {
  if (IsVisible()) UpdateIndicators();
}

void HUDDamageIndicator::SetContext(IGSObject* viewer, ILevel* level, HUDManager* manager) {
  HUDComponent::SetContext(viewer, level, manager);
  if (!viewer) StopAllIndicators();
}

DamageIndicator* HUDDamageIndicator::FreeOrOldestMark() const {
  DamageIndicator* oldest = nullptr;
  for (DamageIndicator* mark : m_Indicators) {
    // An idle mark wins at once; with all of them busy, start times 4, 2 and 3 give the second.
    if (!mark->IsIndicating()) return mark;
    if (!oldest || mark->GetIndicateStartTime() < oldest->GetIndicateStartTime()) oldest = mark;
  }
  return oldest;
}

void HUDDamageIndicator::AddDamage(float angle) {
  for (DamageIndicator* mark : m_Indicators) {
    if (mark->IsIndicating() && mark->IsNearAngle(angle)) {
      mark->Reindicate(m_CameraHeading);
      return;
    }
  }
  if (DamageIndicator* mark = FreeOrOldestMark()) mark->Indicate(angle, m_CameraHeading);
}

void HUDDamageIndicator::UpdateIndicators() {
  if (!GetViewer()) return;
  m_CameraHeading = GetCameraHeading();
  for (DamageIndicator* mark : m_Indicators) {
    if (mark->IsIndicating()) mark->UpdateRotation(m_CameraHeading);
  }
}

void HUDDamageIndicator::StopAllIndicators() {
  for (DamageIndicator* mark : m_Indicators) {
    if (mark->IsIndicating()) mark->Deactivate();
  }
}

float HUDDamageIndicator::GetCameraHeading() {
  HUDManager* manager = GetHUDManager();
  const auto* camera = manager ? dynamic_cast<const IBaseCamera*>(manager->GetViewerCamera()) : nullptr;
  if (!camera) return m_CameraHeading;
  const vec3 forward = camera->GetForwardVector();
  // A camera looking along -z has heading 0 and one along +x has 90. Results run from -90 to 270
  // and are not normalized.
  return std::atan2(forward.z, forward.x) * kRadToDeg + 90.0f;
}
