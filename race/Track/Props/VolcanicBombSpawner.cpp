/*
 * Moves a fixed pool of rock models down through the level as a timed bombardment. OnCreate loads
 * the effect definitions and makes the whole pool up front; Invoke starts a run and throws the
 * first rock, and OnFrame moves the released rocks, lands them and lets the next one go when its
 * share of m_Duration has passed. m_Released is both the count of rocks let go and the index of
 * the next slot. Reset ends a run but keeps the rocks and definitions for another Invoke, while
 * OnDestroy gives them back. Effect handles and definitions use 0 for none.
 */
#include "race/Track/Props/VolcanicBombSpawner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/world_limits.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/Track/Props/LevelValueChecks.h"

CRTTIGameScript<VolcanicBombSpawner> VolcanicBombSpawner::s_RTTI("VolcanicBombSpawner", VolcanicBombSpawner::kClassId,
                                                                 &VolcanicBombSpawner::RegisterFields,
                                                                 &EditorRenderableObject::s_RTTI);

void VolcanicBombSpawner::RegisterFields() {
  using Self = VolcanicBombSpawner;
  RTTIFields<Self> fields(s_RTTI);
  fields.Interface(iact_Invoke::s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.String<qrv::string, &Self::m_MeshName>("m_MeshName", "f:EDIT;d:Mesh file;");
  fields.Value<CRTTIFieldFloat>(&Self::m_ModelScale, "m_ModelScale", "f:EDIT;d:Volcanic bomb size;");
  fields.String<qrv::string, &Self::m_FireEmiterName>(
      "m_FireEmiterName", "f:EDIT;d:Base name for the fire emiters fx definitions (_particle.fx and _emiter.fx);");
  fields.Value<CRTTIFieldFloat>(&Self::m_FireFxScale, "m_FireFxScale", "f:EDIT;d:Fire effect size;");
  fields.String<qrv::string, &Self::m_ExplodeSequenceName>("m_ExplodeSequenceName",
                                                           "f:EDIT;d:Explosion effect (sequence) file name;");
  fields.Value<CRTTIFieldFloat>(&Self::m_ExplodeFxScale, "m_ExplodeFxScale", "f:EDIT;d:Explosion effect size;");
  fields.Value<CRTTIFieldUInt>(&Self::m_NumberOfBombs, "m_NumberOfBombs", "f:EDIT;d:Number of volcanic bombs to spawn;");
  fields.Value<CRTTIFieldFloat>(&Self::m_Duration, "m_Duration", "f:EDIT;d:Duration of bombardment;");
  fields.Value<CRTTIFieldFloat>(&Self::m_Range, "m_Range", "f:EDIT;d:Range of bombardment;");
  fields.Value<CRTTIFieldFloat>(&Self::m_SpawnDistance, "m_SpawnDistance",
                                "f:EDIT;d:Initial distance from spawn point to spawner position;");
  fields.Value<CRTTIFieldFloat>(&Self::m_BombSpeed, "m_BombSpeed", "f:EDIT;d:Initial speed of volcanic bomb;");
}

VolcanicBombSpawner::VolcanicBombSpawner() { editorMeshName = "trackpoint.msh"; }

// Centimetres: a bombardment wider or higher than a kilometre leaves the track.
constexpr float kMaxReach = 1.0e5f;
// Centimetres a second, at least: a rock that hardly falls never ends the bombardment.
constexpr float kMinBombSpeed = 1.0f;
constexpr float kMaxBombSpeed = 1.0e6f;
constexpr float kMaxDuration = 3600.0f;
constexpr float kMaxScale = 1000.0f;

// The limits keep the fall, the spread and the release interval finite. The last number in each
// call equals that field's default in the header.
void VolcanicBombSpawner::BoundLevelValues() {
  using level_values::Bounded;
  m_ModelScale = Bounded(*this, "m_ModelScale", m_ModelScale, 0.0f, kMaxScale, 0.25f);
  m_Duration = Bounded(*this, "m_Duration", m_Duration, 0.0f, kMaxDuration, 10.0f);
  m_Range = Bounded(*this, "m_Range", m_Range, 0.0f, kMaxReach, 500.0f);
  m_SpawnDistance = Bounded(*this, "m_SpawnDistance", m_SpawnDistance, -kMaxReach, kMaxReach, 15000.0f);
  m_BombSpeed = Bounded(*this, "m_BombSpeed", m_BombSpeed, kMinBombSpeed, kMaxBombSpeed, 10000.0f);
}

void VolcanicBombSpawner::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  // The fire field is only a base name, not a file, so it goes through AddEffectFileNames while
  // the other two are listed as they stand.
  resources.push_back(m_MeshName);
  resources.push_back(m_ExplodeSequenceName);
  AddEffectFileNames(resources, m_FireEmiterName);
}

void VolcanicBombSpawner::OnCreate() {
  EditorRenderableObject::OnCreate();
  // Must come before CreateBombs, which scales each rock by m_ModelScale.
  BoundLevelValues();
  ClearFlag(0x100000u | 0x10000000u);
  const std::string fire = m_FireEmiterName.c_str();
  if (g_pTools) {
    // The base name "Fire" gives Fire_particle.fx and Fire_emiter.fx. Without g_pTools both
    // definitions stay 0.
    m_ParticleDef = g_pTools->LoadEffectFile((fire + "_particle.fx").c_str());
    m_EmitterDef = g_pTools->LoadEffectFile((fire + "_emiter.fx").c_str());
  }
  m_SequenceDef = engine::FXManager().LoadTemplate(m_ExplodeSequenceName.c_str());
  CreateBombs();
  RegisterFrameHandler(0x200000);
  // Comes after CreateBombs so that, on an active spawner, Reset reaches the new rocks: it takes
  // them off the module and releases the fires they were just given. The spawner then waits for
  // Start.
  Stop();
  m_Created = true;
}

// Makes the pool once. A count of 1000 is accepted; 1001 leaves m_Bombs empty, and Invoke then
// does nothing.
void VolcanicBombSpawner::CreateBombs() {
  // The count sizes the rocks made here, every one a model in the level.
  if (m_NumberOfBombs > kMaxBombs) {
    CrashLogWarning("[VolcanicBombSpawner::OnCreate] %s asks for %u bombs, more than %u: none made\n", GetName(),
                    m_NumberOfBombs, kMaxBombs);
    return;
  }
  m_Bombs.resize(m_NumberOfBombs);
  for (SBomb& bomb : m_Bombs) {
    bomb.rock = dynamic_cast<ModelObject*>(CreateObject(&ModelObject::s_RTTI, false, nullptr));
    // A rock that could not be made leaves a slot with a null rock. The slot still counts in the
    // pool's size, and so in the release interval, which is why the other methods test bomb.rock.
    if (!bomb.rock) continue;
    // Kept beside the pointer so that OnDestroy can ask whether the rock still exists without
    // touching it.
    bomb.rockId = bomb.rock->GetID();
    bomb.rock->InitObject(nullptr);
    // Landing is decided by comparing heights in OnFrame, not by collision.
    bomb.rock->ClearFlag(kControlFlagCollision);
    ChangeMesh(m_MeshName.c_str(), bomb.rock);
    bomb.rock->EnableRendering(true);
    bomb.rock->SetLocalScale(vec3(m_ModelScale, m_ModelScale, m_ModelScale));
    bomb.landed = false;
    AttachFire(bomb);
  }
}

// Needs a non-null rock. Runs when the pool is made and again from ReleaseBomb once Reset has
// released the earlier fire.
void VolcanicBombSpawner::AttachFire(SBomb& bomb) {
  IFXManager& fx = engine::FXManager();
  bomb.fire = fx.CreateAttached(bomb.rock->GetID(), m_EmitterDef, m_ParticleDef);
  if (bomb.fire != 0) fx.SetAttachedScale(bomb.fire, vec3(m_FireFxScale, m_FireFxScale, m_FireFxScale));
}

void VolcanicBombSpawner::ReleaseBomb() {
  if (m_Released >= static_cast<int>(m_Bombs.size())) return;
  SBomb& bomb = m_Bombs[m_Released++];
  float x = 0.0f, y = 0.0f;
  m_Draws.Run([&] {
    // Draws from a square and rejects points outside the circle, which spreads the rocks evenly
    // over it. With a range of 500, (400, 400) gives 320000 against 250000 and is drawn again,
    // while (300, 400) gives exactly 250000 and is kept. A range of 0 passes at the first draw.
    do {
      x = RandomFloatInRange(-m_Range, m_Range);
      y = RandomFloatInRange(-m_Range, m_Range);
    } while (x * x + y * y > m_Range * m_Range);
  });
  // Subtracting the down axis puts the start above the spawner along its own up axis. At the
  // default 15000 and a speed of 10000, a rock takes 1.5 seconds to come level with the spawner.
  const vec3 at = GetWorldPosition() - GetDownAxis() * m_SpawnDistance + GetLeftVector() * x + GetForwardVector() * y;
  // Lets a rock that landed in an earlier run fall again.
  bomb.landed = false;
  if (bomb.rock) {
    float angle = 0.0f;
    vec3 axis;
    m_Draws.Run([&] {
      angle = RandomFloat(360.0f);
      axis = vec3(RandomFloatInRange(-1.0f, 1.0f), RandomFloatInRange(-1.0f, 1.0f), RandomFloatInRange(-1.0f, 1.0f));
    });
    if (axis.Length() > 1e-6f) axis.Normalize();
    mtx43 turn;
    turn.SetRotationAxis(angle, axis);
    // Row 3 of the matrix holds the position.
    turn.SetRow(3, at);
    bomb.rock->SetWorldMatrix(turn);
    bomb.rock->ActivateOnModule();
    if (bomb.fire == 0) AttachFire(bomb);
  }
  // Stamped even for a slot without a rock, so the pace of the others does not change.
  m_LastRelease = GetTime();
}

void VolcanicBombSpawner::Invoke() {
  // A spawner without rocks has nothing to throw.
  if (!IsActiveOnModule() || m_Bombs.empty()) return;
  // Zeroed before ReleaseBomb, which returns at once when the whole pool is already out. Invoking
  // during a run starts again from the first slot.
  m_Released = 0;
  m_Running = true;
  ReleaseBomb();
}

void VolcanicBombSpawner::OnFrame() {
  EditorRenderableObject::OnFrame();
  if (!m_Running) return;
  const float dt = GetTimeDelta();
  const vec3 down = GetDownAxis();
  // The speed is constant, with no gravity added: at 10000 and a frame of 0.02 seconds a rock
  // drops 200 units and turns 10 degrees.
  const vec3 fall = down * (m_BombSpeed * dt);
  // Degrees, as the matrix turns take them.
  const float spin = m_BombSpeed * dt * 0.05f;
  // At right angles to the fall and level, since its dot product with down is zero; the rocks
  // tumble about it.
  vec3 spinAxis(down.z, 0.0f, -down.x);
  // Straight down there is no axis to turn about: the rocks fall unturned.
  const bool turns = spinAxis.Length() > 1e-6f;
  if (turns) spinAxis.Normalize();
  ILevel* level = GetLevel();
  for (int i = 0; i < m_Released && m_Running; ++i) {
    SBomb& bomb = m_Bombs[i];
    if (bomb.landed || !bomb.rock) continue;
    vec3 next = bomb.rock->GetWorldPosition() + fall;
    // Without a level the ground equals the rock's own height, so only the world's floor can stop
    // it.
    const float ground = level ? level->TerrainHeight(next.x, next.z) : next.y;
    mtx43 frame = bomb.rock->GetWorldMatrix();
    if (turns) frame.RotateAxisWorld(spinAxis, spin);
    // Past the terrain's edge there may be no ground: the world's floor stops the rock.
    if (ground > next.y || next.y < -engine::kWorldExtent) {
      // A rock can overshoot the surface within one frame, so it is lifted back: at height -20
      // over ground at 35 it comes to rest at 35.
      next.y = std::max(ground, -engine::kWorldExtent);
      Land(bomb, next);
      // Only the last slot's landing ends the run; earlier ones must leave it going so that the
      // remaining slots are still released.
      if (i == static_cast<int>(m_Bombs.size()) - 1) m_Running = false;
    }
    // Also places a rock that has just landed; from the next frame on it is skipped.
    frame.SetRow(3, next);
    bomb.rock->SetWorldMatrix(frame);
  }
  const int total = static_cast<int>(m_Bombs.size());
  // Twenty bombs over 10 seconds fall half a second apart. At most one is released a frame,
  // however short the duration, and the count test comes before the division, so an empty pool
  // never divides by zero.
  if (m_Running && m_Released < total && GetTime() > m_LastRelease + m_Duration / static_cast<float>(total)) {
    ReleaseBomb();
  }
}

void VolcanicBombSpawner::Land(SBomb& bomb, const vec3& ground) {
  (void)ground;
  IFXManager& fx = engine::FXManager();
  bomb.landed = true;
  // The fire is only switched off here; its handle stays for Reset to release.
  if (bomb.fire != 0) fx.EnableAttached(bomb.fire, false);
  // An explosion left from an earlier run is released first, or its handle would be overwritten
  // and lost.
  if (bomb.explosion != 0) fx.ReleaseAttached(bomb.explosion);
  bomb.explosion = fx.CreateSequence(m_SequenceDef, bomb.rock->GetID(), nullptr);
  if (bomb.explosion == 0) return;
  fx.SetAttachedScale(bomb.explosion, vec3(m_ExplodeFxScale, m_ExplodeFxScale, m_ExplodeFxScale));
  fx.EnableAttached(bomb.explosion, true);
}

// Only makes the spawner active; no rock falls until Invoke, which ignores an inactive spawner.
void VolcanicBombSpawner::Start() {
  if (!IsActiveOnModule()) ActivateOnModule();
}

void VolcanicBombSpawner::Stop() {
  if (!IsActiveOnModule()) return;
  DeactivateOnModule();
  Reset();
}

void VolcanicBombSpawner::Toggle() {
  if (IsActiveOnModule()) {
    Stop();
  } else {
    Start();
  }
}

// Handles are zeroed once released, so a repeated call releases nothing twice, and ReleaseBomb
// knows to attach a new fire.
void VolcanicBombSpawner::Reset() {
  IFXManager& fx = engine::FXManager();
  for (SBomb& bomb : m_Bombs) {
    if (!bomb.rock) continue;
    for (int* effect : {&bomb.fire, &bomb.explosion}) {
      if (*effect != 0) fx.ReleaseAttached(*effect);
      *effect = 0;
    }
    bomb.rock->DeactivateOnModule();
  }
  m_Released = 0;
  m_Running = false;
}

void VolcanicBombSpawner::Load(ISaveFile* file) {
  EditorRenderableObject::Load(file);
  // Calls Reset directly because Stop returns early on an inactive spawner. A bombardment under
  // way is not resumed after loading.
  Reset();
  DeactivateOnModule();
}

void VolcanicBombSpawner::OnDestroy() {
  // A level going down may have taken the rocks first.
  for (SBomb& bomb : m_Bombs) {
    IGSObject* live = engine::ObjectManager().FindObjectByID(bomb.rockId);
    // Cleared before Reset, which calls into each non-null rock. The address is compared too, in
    // case the id now finds another object.
    if (!live || live != static_cast<IGSObject*>(bomb.rock)) bomb.rock = nullptr;
  }
  Reset();
  for (SBomb& bomb : m_Bombs) {
    if (bomb.rock) engine::ObjectManager().DeleteObject(bomb.rock);
    bomb.rock = nullptr;
  }
  // The definitions go after Reset has released the effects built from them.
  if (g_pTools) {
    for (int def : {m_ParticleDef, m_EmitterDef}) {
      if (def != 0) g_pTools->ReleaseEffectFile(def);
    }
  }
  if (m_SequenceDef != 0) engine::FXManager().ReleaseTemplate(m_SequenceDef);
  m_ParticleDef = m_EmitterDef = m_SequenceDef = 0;
  EditorRenderableObject::OnDestroy();
}
