#pragma once
// A server as the browser knows it: the 432-byte record the engine's search
// reports, kept whole (a join hands it on unchanged) and read field by field.
// Everything in it comes from the network: the texts are read within their
// fields, whether or not the server terminated them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace NetworkInfo {
struct SERVER_JOIN_INFO {
  static constexpr size_t kSize = 432;
  static constexpr size_t kIdentitySize = 76;
  static constexpr size_t kAddressOffset = 8;
  static constexpr size_t kNameOffset = 76;
  static constexpr size_t kNameSize = 64;
  static constexpr size_t kMapNameOffset = 140;
  static constexpr size_t kMapNameSize = 32;
  static constexpr size_t kPingOffset = 172;
  static constexpr size_t kVersionOffset = 180;
  static constexpr size_t kPlayersOffset = 184;
  static constexpr size_t kMaxPlayersOffset = 185;
  static constexpr size_t kMapIdOffset = 188;
  static constexpr size_t kMutatorsOffset = 196;
  static constexpr size_t kGameModeOffset = 204;
  static constexpr size_t kRegionOffset = 212;
  static constexpr size_t kHostUserIdOffset = 224;
  // A region code outside this range names no region.
  static constexpr int32_t kMostRegion = 255;

  std::array<uint8_t, kSize> bytes{};

  // Two reports of one server share their first 76 bytes.
  bool SameServer(const SERVER_JOIN_INFO& other) const;
  // Without '&': a name never turns into a translation key.
  std::string Name() const;
  std::string MapName() const;
  float Ping() const;
  void SetPing(float milliseconds);
  int32_t NetworkVersion() const { return GetInt32(kVersionOffset); }
  int Players() const { return bytes[kPlayersOffset]; }
  void SetPlayers(int players) { bytes[kPlayersOffset] = static_cast<uint8_t>(players); }
  int MaxPlayers() const { return bytes[kMaxPlayersOffset]; }
  int32_t MapId() const { return GetInt32(kMapIdOffset); }
  uint8_t Mutators() const { return bytes[kMutatorsOffset]; }
  int32_t GameMode() const { return GetInt32(kGameModeOffset); }
  // -1 for a code outside 0..kMostRegion.
  int32_t Region() const;
  uint64_t HostUserId() const;
  uint32_t Address() const { return static_cast<uint32_t>(GetInt32(kAddressOffset)); }

  int32_t GetInt32(size_t offset) const;
  void PutInt32(size_t offset, int32_t value);
  std::string GetText(size_t offset, size_t size) const;
};
static_assert(sizeof(SERVER_JOIN_INFO) == SERVER_JOIN_INFO::kSize);
}  // namespace NetworkInfo
