/*
 * Lets puffs of dust rise from bare ground around the view direction, some near the camera and
 * some far off. Effect names come in as text, are split, and are loaded into emitter and particle
 * lists that share one index per name. Each frame adds to a near and a far accumulator, and every
 * whole unit in them is one try at a puff: a point is drawn, tested against the world, and given
 * an effect picked at random. Both kinds share one random stream and one list of live puffs.
 */
#include "games/RoriRUR/Game/World/Ambience/DryCameraFxSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"

CRTTIGameScript<DryCameraFxSystem> DryCameraFxSystem::s_RTTI("DryCameraFxSystem", DryCameraFxSystem::kClassId,
                                                             &NoRTTIFields, &ControlObject::s_RTTI);

namespace {

constexpr uint32_t kDustFrameMask = 0x200000;
constexpr float kDustDegrees = 3.14159265f / 180.0f;
constexpr float kDustFlatEpsilon = 0.01f;
// The line test for a spawn point starts this far above the ground, so a roof higher than that
// goes unnoticed.
constexpr float kDustProbeHeight = 1000.0f;
// A puff is a one-shot the engine would end by itself; the stand-in keeps
// instances until released, so the oldest go once this many are out.
constexpr size_t kDustLivePuffs = 16;

// The spelling with one t is part of the file name that is asked for.
std::string DustEmitterFile(const std::string& name) { return name + "_emiter.fx"; }
std::string DustParticleFile(const std::string& name) { return name + "_particle.fx"; }

void LoadDustList(const IGSObject* owner, const std::vector<std::string>& names, std::vector<int>& emitters,
              std::vector<int>& particles) {
  for (const std::string& name : names) {
    // A failed load is stored as well, so that emitter i and particle i still belong to the same
    // name.
    emitters.push_back(LoadEffectDefOf(owner, DustEmitterFile(name), FXDefEntry::kEmitter));
    particles.push_back(LoadEffectDefOf(owner, DustParticleFile(name), FXDefEntry::kParticle));
  }
}

void ReleaseDustList(std::vector<int>& handles, int kind) {
  for (int& handle : handles) {
    // Entries of 0 or less are failed loads and have nothing to release.
    if (handle > 0) ReleaseEffectDefOf(handle, kind);
  }
  handles.clear();
}

bool AnyDustLoaded(const std::vector<int>& emitters, const std::vector<int>& particles) {
  // One index has to hold both handles; an emitter of one name and a particle of another do not
  // make a puff.
  for (size_t i = 0; i < emitters.size() && i < particles.size(); ++i) {
    if (emitters[i] > 0 && particles[i] > 0) return true;
  }
  return false;
}

// Where the view camera stands and looks; false without one.
bool DustViewOf(const ILevel* level, vec3& eye, vec3& look) {
  const IBaseCamera* camera = level ? level->GetCurrentViewer() : nullptr;
  // eye and look are left untouched here, so callers must test the answer before using them.
  if (!camera) return false;
  eye = camera->GetPosition();
  // A camera's forward points from what it looks at back to it.
  look = -camera->GetForwardVector();
  return true;
}

}  // namespace

std::vector<std::string> SplitDryEffectNames(const std::string& text) {
  std::vector<std::string> names;
  std::string name;
  // The added separator closes the last name. Separators in a row give no empty names: "a;b, c"
  // yields a, b and c.
  for (char c : text + ";") {
    if (c == ';' || c == ',' || c == ' ') {
      if (!name.empty()) names.push_back(name);
      name.clear();
    } else {
      name += c;
    }
  }
  return names;
}

void RegisterEffectNameLists(FXDefsManager& sink, const std::string& nearNames, const std::string& farNames) {
  for (const std::string* text : {&nearNames, &farNames}) {
    for (const std::string& name : SplitDryEffectNames(*text)) {
      // The handles are dropped: what counts here is that the sink is asked for both files of each
      // name.
      sink.LoadEmitterDef(GetEmiterFxName(name));
      sink.LoadParticleDef(GetParticleFxName(name));
    }
  }
}

void DryCameraFxSystem::SetEffectNames(const std::string& nearNames, const std::string& farNames) {
  // Has to come before LoadEffects, which appends to the handle lists: without it the old effects
  // would stay in the draw next to the new ones.
  UnloadEffects();
  m_NearText = nearNames;
  m_FarText = farNames;
  m_NearNames = SplitDryEffectNames(nearNames);
  m_FarNames = SplitDryEffectNames(farNames);
  LoadEffects();
}

void DryCameraFxSystem::LoadEffects() {
  LoadDustList(this, m_NearNames, m_NearEmitters, m_NearParticles);
  LoadDustList(this, m_FarNames, m_FarEmitters, m_FarParticles);
}

void DryCameraFxSystem::UnloadEffects() {
  ReleaseDustList(m_NearEmitters, FXDefEntry::kEmitter);
  ReleaseDustList(m_NearParticles, FXDefEntry::kParticle);
  ReleaseDustList(m_FarEmitters, FXDefEntry::kEmitter);
  ReleaseDustList(m_FarParticles, FXDefEntry::kParticle);
  // Puffs still out are released too, near and far alike, since both are kept in this list.
  for (int handle : m_Spawned) engine::FXManager().ReleaseAttached(handle);
  m_Spawned.clear();
}

// The names are the nature's and are not saved: a loaded level's system
// asks for them again.
void DryCameraFxSystem::PostLoad() {
  ControlObject::PostLoad();
  UnloadEffects();
  LoadEffects();
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  // Names that are already set were loaded again just above, so the nature is asked only when
  // there are none.
  if (auto* nature = module ? dynamic_cast<Nature*>(module->GetNature()) : nullptr; nature && !HasEffectNames()) {
    nature->CreateDrySystems();
  }
}

// Where the dust rises is the scenery's own business: a stream of its own,
// the same in every run of the level, keeps it off the race's draws and the
// cameras'.
void DryCameraFxSystem::OnCreate() {
  ControlObject::OnCreate();
  m_Random = RandomStream();
}

void DryCameraFxSystem::OnActivateOnModule() { RegisterFrameHandler(kDustFrameMask); }

void DryCameraFxSystem::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  // The list is built from the names, not the handles, so it also holds files that did not load.
  for (const auto* names : {&m_NearNames, &m_FarNames}) {
    for (const std::string& name : *names) {
      resources.push_back(qrv::string(DustParticleFile(name).c_str()));
      resources.push_back(qrv::string(DustEmitterFile(name).c_str()));
    }
  }
}

// A slow frame must not bring a burst of dust: the rate counts at most a
// thirtieth of a second per frame.
void DryCameraFxSystem::OnFrame() {
  const float dt = std::min(GetTimeDelta(), kLongestFrame);
  // Near goes before far on purpose of repeatability: both draw from m_Random, so swapping them
  // changes where the dust appears.
  SpawnDue(m_NearAccumulator, kNearRate, dt, true);
  SpawnDue(m_FarAccumulator, kFarRate, dt, false);
}

void DryCameraFxSystem::SpawnDue(float& accumulator, float rate, float dt, bool nearEffect) {
  accumulator += rate * dt;
  // The fraction is carried over, so the rate holds at any frame length: 0.75 plus 0.5 makes 1.25,
  // which is one try now and 0.25 kept.
  const float whole = std::floor(accumulator);
  accumulator -= whole;
  for (int i = 0; i < static_cast<int>(whole); ++i) SpawnEffect(nearEffect);
}

bool DryCameraFxSystem::FindSpawnPoint(bool nearEffect, vec3& point) {
  ILevel* level = GetLevel();
  vec3 eye, look;
  if (!DustViewOf(level, eye, look)) return false;
  look.y = 0.0f;
  // A camera looking straight up or down has no level direction, and scaling by 1 / Length() would
  // divide by almost zero.
  if (std::fabs(look.x) <= kDustFlatEpsilon && std::fabs(look.z) <= kDustFlatEpsilon) return false;
  look = look * (1.0f / look.Length());
  RandomStream& random = m_Random;
  const float turn = random.FloatInRange(-kViewCone, kViewCone) * kDustDegrees;
  // Turns the level look direction about the vertical axis: (0, 0, 1) turned by 90 degrees becomes
  // (1, 0, 0). It stays at length 1, so distance below is the true level distance from the eye.
  const vec3 direction(look.x * std::cos(turn) + look.z * std::sin(turn), 0.0f,
                       -look.x * std::sin(turn) + look.z * std::cos(turn));
  const float distance = nearEffect ? random.FloatInRange(300.0f, 1500.0f) : random.FloatInRange(3000.0f, 4000.0f);
  point = eye + direction * distance;
  // The eye's height is replaced by the terrain's, which is also where the line test from above
  // ends.
  point.y = level->TerrainHeight(point.x, point.z);
  SCollision hit;
  vec3 end = point;
  // Nothing between the probe's start and the ground means the point is open, and the terrain
  // height stands.
  if (!level->Raytrace(0, &hit, point + vec3(0.0f, kDustProbeHeight, 0.0f), end, kTraceMask, nullptr, 0, 0)) return true;
  // Only bare ground takes dust: not a roof, a prop or the water.
  const bool terrain = !hit.object && hit.simpleObjectId == 0;
  return terrain && !hit.water && hit.material != kWaterSurface;
}

bool DryCameraFxSystem::SpawnEffect(bool nearEffect) {
  const auto& emitters = nearEffect ? m_NearEmitters : m_FarEmitters;
  const auto& particles = nearEffect ? m_NearParticles : m_FarParticles;
  // Comes before any draw or line test. It also ensures that the list is not empty when an index
  // is drawn from its size below.
  if (!AnyDustLoaded(emitters, particles)) return false;
  vec3 point;
  if (!FindSpawnPoint(nearEffect, point)) return false;
  const size_t pick = static_cast<size_t>(m_Random.Int(static_cast<int32_t>(emitters.size())));
  // The draw covers failed loads too, so picking one gives no puff this time instead of another
  // try.
  if (emitters[pick] <= 0 || particles[pick] <= 0) return false;
  vec3 eye, look;
  // The answer needs no test, as FindSpawnPoint has just succeeded with the same camera.
  DustViewOf(GetLevel(), eye, look);
  const vec3 up(0.0f, 1.0f, 0.0f);
  // The cross product with up has no vertical part, so the puff stands level however the camera is
  // tilted.
  const vec3 side = Cross(up, look);
  IFXManager& fx = engine::FXManager();
  const int effect = fx.CreateAttached(GetID(), emitters[pick], particles[pick]);
  if (effect <= 0) return false;
  fx.PlaceAttached(effect, PointWorldToLocal(point), side, up);
  fx.SetAttachedParameter(effect, 0.0f);
  m_Spawned.push_back(effect);
  // New puffs join at the back, so the front is the oldest: the 17th puff releases the first,
  // whether near or far.
  if (m_Spawned.size() > kDustLivePuffs) {
    fx.ReleaseAttached(m_Spawned.front());
    m_Spawned.erase(m_Spawned.begin());
  }
  ++(nearEffect ? m_SpawnedNear : m_SpawnedFar);
  return true;
}

void DryCameraFxSystem::DescribeState(std::string& out) {
  char text[160];
  // The names are shown as they were given, before splitting. The due values are the fractions of
  // a puff carried to the next frame.
  std::snprintf(text, sizeof(text), "near=%s far=%s spawned-near=%d spawned-far=%d due-near=%.3f due-far=%.3f",
                m_NearText.empty() ? "none" : m_NearText.c_str(), m_FarText.empty() ? "none" : m_FarText.c_str(),
                m_SpawnedNear, m_SpawnedFar, m_NearAccumulator, m_FarAccumulator);
  out += text;
}
