/*
 * Builds race definitions from script keywords and answers the questions other modules ask about
 * them. Read takes the name, passes each child keyword to ReadChild, and then looks up the movie
 * in the selections script. AI cars are drawn from the logic's car list while reading, so the
 * logic must hold its cars by then. The tournament lookups depend on m_FromEvent and m_Event,
 * which the script does not fill. GetRaceMaskBit works the other way round, finding a definition
 * by name in the current logic.
 */
#include "race/Progression/RaceInfo.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "foundation/Random.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Garage/CarInfo.h"

CRTTIGameScript<RaceInfo> RaceInfo::s_RTTI("RaceInfo", RaceInfo::kClassId, &NoRTTIFields, &GameObject::s_RTTI);

namespace {

std::string RaceText(const ScriptRef& keyword, int n) {
  const qrv::string text = keyword.GetString(n);
  return std::string(text.c_str(), text.length());
}

uint8_t RaceFlag(const ScriptRef& keyword) { return keyword.GetInt(0) != 0 ? 1 : 0; }

// The logic's car lookup: with a filter below 0 or of the quad class, any
// car; otherwise the index-th car of that class.
CarInfo* FindLogicCar(const IKelvoLogicRecord& logic, int index, int vehicleClass) {
  const bool anyClass = vehicleClass < 0 || vehicleClass == 1;
  for (int i = 0; i < logic.GetCarCount(); ++i) {
    CarInfo* car = logic.GetCar(i);
    if (!car || (!anyClass && car->m_VehicleClass != vehicleClass)) continue;
    // The index counts down only on cars that pass the filter: with cars of classes 2, 0, 2 and a
    // filter of 2, index 1 gives the third car.
    if (index-- == 0) return car;
  }
  return nullptr;
}

// Counts by asking FindLogicCar for rising indexes until it gives null, so the count follows the
// same filter as the later pick.
int CountLogicCars(const IKelvoLogicRecord& logic, int vehicleClass) {
  int count = 0;
  while (FindLogicCar(logic, count, vehicleClass)) ++count;
  return count;
}

}  // namespace

void RaceInfo::Read(IKelvoLogicRecord* logic, ScriptRef keyword) {
  // Mutator keywords append to this list, so names from an earlier read must go first.
  m_Mutators.clear();
  SetName(RaceText(keyword, 0).c_str());
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) ReadChild(logic, child);
  // Done after the loop because SelectionsScript may stand anywhere among the children.
  m_Movie = GetMovie(m_SelectionsScript);
}

// Keywords that map straight to one field are matched through tables of member pointers, and the
// first match assigns and returns. The chain below them handles keywords that need conversion,
// append to a list or set more than one field. An unknown keyword is ignored, and a field whose
// keyword is missing keeps its value.
void RaceInfo::ReadChild(IKelvoLogicRecord* logic, ScriptRef child) {
  struct TextKey {
    const char* name;
    std::string RaceInfo::*field;
  };
  static constexpr TextKey kTexts[] = {
      {"StartScript", &RaceInfo::m_StartScript},         {"AIPreset", &RaceInfo::m_AIPreset},
      {"MenuTexture", &RaceInfo::m_MenuTexture},         {"Realm", &RaceInfo::m_Realm},
      {"ShowName", &RaceInfo::m_ShowName},               {"AlternativeShowName", &RaceInfo::m_AlternativeShowName},
      {"SelectionsScript", &RaceInfo::m_SelectionsScript}};
  struct IntKey {
    const char* name;
    int32_t RaceInfo::*field;
  };
  static constexpr IntKey kInts[] = {{"AICount", &RaceInfo::m_AICount},
                                     {"ReferenceSCPoints", &RaceInfo::m_ReferenceSCPoints},
                                     {"GameMode", &RaceInfo::m_GameMode},
                                     {"FireGatesCount", &RaceInfo::m_FireGatesCount},
                                     {"MultiplayerIndex", &RaceInfo::m_MultiplayerIndex},
                                     {"DLCMask", &RaceInfo::m_DLCMask},
                                     {"TrackNum", &RaceInfo::m_TrackNum}};
  struct FloatKey {
    const char* name;
    float RaceInfo::*field;
  };
  static constexpr FloatKey kFloats[] = {{"ReferenceTimeEasy", &RaceInfo::m_ReferenceTimeEasy},
                                         {"ReferenceTimeMedium", &RaceInfo::m_ReferenceTimeMedium},
                                         {"ReferenceTimeHard", &RaceInfo::m_ReferenceTimeHard},
                                         {"ReferenceEliminatorDifficulty", &RaceInfo::m_ReferenceEliminatorDifficulty},
                                         {"SC_PointDrain", &RaceInfo::m_SCPointDrain}};
  for (const TextKey& key : kTexts) {
    if (child.IsKeyword(key.name)) return void(this->*key.field = RaceText(child, 0));
  }
  for (const IntKey& key : kInts) {
    if (child.IsKeyword(key.name)) return void(this->*key.field = child.GetInt(0));
  }
  for (const FloatKey& key : kFloats) {
    if (child.IsKeyword(key.name)) return void(this->*key.field = child.GetFloat(0));
  }
  if (child.IsKeyword("ReferenceTime")) {
    // Given as minutes and seconds and kept in seconds: 1 and 30 become 90.
    m_ReferenceTime = static_cast<float>(child.GetInt(0) * 60 + child.GetInt(1));
  } else if (child.IsKeyword("Mutator")) {
    m_Mutators.push_back(RaceText(child, 0));
  } else if (child.IsKeyword("Loops") || child.IsKeyword("LoopsMax")) {
    ReadLoops(child, child.IsKeyword("LoopsMax"));
  } else if (child.IsKeyword("ShownInMenu")) {
    m_ShownInMenu = RaceFlag(child);
  } else if (child.IsKeyword("IsUnlocked")) {
    // Both start equal; m_UnlockedAtStart keeps the script's value apart from m_Unlocked.
    m_Unlocked = m_UnlockedAtStart = RaceFlag(child);
  } else if (child.IsKeyword("AiCar")) {
    AddAiCar(logic, RaceText(child, 0));
  }
}

// Whichever of the two comes first, the laps end up the smaller of them.
void RaceInfo::ReadLoops(ScriptRef child, bool isMaximum) {
  const int32_t value = child.GetInt(0);
  if (isMaximum) {
    m_LoopsMax = value;
    // -1 means no maximum. A LoopsMax of 2 without a Loops keyword lowers the default 3 laps to 2.
    if (m_LoopsMax != -1 && m_Loops > m_LoopsMax) m_Loops = m_LoopsMax;
    return;
  }
  m_Loops = m_LoopsMax != -1 && m_LoopsMax < value ? m_LoopsMax : value;
}

// Picks one random car of the named class. Each AiCar keyword draws on its own and adds its own
// entry with count 1, so the same car can appear twice. Without a logic or a matching car nothing
// is added.
void RaceInfo::AddAiCar(IKelvoLogicRecord* logic, const std::string& className) {
  std::string upper = className;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  const int vehicleClass = VehicleClassFromName(upper);
  const int count = logic ? CountLogicCars(*logic, vehicleClass) : 0;
  // The index is a position among the matching cars, not in the logic's whole list, so the lookup
  // below must use the same class.
  const int index = RandomIntInRange(0, count);
  if (CarInfo* car = logic ? FindLogicCar(*logic, index, vehicleClass) : nullptr) m_AiCars.push_back({car, 1});
}

std::string RaceInfo::GetModeScriptPath() const {
  if (m_GameMode != kGameModeGateChallenge && m_GameMode != kGameModeTimeChallenge) return m_SelectionsScript;
  // Everything from the first dot on is replaced: "track.scr" becomes "track_gate.scr" or
  // "track_tc.scr". A path without a dot just gets the ending added.
  std::string path = m_SelectionsScript.substr(0, m_SelectionsScript.find('.'));
  return path + (m_GameMode == kGameModeGateChallenge ? "_gate.scr" : "_tc.scr");
}

// The values repeat the member initialisers in the header, so a changed default has to be changed
// in both places.
void RaceInfo::ResetToTrack(const std::string& track) {
  m_FromEvent = 0;
  m_RestartConfirmation = 0;
  // Cleared together with m_FromEvent, so the event lookups give null after a reset.
  m_Event = nullptr;
  m_Tutorial = 0;
  m_AIDifficulty = 0;
  m_StartScript.clear();
  m_AIPreset.clear();
  m_AiCars.clear();
  m_MenuTexture.clear();
  m_AICount = 9;
  m_ReferenceTime = m_ReferenceTimeEasy = m_ReferenceTimeMedium = m_ReferenceTimeHard = -1.0f;
  m_ReferenceSCPoints = -1;
  m_ReferenceEliminatorDifficulty = 1.0f;
  m_GameMode = 0;
  m_Mutators.clear();
  m_CandidateMutators.clear();
  m_Loops = 3;
  m_LoopsMax = -1;
  m_NumberInFile = 0;
  m_FireGatesCount = 0;
  m_SCPointDrain = 5.0f;
  m_Realm.clear();
  m_ShowName.clear();
  m_AlternativeShowName.clear();
  m_MultiplayerIndex = -1;
  m_DLCMask = 0;
  m_ShownInMenu = 1;
  m_Unlocked = m_UnlockedAtStart = 0;
  m_TrackNum = 0;
  m_Movie.clear();
  m_SelectionsScript.clear();
  m_GhostKind = 2;
  SetName(track.c_str());
}

// Only top-level keywords are searched. The text is copied into a string of its own before the
// root is released, so the result does not depend on the loaded script.
std::string RaceInfo::GetMovie(const std::string& path) {
  if (path.empty() || !fs::exists(path)) return std::string();
  ScriptRef root = LoadScript(path.c_str());
  ClearScriptCache();
  std::string movie;
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Movie")) continue;
    movie = RaceText(keyword, 0);
    break;
  }
  root.Release();
  return movie;
}

// Null when the race is not from an event, and also when the event object does not implement the
// tournament interface.
const IModuleTournamentRace* RaceInfo::GetTournamentRace() const {
  return m_FromEvent ? dynamic_cast<const IModuleTournamentRace*>(m_Event) : nullptr;
}

float RaceInfo::GetFixedReferenceTime(int level) const {
  switch (level) {
    case 0: return m_ReferenceTimeEasy;
    case 1: return m_ReferenceTimeMedium;
    case 2: return m_ReferenceTimeHard;
    // The same -1 an unset medal time holds, so a caller sees an unknown level and a missing time
    // alike.
    default: return -1.0f;
  }
}

// Uses a different interface of the same event object than GetTournamentRace, so one of the two
// can be null while the other is not.
const ITarskAIRaceInfo::Record* RaceInfo::GetAIRecord() const {
  const auto* event = m_FromEvent ? dynamic_cast<const ITarskAIRaceRecord*>(m_Event) : nullptr;
  return event ? &event->GetAIRecord() : nullptr;
}

uint32_t GetRaceMaskBit(const char* raceName) {
  const IKelvoLogicRecord* logic = raceName ? KelvoGame::GetKelvoLogic() : nullptr;
  if (!logic) return 0;
  for (int i = 0; i < logic->GetRaceCount(); ++i) {
    const RaceInfo* race = logic->GetRace(i);
    // The first race with the name decides, even when its mask gives 0.
    if (!race || strcasecmp(race->GetName(), raceName) != 0) continue;
    const int32_t mask = race->m_DLCMask;
    // The field holds a bit number, not a mask: 5 gives 32. The bounds keep the shift within 32
    // bits, and 0 stands for no bit, so bit 0 is not handed out.
    return mask > 0 && mask < 32 ? 1u << mask : 0u;
  }
  return 0;
}
