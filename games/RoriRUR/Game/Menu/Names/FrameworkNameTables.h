#pragma once
// The action framework's constant name tables: map-location icons, network
// warning keys, ping icons, save-file names, secret kinds and the network
// character classes with their team and upgrade suffixes. They are built
// once while the library loads, before any game code runs, and nothing
// writes them afterwards. Beside them lie the network notices' colours,
// plain until the notice code first asks for the palette tones.

#include <cstdint>
#include <string>
#include <vector>

namespace framework_names {

inline constexpr int kLocationIconCount = 35;
inline constexpr int kNetWarningCount = 24;
inline constexpr int kPingIconCount = 6;
inline constexpr int kCharacterClassCount = 13;
inline constexpr int kUpgradeLevelCount = 3;
inline constexpr int kTeamSuffixCount = 3;

struct PingIconRow {
  std::string icon;
  int32_t bound;  // -1: no bound
};

struct CharacterClassRecord {
  std::string nameKey;  // "Net_" + the class name
  int32_t classNumber;
  std::string iconName;  // "icon_net_" + the icon key
  float amount1;
  float amount2;
  int32_t flag;
};

struct TeamSuffixRow {
  int32_t team;
  std::string suffix;
};

struct NameTables {
  std::vector<std::string> locationIcons;
  std::vector<std::string> netWarningKeys;
  std::vector<PingIconRow> pingIcons;
  std::string saveExtension;
  std::vector<std::string> saveKindNames;  // kinds 1-3, then "unknown"
  std::vector<std::string> secretKinds;
  std::vector<CharacterClassRecord> characterClasses;
  std::vector<std::string> upgradeSuffixes;
  std::vector<TeamSuffixRow> teamSuffixes;
  // What the readers hand back when a name cannot be formed.
  std::string noName;
  std::string noIcon;
};

const NameTables& Tables();

// "story" (1), "extra" (2), "developer" (3), "unknown" for any other kind.
const std::string& SaveKindName(int kind);

// ---- network notice colours ----------------------------------------------------------

struct NoticeColour {
  float r;
  float g;
  float b;
};

enum ENoticeColourRow : int {
  kNoticeWhite = 0,
  kNoticeYellow,
  kNoticeRed,
  kNoticeLightRed,
  kNoticeDarkRed,
  kNoticeGreen,
  kNoticeDarkGreen,
  kNoticeBlue,
  kNoticeColourCount
};

const NoticeColour& NoticeColourRow(int row);
// Gives every row its palette tone; a second run changes nothing.
void SetUpNoticeColours();
// Back to the plain colours the rows hold at load, for tests that start a
// fresh process's state.
void ResetNoticeColoursForTest();

}  // namespace framework_names
