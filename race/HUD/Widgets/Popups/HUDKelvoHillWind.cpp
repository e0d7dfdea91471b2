/*
 * Keeps the four images of the hill indicator in step with the viewed vehicle's hill flags, and
 * binds the image of the wind indicator. UpdateHill compares the new state with the one last shown
 * and plays a transition frame only on a change. The hill sound is held by a handle, where a
 * negative value means that nothing has been started.
 */
#include "race/HUD/Widgets/Popups/HUDKelvoHillWind.h"

#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/ui/ui_element.h"
#include "race/HUD/HUDManager.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<HUDKelvoHillIndicator> HUDKelvoHillIndicator::s_RTTI("HUDKelvoHillIndicator",
                                                                     HUDKelvoHillIndicator::kClassId, &NoRTTIFields,
                                                                     &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoWindIndicator> HUDKelvoWindIndicator::s_RTTI("HUDKelvoWindIndicator",
                                                                     HUDKelvoWindIndicator::kClassId, &NoRTTIFields,
                                                                     &HUDComponent::s_RTTI);

namespace {
// The frame that takes the indicator from one state to another.
const char* TransitionFrame(int from, int to) {
  // Expects two different states, which UpdateHill ensures. Going from kUphill to kDownhill gives
  // "UpToDown", while kNoHill to kDownhill gives "ShowDown".
  if (to == HUDKelvoHillIndicator::kUphill) return from == HUDKelvoHillIndicator::kDownhill ? "DownToUp" : "ShowUp";
  if (to == HUDKelvoHillIndicator::kDownhill) return from == HUDKelvoHillIndicator::kUphill ? "UpToDown" : "ShowDown";
  return from == HUDKelvoHillIndicator::kUphill ? "HideUp" : "HideDown";
}
}  // namespace

void HUDKelvoHillIndicator::OnInit() {
  m_Arrow1 = BindElement<IUIImage>("ID_ARROW1");
  m_Arrow = BindElement<IUIImage>("ID_ARROW");
  m_Joy = BindElement<IUIImage>("ID_JOY");
  m_Background = BindElement<IUIImage>("ID_BKG");
  HUDComponent::OnInit();
}

void HUDKelvoHillIndicator::UpdateHill() {
  auto* manager = dynamic_cast<HUDManagerKelvo*>(GetHUDManager() ? GetHUDManager() : HUDManager::GetCurrent());
  const RaceCar* vehicle = manager ? manager->GetViewedVehicle() : nullptr;
  // With no vehicle to view, the last shown state stays, so the next change still animates from
  // the right picture.
  if (!vehicle) return;
  m_NewState = !vehicle->m_OnHill ? kNoHill : (vehicle->m_Uphill ? kUphill : kDownhill);
  if (m_NewState == m_ShownState) return;
  if (m_NewState == kNoHill) StopHillSound();
  const int frame = GetNFIdByName(TransitionFrame(m_ShownState, m_NewState));
  for (IUIImage* image : {m_Arrow1, m_Arrow, m_Joy, m_Background}) {
    if (image) image->JumpToNamedFrame(frame, 0.0);
  }
  // Stored only after the frame has been chosen, since TransitionFrame needs the old state.
  m_ShownState = m_NewState;
}

void HUDKelvoHillIndicator::PlayHillSound() {
  // The handle is about to be overwritten, so the earlier sound is stopped while it can still be
  // reached.
  if (m_SoundHandle >= 0) StopSound(m_SoundHandle, 0.0f);
  m_SoundHandle = SoundPlaySound2D(this, kSound, true, 1.0f, kSoundGroup, 0);
}

void HUDKelvoHillIndicator::StopHillSound() {
  if (m_SoundHandle >= 0) StopSound(m_SoundHandle, 0.0f);
}

void HUDKelvoWindIndicator::OnInit() {
  m_Image = BindElement<IUIImage>("WindIndicator", false);
  HUDComponent::OnInit();
}
