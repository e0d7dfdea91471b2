/*
 * Each widget sets its HUD slot in the constructor and receives its layout pointers in OnInit, so
 * the getters return null before that and may do so afterwards. The pointers refer to elements of
 * the layout, and these classes do not delete them. Show, Hide and SetValue expect OnInit to have
 * run, because without the bound elements they have little or nothing to act on.
 */
#pragma once
// Small race HUD indicators: a marker on a vertical scale, the arena badge
// laps, the checkpoint flash, the boost hint and the brake hint that a player
// sees only for the first few times.

#include <string>
#include <vector>

#include "race/HUD/HUDComponent.h"

// Slides one image between two heights taken from the layout, so moving the scale in the layout
// needs no change in code.
class HUDEvoIndicator : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2804E;
  static constexpr int kHudIndex = 58;
  static CRTTIGameScript<HUDEvoIndicator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDEvoIndicator() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  // -1 puts the marker at the bottom of the scale, 1 at the top.
  virtual void SetValue(float value);

  IUIImage* GetMarker() const { return m_Marker; }
  // Both ends are relative positions as measured in OnInit, and stay 0 when the marker was not
  // found.
  float GetTopY() const { return m_TopY; }
  float GetBottomY() const { return m_BottomY; }

 private:
  IUIImage* m_Marker = nullptr;
  IUIImage* m_Background = nullptr;
  float m_TopY = 0.0f;
  float m_BottomY = 0.0f;
};

// Shows and hides a group holding three lap texts. It binds the texts but writes nothing into
// them.
class HUDArenaBadgeInfo : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28047;
  static constexpr int kHudIndex = 48;
  static CRTTIGameScript<HUDArenaBadgeInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDArenaBadgeInfo() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Show() override;
  void Hide() override;

  IUIGroup* GetGroup() const { return m_Group; }
  IUIText* GetGoldLaps() const { return m_Gold; }

 private:
  IUIGroup* m_Group = nullptr;
  IUIText* m_Gold = nullptr;
  IUIText* m_Silver = nullptr;
  IUIText* m_Bronze = nullptr;
};

// Restarts its image's animation on each Show and has no hiding logic of its own.
class HUDCheckpoint : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28064;
  static constexpr int kHudIndex = 54;
  static CRTTIGameScript<HUDCheckpoint> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDCheckpoint() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Show() override;

  IUIImage* GetImage() const { return m_Image; }

 private:
  IUIImage* m_Image = nullptr;
};

// Closes itself: when the main text's animation reaches its "Stop" frame, OnNamedFrame hides the
// widget, so the caller has only to show it.
class HUDKelvoBoostInfo : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2806F;
  static constexpr int kHudIndex = 81;
  // Index of the input action whose key name is written into the second text.
  static constexpr int kBoostAction = 7;
  static CRTTIGameScript<HUDKelvoBoostInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoBoostInfo() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Show() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;

  IUIText* GetText() const { return m_Text; }
  IUIText* GetKeyText() const { return m_Text1; }

 private:
  IUIImage* m_Background = nullptr;
  IUIText* m_Text = nullptr;
  IUIText* m_Text1 = nullptr;
};

// Stays up until Hide is called, unlike the boost hint, and refuses to show once the program-wide
// limit is reached.
class HUDKelvoBreakSteering : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28093;
  static constexpr int kHudIndex = 98;
  static constexpr int kBrakeAction = 1;
  // The hint is shown this many times in a run of the program, no more.
  static constexpr int kMaxShows = 6;
  static CRTTIGameScript<HUDKelvoBreakSteering> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoBreakSteering() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Show() override;
  void Hide() override;
  // The empty body keeps named frames from having any effect on this widget, including what the
  // base class would do with them.
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override { (void)frame, (void)timeline; }
  // Adds nothing to the list, not even the base class's own entries.
  void GetResourcesUsed(std::vector<std::string>& list) const override { (void)list; }

  bool IsHintShown() const { return m_Shown; }
  IUIText* GetKeyText() const { return m_Button; }
  // Static because the count belongs to the program and not to one widget, so it survives a HUD
  // being rebuilt.
  static int GetShowCount();

 private:
  IUIText* m_Hint = nullptr;
  IUIText* m_Button = nullptr;
  IUIGroup* m_Group = nullptr;
  // Tells a new showing from a repeated call, so that one showing is counted once.
  bool m_Shown = false;
};
