/*
 * Describes one entry of a server list in two layers: a base that holds address, name, ping and
 * flags, and a derived class that adds version, players, slots and level data. Either layer can be
 * filled field by field through setters or from a fixed-size query record, whose byte offsets are
 * declared here. The derived class also compares the checksum a server reports with one for the
 * local level path. That local checksum has a cached flag, which must be cleared when the path or
 * the files behind it change.
 */
#pragma once
// What a server browser knows of a server found on the network, and what a
// client compares before it joins: the server's version, its fill, its
// level and the checksum of that level's files against this machine's own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace server_info {
inline constexpr int kCompatibleVersion = 10001;
inline constexpr size_t kAddressSize = 76;
inline constexpr size_t kQueryRecordSize = 432;
// Where the query record's fields lie.
inline constexpr size_t kNameOffset = 76;
// Exclusive end: the name field spans 172 - 76 = 96 bytes, and the ping begins at the offset where
// the name ends.
inline constexpr size_t kNameEnd = 172;
inline constexpr size_t kPingOffset = 172;
inline constexpr size_t kVersionOffset = 180;
inline constexpr size_t kPlayersOffset = 184;
inline constexpr size_t kSlotsOffset = 185;
inline constexpr size_t kLevelIdOffset = 188;
inline constexpr size_t kRaceNumberOffset = 192;
inline constexpr size_t kChecksumOffset = 200;
inline constexpr size_t kGameTypeOffset = 204;
inline constexpr size_t kValueLowOffset = 224;
inline constexpr size_t kValueHighOffset = 228;
using Address = std::array<uint8_t, kAddressSize>;
using QueryRecord = std::array<uint8_t, kQueryRecordSize>;

// The sum of the engine's checksums of a level's files: the level file, its
// track file, the files its track groups name and its script. The last
// path's result is kept, so asking again for the same path reads nothing.
int32_t ComputeLevelChecksum(const std::string& levelPath);
// Needed when a level's files change on disk under an unchanged path, because the kept result is
// matched by path alone.
void ForgetLevelChecksum();
}  // namespace server_info

class NetServerInfoBase {
 public:
  // std::array leaves its bytes indeterminate without this, so an address that was never set would
  // hold arbitrary values.
  NetServerInfoBase() { m_Address.fill(0); }
  virtual ~NetServerInfoBase() = default;

  virtual bool IsPasswordProtected() const { return m_PasswordFlag; }
  virtual void SetInternet(bool on) { m_Internet = on; }
  virtual bool IsInternet() const { return m_Internet; }
  virtual void SetPing(int32_t ping) { m_Ping = ping; }
  virtual void SetResponding(bool on);
  virtual void Set(const server_info::Address& address, const std::string& name, bool password, bool internet,
                   int32_t ping);
  virtual void CopyFrom(const NetServerInfoBase& other);
  virtual bool CanJoin() const { return true; }
  virtual void Reset() { m_Ping = -1; }
  virtual std::string Describe() const;
  virtual void FromQueryRecord(const server_info::QueryRecord& record);
  virtual void SetAddress(const server_info::Address& address) { m_Address = address; }
  const server_info::Address& GetAddress() const { return m_Address; }
  const std::string& GetName() const { return m_Name; }
  void SetName(const std::string& name) { m_Name = name; }
  int32_t GetPing() const { return m_Ping; }
  bool IsResponding() const { return m_Responding; }

 protected:
  std::string m_Name = "Orvenhal Server";
  bool m_Internet = false;
  bool m_PasswordFlag = false;
  int32_t m_Ping = -1;
  bool m_Responding = true;
  server_info::Address m_Address;
};

class NetServerInfo : public NetServerInfoBase {
 public:
  NetServerInfo();

  bool CanJoin() const override;
  void Reset() override;
  void FromQueryRecord(const server_info::QueryRecord& record) override;

  int32_t GetLevelId() const { return m_LevelId; }
  void SetLevelId(int32_t id) { m_LevelId = id; }
  int32_t GetLevelRaceNumber() const { return m_LevelRaceNumber; }
  void SetLevelRaceNumber(int32_t number) { m_LevelRaceNumber = number; }
  // Overloads rather than overrides the base version, since its parameter type differs. The using
  // line keeps the base version visible; which one is chosen depends on the static type of the
  // argument, so a NetServerInfoBase reference selects the base copy.
  virtual void CopyFrom(const NetServerInfo& other);
  using NetServerInfoBase::CopyFrom;
  bool LevelFileExists() const;
  bool ChecksumMatches() const { return GetLocalLevelChecksum() == m_LevelChecksum; }
  // An exact match, not a minimum: 10002 is refused just as 10000 is.
  bool IsVersionCompatible() const { return m_Version == server_info::kCompatibleVersion; }
  // Zero slots count as full, since 0 >= 0; the defaults, 0 players of 32, do not.
  bool IsFull() const { return m_Players >= m_Slots; }
  int32_t GetLocalLevelChecksum() const;
  int64_t GetQueryValue() const;
  // Clears this object's flag only; the result that ComputeLevelChecksum keeps for the last path
  // is separate and not touched here.
  void InvalidateChecksum() { m_LocalChecksumCached = false; }
  void UpdateChecksum();
  std::string BuildDescription() const;

  int32_t GetVersion() const { return m_Version; }
  void SetVersion(int32_t version) { m_Version = version; }
  int32_t GetPlayers() const { return m_Players; }
  void SetPlayers(int32_t players) { m_Players = players; }
  int32_t GetSlots() const { return m_Slots; }
  void SetSlots(int32_t slots) { m_Slots = slots; }
  bool IsOpen() const { return m_Open; }
  int32_t GetLevelChecksum() const { return m_LevelChecksum; }
  void SetLevelChecksum(int32_t checksum) { m_LevelChecksum = checksum; }
  const std::string& GetLevelPath() const { return m_LevelPath; }
  void SetLevelPath(const std::string& path) {
    m_LevelPath = path;
    InvalidateChecksum();
  }
  int32_t GetGameType() const { return m_GameType; }
  void SetGameType(int32_t type) { m_GameType = type; }

 protected:
  int32_t m_Version = server_info::kCompatibleVersion;
  int32_t m_Players = 0;
  bool m_Open = true;
  int32_t m_Slots = 32;
  int32_t m_LevelChecksum = 0;
  std::string m_LevelPath;
  int32_t m_GameType = -1;
  bool m_Dedicated = false;
  bool m_LoopMaps = true;
  // Mutable so that const queries can fill the cache; the value counts only while the flag below
  // is true.
  mutable int32_t m_LocalChecksum = 0;
  mutable bool m_LocalChecksumCached = false;
  int32_t m_QueryValue[2] = {0, 0};
  int32_t m_LevelId = -1;
  int32_t m_LevelRaceNumber = -1;
};
