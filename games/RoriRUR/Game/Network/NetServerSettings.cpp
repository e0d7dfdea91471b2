/*
 * Keeps a host's rules and moves them through two forms: a script file on disk and a typed
 * container sent to peers. Loading resets some settings, then applies the file's keywords one at a
 * time; saving rebuilds the whole text from the fields, declarations first. The network side
 * writes a main and an extra group and reads them back in the same order, into a copy that
 * replaces the live rules only when the whole container passes. Names and player counts go through
 * the same cutting and clamping setters from either source.
 */
#include "games/RoriRUR/Game/Network/NetServerSettings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/NetDataContainer.h"
#include "platform/engine/services/data_protection.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

CRTTINative<NetServerSettings> NetServerSettings::s_RTTI("NetServerSettings", NetServerSettings::kClassId,
                                                         &NoRTTIFields, nullptr);

namespace server_settings {
namespace {

constexpr const char* kDeclarations[] = {
    "!ServerName(s)",  "!MaxPlayers(i)",         "!LoopLevels()",          "!Dedicated()",
    "!Password(s)",    "!InternetGame()",        "!GamePort(i)",           "!CommPort(i)",
    "!ShowDamageMessages()", "!TeamKillAutoKickBan(i)", "!AwayFromKeyboardTime(i)", "!FriendlyFire()"};
// Follows the others only in a file that gives a mode a time limit.
constexpr const char* kModeTimeLimitDeclaration = "!TimeLimit(s, i)";
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kHexDigits = "0123456789abcdef";

// Cuts a UTF-8 text to at most `limit` bytes, never inside a sequence.
std::string CutUtf8(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  // With limit 4, the text abc followed by the bytes C3 A9 has a continuation byte at index 4, so
  // end steps back to 3 and the result is abc. Testing the first byte left out is enough: if it
  // starts a sequence, the cut already falls between two characters.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Leaves `out` untouched on failure. Empty text, an odd length or a single non-hex character
// fails, so OpenPassword can recognise such a value as hand-written before it tries to unseal it.
// The pair "4a" gives 4 * 16 + 10 = 74.
bool FromHex(const std::string& hex, std::string& out) {
  if (hex.empty() || hex.size() % 2 != 0) return false;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]);
    const int low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  out = std::move(bytes);
  return true;
}

}  // namespace

int DefaultMaxPlayers() {
  const int forced = g_BrimelGameState.debug.ForcedMaxPlayers[0];
  return forced > 0 ? forced : kDefaultMaxPlayers;
}

int MaxPlayersLimit() {
  const int forced = g_BrimelGameState.debug.ForcedMaxPlayers[1];
  return forced > 0 ? forced : kMaxPlayersLimit;
}

std::string QuoteScriptText(const std::string& text, size_t limit) {
  // The limit counts bytes before escaping, so the result may be longer: the three bytes a"b come
  // back as the six characters "a\"b".
  const std::string kept = CutUtf8(text, limit);
  std::string quoted = "\"";
  for (const char c : kept) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// An empty return means the protection failed, and BuildFileText then omits the password line.
// Sealed bytes may hold any value, so each becomes two hex digits that need no escaping: 0xA7
// becomes "a7".
std::string SealPassword(const std::string& clear) {
  std::string sealed;
  if (!engine::protection::Protect(clear, sealed)) return std::string();
  std::string hex;
  hex.reserve(sealed.size() * 2);
  for (const unsigned char c : sealed) {
    hex += kHexDigits[c >> 4];
    hex += kHexDigits[c & 0xF];
  }
  return hex;
}

// Both steps must succeed for the text to count as sealed. A hand-written password that happens to
// be valid hex still comes back as typed when Unprotect refuses it.
std::string OpenPassword(const std::string& stored) {
  std::string sealed;
  std::string clear;
  if (FromHex(stored, sealed) && engine::protection::Unprotect(sealed, clear)) return clear;
  return stored;
}

}  // namespace server_settings

// ---- the part that travels ----

NetServerSettingsBase::NetServerSettingsBase() : m_MaxPlayers(server_settings::DefaultMaxPlayers()) {}

void NetServerSettingsBase::SetServerName(const std::string& name) {
  m_ServerName = server_settings::CutUtf8(name, server_settings::kMaxNameBytes);
}

void NetServerSettingsBase::SetMaxPlayersText(const std::string& text) {
  // strtol gives 0 for text that does not start with a number, which the setter then clamps to 1;
  // "12x" gives 12.
  SetMaxPlayers(static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)));
}

bool NetServerSettingsBase::IsMaxPlayersInvalid() const {
  return m_MaxPlayers <= 0 || m_MaxPlayers > server_settings::MaxPlayersLimit();
}

// With a limit of 32, 0 becomes 1 and 40 becomes 32, both returning false. SetMaxPlayers drops
// that result, so a count out of range is corrected silently, whether it came from the file or
// from a peer.
bool NetServerSettingsBase::ValidateMaxPlayers() {
  if (m_MaxPlayers <= 0) {
    m_MaxPlayers = 1;
    return false;
  }
  if (m_MaxPlayers > server_settings::MaxPlayersLimit()) {
    m_MaxPlayers = server_settings::MaxPlayersLimit();
    return false;
  }
  return true;
}

namespace {
// The values of each type the two groups hold.
constexpr int kNetFormInts = 3;
// Four flags of the main group plus friendly fire. Adding a field to either group means changing
// these counts too, or ReadFields refuses what WriteFields produced.
constexpr int kNetFormBytes = 5;
constexpr int kNetFormStrings = 1;
// Longest automatic-kick settings a peer may send: a day away, a thousand kills.
constexpr int32_t kMaxTeamKillAutoKick = 1000;
constexpr int32_t kMaxAwayFromKeyboardTime = 24 * 60 * 60;

// Takes the byte even when it is bad: 2 sets the flag but returns false, and ReadFields then
// discards the copy it was set in.
bool NextFlag(NetDataContainer& in, bool& flag) {
  const uint8_t value = in.NextByte();
  flag = value != 0;
  return value <= 1;
}

// A peer's name reaches menus and the log: no control characters.
std::string PrintableName(const std::string& name) {
  std::string kept;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept += c;
  }
  return kept;
}
}  // namespace

// The order within each value type is the format: ReadMainGroup must take the values in the order
// they are added here.
void NetServerSettingsBase::WriteMainGroup(NetDataContainer& out) const {
  out.AddString(m_ServerName);
  out.AddInt(m_MaxPlayers);
  for (const bool flag : {m_LoopLevels, m_Dedicated, m_PasswordFlag, m_ShowDamageMessages}) {
    out.AddByte(flag ? 1 : 0);
  }
}

bool NetServerSettingsBase::ReadMainGroup(NetDataContainer& in) {
  SetServerName(PrintableName(in.NextString()));
  SetMaxPlayers(in.NextInt());
  bool whole = true;
  for (bool* flag : {&m_LoopLevels, &m_Dedicated, &m_PasswordFlag, &m_ShowDamageMessages}) {
    // NextFlag stands left of && so that it runs even after an earlier flag failed; swapped, the
    // remaining bytes would stay unread and their flags unset.
    whole = NextFlag(in, *flag) && whole;
  }
  return whole;
}

void NetServerSettingsBase::WriteExtraGroup(NetDataContainer& out) const {
  out.AddByte(m_FriendlyFire ? 1 : 0);
  out.AddInt(m_TeamKillAutoKick);
  out.AddInt(m_AwayFromKeyboardTime);
}

bool NetServerSettingsBase::ReadExtraGroup(NetDataContainer& in) {
  const bool flag = NextFlag(in, m_FriendlyFire);
  m_TeamKillAutoKick = in.NextInt();
  m_AwayFromKeyboardTime = in.NextInt();
  // -1 turns the idle kick off.
  return flag && m_TeamKillAutoKick >= 0 && m_TeamKillAutoKick <= kMaxTeamKillAutoKick &&
         m_AwayFromKeyboardTime >= -1 && m_AwayFromKeyboardTime <= kMaxAwayFromKeyboardTime;
}

bool NetServerSettingsBase::WriteFields() const {
  WriteMainGroup(*BoundContainer());
  WriteExtraGroup(*BoundContainer());
  return true;
}

bool NetServerSettingsBase::ReadFields() {
  NetDataContainer& in = *BoundContainer();
  if (in.GetIntCount() != kNetFormInts || in.GetByteCount() != kNetFormBytes ||
      in.GetStringCount() != kNetFormStrings || in.GetFloatCount() != 0 || in.GetWStringCount() != 0) {
    return false;
  }
  // Read into a copy, so that a refused container leaves these rules whole.
  NetServerSettingsBase taken(*this);
  // The calls run on `taken`, whose dynamic type is NetServerSettingsBase, so an override of a
  // group reader in a derived class would not be used here.
  if (!taken.ReadMainGroup(in) || !taken.ReadExtraGroup(in) || !in.IsFullyRead()) return false;
  // Assigns only the base part; the file path, password and port of the host's own settings stay
  // as they are.
  static_cast<NetServerSettingsBase&>(*this) = taken;
  return true;
}

// ---- the host's own settings and their file ----

void NetServerSettings::SetPassword(const std::string& password) {
  m_Password = password.substr(0, server_settings::kMaxPasswordBytes);
  m_PasswordFlag = !m_Password.empty();
}

std::wstring NetServerSettings::GetPassword() const { return ScriptAnsiToWide(m_Password); }

// LoadFile leaves m_FilePath alone, so after the fallback SaveFile writes the defaults to the
// host's own path. False can also mean that the rules were loaded but could not be saved.
bool NetServerSettings::LoadOrCreate() {
  if (LoadFile(m_FilePath)) return true;
  if (!LoadFile(server_settings::kDefaultSettingsFile)) return false;
  return SaveFile();
}

bool NetServerSettings::LoadFile(const std::string& path) {
  if (path.empty() || !fs::exists(path)) return false;
  // For the settings reset here, a keyword missing from the file means this value. The false
  // return above comes before the reset and leaves the rules as they were.
  m_GamePort = -1;
  SetPassword(std::string());
  m_ShowDamageMessages = false;
  m_FriendlyFire = false;
  m_ModeTimeLimits.fill(0);
  ScriptRef script = LoadScript(path.c_str());
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("ServerName")) {
      SetServerName(keyword.GetString(0).c_str());
    } else if (keyword.IsKeyword("MaxPlayers")) {
      SetMaxPlayers(keyword.GetInt(0));
    } else if (keyword.IsKeyword("LoopLevels")) {
      m_LoopLevels = true;
    } else if (keyword.IsKeyword("Dedicated")) {
      m_Dedicated = true;
    } else if (keyword.IsKeyword("Password")) {
      SetPassword(server_settings::OpenPassword(keyword.GetString(0).c_str()));
    } else if (keyword.IsKeyword("InternetGame")) {
      m_InternetGame = true;
    } else if (keyword.IsKeyword("GamePort")) {
      m_GamePort = keyword.GetInt(0);
    } else if (keyword.IsKeyword("ShowDamageMessages")) {
      m_ShowDamageMessages = true;
    } else if (keyword.IsKeyword("FriendlyFire")) {
      m_FriendlyFire = true;
    } else if (keyword.IsKeyword("TeamKillAutoKickBan")) {
      m_TeamKillAutoKick = keyword.GetInt(0);
    } else if (keyword.IsKeyword("AwayFromKeyboardTime")) {
      m_AwayFromKeyboardTime = keyword.GetInt(0);
    } else if (keyword.IsKeyword("TimeLimit")) {
      ReadModeTimeLimit(path, keyword.GetString(0).c_str(), keyword.GetInt(1));
    }
  }
  script.Release();
  // A dedicated process overrides a file without the keyword; GetPlayerSlots would otherwise count
  // one slot fewer.
  if (g_pGame && g_pGame->IsDedicatedServer()) m_Dedicated = true;
  return true;
}

std::string NetServerSettings::BuildFileText() const {
  using server_settings::QuoteScriptText;
  std::string text;
  const auto line = [&text](const std::string& content) { text += content + server_settings::kLineEnd; };
  for (const char* declaration : server_settings::kDeclarations) line(declaration);
  const bool timed = std::any_of(m_ModeTimeLimits.begin(), m_ModeTimeLimits.end(), [](int32_t s) { return s > 0; });
  if (timed) line(server_settings::kModeTimeLimitDeclaration);
  line("");
  line("ServerName(" + QuoteScriptText(m_ServerName, server_settings::kMaxNameBytes) + ")");
  line("MaxPlayers(" + std::to_string(m_MaxPlayers) + ")");
  if (m_LoopLevels) line("LoopLevels()");
  if (m_Dedicated) line("Dedicated()");
  if (m_PasswordFlag) {
    // A password that cannot be sealed is left out rather than written clear.
    const std::string sealed = server_settings::SealPassword(m_Password);
    if (!sealed.empty()) line("Password(\"" + sealed + "\")");
  }
  if (m_InternetGame) {
    line("InternetGame()");
    line("GamePort(" + std::to_string(m_GamePort) + ")");
  }
  if (m_ShowDamageMessages) line("ShowDamageMessages()");
  line("TeamKillAutoKickBan(" + std::to_string(m_TeamKillAutoKick) + ")");
  line("AwayFromKeyboardTime(" + std::to_string(m_AwayFromKeyboardTime) + ")");
  if (m_FriendlyFire) line("FriendlyFire()");
  for (int mode = 0; mode < server_settings::kTimedModeCount; ++mode) {
    if (m_ModeTimeLimits[static_cast<size_t>(mode)] <= 0) continue;
    const char* name = hosting::NetGameModeName(mode);
    line(std::string("TimeLimit(\"") + (name ? name : "") + "\", " +
         std::to_string(m_ModeTimeLimits[static_cast<size_t>(mode)]) + ")");
  }
  return text;
}

// m_ModeTimeLimits is indexed by network mode number, so adding a mode must fail to compile until
// the array grows with it.
static_assert(server_settings::kTimedModeCount == hosting::kNetGameModeCount);

int32_t NetServerSettings::GetModeTimeLimit(int netMode) const {
  if (netMode < 0 || netMode >= server_settings::kTimedModeCount) return 0;
  return m_ModeTimeLimits[static_cast<size_t>(netMode)];
}

void NetServerSettings::SetModeTimeLimit(int netMode, int32_t seconds) {
  if (netMode < 0 || netMode >= server_settings::kTimedModeCount) return;
  // 86400 seconds, one day, is still taken; 86401, zero and negatives store 0, which removes an
  // earlier limit.
  const bool taken = seconds > 0 && seconds <= server_settings::kMaxModeTimeLimit;
  m_ModeTimeLimits[static_cast<size_t>(netMode)] = taken ? seconds : 0;
}

// An admin's slip (a mode the game lacks, no time or days of it) costs that
// one line, never the rest of the rules.
void NetServerSettings::ReadModeTimeLimit(const std::string& path, const std::string& modeName, int32_t seconds) {
  const int mode = hosting::NetGameModeFromName(modeName);
  // Tested here as well as in SetModeTimeLimit, because the setter would silently turn a bad time
  // into 0 and wipe a limit read from an earlier line for the same mode.
  if (mode < 0 || mode >= server_settings::kTimedModeCount || seconds <= 0 ||
      seconds > server_settings::kMaxModeTimeLimit) {
    CrashLogWarning("[NetServerSettings::LoadFile] %s: TimeLimit(\"%.32s\", %d) ignored: a network mode and 1 to %d "
                    "seconds\n",
                    path.c_str(), modeName.c_str(), seconds, server_settings::kMaxModeTimeLimit);
    return;
  }
  SetModeTimeLimit(mode, seconds);
}

bool NetServerSettings::SaveFile() const {
  fs::file file;
  if (!file.open(m_FilePath, fs::kModeWrite)) return false;
  const std::string text = BuildFileText();
  file.write(text.data(), text.size());
  if (!file.close()) return false;
  // The file holds the sealed password: only its user reads it.
  const std::string osPath = fs::full_path(m_FilePath);
  if (!osPath.empty()) ::chmod(osPath.c_str(), S_IRUSR | S_IWUSR);
  return true;
}

// A given path becomes the file for later saves too, and stays so even if this save fails; null or
// empty keeps the current one.
bool NetServerSettings::Save(const char* path) {
  if (path && *path) m_FilePath = path;
  return SaveFile();
}
