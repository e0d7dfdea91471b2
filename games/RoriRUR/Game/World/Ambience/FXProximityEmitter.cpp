/*
 * Fires an effect when the player comes near, and also holds a timer-driven generator whose update
 * does nothing and the linked points of a fish path. The proximity emitter lives on a chain of
 * single delayed calls: each check measures the player's distance, may restart the effect and
 * books the next check itself. Disabling breaks the chain and enabling begins a new one. A second
 * emitter and particle pair accompanies the base class's effect through loading, starting,
 * stopping and release.
 */
#include "games/RoriRUR/Game/World/Ambience/FXProximityEmitter.h"

#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/EditorLinks.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<FXProximityEmitter> FXProximityEmitter::s_RTTI("FXProximityEmitter", FXProximityEmitter::kClassId,
                                                               &FXProximityEmitter::RegisterFields,
                                                               &FXEmitter::s_RTTI);
CRTTIGameScript<FXGenerator> FXGenerator::s_RTTI("FXGenerator", FXGenerator::kClassId, &FXGenerator::RegisterFields,
                                                 &ModelObject::s_RTTI);
CRTTIGameScript<FishPoint> FishPoint::s_RTTI("FishPoint", FishPoint::kClassId, &FishPoint::RegisterFields,
                                             &EditorRenderableObject::s_RTTI);

// Static objects in one file are constructed top to bottom, so s_RTTI is ready before these use
// it. Their addresses name the call both when it is scheduled and when it is cancelled, so the two
// must use the same object.
const CRTTIVoidMethod g_FXProximityUpdateMethod(&FXProximityEmitter::s_RTTI, "Update",
                                                &ScriptMethod<FXProximityEmitter, &FXProximityEmitter::UpdateProximity>);
const CRTTIVoidMethod g_FXProximityStopMethod(&FXProximityEmitter::s_RTTI, "Stop",
                                              &ScriptMethod<FXProximityEmitter, &FXProximityEmitter::Stop>);
const CRTTIVoidMethod g_FXGeneratorUpdateMethod(&FXGenerator::s_RTTI, "UpdateFX",
                                                &ScriptMethod<FXGenerator, &FXGenerator::UpdateFX>);

namespace {

constexpr uint32_t kGeneratorModelFlag = 0x40;
constexpr uint32_t kGeneratorClearedFlags = 0xB9029;
constexpr uint32_t kGeneratorSetFlag = 0x4;
constexpr float kProximityNoBound = -1.0f;

std::string SecondEmitterFile(const qrv::string& base) { return std::string(base.c_str()) + "_emiter.fx"; }
std::string SecondParticleFile(const qrv::string& base) { return std::string(base.c_str()) + "_particle.fx"; }

template <class Owner>
void ProximityNumber(RTTIFields<Owner>& fields, float Owner::*member, const char* name, const char* descriptor) {
  fields.template Value<CRTTIFieldFloat>(member, name, descriptor);
}

template <class Owner>
void ProximityCheckbox(RTTIFields<Owner>& fields, bool Owner::*member, const char* name, const char* descriptor) {
  fields.template Value<CRTTIFieldBool>(member, name, descriptor).template Compress<bool>(4, false, true, 2, "bool");
}

}  // namespace

// ---- FXProximityEmitter ----

void FXProximityEmitter::RegisterFields() {
  using P = FXProximityEmitter;
  RTTIFields<P> f(s_RTTI);
  f.Interface(iact_EnableDisable::s_RTTI);
  f.String<qrv::string, &P::sFXNamePrefix2>("sFXNamePrefix2",
      "f:EDIT;e:EDIT;c:FXProximityEmitter;d:Prefix of second emitter and particle definition (*_emitter.fx, *_particle.fx);");
  f.String<qrv::string, &P::sSoundName>("sSoundName", "f:EDIT;e:EDIT;c:FXProximityEmitter;d:Sound to be played with fx;");
  ProximityNumber(f, &P::fSoundVol, "fSoundVol", "f:EDIT;e:EDIT;c:FXProximityEmitter;d:Sound volume;");
  ProximityNumber(f, &P::fSoundMin, "fSoundMin", "f:EDIT;e:EDIT;c:FXProximityEmitter;d:Sound min distance;");
  ProximityCheckbox(f, &P::bEnabled, "bEnabled", "f:EDIT;e:CHECKBOX;c:FXProximityEmitter;d:If true emitter checks players' distance;");
  ProximityNumber(f, &P::fRadius, "fRadius", "f:EDIT;e:EDIT;c:FXProximityEmitter;d:Proximity cylinder/sphere radius;");
  ProximityNumber(f, &P::fMinHeight, "fMinHeight", "f:EDIT;e:EDIT;c:FXProximityEmitter;d:Proximity cylinder height minimum;");
  ProximityNumber(f, &P::fMaxHeight, "fMaxHeight", "f:EDIT;e:EDIT;c:FXProximityEmitter;d:Proximity cylinder height maximum;");
  ProximityCheckbox(f, &P::bCylinderTest, "bCylinderTest",
           "f:EDIT;e:CHECKBOX;c:FXProximityEmitter;d:If true emitter checks if player is inside cylinder, not inside sphere;");
  ProximityNumber(f, &P::fMinDelayTime, "fMinDelayTime", "f:EDIT;e:EDIT;c:FXProximityEmitter;d:Min delay to restart emitter;");
  ProximityNumber(f, &P::fMaxDelayTime, "fMaxDelayTime", "f:EDIT;e:EDIT;c:FXProximityEmitter;d:Max delay to restart emitter;");
  ProximityNumber(f, &P::fStartProbability, "fStartProbability",
         "f:EDIT;e:EDIT;c:FXProximityEmitter;d:Probability of firing fx emitter when player approaches;");
  ProximityNumber(f, &P::fCheckIntervalNear, "fCheckIntervalNear",
         "f:EDIT;e:EDIT|ADVANCED;c:FXProximityEmitter;d:How often emitter checks player distance (when recently he was near);");
  ProximityNumber(f, &P::fCheckIntervalFar, "fCheckIntervalFar",
         "f:EDIT;e:EDIT|ADVANCED;c:FXProximityEmitter;d:How often emitter checks player distance (when player wasn't near recenlty);");
  ProximityNumber(f, &P::fFarDistance, "fFarDistance",
         "f:EDIT;e:EDIT|ADVANCED;c:FXProximityEmitter;d:Threshold of classifying player distance as 'far';");
}

void FXProximityEmitter::OnCreate() {
  SetGSOFlags(kGSOFlagLevelLoad);
  // The base loads both pairs through the override, starts when it should
  // and takes the test switch as it stands.
  FXEmitter::OnCreate();
  // Set after the base has been created, so it replaces any value the flag had. From here on Stop
  // releases the second instance instead of pausing it, and each restart gets a fresh one.
  m_bForceDeleteOnStop = true;
  if (bEnabled) ScheduleProximityCheck();
}

void FXProximityEmitter::LoadEffectDefs() {
  FXEmitter::LoadEffectDefs();
  if (sFXNamePrefix2.empty()) return;
  // Ids already held are skipped, so calling this again does not load the second pair twice.
  if (m_SecondEmitter <= 0) m_SecondEmitter = LoadEffectDefOf(this, SecondEmitterFile(sFXNamePrefix2), FXDefEntry::kEmitter);
  if (m_SecondParticle <= 0) {
    m_SecondParticle = LoadEffectDefOf(this, SecondParticleFile(sFXNamePrefix2), FXDefEntry::kParticle);
  }
}

void FXProximityEmitter::ReleaseEffectDefs() {
  FXEmitter::ReleaseEffectDefs();
  ReleaseEffectDefOf(m_SecondEmitter, FXDefEntry::kEmitter);
  ReleaseEffectDefOf(m_SecondParticle, FXDefEntry::kParticle);
}

// Zeroing the handle lets the next Start create the second effect again.
void FXProximityEmitter::DeleteEffectInstance() {
  FXEmitter::DeleteEffectInstance();
  if (m_SecondInstance > 0) engine::FXManager().ReleaseAttached(m_SecondInstance);
  m_SecondInstance = 0;
}

void FXProximityEmitter::Start() {
  FXEmitter::Start();
  IFXManager& fx = engine::FXManager();
  if (m_SecondInstance <= 0 && m_SecondEmitter > 0 && m_SecondParticle > 0) {
    m_SecondInstance = fx.CreateAttached(GetID(), m_SecondEmitter, m_SecondParticle);
  }
  // The second effect emits only alongside the base one. If the base holds no instance, the second
  // may exist but is not switched on.
  if (m_SecondInstance > 0 && GetEffectInstance() > 0) fx.SetAttachedEmitting(m_SecondInstance, true);
  if (!sSoundName.empty()) PlaySound3DAt(sSoundName.c_str(), false, fSoundVol, fSoundMin, vec3(), 1.0f);
  // A stop still queued by Disable would cut this new run short, so it is cancelled.
  DisableCallMethod(&g_FXProximityStopMethod);
}

void FXProximityEmitter::Stop() {
  FXEmitter::Stop();
  if (m_SecondInstance <= 0) return;
  if (m_bForceDeleteOnStop) {
    engine::FXManager().ReleaseAttached(m_SecondInstance);
    m_SecondInstance = 0;
  } else {
    engine::FXManager().SetAttachedEmitting(m_SecondInstance, false);
  }
}

// Books one check and notes its absolute time for reporting. It cancels nothing itself: its
// callers drop the pending check first, so two chains never run side by side.
void FXProximityEmitter::ScheduleUpdate(float seconds) {
  CallMethodIn(&g_FXProximityUpdateMethod, seconds);
  m_NextCheck = GetTime() + seconds;
}

// The first check waits a random time too, 5 to 10 seconds by default, so enabling the emitter
// beside the player does not fire it at once.
void FXProximityEmitter::ScheduleProximityCheck() {
  DisableCallMethod(&g_FXProximityUpdateMethod);
  ScheduleUpdate(PropsRandom().FloatInRange(fMinDelayTime, fMaxDelayTime));
}

IControlObject* FXProximityEmitter::CachedPlayer() {
  // Zero means no player has been found yet, so the level is asked again at each check until there
  // is one.
  if (m_PlayerId == 0) {
    auto* module = dynamic_cast<BrimelModule*>(GetLevel());
    IGSObject* player = module ? module->GetPlayer() : nullptr;
    m_PlayerId = player ? player->GetID() : 0;
  }
  // Kept by id: a player gone since reads as none.
  return m_PlayerId ? dynamic_cast<IControlObject*>(engine::ObjectManager().FindObjectByID(m_PlayerId)) : nullptr;
}

// Every path out of here books the next check; a path that did not would end the watching for
// good. The enabled flag is not tested, since Disable works by cancelling the pending call.
void FXProximityEmitter::UpdateProximity() {
  DisableCallMethod(&g_FXProximityUpdateMethod);
  ++m_Checks;
  IControlObject* player = CachedPlayer();
  if (!player) {
    ScheduleUpdate(fCheckIntervalFar);
    return;
  }
  const vec3 p = player->GetWorldPosition();
  const vec3 e = GetWorldPosition();
  vec3 offset = p - e;
  // Dropping the height turns the sphere into an upright cylinder. With radius 500, a player 300
  // across, 450 up and 300 along is about 424 away on the flat and inside, but about 618 away in
  // full and outside a sphere.
  if (bCylinderTest) offset.y = 0.0f;
  const float distance = offset.Length();
  if (distance < fRadius && (!bCylinderTest || IsWithinHeight(p.y - e.y))) {
    // The probability is a percentage: at the default 30, a draw of 12 restarts the effect and a
    // draw of 80 does not.
    if (PropsRandom().Float(100.0f) < fStartProbability) {
      // Stopping first releases the old second instance, so Start builds a new one rather than
      // carrying on with one that is already playing.
      Stop();
      Start();
      ++m_Restarts;
    }
    // The long wait follows a failed draw as well. Without it, a player standing inside would get
    // a new draw every 0.1 seconds and the effect would soon be almost certain.
    ScheduleUpdate(PropsRandom().FloatInRange(fMinDelayTime, fMaxDelayTime));
    return;
  }
  // By default a player at 700 is looked for again after 0.1 seconds and one at 1500 after a full
  // second; exactly 1000 still counts as near. In cylinder mode this is the flat distance, so a
  // player far above also counts as near.
  ScheduleUpdate(distance <= fFarDistance ? fCheckIntervalNear : fCheckIntervalFar);
}

// Takes the player's height minus the emitter's, with both limits included. A limit of exactly -1
// means that side is open: with minimum -1 and maximum 200, a difference of -5000 passes and 201
// fails. A real limit of -1 therefore cannot be set, but -1.01 can.
bool FXProximityEmitter::IsWithinHeight(float dy) const {
  const bool noMin = fMinHeight == kProximityNoBound;
  const bool noMax = fMaxHeight == kProximityNoBound;
  if (noMin && noMax) return true;
  if (noMin) return dy <= fMaxHeight;
  if (noMax) return dy >= fMinHeight;
  return fMinHeight <= dy && dy <= fMaxHeight;
}

void FXProximityEmitter::Enable() {
  // Enabling twice must not restart the wait, or repeated calls could put the check off without
  // end.
  if (bEnabled) return;
  bEnabled = true;
  ScheduleProximityCheck();
}

// The effect plays out its shortest wait before it goes.
void FXProximityEmitter::Disable() {
  if (!bEnabled) return;
  bEnabled = false;
  DisableCallMethod(&g_FXProximityUpdateMethod);
  // A negative time marks that no check is booked.
  m_NextCheck = -1.0;
  CallMethodIn(&g_FXProximityStopMethod, fMinDelayTime);
}

void FXProximityEmitter::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  FXEmitter::GetResourcesUsed(resources);
  if (sFXNamePrefix2.empty()) return;
  resources.push_back(qrv::string(SecondEmitterFile(sFXNamePrefix2).c_str()));
  resources.push_back(qrv::string(SecondParticleFile(sFXNamePrefix2).c_str()));
}

void FXProximityEmitter::SaveChunkBody(ISGChunk* out) {
  FXEmitter::SaveChunkBody(out);
  // The flag follows the base data, and LoadChunkBody must read it in the same place.
  out->WriteBool(bEnabled);
}

void FXProximityEmitter::LoadChunkBody(ISGChunk* in) {
  FXEmitter::LoadChunkBody(in);
  bEnabled = in->ReadBool();
}

void FXProximityEmitter::PostLoad() {
  FXEmitter::PostLoad();
  // The cached id dates from before the load, so it is dropped and the next check asks the level
  // for the player again.
  m_PlayerId = 0;
}

void FXProximityEmitter::DescribeState(std::string& out) {
  char text[160];
  std::snprintf(text, sizeof(text), "enabled=%d running=%d restarts=%d checks=%d next-check=%.2f", bEnabled ? 1 : 0,
                IsRunning() ? 1 : 0, m_Restarts, m_Checks, m_NextCheck);
  out += text;
}

// ---- FXGenerator ----

void FXGenerator::RegisterFields() {
  RTTIFields<FXGenerator> f(s_RTTI);
  ProximityNumber(f, &FXGenerator::fFXUpdateTime, "fFXUpdateTime", "f:EDIT;e:EDIT;c:FXGenerator;");
  f.String<qrv::string, &FXGenerator::sFXName>("sFXName", "f:EDIT;e:EDIT;c:FXGenerator;");
  ProximityCheckbox(f, &FXGenerator::bAutoStart, "bAutoStart", "f:EDIT;e:CHECKBOX;c:FXGenerator;");
}

void FXGenerator::OnCreate() {
  ModelObject::OnCreate();
  if (IsObjectOnSomeMovie()) SetGSOFlags(kGSOFlagLevelLoad);
  ChangePhysicsType(0);
  SetFlag(kGeneratorModelFlag);
  // The cleared mask contains neither 0x40 nor 0x4, so the flag set just before survives and the
  // order of these calls does not matter.
  ClearFlag(kGeneratorClearedFlags);
  SetFlag(kGeneratorSetFlag);
  EnableRendering(false);
  if (bAutoStart) StartFX();
}

void FXGenerator::OnCreateEditor() {
  EnableHierarchySerialization(false);
  ClearFlag(kGeneratorClearedFlags);
  SetFlag(kGeneratorSetFlag);
}

// The update time, 0.5 by default, is read when the timer starts, so changing it later has no
// effect until StartFX runs again.
void FXGenerator::StartFX() {
  CallMethodEvery(&g_FXGeneratorUpdateMethod, fFXUpdateTime, fFXUpdateTime);
  m_Running = true;
}

void FXGenerator::StopFX() {
  DisableCallMethod(&g_FXGeneratorUpdateMethod);
  m_Running = false;
}

void FXGenerator::DescribeState(std::string& out) {
  // The effect count is a fixed zero because UpdateFX creates nothing.
  out += m_Running ? "timer=on effects=0" : "timer=off effects=0";
}

// ---- FishPoint ----

void FishPoint::RegisterFields() {
  RTTIFields<FishPoint> f(s_RTTI);
  f.Pointer(&FishPoint::m_Next, s_RTTI, "m_Next", "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:FishPoint;d:Next FishPoint on path;")
      .Compress<int>(1, -1, 1000, 0, "int");
  ProximityNumber(f, &FishPoint::m_SpeedWhenReached, "m_SpeedWhenReached",
         "f:EDIT;e:EDIT;c:FishPoint;d:Speed that the fish will have when reaching this fishpoint;");
  f.Value<CRTTIFieldBool>(&FishPoint::m_CheckCollitions, "m_CheckCollitions",
                          "f:EDIT;e:CHECKBOX;c:FishPoint;d:Should the fish check collisions when going to this fishpoint;");
  f.Value<CRTTIFieldBool>(&FishPoint::m_DespawnWhenReached, "m_DespawnWhenReached",
                          "f:EDIT;e:CHECKBOX;c:FishPoint;d:Should the fish despawn when this fishpoint is reached;");
  // The link is tied to the field by its name, so this string must stay the same as the one
  // registered above.
  DeclareEditorLink(s_RTTI, "m_Next", 3, vec3(0.6f, 0.6f, 1.0f), 2);
}

// Multiplies the current scale instead of setting a fixed one, so calls add up: 1 becomes 0.3,
// then 0.09.
void FishPoint::ShrinkForEditor() { SetLocalScale(GetLocalScale() * kEditorScale); }

void FishPoint::OnCreateEditor() { ShrinkForEditor(); }

void FishPoint::OnEditorObjectAdd(IGSObject* added, bool flag) {
  (void)flag;
  // Objects that are not fish points are ignored. A fish point becomes the next one on the path,
  // replacing any link already there.
  auto* next = dynamic_cast<FishPoint*>(added);
  if (!next) return;
  m_Next = next;
  EditorMarkAttributeToSave("m_Next");
  ShrinkForEditor();
}

// A copy made mid-path goes in after this point, so the path stays whole;
// the engine's link-keeping clone mode starts a path of its own instead.
void FishPoint::OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) {
  (void)source;
  auto* clone = dynamic_cast<FishPoint*>(copy);
  if (!clone) return;
  if (flag) {
    clone->m_Next = nullptr;
  } else {
    // The clone must take the old link before this point's own is overwritten, or it would end up
    // pointing at itself. Copying A in the path A to C as B gives A to B to C.
    clone->m_Next = m_Next;
    m_Next = clone;
    EditorMarkAttributeToSave("m_Next");
  }
  // The clone's link changed in both modes, so it is marked either way; this point is marked only
  // when its own link moved.
  clone->EditorMarkAttributeToSave("m_Next");
}

void FishPoint::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ControlObject::Save(&chunk);
  // Of this class's own fields only the link is written, as an object reference rather than a
  // pointer value.
  SgSaveObjectRef(&chunk, m_Next);
}

void FishPoint::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
  // A reference that resolves to something other than a fish point becomes null, which ends the
  // path here. A chunk with another id returns earlier and keeps the present link.
  m_Next = dynamic_cast<FishPoint*>(SgLoadObjectRef(&chunk));
}

void FishPoint::DescribeState(std::string& out) {
  char text[160];
  std::snprintf(text, sizeof(text), "next=%s arrival-speed=%.0f check-collisions=%d despawn=%d",
                m_Next ? m_Next->GetName() : "none", m_SpeedWhenReached, m_CheckCollitions ? 1 : 0,
                m_DespawnWhenReached ? 1 : 0);
  out += text;
}
