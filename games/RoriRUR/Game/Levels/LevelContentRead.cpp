// The keys of level descriptions: the level block, the character and weapon
// keys of the single-player list, the loading-screen artwork and the
// game-mode group of a track-group file.

#include <cstring>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "platform/engine/services/tools.h"

namespace {

// Pairs a key with the member its first argument goes to, so another plain one-text key needs just
// a row in the table below.
struct LevelTextKey {
  const char* name;
  std::string LevelContent::*field;
};

// The level block's keys that take one text, in the order they are tried.
const LevelTextKey kLevelTextKeys[] = {
    {"Description", &LevelContent::m_Description},
    {"DescriptionObjectives", &LevelContent::m_Objectives},
    {"DescriptionPayment", &LevelContent::m_Payment},
    {"DescriptionBackground", &LevelContent::m_Background},
    {"DescriptionWave", &LevelContent::m_Wave},
};

// Returns an own string, so a stored field does not depend on the script tree it was read from.
std::string LevelText(const ScriptRef& keyword, int n) { return keyword.GetString(n).c_str(); }

// One track-group tree kept between reads: the catalogue reads the same
// file once for every mode of a map. Keyed by the file the name resolves to,
// so two maps of one base name in different folders never share a tree.
struct LevelTrackGroupCache {
  // Empty until the first load and again after a release.
  std::string path;
  ScriptRef tree;
};

// One cache serves all level descriptions; it is built on the first call.
LevelTrackGroupCache& TrackGroupCache() {
  static LevelTrackGroupCache cache;
  return cache;
}

}  // namespace

// Clearing both parts makes the next ReadTrackGroup load its file again, even when it asks for the
// same path as before.
void level_files::ReleaseTrackGroupCache() {
  LevelTrackGroupCache& cache = TrackGroupCache();
  cache.tree.Release();
  cache.tree = ScriptRef();
  cache.path.clear();
}

// The value keys are tried only when the text keys decline, but ReadIdKey runs in either case,
// which is why it stands outside the short-circuiting expression. The answer is true when either
// side took the key.
bool LevelContent::ReadLevelKey(const ScriptRef& keyword) {
  const bool consumed = ReadLevelTextKey(keyword) || ReadLevelValueKey(keyword);
  // The ids may stand among the level keys as well.
  const bool idKey = ReadIdKey(keyword);
  return consumed || idKey;
}

bool LevelContent::ReadLevelTextKey(const ScriptRef& keyword) {
  if (keyword.IsKeyword("Money")) {
    for (int i = 0; i < 7; ++i) m_Money[static_cast<size_t>(i)] = keyword.GetInt(i);
    return true;
  }
  for (const LevelTextKey& key : kLevelTextKeys) {
    if (!keyword.IsKeyword(key.name)) continue;
    // A repeated key overwrites the earlier text; the last one read stays.
    this->*key.field = LevelText(keyword, 0);
    return true;
  }
  if (keyword.IsKeyword("AdditionalWave")) {
    // Unlike the single-text keys around it, this one appends, so repeated keys build up a list in
    // script order.
    m_AdditionalWaves.push_back(LevelText(keyword, 0));
  } else if (keyword.IsKeyword("DescriptionMusic")) {
    m_DescriptionMusic = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("DescriptionPicture")) {
    m_DescriptionPictures[0] = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("DescriptionPicture2")) {
    m_DescriptionPictures[1] = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("DescriptionPicture3")) {
    m_DescriptionPictures[2] = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("InfoPictures")) {
    m_InfoPictures = {LevelText(keyword, 0), LevelText(keyword, 1)};
  } else if (keyword.IsKeyword("ContractSetupMinimap")) {
    m_ContractMinimaps = {LevelText(keyword, 0), LevelText(keyword, 1), LevelText(keyword, 2)};
  } else if (keyword.IsKeyword("ContractSetupStartPos")) {
    m_ContractStartPos = vec3(keyword.GetFloat(0), keyword.GetFloat(1), keyword.GetFloat(2));
  } else if (keyword.IsKeyword("PDAMinimapTexture")) {
    m_PDAMinimapTexture = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("SaveName")) {
    m_SaveName = LevelText(keyword, 0);
  } else {
    return false;
  }
  return true;
}

bool LevelContent::ReadLevelValueKey(const ScriptRef& keyword) {
  if (keyword.IsKeyword("MapTitle")) {
    // A title of the description script itself wins.
    if (m_Title.empty()) m_Title = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("Index")) {
    // 1000 is the field's default and stands for "not given yet", so the first index wins: Index 5
    // followed by Index 7 leaves 5. A script that gives 1000 itself can still be overridden by a
    // later key.
    if (m_Index == 1000) m_Index = keyword.GetInt(0);
  } else if (keyword.IsKeyword("EpisodeName")) {
    m_EpisodeName = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("AudioScript")) {
    // Acts at once on the engine and stores nothing in the description. Without the tools service
    // the key still counts as consumed.
    if (g_pTools) g_pTools->LoadAudioScript(LevelText(keyword, 0).c_str());
  } else if (keyword.IsKeyword("StartDaytime")) {
    m_StartDaytime = keyword.GetFloat(0);
  } else if (keyword.IsKeyword("LoadingArtworks")) {
    ReadLoadingArtworks(keyword);
  } else if (keyword.IsKeyword("StatisticsMusic")) {
    SetStatisticsMusic(LevelText(keyword, 0));
  } else if (keyword.IsKeyword("HaveIntoLevel")) {
    // The key's presence is the switch: its arguments are not looked at, and no key read here
    // lowers the flag again.
    m_LevelFlags1 |= kHaveIntoLevel;
  } else if (keyword.IsKeyword("SpecialBlackLoading")) {
    m_LevelFlags3 |= kSpecialBlackLoading;
  } else if (keyword.IsKeyword("StartLevelMoney")) {
    m_StartMoney = keyword.GetInt(0);
  } else {
    return false;
  }
  return true;
}

// Pictures and texts are gathered in local lists and replace the old ones only at the end, so a
// second block replaces the first instead of adding to it. The three values are overwritten by
// every block, and the fade times start again at 0.5.
bool LevelContent::ReadLoadingArtworks(const ScriptRef& keyword) {
  if (!keyword.IsKeyword("LoadingArtworks")) return false;
  m_ArtworkValues = {keyword.GetFloat(0), keyword.GetFloat(1), keyword.GetFloat(2)};
  float fadeIn = 0.5f;
  float fadeOut = 0.5f;
  std::vector<LevelArtworkImage> images;
  std::vector<LevelArtworkText> texts;
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    // The answer is dropped, so an unknown item is skipped and the rest of the block is still
    // read.
    ReadArtworkItem(child, images, texts, fadeIn, fadeOut);
  }
  // A block that only restyles the texts keeps the pictures, and the other way round.
  if (!images.empty()) m_ArtworkImages = std::move(images);
  if (!texts.empty()) m_ArtworkTexts = std::move(texts);
  return true;
}

// Images and texts go to the caller's lists, while font, colour, alignment, outline and speech
// delay are written straight to the level. Those settings therefore take effect even in a block
// that names no picture or text.
bool LevelContent::ReadArtworkItem(const ScriptRef& keyword, std::vector<LevelArtworkImage>& images,
                                   std::vector<LevelArtworkText>& texts, float& fadeIn, float& fadeOut) {
  if (keyword.IsKeyword("Image")) {
    images.push_back({LevelText(keyword, 0), keyword.GetFloat(1), keyword.GetFloat(2), 1.0f, keyword.GetInt(3)});
  } else if (keyword.IsKeyword("ImageP")) {
    // The scale is the last argument, after the integer value, though the struct holds them the
    // other way round; a plain Image gets scale 1.
    images.push_back(
        {LevelText(keyword, 0), keyword.GetFloat(1), keyword.GetFloat(2), keyword.GetFloat(4), keyword.GetInt(3)});
  } else if (keyword.IsKeyword("Text")) {
    texts.push_back({LevelText(keyword, 0), keyword.GetFloat(1), keyword.GetFloat(2), fadeIn, fadeOut,
                     keyword.GetInt(3), keyword.GetFloat(4)});
  } else if (keyword.IsKeyword("TextFade")) {
    // Applies to the Text items that follow in the same block. With Text A, TextFade 1 2, Text B,
    // A keeps 0.5 and 0.5 while B gets 1 and 2.
    fadeIn = keyword.GetFloat(0);
    fadeOut = keyword.GetFloat(1);
  } else if (keyword.IsKeyword("TextFont")) {
    m_TextFont = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("TextColor")) {
    // Scales script values by 1/256, so 128 becomes 0.5 and 255 ends just below 1.
    m_TextColor = {keyword.GetFloat(0) / 256.0f, keyword.GetFloat(1) / 256.0f, keyword.GetFloat(2) / 256.0f};
  } else if (keyword.IsKeyword("TextOutline")) {
    m_LevelFlags1 |= kTextOutline;
  } else if (keyword.IsKeyword("TextAlign")) {
    m_TextAlign = static_cast<uint8_t>(keyword.GetInt(0));
  } else if (keyword.IsKeyword("SpeechDelay")) {
    // Scaled by 1000 and cut to a whole number: 1.5 is stored as 1500, against a default of 2000.
    m_SpeechDelay = static_cast<int32_t>(keyword.GetFloat(0) * 1000.0f);
  } else {
    return false;
  }
  return true;
}

// A GameCharacter block calls this method again for its children with the block's own name, which
// replaces the one passed in. Children that are not recognised are ignored, and the block itself
// still counts as consumed.
bool LevelContent::ReadCharacterKey(const ScriptRef& keyword, const std::string& characterName) {
  if (keyword.IsKeyword("GameCharacter")) {
    const std::string name = LevelText(keyword, 0);
    for (ScriptRef child = keyword.Child(); child; child = child.Next()) ReadCharacterKey(child, name);
  } else if (keyword.IsKeyword("StartLevelWithWeaponLHand")) {
    Character(characterName).leftHandWeapon = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("StartLevelWithWeaponRHand")) {
    Character(characterName).rightHandWeapon = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("ResetMovedEquipment")) {
    // Sets a switch of the whole level, even when the key stands inside one character's block.
    m_LevelFlags1 |= kResetMovedEquipment;
  } else if (keyword.IsKeyword("AddAmmo")) {
    Character(characterName).ammo.emplace_back(LevelText(keyword, 0), keyword.GetInt(1));
  } else if (keyword.IsKeyword("AddWeapon")) {
    const std::string weapon = LevelText(keyword, 0);
    // An empty name is consumed without creating a character record.
    if (!weapon.empty()) Character(characterName).weapons.push_back(weapon);
  } else if (keyword.IsKeyword("WeaponToGatherResourcesFrom")) {
    const std::string weapon = LevelText(keyword, 0);
    // Shares its list with the Objects keys of a track group; ReadTrackGroupTree clears that list
    // first, so entries added here last only until a track group is read.
    if (!weapon.empty()) m_ResourceObjects.push_back(weapon);
  } else {
    return false;
  }
  return true;
}

bool LevelContent::ReadRandomWeaponKey(const ScriptRef& keyword) {
  if (!keyword.IsKeyword("WeaponClassRandom")) return false;
  m_RandomWeapons.push_back(
      {LevelText(keyword, 0), {keyword.GetInt(1), keyword.GetInt(2), keyword.GetInt(3), keyword.GetInt(4)}});
  return true;
}

// Ids are accepted with or without a group name, but the mode texts need one. Without it MapTitle
// is declined here, and ReadTrackGroupBlock then hands it to ReadLevelKey, where it can fill
// m_Title instead of m_ModeMapTitle.
bool LevelContent::ReadModeKey(const ScriptRef& keyword) {
  if (ReadIdKey(keyword)) return true;
  if (m_GroupName.empty()) return false;
  if (keyword.IsKeyword("MapTitle")) {
    m_ModeMapTitle = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("ModeName")) {
    m_ModeName = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("ModeInfo")) {
    m_ModeInfo = LevelText(keyword, 0);
  } else if (keyword.IsKeyword("BackgroundPicture")) {
    // The same field the level key DescriptionBackground fills, so whichever is read later wins.
    m_Background = LevelText(keyword, 0);
  } else {
    return false;
  }
  return true;
}

void LevelContent::ReadTrackGroup(const std::string& groupName) {
  const std::string path = level_files::FileBesideMap(m_MapPath, level_files::TrackGroupName(m_MapPath));
  LevelTrackGroupCache& cache = TrackGroupCache();
  // The tree is tested as well as the path: after a load that gave no tree the path is already
  // recorded, and the next call must try the file again.
  if (cache.path != path || !cache.tree) {
    cache.tree.Release();
    cache.tree = LoadScript(path.c_str());
    cache.path = path;
  }
  ReadTrackGroupTree(cache.tree, groupName);
}

// Walks the top level in file order. Ids and mode keys standing before the wanted group are
// applied first, so the group's own values override them; whatever follows the group is never
// reached. The list is emptied even if no group matches.
void LevelContent::ReadTrackGroupTree(const ScriptRef& root, const std::string& groupName) {
  m_ResourceObjects.clear();
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (ReadModeKey(keyword)) continue;
    // Group names match without regard to case, and the first match ends the walk.
    if (!keyword.IsKeyword("Group") || strcasecmp(LevelText(keyword, 0).c_str(), groupName.c_str()) != 0) continue;
    ReadTrackGroupBlock(keyword);
    return;
  }
}

void LevelContent::ReadTrackGroupBlock(const ScriptRef& group) {
  for (ScriptRef child = group.Child(); child; child = child.Next()) {
    if (child.IsKeyword("Objects")) {
      // Several Objects keys add up, one name each.
      m_ResourceObjects.push_back(LevelText(child, 0));
    } else if (!ReadModeKey(child)) {
      // Mode keys had the first chance, so a level key inside the group sets the level's own
      // fields, under the same first-wins rules for title and index.
      ReadLevelKey(child);
    }
  }
}
