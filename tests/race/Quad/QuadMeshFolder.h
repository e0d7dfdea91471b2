#pragma once
// A mesh folder for quad tests that need the rider's skeleton: the test
// meshes, the bundled rider and whatever descriptions the test adds.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/model/mesh_description.h"

namespace kelvo_test {

inline void UseQuadMeshFolder(const std::filesystem::path& folder,
                              const std::vector<std::pair<std::string, std::string>>& extra = {}) {
  namespace stdfs = std::filesystem;
  stdfs::create_directories(folder);
  for (const char* source : {ZX_TEST_DATA_DIR "/meshes", ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Meshes"}) {
    for (const auto& entry : stdfs::directory_iterator(source)) {
      stdfs::copy_file(entry.path(), folder / entry.path().filename(), stdfs::copy_options::overwrite_existing);
    }
  }
  for (const auto& [name, text] : extra) std::ofstream(folder / name, std::ios::binary) << text;
  engine::MeshLibrary().Reset();
  engine::MeshLibrary().SetMeshFolder(folder.string().c_str());
}

}  // namespace kelvo_test
