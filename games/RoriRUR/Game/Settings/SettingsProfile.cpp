// Reading and writing the settings through the engine's profile store: the
// 53-byte "Options" block, the named values and the custom bindings.

#include <cmath>
#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Settings/DefaultSettings.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/data_protection.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs_file.h"

namespace {

// The profile's named value of the subtitles choice.
constexpr const char* kSubtitlesValue = "Subtitles";

using OptionsBlock = uint8_t[SettingsLayout::kOptionsSize];

// Appends bytes from position 0 on; writes past the end are dropped.
class OptionsWriter {
 public:
  explicit OptionsWriter(OptionsBlock& block) : block_(block) {}
  // Keeps the low 8 bits, so 300 is stored as 44 and -1 as 255; a value that must survive a load
  // has to fit 0 to 255. The position moves on even for a dropped byte.
  void Put(int32_t value) {
    if (position_ < SettingsLayout::kOptionsSize) block_[position_] = static_cast<uint8_t>(value & 0xFF);
    ++position_;
  }
  void PutBool(bool value) { Put(value ? 1 : 0); }

 private:
  OptionsBlock& block_;
  int position_ = 0;
};

// Only an exact 1 counts as true; a stray value such as 255 loads as false, just like 0.
bool OptionBool(uint8_t byte) { return byte == 1; }

// Stores gamma in hundredths, cut toward zero: 1.25 becomes 125, and ApplyOptions multiplies by
// 0.01 to get 1.25 back. The finite test comes first because converting infinity or not-a-number
// to an integer is undefined.
uint8_t GammaByte(float gamma) {
  const float scaled = gamma * 100.0f;
  if (!std::isfinite(scaled) || scaled <= 0.0f) return 0;
  return static_cast<uint8_t>(static_cast<int32_t>(scaled) & 0xFF);
}

std::string SettingsProfilePath() {
  if (!g_pTools) return std::string();
  const qrv::string path = g_pTools->GetCurrentProfilePath();
  std::string text(path.c_str(), path.length());
  if (text.size() > static_cast<size_t>(SettingsLayout::kMaxProfilePathBytes)) {
    text.resize(SettingsLayout::kMaxProfilePathBytes);
  }
  return text;
}

bool ReadWideValue(const char* name, std::wstring& out) {
  qrv::wstring value;
  if (!g_pTools || !g_pTools->GetProfileValueWText(name, value)) return false;
  out.assign(value.c_str(), value.length());
  return true;
}

}  // namespace

// The order of the Put calls is the format: ApplyOptions reads the bytes by fixed position,
// counted from 0. Inserting or moving a call shifts the bytes behind it and misreads profiles
// already stored, so both methods must change together.
void Settings::BuildOptions(OptionsBlock& block) const {
  std::memset(block, 0, sizeof(block));
  OptionsWriter out(block);
  const InputSettings* input = m_InputSettings;
  out.Put(m_Difficulty);
  out.PutBool(input && input->m_YAxisInverted);
  out.Put(input ? input->m_AxisFactorLevel : 5);
  out.Put(input ? input->GetKeyboardPreset() : 0);
  out.Put(input ? input->GetPadPreset() : 0);
  out.PutBool(input && input->m_Vibration);
  out.PutBool(m_LiveProfile);
  out.Put(input ? input->m_OptionInt2 : 1);
  out.Put(input ? input->m_OptionInt1 : 1);
  out.Put(m_DlcCount);
  // These groups land in bytes 10 to 16 in the order listed, so group 3 sits last, in byte 16, and
  // not between 2 and 4.
  for (int group : {0, 1, 2, 4, 5, 6, 3}) out.Put(m_Volumes[static_cast<size_t>(group)]);
  out.PutBool(m_FirstLoad);
  out.PutBool(m_GammaConfirmed);
  for (float gamma : m_Gamma) out.Put(GammaByte(gamma));
  out.PutBool(m_TutorialAnnounced);
  out.Put(m_Volumes[10]);
  out.PutBool(g_bProfileSpareFlag);
  out.Put(g_pTools ? g_pTools->GetStoredEngineByte() : CTools::kDefaultStoredEngineByte);
  // Lowest byte first, whatever the machine's byte order: 0x01020304 goes out as 04, 03, 02, 01 in
  // bytes 26 to 29.
  for (int shift = 0; shift < 32; shift += 8) out.Put(static_cast<int32_t>((m_SeenMask >> shift) & 0xFF));
  out.Put(m_SeenMask2);
  out.Put(m_MpMinPlayers);
  out.PutBool(m_MpFromSpOptionSet);
  out.PutBool(m_MpFromSpOption);
  out.Put(m_DlcInstalledCount);
  out.Put(m_MpMaxPlayers);
  out.Put(m_MpGameOption);
  out.Put(m_MpPrivateServer);
  out.Put(m_FreeRaceMinutes);
  out.PutBool(g_bAnnouncerOn);
  for (uint8_t flags : m_IntroHintFlags) out.Put(flags);
}

// A developer preset of 0 or more wins, so the stored presets are then ignored. With gamepad input
// forced, both presets become 1 whatever the profile says.
void Settings::ApplyPresetsFromOptions(int keyboard, int pad) {
  if (!m_InputSettings || g_DeveloperOptions.ForceControlsPreset >= 0) return;
  const bool forced = IsGamepadInputForced();
  m_InputSettings->SetKeyboardPreset(forced ? 1 : keyboard);
  m_InputSettings->SetPadPreset(forced ? 1 : pad);
}

// Needs a complete block: LoadSettings pads a short one with zeros, so a missing byte reads as 0
// or false. Named values and custom bindings are read afterwards and may override what is set
// here.
void Settings::ApplyOptions(const OptionsBlock& b) {
  m_Difficulty = b[0];
  if (m_InputSettings) {
    m_InputSettings->m_YAxisInverted = OptionBool(b[1]) ? 1 : 0;
    m_InputSettings->SetAxisFactorLevel(b[2]);
  }
  ApplyPresetsFromOptions(b[3], b[4]);
  TellControllerToRebind();
  if (m_InputSettings) {
    m_InputSettings->SetVibration(OptionBool(b[5]));
    m_InputSettings->m_OptionInt2 = b[7];
    m_InputSettings->m_OptionInt1 = b[8];
  }
  m_LiveProfile = OptionBool(b[6]) ? 1 : 0;
  m_DlcCount = b[9];
  m_Volumes[0] = b[10];
  // One stored byte feeds several groups: byte 11 sets 1 and 2, byte 13 sets 4 and 5, byte 15 sets
  // 3 and 6 to 9. SetNewProfileDefaults groups them the same way as music, vehicle and
  // environment.
  m_Volumes[1] = m_Volumes[2] = b[11];
  m_Volumes[4] = m_Volumes[5] = b[13];
  for (int group : {3, 6, 7, 8, 9}) m_Volumes[static_cast<size_t>(group)] = b[15];
  m_FirstLoad = OptionBool(b[17]) ? 1 : 0;
  m_GammaConfirmed = OptionBool(b[18]) ? 1 : 0;
  for (int i = 0; i < SettingsLayout::kGammaCount; ++i) m_Gamma[static_cast<size_t>(i)] = b[19 + i] * 0.01f;
  m_TutorialAnnounced = OptionBool(b[22]) ? 1 : 0;
  m_Volumes[10] = b[23];
  g_bProfileSpareFlag = OptionBool(b[24]);
  if (g_pTools) g_pTools->SetStoredEngineByte(b[25]);
  m_SeenMask = static_cast<uint32_t>(b[26]) | static_cast<uint32_t>(b[27]) << 8 |
               static_cast<uint32_t>(b[28]) << 16 | static_cast<uint32_t>(b[29]) << 24;
  m_SeenMask2 = b[30];
  m_MpMinPlayers = b[31];
  m_MpFromSpOptionSet = OptionBool(b[32]) ? 1 : 0;
  m_MpFromSpOption = OptionBool(b[33]) ? 1 : 0;
  m_DlcInstalledCount = b[34];
  m_MpMaxPlayers = b[35];
  m_MpGameOption = b[36];
  m_MpPrivateServer = b[37];
  m_FreeRaceMinutes = b[38];
  SetCommentatorEnabled(b[39] != 0);
  for (int i = 0; i < SettingsLayout::kIntroHintCount; ++i) m_IntroHintFlags[static_cast<size_t>(i)] = b[40 + i];
}

// Used when the profile has no options block. The axis factor is not set here; LoadSettings
// supplies it after either path.
void Settings::SetNewProfileDefaults() {
  m_Preferences = 0;
  m_MpMinPlayers = 2;
  m_Difficulty = 1;
  if (m_InputSettings) {
    m_InputSettings->m_YAxisInverted = 0;
    if (g_DeveloperOptions.ForceControlsPreset < 0) m_InputSettings->SetPresets(0, 0);
  }
  TellControllerToRebind();
  if (g_RunningLevel.forceFeedback) g_RunningLevel.forceFeedback->Resume(InputPresets::kVibrationPauseReason);
  if (m_InputSettings) {
    m_InputSettings->m_Vibration = 1;
    m_InputSettings->m_OptionInt1 = 1;
    m_InputSettings->m_OptionInt2 = 1;
  }
  m_LiveProfile = 0;
  const DefaultVolumes& d = g_DefaultVolumes;
  // The assignment below replaces the whole array. Group 11 is not in the options block and has no
  // default here, so its current value is carried over.
  const int32_t keep11 = m_Volumes[11];
  m_Volumes = {d.master, d.music, d.music, d.environment, d.vehicle, d.vehicle,
               d.environment, d.environment, d.environment, d.environment, d.chat, keep11};
  m_DlcCount = 0;
  m_FirstLoad = 1;
  m_GammaConfirmed = 1;
  m_Gamma.fill(DefaultGamma());
  m_TutorialAnnounced = 0;
  g_bProfileSpareFlag = false;
  if (g_pTools) g_pTools->SetStoredEngineByte(CTools::kDefaultStoredEngineByte);
  m_SeenMask = 0;
  m_MpFromSpOptionSet = 0;
  m_MpFromSpOption = 0;
  m_MpMaxPlayers = 10;
  m_MpGameOption = 5;
  m_MpPrivateServer = 0;
  m_FreeRaceMinutes = 8;
  m_IntroHintFlags.fill(0);
  g_bAnnouncerOn = true;
  m_SeenMask2 = 0;
}

void Settings::TellControllerToRebind() {
  if (g_pGameInputController) g_pGameInputController->RefreshBindings();
}

namespace {

// Where profiles kept these before the account record held them.
constexpr const char* kLegacyPasswordValue = "Password";
constexpr const char* kLegacyRememberedValue = "RememberedPassword";
constexpr const char* kLegacyMailValue = "Mail";

}  // namespace

// A missing, an empty and an unopenable value all come back as an empty string, so callers treat
// each as no secret.
std::string Settings::ReadStoredSecret(const char* name) const {
  qrv::string stored;
  if (!g_pTools || !g_pTools->GetProfileValueText(name, stored) || stored.empty()) return std::string();
  qrv::string clear;
  if (!g_pTools->UnprotectData(stored.c_str(), clear)) {
    // Never take a stored text that does not open as a password.
    CrashLogWarning("Settings: stored \"%s\" could not be unprotected and was dropped\n", name);
    return std::string();
  }
  return std::string(clear.c_str(), clear.length());
}

namespace {

// What the player earned and bought with it: a value the profile lacks
// leaves the setting as it is.
struct UnlockValue {
  const char* name;
  // Exactly one of the two member pointers is set in each row. WriteNamedValues takes maskField
  // whenever signedField is null, so a row with neither would go through a null member pointer.
  int32_t Settings::*signedField;
  uint32_t Settings::*maskField;
};
constexpr UnlockValue kUnlockValues[] = {
    {"Cash", &Settings::m_Cash, nullptr},
    {"ClassesOwned", nullptr, &Settings::m_OwnedClassMask},
    {"ClassesAffordable", nullptr, &Settings::m_AffordableClassMask},
    {"ClassesNewlyAffordable", nullptr, &Settings::m_NewAffordableClassMask},
    {"ItemsOwned", nullptr, &Settings::m_OwnedItemsMask},
    {"ItemsOffered", nullptr, &Settings::m_ItemMask},
};

}  // namespace

// Empties the password, the remembered password and the mail first, so nothing of the previous
// profile stays behind; a partial read stops there.
void Settings::ReadAccount(bool full) {
  engine::protection::Wipe(m_Password);
  m_RemovePassword = false;
  m_RememberedPassword.clear();
  m_Mail.clear();
  if (!full) return;
  engine::accounts::Record account;
  const bool hasAccount = g_pTools->GetProfileAccount(account);
  // Profiles written before the account record kept these as values of
  // their own: they move into the record at the next save.
  if (!hasAccount || !account.isProtected) m_Password = ReadStoredSecret(kLegacyPasswordValue);
  m_RememberedPassword = !account.rememberedPassword.empty() ? account.rememberedPassword
                                                             : ReadStoredSecret(kLegacyRememberedValue);
  // The member holds its own copy by now, so the record's text can be cleared from memory.
  engine::protection::Wipe(account.rememberedPassword);
  qrv::string mail;
  if (!account.mail.empty()) {
    m_Mail = account.mail;
  } else if (g_pTools->GetProfileValueText(kLegacyMailValue, mail)) {
    m_Mail.assign(mail.c_str(), mail.length());
  }
}

// The password has three cases: removal wins over setting, a nonempty m_Password is sent as the
// new one, and with neither update.password keeps its default.
void Settings::WriteAccount() {
  engine::accounts::Update update;
  update.displayName = m_GamerName;
  update.online = m_LiveProfile != 0;
  if (m_RemovePassword) {
    update.password = engine::accounts::PasswordChange::kRemove;
  } else if (!m_Password.empty()) {
    update.password = engine::accounts::PasswordChange::kSet;
    update.newPassword = m_Password;
  }
  update.mail = m_Mail;
  update.rememberedPassword = m_RememberedPassword;
  const bool stored = g_pTools->SetProfileAccount(update);
  engine::protection::Wipe(update.newPassword);
  engine::protection::Wipe(update.rememberedPassword);
  // If the store refuses, m_Password and m_RemovePassword stay as they are, so the next save sends
  // the same change again.
  if (stored) {
    // The profile keeps only the verifier: the password is not held on.
    engine::protection::Wipe(m_Password);
    m_RemovePassword = false;
  }
  for (const char* legacy : {kLegacyPasswordValue, kLegacyRememberedValue, kLegacyMailValue}) {
    g_pTools->DeleteProfileValue(legacy);
  }
}

// A partial read still takes the preferences, and the gamer name if asked to, while the network
// nick falls back to the profile name. Unlock values the read skips keep what they had.
void Settings::ReadNamedValues(bool full, bool readGamerName) {
  if (full) m_AIDebug.Read();
  if (full) m_CheatMenu.Read();
  for (const UnlockValue& value : kUnlockValues) {
    int stored = 0;
    if (!full || !g_pTools->GetProfileValueInt(value.name, stored)) continue;
    if (value.signedField) this->*value.signedField = stored;
    if (value.maskField) this->*value.maskField = static_cast<uint32_t>(stored);
  }
  std::wstring gamerName;
  if (full || readGamerName) ReadWideValue("GamerName", gamerName);
  m_GamerName = gamerName;
  std::wstring nick = GetProfileNameW();
  if (full) ReadWideValue("NetNickW", nick);
  m_NetNick = nick;
  int preferences = 0;
  if (g_pTools->GetProfileValueInt("preferences", preferences)) m_Preferences = preferences;
  // The player's own choice; a profile without one keeps what the speech
  // language suggests.
  int subtitles = 0;
  if (full && g_pTools->GetProfileValueInt(kSubtitlesValue, subtitles)) m_Subtitles = subtitles != 0;
  ReadAccount(full);
  int yInverted = 0;
  if (!m_InputSettings) return;
  // The named value can only switch the inversion on: a stored 0 or no value keeps what byte 1 of
  // the options block gave.
  if (!full) {
    m_InputSettings->m_YAxisInverted = 0;
  } else if (g_pTools->GetProfileValueInt("YAxisInv", yInverted) && yInverted != 0) {
    m_InputSettings->m_YAxisInverted = 1;
  }
}

void Settings::ReadInputBindings(bool full) {
  if (!m_InputSettings) return;
  const int kind = g_pTools->GetProfileValueKind("InputSettings");
  // A negative kind is taken as no stored value and brings the defaults. Kind 4 is the only one
  // read as binary; another kind leaves the bindings as they are.
  if (kind < 0) {
    m_InputSettings->RestoreDefaults();
  } else if (kind == 4) {
    const int size = g_pTools->GetProfileValueBinarySize("InputSettings");
    std::vector<uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
    if (size > 0 && g_pTools->GetProfileValueBinary("InputSettings", bytes.data(), size) == size) {
      fs::vectorfile stream(bytes);
      if (m_InputSettings->LoadCustomBindings(stream)) {
        // The presets were applied before the player's own bindings arrived.
        m_InputSettings->RebuildBindings();
      } else {
        CrashLogWarning("Settings: stored input bindings are damaged\n");
      }
    }
  }
  if (!full) m_InputSettings->RestoreDefaults();
}

// The order matters: the options block comes first, then the named values that may override it,
// then the bindings on top of the presets. The volumes are applied once the groups are filled.
void Settings::LoadSettings(bool full) {
  if (!g_pTools) return;
  const bool mayRead = !m_Game || m_Game->MayReadProfileData();
  bool readGamerName = false;
  if (!mayRead && full) {
    full = false;
    readGamerName = true;
  }
  const std::string path = SettingsProfilePath();
  // A permitted full read goes ahead and records its path. A partial one for that same path stops
  // here, so it cannot replace loaded values with defaults.
  if (mayRead && full) {
    m_LastFullProfilePath = path;
  } else if (path == m_LastFullProfilePath) {
    return;
  }
  OptionsBlock block = {};
  const int stored = g_pTools->GetProfileValueBinarySize(SettingsLayout::kOptionsName);
  // A negative size means no block and brings the new-profile defaults; an empty block is applied
  // as zeros. A 32-byte block would fill bytes 0 to 31 and leave the rest 0, and one longer than
  // the array is cut.
  if (stored >= 0) {
    std::vector<uint8_t> bytes(static_cast<size_t>(stored));
    if (stored > 0 && g_pTools->GetProfileValueBinary(SettingsLayout::kOptionsName, bytes.data(), stored) == stored) {
      std::memcpy(block, bytes.data(), std::min<size_t>(bytes.size(), sizeof(block)));
    }
    ApplyOptions(block);
  } else {
    SetNewProfileDefaults();
  }
  // A 0 in byte 32 marks the choice as not made, as in a new profile, and both flags then become
  // 1. A stored 1 keeps the choice in byte 33, even when that is 0.
  if (m_MpFromSpOptionSet == 0) m_MpFromSpOptionSet = m_MpFromSpOption = 1;
  // SetNewProfileDefaults leaves the axis factor alone, so a new profile gets its 5 here.
  if (m_InputSettings) m_InputSettings->SetAxisFactorLevel(stored >= 0 ? block[2] : 5);
  g_Difficulty = m_Difficulty;
  if (m_Game) m_Game->MirrorDifficulty(m_Difficulty);
  ReadNamedValues(full, readGamerName);
  // A partial read is no read of the profile's own values: defaults.
  m_MultiplayerSettings->Load(full);
  if (m_Game) m_Game->LoadProfileData(full);
  ReadInputBindings(full);
  TellControllerToRebind();
  // Must follow ReadAccount, which reloads the remembered password and would overwrite the queued
  // one. A partial load leaves it queued for the next full one.
  if (full && m_HasQueuedPassword) {
    SetRememberedPassword(m_QueuedPassword);
    m_QueuedPassword.clear();
    m_HasQueuedPassword = false;
  }
  // A partial load always refreshes, a full one only on a first load outside a profile switch.
  // m_FirstLoad is cleared before the creation test below, so it is used up even when that test
  // skips the refresh.
  const bool refresh = !full || (m_FirstLoad && !(m_Game && m_Game->IsSwitchingProfile()));
  if (full && refresh) m_FirstLoad = 0;
  if (refresh && !(full && m_Game && m_Game->IsCreatingProfile())) {
    RefreshProgress(3, 0);
    m_Dirty = 0;
    if (m_Game) m_Game->SetSavePending(false);
  }
  ApplyVolumes();
  if (m_Game) m_Game->OnProfileLoaded(stored >= 0);
}

// The refusals differ in what they leave behind: suspended saving or a changed sign-in touches no
// flag, a busy state marks the save pending, and unavailable storage counts the save as finished,
// so it is not kept waiting. Callers must have checked g_pTools.
bool Settings::SaveBlocked() {
  if (g_bSettingsSaveSuspended || (m_Game && m_Game->HasSignedInProfileChanged())) return true;
  const bool busy = g_pTools->GetProfileStatus() == 1;
  if (busy || (m_Game && (m_Game->CannotSaveNow() || !m_Game->IsSaveSwitchOn()))) {
    if (m_Game) m_Game->SetSavePending(true);
    return true;
  }
  if (m_Game && !m_Game->IsProfileStorageAvailable()) {
    FinishSave();
    return true;
  }
  return false;
}

void Settings::FinishSave() {
  m_Dirty = 0;
  m_SaveRequested = 0;
  if (m_Game) m_Game->SetSavePending(false);
}

void Settings::WriteNamedValues() {
  g_pTools->SetProfileValueWText("GamerName", m_GamerName.c_str());
  g_pTools->SetProfileValueWText("NetNickW", m_NetNick.c_str());
  g_pTools->SetProfileValueInt("preferences", m_Preferences);
  g_pTools->SetProfileValueInt("LiveProfile", m_LiveProfile);
  g_pTools->SetProfileValueInt(kSubtitlesValue, m_Subtitles);
  WriteAccount();
  g_pTools->SetProfileValueInt("MenuKeyboardPreset", 1);
  m_AIDebug.Write();
  m_CheatMenu.Write();
  for (const UnlockValue& value : kUnlockValues) {
    // Masks are stored as signed values with the same 32 bits: 0x80000000 goes out as -2147483648,
    // and the cast in ReadNamedValues restores it.
    const int32_t stored = value.signedField ? this->*value.signedField
                                             : static_cast<int32_t>(this->*value.maskField);
    g_pTools->SetProfileValueInt(value.name, stored);
  }
}

// An empty profilePath means the current profile. The values are set in the profile store first
// and SaveProfile comes last, so a value set after it would miss this write.
void Settings::SaveSettings(std::string profilePath) {
  if (!g_pTools || SaveBlocked()) return;
  const std::string target = profilePath.empty() ? SettingsProfilePath() : profilePath;
  OptionsBlock block;
  BuildOptions(block);
  g_pTools->SetProfileValueBinary(SettingsLayout::kOptionsName, block, SettingsLayout::kOptionsSize);
  WriteNamedValues();
  m_MultiplayerSettings->Save();
  if (m_Game) m_Game->SaveProfileData();
  if (m_InputSettings) {
    std::vector<uint8_t> bytes;
    fs::vectorfile stream(bytes);
    m_InputSettings->SaveCustomBindings(stream);
    g_pTools->SetProfileValueBinary("InputSettings", bytes.data(), static_cast<int>(bytes.size()));
  }
  if (!g_pTools->SaveProfile(target.c_str())) {
    // The changes stay marked, so the next save the game asks for writes
    // them; a storage that refuses is not asked again every frame.
    if (!m_SaveFailureReported) CrashLogWarning("Settings: the profile could not be written\n");
    m_SaveFailureReported = true;
    m_Dirty = 1;
    m_SaveRequested = 0;
    if (m_Game) m_Game->SetSavePending(false);
    return;
  }
  // Lets a later failure be logged again; in a run of failures only the first one is.
  m_SaveFailureReported = false;
  FinishSave();
}
