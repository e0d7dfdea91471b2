#pragma once
// A framed text window that fits itself around its text: a short or a tall
// frame by the fitted height, and animated showing and hiding that turn a
// running opposite animation round from where it stands. The movie
// background's subtitles and the in-game subtitle strip hold one.

#include "foundation/Math/MathTypes.h"
#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"

class UIInfoWindow : public IUIGroup {
 public:
  static constexpr int kClassId = 0x2005D;
  static CRTTIGameScript<UIInfoWindow> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override { (void)frame, (void)timeline; }

  // The info text becomes the key's translation, then the window fits it.
  void SetInfoText(const char* key);
  void FitToText();
  void ShowAnimated();
  void HideAnimated();
  // Straight to the end of an entry or an exit, also for an element
  // without those frames.
  static void JumpToEndShow(IUIElement* element);
  static void JumpToEndHide(IUIElement* element);
  static void CenterInParent(IUIElement* element);
  static void CenterVertically(IUIElement* element);

  IUIText* GetTitleText() const { return m_pTitle; }
  IUIText* GetInfoText() const { return m_pInfo; }
  IUIImage* GetShortBackground() const { return m_pShortBackground; }
  IUIImage* GetTallBackground() const { return m_pTallBackground; }
  bool IsMarkedShown() const { return m_bShown; }

 private:
  IUIText* m_pTitle = nullptr;
  IUIText* m_pInfo = nullptr;
  IUIImage* m_pShortBackground = nullptr;
  IUIImage* m_pTallBackground = nullptr;
  vec3 m_vInitialTextSize;
  bool m_bShown = false;
};
