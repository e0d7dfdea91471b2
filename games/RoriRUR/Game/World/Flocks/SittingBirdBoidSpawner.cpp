// One perch of a vulture: waiting for the player to come within its spawn
// distance, then watching the bird it shows until the player comes too close
// (or makes a noise while near) and the bird flies to the perch's flock.
#include <cstdio>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/Flocks/SittingBirds.h"
#include "platform/engine/level/control_object.h"

CRTTIGameScript<SittingBirdBoidSpawner> SittingBirdBoidSpawner::s_RTTI("SittingBirdBoidSpawner",
                                                                       SittingBirdBoidSpawner::kClassId,
                                                                       &SittingBirdBoidSpawner::RegisterFields,
                                                                       &EditorRenderableObject::s_RTTI);

// The cycle has two states, waiting and watching, told apart by which of these two method objects
// the perch has handed to CallMethodEvery. ResetToWaiting schedules this one, ShowBird the other.
const CRTTIVoidMethod g_SittingBirdBoidSpawnerTryToShowMethod(
    &SittingBirdBoidSpawner::s_RTTI, "TryToShow",
    &ScriptMethod<SittingBirdBoidSpawner, &SittingBirdBoidSpawner::TryToShow>);
const CRTTIVoidMethod g_SittingBirdBoidSpawnerTryToScareOffMethod(
    &SittingBirdBoidSpawner::s_RTTI, "TryToScareOff",
    &ScriptMethod<SittingBirdBoidSpawner, &SittingBirdBoidSpawner::TryToScareOff>);

void SittingBirdBoidSpawner::RegisterFields() {
  RTTIFields<SittingBirdBoidSpawner> f(s_RTTI);
  f.Interface(iact_StartStop::s_RTTI);
  f.Pointer<SittingBirdBoidFlock>(
      &SittingBirdBoidSpawner::m_Flock, SittingBirdBoidFlock::s_RTTI, "m_Flock",
      "f:EDIT;e:BROWSE_OBJECT;d:Flock from which to take the bird and to which the bird will fly when scared off;");
  f.Value<CRTTIFieldFloat>(&SittingBirdBoidSpawner::m_SpawnDistance, "m_SpawnDistance",
                           "f:EDIT;d:Distance from which the bird is spawned;");
  f.Value<CRTTIFieldFloat>(&SittingBirdBoidSpawner::m_ScaredDistance, "m_ScaredDistance",
                           "f:EDIT;d:Distance from which the bird is scared and flyies away, if he hears a noise;");
  f.Value<CRTTIFieldFloat>(&SittingBirdBoidSpawner::m_AbsoluteScareDist, "m_AbsoluteScareDist",
                           "f:EDIT;d:Distance from which the bird is scared and flyies away, even if no noise heared;");
  f.Value<CRTTIFieldFloat>(&SittingBirdBoidSpawner::m_CheckInterval, "m_CheckInterval",
                           "f:EDIT;d:How often to check if the bird should be shown or scared away;");
  f.String<qrv::string, &SittingBirdBoidSpawner::m_FlyAwaySound>(
      "m_FlyAwaySound", "f:EDIT;d:Sound to be played when the bird is flying away;");
}

SittingBirdBoidSpawner::SittingBirdBoidSpawner() { editorMeshName = "Vulture.msh"; }

// ---- where the player is ----

vec3 SittingBirdBoidSpawner::PlayerPosition() const {
  // Without a module of this type, or without a player that is a control object, the result is a
  // default vec3, and PlayerDistance2 then measures to that point.
  auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel());
  const auto* player = module ? dynamic_cast<const IControlObject*>(module->GetPlayer()) : nullptr;
  return player ? player->GetWorldPosition() : vec3();
}

// The distance stays squared to spare a square root, so compare it with the fields ending in 2,
// not with the edited distances.
float SittingBirdBoidSpawner::PlayerDistance2() const {
  const vec3 d = PlayerPosition() - GetWorldPosition();
  return Dot(d, d);
}

void SittingBirdBoidSpawner::SquareDistances() {
  // The squares are copies: after a change to one of the three distances they are stale until this
  // runs again. The default m_ScaredDistance of 10000 becomes 1e8.
  m_SpawnDistance2 = m_SpawnDistance * m_SpawnDistance;
  m_ScaredDistance2 = m_ScaredDistance * m_ScaredDistance;
  m_AbsoluteScareDist2 = m_AbsoluteScareDist * m_AbsoluteScareDist;
}

// ---- the cycle ----

void SittingBirdBoidSpawner::OnActivateOnModule() {
  EditorRenderableObject::OnActivateOnModule();
  // Flock() reads m_FlockRef, so the reference has to be set before the test below. A perch
  // without a flock schedules nothing here.
  m_FlockRef = m_Flock;
  SquareDistances();
  if (Flock()) ResetToWaiting();
}

void SittingBirdBoidSpawner::TryToShow() {
  // Out of range nothing is changed, and the repeating call simply tries again after the next
  // interval.
  if (PlayerDistance2() <= m_SpawnDistance2) ShowBird();
}

void SittingBirdBoidSpawner::ShowBird() {
  // Ends the TryToShow polling before the scare-off polling is set up, so the two do not run side
  // by side.
  DisableCallMethods();
  SittingBirdBoidFlock* flock = Flock();
  // A bird already on the perch is kept. Calling this again then just restarts the watch.
  if (!m_Bird.Get() && flock) {
    if (SittingBirdBoid* bird = flock->CreatePerchingBird()) {
      // Each bird this perch shows draws its idles from its own stream, so
      // the vultures move nothing else's chances and two runs match.
      bird->SeedDraws(0x51771B3Dull * GetStableSeed() + static_cast<uint64_t>(++m_BirdsShown));
      bird->SetPerchName(GetName());
      bird->SetWorldXform(GetWorldXform());
      bird->StartIdle();
      m_Bird = bird;
    }
  }
  // With no flock, or when the flock gives no bird, the perch goes back to waiting and tries again
  // later.
  if (!m_Bird.Get()) {
    ResetToWaiting();
    return;
  }
  CallMethodEvery(&g_SittingBirdBoidSpawnerTryToScareOffMethod, m_CheckInterval, m_CheckInterval);
}

void SittingBirdBoidSpawner::TryToScareOff() {
  SittingBirdBoid* bird = m_Bird.Get();
  // Death is tested before distance: if the player had walked out of range after the shot, the
  // branch below would reset the perch and a new bird could appear.
  if (bird && bird->IsDead()) {
    // A perch whose vulture was shot stays empty.
    m_Enabled = false;
    m_Bird = nullptr;
    DisableCallMethods();
    return;
  }
  const float d2 = PlayerDistance2();
  // With the default distances, a player 60000 away sends the perch back to waiting, one at 20000
  // changes nothing, one at 5000 scares the bird after a recent noise, and one at 1500 scares it
  // without a noise.
  if (!bird || d2 > m_SpawnDistance2) {
    ResetToWaiting();
  } else if (d2 <= m_AbsoluteScareDist2) {
    // The noise may be up to two check intervals old, so one heard between two checks still counts
    // at the next. With the default interval of 1 second, a noise 1.5 seconds ago scares the bird
    // and one 3 seconds ago does not.
    ScareOff();
  } else if (d2 <= m_ScaredDistance2 && GetTime() - bird->GetPerchNoiseTime() < 2.0 * m_CheckInterval) {
    ScareOff();
  }
}

void SittingBirdBoidSpawner::ResetToWaiting() {
  DisableCallMethods();
  // A bird that has left the perch is not removed here; the perch merely drops its reference. A
  // perched one goes back through its flock, or is removed directly when the flock no longer
  // exists.
  if (SittingBirdBoid* bird = m_Bird.Get(); bird && bird->IsPerched()) {
    if (SittingBirdBoidFlock* flock = Flock()) {
      flock->RemovePerchingBird(bird);
    } else {
      bird->Remove();
    }
  }
  m_Bird = nullptr;
  CallMethodEvery(&g_SittingBirdBoidSpawnerTryToShowMethod, m_CheckInterval, m_CheckInterval);
}

// Start() comes here too, so a script can spend the perch before a bird was shown: the flags
// change and the polling stops, but nothing flies.
void SittingBirdBoidSpawner::ScareOff() {
  DisableCallMethods();
  m_Enabled = false;
  m_ScaredOff = true;
  SittingBirdBoidFlock* flock = Flock();
  if (SittingBirdBoid* bird = m_Bird.Get(); bird && flock) bird->StartToFly(flock, m_FlyAwaySound.c_str());
  // From take-off on the bird is no longer the perch's to watch or remove.
  m_Bird = nullptr;
}

// ---- save ----

void SittingBirdBoidSpawner::Save(ISaveFile* file) {
  ControlObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  const SittingBirdBoid* bird = m_Bird.Get();
  // A bird may have died since the last check, before TryToScareOff has cleared m_Enabled. Testing
  // for it here keeps the perch empty after loading as well.
  chunk.GetChunk()->WriteBool(m_Enabled && !(bird && bird->IsDead()));
  chunk.GetChunk()->WriteBool(m_ScaredOff);
}

void SittingBirdBoidSpawner::Load(ISaveFile* file) {
  ControlObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves both flags as they were. The two reads below must keep the
  // order of the writes in Save.
  if (chunk.GetID() != kSaveChunkId) return;
  m_Enabled = chunk.GetChunk()->ReadBool();
  m_ScaredOff = chunk.GetChunk()->ReadBool();
}

// The saved bird is gone with every boid; an enabled perch shows a new one
// when the player is near.
void SittingBirdBoidSpawner::PostLoad() {
  EditorRenderableObject::PostLoad();
  m_Bird = nullptr;
  m_FlockRef = m_Flock;
  SquareDistances();
  // Load brings back just the flags, so the polling is set up anew from m_Enabled. For a spent
  // perch, calls scheduled earlier are cancelled.
  if (m_Enabled) {
    ResetToWaiting();
  } else {
    DisableCallMethods();
  }
}

void SittingBirdBoidSpawner::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  if (!m_FlyAwaySound.empty()) resources.push_back(m_FlyAwaySound);
}

void SittingBirdBoidSpawner::DescribeState(std::string& out) {
  const SittingBirdBoidFlock* flock = Flock();
  out += "perch bird=";
  out += m_Bird.Get() ? "shown" : "none";
  out += m_ScaredOff ? " scared=yes" : " scared=no";
  out += m_Enabled ? " enabled=yes" : " enabled=no";
  out += " flock=";
  out += flock ? flock->GetName() : "none";
}
