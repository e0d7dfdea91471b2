// The settings object: construction defaults, names, masks, the remembered
// password, the free-key assignment and the profile file name.

#include "games/RoriRUR/Game/Settings/Settings.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Settings/DefaultSettings.h"
#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "platform/engine/media/display_mode.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

Settings* g_pSettings = nullptr;
int32_t g_Difficulty = 1;
bool g_bAnnouncerOn = true;
bool g_bProfileSpareFlag = false;
bool g_bSettingsSaveSuspended = false;
SettingsAudioHooks g_SettingsAudioHooks;

namespace {

constexpr const char* kSpeechFolder = "Kelvo";
constexpr int kStoryLevelCount = 17;
constexpr int kMaxUserNameChars = 15;
// The framework's extra maps and the story progress that opens each: the
// Frontier at dusk once the story is completed, the other two never.
constexpr const char* kExtraMapNames[] = {"FrontierDusk.exp", "ToDoRealExtraMapName2.exp", "ToDoRealExtraMapName3.exp"};
// Entry i belongs to name i above: IsExtraOpen uses one index for both arrays, so they must keep
// the same order and length.
constexpr int kExtraMapThresholds[] = {kStoryLevelCount, 2147483647, 2147483647};

std::wstring LocalisedText(const char* key) {
  if (!g_pTools) return std::wstring();
  const qrv::wstring text = g_pTools->TranslateText(key);
  return std::wstring(text.c_str(), text.length());
}

// The file name of a profile path without folder and without ".pro".
std::string ProfileStem(const std::string& path) {
  // Either kind of slash ends the folder part: "Profiles\Ann.pro" gives "Ann". A path without a
  // slash is taken whole.
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t pro = name.find(".pro");
  if (pro != std::string::npos) name.resize(pro);
  return name;
}

std::string CurrentProfilePath() {
  if (!g_pTools) return std::string();
  const qrv::string path = g_pTools->GetCurrentProfilePath();
  std::string text(path.c_str(), path.length());
  // Longer paths are cut here, so every user in this file, IsOtherProfile included, works with at
  // most 256 bytes.
  if (text.size() > static_cast<size_t>(SettingsLayout::kMaxProfilePathBytes)) {
    text.resize(SettingsLayout::kMaxProfilePathBytes);
  }
  return text;
}

std::string LowerText(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// The input bindings are left to Init: they come from a pure virtual method, which cannot be
// reached while the base constructor runs. For the same reason ApplyVolumes below is the base
// version even in a derived object.
Settings::Settings() : m_MultiplayerSettings(std::make_unique<MultiplayerSettings>()) {
  m_Cash = g_DeveloperOptions.UseDeveloperKeys ? 200000 : 0;
  m_NetNick = LocalisedText("&UnnamedPlayer_Nick&");
  ReadDefaultSettings();
  ReadDisplayDeviceTypes();
  const DefaultVolumes& d = g_DefaultVolumes;
  // The position in this list is the group number that ApplyVolumes passes to the sound hook. Both
  // scripts must have been read before this point, or the built-in volumes would be copied
  // instead.
  m_Volumes = {d.master, d.music, d.music, d.environment, d.vehicle, d.vehicle,
               d.environment, d.environment, d.environment, d.environment, d.chat, 0};
  for (int i = 0; i < SettingsLayout::kGammaCount; ++i) m_Gamma[static_cast<size_t>(i)] = GetDefaultGamma(i);
  ApplyVolumes();
}

// m_InputSettings is an owning raw pointer, replaced by AssignFreeKey and freed here. The global
// is cleared only if it still points to this object, so destroying a second instance does not
// unset the first.
Settings::~Settings() {
  delete m_InputSettings;
  if (g_pSettings == this) g_pSettings = nullptr;
}

// Needs the fully built derived object, because it calls virtual methods. The default bindings
// exist before the load starts. The speech language is set after the load, so it follows the
// installed speech packs whatever the load left in the field.
void Settings::Init() {
  m_InputSettings = CreateDefaultInputSettings();
  m_Subtitles = IsSpeechLanguageDifferent() ? 1 : 0;
  LoadSettings(false);
  m_SpeechLanguage = GetSpeechLanguage();
  if (m_Game) m_Game->SetSpeechLanguage(m_SpeechLanguage.c_str());
}

void Settings::MarkDirty() {
  m_Dirty = 1;
  // While a level runs only the mark is set; MarkProfileChanged is the call that asks for a save
  // there as well.
  if (!IsLevelRunning() && m_Game) m_Game->SetSavePending(true);
}

void Settings::CommitChanges() {
  if (!m_Changed) return;
  m_Changed = 0;
  MarkDirty();
}

void Settings::ApplyVolumes() {
  if (!g_SettingsAudioHooks.setGroupVolume) return;
  for (int group = 0; group < SettingsLayout::kVolumeCount; ++group) {
    g_SettingsAudioHooks.setGroupVolume(group, m_Volumes[static_cast<size_t>(group)]);
  }
}

void Settings::ApplyAudioAndDisplay() {
  ApplyVolumes();
  ApplyGamma();
  engine::display::ApplyVideoSettings();
}

float Settings::DefaultGamma() { return GetDefaultGammaForCurrentDevice(); }

void Settings::SetCommentatorEnabled(bool on) {
  // The hook runs only on the step from on to off, and before the flag changes, so it still sees
  // the announcer as on.
  if (g_bAnnouncerOn && !on && g_SettingsAudioHooks.announcerSwitchedOff) g_SettingsAudioHooks.announcerSwitchedOff();
  g_bAnnouncerOn = on;
}

void Settings::ApplyGamma() {
  // While the game is creating a profile the screen's gamma is left alone. A device type outside
  // the three stored values is skipped below, since it would index past m_Gamma.
  if (!g_pTools || (m_Game && m_Game->IsCreatingProfile())) return;
  const int device = g_pTools->GetDisplayDeviceType();
  if (device < 0 || device >= SettingsLayout::kGammaCount) return;
  g_pTools->SetGamma(m_Gamma[static_cast<size_t>(device)]);
}

std::string Settings::GetProfileName() const {
  // The gamer name wins over the profile's file name. Without either the result is empty, whereas
  // the wide version falls back to the localised unnamed player.
  if (!m_GamerName.empty()) {
    const qrv::string narrow = ToAnsiString(m_GamerName.c_str());
    return std::string(narrow.c_str(), narrow.length());
  }
  const std::string path = CurrentProfilePath();
  return path.empty() ? std::string() : ProfileStem(path);
}

std::wstring Settings::GetProfileNameW() const {
  if (!m_GamerName.empty()) return m_GamerName;
  const std::string path = CurrentProfilePath();
  if (path.empty()) return LocalisedText("&UnnamedPlayer_Nick&");
  const qrv::wstring wide = ToWideString(ProfileStem(path).c_str());
  return std::wstring(wide.c_str(), wide.length());
}

std::string Settings::GetProfileFileName() const {
  const std::string path = CurrentProfilePath();
  return path.empty() ? std::string() : ProfileStem(path) + ".pro";
}

bool Settings::IsOtherProfile(const std::string& path) const { return CurrentProfilePath() != path; }

int Settings::GetDifficulty() const { return m_Difficulty >= 0 && m_Difficulty <= 2 ? m_Difficulty : 0; }

bool Settings::HasSpeechPack(const std::string& code) {
  // A pack counts as present either as one packed file or as a loose folder: the code "De" looks
  // for "Kelvo\SpeechDe.pak", then for "Kelvo\SpeechDe".
  const std::string base = std::string(kSpeechFolder) + "\\Speech" + code;
  return fs::exists(base + ".pak") || fs::exists(base);
}

std::string Settings::GetSpeechLanguage() {
  const std::string code = g_pTools ? g_pTools->GetLanguageCode() : "";
  // "En" is the fallback without a check that its own pack exists.
  return !code.empty() && HasSpeechPack(code) ? code : std::string("En");
}

bool Settings::IsSpeechLanguageDifferent() {
  const std::string host = g_pTools ? g_pTools->GetLanguageCode() : "";
  // Letter case is ignored, so "EN" and "En" count as the same. With the game in "Fr" and no
  // French pack, speech falls back to "En" and the answer is true, which makes Init turn the
  // subtitles on.
  return LowerText(GetSpeechLanguage()) != LowerText(host);
}

void Settings::SetRememberedPassword(const std::string& text) {
  if (text == m_RememberedPassword) return;
  m_RememberedPassword = text;
  MarkDirty();
}

void Settings::SetPassword(const std::string& text) {
  m_Password = text;
  // A new non-empty password also cancels a removal asked for earlier.
  m_RemovePassword = text.empty();
  MarkDirty();
}

void Settings::SetPendingRememberedPassword(const std::string& text) {
  m_QueuedPassword = text;
  // The flag is separate from the text because an empty text is a valid request too: it clears the
  // remembered password.
  m_HasQueuedPassword = true;
}

void Settings::StoreRememberedPassword(const std::string& text) {
  // Status 1 is treated as a profile store at work. Without a game object that status alone
  // decides.
  const bool busy = g_pTools && g_pTools->GetProfileStatus() == 1;
  const bool canSave = !m_Game || (!m_Game->CannotSaveNow() && m_Game->IsSaveSwitchOn());
  if (!busy && canSave) {
    SetRememberedPassword(text);
  } else {
    SetPendingRememberedPassword(text);
  }
}

void Settings::SetTrackAvailable(int n) {
  if (n < 0 || n > 31) return;
  // The unsigned 1 matters for n = 31, where a signed shift would reach the sign bit. The same
  // holds for the other masks below.
  const uint32_t bit = 1u << n;
  if (m_TrackMask & bit) return;
  m_TrackMask |= bit;
  MarkDirty();
}

void Settings::SetItemOwned(int n, bool on) {
  if (n < 0 || n > 31) return;
  const uint32_t bit = 1u << n;
  const uint32_t before = m_OwnedItemsMask;
  m_OwnedItemsMask = on ? (before | bit) : (before & ~bit);
  // Returning here keeps an item from becoming new again when it is reported twice. With owned
  // mask 1, turning on item 3 gives owned mask 9 and adds 8 to the new items; the same call again
  // changes nothing, even after ClearNewItems.
  if (m_OwnedItemsMask == before) return;
  m_NewItemsMask = on ? (m_NewItemsMask | bit) : (m_NewItemsMask & ~bit);
  MarkDirty();
}

void Settings::SetOwnedClassBit(int index) {
  if (index < 0 || index > 31) return;
  const uint32_t bit = 1u << index;
  if (m_OwnedClassMask & bit) return;
  m_OwnedClassMask |= bit;
  MarkDirty();
}

void Settings::SetAffordableClassBit(int index, bool on) {
  if (index < 0 || index > 31) return;
  const uint32_t bit = 1u << index;
  const uint32_t before = m_AffordableClassMask;
  m_AffordableClassMask = on ? (before | bit) : (before & ~bit);
  if (m_AffordableClassMask == before) return;
  m_NewAffordableClassMask = on ? (m_NewAffordableClassMask | bit) : (m_NewAffordableClassMask & ~bit);
  // Only the changed flag is set, not the dirty mark: affordability is worked out from the cash
  // and waits for CommitChanges.
  m_Changed = 1;
}

void Settings::MarkProfileChanged() {
  if (m_Game) m_Game->SetSavePending(true);
}

void Settings::ClearNewItems() {
  if (m_NewItemsMask == 0) return;
  m_NewItemsMask = 0;
  MarkDirty();
}

void Settings::SetStoryProgress(int index) {
  // True only on the step across the end of the story: 16 to 17 counts, 17 to 18 does not. That
  // step resets both completion flags and marks the settings dirty; any other step just stores the
  // index.
  const bool finishedNow = m_StoryProgress < kStoryLevelCount && index >= kStoryLevelCount;
  m_StoryProgress = index;
  m_StoryProgressCopy = index;
  if (!finishedNow) return;
  m_StoryCompletedSeen = 0;
  m_StoryCompletedNotified = 0;
  MarkDirty();
}

void Settings::UpdateStoryProgress() {
  if (!m_Game) return;
  const int index = GetStoryLevelIndex(m_Game->GetSinglePlayerLevelFile().c_str());
  // Replaying an earlier level never moves the progress back.
  if (index > m_StoryProgress) SetStoryProgress(index);
}

bool Settings::RefreshProgress(int flags, int ignored) {
  (void)ignored;
  // With both flags set, the completion notice and the extras count are brought up to date first.
  // The collection below then finds no extras above the stored count, so its result rests on
  // secrets and packages.
  if (flags == 3) {
    if (m_StoryProgress > kStoryLevelCount - 1 && !m_StoryCompletedNotified) {
      m_StoryCompletedNotified = 1;
      MarkDirty();
    }
    const int extras = CountExtras();
    if (extras != m_ExtrasCount) {
      m_ExtrasCount = extras;
      MarkDirty();
    }
  }
  std::vector<std::wstring> news;
  // The lines are thrown away; what counts is the commit of the new counts and whether there was
  // any news.
  return CollectNewProgress(news, true, flags);
}

int Settings::CountExtras() const {
  int open = 0;
  // A progress of 17 opens the first built-in map and adds 1; at 16 the sum from this loop is 0.
  for (int threshold : kExtraMapThresholds) open += m_StoryProgress >= threshold ? 1 : 0;
  std::vector<std::string> names(std::begin(kExtraMapNames), std::end(kExtraMapNames));
  return open + CountNewExtraLevels(names);
}

int Settings::CountUnlockedExtras() const { return CountExtras(); }

int Settings::CountAvailableExtraMaps() const {
  std::vector<std::unique_ptr<LevelContent>> levels;
  // The collected levels are freed on return, since only their number is wanted.
  return CollectExtraLevels(levels, false);
}

bool IsExtraMissionUnlocked(const std::string& levelMapPath, const Settings* profile) {
  const size_t slash = levelMapPath.find_last_of("/\\");
  // Only the file name counts, compared without regard to letter case: "Maps/frontierdusk.exp" is
  // closed at progress 16 and open at 17.
  const std::string name = slash == std::string::npos ? levelMapPath : levelMapPath.substr(slash + 1);
  if (profile) return profile->IsExtraOpen(name);
  return std::none_of(std::begin(kExtraMapNames), std::end(kExtraMapNames),
                      [&](const char* extra) { return strcasecmp(extra, name.c_str()) == 0; });
}

bool Settings::IsExtraOpen(const std::string& name) const {
  for (size_t i = 0; i < std::size(kExtraMapNames); ++i) {
    if (strcasecmp(name.c_str(), kExtraMapNames[i]) == 0) return m_StoryProgress >= kExtraMapThresholds[i];
  }
  // A name that is not in the built-in table has no threshold and is open.
  return true;
}

// Bit 1 asks for secrets and extras, bit 2 for packages, and 3 for both. Without commit the stored
// counts stay, so extras and packages are reported again at the next call. The list is emptied
// first, so lines from an earlier call are lost.
bool Settings::CollectNewProgress(std::vector<std::wstring>& list, bool commit, int flags) {
  list.clear();
  if (flags & 1) {
    INewSecretsCounter* secrets = m_Game ? m_Game->GetNewSecretsCounter() : nullptr;
    const int newSecrets = secrets ? secrets->CountNewSecrets(commit) : 0;
    if (newSecrets > 0) {
      list.push_back(LocalisedText(newSecrets == 1 ? "&MenuEpisodeStatistics_NewSecret&"
                                                   : "&MenuEpisodeStatistics_NewSecrets&"));
    }
    const int extras = CountExtras();
    if (extras > m_ExtrasCount) {
      // Singular or plural must be settled before the commit overwrites the stored count. With 2
      // stored and 3 open this is true; after the commit the difference would be 0.
      const bool one = extras == m_ExtrasCount + 1;
      if (commit) {
        m_ExtrasCount = extras;
        MarkDirty();
      }
      list.push_back(LocalisedText(one ? "&MenuEpisodeStatistics_NewExtraMap&" : "&MenuEpisodeStatistics_NewExtraMaps&"));
    }
  }
  if (flags & 2) {
    const int packages = m_Game ? m_Game->CountExtraMapPackages() : 0;
    // A falling number is no news and leaves the stored count: after 3 packages drop to 2, putting
    // one back is not announced.
    if (packages > m_DlcCount) {
      if (commit) {
        m_DlcCount = packages;
        MarkDirty();
      }
      list.push_back(LocalisedText("&MenuInfo_NewDLC&"));
    }
  }
  // Secrets alone set no dirty mark above, so a commit with only secrets relies on this one.
  if (!list.empty() && commit) MarkDirty();
  return !list.empty();
}

void Settings::MergeInstalledContent() {
  if (!g_pTools) return;
  std::vector<std::wstring> installed;
  g_pTools->ListInstalledContent(installed);
  for (const std::wstring& name : installed) {
    // Names are only added, never removed, so a package that has since been uninstalled stays
    // known. The search keeps duplicates out.
    if (std::find(m_DlcNames.begin(), m_DlcNames.end(), name) == m_DlcNames.end()) m_DlcNames.push_back(name);
  }
}

void Settings::SetRegion(int32_t value) {
  m_Region = value;
  MarkDirty();
}

bool Settings::TakeTutorialAnnouncement(bool commit) {
  // Without commit this is a peek that can be repeated; after a commit the announcement is never
  // handed out again by this object unless the flag is reset.
  if (m_TutorialAnnounced) return false;
  if (commit) {
    m_TutorialAnnounced = 1;
    MarkDirty();
  }
  return true;
}

// Tries the default bindings in order and takes the first key that no binding in force uses. The
// change is made on a copy, so when no key is free the current bindings stay untouched.
void Settings::AssignFreeKey(int action) {
  if (!m_InputSettings) return;
  InputSettings* copy = CreateInputSettings(m_InputSettings);
  if (!copy) return;
  InputSetting* freeKey = nullptr;
  const int count = m_InputSettings->GetActionCount();
  for (int i = 0; i < count && !freeKey; ++i) {
    InputSetting* candidate = m_InputSettings->CreateDefaultBinding(i);
    // Only a digital input on a real device with a positive code will do, which rules out axes and
    // empty slots.
    const bool usable = candidate && candidate->GetType() == kInputSettingDigital &&
                        candidate->m_Device != InputDevices::kNone && candidate->GetCode() > 0;
    bool taken = false;
    for (int j = 0; usable && j < m_InputSettings->GetBindingCount() && !taken; ++j) {
      const InputSetting* inForce = m_InputSettings->GetBinding(j);
      // The comparison is with the bindings in force, not the defaults, so a default key the
      // player has moved away from is free again.
      taken = inForce && candidate->Equals(*inForce);
    }
    if (usable && !taken) {
      freeKey = candidate;
    } else {
      // Each rejected candidate is freed here; the chosen one leaves the loop alive and is handed
      // to the copy below.
      delete candidate;
    }
  }
  if (!freeKey) {
    delete copy;
    return;
  }
  copy->SetBinding(action, freeKey);
  // The swap comes before the save and the refresh so that both work with the new bindings. A
  // pointer taken earlier from GetInputSettings is dangling from here on.
  delete m_InputSettings;
  m_InputSettings = copy;
  SaveSettings(std::string());
  if (g_pGameInputController) g_pGameInputController->RefreshBindings();
}

namespace profile_names {

std::string ReplaceDisallowedCharacters(const std::string& name) {
  static constexpr const char* kAllowed =
      " abcdefghijklmnoprstquwvxyzABCDEFGHIJKLMNOPRSTQUWVXYZ0123456789_~!@#$^()-+={}[]";
  std::string result = name;
  for (char& c : result) {
    // The test for a zero byte is needed because strchr also finds the terminator of the allowed
    // set. Bytes are handled singly, so a two-byte UTF-8 letter becomes two underscores.
    if (c == '\0' || !std::strchr(kAllowed, c)) c = '_';
  }
  return result;
}

std::string KeepGivenProfileName(const std::string& name) {
  // A developer's name is taken as given, only never as a way out of the
  // profiles folder: no separator, drive or control character, and no name
  // of dots alone.
  std::string result = name;
  for (char& c : result) {
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  // The name ".." becomes "__". An empty name also passes the test, but there is nothing to fill
  // and it stays empty.
  if (result.find_first_not_of('.') == std::string::npos) std::fill(result.begin(), result.end(), '_');
  return result;
}

std::string ChooseProfileFileName(const char* autoProfile, const char* userName, bool editor) {
  if (editor) return "editorDefault.pro";
  // The given name is used whole: no ".pro" is added and the 15-character limit does not apply.
  if (autoProfile && *autoProfile) return KeepGivenProfileName(autoProfile);
  if (!userName || !*userName) return "default.pro";
  std::string name(userName, strnlen(userName, 255));
  // "Bartholomew-James" has 17 characters and becomes "Bartholomew-Jam.pro". Two long names with
  // the same first 15 would share one file; a name of exactly 15 is not cut and leaves saving on.
  if (name.size() > static_cast<size_t>(kMaxUserNameChars)) {
    name.resize(kMaxUserNameChars);
    g_bSettingsSaveSuspended = true;
  }
  return ReplaceDisallowedCharacters(name) + ".pro";
}

}  // namespace profile_names
