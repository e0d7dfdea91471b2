#pragma once
// A scratch folder per test under /tmp, and zip archives built on the spot, so
// no test depends on files outside itself.

#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fstest {

using PakMembers = std::vector<std::pair<std::string, std::string>>;

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Members are stored uncompressed when asked, so a test can find and damage them.
inline void make_pak_packed(const std::filesystem::path& file, const PakMembers& members, zip_int32_t method) {
  std::filesystem::create_directories(file.parent_path());
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, data] : members) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    ASSERT_NE(source, nullptr);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0);
    ASSERT_EQ(zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 0), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

inline void make_pak(const std::filesystem::path& file, const PakMembers& members, bool stored = false) {
  make_pak_packed(file, members, stored ? ZIP_CM_STORE : ZIP_CM_DEFAULT);
}

// Reads a whole virtual file through fs::file; nothing when it will not open
// or reads short.
inline std::optional<std::string> read_virtual(const std::string& path) {
  fs::file in;
  if (!in.open(path, fs::kModeRead)) return std::nullopt;
  std::string bytes(static_cast<size_t>(in.length()), '\0');
  if (in.read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
  return bytes;
}

// Writes a whole virtual file through fs::file.
inline bool write_virtual(const std::string& path, const std::string& bytes) {
  fs::file out;
  if (!out.open(path, fs::kModeWrite)) return false;
  out.write(bytes.data(), bytes.size());
  return out.close();
}

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zx_fs_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    saved_cwd_ = std::filesystem::current_path();
    std::filesystem::create_directories(root_ / "base");
    std::filesystem::current_path(root_ / "base");
  }

  void TearDown() override {
    fs::shutdown();
    std::filesystem::current_path(saved_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // The write directory the launcher would choose, inside the scratch folder.
  std::filesystem::path init_write_dir(int write_mode = 5) {
    const std::filesystem::path dir = root_ / "base" / "Zephyrix" / "out";
    EXPECT_TRUE(fs::init(dir.string(), write_mode, "out/cache", false, true));
    return dir;
  }

  std::filesystem::path root_;
  std::filesystem::path saved_cwd_;
};

}  // namespace fstest
