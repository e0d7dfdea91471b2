// The body's side of a reload: the guns in hand sound it, and one played
// behind other work ends on the "FinishReload" call with the gun filled.
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"

extern const CRTTIVoidMethod g_NewAIFinishReloadMethod(&NewAI::s_RTTI, "FinishReload",
                                                       &ScriptMethod<NewAI, &NewAI::FinishReload>);

void NewAI::BeginReload() {
  m_Reloading = true;
  for (int hand = 0; hand < 2; ++hand) {
    if (Weapon* weapon = GetHandWeapon(hand))
      for (int slot = 0; slot < weapon->GetAmmoSlotCount(); ++slot) weapon->BeginReload(slot);
  }
}

void NewAI::EndReload() {
  if (!m_Reloading) return;
  m_Reloading = false;
  for (int hand = 0; hand < 2; ++hand) {
    if (Weapon* weapon = GetHandWeapon(hand))
      for (int slot = 0; slot < weapon->GetAmmoSlotCount(); ++slot) weapon->EndReload(slot);
  }
}

void NewAI::FinishReload() {
  if (AIController* brain = GetBrain()) {
    brain->ReloadWeapon(0);
  } else {
    RefillWeapon(0, -1);
  }
  if (Weapon* weapon = GetHandWeapon(0))
    for (int slot = 0; slot < weapon->GetAmmoSlotCount(); ++slot) weapon->FinishReload(slot);
  EndReload();
  // The motion clips the reload held go back to the walk once it is done.
  if (IsMotionAnimHeldBy(kReloadMotionHold)) EnableUpdateMotionAnim(0, kReloadMotionHold);
}
