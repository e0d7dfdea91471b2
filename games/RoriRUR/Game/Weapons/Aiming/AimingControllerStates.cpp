// The gun hand of a mounted gun: which attack each state of the gun's state
// machine stands for, and what the controller does as the machine enters and
// leaves them.
#include <iterator>

#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStates.h"
#include "games/RoriRUR/Game/Weapons/Aiming/AimingController.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"

namespace aiming_states {

// Attack states come in start, loop and end triplets; each stands for one
// attack index of the weapon.
struct SAttackTriplet {
  int start;
  int index;
};
constexpr SAttackTriplet kTriplets[] = {{30, 11}, {33, 12}, {36, 13}, {40, 14}, {43, 15}, {46, 16}, {50, 20}, {53, 21},
                                        {56, 22}, {70, 17}, {73, 18}, {76, 19}, {80, 0},  {83, 1},  {86, 2}};

// The triplet of a state (without the alternative bit) and the state's place
// in it (0 start, 1 loop, 2 end); null outside the attack states.
const SAttackTriplet* TripletOf(int state, int& place) {
  for (const SAttackTriplet& t : kTriplets) {
    if (state >= t.start && state <= t.start + 2) {
      place = state - t.start;
      return &t;
    }
  }
  return nullptr;
}

int LoopStateOf(int index) {
  for (const SAttackTriplet& t : kTriplets) {
    if (t.index == index) return t.start + 1;
  }
  return -1;
}

constexpr int kReloadBegin = 22, kReloadLoop = 23, kReloadEnd = 24, kChooseNext = 12, kRouting = 90;

// Room for more rounds in every ammunition slot.
int Room(const Weapon& weapon) {
  if (weapon.IsDead()) return 0;
  int room = 0;
  for (int slot = 0; slot < weapon.GetAmmoSlotCount(); ++slot) {
    const int free = weapon.GetMaxAmmo(slot) - weapon.GetAmmo(slot);
    if (free > 0) room += free;
  }
  return room;
}

bool ClipEmpty(const Weapon& weapon) {
  if (weapon.GetAmmoSlotCount() == 0) return false;
  for (int slot = 0; slot < weapon.GetAmmoSlotCount(); ++slot) {
    if (weapon.GetAmmo(slot) > 0) return false;
  }
  return true;
}

}  // namespace aiming_states

using aiming_states::TripletOf;

void AimingController::RequestGunState(int state) {
  if (m_GunStates) m_GunStates->SetTargetById(state);
}

bool AimingController::IsBusy() const {
  if (!m_GunStates) return false;
  const int state = m_GunStates->GetStateId() & ~kAlternativeBit;
  return state == 10 || (state >= aiming_states::kReloadBegin && state <= aiming_states::kReloadEnd);
}

int AimingController::NextAttackState() const {
  if (!m_Weapon) return kGunStateIdle;
  const bool alternative = m_Weapon->GetAttackKindFor(const_cast<AimingController*>(this)) != 0;
  int index = m_Weapon->GetAttackIndexFor(const_cast<AimingController*>(this), alternative);
  if (!m_Weapon->GetAttack(alternative, index)) index = WeaponStationary::kStationaryFireIndex;
  const int loop = aiming_states::LoopStateOf(index);
  if (loop < 0 || !m_Weapon->GetAttack(alternative, index)) return kGunStateIdle;
  return loop | (alternative ? kAlternativeBit : 0);
}

void AimingController::SetFireMode(int mode) {
  m_FireMode = mode;
  if (mode == 0) {
    RequestGunState(kGunStateIdle);
    return;
  }
  if (!IsBusy()) RequestGunState(NextAttackState());
}

int32_t AimingController::GetAnimationId(PlayerStateMashine* machine) {
  (void)machine;
  return -1;
}

float AimingController::GetLengthOverride(PlayerStateMashine* machine) {
  int place = -1;
  const int state = machine->GetStateId();
  const aiming_states::SAttackTriplet* triplet = TripletOf(state & ~kAlternativeBit, place);
  if (!triplet || place != 1 || !m_Weapon) return 0.0f;
  const WpnAttack* attack = m_Weapon->GetAttack((state & kAlternativeBit) != 0, triplet->index);
  return attack ? attack->GetAttackDelay() : 0.0f;
}

void AimingController::OnStateEntered(PlayerStateMashine* machine, PlayerState* state, bool fromStart) {
  (void)machine, (void)fromStart;
  if (!m_Weapon || !state) return;
  const int id = state->GetId();
  const bool alternative = (id & kAlternativeBit) != 0;
  const int plain = id & ~kAlternativeBit;
  if (plain == aiming_states::kChooseNext) {
    // The game's automatic reload: an empty gun with room reloads.
    if (!IsBusy() && aiming_states::ClipEmpty(*m_Weapon) && aiming_states::Room(*m_Weapon) > 0)
      RequestGunState(aiming_states::kReloadLoop | (alternative ? kAlternativeBit : 0));
    return;
  }
  if (plain == aiming_states::kRouting) {
    RequestGunState(kGunStateIdle);
    return;
  }
  int place = -1;
  const aiming_states::SAttackTriplet* triplet = TripletOf(plain, place);
  if (!triplet) return;
  if (place == 0) {
    RequestGunState(kGunStateIdle);
    m_Weapon->OnAttackStart(alternative, triplet->index, false);
    ++m_ShotsStarted;
  } else if (place == 1) {
    m_Weapon->StartAttack(alternative, triplet->index, false);
  } else {
    m_Weapon->PlayAttackEndSound(alternative, triplet->index, false);
  }
}

void AimingController::OnStateLeft(PlayerStateMashine* machine, PlayerState* state, bool atEnd) {
  (void)atEnd;
  if (!m_Weapon || !state) return;
  const int id = state->GetId();
  const int plain = id & ~kAlternativeBit;
  if (plain == aiming_states::kReloadLoop) {
    // Only the machine that owns the gun fills it; elsewhere the owner's
    // rounds arrive with its state.
    if (IsNetOwner() || !GetNetOwner()) {
      for (int slot = 0; slot < m_Weapon->GetAmmoSlotCount(); ++slot)
        m_Weapon->SetAmmo(slot, m_Weapon->GetMaxAmmo(slot));
    }
    if ((machine->GetStateId() & ~kAlternativeBit) == aiming_states::kReloadLoop) RequestGunState(kGunStateIdle);
    return;
  }
  int place = -1;
  if (!TripletOf(plain, place)) return;
  if (place == 0) OnAttackStartLeft();
  if (place == 1) OnAttackLoopLeft();
}

void AimingController::OnAttackLoopLeft() {
  if (m_FireMode == 1) m_FireMode = 0;
  if (m_FireMode == 2) RequestGunState(NextAttackState());
}
