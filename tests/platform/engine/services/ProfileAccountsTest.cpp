// The account record each profile carries: what the enumeration lists, what
// the file keeps (a verifier and sealed secrets, never a clear one), and
// where a sign-in with a password stands.
#include "platform/engine/services/profile_accounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/tools.h"
#include "tests/platform/engine/ScratchWriteDir.h"

namespace profile_accounts_test {
namespace {

using engine::accounts::PasswordChange;
using engine::accounts::Record;
using engine::accounts::Update;

// Runs the account calls of CTools against real profile files in a scratch write directory.
// MakeProfile leaves the profile it wrote as the current one, which several tests rely on when
// they register or change it without selecting it again.
class ProfileAccountsTest : public engine_test::ScratchWriteDirTest {
 protected:
  // Makes the profile current, gives it the account and writes it.
  void MakeProfile(const char* file, const wchar_t* name, bool online, const char* password, const char* mail,
                   const char* remembered) {
    // Order matters: SetProfileAccount and SaveProfile("") act on the current profile, so the file
    // has to be selected and loaded first. The ASSERT macros return from this helper only, so the
    // calling test runs on after a failure here.
    tools.SelectProfileFile(file);
    ASSERT_TRUE(tools.LoadProfile(0));
    Update update;
    update.displayName = name;
    update.online = online;
    // An empty password becomes kKeep, so a new profile made with "" has no verifier and stays
    // unprotected. The pointer is dereferenced and must not be null.
    update.password = *password ? PasswordChange::kSet : PasswordChange::kKeep;
    update.newPassword = password;
    update.mail = mail;
    update.rememberedPassword = remembered;
    ASSERT_TRUE(tools.SetProfileAccount(update));
    ASSERT_TRUE(tools.SaveProfile(""));
  }
  std::vector<Record> Enumerate() {
    std::vector<Record> records;
    Record record;
    // Only the first call passes restart as true; the later ones continue from where the
    // enumeration stands until it answers false.
    for (bool restart = true; tools.EnumerateProfiles(record, restart); restart = false) records.push_back(record);
    return records;
  }
  // Signs in to the profile and answers the state right after.
  int SignIn(const char* file, const char* password, bool online = false) {
    // Signing out first keeps a profile left over from an earlier call from counting as this
    // sign-in. No frame runs in between, so the state returned is the immediate one.
    tools.SignOutProfile(0);
    tools.SelectProfileFile(file);
    tools.SignInProfile(password, online);
    // Starting at -1 makes the check for 0 below prove that GetSignInState wrote the detail.
    int detail = -1;
    const int state = tools.GetSignInState(0, detail);
    EXPECT_EQ(detail, 0);
    return state;
  }

  // Tests go on using this reference after ResetEngine, so the reset has to leave the same CTools
  // object usable.
  CTools& tools = engine::Tools();
};

TEST_F(ProfileAccountsTest, TheEnumerationListsEveryProfileWithItsRecordAndTheFileHoldsNoSecret) {
  MakeProfile("Ann.pro", L"Ann Z\u00f6e", true, "ab12", "ann@example.org", "kept77");
  MakeProfile("Bob.pro", L"", false, "", "", "");
  engine::ResetEngine();  // a new process: everything comes from the files

  const std::vector<Record> records = Enumerate();
  ASSERT_EQ(records.size(), 2u);
  // The wide name comes back as UTF-8, with the o-umlaut as the bytes C3 B6. The literal is split
  // because "\xb6e" would be read as one longer hex escape.
  EXPECT_EQ(records[0].displayName, "Ann Z\xc3\xb6" "e");
  EXPECT_EQ(records[0].fileName, "Ann.pro");
  EXPECT_EQ(records[0].rememberedPassword, "kept77");
  EXPECT_EQ(records[0].mail, "ann@example.org");
  EXPECT_EQ(records[0].online, 1);
  EXPECT_EQ(records[0].isProtected, 1);
  // A profile without a name of its own shows its file's.
  EXPECT_EQ(records[1].displayName, "Bob");
  EXPECT_EQ(records[1].fileName, "Bob.pro");
  EXPECT_EQ(records[1].isProtected, 0);
  EXPECT_EQ(records[1].online, 0);
  EXPECT_TRUE(records[1].mail.empty());
  Record past;
  EXPECT_FALSE(tools.EnumerateProfiles(past, false)) << "the enumeration ends";

  // The records above gave mail and remembered password back in clear, so the search through the
  // raw bytes shows that only their stored form is hidden.
  const std::string bytes = ReadBytes(writeDir_ / "Profiles" / "Ann.pro");
  ASSERT_FALSE(bytes.empty());
  for (const char* secret : {"ab12", "ann@example.org", "kept77"}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  }
  EXPECT_NE(bytes.find("$argon2id$"), std::string::npos) << "a verifier, not the password";
}

TEST_F(ProfileAccountsTest, TheSignInStateFollowsThePasswordAndTheOnlineService) {
  MakeProfile("Ann.pro", L"Ann", false, "ab12", "", "");
  MakeProfile("Bob.pro", L"Bob", false, "", "", "");
  engine::ResetEngine();

  struct Case {
    const char* file;
    const char* password;
    int state;
  };
  // State 2 is signed in and 3 is a refused password. "AB12" fails against "ab12", so case counts.
  // Bob has no verifier, so "anything" is accepted, and Cy.pro, which has no file at all, signs in
  // as a fresh profile.
  for (const Case& c : {Case{"Ann.pro", "wrong", 3}, Case{"Ann.pro", "", 3}, Case{"Ann.pro", "AB12", 3},
                        Case{"Ann.pro", "ab12", 2}, Case{"Bob.pro", "anything", 2}, Case{"Cy.pro", "", 2}}) {
    EXPECT_EQ(SignIn(c.file, c.password), c.state) << c.file << " " << c.password;
    const bool signedIn = c.state == 2;
    EXPECT_EQ(tools.IsProfileSignedIn(0), signedIn ? 1 : 0) << c.file << " " << c.password;
    if (signedIn) {
      EXPECT_EQ(engine::Profiles().GetCurrentProfilePath(), std::string("out/Profiles/") + c.file);
    }
  }
  // A wrong password leaves the profile that was current as it was.
  ASSERT_EQ(SignIn("Bob.pro", ""), 2);
  EXPECT_EQ(SignIn("Ann.pro", "nope"), 3);
  EXPECT_EQ(engine::Profiles().GetCurrentProfilePath(), "out/Profiles/Bob.pro");

  // Online while the service is off: the online part cannot run.
  EXPECT_EQ(SignIn("Bob.pro", "", true), 0);
  // The local part is not signed in by itself when the online part cannot run.
  EXPECT_EQ(tools.IsProfileSignedIn(0), 0);
  // On, it answers on the next frame.
  engine::Online().Enable(engine::online::kDefaultFolder);
  // State 1 means the sign-in is under way. Reading it again changes nothing; only a frame moves
  // it to 2.
  EXPECT_EQ(SignIn("Ann.pro", "ab12", true), 1);
  int detail = 0;
  EXPECT_EQ(tools.GetSignInState(0, detail), 1) << "still the same frame";
  // These frames need no game, since the sign-in is advanced by the engine itself.
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(tools.GetSignInState(0, detail), 2);
  EXPECT_EQ(tools.IsProfileSignedIn(1), 1);
  EXPECT_EQ(tools.GetSignInState(1, detail), 4) << "there is only user 0";
  tools.SignOutProfile(0);
  EXPECT_EQ(tools.GetSignInState(0, detail), engine::live::kStateSigningOut);
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(tools.GetSignInState(0, detail), 0);
}

TEST_F(ProfileAccountsTest, AnInjectedFailureAnswersOnceAndSignsNothingIn) {
  MakeProfile("Bob.pro", L"Bob", false, "", "", "");
  // Code 1 is the telling case: a real sign-in in state 1 would move on to 2 in the next frame,
  // while the injected 1 has to stay.
  for (int code : {4, 7, 8, 9, 1}) {
    // The injected code is used up by the next sign-in, so the second SignIn in the loop body
    // reaches 2 without any clearing.
    engine::ProfileService().FailNextSignIn(code);
    EXPECT_EQ(SignIn("Bob.pro", ""), code);
    engine::FrameLoop().RunFrame(nullptr);
    int detail = 0;
    EXPECT_EQ(tools.GetSignInState(0, detail), code) << "an injected answer stays";
    EXPECT_EQ(tools.IsProfileSignedIn(0), 0);
    EXPECT_EQ(SignIn("Bob.pro", ""), 2) << "the next one signs in again";
  }
}

TEST_F(ProfileAccountsTest, ThePasswordIsKeptChangedOrRemovedAndADamagedVerifierRefusesAll) {
  MakeProfile("Ann.pro", L"Ann", false, "ab12", "", "");
  // The same update is reused for all three changes. Its password field is untouched at first, and
  // that default has to mean "keep".
  Update update;
  update.displayName = L"Ann";
  // Kept: a save without a new password leaves the verifier.
  ASSERT_TRUE(tools.SetProfileAccount(update));
  ASSERT_TRUE(tools.SaveProfile(""));
  EXPECT_EQ(SignIn("Ann.pro", "ab12"), 2);
  update.password = PasswordChange::kSet;
  update.newPassword = "cd34";
  ASSERT_TRUE(tools.SetProfileAccount(update));
  ASSERT_TRUE(tools.SaveProfile(""));
  EXPECT_EQ(SignIn("Ann.pro", "ab12"), 3);
  EXPECT_EQ(SignIn("Ann.pro", "cd34"), 2);
  // newPassword still holds "cd34" here; kRemove has to win over that leftover text, after which
  // any password signs in.
  update.password = PasswordChange::kRemove;
  ASSERT_TRUE(tools.SetProfileAccount(update));
  ASSERT_TRUE(tools.SaveProfile(""));
  EXPECT_EQ(SignIn("Ann.pro", "whatever"), 2);

  // The last sign-in succeeded, so Ann is still current and this overwrites her verifier directly
  // with text that cannot be parsed.
  ASSERT_TRUE(tools.SetProfileValueText(engine::accounts::kVerifierValue, "$argon2id$v=19$damaged"));
  ASSERT_TRUE(tools.SaveProfile(""));
  tools.SignOutProfile(0);
  // Trying the damaged text itself shows that it is not compared as a plain password. An
  // unreadable verifier refuses everything, rather than counting as no password.
  for (const char* password : {"", "cd34", "$argon2id$v=19$damaged"}) {
    EXPECT_EQ(SignIn("Ann.pro", password), 3) << password;
  }
  Record record;
  ASSERT_TRUE(tools.EnumerateProfiles(record, true));
  // Protection is judged by a verifier being present, not by it being usable.
  EXPECT_EQ(record.isProtected, 1);
}

TEST_F(ProfileAccountsTest, ADamagedProfileIsStillListedSoItCanBeDeleted) {
  MakeProfile("Bob.pro", L"Bob", false, "", "", "");
  {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // profiles are enumerated.
    std::ofstream(writeDir_ / "Profiles" / "Zed.pro", std::ios::binary) << "not a profile";
  }
  std::vector<Record> records = Enumerate();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].fileName, "Zed.pro");
  EXPECT_EQ(records[1].displayName, "Zed");
  EXPECT_EQ(records[1].isProtected, 0);
  // A damaged file answers 7, which keeps it apart from the 3 of a wrong password, even though the
  // listing shows it as unprotected.
  EXPECT_EQ(SignIn("Zed.pro", ""), 7);
  ASSERT_TRUE(tools.DeleteProfile("Zed.pro"));
  EXPECT_EQ(Enumerate().size(), 1u);
}

TEST_F(ProfileAccountsTest, ASignOutTakesAFrameAndTheOnlineServiceRegistersEachNameOnce) {
  MakeProfile("Ann.pro", L"Ann", false, "ab12", "ann@example.com", "");
  ASSERT_EQ(SignIn("Ann.pro", "ab12"), 2);
  int detail = 0;
  tools.SignOutProfile(0);
  EXPECT_EQ(tools.GetSignInState(0, detail), engine::live::kStateSigningOut);
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(tools.GetSignInState(0, detail), 0);
  tools.SignOutProfile(0);
  EXPECT_EQ(tools.GetSignInState(0, detail), 0) << "nothing was signed in to let go";

  // Off, the service cannot take the account.
  tools.SelectProfileFile("Ann.pro");
  // With the service off the answer is there at once, without a frame.
  tools.StartOnlineRegistration(0);
  EXPECT_EQ(tools.GetSignInState(0, detail), 8);

  engine::Online().Enable(engine::online::kDefaultFolder);
  // Only user 0 exists, so user 1 gets 4 and no registration is started for it.
  tools.StartOnlineRegistration(1);
  EXPECT_EQ(tools.GetSignInState(0, detail), 4);
  tools.StartOnlineRegistration(0);
  EXPECT_EQ(tools.GetSignInState(0, detail), engine::live::kStateRegistering);
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(tools.GetSignInState(0, detail), engine::live::kStateRegistered);
  EXPECT_EQ(engine::ProfileService().ReadRegisteredNames(), std::vector<std::string>{"Ann"});
  // The service keeps its own accounts file besides the profile, so the search for clear secrets
  // is repeated there. Looking for the domain alone also catches an address stored in part.
  const std::string accounts = ReadBytes(writeDir_ / "Online/Accounts.scr");
  EXPECT_NE(accounts.find("$argon2id$"), std::string::npos) << "the verifier is what is kept";
  EXPECT_EQ(accounts.find("ab12"), std::string::npos);
  EXPECT_EQ(accounts.find("example.com"), std::string::npos);

  // Another profile of the same name, in another case, is refused.
  MakeProfile("ann2.pro", L"ANN", false, "cd34", "ann2@example.com", "");
  // MakeProfile left ann2.pro current, so its account is the one sent. The clash is reported after
  // the frame: "ANN" and the registered "Ann" count as one name.
  tools.StartOnlineRegistration(0);
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(tools.GetSignInState(0, detail), engine::live::kStateNameTaken);
  // An address the service cannot use, and an injected answer.
  MakeProfile("Bob.pro", L"Bob", false, "ef56", "bob at home", "");
  tools.StartOnlineRegistration(0);
  // An unusable address is refused before any frame runs, unlike the taken name above.
  EXPECT_EQ(tools.GetSignInState(0, detail), 9);
  // Bob's address is still unusable, yet the next answer is 13 and not 9, so the injected code
  // goes before the account's own checks.
  engine::ProfileService().FailNextRegistration(13);
  tools.StartOnlineRegistration(0);
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(tools.GetSignInState(0, detail), 13);
  // Neither the refused name, the bad address nor the injected failure added an entry; "Ann" is
  // still the only one.
  EXPECT_EQ(engine::ProfileService().ReadRegisteredNames().size(), 1u);
  engine::Online().Disable();
}

TEST_F(ProfileAccountsTest, TheProfileDataArrivesAFrameLaterWithTheNameEndedInsideTheBuffer) {
  MakeProfile("Ann.pro", L"Ann", true, "ab12", "ann@example.com", "");
  ASSERT_EQ(SignIn("Ann.pro", "ab12"), 2);
  uint8_t data[engine::live::kProfileDataBytes];
  // The fill byte shows whether a call wrote to the buffer, and it leaves no zeros that could pass
  // for the end of the name.
  std::fill(std::begin(data), std::end(data), 0xAA);
  // The last argument starts a request when true and polls it when false. The answers seen here
  // are 0 for under way, 1 for failed or none, and 2 for data delivered.
  EXPECT_EQ(tools.RequestProfileData("Ann", data, sizeof(data), 10000, true), 1) << "the service is off";

  engine::Online().Enable(engine::online::kDefaultFolder);
  EXPECT_EQ(tools.RequestProfileData("Ann", data, sizeof(data), 10000, true), 0);
  EXPECT_EQ(tools.RequestProfileData("Ann", data, sizeof(data), 10000, false), 0) << "not in the same frame";
  EXPECT_EQ(data[0], 0xAA);
  engine::FrameLoop().RunFrame(nullptr);
  // Polling under another name fails, and the request is then started anew for Ann.
  EXPECT_EQ(tools.RequestProfileData("Bob", data, sizeof(data), 10000, false), 1) << "asked for another";
  EXPECT_EQ(tools.RequestProfileData("Ann", data, sizeof(data), 10000, true), 0);
  engine::FrameLoop().RunFrame(nullptr);
  // The size passed is 8 although the array is larger; the call has to trust the size and fail
  // without a partial write.
  EXPECT_EQ(tools.RequestProfileData("Ann", data, 8, 10000, false), 1) << "a short buffer is not written";
  EXPECT_EQ(data[0], 0xAA);
  EXPECT_EQ(tools.RequestProfileData("Ann", data, sizeof(data), 10000, true), 0);
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(tools.RequestProfileData("Ann", data, sizeof(data), 10000, false), 2);
  // The string is built without a length, so it equals "Ann" only if a terminating zero was
  // written right after the name.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data) + engine::live::kProfileDataNameOffset), "Ann");
  EXPECT_EQ(tools.RequestProfileData("Ann", data, sizeof(data), 10000, false), 1) << "answered once";
  engine::Online().Disable();
}

}  // namespace
}  // namespace profile_accounts_test
