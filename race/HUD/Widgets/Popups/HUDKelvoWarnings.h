#pragma once
// The race's small warnings and offers: riding the wrong way, off the track,
// a stunt warning, an overhang ahead, and the offers to respawn and to skip.
// Each animates its elements in and out with "Show" and "Hide"; the race
// mode, the player's quad and the overhang sensors decide when.

#include "race/HUD/HUDComponent.h"

class IUIImage;
class IUIText;

// The wrong-way warning and the stunt warning share their look: a background
// and an outlined text, both heard by the widget.
class HUDKelvoWarningBase : public HUDComponent {
 public:
  void OnInit() override;
  IUIImage* GetBackground() const { return m_Background; }
  IUIText* GetText() const { return m_Text; }

 protected:
  IUIImage* m_Background = nullptr;
  IUIText* m_Text = nullptr;
};

class HUDKelvoWrongWay : public HUDKelvoWarningBase {
 public:
  static constexpr int kClassId = 0x28071;
  static constexpr int kHudIndex = 78;
  static CRTTIGameScript<HUDKelvoWrongWay> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoWrongWay() { SetHudComponentIndex(kHudIndex); }

  // The widget hides only once its background has played its way out.
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  virtual void ShowWarning();
  virtual void HideWarning();
  bool IsWarningShown() const { return m_Shown; }

 private:
  bool m_Shown = false;
};

class HUDKelvoStuntWarningInfo : public HUDKelvoWarningBase {
 public:
  static constexpr int kClassId = 0x2806D;
  static constexpr int kHudIndex = 79;
  static CRTTIGameScript<HUDKelvoStuntWarningInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoStuntWarningInfo() { SetHudComponentIndex(kHudIndex); }

  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override { (void)frame, (void)timeline; }
  virtual void ShowInfo();
};

class HUDKelvoOutOfTrack : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28075;
  static constexpr int kHudIndex = 88;
  static CRTTIGameScript<HUDKelvoOutOfTrack> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoOutOfTrack() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  // Plays the elements out; the widget itself stays visible.
  void Hide() override;
  virtual void ShowWarning();
  bool IsWarningShown() const { return m_Shown; }

 private:
  IUIImage* m_Sign = nullptr;
  IUIImage* m_Background = nullptr;
  bool m_Shown = false;
};

class HUDKelvoRespawn : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28076;
  static constexpr int kHudIndex = 89;
  static constexpr int kRespawnAction = 9;
  static constexpr const char* kActionNameKey = " &ActionName_Respawn&";
  static CRTTIGameScript<HUDKelvoRespawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoRespawn() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  // Names the key bound to respawning, then plays in.
  void ShowComponent() override;
  IUIText* GetRespawnText() const { return m_Text; }

 private:
  IUIText* m_Sign = nullptr;
  IUIImage* m_Background = nullptr;
  IUIText* m_Text = nullptr;
};

class HUDKelvoSkip : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28077;
  static constexpr int kHudIndex = 90;
  static CRTTIGameScript<HUDKelvoSkip> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoSkip() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  virtual void ShowSkip();

 private:
  IUIImage* m_Sign = nullptr;
  IUIImage* m_Background = nullptr;
};

class HUDKelvoHangoverObstacle : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28074;
  static constexpr int kHudIndex = 95;
  static CRTTIGameScript<HUDKelvoHangoverObstacle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoHangoverObstacle() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  virtual void ShowWarning();
  bool IsWarningShown() const { return m_Shown; }

 private:
  IUIImage* m_Arrow = nullptr;
  bool m_Shown = false;
};
