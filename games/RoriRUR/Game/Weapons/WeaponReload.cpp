// A weapon's reload, slot by slot: the sounds of the slot's ammunition at
// each step and the rotating element's turn per step. The rounds themselves
// are filled by whoever runs the reload (a gun hand's reload states), since
// only the machine that owns the weapon may change its counts.
#include "games/RoriRUR/Game/Weapons/Params/WpnAmmo.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"

bool Weapon::RefillsWholeClip() const {
  const IWpnLogicParams* logic = Logic();
  return logic && logic->IsReloadWholeClipAtOnce();
}

void Weapon::BeginReload(int slot) {
  if (WpnAmmo* ammo = GetAmmoComponent(slot)) AttachSoundFromSet(ammo->m_cSBReloadBegin, false);
}

void Weapon::StepReload(int slot) {
  if (WpnAmmo* ammo = GetAmmoComponent(slot)) AttachSoundFromSet(ammo->m_cSBReload, false);
  RotateOnReload();
}

void Weapon::FinishReload(int slot) {
  if (WpnAmmo* ammo = GetAmmoComponent(slot)) AttachSoundFromSet(ammo->m_cSBReloadEnd, false);
  UpdateAmmoSkin();
}

// Cut short, the reload leaves the weapon showing what it holds.
void Weapon::EndReload(int slot) {
  (void)slot;
  UpdateAmmoSkin();
}
