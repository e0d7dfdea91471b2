// The ambient sounds the nature plays round the player from what grows there:
// the player's own cell of a 3 x 3 grid chooses up to five loops, which fade
// in and out, and each of the eight cells round it may add a one-shot at a
// random point of it, one cell a frame after each second's choice.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Nature/AmbientSoundsSystem.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/simple_objects.h"

// Once a second PlayAmbientSoundNearPlayer counts the static meshes in the player's cell, turns
// the counts into weighted loop candidates and fills free loop slots; it then starts
// PlayAmbientSoundNearPlayerNextFrame, which reschedules itself until the neighbouring cells are
// done. FrameUpdate advances the fades, and a slot whose fade-out reaches zero is first remembered
// in the history and then emptied, so replacements come in a later second's choice. Both steps
// share the loop slots, the history of recent loops and one random stream, and the script method
// objects defined here serve both to schedule the calls and to cancel them.
const CRTTIVoidMethod g_NaturePlayAmbientSoundNearPlayerMethod(
    &Nature::s_RTTI, "PlayAmbientSoundNearPlayer", &ScriptMethod<Nature, &Nature::PlayAmbientSoundNearPlayer>);
const CRTTIVoidMethod g_NaturePlayAmbientSoundNearPlayerNextFrameMethod(
    &Nature::s_RTTI, "PlayAmbientSoundNearPlayerNextFrame",
    &ScriptMethod<Nature, &Nature::PlayAmbientSoundNearPlayerNextFrame>);
const CRTTIVoidMethod g_NatureDebugHideAmbientSoundEmittersMethod(
    &Nature::s_RTTI, "DebugHideAmbientSoundEmitters", &ScriptMethod<Nature, &Nature::DebugHideAmbientSoundEmitters>);

namespace {

constexpr float kAmbientCyclePeriod = 1.0f;
// A remembered time at or past this counts as never heard.
constexpr float kAmbientNever = 1e8f;

// The nine cells round the player, in cell sizes: x from a to b, z from c to d.
struct AmbientCellSpan {
  // Offsets are relative to the player, so the grid moves with him instead of being fixed in the
  // world.
  float a, b, c, d;
};
// Index 0 has to stay the player's own cell: the loop choice asks for cell 0 and the one-shot
// sweep for 1 to 8.
constexpr AmbientCellSpan kAmbientCells[9] = {
    {-0.5f, 0.5f, -0.5f, 0.5f},  {-1.5f, -0.5f, 0.5f, 1.5f},  {-0.5f, 0.5f, 0.5f, 1.5f},
    {0.5f, 1.5f, 0.5f, 1.5f},    {-1.5f, -0.5f, -0.5f, 0.5f}, {0.5f, 1.5f, -0.5f, 0.5f},
    {-1.5f, -0.5f, -1.5f, -0.5f}, {-0.5f, 0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, -1.5f, -0.5f},
};

float AmbientDraw() { return Nature::AmbienceRandom().Float(1.0f); }

// A pattern "name_xx.ext?N" names N numbered variants; one is picked on the
// ambience's own draws, so a sound round the player never moves the race.
std::string AmbientResolveSound(const std::string& pattern) {
  // For example "wind_xx.wav?3" draws 0, 1 or 2, and a draw of 2 gives "wind_02.wav". A pattern
  // without "_xx." comes back unchanged and costs no draw.
  const size_t mark = pattern.find("_xx.");
  if (mark == std::string::npos) return pattern;
  const size_t query = pattern.rfind('?');
  int count = 1;
  // A missing or non-numeric count falls back to 1, which leaves "_00" as the one variant.
  if (query != std::string::npos) count = std::max(1, std::atoi(pattern.c_str() + query + 1));
  const int number = Nature::AmbienceRandom().Int(count);
  char digits[16];
  std::snprintf(digits, sizeof digits, "_%02d.", number);
  // The "?N" suffix is cut first; the mark still fits because it was found from the front of the
  // string. The four characters "_xx." then give way to the number with its own underscore and
  // dot.
  std::string name = pattern.substr(0, query == std::string::npos ? pattern.size() : query);
  return name.replace(mark, 4, digits);
}

// The first entry of that name wins; a set that is not listed weighs 0.
float AmbientSetWeight(const std::vector<Nature::SoundSetUse>& sets, const std::string& name) {
  for (const Nature::SoundSetUse& use : sets) {
    if (use.name == name) return use.weight;
  }
  return 0.0f;
}

}  // namespace

RandomStream& Nature::AmbienceRandom() {
  // Constructed on first use and shared by the whole process, so the sequence of draws depends on
  // the order in which the functions here ask for them.
  static RandomStream stream;
  return stream;
}

void Nature::FrameUpdate() {
  UpdateLoopSoundFades(GetTimeDelta());
}

void Nature::CreateAmbientSoundsSystem() {
  // Makes a repeated call harmless while the system lives. Only the id is kept, so once the object
  // is gone the lookup yields null and a new one can be made.
  if (GetAmbientSoundsSystem()) return;
  CRTTI* record = FindGameClass("AmbientSoundsSystem");
  auto* system = dynamic_cast<AmbientSoundsSystem*>(record ? CreateObject(record, true, "") : nullptr);
  if (!system) return;
  m_AmbientSoundsId = system->GetID();
  system->SetOwner(this);
  system->LoadSets();
  system->BuildKindTables();
}

AmbientSoundsSystem* Nature::GetAmbientSoundsSystem() const {
  return m_AmbientSoundsId
             ? dynamic_cast<AmbientSoundsSystem*>(engine::ObjectManager().FindObjectByID(m_AmbientSoundsId))
             : nullptr;
}

void Nature::EnableAmbientSoundNearPlayer(bool on) {
  // Without this guard a second switch-on would schedule the cycle again.
  if (on == m_AmbientCycleOn) return;
  m_AmbientCycleOn = on;
  if (on) {
    CallMethodEvery(&g_NaturePlayAmbientSoundNearPlayerMethod, kAmbientCyclePeriod, kAmbientCyclePeriod);
  } else {
    // The sweep reschedules itself, so cancelling the periodic call alone would leave a running
    // sweep to finish. Loops already in the slots are not touched here.
    DisableCallMethod(&g_NaturePlayAmbientSoundNearPlayerMethod);
    DisableCallMethod(&g_NaturePlayAmbientSoundNearPlayerNextFrameMethod);
  }
}

float Nature::GetTreeSoundSetWeight(int meshIndex, const std::string& set) const {
  TreeMesh record;
  if (!GetTreeInfoByMesh(meshIndex, record)) return 0.0f;
  return AmbientSetWeight(record.soundSets, set);
}

float Nature::GetTreeLoopSoundSetWeight(int meshIndex, const std::string& set) const {
  TreeMesh record;
  if (!GetTreeInfoByMesh(meshIndex, record)) return 0.0f;
  return AmbientSetWeight(record.loopSoundSets, set);
}

aabb Nature::MakeBoxFromCorners(const vec3& first, const vec3& second) {
  aabb box;
  box.centre = (first + second) * 0.5f;
  // The absolute values let the two corners come in any order without giving negative extents.
  box.halfExtents = vec3(std::fabs(second.x - first.x) * 0.5f, std::fabs(second.y - first.y) * 0.5f,
                         std::fabs(second.z - first.z) * 0.5f);
  return box;
}

// With the player at the origin, cell 2 spans x -500 to 500, y -1000 to 1000 and z 500 to 1500:
// centre (0, 0, 1000), half extents (500, 1000, 500). A cell number outside 0 to 8 is clamped.
aabb Nature::GetSoundCellBox(int cell, const vec3& player) {
  const AmbientCellSpan& span = kAmbientCells[std::clamp(cell, 0, 8)];
  return MakeBoxFromCorners(
      vec3(player.x + span.a * kSoundCellSize, player.y - kSoundCellSize, player.z + span.c * kSoundCellSize),
      vec3(player.x + span.b * kSoundCellSize, player.y + kSoundCellSize, player.z + span.d * kSoundCellSize));
}

vec3 Nature::RandomPointInBox(const aabb& box) {
  RandomStream& random = AmbienceRandom();
  const vec3& h = box.halfExtents;
  // Three separate statements fix the order of the draws; as arguments of one constructor call
  // their order would be up to the compiler.
  const float x = random.FloatInRange(-h.x, h.x);
  const float y = random.FloatInRange(-h.y, h.y);
  const float z = random.FloatInRange(-h.z, h.z);
  return box.centre + vec3(x, y, z);
}

IGSObject* Nature::AmbientPlayer() const {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  return module ? module->GetPlayer() : nullptr;
}

// Fills the counts per mesh index and tells whether anything stands in the box. The old counts are
// cleared first, so they are empty when the level has no simple objects.
bool Nature::CountCell(const aabb& box, std::vector<int>& counts) const {
  counts.clear();
  ISimpleObjects* objects = SimpleObjects();
  if (!objects) return false;
  objects->CountInstancesInBox(box, counts);
  return std::any_of(counts.begin(), counts.end(), [](int count) { return count > 0; });
}

void Nature::PlayAmbientSoundNearPlayer() {
  const auto* player = dynamic_cast<const IControlObject*>(AmbientPlayer());
  if (!player || !GetLevel()) return;
  AmbientSoundsSystem* system = GetAmbientSoundsSystem();
  std::vector<int> counts;
  // Nothing growing in the player's own cell fades out the loops, yet the sweep of the neighbours
  // below still starts.
  if (!CountCell(GetSoundCellBox(0, player->GetWorldPosition()), counts) || !system) {
    StopAllLoopSounds();
  } else {
    std::vector<AmbientLoopEntry> candidates;
    system->CollectLoopCandidates(candidates, counts);
    std::vector<AmbientLoopEntry> kept;
    for (const AmbientLoopEntry& candidate : candidates) {
      // Each candidate passes on its own draw, so a weight of 0.3 lets it through in about three
      // seconds out of ten.
      if (AmbientDraw() <= candidate.weight) kept.push_back(candidate);
    }
    // Must come before the filling: it starts the fade of loops no longer wanted and returns how
    // many slots may be filled now. Slots still fading out are not among them.
    const int free = StopUnwantedLoopSounds(kept);
    const float now = static_cast<float>(GetTime());
    for (int n = 0; !kept.empty() && n < free; ++n) {
      const int j = AmbienceRandom().Int(static_cast<int>(kept.size()));
      // A reference, so an alternative chosen below overwrites this entry of the list and later
      // rounds draw from the changed list.
      AmbientLoopEntry& candidate = kept[static_cast<size_t>(j)];
      const bool held = std::any_of(m_LoopSlots.begin(), m_LoopSlots.end(),
                                    [&](const AmbientLoopSlot& slot) { return slot.pattern == candidate.pattern; });
      if (held) {
        const int i = ChooseAlternativeLoopSound(kept);
        if (i >= 0) candidate = kept[static_cast<size_t>(i)];
      }
      const std::string name = AmbientResolveSound(system->GetLoopPatternName(candidate.pattern));
      const int slot = FindFreeLoopSlot();
      // A round whose resolved name already plays is spent, not retried, so a second may start
      // fewer loops than there are free slots. Different numbered variants of one pattern count as
      // different names.
      if (IsLoopSoundPlaying(name) || slot < 0) continue;
      AmbientLoopSlot& into = LoopSlot(slot);
      into.handle = PlaySound2D(name.c_str(), true, 1.0f, 2.0f, 0.0f, 0);
      into.volume = 0.0f;
      into.target = 1.0f;
      // The tracked volume climbs from 0 to 1 in one second.
      into.rate = 1.0f;
      into.name = name;
      into.pattern = candidate.pattern;
      // Past this time the loop is faded out even if its pattern is still wanted, which keeps the
      // mix changing.
      into.endTime = now + AmbienceRandom().FloatInRange(candidate.shortest, candidate.longest);
    }
  }
  m_NeighbourCell = 0;
  CallMethodIn(&g_NaturePlayAmbientSoundNearPlayerNextFrameMethod, 0.0f);
}

void Nature::PlayAmbientSoundNearPlayerNextFrame() {
  // The counter holds the last cell done. After cell 8 this return ends the chain until the next
  // second's choice sets it back to 0.
  if (m_NeighbourCell > 7) return;
  const auto* player = dynamic_cast<const IControlObject*>(AmbientPlayer());
  if (!player || !GetLevel()) return;
  const int k = m_NeighbourCell + 1;
  // The box is built from the player's position in this frame, so the cells follow him during the
  // sweep.
  const aabb box = GetSoundCellBox(k, player->GetWorldPosition());
  std::vector<int> counts;
  AmbientSoundsSystem* system = GetAmbientSoundsSystem();
  if (system && CountCell(box, counts)) {
    std::vector<AmbientSoundEntry> candidates;
    system->CollectSoundCandidates(candidates, counts);
    for (const AmbientSoundEntry& candidate : candidates) {
      // Each candidate draws separately, so one cell may play several one-shots or none.
      if (AmbientDraw() > candidate.weight) continue;
      const std::string pattern = system->GetSoundPatternName(candidate.pattern);
      if (pattern.empty()) continue;
      const std::string name = AmbientResolveSound(pattern);
      PlaySound3D(name.c_str(), RandomPointInBox(box), -1.0f, 1.0f, 0.0f, 1.0f, 0);
      m_LastOneShot = name;
    }
  }
  m_NeighbourCell = k;
  CallMethodIn(&g_NaturePlayAmbientSoundNearPlayerNextFrameMethod, 0.0f);
}

int Nature::FindFreeLoopSlot() const {
  for (int i = 0; i < kLoopSlots; ++i) {
    if (GetLoopSlot(i).handle == -1) return i;
  }
  return -1;
}

void Nature::ResetLoopSlot(int slot) { AmbientSoundsSystem::ResetLoopSlot(LoopSlot(slot)); }

bool Nature::IsLoopSoundPlaying(const std::string& name) const {
  return std::any_of(m_LoopSlots.begin(), m_LoopSlots.end(),
                     [&](const AmbientLoopSlot& slot) { return slot.name == name; });
}

// Has to run before the slot is reset, since it copies the slot's name, pattern and end time. It
// reuses the entry of the same name, else an empty one, else the one with the earliest time.
void Nature::RememberLoopSound(int slot) {
  const AmbientLoopSlot& from = GetLoopSlot(slot);
  RecentLoop* into = nullptr;
  for (RecentLoop& entry : m_RecentLoops) {
    if (entry.name == from.name) {
      into = &entry;
      break;
    }
  }
  if (!into) {
    for (RecentLoop& entry : m_RecentLoops) {
      if (entry.name.empty()) {
        into = &entry;
        break;
      }
    }
  }
  if (!into) {
    into = &m_RecentLoops[0];
    float earliest = kAmbientNever;
    for (RecentLoop& entry : m_RecentLoops) {
      if (entry.time < earliest) earliest = entry.time, into = &entry;
    }
  }
  into->name = from.name;
  into->pattern = from.pattern;
  // This is the planned end, not the moment of silence: a loop due to end at 60 but cut short at
  // 20 is remembered with 60.
  into->time = from.endTime;
}

// Returns an index into the candidates: a random pattern absent from the history if there is one,
// else the one whose history entry has the earliest time, or -1 if neither is found. A playing
// loop enters the history only when its fade-out ends, so the caller still has to check the
// resolved name against the slots.
int Nature::ChooseAlternativeLoopSound(const std::vector<AmbientLoopEntry>& candidates) {
  if (candidates.empty()) return -1;
  const auto recent = [&](int pattern) -> const RecentLoop* {
    for (const RecentLoop& entry : m_RecentLoops) {
      if (entry.pattern == pattern) return &entry;
    }
    return nullptr;
  };
  std::vector<int> fresh;
  for (const AmbientLoopEntry& candidate : candidates) {
    // Each pattern is listed once, so candidates with patterns 4, 4 and 7 give 4 and 7 equal
    // chances instead of two to one.
    if (!recent(candidate.pattern) && std::find(fresh.begin(), fresh.end(), candidate.pattern) == fresh.end()) {
      fresh.push_back(candidate.pattern);
    }
  }
  if (!fresh.empty()) {
    const uint64_t state = AmbienceRandom().Step();
    // Shifting and masking leaves 31 bits of the state, so the remainder is a valid index.
    const int pattern = fresh[static_cast<size_t>(((state >> 16) & 0x7FFFFFFFull) % fresh.size())];
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i].pattern == pattern) return static_cast<int>(i);
    }
  }
  int best = -1;
  float earliest = kAmbientNever;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const RecentLoop* entry = recent(candidates[i].pattern);
    if (entry && entry->time < earliest) earliest = entry->time, best = static_cast<int>(i);
  }
  return best;
}

int Nature::StopUnwantedLoopSounds(const std::vector<AmbientLoopEntry>& kept) {
  const float now = static_cast<float>(GetTime());
  int free = 0;
  for (AmbientLoopSlot& slot : m_LoopSlots) {
    if (slot.handle > 0) {
      const bool wanted = std::any_of(kept.begin(), kept.end(),
                                      [&](const AmbientLoopEntry& entry) { return entry.pattern == slot.pattern; });
      // A loop stays only while its pattern is wanted and its time has not run out. The test on
      // the target keeps a loop already fading from being stopped twice.
      if (!(wanted && slot.endTime > now) && slot.target != 0.0f) {
        slot.target = 0.0f;
        // Half a unit a second takes a full volume to zero in 2 seconds, the same figure handed to
        // StopSound, so the slot is freed about when the sound ends.
        slot.rate = -0.5f;
        StopSound(slot.handle, 2.0f);
      }
    }
    // A slot whose fade has just begun still has its handle and is not counted.
    if (slot.handle <= 0) ++free;
  }
  return free;
}

void Nature::StopAllLoopSounds() {
  for (AmbientLoopSlot& slot : m_LoopSlots) {
    // The slots are not emptied here; they stay taken until UpdateLoopSoundFades brings them down
    // to zero.
    if (slot.handle <= 0 || slot.target == 0.0f) continue;
    slot.target = 0.0f;
    slot.rate = -0.5f;
    StopSound(slot.handle, 2.0f);
  }
}

void Nature::UpdateLoopSoundFades(float dt) {
  for (int i = 0; i < kLoopSlots; ++i) {
    AmbientLoopSlot& slot = LoopSlot(i);
    if (slot.handle <= 0 || slot.rate == 0.0f || slot.volume == slot.target) continue;
    // Only the slot's own record of the volume moves here; nothing is sent to the sound. With a
    // rate of -0.5 and a step of 0.1 seconds it drops by 0.05.
    slot.volume += slot.rate * dt;
    if (slot.rate > 0.0f && slot.volume >= slot.target) {
      // Clamping to the target absorbs the overshoot of a long frame, and the zero rate keeps
      // later frames from touching the slot.
      slot.volume = slot.target;
      slot.rate = 0.0f;
    } else if (slot.rate < 0.0f && slot.volume <= slot.target) {
      slot.volume = slot.target;
      slot.rate = 0.0f;
      if (slot.target == 0.0f) {
        // Remember first, reset second: the history entry is copied from the slot.
        RememberLoopSound(i);
        ResetLoopSlot(i);
      }
    }
  }
}

void Nature::DebugHideAmbientSoundEmitters() {
  if (m_AmbientMarkers.empty()) return;
  if (IGSObject* marker = engine::ObjectManager().FindObjectByID(m_AmbientMarkers.front().first)) {
    engine::ObjectManager().DeleteObject(marker);
  }
  // Removes the front entry even if its object is already gone, so each call shortens the list by
  // one and a lost marker cannot block the rest.
  m_AmbientMarkers.erase(m_AmbientMarkers.begin());
}

void Nature::DescribeAmbientSounds(std::string& out) const {
  const AmbientSoundsSystem* system = GetAmbientSoundsSystem();
  out += system ? " ambient=on loops=[" : " ambient=off loops=[";
  bool first = true;
  for (const AmbientLoopSlot& slot : m_LoopSlots) {
    if (slot.handle == -1) continue;
    char text[200];
    const std::string set = system ? system->GetLoopSetNow(slot.pattern) : std::string();
    // The buffer bounds each loop's text, so a very long name is cut off, not written past the
    // end. A loop counts as "playing" both while it fades in and once it is steady.
    std::snprintf(text, sizeof text, "%s%s set=%s %s %.2f", first ? "" : " ", slot.name.c_str(),
                  set.empty() ? "none" : set.c_str(), slot.rate < 0.0f ? "fading" : "playing", slot.volume);
    out += text;
    first = false;
  }
  out += "] one-shot=";
  out += m_LastOneShot.empty() ? "none" : m_LastOneShot;
}
