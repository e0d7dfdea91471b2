/*
 * Declares three independent HUDComponent panels that share no state. Each passes its HUD index to
 * the component in its constructor and holds element pointers that stay null until OnInit has
 * bound them.
 */
#pragma once
// Small race HUD panels: the player-info panel (name, rank, score and
// ranking), the respawn panel and the holder of the motion-sensor-off
// indicator.

#include <string>

#include "foundation/qrv_string.h"
#include "race/HUD/HUDComponent.h"

class HUDPlayerInfo : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2807F;
  // Handed to SetHudComponentIndex by the constructor, before OnInit runs; it is separate from the
  // class id, which goes to the RTTI record.
  static constexpr int kHudIndex = 106;
  static CRTTIGameScript<HUDPlayerInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDPlayerInfo() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  // Shows the panel and starts its way in, but sets no texts; those come from SetPlayerInfo alone.
  virtual void ShowPlayerInfo();
  virtual void SetPlayerInfo(const qrv::string& name, const qrv::wstring& ranking, const qrv::wstring& score,
                             const qrv::string& rank);

 private:
  IUIImage* m_Background = nullptr;
  IUIText* m_Name = nullptr;
  IUIText* m_Rank = nullptr;
  IUIText* m_Score = nullptr;
  IUIText* m_Ranking = nullptr;
};

class HUDRespawn : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28066;
  static constexpr int kHudIndex = 56;
  static CRTTIGameScript<HUDRespawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDRespawn() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  // Does nothing while the current mode reports that the player is spectating.
  virtual void ShowRespawn();

 private:
  IUIImage* m_Background = nullptr;
};

class HUDKinectInfo : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28085;
  static constexpr int kHudIndex = 122;
  static CRTTIGameScript<HUDKinectInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKinectInfo() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;

 private:
  IUIImage* m_OffIndicator = nullptr;
};
