#include "games/RoriRUR/Game/World/Ambience/RainCameraFxSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"

CRTTIGameScript<RainCameraFxSystem> RainCameraFxSystem::s_RTTI("RainCameraFxSystem", RainCameraFxSystem::kClassId,
                                                               &NoRTTIFields, &ControlObject::s_RTTI);

namespace {

constexpr uint32_t kRainCameraFrameMask = 0x200000;
constexpr float kRainCameraDegrees = 3.14159265f / 180.0f;
constexpr float kRainCameraFlatEpsilon = 0.01f;
constexpr float kRainCameraProbeHeight = 1000.0f;
// A splash is a one-shot the engine would end by itself; the stand-in keeps
// instances until released, so the oldest go once this many are out.
constexpr size_t kRainCameraLiveSplashes = 32;

std::string RainCameraEmitterFile(const std::string& name) { return name + "_emiter.fx"; }
std::string RainCameraParticleFile(const std::string& name) { return name + "_particle.fx"; }

}  // namespace

// Where the splashes fall is the scenery's business: a stream of its own
// keeps them off the race's draws.
void RainCameraFxSystem::OnCreate() {
  ControlObject::OnCreate();
  m_Random = RandomStream();
}

// A level's objects are all in once it is activated: a fresh level loads its
// splashes here, a loaded save in PostLoad.
void RainCameraFxSystem::OnActivateOnModule() {
  RegisterFrameHandler(kRainCameraFrameMask);
  if (m_Emitters.empty()) ReloadEffects();
}

void RainCameraFxSystem::OnDestroy() {
  ReleaseEffects();
  ControlObject::OnDestroy();
}

void RainCameraFxSystem::LoadEffects() {
  m_Emitters.assign(m_Names.size(), 0);
  m_Particles.assign(m_Names.size(), 0);
  for (size_t i = 0; i < m_Names.size(); ++i) {
    m_Emitters[i] = LoadEffectDefOf(this, RainCameraEmitterFile(m_Names[i]), FXDefEntry::kEmitter);
    m_Particles[i] = LoadEffectDefOf(this, RainCameraParticleFile(m_Names[i]), FXDefEntry::kParticle);
  }
}

void RainCameraFxSystem::ReleaseEffects() {
  for (int& handle : m_Emitters)
    if (handle > 0) ReleaseEffectDefOf(handle, FXDefEntry::kEmitter);
  for (int& handle : m_Particles)
    if (handle > 0) ReleaseEffectDefOf(handle, FXDefEntry::kParticle);
  m_Emitters.clear();
  m_Particles.clear();
  for (int handle : m_Live) engine::FXManager().ReleaseAttached(handle);
  m_Live.clear();
  m_Accumulator = 0.0f;
}

// Nothing of the level names the splashes: the nature hands over its own
// once every object is in.
void RainCameraFxSystem::PostLoad() {
  ControlObject::PostLoad();
  ReloadEffects();
}

void RainCameraFxSystem::ReloadEffects() {
  ReleaseEffects();
  if (m_Names.empty()) {
    auto* module = dynamic_cast<BrimelModule*>(GetLevel());
    if (module && dynamic_cast<Nature*>(module->GetNature())) m_Names = Nature::RainSplashNames();
  }
  LoadEffects();
}

void RainCameraFxSystem::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  for (const std::string& name : m_Names) {
    resources.push_back(qrv::string(RainCameraParticleFile(name).c_str()));
    resources.push_back(qrv::string(RainCameraEmitterFile(name).c_str()));
  }
}

void RainCameraFxSystem::OnFrame() { Step(GetTimeDelta()); }

// A slow frame brings no burst: the rate counts at most a thirtieth of a
// second a frame.
void RainCameraFxSystem::Step(float timeDelta) {
  const float rate = m_Random.FloatInRange(kMinRate, kMaxRate);
  m_Accumulator += rate * std::min(timeDelta, kLongestFrame);
  const float whole = std::floor(m_Accumulator);
  m_Accumulator -= whole;
  for (int i = 0; i < static_cast<int>(whole); ++i) SpawnDrop();
}

bool RainCameraFxSystem::FindDropPosition(vec3& position) {
  ILevel* level = GetLevel();
  if (!level) return false;
  const IBaseCamera* camera = level->GetCurrentViewer();
  // A camera's forward points from what it looks at back to it.
  const vec3 eye = camera ? camera->GetPosition() : vec3();
  vec3 look = camera ? -camera->GetForwardVector() : vec3(0.0f, 0.0f, 1.0f);
  look.y = 0.0f;
  if (std::fabs(look.x) <= kRainCameraFlatEpsilon && std::fabs(look.z) <= kRainCameraFlatEpsilon) return false;
  look = look * (1.0f / look.Length());
  const float turn = m_Random.FloatInRange(-kViewCone, kViewCone) * kRainCameraDegrees;
  const float distance = m_Random.FloatInRange(100.0f, 1500.0f);
  const vec3 turned(look.x * std::cos(turn) + look.z * std::sin(turn), 0.0f,
                    -look.x * std::sin(turn) + look.z * std::cos(turn));
  position = vec3(eye.x + turned.x * distance, 0.0f, eye.z + turned.z * distance);
  position.y = level->TerrainHeight(position.x, position.z);
  vec3 end = position;
  SCollision hit;
  level->Raytrace(0, &hit, position + vec3(0.0f, kRainCameraProbeHeight, 0.0f), end, kTraceMask, nullptr, 0, 0);
  position = end;
  return true;
}

void RainCameraFxSystem::SpawnDrop() {
  if (m_Emitters.empty()) return;
  vec3 position;
  if (!FindDropPosition(position)) return;
  const size_t pick = static_cast<size_t>(m_Random.Int(static_cast<int32_t>(m_Emitters.size())));
  if (m_Emitters[pick] < 1 || m_Particles[pick] < 1) return;
  IFXManager& fx = engine::FXManager();
  const int effect = fx.CreateAttached(GetID(), m_Emitters[pick], m_Particles[pick]);
  if (effect <= 0) return;
  fx.PlaceAttached(effect, PointWorldToLocal(position), vec3(1.0f, 0.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f));
  fx.SetAttachedParameter(effect, 0.0f);
  ++m_Spawned;
  m_Live.push_back(effect);
  if (m_Live.size() > kRainCameraLiveSplashes) {
    fx.ReleaseAttached(m_Live.front());
    m_Live.erase(m_Live.begin());
  }
}

void RainCameraFxSystem::DescribeState(std::string& out) {
  std::string names;
  for (const std::string& name : m_Names) names += (names.empty() ? "" : ";") + name;
  char text[160];
  std::snprintf(text, sizeof text, "effects=%s loaded=%u spawned=%d due=%.3f", names.empty() ? "none" : names.c_str(),
                static_cast<unsigned>(m_Emitters.size()), m_Spawned, static_cast<double>(m_Accumulator));
  out += text;
}
