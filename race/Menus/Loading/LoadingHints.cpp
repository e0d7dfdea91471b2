/*
 * Keeps the list of loading hints read from a script, chooses one by weighted chance and writes
 * its texts into a page of the loading screen. ChooseLoadingHint reads the list on first need,
 * gathers the game's state into a context and asks HintWeight about each hint in turn, where a
 * negative weight ends the search at once. The list, the page clock, the step direction and the
 * game mode being loaded are single shared values that the loading screen uses too. A hint is
 * known everywhere by its index in the list.
 */
#include "race/Menus/Loading/LoadingHints.h"

#include <strings.h>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Menu/Loading/LoadingBackgrounds.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Options/KelvoHowToPlayPagesMenu.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"

namespace {

// These values are the first parameter of a hint's script line, and ShowHintPage switches on the
// same numbers.
constexpr int kHintKindGameMode = 0, kHintKindBoostFeat = 1, kHintKindGameplay2 = 2, kHintKindGameplay3 = 3;
constexpr int kHintKindBuggy = 4, kHintKindGameplay5 = 5, kHintKindKinect = 6, kHintKindBasicControls = 7;
constexpr int kHintFeatBackFlip = 14;
constexpr int kHintFreeRace = 4;
constexpr int kHintFreeRaceWeight = 8;
constexpr uint8_t kHintModeSeenBit = 2;
constexpr uint8_t kHintBuggyTaken = 1, kHintBuggySeen = 2;

bool g_HintStepForward = false;

// The hints draw as the game's stream draws, but from a stream of their own
// that starts where the game's stood at the first choice: which pictures the
// menus chose must not shift the numbers a race, its replay or an input
// recording draws next.
int32_t HintDraw(int32_t upper) {
  static bool started = false;
  static uint64_t state = 0;
  // The game's state is read on each call, not just the first, because it has to be put back
  // exactly as it stands now.
  const uint64_t game = rnd::GetState();
  if (!started) {
    state = game;
    started = true;
  }
  // Between this line and the restoring SetState the global generator runs on the hints' state, so
  // nothing but the hint's own draw belongs there.
  rnd::SetState(state);
  const int32_t drawn = RandomIntInRange(0, upper);
  state = rnd::GetState();
  rnd::SetState(game);
  return drawn;
}

int HintIntParam(const ScriptRef& keyword, int n) {
  const CWVPARSE_PARAM* param = keyword.Get()->Param(n);
  // A missing or non-integer parameter reads as 0, so a hint line without a kind becomes a game
  // mode hint and one without the last parameter is out of rotation.
  return param && param->kind == CWVPARSE_KIND_INT ? keyword.GetInt(n) : 0;
}

bool HintPictureHeld(int hint) {
  for (const LoadingBackgroundSlot& slot : LoadingBackgroundSlots()) {
    // A slot counts only while it has a file; a hint number left in a slot without one does not
    // block the hint.
    if (slot.m_hFile && slot.m_nHint == hint) return true;
  }
  return false;
}

// The signed unlock flag of a feat: 1 unlocked, 0 locked, -1 newly unlocked.
int HintFeatFlag(const KelvoLogic* logic, int feat, bool netGame) {
  if (netGame) return 1;
  if (feat < 0 || feat >= KelvoLogic::kBoostFeatCount) return 0;
  // The cast restores the sign: a flag byte of 255 reads as -1, newly unlocked.
  return static_cast<int8_t>(logic->m_BoostFeatFlags[static_cast<size_t>(feat)]);
}

// The state one choice is made from, gathered once so that all hints are weighed alike. logic and
// settings are not const because HintWeight marks hints as seen through them.
struct HintChoiceContext {
  KelvoLogic* logic = nullptr;
  bool raceMenus = false;
  bool netGame = false;
  Settings* settings = nullptr;
  const RaceInfo* race = nullptr;
  int loadingMode = -1;
  bool requireRotation = false;
  bool stepForward = false;
};

// The weight of hint i, or -1 when the hint is taken at once.
int HintWeight(const HintChoiceContext& c, int index, const LoadingHint& hint) {
  const int k = hint.kind, s = hint.subKind;
  const auto rotation = [&](int weight) { return c.requireRotation && !hint.inRotation ? 0 : weight; };
  // This test comes before any that return -1, so a hint already on show does not use up its
  // one-time mark.
  if (HintPictureHeld(index)) return 0;
  if (c.stepForward && ((k == kHintKindBoostFeat && s == kHintFeatBackFlip) ||
                        (k == kHintKindGameplay5 && hint.picture == "loading_air_control") || k == kHintKindBasicControls)) {
    return 0;
  }
  // Outside the race menus the hints in rotation are equally likely and the others are left out,
  // whatever requireRotation says.
  if (!c.logic || !c.raceMenus) return hint.inRotation ? 1 : 0;
  if (c.netGame && k != kHintKindGameMode) {
    return k == kHintKindKinect || (k == kHintKindGameplay5 && hint.picture == "loading_challenges") ? 0 : 1;
  }
  if (c.race && c.race->IsTournamentEvent() && c.race->m_Tutorial && k == kHintKindBasicControls) return -1;
  if (k == kHintKindGameMode && c.settings) {
    // A mode hint normally weighs nothing. Only the free race hint while free race loads gets 8,
    // so against four other hints of weight 1 it is drawn about 8 times in 12.
    int weight = 0;
    if (s == kHintFreeRace && c.loadingMode == kHintFreeRace) weight = kHintFreeRaceWeight;
    if (s >= 0 && s < SettingsLayout::kIntroHintCount && s == c.loadingMode) {
      uint8_t& seen = c.settings->m_IntroHintFlags[static_cast<size_t>(s)];
      // The first load of a mode takes its hint at once and sets the bit, so later loads go by
      // weight.
      if (!(seen & kHintModeSeenBit)) {
        seen |= kHintModeSeenBit;
        return -1;
      }
    }
    if (c.netGame && (hint.picture == "loading_time_challenge" || hint.picture == "loading_ghost_challenge")) return 0;
    return rotation(weight);
  }
  if (k == kHintKindBuggy && c.settings) {
    // True only while the first bit stands alone: the value goes from 1 to 3 here, and the hint is
    // forced just once.
    if (c.settings->m_SeenMask2 == kHintBuggyTaken) {
      c.settings->m_SeenMask2 |= kHintBuggySeen;
      return -1;
    }
    return rotation(0);
  }
  if (k == kHintKindBoostFeat) {
    const int unlocked = HintFeatFlag(c.logic, s, c.netGame);
    if (unlocked == -1) {
      // The index is valid here, since -1 can only come from the range-checked read in
      // HintFeatFlag. Storing 1 makes the feat plainly unlocked, so its hint is forced once.
      c.logic->m_BoostFeatFlags[static_cast<size_t>(s)] = 1;
      return -1;
    }
    return rotation(unlocked != 0 ? 1 : 0);
  }
  if (k == kHintKindKinect) return rotation(0);
  if (k == kHintKindBasicControls) return 1;
  // The logic keeps no unlock flags for the two gameplay pages of its own.
  if (k == kHintKindGameplay3 || k == kHintKindGameplay2) return rotation(0);
  return rotation(1);
}

}  // namespace

std::vector<LoadingHint>& LoadingHints() {
  // Background slots refer to hints by index into this list, so changing its order changes what
  // they mean.
  static std::vector<LoadingHint> hints;
  return hints;
}

float& LoadingHintClock() {
  static float clock = 0.0f;
  return clock;
}

bool LoadingHintStepForward() { return g_HintStepForward; }

int& LoadingGameModeType() {
  static int mode = -1;
  return mode;
}

void ClearLoadingHints() {
  std::vector<LoadingHint>& hints = LoadingHints();
  while (!hints.empty()) hints.pop_back();
}

void AddLoadingHint(const LoadingHint& hint) { LoadingHints().push_back(hint); }

void ReadLoadingHints() {
  ScriptRef script = LoadScript(kLoadingHintsFile);
  // The old list goes even when the script fails to load; the list is then empty and the next
  // ChooseLoadingHint tries to read it again.
  ClearLoadingHints();
  if (!script) return;
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    const bool extended = keyword.IsKeyword("ScreenEx");
    if (!extended && !keyword.IsKeyword("Screen")) continue;
    LoadingHint hint;
    hint.name = keyword.GetString(3).c_str();
    hint.kind = HintIntParam(keyword, 0);
    hint.picture = keyword.GetString(2).c_str();
    hint.inRotation = HintIntParam(keyword, 4) != 0;
    hint.showButtons = extended;
    const std::string subject = keyword.GetString(1).c_str();
    if (hint.kind == kHintKindGameMode) {
      hint.subKind = GameModeFromName(subject);
    } else if (hint.kind == kHintKindBoostFeat || hint.kind == kHintKindBuggy) {
      const int feat = GetBoostFeatByName(subject);
      // A hint with an unknown feat is still added, which keeps the indexes of the hints after it
      // unchanged.
      hint.subKind = feat < 0 ? kUnknownBoostFeatHint : feat;
    }
    AddLoadingHint(hint);
  }
  script.Release();
}

std::string GetHintPictureFile(int index) {
  const std::vector<LoadingHint>& hints = LoadingHints();
  if (index < 0 || index >= static_cast<int>(hints.size())) return std::string();
  return hints[static_cast<size_t>(index)].picture + ".dds";
}

int ChooseLoadingHint(bool requireRotation, bool stepForward) {
  LoadingHintClock() = 0.0f;
  if (LoadingHints().empty()) ReadLoadingHints();
  const std::vector<LoadingHint>& hints = LoadingHints();
  if (hints.empty()) return -1;
  g_HintStepForward = stepForward;
  HintChoiceContext context;
  context.logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  context.raceMenus = dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule) != nullptr;
  context.netGame = g_pGame && g_pGame->IsNetGame();
  context.settings = g_pSettings;
  context.race = dynamic_cast<const RaceInfo*>(g_KelvoLogic.currentRace);
  context.loadingMode = LoadingGameModeType();
  context.requireRotation = requireRotation;
  context.stepForward = stepForward;
  std::vector<int> weights(hints.size(), 0);
  int total = 0;
  for (size_t i = 0; i < hints.size(); ++i) {
    const int weight = HintWeight(context, static_cast<int>(i), hints[i]);
    // The first forced hint in list order wins. Later ones are not weighed, so their one-time
    // marks remain for a later choice.
    if (weight < 0) return static_cast<int>(i);
    weights[i] = weight;
    total += weight;
  }
  if (total == 0) return 0;
  // The draw is made in thousandths and cut to whole units. With weights 0, 8 and 1, a draw of
  // 7999 gives 7 and picks index 1, while 8500 gives 8 and picks index 2.
  int d = HintDraw(1000 * total) / 1000;
  for (size_t i = 0; i < hints.size(); ++i) {
    if (weights[i] == 0) continue;
    d -= weights[i];
    if (d < 0) return static_cast<int>(i);
  }
  return 0;
}

namespace {

std::wstring HintTranslated(const std::string& key) {
  return g_pTools ? std::wstring(g_pTools->TranslateText(key.c_str()).c_str()) : std::wstring();
}

template <typename T>
T* HintFind(IUIElement* in, const char* name) {
  return in ? dynamic_cast<T*>(in->FindElement(name, true)) : nullptr;
}

}  // namespace

IUIText* FillLoadingHintTexts(IUIGroup* group, const LoadingHint& hint, bool stuntRaceGroup) {
  if (!group) return nullptr;
  const bool keyboard = g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed();
  auto* title = HintFind<IUIText>(group, "T_TITLE");
  auto* points = HintFind<IUIText>(group, "T_BOOST_FEAT_PTS");
  auto* desc = HintFind<IUIText>(group, "T_DESC");
  auto* descFull = HintFind<IUIText>(group, "T_DESC_FULL");
  auto* buttons = HintFind<IUIText>(group, "T_HINT");
  auto* pointsBackground = HintFind<IUIImage>(group, "I_BOOST_FEAT_PTS_BKG");
  // The stem opens the text key and each suffix closes it with "&": the name "AirControl" gives
  // "&Hint_AirControl_Title&".
  const std::string stem = "&Hint_" + hint.name;
  if (title) {
    // Hidden first and shown again only for a feat worth at least 1 point, since the group may
    // still show an earlier hint's points.
    if (pointsBackground) pointsBackground->Hide();
    std::wstring pointsText;
    if (hint.kind == kHintKindBoostFeat) {
      const int experience = KelvoHowToPlayPagesMenu::GetBoostFeatExperience(hint.subKind);
      if (experience >= 1) {
        pointsText = std::to_wstring(experience) + L" " + HintTranslated("&HUD_BoostFeat_PointsTxt&");
        if (pointsBackground) pointsBackground->Show();
      }
    }
    if (points) points->SetTextExplicit(pointsText.c_str());
    title->SetText((stem + "_Title&").c_str());
  }
  if (buttons) {
    buttons->SetVisible(hint.showButtons);
    buttons->SetTextExplicit(
        ExpandKeyPlaceholders(HintTranslated(stem + (keyboard ? "_Buttons_PC&" : "_Buttons&")), keyboard).c_str());
  }
  const std::wstring description =
      ExpandKeyPlaceholders(HintTranslated(stem + (keyboard ? "_Desc_PC&" : "_Desc&")), keyboard);
  if (desc && stuntRaceGroup) {
    desc->SetTextExplicit(description.c_str());
    return desc;
  }
  if (desc && !descFull) {
    desc->SetTextExplicit(description.c_str());
  } else if (desc) {
    // The button text is read back after being set above: a hint whose button translation is empty
    // uses the full-size description. The other text is emptied so that no earlier hint shows
    // through.
    const bool withButtons = hint.showButtons && buttons && buttons->GetShownText()[0] != L'\0';
    (withButtons ? desc : descFull)->SetTextExplicit(description.c_str());
    (withButtons ? descFull : desc)->SetTextExplicit(L"");
  }
  return nullptr;
}
