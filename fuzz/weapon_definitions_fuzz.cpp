// Reads arbitrary text as the weapon definitions in a game booted once: the
// input, split at its first NUL byte, is "WeaponsParams.scr" and then
// "Traces.scr", loaded into a fresh weapons table on the game's level object
// as the network module loads its own. Every weapon is then asked for its
// resources and its attacks. Whatever the scripts claim (parent cycles,
// bodies in calls of calls, names of any class), nothing may crash, leak or
// hang, and the components the load made are deleted with each input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/booted_game.h"
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParams.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"
#include "scripting/Expressions/Loader.h"

namespace {

std::map<std::string, std::string> g_files;

bool ReadFile(const char* path, std::vector<char>& bytes) {
  const auto found = g_files.find(path);
  if (found == g_files.end()) return false;
  bytes.assign(found->second.begin(), found->second.end());
  return true;
}

void AskEveryWeapon(const WeaponsParams& table) {
  std::vector<std::string> resources;
  for (const auto& [name, weapon] : table.Weapons()) {
    table.GetWeaponResources(name.c_str(), resources);
    for (int index = -1; index <= 2; ++index) (void)weapon.FindAttack(index & 1, index);
    (void)weapon.FindAmmo(0);
  }
  for (const auto& [name, lines] : table.Traces()) (void)table.FindTraces(name.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IGame* const game = fuzz_support::BootGame("zx-weapons-fuzz");
  if (!game) std::abort();
  static const bool reading = [] {
    parser::SetScriptFileReader(&ReadFile);
    return true;
  }();
  (void)reading;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = std::min(input.find('\0'), input.size());
  g_files.clear();
  g_files[WeaponsParams::kWeaponScript] = std::string(input.substr(0, split));
  if (split < input.size()) g_files[WeaponsParams::kTraceScript] = std::string(input.substr(split + 1));
  auto* creator = dynamic_cast<IGSObject*>(game);
  if (!creator) std::abort();
  const size_t before = engine::ObjectManager().GetObjects().size();
  {
    WeaponsParams table(nullptr, creator);
    table.LoadTraces();
    table.LoadWeaponsParams();
    AskEveryWeapon(table);
    // The table never owns its components: they go as their level would
    // take them.
    for (const auto& [name, component] : table.Params()) engine::ObjectManager().DeleteObject(component);
  }
  if (engine::ObjectManager().GetObjects().size() != before) std::abort();
  fuzz_support::ForgetCallLogs();
  return 0;
}
