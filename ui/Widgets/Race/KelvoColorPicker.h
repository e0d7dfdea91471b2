#pragma once
// The garage's colour picker: a hue ring around a saturation-value square.
// The mouse drags on the ring or in the square; the left stick turns the hue
// cursor towards where it points, the right stick's axes change saturation
// and value. The owner sets and reads the colour in red, green and blue and
// updates the picker every frame.

#include "foundation/Math/MathTypes.h"
#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"

class KelvoColorPicker : public IUIElementControl {
 public:
  static constexpr int kClassId = 0x280BA;
  static CRTTIGameScript<KelvoColorPicker> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Drag modes.
  static constexpr int kDragUnknown = -1, kDragNone = 0, kDragRing = 1, kDragSquare = 2;

  void OnInit() override;
  void OnShow() override;
  void OnHide() override;
  bool OnInputJoyAxis(int pad, int axis, float value) override;
  using IUIElementControl::OnInputMouseButton;
  bool OnInputMouseButton(int button, bool pressed, float x, float y) override;

  void UpdatePicker();
  virtual void SetColorRGB(float red, float green, float blue);
  virtual vec3 GetColorRGB() const;
  virtual void PlaceCursors();

  float GetHue() const { return m_fHue; }
  float GetSaturation() const { return m_fSaturation; }
  float GetValue() const { return m_fValue; }
  int GetDragMode() const { return m_nDragMode; }

 private:
  void ReleaseMouse();
  IUIImage* m_pSquare = nullptr;
  IUIElement* m_pHueCursor = nullptr;
  IUIElement* m_pValueCursor = nullptr;
  float m_fHue = 0.0f;
  float m_fSaturation = 0.0f;
  float m_fValue = 0.0f;
  float m_fAxis0 = 0.0f;
  float m_fAxis3 = 0.0f;
  float m_fAxis1 = 0.0f;
  float m_fAxis4 = 0.0f;
  int m_nDragMode = kDragUnknown;
};
