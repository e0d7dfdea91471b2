#pragma once
// The picture strip of a horizontal list box: its timeline carries the
// scroll, and the element tells the screen that owns the list when the
// pictures must change and when the scroll comes to rest.

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_element.h"

class HorzListBoxElement;

// A screen with a horizontal list box.
class IScreenWithHorzListBox {
 public:
  virtual ~IScreenWithHorzListBox() = default;
  virtual void OnHorzListBoxChangeTextures(HorzListBoxElement* element, bool increase) = 0;
  virtual void OnHorzListBoxStop(HorzListBoxElement* element, bool increase) = 0;
};

class HorzListBoxElement : public IUIImage {
 public:
  static constexpr int kClassId = 0x2808D;
  static CRTTIGameScript<HorzListBoxElement> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;

  // Not owned; null leaves the strip's frames unheard.
  void SetOwner(IScreenWithHorzListBox* owner) { m_pOwner = owner; }
  IScreenWithHorzListBox* GetOwner() const { return m_pOwner; }

 private:
  int m_nChangeTexturesDec = -1;
  int m_nChangeTexturesInc = -1;
  int m_nStopDecrease = -1;
  int m_nStopIncrease = -1;
  int m_nStop = -1;
  IScreenWithHorzListBox* m_pOwner = nullptr;
};
