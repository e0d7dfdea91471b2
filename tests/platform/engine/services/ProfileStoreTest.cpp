/*
 * Stores typed values in profile files, reads them back and checks how names, damaged files and
 * links are treated. Most tests go through CTools: a file name is set, LoadProfile makes that
 * profile current, the values change in memory, and SaveProfile writes them, with "" meaning the
 * current profile. ResetEngine stands for a new process, so whatever is read after it came from
 * disk. A few tests call the encoder, the decoder and the name cleaner directly to reach cases the
 * tools would not produce.
 */
#include "platform/engine/services/profile_store.h"

#include <gtest/gtest.h>

#include "platform/filesystem/crash_log.h"
#include "platform/engine/services/platform_events.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/services/tools.h"
#include "tests/platform/engine/ScratchWriteDir.h"

namespace {

using engine_test::ScratchWriteDirTest;

// Supplies the profile "bob" as a known file in the scratch write directory, whose bytes the tests
// compare, damage or expect to stay the same.
class ProfileStoreTest : public ScratchWriteDirTest {
 protected:
  // Stores one value of every kind and writes the profile "bob".
  void WriteBob() {
    // Loading a name that has no file yet succeeds and makes it the current profile with no
    // values; SaveProfile("") then creates the file.
    tools.SetProfileFileName("bob.pro");
    ASSERT_TRUE(tools.LoadProfile(0));
    // The 0 and 0xFF bytes would be cut off or altered if the blob were handled as text.
    const std::vector<uint8_t> options = {0, 1, 2, 0xFF, 53};
    ASSERT_TRUE(tools.SetProfileValueInt("preferences", -123456));
    ASSERT_TRUE(tools.SetProfileValueText("Mail", "rider@example.org"));
    ASSERT_TRUE(tools.SetProfileValueWText("NetNickW", L"Z\u00e9phyr \U0001F3CD"));
    ASSERT_TRUE(tools.SetProfileValueBinary("Options", options.data(), static_cast<int>(options.size())));
    // A null pointer is accepted when the size is 0. The value still exists, with size 0 rather
    // than the -1 of a failed lookup.
    ASSERT_TRUE(tools.SetProfileValueBinary("Empty", nullptr, 0));
    ASSERT_TRUE(tools.SaveProfile(""));
  }

  // The store reports this same file as "out/Profiles/bob.pro"; here it is the real path on disk.
  std::filesystem::path BobFile() const { return writeDir_ / "Profiles" / "bob.pro"; }

  CTools& tools = engine::Tools();
};

TEST_F(ProfileStoreTest, EveryValueKindSurvivesARestart) {
  WriteBob();
  engine::ResetEngine();  // a new process
  tools.SetProfileFileName("bob.pro");
  ASSERT_TRUE(tools.LoadProfile(0));
  EXPECT_EQ(tools.GetProfileStatus(), 0);
  EXPECT_STREQ(tools.GetCurrentProfilePath().c_str(), "out/Profiles/bob.pro");

  int number = 0;
  ASSERT_TRUE(tools.GetProfileValueInt("preferences", number));
  EXPECT_EQ(number, -123456);
  qrv::string mail;
  ASSERT_TRUE(tools.GetProfileValueText("Mail", mail));
  EXPECT_STREQ(mail.c_str(), "rider@example.org");
  qrv::wstring nick;
  ASSERT_TRUE(tools.GetProfileValueWText("NetNickW", nick));
  EXPECT_STREQ(nick.c_str(), L"Z\u00e9phyr \U0001F3CD");
  ASSERT_EQ(tools.GetProfileValueBinarySize("Options"), 5);
  uint8_t options[5] = {};
  EXPECT_EQ(tools.GetProfileValueBinary("Options", options, 4), -1);  // too small
  ASSERT_EQ(tools.GetProfileValueBinary("Options", options, 5), 5);
  EXPECT_EQ(std::vector<uint8_t>(options, options + 5), (std::vector<uint8_t>{0, 1, 2, 0xFF, 53}));
  EXPECT_EQ(tools.GetProfileValueBinarySize("Empty"), 0);

  // Wide text is UTF-16LE in the file, the emoji as a surrogate pair.
  const std::string bytes = ReadBytes(BobFile());
  // The explicit length of 6 is needed because the text holds zero bytes, at which a plain literal
  // would end.
  EXPECT_NE(bytes.find(std::string("Z\0\xe9\0p\0", 6)), std::string::npos);
  // U+1F3CD less 0x10000 is 0xF3CD. Its upper ten bits, 0x3C, give D83C and its lower ten, 0x3CD,
  // give DFCD, so the little-endian bytes are 3C D8 CD DF.
  EXPECT_NE(bytes.find("\x3c\xd8\xcd\xdf"), std::string::npos);

  // A get of another kind answers false and leaves its output alone.
  EXPECT_EQ(tools.GetProfileValueKind("Options"), 4);
  EXPECT_EQ(tools.GetProfileValueKind("missing"), -1);
  // A marker value, so that the failed get below can be seen to leave it alone.
  number = 7;
  EXPECT_FALSE(tools.GetProfileValueInt("Mail", number));
  EXPECT_EQ(number, 7);
  EXPECT_EQ(tools.GetProfileValueBinarySize("preferences"), -1);
  EXPECT_TRUE(tools.DeleteProfileValue("Mail"));
  EXPECT_FALSE(tools.ProfileValueExists("Mail"));
  EXPECT_FALSE(tools.DeleteProfileValue("Mail"));
}

// A run on a scratch profile starts where a fresh write directory would and
// leaves the stored profile byte for byte as it was.
TEST_F(ProfileStoreTest, AScratchProfileNeitherReadsNorWritesTheStoredOne) {
  WriteBob();
  const std::string stored = ReadBytes(BobFile());
  engine::ResetEngine();  // a new process
  // Scratch mode is set after the reset and before the load. The next ResetEngine ends it.
  tools.UseScratchProfile();
  tools.SetProfileFileName("bob.pro");
  ASSERT_TRUE(tools.LoadProfile(0));
  EXPECT_EQ(tools.GetProfileStatus(), 0);
  EXPECT_STREQ(tools.GetCurrentProfilePath().c_str(), "out/Profiles/bob.pro");
  EXPECT_FALSE(tools.ProfileValueExists("preferences")) << "the stored values were read";
  ASSERT_TRUE(tools.SetProfileValueInt("preferences", 99));
  // Saves report success in scratch mode although nothing reaches the disk, so the caller behaves
  // as in a normal run. The current profile, the same one by name and a new name are each tried.
  EXPECT_TRUE(tools.SaveProfile(""));
  EXPECT_TRUE(tools.SaveProfile("bob"));
  int number = 0;
  ASSERT_TRUE(tools.GetProfileValueInt("preferences", number));
  EXPECT_EQ(number, 99) << "the run keeps its own values";
  EXPECT_EQ(ReadBytes(BobFile()), stored);
  EXPECT_FALSE(std::filesystem::exists(writeDir_ / "Profiles" / "ann.pro"));
  EXPECT_TRUE(tools.SaveProfile("ann"));
  EXPECT_FALSE(std::filesystem::exists(writeDir_ / "Profiles" / "ann.pro"));

  engine::ResetEngine();  // the next process keeps the player's profile
  tools.SetProfileFileName("bob.pro");
  ASSERT_TRUE(tools.LoadProfile(0));
  // The value is the -123456 from WriteBob, not the 99 set in scratch mode.
  ASSERT_TRUE(tools.GetProfileValueInt("preferences", number));
  EXPECT_EQ(number, -123456);
}

TEST_F(ProfileStoreTest, ProfileNamesBecomeSafeFileStems) {
  struct Case {
    // The stem is the file name without ".pro"; nullopt means that nothing usable is left of the
    // name.
    std::string name;
    std::optional<std::string> stem;
  } const cases[] = {
      {"bob", "bob"},
      {"bob.pro", "bob"},
      {"Bob.PRO", "Bob"},
      {"../x", "___x"},
      {"..", "__"},
      {"a/b", "a_b"},
      {"a\\b", "a_b"},
      {"C:evil", "C_evil"},
      {"CON", "_CON"},
      {"con.pro", "_con"},
      {"Com1", "_Com1"},
      {"COM10", "COM10"},
      {"LPT9", "_LPT9"},
      {"J\xc3\xbcrgen", "J_rgen"},
      {"  padded  ", "padded"},
      {"Mr {x}~!@#$^()-+=[]", "Mr {x}~!@#$^()-+=[]"},
      {"tab\there", "tab_here"},
      {"", std::nullopt},
      {".pro", std::nullopt},
      {"   ", std::nullopt},
      {std::string(100, 'a'), std::string(64, 'a')},
  };
  // The extension is dropped in any case, so "Bob.PRO" gives "Bob". Each dot, slash or colon left
  // becomes an underscore: "../x" gives "___x". The two UTF-8 bytes of the u-umlaut give one
  // underscore. Device names get a leading underscore, but COM10 is not one of them. A name of 100
  // letters is cut to 64.
  for (const Case& c : cases) {
    EXPECT_EQ(engine::profiles::SanitizeProfileName(c.name), c.stem) << c.name;
  }
}

TEST_F(ProfileStoreTest, EveryPathLandsInTheProfilesFolder) {
  // The tools drop the folders before the name is cleaned: "../../escape" becomes "escape",
  // whereas the cleaner alone turns "../x" into "___x".
  tools.SetProfileFileName("../../escape");
  ASSERT_TRUE(tools.LoadProfile(0));
  EXPECT_STREQ(tools.GetCurrentProfilePath().c_str(), "out/Profiles/escape.pro");
  ASSERT_TRUE(tools.SetProfileValueInt("n", 1));
  ASSERT_TRUE(tools.SaveProfile(""));
  ASSERT_TRUE(tools.SaveProfile("/etc/../../other.pro"));
  // Backslashes separate folders too, whatever the platform. Only "CON" is left, which then gets
  // the underscore of a device name.
  ASSERT_TRUE(tools.SaveProfile("out\\Profiles\\..\\CON"));
  EXPECT_TRUE(std::filesystem::exists(writeDir_ / "Profiles" / "escape.pro"));
  EXPECT_TRUE(std::filesystem::exists(writeDir_ / "Profiles" / "other.pro"));
  EXPECT_TRUE(std::filesystem::exists(writeDir_ / "Profiles" / "_CON.pro"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "escape.pro"));

  // A name that comes out empty is refused by both load and save.
  tools.SetProfileFileName("");
  EXPECT_FALSE(tools.LoadProfile(0));
  EXPECT_FALSE(tools.SaveProfile("  "));
}

TEST_F(ProfileStoreTest, CreateListAndDeleteProfiles) {
  EXPECT_TRUE(tools.CreateProfile("anna"));
  EXPECT_FALSE(tools.CreateProfile("anna.pro"));  // exists already
  EXPECT_TRUE(tools.CreateProfile("Zed"));
  WriteBob();
  qrv::vector<qrv::string> names;
  // The list is sorted without regard to case; by byte value "Zed.pro" would come before
  // "anna.pro".
  tools.ListProfiles(names);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_STREQ(names[0].c_str(), "anna.pro");
  EXPECT_STREQ(names[1].c_str(), "bob.pro");
  EXPECT_STREQ(names[2].c_str(), "Zed.pro");

  // Deleting the current profile also clears its path and its values in memory, so SaveProfile("")
  // below has nothing to write to.
  EXPECT_TRUE(tools.DeleteProfile("bob.pro"));  // the current one
  EXPECT_STREQ(tools.GetCurrentProfilePath().c_str(), "");
  EXPECT_FALSE(tools.ProfileValueExists("preferences"));
  EXPECT_FALSE(tools.DeleteProfile("bob"));
  EXPECT_FALSE(tools.SaveProfile(""));  // no current profile

  // A created profile loads with no values.
  tools.SetProfileFileName("anna");
  ASSERT_TRUE(tools.LoadProfile(0));
  EXPECT_FALSE(tools.ProfileValueExists("preferences"));
}

TEST_F(ProfileStoreTest, DamagedFileFailsCleanlyAndChangesNothing) {
  WriteBob();
  const std::string good = ReadBytes(BobFile());
  // The store's own image of the same values, to damage field by field.
  const auto damage = [&](const std::function<void(std::string&)>& edit) {
    // Each case edits its own copy, so the damages do not add up.
    std::string bytes = good;
    edit(bytes);
    return bytes;
  };
  // The edits follow the file layout: the version is at byte 4, the value count starts at byte 8
  // with its low byte first, and the first entry starts at byte 12 with its kind, followed by a
  // two-byte name length. WriteBob stores five values, so 0x7F in byte 9 makes the count 0x7F05,
  // or 32517, and adding 1 to byte 8 claims a sixth value that is not there.
  struct Case {
    const char* what;
    std::string bytes;
  } const cases[] = {
      {"empty", ""},
      {"magic", damage([](std::string& b) { b[0] = 'Q'; })},
      {"version", damage([](std::string& b) { b[4] = 2; })},
      {"count beyond the limit", damage([](std::string& b) { b[9] = 0x7F; })},
      {"one value more than present", damage([](std::string& b) { b[8] = static_cast<char>(b[8] + 1); })},
      {"trailing byte", good + "x"},
      {"unknown kind", damage([](std::string& b) { b[12] = 9; })},
      {"name length past the end", damage([](std::string& b) { b[13] = '\xff'; b[14] = '\x7f'; })},
      {"empty name", damage([](std::string& b) { b[13] = 0; b[14] = 0; })},
  };
  // Tries the prefixes of 1, 4, 7 and so on bytes. None may decode, wherever the cut falls, and
  // the decoder gets the cut length so that it must stop there.
  for (size_t cut = 1; cut < good.size(); cut += 3) {
    ASSERT_FALSE(engine::profiles::DecodeProfile(reinterpret_cast<const uint8_t*>(good.data()), cut)) << cut;
  }

  tools.SetProfileFileName("keep");
  ASSERT_TRUE(tools.LoadProfile(0));
  // This value is never saved, so finding 42 later proves that the failed loads left the values in
  // memory untouched.
  ASSERT_TRUE(tools.SetProfileValueInt("kept", 42));
  for (const Case& c : cases) {
    WriteBytes(writeDir_ / "Profiles" / "broken.pro", c.bytes);
    tools.SetProfileFileName("broken.pro");
    EXPECT_FALSE(tools.LoadProfile(0)) << c.what;
    // Status 2 tells of a damaged file; a good load or an idle store gives 0, and a busy store 1.
    EXPECT_EQ(tools.GetProfileStatus(), 2) << c.what;
    EXPECT_STREQ(tools.GetCurrentProfilePath().c_str(), "out/Profiles/keep.pro") << c.what;
    int kept = 0;
    EXPECT_TRUE(tools.GetProfileValueInt("kept", kept) && kept == 42) << c.what;
    EXPECT_EQ(ReadBytes(writeDir_ / "Profiles" / "broken.pro"), c.bytes) << c.what;
    // All cases use the same file name, so each new copy set aside has to replace the one before.
    EXPECT_EQ(ReadBytes(writeDir_ / "Profiles" / "broken.pro.damaged"), c.bytes) << c.what << ": kept aside";
  }
}

// At the start no profile is in use: a damaged one is kept aside, the game
// hears of it once, and the profile starts afresh under its name, so the
// next write replaces the damaged file.
TEST_F(ProfileStoreTest, ADamagedProfileAtTheStartIsKeptAsideAndStartsAfresh) {
  const std::string damaged = "PROF\x01 not a profile";
  WriteBytes(writeDir_ / "Profiles" / "rider.pro", damaged);
  // Empties the event queue first, so the count of 1 below can only come from this load.
  engine::Platform().DeliverPending(nullptr);
  // The capture has to exist before the load, whose log line it collects.
  fs::crashlog::Capture log;
  tools.SetProfileFileName("rider.pro");
  // The load answers false and yet rider.pro becomes current, since there is no earlier profile to
  // fall back on as there was with "keep".
  EXPECT_FALSE(tools.LoadProfile(0));
  EXPECT_EQ(engine::Platform().GetPendingCount(), 1) << "the damaged-profile event";
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("rider.pro is damaged; kept aside as "), std::string::npos) << lines[0];
  EXPECT_EQ(ReadBytes(writeDir_ / "Profiles" / "rider.pro.damaged"), damaged);
  EXPECT_STREQ(tools.GetCurrentProfilePath().c_str(), "out/Profiles/rider.pro");
  EXPECT_FALSE(tools.ProfileValueExists("kept"));
  ASSERT_TRUE(tools.SetProfileValueInt("wins", 1));
  ASSERT_TRUE(tools.SaveProfile(""));
  // This load succeeds because the save replaced the damaged bytes under the same name.
  ASSERT_TRUE(tools.LoadProfile(0));
  int wins = 0;
  EXPECT_TRUE(tools.GetProfileValueInt("wins", wins) && wins == 1);
  EXPECT_EQ(ReadBytes(writeDir_ / "Profiles" / "rider.pro.damaged"), damaged) << "the original stays aside";
  // Takes the event out of the queue again, so none is left behind.
  engine::Platform().DeliverPending(nullptr);
}

TEST_F(ProfileStoreTest, AProfilePlantedAsALinkIsNeitherReadNorCopiedAside) {
  // The target lies beside the write directory, not in it, so the test has to remove it itself at
  // the end.
  const std::filesystem::path outside = writeDir_.parent_path() / (writeDir_.filename().string() + "-outside.txt");
  WriteBytes(outside, "a file outside the write directory");
  // Nothing has been saved yet, so the folder for the link must be made by hand.
  std::filesystem::create_directories(writeDir_ / "Profiles");
  std::filesystem::create_symlink(outside, writeDir_ / "Profiles" / "root.pro");
  fs::crashlog::Capture log;
  tools.SetProfileFileName("root.pro");
  EXPECT_TRUE(tools.LoadProfile(0)) << "the game starts afresh, as with no profile";
  EXPECT_NE(log.text().find("is a link: nothing is read through it"), std::string::npos) << log.text();
  // A copy set aside would bring the outside file's content into the write directory.
  EXPECT_FALSE(std::filesystem::exists(writeDir_ / "Profiles" / "root.pro.damaged"));
  ASSERT_TRUE(tools.SetProfileValueInt("wins", 2));
  // The result is left unchecked; what counts is that the file behind the link keeps its bytes.
  tools.SaveProfile("");
  EXPECT_EQ(ReadBytes(outside), "a file outside the write directory") << "nor written through";
  std::filesystem::remove(outside);
}

TEST_F(ProfileStoreTest, DuplicateNamesInAFileAreRefused) {
  // A map cannot hold a name twice, so the duplicate has to be put into the encoded bytes by hand.
  std::map<std::string, engine::profiles::Value> one;
  one["a"].intValue = 1;
  std::vector<uint8_t> image = engine::profiles::EncodeProfile(one);
  // Append the same entry once more and count two values.
  image.insert(image.end(), image.begin() + 12, image.end());
  // The count is raised to match the two entries, so the refusal is due to the repeated name and
  // not to a wrong count.
  image[8] = 2;
  EXPECT_FALSE(engine::profiles::DecodeProfile(image.data(), image.size()));
}

TEST_F(ProfileStoreTest, BusyStatusIsReportedUntilTheStoreIsDone) {
  // The flag is set on the profile store and read through the tools, which report that store's
  // state.
  engine::Profiles().SetBusy(true);
  EXPECT_EQ(tools.GetProfileStatus(), 1);
  engine::ResetEngine();
  EXPECT_EQ(tools.GetProfileStatus(), 0);
}

TEST_F(ProfileStoreTest, OversizedValuesAndNamesAreRefused) {
  EXPECT_FALSE(tools.SetProfileValueInt("", 1));
  // Names may have 1 to 255 bytes; 255 is accepted, 0 and 256 are not.
  EXPECT_FALSE(tools.SetProfileValueInt(std::string(256, 'n').c_str(), 1));
  EXPECT_TRUE(tools.SetProfileValueInt(std::string(255, 'n').c_str(), 1));
  // One byte over the limit, the smallest size that must be refused.
  const std::vector<uint8_t> big(engine::profiles::kMaxValueBytes + 1);
  EXPECT_FALSE(tools.SetProfileValueBinary("big", big.data(), static_cast<int>(big.size())));
  EXPECT_FALSE(tools.SetProfileValueBinary("neg", big.data(), -1));
  EXPECT_FALSE(tools.ProfileValueExists("big"));
}

}  // namespace
