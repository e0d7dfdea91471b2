#pragma once
// The bomb race's HUD: up to three lines that come and go on their own (the
// countdown to the next random bomb, the race status, the last pass), and
// one flashed bomb event (skipped down, forward, backward, or received)
// with its picture.

#include <string>

#include "race/HUD/HUDComponent.h"

class HUDKelvoDetonator : public HUDComponent {
 public:
  static constexpr int kClassId = 163921;
  static constexpr int kHudIndex = 100;
  // The parts, as bits.
  static constexpr int kCountdown = 1;
  static constexpr int kStatus = 2;
  static constexpr int kPass = 4;
  static constexpr int kAllParts = kCountdown | kStatus | kPass;
  static CRTTIGameScript<HUDKelvoDetonator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoDetonator() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void Hide() override;

  virtual void OnPartHidden(IUIElementTimeLine* element);
  virtual void ShowParts(int parts, const std::wstring& text1, const std::wstring& text2 = std::wstring(),
                         const std::wstring& text3 = std::wstring());
  virtual void HideParts(int parts, bool atOnce);
  virtual void SetPartTexts(int parts, const std::wstring& text1, const std::wstring& text2,
                            const std::wstring& text3);
  virtual void SetBits(int& set, int bits);
  virtual void ClearBits(int& set, int bits);

  int GetShownParts() const { return m_Shown; }
  int GetActiveParts() const { return m_Active; }
  IUIText* GetStatusText() const { return m_Status; }
  IUIText* GetCountdownValue() const { return m_CountdownValue; }
  IUIText* GetCountdownLabel() const { return m_CountdownLabel; }
  IUIText* GetPassText() const { return m_Pass; }

 private:
  // The part's element(s), label first for the countdown.
  void JumpPart(int part, int frame, bool makeVisible);

  int m_Shown = 0;
  int m_Active = 0;
  IUIText* m_Status = nullptr;
  IUIText* m_CountdownValue = nullptr;
  IUIText* m_CountdownLabel = nullptr;
  IUIText* m_Pass = nullptr;
  int m_ShowFrame = -1;
  int m_HideFrame = -1;
  int m_HiddenFrame = -1;
};

class HUDKelvoBombSkip : public HUDComponent {
 public:
  static constexpr int kClassId = 163920;
  static constexpr int kHudIndex = 99;
  // Event kinds; kClearText only empties the text.
  static constexpr int kSkippedDown = 0;
  static constexpr int kSkippedForward = 1;
  static constexpr int kSkippedBackward = 2;
  static constexpr int kReceived = 3;
  static constexpr int kClearText = 4;
  static CRTTIGameScript<HUDKelvoBombSkip> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoBombSkip() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  virtual void ShowEvent(int kind, bool sticky);
  virtual void SetReceiveOpacity(float opacity);

  IUIText* GetEventText() const { return m_Text; }
  // The image of an event kind 0..3.
  IUIImage* GetImage(int kind) const { return kind >= 0 && kind < 4 ? m_Images[kind] : nullptr; }

 private:
  IUIText* m_Text = nullptr;
  IUIImage* m_Images[4] = {};
};
