#pragma once
// Where a hit came from: arrow images around the screen's centre, each of
// which turns toward a hit's direction relative to where the camera looks,
// plays its "Indicate" animation and fades out. The blood and dirt marks are
// the same images without the turning; the mud splatters reuse the widget's
// bookkeeping for their marks.

#include <vector>

#include "race/HUD/HUDComponent.h"

class DamageIndicator : public IUIImage {
 public:
  static constexpr int kClassId = 0x220AF;
  // A second hit this close (degrees) restarts the arrow already showing it.
  static constexpr float kNearAngle = 10.0f;
  static constexpr const char* kIndicateFrame = "Indicate";
  static constexpr const char* kEndFadingFrame = "EndFading";
  static CRTTIGameScript<DamageIndicator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Engine operations: a new indicator starts faded, and hears its own
  // animation reach its faded end.
  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override { (void)timeline, NotifyFrame(frame); }

  // Own operations.
  virtual bool IsIndicating() const { return m_Indicating; }
  virtual float GetIndicateStartTime() const { return m_IndicateStartTime; }
  virtual float GetAngle() const { return m_Angle; }
  // The id of "EndFading"; reaching it ends the indication.
  virtual int NotifyFrame(int frame);
  virtual void Indicate(float angle, float cameraHeading);
  virtual void Reindicate(float cameraHeading);
  virtual bool IsNearAngle(float angle) const;
  virtual void UpdateRotation(float cameraHeading) { SetScreenAngle(m_Angle - cameraHeading); }
  virtual void StartIndicate();
  // Also the layout's script method, called at the end of "Indicate".
  virtual void Deactivate();
  virtual void SetScreenAngle(float angle) { SetRotation(angle); }
  // Places the image by its parent, which the layout may use as its pivot.
  virtual void SetParentPosition(const vec3& position);
  virtual void SetRotation(float angle) { IUIImage::SetRotation(angle); }
  // Into (-180, 180]: one step each way, which every hit direction needs.
  static float NormalizeAngle(float angle);

 private:
  float m_Angle = 0.0f;
  bool m_Indicating = false;
  float m_IndicateStartTime = 0.0f;
};

// Marks that stay where they were put: they never turn with the camera.
class BloodMark : public DamageIndicator {
 public:
  static constexpr int kClassId = 0x280C8;
  static CRTTIGameScript<BloodMark> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void UpdateRotation(float cameraHeading) override { (void)cameraHeading; }
};

class DirtMark : public DamageIndicator {
 public:
  static constexpr int kClassId = 0x28044;
  static CRTTIGameScript<DirtMark> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void UpdateRotation(float cameraHeading) override { (void)cameraHeading; }
};

class HUDDamageIndicator : public HUDComponent {
 public:
  static constexpr int kClassId = 0x220C9;
  static constexpr int kHudIndex = 16;
  static constexpr const char* kIndicatorPrefix = "ID_INDICATOR_";
  static constexpr float kRadToDeg = 57.295776f;
  static CRTTIGameScript<HUDDamageIndicator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDDamageIndicator() { SetHudComponentIndex(kHudIndex); }

  // Engine and component operations.
  void OnInit() override;
  void OnDestroy() override;
  void Hide() override;
  void Refresh() override;
  void Reset() override { StopAllIndicators(); }
  void SetContext(IGSObject* viewer, ILevel* level, HUDManager* manager) override;

  // Own operations.
  virtual void ShowDamage(float angle) { AddDamage(angle); }
  virtual void AddDamage(float angle);
  virtual void UpdateIndicators();
  virtual void StopAllIndicators();
  // The viewer camera's heading in degrees; the last one known without it.
  virtual float GetCameraHeading();

  const std::vector<DamageIndicator*>& GetIndicators() const { return m_Indicators; }

 protected:
  // The layout's marks numbered from 0 under `prefix`, up to the first
  // number missing or of another class.
  template <class Mark>
  std::vector<DamageIndicator*> FindNumberedMarks(const char* prefix);
  // The mark a new hit takes when none shows its direction: an idle one,
  // else the one started longest ago (the earlier on equal times).
  DamageIndicator* FreeOrOldestMark() const;

  std::vector<DamageIndicator*> m_Indicators;
  float m_CameraHeading = 0.0f;
};
