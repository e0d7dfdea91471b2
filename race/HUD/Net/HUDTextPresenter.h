#pragma once
// Small layout classes of the HUD framework: a presenter that shows and
// hides its numbered texts, images, masks and groups together, each with
// its own "Show"/"Hide" animation turned round from where it stands when
// the direction changes; the icon of an interaction ("use") type; and the
// plain group the network layouts name.

#include <cstdint>
#include <vector>

#include "race/HUD/HUDComponent.h"

class HUDTextPresenter;

// Whoever owns a presenter hears when it is hidden.
class IHUDTextPresenterOwner {
 public:
  virtual ~IHUDTextPresenterOwner() = default;
  virtual void OnPresenterHidden(HUDTextPresenter* presenter) = 0;
};

class HUDTextPresenter : public IUIGroup {
 public:
  static constexpr int kClassId = 0x220EF;
  // Element state bits.
  static constexpr uint8_t kAnimating = 0x01;
  static constexpr uint8_t kHiding = 0x02;
  static constexpr uint8_t kFullyShown = 0x04;
  static constexpr uint8_t kPresent = 0x08;
  static CRTTIGameScript<HUDTextPresenter> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnHide() override;

  virtual void SetPresented(bool show, bool immediate);
  virtual bool IsFlagged() const { return (m_Flags & 0x04) != 0; }
  virtual void ShowElement(IUIElement* element, uint8_t& state, bool immediate);
  virtual void HideElement(IUIElement* element, uint8_t& state, bool immediate);

  void SetOwner(IHUDTextPresenterOwner* owner) { m_Owner = owner; }
  int GetShownCount() const { return m_ShownCount; }
  // The state of a collected element; 0 for one the presenter does not hold.
  uint8_t GetElementState(const IUIElement* element) const;
  size_t GetElementCount() const { return m_Texts.size() + m_Images.size() + m_Others.size(); }

 private:
  uint8_t* FindState(const IUIElementTimeLine* element);
  // Turns a running animation between the frames `from` into the one
  // between `to`, from the matching point.
  void Reverse(IUIElement* element, uint8_t& state, const char* fromStart, const char* fromEnd, const char* toStart,
               const char* toEnd);
  void CountHidden();

  IHUDTextPresenterOwner* m_Owner = nullptr;
  std::vector<IUIText*> m_Texts;
  std::vector<IUIImage*> m_Images;
  std::vector<IUIElement*> m_Others;
  uint8_t m_Flags = 0x08;
  int8_t m_ShownCount = 0;
  std::vector<uint8_t> m_TextStates, m_ImageStates, m_OtherStates;
};

class IconUse : public IUIGroup {
 public:
  static constexpr int kClassId = 0x220FF;
  static constexpr int kUseTypeCount = 36;
  static CRTTIGameScript<IconUse> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The icon texture of a use type; empty past the table.
  static const char* GetUseTypeTexture(int useType);

  void OnInit() override;
  void Hide() override;

  virtual void Present(int useType) { SetUseType(useType); }
  virtual void SetUseType(int useType);

  int GetUseType() const { return m_UseType; }
  bool IsIconShown() const { return m_Shown; }
  IUIImage* GetIconImage() const { return m_Icon; }

 private:
  int m_UseType = -1;
  IUIImage* m_Icon = nullptr;
  bool m_Shown = false;
};

class HUDNet : public HUDComponent {
 public:
  static constexpr int kClassId = 0x220D8;
  static CRTTIGameScript<HUDNet> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
