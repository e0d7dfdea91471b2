/*
 * Holds the description of one level: it is filled with defaults, then from a description script,
 * and can take over groups of fields from another level's description. Getters fall back to
 * related values where a field is empty, mostly to names derived from the map path. The
 * level_files helpers build the names of files that belong to a map. A network container can be
 * attached to the object, which deletes it on replacement and in the destructor. LevelContentLess
 * gives the order in which levels are sorted.
 */
#include "games/RoriRUR/Game/Levels/LevelContent.h"

#include <algorithm>
#include <cctype>
#include <cwctype>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

// May be null, which ShouldLoadPlayerState takes as no state being held.
ILevelStartMemoryState* g_pLevelStartMemoryState = nullptr;

namespace {

constexpr const char* kLevelNetDataContainerClass = "NetDataContainer";

// Accepts both kinds of slash. The npos checks are needed because npos is the largest size_t, so
// std::max would prefer "not found" over a real position.
size_t LevelLastSeparator(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t backslash = path.rfind('\\');
  if (slash == std::string::npos) return backslash;
  if (backslash == std::string::npos) return slash;
  return std::max(slash, backslash);
}

std::string LevelLower(std::string text) {
  // The parameter is an unsigned char because std::tolower is undefined for negative values, which
  // a plain char above 127 can be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Gives the title as the player reads it, in upper case, so that sorting ignores case. Without the
// tools there is no translation and each byte is widened to one character as it is.
std::wstring LevelSortTitle(const LevelContent& level) {
  const std::string title = level.GetTitle();
  std::wstring shown;
  if (g_pTools) {
    const qrv::wstring translated = g_pTools->TranslateText(title.c_str());
    shown = translated.c_str();
  } else {
    shown.assign(title.begin(), title.end());
  }
  std::transform(shown.begin(), shown.end(), shown.begin(), [](wchar_t c) { return std::towupper(c); });
  return shown;
}

}  // namespace

namespace level_files {

// A leading '/' means "in the map's folder": "/town.trk" with "maps/town.map" gives
// "maps/town.trk". Other names come back unchanged. If the map path has no folder, only the slash
// is removed.
std::string FileBesideMap(const std::string& mapPath, const std::string& name) {
  if (name.empty() || name[0] != '/') return name;
  const size_t separator = LevelLastSeparator(mapPath);
  if (separator == std::string::npos) return name.substr(1);
  return mapPath.substr(0, separator) + name;
}

// Keeps the slash in front of the name, so FileBesideMap can resolve the result: "maps/town.map"
// gives "/town.trk", and "town.map" gives "town.trk". A dot before the last slash belongs to a
// folder and is not taken for the extension: "v1.2/town" gives "/town.trk".
std::string TrackGroupName(const std::string& mapPath) {
  const size_t slash = mapPath.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash;
  const size_t dot = mapPath.rfind('.');
  const size_t end = dot == std::string::npos || dot < start ? mapPath.size() : dot;
  return mapPath.substr(start, end - start) + ".trk";
}

// A missing file is passed over silently, so callers can offer names that may not exist.
void AddTextsFileIfPresent(const std::string& path) {
  if (g_pTools && fs::exists(path)) g_pTools->AddTextsFile(path.c_str());
}

std::string LanguageTextsSuffix() {
  const char* language = g_pTools ? g_pTools->GetLanguageCode() : "";
  // A null code has to become an empty string, as adding a null pointer to a std::string is
  // undefined. The code "en" gives "_strings_en.scr", and no code gives "_strings_.scr".
  return std::string("_strings_") + (language ? language : "") + ".scr";
}

}  // namespace level_files

LevelContent::LevelContent() { ResetToDefaults(); }

// Written out by hand, so a new field has to be added to this list as well. One that is left out
// gets its initial value instead of the other's, and ResetToDefaults does not run here to fill it
// in.
LevelContent::LevelContent(const LevelContent& other)
    : ChangeFlag(other),
      IUIData(other),
      NetObjectContainer(),
      ILevelContent(other),
      m_Index(other.m_Index),
      m_DescriptionScriptPath(other.m_DescriptionScriptPath),
      m_MapPath(other.m_MapPath),
      m_RaceScriptPath(other.m_RaceScriptPath),
      m_RaceNumber(other.m_RaceNumber),
      m_Title(other.m_Title),
      m_TitleGiven(other.m_TitleGiven),
      m_SaveName(other.m_SaveName),
      m_Money(other.m_Money),
      m_Characters(other.m_Characters),
      m_RandomWeapons(other.m_RandomWeapons),
      m_ArtworkTexts(other.m_ArtworkTexts),
      m_ArtworkImages(other.m_ArtworkImages),
      m_ArtworkValues(other.m_ArtworkValues),
      m_SpeechDelay(other.m_SpeechDelay),
      m_TextFont(other.m_TextFont),
      m_TextColor(other.m_TextColor),
      m_TextAlign(other.m_TextAlign),
      m_LevelFlags1(other.m_LevelFlags1),
      m_LoadStateFile(other.m_LoadStateFile),
      m_SaveStateFile(other.m_SaveStateFile),
      m_ExtraStrings(other.m_ExtraStrings),
      m_LevelFlags2(other.m_LevelFlags2),
      m_LevelFlags3(other.m_LevelFlags3),
      m_TransportValues(other.m_TransportValues),
      m_TransportIds(other.m_TransportIds),
      m_NamedValues(other.m_NamedValues),
      m_TransportPosition(other.m_TransportPosition),
      m_ExtraInt(other.m_ExtraInt),
      m_CompassRadius(other.m_CompassRadius),
      m_SunAngle(other.m_SunAngle),
      m_EpisodeName(other.m_EpisodeName),
      m_Description(other.m_Description),
      m_Objectives(other.m_Objectives),
      m_Payment(other.m_Payment),
      m_Background(other.m_Background),
      m_Wave(other.m_Wave),
      m_AdditionalWaves(other.m_AdditionalWaves),
      m_DescriptionMusic(other.m_DescriptionMusic),
      m_DescriptionPictures(other.m_DescriptionPictures),
      m_StatisticsMusic(other.m_StatisticsMusic),
      m_PostLevelScreen(other.m_PostLevelScreen),
      m_BothCharacters(other.m_BothCharacters),
      m_SecretsGroup(other.m_SecretsGroup),
      m_StartValue(other.m_StartValue),
      // A copy ships itself: it gets its own container when it is sent.
      m_NetDataFlags(0),
      m_ResourceObjects(other.m_ResourceObjects),
      m_ModeMapTitle(other.m_ModeMapTitle),
      m_ModeName(other.m_ModeName),
      m_ModeInfo(other.m_ModeInfo),
      m_ShortMapTitle(other.m_ShortMapTitle),
      m_ShortModeInfo(other.m_ShortModeInfo),
      m_GroupName(other.m_GroupName),
      m_MapId(other.m_MapId),
      m_SubmapId(other.m_SubmapId),
      m_MapSortId(other.m_MapSortId),
      m_NetMapNumber(other.m_NetMapNumber),
      m_InfoPictures(other.m_InfoPictures),
      m_ContractMinimaps(other.m_ContractMinimaps),
      m_ContractStartPos(other.m_ContractStartPos),
      m_ExtraFloats(other.m_ExtraFloats),
      m_StartDaytime(other.m_StartDaytime),
      m_ExtraWord(other.m_ExtraWord),
      m_PDAMinimapTexture(other.m_PDAMinimapTexture),
      m_StartExpression(other.m_StartExpression),
      m_StartMoney(other.m_StartMoney) {}

LevelContent::~LevelContent() { DestroyNetData(); }

// Sets only the fields whose start value differs from an empty one. On an object already in use it
// is no full reset: title, map path and characters keep what they hold. m_LevelFlags1 is assigned
// whole, which clears the other bits, kLoadPlayerState among them.
void LevelContent::ResetToDefaults() {
  m_Index = 1000;
  m_SaveName = kUnnamedSave;
  m_ArtworkValues = {1.2f, 0.9f, 13.0f};
  m_SpeechDelay = 2000;
  m_TextColor = {1.0f, 1.0f, 1.0f};
  m_TextAlign = 255;
  m_LevelFlags1 = kTextOutline;
  m_TransportValues = {{1, 20.0f}, {2, 20.0f}, {3, 20.0f}};
  m_CompassRadius = -1.0f;
  // -1 marks an id as not given; CopyIds and LevelContentLess test the sort id for it.
  m_MapId = m_SubmapId = m_MapSortId = -1;
  m_NetMapNumber = -1;
  m_ContractMinimaps = {"data\\Maps\\DefatulContractMiniMap.dds", "data\\Maps\\DefatultContractTransportLayer.dds",
                        "data\\Maps\\DefatulContractDataImage.dds"};
  m_ExtraFloats = {-1.0f, -1.0f};
  m_StartDaytime = -1.0f;
  m_PDAMinimapTexture = "data\\Maps\\DefaultPDAMinimap.dds";
}

void LevelContent::InitFromLevelName(const char* path) { ReadDescriptionScript(path); }

// Reads on top of what the object holds, so fields the script does not name keep their values. A
// null or empty path changes nothing, not even the stored script path.
void LevelContent::ReadDescriptionScript(const char* path) {
  if (!path || !*path) return;
  m_DescriptionScriptPath = path;
  ScriptRef script = LoadScript(path);
  // Walks with a copy of the reference, so that script still refers to the first keyword when it
  // is released.
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) ReadTopLevelKeyword(keyword);
  script.Release();
}

// Unknown keywords are skipped, and a repeated one overwrites the earlier value. The map path is
// already set when the children of "LevelMap" are read.
void LevelContent::ReadTopLevelKeyword(const ScriptRef& keyword) {
  if (keyword.IsKeyword("Title")) {
    m_Title = keyword.GetString(0).c_str();
    m_TitleGiven = 1;
  } else if (keyword.IsKeyword("Index")) {
    m_Index = keyword.GetInt(0);
  } else if (keyword.IsKeyword("LevelMap")) {
    m_MapPath = keyword.GetString(0).c_str();
    for (ScriptRef child = keyword.Child(); child; child = child.Next()) ReadLevelKey(child);
  }
}

// A state held in memory wins over the level's own flag: while there is one to restore, the answer
// is false.
bool LevelContent::ShouldLoadPlayerState() const {
  if (g_pLevelStartMemoryState && g_pLevelStartMemoryState->HoldsStateToRestore()) return false;
  return (m_LevelFlags1 & kLoadPlayerState) != 0;
}

// Not const, because looking up an id that is not in the map adds it with the value 0.
float LevelContent::GetTransportValue(int32_t id) { return m_TransportValues[id]; }

// On a missing key out stays untouched, so the caller can put a default there beforehand.
bool LevelContent::GetNamedValue(const std::string& key, std::string& out) const {
  const auto found = m_NamedValues.find(key);
  if (found == m_NamedValues.end()) return false;
  out = found->second;
  return true;
}

// Fills an empty picture on first request and keeps it, so a later change of the map path does not
// alter it. For "maps/town.map" picture 0 becomes "town_ss.dds", and 1 and 2 take over picture 0
// unless they have their own.
const std::string& LevelContent::GetDescriptionPicture(int index) {
  // The method returns a reference, so the answer for an index outside 0 to 2 needs an object that
  // outlives the call.
  static const std::string kNone;
  if (index < 0 || index > 2) return kNone;
  std::string& picture = m_DescriptionPictures[static_cast<size_t>(index)];
  if (picture.empty()) picture = index == 0 ? GetMapBaseName() + "_ss.dds" : GetDescriptionPicture(0);
  return picture;
}

// The folder comes without its trailing separator; a path that has none is returned whole.
std::string LevelContent::GetMapFolder() const {
  const size_t separator = LevelLastSeparator(m_MapPath);
  return separator == std::string::npos ? m_MapPath : m_MapPath.substr(0, separator);
}

std::string LevelContent::GetMapBaseName() const {
  if (m_MapPath.empty()) return {};
  const size_t separator = LevelLastSeparator(m_MapPath);
  const std::string file = separator == std::string::npos ? m_MapPath : m_MapPath.substr(separator + 1);
  // ".exp" is tried only where ".map" is not found, and both are matched in lower case only:
  // "maps/Town.map" gives "Town", while "Town.MAP" stays as it is.
  size_t end = file.rfind(".map");
  if (end == std::string::npos) end = file.rfind(".exp");
  return end == std::string::npos ? file : file.substr(0, end);
}

std::string LevelContent::GetTitle() const { return m_Title.empty() ? GetMapBaseName() : m_Title; }

// Replaces any earlier container, so it can be called repeatedly. The send flag is set even if no
// container can be made; m_NetContainer is then null.
void LevelContent::CreateNetData(bool flag) {
  m_NetDataFlags = static_cast<uint8_t>((m_NetDataFlags & ~kNetSend) | (flag ? kNetSend : 0));
  DestroyNetData();
  CRTTI* record = FindGameClass(kLevelNetDataContainerClass);
  if (record && g_pObjectManager) m_NetContainer = g_pObjectManager->CreateObject(record, "");
}

// Harmless when nothing is attached. Clearing the pointer keeps a second call, such as the
// destructor's, from deleting the container twice.
void LevelContent::DestroyNetData() {
  if (m_NetContainer && g_pObjectManager) g_pObjectManager->DeleteObject(m_NetContainer);
  m_NetContainer = nullptr;
}

std::string LevelContent::GetDisplayName() const { return m_GroupName.empty() ? std::string() : "Duel: " + m_GroupName; }

const std::string& LevelContent::GetShortMapTitle() const {
  return m_ShortMapTitle.empty() ? m_ModeMapTitle : m_ShortMapTitle;
}

const std::string& LevelContent::GetShortModeInfo() const {
  return m_ShortModeInfo.empty() ? m_ModeInfo : m_ShortModeInfo;
}

// The name is stored in either case, and an empty one clears the group. The track group is read
// only when asked for and when there is a name to read.
void LevelContent::SetGroupName(const std::string& name, bool read) {
  m_GroupName = name;
  if (read && !name.empty()) ReadTrackGroup(name);
}

// Answers whether the keyword was one of the three ids, so the caller can go on to try other keys
// on false.
bool LevelContent::ReadIdKey(const ScriptRef& keyword) {
  if (keyword.IsKeyword("MapId")) {
    m_MapId = keyword.GetInt(0);
  } else if (keyword.IsKeyword("SubmapId")) {
    m_SubmapId = keyword.GetInt(0);
  } else if (keyword.IsKeyword("MapSortId")) {
    m_MapSortId = keyword.GetInt(0);
  } else {
    return false;
  }
  return true;
}

// A sort id the level already has is kept. Without one it takes the other's map id: for a map id
// of 7, -1 becomes 7 and 3 stays 3.
void LevelContent::CopyIds(const LevelContent& other) {
  m_MapId = other.m_MapId;
  m_SubmapId = other.m_SubmapId;
  if (m_MapSortId == -1) m_MapSortId = other.m_MapId;
}

void LevelContent::CopyModeFields(const LevelContent& other) {
  CopyIds(other);
  m_ModeMapTitle = other.m_ModeMapTitle;
  m_ModeName = other.m_ModeName;
  m_ModeInfo = other.m_ModeInfo;
  m_Background = other.m_Background;
}

// Takes over what describes the level but not what it loads: the map path and the script paths
// remain its own. A new descriptive field has to be added here too if it is to be taken over.
void LevelContent::CopyDescriptionFields(const LevelContent& other) {
  m_Money = other.m_Money;
  m_Description = other.m_Description;
  m_Objectives = other.m_Objectives;
  m_Payment = other.m_Payment;
  m_Background = other.m_Background;
  m_Wave = other.m_Wave;
  m_AdditionalWaves = other.m_AdditionalWaves;
  m_DescriptionMusic = other.m_DescriptionMusic;
  m_DescriptionPictures = other.m_DescriptionPictures;
  m_InfoPictures = other.m_InfoPictures;
  m_ContractMinimaps = other.m_ContractMinimaps;
  m_ContractStartPos = other.m_ContractStartPos;
  m_PDAMinimapTexture = other.m_PDAMinimapTexture;
  m_SaveName = other.m_SaveName;
  m_Title = other.m_Title;
  m_Index = other.m_Index;
  m_EpisodeName = other.m_EpisodeName;
  m_StartDaytime = other.m_StartDaytime;
  m_StatisticsMusic = other.m_StatisticsMusic;
  // The flag bytes are shared with unrelated settings, so only the one bit is taken from the other
  // level and the rest of the byte stays.
  m_LevelFlags1 = static_cast<uint8_t>((m_LevelFlags1 & ~kHaveIntoLevel) | (other.m_LevelFlags1 & kHaveIntoLevel));
  m_LevelFlags3 =
      static_cast<uint8_t>((m_LevelFlags3 & ~kSpecialBlackLoading) | (other.m_LevelFlags3 & kSpecialBlackLoading));
  m_StartMoney = other.m_StartMoney;
  CopyIds(other);
  CopyArtworkFields(other);
}

void LevelContent::CopyArtworkFields(const LevelContent& other) {
  m_ArtworkValues = other.m_ArtworkValues;
  m_TextFont = other.m_TextFont;
  m_TextColor = other.m_TextColor;
  // Again a single bit: the outline setting travels with the font and colour, the neighbouring
  // flags do not.
  m_LevelFlags1 = static_cast<uint8_t>((m_LevelFlags1 & ~kTextOutline) | (other.m_LevelFlags1 & kTextOutline));
  m_TextAlign = other.m_TextAlign;
  m_SpeechDelay = other.m_SpeechDelay;
  m_ArtworkImages = other.m_ArtworkImages;
  m_ArtworkTexts = other.m_ArtworkTexts;
}

// Names are matched without regard to case, so "Anna" and "anna" reach the same entry. An unknown
// name gets a new default entry.
LevelCharacter& LevelContent::Character(const std::string& name) { return m_Characters[LevelLower(name)]; }

// Orders by sort id, or by map id where the sort id is -1: a sort id of 5 comes after a level with
// no sort id and map id 3. Equal keys are decided by the translated title. Both pointers must be
// valid.
bool LevelContentLess(const LevelContent* a, const LevelContent* b) {
  const int32_t keyA = a->m_MapSortId == -1 ? a->m_MapId : a->m_MapSortId;
  const int32_t keyB = b->m_MapSortId == -1 ? b->m_MapId : b->m_MapSortId;
  if (keyA != keyB) return keyA < keyB;
  return LevelSortTitle(*a) < LevelSortTitle(*b);
}
