#pragma once
// The row flow of the vertical menu, and the horizontal menu that can run it
// after its own rows: children flow into rows that fit the container's
// width, the dialog buttons ("ButtonOk", "ButtonCancel", "ButtonDefault")
// in the bottom row, and the rows stack and align by the menu's flags.

#include <vector>

#include "ui/Widgets/UIMenuBase.h"

// The flow's settings and the two row ends it finds.
struct UIMenuRowFlow {
  float m_ElementSpacingX = 0.0f;
  float m_ElementSpacingY = 0.0f;
  bool m_Vertical = true;
  bool m_AlignTop = true;
  bool m_AlignBottom = true;
  bool m_AlignLeft = true;
  bool m_AlignRight = true;
  IUIElementControl* m_pFirstTopRowElement = nullptr;
  IUIElementControl* m_pLastBottomRowElement = nullptr;

  bool SetProperty(const char* name, const char* value);
  void CopySettings(const UIMenuRowFlow& other);
  // Places the controls inside a container of the size.
  void Run(const std::vector<IUIElementControl*>& controls, float width, float height);
  // The focus entries the flow adds to the base's, by the entry's reason.
  void EnterFocus(int reason) const;
};

class UIMenuVertical : public UIMenuBase {
 public:
  static constexpr int kClassId = 0x22011;
  static CRTTIGameScript<UIMenuVertical> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void OnFocusSet(int reason) override;
  bool SetObjectProperty(const char* name, const char* value) override;
  using IUIElement::SetObjectProperties;
  void SetObjectProperties(const UIMenuVertical& other);
  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

  const UIMenuRowFlow& GetRowFlow() const { return m_Flow; }

 private:
  UIMenuRowFlow m_Flow;
};

class UIMenuHorizontalRearrange : public UIMenuHorizontal {
 public:
  static constexpr int kClassId = 0x2200F;
  static CRTTIGameScript<UIMenuHorizontalRearrange> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void OnFocusSet(int reason) override;
  bool SetObjectProperty(const char* name, const char* value) override;
  using IUIElement::SetObjectProperties;
  void SetObjectProperties(const UIMenuHorizontalRearrange& other);

  const UIMenuRowFlow& GetRowFlow() const { return m_Flow; }

 private:
  UIMenuRowFlow m_Flow;
};
