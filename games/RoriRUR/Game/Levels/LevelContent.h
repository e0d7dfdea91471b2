#pragma once
// The description of one playable level: the map it loads, its titles, texts,
// pictures and music, the player's start money and weapons, the loading-screen
// artwork, the sort keys of level lists and the per-level switches. Filled
// from a level's own description script, from a block of the single-player
// level list, or from the game-mode group of the map's track-group file; then
// only read (the lazily named screenshots aside).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Levels/LevelContentInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContentBases.h"

class ScriptRef;

// Weapons and ammunition of one character at the level's start.
struct LevelCharacter {
  std::vector<std::string> weapons;
  std::vector<std::pair<std::string, int32_t>> ammo;
  std::string rightHandWeapon;
  std::string leftHandWeapon;
};

struct LevelRandomWeapon {
  std::string className;
  std::array<int32_t, 4> values{};
};

struct LevelArtworkImage {
  std::string file;
  float x = 0.0f;
  float y = 0.0f;
  float scale = 1.0f;
  int32_t value = 0;
};

struct LevelArtworkText {
  std::string key;
  float x = 0.0f;
  float y = 0.0f;
  float fadeIn = 0.5f;
  float fadeOut = 0.5f;
  int32_t value = 0;
  float extra = 0.0f;
};

// The single-player module's level-start memory, when it holds a player state
// to restore: that state wins over the one a level would load from its file.
class ILevelStartMemoryState {
 public:
  virtual ~ILevelStartMemoryState() = default;
  virtual bool HoldsStateToRestore() const = 0;
};
// Set by the single-player module while it exists; null otherwise.
extern ILevelStartMemoryState* g_pLevelStartMemoryState;

class LevelContent : public IUIData, public NetObjectContainer, public ILevelContent {
 public:
  // The save name of a description that never gave one.
  static constexpr const char* kUnnamedSave = "Level??";
  // Bits of the three flag bytes.
  enum Flags1 : uint8_t { kTextOutline = 1, kHaveIntoLevel = 2, kResetMovedEquipment = 4, kLoadPlayerState = 8 };
  enum Flags2 : uint8_t {
    kBlackScreenStart = 1,
    kReservedFlag = 4,
    kDevTransport = 8,
    kDontShowEpisodeFinished = 16,
    kContinuationLevel = 32,
    kShowHudRecognition = 64,
    kNoPressAnyKey = 128,
  };
  enum Flags3 : uint8_t { kSpecialBlackLoading = 1, kNoChatters = 2 };
  enum NetDataFlags : uint8_t { kNetSend = 1, kNetReceived = 2 };

  LevelContent();
  LevelContent(const LevelContent& other);
  LevelContent& operator=(const LevelContent&) = delete;
  ~LevelContent() override;

  void ResetToDefaults();
  void InitFromLevelName(const char* path);
  void ReadDescriptionScript(const char* path);
  bool ReadLevelKey(const ScriptRef& keyword);
  bool ReadCharacterKey(const ScriptRef& keyword, const std::string& characterName);
  bool ReadRandomWeaponKey(const ScriptRef& keyword);
  bool ReadLoadingArtworks(const ScriptRef& keyword);
  int32_t GetStartMoney() const { return m_StartMoney; }
  void CopyDescriptionFields(const LevelContent& other);
  void CopyArtworkFields(const LevelContent& other);

  virtual bool ReadArtworkItem(const ScriptRef& keyword, std::vector<LevelArtworkImage>& images,
                               std::vector<LevelArtworkText>& texts, float& fadeIn, float& fadeOut);
  virtual bool ShouldLoadPlayerState() const;
  virtual bool HasBlackScreenStart() const { return (m_LevelFlags2 & kBlackScreenStart) != 0; }
  virtual bool HasTransportIds() const { return !m_TransportIds.empty(); }
  virtual bool GetReservedFlag() const { return (m_LevelFlags2 & kReservedFlag) != 0; }
  virtual float GetTransportValue(int32_t id);
  virtual void GetTransportIds(std::vector<int32_t>& out) const { out = m_TransportIds; }
  virtual bool GetNamedValue(const std::string& key, std::string& out) const;
  virtual const std::string& GetDescription() const { return m_Description; }
  virtual const std::string& GetObjectives() const { return m_Objectives; }
  virtual const std::string& GetPayment() const { return m_Payment; }
  virtual void SetDescriptionBackground(const std::string& text) { m_Background = text; }
  virtual const std::string& GetDescriptionBackground() const { return m_Background; }
  virtual const std::string& GetDescriptionWave() const { return m_Wave; }
  virtual const std::string& GetDescriptionMusic() const { return m_DescriptionMusic; }
  const std::vector<std::string>& GetAdditionalWaves() const { return m_AdditionalWaves; }
  virtual const std::string& GetDescriptionPicture(int index);
  // The picture the map choice and the save list show for the level (0 to 2).
  const std::string& GetScreenshot(int index) { return GetDescriptionPicture(index); }
  virtual void SetStatisticsMusic(const std::string& text) { m_StatisticsMusic = text; }
  virtual const std::string& GetStatisticsMusic() const { return m_StatisticsMusic; }
  virtual void SetPostLevelScreen(const std::string& text) { m_PostLevelScreen = text; }
  virtual const std::string& GetPostLevelScreen() const { return m_PostLevelScreen; }
  virtual bool HasPostLevelScreen() const { return !m_PostLevelScreen.empty(); }
  virtual void SetBothCharacters(bool both) { m_BothCharacters = both ? 1 : 0; }
  virtual bool GetBothCharacters() const { return m_BothCharacters != 0; }
  virtual void SetSecretsGroup(int32_t group) { m_SecretsGroup = group; }
  virtual int32_t GetSecretsGroup() const { return m_SecretsGroup; }
  virtual void SetStartValue(int32_t value) { m_StartValue = value; }
  virtual std::string GetMapFolder() const;
  virtual std::string GetMapBaseName() const;
  virtual std::string GetTitle() const;
  virtual int32_t GetStartValue() const { return m_StartValue; }
  virtual void CreateNetData(bool flag);
  virtual bool IsNetDataReceived() const { return (m_NetDataFlags & kNetReceived) != 0; }
  virtual std::string GetDisplayName() const;
  virtual bool ReadModeKey(const ScriptRef& keyword);
  virtual void CopyModeFields(const LevelContent& other);
  virtual void ReadTrackGroup(const std::string& groupName);
  virtual void GetResourceObjects(std::vector<std::string>& out) const { out = m_ResourceObjects; }
  virtual const std::string& GetModeMapTitle() const { return m_ModeMapTitle; }
  virtual const std::string& GetModeName() const { return m_ModeName; }
  virtual const std::string& GetModeInfo() const { return m_ModeInfo; }
  virtual const std::string& GetShortMapTitle() const;
  virtual const std::string& GetShortModeName() const { return m_ModeName; }
  virtual const std::string& GetShortModeInfo() const;
  virtual void SetGroupName(const std::string& name, bool read);
  virtual bool HasGroupName() const { return !m_GroupName.empty(); }
  virtual const std::string& GetGroupName() const { return m_GroupName; }
  virtual bool ReadIdKey(const ScriptRef& keyword);
  virtual void CopyIds(const LevelContent& other);

  // ILevelContent: what the game object asks about the level in play.
  int GetMapId() const override { return m_MapId; }
  int GetSubMapId() const override { return m_SubmapId; }
  int GetNetModeIndex() const override { return -1; }

  // NetObjectContainer.
  bool GetNetSendFlag() const override { return (m_NetDataFlags & kNetSend) != 0; }
  void OnNetDataComplete() override { m_NetDataFlags |= kNetReceived; }
  // The screens and the network side share one changed flag.
  void SetChanged(bool changed) override { ChangeFlag::SetChanged(changed); }
  bool IsChanged() const override { return ChangeFlag::IsChanged(); }

  // The fields; the lists and screens read them directly.
  int32_t m_Index = 1000;
  std::string m_DescriptionScriptPath;
  std::string m_MapPath;
  std::string m_RaceScriptPath;
  int32_t m_RaceNumber = 0;
  std::string m_Title;
  uint8_t m_TitleGiven = 0;
  std::string m_SaveName;
  std::array<int32_t, 7> m_Money{};
  std::map<std::string, LevelCharacter> m_Characters;
  std::vector<LevelRandomWeapon> m_RandomWeapons;
  std::vector<LevelArtworkText> m_ArtworkTexts;
  std::vector<LevelArtworkImage> m_ArtworkImages;
  std::array<float, 3> m_ArtworkValues{};
  int32_t m_SpeechDelay = 2000;
  std::string m_TextFont;
  std::array<float, 3> m_TextColor{};
  uint8_t m_TextAlign = 255;
  uint8_t m_LevelFlags1 = kTextOutline;
  std::string m_LoadStateFile;
  std::string m_SaveStateFile;
  std::vector<std::string> m_ExtraStrings;
  uint8_t m_LevelFlags2 = 0;
  uint8_t m_LevelFlags3 = 0;
  std::map<int32_t, float> m_TransportValues;
  std::vector<int32_t> m_TransportIds;
  std::map<std::string, std::string> m_NamedValues;
  vec3 m_TransportPosition;
  int32_t m_ExtraInt = 0;
  float m_CompassRadius = -1.0f;
  float m_SunAngle = 0.0f;
  std::string m_EpisodeName;
  std::string m_Description;
  std::string m_Objectives;
  std::string m_Payment;
  std::string m_Background;
  std::string m_Wave;
  std::vector<std::string> m_AdditionalWaves;
  std::string m_DescriptionMusic;
  std::array<std::string, 3> m_DescriptionPictures;
  std::string m_StatisticsMusic;
  std::string m_PostLevelScreen;
  uint8_t m_BothCharacters = 0;
  int32_t m_SecretsGroup = 0;
  int32_t m_StartValue = 0;
  uint8_t m_NetDataFlags = 0;
  std::vector<std::string> m_ResourceObjects;
  std::string m_ModeMapTitle;
  std::string m_ModeName;
  std::string m_ModeInfo;
  std::string m_ShortMapTitle;
  std::string m_ShortModeInfo;
  std::string m_GroupName;
  int32_t m_MapId = -1;
  int32_t m_SubmapId = -1;
  int32_t m_MapSortId = -1;
  int32_t m_NetMapNumber = -1;
  std::array<std::string, 2> m_InfoPictures;
  std::array<std::string, 3> m_ContractMinimaps;
  vec3 m_ContractStartPos;
  std::array<float, 2> m_ExtraFloats{};
  float m_StartDaytime = -1.0f;
  int32_t m_ExtraWord = 0;
  std::string m_PDAMinimapTexture;
  std::string m_StartExpression;
  int32_t m_StartMoney = 0;

 protected:
  // The character record of a (lower-cased) name, made on first use.
  LevelCharacter& Character(const std::string& name);
  void ReadTrackGroupTree(const ScriptRef& root, const std::string& groupName);
  void ReadTrackGroupBlock(const ScriptRef& group);

 protected:
  // The network form: what a joining peer shows of the level before it
  // loads it (names, titles, ids). What a peer sent is outside input: a
  // container of another shape, an overlong text or an id out of range is
  // refused whole.
  bool ReadFields() override;
  bool WriteFields() const override;

 private:
  bool ReadLevelTextKey(const ScriptRef& keyword);
  bool ReadLevelValueKey(const ScriptRef& keyword);
  void ReadTopLevelKeyword(const ScriptRef& keyword);
  void DestroyNetData();
};

// The order of level lists: the sort key (MapSortId, or MapId without one),
// then the translated titles in upper case.
bool LevelContentLess(const LevelContent* a, const LevelContent* b);

namespace level_files {
// The file a level's map names beside it: the map path's folder followed by
// the name (which starts with "/"). The track group and the precache list of
// a map are found this way.
std::string FileBesideMap(const std::string& mapPath, const std::string& name);
// "/<base>.trk": the map path from its last "/" (from the start without one)
// up to its last ".", followed by ".trk".
std::string TrackGroupName(const std::string& mapPath);
// Adds the texts file to the engine's texts when it exists.
void AddTextsFileIfPresent(const std::string& path);
// Drops the kept track-group tree (the catalogue is rebuilt, the files may
// have changed).
void ReleaseTrackGroupCache();
// "_strings_<language>.scr", the end of a map's texts file name.
std::string LanguageTextsSuffix();
}  // namespace level_files
