/*
 * Gives each test a reset engine and an open file system whose write directory sits inside a new
 * temporary folder. SetUp resets the engine before it opens the file system, and TearDown resets
 * it again before shutting the file system down and deleting the folder. The two static helpers
 * move whole files as raw bytes, going around the fs layer.
 */
#pragma once
// A fresh engine and a scratch write directory per test, so profile files and
// the user key of one test never meet another's.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/core/process_binding.h"
#include "platform/filesystem/fs.h"

namespace engine_test {

class ScratchWriteDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    std::string pattern = (std::filesystem::temp_directory_path() / "zx_engine_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name only
    // after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    writeDir_ = root_ / "out";
    ASSERT_TRUE(fs::init(writeDir_.string(), fs::kWriteModeEnabled, "out/cache", false, true));
  }

  void TearDown() override {
    engine::ResetEngine();
    fs::shutdown();
    // With an error code, a failed delete doesn't throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  static std::string ReadBytes(const std::filesystem::path& file) {
    // A file that can't be opened reads as an empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path root_;
  std::filesystem::path writeDir_;
};

}  // namespace engine_test
