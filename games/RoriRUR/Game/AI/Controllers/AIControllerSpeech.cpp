// When the brain lets its pawn speak: the level's squad clock for the
// event decides, so a crowd that sees one thing does not cry out at once.
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/TeamScreamManager.h"

bool AIController::CanSpeak(int event) const {
  if (!g_pTeamScreamManager) return false;
  const float now = static_cast<float>(GetTime());
  if (!g_pTeamScreamManager->CanScream(event, now)) return false;
  return !IsAlarmSpeechEvent(event) || now - m_LastAlarmSpeechTime > 3.0f;
}
