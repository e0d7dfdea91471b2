/*
 * Builds the constant name tables and keeps the notice colours, each inside a function-local
 * static reached through an accessor. The first call to Tables() or Colours() constructs its
 * object, and the load-time constant makes both calls, so a reader in another source file that
 * runs earlier still gets finished data. The name tables are const after that. The colour rows
 * stay writable: SetUpNoticeColours fills them from the palette and the reset copies the plain set
 * back.
 */
#include "games/RoriRUR/Game/Menu/Names/FrameworkNameTables.h"

namespace framework_names {
namespace {

std::vector<std::string> BuildLocationIcons() {
  // Slots that get no name below keep this icon: 0 to 4, 9, 10, 13, 15, 28 and 29.
  std::vector<std::string> icons(kLocationIconCount, "hud_icons_friendly");
  // The index is not checked, so it must stay below kLocationIconCount; 34 is the last valid one.
  const auto set = [&icons](int index, const char* name) { icons[index] = name; };
  set(5, "hud_icons_gold");
  set(6, "hud_icons_flag_red");
  set(7, "hud_icons_flag_blue");
  set(8, "hud_icons_horse");
  set(11, "hud_arrow");
  set(12, "hud_arrow");
  set(14, "hud_icons_dynamite");
  set(16, "hud_icons_gold");
  set(17, "hud_icons_guns");
  set(18, "hud_icons_hat");
  set(19, "hud_icons_keys");
  set(20, "hud_icons_spawn");
  set(21, "hud_icons_star_gold");
  set(22, "hud_icons_star_silver");
  set(23, "hud_icons_hat");
  set(24, "hud_icons_horse");
  set(25, "hud_icons_lasso");
  set(26, "hud_mp_star_gold");
  set(27, "hud_mp_star_silver");
  set(30, "hud_icons_shield");
  set(31, "hud_icons_guns");
  set(32, "objective_done");
  set(33, "objective_failed");
  set(34, "");
  return icons;
}

std::vector<std::string> BuildNetWarningKeys() {
  std::vector<std::string> keys;
  // A warning is known by its position here, so inserting or reordering names shifts the later
  // ones. "TimeOut", for example, becomes "&NetWarnMsg_TimeOut&" at index 22.
  for (const char* name :
       {"BrimelsWonRound", "OutlawsWonRound", "ObjectiveComplete", "BrimelObjectiveComplete",
        "OutlawnObjectiveComplete", "YouCompletedObjective", "YouFailedObjective", "DestroyObjective",
        "DefendObjective", "CaptureObjective", "DefendBack", "GainEntranceBank", "RobBank", "Escape",
        "DontLetEscape", "DynamitePlanted", "BuildingGoingBlow", "OneMinuteLeft", "OneMinuteLeftToWin",
        "OneMinuteLeftToLose", "TwoMinutesLeft", "ThreeMinutesLeft", "TimeOut"}) {
    keys.push_back(std::string("&NetWarnMsg_") + name + "&");
  }
  // The empty key at the end brings the 23 names to kNetWarningCount, 24.
  keys.emplace_back();
  return keys;
}

std::vector<CharacterClassRecord> BuildCharacterClasses() {
  struct Row {
    const char* name;
    const char* icon;
    int32_t number;
    float amount1, amount2;
    int32_t flag;
  };
  // The row order is not the class number: "Trapper" stands at index 6 but has number 9, so an
  // index and a number cannot be swapped. The count must match the rows, because a row left out
  // would be zero-filled and its null name would reach std::string below.
  constexpr Row kRows[kCharacterClassCount] = {
      {"Gunslinger", "gunslinger", 0, 400, 800, 1},      {"Miner", "miner", 1, 300, 600, 1},
      {"Rifleman", "rifleman", 2, 400, 800, 1},          {"Sniper", "sniper", 3, 300, 600, 1},
      {"TribeWarrior", "tribe_warrior", 4, 200, 400, 1}, {"Aristocrat", "aristocrat", 5, 300, 600, 0},
      {"Trapper", "trapper", 9, 400, 800, 0},            {"Gunsmith", "gunsmith", 10, 400, 800, 0},
      {"Bandit", "bandit", 6, 300, 600, 0},              {"Thief", "thief", 14, 300, 600, 0},
      {"Felmoor", "vigilante", 13, 500, 1000, 0},        {"Doc", "doc", 12, 400, 800, 0},
      {"Vostrand", "veteran", 11, 300, 600, 0},
  };
  std::vector<CharacterClassRecord> records;
  for (const Row& row : kRows) {
    // The icon key is its own column since it need not follow the name: "Doc" gives "Net_Doc" and
    // "icon_net_doc", but "Vostrand" gives "icon_net_veteran".
    records.push_back({std::string("Net_") + row.name, row.number, std::string("icon_net_") + row.icon, row.amount1,
                       row.amount2, row.flag});
  }
  return records;
}

NameTables BuildTables() {
  NameTables tables;
  tables.locationIcons = BuildLocationIcons();
  tables.netWarningKeys = BuildNetWarningKeys();
  tables.pingIcons = {{"hud_ping_d", 80},      {"hud_ping_c", 220},      {"hud_ping_b", -1},
                      {"hud_ping_unknown", -1}, {"hud_ping_server", -1}, {"", -1}};
  tables.saveExtension = ".sav";
  tables.saveKindNames = {"story", "extra", "developer", "unknown"};
  tables.secretKinds = {"", "&SecretType_Art&", "&SecretType_Memories&"};
  tables.characterClasses = BuildCharacterClasses();
  tables.upgradeSuffixes = {"_up0", "_up1", "_up2"};
  // The position is not the team: team 2 is at index 1 and team 1 at index 2, so rows have to be
  // matched by their team field.
  tables.teamSuffixes = {{0, ""}, {2, "_Red"}, {1, "_Blue"}};
  return tables;
}

// Rows follow ENoticeColourRow, as do the palette tones below; a new colour needs an entry in the
// enum and in both arrays.
constexpr NoticeColour kPlainNoticeColours[kNoticeColourCount] = {
    {1.0f, 1.0f, 1.0f},   {1.0f, 1.0f, 0.0f},   {1.0f, 0.1f, 0.1f}, {1.0f, 0.4f, 0.4f},
    {0.75f, 0.07f, 0.07f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.078f, 0.5f, 1.0f},
};

struct Tone {
  int r, g, b;
};
constexpr Tone kPaletteTones[kNoticeColourCount] = {
    {219, 203, 169}, {242, 181, 82}, {191, 25, 13}, {229, 30, 16},
    {128, 17, 9},    {155, 191, 119}, {114, 140, 87}, {1, 123, 172},
};

struct NoticeColours {
  NoticeColour rows[kNoticeColourCount];
  NoticeColours() { Reset(); }
  void Reset() {
    for (int i = 0; i < kNoticeColourCount; ++i) rows[i] = kPlainNoticeColours[i];
  }
};

NoticeColours& Colours() {
  static NoticeColours colours;
  return colours;
}

// Readers may come before the first frame; the tables must already stand.
[[maybe_unused]] const bool kBuiltAtLoad = (Tables(), Colours(), true);

}  // namespace

const NameTables& Tables() {
  static const NameTables tables = BuildTables();
  return tables;
}

const std::string& SaveKindName(int kind) {
  const std::vector<std::string>& names = Tables().saveKindNames;
  // Kinds count from 1, so kind 1 reads names[0], "story". Kinds 0 and 4 both take the last entry,
  // which is why "unknown" must stay at the end.
  return kind >= 1 && kind <= 3 ? names[kind - 1] : names.back();
}

// An invalid row reads as white. The reference points at the live row, so a caller that holds on
// to it sees later palette changes.
const NoticeColour& NoticeColourRow(int row) {
  return Colours().rows[row >= 0 && row < kNoticeColourCount ? row : kNoticeWhite];
}

void SetUpNoticeColours() {
  for (int i = 0; i < kNoticeColourCount; ++i) {
    const Tone& tone = kPaletteTones[i];
    // Tones are 0 to 255 and the rows 0 to 1: a red of 219 becomes about 0.859.
    Colours().rows[i] = {tone.r / 255.0f, tone.g / 255.0f, tone.b / 255.0f};
  }
}

void ResetNoticeColoursForTest() { Colours().Reset(); }

}  // namespace framework_names
