// The bundled Oval loaded by the game with one of its numbers replaced
// by a value no designer writes: NaN, infinity, 1e30, 1e-45, INT_MIN or
// INT_MAX, once in every kind of numeric field its file holds (the first line
// of each object class and field, all the numbers on it, and the level's
// gravity). The game either refuses the file or the object, saying so in the
// crash log, or it starts the race and races on for ten seconds with every
// object and body inside the level, the scenery that moves by itself under
// way. An abort, a hang or a body flung out of the level fails.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/world_limits.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/physics_bind.h"
#include "race/GameModes/GameModeKelvo.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/support/AgedFolders.h"

namespace ai_test {
namespace {

struct HostileValue {
  const char* name;
  std::string text;
};

// The level reader takes plain digits only: NaN is an infinite whole over an
// infinite divisor, infinity more digits than a long double holds.
std::vector<HostileValue> HostileValues() {
  return {{"NaN", "0." + std::string(5000, '9')},
          {"Infinity", std::string(5000, '9')},
          {"Huge", "1" + std::string(30, '0') + ".0"},
          {"Denormal", "0." + std::string(44, '0') + "1"},
          {"IntMin", "-2147483648"},
          {"IntMax", "2147483647"}};
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// The spans of the numbers written outside quotes on a line.
std::vector<std::pair<size_t, size_t>> NumberSpans(const std::string& line) {
  std::vector<std::pair<size_t, size_t>> spans;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    if (quoted || (i > 0 && IsNameChar(line[i - 1]))) continue;
    const size_t digit = c == '-' ? i + 1 : i;
    if (digit >= line.size() || !std::isdigit(static_cast<unsigned char>(line[digit]))) continue;
    size_t end = digit;
    while (end < line.size() && (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '.')) ++end;
    spans.emplace_back(i, end);
    i = end - 1;
  }
  return spans;
}

struct Slot {
  size_t line;
  std::string key;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first line of each object class and field (or level keyword) that
// carries numbers.
std::vector<Slot> NumericSlots(const std::vector<std::string>& lines) {
  std::vector<Slot> slots;
  std::set<std::string> seen;
  std::string objectClass;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t text = line.find_first_not_of(' ');
    if (text == std::string::npos || line.compare(text, 2, "//") == 0 || line[text] == '!') continue;
    if (line.compare(text, 8, "object(\"") == 0) objectClass = line.substr(text + 8, line.find('"', text + 8) - text - 8);
    const auto spans = NumberSpans(line);
    if (spans.empty()) continue;
    const std::string key = objectClass + " " + line.substr(text, spans.front().first - text);
    if (seen.insert(key).second) slots.push_back({i, key});
  }
  return slots;
}

std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& each : lines) text += each + "\n";
  return text;
}

std::string WithValue(std::vector<std::string> lines, size_t at, const std::string& value) {
  std::string& line = lines[at];
  const auto spans = NumberSpans(line);
  for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
    line.replace(span->first, span->second - span->first, value);
  }
  return Text(lines);
}

// The bundled Oval, with the level's gravity written out as a designer may
// write it.
std::vector<std::string> OvalLines() {
  std::ifstream in(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Maps/Oval/Oval.exp", std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  const size_t module = text.find("module(\"");
  if (module != std::string::npos) text.insert(module, "!gravity(f)\ngravity(2280.0)\n");
  return Lines(text);
}

struct HostileCase {
  Slot slot;
  HostileValue value;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.slot.key << c.value.name; }

std::vector<HostileCase> HostileCases() {
  std::vector<HostileCase> cases;
  for (const Slot& slot : NumericSlots(OvalLines())) {
    for (const HostileValue& value : HostileValues()) cases.push_back({slot, value});
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<HostileCase>& info) {
  std::string name;
  for (char c : info.param.slot.key) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name + "_" + info.param.value.name;
}

// One game booted for a whole run of the table: each case writes its Oval
// and the game loads the level again, as its restart does, so a case pays
// for its level and its frames, not for starting the game. A case that
// failed leaves a game that may be broken, so the next one boots afresh.
class SharedOvalGame : public OvalRaceFixture {
 public:
  void TestBody() override {}
  void Start() {
    OvalRaceFixture::SetUp();
    UseGameRace();
    CopyBundledData();
    // One AI quad beside the player's: every case races ten seconds, and
    // the scenery under test moves whatever the size of the field.
    source.race.opponents = 1;
    SetModuleRaceSource(&source);
  }
  void Stop() { OvalRaceFixture::TearDown(); }
  // The level file written as the Oval and loaded into the game: the first
  // boots it, every later one restarts the level. Null when it was refused.
  BrimelModuleSingle* Load(const std::string& text) {
    WriteDataFile("Data/Maps/Oval/Oval.exp", text);
    return booted ? RestartSingle() : BootSingle("Oval");
  }
  void Run(int frames) { Frames(frames); }
  // Through the opening film and the countdown into the race; false when
  // the race never started.
  bool RunIntoTheRace() {
    RunThroughIntroFilm();
    GameModeKelvo* mode = CurrentRaceMode();
    if (!mode) return false;
    RunToStart(mode);
    return mode->IsRacing();
  }
  std::filesystem::path DataDir() const { return dir_ / "data"; }
};

class OvalHostileValuesGameTest : public ::testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    if (game) return;
    game = new SharedOvalGame;
    game->Start();
  }
  void TearDown() override {
    if (HasFailure()) TearDownTestSuite();
  }
  static void TearDownTestSuite() {
    if (game) game->Stop();
    delete game;
    game = nullptr;
  }
  static constexpr int kRacingSeconds = 10;
  static constexpr int kFramesASecond = 50;
  // Around the Oval's terrain: a kilometre past its edges, a kilometre below
  // and two above (the rocks start high).
  static bool InsideTheLevel(const ILevel& level, const vec3& at) {
    if (!engine::IsWorldVector(at)) return false;
    const vec3 origin = level.GetTerrainOrigin();
    constexpr float kMargin = 100000.0f;
    return at.x >= origin.x - kMargin && at.x <= origin.x + level.GetTerrainSizeX() + kMargin &&
           at.z >= origin.z - kMargin && at.z <= origin.z + level.GetTerrainSizeZ() + kMargin &&
           at.y >= origin.y - kMargin && at.y <= origin.y + 2.0f * kMargin;
  }
  // Every object of the level (the scenery's own rocks and birds among them)
  // and every body inside the level; the first that is not, or nothing.
  static std::string OutsideTheLevel(ILevel* level) {
    for (IGSObject* object : engine::ObjectManager().GetObjects()) {
      if (object->GetLevel() != level) continue;
      auto* placed = dynamic_cast<IControlObject*>(object);
      if (!placed) continue;
      const vec3 at = placed->GetWorldPosition();
      if (!InsideTheLevel(*level, at)) {
        return object->GetName() + std::string(" stands outside the level at ") + std::to_string(at.x) + " " +
               std::to_string(at.y) + " " + std::to_string(at.z);
      }
      if (!placed->HasPhysicsBind()) continue;
      IOdePhysicsBind* bind = placed->OdePhysicsBind();
      for (int body = 0; body < bind->GetBodyCount(); ++body) {
        if (!InsideTheLevel(*level, bind->GetBodyTransform(body).GetRow(3))) {
          return object->GetName() + std::string("'s body left the level");
        }
      }
    }
    return "";
  }
  static SharedOvalGame* game;
};
SharedOvalGame* OvalHostileValuesGameTest::game = nullptr;

TEST(OvalHostileSlotsTest, TheOvalOffersEveryKindOfNumberTheLevelReaderTakes) {
  std::set<std::string> keywords;
  for (const Slot& slot : NumericSlots(OvalLines())) keywords.insert(slot.key.substr(slot.key.find(' ') + 1, 5));
  for (const char* keyword : {"posit", "forwa", "scale", "float", "int(\"", "bool(", "terra", "gravi"}) {
    EXPECT_EQ(keywords.count(keyword), 1u) << keyword;
  }
}

TEST_P(OvalHostileValuesGameTest, TheGameRefusesTheValueOrRacesOnInsideTheWorld) {
  const std::vector<std::string> lines = OvalLines();
  ASSERT_LT(GetParam().slot.line, lines.size());
  fs::crashlog::Capture log;
  BrimelModuleSingle* module = game->Load(WithValue(lines, GetParam().slot.line, GetParam().value.text));
  if (!module) {
    EXPECT_FALSE(log.lines().empty()) << "a refused level says why";
    return;
  }
  // A delay of the start script longer than the test holds the start back,
  // as the file says; every other value leaves a race that starts.
  const bool startDelay = GetParam().slot.key.find("\"fDelay\"") != std::string::npos;
  if (!game->RunIntoTheRace()) {
    ASSERT_TRUE(startDelay) << "a level the game took races";
  }
  // Ten seconds of racing, the wildlife, the balloon and the rocks under way.
  for (int second = 0; second < kRacingSeconds; ++second) {
    game->Run(kFramesASecond);
    ASSERT_EQ(OutsideTheLevel(module), "") << "after " << second + 1 << " s of racing";
  }
}

// The table rests on each restart reading the level file as it was last
// written, a refused one included: the start checkpoint stands where the
// latest file put it, and a file the game refused leaves nothing behind.
class OvalRestartGameTest : public ::testing::Test {
 protected:
  void SetUp() override { game.Start(); }
  void TearDown() override { game.Stop(); }
  SharedOvalGame game;
};

TEST_F(OvalRestartGameTest, EachRestartLoadsTheLevelFileAsItWasLastWritten) {
  std::vector<std::string> lines = OvalLines();
  size_t at = 0;
  while (at < lines.size() && lines[at].find("\"TarskCheckPoint\", \"Start\"") == std::string::npos) ++at;
  while (at < lines.size() && lines[at].find("position(") == std::string::npos) ++at;
  ASSERT_LT(at, lines.size());
  for (const char* x : {"8150.0", "", "7900.0"}) {
    SCOPED_TRACE(std::string("start checkpoint at ") + (*x ? x : "NaN"));
    lines[at] = std::string("  position([") + (*x ? x : HostileValues()[0].text.c_str()) + ", 0, 6000.0])";
    fs::crashlog::Capture log;
    BrimelModuleSingle* module = game.Load(Text(lines));
    auto* start = module ? dynamic_cast<IControlObject*>(module->GetObjectByName("Start")) : nullptr;
    if (!*x) {
      EXPECT_EQ(start, nullptr) << "a checkpoint the file placed nowhere stands";
      EXPECT_FALSE(log.lines().empty());
      continue;
    }
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(start->GetWorldPosition().x, std::stof(x));
    game.Run(5);
  }
}

// The file system keeps the listings of folders it looked into. A sound put
// in by other means between two loads, into a folder an installed game's age
// and spelt otherwise than the game asks for it, counts at the next load.
TEST_F(OvalRestartGameTest, ASoundPutBesideTheGameBetweenLoadsIsCountedAtTheNext) {
  test_support::AgeFolders(game.DataDir());
  BrimelModuleSingle* module = game.Load(Text(OvalLines()));
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->GetSpurCount(), 0);
  const std::filesystem::path spurs = game.DataDir() / "Data" / "Sounds" / "pawn" / "SPURS";
  std::filesystem::create_directories(spurs);
  std::ofstream(spurs / "Spur_02.WAV") << "RIFF";
  module = game.Load(Text(OvalLines()));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetSpurCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Oval, OvalHostileValuesGameTest, ::testing::ValuesIn(HostileCases()), CaseName);

}  // namespace
}  // namespace ai_test
