/*
 * Runs an object that players plant and defuse and that explodes when its time is up.
 * m_TimeToExplosion drives it all: it rests one second above the delay while idle, starts from the
 * delay when planted, and sets off the explosion once it falls to zero. Machines that are not
 * clients handle use and count the time down; clients receive the value by replication. Both pass
 * it through UpdateExplosionState, which starts and stops the effects and calls Explode. Damage,
 * actions and removal are left to the deciding machine.
 */
#include "games/RoriRUR/Game/Network/Framework/NetEventsExplodingObject.h"

#include <cstdio>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<NetEventsExplodingObject> NetEventsExplodingObject::s_RTTI(
    "NetEventsExplodingObject", NetEventsExplodingObject::kClassId, &NetEventsExplodingObject::RegisterFields,
    &NetEventsObject::s_RTTI);

namespace {
const CRTTIVoidMethod g_NetEventsExplodingObjectExplode(
    &NetEventsExplodingObject::s_RTTI, "Explode",
    &ScriptMethod<NetEventsExplodingObject, &NetEventsExplodingObject::Explode>);

constexpr const char* kExplosionEffectNames[] = {"TNTBarrelExplosionFire", "TNTBarrelExplosionSmoke",
                                                 "TNTBarrelExplosionDirt", "TNTBarrelExplosionGround"};
constexpr const char* kPlantEffectSuffixes[] = {"Sparks", "Sparks2", "Smoke", "Fire"};
constexpr const char* kFurtherVoice = "MP_Info_14.ogg";
// How close a player comes to work on it when its data names no active
// distance of its own.
constexpr float kReach = 50.0f;

// True for every role except client, so a game that is not a network server also decides for
// itself.
bool DecidesHere() { return engine::Network().GetRole() != CNetSession::ERole::Client; }

// "TNTBarrelExplosionFire" with "_emiter.fx" gives "Data/Fx/TNTBarrelExplosionFire_emiter.fx".
std::string EffectPath(const std::string& name, const char* suffix) { return "Data/Fx/" + name + suffix; }
}  // namespace

void NetEventsExplodingObject::RegisterFields() {
  RTTIFields<NetEventsExplodingObject> f(s_RTTI);
  CRTTI& actions = Action::s_RTTI;
  const auto number = [&f](float NetEventsExplodingObject::*member, const char* name, const char* info) {
    f.Value<CRTTIFieldFloat>(member, name, info);
  };
  number(&NetEventsExplodingObject::m_ExplosionDelay, "m_ExplosionDelay",
         "f:EDIT;c:EVENTS;d:Time that must pass before explosion after object is triggered;");
  number(&NetEventsExplodingObject::m_ExplosionBlastDamage, "m_ExplosionBlastDamage",
         "f:EDIT;c:EVENTS;d:Explosion blast damage;");
  number(&NetEventsExplodingObject::m_ExplosionBlastRange, "m_ExplosionBlastRange",
         "f:EDIT;c:EVENTS;d:Explosion blast range;");
  f.Pointers<ActionList, Action>(&NetEventsExplodingObject::m_OnExplode, actions, "m_OnExplode",
                                 "f:EDIT;e:EXPANDABLE;c:EVENTS;d:Actions that are to be taken when explosion occurs;");
  f.String<qrv::string, &NetEventsExplodingObject::sExplodingText>(
      "sExplodingText", "f:EDIT;e:EDIT;c:EVENTS;d:Progress text shown when object is about explode - showing time to "
                        "explode;");
  f.Pointers<ActionList, Action>(&NetEventsExplodingObject::m_OnPlant, actions, "m_OnPlant",
                                 "f:EDIT;e:EXPANDABLE;c:EVENTS;d:Actions that are to be taken when dynamite has been "
                                 "planted;");
  f.Pointers<ActionList, Action>(&NetEventsExplodingObject::m_OnUnplant, actions, "m_OnUnplant",
                                 "f:EDIT;e:EXPANDABLE;c:EVENTS;d:Actions that are to be taken when dynamite has been "
                                 "unplanted;");
  f.Pointer<GameObject>(&NetEventsExplodingObject::m_ExplosionPivot, GameObject::s_RTTI, "m_ExplosionPivot",
                        "f:EDIT;e:BROWSE_OBJECT;c:EVENTS_FX;d:Pivot of this object will be used as explosion pivot;")
      .Compress<int>(1, -1, 1000, 0, "int");
  number(&NetEventsExplodingObject::m_ShakeTime, "m_ShakeTime", "f:EDIT;c:EVENTS_FX;d:Shake time after explosion;");
  number(&NetEventsExplodingObject::m_ShakeDistance, "m_ShakeDistance",
         "f:EDIT;c:EVENTS_FX;d:Distance from explosion where shake will be appied;");
  f.String<qrv::string, &NetEventsExplodingObject::sExplosionSound>("sExplosionSound",
                                                                    "f:EDIT;c:EVENTS_FX;d:Sound of explosion;");
  number(&NetEventsExplodingObject::fExplosionSoundMin, "fExplosionSoundMin",
         "f:EDIT;c:EVENTS_FX;d:Range of explosion sound;");
  f.String<qrv::string, &NetEventsExplodingObject::m_PlantVoiceRed>(
      "m_PlantVoiceRed", "f:EDIT;c:EVENTS_FX;d:Voice played after planting for red team;");
  f.String<qrv::string, &NetEventsExplodingObject::m_PlantVoiceBlue>(
      "m_PlantVoiceBlue", "f:EDIT;c:EVENTS_FX;d:Voice played after planting for blue team;");
  f.String<qrv::string, &NetEventsExplodingObject::m_PlantSound>("m_PlantSound",
                                                                 "f:EDIT;c:EVENTS_FX;d:Sound played once after planting;");
  f.String<qrv::string, &NetEventsExplodingObject::m_PlantSoundLoop>(
      "m_PlantSoundLoop", "f:EDIT;c:EVENTS_FX;d:Sound played looped after planting;");
  number(&NetEventsExplodingObject::m_PlantSoundMin, "m_PlantSoundMin", "f:EDIT;c:EVENTS_FX;d:Range of explosion sound;");
  f.String<qrv::string, &NetEventsExplodingObject::m_PlantFxName>("m_PlantFxName",
                                                                  "f:EDIT;c:EVENTS_FX;d:FX attached after planting;");
  f.String<qrv::string, &NetEventsExplodingObject::m_PlantFxElement>(
      "m_PlantFxElement", "f:EDIT;c:EVENTS_FX;d:Element name where FX will be attached after planting;");
  f.String<qrv::string, &NetEventsExplodingObject::m_PlantFxElement2>(
      "m_PlantFxElement2",
      "f:EDIT;c:EVENTS_FX;d:Element that will be tracked to update postion of FX attached after planting;");
  f.String<qrv::string, &NetEventsExplodingObject::m_PlantFXAnimName>(
      "m_PlantFXAnimName", "f:EDIT;c:EVENTS_FX;d:Animation played to track position of plant fx;");
  number(&NetEventsExplodingObject::m_ExecuteUnplantTime, "m_ExecuteUnplantTime",
         "f:EDIT;c:EVENTS;d:Time interval that unplanting will last;");
  // The one field here that the server replicates. Clients work out planting, defusing and the
  // explosion from its value, so it must keep its meaning on both sides.
  f.Value<CRTTIFieldFloat>(&NetEventsExplodingObject::m_TimeToExplosion, "m_TimeToExplosion", "f:S_REPLICATE;");
  s_RTTI.SetFlags(0x10);
}

// A negative count means no limit: RunOnExecute lowers only positive counts and stops running the
// actions at 0.
NetEventsExplodingObject::NetEventsExplodingObject() { nOnExecuteTimes = -1; }

// Loads the effect templates ahead, so that planting and exploding only have to create instances
// from them. Without a plant effect name none are loaded for planting.
void NetEventsExplodingObject::OnCreate() {
  NetEventsObject::OnCreate();
  IFXManager& fx = engine::FXManager();
  for (int i = 0; i < kExplosionEffects; ++i) {
    m_ExplosionTemplates[i] = fx.LoadTemplate(EffectPath(kExplosionEffectNames[i], "_emiter.fx").c_str());
  }
  if (!m_PlantFxName.empty()) {
    for (size_t i = 0; i < m_PlantTemplates.size(); ++i) {
      m_PlantTemplates[i] = fx.LoadTemplate(EffectPath(m_PlantFxName.c_str(), kPlantEffectSuffixes[i]).c_str());
    }
  }
  // One second above the delay is the resting value, which a running countdown never reaches
  // because it starts at the delay itself. With a delay of 30 the object rests at 31 and is
  // planted at 30.
  m_TimeToExplosion = m_ExplosionDelay + 1.0f;
  m_PreviousTime = m_TimeToExplosion;
  m_UseTimeBeforePlant = m_ExecuteProgressTime;
}

// Running effects are released before the templates they were made from. Zeroed handles keep a
// second pass from releasing anything twice.
void NetEventsExplodingObject::OnDestroy() {
  StopPlantEffects();
  StopExplosionEffects();
  IFXManager& fx = engine::FXManager();
  for (int& handle : m_ExplosionTemplates) {
    if (handle) fx.ReleaseTemplate(handle);
    handle = 0;
  }
  for (int& handle : m_PlantTemplates) {
    if (handle) fx.ReleaseTemplate(handle);
    handle = 0;
  }
  NetEventsObject::OnDestroy();
}

// ---- use: plant and defuse ---------------------------------------------------------------------

bool NetEventsExplodingObject::CanBeUsedBy(IUsingActor* player) const {
  (void)player;
  // An object whose time has run out can no longer be used, even in the moment before Explode has
  // marked it.
  return !m_Exploded && m_TimeToExplosion > 0.0f;
}

bool NetEventsExplodingObject::IsWithinReach(IUsingActor* player) const {
  // The owner's own machine asks with no player; the server checks the one
  // the request names.
  return !player || IsWithinDistance(player, GetReach());
}

float NetEventsExplodingObject::GetReach() const {
  // The whole object's active distance of its data (the "-1,D,A" entry).
  for (const VisibleElement& entry : GetVisibleElements()) {
    // The first active entry for the whole object with a positive distance wins; entries for
    // single elements are passed over.
    if (entry.element == -1 && entry.active && entry.distance > 0.0f) return entry.distance;
  }
  return kReach;
}

bool NetEventsExplodingObject::IsUsableBy(IUsingActor* player) {
  return NetEventsObject::IsUsableBy(player) && IsWithinReach(player);
}

// One use action serves both ways: it plants an idle object and defuses a planted one. The checks
// are repeated here because time may have run out, or the player moved off, since the use began.
void NetEventsExplodingObject::RunOnExecute(IUsingActor* player) {
  if (!DecidesHere() || !CanBeUsedBy(player) || !IsWithinReach(player)) return;
  if (IsIdle()) {
    m_TimeToExplosion = m_ExplosionDelay;
    // Planting puts the normal use time aside and puts the unplant time in its place, and defusing
    // restores it. With 3 s to plant and 7 s to unplant, the progress time goes from 3 to 7 and
    // back to 3.
    m_UseTimeBeforePlant = m_ExecuteProgressTime;
    m_ExecuteProgressTime = m_ExecuteUnplantTime;
    // The clock starts at this moment, so the next CountDown subtracts only the time since
    // planting.
    m_LastCountDown = static_cast<float>(GetTime());
    CrashLog("NetEventsExplodingObject \"%s\" planted, explodes in %.1f s\n", GetName(), m_TimeToExplosion);
    RunActionChain(m_OnPlant);
  } else {
    // Back to the resting value, in both fields, so that the next state update sees neither a
    // countdown nor a fall to zero.
    m_TimeToExplosion = m_ExplosionDelay + 1.0f;
    m_PreviousTime = m_TimeToExplosion;
    m_ExecuteProgressTime = m_UseTimeBeforePlant;
    CrashLog("NetEventsExplodingObject \"%s\" defused\n", GetName());
    RunActionChain(m_OnUnplant);
  }
  // These actions run after planting and defusing alike. A count of 2 therefore covers one plant
  // and one defuse; the plant and unplant actions themselves have no limit.
  if (nOnExecuteTimes != 0) {
    RunActionChain(aOnExecute);
    if (nOnExecuteTimes > 0) --nOnExecuteTimes;
  }
}

// ---- the countdown -----------------------------------------------------------------------------

void NetEventsExplodingObject::CountDown() {
  const float now = static_cast<float>(GetTime());
  if (!DecidesHere() || m_Exploded || IsIdle()) {
    m_LastCountDown = now;
    return;
  }
  // A negative stamp means that no earlier time is known, so this call only sets it.
  if (m_LastCountDown >= 0.0f) m_TimeToExplosion -= now - m_LastCountDown;
  m_LastCountDown = now;
}

// The order matters: the time is moved first, the state follows from it, and the text then shows
// the result of both within the same update.
void NetEventsExplodingObject::UpdateEvents() {
  CountDown();
  UpdateExplosionState();
  UpdateUseText();
}

// On a client this is where a replicated time takes effect, once the base class has resolved its
// own fields.
void NetEventsExplodingObject::OnReplicateResolve() {
  NetEventsObject::OnReplicateResolve();
  UpdateExplosionState();
}

void NetEventsExplodingObject::UpdateExplosionState() {
  if (m_Exploded) return;
  // Looks for the step from above zero to zero or below, for example 0.1 to -0.05, so exact zero
  // need not be hit. A delay of 0 also works: the previous value is still the resting 1 when the
  // planted 0 is seen.
  if (m_PreviousTime > 0.0f && m_TimeToExplosion <= 0.0f) {
    m_PreviousTime = m_TimeToExplosion;
    Explode();
    return;
  }
  // Compares the wanted state with m_PlantEffectsOn, so the effects start and stop once instead of
  // on every update.
  const bool counting = IsCounting();
  if (counting && !m_PlantEffectsOn) StartPlantEffects();
  if (!counting && m_PlantEffectsOn) StopPlantEffects();
  m_PreviousTime = m_TimeToExplosion;
}

// Leftover explosion effects go first. Templates with a zero handle are skipped, and a missing
// sound name plays nothing.
void NetEventsExplodingObject::StartPlantEffects() {
  StopExplosionEffects();
  m_PlantEffectsOn = true;
  const vec3 at = GetWorldPosition();
  IFXManager& fx = engine::FXManager();
  for (size_t i = 0; i < m_PlantTemplates.size(); ++i) {
    if (m_PlantTemplates[i]) m_PlantInstances[i] = fx.CreateSequence(m_PlantTemplates[i], GetID(), &at);
  }
  if (!m_PlantSoundLoop.empty()) {
    // The looped sound's handle is kept because StopPlantEffects must end it; the single sound
    // below ends by itself.
    m_LoopSound = AttachWave(m_PlantSoundLoop.c_str(), true, 1.0f, m_PlantSoundMin, vec3(0.0f, 0.0f, 0.0f), 1.0f);
  }
  if (!m_PlantSound.empty()) AttachWave(m_PlantSound.c_str(), false, 1.0f, m_PlantSoundMin, vec3(0.0f, 0.0f, 0.0f), 1.0f);
}

// May be called when nothing is playing: zero handles are skipped, which OnDestroy and Explode
// rely on.
void NetEventsExplodingObject::StopPlantEffects() {
  m_PlantEffectsOn = false;
  IFXManager& fx = engine::FXManager();
  for (int& instance : m_PlantInstances) {
    if (instance) fx.ReleaseAttached(instance);
    instance = 0;
  }
  if (m_LoopSound) DetachWave(m_LoopSound);
  m_LoopSound = 0;
}

void NetEventsExplodingObject::StartExplosionEffects(const vec3& at) {
  IFXManager& fx = engine::FXManager();
  for (int i = 0; i < kExplosionEffects; ++i) {
    if (m_ExplosionTemplates[i]) m_ExplosionInstances[i] = fx.CreateSequence(m_ExplosionTemplates[i], 0, &at);
  }
}

void NetEventsExplodingObject::StopExplosionEffects() {
  IFXManager& fx = engine::FXManager();
  for (int& instance : m_ExplosionInstances) {
    if (instance) fx.ReleaseAttached(instance);
    instance = 0;
  }
}

// Reached from the countdown, from a replicated time or as a script method. The flag is set before
// anything else so that a second call, even one made by the actions run below, returns at once.
void NetEventsExplodingObject::Explode() {
  if (m_Exploded) return;
  m_Exploded = true;
  // Drops a scheduled script call that is still waiting.
  DisableCallMethod(&g_NetEventsExplodingObjectExplode);
  StopPlantEffects();
  // Without a pivot, or with one that is no ControlObject, the effects appear at the object's own
  // position.
  const auto* pivot = dynamic_cast<const ControlObject*>(m_ExplosionPivot);
  const vec3 at = pivot ? pivot->GetWorldPosition() : GetWorldPosition();
  StartExplosionEffects(at);
  ShakeLocalView(at);
  if (!sExplosionSound.empty()) {
    AttachWave(sExplosionSound.c_str(), false, 1.0f, fExplosionSoundMin, vec3(0.0f, 0.0f, 0.0f), 1.0f);
  }
  CrashLog("NetEventsExplodingObject \"%s\" explodes at %.2f\n", GetName(), GetTime());
  // Clients stop here with the sound, effects and shake. The blast, the actions and the removal
  // must happen once, on the deciding machine.
  if (!DecidesHere()) return;
  SpawnBlast(m_ExplosionBlastDamage, 0.5f, GetWorldPosition(), m_ExplosionBlastRange, false, this, 0);
  RunActionChain(m_OnExplode);
  Disappear(nullptr);
}

// Every machine shakes its own player's view, the harder the nearer the blast.
void NetEventsExplodingObject::ShakeLocalView(const vec3& at) {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  IGSObject* pawn = module ? module->GetPlayerPawn() : nullptr;
  auto* look = dynamic_cast<IPlayerLook*>(pawn);
  auto* placed = dynamic_cast<IControlObject*>(pawn);
  // The distance must be positive because it divides below. Without a pawn, as on a machine with
  // no player in the level, nothing shakes.
  if (!look || !placed || !(m_ShakeDistance > 0.0f)) return;
  // Falls evenly from 1 at the blast to 0 at the shake distance: 5 units away with a distance of
  // 20 gives 0.75. Farther out it turns negative and there is no shake.
  const float strength = 1.0f - (placed->GetWorldPosition() - at).Length() / m_ShakeDistance;
  if (strength > 0.0f) look->AddTimedShake(strength * kShakeAmplitude, m_ShakeTime, 0.0f, false, kShakeFrequency);
}

// ---- the text over it --------------------------------------------------------------------------

void NetEventsExplodingObject::UpdateUseText() {
  const float progress = GetUseProgress();
  if (progress >= 0.01f) {
    // The fraction is cut off, so 0.379 shows as 37%. Progress above 1 shows as 0%.
    const int percent = progress > 1.0f ? 0 : static_cast<int>(progress * 100.0f);
    m_ProgressText = std::to_wstring(percent) + L"%";
    return;
  }
  if (IsCounting()) {
    // Adding one before cutting off the fraction keeps the text from showing 0 while time is left:
    // 4.3 s shows 5 and 0.4 s shows 1.
    const int seconds = static_cast<int>(m_TimeToExplosion + 1.0f);
    m_ProgressText = FillTextPlaceholders(TranslateKeyWide(sExplodingText.c_str()), {std::to_wstring(seconds)});
    return;
  }
  // A hidden or exploded object clears the text, so no old countdown stays over it.
  m_ProgressText = m_Visible && !m_Exploded ? TranslateKeyWide(sReadyText.c_str()) : std::wstring();
}

// ---- save and resources ------------------------------------------------------------------------

void NetEventsExplodingObject::Save(ISaveFile* file) {
  NetEventsObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kExplodingChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  out->WriteFloat(m_LastCountDown);
  out->WriteFloat(m_TimeToExplosion);
  out->WriteFloat(m_PreviousTime);
  out->WriteBool(m_PlantEffectsOn);
}

void NetEventsExplodingObject::Load(ISaveFile* file) {
  NetEventsObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // Another chunk id means that the save holds no such values, and the current state is kept.
  if (chunk.GetID() != kExplodingChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  // All values go into locals first, so a failed read leaves the object unchanged instead of half
  // restored.
  const float last = in->ReadFloat();
  const float time = in->ReadFloat();
  const float previous = in->ReadFloat();
  const bool planted = in->ReadBool();
  if (in->Failed()) return;
  m_LastCountDown = last;
  m_TimeToExplosion = time;
  m_PreviousTime = previous;
  // The exploded flag is not saved; loading these values always clears it.
  m_Exploded = false;
  // Acts only on a difference. Starting effects that already play would overwrite their handles,
  // and the old ones could no longer be stopped.
  if (planted != m_PlantEffectsOn) planted ? StartPlantEffects() : StopPlantEffects();
}

void NetEventsExplodingObject::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  NetEventsObject::GetResourcesUsed(resources);
  for (const qrv::string* sound : {&sExplosionSound, &m_PlantVoiceRed, &m_PlantVoiceBlue, &m_PlantSound, &m_PlantSoundLoop}) {
    if (!sound->empty()) resources.push_back(*sound);
  }
  // Listed whatever the object's data says, as are the explosion effects.
  resources.push_back(qrv::string(kFurtherVoice));
  for (const char* name : kExplosionEffectNames) {
    resources.push_back(qrv::string(EffectPath(name, "_emiter.fx").c_str()));
    resources.push_back(qrv::string(EffectPath(name, "_particle.fx").c_str()));
  }
  // The plant effects come last, so this return skips nothing else.
  if (m_PlantFxName.empty()) return;
  for (const char* suffix : kPlantEffectSuffixes) {
    resources.push_back(qrv::string(EffectPath(m_PlantFxName.c_str(), suffix).c_str()));
  }
}

// Appends to the text it is given. Exploded is tested first, so it wins over whatever the
// remaining time would say.
void NetEventsExplodingObject::DescribeState(std::string& out) {
  char text[64];
  if (m_Exploded) {
    std::snprintf(text, sizeof text, "exploded");
  } else if (IsCounting()) {
    std::snprintf(text, sizeof text, "counting %.1f", static_cast<double>(m_TimeToExplosion));
  } else {
    std::snprintf(text, sizeof text, "idle");
  }
  out += text;
}
