// Burning: heat gathers into ignition, the fire burns with up to eight
// emitters, eats the burn amount and darkens the mesh until it burns out or
// is put out.

#include <algorithm>
#include <cstring>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/World/FireEmitterCore.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "scripting/LevelScript/Action.h"

namespace {

// Runs an actor's fire from first heat to removal of the emitters. Heat gathers ignition until
// Ignite leads to StartBurning, which adds emitters and repeats UpdateFire; that deals damage,
// uses up burnRemaining and ends in StopBurning once it falls below zero. Extinguish stops the
// emitters at once but leaves their deletion to a delayed DestroyFireEmitter. The emitter slots
// are guarded through the script manager, so any change to them goes through
// SetFireEmitterSlotInternal.
constexpr int kActorFireTraceKind = 14;
constexpr float kRainTestTop = 2000.0f;
constexpr float kRainTestBottom = 200.0f;

FireEmitterCore* ActorEmitterOf(IGSObject* object) { return dynamic_cast<FireEmitterCore*>(object); }

}  // namespace

// Both values start equal, so the fraction UpdateFire computes begins at 1. Heat ignores an actor
// whose remaining amount is not positive.
void Actor::InitBurnAmount(float value) {
  burnRemaining = value;
  burnTotal = value;
}

FireEmitterCore* Actor::GetFireEmitter(int slot) const {
  if (slot < 0 || slot >= kMaxFireEmitters) return nullptr;
  return ActorEmitterOf(fireEmitters[slot]);
}

void Actor::SetFireEmitterSlotInternal(int slot, IGSObject* emitter) {
  if (slot < 0 || slot >= kMaxFireEmitters) return;
  CKelvoScriptManager* manager = GetScriptManager();
  // Guards are kept in pairs with the slots: the old emitter's guard is removed before the slot
  // changes, and the new one's is added after. fireEmitterCount is left to the caller.
  if (fireEmitters[slot] && manager) manager->RemoveGuardedPair(fireEmitters[slot], this);
  fireEmitters[slot] = emitter;
  if (emitter && manager) manager->AddGuardedPair(emitter, this);
}

void Actor::OnGuardedObjectDestroy(IGSObject* object) {
  if (object) {
    for (IGSObject*& slot : fireEmitters) {
      // The count stays as it was, so loops over the slots must expect empty ones below
      // fireEmitterCount.
      if (slot == object) slot = nullptr;
    }
  }
  TriggerObject::OnGuardedObjectDestroy(object);
}

void SetFireEmitterSlot(Actor* actor, int slot, IGSObject* emitter) {
  if (actor) actor->SetFireEmitterSlotInternal(slot, emitter);
}

float Actor::GetBurnShade() const { return GetMeshAttribute(0).w; }

void Actor::SetBurnShade(float value) {
  float shade = std::clamp(value, 0.4f, 1.0f);
  vec4 attribute = GetMeshAttribute(0);
  // Once locked, the mesh can get darker but not lighter: with a stored shade of 0.6, a request
  // for 0.9 keeps 0.6, while 0.5 is taken.
  if (burnShadeLocked && attribute.w < shade) shade = attribute.w;
  attribute.w = shade;
  SetMeshAttribute(0, attribute);
}

float Actor::GetFireDamage(float flammability) const {
  // With a flammability of 0.5 the result lies between 1.125 and 3.375.
  return RandomFloatInRange(0.5f, 1.5f) * flammability * 4.5f;
}

void Actor::Heat(float amount, int value, bool force, IGSObject* source) {
  if (burning || !(burnRemaining > 0.0f)) return;
  bool hit = force;
  if (!hit && source) {
    auto* placed = dynamic_cast<IControlObject*>(source);
    auto* holder = dynamic_cast<IControlObject*>(GetHolder());
    // Without force, direct damage needs a source attached to the same object that holds this
    // actor.
    hit = placed && holder && placed->GetParent() == holder;
  }
  if (hit) {
    // Zero flammability still lets direct fire hurt, using 0.5 instead, but it adds nothing to
    // ignition below. At 0.5, an amount of 2 deals 5 damage.
    const float flammability = m_fFlammability == 0.0f ? 0.5f : m_fFlammability;
    TakeFireDamage(amount * flammability * 5.0f, static_cast<int>(EDamageType::FIRE));
  }
  // In a net game heat does not gather here, so ignition has to come through another call.
  if (engine::Network().IsNetGame()) return;
  // At flammability 0.5, an amount of 4 adds 0.2. Ignition must pass 1, not just reach it, before
  // the actor catches fire.
  ignition += amount * m_fFlammability * 0.1f;
  if (ignition > 1.0f) {
    ignition = 1.0f;
    Ignite(value);
  }
}

void Actor::StartBurning(int value, int emitterValue, int element) {
  (void)value;
  ignition = 1.0f;
  if (burning) return;
  // Set before the start actions and the first update: a nested start returns early, and
  // UpdateFire would otherwise cancel its own repetition.
  burning = true;
  // Clears what the last fire left behind and cancels its delayed removal, which would otherwise
  // delete the new emitters.
  DestroyFireEmitter();
  if (m_BurnOdeHulls) {
    bool any = false;
    for (int i = 0; i < GetElementsNumber(); ++i) {
      const char* name = GetElementName(i);
      if (!name || std::strncmp(name, "oh_", 3) != 0) continue;
      AddFireEmitter(emitterValue, i);
      any = true;
    }
    // With no "oh_" element the fire falls back to a single emitter on element -1, the whole
    // actor.
    if (!any) AddFireEmitter(emitterValue, -1);
  } else {
    AddFireEmitter(emitterValue, element);
  }
  RunActionChain(aOnStartBurning);
  // Scheduled before the direct update, so that if this first update already ends the fire, the
  // repetition is cancelled with it.
  CallMethodEveryMinMax(&g_ActorUpdateFireMethod, 0.3f, 0.6f, RandomFloatInRange(0.0f, 0.3f));
  UpdateFire();
}

void Actor::Ignite(int value) {
  ignition = 1.0f;
  StartBurning(value, 1, -1);
}

void Actor::IgniteAt(const vec3& point) {
  // The fire's emitters follow the mesh, not the point where it caught.
  (void)point;
  Ignite(0);
}

void Actor::UpdateFire() {
  if (!burning) {
    StopFireUpdates();
    return;
  }
  float damage = GetFireDamage(m_fFlammability);
  float fraction = 0.0f;
  if (burnTotal > 0.0f) {
    fraction = burnRemaining / burnTotal;
    // An actor that may not burn out stops taking damage below half its burn amount. Since damage
    // is what uses up that amount, the fire then keeps going.
    if (fraction < 0.5f && !m_CanBurnOut) damage = 0.0f;
  } else if (!m_CanBurnOut) {
    damage = 0.0f;
  }
  TakeFireDamage(damage, static_cast<int>(EDamageType::FIRE));
  // Fuel is used in proportion to damage: with a coefficient of 3, a damage of 3 takes 1 from the
  // remaining amount.
  burnRemaining -= std::max(damage, 0.0f) / m_fFireFadeOutCoeff;
  if (burnRemaining < 0.0f) {
    StopBurning();
    return;
  }
  if (initialHealth == 0.0f) return;
  for (int i = 0; i < fireEmitterCount; ++i) {
    if (FireEmitterCore* emitter = GetFireEmitter(i)) emitter->SetIntensity(fraction);
  }
  SetBurnShade(fraction);
}

void Actor::StopFireUpdates() { DisableCallMethod(&g_ActorUpdateFireMethod); }

void Actor::AddFireEmitter(int emitterValue, int element) {
  if (!bBurnWithFireFX || fireEmitterCount >= kMaxFireEmitters) return;
  // The emitter value says whether the fire lights its surroundings.
  FireEmitterCore* emitter = FireEmitterCore::CreateDefault(this, element, emitterValue != 0);
  if (!emitter) return;
  SetFireEmitterSlotInternal(fireEmitterCount++, emitter);
  ILevel* level = GetLevel();
  if (!level || !(level->GetRainStrength() > 0.0f)) return;
  const vec3 position = GetWorldPosition();
  const bool hadCollision = IsFlagSet(kControlFlagCollision);
  // The actor's own collision is switched off for the trace, as it could otherwise count as its
  // own shelter; the flag must be restored before any return.
  if (hadCollision) ClearFlag(kControlFlagCollision);
  const bool blocked =
      level->Raytest(kActorFireTraceKind, position + vec3(0.0f, kRainTestTop, 0.0f),
                     position + vec3(0.0f, kRainTestBottom, 0.0f), kTraceControlObjects | kTraceStatic, nullptr, 0, 0);
  if (hadCollision) SetFlag(kControlFlagCollision);
  if (blocked) return;
  // Open sky in the rain cuts the remaining amount to a fifth while burnTotal stays, so a fresh 50
  // of 50 becomes 10 of 50 and the fire's fraction drops to 0.2.
  burnRemaining *= 0.2f;
  emitter->SetSmouldering();
}

void Actor::DestroyFireEmitter() {
  DisableCallMethod(&g_ActorDestroyFireEmitterMethod);
  // Goes over all eight slots and not just the count, because SetFireEmitterSlot can fill a slot
  // without raising it.
  for (int i = 0; i < kMaxFireEmitters; ++i) {
    IGSObject* object = fireEmitters[i];
    if (!object) continue;
    // Emptying the slot first also drops the guard, so the deletion below does not come back to
    // this actor through it.
    SetFireEmitterSlotInternal(i, nullptr);
    if (FireEmitterCore* emitter = ActorEmitterOf(object)) {
      emitter->StopBurningSound();
      emitter->Stop();
    }
    if (auto* placed = dynamic_cast<IControlObject*>(object)) placed->DetachFromParent();
    object->DeactivateOnModule();
    if (g_pObjectManager) g_pObjectManager->DeleteObject(object);
  }
  fireEmitterCount = 0;
}

void Actor::Extinguish(bool withEffect) {
  if (!bCanBeExtinguished) return;
  if (burning) RunActionChain(aOnStopBurning);
  burning = false;
  if (bRestoreFireParamsAfterExtinguish) {
    // Leaves the actor easy to light again: a further 0.25 of ignition is reached quickly, and the
    // full burn amount is back. The shade lock keeps the mesh as dark as it already is.
    ignition = 0.75f;
    burnRemaining = burnTotal;
    burnShadeLocked = true;
  }
  if (fireEmitterCount > 0) {
    for (int i = 0; i < fireEmitterCount; ++i) {
      FireEmitterCore* emitter = GetFireEmitter(i);
      if (!emitter) continue;
      // A fire that ran out of fuel has a negative amount and goes out without the sizzle, unless
      // the restore above refilled it.
      if (withEffect && burnRemaining > 0.0f) emitter->Sizzle();
      emitter->StopBurningSound();
      // Put out at once: left lit until its removal, the fire's own heat
      // would set the actor burning again.
      emitter->Stop();
    }
    // Restarts the wait, so the emitters last the full delay counted from the latest call.
    DisableCallMethod(&g_ActorDestroyFireEmitterMethod);
    CallMethodIn(&g_ActorDestroyFireEmitterMethod, emitterRemovalDelay);
  }
  if (!burning) StopFireUpdates();
  StopBurningBelow(*this);
}

// Actors below other kinds of objects burn out with the rest; an actor puts
// out its own subtree.
void Actor::StopBurningBelow(IControlObject& parent) {
  // Copy: a child's StopBurning may change the hierarchy.
  const std::vector<IControlObject*> children = parent.GetChildren();
  for (IControlObject* child : children) {
    if (auto* actor = dynamic_cast<Actor*>(child)) {
      // Leads back through Extinguish, which then handles this actor's children; an actor that
      // cannot be extinguished returns before that, and its subtree is left alone.
      actor->StopBurning();
    } else if (child) {
      StopBurningBelow(*child);
    }
  }
}

void Actor::ShowBurntBox(bool show) {
  if (show) {
    if (burning) {
      ShowCoarseBox(true);
    } else {
      // Remembers whether the actor was drawn, so that one already hidden is not made visible when
      // the box is switched off.
      renderingRemembered = IsRenderable();
      EnableRendering(false);
    }
    return;
  }
  if (renderingRemembered) EnableRendering(true);
  ShowCoarseBox(false);
}
