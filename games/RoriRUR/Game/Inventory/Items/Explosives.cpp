/*
 * Plants, arms and detonates bombs. TryPlant traces from the module player's eye, stores the hit
 * and calls Plant, which runs Place and then Arm; Arm leads through OnArmed to StartTimer, which
 * schedules Explode. The special bombs reuse this path but swap the trace and the placement for
 * those of a bomb place. beepHandle doubles as the armed state: 0 is unarmed, a positive value is
 * a playing beep, and -1 is armed without a sound. Place must come before Arm, since arming takes
 * the bomb out of its holder's inventory.
 */
#include "games/RoriRUR/Game/Inventory/Items/Explosives.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleHints.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_chunks.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<Explosive> Explosive::s_RTTI("Explosive", Explosive::kClassId, &Explosive::RegisterFields,
                                             &InvObjectInst::s_RTTI);
CRTTIGameScript<ExplosiveSpecial> ExplosiveSpecial::s_RTTI("ExplosiveSpecial", ExplosiveSpecial::kClassId,
                                                           &NoRTTIFields, &Explosive::s_RTTI);
CRTTIGameScript<ExplosiveSpecialNoTimer> ExplosiveSpecialNoTimer::s_RTTI("ExplosiveSpecialNoTimer",
                                                                         ExplosiveSpecialNoTimer::kClassId,
                                                                         &ExplosiveSpecialNoTimer::RegisterFields,
                                                                         &ExplosiveSpecial::s_RTTI);
CRTTIGameScript<ExplosiveSpecialPlace> ExplosiveSpecialPlace::s_RTTI("ExplosiveSpecialPlace",
                                                                     ExplosiveSpecialPlace::kClassId,
                                                                     &ExplosiveSpecialPlace::RegisterFields,
                                                                     &TriggerObject::s_RTTI);
CRTTIGameScript<TimeBomb> TimeBomb::s_RTTI("TimeBomb", TimeBomb::kClassId, &TimeBomb::RegisterFields,
                                           &InvObjectInst::s_RTTI);

// Serves as the key for both scheduling and cancelling the timed explosion, so StartTimer and
// Explode must pass this same object. It stands below s_RTTI because statics in one file are
// initialised from top to bottom. The extern declaration in the header gives this const external
// linkage.
const CRTTIVoidMethod g_ExplosiveExplodeMethod(&Explosive::s_RTTI, "Explode",
                                               &ScriptMethod<Explosive, &Explosive::Explode>);

namespace {
constexpr const char* kExplosiveMesh = "Data/Meshes/Equipment/bomba_zdalna.3DA";
constexpr float kExplosiveDamageThreshold = 100000000.0f;
constexpr uint32_t kExplosiveControlFlagUsable = 32;
constexpr uint32_t kExplosivePlaceControlFlag = 8;
// Tried in this order by TryPlant. The entry 2 is the one whose trace ignores the holder, so a
// change to that value must be made in the loop as well.
constexpr uint32_t kExplosivePlantMasks[] = {17, 4, 2};
constexpr uint32_t kExplosiveSpecialPlantMask = 23;
// Compared with the absolute y of the unit normal: 0.999 is about 2.6 degrees off vertical, so
// floors and ceilings both pass and a slightly steeper slope counts as a wall.
constexpr float kExplosiveFloorDot = 0.999f;
constexpr float kExplosiveMessageSeconds = 3.0f;
// Built on the first call, so the list is ready whenever RegisterFields runs, even during static
// initialisation, and the returned reference stays valid afterwards.
const std::vector<RTTIEnumValue>& ExplosiveDamageTypes() {
  static const std::vector<RTTIEnumValue> values = {{3, "EDamageType::BLAST", ""},
                                                           {4, "EDamageType::BLAST_SPECIAL", ""}};
  return values;
}
}  // namespace

void Explosive::RegisterFields() {
  RTTIFields<Explosive> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&Explosive::fBlastRange, "fBlastRange", "f:EDIT;e:EDIT;c:Explosive;");
  fields.Value<CRTTIFieldFloat>(&Explosive::fBlastDamage, "fBlastDamage", "f:EDIT;e:EDIT;c:Explosive;");
  fields.Value<CRTTIFieldBool>(&Explosive::bUseDefaultTimer, "bUseDefaultTimer", "f:EDIT;e:CHECKBOX;c:Explosive;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&Explosive::bAttachToTarget, "bAttachToTarget", "f:EDIT;e:CHECKBOX;c:Explosive;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.EnumValue<EDamageType>(&Explosive::eDamageType, "eDamageType",
                                "f:EDIT;e:COMBO;c:Explosive;d:Damage type of explosive;", ExplosiveDamageTypes());
}

Explosive::Explosive() {
  m_sMeshName = kExplosiveMesh;
  displayName = "&E_N_EXPLOSIVES&";
  fHealth = 1.0f;
}

// The base runs first, so the flag, threshold and trigger state set here are the ones that remain.
// bActiveTrigger stays true until OnArmed clears it.
void Explosive::OnCreate() {
  InvObjectInst::OnCreate();
  ClearFlag(kExplosiveControlFlagUsable);
  fDamageThreshold = kExplosiveDamageThreshold;
  bActiveTrigger = true;
}

// Records the key in lastMessage even when nothing is shown. Once arming has removed the bomb from
// the inventory there is no holder to ask, so planter stands in for it.
void Explosive::TellHolder(const char* key) {
  lastMessage = key;
  ModelObject* who = GetHolderModel() ? GetHolderModel() : planter;
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  // Only the level's own player reads the text.
  if (module && who && module->GetPlayer() == who) ShowHint(key, module, kExplosiveMessageSeconds, 0, nullptr);
}

// Leaves eye and end untouched when it returns false. With a unit look direction the reach is
// plantReach: from eye (0, 0, 0) looking along (0, 0, 1), the default 350 gives end (0, 0, 350).
bool Explosive::PlayerView(vec3& eye, vec3& end) const {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  const auto* look = module ? dynamic_cast<const IPlayerLook*>(module->GetPlayer()) : nullptr;
  if (!look) return false;
  eye = look->GetEyePosition();
  end = eye + look->GetLookDirection() * plantReach;
  return true;
}

// Lets a caller supply the surface without a trace; Place then reads plantHit and plantPoint from
// here.
void Explosive::SetPlantHit(const SCollision& hit) {
  plantHit = hit;
  plantPoint = hit.position;
  plantPointFound = true;
}

bool Explosive::TryPlant() {
  vec3 eye;
  vec3 end;
  // The network modules have no player: nobody aims, nothing is planted.
  if (!PlayerView(eye, end)) return false;
  plantPointFound = false;
  ILevel* level = GetLevel();
  // Each hit pulls end back to the hit point, so a later mask can replace the result only with
  // something nearer. If the first mask hits at 200 and the second at 120, the third searches just
  // those 120 units and plantHit ends as the nearest surface found.
  for (const uint32_t mask : kExplosivePlantMasks) {
    SCollision hit;
    vec3 to = end;
    const IControlObject* ignored = mask == 2 ? static_cast<const IControlObject*>(GetHolderModel()) : nullptr;
    if (level && level->Raytrace(0, &hit, eye, to, mask, ignored, 0, 0)) {
      end = hit.position;
      SetPlantHit(hit);
    }
  }
  // A pawn as the nearest hit refuses the plant, even if a wall behind it was found by an earlier
  // mask. The object is tested only together with plantPointFound, because plantHit may still hold
  // an earlier attempt's hit.
  const auto* hitObject = dynamic_cast<GameObject*>(plantHit.object);
  if (plantPointFound && !(hitObject && hitObject->IsPawn())) {
    Plant();
    return true;
  }
  plantPointFound = false;
  TellHolder(kCannotPlantText);
  return false;
}

// Does nothing unless bUseDefaultTimer is set. Place goes first because it reads the holder's left
// vector, and Arm leads to OnArmed, which removes the bomb from the inventory.
void Explosive::Plant() {
  if (!bUseDefaultTimer) return;
  Place();
  Arm(defaultTimerSeconds);
}

void Explosive::Arm(float seconds) {
  timerSeconds = seconds;
  OnArmed();
}

void Explosive::Detach() {
  if (bAttachToTarget) DetachFromParent();
  DeactivateOnModule();
}

// Turns the bomb's forward axis along the surface normal. A normal of zero length is left as it
// is, which avoids a division by zero.
void Explosive::Place() {
  vec3 n = plantHit.normal;
  const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (length > 0.0f) n = n * (1.0f / length);
  const float upDot = n.y;
  ModelObject* owner = GetHolderModel();
  // On a floor or ceiling the normal is parallel to world up, so world up cannot fix the bomb's
  // roll. The up axis is taken instead as the cross product of the holder's left and world up:
  // left (1, 0, 0) gives up (0, 0, 1), while forward stays the normal.
  if (std::fabs(upDot) > kExplosiveFloorDot) {
    const vec3 left = owner ? owner->GetLeftVector() : vec3(1.0f, 0.0f, 0.0f);
    const vec3 worldUp(0.0f, 1.0f, 0.0f);
    const vec3 up(left.y * worldUp.z - left.z * worldUp.y, left.z * worldUp.x - left.x * worldUp.z,
                  left.x * worldUp.y - left.y * worldUp.x);
    FromUpForwardPos(up, n, plantPoint);
  } else {
    SetWorldPosition(plantPoint);
    SetWorldDir(n);
  }
  ActivateOnModule();
  EnableRendering(true);
  auto* model = dynamic_cast<ModelObject*>(plantHit.object);
  // A negative element means no particular mesh part was hit, so element 0 carries the bomb.
  // Attaching comes after the bomb has been positioned and activated.
  if (bAttachToTarget && model) {
    model->AttachChildToMeshElement(this, plantHit.element < 0 ? 0 : plantHit.element, true);
  }
  plantedOn = model ? model->GetName() : "ground";
}

// The planter must be stored and the message sent before RemoveItem, while the holder is still
// known. StartTimer is virtual, so a subclass can arm without a countdown.
void Explosive::OnArmed() {
  planter = GetHolderModel();
  TellHolder(kPlantedText);
  if (IInventoryHolder* inventory = GetInventoryHolder()) inventory->RemoveItem(this);
  StartTimer();
  AttachBeep();
  bActiveTrigger = false;
}

// Stops the old beep first, so calling it again does not leave two sounds attached.
void Explosive::AttachBeep() {
  StopBeep();
  beepHandle = AttachSound(beepSound.c_str(), false, beepVolume, beepDistance, vec3(), 1.0f, 1);
  // A handle the sound layer did not give still marks the bomb armed.
  if (beepHandle == 0) beepHandle = -1;
}

void Explosive::StopBeep() {
  if (beepHandle > 0) DetachSound(beepHandle);
  beepHandle = 0;
}

// Cancels a pending Explode before scheduling the next, so arming again restarts the countdown
// instead of leaving two calls waiting.
void Explosive::StartTimer() {
  DisableCallMethod(&g_ExplosiveExplodeMethod);
  CallMethodIn(&g_ExplosiveExplodeMethod, timerSeconds);
}

// The flag is set before anything else, so a second call made while the blast is running returns
// at once. The blast and its sound come before the detach and deactivation, while the bomb still
// has its place in the level.
void Explosive::Explode() {
  if (exploded) return;
  exploded = true;
  DisableCallMethod(&g_ExplosiveExplodeMethod);
  // Calls the base death directly: Explosive::Die would do nothing here, since exploded is already
  // true.
  ActorSinglePhysics::Die();
  StopPushSound();
  StopBeep();
  if (fBlastRange > 0.0f || fBlastDamage > 0.0f) ApplyBlastDamage();
  PlayExplosionSound();
  DetachFromParent();
  EnableRendering(false);
  DeactivateOnModule();
}

void Explosive::ApplyBlastDamage() {
  ILevel* level = GetLevel();
  if (!level) return;
  const vec3 centre = GetWorldPosition();
  for (IGSObject* object : level->FindObjectsInRadius(&Actor::s_RTTI, centre, fBlastRange)) {
    auto* actor = dynamic_cast<Actor*>(object);
    if (!actor || actor == this) continue;
    const vec3 d = actor->GetWorldPosition() - centre;
    const float r = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const vec3 direction = r > 0.000001f ? d * (1.0f / r) : d;
    // Damage falls off linearly with distance. With range 500 and damage 300, an actor at 250
    // takes 150, one at the centre takes 300, and one at 500 or beyond gets zero or less and is
    // skipped. A zero range yields no damage rather than a division by zero.
    const float amount = fBlastRange > 0.0f ? (1.0f - r / fBlastRange) * fBlastDamage : 0.0f;
    if (amount <= 0.0f) continue;
    // The blast reaches the actor where it stands.
    actor->TakeDamage(amount, 1.0f, this, actor->GetWorldPosition(), direction, -1, static_cast<int>(eDamageType));
  }
}

void Explosive::PlayExplosionSound() {
  if (explosionSound.empty()) return;
  PlaySound3D(explosionSound.c_str(), GetWorldPosition(), -1.0f, 1.0f, 0.0f, 1.0f, 0);
}

// A carried bomb takes no damage by this route; damage counts once it has no holder.
void Explosive::ForwardDamage(float amount, int damageType) {
  if (HasHolder()) return;
  ApplyDamage(amount);
  (void)damageType;
}

// Death by any cause sets the bomb off, and the test keeps one that has already exploded from
// doing so again.
void Explosive::Die() {
  if (!exploded) Explode();
}

void Explosive::Appear(IGSObject* reference) {
  InvObjectInst::Appear(reference);
  if (beepHandle != 0 && !exploded) AttachBeep();
  hidden = false;
}

// Drops the sound but keeps the handle nonzero, so IsArmed still holds while hidden and Appear
// knows to start the beep again.
void Explosive::Disappear(IGSObject* reference) {
  InvObjectInst::Disappear(reference);
  if (beepHandle > 0) DetachSound(beepHandle);
  if (beepHandle != 0) beepHandle = -1;
  hidden = true;
}

// The t value is the delay last set, not the time left: a bomb armed with the default timer on
// plain ground reads " planted on=ground t=15.0 beeping".
void Explosive::DescribeState(std::string& out) {
  InvObjectInst::DescribeState(out);
  char text[160];
  if (exploded) {
    out += " exploded";
  } else if (beepHandle != 0) {
    std::snprintf(text, sizeof text, " planted on=%s t=%.1f%s", plantedOn.empty() ? "none" : plantedOn.c_str(),
                  static_cast<double>(timerSeconds), hidden ? " silent" : " beeping");
    out += text;
  } else {
    out += " unarmed";
  }
}

// The sound handle means nothing in another session, so only whether it is nonzero is written.
// Load must read the fields in exactly this order.
void Explosive::Save(ISaveFile* file) {
  InvObjectInst::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* c = chunk.GetChunk();
  c->WriteFloat(timerSeconds);
  c->WriteBool(beepHandle != 0);
  c->WriteBool(hidden);
  c->WriteBool(exploded);
  c->WriteBool(bActiveTrigger);
  c->WriteString(plantedOn.c_str());
}

void Explosive::Load(ISaveFile* file) {
  InvObjectInst::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* c = chunk.GetChunk();
  timerSeconds = c->ReadFloat();
  StopBeep();
  const bool armed = c->ReadBool();
  hidden = c->ReadBool();
  exploded = c->ReadBool();
  bActiveTrigger = c->ReadBool();
  plantedOn = c->ReadString();
  // Rebuilds the handle from the flags: a hidden bomb gets the silent -1, a visible one a new
  // beep, and an unarmed or exploded one keeps the 0 left by StopBeep.
  if (armed && !exploded) {
    if (hidden) {
      beepHandle = -1;
    } else {
      AttachBeep();
    }
  }
}

// ---- ExplosiveSpecial ----

void ExplosiveSpecial::OnCreate() {
  Explosive::OnCreate();
  eDamageType = EDamageType::BLAST_SPECIAL;
}

void ExplosiveSpecial::SetPlace(ExplosiveSpecialPlace* place) { bombPlaceId = place ? place->GetID() : 0; }

ExplosiveSpecialPlace* ExplosiveSpecial::GetPlace() const {
  return bombPlaceId != 0 ? dynamic_cast<ExplosiveSpecialPlace*>(engine::ObjectManager().FindObjectByID(bombPlaceId))
                          : nullptr;
}

bool ExplosiveSpecial::TryPlant() {
  vec3 eye;
  vec3 end;
  if (!PlayerView(eye, end)) return false;
  SCollision hit;
  ILevel* level = GetLevel();
  // A single trace that ignores the holder: the first thing it hits must itself be a bomb place,
  // so an object standing in front of one blocks planting.
  auto* place = level && level->Raytrace(0, &hit, eye, end, kExplosiveSpecialPlantMask, GetHolderModel(), 0, 0)
                    ? dynamic_cast<ExplosiveSpecialPlace*>(hit.object)
                    : nullptr;
  if (!place) {
    TellHolder(kCannotPlantText);
    return false;
  }
  SetPlantHit(hit);
  // The place must be set before Plant, because Place and OnArmed both look it up by its id.
  SetPlace(place);
  Plant();
  return true;
}

// Takes the position and axes of the bomb place, not the traced point, so the bomb sits the same
// way wherever the player aimed. Without a place it falls back to the surface rules of the base.
void ExplosiveSpecial::Place() {
  ExplosiveSpecialPlace* place = GetPlace();
  if (!place) {
    Explosive::Place();
    return;
  }
  FromUpForwardPos(place->GetUpVector(), place->GetForwardVector(), place->GetWorldPosition());
  ActivateOnModule();
  EnableRendering(true);
  plantedOn = place->GetName();
  place->RunOnBombPlanted();
  // Attaches to the parent of the place and not to the place itself, because OnArmed then detaches
  // and deactivates the place.
  if (bAttachToTarget) {
    if (auto* parent = dynamic_cast<IControlObject*>(place->GetParent())) parent->AttachChild(this);
  }
}

// Uses up the place: it is hidden and deactivated, so the IsActiveOnModule test in
// ExplosiveSpecialNoTimer::OnCreate will not accept it again. The id is cleared last, since
// GetPlace needs it.
void ExplosiveSpecial::OnArmed() {
  Explosive::OnArmed();
  if (ExplosiveSpecialPlace* place = GetPlace()) {
    place->DetachFromParent();
    place->EnableRendering(false);
    place->DeactivateOnModule();
  }
  bombPlaceId = 0;
}

// ---- ExplosiveSpecialNoTimer ----

void ExplosiveSpecialNoTimer::RegisterFields() {
  RTTIFields<ExplosiveSpecialNoTimer> fields(s_RTTI);
  fields.String<qrv::string, &ExplosiveSpecialNoTimer::sPlantOnPlace>(
      "sPlantOnPlace", "f:EDIT;e:EDIT;c:Explosive;d:Bomb place the level plants this bomb on at the start;");
}

ExplosiveSpecialNoTimer::ExplosiveSpecialNoTimer() {
  bLocked = true;
  // Plant returns early without this flag. The empty StartTimer override is what keeps the bomb
  // from counting down, although Arm still stores a delay.
  bUseDefaultTimer = true;
  fDamageThreshold = std::numeric_limits<float>::max();
}

void ExplosiveSpecialNoTimer::OnCreate() {
  ExplosiveSpecial::OnCreate();
  // With no name given, or with a place that is missing or inactive, the bomb stays unplanted. No
  // trace is needed here, since ExplosiveSpecial::Place reads the transform of the place.
  if (sPlantOnPlace.empty() || !GetLevel()) return;
  auto* place = dynamic_cast<ExplosiveSpecialPlace*>(GetLevel()->GetObjectByName(sPlantOnPlace.c_str()));
  if (!place || !place->IsActiveOnModule()) return;
  SetPlace(place);
  Plant();
}

// ---- ExplosiveSpecialPlace ----

void ExplosiveSpecialPlace::RegisterFields() {
  RTTIFields<ExplosiveSpecialPlace> fields(s_RTTI);
  fields.Pointers<ActionList, Action>(&ExplosiveSpecialPlace::OnBombPlanted, Action::s_RTTI, "OnBombPlanted",
                                      "f:EDIT;e:EXPANDABLE;c:ExplosiveSpecialPlace;d:Actions performed, when bomb is "
                                      "planted on this place;");
}

// Both bomb materials map to the one place material. The usable flag is cleared in line with
// IsUsableBy, which answers false: a bomb finds the place through the trace in TryPlant.
void ExplosiveSpecialPlace::OnCreate() {
  TriggerObject::OnCreate();
  ReplaceMaterial("bomb.mat", "bomb_place.mat", "");
  ReplaceMaterial("bomb SI.mat", "bomb_place.mat", "");
  SetFlag(kExplosivePlaceControlFlag);
  ClearFlag(kExplosiveControlFlagUsable);
  bActiveTrigger = true;
  eIconUse = static_cast<EIconUse>(kUseIconPlantBomb);
}

void ExplosiveSpecialPlace::RunOnBombPlanted() { RunActionChain(OnBombPlanted); }

// ---- TimeBomb ----

void TimeBomb::RegisterFields() {
  RTTIFields<TimeBomb> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&TimeBomb::fDamage, "fDamage", "f:EDIT;e:EDIT;c:EXPLOSIVES;");
}

// Shares the remote bomb's mesh but derives from InvObjectInst, so none of the planting, beeping
// or blast code above applies to it.
TimeBomb::TimeBomb() {
  m_sMeshName = kExplosiveMesh;
  displayName = "&E_N_TIMEBOMB&";
}
