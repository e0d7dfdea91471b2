// A weapon's attacks, their timer, the rotating element, ammunition skins,
// the sounds of its components, the muzzle light, its hands and its death.
#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Weapons/Params/FxPairs.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAmmo.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnFX.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnVisual.h"
#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/World/DynamicLight.h"
#include "platform/engine/level/level.h"

const CRTTIVoidMethod g_WeaponDieOnFrameEndMethod(&Weapon::s_RTTI, "DieOnFrameEnd",
                                                  &ScriptMethod<Weapon, &Weapon::DieOnFrameEnd>);
const CRTTIVoidMethod g_WeaponSetCannotStickMethod(&Weapon::s_RTTI, "SetCannotStick",
                                                   &ScriptMethod<Weapon, &Weapon::SetCannotStick>);

namespace {
// Attack indices whose muzzle effect is not started with the attack (the
// subclasses show their own).
bool OwnMuzzleEffect(int index) { return index == 14 || index == 15 || index == 16; }
// Kinds as the controller reports them. ControllerKind gives 0 without a controller, so a weapon
// on its own matches neither constant: it obeys the plain timer and plays the fallback sounds.
constexpr int kAttackKindPlayerLike = 1;
constexpr int kAttackKindAI = 2;
bool AttacksInNetGame() { return g_pGame && g_pGame->IsNetGame(); }
// The effect component of an attack: a firearm's fire effect, else its hit effect.
WpnFXHit* AttackFX(const WpnAttack* attack) {
  // Callers pass the result of GetAttack straight in, so a missing attack ends here and comes back
  // as a missing effect.
  if (!attack) return nullptr;
  if (const auto* fire = dynamic_cast<const WpnAttackFire*>(attack)) {
    // A firearm without a fire effect falls through to its hit effect. The result can still be
    // null, and callers have to test it.
    if (WpnFXFire* fx = fire->GetFireFX()) return fx;
  }
  return dynamic_cast<WpnFXHit*>(attack->GetHitFX());
}
}  // namespace

const WpnVisual* Weapon::VisualComponent() const { return dynamic_cast<const WpnVisual*>(GetVisualComponent()); }

// ---- attack pacing ----------------------------------------------------------

float Weapon::GetAttackDelay(bool alternative, int index) const {
  const WpnAttack* attack = GetAttack(alternative, index);
  // An attack can name one index of its own kind after which it need not wait. If normal attack 2
  // came last and normal attack 0 has m_eNoDelayMode 2, attack 0 may follow at once, even with 0.4
  // s left on the timer.
  if (alternative == lastAttackKind && attack && attack->m_eNoDelayMode == lastAttackIndex) return 0.0f;
  return GetAttackTimer();
}

// The force flag lifts only the wait. A dead weapon or a pair without an attack component is
// refused all the same.
bool Weapon::CanStartAttack(bool alternative, int index, bool force) const {
  if (IsDead()) return false;
  const int kind = ControllerKind();
  float delay = GetAttackTimer();
  // Only this kind gets the no-delay exception of GetAttackDelay; a weapon without a controller
  // waits out the whole timer.
  if (kind == kAttackKindPlayerLike) delay = GetAttackDelay(alternative, index);
  // The weapon's timer does not hold this kind back, so StartAttack can be entered with time still
  // left on it.
  if (kind == kAttackKindAI) delay = 0.0f;
  if (delay > 0.0f && !force) return false;
  return GetAttack(alternative, index) != nullptr;
}

// Asks CanStartAttack without force, so callers need not test the delay first; a refused start
// changes nothing.
void Weapon::StartAttack(bool alternative, int index, bool silent) {
  if (!CanStartAttack(alternative, index, false)) return;
  const WpnAttack* attack = GetAttack(alternative, index);
  if (!attack) return;
  // A silent start still performs the attack but leaves the timer and the last attack alone, so it
  // neither delays the next attack nor affects the no-delay rule.
  if (!silent) {
    lastAttackKind = alternative;
    lastAttackIndex = index;
    // Time left over from an attack that was let through early is dropped, not added to the new
    // delay. A negative timer is kept, because it is the part of the last frame that ran past the
    // delay.
    if (attackTimer > 0.0f) attackTimer = 0.0f;
    // When the controller skips the attack time, the timer stays at zero or below and the next
    // attack may start at once.
    if (!controller || !controller->SkipsAttackTime(this)) {
      float time = attack->GetAttackDelay();
      if (controller) time *= controller->GetAttackTimeMultiplier();
      attackTimer += time;
    }
  }
  PerformAttack(alternative, index, silent);
  // Has to follow PerformAttack, whose traces may leave a shot report pending; silent attacks pass
  // here too.
  CompleteShotReport();
}

// The holder's logic picks the kind first, because the choice of index depends on it.
// OnAttackStart then stamps the time and plays the opening effects, and StartAttack makes its own
// delay check before the attack itself.
void Weapon::AttackNow() {
  const bool alternative = GetAttackKindFor(controller) != 0;
  const int index = GetAttackIndexFor(controller, alternative);
  OnAttackStart(alternative, index, false);
  StartAttack(alternative, index, false);
}

void Weapon::OnFrame() {
  float step = GetTimeDelta();
  if (controller) {
    const float scale = controller->GetFrameTimeScale();
    // A negative scale means the controller sets none and the step stays as it is; a scale of 0
    // holds the timer still.
    if (scale >= 0.0f) step *= scale;
  }
  // The timer may owe at most one step: a weapon that lay idle does not
  // bank its pause into a burst.
  if (attackTimer < 0.0f) attackTimer = 0.0f;
  // Subtracting after the clamp keeps this frame's overshoot for StartAttack. With a step of 0.016
  // a timer of 0.005 becomes -0.011, and a delay of 0.1 then leaves 0.089, so the rate of fire
  // does not depend on where frames fall.
  attackTimer -= step;
}

void Weapon::OnAttackStart(bool alternative, int index, bool silent) {
  // Stamped before the silent test, so silent attacks count for GetLastAttackTime as well.
  lastAttackTime = static_cast<float>(GetTime());
  if (silent) return;
  WpnFXHit* fx = AttackFX(GetAttack(alternative, index));
  if (!fx) return;
  // The order of the array is fixed by PlaySoundSet: 0 is the fallback, 1 and 2 belong to the
  // controller kinds of the same number.
  PlaySoundSet(fx->m_cSBAttackBegin[0], fx->m_cSBAttackBegin[1], fx->m_cSBAttackBegin[2]);
  const auto* fire = dynamic_cast<const WpnFXFire*>(fx);
  ILevel* level = GetLevel();
  // The begin sound above plays for any effect component, but only a fire effect goes on to the
  // muzzle effects.
  if (!fire || OwnMuzzleEffect(index) || !level) return;
  FxPlacement where;
  where.parentId = GetID();
  const WpnLogic* logic = dynamic_cast<const WpnLogic*>(GetLogicComponent());
  where.element = logic ? GetElementID(logic->m_sBarrelElementName.c_str()) : -1;
  StartFxPairs(fire->GetFireFX(0), where, nullptr, true, level->GetFXManager());
}

void Weapon::PlayAttackEffects(bool alternative, int index, bool silent) {
  if (silent) return;
  // The controller is told before the effect lookup, so it also hears of attacks that have no
  // effect component.
  if (controller) controller->OnWeaponAttack(alternative ? 1 : 0, index);
  WpnFXHit* fx = AttackFX(GetAttack(alternative, index));
  if (!fx) return;
  PlaySoundSet(fx->m_cSBAttack[0], fx->m_cSBAttack[1], fx->m_cSBAttack[2]);
}

void Weapon::UpdateAttackFX(bool alternative, int index) {
  // The running fire effects are the engine's one-shots here: nothing to
  // carry on from the last start.
  (void)alternative, (void)index;
}

void Weapon::PlayAttackEndSound(bool alternative, int index, bool silent) {
  if (silent) return;
  WpnFXHit* fx = AttackFX(GetAttack(alternative, index));
  if (fx) PlaySoundSet(fx->m_cSBAttackEnd[0], fx->m_cSBAttackEnd[1], fx->m_cSBAttackEnd[2]);
}

void Weapon::RotateOnAttack() {
  const WpnVisual* visual = VisualComponent();
  // Only the wanted angle changes here; OnPostUpdate turns the element by the difference.
  if (visual) rotatingAngle = NormalizeAngleDeg(rotatingAngle + visual->m_fRotateAttack);
}

void Weapon::RotateOnReload() {
  const WpnVisual* visual = VisualComponent();
  if (visual) rotatingAngle = NormalizeAngleDeg(rotatingAngle + visual->m_fRotateReload);
}

// Takes back exactly the step RotateOnReload added, so the two must keep using the same visual
// value.
void Weapon::RotateBackOnReload() {
  const WpnVisual* visual = VisualComponent();
  if (visual) rotatingAngle = NormalizeAngleDeg(rotatingAngle - visual->m_fRotateReload);
}

void Weapon::OnPostUpdate() {
  InvObjectInst::OnPostUpdate();
  const WpnVisual* visual = VisualComponent();
  if (!visual || visual->m_vRotateAxis == vec3()) return;
  // -2 marks an element not looked up yet. A failed lookup stores another negative value, so the
  // name is not searched for again every frame.
  if (rotateElement == -2) rotateElement = GetElementID(visual->m_sRotateElement.c_str());
  if (rotateElement < 0) return;
  // The engine turns an element by a step: hand it what the angle moved.
  const float turn = rotatingAngle - appliedRotation;
  // A wrap of the angle does no harm: a move of 20 degrees across it gives a turn of -340, which
  // ends in the same pose.
  if (turn != 0.0f) RotateElement(rotateElement, visual->m_vRotateAxis, turn);
  appliedRotation = rotatingAngle;
}

vec3 Weapon::GetBarrelPosition() {
  // Same scheme as rotateElement: -2 asks for the lookup, and any other negative value means the
  // weapon's own position is used.
  if (barrelElement == -2) {
    const auto* logic = dynamic_cast<const WpnLogic*>(GetLogicComponent());
    barrelElement = logic ? GetElementID(logic->m_sBarrelElementName.c_str()) : -1;
  }
  return barrelElement >= 0 ? GetElementWorldPos(barrelElement) : GetWorldPosition();
}

vec3 Weapon::GetBarrelDirection() {
  // Called for its side effect of filling barrelElement; the position itself is not needed.
  GetBarrelPosition();
  const mtx43 frame = barrelElement >= 0 ? GetElementWorldMatrix(barrelElement) : GetWorldMatrix();
  return frame.GetRow(0);
}

float Weapon::GetAimDirDev(bool alternative, int index) const {
  const WpnAttack* attack = GetAttack(alternative, index);
  return attack ? attack->m_fAimDirDev : 0.0f;
}

// ---- ammunition -------------------------------------------------------------

int Weapon::GetTotalAmmo() const {
  int total = 0;
  for (int i = 0; i < GetAmmoSlotCount(); ++i) total += GetAmmo(i);
  return total;
}

int Weapon::GetTotalMaxAmmo() const {
  int total = 0;
  for (int i = 0; i < GetAmmoSlotCount(); ++i) total += GetMaxAmmo(i);
  return total;
}

// Returns what was really added, read back after SetAmmo, since an override may clamp. With 25
// rounds, a limit of 30 and an amount of 10 the result is 5. The base weapon stores nothing and
// returns 0.
int Weapon::AddAmmo(int index, int amount) {
  WpnAmmo* ammo = GetAmmoComponent(index);
  if (!ammo) return 0;
  AttachSoundFromSet(ammo->m_cSBReload, false);
  const int before = GetAmmo(index);
  SetAmmo(index, before + amount);
  return GetAmmo(index) - before;
}

int Weapon::RemoveAmmo(int index, int amount) {
  WpnAmmo* ammo = GetAmmoComponent(index);
  if (!ammo) return 0;
  AttachSoundFromSet(ammo->m_cSBUnload, false);
  const int before = GetAmmo(index);
  SetAmmo(index, before - amount);
  // The counterpart of AddAmmo: asking for 5 with 3 loaded gives 3 if the override of SetAmmo
  // stops at zero.
  return before - GetAmmo(index);
}

void Weapon::UpdateAmmoSkin() {
  const WpnVisual* visual = VisualComponent();
  if (!visual) return;
  // A weapon without slots totals 0 and therefore counts as empty here.
  const bool empty = GetTotalAmmo() < 1;
  std::string skin = empty ? (inHand ? visual->m_NoAmmoHandSkin : visual->m_NoAmmoSkin)
                           : (inHand ? visual->m_AmmoHandSkin : visual->m_AmmoSkin);
  // Lowered before the comparison with the present skin name. The lambda takes unsigned char
  // because tolower is undefined for negative values other than EOF.
  std::transform(skin.begin(), skin.end(), skin.begin(), [](unsigned char c) { return std::tolower(c); });
  // Skips the change when no skin is named, when it is already worn, or when the model lacks it;
  // the old skin then stays.
  if (skin.empty() || skin == GetSkinName() || !SkinExists(skin.c_str())) return;
  SetSkinName(skin.c_str());
  SetSkin();
}

void Weapon::PlayStartAltSound() {
  // The cast is needed because AttachSoundFromSet takes a set it may modify, while VisualComponent
  // hands out a const component.
  if (auto* visual = const_cast<WpnVisual*>(VisualComponent())) AttachSoundFromSet(visual->m_cSBStartAlt, false);
}

void Weapon::PlayStartNormalSound() {
  if (auto* visual = const_cast<WpnVisual*>(VisualComponent())) AttachSoundFromSet(visual->m_cSBStartNormal, false);
}

// ---- sounds -------------------------------------------------------------------

void Weapon::AttachWeaponSound(const char* name, float a, float b, float c) {
  if (controller) {
    controller->PlayWeaponSound(this, name, a, b, c != 0.0f);
    return;
  }
  // Here a is the distance and b the volume. AttachSound wants the volume first and the controller
  // call the distance first, hence the swapped order.
  if (name && *name) AttachSound(name, c != 0.0f, b, a, vec3(), 1.0f, 0);
}

void Weapon::PlayWeaponSound2D(const char* name) {
  if (controller) {
    controller->PlayWeaponSound2D(this, name, 1.0f, false);
    return;
  }
  if (name && *name) PlaySound2D(name, false, 1.0f, 0.0f, 0.0f, 4);
}

void Weapon::PlayWeaponSound3D(const char* name) {
  if (controller) {
    controller->PlayWeaponSound3D(GetWorldPosition(), name, 1.0f, SoundFileSetRef::kDefaultDistance, 1.0f);
    return;
  }
  if (name && *name) PlaySound3D(name, GetWorldPosition(), SoundFileSetRef::kDefaultDistance, 1.0f, 1.0f, 1.0f, 0);
}

void Weapon::AttachSoundFromSet(SoundFileSetRef& set, bool flag) {
  // Leaves before a file is drawn, so a muted weapon takes no random pick from the set.
  if (AreSoundsMuted() || set.IsEmpty()) return;
  const std::string file = set.GetRandomFile();
  if (controller) {
    controller->PlayWeaponSound(this, file.c_str(), set.GetDistance(), set.GetVolume(), flag);
    return;
  }
  AttachSound(file.c_str(), flag, set.GetVolume(), set.GetDistance(), vec3(), 1.0f, 0);
}

void Weapon::PlaySound2DFromSet(SoundFileSetRef& set, bool flag) {
  if (AreSoundsMuted() || set.IsEmpty()) return;
  const std::string file = set.GetRandomFile();
  if (controller) {
    controller->PlayWeaponSound2D(this, file.c_str(), set.GetVolume(), flag);
    return;
  }
  PlaySound2D(file.c_str(), flag, set.GetVolume(), 0.0f, 0.0f, 4);
}

void Weapon::PlaySound3DFromSet(SoundFileSetRef& set, bool flag) {
  if (AreSoundsMuted() || set.IsEmpty()) return;
  (void)flag;
  const std::string file = set.GetRandomFile();
  if (controller) {
    controller->PlayWeaponSound3D(GetWorldPosition(), file.c_str(), set.GetVolume(), set.GetDistance(), 1.0f);
    return;
  }
  PlaySound3D(file.c_str(), GetWorldPosition(), set.GetDistance(), set.GetVolume(), 1.0f, 1.0f, 0);
}

void Weapon::PlaySoundSet(SoundFileSetRef& fallback, SoundFileSetRef& kind1, SoundFileSetRef& kind2) {
  const int kind = ControllerKind();
  // An empty variant does not mean silence: control falls through to the attached fallback.
  if (kind == kAttackKindPlayerLike && !kind1.IsEmpty()) return PlaySound2DFromSet(kind1, false);
  if (kind == kAttackKindAI && !kind2.IsEmpty()) return PlaySound2DFromSet(kind2, false);
  AttachSoundFromSet(fallback, false);
}

// ---- muzzle light -------------------------------------------------------------

void Weapon::CreateMuzzleLight() {
  // ShowMuzzleLight calls this for each flash, so one light is made and then reused. If creation
  // fails the pointer stays null and the next flash tries again.
  if (muzzleLight) return;
  CRTTI* lightClass = engine::rtti::FindClassByName("DynamicLight");
  muzzleLight = lightClass ? dynamic_cast<GameObject*>(CreateObject(lightClass, true, nullptr)) : nullptr;
  if (muzzleLight && GetScriptManager()) GetScriptManager()->AddGuardedPair(muzzleLight, this);
}

void Weapon::DeleteMuzzleLight() {
  if (!muzzleLight) return;
  GameObject* light = muzzleLight;
  // Cleared before the deletion, so anything the deletion calls back into finds no light instead
  // of a dying one.
  muzzleLight = nullptr;
  light->DeleteThis();
}

void Weapon::ShowMuzzleLight(int element, float scale, const vec3& colour, float first, float second) {
  // Network games show no muzzle light: nobody sees another peer's flash.
  if (AttacksInNetGame()) return;
  CreateMuzzleLight();
  auto* light = dynamic_cast<DynamicLight*>(muzzleLight);
  // Covers both a light that could not be created and an object of another class.
  if (!light) return;
  light->SetLocalScale(vec3(scale, scale, scale));
  light->m_Colour = colour;
  light->m_FadeInTime = first;
  light->m_FadeOutTime = second;
  // A negative element puts the flash at the weapon's own position. The place is worked out anew
  // for each flash, because the light is reused.
  light->Flash(element >= 0 ? GetElementWorldPos(element) : GetWorldPosition(), nullptr);
}
