/*
 * Passes the remaining time of a story level's countdown to the time-left panel, and returns false
 * without touching the panel when the panel, the module or the timer is absent.
 */
#include "race/HUD/Widgets/Campaign/HUDMissionCountdown.h"

#include "games/RoriRUR/Game/Campaign/CountdownTimer.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDKelvoFETimeLeft.h"

bool UpdateMissionCountdownHud(HUDManagerKelvo* hud, const IGSObject* level) {
  HUDKelvoFETimeLeft* panel = hud ? hud->GetFETimeLeft() : nullptr;
  const auto* module = dynamic_cast<const BrimelModuleSingle*>(level);
  const auto* timer = module ? dynamic_cast<const CountdownTimer*>(module->GetCountdownTimer()) : nullptr;
  if (!panel || !timer) return false;
  const float remaining = timer->GetRemaining();
  // Zero still counts as running; only a negative time releases the panel.
  if (remaining < 0.0f) return false;
  if (!panel->IsVisible()) panel->Show();
  panel->SetTimeLeft(remaining, true);
  return true;
}
