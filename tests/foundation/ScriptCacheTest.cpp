/*
 * Runs the script loader on real files in a temporary folder, with the cache switched on and off.
 * With it on, a path leads to one reference-counted tree: the cache holds one reference, each
 * successful load adds one, and Release() gives one back. Failed loads become entries too and
 * answer later calls until the cache is cleared. The cache and its switch outlive a single test,
 * so the fixture resets both.
 */
#include "foundation/ScriptCache.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "platform/filesystem/crash_log.h"
#include "tests/foundation/ScriptTestFiles.h"

namespace {

// Gives each test its own folder, named after the process id and the test, so runs side by side do
// not touch each other's files.
class ScriptCacheTest : public ::testing::Test {
 protected:
  // The comma expression creates the folder before files_ receives its path, and the writes in the
  // body need it to exist.
  ScriptCacheTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("zx_script_cache_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        files_((std::filesystem::create_directories(dir_), dir_.string())) {
    // The "!val(i)" line declares a keyword and its parameter type. The last two files lack it, so
    // they fail by themselves, and plain.scr parses only with a prefix.
    Write("a.scr", "!val(i)\nval(1)\nval(2)\n");
    Write("A.scr", "!val(i)\nval(3)\n");
    Write("bad.scr", "val(1)\n");
    Write("plain.scr", "val(5)\n");
  }
  ~ScriptCacheTest() override {
    ClearScriptCache();
    EnableScriptCache(false);
    std::filesystem::remove_all(dir_);
  }

  // The temporary stream closes at the end of the statement, so the text can be read back at once.
  // An existing file is replaced.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

  std::filesystem::path dir_;
  // Must stay declared after dir_: members are initialised in declaration order, and this one
  // reads dir_.
  script_test::FolderSource files_;
};

TEST_F(ScriptCacheTest, CountsAndEntriesFollowTheSwitch) {
  struct Case {
    const char* name;
    bool cacheOn;
    std::vector<const char*> paths;
    size_t distinctTrees;
    int32_t countEach;
    size_t entries;
  };
  const Case cases[] = {
      {"on, same path twice: cache + two callers", true, {"a.scr", "a.scr"}, 1, 3, 1},
      {"on, paths differing in case are two keys", true, {"a.scr", "A.scr"}, 2, 2, 2},
      {"on, separators are part of the key", true, {"a.scr", "./a.scr"}, 2, 2, 2},
      {"off, every load parses its own tree", false, {"a.scr", "a.scr"}, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnableScriptCache(c.cacheOn);
    std::vector<ScriptRef> refs;
    for (const char* path : c.paths) refs.push_back(LoadScript(path));
    std::vector<CWVPARSE_KEYWORD*> trees;
    for (const ScriptRef& r : refs) {
      ASSERT_TRUE(r);
      // Keeps each tree once, so two loads sharing a tree count as one.
      if (std::find(trees.begin(), trees.end(), r.Get()) == trees.end()) trees.push_back(r.Get());
    }
    EXPECT_EQ(trees.size(), c.distinctTrees);
    for (CWVPARSE_KEYWORD* t : trees) EXPECT_EQ(t->refCount, c.countEach);
    EXPECT_EQ(GetScriptCacheEntryCount(), c.entries);
    for (ScriptRef& r : refs) r.Release();
    // With the cache off, the callers held the only references, so the tree pointers may be read
    // after the releases only when the cache is on.
    if (c.cacheOn) {
      for (CWVPARSE_KEYWORD* t : trees) EXPECT_EQ(t->refCount, 1) << "the cache keeps its reference";
    }
    ClearScriptCache();
    EXPECT_EQ(GetScriptCacheEntryCount(), 0u);
  }
}

TEST_F(ScriptCacheTest, FailuresAreCachedUntilCleared) {
  EnableScriptCache(true);
  fs::crashlog::Capture log;
  EXPECT_FALSE(LoadScript("later.scr"));
  EXPECT_FALSE(LoadScript("bad.scr"));
  const std::string firstReports = log.text();
  EXPECT_NE(firstReports.find("Parser: cant parse file 'bad.scr'\n"), std::string::npos);
  EXPECT_EQ(GetScriptCacheEntryCount(), 2u);

  // Both files would parse now, so the failures below can only come from the cached entries.
  Write("later.scr", "!val(i)\nval(9)\n");
  Write("bad.scr", "!val(i)\nval(9)\n");
  EXPECT_FALSE(LoadScript("later.scr")) << "the cached failure answers";
  EXPECT_FALSE(LoadScript("bad.scr"));
  EXPECT_EQ(log.text(), firstReports) << "no second parse";

  ClearScriptCache();
  EXPECT_TRUE(IsScriptCacheEnabled()) << "clearing leaves the switch alone";
  ScriptRef later = LoadScript("later.scr");
  EXPECT_EQ(later.GetInt(0), 9);
  later.Release();
  EXPECT_FALSE(later);
  later.Release();  // releasing none does nothing
}

TEST_F(ScriptCacheTest, PrefixIsNotPartOfTheKey) {
  fs::crashlog::Capture log;
  EnableScriptCache(true);
  ScriptRef first = LoadScriptWithPrefix("plain.scr", "!val(i)\n");
  ScriptRef second = LoadScriptWithPrefix("plain.scr", "!val(f)\n");
  ASSERT_TRUE(first);
  // The path alone is the key, so the second prefix is ignored and the value still reads as an
  // int. The count of 3 is the cache plus two callers.
  EXPECT_EQ(second.Get(), first.Get());
  EXPECT_EQ(second.GetInt(0), 5) << "the tree parsed with the first prefix";
  EXPECT_EQ(first.Get()->refCount, 3);
  EXPECT_EQ(GetScriptCacheEntryCount(), 1u);
  first.Release();
  second.Release();

  // With the switch off the earlier entry is not consulted, so the file is parsed again and the
  // float prefix takes effect.
  EnableScriptCache(false);
  ScriptRef floats = LoadScriptWithPrefix("plain.scr", "!val(f)\n");
  EXPECT_FLOAT_EQ(floats.GetFloat(0), 5.0f);
  floats.Release();
  EXPECT_FALSE(LoadScriptWithPrefix(nullptr, "!val(f)\n"));
  EXPECT_FALSE(LoadScriptWithPrefix("plain.scr", nullptr)) << "no prefix: the file alone, which fails";
  EXPECT_NE(log.text().find("Parser: cant parse file 'plain.scr'\n"), std::string::npos);
}

TEST_F(ScriptCacheTest, AccessorsFallBackToDefaults) {
  Write("acc.scr", "!item(s, i)\n!pos(v3, f)\nITEM(\"quad\", 4) {\n  pos([1, 2, 3], 0.5)\n}\nitem(\"bike\", 2)\n");
  ScriptRef root = LoadScript("acc.scr");
  ASSERT_TRUE(root);
  // Keyword names match whatever their case: the file declares "item", writes "ITEM" and is asked
  // for "Item".
  EXPECT_TRUE(root.IsKeyword("Item"));
  EXPECT_STREQ(root.GetString(0).c_str(), "quad");
  EXPECT_STREQ(root.GetString(3).c_str(), "") << "past the last parameter";
  EXPECT_STREQ(root.GetString(1).c_str(), "") << "not a string";
  EXPECT_EQ(root.GetFloat(1), 0.0f) << "an int does not read as a float";
  EXPECT_EQ(root.GetInt(1), 4);
  EXPECT_EQ(root.GetInt(0), 0);
  const ScriptRef child = root.Child();
  EXPECT_TRUE(child.IsKeyword("pos"));
  EXPECT_EQ(child.GetVec3(0), vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(child.GetVec3(1), vec3());
  EXPECT_FLOAT_EQ(child.GetFloat(1), 0.5f);
  EXPECT_STREQ(root.Next().GetString(0).c_str(), "bike");
  // Stepping past the last keyword gives an empty reference, whose accessors return defaults, even
  // for index -1.
  const ScriptRef none = root.Next().Next();
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.IsKeyword("item"));
  EXPECT_STREQ(none.GetString(0).c_str(), "");
  EXPECT_EQ(none.GetInt(0), 0);
  EXPECT_EQ(none.GetFloat(-1), 0.0f);
  root.Release();
}

TEST_F(ScriptCacheTest, ParseScriptFileToListOwnsTheTopLevel) {
  // The returned pointer owns the first keyword, and the later ones hang off its next links. A
  // file that cannot be loaded gives null.
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList("a.scr");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(ScriptRef(list->next).GetInt(0), 2);
  EXPECT_EQ(ParseScriptFileToList("nothing.scr"), nullptr);
}

// Both threads miss, parse outside the lock and race to insert: one tree
// survives and holds the cache's reference plus one per caller.
TEST_F(ScriptCacheTest, ConcurrentLoadsOfOnePathShareOneTree) {
  EnableScriptCache(true);
  constexpr int kThreads = 4;
  // The latch holds every thread until all four have arrived, so the loads overlap. Each thread
  // writes only its own element of the presized vector, which needs no lock.
  std::latch start(kThreads);
  std::vector<ScriptRef> refs(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      refs[static_cast<size_t>(i)] = LoadScript("a.scr");
    });
  }
  for (std::thread& t : threads) t.join();
  ASSERT_TRUE(refs[0]);
  for (const ScriptRef& r : refs) EXPECT_EQ(r.Get(), refs[0].Get());
  EXPECT_EQ(refs[0].Get()->refCount, kThreads + 1);
  EXPECT_EQ(GetScriptCacheEntryCount(), 1u);
  // Keeps the address because Release() empties the references. The cache's own reference keeps
  // the tree alive for the last check.
  CWVPARSE_KEYWORD* const shared = refs[0].Get();
  for (ScriptRef& r : refs) r.Release();
  EXPECT_EQ(shared->refCount, 1);
}

}  // namespace
