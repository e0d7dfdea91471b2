/*
 * Gives a physics object its reactions to being pushed, struck and damaged: sliding sounds, noise,
 * altered body parameters while a player pushes it, and action chains. Collisions only gather
 * state, namely the push flags, the ground material and the pending noise. The next pre-step turns
 * the flags and material into sound and parameters and then clears them, while the post-update
 * sends out the noise. Action chains are queued for the end of the frame instead of running inside
 * the physics or damage callback. The category chosen in CopyFrom or the editor takes effect when
 * RecreatePhysics builds the body.
 */
#include "games/RoriRUR/Game/Actors/BrimelASP.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/scheduler.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<BrimelASP> BrimelASP::s_RTTI("BrimelASP", BrimelASP::kClassId, &BrimelASP::RegisterFields,
                                             &ActorSinglePhysics::s_RTTI);

const CRTTIVoidMethod g_BrimelASPInvokeOnDamageFromAIMethod(
    &BrimelASP::s_RTTI, "InvokeOnDamageFromAIActionChain",
    &ScriptMethod<BrimelASP, &BrimelASP::InvokeOnDamageFromAIActionChain>);
const CRTTIVoidMethod g_BrimelASPInvokeOnCollisionMethod(
    &BrimelASP::s_RTTI, "InvokeOnCollisionActionChain",
    &ScriptMethod<BrimelASP, &BrimelASP::InvokeOnCollisionActionChain>);
const CRTTIVoidMethod g_BrimelASPCheckPushSoundMethod(
    &BrimelASP::s_RTTI, "CheckPushSoundAfterPhysicsOff",
    &ScriptMethod<BrimelASP, &BrimelASP::CheckPushSoundAfterPhysicsOff>);
const CRTTIVoidMethod g_BrimelASPInvokeOnDamageFromPlayerMethod(
    &BrimelASP::s_RTTI, "InvokeOnDamageFromPlayerActionChain",
    &ScriptMethod<BrimelASP, &BrimelASP::InvokeOnDamageFromPlayerActionChain>);

namespace {

// Sliding sounds by ground material; heavier and lighter objects add a prefix.
constexpr const char* kBrimelAspPushSounds[kMaterialTypeCount] = {
    "ground_attrition_00.wav", "", "", "",
    "ground_attrition_00.wav", "ground_attrition_00.wav", "ground_attrition_00.wav", "ground_attrition_00.wav",
    "ground_attrition_00.wav", "ground_attrition_00.wav", "ground_attrition_00.wav", "wood_attrition_00.wav",
    "ground_attrition_00.wav", "ground_attrition_00.wav", "stone_attrition_00.wav", "stone_attrition_00.wav",
    "metal_attrition_00.wav", "stone_attrition_00.wav", "", ""};
constexpr const char* kBrimelAspHeavyPrefix = "heavy_";
constexpr const char* kBrimelAspLightPrefix = "light_";

constexpr float kBrimelAspLoudSpeed = 300.0f;
constexpr float kBrimelAspLoudInterval = 1.0f;
constexpr float kBrimelAspMassNoiseFloor = 1000.0f;
constexpr int kBrimelAspNoiseKind = 12;
constexpr float kBrimelAspSideContact = 0.7f;
constexpr float kBrimelAspMaxPushMass = 200.0f;
constexpr float kBrimelAspPushSoundHold = 0.4f;
constexpr float kBrimelAspSlideBodyParam = 1.6f;
constexpr float kBrimelAspSlideCoefficient = 0.2f;
constexpr float kBrimelAspBlockBodyParam = 1e10f;
constexpr float kBrimelAspSmallPiece = 25.0f;

// Keeps the first value only. The overrides are applied again on each pre-step of a push, so a
// plain store would soon replace the original with the override itself.
void BrimelAspSaveOnce(float& slot, float value) {
  if (slot == BrimelASP::kUnsaved) slot = value;
}

}  // namespace

void BrimelASP::RegisterFields() {
  RTTIFields<BrimelASP> fields(s_RTTI);
  CRTTI& actions = Action::s_RTTI;
  fields.Pointers<ActionList, Action>(&BrimelASP::aOnDamageFromPlayer, actions, "aOnDamageFromPlayer",
                                          "f:EDIT;e:EXPANDABLE;c:PHYSICS;d:Actions run when ASP got hit from player;");
  fields.Pointers<ActionList, Action>(&BrimelASP::aOnDamageFromAI, actions, "aOnDamageFromAI",
                                          "f:EDIT;e:EXPANDABLE;c:PHYSICS;d:Actions run when ASP got hit from AI;");
  fields.EnumValue<EASPCategory>(&BrimelASP::eCategory, "eCategory", "f:EDIT;e:COMBO;c:PHYSICS;",
                                 {{0, "EASPCategory::NORMAL", ""},
                                  {1, "EASPCategory::TINY", ""},
                                  {2, "EASPCategory::TRANSPARENT_", ""},
                                  {3, "EASPCategory::FAMILY", ""}});
  fields.Value<CRTTIFieldBool>(&BrimelASP::bAutoTransparentAfterBreak, "bAutoTransparentAfterBreak", "c:PHYSICS;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.EnumValue<EASPTransparentAfterBreak>(&BrimelASP::eTransparentAfterBreak, "eTransparentAfterBreak",
                                              "f:EDIT;e:COMBO;c:PHYSICS;",
                                              {{0, "EASPTransparentAfterBreak::AUTO", ""},
                                               {1, "EASPTransparentAfterBreak::YES", ""},
                                               {2, "EASPTransparentAfterBreak::NO", ""}});
  fields
      .Value<CRTTIFieldBool>(
          &BrimelASP::bNoThrowing, "bNoThrowing",
          "f:EDIT;e:CHECKBOX;c:PHYSICS;d:disables throwing of object - throwing will look like put away;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Pointers<ActionList, Action>(&BrimelASP::aOnCollision, actions, "aOnCollision",
                                          "f:EDIT;e:EXPANDABLE|ADVANCED;c:PHYSICS;");
  fields.Pointers<qrv::vector<ControlObject*>, ControlObject>(&BrimelASP::aOnCollisionActionObjects,
                                                              ControlObject::s_RTTI, "aOnCollisionActionObjects",
                                                              "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT|ADVANCED;c:PHYSICS;");
  fields.Value<CRTTIFieldFloat>(&BrimelASP::fOnCollisionMinSpeed, "fOnCollisionMinSpeed",
                                "f:EDIT;e:ADVANCED;c:PHYSICS;");
  fields.Value<CRTTIFieldFloat>(&BrimelASP::fOnCollisionMinMySpeed, "fOnCollisionMinMySpeed",
                                "f:EDIT;e:ADVANCED;c:PHYSICS;");
  fields.Value<CRTTIFieldFloat>(&BrimelASP::fOnCollisionInterval, "fOnCollisionInterval",
                                "f:EDIT;e:ADVANCED;c:PHYSICS;");
  fields.Value<CRTTIFieldBool>(&BrimelASP::bCanMakeNoise, "bCanMakeNoise", "f:EDIT;e:CHECKBOX;c:PHYSICS;")
      .Compress<bool>(4, false, true, 2, "bool");
}

const char* BrimelASP::GetPushSoundEntry(int material) {
  // The cleared ground material of -1 lands here too, so an object with no known ground gets an
  // empty name and makes no sliding sound.
  if (material < 0 || material >= kMaterialTypeCount) return "";
  return kBrimelAspPushSounds[material];
}

void BrimelASP::QueueOnFrameEnd(const CRTTIVoidMethod& method) {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(this), &method));
}

float BrimelASP::Mass0() const {
  // The cast is needed because this method is const and the bind is asked for on a non-const
  // object; nothing is changed through it.
  const IOdePhysicsBind* bind = HasPhysicsBind() ? const_cast<BrimelASP*>(this)->OdePhysicsBind() : nullptr;
  if (!bind || !bind->HasBody(0)) return 0.0f;
  // This is the average mass per body, not the mass of body 0: a total of 20 over 4 bodies gives
  // 5. Zero is returned when there is no body.
  return bind->GetMass() / static_cast<float>(bind->GetBodyCount());
}

void BrimelASP::InvokeOnDamageFromPlayerActionChain() { RunActionChain(aOnDamageFromPlayer); }
void BrimelASP::InvokeOnDamageFromAIActionChain() { RunActionChain(aOnDamageFromAI); }
void BrimelASP::InvokeOnCollisionActionChain() {
  if (!aOnCollision.empty()) RunActionChain(aOnCollision);
}

int BrimelASP::GetImpactNoiseLevel(float mass) const {
  if (mass < 5.0f) return 10;
  if (mass < 30.0f) return 20;
  return 30;
}

qrv::string BrimelASP::GetImpactSoundName(float mass) const {
  const char* entry = GetPushSoundEntry(groundMaterial);
  if (entry[0] == '\0') return qrv::string();
  // A mass of exactly 5 still counts as light. For example, mass 10 on material 0 gives
  // "heavy_ground_attrition_00.wav".
  qrv::string name(mass > 5.0f ? kBrimelAspHeavyPrefix : kBrimelAspLightPrefix);
  name += entry;
  return name;
}

// Minus one in the loud impact time stands for "none yet" and lets the next loud hit through at
// once. The argument is a physics time, and the collision chain stays shut until that time has
// passed.
void BrimelASP::ResetImpactTimes(float nextChain) {
  pushSoundStart = -1.0f;
  lastLoudImpact = -1.0f;
  nextCollisionChain = nextChain;
}

void BrimelASP::SetCategory(EASPCategory category) {
  eCategory = category;
  RecreatePhysics();
}

void BrimelASP::RecreatePhysics() {
  // The bits must be settled before CreatePhysics below. TINY and TRANSPARENT_ leave their own
  // category bit out of their mask, while FAMILY, with category 4, keeps its own bit (1 << 2) in
  // it. NORMAL leaves both values as they stand.
  switch (eCategory) {
    case EASPCategory::TINY:
      categoryBits = 1;
      collideMask = 1u << 31;
      break;
    case EASPCategory::TRANSPARENT_:
      collideMask &= ~2u;
      categoryBits = 2;
      break;
    case EASPCategory::FAMILY:
      categoryBits = 4;
      collideMask = (1u << 31) | (1u << 2);
      break;
    case EASPCategory::NORMAL:
      break;
  }
  CreatePhysics(false);
  // The flag belongs to the body itself, so it is set after CreatePhysics, and again on each
  // rebuild.
  if (eCategory == EASPCategory::TINY) OdePhysicsBind()->SetBodyFlag(0, 0, false);
}

void BrimelASP::CopyFrom(ActorSinglePhysics* source) {
  ActorSinglePhysics::CopyFrom(source);
  auto* asp = dynamic_cast<BrimelASP*>(source);
  if (asp) eTransparentAfterBreak = asp->eTransparentAfterBreak;
  // NO leaves the category alone, YES goes straight to the choice below, and AUTO first has to
  // pass the size test.
  if (eTransparentAfterBreak == EASPTransparentAfterBreak::NO) return;
  if (eTransparentAfterBreak == EASPTransparentAfterBreak::AUTO) {
    if (!source) return;
    // The engine's local extents already carry the object's local scale.
    vec3 minimum, maximum;
    source->GetMeshExtentsLocal(minimum, maximum);
    // The thinnest side decides: a plank of 200 by 80 by 10 has a smallest side of 10, under the
    // limit of 25, and so counts as a small piece. A cube with sides of 30 does not.
    const float smallest = std::min({std::fabs(maximum.x - minimum.x), std::fabs(maximum.y - minimum.y),
                                     std::fabs(maximum.z - minimum.z)});
    if (!(smallest < kBrimelAspSmallPiece)) return;
  }
  // Chunk information selects between the two categories and also whether the chunk is kept. The
  // body is not rebuilt here, so the category waits for RecreatePhysics.
  if (!chunkInfo.empty()) {
    eCategory = EASPCategory::TRANSPARENT_;
    keepChunk = true;
  } else {
    eCategory = EASPCategory::TINY;
    keepChunk = false;
  }
}

void BrimelASP::OnODEPreStep(float step) {
  ActorSinglePhysics::OnODEPreStep(step);
  // The order matters: the sound and the overrides both read what the collisions since the last
  // pre-step left behind, so the flags and the material may be cleared only after them. Clearing
  // them earlier would make each push look finished.
  UpdatePushSound();
  ApplyPhysicsOverrides();
  pushSlide = false;
  pushBlock = false;
  groundMaterial = -1;
}

void BrimelASP::OnODEPostUpdate() {
  ActorSinglePhysics::OnODEPostUpdate();
  if (!(pendingNoise > 0.0f)) return;
  if (bCanMakeNoise) MakeNoise(pendingNoise, kBrimelAspNoiseKind, nullptr);
  // Cleared even when the object may not make noise, so that noise gathered while silent is not
  // released if the setting is turned on later.
  pendingNoise = 0.0f;
}

void BrimelASP::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                               int first, int second, int material, int third) {
  ActorSinglePhysics::OnODECollision(position, normal, speed, other, first, second, material, third);
  auto* otherGame = other ? dynamic_cast<GameObject*>(other) : nullptr;
  const bool otherIsPlayer = otherGame && otherGame->IsPlayer();
  const float now = static_cast<float>(GetTime());
  const float physicsNow = static_cast<float>(OdeManagerBind()->GetPhysicsTime());
  // A body whose mass reads as zero still counts as a body, hence the second test.
  const bool hasBody = Mass0() > 0.0f || (HasPhysicsBind() && OdePhysicsBind()->HasBody(0));
  // A loud hit at speed 400 leaves a noise of 600. One second must pass between such hits, and
  // contacts with the player never count as loud.
  if (speed > kBrimelAspLoudSpeed && (lastLoudImpact < 0.0f || now - lastLoudImpact > kBrimelAspLoudInterval) &&
      !otherIsPlayer) {
    pendingNoise = speed * 1.5f;
    lastLoudImpact = now;
  } else if (hasBody) {
    // With the levels above, mass 30 and up needs a speed over about 333 to pass the floor of
    // 1000, mass 5 to 30 needs over 500, and lighter objects over 1000. This matters for fast hits
    // that come within the loud interval or from the player. The strongest candidate since the
    // last update wins.
    const float candidate = speed * static_cast<float>(GetImpactNoiseLevel(Mass0())) * 0.1f;
    if (candidate > kBrimelAspMassNoiseFloor && candidate > pendingNoise) pendingNoise = candidate;
  }
  const float vertical = std::fabs(normal.y);
  // A normal with a vertical part under 0.7 is a contact from the side. The first player contact
  // that sets a push flag settles the matter until the next pre-step clears it.
  if (!pushSlide && !pushBlock && otherIsPlayer && vertical < kBrimelAspSideContact) {
    auto* player = dynamic_cast<Actor*>(otherGame);
    if (player && player->GetCarriedObject() == static_cast<IControlObject*>(this)) {
      // Moving the start back to -1 makes the hold time count as over in UpdatePushSound, so the
      // carried object's sound is free to stop.
      pushSoundStart = -1.0f;
    } else if (hasBody && Mass0() <= kBrimelAspMaxPushMass && CanBeCarriedBy(otherGame)) {
      // A player without a creature value pushes nothing.
      if (auto* creature = dynamic_cast<ICreature*>(otherGame)) {
        if (creature->GetCreatureValue() > 2.0f) {
          // A creature value above 2 lets the player slide the object; a value of 2 or less makes
          // it resist instead.
          pushSlide = true;
        } else {
          pushBlock = true;
        }
      }
    }
  } else if (vertical > kBrimelAspSideContact) {
    // Contacts with a mostly vertical normal supply the ground material, and the last one before
    // the pre-step is the one the sliding sound uses.
    groundMaterial = material;
  }
  if (aOnCollision.empty()) return;
  const float mySpeed = hasBody ? OdePhysicsBind()->GetBodyVelocity(0).Length() : 0.0f;
  // Either speed is enough: that of the impact or that of the object itself.
  if (!(speed > fOnCollisionMinSpeed || mySpeed > fOnCollisionMinMySpeed)) return;
  if (!(physicsNow > nextCollisionChain)) return;
  // A filled list works as a filter, so contacts with objects outside it are dropped. They return
  // before the interval is started and therefore do not delay a listed object.
  if (!aOnCollisionActionObjects.empty()) {
    auto* otherControl = dynamic_cast<ControlObject*>(otherGame);
    if (!otherControl) return;
    if (std::find(aOnCollisionActionObjects.begin(), aOnCollisionActionObjects.end(), otherControl) ==
        aOnCollisionActionObjects.end())
      return;
  }
  QueueOnFrameEnd(g_BrimelASPInvokeOnCollisionMethod);
  // The interval runs on physics time, unlike the loud impact interval above. A chain queued at 10
  // with an interval of 0.5 can be queued again only after 10.5.
  nextCollisionChain = physicsNow + fOnCollisionInterval;
}

void BrimelASP::ApplyPhysicsOverrides() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind->HasBody(0)) return;
  if (pushSlide) {
    // The originals are saved before the overrides are written. If the push changes from slide to
    // block, the slots already filled keep the values from before the push.
    BrimelAspSaveOnce(savedPhysics[0], bind->GetBodyParam(2, 0));
    BrimelAspSaveOnce(savedPhysics[1], bind->GetBodyParam(0, 0));
    BrimelAspSaveOnce(savedPhysics[2], bind->GetFirstCoefficient());
    bind->SetBodyParam(2, 0, kBrimelAspSlideBodyParam);
    bind->SetBodyParam(0, 0, kBrimelAspSlideBodyParam);
    bind->SetFirstCoefficient(kBrimelAspSlideCoefficient);
    return;
  }
  if (pushBlock) {
    BrimelAspSaveOnce(savedPhysics[0], bind->GetBodyParam(2, 0));
    BrimelAspSaveOnce(savedPhysics[1], bind->GetBodyParam(0, 0));
    // Blocking raises both body parameters to a huge value and takes both coefficients to zero,
    // where sliding uses 1.6 for the parameters and 0.2 for the first coefficient.
    bind->SetBodyParam(2, 0, kBrimelAspBlockBodyParam);
    bind->SetBodyParam(0, 0, kBrimelAspBlockBodyParam);
    BrimelAspSaveOnce(savedPhysics[2], bind->GetFirstCoefficient());
    BrimelAspSaveOnce(savedPhysics[3], bind->GetSecondCoefficient());
    bind->SetFirstCoefficient(0.0f);
    bind->SetSecondCoefficient(0.0f);
    return;
  }
  // Reached when no push was seen since the last pre-step. Only slots that were filled are written
  // back, because a slide never saves the second coefficient.
  if (savedPhysics[0] != kUnsaved) bind->SetBodyParam(2, 0, savedPhysics[0]);
  if (savedPhysics[1] != kUnsaved) bind->SetBodyParam(0, 0, savedPhysics[1]);
  if (savedPhysics[2] != kUnsaved) bind->SetFirstCoefficient(savedPhysics[2]);
  if (savedPhysics[3] != kUnsaved) bind->SetSecondCoefficient(savedPhysics[3]);
  // Marking the slots as unsaved lets the next push record fresh originals, including changes made
  // to the body between pushes.
  std::fill(std::begin(savedPhysics), std::end(savedPhysics), kUnsaved);
}

void BrimelASP::UpdatePushSound() {
  const float now = static_cast<float>(OdeManagerBind()->GetPhysicsTime());
  // True once the sound has been on for more than 0.4 seconds, which keeps it from flickering when
  // the speed wavers.
  const bool held = pushSound != 0 && now > pushSoundStart + kBrimelAspPushSoundHold;
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  if (!bind || !bind->HasBody(0)) {
    if (held) StopPushSound();
    return;
  }
  const float linear = bind->GetBodyVelocity(0).Length();
  const float angular = bind->GetBodyAngularVelocity(0).Length();
  if (pushSlide && linear > 50.0f) {
    const qrv::string name = GetImpactSoundName(Mass0());
    // A sound already playing is left to go on, and its start time is not renewed.
    if (name.empty() || pushSound != 0) return;
    pushSound = AttachSound(name.c_str(), false, 1.0f, -1.0f, vec3(), 1.0f, 0);
    pushSoundStart = now;
    // Starts a timed check beside the one made in the pre-step, so that the sound can end even if
    // the object's physics is switched off while it slides.
    CallMethodIn(&g_BrimelASPCheckPushSoundMethod, kBrimelAspPushSoundHold);
    return;
  }
  // Between speeds of 20 and 50 a running sound continues and no new one starts, unless the object
  // turns too fast. Being carried ends it without waiting for the hold time.
  if (held && (linear < 20.0f || angular > pushSoundAngularLimit)) {
    StopPushSound();
  } else if (IsCarried()) {
    StopPushSound();
  }
}

void BrimelASP::StopPushSound() {
  if (pushSound == 0) return;
  DetachSound(pushSound);
  pushSound = 0;
}

void BrimelASP::CheckPushSoundAfterPhysicsOff() {
  if (GetWorkingPhysicsType() == 0) {
    StopPushSound();
    return;
  }
  // The check renews itself only while a sound is playing, so the chain of calls ends by itself
  // once the sound is gone.
  if (pushSound != 0) CallMethodIn(&g_BrimelASPCheckPushSoundMethod, kBrimelAspPushSoundHold);
}

void BrimelASP::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                             const vec3& direction, int element) {
  ActorSinglePhysics::OnTakeDamage(amount, damageType, attacker, point, direction, element);
  auto* source = attacker ? dynamic_cast<GameObject*>(attacker) : nullptr;
  // Damage without a game object behind it still reaches the base class but triggers no actions
  // and notifies no actor.
  if (!source) return;
  if (source->IsBrimelActor()) {
    if (auto* actor = dynamic_cast<BrimelActor*>(source)) actor->OnObjectDamaged(this, damageType, amount);
  }
  // The list is tested here as well, so that nothing is queued for an object that has no actions.
  if (!aOnDamageFromPlayer.empty() && source->IsPlayer()) QueueOnFrameEnd(g_BrimelASPInvokeOnDamageFromPlayerMethod);
  if (!aOnDamageFromAI.empty() && source->IsNewAI()) QueueOnFrameEnd(g_BrimelASPInvokeOnDamageFromAIMethod);
}

void BrimelASP::Die() {
  ActorSinglePhysics::Die();
  StopPushSound();
}

void BrimelASP::OnDestroy() {
  // The holder is told and the sound detached while the object is still whole, before the base
  // class tears it down.
  NotifyHolder();
  StopPushSound();
  ActorSinglePhysics::OnDestroy();
}

void BrimelASP::OnCreateEditor() {
  EnableHierarchySerialization(false);
  editorCreated = true;
  RecreatePhysics();
  ResetInInteractionMap();
  // A cleared flag turns AUTO into NO, while an explicit YES is kept. CopyFrom then needs to look
  // at the enum alone.
  if (!bAutoTransparentAfterBreak && eTransparentAfterBreak == EASPTransparentAfterBreak::AUTO)
    eTransparentAfterBreak = EASPTransparentAfterBreak::NO;
}

void BrimelASP::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  ActorSinglePhysics::GetResourcesUsed(resources);
  // Both prefixed names are listed for each material, because mass and ground are known only
  // during play. Materials that share a sound add the same names more than once.
  for (const char* entry : kBrimelAspPushSounds) {
    if (entry[0] == '\0') continue;
    resources.push_back(qrv::string(kBrimelAspHeavyPrefix) + entry);
    resources.push_back(qrv::string(kBrimelAspLightPrefix) + entry);
  }
}

void BrimelASP::Disappear(IGSObject* reference) {
  ExtinguishAttachedFires(this);
  ActorSinglePhysics::Disappear(reference);
}
