// A dead human's body stays where it fell while the camera sees it or the
// player stands near; out of sight and far enough it goes, and two minutes
// after the death it goes even under the player's eyes.
#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/rtti.h"

const CRTTIVoidMethod g_NewAIHumanDisappearAfterDeathCheckMethod(
    &NewAIHuman::s_RTTI, "DisappearAfterDeathCheck", &ScriptMethod<NewAIHuman, &NewAIHuman::DisappearAfterDeathCheck>);

const CRTTIVoidMethod g_NewAIHumanDyingEndMethod(&NewAIHuman::s_RTTI, "DyingEnd",
                                                 &ScriptMethod<NewAIHuman, &NewAIHuman::DyingEnd>);
extern const CRTTIVoidMethod g_NewAIHumanStopBurningMethod;
extern const CRTTIVoidMethod g_NewAIHumanUpdateFireMethod;

void NewAIHuman::LoosenBodyForDeath() {
  for (int hand : {m_LeftHandElement, m_RightHandElement})
    if (hand >= 0) ResetElementsDescendantsToReferenceFrame(hand);
  // Its death ends the reaction that held the weapons' timers: they go on
  // with the weapons, wherever they fall.
  FreezeHandWeaponCalls(false);
  auto* gun = m_HumanData ? dynamic_cast<IControlObject*>(m_HumanData->OperatedObject) : nullptr;
  if (!gun || GetParent() != gun) return;
  if (auto* cannon = dynamic_cast<StationaryCannon*>(gun); cannon && cannon->GetOperator() == this) cannon->DismountAI();
  gun->DetachChild(this, true);
  ChangePhysicsType(kWalkerPhysicsType);
}

void NewAIHuman::LayBodyDown() {
  StartLookingStraightAhead("Eyes", kEyesFirst, kEyesSecond, kEyesThird);
  // The lying body keeps its own box: one as wide as its reach would stand
  // in the way of whatever swings or rolls by.
  SetEllipsoidNoExtents(fEllipsoidRadius, kDeadBodyRadius, 0.5f * kDeadBodyRadius);
}

void NewAIHuman::Die() {
  const bool wasDead = IsDead();
  if (!wasDead && m_AIDataActive) LoosenBodyForDeath();
  NewAI::Die();
  if (wasDead || !IsDead()) return;
  LayBodyDown();
  // The body stops where its last clip left it.
  CallMethodIn(&g_NewAIHumanDyingEndMethod, 0.0f);
  // The body burns on where it fell, and is put out a moment later.
  if (!IsFireOut())
    CallMethodEveryMinMax(&g_NewAIHumanUpdateFireMethod, 0.3f, 0.6f, m_OwnRandom.FloatInRange(0.0f, 0.3f));
  StartDisappearCheck();
  CallMethodIn(&g_NewAIHumanStopBurningMethod, 1.0f);
}

void NewAIHuman::DyingEnd() {
  StopCurrentAnimation(false);
  DisableCallMethod(&g_NewAIHumanDyingEndMethod);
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
  // The latest time, not the time left: the dump of a loaded level that
  // stands behind its loading screen while the clock runs shows the save's.
  char text[48];
  std::snprintf(text, sizeof text, " body removed by %.1f s", static_cast<double>(m_fDeathTime + kBodyKeptAtMost));
  out += text;
}
