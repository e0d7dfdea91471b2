/*
 * Declares four separate widgets that share no state with each other. Their element pointers are
 * null until OnInit binds them by name. The score and to-lead widgets work from the racers'
 * network records, whereas the notice and the carrier panel show what they are handed.
 */
#pragma once
// The flag race's HUD: the viewed player's score against the mode's target,
// the points the leader is ahead, a short red notice (flag lost, or seconds)
// that hides itself, and the flag carrier's points panel.

#include <string>
#include <vector>

#include "race/HUD/HUDComponent.h"

class IRaceModeRacer;

class HUDKelvoFRScore : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28082;
  static constexpr int kHudIndex = 94;
  static CRTTIGameScript<HUDKelvoFRScore> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoFRScore() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  // Takes a text key, where SetTitleExplicit takes finished text. Both do nothing while the title
  // is unbound or already reads the same.
  virtual void SetTitle(const std::string& key);
  virtual void SetTitleExplicit(const std::wstring& text);
  virtual void Update();

  IUIText* GetTitle() const { return m_Title; }
  IUIText* GetPoints() const { return m_Points; }
  IUIText* GetMaxPoints() const { return m_MaxPoints; }

 private:
  IUIText* m_Title = nullptr;
  IUIText* m_Points = nullptr;
  IUIText* m_MaxPoints = nullptr;
};

class HUDKelvoFRToLead : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28048;
  static constexpr int kHudIndex = 49;
  static CRTTIGameScript<HUDKelvoFRToLead> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoFRToLead() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void ShowComponent() override;
  // Both racers need a network record, or the call changes nothing. The widget hides when they are
  // the same racer or the leader is not a whole point ahead.
  virtual void UpdateToLead(IRaceModeRacer* viewed, IRaceModeRacer* leader);

  IUIText* GetDiff() const { return m_Diff; }

 private:
  IUIText* m_Diff = nullptr;
  IUIText* m_Title = nullptr;
};

class HUDKelvoFlagCountdown : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2807D;
  static constexpr int kHudIndex = 104;
  // The delay ShowText gives CallMethodIn for HideNow.
  static constexpr float kShowSeconds = 2.0f;
  static CRTTIGameScript<HUDKelvoFlagCountdown> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoFlagCountdown() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  void Show() override;
  virtual void SetSeconds(int seconds);
  virtual void ShowFlagLost();
  // Sets the text, reddens the background and books HideNow, but does not make the notice visible.
  virtual void ShowText(const std::wstring& text);
  // The target of the timed call; it goes through the virtual Hide.
  virtual void HideNow();
  virtual bool IsShowing() const { return m_Showing; }

  IUIText* GetTimeText() const { return m_Time; }
  IUIImage* GetBackground() const { return m_Background; }

 private:
  IUIText* m_Time = nullptr;
  IUIImage* m_Background = nullptr;
  // Set by Show and cleared by Hide or by an end frame of the animation, so it can turn false
  // before the component itself is hidden.
  bool m_Showing = false;
};

// The layout must give it its three elements.
class HUDKelvoFlagCarrierPoints : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28059;
  static constexpr int kHudIndex = 114;
  static CRTTIGameScript<HUDKelvoFlagCarrierPoints> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoFlagCarrierPoints() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  void Show() override;
  // Writes through m_Points without a test, so OnInit must have run.
  virtual void SetPoints(int points);

  IUIText* GetPointsText() const { return m_Points; }

 private:
  void JumpAll(const char* frame);

  IUIText* m_Points = nullptr;
  IUIText* m_Title = nullptr;
  IUIImage* m_Background = nullptr;
};
