#pragma once
// The network HUD's chat line: opened by the game mode for all players or
// for the own team, it takes the level's input while the player writes, and
// sends the line on Enter; an empty line keeps it open, Escape closes it.

#include <string>

#include "race/HUD/HUDComponent.h"

class IUIText;
class UIEditBox;

class HUDNetChatEdit : public HUDComponent {
 public:
  static constexpr int kClassId = 139482;
  static constexpr int kHudIndex = 28;
  static constexpr int kModeAll = 0;
  static constexpr int kModeTeam = 1;
  static CRTTIGameScript<HUDNetChatEdit> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDNetChatEdit() { SetHudComponentIndex(kHudIndex); }
  void OnInit() override;
  void Hide() override;
  bool HandleUIMessage(const EUIMessage::SUIMessage* message) override;
  void OnActivate() override;
  void OnDeactivate() override;

  // In slot order; the delayed ones are script methods run at the frame's end.
  virtual void StartEditing();
  virtual void StopEditing();
  virtual void StartEditingDelayed();
  virtual void StopEditingDelayed();
  virtual void Open(int mode);
  // What the network HUD asks when the game mode opens the chat: the line
  // opens in that mode; the HUD's enabling of its widgets leaves it closed.
  void RequestOpen(int mode);
  bool CanActivate() const override { return HUDComponent::CanActivate() && m_OpenRequested; }

  int GetChatMode() const { return m_ChatMode; }
  UIEditBox* GetEditBox() const { return m_Edit; }
  IUIText* GetTitle() const { return m_Title; }

 private:
  UIEditBox* m_Edit = nullptr;
  IUIText* m_Title = nullptr;
  IUIElement* m_Background = nullptr;
  int m_ChatMode = kModeAll;
  bool m_OpenRequested = false;
};
