// Administrator accounts and their challenge logins, and the kicker's drops.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ConsoleNetFixture.h"
#include "games/RoriRUR/Game/Network/Console/AdminCredentials.h"
#include "games/RoriRUR/Game/Network/NetDataContainer.h"
#include "platform/engine/core/scheduler.h"
#include "platform/filesystem/crash_log.h"

namespace console_test {
namespace {

class AdminsManagerTest : public ConsoleNetFixture {
 protected:
  AdminsManager& Load(const std::string& file) {
    // An empty string leaves the accounts file out altogether, for the test of a server that has
    // none. A given one must be on disk before the manager is created, and is written in binary so
    // that its line ends stay as they are.
    if (!file.empty()) {
      std::filesystem::create_directories(writeDir / "Profiles");
      std::ofstream(writeDir / "Profiles" / "ServerAdmins.scr", std::ios::binary) << file;
    }
    MakeLevel();
    return *dynamic_cast<AdminsManager*>(level->CreateObject(&AdminsManager::s_RTTI, true, "Admins"));
  }

  // What a client does with the challenge: the key of the password under
  // the salt and limits it names, and the keyed hash of its nonce.
  static std::string ProofFor(const NetDataContainer& challenge, const std::string& password) {
    admin_credentials::StoredKey key;
    uint8_t nonce[admin_credentials::kNonceBytes];
    // The challenge holds 48 bytes, the nonce in 0 to 31 and the salt in 32 to 47, and two
    // integers, the work limits for deriving the key. This order has to match what BeginLogin
    // writes.
    for (int i = 0; i < 32; ++i) nonce[i] = challenge.GetByte(i);
    for (int i = 0; i < 16; ++i) key.salt[i] = challenge.GetByte(32 + i);
    if (!admin_credentials::DeriveKey(password, key.salt, static_cast<uint64_t>(challenge.GetInt(0)),
                                      static_cast<uint64_t>(challenge.GetInt(1)), key.key)) {
      // Without a key there is nothing to prove, so the proof stays empty rather than being
      // computed from a key that was not filled in.
      return std::string();
    }
    uint8_t proof[admin_credentials::kProofBytes];
    admin_credentials::ComputeProof(key.key, nonce, proof);
    return admin_credentials::ToHex(proof, sizeof proof);
  }
  // Runs both halves of a login and returns the first code that is not 0. Across these tests 0 is
  // success, 50 an owner already logged in and 51 a refusal, while Logout answers 52 when nobody
  // is logged in.
  static int LoginAs(AdminsManager& admins, const std::string& login, const std::string& password, int owner) {
    NetDataContainer challenge;
    const int begun = admins.BeginLogin(login, owner, challenge);
    if (begun != 0) return begun;
    return admins.Login(login, ProofFor(challenge, password), owner);
  }
};

// The first line declares the types of the fields, two strings and an integer; the entries give
// login, password and rights, 1 for full and 0 for standard.
const char* kTwoAccounts =
    "!Admin( s, s, i )\r\nAdmin(\"Marshal\", \"Fl4g-Chief\", 1)\r\nAdmin(\"ops\", \"Tr4ck-Marshal\", 0)\r\n";

TEST_F(AdminsManagerTest, LoginsFollowTheAccountsWithOneRefusalForEitherWrongHalf) {
  AdminsManager& admins = Load(kTwoAccounts);
  // Owner 0, the server itself, has full rights without logging in; -1 stands for an owner who is
  // not logged in.
  EXPECT_EQ(admins.GetRights(0), 1);
  EXPECT_EQ(admins.GetRights(5), -1);
  // The rows build on each other. Owner 5 is still logged in when the second row tries another
  // account, so it gets 50 and keeps its rights of 1. The three refusals for owner 6 differ in the
  // case of the login, the case of the password and an unknown login, yet all give 51, so the
  // answer does not tell which half was wrong.
  const struct {
    const char* login;
    const char* password;
    int owner;
    int result;
    int rightsAfter;
  } cases[] = {
      {"Marshal", "Fl4g-Chief", 5, 0, 1},
      {"ops", "Tr4ck-Marshal", 5, 50, 1},
      {"marshal", "Fl4g-Chief", 6, 51, -1},
      {"ops", "Tr4ck-marshal", 6, 51, -1},
      {"nobody", "Tr4ck-Marshal", 6, 51, -1},
      {"ops", "Tr4ck-Marshal", 7, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.login) + " from " + std::to_string(c.owner));
    EXPECT_EQ(LoginAs(admins, c.login, c.password, c.owner), c.result);
    EXPECT_EQ(admins.GetRights(c.owner), c.rightsAfter);
  }
  // Owners 5 and 7 are in. Logging out owner 6, who never got in, gives the same 52 as logging out
  // owner 5 twice.
  EXPECT_EQ(admins.GetLoggedUsers().size(), 2u);
  EXPECT_EQ(admins.Logout(6), 52);
  EXPECT_EQ(admins.Logout(5), 0);
  EXPECT_EQ(admins.GetRights(5), -1);
  EXPECT_EQ(admins.Logout(5), 52);
}

TEST_F(AdminsManagerTest, AChallengeServesOneTryAndGivesNothingAwayAboutLogins) {
  AdminsManager& admins = Load(kTwoAccounts);
  NetDataContainer first;
  ASSERT_EQ(admins.BeginLogin("ops", 3, first), 0);
  const std::string proof = ProofFor(first, "Tr4ck-Marshal");
  EXPECT_EQ(admins.Login("ops", proof, 3), 0);
  // Logged out first, since the replay below would otherwise be answered with 50 and would not
  // show whether the used challenge still counts.
  ASSERT_EQ(admins.Logout(3), 0);
  EXPECT_EQ(admins.Login("ops", proof, 3), 51) << "a recorded proof opens nothing";
  NetDataContainer second;
  ASSERT_EQ(admins.BeginLogin("ops", 3, second), 0);
  EXPECT_EQ(admins.Login("Marshal", ProofFor(second, "Fl4g-Chief"), 3), 51) << "the challenge was for another login";

  // Returns the salt part of a new challenge. Owner 9 only begins logins and never finishes one,
  // so no failures add up and each call gets its challenge.
  const auto saltOf = [&](const std::string& login) {
    NetDataContainer challenge;
    EXPECT_EQ(admins.BeginLogin(login, 9, challenge), 0);
    EXPECT_EQ(challenge.GetByteCount(), 48);
    std::string salt;
    for (int i = 32; i < 48; ++i) salt += static_cast<char>(challenge.GetByte(i));
    return salt;
  };
  // An account's salt is the same at each login. If an unknown login got a new random one each
  // time, asking twice would tell the two apart, so its salt has to be steady and still differ
  // from name to name.
  EXPECT_EQ(saltOf("ghost"), saltOf("ghost")) << "an unknown login looks like an account";
  EXPECT_NE(saltOf("ghost"), saltOf("phantom"));
  EXPECT_EQ(saltOf("ops"), saltOf("ops"));
  EXPECT_NE(saltOf("ops"), saltOf("Marshal"));
}

TEST_F(AdminsManagerTest, RepeatedFailuresHoldTheOwnerOffForAGrowingTimeAndAreLoggedWithoutThePassword) {
  AdminsManager& admins = Load(kTwoAccounts);
  // Each frame now counts as a full second, so the frames run below are seconds of waiting.
  engine::FrameLoop().SetStep(1.0);
  fs::crashlog::Capture log;
  // The third failure in a row starts the hold; these three tries are still checked and refused in
  // the ordinary way.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LoginAs(admins, "ops", "guess-" + std::to_string(i), 4), 51);
  EXPECT_EQ(LoginAs(admins, "ops", "Tr4ck-Marshal", 4), 51) << "held: the right password is not even checked";
  // The hold lies on the owner and not on the account: the same login and password work at once
  // from elsewhere.
  EXPECT_EQ(LoginAs(admins, "ops", "Tr4ck-Marshal", 8), 0) << "another owner is not held";
  for (int i = 0; i < 11; ++i) engine::FrameLoop().RunFrame(nullptr);
  // After 11 seconds the first hold is over, so this try is checked, fails and starts the next
  // hold. That one still stands 11 seconds later and is gone after 21. The try made in between
  // does not start it again, or the last login would be refused too.
  EXPECT_EQ(LoginAs(admins, "ops", "wrong-again", 4), 51);
  for (int i = 0; i < 11; ++i) engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(LoginAs(admins, "ops", "Tr4ck-Marshal", 4), 51) << "the next hold is longer";
  for (int i = 0; i < 10; ++i) engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(LoginAs(admins, "ops", "Tr4ck-Marshal", 4), 0);
  EXPECT_NE(log.text().find("failed administrator login from owner 4"), std::string::npos);
  for (const char* secret : {"guess-", "wrong-again", "Tr4ck-Marshal"}) {
    EXPECT_EQ(log.text().find(secret), std::string::npos) << secret;
  }
}

TEST_F(AdminsManagerTest, TheFileKeepsAdminKeywordsAndRefusesUnsafeAccounts) {
  admin_credentials::StoredKey stored;
  ASSERT_TRUE(admin_credentials::MakeStoredKey("Gr1d-Keeper", stored));
  // Of the six entries two are accepted, the lower-case keyword and the stored key. Refused are
  // the plural keyword, even though the file declares it, a stored key that is malformed, the
  // example account from the template and an empty password.
  const std::string file = "!Admin( s, s, i )\r\n!Admins( s, s, i )\r\n"
                           "admin(\"lower\", \"Low3r-Case\", 1)\r\n"
                           "Admins(\"plural\", \"Plur4l-Word\", 1)\r\n"
                           "Admin(\"hashed\", \"" + admin_credentials::FormatStoredKey(stored) + "\", 1)\r\n"
                           "Admin(\"broken\", \"argon2id$2$1$00$00\", 1)\r\n"
                           "Admin(\"nick\", \"gryk\", 1)\r\n"
                           "Admin(\"empty\", \"\", 1)\r\n";
  fs::crashlog::Capture log;
  AdminsManager& admins = Load(file);
  EXPECT_EQ(admins.GetUserCount(), 2) << log.text();
  const struct {
    const char* login;
    const char* password;
    int result;
    int rights;
  } cases[] = {{"lower", "Low3r-Case", 0, 1},  {"plural", "Plur4l-Word", 51, -1},
               {"hashed", "Gr1d-Keeper", 0, 1}, {"broken", "x", 51, -1},         {"nick", "gryk", 51, -1}};
  // Each row logs in from an owner of its own, so that neither an earlier login nor earlier
  // refusals can change its answer.
  int owner = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.login);
    EXPECT_EQ(LoginAs(admins, c.login, c.password, owner), c.result);
    EXPECT_EQ(admins.GetRights(owner), c.rights);
    ++owner;
  }
  // Rights count only as an integer; a file that declares them as text
  // gives standard rights.
  std::ofstream(writeDir / "Profiles" / "Texted.scr", std::ios::binary)
      << "!Admin( s, s, s )\r\nAdmin(\"texted\", \"T3xt-Rights\", \"1\")\r\n";
  // Loading replaces the accounts instead of adding to them, so the count falls from 2 to 1.
  admins.LoadAdmins("Out/Profiles/Texted.scr");
  EXPECT_EQ(admins.GetUserCount(), 1) << log.text();
  EXPECT_EQ(LoginAs(admins, "texted", "T3xt-Rights", 30), 0);
  EXPECT_EQ(admins.GetRights(30), 0);
  // A clear entry is named, never shown.
  EXPECT_NE(log.text().find("account \"lower\" has a clear password"), std::string::npos);
  for (const char* secret : {"Low3r-Case", "T3xt-Rights", "Gr1d-Keeper"}) {
    EXPECT_EQ(log.text().find(secret), std::string::npos) << secret;
  }
}

TEST_F(AdminsManagerTest, AServerWithoutTheFileWritesTheTemplateForItsOwnerOnly) {
  AdminsManager& admins = Load("");
  // Every entry in the template is commented out, so writing it creates no account.
  EXPECT_EQ(admins.GetUserCount(), 0);
  EXPECT_EQ(admins.GetRights(0), 1);
  const std::filesystem::path path = writeDir / "Profiles" / "ServerAdmins.scr";
  // Read in binary, because the comparison includes the CR LF line ends.
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "!Admin( s, s, i )\r\n\r\n// Admin( sUserName, sPassword, iRights )\r\n// iRights:\r\n// 0 - standard\r\n"
            "// 1 - full\r\n// for example:\r\n// Admin( \"nick\", \"gryk\", 0 )\r\n\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The file may hold clear passwords, so only its owner may read or write it. The mask leaves out
  // the file type bits that stat returns along with the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A file that exists but does not parse is the operator's: it stays.
  std::ofstream(path, std::ios::binary) << "Admin(\"ops\", \"unclosed";
  // A failed parse must not be taken for a missing file, or the template would overwrite what the
  // operator wrote.
  admins.LoadDefault();
  EXPECT_EQ(admins.GetUserCount(), 0);
  std::ifstream kept(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()),
            "Admin(\"ops\", \"unclosed");
}

TEST(AdminCredentials, TheStoredFormRoundTripsAndRefusesWhatItCannotUse) {
  admin_credentials::StoredKey made;
  ASSERT_TRUE(admin_credentials::MakeStoredKey("Pit-L4ne", made));
  const std::string text = admin_credentials::FormatStoredKey(made);
  // The form is the scheme name, the two work limits, the salt and the key, joined by dollar
  // signs. Searching backwards from position 0 can match only at the start, so this tests the
  // prefix.
  EXPECT_EQ(text.rfind("argon2id$" + std::to_string(made.ops) + "$" + std::to_string(made.mem) + "$", 0), 0u);
  admin_credentials::StoredKey parsed;
  ASSERT_TRUE(admin_credentials::ParseStoredKey(text, parsed));
  uint8_t again[admin_credentials::kKeyBytes];
  // Deriving again from the parsed salt and limits gives the same key only if all three came
  // through the text unchanged.
  ASSERT_TRUE(admin_credentials::DeriveKey("Pit-L4ne", parsed.salt, parsed.ops, parsed.mem, again));
  EXPECT_EQ(admin_credentials::ToHex(again, sizeof again), admin_credentials::ToHex(made.key, sizeof made.key));
  const std::string salt = admin_credentials::ToHex(made.salt, sizeof made.salt);
  const std::string key = admin_credentials::ToHex(made.key, sizeof made.key);
  // Each row breaks one thing: the key is missing, a field is added, the memory limit is too
  // large, the first limit is 0, the salt is one byte short, or the key ends in two characters
  // that are not hex digits.
  for (const std::string& bad : {"argon2id$2$67108864$" + salt, "argon2id$2$67108864$" + salt + "$" + key + "$x",
                                 "argon2id$2$4294967296000$" + salt + "$" + key, "argon2id$0$67108864$" + salt + "$" + key,
                                 "argon2id$2$67108864$" + salt.substr(2) + "$" + key,
                                 "argon2id$2$67108864$" + salt + "$" + key.substr(0, 62) + "zz"}) {
    EXPECT_FALSE(admin_credentials::ParseStoredKey(bad, parsed)) << bad;
  }
}

class NetPlayerKickerTest : public ConsoleNetFixture {
 protected:
  void SetUp() override {
    ConsoleNetFixture::SetUp();
    Boot("");
  }
  // Asks the network for its peers, because a kicked player is marked at once while the connection
  // stays up until the kick falls due.
  bool Connected(int owner) {
    const std::vector<int> peers = engine::Network().GetPeerOwnerIDs();
    return std::find(peers.begin(), peers.end(), owner) != peers.end();
  }
};

TEST_F(NetPlayerKickerTest, TwoKicksASecondApartDropTheirClientsTwoSecondsAfterEach) {
  mode->KickPlayerWithReason(1, L"first");
  // The first kick starts the kicker's repeating check; before the last assert on the scheduler it
  // has to be gone again.
  ASSERT_EQ(engine::Scheduler().GetCalls(Kicker()).size(), 1u);
  EXPECT_EQ(engine::Scheduler().GetCalls(Kicker())[0].method->GetName(), std::string("CheckPlayers"));
  // Times from the first kick: the second comes at 1.0 s, so the drops are due at 2.0 and 3.0. The
  // checks at 1.8, 2.1 and 3.1 s lie on either side of these and show that each kick keeps its own
  // time.
  StepSeconds(1.0f);
  mode->KickPlayerWithReason(2, L"second");
  EXPECT_TRUE(PlayerOf(2)->IsMarked());
  mode->KickPlayerWithReason(2, L"again");
  EXPECT_EQ(Kicker()->GetPendingKicks().size(), 2u) << "a marked player is kicked once";
  StepSeconds(0.8f);
  EXPECT_TRUE(Connected(1));
  StepSeconds(0.3f);
  EXPECT_FALSE(Connected(1));
  EXPECT_TRUE(Connected(2));
  EXPECT_EQ(a.mode()->GetKickedText(), L"&NetMsg_YouHaveBeenKickedOut_Reason& (first)") << "the message came first";
  StepSeconds(1.0f);
  EXPECT_FALSE(Connected(2));
  EXPECT_TRUE(Kicker()->GetPendingKicks().empty());
  EXPECT_TRUE(engine::Scheduler().GetCalls(Kicker()).empty()) << "the check stops with the last kick";
  // A kick of an owner without a player still drops it in time; the
  // server's own player is never scheduled.
  Kicker()->ScheduleKick(0);
  EXPECT_TRUE(Kicker()->GetPendingKicks().empty());
}

}  // namespace
}  // namespace console_test
