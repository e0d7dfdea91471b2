#pragma once
// The offer to take the lone racer's race online: it slides in with its
// message and the key that accepts, counts the offer down on the race clock
// and, when nobody answered in time, declines for the player and slides out.

#include <string>
#include <vector>

#include "race/HUD/HUDComponent.h"

class HUDKelvoMpFromSp : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28083;
  static constexpr int kHudIndex = 120;
  // The rider's action that takes the offer, and the choice an offer that
  // ran out makes.
  static constexpr int kAcceptAction = 24;
  static constexpr int kRanOutChoice = 2;
  static CRTTIGameScript<HUDKelvoMpFromSp> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoMpFromSp() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void OnPostUpdate() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void Hide() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  void ShowMessage(const std::wstring& message, float seconds);
  void PlayTransOut();
  virtual void ShowPanel();

  bool IsShowing() const { return m_Showing; }
  bool IsLeaving() const { return m_Leaving; }
  // The callers' test before they send it away.
  bool CanLeave() const { return IsVisible() && !m_Leaving; }
  float GetDisplayTime() const { return m_DisplayTime; }
  float GetStartTime() const { return m_StartTime; }
  const std::wstring& GetMessage() const { return m_Message; }
  IUIText* GetInfoText() const { return m_Info; }
  IUIText* GetButtonText() const { return m_Button; }

 private:
  IUIText* m_Info = nullptr;
  IUIText* m_Button = nullptr;
  IUIImage* m_Background = nullptr;
  int m_TransOutEndFrame = -1;
  bool m_Leaving = false;
  float m_DisplayTime = 0.0f;
  bool m_Showing = false;
  float m_StartTime = -1.0f;
  std::wstring m_Message;
};
