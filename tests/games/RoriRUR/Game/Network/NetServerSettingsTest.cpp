/*
 * Checks the server's rules in their two outside forms, the script file in the profile directory
 * and the container sent to peers. For the file, settings are saved or a text is written by hand,
 * then loaded into a fresh object and compared; the script cache has to be cleared between a
 * change to a file already loaded and the next load. For the network, rules are written as a main
 * and an extra group, and a reader must either take the whole form or stay as it was. Several
 * tests feed both forms with values out of range, text that imitates script and names too long to
 * keep.
 */
#include "games/RoriRUR/Game/Network/NetServerSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Network/NetDataContainer.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/data_protection.h"
#include "platform/filesystem/crash_log.h"
#include "tests/support/TestDataDir.h"

namespace {

class NetServerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    // The password's protection keeps state of its own in the process, so it is reset along with
    // the engine before and after each test.
    engine::protection::Reset();
    ClearScriptCache();
    dir = test_support::MountTestDataDir("srvsettings", "data", 0);
    std::filesystem::create_directories(dir / "data" / "Data");
    std::filesystem::create_directories(dir / "Profiles");
  }
  void TearDown() override {
    ClearScriptCache();
    engine::protection::Reset();
    test_support::UnmountTestDataDir(dir);
    engine::ResetEngine();
  }
  // Opened as binary, so that the line ends are compared as they are stored.
  std::string ProfileFile() const {
    std::ifstream in(dir / "Profiles" / "ServerSettings.scr", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Clears the cache after writing, so that the next load parses this text and not an earlier one
  // from the same path. The temporary stream has closed the file by then.
  void WriteProfileFile(const std::string& text) {
    std::ofstream(dir / "Profiles" / "ServerSettings.scr", std::ios::binary) << text;
    ClearScriptCache();
  }
  std::filesystem::path dir;
};

TEST_F(NetServerSettingsTest, TheFileHoldsTheDeclarationsThenTheValuesWithCrLf) {
  NetServerSettings settings;
  settings.SetServerName("Yard");
  settings.SetMaxPlayers(8);
  settings.SetDedicated(true);
  settings.SetAwayFromKeyboardTime(90);
  ASSERT_TRUE(settings.SaveFile());
  // The declarations are listed in full whatever is set, while a flag gets a value line only when
  // it is true: Dedicated() is there, LoopLevels() is not. An empty password and an unset port are
  // left out too, yet the kick count is written with its default of 2.
  EXPECT_EQ(ProfileFile(),
            "!ServerName(s)\r\n!MaxPlayers(i)\r\n!LoopLevels()\r\n!Dedicated()\r\n!Password(s)\r\n!InternetGame()\r\n"
            "!GamePort(i)\r\n!CommPort(i)\r\n!ShowDamageMessages()\r\n!TeamKillAutoKickBan(i)\r\n"
            "!AwayFromKeyboardTime(i)\r\n!FriendlyFire()\r\n\r\nServerName(\"Yard\")\r\nMaxPlayers(8)\r\n"
            "Dedicated()\r\nTeamKillAutoKickBan(2)\r\nAwayFromKeyboardTime(90)\r\n");
  struct stat info {};
  ASSERT_EQ(::stat((dir / "Profiles" / "ServerSettings.scr").c_str(), &info), 0);
  // Only the owner may read or write the file.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  settings.SetInternetGame(true);
  settings.SetGamePort(27015);
  settings.SetLoopLevels(true);
  settings.SetFriendlyFire(true);
  ASSERT_TRUE(settings.SaveFile());
  const std::string text = ProfileFile();
  // The lines keep the order of the declarations and not that of the setter calls: LoopLevels was
  // set after the port but comes before it.
  EXPECT_NE(text.find("LoopLevels()\r\nDedicated()\r\nInternetGame()\r\nGamePort(27015)\r\n"), std::string::npos);
  EXPECT_NE(text.find("AwayFromKeyboardTime(90)\r\nFriendlyFire()\r\n"), std::string::npos);
}

// The rules' own time limit of each network mode: a save and a load keep
// them, and a line naming no mode or no sensible time costs that line alone.
TEST_F(NetServerSettingsTest, ModeTimeLimitsSurviveASaveAndABadLineCostsOnlyItself) {
  WriteProfileFile(
      "!ServerName(s)\r\n!MaxPlayers(i)\r\n!TimeLimit(s, i)\r\n\r\nServerName(\"Yard\")\r\nMaxPlayers(8)\r\n"
      "TimeLimit(\"stunt\", 240)\r\nTimeLimit(\"eliminator\", 300)\r\nTimeLimit(\"golf\", 120)\r\n"
      "TimeLimit(\"simple\", 0)\r\nTimeLimit(\"arena\", 86401)\r\nTimeLimit(\"detonator\", -5)\r\n");
  // The capture must exist before the load, or the messages about ignored lines would be missed.
  fs::crashlog::Capture log;
  NetServerSettings settings;
  ASSERT_TRUE(settings.LoadFile(settings.GetFilePath()));
  // The index is the mode's number, so "stunt" is 1 and "eliminator" is 6. Zero stands for a mode
  // without a limit of its own, which is also what a refused line leaves behind.
  const int32_t expected[server_settings::kTimedModeCount] = {0, 240, 0, 0, 0, 0, 300};
  for (int mode = 0; mode < server_settings::kTimedModeCount; ++mode) {
    EXPECT_EQ(settings.GetModeTimeLimit(mode), expected[mode]) << mode;
  }
  // One step outside either end of the table answers 0 as well.
  EXPECT_EQ(settings.GetModeTimeLimit(-1), 0);
  EXPECT_EQ(settings.GetModeTimeLimit(server_settings::kTimedModeCount), 0);
  for (const char* bad : {"\"golf\", 120", "\"simple\", 0", "\"arena\", 86401", "\"detonator\", -5"}) {
    EXPECT_NE(log.text().find(std::string("TimeLimit(") + bad + ") ignored"), std::string::npos) << bad << log.text();
  }
  EXPECT_EQ(settings.GetServerName(), "Yard") << "the rest of the rules still count";
  EXPECT_EQ(settings.GetMaxPlayers(), 8);

  ASSERT_TRUE(settings.SaveFile());
  const std::string text = ProfileFile();
  // The TimeLimit declaration appears only when there is a limit to write; the first test's file,
  // which has none, ends its declarations at FriendlyFire.
  EXPECT_NE(text.find("!FriendlyFire()\r\n!TimeLimit(s, i)\r\n\r\n"), std::string::npos) << text;
  const std::string limits = "TimeLimit(\"stunt\", 240)\r\nTimeLimit(\"eliminator\", 300)\r\n";
  // Guards the subtraction below, which would wrap around if the text were shorter than the
  // expected ending.
  ASSERT_GE(text.size(), limits.size());
  EXPECT_EQ(text.substr(text.size() - limits.size()), limits) << text;
  ClearScriptCache();
  NetServerSettings reread;
  ASSERT_TRUE(reread.LoadFile(reread.GetFilePath()));
  for (int mode = 0; mode < server_settings::kTimedModeCount; ++mode) {
    EXPECT_EQ(reread.GetModeTimeLimit(mode), expected[mode]) << mode;
  }
}

TEST_F(NetServerSettingsTest, ReadingClampsAndKeepsWhatTheFileDoesNotSay) {
  // The player count is clamped to 1 through 32, so 0 becomes 1 and 40 becomes 32; without a line
  // it is the default 10.
  const struct {
    const char* values;
    int maxPlayers;
    int gamePort;
    bool loopLevels;
    bool internet;
  } cases[] = {
      {"MaxPlayers(0)\n", 1, -1, true, false},
      {"MaxPlayers(40)\n", 32, -1, true, false},
      {"MaxPlayers(12)\nInternetGame()\n", 12, -1, true, true},
      {"InternetGame()\nGamePort(4000)\nLoopLevels()\n", 10, 4000, true, true},
  };
  for (const auto& c : cases) {
    WriteProfileFile(std::string("!MaxPlayers(i)\n!InternetGame()\n!GamePort(i)\n!LoopLevels()\n") + c.values);
    NetServerSettings settings;
    // Both are set before the load to show that they are treated differently. LoopLevels stays
    // true in the rows that do not mention it, while the port of 99 is replaced by -1 when the
    // file gives none.
    settings.SetLoopLevels(true);
    settings.SetGamePort(99);
    ASSERT_TRUE(settings.LoadFile(settings.GetFilePath())) << c.values;
    EXPECT_EQ(settings.GetMaxPlayers(), c.maxPlayers) << c.values;
    EXPECT_EQ(settings.GetGamePort(), c.gamePort) << c.values;
    EXPECT_EQ(settings.GetLoopLevels(), c.loopLevels) << c.values;
    EXPECT_EQ(settings.IsInternetGame(), c.internet) << c.values;
  }
  NetServerSettings settings;
  settings.SetMaxPlayers(10);
  settings.SetDedicated(false);
  // A server that is not dedicated has one slot fewer to offer: 10 - 1 = 9.
  EXPECT_EQ(settings.GetPlayerSlots(), 9);
  EXPECT_FALSE(settings.LoadFile("Out/Profiles/Missing.scr"));
}

TEST_F(NetServerSettingsTest, ThePasswordIsStoredSealedAndNeverInTheClear) {
  fs::crashlog::Capture log;
  NetServerSettings settings;
  settings.SetPassword("hunter2");
  ASSERT_TRUE(settings.SaveFile());
  const std::string text = ProfileFile();
  EXPECT_EQ(text.find("hunter2"), std::string::npos);
  // The opening quote in the search text skips the declaration, which reads Password(s). The ten
  // characters matched are then stepped over, and the value runs to the next quote, which hex
  // digits cannot contain.
  const size_t start = text.find("Password(\"");
  ASSERT_NE(start, std::string::npos);
  const std::string stored = text.substr(start + 10, text.find('"', start + 10) - start - 10);
  EXPECT_EQ(stored.find_first_not_of("0123456789abcdef"), std::string::npos) << "hex";

  NetServerSettings loaded;
  ASSERT_TRUE(loaded.LoadFile(loaded.GetFilePath()));
  EXPECT_EQ(loaded.GetPasswordText(), "hunter2");
  EXPECT_TRUE(loaded.GetPasswordFlag());
  EXPECT_EQ(loaded.GetPassword(), L"hunter2");

  // A password written by hand is taken as it is, and sealed at the next save.
  WriteProfileFile("!Password(s)\nPassword(\"plain text\")\n");
  NetServerSettings handWritten;
  ASSERT_TRUE(handWritten.LoadFile(handWritten.GetFilePath()));
  EXPECT_EQ(handWritten.GetPasswordText(), "plain text");
  ASSERT_TRUE(handWritten.SaveFile());
  EXPECT_EQ(ProfileFile().find("plain text"), std::string::npos);
  // The file was loaded once before the save, so the cache must go or the handwritten text could
  // be read again and the sealed one never tried.
  ClearScriptCache();
  NetServerSettings again;
  ASSERT_TRUE(again.LoadFile(again.GetFilePath()));
  EXPECT_EQ(again.GetPasswordText(), "plain text");

  // Another user's key opens nothing: the sealed text is then only text.
  std::filesystem::remove(engine::protection::KeyFilePath());
  engine::protection::Reset();
  ClearScriptCache();
  NetServerSettings otherUser;
  ASSERT_TRUE(otherUser.LoadFile(otherUser.GetFilePath()));
  EXPECT_NE(otherUser.GetPasswordText(), "plain text");
  EXPECT_EQ(log.text().find("hunter2"), std::string::npos);
  EXPECT_EQ(log.text().find("plain text"), std::string::npos);
}

TEST_F(NetServerSettingsTest, AHostileNameStaysOneValue) {
  NetServerSettings settings;
  // Unescaped, the first quote would end the name and the rest would be read as a Dedicated()
  // line. The backslash at the end would likewise swallow the closing quote.
  settings.SetServerName("Yard\") Dedicated() ServerName(\"x\\");
  settings.SetPassword("a\"b\r\nc");
  ASSERT_TRUE(settings.SaveFile());
  ClearScriptCache();
  NetServerSettings loaded;
  ASSERT_TRUE(loaded.LoadFile(loaded.GetFilePath()));
  EXPECT_FALSE(loaded.IsDedicatedFlag());
  EXPECT_EQ(loaded.GetServerName(), "Yard\") Dedicated() ServerName(\"x\\");
  EXPECT_EQ(loaded.GetPasswordText(), "a\"b\r\nc") << "sealed, so any byte survives";

  settings.SetServerName(std::string(200, 'n'));
  EXPECT_EQ(settings.GetServerName().size(), server_settings::kMaxNameBytes);
  // Each of the two letters takes two bytes, so a limit of 3 has room for one letter and half of
  // the next; the half is dropped. The quotes around the text do not count towards the limit.
  EXPECT_EQ(server_settings::QuoteScriptText("\xC3\xA9\xC3\xA9", 3), "\"\xC3\xA9\"") << "never inside a character";
}

TEST_F(NetServerSettingsTest, AMissingProfileFileIsMadeFromTheDefaults) {
  // The defaults lie in the data directory and the profile file does not exist yet, so the name
  // can only have come from here; the load then writes it to the profile.
  std::ofstream(dir / "data" / "Data" / "DefaultServerSettings.scr") << "!ServerName(s)\nServerName(\"Default\")\n";
  NetServerSettings settings;
  ASSERT_TRUE(settings.LoadOrCreate());
  EXPECT_EQ(settings.GetServerName(), "Default");
  EXPECT_NE(ProfileFile().find("ServerName(\"Default\")"), std::string::npos);
}

TEST_F(NetServerSettingsTest, TheNetworkFormCarriesBothGroups) {
  NetServerSettings sent;
  sent.SetServerName("Yard");
  sent.SetMaxPlayers(6);
  sent.SetPassword("secret");
  sent.SetShowDamageMessages(true);
  sent.SetFriendlyFire(true);
  sent.SetTeamKillAutoKick(4);
  NetDataContainer container;
  sent.WriteMainGroup(container);
  sent.WriteExtraGroup(container);
  // The password must not appear among the strings sent, which is why the reader below ends with
  // the flag set and an empty text.
  for (int i = 0; i < container.GetStringCount(); ++i) EXPECT_NE(container.GetString(i), "secret");

  NetServerSettings got;
  // Both groups draw on the same lists, so they must be read in the order they were written; the
  // extra group goes on where the main one stopped in each type.
  ASSERT_TRUE(got.ReadMainGroup(container));
  ASSERT_TRUE(got.ReadExtraGroup(container));
  EXPECT_TRUE(container.IsFullyRead());
  EXPECT_EQ(got.GetServerName(), "Yard");
  EXPECT_EQ(got.GetMaxPlayers(), 6);
  EXPECT_TRUE(got.GetPasswordFlag());
  EXPECT_TRUE(got.GetPasswordText().empty()) << "only the flag travels";
  EXPECT_TRUE(got.GetShowDamageMessages());
  EXPECT_TRUE(got.GetFriendlyFire());
  EXPECT_EQ(got.GetTeamKillAutoKick(), 4);
  EXPECT_EQ(got.GetAwayFromKeyboardTime(), 60);

  // Read through the main group alone, this container lacks the flags. Even so, the name and the
  // count it does hold are bounded: 500 bytes are cut to the limit and 5000 players become 32.
  NetDataContainer hostile;
  hostile.AddString(std::string(500, 'x'));
  hostile.AddInt(5000);
  NetServerSettings bounded;
  bounded.ReadMainGroup(hostile);
  EXPECT_EQ(bounded.GetServerName().size(), server_settings::kMaxNameBytes);
  EXPECT_EQ(bounded.GetMaxPlayers(), 32);
}

// A peer's container is outside input: only the two groups, whole and in
// range, change the rules; anything else leaves them as they were.
TEST_F(NetServerSettingsTest, OnlyAWholeNetworkFormChangesTheRules) {
  NetServerSettings sent;
  sent.SetServerName("Yard");
  sent.SetMaxPlayers(6);
  sent.SetFriendlyFire(true);
  const std::unique_ptr<NetDataContainer> good = sent.CreateContainer();
  NetServerSettingsBase taken;
  ASSERT_TRUE(taken.ReadFrom(*good));
  EXPECT_TRUE(taken.IsChanged());
  EXPECT_EQ(taken.GetServerName(), "Yard");
  EXPECT_EQ(taken.GetMaxPlayers(), 6);
  EXPECT_TRUE(taken.GetFriendlyFire());

  // Each case spoils one thing of an otherwise whole form (main group: name,
  // max players, four flags; extra group: friendly fire, kick count, idle time).
  struct Form {
    int32_t kick = 2;
    int32_t idle = 60;
    uint8_t flag = 1;
  };
  // Calls for different types may be mixed freely, as each type has its own list. The ints end up
  // as 6, kick, idle and the bytes as the four flags followed by friendly fire; form.flag goes
  // into the second of the four.
  const auto fill = [](NetDataContainer& c, const Form& form) {
    c.AddString("Yard");
    c.AddInt(6);
    for (int i = 0; i < 4; ++i) c.AddByte(i == 1 ? form.flag : 0);
    c.AddByte(1);
    c.AddInt(form.kick);
    c.AddInt(form.idle);
  };
  // The three numbers are kick, idle and flag, in the order of Form's fields. A null extra adds
  // nothing, so only the changed number spoils that form.
  const struct {
    const char* what;
    Form form;
    void (*extra)(NetDataContainer&);
  } cases[] = {
      {"a value too many", {}, [](NetDataContainer& c) { c.AddInt(1); }},
      {"a float", {}, [](NetDataContainer& c) { c.AddFloat(1.0f); }},
      {"a wide string", {}, [](NetDataContainer& c) { c.AddWString(L"x"); }},
      {"a second name", {}, [](NetDataContainer& c) { c.AddString("x"); }},
      {"a flag of 2", {2, 60, 2}, nullptr},
      {"a negative kick count", {-4, 60, 1}, nullptr},
      {"an idle time below -1", {2, -2, 1}, nullptr},
  };
  {
    NetDataContainer whole;
    // If the base form were refused itself, each case below would pass without testing its own
    // fault.
    fill(whole, Form{});
    NetServerSettingsBase check;
    ASSERT_TRUE(check.ReadFrom(whole)) << "the cases' base form is whole";
    NetDataContainer empty;
    EXPECT_FALSE(check.ReadFrom(empty));
  }
  for (const auto& c : cases) {
    NetDataContainer bad;
    fill(bad, c.form);
    if (c.extra) c.extra(bad);
    NetServerSettingsBase kept;
    kept.SetServerName("Mine");
    EXPECT_FALSE(kept.ReadFrom(bad)) << c.what;
    EXPECT_FALSE(kept.IsChanged()) << c.what;
    EXPECT_EQ(kept.GetServerName(), "Mine") << c.what;
    // The spoilt forms carry 6 players and friendly fire, so the default count and a cleared flag
    // show that no part of them was taken.
    EXPECT_EQ(kept.GetMaxPlayers(), server_settings::kDefaultMaxPlayers) << c.what;
    EXPECT_FALSE(kept.GetFriendlyFire()) << c.what;
  }

  // Values a peer may send out of range are brought into it, and a name
  // keeps no control characters and is never cut inside a character.
  NetDataContainer wild;
  // Without the line break the name is 8 + 54 = 62 bytes. The last letter needs two more, 64 in
  // all, which is over the limit, so it is dropped whole and not halved.
  wild.AddString("Bad\r\nName " + std::string(54, 'x') + "\u00e9");
  wild.AddInt(500);
  wild.AddInt(2);
  // An idle time of -1 is a valid value and is kept, while the -2 among the cases above has its
  // form refused. The player count is treated more mildly: 500 is clamped and the form still
  // accepted.
  wild.AddInt(-1);
  for (int i = 0; i < 5; ++i) wild.AddByte(0);
  NetServerSettingsBase bounded;
  ASSERT_TRUE(bounded.ReadFrom(wild));
  EXPECT_EQ(bounded.GetMaxPlayers(), server_settings::kMaxPlayersLimit);
  EXPECT_EQ(bounded.GetAwayFromKeyboardTime(), -1);
  EXPECT_EQ(bounded.GetServerName(), "BadName " + std::string(54, 'x'));
}

}  // namespace
