#pragma once
// What AI characters may say, one sound group per sound event (pain,
// death, an enemy spotted, alarm changes, squad calls...), read from the
// screams scripts when the single-player module starts a level and kept
// until it ends. Each group maps a voice set (an AI's `m_SoundsPath`) to its
// recorded files.

#include <string>
#include <vector>

class SoundsGroup;

inline constexpr int kAIScreamEvents = 25;
// The event that plays a given file: it never has a group of its own.
inline constexpr int kAIScreamFileEvent = 5;

// The level's name as the screams script's level blocks match it: the
// file name of its map without folder or extension.
std::string ScreamLevelName(std::string levelPath);
// Every file of every group, each as a sound of the level's own, into the
// list; the table goes after it, unless only gathered.
void GatherScreamTableSounds(std::vector<std::string>& list);
void ListScreamTableSounds(std::vector<std::string>& list);

// The keyword of an event in the screams scripts; null for 0 and 5.
const char* GetScreamEventKeyword(int event);
// Reads `fileName` ("AIScreams.scr" when empty) for the named level: its
// "CommonSounds" block and every "SoundsForLevel" block whose text occurs
// in the level's name, in any case. Nothing when the table exists already.
void BuildScreamTable(const std::string& levelName, const std::string& fileName);
void DestroyScreamTable();
bool HasScreamTable();
// Null without a table, outside 0 to 24 and for event 5.
SoundsGroup* GetScreamGroup(int event);
