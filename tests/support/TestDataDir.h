#pragma once
// A fresh folder per test ("<tmp>/<prefix>_<pid>_<test name>"), mounted as the
// game's write directory with one read source inside it, so that tests of
// the same program never see each other's files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/filesystem/fs.h"

namespace test_support {

// The read source is `sourceSubdir` of the folder ("" for the folder itself).
inline std::filesystem::path MountTestDataDir(const std::string& prefix, const std::string& sourceSubdir, int sourceType) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    (prefix + "_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  const std::filesystem::path source = sourceSubdir.empty() ? dir : dir / sourceSubdir;
  std::filesystem::create_directories(source);
  EXPECT_TRUE(fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true));
  EXPECT_TRUE(fs::add_source(source.string(), sourceType));
  return dir;
}

inline void UnmountTestDataDir(const std::filesystem::path& dir) {
  fs::shutdown();
  std::filesystem::remove_all(dir);
}

}  // namespace test_support
