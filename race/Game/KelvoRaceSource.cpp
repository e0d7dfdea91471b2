/*
 * Answers the level module's questions about which race to run, from three places: the shared
 * logic state, the tournament manager and the init info of the current level. The selected race
 * lives in g_KelvoLogic.currentRace, which GetCurrentRaceInfo and SelectStartupArenaRace also
 * write, so their choice is seen by whoever reads that state afterwards. Two further methods add
 * the resources a level needs to the caller's list.
 */
#include "race/Game/KelvoRaceSource.h"

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/LevelContentInfo.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/NetGameModeNames.h"
#include "race/Game/Levels/NetLevelContent.h"
#include "race/Menus/Results/MenuInGameAcomplishments.h"
#include "race/Progression/RaceInfo.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "platform/engine/level/level.h"
#include "race/RaceCar/ResourceUser.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

namespace {
constexpr int kStartupArenaGameMode = 8;
}  // namespace

KelvoRaceSource& KelvoRaceSource::Instance() {
  // Built on the first call and shared by all later ones.
  static KelvoRaceSource source;
  return source;
}

RaceInfo* KelvoRaceSource::GetGameRace() {
  return g_pKelvoGame ? dynamic_cast<RaceInfo*>(g_pKelvoGame->GetCurrentRaceInfo()) : nullptr;
}

IModuleRaceInfo* KelvoRaceSource::GetRaceInfo() { return g_KelvoLogic.currentRace; }

IModuleRaceInfo* KelvoRaceSource::GetCurrentRaceInfo() {
  // Once filled in, the selection stays, and GetRaceInfo returns it too; without a game it remains
  // null and is tried again on the next call.
  if (!g_KelvoLogic.currentRace) g_KelvoLogic.currentRace = GetGameRace();
  return g_KelvoLogic.currentRace;
}

const IModuleTournamentRace* KelvoRaceSource::FindTournamentRace(const std::string& name) {
  auto* races = dynamic_cast<IKelvoTournamentRaces*>(KelvoGame::GetTournamentManager());
  return races ? races->FindRaceByName(name, -1) : nullptr;
}

void KelvoRaceSource::SelectStartupArenaRace() {
  IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic();
  // The startup arena is the first race of the current logic record; with no record or no races
  // the selection is left unchanged.
  RaceInfo* race = logic && logic->GetRaceCount() > 0 ? logic->GetRace(0) : nullptr;
  if (!race) return;
  race->SetGameMode(kStartupArenaGameMode);
  CarInfo* firstCar = logic->GetCarCount() > 0 ? logic->GetCar(0) : nullptr;
  // Every AI entry drives the record's first car, or gets null when the record lists none.
  for (AiCarEntry& entry : race->m_AiCars) entry.car = firstCar;
  g_KelvoLogic.currentRace = race;
}

int KelvoRaceSource::GetNetGameModeNumber() {
  const INetServerRunningInfo* info = GetRunningServerInfo();
  const int mode = info ? info->GetNetGameMode() : -1;
  // A mode outside 0 to kNetGameModeCount - 1 is reported as -1, so callers may index by any other
  // answer.
  return mode >= 0 && mode < kNetGameModeCount ? mode : -1;
}

bool KelvoRaceSource::GetNetLevelRace(std::string& scriptPath, int& raceNumber) {
  IGSObject* info = g_BrimelGameState.currentInitInfo;
  const auto* kind = dynamic_cast<const IGameInitInfo*>(info);
  const auto* levels = dynamic_cast<const IInitInfoLevelContent*>(info);
  // On every false return scriptPath and raceNumber keep the caller's values.
  if (!kind || !kind->IsNetGameInitInfo() || !levels) return false;
  const auto* content = dynamic_cast<const NetLevelContent*>(levels->GetLevelContent());
  if (!content) return false;
  scriptPath = content->m_RaceScriptPath;
  raceNumber = content->m_RaceNumber;
  return true;
}

void KelvoRaceSource::AddLevelResources(std::vector<std::string>& list) {
  sensor_ArenaGate::GetResourcesUsed(list);
  MenuInGameAcomplishments::AddUsedResources(list);
}

void KelvoRaceSource::AddLevelObjectResources(const ILevel& level, std::vector<std::string>& list) {
  qrv::vector<qrv::string> resources;
  for (IGSObject* object : level.GetObjects()) {
    if (const auto* user = dynamic_cast<const IResourceUser*>(object)) user->GetResourcesUsed(resources);
  }
  // The objects fill an engine string list, so the names are converted before they join the
  // caller's entries.
  for (const qrv::string& resource : resources) list.emplace_back(resource.c_str());
}
