// The world dump: one line per live object of the running level, sorted by
// class, then name, each with its place and what the game says of it; a
// filter keeps a class and its subclasses; the describer is asked once per
// object, so a big level costs one pass.
#include "platform/engine/level/world_dump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "tests/platform/engine/FrameTestClasses.h"

namespace engine_test {
namespace {

// Gives the level an object with a place and a class record of its own. DumpCrate overrides
// GetRTTI again, since otherwise a crate would report itself as a DumpPlaced and the class filter
// could not tell them apart.
class DumpPlaced : public IControlObject, public IGSObject {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
class DumpCrate : public DumpPlaced {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

CRTTIObject* CreateDumpPlaced() { return new DumpPlaced; }
CRTTIObject* CreateDumpCrate() { return new DumpCrate; }
// The record names its parent class through the native class of IControlObject, while DumpCrate
// points at this record directly. That link is what makes a crate count as a DumpPlaced in the
// filter test.
CRTTI DumpPlaced::s_RTTI("DumpPlaced", 0x2F2D1, nullptr, nullptr, IControlObject::GetNativeClass(), nullptr, false,
                         false, static_cast<int>(sizeof(DumpPlaced)), &CreateDumpPlaced);
CRTTI DumpCrate::s_RTTI("DumpCrate", 0x2F2D2, nullptr, &DumpPlaced::s_RTTI, nullptr, nullptr, false, false,
                        static_cast<int>(sizeof(DumpCrate)), &CreateDumpCrate);

// The describer is a free function with no access to the fixture, so its count lives in a static
// here. Returning a reference lets SetUp set it back to zero.
int& DescribeCalls() {
  static int calls = 0;
  return calls;
}
// Adds text for one name and leaves the others untouched, so a line can be checked both with and
// without a state at its end.
void DescribeByName(IGSObject& object, std::string& out) {
  ++DescribeCalls();
  if (std::string(object.GetName()) == "Lid") out += "open";
}

class WorldDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    DescribeCalls() = 0;
    engine::world::SetStateDescriber(&DescribeByName);
  }
  // The describer is process-wide, so it is removed here and later tests do not call this one.
  void TearDown() override {
    engine::world::SetStateDescriber(nullptr);
    engine::ResetEngine();
  }
  // Puts the command declarations that the object blocks rely on in front of them, then loads the
  // text as a level. The length is passed in wide characters, not bytes.
  static ILevel* Load(const std::wstring& objects) {
    const std::wstring text = L"!object(s, s)\n!position(v3)\n!forward(v3)\n!parent(s)\n" + objects;
    return engine::LoadLevelFromText("RecorderLevel", text.c_str(), text.size(), "dump.lvl");
  }
  // getline drops each newline and yields no empty entry after the last one, so the number of
  // lines equals the number of objects dumped.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(WorldDumpTest, LinesAreSortedByClassThenNameWithPlaceParentAndState) {
  ILevel* level = Load(
      L"object(\"DumpPlaced\", \"Wagon\") {\n  position([100, 0, 200])\n  forward([1, 0, 0])\n}\n"
      L"object(\"DumpCrate\", \"Lid\") {\n  position([10, 5, 0])\n  parent(\"Wagon\")\n}\n"
      L"object(\"DumpCrate\", \"Box\") {\n  position([-300.27, 0, 40])\n  forward([0, 0, -1])\n}\n"
      L"object(\"Recorder\", \"Clock\")\n");
  ASSERT_NE(level, nullptr);
  // An empty class list means no filter.
  const std::vector<std::string> lines = Lines(engine::world::DumpObjects(*level, {}));
  ASSERT_EQ(lines.size(), 4u);
  const int box = level->GetObjectByName("Box")->GetID();
  // Place and heading are rounded to one decimal, so -300.27 becomes -300.3. Facing -z reads as
  // 180 degrees, and facing +x, as the wagon does, as 90.
  EXPECT_EQ(lines[0], "DumpCrate \"Box\" id=" + std::to_string(box) +
                          " parent=- pos=(-300.3,0.0,40.0) heading=180.0 speed=0.0");
  // The lid rides on the wagon: its place is the world's, its parent named.
  EXPECT_NE(lines[1].find("DumpCrate \"Lid\" "), std::string::npos);
  // The wagon faces +x, so the lid's local offset of 10 along x turns onto the z axis: x stays
  // 100, y becomes 0 + 5, and z is left unchecked.
  EXPECT_NE(lines[1].find(" parent=Wagon pos=(100.0,5.0,"), std::string::npos) << lines[1];
  // The lid sets no forward of its own, so its 90 degrees come from the wagon. The describer's
  // text follows the speed.
  EXPECT_NE(lines[1].find(" heading=90.0 speed=0.0 open"), std::string::npos) << lines[1];
  // rfind with position 0 matches at the start of the line or not at all, which makes it a prefix
  // test.
  EXPECT_EQ(lines[2].rfind("DumpPlaced \"Wagon\" ", 0), 0u);
  EXPECT_NE(lines[2].find(" heading=90.0 "), std::string::npos);
  // An object with no place says so rather than inventing one.
  EXPECT_NE(lines[3].find("Recorder \"Clock\" id="), std::string::npos);
  EXPECT_NE(lines[3].find(" parent=- pos=- heading=- speed=-"), std::string::npos);
  EXPECT_EQ(DescribeCalls(), 4);
}

TEST_F(WorldDumpTest, AFilterKeepsTheClassAndItsSubclassesOnly) {
  ILevel* level = Load(
      L"object(\"DumpPlaced\", \"Wagon\")\nobject(\"DumpCrate\", \"Box\")\nobject(\"Recorder\", \"Clock\")\n");
  ASSERT_NE(level, nullptr);
  // A base class also brings in its subclass, a subclass leaves the base out, and two classes give
  // the union. The names are compared in order, so the sort by class is checked too.
  const struct {
    std::vector<const CRTTI*> classes;
    std::vector<std::string> names;
  } cases[] = {
      {{&DumpPlaced::s_RTTI}, {"Box", "Wagon"}},
      {{&DumpCrate::s_RTTI}, {"Box"}},
      {{&DumpCrate::s_RTTI, &Recorder::s_RTTI}, {"Box", "Clock"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (const std::string& line : Lines(engine::world::DumpObjects(*level, c.classes))) {
      // Takes the text between the first pair of quotes: DumpCrate "Box" id=... gives Box.
      const size_t open = line.find('"');
      names.push_back(line.substr(open + 1, line.find('"', open + 1) - open - 1));
    }
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(WorldDumpTest, TheRunningLevelIsDumpedWithItsCountAndNoLevelIsSaid) {
  EXPECT_EQ(engine::world::DumpWorld(7), "World at frame 7: no level running\n");
  ILevel* level = Load(L"object(\"DumpPlaced\", \"Wagon\")\nobject(\"DumpCrate\", \"Box\")\n");
  ASSERT_NE(level, nullptr);
  // A frame of -1 leaves the frame number out of the heading, where 7 above was printed.
  const std::string dump = engine::world::DumpWorld(-1);
  EXPECT_EQ(dump.rfind("World: 2 objects of dump.lvl\n", 0), 0u) << dump;
  EXPECT_EQ(engine::world::RunningLevel(), level);
}

// Five thousand objects: the describer hears each once, and two dumps of the
// same world are the same bytes.
TEST_F(WorldDumpTest, ABigLevelIsDumpedInOnePassAndTheSameTwice) {
  // Names run downwards from Crate4999 to Crate0 while x runs upwards, so load order is the
  // reverse of what the dump must print.
  std::wstring objects;
  for (int i = 0; i < 5000; ++i) {
    objects += L"object(\"DumpCrate\", \"Crate" + std::to_wstring(4999 - i) + L"\") {\n  position([" +
               std::to_wstring(i) + L", 0, 0])\n}\n";
  }
  ILevel* level = Load(objects);
  ASSERT_NE(level, nullptr);
  const std::string first = engine::world::DumpObjects(*level, {});
  // Checked before the second dump, which calls the describer again for each object.
  EXPECT_EQ(DescribeCalls(), 5000);
  EXPECT_EQ(first, engine::world::DumpObjects(*level, {}));
  const std::vector<std::string> lines = Lines(first);
  ASSERT_EQ(lines.size(), 5000u);
  EXPECT_EQ(lines.front().rfind("DumpCrate \"Crate0\" ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("DumpCrate \"Crate1\" ", 0), 0u);
  // Names sort as text, not as numbers, so Crate10 comes before Crate2.
  EXPECT_EQ(lines[2].rfind("DumpCrate \"Crate10\" ", 0), 0u);
}

}  // namespace
}  // namespace engine_test
