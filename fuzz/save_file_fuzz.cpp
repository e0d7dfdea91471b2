// Reads arbitrary bytes as a save file in the save folder, the way the save
// list and "load game" read one: its header, description, the game's record
// and the image behind them. Nothing may read out of bounds, leak or hang,
// whatever the lengths claim; a file the list accepts loads, and a loaded
// image written back under a new name reads back the same.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

void InitFileSystem() {
  static const bool ready = [] {
    fs::crashlog::set_sink([](std::string_view) {});
    const auto dir = std::filesystem::temp_directory_path() / ("zx-save-file-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "saves");
    return fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true);
  }();
  if (!ready) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFileSystem();
  CSaveManager& saves = engine::SaveManager();
  {
    std::ofstream out(fs::full_path("out/saves/fuzz.sav"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  SaveEntry entry;
  const bool listed = saves.FindEntry("fuzz", true, entry);
  if (listed != saves.QuerySave("fuzz")) std::abort();
  if (entry.description.size() > engine::saves::kMaxDescriptionUnits) std::abort();
  const uint8_t* image = nullptr;
  int length = 0;
  const int read = saves.ReadSaveToMemory("fuzz", &image, &length);
  if (listed != (read == 0)) std::abort();
  if (read == 0) {
    if (length < 0 || static_cast<size_t>(length) > size) std::abort();
    const std::vector<uint8_t> kept(image, image + length);
    if (!saves.WriteSave("copy", entry.description.c_str(), kept.data(), length)) std::abort();
    if (saves.ReadSaveToMemory("copy", &image, &length) != 0) std::abort();
    if (std::vector<uint8_t>(image, image + length) != kept) std::abort();
  }
  saves.EndLoad();
  saves.ReleaseMemoryImage();
  return 0;
}
