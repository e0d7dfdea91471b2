/*
 * Drives a Settings object against a fake game and a profile store, mostly by saving, resetting
 * the engine and loading again. Setters mark a change and ask the game for a save; SaveSettings
 * then writes the profile if the game allows it, and LoadSettings reads it back in full (true) or
 * reduced (false). A simulated restart needs ResetEngine, ResetGlobals, UseProfile, MakeSettings
 * and LoadSettings in that order, so that nothing held in memory can stand in for the stored
 * values. Default values are read from scripts once, so a test that writes a new script has to
 * call ResetDefaultSettings before it looks at them.
 */
#include "games/RoriRUR/Game/Settings/Settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/games/RoriRUR/Game/Input/InputTestFixture.h"

namespace input_test {
namespace {

using SettingsTest = InputTest;

// Values are chosen to show what the stored form loses: some volumes share one stored value, gamma
// keeps two decimals and the DLC count keeps one byte.
TEST_F(SettingsTest, EverySettingSurvivesARestartThroughTheProfileFile) {
  FakeGame game;
  Settings& s = MakeSettings(&game);
  s.m_Difficulty = 2;
  s.m_Volumes[0] = 33;
  // One index is set for each stored volume: 1 for music (1 and 2), 4 for vehicles (4 and 5), 6
  // for the environment (3 and 6 to 9). After the load the other indices of a group take the same
  // value, so m_Volumes[2] becomes 21 and m_Volumes[3] becomes 9.
  s.m_Volumes[1] = 21;
  s.m_Volumes[4] = 17;
  s.m_Volumes[6] = 9;
  s.m_Volumes[10] = 4;
  // 0.567 is 56.7 hundredths; the fraction is dropped rather than rounded, so 56 is stored and
  // 0.56 comes back.
  s.m_Gamma = {0.5f, 0.567f, 1.2f};
  s.m_SeenMask = 0x12345678u;
  s.m_IntroHintFlags[12] = 3;
  // 300 is 256 + 44, so the low byte that reaches the profile is 44.
  s.m_DlcInstalledCount = 300;
  s.m_FreeRaceMinutes = 11;
  s.m_GamerName = L"R\u00f6ri";
  s.m_NetNick = L"Quad \u263a";
  s.m_Preferences = -7;
  s.m_Mail = "rider@example.org";
  s.m_Password = "hunter2-secret";
  s.m_RememberedPassword = "remembered-secret";
  g_bAnnouncerOn = false;
  InputSettings& input = *s.GetInputSettings();
  input.m_YAxisInverted = 1;
  input.SetAxisFactorLevel(8);
  input.SetVibration(false);
  input.SetCustomBinding(0, Key(kW));
  input.SelectCustomPresets(0);
  // The fields above were written directly, past the setters that would have marked a change, so
  // the mark is set by hand.
  s.m_Dirty = 1;
  s.SaveSettings("");
  EXPECT_EQ(s.m_Dirty, 0);
  EXPECT_EQ(game.profileDataSaves, 1);

  // The passwords and the address never reach the file in the clear, and
  // the password is not held on once it is stored.
  const std::string bytes = ProfileBytes("rider.pro");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("hunter2-secret"), std::string::npos);
  EXPECT_EQ(bytes.find("remembered-secret"), std::string::npos);
  EXPECT_EQ(bytes.find("rider@example.org"), std::string::npos);
  EXPECT_TRUE(s.m_Password.empty());

  engine::ResetEngine();  // a new process
  // The globals are reset as well because loading also fills some of them, g_Difficulty and
  // g_bAnnouncerOn among them; old values there would hide a failed load.
  ResetGlobals();
  UseProfile("rider.pro");
  Settings& r = MakeSettings(&game);
  r.LoadSettings(true);
  EXPECT_EQ(r.m_Difficulty, 2);
  EXPECT_EQ(g_Difficulty, 2);
  EXPECT_EQ(r.m_Volumes[0], 33);
  EXPECT_EQ(r.m_Volumes[2], 21);  // music fills both music groups
  EXPECT_EQ(r.m_Volumes[5], 17);
  EXPECT_EQ(r.m_Volumes[3], 9);   // environment fills five groups
  EXPECT_EQ(r.m_Volumes[9], 9);
  EXPECT_EQ(r.m_Volumes[10], 4);
  EXPECT_FLOAT_EQ(r.m_Gamma[0], 0.5f);
  EXPECT_FLOAT_EQ(r.m_Gamma[1], 0.56f);  // stored as whole hundredths
  EXPECT_EQ(r.m_SeenMask, 0x12345678u);
  EXPECT_EQ(r.m_IntroHintFlags[12], 3);
  EXPECT_EQ(r.m_DlcInstalledCount, 44);  // only the low byte is stored
  EXPECT_EQ(r.m_FreeRaceMinutes, 11);
  EXPECT_EQ(r.m_GamerName, L"R\u00f6ri");
  EXPECT_EQ(r.m_NetNick, L"Quad \u263a");
  EXPECT_EQ(r.m_Preferences, -7);
  EXPECT_EQ(r.m_Mail, "rider@example.org");
  EXPECT_TRUE(r.m_Password.empty()) << "only a verifier is kept";
  EXPECT_EQ(r.m_RememberedPassword, "remembered-secret");
  engine::accounts::Record account;
  ASSERT_TRUE(engine::Tools().GetProfileAccount(account));
  EXPECT_EQ(account.isProtected, 1);
  // The wide gamer name is held in the account as UTF-8, where U+00F6 takes the two bytes c3 b6.
  EXPECT_EQ(account.displayName, "R\xc3\xb6ri");
  EXPECT_FALSE(g_bAnnouncerOn);
  const InputSettings& back = *r.GetInputSettings();
  EXPECT_EQ(back.m_YAxisInverted, 1);
  EXPECT_EQ(back.m_AxisFactorLevel, 8);
  EXPECT_EQ(back.m_Vibration, 0);
  EXPECT_EQ(back.GetKeyboardPreset(), InputPresets::kCustomKeyboard);
  ASSERT_NE(back.GetBinding(0), nullptr);
  EXPECT_EQ(back.GetBinding(0)->GetCode(), kW);  // the rebound key is in force
  // The game is told which kind of load took place; true is the full one requested above.
  EXPECT_EQ(game.loaded.back(), true);
}

// One value was never protected and the other is damaged. Both load as empty text instead of being
// used as they stand.
TEST_F(SettingsTest, AStoredPasswordThatDoesNotUnprotectIsRefused) {
  engine::Tools().SetProfileValueText("Password", "written-in-the-clear");
  engine::Tools().SetProfileValueText("RememberedPassword", "zxp1:AAAAdamaged");
  Settings& s = MakeSettings();
  s.LoadSettings(true);
  EXPECT_EQ(s.m_Password, "");
  EXPECT_EQ(s.m_RememberedPassword, "");
}

// A password and mail address kept as plain profile values are first loaded, and the next save
// then writes them to the account record and deletes the old values.
TEST_F(SettingsTest, SecretsKeptTheOldWayMoveIntoTheAccountAtTheNextSave) {
  qrv::string sealed;
  // Protected with the engine's own call, so that LoadSettings is able to undo it.
  ASSERT_TRUE(engine::Tools().ProtectData("old-pass", sealed));
  engine::Tools().SetProfileValueText("Password", sealed.c_str());
  engine::Tools().SetProfileValueText("Mail", "m@example.org");
  Settings& s = MakeSettings();
  s.LoadSettings(true);
  EXPECT_EQ(s.m_Mail, "m@example.org");
  s.m_Dirty = 1;
  s.SaveSettings("");
  EXPECT_FALSE(engine::Tools().ProfileValueExists("Password"));
  EXPECT_FALSE(engine::Tools().ProfileValueExists("Mail"));
  engine::accounts::Record account;
  ASSERT_TRUE(engine::Tools().GetProfileAccount(account));
  EXPECT_EQ(account.isProtected, 1);
  EXPECT_EQ(account.mail, "m@example.org");
  // The wrong password is tried before the right one, which shows that the account checks the
  // password instead of letting everyone in.
  EXPECT_FALSE(engine::Tools().SignInProfile("other", false));
  EXPECT_TRUE(engine::Tools().SignInProfile("old-pass", false));
}

TEST_F(SettingsTest, AShortOptionsBlockReadsItsMissingBytesAsZero) {
  // The block ends after the bytes for the first two volumes, 25 and 30. Fields stored further on
  // read as 0 and do not keep their defaults: m_Volumes[4] would otherwise be 40 and
  // m_MpMaxPlayers 10.
  const uint8_t options[12] = {2, 1, 7, 0, 0, 1, 0, 3, 4, 6, 25, 30};
  engine::Tools().SetProfileValueBinary("Options", options, sizeof(options));
  Settings& s = MakeSettings();
  s.LoadSettings(true);
  EXPECT_EQ(s.m_Difficulty, 2);
  EXPECT_EQ(s.m_Volumes[0], 25);
  EXPECT_EQ(s.m_Volumes[1], 30);
  EXPECT_EQ(s.m_Volumes[4], 0);
  EXPECT_EQ(s.m_MpMaxPlayers, 0);
  EXPECT_EQ(s.GetInputSettings()->m_AxisFactorLevel, 7);
  EXPECT_EQ(s.GetInputSettings()->m_OptionInt1, 4);
}

// The full load has already covered this profile, so the reduced load leaves the settings alone:
// the difficulty stays 1 although the stored block now says 2.
TEST_F(SettingsTest, AReducedLoadOfTheLastFullProfileChangesNothing) {
  Settings& s = MakeSettings();
  s.LoadSettings(true);
  const uint8_t options[1] = {2};
  engine::Tools().SetProfileValueBinary("Options", options, sizeof(options));
  s.LoadSettings(false);
  EXPECT_EQ(s.m_Difficulty, 1);
}

TEST_F(SettingsTest, AFullLoadTheGameHoldsBackReadsOnlyNamesAndPreferences) {
  FakeGame game;
  game.mayRead = false;
  engine::Tools().SetProfileValueWText("GamerName", L"Rori");
  engine::Tools().SetProfileValueWText("NetNickW", L"Nick");
  engine::Tools().SetProfileValueInt("preferences", 5);
  engine::Tools().SetProfileValueText("Mail", "m@example.org");
  Settings& s = MakeSettings(&game);
  // Makes the current profile differ from the one last loaded in full, so the load cannot count as
  // a repeat.
  s.m_LastFullProfilePath = "elsewhere";
  s.LoadSettings(true);
  EXPECT_EQ(s.m_GamerName, L"Rori");
  EXPECT_EQ(s.m_NetNick, L"Rori");  // the profile name, not the stored nick
  EXPECT_EQ(s.m_Preferences, 5);
  // The address is in the profile but belongs to the part that mayRead = false holds back.
  EXPECT_EQ(s.m_Mail, "");
}

TEST_F(SettingsTest, NewProfileDefaultsComeFromTheDefaultSettingsScript) {
  {
    Settings& s = MakeSettings();  // no script: the built-in values
    EXPECT_EQ(s.m_Volumes[0], 40);
    EXPECT_EQ(s.m_Volumes[1], 32);
    EXPECT_EQ(s.m_Volumes[4], 40);
    EXPECT_EQ(s.m_Volumes[6], 40);
    EXPECT_EQ(s.m_Volumes[10], 5);
    EXPECT_EQ(s.m_Volumes[11], 0);
  }
  // Lines with "!" declare a property and its argument types; the lines after them set it.
  // MasterVolume is given text instead of a whole number and ends up as 0, not as the built-in 40,
  // and Other is a name the settings do not use.
  WriteFile("Data/Logic/DefaultSettings.scr",
            "!MusicVolume(i)\n!MasterVolume(s)\n!VehicleVolume(i)\n!EnviroVolume(i)\n!ChatVolume(i)\n!Other(i)\n"
            "MusicVolume(12)\nMasterVolume(\"loud\")\nVehicleVolume(30)\nEnviroVolume(20)\nChatVolume(8)\nOther(3)\n");
  // The block above has already taken the defaults with no script present, and they would stay in
  // force without this reset.
  ResetDefaultSettings();
  Settings& s = MakeSettings();
  // Music 12 fills indices 1 and 2, vehicles 30 fill 4 and 5, the environment's 20 fills 3 and 6
  // to 9, and chat 8 goes to 10.
  EXPECT_EQ(s.m_Volumes, (std::array<int32_t, 12>{0, 12, 12, 20, 30, 30, 20, 20, 20, 20, 8, 0}));
  EXPECT_EQ(s.m_MpMaxPlayers, 10);
  EXPECT_EQ(s.m_MpFromSpOption, 1);
  EXPECT_EQ(s.GetInputSettings()->m_AxisFactorLevel, 5);
}

TEST_F(SettingsTest, GammaDefaultsFollowTheDisplayDeviceTypes) {
  WriteFile("DisplayDeviceTypes.scr",
            "!Device(s, i, i, i, i, i, f)\n!DefaultPCDevice(s)\n"
            "Device(\"TV\", 0, 0, 0, 0, 0, 0.2)\nDefaultPCDevice(\"TV\")\n");
  ResetDefaultSettings();
  EXPECT_FLOAT_EQ(GetDefaultGamma(0), 1.2f);  // midpoint 1.0 plus the offset
  EXPECT_FLOAT_EQ(GetDefaultGamma(1), 1.0f);  // past the list: the midpoint
  EXPECT_EQ(GetDisplayDeviceGammaOffsets().size(), 1u);

  // A whole-number offset is no real number: it adds nothing.
  WriteFile("DisplayDeviceTypes.scr",
            "!Device(s, i, i, i, i, i, i)\nDevice(\"A\", 0, 0, 0, 0, 0, 1)\nDevice(\"B\", 0, 0, 0, 0, 0, 1)\n");
  EXPECT_FLOAT_EQ(GetDefaultGamma(0), 1.2f);  // read once, until reset
  ResetDefaultSettings();
  // The same file name now has other contents, so the parsed script has to be dropped too, or the
  // reset defaults would be built from the old text again.
  ClearScriptCache();
  EXPECT_FLOAT_EQ(GetDefaultGamma(1), 1.0f);
  // Index 2 lies past the two listed devices, so it falls back to the midpoint just as index 1 did
  // with one device.
  EXPECT_FLOAT_EQ(GetDefaultGamma(2), 1.0f);
  EXPECT_EQ(GetDisplayDeviceGammaOffsets().size(), 2u);
}

TEST_F(SettingsTest, ASkippedSaveStaysPendingAndAFailedOneKeepsTheChanges) {
  FakeGame game;
  Settings& s = MakeSettings(&game);
  s.m_Dirty = 1;
  // With the switch off, the save turns into a pending request: nothing is written and the dirty
  // mark stays for a later attempt.
  game.saveSwitch = false;
  s.SaveSettings("");
  EXPECT_TRUE(game.savePending);
  EXPECT_EQ(s.m_Dirty, 1);
  EXPECT_TRUE(ProfileBytes("rider.pro").empty());

  game.saveSwitch = true;
  // Cleared by hand, so that the last check shows neither later call raised it again.
  game.savePending = false;
  g_bSettingsSaveSuspended = true;
  s.SaveSettings("");
  EXPECT_TRUE(ProfileBytes("rider.pro").empty());
  g_bSettingsSaveSuspended = false;
  // m_Dirty is not set again here; the suspended attempt kept it, and so this save still has
  // something to write.
  s.SaveSettings("");
  EXPECT_FALSE(ProfileBytes("rider.pro").empty());
  EXPECT_FALSE(game.savePending);
  EXPECT_EQ(s.m_Dirty, 0);
}

TEST_F(SettingsTest, ChangesOutsideALevelAskTheGameToSave) {
  FakeGame game;
  Settings& s = MakeSettings(&game);
  s.SetTrackAvailable(3);
  EXPECT_TRUE(game.savePending);
  // Track 3 is bit 3 of the mask: 1 << 3 = 8.
  EXPECT_EQ(s.m_TrackMask, 8u);
  game.savePending = false;
  s.SetTrackAvailable(3);  // no change, no mark
  EXPECT_FALSE(game.savePending);
  s.SetItemOwned(2, true);
  // Owning an item twice must leave bit 2 set (1 << 2 = 4); flipping the bit would clear it again.
  s.SetItemOwned(2, true);
  EXPECT_EQ(s.m_NewItemsMask, 4u);
  s.SetItemOwned(2, false);
  EXPECT_EQ(s.m_NewItemsMask, 0u);
  EXPECT_TRUE(s.TakeTutorialAnnouncement(true));
  // Taking the announcement uses it up, so the second call answers false.
  EXPECT_FALSE(s.TakeTutorialAnnouncement(true));
  // A stored difficulty outside the valid range reads as 0, on either side: 3 and -1 both do,
  // while 2 is returned as it is.
  for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{3, 0}, {-1, 0}, {2, 2}}) {
    s.m_Difficulty = stored;
    EXPECT_EQ(s.GetDifficulty(), expected) << stored;
  }
}

// Unlike SetTrackAvailable, setting an affordable class only notes a change. CommitChanges turns
// that note into the dirty mark and the request to the game, and clears it.
TEST_F(SettingsTest, AnOfferWorkedOutWaitsForItsCommitBeforeTheGameSaves) {
  FakeGame game;
  Settings& s = MakeSettings(&game);
  s.SetAffordableClassBit(5, true);
  EXPECT_EQ(s.m_AffordableClassMask, 1u << 5);
  EXPECT_FALSE(game.savePending);
  EXPECT_EQ(s.m_Dirty, 0);
  s.CommitChanges();
  EXPECT_TRUE(game.savePending);
  EXPECT_EQ(s.m_Dirty, 1);
  EXPECT_EQ(s.m_Changed, 0);
  game.savePending = false;
  s.m_Dirty = 0;
  s.CommitChanges();
  EXPECT_FALSE(game.savePending) << "nothing left to commit";
  s.SetAffordableClassBit(5, true);
  s.CommitChanges();
  EXPECT_FALSE(game.savePending) << "the same offer again is no change";
}

TEST_F(SettingsTest, VolumesGoToTheSoundLayerGroupByGroup) {
  // Static, so that the hook below can reach it without a capture; a lambda with a capture would
  // not convert to a plain function pointer.
  static std::vector<std::pair<int, int>> calls;
  calls.clear();
  g_SettingsAudioHooks.setGroupVolume = [](int group, int level) { calls.emplace_back(group, level); };
  Settings& s = MakeSettings();
  // Calls made while the settings were being set up are not part of what is counted.
  calls.clear();
  s.m_Volumes[3] = 11;
  s.ApplyVolumes();
  // Every group is sent, including the eleven whose volume has not changed.
  ASSERT_EQ(calls.size(), 12u);
  for (int group = 0; group < 12; ++group) EXPECT_EQ(calls[static_cast<size_t>(group)].first, group);
  EXPECT_EQ(calls[3].second, 11);
}

TEST_F(SettingsTest, ProfileNamesComeFromTheGamerNameOrTheProfileFile) {
  Settings& s = MakeSettings();
  EXPECT_EQ(s.GetProfileName(), "rider");
  EXPECT_EQ(s.GetProfileNameW(), L"rider");
  s.m_GamerName = L"Rori";
  EXPECT_EQ(s.GetProfileName(), "Rori");
  // Profiles are told apart by file and not by the displayed name, so the gamer name set above
  // makes no difference.
  EXPECT_FALSE(s.IsOtherProfile("out/Profiles/rider.pro"));
  EXPECT_TRUE(s.IsOtherProfile("out/Profiles/other.pro"));
}

TEST_F(SettingsTest, ProfileFileNamesKeepToTheAllowedCharacters) {
  struct Case {
    const char* autoProfile;
    const char* user;
    bool editor;
    const char* expected;
    bool suspends;
  };
  // A user name loses its dots and has every byte outside the allowed set replaced, so the
  // two-byte é gives two underscores. It is cut to 15 characters, from 20 in the third case, and
  // that cut suspends saving. An automatic profile name wins over the user, keeps its dots and its
  // length, and gets no ".pro" added.
  const Case cases[] = {
      {"", "Jan Kowal", false, "Jan Kowal.pro", false},
      {"", "j.doe\xc3\xa9", false, "j_doe__.pro", false},
      {"", "abcdefghijklmnopqrst", false, "abcdefghijklmno.pro", true},
      {"", "", false, "default.pro", false},
      {"", "Jan", true, "editorDefault.pro", false},
      // A developer's name is the file name as given, but never a way out of the folder.
      {"../../etc/passwd", "Jan", false, ".._.._etc_passwd", false},
      {"C:\\Users\\x.pro", "Jan", false, "C__Users_x.pro", false},
      {"..", "Jan", false, "__", false},
      {"Tester.pro", "Jan", false, "Tester.pro", false},
      {"Tester", "Jan", false, "Tester", false},
      {"j.doe (2).sav", "Jan", false, "j.doe (2).sav", false},
  };
  for (const Case& c : cases) {
    // The call under test raises this flag, and a true left by one case would carry over into the
    // next.
    g_bSettingsSaveSuspended = false;
    EXPECT_EQ(profile_names::ChooseProfileFileName(c.autoProfile, c.user, c.editor), c.expected) << c.user;
    EXPECT_EQ(g_bSettingsSaveSuspended, c.suspends) << c.user;
  }
}

}  // namespace
}  // namespace input_test
