// A dead human's body stays where it fell while the camera sees it or the
// player stands near; out of sight and far enough it goes, and two minutes
// after the death it goes even under the player's eyes.
#include <algorithm>
#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/rtti.h"

const CRTTIVoidMethod g_NewAIHumanDisappearAfterDeathCheckMethod(
    &NewAIHuman::s_RTTI, "DisappearAfterDeathCheck", &ScriptMethod<NewAIHuman, &NewAIHuman::DisappearAfterDeathCheck>);

void NewAIHuman::Die() {
  const bool wasDead = IsDead();
  NewAI::Die();
  if (!wasDead && IsDead()) StartDisappearCheck();
}

bool NewAIHuman::UseShortBodyRemoval() { return !g_pSettings || g_pSettings->m_HumanAIOption != 0; }

void NewAIHuman::StartDisappearCheck() {
  if (bCanBodyDisappearAfterDeath)
    CallMethodEvery(&g_NewAIHumanDisappearAfterDeathCheckMethod, kBodyCheckPeriod, DisappearDelay());
}

void NewAIHuman::DisappearAfterDeathCheck() {
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  const IGSObject* player = module ? module->GetPlayer() : nullptr;
  const auto* playerBody = dynamic_cast<const IControlObject*>(player);
  if (m_fDeathTime > 0.0f && GetTime() - m_fDeathTime < kBodyKeptAtMost) {
    const ILevel* level = GetLevel();
    if (level && GetLastVisibleFrame() == level->GetRenderCounter()) return;
    if (playerBody && (playerBody->GetWorldPosition() - GetWorldPosition()).Length() <= DisappearDistance()) return;
  }
  DisableCallMethod(&g_NewAIHumanDisappearAfterDeathCheckMethod);
  if (!IsRenderable()) return;
  // Fire on a body that goes is put out first: nothing is left burning unseen.
  StopBurning();
  Disappear(nullptr);
}

void NewAIHuman::DescribeBody(std::string& out) const {
  if (!IsDead() || !IsRenderable()) return;
  if (!bCanBodyDisappearAfterDeath) {
    out += " body kept";
    return;
  }
  const double left = std::max(0.0, kBodyKeptAtMost - (GetTime() - m_fDeathTime));
  char text[48];
  std::snprintf(text, sizeof text, " body removed in %.0f s", left);
  out += text;
}
