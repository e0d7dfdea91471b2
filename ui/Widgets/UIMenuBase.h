#pragma once
// Containers that place the controls inside them and steer the focus in.
// The base finds its edge controls (named in the layout, or found as the
// one control standing furthest to that side) and, when the focus enters
// the container, hands it to the edge the focus came from. The horizontal
// menu spreads each row of its children over its width; the vertical menu
// flows them into rows that fit, the dialog buttons at the bottom.

#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_field_stream.h"

class UIMenuBase : public IUIElementControl, public IUISerializableObject {
 public:
  static constexpr int kClassId = 0x2200D;
  static CRTTIGameScript<UIMenuBase> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Controls whose rows lie closer than this share a row.
  static constexpr float kRowTolerance = 10.0f;

  virtual void Arrange(const std::vector<IUIElementControl*>& controls) { (void)controls; }

  void OnInit() override;
  void OnFocusSet(int reason) override;
  bool SetObjectProperty(const char* name, const char* value) override;
  using IUIElement::SetObjectProperties;
  void SetObjectProperties(const UIMenuBase& other);
  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

  IUIElementControl* GetTopElement() const { return m_pTopElement; }
  IUIElementControl* GetBottomElement() const { return m_pBottomElement; }
  IUIElementControl* GetLeftElement() const { return m_pLeftElement; }
  IUIElementControl* GetRightElement() const { return m_pRightElement; }

  // A flag property: only "false" clears it.
  static bool FlagValue(const char* value);
  static float SpacingValue(const char* value);
  // Gives the focus to the element, or moves on from it along its link.
  static void FocusEntry(IUIElementControl* element, int direction);

 protected:
  // The direct children that are controls, in child order.
  std::vector<IUIElementControl*> ChildControls() const;

  IUIElementControl* m_pTopElement = nullptr;
  IUIElementControl* m_pBottomElement = nullptr;
  IUIElementControl* m_pLeftElement = nullptr;
  IUIElementControl* m_pRightElement = nullptr;
  std::string m_TopElementId;
  std::string m_BottomElementId;
  std::string m_LeftElementId;
  std::string m_RightElementId;
  bool m_AutoFindTopElement = true;
  bool m_AutoFindBottomElement = true;
  bool m_AutoFindLeftElement = true;
  bool m_AutoFindRightElement = true;

 private:
  void FindEdgeElements(const std::vector<IUIElementControl*>& sorted);
};

class UIMenuHorizontal : public UIMenuBase {
 public:
  static constexpr int kClassId = 0x2200E;
  static CRTTIGameScript<UIMenuHorizontal> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Arrange(const std::vector<IUIElementControl*>& controls) override;
  bool SetObjectProperty(const char* name, const char* value) override;
  using IUIElement::SetObjectProperties;
  void SetObjectProperties(const UIMenuHorizontal& other);
  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

  bool IsEqualSpacing() const { return m_EqualSpacing; }

 protected:
  float m_ElementSpacingX = 0.0f;
  float m_ElementSpacingY = 0.0f;
  bool m_EqualSpacing = true;

 private:
  void LayoutRow(const std::vector<IUIElementControl*>& row, float y) const;
};
