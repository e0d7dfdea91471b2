/*
 * Turns named frames of the strip's timeline into calls on the owning screen, with the direction
 * passed as a flag; OnInit must first resolve the names to ids.
 */
#include "ui/Widgets/Lists/HorzListBoxElement.h"

#include "platform/engine/ui/ui_timeline.h"

CRTTIGameScript<HorzListBoxElement> HorzListBoxElement::s_RTTI("HorzListBoxElement", HorzListBoxElement::kClassId,
                                                               &NoRTTIFields, IUIImage::GetNativeClass());

void HorzListBoxElement::OnInit() {
  IUIImage::OnInit();
  m_nChangeTexturesDec = GetNFIdByName("ChangeTexturesDec");
  m_nChangeTexturesInc = GetNFIdByName("ChangeTexturesInc");
  m_nStopDecrease = GetNFIdByName("StopDecrease");
  m_nStopIncrease = GetNFIdByName("StopIncrease");
  m_nStop = GetNFIdByName("Stop");
}

void HorzListBoxElement::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  (void)timeline;
  // The ids start at -1, so a negative frame is refused before it could match a name not yet
  // resolved.
  if (!m_pOwner || frame < 0) return;
  // In this order, so a frame id two names share acts as the first.
  if (frame == m_nChangeTexturesDec) {
    m_pOwner->OnHorzListBoxChangeTextures(this, false);
  } else if (frame == m_nChangeTexturesInc) {
    m_pOwner->OnHorzListBoxChangeTextures(this, true);
  } else if (frame == m_nStopDecrease) {
    m_pOwner->OnHorzListBoxStop(this, false);
  } else if (frame == m_nStopIncrease || frame == m_nStop) {
    // A plain Stop carries no direction of its own and is reported as an increase.
    m_pOwner->OnHorzListBoxStop(this, true);
  }
}
