/*
 * Supplies a class hierarchy, its registration and a fixture for tests of the native call bridge.
 * The classes hold values and signatures that go wrong visibly when an offset, width or sign is
 * mishandled. Registration describes them to a DebugInfoTable, and CountingSource stands between
 * that table and the bridge, passing queries on while it counts enumerations. The fixture builds
 * this chain, then prepares the file system and fills the table before each test.
 */
#pragma once
// Small classes in the shape of game objects (an IGSObject part and a
// GameObject part at different offsets, a class whose own base sits behind
// another), registered in a table of their own, and a counting source, so the
// bridge's offsets, lookups and cache can be checked from outside.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "games/GameEngine/DebugInfoTable.h"
#include "games/GameEngine/NativeCallBridge.h"
#include "platform/filesystem/fs.h"

namespace bridgetest {

// As the first base of Vehicle it takes up the start of the object, so the GameObject and
// IGSObject parts lie at non-zero offsets.
struct Pad {
  virtual ~Pad() = default;
  double padding[3] = {};
};

// Standing before Vehicle in Truck, it makes the Vehicle part start past the Truck address, so a
// pointer used without adjustment would read cargo slots.
struct Cargo {
  virtual ~Cargo() = default;
  float slots[5] = {};
};

struct GameObjectPart {
  virtual ~GameObjectPart() = default;
  int m_iFlags = 3;
};

struct IGSObjectPart {
  virtual ~IGSObjectPart() = default;
  int guard = 0;
};

// The negative value forces a signed underlying type, so -1 has to survive the trip as a signed
// number.
enum EGear { GEAR_REVERSE = -1, GEAR_FIRST = 1, GEAR_SECOND = 2 };

class Vehicle : public Pad, public GameObjectPart, public IGSObjectPart {
 public:
  int GetGear() const { return m_iGear; }
  void SetGear(int gear) { m_iGear = gear; }
  virtual qrv::string Describe(const qrv::string& prefix, bool loud) const {
    return prefix + (loud ? "VEHICLE" : "vehicle");
  }
  float Scale(float a, double b) { return a * static_cast<float>(b); }
  vec3 Offset(const vec3& a, vec3 b) { return a + b + m_vPos; }
  vec2 Half(vec2 v) { return {v.x / 2, v.y / 2}; }
  vec4 Tint(const vec4& c) { return c * 2.0f; }
  // The largest 32-bit value reads as -1 if it is taken for a signed int.
  unsigned int MaxFlags() { return 4294967295u; }
  unsigned char Level() { return m_ucLevel; }
  void* Handle() { return this; }
  // The stored tag and distance let a test see that the arguments of different widths each
  // arrived, since only the gear is returned.
  EGear Shift(EGear gear, char tag, unsigned char step, int64_t far) {
    m_cLastTag = tag;
    m_lDistance = far + step;
    return gear;
  }
  int Speak(int a) { return a; }
  int Speak(int a, int b) { return a + b; }
  int64_t Twice(int64_t v) { return 2 * v; }
  bool IsBoosting() const { return m_bBoost; }
  // Being static, it takes no object. Sixteen arguments in a row show whether a long argument list
  // arrives complete.
  static int Sum16(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, int l, int m, int n,
                   int o, int p) {
    return a + b + c + d + e + f + g + h + i + j + k + l + m + n + o + p;
  }

  int m_iGear = 1;
  float m_fSpeed = 12.5f;
  double m_dMass = 250.25;
  // This needs more than 32 bits, so a truncated read shows up.
  int64_t m_lDistance = -5000000000;
  bool m_bBoost = true;
  qrv::string m_sName = "quad";
  vec2 m_vSize{1, 2};
  vec3 m_vPos{1, 2, 3};
  vec4 m_vColor{0.5f, 0.25f, 0, 1};
  signed char m_cGrade = -3;
  // 200 turns into -56 if the byte is read as signed.
  unsigned char m_ucLevel = 200;
  unsigned int m_uFlags = 7;
  EGear m_eGear = GEAR_SECOND;
  vec3* m_pTarget = nullptr;
  char m_cLastTag = 0;
  // One variable is shared by the whole test program, so a change to it outlives the fixture,
  // unlike the members above.
  static inline int s_iCount = 4;
};

class Truck : public Cargo, public Vehicle {
 public:
  qrv::string Describe(const qrv::string& prefix, bool loud) const override { return prefix + (loud ? "TRUCK" : "truck"); }
  float m_fLoad = 2.0f;
};

inline void RegisterBridgeTestClasses(DebugInfoTable& table) {
  table.AddClass<GameObjectPart>("GameObject").Member("m_iFlags", &GameObjectPart::m_iFlags);
  table.AddClass<IGSObjectPart>("IGSObject");
  // Pad is a base of Vehicle but is not listed as one. The casts on Speak choose between its
  // overloads, GetRTTI is bound to the address of GetGear, and InlineOnly is declared with a
  // signature but no function.
  table.AddClass<Vehicle>("Vehicle")
      .Base<GameObjectPart>("GameObject")
      .Base<IGSObjectPart>("IGSObject")
      .Static("s_iCount", &Vehicle::s_iCount)
      .Member("m_iGear", &Vehicle::m_iGear)
      .Member("m_fSpeed", &Vehicle::m_fSpeed)
      .Member("m_dMass", &Vehicle::m_dMass)
      .Member("m_lDistance", &Vehicle::m_lDistance)
      .Member("m_bBoost", &Vehicle::m_bBoost)
      .Member("m_sName", &Vehicle::m_sName)
      .Member("m_vSize", &Vehicle::m_vSize)
      .Member("m_vPos", &Vehicle::m_vPos)
      .Member("m_vColor", &Vehicle::m_vColor)
      .Member("m_cGrade", &Vehicle::m_cGrade)
      .Member("m_ucLevel", &Vehicle::m_ucLevel)
      .Member("m_uFlags", &Vehicle::m_uFlags)
      .Member("m_eGear", &Vehicle::m_eGear)
      .Member("m_pTarget", &Vehicle::m_pTarget)
      .Function("GetGear", &Vehicle::GetGear)
      .Function("SetGear", &Vehicle::SetGear)
      .Function("Describe", &Vehicle::Describe, {.isVirtual = true})
      .Function("Scale", &Vehicle::Scale)
      .Function("Offset", &Vehicle::Offset)
      .Function("Half", &Vehicle::Half)
      .Function("Tint", &Vehicle::Tint)
      .Function("MaxFlags", &Vehicle::MaxFlags)
      .Function("Level", &Vehicle::Level)
      .Function("Handle", &Vehicle::Handle)
      .Function("Shift", &Vehicle::Shift)
      .Function("Speak", static_cast<int (Vehicle::*)(int)>(&Vehicle::Speak))
      .Function("Speak", static_cast<int (Vehicle::*)(int, int)>(&Vehicle::Speak))
      .Function("Twice", &Vehicle::Twice)
      .Function("IsBoosting", &Vehicle::IsBoosting)
      .Function("Sum16", &Vehicle::Sum16)
      .Function("GetRTTI", &Vehicle::GetGear)
      .Declare<float(int)>("InlineOnly");
  // Cargo is left out of the bases here, so it shows only through the offset of Vehicle.
  table.AddClass<Truck>("Truck")
      .Base<Vehicle>("Vehicle")
      .Member("m_fLoad", &Truck::m_fLoad)
      .Function("Describe", &Truck::Describe, {.isVirtual = true});
  table.AddClass<Pad>("std::Hidden").Member("padding", &Pad::padding);
  table.AddClass<Pad>("_Hidden");
}

// The test table, counting how often the bridge had to enumerate it.
class CountingSource : public IDebugInfoSource {
 public:
  // Only a reference is kept, so the table must outlive this source.
  explicit CountingSource(DebugInfoTable& table) : table_(table) {}
  bool Open(const std::string& path) override {
    openedPath = path;
    return openSucceeds;
  }
  // Zero means no override, so a test cannot force a stamp of 0.
  uint64_t GetStamp() const override { return stampOverride != 0 ? stampOverride : table_.GetStamp(); }
  bool EnumerateClasses(std::vector<DebugClassInfo>& out) const override {
    // Only this call is counted; queries for bases and details pass through without a trace.
    ++enumerations;
    return table_.EnumerateClasses(out);
  }
  bool GetClassBases(const std::string& name, std::vector<DebugBaseInfo>& out) const override {
    return table_.GetClassBases(name, out);
  }
  bool LoadClassDetails(const std::string& name, DebugClassDetails& out) const override {
    return table_.LoadClassDetails(name, out);
  }

  bool openSucceeds = true;
  uint64_t stampOverride = 0;
  std::string openedPath;
  mutable int enumerations = 0;

 private:
  DebugInfoTable& table_;
};

// A fresh write directory per test, so the type cache starts absent.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zx_bridge_XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so root_ can be set only after
    // it.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ASSERT_TRUE(fs::init(root_.string(), fs::kWriteModeEnabled, "out/cache", false, true));
    RegisterBridgeTestClasses(table_);
  }
  void TearDown() override {
    // The file system is shut down before its write directory is deleted.
    fs::shutdown();
    std::filesystem::remove_all(root_);
  }

  std::filesystem::path CacheFile() const { return root_ / "dia" / "GamePDBCache_r.dia"; }

  std::filesystem::path root_;
  // The order of these members matters: source_ refers to table_ and bridge_ is given source_, so
  // each is built after what it uses and destroyed before it. All of them are constructed before
  // SetUp, when the table is still empty.
  DebugInfoTable table_;
  CountingSource source_{table_};
  NativeCallBridge bridge_{"bin/Kelvo_x86.pdb", source_};
  Vehicle vehicle_;
  Truck truck_;
};

}  // namespace bridgetest
