#pragma once
// The contract set-up's two mouse selectors: a cross-hair dragged over a map
// picture (the point kept in pixels of the map area, the terrain groups and
// vehicle icons ready beside it), and a cursor dragged along three days that
// shows the time of day and the forecast for the moment chosen.

#include <array>
#include <memory>

#include "games/GameEngine/ClassRegistration.h"
#include "race/HUD/KeyframeCurve.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIElementStateControl.h"

// What the map reads the terrain from: a picture of the map's kinds.
class IContractTerrainImage {
 public:
  virtual ~IContractTerrainImage() = default;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual int GetPixelFormat() const = 0;
  // The pixel's bytes; false past the picture.
  virtual bool GetPixel(int column, int row, std::array<uint8_t, 4>& bytes) const = 0;
};

class ContractMapControl : public UIElementStateControl {
 public:
  static constexpr int kClassId = 0x22176;
  static CRTTIGameScript<ContractMapControl> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  enum ETerrain : int { kNone = 0, kAir = 1, kWater = 2, kGround = 3 };

  ContractMapControl();

  void OnCreate() override {}
  void OnActivateOnModule() override;
  bool OnInputJoyAxis(int pad, int axis, float value) override { return (void)pad, (void)axis, (void)value, false; }
  void OnInit() override;
  bool OnClickLB(float x, float y) override;
  void OnLBDown(float x, float y) override;
  void OnLBUp(float x, float y) override;
  void OnMouseMoveOut() override;
  void OnMouseMove(float x, float y) override;

  // The terrain picture the map reads; the control keeps it.
  void SetTerrainImage(std::unique_ptr<IContractTerrainImage> image) { m_pTerrainImage = std::move(image); }

  float GetCursorX() const { return m_fCursorX; }
  float GetCursorY() const { return m_fCursorY; }
  bool IsDragging() const { return m_bDragging; }
  bool IsLocked() const { return m_bLocked; }
  int GetTerrain() const { return m_nTerrain; }

 private:
  struct SGroup {
    IUIElement* text = nullptr;
    IUIElement* money = nullptr;
    IUIElement* image = nullptr;
  };
  void MoveTo(float x, float y);
  void LayoutCursor();
  void SampleTerrain();
  void Lock();
  void Unlock();
  IUIElement* IconOf(int terrain) const;
  SGroup* GroupOf(int terrain);
  void JumpGroup(const SGroup& group, int frame);

  bool m_bDragging = false;
  float m_fCursorX = 0.0f, m_fCursorY = 0.0f;
  float m_fIconX = 0.0f, m_fIconY = 0.0f;
  IUIElement* m_pCursorX = nullptr;
  IUIElement* m_pCursorY = nullptr;
  IUIElement* m_pMapLimit = nullptr;
  IUIElement* m_pBoat = nullptr;
  IUIElement* m_pHelicopter = nullptr;
  IUIElement* m_pJeep = nullptr;
  IUIElement* m_pCursorGroup = nullptr;
  IUIElement* m_pCursorMarker = nullptr;
  std::unique_ptr<IContractTerrainImage> m_pTerrainImage;
  SGroup m_Ground, m_Air, m_Water;
  bool m_bLocked = false;
  int m_nTerrain = kNone;
};

class ContractTimeSelection : public UIButton {
 public:
  static constexpr int kClassId = 0x22175;
  static CRTTIGameScript<ContractTimeSelection> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ContractTimeSelection();

  void OnActivateOnModule() override;
  void OnInit() override;
  void OnPostUpdate() override;
  void OnLBDown(float x, float y) override;
  void OnLBUp(float x, float y) override;
  void OnMouseMoveOut() override;
  void OnMouseMove(float x, float y) override;

  float GetValue() const { return m_fValue; }
  bool IsDragging() const { return m_bDragging; }
  bool IsLocked() const { return m_bLocked; }
  KeyframeCurve* GetWeatherCurve() const { return m_pWeather.get(); }

 private:
  void SetValueFromX(float x);
  void Lock();
  void Unlock();

  IUIElement* m_pBrackets = nullptr;
  bool m_bDragging = false;
  std::unique_ptr<KeyframeCurve> m_pWeather;
  float m_fValue = 0.0f;
  float m_fShownValue = 0.0f;
  bool m_bLocked = false;
  IUIElement* m_pCursorGroup = nullptr;
  IUIElement* m_pCursorMarker = nullptr;
  IUIElement* m_pTrack = nullptr;
  IUIText* m_pTimeText = nullptr;
  IUIText* m_pConditionText = nullptr;
};
