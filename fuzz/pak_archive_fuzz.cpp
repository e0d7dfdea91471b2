// Mounts arbitrary bytes as a ".pak" archive through the virtual file system
// and reads every member it lists, as the game's loaders would. Whatever the
// central directory claims (sizes, names, counts), nothing may read out of
// bounds, leak, hang or allocate past the member and archive caps.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/pak_archive.h"

namespace {

// One scratch folder per fuzzing process, so parallel jobs never share it.
const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    auto path = std::filesystem::temp_directory_path() / ("zx-pak-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path / "write");
    return path;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fs::crashlog::set_sink([](std::string_view) {});
    // Small caps: a member claiming gigabytes must be refused before any read.
    fs::detail::set_pak_limits({uint64_t{1} << 20, uint64_t{4} << 20});
    return fs::init((Scratch() / "write").string(), 0, "out/cache", false, false);
  }();
  if (!ready) return 0;
  const std::string archive = (Scratch() / "fuzz.pak").string();
  if (FILE* out = std::fopen(archive.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  // The archive's own index names the members; a search of the root would
  // also walk the working folder.
  const std::unique_ptr<fs::detail::PakArchive> pak = fs::detail::PakArchive::open(archive);
  if (pak && fs::add_source(archive, 1)) {
    for (const auto& [name, entry] : pak->entries()) {
      if (fs::handle h = fs::open(name, 0)) {
        char buffer[4096];
        while (fs::read(h, buffer, sizeof(buffer)) == sizeof(buffer)) {
        }
        fs::close(h);
      }
      (void)fs::load_wide_string(name);
    }
    fs::rem_source(archive);
  }
  return 0;
}
