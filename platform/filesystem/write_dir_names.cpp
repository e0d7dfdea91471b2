// The few files the game writes under a plain name (not "out/...") and reads
// back under that same name. Past "out/" only these come from the write
// directory: it is the user's to fill, so nothing else dropped there may stand
// in for a level, a script or the configuration, not even under a name that
// nothing installed has.

#include "platform/filesystem/vfs_internal.h"

namespace fs::detail {
namespace {

// folder: the components before the file name, joined with "/" ("" for none),
// or null for any folder at any depth; name: a wildcard pattern of the file
// name. Both match without regard to case.
struct ReadBackName {
  const char* folder;
  const char* name;
};

constexpr ReadBackName kReadBackNames[] = {
    // The debug-information type cache: the game library writes its class
    // list once it has enumerated it, and reads it at the next start.
    {"dia", "GamePDBCache_r.dia"},
    // The driving route the race game records under the developer option
    // RecordRoute, and reads back to draw it when it starts again.
    {"Data", "Route.rt"},
    // The camera file the game writes beside a screenshot; the free camera
    // takes a screenshot's pose back from it.
    {"Screenshots", "*.tga.scr"},
    // The AI's speed tables, saved by the AI tuning and loaded back from it.
    {"", "CarDriverParams.scr"},
    // Input recordings: "-record" writes one under the "-input=" name
    // ("demo.rec" unless given), "-play" reads it back under the same name.
    {nullptr, "*.rec"},
};

// folder_lower: the parents joined with "/", in lower case.
bool read_back_folder_matches(const char* folder, const std::string& folder_lower) {
  return folder == nullptr || folder_lower == ascii_lower(folder);
}

}  // namespace

bool is_read_back_name(std::span<const std::string> parts) {
  if (parts.empty()) return false;
  const std::string folder_lower = ascii_lower(join_parts(parts.first(parts.size() - 1)));
  for (const ReadBackName& entry : kReadBackNames) {
    if (read_back_folder_matches(entry.folder, folder_lower) && wildcard_match(entry.name, parts.back())) return true;
  }
  return false;
}

}  // namespace fs::detail
