#pragma once
// Every command-line switch the program reads, whoever reads it: the
// launcher, the engine and the game. One table, so that a switch nobody
// reads (a typo that would quietly turn a scripted run into an endless one)
// can be told from one somebody does.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace command_line {

enum class SwitchMatch : unsigned char {
  kWhole,   // the whole token
  kPrefix,  // the token begins with it ("-input=NAME", and the few read by prefix)
};

enum class SwitchValue : unsigned char {
  kNone,      // a flag
  kNext,      // reads the following token
  kOptional,  // reads the following token unless it is a switch itself
};

struct KnownSwitch {
  std::string_view name;
  SwitchMatch match;
  SwitchValue value;
};

// Names the parsers compare against, where one parser reads several.
inline constexpr std::string_view kFrames = "-frames";
inline constexpr std::string_view kSeconds = "-seconds";
inline constexpr std::string_view kStep = "-step";
inline constexpr std::string_view kRealtime = "-realtime";
inline constexpr std::string_view kDumpUI = "-dump-ui";
inline constexpr std::string_view kDumpUIAt = "-dump-ui-at";
inline constexpr std::string_view kTraceUI = "-trace-ui";
inline constexpr std::string_view kDumpWorld = "-dump-world";
inline constexpr std::string_view kDumpWorldAt = "-dump-world-at";
inline constexpr std::string_view kDumpWorldFilter = "-dump-world-filter";
inline constexpr std::string_view kOnline = "-online";
inline constexpr std::string_view kPort = "-port";
inline constexpr std::string_view kDiscoveryPorts = "-discovery-ports";
inline constexpr std::string_view kVerbose = "-verbose";
inline constexpr std::string_view kDeleteFromMyDocs = "-deleteFromMyDocs";
inline constexpr std::string_view kDeleteSaves = "-deleteSaves";

// The table, in no particular order.
std::span<const KnownSwitch> KnownSwitches();

// The entry `token` is read by; none when nobody reads it.
const KnownSwitch* FindKnownSwitch(std::string_view token);

// Whether the parsers read `token` as a switch; values never are (a level
// name, the 60 of "-frames 60").
bool IsSwitchToken(std::string_view token);

// The switches among `tokens` that nobody reads, in order, the values of
// known switches skipped.
std::vector<std::string> UnknownSwitches(const std::vector<std::string>& tokens);

// The known switch closest to `token` by edit distance; empty when none is
// close enough to be what was meant.
std::string_view NearestKnownSwitch(std::string_view token);

// "unknown switch -frmaes (did you mean -frames?)", or without the guess.
std::string UnknownSwitchWarning(std::string_view token);

}  // namespace command_line
