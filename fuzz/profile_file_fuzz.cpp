// Loads arbitrary bytes as the player's profile file in a game booted once
// over the bundled data, the way the game signs a player in: the store
// decodes the file, the settings take their options, named values, progress
// and input bindings from it, and the profile is written back. Whatever the
// file claims, nothing may read out of bounds, leak or hang; a refused file
// leaves the store failed; and the profile the game writes back always reads
// again. Seeds are profiles written by the game itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/booted_game.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/profile_store.h"
#include "platform/filesystem/fs_file.h"

namespace {

constexpr const char* kProfileName = "FuzzRacer";
constexpr const char* kProfilePath = "out/Profiles/FuzzRacer.pro";

void WriteProfileFile(const uint8_t* data, size_t size) {
  fs::file out;
  if (!out.open(kProfilePath, fs::kModeWrite) || out.write(data, size) != size) std::abort();
}

std::optional<std::vector<uint8_t>> ReadProfileFile() {
  fs::file in;
  if (!in.open(kProfilePath, fs::kModeRead)) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(in.length()));
  if (in.read(bytes.data(), bytes.size()) != bytes.size()) std::abort();
  return bytes;
}

// Signs the player in again and has the settings read the profile whole.
bool SignIn() {
  engine::Tools().SetProfileFileName(kProfileName);
  const bool loaded = engine::Tools().LoadProfile(0);
  if (loaded) g_pSettings->LoadSettings(true);
  return loaded;
}

void Boot() {
  static IGame* const game = fuzz_support::BootGame("zx-profile-fuzz");
  if (!game || !g_pSettings) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Boot();
  WriteProfileFile(data, size);
  if (!SignIn()) {
    if (engine::Tools().GetProfileStatus() != static_cast<int>(engine::profiles::Status::kFailed)) std::abort();
  } else {
    g_pSettings->SaveSettings("");
    const std::optional<std::vector<uint8_t>> written = ReadProfileFile();
    if (!written || !engine::profiles::DecodeProfile(written->data(), written->size())) std::abort();
  }
  // The next input starts from a new player: no file, the settings' defaults.
  engine::Tools().DeleteProfile(kProfileName);
  if (!SignIn()) std::abort();
  return 0;
}
