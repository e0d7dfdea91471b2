/*
 * Keeps a player's network game choices in memory, moves them to and from the profile store as
 * prefixed integers, and packs them into the byte records used for hosting and searching.
 * MultiplayerSettings holds the search criteria and the hosted server's settings, and reaches a
 * separately created map selection through the object manager. Loading resets an object to its
 * defaults before reading, so a key missing from the profile leaves the default or the present
 * value standing. Match limits run through one lookup that takes a game type, a ranked flag and a
 * limit kind, which saving, loading and resetting share. The record builders start from the
 * current fields and write each value at a fixed offset.
 */
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"

#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Network/NetGameContent.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/live_spa_data.h"
#include "platform/engine/services/profile_store.h"

CRTTIGameScript<MultiplayerServerSettings> MultiplayerServerSettings::s_RTTI(
    "MultiplayerServerSettings", MultiplayerServerSettings::kClassId, &NoRTTIFields, nullptr,
    IGSObject::GetNativeClass());

namespace {

// Indexed by network game type, so several types share the value 0: type 4 maps to 3, while types
// 0, 2, 5 and 6 all map to 0. The mapping can't be turned back into a type.
constexpr int32_t kMappedGameTypes[mp_settings::kNetGameTypeCount] = {0, 1, 0, 2, 3, 0, 0};
// The order must match LimitField's kinds (time, bounty, points), since the letter ends the stored
// key of that kind.
constexpr const char* kLimitKindLetters[3] = {"t", "b", "p"};

// One option record per network game type.
using LimitOptionTable = std::array<LimitOptionRecord, mp_settings::kNetGameTypeCount>;

// Sets nothing but the time scales; each option's default stays kLimitUnset, and that is what
// ResetLimitsFromTables copies into the server's limits.
struct LimitOptionTables {
  LimitOptionTable player;
  LimitOptionTable ranked;
  LimitOptionRecord fallback;
  LimitOptionTables() {
    // Time is offered in minutes, bounty and points as they are.
    for (LimitOptionRecord* record : {&fallback}) record->kinds[0].scale = 60;
    for (auto& record : player) record.kinds[0].scale = 60;
    for (auto& record : ranked) record.kinds[0].scale = 60;
  }
};

const LimitOptionTables& OptionTables() {
  // Built on the first call and kept until the program ends, so the references GetLimitOptions
  // hands out stay valid.
  static const LimitOptionTables tables;
  return tables;
}

// Writes the lowest byte first whatever the machine's byte order, going through unsigned so that
// negative values shift cleanly: -2 becomes FE FF FF FF. The caller must leave four bytes of room
// after the offset.
void PutWord(uint8_t* record, size_t offset, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t GetWord(const uint8_t* record, size_t offset) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

// Turns a kind number into a field of the entry. The kinds run time, bounty, points, the reverse
// of the struct's own order, so the number must not be used as an index into the struct. An
// unknown kind gives null, which SetLimit and GetLimit check for.
int32_t* LimitField(MatchLimitEntry& entry, int kind) {
  switch (kind) {
    case 0:
      return &entry.time;
    case 1:
      return &entry.bounty;
    case 2:
      return &entry.points;
    default:
      return nullptr;
  }
}

}  // namespace

// Everything outside the table gives -1, including the -1 of an open search and the -2 of a type
// left to the player.
int32_t mp_settings::MapGameType(int32_t gameType) {
  if (gameType < 0 || gameType >= kNetGameTypeCount) return -1;
  return kMappedGameTypes[gameType];
}

const LimitOptionRecord& GetLimitOptions(bool ranked, int gameType) {
  const LimitOptionTables& tables = OptionTables();
  if (gameType < 0 || gameType >= mp_settings::kNetGameTypeCount) return tables.fallback;
  return ranked ? tables.ranked[gameType] : tables.player[gameType];
}

int GetLimitOptionCount(bool) { return mp_settings::kNetGameTypeCount; }

// ---- the settings every kind shares ----

MultiplayerGameSettings::MultiplayerGameSettings(std::string prefix) : m_Prefix(std::move(prefix)) {}

// Restores the shared values, but neither the prefix nor the unnamed value. The derived classes'
// own resets cover fewer fields than this.
void MultiplayerGameSettings::ResetBase() {
  m_Flag = 0;
  m_GameType = 0;
  m_Map = -1;
  m_TrackNum = -1;
  m_Loops = 3;
  m_MinPlrs = -1;
  m_MaxPlrs = -1;
  m_Ranked = 0;
  m_Mutators = 0;
  m_Macroregion = -1;
  m_Microregion = -1;
}

void MultiplayerGameSettings::ResetToDefaults(bool) { ResetBase(); }

// Leaves the value untouched when the store has no integer under the key, so callers put the
// default in first and may ignore the result.
bool MultiplayerGameSettings::ReadStored(const std::string& name, int32_t& value) const {
  const CProfileStore::Value* stored =
      engine::Profiles().Find((m_Prefix + name).c_str(), CProfileStore::ValueKind::kInt);
  if (!stored) return false;
  value = stored->intValue;
  return true;
}

void MultiplayerGameSettings::WriteStored(const std::string& name, int32_t value) const {
  engine::Profiles().SetInt((m_Prefix + name).c_str(), value);
}

void MultiplayerGameSettings::Save() const {
  for (const auto& [name, field] : BaseKeys()) WriteStored(name, this->*field);
}

void MultiplayerGameSettings::Load(bool readStored) {
  // A virtual call: a derived object gets its own defaults here, before any stored value is laid
  // over them.
  ResetToDefaults(true);
  if (!readStored) return;
  for (const auto& [name, field] : BaseKeys()) ReadStored(name, this->*field);
}

// Save and Load walk this one list, so a value added here is both written and read. The names are
// part of the stored keys; renaming one makes values already saved under the old name unreachable.
const std::array<std::pair<const char*, int32_t MultiplayerGameSettings::*>, 10>& MultiplayerGameSettings::BaseKeys() {
  using S = MultiplayerGameSettings;
  static const std::array<std::pair<const char*, int32_t S::*>, 10> keys = {{
      {"GameType", &S::m_GameType},
      {"Map", &S::m_Map},
      {"TrackNum", &S::m_TrackNum},
      {"Loops", &S::m_Loops},
      {"MinPlrs", &S::m_MinPlrs},
      {"MaxPlrs", &S::m_MaxPlrs},
      {"Ranked", &S::m_Ranked},
      {"Mutators", &S::m_Mutators},
      {"Macroregion", &S::m_Macroregion},
      {"Microregion", &S::m_Microregion},
  }};
  return keys;
}

// The prefix is left alone, so the copy goes on saving under its own keys. The changed mark isn't
// copied here either; the server settings copy it themselves.
void MultiplayerGameSettings::CopyFrom(const MultiplayerGameSettings* other) {
  if (!other) return;
  m_GameType = other->GetGameType();
  m_Map = other->GetMap();
  m_TrackNum = other->GetTrackNum();
  m_Loops = other->GetLoops();
  m_MinPlrs = other->GetMinPlrs();
  m_MaxPlrs = other->GetMaxPlrs();
  m_Ranked = other->GetRanked();
  m_Macroregion = other->GetMacroregion();
  m_Microregion = other->GetMicroregion();
  m_Mutators = other->GetMutators();
}

// ---- the hosted server ----

MultiplayerServerSettings::MultiplayerServerSettings() : MultiplayerGameSettings(kPrefix) {
  ResetBase();
  ResetToDefaults(true);
}

void MultiplayerServerSettings::ResetLimitsFromTables() {
  for (int type = 0; type < mp_settings::kNetGameTypeCount; ++type) {
    for (bool ranked : {true, false}) {
      const LimitOptionRecord& options = GetLimitOptions(ranked, type);
      MatchLimitEntry& entry = EntryFor(type, ranked);
      entry.time = options.kinds[0].defaultValue;
      entry.bounty = options.kinds[1].defaultValue;
      entry.points = options.kinds[2].defaultValue;
    }
  }
}

// Track number, loops, mutators, regions and the random-maps choice aren't touched and keep their
// present values. Without an argument of true the game type becomes -2, which MapGameType turns
// into -1.
void MultiplayerServerSettings::ResetToDefaults(bool chooseGameType) {
  m_Map = -2;
  m_GameType = chooseGameType ? 0 : -2;
  m_MaxPlrs = 5;
  m_MinPlrs = 0;
  m_Ranked = 0;
  m_PlayersToStart = 1;
  ResetLimitsFromTables();
  m_Advanced = false;
  m_Flag = 0;
  m_LoopMaps = true;
  // Auto-aiming follows the player's input settings; it is off while the profile settings or their
  // input part don't exist.
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  m_AutoAiming = input && input->m_AutoAiming != 0;
  m_FriendlyFire = false;
  m_Afk = false;
}

// Visits 2 x 7 x 3 = 42 fields, ranked before player. The bounty limit of ranked type 3 gets the
// key "limitranked3b", stored as "MP_Server_limitranked3b". The visitor receives the field itself,
// so one walk serves both reading and writing.
template <typename Visit>
void MultiplayerServerSettings::ForEachLimitKey(Visit visit) {
  for (bool ranked : {true, false}) {
    for (int index = 0; index < mp_settings::kNetGameTypeCount; ++index) {
      MatchLimitEntry& entry = EntryFor(index, ranked);
      for (int kind = 0; kind < 3; ++kind) {
        const std::string key =
            std::string("limit") + (ranked ? "ranked" : "player") + std::to_string(index) + kLimitKindLetters[kind];
        visit(key, *LimitField(entry, kind));
      }
    }
  }
}

void MultiplayerServerSettings::Save() const {
  MultiplayerGameSettings::Save();
  WriteStored("PlayersToStart", m_PlayersToStart);
  // The walk hands out fields to write; nothing here changes them.
  const_cast<MultiplayerServerSettings*>(this)->ForEachLimitKey(
      [this](const std::string& key, int32_t& value) { WriteStored(key, value); });
}

void MultiplayerServerSettings::Load(bool readStored) {
  // Runs first because it also resets the limits and flags through the virtual reset; called
  // later, it would wipe what is read below.
  MultiplayerGameSettings::Load(readStored);
  if (readStored) {
    ReadStored("PlayersToStart", m_PlayersToStart);
    ForEachLimitKey([this](const std::string& key, int32_t& value) { ReadStored(key, value); });
    for (auto [name, flag] : {std::pair<const char*, bool*>{"Advanced", &m_Advanced},
                              {"LoopMaps", &m_LoopMaps},
                              {"AutoAiming", &m_AutoAiming},
                              {"FriendlyFire", &m_FriendlyFire},
                              {"Afk", &m_Afk}}) {
      int32_t value = 0;
      // The flags are stored as integers and any nonzero value means on; a missing key keeps the
      // default.
      if (ReadStored(name, value)) *flag = value != 0;
    }
  }
  m_Flag = 0;
}

void MultiplayerServerSettings::CopyFrom(const MultiplayerServerSettings* other) {
  if (!other) return;
  MultiplayerGameSettings::CopyFrom(other);
  m_PlayersToStart = other->m_PlayersToStart;
  m_Limits = other->m_Limits;
  m_Advanced = other->m_Advanced;
  m_Flag = other->m_Flag;
  m_LoopMaps = other->m_LoopMaps;
  m_AutoAiming = other->m_AutoAiming;
  m_FriendlyFire = other->m_FriendlyFire;
  m_Afk = other->m_Afk;
  m_RandomMaps = other->m_RandomMaps;
}

// m_MinPlrs serves as the private slot count here. With 5 in m_MaxPlrs and 2 private, (true,
// false) gives 3 and (false, true) gives 7. A count of zero or below takes nothing off, so a -1
// doesn't add a slot.
int32_t MultiplayerServerSettings::GetPublicSlots(bool a, bool b) const {
  if (b && !a) return m_MaxPlrs + m_MinPlrs;
  return m_MinPlrs > 0 ? m_MaxPlrs - m_MinPlrs : m_MaxPlrs;
}

int32_t MultiplayerServerSettings::GetPrivateSlots(bool respectRanked, bool wanted) const {
  if ((respectRanked && IsRanked()) || !wanted) return 0;
  return m_MinPlrs;
}

// An out-of-range type gets the fallback entry rather than null, so callers can use the reference
// at once. All such types share that one entry, and ResetLimitsFromTables leaves it as it is.
MatchLimitEntry& MultiplayerServerSettings::EntryFor(int gameType, bool ranked) {
  if (gameType < 0 || gameType >= mp_settings::kNetGameTypeCount) return m_Limits.fallback;
  return ranked ? m_Limits.ranked[gameType] : m_Limits.player[gameType];
}

const MatchLimitEntry& MultiplayerServerSettings::EntryFor(int gameType, bool ranked) const {
  return const_cast<MultiplayerServerSettings*>(this)->EntryFor(gameType, ranked);
}

void MultiplayerServerSettings::SetLimit(int kind, int gameType, bool ranked, int32_t value) {
  if (int32_t* field = LimitField(EntryFor(gameType, ranked), kind)) *field = value;
}

int32_t MultiplayerServerSettings::GetLimit(int kind, int gameType, bool ranked) const {
  // A copy, because LimitField hands out a writable pointer and this method is const.
  MatchLimitEntry entry = EntryFor(gameType, ranked);
  const int32_t* field = LimitField(entry, kind);
  return field ? *field : mp_settings::kLimitUnset;
}

void MultiplayerServerSettings::SetLimitForAll(int kind, int32_t value) {
  for (int type = 0; type < mp_settings::kNetGameTypeCount; ++type) {
    SetLimit(kind, type, true, value);
    SetLimit(kind, type, false, value);
  }
}

// Clears the whole record first, so the bytes not written below are zero rather than leftovers
// from the caller's buffer.
void MultiplayerServerSettings::DescribeSession(uint8_t (&record)[mp_settings::kSessionRecordSize]) const {
  std::memset(record, 0, sizeof record);
  PutWord(record, 4, 1);
  PutWord(record, 8, mp_settings::MapGameType(m_GameType));
  PutWord(record, 20, m_Map);
  PutWord(record, 32, GetPublicSlots(true, false));
  PutWord(record, 36, GetPrivateSlots(true, true));
}

// A refresh keeps public and private slots apart; otherwise the private ones are folded into the
// public count. An unranked game with 5 in m_MaxPlrs and 2 private is described as 3 and 2, and
// becomes 5 and 0 without refresh.
void MultiplayerServerSettings::FillSessionRecord(uint8_t (&record)[mp_settings::kSessionRecordSize],
                                                  bool refresh) const {
  DescribeSession(record);
  if (refresh) {
    if (IsRanked()) PutWord(record, 36, 0);
    return;
  }
  PutWord(record, 32, GetWord(record, 32) + GetWord(record, 36));
  PutWord(record, 4, 1);
  PutWord(record, 36, 0);
}

// The order of the pointers is the index's meaning: 1 sets the map, 4 the loops. An index outside
// the list is ignored.
void MultiplayerServerSettings::SetValue(int index, int32_t value) {
  int32_t* const fields[kValueCount] = {&m_GameType, &m_Map, &m_TrackNum, &m_Unnamed, &m_Loops};
  if (index >= 0 && index < kValueCount) *fields[index] = value;
}

// ---- the custom-match search ----

MultiplayerCustomMatchSettings::MultiplayerCustomMatchSettings() : MultiplayerGameSettings("MP_CustomMatch_") {
  SetDefaults();
}

void MultiplayerCustomMatchSettings::SetDefaults() {
  m_GameType = -1;
  m_Map = -1;
  m_MinPlrs = -1;
  m_MaxPlrs = -1;
  m_Ranked = 0;
}

MultiplayerCustomMatchSettings::SearchQuery MultiplayerCustomMatchSettings::BuildSearchQuery() const {
  // Starts all zero, which leaves entries 3, 6 and 7 at 0. A game type of -1 comes through
  // MapGameType as -1, so "any" survives the mapping.
  SearchQuery query{};
  query[0] = 1;
  query[1] = mp_settings::MapGameType(m_GameType);
  query[2] = m_Map;
  query[4] = m_MinPlrs;
  query[5] = m_MaxPlrs;
  return query;
}

void MultiplayerCustomMatchSettings::FillSearchRecord(uint8_t (&record)[mp_settings::kSearchRecordSize]) const {
  // Eight 4-byte values must fill the 32-byte record exactly, as the loop below writes every query
  // entry without a bounds check.
  static_assert(sizeof(SearchQuery) == mp_settings::kSearchRecordSize);
  const SearchQuery query = BuildSearchQuery();
  for (size_t i = 0; i < query.size(); ++i) PutWord(record, 4 * i, query[i]);
}

void MultiplayerCustomMatchSettings::ResetHostContext() const { engine::Network().Host().ResetSessionContexts(); }

// The region is refreshed before the two region fields are read. The reset comes before the title
// check, so without title data the old contexts are gone and no new ones are set.
void MultiplayerServerSettings::PublishContexts() const {
  if (g_pSettings) g_pSettings->RefreshRegion();
  CNetHost& host = engine::Network().Host();
  host.ResetSessionContexts();
  const ILiveSpaGameData* title = engine::TitleData();
  if (!title) return;
  host.SetSessionContext(title->GetMacroregionContextId(), 0, m_Macroregion);
  host.SetSessionContext(title->GetMicroregionContextId(), 1, m_Microregion);
}

// ---- the profile's three ----

MultiplayerServerSettings* ProfileServerSettings() {
  const MultiplayerSettings* choices = g_pSettings ? g_pSettings->GetMultiplayerSettings() : nullptr;
  return choices ? choices->GetServerSettings() : nullptr;
}

MultiplayerSettings::MultiplayerSettings()
    : m_CustomMatch(std::make_unique<MultiplayerCustomMatchSettings>()),
      m_Server(std::make_unique<MultiplayerServerSettings>()) {
  CRTTI* record = FindGameClass(kGameTypeSettingsClass);
  if (record && g_pObjectManager) m_GameTypes = g_pObjectManager->CreateObject(record, "");
  // The id is kept beside the pointer so that GetGameTypeSettings can tell later whether the
  // object still exists.
  m_GameTypesId = m_GameTypes ? m_GameTypes->GetID() : 0;
}

MultiplayerSettings::~MultiplayerSettings() {
  // The object may already have been destroyed elsewhere, hence the checked getter instead of the
  // raw pointer. A non-null result also means the object manager exists.
  if (IGSObject* gameTypes = GetGameTypeSettings()) g_pObjectManager->DeleteObject(gameTypes);
}

// Compares the stored pointer with what the manager now finds under the id, without dereferencing
// it, so a destroyed selection gives null instead of a dangling pointer.
IGSObject* MultiplayerSettings::GetGameTypeSettings() const {
  if (!m_GameTypes || !g_pObjectManager || g_pObjectManager->FindObjectByID(m_GameTypesId) != m_GameTypes) {
    return nullptr;
  }
  return m_GameTypes;
}

IMultiplayerMapSelection* MultiplayerSettings::GetMapSelection() const {
  return dynamic_cast<IMultiplayerMapSelection*>(GetGameTypeSettings());
}

namespace {
// 9 lies outside the real types 0 to 6 and stands for the server's own choice: with the server on
// type 3, a request for 9 becomes 3 and a request for 2 stays 2.
int MpSettingsGameType(const MultiplayerServerSettings& server, int gameType) {
  return gameType == 9 ? server.GetGameType() : gameType;
}
}  // namespace

void MultiplayerSettings::FillMapEntries(std::vector<MultiplayerMapEntry>& out, int gameType) const {
  // Cleared even without a map selection, so the caller sees an empty list and not its previous
  // contents.
  out.clear();
  if (IMultiplayerMapSelection* maps = GetMapSelection()) maps->FillMapEntries(MpSettingsGameType(*m_Server, gameType), out);
}

void MultiplayerSettings::GetMapList(std::vector<int32_t>& out, int gameType) const {
  out.clear();
  if (IMultiplayerMapSelection* maps = GetMapSelection()) maps->GetMapList(MpSettingsGameType(*m_Server, gameType), out);
}

void MultiplayerSettings::BuildRotation(bool random, bool useCount) const {
  if (IMultiplayerMapSelection* maps = GetMapSelection()) {
    maps->BuildRotation(m_Server->GetGameType(), m_Server->GetMap(), m_Server->GetTrackNum(), random, useCount);
  }
}

// The map selection isn't copied; each object keeps the one it created.
void MultiplayerSettings::CopyFrom(const MultiplayerSettings* other) {
  if (!other) return;
  CopyCustomMatchSettings(other->GetCustomMatchSettings());
  CopyServerSettings(other->GetServerSettings());
}

void MultiplayerSettings::CopyCustomMatchSettings(const MultiplayerCustomMatchSettings* other) {
  m_CustomMatch->CopyFrom(other);
}

void MultiplayerSettings::CopyServerSettings(const MultiplayerServerSettings* other) { m_Server->CopyFrom(other); }

void MultiplayerSettings::ResetToDefaults(bool flag) {
  m_CustomMatch->ResetToDefaults(flag);
  m_Server->ResetToDefaults(flag);
}

void MultiplayerSettings::Save() const {
  m_Server->Save();
  m_CustomMatch->Save();
}

void MultiplayerSettings::Load(bool readStored) {
  m_CustomMatch->Load(readStored);
  m_Server->Load(readStored);
  // A profile signed in later brings its own map rotation, not the one
  // read from the profile the game started on.
  if (IMultiplayerMapSelection* maps = GetMapSelection()) maps->LoadAll(readStored);
}

// One instance for the whole process, made on the first call.
NetGameContent& GetNetGameContent() {
  static NetGameContent content;
  return content;
}
