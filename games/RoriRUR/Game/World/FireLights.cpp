/*
 * Fires near one another are gathered into groups, and each group drives one engine light placed
 * at the mean position of its light-creating fires. The manager wraps a fire in an info object,
 * offers it to the existing groups and opens a new group when none takes it. Its frame update
 * recomputes and flickers lit groups, tries to light dark ones, swaps a pair when the light budget
 * is spent, and last moves fires that strayed to another group. Infos and engine lights are
 * guarded, so their destruction reaches the group as a callback and its raw pointers are dropped.
 */
#include "games/RoriRUR/Game/World/FireLights.h"

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/World/FireEmitterCore.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"

CRTTIGameScript<FireEmitterInfo> FireEmitterInfo::s_RTTI("FireEmitterInfo", FireEmitterInfo::kClassId, &NoRTTIFields,
                                                         &GameObject::s_RTTI);
CRTTIGameScript<VirtualLight> VirtualLight::s_RTTI("VirtualLight", VirtualLight::kClassId, &NoRTTIFields,
                                                   &GameObject::s_RTTI);
CRTTIGameScript<DynamicLightFireMan> DynamicLightFireMan::s_RTTI("DynamicLightFireMan", DynamicLightFireMan::kClassId,
                                                                 &NoRTTIFields, &GameObject::s_RTTI);

namespace fire_lights {

// Added to a group's radius to get its reach, both when a fire asks to join and when Recompute
// looks for strays.
constexpr float kJoinMargin = 250.0f;
constexpr float kJoinDistance = 1000.0f;
constexpr float kRegroupInterval = 0.1f;
// Below this radius the range is a flat 400. At 133 the factor of 3 gives 399, so the change of
// rule makes no visible jump.
constexpr float kSmallGroupRadius = 133.0f;
constexpr float kSmallGroupRange = 400.0f;
constexpr float kRangeFactor = 3.0f;
// Takes effect from a radius of 500 upwards, since 3 * 500 = 1500.
constexpr float kRangeCap = 1500.0f;
constexpr float kRangeFadeSeconds = 1.0f;
constexpr uint32_t kLightControlFlag = 0x100000;
constexpr int kFireLightType = 4;
constexpr const char* kLightName = "DynamicLightFireMan";
constexpr uint32_t kFrameHandlerMask = 0x200000;

// Emptied within the manager's update that fills it.
std::vector<LiveObjectRef<FireEmitterInfo>> g_RegroupQueue;

// A guarded pair brings the watcher an OnGuardedObjectDestroy call when the object dies. Each pair
// added here needs its UnguardFireLightPair once the watcher lets go of the object while it still
// lives.
void GuardFireLightPair(IGSObject* object, IGSObject* watcher) {
  if (CKelvoScriptManager* scripts = GetScriptManager(); scripts && object) scripts->AddGuardedPair(object, watcher);
}
void UnguardFireLightPair(IGSObject* object, IGSObject* watcher) {
  if (CKelvoScriptManager* scripts = GetScriptManager(); scripts && object) scripts->RemoveGuardedPair(object, watcher);
}
void DiscardFireLightObject(IGSObject* object) {
  if (object && g_pObjectManager) g_pObjectManager->DeleteObject(object);
}

bool InfoMoves(const FireEmitterInfo* info) { return info->IsMoving(); }

vec3 InfoPosition(const FireEmitterInfo* info) {
  vec3 position;
  info->GetPosition(position);
  return position;
}

}  // namespace fire_lights

// False as soon as the fire itself is gone, so the answer can change while the info is still a
// member. RemoveMember and RecountMembers are built around this.
bool FireEmitterInfo::CreatesLight() const {
  const FireEmitterCore* fire = GetFire();
  return fire && fire->CreatesLight();
}

// ---- the group ----

bool VirtualLight::HoldsSound(const FireEmitterCore* fire) const {
  return std::any_of(m_SoundSources.begin(), m_SoundSources.end(),
                     [fire](const SSoundSource& source) { return source.fire == fire; });
}

// Grants a fire the right to be heard, up to kMaxSoundSources entries. The entry is keyed by the
// fire, with the info kept beside it so that the entry can be dropped when the info dies.
bool VirtualLight::AddSoundSource(FireEmitterInfo* info) {
  if (!info || static_cast<int>(m_SoundSources.size()) >= kMaxSoundSources) return false;
  const FireEmitterCore* fire = info->GetFire();
  for (SSoundSource& source : m_SoundSources) {
    if (source.fire != fire) continue;
    // The same fire came back with another info, so the guard has to move from the old info to the
    // new one along with the entry.
    fire_lights::UnguardFireLightPair(source.info, this);
    source.info = info;
    fire_lights::GuardFireLightPair(info, this);
    return true;
  }
  m_SoundSources.push_back({fire, info});
  fire_lights::GuardFireLightPair(info, this);
  return true;
}

// Only drops the entries. Unlike RemoveSoundSource it does not pass the freed right on to another
// fire.
void VirtualLight::RemoveSoundEntriesOf(FireEmitterInfo* info) {
  for (auto it = m_SoundSources.begin(); it != m_SoundSources.end();) {
    if (it->info != info) {
      ++it;
      continue;
    }
    fire_lights::UnguardFireLightPair(it->info, this);
    it = m_SoundSources.erase(it);
  }
}

// Matches by fire rather than by info, so it needs the info's fire to be alive and does nothing
// otherwise.
void VirtualLight::RemoveSoundSource(FireEmitterInfo* info) {
  const FireEmitterCore* fire = info ? info->GetFire() : nullptr;
  if (!fire || !HoldsSound(fire)) return;
  for (auto it = m_SoundSources.begin(); it != m_SoundSources.end();) {
    if (it->fire != fire) {
      ++it;
      continue;
    }
    fire_lights::UnguardFireLightPair(it->info, this);
    it = m_SoundSources.erase(it);
  }
  // With two fires or fewer everyone already fits within the limit, so nobody can be waiting for
  // the right.
  if (m_Infos.size() <= 2) return;
  // The freed right goes to the first fire of the group still silent.
  for (FireEmitterInfo* other : m_Infos) {
    FireEmitterCore* waiting = other->GetFire();
    // The fire that has just stopped is skipped, or it would be the first one started again.
    if (other == info || !waiting || HoldsSound(waiting)) continue;
    waiting->StartBurningSound();
    return;
  }
}

// Expects m_StaticCount to include this info already. At a count of 1 the sum is overwritten
// instead of added to, which also discards any rounding residue left by earlier subtractions.
void VirtualLight::AddStaticPosition(FireEmitterInfo* info) {
  m_StaticSum = m_StaticCount == 1 ? fire_lights::InfoPosition(info) : m_StaticSum + fire_lights::InfoPosition(info);
}

// Subtracts the info's present position, so a fire that stands still must keep the position it was
// added with. Recompute rewrites positions of moving fires only.
void VirtualLight::RemoveStaticPosition(FireEmitterInfo* info) { m_StaticSum = m_StaticSum - fire_lights::InfoPosition(info); }

// An empty group accepts a fire at any distance, which lets emptied groups be used again.
// Otherwise the fire must lie within the radius plus 250 and also within 1000 of the centre: at
// radius 100 the limit is 350, at radius 900 it is 1000, not 1150. With recompute false the centre
// and radius stay stale until the next Recompute.
bool VirtualLight::AddFireInfo(FireEmitterInfo* info, bool recompute) {
  if (!info) return false;
  const bool first = m_Infos.empty();
  if (!first) {
    const float d = (fire_lights::InfoPosition(info) - m_Centre).Length();
    if (!(d < m_Radius + fire_lights::kJoinMargin) || !(d < fire_lights::kJoinDistance)) return false;
  }
  const bool light = info->CreatesLight();
  if (light && !fire_lights::InfoMoves(info)) {
    m_Infos.insert(m_Infos.begin(), info);
    // Must come before AddStaticPosition, which tells the first static fire by the count.
    ++m_StaticCount;
    AddStaticPosition(info);
  } else {
    m_Infos.push_back(info);
  }
  fire_lights::GuardFireLightPair(info, this);
  if (light) ++m_LightCreatingCount;
  if (recompute) Recompute(false);
  // Comes after the count and the recompute, because TurnOn refuses a group without light-creating
  // fires and the light should already be at its place.
  if (first) TurnOn();
  return true;
}

// The counts of the members left, taken again: a member whose fire is gone
// no longer says whether it lit or where it stood still.
void VirtualLight::RecountMembers() {
  m_StaticCount = 0;
  m_LightCreatingCount = 0;
  m_StaticSum = vec3();
  for (FireEmitterInfo* member : m_Infos) {
    if (!member->CreatesLight()) continue;
    ++m_LightCreatingCount;
    if (fire_lights::InfoMoves(member)) continue;
    ++m_StaticCount;
    AddStaticPosition(member);
  }
}

// Takes the info out of the list and out of the counts, undoing what AddFireInfo added. The info
// must still be alive, as its fire and position are read here.
void VirtualLight::RemoveMember(FireEmitterInfo* info) {
  fire_lights::UnguardFireLightPair(info, this);
  // Erased before the recount below, which walks the list and would otherwise count the leaving
  // member.
  m_Infos.erase(std::remove(m_Infos.begin(), m_Infos.end(), info), m_Infos.end());
  if (!info->GetFire()) {
    RecountMembers();
    return;
  }
  if (!info->CreatesLight()) return;
  --m_LightCreatingCount;
  if (fire_lights::InfoMoves(info)) return;
  --m_StaticCount;
  RemoveStaticPosition(info);
}

// Returns false when the info is not a member, which is how DetachFireInfo finds the right group.
// A group that loses its last fire goes dark but stays in the manager's list.
bool VirtualLight::RemoveFireInfo(FireEmitterInfo* info, bool recompute) {
  if (!info) return false;
  RemoveSoundEntriesOf(info);
  if (std::find(m_Infos.begin(), m_Infos.end(), info) == m_Infos.end()) return false;
  if (m_Infos.size() == 1) {
    m_Radius = 0.0f;
    RemoveMember(info);
    TurnOff();
    return true;
  }
  RemoveMember(info);
  if (recompute) Recompute(false);
  return true;
}

FireEmitterInfo* VirtualLight::FindFireInfo(const FireEmitterCore* fire) const {
  for (FireEmitterInfo* info : m_Infos) {
    if (info->GetFire() == fire) return info;
  }
  return nullptr;
}

// Sets the centre to the mean of the light-creating fires and the radius to the distance of the
// farthest fire, then places the light. Static fires enter through m_StaticSum, so only moving
// ones are read anew. For example, static fires at x = 0 and 300 with a moving one at 600 give
// (600 + 300) / 3 = 300, a radius of 300 and a light range of 900.
void VirtualLight::Recompute(bool queueFarFires) {
  vec3 centre;
  int moving = 0, lighting = 0;
  for (FireEmitterInfo* info : m_Infos) {
    FireEmitterCore* fire = info->GetFire();
    // Fires that create no light do not pull the centre, though the radius below does take them
    // in.
    if (!fire || !fire->CreatesLight()) continue;
    ++lighting;
    if (!fire_lights::InfoMoves(info)) continue;
    info->SetPosition(fire->GetWorldPosition());
    centre = centre + fire_lights::InfoPosition(info);
    ++moving;
  }
  if (m_StaticCount > 0) {
    // The divisor counts both kinds, matching the two sums. Without static fires a single moving
    // fire needs no division, as the sum already is its position.
    centre = (centre + m_StaticSum) * (1.0f / static_cast<float>(moving + m_StaticCount));
  } else if (moving > 1) {
    centre = centre * (1.0f / static_cast<float>(moving));
  }
  m_Centre = centre;
  if (lighting == 0) {
    m_Radius = 0.0f;
    return;
  }
  // Uses the radius of the previous pass. The new one would always contain every fire, so no stray
  // could be told by it.
  const float reach = m_Radius + fire_lights::kJoinMargin;
  float largest = 0.0f;
  for (FireEmitterInfo* info : m_Infos) {
    if (!info->GetFire()) continue;
    const vec3 offset = fire_lights::InfoPosition(info) - m_Centre;
    // Distances stay squared through the loop, and only the largest needs a root at the end.
    const float d2 = Dot(offset, offset);
    largest = std::max(largest, d2);
    if (queueFarFires && (d2 > fire_lights::kJoinDistance * fire_lights::kJoinDistance || d2 > reach * reach)) {
      // Only queued here, because removing the info at once would change m_Infos in the middle of
      // this loop.
      DynamicLightFireMan::QueueForRegroup(info);
    }
  }
  m_Radius = std::sqrt(largest);
  CreateLight();
  if (!m_Light) return;
  m_Light->SetWorldPosition(m_Centre);
  const float range = m_Radius < fire_lights::kSmallGroupRadius ? fire_lights::kSmallGroupRange : std::min(fire_lights::kRangeFactor * m_Radius, fire_lights::kRangeCap);
  m_Light->SetScaleFade(range, fire_lights::kRangeFadeSeconds);
}

// Can be called repeatedly: an existing light is kept, and nothing happens before SetLevel or
// while no member creates light. The new light starts disabled, and TurnOn enables it.
void VirtualLight::CreateLight() {
  if (m_LightCreatingCount == 0 || m_Light || !m_Level) return;
  auto* light = dynamic_cast<LightObject*>(m_Level->CreateObject(&LightObject::s_RTTI, true, fire_lights::kLightName));
  if (!light) return;
  light->SetFlag(fire_lights::kLightControlFlag);
  light->SetLightType(fire_lights::kFireLightType);
  light->EnableDynLight(false);
  light->ClearMarks(SaveMarks::kSaveable);
  m_Light = light;
  fire_lights::GuardFireLightPair(light, this);
}

// True for a dark group that has something to light. Update and SwapLights rely on it to pick
// candidates.
bool VirtualLight::WantsLight() const { return m_LightCreatingCount != 0 && !m_Active && !m_Infos.empty(); }

bool VirtualLight::TryTurnOn() {
  if (m_LightCreatingCount == 0 || !m_Manager ||
      m_Manager->GetActiveLightCount() >= DynamicLightFireMan::kMaxActiveLights) {
    return false;
  }
  // Dark groups are not recomputed by Update, so their moving fires may have gone elsewhere since.
  // The centre is brought up to date before the light shows.
  RecomputeAndQueue();
  TurnOn();
  return true;
}

// Takes one slot of the manager's budget. It does not test m_Active, so it must be called on a
// dark group only, or the group would be counted twice.
void VirtualLight::TurnOn() {
  if (m_LightCreatingCount == 0 || !m_Manager ||
      m_Manager->GetActiveLightCount() >= DynamicLightFireMan::kMaxActiveLights) {
    return;
  }
  m_Manager->CountLight(1);
  CreateLight();
  if (m_Light) m_Light->EnableDynLight(true);
  m_Active = true;
}

// The test of m_Active makes repeated calls harmless to the manager's count. The engine light is
// only disabled and waits for the next TurnOn.
void VirtualLight::TurnOff() {
  if (!m_Active) return;
  if (m_Manager) m_Manager->CountLight(-1);
  if (m_Light) m_Light->EnableDynLight(false);
  m_Active = false;
}

// Large and near groups score higher. A radius of 300 at distance 500 gives 180 - 200 = -20, while
// a radius of 50 at the same distance gives 30 - 200 = -170.
float VirtualLight::GetPriority(const vec3& camera) const {
  return m_Radius * 0.6f - (m_Centre - camera).Length() * 0.4f;
}

// Brightness follows the mean intensity of the light-creating fires, times four, so it saturates
// at a mean of 0.25. A mean of 0.1 gives 0.4; a random draw of 0.5 then scales it by 0.85 to 0.34,
// and the colour becomes (0.34, 0.17, 0).
void VirtualLight::Flicker() {
  const float now = static_cast<float>(GetTime());
  if (now - m_LastFlickerTime < m_FlickerInterval) return;
  float sum = 0.0f;
  int count = 0;
  for (FireEmitterInfo* info : m_Infos) {
    const FireEmitterCore* fire = info->GetFire();
    if (!fire || !fire->CreatesLight()) continue;
    sum += fire->GetIntensity();
    ++count;
  }
  float a = count ? std::clamp(4.0f * sum / static_cast<float>(count), 0.0f, 1.0f) : 0.0f;
  m_LastFlickerTime = now;
  // A new random interval each time keeps the flicker from settling into a regular beat and the
  // groups from pulsing together.
  m_FlickerInterval = 0.02f + 0.02f * RandomFloat(1.0f);
  a *= 0.7f + 0.3f * RandomFloat(1.0f);
  if (m_Light) m_Light->SetColor(vec3(a, a * 0.5f, 0.0f));
}

// Removal for an info that is being destroyed. It is matched by pointer alone and not asked for
// its fire, so the counts are taken again from the members left.
void VirtualLight::DropFireInfo(FireEmitterInfo* info) {
  const size_t before = m_Infos.size();
  m_Infos.erase(std::remove(m_Infos.begin(), m_Infos.end(), info), m_Infos.end());
  const bool removed = m_Infos.size() != before;
  if (removed) RecountMembers();
  if (m_LightCreatingCount == 0) TurnOff();
  if (m_Infos.empty()) {
    m_Radius = 0.0f;
    TurnOff();
  } else if (removed) {
    Recompute(false);
  }
}

void VirtualLight::OnGuardedObjectDestroy(IGSObject* object) {
  // The sound entries go first, since they hold the same raw pointer as the member list.
  if (auto* info = dynamic_cast<FireEmitterInfo*>(object)) {
    RemoveSoundEntriesOf(info);
    DropFireInfo(info);
  } else if (object && object == static_cast<IGSObject*>(m_Light)) {
    m_Light = nullptr;
  }
  GameObject::OnGuardedObjectDestroy(object);
}

void VirtualLight::OnDestroy() {
  ILevel* level = GetLevel();
  if (!level || !level->IsShuttingDown()) {
    // The list is copied and emptied before anything is deleted, so a destroy callback arriving
    // meanwhile finds no members to work on.
    const std::vector<FireEmitterInfo*> infos = m_Infos;
    m_Infos.clear();
    while (!m_SoundSources.empty()) RemoveSoundEntriesOf(m_SoundSources.front().info);
    for (FireEmitterInfo* info : infos) {
      fire_lights::UnguardFireLightPair(info, this);
      fire_lights::DiscardFireLightObject(info);
    }
    if (LightObject* light = m_Light) {
      // Cleared before the deletion for the same reason, with the local pointer carrying the light
      // through the remaining steps.
      m_Light = nullptr;
      fire_lights::UnguardFireLightPair(light, this);
      light->EnableDynLight(false);
      light->DeactivateOnModule();
      light->DetachFromParent();
      fire_lights::DiscardFireLightObject(light);
    }
  }
  // Gives the slot back on both paths, also when the level is shutting down and the deletions
  // above were skipped. It has to come before m_Active and m_Manager are reset.
  if (m_Active && m_Manager) m_Manager->CountLight(-1);
  m_Infos.clear();
  m_SoundSources.clear();
  m_StaticCount = m_LightCreatingCount = 0;
  m_Active = false;
  m_Light = nullptr;
  m_Level = nullptr;
  m_Manager = nullptr;
  GameObject::OnDestroy();
}

// ---- the manager ----

void DynamicLightFireMan::QueueForRegroup(FireEmitterInfo* info) {
  LiveObjectRef<FireEmitterInfo> ref;
  // Held as a live reference because the info may be destroyed before Update drains the queue.
  // Update skips references that come back null.
  ref.Set(info);
  fire_lights::g_RegroupQueue.push_back(ref);
}

void DynamicLightFireMan::OnCreate() {
  ClearMarks(SaveMarks::kSaveable);
  ActivateOnModule();
  RegisterFrameHandler(fire_lights::kFrameHandlerMask);
}

VirtualLight* DynamicLightFireMan::NewLight(FireEmitterInfo* info) {
  auto* light = dynamic_cast<VirtualLight*>(CreateObject(&VirtualLight::s_RTTI, true, ""));
  if (!light) return nullptr;
  // Level and manager must be set before the fire is added: AddFireInfo creates the light and
  // turns it on, and both steps give up without them.
  light->SetLevel(GetLevel());
  light->SetManager(this);
  light->AddFireInfo(info, true);
  m_Lights.push_back(light);
  fire_lights::GuardFireLightPair(light, this);
  return light;
}

void DynamicLightFireMan::AddFire(FireEmitterCore* fire) {
  if (!fire || fire->bDontUseForLightCreation) return;
  auto* info = dynamic_cast<FireEmitterInfo*>(CreateObject(&FireEmitterInfo::s_RTTI, true, ""));
  if (!info) return;
  auto* parent = dynamic_cast<IGSObject*>(fire->GetParent());
  // Fires on an actor with single physics, or on a class derived from it, count as moving and have
  // their position read again at each recompute.
  info->SetMoving(parent && parent->GetRTTI() && parent->GetRTTI()->FromClass(&ActorSinglePhysics::s_RTTI));
  // Fire and position have to be in place before the info is offered to a group, which judges by
  // both.
  info->SetFire(fire);
  info->SetPosition(fire->GetWorldPosition());
  for (VirtualLight* light : m_Lights) {
    if (light->AddFireInfo(info, true)) return;
  }
  if (!NewLight(info)) fire_lights::DiscardFireLightObject(info);
}

VirtualLight* DynamicLightFireMan::FindLightOf(const FireEmitterCore* fire, FireEmitterInfo** info) const {
  for (VirtualLight* light : m_Lights) {
    if (FireEmitterInfo* found = light->FindFireInfo(fire)) {
      if (info) *info = found;
      return light;
    }
  }
  return nullptr;
}

void DynamicLightFireMan::RemoveFire(FireEmitterCore* fire) {
  if (!fire || fire->bDontUseForLightCreation || m_Lights.empty()) return;
  FireEmitterInfo* info = nullptr;
  VirtualLight* light = FindLightOf(fire, &info);
  if (!light) return;
  // Done while the info still refers to its fire, so that RemoveMember can subtract from the
  // counts instead of taking them all again.
  light->RemoveFireInfo(info, true);
  info->SetFire(nullptr);
  fire_lights::DiscardFireLightObject(info);
}

// Flicker is called each frame for lit groups, while regrouping runs at most every 0.1 seconds. A
// negative m_LastRegroupTime marks that no pass has run yet.
void DynamicLightFireMan::Update() {
  const float now = static_cast<float>(GetTime());
  const bool regroup = m_LastRegroupTime < 0.0f || now - m_LastRegroupTime >= fire_lights::kRegroupInterval;
  if (regroup) m_LastRegroupTime = now;
  int failed = 0;
  // Indexed: a light turned on may queue fires, never add lights.
  for (size_t i = 0; i < m_Lights.size(); ++i) {
    VirtualLight* light = m_Lights[i];
    if (light->IsActive()) {
      if (regroup) light->RecomputeAndQueue();
      light->Flicker();
    } else if (light->WantsLight() && !light->TryTurnOn()) {
      ++failed;
    }
  }
  // At most one pair is swapped per update, however many groups failed to get a light.
  if (failed) SwapLights();
  if (fire_lights::g_RegroupQueue.empty()) return;
  std::vector<LiveObjectRef<FireEmitterInfo>> queue;
  // Swapped out so that the shared queue is empty before members start changing groups.
  queue.swap(fire_lights::g_RegroupQueue);
  for (const LiveObjectRef<FireEmitterInfo>& ref : queue) {
    FireEmitterInfo* info = ref.Get();
    if (!info) continue;
    DetachFireInfo(info);
    ReassignFireInfo(info);
  }
}

// Leaves out the recompute: a lit group gets it on the next regroup pass, and a dark one when
// TryTurnOn lights it.
void DynamicLightFireMan::DetachFireInfo(FireEmitterInfo* info) {
  for (VirtualLight* light : m_Lights) {
    if (light->RemoveFireInfo(info, false)) return;
  }
}

void DynamicLightFireMan::ReassignFireInfo(FireEmitterInfo* info) {
  for (VirtualLight* light : m_Lights) {
    // No recompute is asked for here, as lit groups are recomputed by Update anyway.
    if (light->IsActive() && light->AddFireInfo(info, false)) return;
  }
  for (auto it = m_Lights.rbegin(); it != m_Lights.rend(); ++it) {
    if ((*it)->IsActive()) continue;
    (*it)->AddFireInfo(info, true);
    return;
  }
  NewLight(info);
}

// Trades the lit group of lowest priority for the dark one of highest priority, as seen from the
// first view camera. Without a camera nothing changes.
void DynamicLightFireMan::SwapLights() {
  ILevel* level = GetLevel();
  IBaseCamera* camera = level ? level->GetViewCamera(0) : nullptr;
  if (!camera) return;
  const vec3 eye = camera->GetPosition();
  VirtualLight* lowest = nullptr;
  VirtualLight* highest = nullptr;
  float low = 1e9f, high = -1e9f;
  for (VirtualLight* light : m_Lights) {
    const float priority = light->GetPriority(eye);
    if (light->IsActive()) {
      if (priority < low) low = priority, lowest = light;
    } else if (light->WantsLight() && priority > high) {
      high = priority, highest = light;
    }
  }
  // The strict comparison keeps two groups of equal priority from trading places over and over.
  if (!lowest || !highest || !(low < high)) return;
  // The order matters: TurnOn refuses while the budget is full, so a slot has to be freed first.
  lowest->TurnOff();
  highest->TurnOn();
}

bool DynamicLightFireMan::HasFires() const {
  return std::any_of(m_Lights.begin(), m_Lights.end(), [](const VirtualLight* light) { return light->HasFires(); });
}

// A fire outside any group is not limited and may always play. One inside a group has to win an
// entry in that group's list.
bool DynamicLightFireMan::MayPlaySound(FireEmitterCore* fire) {
  if (!fire) return true;
  FireEmitterInfo* info = nullptr;
  VirtualLight* light = FindLightOf(fire, &info);
  return light ? light->AddSoundSource(info) : true;
}

void DynamicLightFireMan::SoundStopped(FireEmitterCore* fire) {
  FireEmitterInfo* info = nullptr;
  if (VirtualLight* light = FindLightOf(fire, &info)) light->RemoveSoundSource(info);
}

void DynamicLightFireMan::OnGuardedObjectDestroy(IGSObject* object) {
  // Compares pointers only, since the object is already on its way out.
  m_Lights.erase(std::remove_if(m_Lights.begin(), m_Lights.end(),
                                [object](VirtualLight* light) { return static_cast<IGSObject*>(light) == object; }),
                 m_Lights.end());
  GameObject::OnGuardedObjectDestroy(object);
}

void DynamicLightFireMan::OnDestroy() {
  // Copied and cleared first, so that no group is reached through m_Lights while it is being
  // deleted.
  const std::vector<VirtualLight*> lights = m_Lights;
  m_Lights.clear();
  for (VirtualLight* light : lights) {
    fire_lights::UnguardFireLightPair(light, this);
    fire_lights::DiscardFireLightObject(light);
  }
  // The queue is a global and outlives the manager, so leftovers must not reach the next one.
  fire_lights::g_RegroupQueue.clear();
  GameObject::OnDestroy();
}
