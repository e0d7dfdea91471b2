/*
 * Shows one line of text and swaps it in two steps. SetInfoText stores the new line in
 * m_PendingText and starts the hide animation, and OnNamedFrame writes it when the end-of-hide
 * frame arrives. OnInit has to run first, because the frame ids it finds decide whether the
 * animated path is open.
 */
#include "ui/Widgets/Race/KelvoInfoStrip.h"

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<KelvoInfoStrip> KelvoInfoStrip::s_RTTI("KelvoInfoStrip", KelvoInfoStrip::kClassId, &NoRTTIFields,
                                                       IUIElementControl::GetNativeClass());

namespace {

// The frame's id when one of the timelines has it, else -1.
int FrameOf(const char* name, const IUIElementTimeLine* first, const IUIElementTimeLine* second) {
  const int id = engine::ui::GetNFIdByName(name);
  // A name may have an id although neither timeline contains the frame, so the id alone is not
  // enough.
  if (id < 0) return -1;
  for (const IUIElementTimeLine* timeline : {first, second}) {
    if (!timeline) continue;
    for (const IUIElementTimeLine::SNamedFrame& frame : timeline->GetNamedFrames()) {
      if (frame.id == id) return id;
    }
  }
  return -1;
}

}  // namespace

void KelvoInfoStrip::OnInit() {
  IUIElementControl::OnInit();
  m_pText = dynamic_cast<IUIText*>(FindElement("ID_INFO_TEXT", true));
  if (m_pText) m_pText->SetItalic(false);
  m_pGroup = dynamic_cast<IUIGroup*>(FindElement("ID_INFO_TEXT_GROUP", true));
  // The group's end of hide comes here, where the next line waits.
  if (m_pGroup) m_pGroup->SetAnimationSupervisor(this);
  m_nIdle = FrameOf("Idle", m_pGroup, m_pText);
  m_nInfoHide = FrameOf("InfoHide", m_pGroup, nullptr);
  m_nEndInfoHide = FrameOf("EndInfoHide", m_pGroup, nullptr);
  m_nInfoScroll = FrameOf("InfoScroll", m_pText, nullptr);
}

void KelvoInfoStrip::SetInfoKey(const char* key, bool immediate) {
  const qrv::wstring text = g_pTools && key ? g_pTools->TranslateText(key) : qrv::wstring();
  SetInfoText(std::wstring(text.c_str()), immediate);
}

void KelvoInfoStrip::SetInfoText(const std::wstring& text, bool immediate) {
  if (text == m_PendingText) return;
  // Both frames are required: without the end frame OnNamedFrame would never write the stored
  // text. A further line during a hide replaces the stored one and restarts the hide.
  if (!immediate && m_pGroup && m_nInfoHide >= 0 && m_nEndInfoHide >= 0) {
    m_PendingText = text;
    m_pGroup->JumpToNamedFrame(m_nInfoHide, 0.0);
    return;
  }
  if (!m_pText) return;
  m_pText->SetTextExplicit(text.c_str());
  if (m_nInfoScroll >= 0) m_pText->JumpToNamedFrame(m_nInfoScroll, 0.0);
}

void KelvoInfoStrip::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  IUIElementControl::OnNamedFrame(frame, timeline);
  // The stored id is -1 when the layout lacks the frame, so a negative frame must not count as a
  // match.
  if (frame < 0 || frame != m_nEndInfoHide) return;
  if (m_pText) m_pText->SetTextExplicit(m_PendingText.c_str());
  if (m_pGroup && m_nIdle >= 0) m_pGroup->JumpToNamedFrame(m_nIdle, 0.0);
  if (m_pText && m_nInfoScroll >= 0) m_pText->JumpToNamedFrame(m_nInfoScroll, 0.0);
}
