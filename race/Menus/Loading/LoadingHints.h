#pragma once
// The process-wide list of loading hints from "loading_hints.scr": the race
// loading screen steps through them while a level loads, the menus load the
// pictures of the chosen ones beforehand, and the how-to-play pages read
// the same list. Choosing a hint marks the once-only ones as seen.

#include <string>
#include <vector>

class IUIGroup;
class IUIText;

struct LoadingHint {
  // Key stem: "&Hint_" + name + "_Title&" and the like.
  std::string name;
  // Picture stem: the picture file is picture + ".dds".
  std::string picture;
  // 0 game modes, 1 boost feats, 2 to 5 gameplay, 6 kinect, 7 basic controls.
  int kind = 0;
  // Kind 0: game-mode type (-1 unknown); kinds 1 and 4: boost feat (22
  // unknown); else -1.
  int subKind = -1;
  bool showButtons = false;
  bool inRotation = false;
};

inline constexpr const char* kLoadingHintsFile = "loading_hints.scr";
inline constexpr int kUnknownBoostFeatHint = 22;

std::vector<LoadingHint>& LoadingHints();
void ReadLoadingHints();
void ClearLoadingHints();
void AddLoadingHint(const LoadingHint& hint);
// The hint to show next: -1 while the list is and stays empty.
int ChooseLoadingHint(bool requireRotation, bool stepForward);
// picture + ".dds"; empty outside the list.
std::string GetHintPictureFile(int index);

// Fills one page group of a hint, as the loading screen and the how-to-play
// pages both show it: the title, a boost feat's experience, the button help
// and the description (button help picked by the keyboard layout in use).
// Answers the description's text when the stunt-race layout took it, whose
// line spacing the loading screen fits to its length; else null.
IUIText* FillLoadingHintTexts(IUIGroup* group, const LoadingHint& hint, bool stuntRaceGroup);

// The hint clock (seconds towards the next step), the step direction of the
// last choice and the game-mode type of the race being loaded.
float& LoadingHintClock();
bool LoadingHintStepForward();
int& LoadingGameModeType();
