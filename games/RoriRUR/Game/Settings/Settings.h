#pragma once
// Everything the game remembers per player profile: volumes, gamma per
// display-device type, difficulty, the input bindings, the player's names and
// stored passwords, the option bytes of the menus and a few counters. One
// instance per process; its contents live in the engine's profile store as
// the 53-byte "Options" value and a handful of named values.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Settings/AIDebugSettings.h"

class InputSettings;
class MultiplayerSettings;
class IMapContentService;
class INewSecretsCounter;

// The game object's side of the settings: when profile data may be read and
// saved, and what the game keeps per profile. The game object implements it;
// a settings object without one reads and saves whenever asked.
class ISettingsGame {
 public:
  virtual ~ISettingsGame() = default;
  virtual bool MayReadProfileData() { return true; }
  virtual bool CannotSaveNow() { return false; }
  virtual bool IsSaveSwitchOn() { return true; }
  virtual bool IsProfileStorageAvailable() { return true; }
  virtual bool HasSignedInProfileChanged() { return false; }
  virtual bool IsCreatingProfile() { return false; }
  virtual bool IsSwitchingProfile() { return false; }
  virtual void SetSavePending(bool pending) { (void)pending; }
  virtual void LoadProfileData(bool full) { (void)full; }
  virtual void SaveProfileData() {}
  virtual void OnProfileLoaded(bool storedSettingsFound) { (void)storedSettingsFound; }
  virtual void SetSpeechLanguage(const char* code) { (void)code; }
  // The loaded difficulty, for the single-player game description.
  virtual void MirrorDifficulty(int difficulty) { (void)difficulty; }
  // The game's secrets object, when it keeps one.
  virtual INewSecretsCounter* GetNewSecretsCounter() { return nullptr; }
  // The extra map packages the network level list finds, by a name-only scan
  // that leaves the list itself alone.
  virtual int CountExtraMapPackages() { return 0; }
  // The level file of the single-player level that runs; empty outside one
  // and in the editor.
  virtual std::string GetSinglePlayerLevelFile() { return std::string(); }
};

// The game's secrets, as the news of the settings count them.
class INewSecretsCounter {
 public:
  virtual ~INewSecretsCounter() = default;
  // Secrets found since the last commit; commit forgets them as news.
  virtual int CountNewSecrets(bool commit) = 0;
};

// The sound layer's side: it takes the group volumes (levels 0..40) and
// learns when the announcer is switched off. Unset entries are skipped.
struct SettingsAudioHooks {
  // Keeps the level in the sound layer's settings-volume table and sets the
  // group's volume to level x 0.025.
  void (*setGroupVolume)(int group, int level) = nullptr;
  // Forgets the announcer sound in progress and the cached sound properties.
  void (*announcerSwitchedOff)() = nullptr;
};
extern SettingsAudioHooks g_SettingsAudioHooks;

namespace SettingsLayout {
inline constexpr int kOptionsSize = 53;
inline constexpr int kVolumeCount = 12;
inline constexpr int kGammaCount = 3;
inline constexpr int kIntroHintCount = 13;
inline constexpr int kMaxProfilePathBytes = 256;
inline constexpr const char* kOptionsName = "Options";
}  // namespace SettingsLayout

class Settings {
 public:
  Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;
  virtual ~Settings();

  virtual InputSettings* CreateInputSettings(const InputSettings* source) = 0;
  virtual InputSettings* CreateDefaultInputSettings() = 0;
  virtual void LoadSettings(bool full);
  virtual void SaveSettings(std::string profilePath);
  virtual void ApplyVolumes();
  virtual void ApplyAudioAndDisplay();
  virtual void ApplyGamma();
  virtual void OnRegionHook(int region) { (void)region; }
  virtual int FindRegionByName(std::string name) { return (void)name, -1; }
  virtual void SetNetPlayerSelection(int selection) { (void)selection; }
  virtual int GetNetPlayerSelection() const { return -1; }
  virtual bool RefreshProgress(int flags, int ignored);
  // The race game reads the player's region again before a hosted session
  // publishes it; the base settings keep no region of their own.
  virtual void RefreshRegion() {}
  virtual bool IsSaveRequested() const { return m_SaveRequested != 0; }

  // Run once right after construction: default bindings, then a reduced load.
  void Init();
  void SetGame(ISettingsGame* game) { m_Game = game; }

  std::string GetProfileName() const;
  std::wstring GetProfileNameW() const;
  // The current profile's file name with its ".pro"; empty without a profile.
  std::string GetProfileFileName() const;
  bool IsOtherProfile(const std::string& path) const;
  int GetDifficulty() const;
  static std::string GetSpeechLanguage();
  static bool HasSpeechPack(const std::string& code);
  static bool IsSpeechLanguageDifferent();

  void SetRememberedPassword(const std::string& text);
  // Kept to apply with the next full load of the profile.
  void SetPendingRememberedPassword(const std::string& text);
  // At once when the profile may be written now, else with the next load.
  void StoreRememberedPassword(const std::string& text);
  // The profile's password from the next save on; empty: none.
  void SetPassword(const std::string& text);
  void SetTrackAvailable(int n);
  void SetItemOwned(int n, bool on);
  // Network character classes bought (bit = class index); a new bit marks
  // the settings changed.
  void SetOwnedClassBit(int index);
  // Whether the cash buys the class now; a change also lands in the mask of
  // newly affordable classes.
  void SetAffordableClassBit(int index, bool on);
  // Tells the game the profile changed, in a level too, so the purchase is
  // saved at the game's next chance.
  void MarkProfileChanged();
  void ClearNewItems();
  void SetStoryProgress(int index);
  // The single-player level that runs moves the story progress on when it
  // lies further along the story than any level played before.
  void UpdateStoryProgress();
  // Extras open to the player: extra maps whose story threshold is reached,
  // and the extra-mission levels found on disk.
  int CountExtras() const;
  // The extras open to the player, as the extra-missions screen counts them
  // against m_ExtrasCountShown.
  int CountUnlockedExtras() const;
  // The extra-mission levels installed, open or not.
  int CountAvailableExtraMaps() const;
  bool IsExtraOpen(const std::string& name) const;
  // The news since the last collection, as localised lines; commit stores
  // the new counts. Flag 1: secrets and extras.
  bool CollectNewProgress(std::vector<std::wstring>& list, bool commit, int flags);
  // Every installed content package not known yet is added to m_DlcNames.
  void MergeInstalledContent();
  // The packed leaderboard region; marks the settings dirty.
  void SetRegion(int32_t value);
  bool TakeTutorialAnnouncement(bool commit);
  // Sets the change mark; outside a level the game saves at its next chance.
  void MarkDirty();
  // What a refresh worked out (the offers the cash affords) waits under the
  // changed flag until the screen that showed it commits it; then it is a
  // change like any other.
  void CommitChanges();
  // The gamma a new profile (and the first start's gamma screen) begins
  // with on the engine's current display device.
  static float DefaultGamma();
  // The commentator switch (g_bAnnouncerOn); turning it off while it is on
  // silences the commentary that runs.
  static void SetCommentatorEnabled(bool on);
  // The first free default key becomes the action's binding and is saved.
  void AssignFreeKey(int action);

  InputSettings* GetInputSettings() const { return m_InputSettings; }
  // The profile's network choices, loaded and saved with the profile.
  MultiplayerSettings* GetMultiplayerSettings() const { return m_MultiplayerSettings.get(); }

  InputSettings* m_InputSettings = nullptr;
  uint8_t m_AimOption = 1;
  uint8_t m_FrameworkOption = 1;
  uint8_t m_Subtitles = 0;
  uint8_t m_HumanAIOption = 1;
  uint8_t m_LiveProfile = 0;
  std::wstring m_GamerName;
  // A new password for the profile, handed to the account record by the
  // next save and then wiped; empty keeps the one the profile has. The
  // account keeps only a verifier, so a load never fills it.
  std::string m_Password;
  // The next save takes the profile's password away.
  bool m_RemovePassword = false;
  std::string m_Mail;
  std::string m_SpeechLanguage = "En";
  std::wstring m_NetNick;
  // Character upgrades opened since the player last looked; the online menu marks its button.
  int m_NewUpgrades = 0;
  std::string m_RememberedPassword;
  std::string m_LastFullProfilePath;
  int32_t m_StartLevelChoice = -1;
  uint32_t m_GlobalSwitches = 0;
  uint32_t m_SeenMask = 0;
  uint8_t m_SeenMask2 = 0;
  std::array<uint8_t, SettingsLayout::kIntroHintCount> m_IntroHintFlags{};
  int32_t m_StoryProgress = 0;
  int32_t m_StoryProgressCopy = 0;
  std::array<int32_t, SettingsLayout::kVolumeCount> m_Volumes{};
  std::array<float, SettingsLayout::kGammaCount> m_Gamma{};
  int32_t m_Difficulty = 1;
  int32_t m_Cash = 0;
  int32_t m_Region = 0;
  uint32_t m_TrackMask = 0;
  uint32_t m_OwnedItemsMask = 0;
  uint32_t m_NewItemsMask = 0;
  uint32_t m_OwnedClassMask = 0;
  uint32_t m_AffordableClassMask = 0;
  uint32_t m_NewAffordableClassMask = 0;
  // The other unlock items the menus list as for sale.
  uint32_t m_ItemMask = 0;
  uint8_t m_Dirty = 0;
  uint8_t m_Changed = 0;
  uint8_t m_SaveRequested = 0;
  // The last write of the profile failed; told once, until one succeeds.
  bool m_SaveFailureReported = false;
  uint8_t m_StoryCompletedSeen = 0;
  uint8_t m_StoryCompletedNotified = 0;
  int32_t m_ExtrasCount = 0;
  int32_t m_ExtrasCountShown = 0;
  int32_t m_DlcCount = 0;
  uint8_t m_FirstLoad = 1;
  uint8_t m_GammaConfirmed = 1;
  uint8_t m_TutorialAnnounced = 0;
  int32_t m_Preferences = 0;
  int32_t m_MpMinPlayers = 2;
  int32_t m_MpMaxPlayers = 10;
  int32_t m_MpGameOption = 5;
  int32_t m_MpPrivateServer = 0;
  int32_t m_FreeRaceMinutes = 8;
  // The multiplayer maps by name, and the server's rotation of them.
  std::vector<std::string> m_MultiplayerMaps;
  std::vector<std::string> m_MapRotation;
  uint8_t m_MpFromSpOptionSet = 0;
  uint8_t m_MpFromSpOption = 1;
  int32_t m_DlcInstalledCount = 0;
  std::vector<std::wstring> m_DlcNames;
  // Kept for the derived settings' network player slot.
  int32_t m_NetPlayerSelection = -1;
  // Start-up waits for the profile store while this is set.
  bool m_WaitForProfile = false;
  // What the cheat menu chose, in the profile.
  CheatMenuParams m_CheatMenu;
  // The AI debug menu's choices, in the profile.
  AIDebugSettings m_AIDebug;
  // History of the player's sessions, one step per AddSettingsCounter; the
  // telemetry session carries it.
  int32_t m_SessionCounter = 0;
  // Map names by track and map id; installed with the game's content, null
  // without it. Not owned.
  IMapContentService* m_ContentService = nullptr;

 private:
  void BuildOptions(uint8_t (&block)[SettingsLayout::kOptionsSize]) const;
  void ApplyOptions(const uint8_t (&block)[SettingsLayout::kOptionsSize]);
  void ApplyPresetsFromOptions(int keyboard, int pad);
  void SetNewProfileDefaults();
  void ReadNamedValues(bool full, bool readGamerName);
  void ReadAccount(bool full);
  void WriteAccount();
  void ReadInputBindings(bool full);
  void WriteNamedValues();
  bool SaveBlocked();
  void FinishSave();
  void TellControllerToRebind();
  std::string ReadStoredSecret(const char* name) const;

  ISettingsGame* m_Game = nullptr;
  std::unique_ptr<MultiplayerSettings> m_MultiplayerSettings;
  bool m_HasQueuedPassword = false;
  std::string m_QueuedPassword;
};

// The settings of the process (null before the game creates them).
extern Settings* g_pSettings;
// Whether the extra mission of the map file is open on the profile: one of
// the game's built-in extra maps once the profile's story progress reaches
// it (never without a profile), any other mission always.
bool IsExtraMissionUnlocked(const std::string& levelMapPath, const Settings* profile);
// The profile's difficulty, mirrored for the single-player game start.
extern int32_t g_Difficulty;
// The game's current difficulty (0 easy, 1 medium, 2 hard, 3 very hard), the
// one a new single-player start takes over.
inline int32_t CurrentDifficulty() { return g_Difficulty; }
// Announcer sounds and lap announcements play while this is on.
extern bool g_bAnnouncerOn;
// A profile flag kept for the options block (byte 24).
extern bool g_bProfileSpareFlag;
// While set, SaveSettings does nothing (a user name had to be cut).
extern bool g_bSettingsSaveSuspended;

namespace profile_names {
// The profile file name of the player at start-up: "AutoProfile" as given
// (KeepGivenProfileName), else the first 15 characters of the user name with every character outside
// the allowed set made "_", and ".pro"; "default.pro" without a user name;
// "editorDefault.pro" in the editor. Cutting the name suspends saving.
std::string ChooseProfileFileName(const char* autoProfile, const char* userName, bool editor);
// Every byte outside " abc...XYZ0123456789_~!@#$^()-+={}[]" becomes "_".
// A given name unchanged but for what could leave the profiles folder:
// separators, ':' and control characters become "_", as does a name of dots alone.
std::string KeepGivenProfileName(const std::string& name);
std::string ReplaceDisallowedCharacters(const std::string& name);
}  // namespace profile_names
