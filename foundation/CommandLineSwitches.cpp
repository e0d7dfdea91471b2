/*
 * Holds the table of known command-line switches and checks a list of tokens against it.
 * UnknownSwitches walks the tokens, looks up those that look like switches and steps over the
 * values that known switches read, so that a value is not mistaken for a typo. For a token that no
 * entry matches, UnknownSwitchWarning builds the message, with a guess from NearestKnownSwitch
 * when an entry is close by edit distance. The table is constant and the functions keep no state,
 * so they can be called in any order.
 */
#include "foundation/CommandLineSwitches.h"

#include <algorithm>
#include <array>

namespace command_line {
namespace {

using enum SwitchMatch;
using enum SwitchValue;

// The engine's own first: on a tie the guess goes to the switch a newcomer
// most likely typed.
constexpr KnownSwitch kTable[] = {
    // The engine's switches of a headless run.
    {kFrames, kWhole, kNext},
    {kSeconds, kWhole, kNext},
    {kStep, kWhole, kNext},
    {kRealtime, kWhole, kNone},
    {kDumpUI, kWhole, kNone},
    {kDumpUIAt, kWhole, kNext},
    {kTraceUI, kWhole, kNone},
    {kDumpWorld, kWhole, kNone},
    {kDumpWorldAt, kWhole, kNext},
    {kDumpWorldFilter, kWhole, kNext},
    {kOnline, kWhole, kOptional},
    {kPort, kWhole, kNext},
    {kDiscoveryPorts, kWhole, kNext},
    {kVerbose, kWhole, kNone},
    // The game's start, recordings and network games.
    {"-level", kWhole, kNext},
    {"-gamemode", kWhole, kNext},
    {"-mutator", kWhole, kNext},
    {"-selection", kWhole, kNext},
    {"-load", kWhole, kNext},
    {"-input=", kPrefix, kNone},
    {"-play", kWhole, kNone},
    {"-play2avi", kWhole, kNone},
    {"-play2css", kWhole, kNone},
    {"-record", kWhole, kNext},
    {"-server", kWhole, kNone},
    {"-internet", kWhole, kNone},
    {"-dedicated", kWhole, kNone},
    {"-nolocalplayer", kWhole, kNone},
    {"-join", kWhole, kNext},
    {"-autostartserver", kWhole, kNone},
    {"-autoplayer", kWhole, kOptional},
    {"-forcemaxplayers", kWhole, kNext},
    {"-ai", kWhole, kNext},
    {"-spy", kWhole, kNone},
    {"-norespawns", kWhole, kNone},
    {"-devrespawns", kWhole, kNone},
    {"-callcheataction", kWhole, kNext},
    {"-noprecacheui", kWhole, kNone},
    {"-notrees", kWhole, kNone},
    // Captures.
    {"-autocodec", kPrefix, kNone},
    {"-avi=", kPrefix, kNone},
    {"-css=", kPrefix, kNone},
    {"-wav=", kPrefix, kNone},
    {"-recsound", kPrefix, kNone},
    {"-fps=", kPrefix, kNone},
    {"-avicodec", kWhole, kNone},
    {"-cssrec", kWhole, kOptional},
    {"-avirec", kWhole, kOptional},
    {"-reconstart", kWhole, kNone},
    {"-sssize", kWhole, kNext},
    // The framework's developer switches.
    {"-debugconf=", kPrefix, kNone},
    {"-safemode", kWhole, kNone},
    {"-nohyperthreading", kWhole, kNone},
    {"-nomovieview", kWhole, kNone},
    {"-ingamenosprites", kWhole, kNone},
    {"-nologos", kWhole, kNone},
    {"-drawmovieframe", kWhole, kNone},
    // The launcher's: found anywhere in the command line, so by prefix here.
    {"--wd", kPrefix, kNone},
    {"-ami", kPrefix, kNone},
    {kDeleteFromMyDocs, kWhole, kNone},
    {kDeleteSaves, kWhole, kNone},
    {"-installSupportTasks", kPrefix, kNone},
    {"-uninstallSupportTasks", kPrefix, kNone},
    {"-addFirewallException", kPrefix, kNone},
    {"-hash-admin-password", kWhole, kNone},
};

bool Matches(const KnownSwitch& known, std::string_view token) {
  return known.match == kWhole ? token == known.name : token.starts_with(known.name);
}

// Edit distance with swapped neighbours counted as one edit: "-frmaes" is
// one slip from "-frames".
size_t EditDistance(std::string_view a, std::string_view b) {
  // Bounds the table on the stack. A longer word gets a distance of at least 65, far above the 3
  // edits NearestKnownSwitch accepts at most, so it gets no guess.
  constexpr size_t kLongest = 64;
  if (a.size() > kLongest || b.size() > kLongest) return std::max(a.size(), b.size());
  std::array<std::array<size_t, kLongest + 1>, kLongest + 1> d{};
  // d[i][j] is the cost of turning the first i characters of a into the first j of b; against an
  // empty string that is i deletions or j insertions.
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Looks back two characters in both words, hence the checks on i and j. In "-frmaes" against
      // "-frames" the swapped pair costs 1 here, where two substitutions would cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// What of a token to hold against a switch: "-inptu=demo.rec" is compared
// as "-inptu=".
std::string_view ComparedPart(std::string_view token) {
  const size_t equals = token.find('=');
  // The '=' stays in the result because table names such as "-input=" end with it.
  return equals == std::string_view::npos ? token : token.substr(0, equals + 1);
}

}  // namespace

std::span<const KnownSwitch> KnownSwitches() { return kTable; }

const KnownSwitch* FindKnownSwitch(std::string_view token) {
  // The first matching entry wins, so a prefix entry would hide a later name that begins with it.
  // The returned pointer leads into the static table and stays valid.
  for (const KnownSwitch& known : kTable) {
    if (Matches(known, token)) return &known;
  }
  return nullptr;
}

bool IsSwitchToken(std::string_view token) {
  // The size check also keeps an empty token from being indexed; a lone "-" counts as a value.
  if (token.size() < 2 || token[0] != '-') return false;
  // A stray negative number is a value, not a switch.
  const char second = token[1];
  return !((second >= '0' && second <= '9') || second == '.');
}

std::vector<std::string> UnknownSwitches(const std::vector<std::string>& tokens) {
  std::vector<std::string> unknown;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    if (!IsSwitchToken(token)) continue;
    const KnownSwitch* known = FindKnownSwitch(token);
    if (!known) {
      // Nothing tells whether an unknown switch reads a value, so the token after it is checked in
      // its own turn.
      unknown.push_back(token);
      continue;
    }
    const bool hasNext = i + 1 < tokens.size();
    // The next token is the value whatever it looks like: in "-level -foo" the "-foo" is skipped
    // and not reported.
    if (known->value == kNext && hasNext) ++i;
    // "-online -verbose" leaves "-verbose" to be checked, while "-autoplayer -1" skips the "-1",
    // which is a value.
    if (known->value == kOptional && hasNext && !IsSwitchToken(tokens[i + 1])) ++i;
  }
  return unknown;
}

std::string_view NearestKnownSwitch(std::string_view token) {
  const std::string_view typed = ComparedPart(token);
  std::string_view best;
  size_t bestDistance = SIZE_MAX;
  for (const KnownSwitch& known : kTable) {
    const size_t distance = EditDistance(typed, known.name);
    // Strictly less, so the earlier entry stays on a tie.
    if (distance < bestDistance) {
      best = known.name;
      bestDistance = distance;
    }
  }
  // Past a third of the word it is a different word, not a slip.
  const size_t allowed = std::clamp<size_t>(typed.size() / 3, 1, 3);
  return bestDistance <= allowed ? best : std::string_view();
}

std::string UnknownSwitchWarning(std::string_view token) {
  std::string line = "unknown switch " + std::string(token);
  const std::string_view nearest = NearestKnownSwitch(token);
  if (!nearest.empty()) line += " (did you mean " + std::string(nearest) + "?)";
  return line;
}

}  // namespace command_line
