#pragma once
// The last step of every recording tool: the recording the game wrote in
// the test's write directory replaces the bundled one of that name.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace recording_tools {

inline void ShipMadeRecording(const std::filesystem::path& dir, const std::string& name) {
  std::filesystem::path made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.path().filename() == name && entry.path().parent_path().filename() != "Recordings") {
      made = entry.path();
    }
  }
  ASSERT_FALSE(made.empty()) << "the game wrote no " << name;
  const std::filesystem::path shipped =
      std::filesystem::path(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Recordings") / name;
  std::filesystem::copy_file(made, shipped, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace recording_tools
