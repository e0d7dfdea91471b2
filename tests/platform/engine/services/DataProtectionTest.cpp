/*
 * Seals short texts with the engine's data protection and checks that they open again only under
 * the key that sealed them, and that refused input leaves the caller's output alone. The key lives
 * in a file in the scratch write directory, and sealing and opening both depend on it. Tests
 * therefore drop the engine's state, and in one case the file too, between the two steps to act as
 * a later run or another user. Both the CTools wrappers and the engine::protection functions
 * beneath them are exercised.
 */
#include "platform/engine/services/data_protection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/platform/engine/ScratchWriteDir.h"
#include "platform/engine/services/tools.h"

namespace {

using engine_test::ScratchWriteDirTest;

class DataProtectionTest : public ScratchWriteDirTest {
 protected:
  // Bound before the tests run and still used after ResetEngine(), so a reset has to keep the same
  // CTools object in place.
  CTools& tools = engine::Tools();
};

TEST_F(DataProtectionTest, StoredPasswordNeverReachesTheFileInTheClear) {
  const char* const password = "hunter2-Secret!";
  qrv::string sealed;
  ASSERT_TRUE(tools.ProtectData(password, sealed));
  tools.SetProfileFileName("rider.pro");
  ASSERT_TRUE(tools.LoadProfile(0));
  ASSERT_TRUE(tools.SetProfileValueText("Password", sealed.c_str()));
  ASSERT_TRUE(tools.SaveProfile(""));

  const std::string bytes = ReadBytes(writeDir_ / "Profiles" / "rider.pro");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find(password), std::string::npos);
  EXPECT_EQ(bytes.find("hunter2"), std::string::npos);
  // Looks for the first four characters as two-byte units, in case the profile is stored as wide
  // text. The length 8 must be given, since the literal holds zero bytes and would otherwise end
  // after its first letter.
  EXPECT_EQ(bytes.find(std::string("h\0u\0n\0t\0", 8)), std::string::npos);

  // A later run (the key read back from its file) opens it again.
  engine::ResetEngine();
  tools.SetProfileFileName("rider.pro");
  ASSERT_TRUE(tools.LoadProfile(0));
  qrv::string stored;
  ASSERT_TRUE(tools.GetProfileValueText("Password", stored));
  qrv::string clear;
  ASSERT_TRUE(tools.UnprotectData(stored.c_str(), clear));
  EXPECT_STREQ(clear.c_str(), password);
}

TEST_F(DataProtectionTest, KeyFileIsTheUsersAloneAndReused) {
  std::string first;
  ASSERT_TRUE(engine::protection::Protect("x", first));
  const std::string keyPath = engine::protection::KeyFilePath();
  EXPECT_EQ(std::filesystem::path(keyPath), writeDir_ / "userdata.key");
  struct stat info {};
  ASSERT_EQ(::stat(keyPath.c_str(), &info), 0);
  // The mask drops the file type bits from st_mode; 0600 leaves read and write to the owner and
  // nothing to group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 32);
  const std::string key = ReadBytes(keyPath);

  // Two seals of one text differ (fresh nonce); the key file stays the same.
  engine::protection::Reset();
  std::string second;
  ASSERT_TRUE(engine::protection::Protect("x", second));
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadBytes(keyPath), key);
}

TEST_F(DataProtectionTest, AnythingThatDoesNotOpenIsRefused) {
  std::string sealed;
  ASSERT_TRUE(engine::protection::Protect("open sesame", sealed));
  ASSERT_EQ(sealed.rfind(engine::protection::kProtectedPrefix, 0), 0u);
  std::string tampered = sealed;
  const size_t middle = tampered.size() / 2;
  // Swapping in a letter that differs from the one there guarantees a change while the length
  // stays the same.
  tampered[middle] = tampered[middle] == 'A' ? 'B' : 'A';

  const std::string refused[] = {
      "open sesame",                          // a profile written in the clear
      "",                                     //
      engine::protection::kProtectedPrefix,   // nothing sealed
      tampered,                               //
      sealed.substr(0, sealed.size() - 4),    // cut short
      std::string("zxp1:") + "!!!not base64!!!",
  };
  for (const std::string& stored : refused) {
    // A preset value shows up a refusal that clears or half fills the output.
    std::string clear = "untouched";
    EXPECT_FALSE(engine::protection::Unprotect(stored, clear)) << stored;
    EXPECT_EQ(clear, "untouched");
  }
  qrv::string out("untouched");
  EXPECT_FALSE(engine::Tools().UnprotectData("open sesame", out));
  EXPECT_STREQ(out.c_str(), "untouched");

  // Sealed under another user's key: refused too.
  engine::protection::Reset();
  // Reset() alone is not enough: with the file still there the old key would be read back and the
  // text would open.
  std::filesystem::remove(engine::protection::KeyFilePath());
  std::string clear;
  EXPECT_FALSE(engine::protection::Unprotect(sealed, clear));
}

TEST_F(DataProtectionTest, AKeyFileOfTheWrongShapeIsNotUsed) {
  WriteBytes(writeDir_ / "userdata.key", "short");
  std::string sealed;
  EXPECT_FALSE(engine::protection::Protect("x", sealed));
  EXPECT_EQ(ReadBytes(writeDir_ / "userdata.key"), "short");  // never replaced behind the user's back
}

TEST_F(DataProtectionTest, NoWriteDirectoryMeansNoProtection) {
  fs::shutdown();
  std::string sealed;
  EXPECT_FALSE(engine::protection::Protect("x", sealed));
  EXPECT_TRUE(sealed.empty());
}

}  // namespace
