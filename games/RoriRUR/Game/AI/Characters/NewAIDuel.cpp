// A gunman in a duel: he drops what he was doing when it starts, keeps his
// hand off the trigger while everyone takes their place, fires once it
// runs, and lets his opponent go when it ends.
#include <algorithm>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Settings/Settings.h"

void NewAI::OnDuelStart() {
  if (AIController* brain = GetBrain()) brain->ClearTasks(0);
}

void NewAI::OnDuelPlaced() {
  // The duel's spot is his waypoint now, not the one he was sent on to.
  ForgetForcedNextWaypoint();
}

void NewAI::OnDuelAfterPlacing() {
  if (AIController* brain = GetBrain()) brain->EnableFiring(false);
}

void NewAI::OnDuelRunning() {
  if (AIController* brain = GetBrain()) brain->EnableFiring(true);
}

void NewAI::OnDuelEnd() {
  AIController* brain = GetBrain();
  if (!brain) return;
  brain->EnableFiring(false);
  brain->SetActiveEnemy(nullptr);
}

void NewAIHuman::OnDuelRunning() {
  if (GetActiveRightWeapon() || GetActiveLeftWeapon()) ReadyWeapons(-1);
  NewAI::OnDuelRunning();
}

float NewAIHuman::GetDuelDelay() const {
  const auto* module = dynamic_cast<const BrimelModuleSingle*>(GetLevel());
  if (!module || module->GetDuelProgress().GetState() == DuelProgress::kNone) return 0.0f;
  const SDuelParams& params = module->GetDuelProgress().GetParams();
  const int difficulty = g_pSettings ? std::clamp(g_pSettings->GetDifficulty(), 0, 3) : 1;
  return std::max(0.0f, params.aiWeaponDrawTime[difficulty]);
}
