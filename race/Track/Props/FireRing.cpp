/*
 * Places attached flame effects at the ring model's marker elements and runs them according to how
 * far the player's vehicle is. OnCreate loads the two effect definitions, collects the markers and
 * starts two updates: UpdateFromDistance decides whether the ring sounds and burns, and OnFrame
 * has UpdateEmitters re-place the flames. Both meet in m_Burning, which UpdateEmitters reads to
 * create, move, hide or release the instances. m_Active overrides distance, so a ring that was
 * switched off stays out.
 */
#include "race/Track/Props/FireRing.h"

#include <cmath>
#include <cstdio>

#include "foundation/RuntimeRand.h"
#include "foundation/ScriptCache.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Vehicle/Car.h"

CRTTIGameScript<FireRing> FireRing::s_RTTI("FireRing", FireRing::kClassId, &FireRing::RegisterFields,
                                           &ModelObject::s_RTTI);

void FireRing::RegisterFields() {
  RTTIFields<FireRing> fields(s_RTTI);
  // The edited value holds only until the next distance check that finds a vehicle, which
  // overwrites it.
  fields.Value<CRTTIFieldBool>(&FireRing::m_Burning, "m_Burning", "f:EDIT;d:Is ring burning?;")
      .Compress<bool>(4, false, true, 2);
  fields.String<qrv::string, &FireRing::m_FireBase>(
      "m_FireBase", "f:EDIT;d:Base name for the fire emiters fx definitions (_particle.fx and _emiter.fx);");
  fields.Value<CRTTIFieldBool>(&FireRing::m_FixedEmiters, "m_FixedEmiters", "f:EDIT;d:Are emiters fixed?;")
      .Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldBool>(&FireRing::m_FillVolume, "m_FillVolume", "f:EDIT;d:Fill volume?;")
      .Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldVec3>(&FireRing::m_FillMask, "m_FillMask", "f:EDIT;d:Fill volume mask?;");
  fields.Value<CRTTIFieldVec3>(&FireRing::m_FreezeMask, "m_FreezeMask", "f:EDIT;d:Fill volume freeze position mask?;");
  fields.Pointer<LightObject>(&FireRing::m_LightObject, LightObject::s_RTTI, "m_LightObject", "f:EDIT;d:Light object;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.String<qrv::string, &FireRing::m_LightScrName>("m_LightScrName", "f:EDIT;d:Script name with light params;");
}

const CRTTIVoidMethod g_FireRingUpdateFromDistanceMethod(&FireRing::s_RTTI, "UpdateFromDistance",
                                                         &ScriptMethod<FireRing, &FireRing::UpdateFromDistance>);

namespace fire_ring {

// Both operands are cast first, since an integer division would give 0 for nearly every draw.
float Random01() { return static_cast<float>(RuntimeRand()) / static_cast<float>(kRuntimeRandMax); }

// Light types the light script may name, with the engine's numbers.
int LightTypeOf(const qrv::string& name, int current) {
  static const std::pair<const char*, int> kTypes[] = {{"omni", 4}, {"envprobe", 0}, {"lightmap", 1}, {"sun", 2},
                                                        {"dir", 3},  {"spot", 5},     {"user_defined", 6}};
  for (const auto& [text, type] : kTypes) {
    if (name == text) return type;
  }
  // An unknown name keeps the light's present type instead of falling back to a fixed one.
  return current;
}

}  // namespace fire_ring

// The old handles are released first, so calling this again leaks nothing. A base name of "Fire"
// loads Fire_particle.fx and Fire_emiter.fx. Without g_pTools both handles stay 0.
void FireRing::LoadFXDefinitions() {
  ReleaseFXDefinitions();
  if (!g_pTools) return;
  m_ParticleDef = g_pTools->LoadEffectFile((std::string(m_FireBase.c_str()) + kParticleSuffix).c_str());
  m_EmitterDef = g_pTools->LoadEffectFile((std::string(m_FireBase.c_str()) + kEmitterSuffix).c_str());
}

void FireRing::ReleaseFXDefinitions() {
  for (int* def : {&m_ParticleDef, &m_EmitterDef}) {
    // A handle of 0 means no definition. Each handle is zeroed after its release, so a second call
    // finds nothing to release.
    if (*def != 0 && g_pTools) g_pTools->ReleaseEffectFile(*def);
    *def = 0;
  }
}

void FireRing::Extinguish() {
  // The flag must be cleared before the update, because UpdateEmitters releases the flames only
  // when it finds the ring not burning. On an active ring this doesn't last: the next distance
  // check within range lights it again.
  m_Burning = false;
  UpdateEmitters();
}

void FireRing::SwitchRingOff() {
  // Cleared first so that UpdateFromDistance cannot relight the ring. No method here sets it
  // again. A sound still playing is stopped by the next distance check, not here.
  m_Active = false;
  Extinguish();
  EnableRendering(false);
}

void FireRing::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  // The same file name as kSoundName, so the two have to change together.
  resources.push_back(qrv::string("firering.wav"));
  // Base names of one or two characters count as unset and add no effect files.
  if (m_FireBase.size() > 2) AddEffectFileNames(resources, m_FireBase);
}

void FireRing::OnCreate() {
  ModelObject::OnCreate();
  LoadFXDefinitions();
  // What it keeps of its run goes into saved games.
  SetMarks(SaveMarks::kSaveable);
  CollectMarkers();
  CallMethodEvery(&g_FireRingUpdateFromDistanceMethod, 1.0f, 0.0f);
  // The flames are re-placed from the frame update.
  RegisterFrameHandler(0x200000);
}

// Reads the elements fire_01 to fire_99 in ring-local space and keeps their positions and bounding
// box for PlaceFlame. Gaps in the numbering are skipped, so markers 01, 02 and 05 give three
// flames.
void FireRing::CollectMarkers() {
  // The bounds start inverted so that the first marker sets both. With no marker they stay
  // inverted, but then the empty position list gives UpdateEmitters nothing to place.
  m_FillMax = vec3(-10000.0f, -10000.0f, -10000.0f);
  m_FillMin = vec3(10000.0f, 10000.0f, 10000.0f);
  m_EmitterPositions.clear();
  for (int n = 1; n <= 99; ++n) {
    char name[32];
    std::snprintf(name, sizeof(name), "%s%02d", kMarkerPrefix, n);
    const int element = GetElementID(name);
    if (element < 0) continue;
    const vec3 at = GetElementLocalPos(element);
    m_FillMax = vec3(std::fmax(m_FillMax.x, at.x), std::fmax(m_FillMax.y, at.y), std::fmax(m_FillMax.z, at.z));
    m_FillMin = vec3(std::fmin(m_FillMin.x, at.x), std::fmin(m_FillMin.y, at.y), std::fmin(m_FillMin.z, at.z));
    m_EmitterPositions.push_back(at);
  }
  m_FillExtent = m_FillMax - m_FillMin;
  // Computed once here, so a later change to m_FreezeMask takes full effect in PlaceFlame only
  // after the markers are collected again.
  m_FreezeComplement = vec3(1.0f, 1.0f, 1.0f) - m_FreezeMask;
}

void FireRing::OnFrame() {
  ModelObject::OnFrame();
  // Flames move on every third frame: the counter returns at 1 and 2, then resets at 3.
  if (++m_FrameCounter < 3) return;
  m_FrameCounter = 0;
  UpdateEmitters();
}

void FireRing::UpdateFromDistance() {
  GameModeKelvo* mode = CurrentRaceMode();
  IControlObject* vehicle = mode ? mode->GetPlayerVehicle() : nullptr;
  // With no vehicle to measure from, sound and flames stay as they are.
  if (!vehicle) return;
  const vec3 from = GetWorldPosition(), to = vehicle->GetWorldPosition();
  // Only the ground distance counts; height is ignored. A vehicle 6000 away in x and 8000 in z is
  // at 10000, which is still inside the sound range.
  const float d = std::sqrt((from.x - to.x) * (from.x - to.x) + (from.z - to.z) * (from.z - to.z));
  const bool playing = m_FireSound > 0 && g_pTools && g_pTools->IsSoundPlaying(m_FireSound);
  // The sound range is half the burn range, so between 10000 and 20000 the ring burns silently. A
  // sound that has ended by itself counts as not playing and is attached anew.
  if (playing && (d > kSoundDistance || !m_Active)) {
    StopSound(m_FireSound, 0.0f);
    m_FireSound = -1;
  } else if (!playing && d <= kSoundDistance && m_Active) {
    m_FireSound = SoundAttachToModelObject(kSoundName, this, true, 500.0f);
  }
  const bool burning = d <= kBurnDistance && m_Active;
  // The emitters are touched here only when the state changes; OnFrame does the regular
  // re-placing.
  if (burning == m_Burning) return;
  m_Burning = burning;
  UpdateEmitters();
}

bool FireRing::IsInPlayerView() const {
  GameModeKelvo* mode = CurrentRaceMode();
  auto* car = mode ? dynamic_cast<Car*>(mode->GetPlayerVehicle()) : nullptr;
  auto* camera = car ? dynamic_cast<IBaseCamera*>(car->GetCamera()) : nullptr;
  // Without a camera to ask, the ring counts as visible, so flames are shown rather than lost.
  if (!camera) return true;
  vec3 lo, hi;
  GetMeshExtentsInWorld(lo, hi);
  // Half the diagonal of the mesh box serves as the sphere's radius: a box of 300 by 400 by 0
  // gives 250.
  return camera->IsInFrustum(GetWorldPosition(), (hi - lo).Length() * 0.5f);
}

// Works in ring-local space and has three modes: fixed flames stay on the marker, filling draws a
// point from the markers' box, and otherwise the marker is turned about the local z axis.
vec3 FireRing::PlaceFlame(const vec3& marker) const {
  if (m_FixedEmiters) return marker;
  if (m_FillVolume) {
    const float rx = fire_ring::Random01(), ry = fire_ring::Random01(), rz = fire_ring::Random01();
    const auto fill = [](float lo, float extent, float r, float mask, float keep, float freeze, float own) {
      // On each axis the freeze mask blends between a drawn coordinate and the marker's own. The
      // default masks keep x and z and draw only y: with a lowest marker at 100, an extent of 200
      // and a draw of 0.25, y becomes 150. An axis with both masks 0 sits at the box minimum.
      return (lo + extent * r * mask) * keep + freeze * own;
    };
    return vec3(fill(m_FillMin.x, m_FillExtent.x, rx, m_FillMask.x, m_FreezeComplement.x, m_FreezeMask.x, marker.x),
                fill(m_FillMin.y, m_FillExtent.y, ry, m_FillMask.y, m_FreezeComplement.y, m_FreezeMask.y, marker.y),
                fill(m_FillMin.z, m_FillExtent.z, rz, m_FillMask.z, m_FreezeComplement.z, m_FreezeMask.z, marker.z));
  }
  // A random point on the marker's circle about the ring's axis.
  const float a = fire_ring::Random01() * 360.0f * 0.017453292f;
  const float c = std::cos(a), s = std::sin(a);
  // The turn keeps the distance from the axis and the z value. A marker at (0, 100, 5) turned by
  // 90 degrees lands on (-100, 0, 5).
  return vec3(marker.x * c - marker.y * s, marker.x * s + marker.y * c, marker.z);
}

void FireRing::UpdateEmitters() {
  // Nothing changes without a race mode, not even the release of flames, which is why OnDestroy
  // has its own release loop.
  if (!CurrentRaceMode()) return;
  IFXManager& fx = engine::FXManager();
  if (!m_Burning) {
    for (int instance : m_Instances) {
      if (instance != 0) fx.ReleaseAttached(instance);
    }
    m_Instances.clear();
    return;
  }
  const bool visible = IsInPlayerView();
  // The list only grows here, and a new slot holds 0, meaning no instance has been created yet.
  if (m_Instances.size() < m_EmitterPositions.size()) m_Instances.resize(m_EmitterPositions.size(), 0);
  for (size_t i = 0; i < m_Instances.size() && i < m_EmitterPositions.size(); ++i) {
    int& instance = m_Instances[i];
    const IFXManager::SAttached* live = instance != 0 ? fx.FindAttached(instance) : nullptr;
    // Flames out of view are disabled, not released, so they come back without being created
    // again. The call is made only when the state differs.
    if (live && live->enabled != visible) fx.EnableAttached(instance, visible);
    if (!visible) continue;
    const vec3 at = PlaceFlame(m_EmitterPositions[i]);
    // An instance is created the first time its flame is due while the ring is in view. If
    // creation gives 0, the slot stays empty and the next update tries again.
    if (instance == 0) {
      instance = fx.CreateAttached(GetID(), m_EmitterDef, m_ParticleDef);
      if (instance != 0) fx.EnableAttached(instance, true);
    }
    if (instance != 0) fx.SetAttachedPosition(instance, at);
  }
}

void FireRing::OnPostCreate() {
  ModelObject::OnPostCreate();
  SetupLight();
}

// The light gets type 4 (omni) and a default colour first, so it is left in a known state when
// there is no script. Script keys then override these one by one; unknown keys are skipped, and a
// repeated key is applied again in order.
void FireRing::SetupLight() {
  if (!m_LightObject) return;
  m_LightObject->SetLightType(4);
  m_LightObject->SetColor(vec3());
  if (m_LightScrName.empty() || !fs::exists(m_LightScrName.c_str())) return;
  ScriptRef root = LoadScript(m_LightScrName.c_str());
  for (ScriptRef key = root; key; key = key.Next()) {
    if (key.IsKeyword("LightType")) {
      m_LightObject->SetLightType(fire_ring::LightTypeOf(key.GetString(0), m_LightObject->GetLightType()));
    } else if (key.IsKeyword("LightColor")) {
      m_LightObject->FadeToColor(vec3(key.GetFloat(0), key.GetFloat(1), key.GetFloat(2)), 1.0f);
    } else if (key.IsKeyword("LightIntensity")) {
      m_LightObject->SetIntensity(key.GetFloat(0));
    } else if (key.IsKeyword("LightScale")) {
      m_LightObject->FadeToScale(key.GetFloat(0), 1.0f);
    }
  }
  root.Release();
}

void FireRing::OnDestroy() {
  Extinguish();
  // Without a race mode the flames outlive the ring's own update: let them go here.
  IFXManager& fx = engine::FXManager();
  // Does work only when Extinguish could not; otherwise the list is already empty. The instances
  // go before the definitions they were created from.
  for (int instance : m_Instances) {
    if (instance != 0) fx.ReleaseAttached(instance);
  }
  m_Instances.clear();
  if (m_FireSound > 0) StopSound(m_FireSound, 0.0f);
  m_FireSound = -1;
  ReleaseFXDefinitions();
  ModelObject::OnDestroy();
}

// The order of the writes is the file format: Load reads the values back in exactly this order.
void FireRing::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  SgWriteVec3Vector(&chunk, m_EmitterPositions);
  chunk.GetChunk()->WriteInt(m_EmitterDef);
  chunk.GetChunk()->WriteInt(m_ParticleDef);
  chunk.GetChunk()->WriteBool(m_Burning);
  chunk.GetChunk()->WriteString(m_FireBase.c_str());
}

void FireRing::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk of another kind is left before anything in the ring changes.
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  std::vector<vec3> positions;
  if (!SgReadVec3Vector(&chunk, positions)) return;
  m_EmitterPositions = positions;
  // The definitions this ring holds stay its own: the saved handles were
  // another run's, and the ring loaded its own at creation.
  chunk.GetChunk()->ReadInt();
  // Both reads are still needed, as they move the reader past the two handles to the burning
  // state.
  chunk.GetChunk()->ReadInt();
  // No flame is created here. The next UpdateEmitters call from OnFrame brings the instances in
  // line with the flag.
  m_Burning = chunk.GetChunk()->ReadBool();
  m_FireBase = chunk.GetChunk()->ReadString().c_str();
}
