// The reader's default file source is the virtual file system: names resolve
// case-insensitively and with either separator, includes follow the includer's
// folder inside the mounted source.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

class ScriptFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process: ctest runs these tests side by side.
    write_dir_ = std::filesystem::temp_directory_path() / ("zx_script_fs_" + std::to_string(::getpid()));
    ASSERT_TRUE(fs::init(write_dir_.string(), 1, "out/cache", false, true));
    ASSERT_TRUE(fs::add_source(std::string(ZX_TEST_DATA_DIR) + "/scripts", 7));
  }
  void TearDown() override {
    fs::shutdown();
    std::filesystem::remove_all(write_dir_);
  }
  std::filesystem::path write_dir_;
};

TEST_F(ScriptFileSystemTest, LoadsThroughMountedSourcesWithIncludes) {
  fs::crashlog::Capture log;
  for (const char* path : {"uses_types.scr", "USES_TYPES.SCR", "\\uses_types.scr"}) {
    ScriptRef root = LoadScript(path);
    ASSERT_NE(root.Get(), nullptr) << path;
    EXPECT_TRUE(root.IsKeyword("unit"));
    EXPECT_STREQ(root.GetString(0).c_str(), "quad");
    EXPECT_EQ(root.GetInt(1), 4);
    ScriptRef next = root.Next();
    EXPECT_TRUE(next.IsKeyword("val"));
    EXPECT_FLOAT_EQ(next.GetFloat(0), 2.5f) << "the constant comes from the included file";
    root.Release();
  }
  EXPECT_EQ(log.text(), "");
}

TEST_F(ScriptFileSystemTest, MissingFileGivesNoTreeAndNoMessage) {
  fs::crashlog::Capture log;
  ScriptRef root = LoadScript("no_such_file.scr");
  EXPECT_EQ(root.Get(), nullptr);
  EXPECT_EQ(log.text(), "");
}

}  // namespace
