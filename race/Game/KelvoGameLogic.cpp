// The game-logic records read from "Data/Logic", the accessors every race
// subsystem uses to reach the current one, and what the installed content
// packs make playable.

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/filesystem/fs.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/LiveRecords.h"
#include "race/Progression/RaceInfo.h"

KelvoLogicState g_KelvoLogic;

namespace {

constexpr int kContentPackRaceFiles = 7;
constexpr int kModeFeatureCount = 13;
constexpr int kFirstModeFeature = 4;
constexpr const char* kLogicFolder = "Data\\Logic\\";

IKelvoLogicRecord* CreateLogicRecord(const char* name) {
  CRTTI* record = g_pClassLookup ? g_pClassLookup->FindClass(KelvoGame::kLogicRecordClassName)
                                 : engine::rtti::FindClassByName(KelvoGame::kLogicRecordClassName);
  if (!record || !g_pKelvoGame) return nullptr;
  IGSObject* object = g_pKelvoGame->CreateObject(record, true, nullptr);
  auto* logic = dynamic_cast<IKelvoLogicRecord*>(object);
  if (!logic) {
    // Not a logic record after all: it must not linger unowned.
    if (object && g_pObjectManager) g_pObjectManager->DeleteObject(object);
    return nullptr;
  }
  object->SetName(name);
  return logic;
}

// "<prefix>0", "<prefix>1", ... for as long as "<folder><prefix>i.scr" exists;
// a gap ends the run.
void AddNumberedEntries(std::vector<std::string>& entries, const std::string& folder, const char* prefix) {
  for (int i = 0;; ++i) {
    const std::string entry = prefix + std::to_string(i);
    if (!fs::exists(folder + entry + ".scr")) return;
    entries.push_back(entry);
  }
}

void ReadModeScripts(IKelvoLogicRecord& record, const std::string& folder) {
  std::vector<std::string> entries = {"cars"};
  AddNumberedEntries(entries, folder, "races_");
  for (const char* entry : {"races", "drivers", "realms", "Data/Logic/Garage/suits", "Data/Logic/Garage/parts",
                            "Data/Logic/Garage/paintjobs"}) {
    entries.emplace_back(entry);
  }
  for (const std::string& entry : entries) {
    const std::string path = (entry.find('/') != std::string::npos ? entry : folder + entry) + ".scr";
    if (fs::exists(path)) record.ReadScript(path.c_str());
  }
  // The content packs' races are always handed over; a missing pack reads as
  // an empty script.
  for (int pack = 1; pack <= kContentPackRaceFiles; ++pack) {
    record.ReadScript(("races_DLC_" + std::to_string(pack) + ".scr").c_str());
  }
  record.ReadScript("Data/Logic/Regions_Kelvo.scr");
}

void DeleteRecords(std::vector<IKelvoLogicRecord*>& records);

void ReadMultiplayerLogic() {
  // Without modes every accessor reads the logic again; the one multiplayer
  // record is then replaced, not piled up.
  DeleteRecords(g_KelvoLogic.multiplayerLogic);
  IKelvoLogicRecord* record = CreateLogicRecord("Multiplayer");
  if (!record) return;
  std::vector<std::string> entries;
  AddNumberedEntries(entries, kLogicFolder, "MultiplayerRaces_");
  entries.emplace_back("MultiplayerRaces");
  for (const std::string& entry : entries) {
    const std::string path = kLogicFolder + entry + ".scr";
    if (fs::exists(path)) record->ReadScript(path.c_str());
  }
  g_KelvoLogic.multiplayerLogic.push_back(record);
}

// At shutdown the engine may have deleted the records before the game goes.
void DeleteRecords(std::vector<IKelvoLogicRecord*>& records) {
  for (IKelvoLogicRecord* record : records) {
    if (!progression::IsLiveRecord(record)) continue;
    if (auto* object = dynamic_cast<IGSObject*>(record); object && g_pObjectManager) {
      g_pObjectManager->DeleteObject(object);
    }
  }
  records.clear();
}

bool IsModeFeatureIndex(int index) { return index >= 0 && index < kModeFeatureCount; }

uint32_t ModeFeature(int index) {
  return IsModeFeatureIndex(index) ? g_KelvoLogic.contentFeatures[kFirstModeFeature + index] : 0;
}

}  // namespace

void KelvoGame::ReadLogic() {
  ScriptRef modes = LoadScript(kGameModesPath);
  // Trees nobody holds any more go now; the modes file stays while read.
  ClearScriptCache();
  for (ScriptRef keyword = modes; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("AddMode")) continue;
    const qrv::string nameText = keyword.GetString(0);
    const qrv::string folderText = keyword.GetString(1);
    const std::string name(nameText.c_str(), nameText.length());
    IKelvoLogicRecord* record = CreateLogicRecord(name.c_str());
    if (!record) continue;
    record->SetGameModeType(GameModeFromName(name));
    ReadModeScripts(*record, std::string(folderText.c_str(), folderText.length()));
    record->CreateCarSlots();
    g_KelvoLogic.logic.push_back(record);
  }
  modes.Release();
  if (!g_KelvoLogic.logic.empty()) g_KelvoLogic.currentLogicIndex = 0;
  ReadMultiplayerLogic();
}

void KelvoGame::DeleteLogic() {
  DeleteRecords(g_KelvoLogic.logic);
  DeleteRecords(g_KelvoLogic.multiplayerLogic);
}

namespace {

IKelvoLogicRecord* LogicRecordAt(int index) {
  const auto& logic = g_KelvoLogic.logic;
  return index >= 0 && static_cast<size_t>(index) < logic.size() ? logic[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

IKelvoLogicRecord* KelvoGame::GetKelvoLogic() {
  if (g_KelvoLogic.logic.empty()) ReadLogic();
  return LogicRecordAt(g_KelvoLogic.currentLogicIndex);
}

IKelvoLogicRecord* KelvoGame::GetKelvoLogicAt(int index) {
  if (g_KelvoLogic.logic.empty()) {
    ReadLogic();
    index = g_KelvoLogic.currentLogicIndex;
  }
  return LogicRecordAt(index);
}

CarInfo* KelvoGame::GetCurrentCarInfo() {
  KelvoLogicState& state = g_KelvoLogic;
  if (state.currentCar || !g_pKelvoGame || !g_pKelvoGame->IsGameInEditor()) return state.currentCar;
  // The editor has no menu to pick a vehicle: the mode's first one stands in.
  IKelvoLogicRecord* record = GetKelvoLogicAt(state.currentLogicIndex);
  state.currentCar = record && record->GetCarCount() > 0 ? record->GetCar(0) : nullptr;
  return state.currentCar;
}

bool KelvoGame::IsContentInstalled(int pack) {
  const uint32_t mask = g_KelvoLogic.installedContentMask;
  if (pack < 0) return mask != 0;
  if (pack == 0) return true;
  return pack < 32 && (mask & (1u << pack)) != 0;
}

uint32_t KelvoGame::GetRaceMaskBit(const char* trackName, int variant) {
  if (!trackName) return 0;
  for (const auto* list : {&g_KelvoLogic.logic, &g_KelvoLogic.multiplayerLogic}) {
    for (const IKelvoLogicRecord* record : *list) {
      const int content = record->FindRaceContentIndex(trackName, variant);
      if (content < 0) continue;
      return content > 0 && content < 32 ? 1u << content : 0u;
    }
  }
  return 0;
}

bool KelvoGame::IsTrackAvailable(const char* trackName, int variant, int modeIndex) const {
  const uint32_t needed = GetRaceMaskBit(trackName, variant);
  return (needed & g_KelvoLogic.installedContentMask) == needed && ModeFeature(modeIndex) != 0;
}

bool KelvoGame::IsTrackAvailableForMode(const char* trackName, int variant, int gameModeType) const {
  // Game-mode types 0..6 in the order of the feature entries.
  static constexpr int kFeatureOfType[] = {0, 2, 1, 4, 8, 6, 9};
  if (gameModeType < 0 || gameModeType >= static_cast<int>(std::size(kFeatureOfType))) return false;
  return IsTrackAvailable(trackName, variant, kFeatureOfType[gameModeType]);
}

bool KelvoGame::IsContentFeatureAvailable(int group, int kind) const {
  switch (group) {
    case 0:
      return ModeFeature(kind) != 0;
    case 1:
      return kind >= 0 && kind < kFirstModeFeature && g_KelvoLogic.contentFeatures[kind] != 0;
    case 2: {
      // Kinds 5 and 6 each stand for a pair of modes: either one will do.
      static constexpr int kFirstMode[] = {0, 2, 1, 4, 8, 6, 9};
      static constexpr int kSecondMode[] = {0, 2, 1, 4, 8, 7, 10};
      if (kind < 0 || kind >= static_cast<int>(std::size(kFirstMode))) return false;
      return ModeFeature(kFirstMode[kind]) != 0 || ModeFeature(kSecondMode[kind]) != 0;
    }
    default:
      return false;
  }
}

namespace {

std::string LowerLogicText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A level is named by its folder, its map ("Oval.exp") and its start file
// ("Oval_StartProp.scr") alike: the name both share is the level's.
std::string LevelNameOfFile(std::string file) {
  file = LowerLogicText(file);
  if (const size_t slash = file.find_last_of("/\\"); slash != std::string::npos) file.erase(0, slash + 1);
  if (const size_t dot = file.rfind('.'); dot != std::string::npos) file.erase(dot);
  constexpr const char* kStartSuffix = "_startprop";
  const size_t suffix = file.size() >= 10 ? file.size() - 10 : std::string::npos;
  if (suffix != std::string::npos && file.compare(suffix, 10, kStartSuffix) == 0) file.erase(suffix);
  return file;
}

}  // namespace

// The random skins are keyed by the race's own name, not by the map file.
std::string KelvoGame::FindLogicLevelName(const std::string& mapFile) {
  const IKelvoLogicRecord* logic = GetKelvoLogic();
  const std::string wanted = LevelNameOfFile(mapFile);
  if (!logic || wanted.empty()) return {};
  for (int i = 0; i < logic->GetRaceCount(); ++i) {
    const RaceInfo* race = logic->GetRace(i);
    if (race && LevelNameOfFile(race->m_StartScript) == wanted) return race->GetRaceName();
  }
  return {};
}
