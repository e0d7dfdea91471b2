// A mesh's animation-id table as the properties cache gets it: built once
// from the mesh's animation list and written to the write directory's cache
// folder, loaded on every later construction, taken over from a mesh with the
// same animation list, rebuilt when its file is stale or damaged.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Animation/AnimIDCreator.h"
#include "games/RoriRUR/Game/AI/Animation/AnimatedMeshProperties.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/model/anim_id_table.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "tests/support/TestDataDir.h"

namespace {

namespace stdfs = std::filesystem;

// Three clips in two families, unarmed and weapon 3. The first clip has number 0, which is a valid
// answer and must stay distinct from -1 for a missing id.
constexpr const char* kCowboyList =
    "!anim(s, i)\n"
    "anim(\"C_N_W_Forward1\", 0)\n"
    "anim(\"C_N_W_Stand3\", 1)\n"
    "anim(\"U_R_W_Forward1\", 2)\n";

// Gives each test a fresh engine, an empty properties store and its own directory with a data
// folder for the lists and a cache folder for the tables, so no table file carries over from one
// test to the next.
class AnimatedMeshPropertiesTest : public ::testing::Test {
 protected:
  // The engine is reset before g_pTools is set, so the pointer refers to the tools of the fresh
  // engine. The animation folders are set last, on those same tools, and must agree with the path
  // WriteList builds.
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    ResetObjectPropertiesStore();
    // Drops any checksum a test has put in place, so the one computed from the real animation
    // names applies again. The override is static and would otherwise reach into other tests.
    AnimatedMeshProperties::SetNamingChecksumForTests(std::nullopt);
    dir_ = test_support::MountTestDataDir("zx_animids", "data", 2);
    g_pTools->SetAnimationFolders("data/player/", "animations/");
  }
  // The store is emptied while the engine still exists, because it hands its id tables back to the
  // engine. The tools pointer is cleared last, once nothing here needs it.
  void TearDown() override {
    ResetObjectPropertiesStore();
    AnimatedMeshProperties::SetNamingChecksumForTests(std::nullopt);
    test_support::UnmountTestDataDir(dir_);
    engine::ResetEngine();
    g_pTools = nullptr;
  }

  void WriteList(const std::string& script, const std::string& text) {
    // The first data is the mounted folder on disk; data/player/animations below it repeats the
    // folders given to SetAnimationFolders in SetUp.
    const stdfs::path path = dir_ / "data" / "data" / "player" / "animations" / script;
    stdfs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is closed and complete when this statement ends and
    // can be hashed right after.
    std::ofstream(path) << text;
  }
  // Takes the bare file name. The names the class itself uses, such as animations/cowboy.aid, are
  // relative to the cache folder and already include the animations part.
  stdfs::path CacheFile(const std::string& name) const { return dir_ / "cache" / "animations" / name; }
  std::vector<uint8_t> Bytes(const std::string& name) const {
    std::ifstream in(CacheFile(name), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void PutBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    stdfs::create_directories(CacheFile(name).parent_path());
    // Opening the stream truncates the old file, so a shorter damaged version leaves no tail of
    // the good one behind.
    std::ofstream(CacheFile(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Reads four bytes with the lowest first: 02 00 01 00 gives 0x00010002. The top byte is cast
  // before the shift because a value of 0x80 or more would not fit a signed int after it. There is
  // no range check, so the caller must know that the file reaches at + 4.
  static uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
  }
  static uint32_t HashOf(const char* script) { return g_pTools->GetAnimHashOfScript(script); }

  stdfs::path dir_;
};

TEST_F(AnimatedMeshPropertiesTest, NamesComeFromTheMeshBaseNameWithoutItsExtension) {
  struct Case {
    const char* mesh;
    const char* base;
    const char* cache;
    const char* script;
  };
  // The base name is lower-cased and keeps its extension; the cache and script names replace it.
  // Both kinds of slash end a folder. A path that ends in a slash has no base name, and all three
  // results are then empty, which WriteTable takes as a reason to write nothing.
  const Case cases[] = {
      {"Data/Models/Cowboy.msh", "cowboy.msh", "animations/cowboy.aid", "cowboy.scr"},
      {"Data\\Models\\Indian.MSH", "indian.msh", "animations/indian.aid", "indian.scr"},
      // Only the last extension goes, and a short or bare name keeps itself.
      {"horse.rig.msh", "horse.rig.msh", "animations/horse.rig.aid", "horse.rig.scr"},
      {"ab", "ab", "animations/ab.aid", "ab.scr"},
      {"Data/Models/", "", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(AnimatedMeshProperties::GetBaseName(c.mesh).c_str(), c.base) << c.mesh;
    EXPECT_STREQ(AnimatedMeshProperties::GetCacheFileName(c.mesh).c_str(), c.cache) << c.mesh;
    EXPECT_STREQ(AnimatedMeshProperties::GetAnimListScriptName(c.mesh).c_str(), c.script) << c.mesh;
  }
  // Two meshes of one folder never share a cache file.
  EXPECT_STRNE(AnimatedMeshProperties::GetCacheFileName("a.msh").c_str(),
               AnimatedMeshProperties::GetCacheFileName("b.msh").c_str());
}

TEST_F(AnimatedMeshPropertiesTest, WrittenTableHoldsSortedIdsWithTheHighHalfAsAnimationNumber) {
  AnimatedMeshProperties properties("none.msh", 0);
  AnimatedMeshProperties::GeneratedIdTable table;
  // Ids are inserted out of order to show that writing sorts them. The animation number sits in
  // the high 16 bits: 7 * 65536 + 3 is written as 7 and the low 3 is dropped.
  table[5] = 7 * 65536 + 3;
  table[3] = 2 * 65536;
  // A negative number must keep its sign: 0xFFFE0000 is -131072 as a signed value, and its high
  // half is -2.
  table[9] = static_cast<int32_t>(0xFFFE0000u);
  ASSERT_TRUE(properties.WriteTable(table, "animations/cowboy.aid", 0x1234));
  const std::vector<uint8_t> bytes = Bytes("cowboy.aid");
  // 24 bytes of header and three entries of 8 bytes: 24 + 3 * 8 = 48.
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(Word(bytes, 0), 0x31444941u);  // "AID1"
  EXPECT_EQ(Word(bytes, 4), 0x00010002u);
  EXPECT_EQ(Word(bytes, 8), 3u);
  // The header repeats the entry count and the whole file size, which lets a reader notice a file
  // that was cut off. After them come the list hash passed to WriteTable and the naming checksum,
  // the two values that tell a stale table from a current one.
  EXPECT_EQ(Word(bytes, 12), 48u);
  EXPECT_EQ(Word(bytes, 16), 0x1234u);
  EXPECT_EQ(static_cast<int32_t>(Word(bytes, 20)), AnimatedMeshProperties::GetNamingChecksum());
  const std::array<std::pair<int32_t, int32_t>, 3> expected = {{{3, 2}, {5, 7}, {9, -2}}};
  // Entry i has its id at 24 + 8 * i and its number 4 bytes later, so the last entry (i = 2) lies
  // at 40 and 44.
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(static_cast<int32_t>(Word(bytes, 24 + 8 * i)), expected[i].first) << i;
    EXPECT_EQ(static_cast<int32_t>(Word(bytes, 28 + 8 * i)), expected[i].second) << i;
  }
  // The write ends with the file loaded: its table now serves models.
  ASSERT_NE(properties.GetHandle(), nullptr);
  IModelObject model;
  properties.ApplyToModel(&model);
  EXPECT_EQ(model.GetAnimID(5), 7);
  EXPECT_EQ(model.GetAnimID(9), -2);
  // Id 4 falls between the stored 3 and 5; a search in the sorted table must report it missing and
  // not settle on a neighbour.
  EXPECT_EQ(model.GetAnimID(4), -1);
}

TEST_F(AnimatedMeshPropertiesTest, WriteWithoutACacheNameWritesNothing) {
  AnimatedMeshProperties properties("none.msh", 0);
  AnimatedMeshProperties::GeneratedIdTable table;
  table[1] = 65536;
  EXPECT_FALSE(properties.WriteTable(table, "", 1));
  EXPECT_EQ(properties.GetHandle(), nullptr);
  // The empty name is turned down before the disk is touched, so not even the folder appears.
  EXPECT_FALSE(stdfs::exists(dir_ / "cache" / "animations"));
}

TEST_F(AnimatedMeshPropertiesTest, SecondConstructionLoadsTheFileAndWritesNothing) {
  WriteList("cowboy.scr", kCowboyList);
  const uint32_t hash = HashOf("cowboy.scr");
  ASSERT_NE(hash, 0u);
  std::vector<uint8_t> first;
  {
    // The builder lives in its own scope and is gone before the second construction.
    AnimatedMeshProperties built("Data/Models/Cowboy.msh", hash);
    EXPECT_EQ(built.GetOrigin(), AnimatedMeshProperties::Origin::kBuilt);
    EXPECT_GT(built.GetIdCount(), 0u);
    first = Bytes("cowboy.aid");
  }
  const auto written = stdfs::last_write_time(CacheFile("cowboy.aid"));
  // The capture starts after the build, so a line with "built" could only come from the second
  // construction.
  fs::crashlog::Capture log;
  AnimatedMeshProperties loaded("Data/Models/Cowboy.msh", hash);
  EXPECT_EQ(loaded.GetOrigin(), AnimatedMeshProperties::Origin::kLoaded);
  EXPECT_EQ(Bytes("cowboy.aid"), first);
  // Equal bytes alone would not reveal a rewrite with the same content, so the write time is
  // compared as well.
  EXPECT_EQ(stdfs::last_write_time(CacheFile("cowboy.aid")), written);
  EXPECT_EQ(log.text().find("built"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("loaded from animations/cowboy.aid"), std::string::npos) << log.text();
}

TEST_F(AnimatedMeshPropertiesTest, MeshWithoutAnimationListGetsNoTable) {
  // No crate.scr was written, so there is nothing to build from, and no empty cache file may be
  // left behind either.
  AnimatedMeshProperties properties("Data/Models/Crate.msh", HashOf("crate.scr"));
  EXPECT_EQ(properties.GetHandle(), nullptr);
  EXPECT_FALSE(stdfs::exists(dir_ / "cache" / "animations"));
}

TEST_F(AnimatedMeshPropertiesTest, MeshWithoutOwnFileTakesOverTheFileOfTheSameHash) {
  WriteList("cowboy.scr", kCowboyList);
  const uint32_t hash = HashOf("cowboy.scr");
  { AnimatedMeshProperties cowboy("Cowboy.msh", hash); }
  // A table for another list is no use to the sheriff: it is skipped, though
  // the search finds it first.
  WriteList("apache.scr", "!anim(s, i)\nanim(\"C_N_W_Forward1\", 4)\n");
  { AnimatedMeshProperties apache("Apache.msh", HashOf("apache.scr")); }
  // No sheriff.scr exists. The sheriff shares only the hash of the cowboy's list, and that is
  // enough to find a usable table.
  AnimatedMeshProperties sheriff("Sheriff.msh", hash);
  EXPECT_EQ(sheriff.GetOrigin(), AnimatedMeshProperties::Origin::kTakenOver);
  // The file can be copied byte for byte because its header identifies the animation list by hash
  // and does not name the mesh.
  EXPECT_EQ(Bytes("sheriff.aid"), Bytes("cowboy.aid"));
  IModelObject model;
  sheriff.ApplyToModel(&model);
  const int32_t walk = MakeHumanAIAnimId(A_FORWARD1, 0, false, false, 1, kHumanAIWeaponNone);
  // The cowboy's list gives the unarmed walk number 0. Had the apache's table been taken, the
  // answer would be 4.
  EXPECT_EQ(model.GetAnimID(walk), 0);
}

TEST_F(AnimatedMeshPropertiesTest, ChangedNamingTableFailsEveryOldFileAndEachMeshIsRebuilt) {
  WriteList("cowboy.scr", kCowboyList);
  WriteList("indian.scr", "!anim(s, i)\nanim(\"C_N_W_Forward1\", 3)\n");
  { AnimatedMeshProperties cowboy("Cowboy.msh", HashOf("cowboy.scr")); }
  { AnimatedMeshProperties indian("Indian.msh", HashOf("indian.scr")); }
  std::array<const char*, kHumanAIAnimationCount> names{};
  for (int32_t i = 0; i < kHumanAIAnimationCount; ++i) names[i] = GetHumanAIAnimNameText(i);
  // Computing from an unchanged copy of the names must give the checksum in use; only then does
  // the renamed copy below show the effect of a single name.
  const int32_t current = AnimatedMeshProperties::ComputeNamingChecksum(names.data(), kHumanAIAnimationCount);
  EXPECT_EQ(current, AnimatedMeshProperties::GetNamingChecksum());
  // The renamed entry is the last one, so the checksum has to run through to the end of the table
  // to notice it.
  names[A_STAIRS_DOWN] = "A_STAIRS_DOWN2";
  const int32_t renamed = AnimatedMeshProperties::ComputeNamingChecksum(names.data(), kHumanAIAnimationCount);
  ASSERT_NE(renamed, current);

  AnimatedMeshProperties::SetNamingChecksumForTests(renamed);
  for (const char* mesh : {"Cowboy.msh", "Indian.msh"}) {
    // The lists and their hashes are unchanged, so the checksum alone makes the files stale. A
    // rebuilt cowboy table is no substitute for the indian either, since its list hash differs.
    AnimatedMeshProperties rebuilt(mesh, HashOf(AnimatedMeshProperties::GetAnimListScriptName(mesh).c_str()));
    EXPECT_EQ(rebuilt.GetOrigin(), AnimatedMeshProperties::Origin::kBuilt) << mesh;
    const std::string file = AnimatedMeshProperties::GetBaseName(mesh).c_str();
    // Cuts the three letters msh and keeps the dot: cowboy.msh becomes cowboy.aid. Offset 20 holds
    // the naming checksum.
    EXPECT_EQ(static_cast<int32_t>(Word(Bytes(file.substr(0, file.size() - 3) + "aid"), 20)), renamed) << mesh;
  }
}

TEST_F(AnimatedMeshPropertiesTest, DamagedFileIsRefusedWithOneLineAndRebuilt) {
  WriteList("cowboy.scr", kCowboyList);
  const uint32_t hash = HashOf("cowboy.scr");
  { AnimatedMeshProperties cowboy("Cowboy.msh", hash); }
  const std::vector<uint8_t> good = Bytes("cowboy.aid");
  // The swap below touches two whole entries, which needs 24 + 2 * 8 = 40 bytes.
  ASSERT_GE(good.size(), 40u);
  std::vector<uint8_t> unordered = good;
  // Exchanges the first entry (bytes 24 to 31) with the second (32 to 39). Header and size stay
  // right, so only the order of the ids can give the damage away.
  std::swap_ranges(unordered.begin() + 24, unordered.begin() + 32, unordered.begin() + 32);
  std::vector<uint8_t> badMagic = good;
  badMagic[0] = 'X';
  std::vector<uint8_t> countTooHigh = good;
  // Offset 8 is the low byte of the entry count. It now claims at least 255 entries, which would
  // need 24 + 255 * 8 = 2064 bytes.
  countTooHigh[8] = 0xFF;
  const struct {
    const char* what;
    // The short version ends inside the 24-byte header. The truncated one loses exactly one entry,
    // so it still ends on an entry boundary and only the count and size in the header contradict
    // it.
    std::vector<uint8_t> bytes;
  } cases[] = {{"short", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
               {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 8)},
               {"unordered", unordered},
               {"bad magic", badMagic},
               {"count past the size", countTooHigh}};
  for (const auto& c : cases) {
    PutBytes("cowboy.aid", c.bytes);
    // A new capture for each case, so the refusals counted below belong to this file alone.
    fs::crashlog::Capture log;
    AnimatedMeshProperties rebuilt("Cowboy.msh", hash);
    EXPECT_EQ(rebuilt.GetOrigin(), AnimatedMeshProperties::Origin::kBuilt) << c.what;
    // The rebuild must restore the same bytes, which also shows that building twice from one list
    // gives one result.
    EXPECT_EQ(Bytes("cowboy.aid"), good) << c.what;
    size_t refusals = 0;
    for (const std::string& line : log.lines()) refusals += line.find("cowboy.aid refused") != std::string::npos;
    EXPECT_EQ(refusals, 1u) << c.what << "\n" << log.text();
  }
}

TEST_F(AnimatedMeshPropertiesTest, StoreBuildsOneTableForEveryModelOfAMesh) {
  WriteList("cowboy.scr", kCowboyList);
  ObjectPropertiesStore& store = GetObjectPropertiesStore();
  IModelObject first, second, nameless;
  first.SetMeshName("Data/Models/Cowboy.msh");
  // Only the letter case differs from the first model's path. Base names are lower-cased, so both
  // models must share one entry.
  second.SetMeshName("data/models/COWBOY.MSH");
  EXPECT_TRUE(store.GetAnimatedMeshProperties(&first));
  const auto written = stdfs::last_write_time(CacheFile("cowboy.aid"));
  EXPECT_TRUE(store.GetAnimatedMeshProperties(&second));
  // A model without a mesh name gets no properties and adds no entry, so the count below stays at
  // 1.
  EXPECT_FALSE(store.GetAnimatedMeshProperties(&nameless));
  EXPECT_EQ(store.GetAnimatedMeshCount(), 1u);
  EXPECT_EQ(stdfs::last_write_time(CacheFile("cowboy.aid")), written);
  // Movement 0 is stored as movement 4, which is spelled W_ like the walk, so C_N_W_Stand3 with
  // number 1 serves this id.
  const int32_t stand = MakeHumanAIAnimId(A_STAND, 0, false, false, 0, kHumanAIWeaponNone);
  EXPECT_EQ(first.GetAnimID(stand), 1);
  EXPECT_EQ(second.GetAnimID(stand), 1);
  // A lookup on an element answers the same clip as the bare one: the clip the
  // list numbers, never its number shifted once more.
  const std::pair<int32_t, int> byElement[] = {
      {MakeHumanAIAnimId(A_FORWARD1, 0, false, false, 0, kHumanAIWeaponNone), 0},
      {stand, 1},
      {MakeHumanAIAnimId(A_FORWARD1, 2, false, false, 0, kHumanAIWeaponRifle), 2},
      {MakeHumanAIAnimId(A_STAIRS_UP, 0, false, false, 0, kHumanAIWeaponNone), -1}};
  for (const auto& [id, clip] : byElement) {
    EXPECT_EQ(first.GetAnimID(0, id), clip) << id;
    // The element number must not influence the result; 3 is as good as 0 here.
    EXPECT_EQ(first.GetAnimID(3, id), clip) << "any element, " << id;
  }
  // The tables go back to the engine with the store.
  EXPECT_EQ(engine::AnimIdTables().Count(), 1u);
  ResetObjectPropertiesStore();
  EXPECT_EQ(engine::AnimIdTables().Count(), 0u);
  // A model keeps answering from the table it was given.
  EXPECT_EQ(first.GetAnimID(stand), 1);
}

TEST_F(AnimatedMeshPropertiesTest, GenerateLeavesTheFileOfTheNamedMeshOnly) {
  WriteList("cowboy.scr", kCowboyList);
  AnimIDCreator empty;
  // Without a mesh file name there is no cache name, so Generate leaves the disk alone.
  empty.Generate();
  EXPECT_FALSE(stdfs::exists(dir_ / "cache" / "animations"));

  AnimIDCreator creator;
  creator.m_MeshFileName = "Data/Models/Cowboy.msh";
  creator.Generate();
  // Offset 16 holds the hash of the animation list the table was built from.
  EXPECT_EQ(Word(Bytes("cowboy.aid"), 16), HashOf("cowboy.scr"));
  // Nothing is kept: the file is the point.
  EXPECT_EQ(engine::AnimIdTables().Count(), 0u);
  // Generating never takes over another mesh's file, even for the same list.
  WriteList("sheriff.scr", kCowboyList);
  // The sheriff's list has the cowboy's text and so the same hash. A plain construction could take
  // over cowboy.aid here, but the log must report a table built from the list.
  creator.m_MeshFileName = "Sheriff.msh";
  fs::crashlog::Capture log;
  creator.Generate();
  EXPECT_NE(log.text().find("sheriff.msh: animation-id table built"), std::string::npos) << log.text();
}

}  // namespace
