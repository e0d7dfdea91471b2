#pragma once
// The network HUD's message widgets: the chat rows, which move aside while
// the in-game network menu is open, the urgent messages, and the block of
// symbolic messages laid out as right-aligned paragraphs.

#include <string>

#include "race/HUD/Net/HudMessages.h"

class BrimelModule;
class IUIElement;
class IUIHtml;

class HUDNetChat : public HudMessageList {
 public:
  static constexpr int kClassId = 139481;
  static constexpr int kHudIndex = 27;
  static CRTTIGameScript<HUDNetChat> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDNetChat();
  void OnInit() override;
  void OnPostUpdate() override;
  void SetContext(IGSObject* viewer, ILevel* level, HUDManager* manager) override;

  // The marker the rows were last placed at; null before the first placement.
  const IUIElement* GetPlacedAt() const { return m_PlacedAt; }

 private:
  const IUIElement* ChooseMarker() const;
  BrimelModule* m_Module = nullptr;
  IUIElement* m_PosNormal = nullptr;
  IUIElement* m_PosMenu = nullptr;
  IUIElement* m_PosMenuSummary = nullptr;
  const IUIElement* m_PlacedAt = nullptr;
};

class HUDNetUrgentMessage : public HudMessageList {
 public:
  static constexpr int kClassId = 139490;
  static constexpr int kHudIndex = 29;
  static CRTTIGameScript<HUDNetUrgentMessage> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDNetUrgentMessage();
};

class HUDNetSymbolicMessage : public HudMessages {
 public:
  static constexpr int kClassId = 139488;
  static constexpr int kHudIndex = 30;
  static CRTTIGameScript<HUDNetSymbolicMessage> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDNetSymbolicMessage();
  void OnInit() override;
  void Update() override;

  const std::wstring& GetShownHtml() const;

 private:
  IUIHtml* m_Texts = nullptr;
};
