#pragma once
// One state of the rider's animation graph on the developer's animation
// test screen: a button with the state's name and five small buttons, each
// forcing the state in its own way (B1 to B5), whose pictures tell which way
// was taken last.

#include <string>

#include "ui/Widgets/Controls/UIButton.h"

class IUIImage;
class IUIText;

class AnimationIcon : public UIButton {
 public:
  static constexpr int kClassId = 0x280C5;
  static constexpr int kButtonCount = 5;
  static CRTTIGameScript<AnimationIcon> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~AnimationIcon() override;

  void PerformPress(int kind) override;
  // A press finds the small button under the mouse and reports it.
  virtual void OnPress(bool pressed);
  // Button 1 to 5 for B1 to B5 goes to the test screen; anything else is no
  // button of this icon.
  virtual void ReportButton(IUIElement* button);
  virtual void Bind();
  virtual void ResetLook();
  virtual void Highlight(int button);
  // The state's name on the icon; the element's own name stays.
  virtual void SetName(const std::string& name);
  using UIButton::SetName;

  void SetStateId(int id) { m_StateId = id; }
  int GetStateId() const { return m_StateId; }
  const std::string& GetShownName() const { return m_Name; }
  UIButton* GetButton(int number) const {
    return number >= 1 && number <= kButtonCount ? m_Buttons[number - 1] : nullptr;
  }
  IUIText* GetNameText() const { return m_NameText; }
  IUIImage* GetButtonImage(int number) const;

 private:
  UIButton* m_Buttons[kButtonCount] = {};
  IUIText* m_NameText = nullptr;
  int m_StateId = 71;
  std::string m_Name;
};

// A small button of an icon: its press is its icon's.
class AnimationIconBut : public UIButton {
 public:
  static constexpr int kClassId = 0x280C4;
  static CRTTIGameScript<AnimationIconBut> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void PerformPress(int kind) override;
  virtual void OnPress(bool pressed);
};
