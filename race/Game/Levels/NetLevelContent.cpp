/*
 * Builds one catalogue entry from a map path, a game mode and a race script, and gives out its
 * titles. The constructor resets the fields, stores its arguments and then reads the mode's track
 * group. ReadModeKey and ReadArtworkItem take the multiplayer keywords and share the others with
 * LevelContent. The title getters work on what was read and fall back to plainer names where a
 * text is empty.
 */
#include "race/Game/Levels/NetLevelContent.h"

#include "foundation/ScriptCache.h"
#include "race/Game/NetGameModeNames.h"

NetLevelContent::NetLevelContent(const std::string& mapPath, int32_t netGameMode, int32_t raceNumber,
                                 const std::string& raceScriptPath) {
  // Has to come first: it puts the game mode back to 8 and would wipe the values stored below.
  SetNetDefaults();
  m_MapPath = mapPath;
  m_RaceNumber = raceNumber;
  m_RaceScriptPath = raceScriptPath;
  m_NetGameMode = netGameMode;
  m_NetMapNumber = raceNumber;
  // With no ".exp" in the path, find gives npos and substr keeps the whole path.
  // "data/maps/Quarry.exp" gives "data/maps/Quarry" plus the language suffix.
  const size_t exp = mapPath.find(".exp");
  level_files::AddTextsFileIfPresent(mapPath.substr(0, exp) + level_files::LanguageTextsSuffix());
  ReadTrackGroup(GetNetGameModeName(netGameMode));
}

// The base is default-constructed, so nothing of LevelContent is copied by itself. A new field
// must be added here or in CopyNetFields, or copies lose it.
NetLevelContent::NetLevelContent(const NetLevelContent& source) : LevelContent() {
  SetNetDefaults();
  m_MapPath = source.m_MapPath;
  m_RaceScriptPath = source.m_RaceScriptPath;
  m_RaceNumber = source.m_RaceNumber;
  m_NetMapNumber = source.m_NetMapNumber;
  m_NetGameMode = source.m_NetGameMode;
  m_ContentKind = source.m_ContentKind;
  CopyNetFields(source);
  m_ResourceObjects = source.m_ResourceObjects;
  m_ObjectiveDescs = source.m_ObjectiveDescs;
  CopyDescriptionFields(source);
}

void NetLevelContent::SetNetDefaults() {
  m_MapId = -1;
  m_SubmapId = -1;
  // 8 lies outside the 0 to 6 that GetNetModeIndex accepts, so an entry without a mode reports -1
  // there.
  m_NetGameMode = 8;
  m_NetBackgroundPicture.clear();
  m_InGameMapTexture.clear();
  m_InGameMapExtents = {10000.0f, 10000.0f};
  m_InGameMapNumbers = {2048, 2048, 2048, 2048};
}

void NetLevelContent::CopyNetFields(const NetLevelContent& other) {
  CopyModeFields(other);
  m_ModeMapTitle = other.m_ModeMapTitle;
  m_ShortMapTitle = other.m_ShortMapTitle;
  m_ModeName = other.m_ModeName;
  m_ModeInfo = other.m_ModeInfo;
  m_ShortModeInfo = other.m_ShortModeInfo;
  m_NetBackgroundPicture = other.m_NetBackgroundPicture;
  m_CompassRadius = other.m_CompassRadius;
  m_MapFlavour = other.m_MapFlavour;
  m_InGameMapTexture = other.m_InGameMapTexture;
  m_InGameMapNumbers = other.m_InGameMapNumbers;
  m_InGameMapExtents = other.m_InGameMapExtents;
}

bool NetLevelContent::ReadModeKey(const ScriptRef& keyword) {
  // The base class has first claim on a keyword; the names below are tried only when it declines.
  if (LevelContent::ReadModeKey(keyword)) return true;
  const auto text = [&keyword](int n) { return std::string(keyword.GetString(n).c_str()); };
  if (keyword.IsKeyword("MapTitle")) {
    m_ModeMapTitle = text(0);
  } else if (keyword.IsKeyword("ShortMapTitle")) {
    m_ShortMapTitle = text(0);
  } else if (keyword.IsKeyword("ModeName")) {
    m_ModeName = text(0);
  } else if (keyword.IsKeyword("ModeInfo")) {
    m_ModeInfo = text(0);
  } else if (keyword.IsKeyword("ShortModeInfo")) {
    m_ShortModeInfo = text(0);
  } else if (keyword.IsKeyword("BackgroundPicture")) {
    m_NetBackgroundPicture = text(0);
  } else if (keyword.IsKeyword("CompassRadius")) {
    m_CompassRadius = keyword.GetFloat(0);
  } else if (keyword.IsKeyword("MapFlavour")) {
    m_MapFlavour = text(0);
  } else if (keyword.IsKeyword("InGameMap")) {
    m_InGameMapTexture = text(0);
    // Argument 0 is the texture, 1 to 4 are the whole numbers, and 5 and 6 the extents.
    for (int i = 0; i < 4; ++i) m_InGameMapNumbers[static_cast<size_t>(i)] = keyword.GetInt(1 + i);
    m_InGameMapExtents = {keyword.GetFloat(5), keyword.GetFloat(6)};
  } else {
    return false;
  }
  return true;
}

bool NetLevelContent::ReadArtworkItem(const ScriptRef& keyword, std::vector<LevelArtworkImage>& images,
                                      std::vector<LevelArtworkText>& texts, float& fadeIn, float& fadeOut) {
  // MPObjectiveDesc is kept on the entry itself, leaving the images, texts and fades of the caller
  // untouched. Its arguments run first, second, four texts (2 to 5), third, fourth, flag. Repeated
  // keywords add records in reading order.
  if (!keyword.IsKeyword("MPObjectiveDesc")) return LevelContent::ReadArtworkItem(keyword, images, texts, fadeIn, fadeOut);
  MPObjectiveDescRecord record;
  for (int i = 0; i < 4; ++i) record.texts[static_cast<size_t>(i)] = keyword.GetString(2 + i).c_str();
  record.third = keyword.GetFloat(6);
  record.fourth = keyword.GetFloat(7);
  record.flag = keyword.GetInt(8) != 0 ? 1 : 0;
  record.first = keyword.GetFloat(0);
  record.second = keyword.GetFloat(1);
  m_ObjectiveDescs.push_back(std::move(record));
  return true;
}

// Race number and script are not compared, so two races of one map in one mode count as the same
// entry. An entry with an empty path equals nothing, not even itself.
bool NetLevelContent::IsSameEntry(const NetLevelContent* other) const {
  return other && !m_MapPath.empty() && m_MapPath == other->m_MapPath && m_NetGameMode == other->m_NetGameMode;
}

// Tries the short title if asked, then the full title, then the map's base name, stopping at the
// first that is not empty.
void NetLevelContent::GetMapTitleText(std::string& out, bool shortForm) const {
  out.clear();
  if (shortForm) out = GetShortMapTitle();
  if (out.empty()) out = m_ModeMapTitle;
  if (out.empty()) out = GetMapBaseName();
}

void NetLevelContent::GetModeTitleText(std::string& out, bool shortForm) const {
  out.clear();
  if (shortForm) out = GetShortModeName();
  if (out.empty()) out = m_ModeName;
  if (out.empty()) out = GetNetGameModeName(m_NetGameMode);
}

std::string NetLevelContent::GetDisplayName() const {
  std::string map;
  std::string mode;
  GetMapTitleText(map, false);
  GetModeTitleText(mode, false);
  return map + " [" + mode + "]";
}

std::string NetLevelContent::GetShortDisplayName() const {
  std::string map;
  std::string mode;
  GetMapTitleText(map, true);
  GetModeTitleText(mode, true);
  return map + " [" + mode + "]";
}
