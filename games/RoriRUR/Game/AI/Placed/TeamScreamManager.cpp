/*
 * Keeps the time of the last scream per clock and allows a type again once its interval has passed
 * since then. CanScream only asks; a clock moves when SetScreamTime is called. Grouped types go
 * through ClockOf to one shared entry of m_Times, while each type keeps its own interval.
 */
#include "games/RoriRUR/Game/AI/Placed/TeamScreamManager.h"

#include <cstdio>

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTIGameScript<TeamScreamManager> TeamScreamManager::s_RTTI("TeamScreamManager", TeamScreamManager::kClassId,
                                                             &NoRTTIFields, &GameObject::s_RTTI);

TeamScreamManager* g_pTeamScreamManager = nullptr;

namespace {

// Types that share one clock: the first of each pair owns it. A type takes
// the first group that lists it.
constexpr int kGroups[3][2] = {{8, 9}, {11, 0}, {12, 0}};

constexpr float kIntervals[TeamScreamManager::kTypeCount] = {0, 0, 0, 3, 5, 0, 3, 3, 3, 3, 3, 3, 3,
                                                             3, 0, 0, 3, 0, 0, 5, 4, 1, 5, 30, 4};

bool IsType(int type) { return type >= 0 && type < TeamScreamManager::kTypeCount; }

}  // namespace

TeamScreamManager::TeamScreamManager() {
  // The longest interval is 30, so a clock at -100 has run out by -70 and no type is held back at
  // time 0.
  for (float& time : m_Times) time = kNeverScreamed;
  g_pTeamScreamManager = this;
}

TeamScreamManager::~TeamScreamManager() {
  // A newer manager may have taken the pointer, and then it must stay.
  if (g_pTeamScreamManager == this) g_pTeamScreamManager = nullptr;
}

int TeamScreamManager::GetGroup(int type) const {
  for (int group = 0; group < 3; ++group) {
    if (kGroups[group][0] == type || kGroups[group][1] == type) return group;
  }
  return -1;
}

int TeamScreamManager::ClockOf(int type) {
  // Type 0 is in two groups but stops at the first, so it shares the clock of 11, not that of 12.
  for (const auto& group : kGroups) {
    if (group[0] == type || group[1] == type) return group[0];
  }
  return type;
}

float TeamScreamManager::IntervalOf(int type) { return IsType(type) ? kIntervals[type] : 0.0f; }

void TeamScreamManager::SetScreamTime(int type, float time) {
  if (!IsType(type)) return;
  m_Times[ClockOf(type)] = time;
}

bool TeamScreamManager::CanScream(int type, float now) const {
  if (!IsType(type)) return false;
  // The interval is that of the type asked about. After type 11 screams at time 10, type 11 waits
  // until 13, but type 0, on the same clock with interval 0, is allowed at once.
  return m_Times[ClockOf(type)] + kIntervals[type] <= now;
}

void TeamScreamManager::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteInt(kTypeCount);
  for (float time : m_Times) out->WriteFloat(time);
}

void TeamScreamManager::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  // A count the chunk cannot hold reads as none; a longer list than ours
  // keeps its first times.
  const int count = in->ReadCount(ESGValue::Float);
  // A shorter list leaves the remaining clocks as they were.
  for (int i = 0; i < count; ++i) {
    const float time = in->ReadFloat();
    if (i < kTypeCount) m_Times[i] = time;
  }
}

void TeamScreamManager::DescribeState(std::string& out) {
  const float now = static_cast<float>(GetTime());
  std::string refused;
  char text[48];
  for (int type = 0; type < kTypeCount; ++type) {
    if (CanScream(type, now)) continue;
    // Type 23 with its clock at 100 shows as 23:20.00s at time 110.
    std::snprintf(text, sizeof text, "%s%d:%.2fs", refused.empty() ? "" : " ", type,
                  m_Times[ClockOf(type)] + kIntervals[type] - now);
    refused += text;
  }
  out += refused.empty() ? "refused=none" : "refused=" + refused;
}
