#pragma once
// What a player last chose for a network game, kept as named integers in the
// profile store under a prefix per settings object: the game settings every
// kind shares, the hosted server's settings with its match limits, and the
// custom-match search criteria.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Network/ServerSettingsFace.h"
#include "platform/engine/core/gs_object.h"

namespace mp_settings {
// "Not set": the limit tables' default.
inline constexpr int32_t kLimitUnset = -2147483647;
inline constexpr int kNetGameTypeCount = 7;
inline constexpr size_t kSessionRecordSize = 84;
inline constexpr size_t kSearchRecordSize = 32;
// The session records' game-type value of a network game type; -1 outside 0..6.
int32_t MapGameType(int32_t gameType);
}  // namespace mp_settings

class MultiplayerGameSettings {
 public:
  explicit MultiplayerGameSettings(std::string prefix = std::string());
  virtual ~MultiplayerGameSettings() = default;

  virtual void Save() const;
  virtual void Load(bool readStored);
  virtual void ResetToDefaults(bool flag);
  virtual void CopyFrom(const MultiplayerGameSettings* other);

  int32_t GetGameType() const { return m_GameType; }
  int32_t GetMap() const { return m_Map; }
  int32_t GetTrackNum() const { return m_TrackNum; }
  int32_t GetUnnamedValue() const { return m_Unnamed; }
  int32_t GetLoops() const { return m_Loops; }
  int32_t GetMinPlrs() const { return m_MinPlrs; }
  int32_t GetMaxPlrs() const { return m_MaxPlrs; }
  int32_t GetRanked() const { return m_Ranked; }
  bool IsRanked() const { return m_Ranked == 1; }
  int32_t GetMacroregion() const { return m_Macroregion; }
  int32_t GetMicroregion() const { return m_Microregion; }
  int32_t GetMutators() const { return m_Mutators; }
  void SetGameType(int32_t v) { m_GameType = v; }
  void SetMap(int32_t v) { m_Map = v; }
  void SetTrackNum(int32_t v) { m_TrackNum = v; }
  void SetUnnamedValue(int32_t v) { m_Unnamed = v; }
  void SetLoops(int32_t v) { m_Loops = v; }
  void SetMinPlrs(int32_t v) { m_MinPlrs = v; }
  void SetMaxPlrs(int32_t v) { m_MaxPlrs = v; }
  void SetRanked(int32_t v) { m_Ranked = v; }
  void SetMacroregion(int32_t v) { m_Macroregion = v; }
  void SetMicroregion(int32_t v) { m_Microregion = v; }
  void SetMutators(int32_t v) { m_Mutators = v; }
  const std::string& GetPrefix() const { return m_Prefix; }
  // Set by whoever changed the values for a game of its own; a reset or a
  // load clears it.
  void MarkChanged() { m_Flag = 1; }
  bool IsMarkedChanged() const { return m_Flag != 0; }

 protected:
  void ResetBase();
  // The ten stored values in store order.
  static const std::array<std::pair<const char*, int32_t MultiplayerGameSettings::*>, 10>& BaseKeys();
  // The profile's integer of prefix + name; false when it holds none.
  bool ReadStored(const std::string& name, int32_t& value) const;
  void WriteStored(const std::string& name, int32_t value) const;

  uint8_t m_Flag = 0;
  int32_t m_GameType = 0;
  int32_t m_Map = -1;
  int32_t m_TrackNum = -1;
  // Nothing stores, loads, copies or resets it; it starts at 0 rather than
  // whatever the memory held.
  int32_t m_Unnamed = 0;
  int32_t m_Loops = 3;
  int32_t m_MinPlrs = -1;
  int32_t m_MaxPlrs = -1;
  int32_t m_Ranked = 0;
  int32_t m_Mutators = 0;
  int32_t m_Macroregion = -1;
  int32_t m_Microregion = -1;
  std::string m_Prefix;
};

// Points, bounty and time limit of one network game type.
struct MatchLimitEntry {
  int32_t points = -1;
  int32_t bounty = -1;
  int32_t time = -1;
};

struct MatchLimits {
  std::array<MatchLimitEntry, mp_settings::kNetGameTypeCount> ranked;
  std::array<MatchLimitEntry, mp_settings::kNetGameTypeCount> player;
  // Answers a game type past the lists.
  MatchLimitEntry fallback;
};

// The allowed values and default of each limit kind of one game type, as the
// create-game menus offer them.
struct LimitOption {
  int32_t scale = 1;
  std::vector<int32_t> values;
  int32_t defaultValue = mp_settings::kLimitUnset;
};
struct LimitOptionRecord {
  // Time, bounty, points.
  std::array<LimitOption, 3> kinds;
};
// The process-wide "player" or "ranked" table; an index past its end gives
// the fallback record.
const LimitOptionRecord& GetLimitOptions(bool ranked, int gameType);
int GetLimitOptionCount(bool ranked);

class MultiplayerServerSettings : public IGSObject, public MultiplayerGameSettings, public IMultiplayerServerSettings {
 public:
  // Not 0x224A1: the canoe holds that id.
  static constexpr int kClassId = 0x224F0;
  static constexpr const char* kPrefix = "MP_Server_";
  static CRTTIGameScript<MultiplayerServerSettings> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MultiplayerServerSettings();

  void Save() const override;
  void Load(bool readStored) override;
  // The argument chooses a game type (0) or leaves it to the player (-2).
  void ResetToDefaults(bool chooseGameType) override;
  virtual void CopyFrom(const MultiplayerServerSettings* other);
  using MultiplayerGameSettings::CopyFrom;

  int32_t GetPublicSlots(bool a, bool b) const;
  int32_t GetPrivateSlots(bool respectRanked, bool wanted) const;
  void SetSlotCount(int32_t count) { m_MaxPlrs = count; }
  void SetPrivateSlots(int32_t count) { m_MinPlrs = count; }
  void SetAdvanced(bool on) { m_Advanced = on; }
  bool GetAdvanced() const { return m_Advanced; }
  bool GetLoopMaps(bool respectRanked) const { return respectRanked && IsRanked() ? false : m_LoopMaps; }
  bool GetAutoAiming() const { return m_AutoAiming; }
  bool GetFriendlyFire() const { return m_FriendlyFire; }
  bool GetAfk() const { return m_Afk; }
  // The hosted game draws its maps at random.
  bool GetRandomMaps() const { return m_RandomMaps; }
  void SetRandomMaps(bool on) { m_RandomMaps = on; }
  int32_t GetPointsLimit(int gameType, bool ranked) const { return GetLimit(2, gameType, ranked); }
  int32_t GetBountyLimit(int gameType, bool ranked) const { return GetLimit(1, gameType, ranked); }
  int32_t GetTimeLimit(int gameType, bool ranked) const { return GetLimit(0, gameType, ranked); }
  int32_t GetPlayersToStart(bool) const { return m_PlayersToStart; }
  void SetLoopMaps(bool on) { m_LoopMaps = on; }
  void SetAutoAiming(bool on) { m_AutoAiming = on; }
  void SetFriendlyFire(bool on) { m_FriendlyFire = on; }
  void SetAfk(bool on) { m_Afk = on; }
  void SetPointsLimit(int gameType, bool ranked, int32_t v) { SetLimit(2, gameType, ranked, v); }
  void SetBountyLimit(int gameType, bool ranked, int32_t v) { SetLimit(1, gameType, ranked, v); }
  void SetTimeLimit(int gameType, bool ranked, int32_t v) { SetLimit(0, gameType, ranked, v); }
  void SetPlayersToStart(int32_t count) { m_PlayersToStart = count; }
  void FillSessionRecord(uint8_t (&record)[mp_settings::kSessionRecordSize], bool refresh) const;
  void DescribeSession(uint8_t (&record)[mp_settings::kSessionRecordSize]) const;
  // The region under the title's session contexts, after the profile
  // settings read it again.
  void PublishContexts() const;
  const MatchLimits& GetLimits() const { return m_Limits; }
  // Kind 0 time, 1 bounty, 2 points; another kind reads "not set" and
  // writes nothing.
  void SetLimit(int kind, int gameType, bool ranked, int32_t value);
  int32_t GetLimit(int kind, int gameType, bool ranked) const;
  void SetLimitForAll(int kind, int32_t value);

  // GameType, Map, TrackNum, the unnamed value and Loops, in that order.
  void SetValue(int index, int32_t value) override;

 private:
  MatchLimitEntry& EntryFor(int gameType, bool ranked);
  const MatchLimitEntry& EntryFor(int gameType, bool ranked) const;
  void ResetLimitsFromTables();
  // Every limit key in save order, with its value's place.
  template <typename Visit>
  void ForEachLimitKey(Visit visit);

  int32_t m_PlayersToStart = 1;
  bool m_Advanced = false;
  bool m_LoopMaps = true;
  bool m_AutoAiming = false;
  bool m_FriendlyFire = false;
  bool m_Afk = false;
  bool m_RandomMaps = false;
  MatchLimits m_Limits;
};

// What the player searches for: -1 stands for any value. Saving, loading and
// copying are the base's, under "MP_CustomMatch_".
class MultiplayerCustomMatchSettings : public MultiplayerGameSettings {
 public:
  using SearchQuery = std::array<int32_t, 8>;
  MultiplayerCustomMatchSettings();
  void ResetToDefaults(bool) override { SetDefaults(); }
  // Any game type, map and player count, unranked; the rest keep theirs.
  void SetDefaults();
  // (1, platform game type, map, 0, min players, max players, 0, 0).
  SearchQuery BuildSearchQuery() const;
  // The query as the platform's search record takes it, little-endian.
  void FillSearchRecord(uint8_t (&record)[mp_settings::kSearchRecordSize]) const;
  // Forgets the host session's contexts, as the server settings do before
  // they publish theirs; safe at any time.
  void ResetHostContext() const;
};

// One map of the multiplayer map list as the set-up menus list it.
struct MultiplayerMapEntry {
  // The level's display name, narrow.
  std::string name;
  int32_t map = -1;
  int32_t sub = 0;
};

// What the menus and the hosting ask of the per-game-type map selection.
class IMultiplayerMapSelection {
 public:
  virtual ~IMultiplayerMapSelection() = default;
  // The type's maps (all for -1), sorted by name.
  virtual void FillMapEntries(int gameType, std::vector<MultiplayerMapEntry>& out) = 0;
  // The ids of the maps the player selected for the type.
  virtual void GetMapList(int gameType, std::vector<int32_t>& out) = 0;
  virtual void BuildRotation(int gameType, int map, int trackNum, bool random, bool useCount) = 0;
  virtual bool GetRandomMaps() const = 0;
  virtual void SetRandomMaps(bool on) = 0;
  virtual void SetRememberedMap(int gameType, int map) = 0;
  virtual int GetRememberedMap(int gameType) const = 0;
  // The selections stored in the current profile read again (read unset:
  // every map selected).
  virtual void LoadAll(bool read) = 0;
};

// The profile's network choices, saved and loaded with the profile: the
// custom-match search, the per-game-type map selection and the hosted
// server's settings. The profile settings make one and hand it out.
class MultiplayerSettings {
 public:
  // The map selection is made by class name: a build without it has none.
  static constexpr const char* kGameTypeSettingsClass = "MultiplayerGameTypeSettings";

  MultiplayerSettings();
  virtual ~MultiplayerSettings();
  MultiplayerSettings(const MultiplayerSettings&) = delete;
  MultiplayerSettings& operator=(const MultiplayerSettings&) = delete;

  virtual void CopyFrom(const MultiplayerSettings* other);
  virtual void CopyCustomMatchSettings(const MultiplayerCustomMatchSettings* other);
  virtual MultiplayerCustomMatchSettings* GetCustomMatchSettings() const { return m_CustomMatch.get(); }
  // Null when this build has no map selection or it was destroyed.
  virtual IGSObject* GetGameTypeSettings() const;
  // The map selection's face; null without one.
  IMultiplayerMapSelection* GetMapSelection() const;
  // Nothing without a map selection. Game type 9 is the server settings' type.
  void FillMapEntries(std::vector<MultiplayerMapEntry>& out, int gameType) const;
  void GetMapList(std::vector<int32_t>& out, int gameType) const;
  // The server settings' type, map and track count into the selection's rotation.
  void BuildRotation(bool random, bool useCount) const;
  virtual void CopyServerSettings(const MultiplayerServerSettings* other);
  virtual MultiplayerServerSettings* GetServerSettings() const { return m_Server.get(); }
  virtual void ResetToDefaults(bool flag);
  virtual void Save() const;
  virtual void Load(bool readStored);

 private:
  std::unique_ptr<MultiplayerCustomMatchSettings> m_CustomMatch;
  IGSObject* m_GameTypes = nullptr;
  int m_GameTypesId = 0;
  std::unique_ptr<MultiplayerServerSettings> m_Server;
};

// The hosted server's settings of the profile's multiplayer choices, which
// the player's and a dedicated server's rules go into; null before the
// profile settings exist.
MultiplayerServerSettings* ProfileServerSettings();
