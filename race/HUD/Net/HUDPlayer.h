#pragma once
// The player panel: HUDComponentBeing is the base of the widgets that show
// a being's health with a hit flash; HUDPlayer shows the viewer's health as
// a three-digit percentage and its figure as a stance image with a mask,
// dimmed while the viewer is down.

#include <string>

#include "race/HUD/HUDComponent.h"

class IUIImage;
class IUIText;

class HUDComponentBeing : public HUDComponent {
 public:
  static constexpr int kClassId = 0x220BE;
  static constexpr float kHitTime = 0.1f;
  // Hit states.
  static constexpr int kStateNormal = 0;
  static constexpr int kStateHit = 1;
  static constexpr int kStateLow = 2;
  static CRTTIAbstract<HUDComponentBeing> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Reset() override { ResetPanel(); }

  virtual void ShowPanel();
  virtual void ResetPanel() {}
  virtual void SetHitState(int state) { (void)state; }
  virtual void SetHealth(float health, float maximum) { UpdateHealthState(health, maximum); }
  virtual void ShowHit();
  virtual void StartHit();
  virtual void HideHit();
  virtual void OnHealthRaised() {}

  // The whole percent of a fraction, 1 for any health above none.
  static int Percent(float fraction);

 protected:
  void UpdateHealthState(float health, float maximum);

  bool m_Hit = false;
  float m_LastHealthFraction = -1.0f;
  bool m_Dirty = false;
  int m_LastPercent = -1;
  int m_HitState = -1;
};

class HUDPlayer : public HUDComponentBeing {
 public:
  static constexpr int kClassId = 0x220E7;
  static constexpr float kDimmedOpacity = 0.125f;
  static constexpr float kNormalOpacity = 0.9f;
  static CRTTIGameScript<HUDPlayer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void Refresh() override;
  void SetContext(IGSObject* viewer, ILevel* level, HUDManager* manager) override;
  void ResetPanel() override;
  void SetHitState(int state) override { m_HitState = state; }
  void SetHealth(float health, float maximum) override;

  virtual void SetPanelShown(bool shown);
  virtual void UpdatePlayer();
  virtual void OnPlayerUpdated() {}

  int GetHitState() const { return m_HitState; }
  IUIText* GetHealthText() const { return m_HealthText; }
  IUIElement* GetStanceGroup(int stance) const { return m_Stances[stance]; }
  IUIImage* GetStanceImage(int stance) const { return m_Images[stance]; }
  IUIImage* GetStanceMask(int stance) const { return m_Masks[stance]; }
  float GetDimOpacity() const { return m_DimOpacity; }

 private:
  bool IsViewerActive() const;

  IUIElement* m_Stances[2] = {};
  IUIImage* m_Masks[2] = {};
  IUIImage* m_Images[2] = {};
  std::string m_TextureBase;
  IUIText* m_HealthText = nullptr;
  int m_CurrentStance = 0;
  bool m_Dimmed = false;
  float m_LastShownFraction = -1.0f;
  float m_LastUpdateTime = -1.0f;
  float m_DimOpacity = 1.0f;
  bool m_FirstUpdate = false;
  bool m_ResetFlag = false;
};
