#pragma once
// The scroll-bar slider: a track holding a draggable thumb and two step
// buttons. The slider's position is the thumb's fraction of the track's free
// range; every change tells the owner (a list box) with message 4102.

#include <cstdint>

#include "foundation/Math/MathTypes.h"
#include "ui/Widgets/Controls/UIButton.h"

class UISlider;

class UISlidingButton : public UIButton {
 public:
  static CRTTIGameScript<UISlidingButton> s_RTTI;
  static constexpr int kClassId = 0x20068;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr uint8_t kAxisX = 0x1;
  static constexpr uint8_t kAxisY = 0x2;

  // The wanted size, cut down so the thumb stays inside its track.
  using IUIElement::SetSize;
  void SetSize(const vec3& size) override;
  virtual void SetWidth(float width) { SetSize(vec3(width, GetHeight(), 0.0f)); }
  virtual void SetHeight(float height) { SetSize(vec3(GetWidth(), height, 0.0f)); }

  void SetLogicX(float fraction);
  void SetLogicY(float fraction);
  float GetLogicX() const { return m_fLogicXPos; }
  float GetLogicY() const { return m_fLogicYPos; }
  void SetLengthX(float fraction);
  void SetLengthY(float fraction);
  void SetAxisMoveAllowed(uint8_t axes) { m_nAxisMoveAllowed = axes; }
  uint8_t GetAxisMoveAllowed() const { return m_nAxisMoveAllowed; }
  bool IsDragging() const { return m_bDragging; }
  // A drag from the point (screen pixels), as a press on the thumb starts one.
  void StartDrag(float x, float y);

  void OnInit() override;
  void OnLBDown(float x, float y) override;
  void OnLBDownOut(float x, float y) override { (void)x, (void)y; }
  void OnMouseMove(float x, float y) override;
  // The drag holds the mouse, so the button's release comes here wherever it is.
  bool OnInputMouseButton(int button, bool pressed, float x, float y) override;
  bool OnClickLB(float x, float y) override { return (void)x, (void)y, true; }
  bool OnClickRB(float x, float y) override { return (void)x, (void)y, false; }

  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

 private:
  // The release of a drag over the thumb, and anywhere else.
  void ReleaseOver(float x, float y);
  void ReleaseOutside(float x, float y);
  void DragTo(float x, float y);
  void StopDrag();
  void UpdateLogicPos();
  UISlider* Slider() const;

  float m_fLogicXPos = 0.0f;
  float m_fLogicYPos = 0.0f;
  bool m_bDragging = false;
  float m_LastMouseX = 0.0f;
  float m_LastMouseY = 0.0f;
  uint8_t m_nAxisMoveAllowed = kAxisX | kAxisY;
};

class UISlider : public UIElementStateControl {
 public:
  static CRTTIGameScript<UISlider> s_RTTI;
  static constexpr int kClassId = 0x2006C;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr uint8_t kHorizontal = 0;
  static constexpr uint8_t kVertical = 1;

  virtual void OnThumbMoved() { NotifySliderChanged(); }
  virtual void OnThumbReleased() { NotifySliderChanged(); }
  virtual void OnThumbGrabbed() { NotifySliderChanged(); }
  virtual void NotifySliderChanged();

  void SetPosition(float fraction);
  void Step(float delta);
  UISlidingButton* GetThumb();
  uint8_t GetOrientation() const { return m_eOrientation; }
  float GetButtonJumpAmount() const { return m_fButtonJumpAmount; }
  float GetBarJumpAmount() const { return m_fBarJumpAmount; }
  // An owner that knows its range sets the steps; both stay within 0..1.
  void SetButtonJumpAmount(float amount);
  void SetBarJumpAmount(float amount);
  bool IsVertical() const { return m_eOrientation == kVertical; }
  float GetButtonLengthToSet() const { return m_fButtonLengthToSet; }
  bool IsAutoDrag() const { return m_bAutoDrag; }

  int GetAlternateTextIndex(int index) const override { return index == 0 ? 2 : -1; }
  bool SetObjectProperty(const char* name, const char* value) override;
  void SetObjectProperties(const SProperties& properties) override;
  void OnInit() override;
  void OnEnable() override;
  void OnDisable() override;
  bool OnKeyPressed(int key, wchar_t character) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void OnLBDown(float x, float y) override;

  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

 private:
  void EnableChildren(bool enable);
  IUIElement* Child(int id) { return id ? GetElementByObjectId(id) : nullptr; }

  int m_LeftBtnId = 0;
  int m_RightBtnId = 0;
  int m_ThumbId = 0;
  float m_fButtonJumpAmount = 0.1f;
  float m_fBarJumpAmount = 0.25f;
  float m_fButtonLengthToSet = -1.0f;
  bool m_bAutoDrag = false;
  uint8_t m_eOrientation = kHorizontal;
};
