#pragma once
// "-hash-admin-password": reads one password from the input and prints the
// form the server's administrators file stores for it,
// "argon2id$<ops>$<mem>$<salt hex>$<key hex>": an argon2id key of the
// password under a fresh random salt. The server keys its login challenges
// with that key, so it is a key, not a verifier string.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {
inline constexpr std::string_view kHashAdminPasswordSwitch = "-hash-admin-password";
inline constexpr size_t kMaxAdminPasswordBytes = 256;

// The stored form, or empty when the key could not be made.
std::string HashAdminPassword(const std::string& password);
// Reads the first line of `in` (its line end dropped), prints the stored
// form and a line end on `out`. 0 on success, 1 for an empty or overlong
// password or a failed hash, with the reason on `err`.
int RunHashAdminPassword(std::FILE* in, std::FILE* out, std::FILE* err);

// What the arguments (without the program's path) ask of the tool: nothing,
// the hash alone, or the hash beside other switches, which is refused: the
// tool reads a secret from the input and must never start the game.
enum class EHashAdminPasswordAsk { kNone, kAlone, kMixed };
EHashAdminPasswordAsk AskedToHashAdminPassword(const std::vector<std::string_view>& args);
// The one line the refusal prints, and the exit code that goes with it.
inline constexpr std::string_view kHashAdminPasswordMixedLine =
    "Zephyrix: -hash-admin-password takes no other switch; run it alone\n";
inline constexpr int kHashAdminPasswordMixedCode = 2;
}  // namespace launcher
