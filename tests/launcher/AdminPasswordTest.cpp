/*
 * Runs the password hashing tool on temporary files in place of its three streams and checks the
 * printed key by computing it again with libsodium. HashFromInput collects the exit code and both
 * outputs of one run; Split and Bytes then take the printed line apart into its fields and raw
 * bytes. The last test is a table for the command line check that decides whether the tool was
 * asked for, and whether it was asked for alone.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdio>
#include <string>
#include <vector>

#include "launcher/AdminPassword.h"

namespace {

struct HashRun {
  // Neither the success code 0 nor the refusal code 1, so a code that was never set cannot pass.
  int code = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(std::FILE* file) {
  // The stream stands at the end of what was just written, so reading must start over from the
  // front.
  std::rewind(file);
  std::string text;
  // The character stays an int until it has been compared, because a 0xFF byte held in a char
  // could look like EOF.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  return text;
}

HashRun HashFromInput(const std::string& input) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::fputs(input.c_str(), in);
  std::rewind(in);
  HashRun run;
  run.code = launcher::RunHashAdminPassword(in, out, err);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  for (std::FILE* file : {in, out, err}) std::fclose(file);
  return run;
}

// Empty fields are kept and the rest behind the last sign is always added, so n signs give n + 1
// parts.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (size_t end; (end = text.find('$', at)) != std::string::npos; at = end + 1) parts.push_back(text.substr(at, end - at));
  parts.push_back(text.substr(at));
  return parts;
}

// Two digits make one byte, so "0aff" gives 10 and 255; a single digit left over at the end is
// ignored.
std::vector<unsigned char> Bytes(const std::string& hex) {
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The printed key is the argon2id key of the password under the printed
// salt and limits: what the server keys its challenges with.
TEST(HashAdminPassword, PrintsAKeyOfThePasswordUnderAFreshSalt) {
  const HashRun first = HashFromInput("Fl4g-Chief\r\n");
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_EQ(first.out.back(), '\n');
  // The line end is cut first, or it would stick to the last field, the key.
  const std::vector<std::string> parts = Split(first.out.substr(0, first.out.size() - 1));
  ASSERT_EQ(parts.size(), 5u) << first.out;
  EXPECT_EQ(parts[0], "argon2id");
  const std::vector<unsigned char> salt = Bytes(parts[3]);
  const std::vector<unsigned char> key = Bytes(parts[4]);
  ASSERT_EQ(salt.size(), crypto_pwhash_SALTBYTES);
  ASSERT_EQ(key.size(), 32u);
  unsigned char again[32];
  const std::string password = "Fl4g-Chief";
  // Salt and limits come from the printed line, which must therefore hold all that is needed to
  // derive the key again: parts[1] is the operation limit, parts[2] the memory limit in bytes.
  ASSERT_EQ(crypto_pwhash(again, sizeof again, password.data(), password.size(), salt.data(), std::stoull(parts[1]),
                          std::stoull(parts[2]), crypto_pwhash_ALG_ARGON2ID13),
            0);
  EXPECT_EQ(std::vector<unsigned char>(again, again + 32), key) << "the line end is not part of the password";
  EXPECT_EQ(first.out.find(password), std::string::npos);

  const HashRun second = HashFromInput("Fl4g-Chief\n");
  ASSERT_EQ(second.code, 0);
  EXPECT_NE(Split(second.out)[3], parts[3]) << "each run draws its own salt";
}

TEST(HashAdminPassword, RefusesAnEmptyOrOverlongPassword) {
  // No input at all, a bare line end and 300 characters are refused alike: code 1, nothing on the
  // output and a reason on the error stream.
  for (const std::string& input : {std::string(), std::string("\n"), std::string(300, 'p') + "\n"}) {
    const HashRun run = HashFromInput(input);
    EXPECT_EQ(run.code, 1) << input.size();
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(run.err.empty());
  }
}

// The tool runs only alone: beside any other switch it would read a secret
// and then start the game, so the mix is refused whatever the order.
TEST(HashAdminPassword, RunsAloneAndRefusesToBeMixedWithOtherSwitches) {
  using Ask = launcher::EHashAdminPasswordAsk;
  // An empty argument beside the switch does not count as another one, and a longer word that
  // merely starts with the switch is not the switch.
  const struct {
    std::vector<std::string_view> args;
    Ask expected;
  } cases[] = {
      {{}, Ask::kNone},
      {{"--wd", "-frames", "30"}, Ask::kNone},
      {{"-hash-admin-password-x"}, Ask::kNone},
      {{"-hash-admin-password"}, Ask::kAlone},
      {{"-hash-admin-password", ""}, Ask::kAlone},
      {{"--wd", "-hash-admin-password"}, Ask::kMixed},
      {{"-hash-admin-password", "-seconds", "180"}, Ask::kMixed},
      {{"-dedicated", "-hash-admin-password", "-level", "Oval"}, Ask::kMixed},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string_view arg : c.args) shown += std::string(arg) + " ";
    EXPECT_EQ(launcher::AskedToHashAdminPassword(c.args), c.expected) << shown;
  }
}

}  // namespace
