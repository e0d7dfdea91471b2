#include "foundation/CommandLineSwitches.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace command_line {
namespace {

TEST(UnknownSwitchWarning, NamesTheSlipAndTheSwitchMeant) {
  struct Case {
    const char* typed;
    const char* meant;
  };
  const Case cases[] = {
      {"-frmaes", "-frames"},         // swapped letters
      {"-frame", "-frames"},          // one dropped
      {"-secnds", "-seconds"},
      {"-levle", "-level"},
      {"-Level", "-level"},           // the parsers compare case and all
      {"-realtme", "-realtime"},
      {"-dumpui", "-dump-ui"},
      {"-trace_ui", "-trace-ui"},
      {"-verbos", "-verbose"},
      {"-inptu=demo.rec", "-input="},  // a joined value is no part of the name
      {"-nologo", "-nologos"},
      {"-dedicatd", "-dedicated"},
      {"-deleteSave", "-deleteSaves"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(FindKnownSwitch(c.typed), nullptr);
    EXPECT_EQ(NearestKnownSwitch(c.typed), c.meant);
    EXPECT_EQ(UnknownSwitchWarning(c.typed),
              std::string("unknown switch ") + c.typed + " (did you mean " + c.meant + "?)");
  }
  // Nothing like any switch: no guess that would mislead.
  EXPECT_EQ(UnknownSwitchWarning("-xyzzyplugh"), "unknown switch -xyzzyplugh");
  EXPECT_EQ(NearestKnownSwitch("-q"), "");
}

TEST(UnknownSwitches, ValuesOfKnownSwitchesAreNoSwitches) {
  const std::vector<std::string> line = {"--wd",     "-frmaes",  "60",      "-level",     "-odd-level-name",
                                         "-frames",  "-1",       "-online", "-realtime",  "-seconds",
                                         "5",        "-input=x", "-play",   "-nosuchone", "ini=my.ini",
                                         "-verbose", "-gamemode", "Arena",  "-online",    "Lan"};
  // The level's name and the numbers are values; "-online" takes a folder
  // only when one follows, so "-realtime" behind it is still read.
  EXPECT_EQ(UnknownSwitches(line), (std::vector<std::string>{"-frmaes", "-nosuchone"}));
  // A switch that needs a value and ends the line reads none.
  EXPECT_EQ(UnknownSwitches({"-level"}), std::vector<std::string>{});
  EXPECT_EQ(UnknownSwitches({"-avirec", "-bogus"}), std::vector<std::string>{"-bogus"});
}

TEST(KnownSwitches, EveryEntryIsFoundAndTheEngineFlagsTakeNoValue) {
  for (const KnownSwitch& known : KnownSwitches()) {
    SCOPED_TRACE(std::string(known.name));
    ASSERT_TRUE(IsSwitchToken(known.name));
    const KnownSwitch* found = FindKnownSwitch(known.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, known.name) << "an entry hidden by an earlier one";
  }
  for (std::string_view flag : {kRealtime, kDumpUI, kTraceUI, kVerbose}) {
    ASSERT_NE(FindKnownSwitch(flag), nullptr) << flag;
    EXPECT_EQ(FindKnownSwitch(flag)->value, SwitchValue::kNone) << flag;
  }
  for (std::string_view valued : {kFrames, kSeconds, kStep, kDumpUIAt, kPort, kDiscoveryPorts}) {
    ASSERT_NE(FindKnownSwitch(valued), nullptr) << valued;
    EXPECT_EQ(FindKnownSwitch(valued)->value, SwitchValue::kNext) << valued;
  }
}

// The tokens of every `code span` of the text, and of every line that runs
// the program.
std::vector<std::vector<std::string>> CommandsShown(const std::string& text) {
  std::vector<std::vector<std::string>> commands;
  auto tokens = [](const std::string& span) {
    std::istringstream words(span);
    std::vector<std::string> out;
    for (std::string word; words >> word;) out.push_back(word);
    return out;
  };
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t program = line.find("Zephyrix ");
    if (program != std::string::npos && line.find('`') == std::string::npos) {
      commands.push_back(tokens(line.substr(program)));
    }
    for (size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open)) {
      const size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      commands.push_back(tokens(line.substr(open + 1, close - open - 1)));
      open = close + 1;
    }
  }
  return commands;
}

TEST(KnownSwitches, EverySwitchTheReadmeShowsIsKnown) {
  std::ifstream file(ZX_TEST_DATA_DIR "/../../README.md");
  ASSERT_TRUE(file) << "README.md not found";
  std::stringstream text;
  text << file.rdbuf();
  size_t switches = 0;
  for (const std::vector<std::string>& command : CommandsShown(text.str())) {
    // The warning's own text shows a slip on purpose.
    if (command.size() > 1 && command[0] == "unknown" && command[1] == "switch") continue;
    for (const std::string& token : command) switches += IsSwitchToken(token) ? 1 : 0;
    const std::vector<std::string> unknown = UnknownSwitches(command);
    EXPECT_TRUE(unknown.empty()) << "README shows " << unknown.front();
  }
  // The engine's table alone lists a dozen: a README read as empty is no pass.
  EXPECT_GE(switches, 12u);
}

}  // namespace
}  // namespace command_line
