// Reads arbitrary bytes as the native-call bridge's type cache over the game
// library's own class table, as the script manager's bridge loads it. The
// first byte picks the form: odd bytes are the file as it lies on disk (the
// inflate layer sees them), even ones are the cache's plain stream after the
// table's own stamp, packed as the bridge packs it, so the records are read.
// Whatever the file claims, the bridge loads, nothing reads out of bounds,
// leaks or hangs, and a class it lists is listed as the table has it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/DebugInfoTable.h"
#include "games/GameEngine/NativeCallBridge.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

namespace {

// The first class of the table with members or functions under "m".
std::string g_probeClass;

std::vector<std::string> MembersOf(NativeCallBridge& bridge, const std::string& className) {
  qrv::vector<qrv::string> listed;
  bridge.ListMembers(className.c_str(), listed, "m", true, true);
  std::vector<std::string> names;
  for (const qrv::string& name : listed) names.emplace_back(name.c_str(), name.length());
  return names;
}

// The file system and the class table, once; and what a bridge without a
// cache lists for the probe class.
const std::vector<std::string>& Reference() {
  static const std::vector<std::string> reference = [] {
    fs::crashlog::set_sink([](std::string_view) {});
    const auto dir = std::filesystem::temp_directory_path() / ("zx-type-cache-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    if (!fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true)) std::abort();
    FillDebugInfoFromRecords(GameDebugInfoTable(), LibraryClassRecords());
    NativeCallBridge bridge("", GameDebugInfoTable());
    if (!bridge.Load()) std::abort();
    std::vector<DebugClassInfo> classes;
    if (!GameDebugInfoTable().EnumerateClasses(classes)) std::abort();
    for (const DebugClassInfo& info : classes) {
      std::vector<std::string> names = MembersOf(bridge, info.name);
      if (names.empty()) continue;
      g_probeClass = info.name;
      return names;
    }
    std::abort();
  }();
  return reference;
}

std::vector<uint8_t> PackedAfterStamp(const uint8_t* data, size_t size) {
  std::vector<uint8_t> packed;
  fs::izipped_buffer_file out(packed);
  const uint64_t stamp = GameDebugInfoTable().GetStamp();
  out << static_cast<int32_t>(static_cast<uint32_t>(stamp & 0xffffffffu))
      << static_cast<int32_t>(static_cast<uint32_t>(stamp >> 32));
  out.write(data, size);
  if (!out.close()) std::abort();
  return packed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string>& reference = Reference();
  if (size == 0) return 0;
  const std::vector<uint8_t> file =
      (data[0] & 1) ? std::vector<uint8_t>(data + 1, data + size) : PackedAfterStamp(data + 1, size - 1);
  {
    fs::file out;
    if (!out.open(NativeCallBridge::kCachePath, fs::kModeWrite) || out.write(file.data(), file.size()) != file.size() ||
        !out.close()) {
      std::abort();
    }
  }
  NativeCallBridge bridge("", GameDebugInfoTable());
  if (!bridge.Load()) std::abort();
  const std::vector<std::string> listed = MembersOf(bridge, g_probeClass);
  if (!listed.empty() && listed != reference) std::abort();
  return 0;
}
