#pragma once
// The dashboard's main page as the race game shows it: the player's race
// summary from the statistics manager, and a close that lands back on the
// options hub the dashboard was opened from.

#include "ui/Menus/Dashboard/MenuDashboardMain.h"

class MenuDashboardMainKelvo : public MenuDashboardMain {
 public:
  static constexpr int kClassId = 0x280B4;
  static CRTTIGameScript<MenuDashboardMainKelvo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The switch to the options hub, as the hub's own navigation makes it.
  static constexpr int kReturnSwitchMode = 16;
  static constexpr float kRowScale = 0.7f, kRowScaleSpanish = 0.666f;

  using MenuDashboardMain::Show;
  void Show(void* data) override;
  void UpdateStatistics() override;
  void GoBack() override;
  // The page's own close button closes the whole dashboard the same way.
  void CloseDashboard() override { GoBack(); }
  void OnTransOutEnd() override;
  void OnTransInStart() override;
  void OnTransOutStart() override;

  bool IsReturnPending() const { return m_bReturnPending; }
  // The scale of the statistic rows for a language code.
  static float RowScaleForLanguage(const char* languageCode);

 private:
  void ReturnToOptionsHub(bool closeDashboard);

  bool m_bReturnPending = false;
};
