#pragma once
// What the result table's files share to write their texts: a shown flag
// that skips an element the layout lacks, keys and ready wide texts, race
// times, and the leaderboard helper they listen to.

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_element.h"
#include "race/Game/KelvoGame.h"
#include "race/HUD/RaceTimeText.h"
#include "race/Progression/Online/LeaderboardHelper.h"
#include "race/Progression/RaceInfo.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"

namespace result_text {

inline void SetShown(IUIElement* element, bool shown) {
  if (!element) return;
  if (shown) {
    element->Show();
  } else {
    element->Hide();
  }
}

inline void SetKey(IUIText* text, const char* key) {
  if (text) text->SetText(key);
}

inline void SetWide(IUIText* text, const std::wstring& value) {
  if (text) text->SetTextExplicit(value.c_str());
}

inline std::wstring Widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

inline std::wstring Translated(const std::string& key) {
  if (g_pTools) return std::wstring(g_pTools->TranslateText(key.c_str()).c_str());
  return Widened(key);
}

inline std::wstring RaceTime(float seconds) { return std::wstring(FormatRaceTime(seconds, 2).c_str()); }

inline LeaderboardHelper* Helper() { return dynamic_cast<LeaderboardHelper*>(g_KelvoManagers.leaderboardHelper); }

// The race definition being played (the one the race lists chose); null
// without one.
inline RaceInfo* SelectedRaceInfo() {
  IModuleRaceSource* source = GetModuleRaceSource();
  return source ? dynamic_cast<RaceInfo*>(source->GetRaceInfo()) : nullptr;
}

}  // namespace result_text
