/*
 * Places a widget in its layout, registers it with the current HUD manager and carries it through
 * its on and off states. Two switches work together: enabled follows the level's flag for the
 * widget's index, and active follows from it but can drop on its own while the HUD is suspended.
 * SetContext drives the first switch, and OnActivate and OnDeactivate hear the changes of the
 * second. Frame updates stop when the widget hides.
 */
#include "race/HUD/HUDComponent.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/core/scheduler.h"
#include "race/HUD/HUDManager.h"

CRTTIGameScript<HUDComponent> HUDComponent::s_RTTI("HUDComponent", HUDComponent::kClassId, &NoRTTIFields,
                                                   IUIGroup::GetNativeClass());
const CRTTIVoidMethod g_HUDComponentMoveTopMethod(&HUDComponent::s_RTTI, "MoveTop",
                                                  &ScriptMethod<HUDComponent, &HUDComponent::MoveTopScript>);

void HUDComponent::OnInit() {
  IUIGroup::OnInit();
  if (g_pGame && g_pGame->IsNetGame()) {
    // The layout marks where the widget stands in network games.
    if (IUIElement* marker = FindElement(kNetPositionerName, true)) {
      // The shift is measured on the screen but applied to the relative position, so the parent's
      // offset drops out. With the marker at 300, the widget at 120 and its own x at 20, the new x
      // is 200.
      const float dx = marker->GetScreenX() - GetScreenX();
      const float dy = marker->GetScreenY() - GetScreenY();
      SetRelativePos(GetX() + dx, GetY() + dy);
    }
  }
  HUDManager* current = HUDManager::GetCurrent();
  if (current && m_HudComponentIndex >= 0 && m_HudComponentIndex < kTableSize) {
    current->RegisterComponent(m_HudComponentIndex, this);
  }
  SetVisible(false);
}

void HUDComponent::SetTextIfChanged(IUIText* text, const wchar_t* value) {
  if (text && text->GetShownText() != value) text->SetTextExplicit(value);
}

void HUDComponent::OnActivateOnModule() {
  IUIGroup::OnActivateOnModule();
  RegisterFrameHandler(CFrameHandlers::kPostUpdateClass);
}

void HUDComponent::Hide() {
  if (!IsVisible()) return;
  IUIGroup::Hide();
  SetCanUpdate(false);
}

void HUDComponent::ShowComponent() {
  if (IsVisible()) return;
  Show();
  SetCanUpdate(true);
}

void HUDComponent::Suspend() {
  if (m_IgnoresSuspend) return;
  m_ActiveBeforeSuspend = m_Active;
  if (!IsVisible()) return;
  if (m_Active) {
    m_Active = false;
    OnDeactivate();
  }
  m_Suspended = true;
}

void HUDComponent::Resume() {
  if (!m_Suspended) return;
  // Going through SetActive keeps a widget that was disabled during the suspension switched off,
  // because CanActivate refuses it.
  SetActive(m_ActiveBeforeSuspend);
  m_Suspended = false;
}

void HUDComponent::SetContext(IGSObject* viewer, ILevel* level, HUDManager* manager) {
  m_Viewer = viewer;
  m_Level = level;
  m_HUDManager = manager;
  if (m_HudComponentIndex < 0) return;
  const auto* module = dynamic_cast<const BrimelModule*>(level);
  SetEnabled(module && module->IsHudComponentEnabled(m_HudComponentIndex));
}

void HUDComponent::SetEnabled(bool enabled) {
  if (enabled == m_Enabled) return;
  if (enabled && !CanEnable()) return;
  // The flag must be stored before Activate runs, since the default CanActivate reads it and would
  // refuse otherwise.
  m_Enabled = enabled;
  if (enabled) {
    Activate();
  } else {
    Deactivate();
  }
}

void HUDComponent::SetActive(bool active) {
  if (active == m_Active) return;
  if (active && !CanActivate()) return;
  m_Active = active;
  if (active) {
    OnActivate();
  } else {
    OnDeactivate();
  }
}

void HUDComponent::Activate() {
  if (m_Active || !CanActivate()) return;
  m_Active = true;
  OnActivate();
}

void HUDComponent::Deactivate() {
  if (!m_Active) return;
  m_Active = false;
  OnDeactivate();
}
