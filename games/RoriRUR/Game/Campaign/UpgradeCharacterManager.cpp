/*
 * Keeps the upgrade records of the classes the player may use and answers whether an upgrade is
 * affordable, pending or bought. Creation fills the records; the queries then find one by class
 * and judge it against the cash set from outside and the level in the record. A request leaves its
 * time in the record, which the pending query reads later. The manager itself is found in the
 * network level, or added to it.
 */
#include "games/RoriRUR/Game/Campaign/UpgradeCharacterManager.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"

CRTTIGameScript<UpgradeCharacterManager> UpgradeCharacterManager::s_RTTI("UpgradeCharacterManager",
                                                                         UpgradeCharacterManager::kClassId,
                                                                         &NoRTTIFields, &GameObject::s_RTTI);

namespace {
// Bits 0 to 3 of an id name the class; beyond the table it counts as class 0.
int ClassOfId(int classId) {
  // Upgrade ids and plain class numbers share these bits: 67 (64 + 3), 131 (128 + 3) and 3 all
  // mask to 3.
  const int index = classId & 15;
  return index < character_classes::kClassCount ? index : 0;
}

// The id of a class's upgrade level: 64 + class for 1, 128 + class for 2.
int UpgradeIdOf(int classIndex, int level) { return level << 6 | classIndex; }

float PriceOf(const UpgradeCharacterInfo& record, int level) {
  // Level 1 reads entry 0 and level 2 entry 1; a level outside the list falls back to the first
  // price, and an empty list gives 0.
  const size_t at = level >= 1 && static_cast<size_t>(level - 1) < record.m_Costs.size() ? level - 1 : 0;
  return record.m_Costs.empty() ? 0.0f : static_cast<float>(record.m_Costs[at].GetSecond());
}
}  // namespace

void UpgradeCharacterManager::OnCreate() {
  GameObject::OnCreate();
  FillUpgradeInfos();
}

void UpgradeCharacterManager::FillUpgradeInfos() {
  // A refill drops the old records with their levels and request times, so pointers from
  // FindUpgradeInfo must not be kept across it.
  m_Infos.clear();
  for (int c = 0; c < character_classes::kClassCount; ++c) {
    const auto id = static_cast<CharacterClassId>(c);
    if (!IsCharacterClassFree(id) && !IsCharacterClassOwned(id)) continue;
    const auto price = [&](int level) { return static_cast<int32_t>(GetUpgradePrice(id, level)); };
    m_Infos.emplace_back(c, UpgradeCharacterCashInfo(UpgradeIdOf(c, 1), price(1)),
                         UpgradeCharacterCashInfo(UpgradeIdOf(c, 2), price(2)));
  }
}

UpgradeCharacterInfo* UpgradeCharacterManager::FindUpgradeInfo(int classId) {
  const int index = ClassOfId(classId);
  for (UpgradeCharacterInfo& record : m_Infos) {
    if (record.m_Id == index) return &record;
  }
  return nullptr;
}

const UpgradeCharacterInfo* UpgradeCharacterManager::FindUpgradeInfo(int classId) const {
  return const_cast<UpgradeCharacterManager*>(this)->FindUpgradeInfo(classId);
}

bool UpgradeCharacterManager::IsUpgradeInfoUsable(const UpgradeCharacterInfo* record) {
  if (!record) return false;
  const auto id = static_cast<CharacterClassId>(record->m_Id);
  return IsCharacterClassFree(id) || IsCharacterClassOwned(id);
}

// Skipped levels count towards the price: going from level 0 to 2 at prices 100 and 250 puts 100
// into between, so the cash must reach 350.
bool UpgradeCharacterManager::CanAffordUpgrade(const UpgradeCharacterInfo* record, int targetLevel) const {
  if (!record || !IsUpgradeInfoUsable(record) || record->m_Count >= targetLevel) return false;
  float between = 0.0f;
  for (int level = record->m_Count + 1; level < targetLevel; ++level) between += PriceOf(*record, level);
  return PriceOf(*record, targetLevel) <= m_Cash - between;
}

bool UpgradeCharacterManager::IsUpgradePending(int targetLevel, const UpgradeCharacterInfo* record, float now) {
  return record && record->m_Count == targetLevel - 1 && now > -1.0f && record->m_Value >= 0.0f &&
         now - record->m_Value < kPendingWindow;
}

bool UpgradeCharacterManager::RequestUpgrade(int classId, int targetLevel, float now) {
  UpgradeCharacterInfo* record = FindUpgradeInfo(classId);
  if (!record || !IsUpgradeInfoUsable(record) || record->m_Count >= targetLevel) return false;
  if (!CanAffordUpgrade(record, targetLevel) || !session::GetLocalPlayer()) return false;
  // Just the time is stored; cash and m_Count stay as they are, and a repeated request restarts
  // the window.
  record->m_Value = now;
  return true;
}

int UpgradeCharacterManager::GetBoughtLevel(int classIndex) const {
  const UpgradeCharacterInfo* record = FindUpgradeInfo(classIndex);
  return record ? record->m_Count : 0;
}

// The level is searched on each call, so no pointer is kept that could outlive it.
UpgradeCharacterManager* GetUpgradeCharacterManager() {
  if (!engine::Network().IsNetGame()) return nullptr;
  GameMode* mode = CurrentGameMode();
  auto* level = mode ? dynamic_cast<ILevel*>(mode->GetLevel()) : nullptr;
  if (!level) return nullptr;
  for (IGSObject* object : level->GetObjectsOfClass(&UpgradeCharacterManager::s_RTTI)) {
    if (auto* live = dynamic_cast<UpgradeCharacterManager*>(object)) return live;
  }
  // It goes with the network level that made it.
  return dynamic_cast<UpgradeCharacterManager*>(
      level->CreateObject(&UpgradeCharacterManager::s_RTTI, true, "UpgradeCharacterManager"));
}
