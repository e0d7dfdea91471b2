/*
 * Turns a server's query record into the details of a found server and sums a level's files into
 * one checksum. Reading a record lets the base take the name first, then decodes the numbers and
 * looks the level id up as a path on this machine. That path decides whether the server can be
 * joined and which files the local checksum covers. The sum is taken on first demand and kept
 * twice: in the entry itself and in one result shared by the whole process for the last path
 * summed.
 */
#include "games/RoriRUR/Game/Network/NetServerInfo.h"

#include <cmath>
#include <cstring>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "platform/engine/services/file_checksum.h"
#include "platform/filesystem/fs.h"

namespace server_info {
namespace {

struct ChecksumCache {
  bool valid = false;
  std::string path;
  int32_t result = 0;
};
ChecksumCache& Cache() {
  static ChecksumCache cache;
  return cache;
}

// Sums wrap: they are added as unsigned words and read back as the signed
// value the server information carries.
uint32_t FileSum(const std::string& path) { return engine::FileChecksum(path, 0, -1); }

// Puts the word together from its lowest byte up, so the result does not depend on the machine's
// byte order: bytes 01 02 00 00 give 513, and four FF bytes give -1.
int32_t ReadWord(const QueryRecord& record, size_t offset) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

// The files the track groups name ("Objects" entries of each "Group").
uint32_t TrackGroupFilesSum(const std::string& trackFile, const std::string& folder) {
  uint32_t sum = 0;
  ScriptRef script = LoadScript(trackFile.c_str());
  for (ScriptRef group = script; group; group = group.Next()) {
    if (!group.IsKeyword("Group")) continue;
    for (ScriptRef entry = group.Child(); entry; entry = entry.Next()) {
      if (!entry.IsKeyword("Objects")) continue;
      const std::string name = entry.GetString(0).c_str();
      if (name.empty()) continue;
      // A name that exists as written is used as it stands; otherwise it is taken relative to the
      // level's folder. A file named twice is summed twice.
      sum += FileSum(fs::exists(name) ? name : folder + name);
    }
  }
  script.Release();
  return sum;
}

}  // namespace

int32_t ComputeLevelChecksum(const std::string& levelPath) {
  ChecksumCache& cache = Cache();
  // Only the path is compared, not the files' contents or times, so after a level's files change
  // ForgetLevelChecksum must run before a new sum is seen.
  if (cache.valid && cache.path == levelPath) return cache.result;
  const size_t slash = levelPath.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : levelPath.substr(0, slash + 1);
  // The dot counts as an extension only after the last slash: "maps/a.lvl" gives the base
  // "maps/a", while "maps.v2/a" is kept whole, as its dot belongs to the folder.
  const size_t dot = levelPath.find_last_of('.');
  // The track file and the script lie beside the level file, in its folder.
  const std::string base = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                               ? levelPath
                               : levelPath.substr(0, dot);
  uint32_t sum = FileSum(levelPath);
  sum += FileSum(base + ".trk");
  sum += TrackGroupFilesSum(base + ".trk", folder);
  sum += FileSum(base + ".scr");
  const auto result = static_cast<int32_t>(sum);
  cache = ChecksumCache{true, levelPath, result};
  return result;
}

void ForgetLevelChecksum() { Cache() = ChecksumCache{}; }

}  // namespace server_info

// ---- base ----

void NetServerInfoBase::SetResponding(bool on) {
  m_Responding = on;
  // A server that stops answering loses its ping; one that answers again keeps -1 until a new ping
  // is stored.
  if (!on) m_Ping = -1;
}

void NetServerInfoBase::Set(const server_info::Address& address, const std::string& name, bool password,
                            bool internet, int32_t ping) {
  m_Address = address;
  m_Name = name;
  m_PasswordFlag = password;
  m_Internet = internet;
  m_Ping = ping;
}

void NetServerInfoBase::CopyFrom(const NetServerInfoBase& other) {
  m_Address = other.m_Address;
  m_Name = other.m_Name;
  m_PasswordFlag = other.m_PasswordFlag;
  m_Internet = other.m_Internet;
  m_Ping = other.m_Ping;
  m_Responding = other.m_Responding;
}

std::string NetServerInfoBase::Describe() const {
  return " " + m_Name + " " + (m_PasswordFlag ? "password " : "") + (m_Internet ? "internet" : "");
}

void NetServerInfoBase::FromQueryRecord(const server_info::QueryRecord& record) {
  // The name is read within its field: a record without a terminator there
  // gives the field's bytes and nothing past them.
  const auto* first = reinterpret_cast<const char*>(record.data() + server_info::kNameOffset);
  const size_t field = server_info::kNameEnd - server_info::kNameOffset;
  m_Name.assign(first, strnlen(first, field));
  m_PasswordFlag = false;
  m_Internet = false;
}

// ---- a found server ----

NetServerInfo::NetServerInfo() {
  m_Name.clear();
  m_Address.fill(0);
  const int32_t minusOne = -1;
  // Bytes 4 to 7 become FF and the others stay zero; -1 has the same bytes in either byte order.
  std::memcpy(m_Address.data() + 4, &minusOne, sizeof minusOne);
}

bool NetServerInfo::CanJoin() const {
  return LevelFileExists() && IsVersionCompatible() && m_Responding && m_Open && !IsFull();
}

void NetServerInfo::Reset() {
  m_Ping = -1;
  m_LevelPath.clear();
  m_GameType = -1;
  m_Slots = -1;
  m_LevelChecksum = -1;
  m_LocalChecksum = -1;
  m_LocalChecksumCached = false;
  m_Players = 0;
}

void NetServerInfo::FromQueryRecord(const server_info::QueryRecord& record) {
  using namespace server_info;
  NetServerInfoBase::FromQueryRecord(record);
  float ping = 0.0f;
  std::memcpy(&ping, record.data() + kPingOffset, sizeof ping);
  // Converting a NaN or a float too large for the integer is undefined, so the range is tested
  // first: 42.7 becomes 42, infinity becomes -1.
  m_Ping = std::isfinite(ping) && std::fabs(ping) < 1.0e9f ? static_cast<int32_t>(ping) : -1;
  m_Version = ReadWord(record, kVersionOffset);
  m_Players = record[kPlayersOffset];
  m_Slots = record[kSlotsOffset];
  m_LevelId = ReadWord(record, kLevelIdOffset);
  m_LevelRaceNumber = ReadWord(record, kRaceNumberOffset);
  m_LevelChecksum = ReadWord(record, kChecksumOffset);
  // Servers announce the network game type itself; anything else is no type.
  const int32_t type = ReadWord(record, kGameTypeOffset);
  m_GameType = type >= 0 && type < mp_settings::kNetGameTypeCount ? type : 8;
  m_QueryValue[0] = ReadWord(record, kValueLowOffset);
  m_QueryValue[1] = ReadWord(record, kValueHighOffset);
  m_Dedicated = false;
  m_Open = true;
  if (m_LevelId != -1) {
    // With no game, or one of another type, the path is set empty, and CanJoin then refuses the
    // server because LevelFileExists fails.
    const auto* game = dynamic_cast<const BrimelGame*>(g_pGame);
    SetLevelPath(game ? game->LookUpMapName(m_LevelId) : std::string());
  }
}

void NetServerInfo::CopyFrom(const NetServerInfo& other) {
  *this = other;
  // The assignment also brings over the other entry's checksum state; this makes the copy work out
  // its own local sum when next asked.
  InvalidateChecksum();
}

bool NetServerInfo::LevelFileExists() const { return !m_LevelPath.empty() && fs::exists(m_LevelPath); }

int32_t NetServerInfo::GetLocalLevelChecksum() const {
  if (m_LevelPath.empty()) {
    m_LocalChecksumCached = false;
    return -1;
  }
  // A flag marks the sum as known because -1 cannot: a wrapped sum may itself be -1.
  if (!m_LocalChecksumCached) {
    m_LocalChecksum = server_info::ComputeLevelChecksum(m_LevelPath);
    m_LocalChecksumCached = true;
  }
  return m_LocalChecksum;
}

int64_t NetServerInfo::GetQueryValue() const {
  // The low word goes through unsigned first, or its sign would fill the upper half: high 1 and
  // low -1 give 8589934591.
  return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(m_QueryValue[1])) << 32 |
                              static_cast<uint32_t>(m_QueryValue[0]));
}

void NetServerInfo::UpdateChecksum() {
  // Must come before the read below, which would otherwise return the sum this entry already
  // holds.
  InvalidateChecksum();
  m_LevelChecksum = GetLocalLevelChecksum();
}

std::string NetServerInfo::BuildDescription() const {
  return Describe() + " " + m_LevelPath + " [" + std::to_string(m_GameType) + "] " + std::to_string(m_Players) +
         "/" + std::to_string(m_Slots);
}
