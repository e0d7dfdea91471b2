/*
 * Checks the class cache that NativeCallBridge keeps at kCachePath from one load to the next. The
 * fixture's bridge_ loads first and leaves a file behind; Unpack decodes it, and PackCache with
 * WriteCache puts an altered one in its place. LoadAndRead then runs a second bridge over the same
 * source, whose enumeration counter tells whether that bridge took the cache (0) or went through
 * the classes again (1).
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/filesystem/fs_file.h"
#include "tests/games/GameEngine/BridgeTestClasses.h"

namespace bridgetest {
namespace {

// One cache record. The pairs in bases hold a base's name and its byte offset inside the class,
// the value OffsetOf works out for Vehicle.
struct CachedClass {
  std::string name;
  std::vector<std::pair<std::string, int32_t>> bases;
};

// Packs a cache the way the bridge stores it, so a test can damage any field.
std::vector<uint8_t> PackCache(uint64_t stamp, int32_t count, const std::vector<CachedClass>& classes) {
  // The count is given apart from the records, so a test can claim -1 or 1 << 30 of them whatever
  // really follows.
  std::vector<uint8_t> packed;
  fs::izipped_buffer_file out(packed);
  // The stamp goes out as two 32-bit halves, low half first: 0x1234567890abcdef becomes
  // 0x90abcdef, then 0x12345678. Unpack joins them in the same order.
  out << static_cast<int32_t>(static_cast<uint32_t>(stamp)) << static_cast<int32_t>(static_cast<uint32_t>(stamp >> 32))
      << count;
  for (const CachedClass& c : classes) {
    out << c.name << static_cast<int32_t>(c.bases.size());
    for (const auto& [name, offset] : c.bases) out << name << offset;
  }
  EXPECT_TRUE(out.close());
  return packed;
}

bool WriteCache(const std::vector<uint8_t>& bytes) {
  fs::file out;
  if (!out.open(NativeCallBridge::kCachePath, fs::kModeWrite)) return false;
  out.write(bytes.data(), bytes.size());
  return out.close();
}

// Trusts the counts it reads and sizes its vectors by them, so use it on files the bridge wrote,
// not on the damaged ones.
std::vector<CachedClass> Unpack(const std::vector<uint8_t>& bytes, uint64_t& stamp) {
  fs::izipped_buffer_file in(bytes.data(), bytes.size());
  int32_t low = 0;
  int32_t high = 0;
  int32_t count = 0;
  in >> low >> high >> count;
  // The low half must pass through uint32_t: 0x90abcdef is negative as int32_t, and widening it
  // directly would fill the upper 32 bits with ones.
  stamp = static_cast<uint32_t>(low) | (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32);
  std::vector<CachedClass> classes(static_cast<size_t>(count));
  for (CachedClass& c : classes) {
    int32_t bases = 0;
    in >> c.name >> bases;
    c.bases.resize(static_cast<size_t>(bases));
    for (auto& [name, offset] : c.bases) in >> name >> offset;
  }
  EXPECT_TRUE(in.good());
  return classes;
}

int32_t OffsetOf(const Vehicle& v, const void* part) {
  return static_cast<int32_t>(static_cast<const char*>(part) - reinterpret_cast<const char*>(&v));
}

class NativeCallBridgeCacheTest : public BridgeTest {
 protected:
  // Reads the file with stdio instead of the fs layer that WriteCache uses; a file that can't be
  // opened gives an empty vector.
  std::vector<uint8_t> CacheBytes() const {
    const std::string bytes = [this] {
      std::FILE* f = std::fopen(CacheFile().c_str(), "rb");
      std::string data;
      if (f == nullptr) return data;
      char buffer[4096];
      size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) data.append(buffer, n);
      std::fclose(f);
      return data;
    }();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }

  // A fresh bridge over the same source; reads a member through Truck's bases.
  std::string LoadAndRead(int& enumerations) {
    NativeCallBridge bridge("bin/Kelvo_x86.pdb", source_);
    // The counter is shared with bridge_, so only its growth from here on belongs to this bridge.
    const int before = source_.enumerations;
    qrv::string out;
    bridge.ReadMember(out, static_cast<GameObjectPart*>(&truck_), "Truck", "m_vPos");
    enumerations = source_.enumerations - before;
    qrv::vector<qrv::string> ghosts;
    // One of the damaged caches adds a class Ghost; nothing may be listed for it, whatever the
    // file says.
    bridge.ListMembers("Ghost", ghosts, "m", true, true);
    EXPECT_EQ(ghosts.size(), 0u);
    return out.c_str();
  }
};

TEST_F(NativeCallBridgeCacheTest, WritesTheClassListAndReadsItBack) {
  ASSERT_TRUE(bridge_.Load());
  EXPECT_EQ(source_.enumerations, 1);

  uint64_t stamp = 0;
  const std::vector<CachedClass> cached = Unpack(CacheBytes(), stamp);
  EXPECT_EQ(stamp, table_.GetStamp());
  ASSERT_EQ(cached.size(), 4u);  // the hidden library classes are left out
  EXPECT_EQ(cached[0].name, "GameObject");
  EXPECT_TRUE(cached[0].bases.empty());
  EXPECT_EQ(cached[2].name, "Vehicle");
  const Vehicle& v = vehicle_;
  EXPECT_EQ(cached[2].bases, (std::vector<std::pair<std::string, int32_t>>{
                                 {"GameObject", OffsetOf(v, static_cast<const GameObjectPart*>(&v))},
                                 {"IGSObject", OffsetOf(v, static_cast<const IGSObjectPart*>(&v))}}));
  // Keeps the test telling: with the part at offset 0, a bridge that ignored offsets would pass as
  // well.
  EXPECT_NE(cached[2].bases[0].second, 0);

  int enumerations = -1;
  EXPECT_EQ(LoadAndRead(enumerations), "[1.0000 2.0000 3.0000]");
  EXPECT_EQ(enumerations, 0);
}

TEST_F(NativeCallBridgeCacheTest, CacheOfAnotherStampIsRebuilt) {
  ASSERT_TRUE(bridge_.Load());
  // The file on disk carries the table's own stamp; from now on the source reports another, which
  // makes that file stale for the next bridge.
  source_.stampOverride = 0x1234567890abcdefull;
  int enumerations = -1;
  EXPECT_EQ(LoadAndRead(enumerations), "[1.0000 2.0000 3.0000]");
  EXPECT_EQ(enumerations, 1);
  uint64_t stamp = 0;
  Unpack(CacheBytes(), stamp);
  EXPECT_EQ(stamp, 0x1234567890abcdefull);
}

TEST_F(NativeCallBridgeCacheTest, DamagedCacheIsIgnoredAndReplaced) {
  const uint64_t stamp = table_.GetStamp();
  std::vector<uint8_t> good;
  {
    ASSERT_TRUE(bridge_.Load());
    good = CacheBytes();
  }
  uint64_t ignored = 0;
  std::vector<CachedClass> valid = Unpack(good, ignored);
  // Each case damages a fresh copy of the valid list and packs it with a matching count, so the
  // damage itself is the one thing wrong.
  const auto with = [&](const std::function<void(std::vector<CachedClass>&)>& damage) {
    std::vector<CachedClass> classes = valid;
    damage(classes);
    return PackCache(stamp, static_cast<int32_t>(classes.size()), classes);
  };
  // Index 2 is Vehicle. Except for the uncompressed bytes, each case carries the current stamp, so
  // a stale stamp can't be the reason for the rebuild.
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"negative count", PackCache(stamp, -1, {})},
      {"huge count", PackCache(stamp, 1 << 30, valid)},
      {"count beyond records", PackCache(stamp, static_cast<int32_t>(valid.size()) + 1, valid)},
      {"overlong name", with([](auto& c) { c[3].name = std::string(3000, 'T'); })},
      {"offset mismatch", with([](auto& c) { c[2].bases[0].second += 8; })},
      {"missing base", with([](auto& c) { c[2].bases.pop_back(); })},
      {"unknown class", with([](auto& c) { c.push_back({"Ghost", {}}); })},
      {"duplicate class", with([](auto& c) { c.push_back(c[1]); })},
      {"base left out", with([](auto& c) { c.erase(c.begin() + 2); })},
      {"hidden library class", with([](auto& c) { c.push_back({"std::Hidden", {}}); })},
      {"base count", with([](auto& c) { c[2].bases.resize(100, {"GameObject", 0}); })},
      {"not compressed", std::vector<uint8_t>(64, 0x5a)},
  };
  for (const auto& [label, bytes] : cases) {
    ASSERT_TRUE(WriteCache(bytes)) << label;
    int enumerations = -1;
    EXPECT_EQ(LoadAndRead(enumerations), "[1.0000 2.0000 3.0000]") << label;
    EXPECT_EQ(enumerations, 1) << label;
    EXPECT_EQ(CacheBytes(), good) << label;  // rebuilt in full
  }
}

}  // namespace
}  // namespace bridgetest
