/*
 * Fills a mode's lists of cars, races, realms, regions and suits from logic scripts, then answers
 * lookups and unlock questions over them. ReadScript walks the top-level keywords and ReadKeyword
 * appends a record for those it knows; CreateCarSlots later swaps the scripts' cars for fresh
 * ones, so it belongs after the reading. The shared g_KelvoLogic state holds the current car and
 * race as bare pointers to these records, which is why both CreateCarSlots and OnDestroy adjust it
 * before they delete anything.
 */
#include "race/Progression/KelvoLogic.h"

#include <strings.h>

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/DLCManager.h"
#include "race/Progression/LiveRecords.h"
#include "race/Progression/RaceInfo.h"

CRTTIGameScript<KelvoLogic> KelvoLogic::s_RTTI("KelvoLogic", KelvoLogic::kClassId, &NoRTTIFields,
                                               &GameObject::s_RTTI);

namespace {

bool IsNetworkGame() { return g_pKelvoGame && g_pKelvoGame->IsNetGame(); }

// The list comes back empty, including entries that the engine had already deleted.
template <class T>
void DeleteAll(std::vector<T*>& objects) {
  progression::DeleteLiveRecords(objects);
}

}  // namespace

// Gives null when the class is not registered, there is no game, or the object is not a T. An
// object of the wrong type is deleted at once, since no list would hold it for OnDestroy to find.
template <class T>
T* KelvoLogic::CreateOwned(const char* className) {
  CRTTI* record = FindGameClass(className);
  if (!record || !g_pKelvoGame) return nullptr;
  IGSObject* object = g_pKelvoGame->CreateObject(record, true, nullptr);
  auto* typed = dynamic_cast<T*>(object);
  if (!typed && object && g_pObjectManager) g_pObjectManager->DeleteObject(object);
  return typed;
}

void KelvoLogic::OnCreate() {
  GameObject::OnCreate();
  m_Suits.clear();
  m_AvailableSuits.clear();
}

void KelvoLogic::OnDestroy() {
  KelvoLogicState& state = g_KelvoLogic;
  // The game's pointers must not outlive the objects they name.
  const auto owned = [&](CarInfo* car) {
    return std::find(m_Cars.begin(), m_Cars.end(), car) != m_Cars.end() ||
           std::find(m_ProfileSlots.begin(), m_ProfileSlots.end(), car) != m_ProfileSlots.end();
  };
  // These checks search the lists, so they must run before DeleteAll empties them. A current car
  // or race that belongs to another logic is left alone.
  if (state.currentCar && owned(state.currentCar)) state.currentCar = nullptr;
  if (state.currentRace && std::find(m_Races.begin(), m_Races.end(), state.currentRace) != m_Races.end()) {
    state.currentRace = nullptr;
  }
  DeleteAll(m_ProfileSlots);
  DeleteAll(m_Cars);
  DeleteAll(m_Races);
  DeleteAll(m_Macroregions);
  GameObject::OnDestroy();
}

void KelvoLogic::ReadScript(const char* path) {
  if (!path) return;
  ScriptRef root = LoadScript(path);
  ClearScriptCache();
  // Numbering restarts at 1 with each script, so races from two scripts read into one logic can
  // share a number.
  int raceNumber = 1;
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) ReadKeyword(keyword, raceNumber);
  root.Release();
  // In the editor no default car is picked.
  if (g_pKelvoGame && g_pKelvoGame->IsGameInEditor()) return;
  // Only an unset current car is filled in, so reading a further script does not change an earlier
  // choice.
  if (!g_KelvoLogic.currentCar && !m_Cars.empty()) g_KelvoLogic.currentCar = m_Cars.front();
}

void KelvoLogic::ReadKeyword(ScriptRef keyword, int& raceNumber) {
  if (keyword.IsKeyword("Car")) {
    if (auto* car = CreateOwned<CarInfo>("CarInfo")) {
      car->Read(this, keyword);
      m_Cars.push_back(car);
    }
  } else if (keyword.IsKeyword("Race")) {
    if (auto* race = CreateOwned<RaceInfo>("RaceInfo")) {
      race->Read(this, keyword);
      // Set after Read, so the number stands whatever Read does to the field. A race that could
      // not be created uses up no number.
      race->m_NumberInFile = raceNumber++;
      m_Races.push_back(race);
    }
  } else if (keyword.IsKeyword("Suit")) {
    m_Suits.emplace_back(LogicText(keyword, 0), LogicText(keyword, 1));
  } else if (keyword.IsKeyword("AvailableSuit")) {
    m_AvailableSuits.emplace_back(LogicText(keyword, 0), LogicText(keyword, 1));
  } else if (keyword.IsKeyword("Realm")) {
    RealmInfo realm;
    realm.Read(this, keyword);
    m_Realms.push_back(realm);
  } else if (keyword.IsKeyword("Macroregion")) {
    if (auto* region = CreateOwned<MacroregionInfo>("MacroregionInfo")) {
      region->SetName(LogicText(keyword, 0).c_str());
      region->Read(this, keyword);
      m_Macroregions.push_back(region);
    }
  }
}

void KelvoLogic::CreateCarSlots() {
  // The old pointers are kept aside because the order matters: the new cars must exist before
  // anything is pointed at them, and the old ones may go only once nothing refers to them.
  std::vector<CarInfo*> oldCars = m_Cars;
  m_Cars.clear();
  for (int i = 0; i < kCarSlotCount; ++i) {
    if (auto* car = CreateOwned<CarInfo>("CarInfo")) m_Cars.push_back(car);
  }
  RepointToNewCars(oldCars);
  DeleteAll(oldCars);
}

// The races' AI cars and the current vehicle were taken from the scripts'
// cars, which go now.
void KelvoLogic::RepointToNewCars(const std::vector<CarInfo*>& oldCars) {
  // Maps by position: the old car at index 3 becomes the new car at index 3, while one at index 12
  // becomes null because only ten slots are made. A car that was not in the old list is returned
  // unchanged.
  const auto replacement = [&](CarInfo* car) -> CarInfo* {
    const auto at = std::find(oldCars.begin(), oldCars.end(), car);
    if (at == oldCars.end()) return car;
    const size_t index = static_cast<size_t>(at - oldCars.begin());
    return index < m_Cars.size() ? m_Cars[index] : nullptr;
  };
  for (RaceInfo* race : m_Races) {
    if (!race) continue;
    for (AiCarEntry& entry : race->m_AiCars) entry.car = replacement(entry.car);
    // AI entries left without a car are dropped, so a race may end up with fewer opponents than
    // its script listed.
    std::erase_if(race->m_AiCars, [](const AiCarEntry& entry) { return entry.car == nullptr; });
  }
  // A reference to the shared pointer, so the assignment below changes the game's current car
  // itself, possibly to null.
  CarInfo*& current = g_KelvoLogic.currentCar;
  if (current) current = replacement(current);
}

RaceInfo* KelvoLogic::GetRace(int index) const {
  return index >= 0 && index < GetRaceCount() ? m_Races[static_cast<size_t>(index)] : nullptr;
}

// The result is the m_DLCMask of the first race that matches both name and track number, or -1
// when none does.
int KelvoLogic::FindRaceContentIndex(const char* trackName, int variant) const {
  if (!trackName) return -1;
  for (const RaceInfo* race : m_Races) {
    if (race && race->m_TrackNum == variant && strcasecmp(race->GetName(), trackName) == 0) return race->m_DLCMask;
  }
  return -1;
}

CarInfo* KelvoLogic::GetCar(int index, int classFilter) const {
  if (index < 0) return nullptr;
  if (classFilter < 0 || classFilter == 1) {
    return index < GetCarCount() ? m_Cars[static_cast<size_t>(index)] : nullptr;
  }
  for (CarInfo* car : m_Cars) {
    // The index counts down only on cars of the wanted class, because the tests before it cut the
    // expression short. With classes 2, 1, 2, filter 2 and index 1, the first car lowers the index
    // to 0, the second is passed over and the third is returned.
    if (car && car->m_VehicleClass == classFilter && index-- == 0) return car;
  }
  return nullptr;
}

const RealmInfo* KelvoLogic::FindRealm(const std::string& name) const {
  for (const RealmInfo& realm : m_Realms) {
    if (realm.name == name) return &realm;
  }
  return nullptr;
}

bool KelvoLogic::IsBoostFeatUnlocked(int feat) const {
  // Asked before the range check, so in a network game even a number outside the list counts as
  // unlocked.
  if (IsNetworkGame()) return true;
  return feat >= 0 && feat < kBoostFeatCount && m_BoostFeatFlags[static_cast<size_t>(feat)] != 0;
}

bool KelvoLogic::IsSpecialRaceUnlocked(int specialRace, const RaceInfo* race) const {
  if (IsNetworkGame()) return true;
  if (specialRace < 0 || specialRace >= kSpecialRaceCount) return false;
  if (race) {
    // The tournament manager may not offer this interface; the cast then gives null and the stored
    // flag alone decides. A listed race can open a special race whose flag is 0, but being
    // unlisted does not close one whose flag is set.
    const auto* listed = dynamic_cast<const IKelvoSpecialRaces*>(KelvoGame::GetTournamentManager());
    if (listed && listed->IsListedRace(specialRace, race)) return true;
  }
  return m_SpecialRaceFlags[static_cast<size_t>(specialRace)] != 0;
}

bool KelvoLogic::IsSkillUnlocked(int skill) const { return IsSpecialRaceUnlocked(skill, g_KelvoLogic.currentRace); }

bool KelvoLogic::IsMutatorUnlocked(const std::string& name) const {
  return std::find(m_UnlockedMutators.begin(), m_UnlockedMutators.end(), name) != m_UnlockedMutators.end();
}

// A repeated mode is ignored, so the list keeps the order of first unlocking, which
// GetAvailableGameModes passes on.
void KelvoLogic::AddUnlockedGameMode(int mode) {
  if (std::find(m_UnlockedGameModes.begin(), m_UnlockedGameModes.end(), mode) == m_UnlockedGameModes.end()) {
    m_UnlockedGameModes.push_back(mode);
  }
}

void KelvoLogic::AddUnlockedMutator(const std::string& name) {
  if (!IsMutatorUnlocked(name)) m_UnlockedMutators.push_back(name);
}

std::vector<int> KelvoLogic::GetAvailableGameModes() const {
  std::vector<int> modes;
  for (const int32_t mode : m_UnlockedGameModes) {
    // The range is tested before the content mask is asked for. Modes that fail stay in the
    // unlocked list and can show up in a later call, once content provides them.
    if (mode >= 0 && mode < kGameModeCount && DLCManager::GetGameModeMask(mode) != 0) modes.push_back(mode);
  }
  return modes;
}

bool KelvoLogic::IsTutorialRace(const RaceInfo* race) const { return race && race->m_Tutorial != 0; }

bool KelvoLogic::IsTournamentStart(const RaceInfo* race) const { return race && race->m_FromEvent != 0; }

// Without a current car the answer is false.
bool KelvoLogic::IsPlayerDriverKind1() const {
  const CarInfo* car = g_KelvoLogic.currentCar;
  return car && car->m_Setup.IsBuggy();
}
