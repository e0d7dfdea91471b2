#pragma once
// A strip of one information line: a new line hides the old one with the
// layout's animation and comes in when the hide is over.

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"

class KelvoInfoStrip : public IUIElementControl {
 public:
  static CRTTIGameScript<KelvoInfoStrip> s_RTTI;
  static constexpr int kClassId = 0x2808E;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  // The key's translation; see SetInfoText.
  void SetInfoKey(const char* key, bool immediate);
  // Animated when the layout can hide the line and `immediate` is off; a
  // text already on its way is not started again.
  void SetInfoText(const std::wstring& text, bool immediate);

  IUIText* GetInfoText() const { return m_pText; }
  const std::wstring& GetPendingText() const { return m_PendingText; }

 private:
  IUIGroup* m_pGroup = nullptr;
  IUIText* m_pText = nullptr;
  std::wstring m_PendingText;
  int m_nIdle = -1, m_nInfoHide = -1, m_nEndInfoHide = -1, m_nInfoScroll = -1;
};
