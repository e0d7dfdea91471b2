#pragma once
// The network free race's lap panel: the best lap of the race and the best
// lap of the racer under the camera, whose place it hands to the rank.

#include "race/HUD/HUDComponent.h"

class HUDKelvoRank;

class HUDKelvoFreeRace : public HUDComponent {
 public:
  static constexpr int kClassId = 163927;
  static constexpr int kHudIndex = 112;
  static CRTTIGameScript<HUDKelvoFreeRace> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoFreeRace() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  virtual void Show() override;
  virtual void UpdateOwnLap(HUDKelvoRank* rank);
  virtual void SetBestLap(float seconds);

  struct Box {
    IUIGroup* group = nullptr;
    IUIText* label = nullptr;
    IUIText* value = nullptr;
  };
  const Box& GetBestLapBox() const { return m_BestLap; }
  const Box& GetOwnLapBox() const { return m_OwnLap; }

 private:
  Box BindBox(const char* name);

  Box m_BestLap;
  Box m_OwnLap;
};
