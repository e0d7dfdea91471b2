/*
 * Pins down the defaults, fallbacks, storage and packed records of the server and custom match
 * settings. Values go from a settings object into the profile store under prefixed keys and back
 * into a fresh object, or into a byte record whose words are checked at fixed offsets. The profile
 * store and the network host are global to the engine, so the engine is reset around the tests;
 * otherwise saved keys or session values could leak from one into the next.
 */
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/profile_store.h"
#include "platform/engine/net/net_host.h"
#include "platform/engine/net/net_session.h"

namespace {

// Reads four bytes, lowest first: 0C 00 00 00 gives 12 and FF FF FF FF gives -1. It gets a bare
// pointer and checks no bounds, so offset plus four must lie within the record.
int32_t Word(const uint8_t* record, size_t offset) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

class MultiplayerSettingsTest : public ::testing::Test {
 protected:
  // Reset before as well as after, so a test does not depend on what ran earlier in the same
  // process.
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }
};

TEST_F(MultiplayerSettingsTest, AFreshServerHasFiveOpenSlotsAndNoLimits) {
  MultiplayerServerSettings settings;
  EXPECT_EQ(settings.GetMaxPlrs(), 5);
  EXPECT_EQ(settings.GetPrivateSlots(true, true), 0);
  EXPECT_EQ(settings.GetPublicSlots(true, false), 5);
  EXPECT_EQ(settings.GetPlayersToStart(true), 1);
  EXPECT_TRUE(settings.GetLoopMaps(true));
  EXPECT_EQ(settings.GetUnnamedValue(), 0);
  EXPECT_EQ(settings.GetMap(), -2);
  for (int type = 0; type < 7; ++type) {
    for (bool ranked : {true, false}) {
      // One above the lowest int marks a limit as unset, so 0 remains usable as a real limit. All
      // 42 combinations of type, list and kind must start with it.
      for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(settings.GetLimit(kind, type, ranked), INT_MIN + 1);
    }
  }
  EXPECT_EQ(settings.GetLimit(0, 9, false), -1) << "a game type past the list reads the fallback";
  EXPECT_EQ(settings.GetLimit(3, 0, false), INT_MIN + 1) << "no such kind";
  // A write with an unknown kind is dropped; the next check shows that it did not land on kind 0
  // instead.
  settings.SetLimit(3, 0, false, 12);
  EXPECT_EQ(settings.GetLimit(0, 0, false), INT_MIN + 1);
  // A write to a type outside the list goes to the fallback, so 30 stored for type 9 in one list
  // is read back for type -1 in the other.
  settings.SetTimeLimit(9, false, 30);
  EXPECT_EQ(settings.GetTimeLimit(-1, true), 30) << "both lists share the one fallback";
}

TEST_F(MultiplayerSettingsTest, SlotsAndRankedRules) {
  MultiplayerServerSettings settings;
  settings.SetSlotCount(8);
  settings.SetPrivateSlots(3);
  // With eight slots, three of them private, the first form gives 8 - 3 = 5 and the second 8 + 3 =
  // 11.
  EXPECT_EQ(settings.GetPublicSlots(true, false), 5);
  EXPECT_EQ(settings.GetPublicSlots(false, true), 11);
  EXPECT_EQ(settings.GetPrivateSlots(true, true), 3);
  // A false second argument gives 0 although three private slots are stored.
  EXPECT_EQ(settings.GetPrivateSlots(false, false), 0);
  settings.SetLoopMaps(true);
  settings.SetRanked(1);
  // The first argument applies the ranked rule: a ranked server shows no private slots and no map
  // loop. The stored values stay, so passing false still gives 3 and true.
  EXPECT_EQ(settings.GetPrivateSlots(true, true), 0);
  EXPECT_EQ(settings.GetPrivateSlots(false, true), 3);
  EXPECT_FALSE(settings.GetLoopMaps(true));
  EXPECT_TRUE(settings.GetLoopMaps(false));
  // Any value other than 1 lifts the ranked rule again, so the stored loop setting shows through.
  settings.SetRanked(2);
  EXPECT_FALSE(settings.IsRanked()) << "only 1 is ranked";
  EXPECT_TRUE(settings.GetLoopMaps(true));
}

TEST_F(MultiplayerSettingsTest, SaveAndLoadKeepTheValuesTheStoreHolds) {
  MultiplayerServerSettings saved;
  saved.SetPlayersToStart(4);
  saved.SetGameType(3);
  // Counts up so that each of the 42 limits gets its own number; two keys mixed up on saving or
  // loading would then show as a wrong value.
  int value = 0;
  for (int type = 0; type < 7; ++type) {
    for (bool ranked : {true, false}) {
      for (int kind = 0; kind < 3; ++kind) saved.SetLimit(kind, type, ranked, ++value);
    }
  }
  saved.SetLoopMaps(false);
  saved.SetFriendlyFire(true);
  saved.Save();
  // The key joins the list, the game type and a letter for the kind, here ranked, 3 and b.
  // Changing this form would orphan limits that are already stored.
  const CProfileStore::Value* stored = engine::Profiles().Find("MP_Server_limitranked3b", CProfileStore::ValueKind::kInt);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->intValue, saved.GetBountyLimit(3, true));
  EXPECT_NE(engine::Profiles().Find("MP_Server_limitplayer6p"), nullptr);
  EXPECT_NE(engine::Profiles().Find("MP_Server_GameType"), nullptr);

  // A fresh object, so anything it holds beyond the defaults must have come from the store.
  MultiplayerServerSettings loaded;
  loaded.Load(true);
  EXPECT_EQ(loaded.GetPlayersToStart(false), 4);
  EXPECT_EQ(loaded.GetGameType(), 3);
  for (int type = 0; type < 7; ++type) {
    for (bool ranked : {true, false}) {
      for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(loaded.GetLimit(kind, type, ranked), saved.GetLimit(kind, type, ranked)) << type << kind;
      }
    }
  }
  // The switches are read back but never written, so a save does not keep them.
  EXPECT_TRUE(loaded.GetLoopMaps(false));
  EXPECT_FALSE(loaded.GetFriendlyFire());
  // Switches are stored as integers: 0 reads as false, and any other number, such as 7, as true.
  engine::Profiles().SetInt("MP_Server_LoopMaps", 0);
  engine::Profiles().SetInt("MP_Server_Afk", 7);
  loaded.Load(true);
  EXPECT_FALSE(loaded.GetLoopMaps(false));
  EXPECT_TRUE(loaded.GetAfk());
  // The store still holds 4 players to start, yet the object goes back to 1, so false means that
  // the store is not consulted.
  loaded.Load(false);
  EXPECT_EQ(loaded.GetPlayersToStart(false), 1) << "a load without the store is a reset";
}

TEST_F(MultiplayerSettingsTest, CopiesTakeEveryStoredValue) {
  MultiplayerServerSettings source;
  source.SetMutators(6);
  source.SetMacroregion(2);
  source.SetUnnamedValue(9);
  source.SetAfk(true);
  source.SetPointsLimit(1, true, 50);
  MultiplayerServerSettings copy;
  copy.CopyFrom(&source);
  EXPECT_EQ(copy.GetMutators(), 6);
  EXPECT_EQ(copy.GetMacroregion(), 2);
  // Nine in the source but still the default 0 in the copy, so a caller that needs this value must
  // carry it over itself.
  EXPECT_EQ(copy.GetUnnamedValue(), 0) << "the unnamed value is not copied";
  EXPECT_TRUE(copy.GetAfk());
  EXPECT_EQ(copy.GetPointsLimit(1, true), 50);
  // The cast gives the null a definite type, so the intended overload is chosen. A null source
  // leaves the copy as it was.
  copy.CopyFrom(static_cast<const MultiplayerServerSettings*>(nullptr));
  EXPECT_EQ(copy.GetMutators(), 6);
}

TEST_F(MultiplayerSettingsTest, SessionAndSearchRecords) {
  // Game type against the code written to the records. Types 0 and 6 share code 0, and types
  // outside 0 to 6 give -1 instead of failing.
  const struct {
    int gameType;
    int32_t mapped;
  } types[] = {{0, 0}, {1, 1}, {3, 2}, {4, 3}, {6, 0}, {-1, -1}, {7, -1}};
  for (const auto& t : types) {
    MultiplayerServerSettings settings;
    settings.SetGameType(t.gameType);
    settings.SetMap(12);
    settings.SetSlotCount(8);
    settings.SetPrivateSlots(2);
    // Left uninitialised, so the checked words are right only if DescribeSession writes them.
    uint8_t record[mp_settings::kSessionRecordSize];
    settings.DescribeSession(record);
    EXPECT_EQ(Word(record, 4), 1);
    EXPECT_EQ(Word(record, 8), t.mapped) << t.gameType;
    EXPECT_EQ(Word(record, 20), 12);
    // Eight slots with two private ones leave 6 public at offset 32 and 2 private at offset 36.
    EXPECT_EQ(Word(record, 32), 6);
    EXPECT_EQ(Word(record, 36), 2);
    EXPECT_EQ(Word(record, 80), 0);
    // False gives up the private slots in the same record: 6 + 2 = 8 public and 0 private.
    settings.FillSessionRecord(record, false);
    EXPECT_EQ(Word(record, 32), 8) << "the private slots join the public ones";
    EXPECT_EQ(Word(record, 36), 0);

    MultiplayerCustomMatchSettings search;
    search.SetGameType(t.gameType);
    search.SetMaxPlrs(4);
    uint8_t query[mp_settings::kSearchRecordSize];
    search.FillSearchRecord(query);
    EXPECT_EQ(Word(query, 0), 1);
    EXPECT_EQ(Word(query, 4), t.mapped);
    // Map and minimum players were not set, and -1 in their words asks for any.
    EXPECT_EQ(Word(query, 8), -1);
    EXPECT_EQ(Word(query, 16), -1);
    EXPECT_EQ(Word(query, 20), 4);
    EXPECT_EQ(Word(query, 28), 0);
  }
  MultiplayerServerSettings ranked;
  ranked.SetRanked(1);
  ranked.SetPrivateSlots(2);
  uint8_t record[mp_settings::kSessionRecordSize];
  // Even with true, a ranked server reports 0 private slots, although two are stored.
  ranked.FillSessionRecord(record, true);
  EXPECT_EQ(Word(record, 36), 0);
}

// The owner copies, resets, saves and loads its parts together; a reset or a
// load without the store gives every part its own defaults.
TEST_F(MultiplayerSettingsTest, TheOwnerKeepsItsPartsTogether) {
  MultiplayerSettings mine;
  MultiplayerSettings other;
  // Values that differ from the defaults in both parts, so a part left out of the copy would show.
  other.GetServerSettings()->SetPlayersToStart(6);
  other.GetServerSettings()->SetPointsLimit(1, false, 40);
  other.GetCustomMatchSettings()->SetMaxPlrs(8);
  mine.CopyFrom(&other);
  EXPECT_EQ(mine.GetServerSettings()->GetPlayersToStart(false), 6);
  EXPECT_EQ(mine.GetServerSettings()->GetPointsLimit(1, false), 40);
  EXPECT_EQ(mine.GetCustomMatchSettings()->GetMaxPlrs(), 8);
  EXPECT_NE(mine.GetServerSettings(), other.GetServerSettings()) << "copies, not shares";
  // A null source is ignored and does not reset the settings.
  mine.CopyFrom(nullptr);
  EXPECT_EQ(mine.GetServerSettings()->GetPlayersToStart(false), 6);

  mine.Save();
  // Each part saves under its own prefix, so the two cannot overwrite each other's keys.
  EXPECT_NE(engine::Profiles().Find("MP_Server_PlayersToStart", CProfileStore::ValueKind::kInt), nullptr);
  EXPECT_NE(engine::Profiles().Find("MP_CustomMatch_MaxPlrs", CProfileStore::ValueKind::kInt), nullptr);
  MultiplayerSettings loaded;
  loaded.Load(true);
  EXPECT_EQ(loaded.GetServerSettings()->GetPlayersToStart(false), 6);
  EXPECT_EQ(loaded.GetCustomMatchSettings()->GetMaxPlrs(), 8);
  loaded.Load(false);
  EXPECT_EQ(loaded.GetServerSettings()->GetPlayersToStart(false), 1);
  EXPECT_EQ(loaded.GetCustomMatchSettings()->GetMaxPlrs(), -1);

  // The copied limit of 40 and the maximum of 8 must both be gone, which shows that the reset
  // reaches both parts.
  mine.ResetToDefaults(false);
  EXPECT_EQ(mine.GetServerSettings()->GetGameType(), -2) << "the player chooses the game type";
  EXPECT_EQ(mine.GetServerSettings()->GetPointsLimit(1, false), mp_settings::kLimitUnset);
  EXPECT_EQ(mine.GetCustomMatchSettings()->GetMaxPlrs(), -1);
}

}  // namespace

namespace {

// Uses no fixture, so it resets the engine itself at both ends.
TEST(CustomMatchSettingsTest, DefaultsAskForAnythingAndKeepTheRestAndTheHostForgetsItsContexts) {
  engine::ResetEngine();
  MultiplayerCustomMatchSettings search;
  search.SetGameType(3);
  search.SetMap(9);
  search.SetMinPlrs(2);
  search.SetMaxPlrs(6);
  search.SetRanked(1);
  search.SetLoops(5);
  search.SetMutators(4);
  // The fields follow the order of the search record's words: game type 3 appears as code 2, then
  // map 9, minimum 2 and maximum 6. Loops 5 and mutators 4 leave no trace in the query.
  EXPECT_EQ(search.BuildSearchQuery(), (MultiplayerCustomMatchSettings::SearchQuery{1, 2, 9, 0, 2, 6, 0, 0}));
  search.SetDefaults();
  EXPECT_EQ(search.BuildSearchQuery(), (MultiplayerCustomMatchSettings::SearchQuery{1, -1, -1, 0, -1, -1, 0, 0}));
  EXPECT_FALSE(search.IsRanked());
  EXPECT_EQ(search.GetLoops(), 5) << "what the search does not ask for keeps its value";
  EXPECT_EQ(search.GetMutators(), 4);
  EXPECT_EQ(search.GetPrefix(), "MP_CustomMatch_");

  CNetHost& host = engine::Network().Host();
  // Sets a context first, so the reset has something to remove.
  host.SetSessionContext(0x8011, 0, 3);
  search.ResetHostContext();
  int32_t value = 0;
  // False means the context is absent, not that it holds 0.
  EXPECT_FALSE(host.GetSessionContext(0x8011, value));
  search.ResetHostContext();  // again, with nothing set
  engine::ResetEngine();
}

}  // namespace
