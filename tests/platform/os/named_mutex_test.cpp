#include "platform/os/named_mutex.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace os {
namespace {

class NamedMutexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zx_mutex_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string folder_;
};

TEST_F(NamedMutexTest, SecondHolderFailsWhileHeldAndSucceedsAfterRelease) {
  LockFileMutexService service(folder_);
  MutexResult first = service.CreateNamedMutex("Global\\VardexEngine4Wuq2Mutex");
  ASSERT_EQ(first.status, MutexStatus::kCreated);
  ASSERT_NE(first.handle, nullptr);

  // Its own open file description: the lock is not shared with the first.
  MutexResult second = service.CreateNamedMutex("Global\\VardexEngine4Wuq2Mutex");
  EXPECT_EQ(second.status, MutexStatus::kAlreadyExists);
  EXPECT_NE(second.handle, nullptr);
  EXPECT_EQ(service.CreateNamedMutex("Global\\OtherMutex").status, MutexStatus::kCreated);

  first.handle.reset();
  second.handle.reset();
  EXPECT_EQ(service.CreateNamedMutex("Global\\VardexEngine4Wuq2Mutex").status, MutexStatus::kCreated);
}

TEST_F(NamedMutexTest, NamesStayInsideTheFolderAndNeverShareAFile) {
  EXPECT_EQ(MutexLockFileName("Global\\VardexEngine4Wuq2Mutex"), "zephyrix-Global%5CVardexEngine4Wuq2Mutex.lock");
  EXPECT_EQ(MutexLockFileName("../../etc/passwd"), "zephyrix-..%2F..%2Fetc%2Fpasswd.lock");
  EXPECT_NE(MutexLockFileName("a/b"), MutexLockFileName("a_b"));
  EXPECT_NE(MutexLockFileName("a%2Fb"), MutexLockFileName("a/b"));
  EXPECT_LE(MutexLockFileName(std::string(5000, '\\')).size(), 255u);

  LockFileMutexService service(folder_);
  MutexResult held = service.CreateNamedMutex("../escape");
  ASSERT_EQ(held.status, MutexStatus::kCreated);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/" + MutexLockFileName("../escape")));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder_).parent_path() / "escape"));
}

TEST_F(NamedMutexTest, PlantedLinkIsRefusedAndMissingFolderFails) {
  const std::string link = folder_ + "/" + MutexLockFileName("Planted");
  ASSERT_EQ(symlink((folder_ + "/target").c_str(), link.c_str()), 0);
  LockFileMutexService service(folder_);
  MutexResult planted = service.CreateNamedMutex("Planted");
  EXPECT_EQ(planted.status, MutexStatus::kAccessDenied);
  EXPECT_EQ(planted.handle, nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/target"));

  LockFileMutexService nowhere(folder_ + "/missing");
  EXPECT_EQ(nowhere.CreateNamedMutex("Any").status, MutexStatus::kFailed);
}

}  // namespace
}  // namespace os
