// Tutorial cards and the screen fade around them.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/GameModes/GameModeKelvo.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoost.h"
#include "race/HUD/Widgets/Status/HUDKelvoDragTimer.h"
#include "race/HUD/Widgets/Boost/HUDKelvoPowerPlay.h"
#include "race/RaceCar/RaceCar.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/HUD/Widgets/Popups/HUDKelvoTutorial.h"
#include "race/HUD/Widgets/Popups/HUDKelvoWarnings.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHillWind.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/HUD/Widgets/Status/HUDKelvoRank.h"
#include "race/HUD/Widgets/Status/HUDLapIndicator.h"
#include "race/HUD/Widgets/Network/HUDOffroadDebugConsoles.h"
#include "race/HUD/Widgets/Status/HUDKelvoSplitTimes.h"
#include "race/HUD/Widgets/Status/HUDKelvoStandings.h"
#include "race/GameModes/TimeLeftPanel.h"

namespace {
// ReadTutorialTable parses this script into m_Tutorials, and ShowTutorialInfo later looks a card
// up there by name. A card missing from the script is simply never shown.
constexpr const char* kTutorialFile = "Tutorial_Info.scr";
// The card closes by itself after this long when it pauses the race.
constexpr float kTutorialAutoClose = 5.0f;
// The picture comes back only after this long.
constexpr float kFadeInDelay = 0.3f;

// The lambda takes an unsigned char because toupper is undefined for the negative values a plain
// char can hold. Card names from the script and names asked for both pass through here, which
// makes the lookup in ShowTutorialInfo ignore case.
std::string UpperText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// A parameter that is null or not a string gives an empty text, the same as a field that was never
// written.
std::string KeywordText(const CWVPARSE_KEYWORD& keyword) {
  const auto* text = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(0));
  return text ? UpperText(text->ansi) : std::string();
}

// The action behind a marker letter and its alternative (-1 for none).
std::pair<int, int> MarkerActions(wchar_t letter) {
  // The first number is the action whose key is printed, the second one is printed after a slash.
  // S gives {4, 5}, the numbers OnInputAction takes for the previous and next camera. An unlisted
  // letter gets 255 and its marker is still replaced.
  switch (letter) {
    case L'S':
      return {4, 5};
    case L'A':
      return {0, -1};
    case L'D':
      return {1, -1};
    case L'P':
      return {3, 2};
    case L'L':
      return {2, -1};
    case L'U':
      return {3, -1};
    case L'E':
      return {2, -1};
    case L'B':
      return {7, -1};
    case L'M':
      return {17, -1};
    default:
      return {255, -1};
  }
}
// Keyboard players read the "_PC" form of a card's text and prompt.
bool TutorialForKeyboard() {
  // Without settings the preset counts as 0, so the answer is the keyboard unless the pad is
  // forced. Presets other than 0 and 5 count as a pad.
  const InputSettings* record = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  const int preset = record ? record->m_KeyboardPreset : 0;
  return !IsGamepadInputForced() && (preset == 0 || preset == 5);
}
}  // namespace

// Rebuilds the table from empty, so a second call does not double the cards. The parsed list dies
// with the unique_ptr on return, so the entries keep their own copies of the strings. A null list
// leaves the table empty.
void GameModeKelvo::ReadTutorialTable() {
  m_Tutorials.clear();
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(kTutorialFile);
  for (const CWVPARSE_KEYWORD* keyword = list.get(); keyword; keyword = keyword->next) {
    if (strcasecmp(keyword->name, "Info") != 0) continue;
    TutorialEntry entry;
    entry.name = KeywordText(*keyword);
    for (const CWVPARSE_KEYWORD* child = keyword->child; child; child = child->next) {
      // The fields may come in whatever order; a repeated one overwrites the earlier one. An entry
      // without a text is still stored, but ShowTutorialInfo refuses to show it.
      if (strcasecmp(child->name, "IconName") == 0) entry.icon = KeywordText(*child);
      if (strcasecmp(child->name, "InfoTitle") == 0) entry.title = KeywordText(*child);
      if (strcasecmp(child->name, "InfoText") == 0) entry.text = KeywordText(*child);
    }
    m_Tutorials.push_back(std::move(entry));
  }
}

void GameModeKelvo::ShowTutorialPreCountdownInfo() {
  const char* modeName =
      m_GameModeType == race_mode::kModeTimeAttack ? "GhostChallenge" : GetGameModeTypeName(m_GameModeType).c_str();
  if (std::strcmp(modeName, "UNKNOWN") == 0) {
    // No card to wait for: the race goes on to its final countdown.
    m_TutorialPause = true;
    return;
  }
  // Time attack is looked up as "tutorial_GhostChallenge". Passing true for the pause lets
  // UpdateScreenFade start the final countdown when the fade reaches 1, even if no card was found.
  ShowTutorialInfo(true, std::string("tutorial_") + modeName, nullptr, 0);
}

std::wstring GameModeKelvo::ReplaceKeyMarkers(const std::wstring& text, bool gamepad) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only "@" and a letter is a marker; an "@" at the end stays as it is.
    if (text[i] != L'@' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    // Steps over the letter too, so a marker uses up two characters. If the two camera actions sit
    // on Q and E, "@S" becomes "Q / E". In "@@" the second sign is taken as the letter.
    const wchar_t letter = text[++i];
    const auto [action, alternative] = MarkerActions(letter);
    std::wstring key = GetInputActionKeyName(action, g_pGameInputController, false);
    if (gamepad && (letter == L'L' || letter == L'U') && !key.empty()) key = key.substr(0, 1);
    if (alternative >= 0) {
      const std::wstring other = GetInputActionKeyName(alternative, g_pGameInputController, false);
      if (!other.empty() && other != L"???") key += L" / " + other;
    }
    out += key;
  }
  return out;
}

HUDKelvoTutorial* GameModeKelvo::GetTutorialWindow() const {
  HUDManagerKelvo* hud = GetHUDManager();
  return hud ? hud->GetTutorial() : nullptr;
}

// The pause flag is set before the early returns, so a call that finds no card still changes what
// UpdateScreenFade and OnActionTutorialOk do. A card appears only if its name is known, its text
// is not empty and the widget exists.
void GameModeKelvo::ShowTutorialInfo(bool pause, const std::string& name, IGSObject* action, int value) {
  m_TutorialPause = pause;
  const std::string wanted = UpperText(name);
  const auto found = std::find_if(m_Tutorials.begin(), m_Tutorials.end(),
                                  [&wanted](const TutorialEntry& entry) { return entry.name == wanted; });
  if (found == m_Tutorials.end() || found->text.empty()) return;
  HUDKelvoTutorial* tutorial = GetTutorialWindow();
  if (!tutorial) return;
  const bool keyboard = TutorialForKeyboard();
  std::string key = found->text;
  // The suffix goes in before the closing "&": "&JUMP&" becomes "&JUMP_PC&". A key that does not
  // end in "&" is used unchanged for the keyboard as well.
  if (keyboard && key.size() > 1 && key.back() == '&') key = key.substr(0, key.size() - 1) + "_PC&";
  const std::wstring text = ReplaceKeyMarkers(hud_hint_texts::Translate(key.c_str()), !keyboard);
  // A pausing card is the long one, in the centre, that closes by itself.
  auto* target = dynamic_cast<IControlObject*>(action);
  tutorial->SetCentered(pause);
  tutorial->SetIcon(found->icon.c_str());
  tutorial->SetTutorialTexts(text, found->title.c_str(), keyboard);
  tutorial->SetTarget(target, value);
  tutorial->SetDialogOnLeft(true);
  // Left is the default side. Only a card with a target may leave it, and SetTarget must have run
  // by then so that there is something to choose the side by.
  if (target) tutorial->ChooseDialogSide();
  tutorial->ShowTutorial(pause);
  if (pause) {
    // The method is named by a string, so renaming it means changing this text and the one in
    // StopMethod too. The other kind of card has no time limit: it freezes the timers until the
    // player confirms it.
    ScheduleMethod("OnActionTutorialOk", kTutorialAutoClose);
  } else {
    m_TimersFrozen = true;
  }
}

// The scheduled call is cancelled first, so a card closed early is not answered again when its
// five seconds are up. Timers are released only for a card that did not pause, since only that
// kind froze them.
void GameModeKelvo::OnActionTutorialOk() {
  StopMethod("OnActionTutorialOk");
  if (HUDKelvoTutorial* tutorial = GetTutorialWindow()) tutorial->CloseTutorial();
  if (!m_TutorialPause) m_TimersFrozen = false;
}

void GameModeKelvo::HideTutorialWindow() {
  if (HUDKelvoTutorial* tutorial = GetTutorialWindow()) tutorial->Hide();
}

// Takes m_ScreenFade down towards 0 while a non-pausing card is open and otherwise back up to 1.
// The timer and the marker pulse come before the frozen check, so they run on while the fade
// stands still.
void GameModeKelvo::UpdateScreenFade(float step) {
  HUDKelvoTutorial* tutorial = GetTutorialWindow();
  const bool cardVisible = tutorial && tutorial->IsVisible();
  if (cardVisible) m_CardWasVisible = true;
  m_FadeTimer += step;
  if (tutorial) tutorial->UpdateMarkerPulse(step);
  if (m_FadeFrozen) return;
  if (cardVisible && !tutorial->IsClosing() && !m_TutorialPause) {
    // The drop depends on what is left, so it starts fast and slows down. From 1.0 with a step of
    // 0.02 it is 0.02 * 6.003 * 1.15, about 0.138, leaving 0.862. The small constant keeps the
    // value moving near zero, where the clamp stops it.
    m_ScreenFade = std::max(m_ScreenFade - step * (m_ScreenFade * 6.0f + 0.003f) * 1.15f, 0.0f);
    return;
  }
  if (m_FadeTimer <= kFadeInDelay) return;
  // The way back is linear, 0.69 for each unit of step, so going from 0 to 1 takes about 1.45. The
  // clamp makes the value land on exactly 1.0, which the steps below wait for.
  m_ScreenFade = std::min(m_ScreenFade + step * 0.6f * 1.15f, 1.0f);
  if (m_ScreenFade < 1.0f) return;
  if (!cardVisible) m_CardWasVisible = false;
  // The flag is set before the countdown starts, so later updates with the fade still at 1 do not
  // start it again.
  if (m_TutorialPause && !m_FinalCountdownByFade) {
    m_FinalCountdownByFade = true;
    m_TutorialPause = false;
    StartFinalCountdown(true);
  }
}

// The details are looked up only when the selected race changes; until then the stored answer is
// returned. A race without details counts as ranked.
bool GameModeKelvo::IsSelectedRaceUnranked() const {
  const IModuleRaceInfo* race = GetSelectedRace();
  if (race != m_UnrankedCastRace) {
    m_UnrankedCastRace = race;
    const IRaceModeRaceInfo* details = GetSelectedRaceDetails();
    m_UnrankedRace = details && details->IsUnranked();
  }
  return m_UnrankedRace;
}

namespace {
void ShowWidget(HUDComponent* widget, bool shown) {
  if (!widget) return;
  if (shown) {
    widget->ShowComponent();
  } else {
    widget->Hide();
  }
}

// The gaps to the racers around the viewed one, in every mode but the two
// run against the clock alone, and the stunt modes' point standings, which
// stay up for the whole race.
void UpdateGapsHud(HUDManagerKelvo& hud, int type, bool raceShown, float timeDelta) {
  HUDKelvoSplitTimes* gaps = hud.GetSplitTimes();
  HUDKelvoSCPointsOutput* standings = hud.GetSCPointsOutput();
  if (!raceShown) {
    ShowWidget(gaps, false);
    ShowWidget(standings, false);
    return;
  }
  if (gaps && type != race_mode::kModeTimeChallenge && type != race_mode::kModeTimeAttack) {
    gaps->ShowComponent();
    gaps->Update();
  } else {
    ShowWidget(gaps, false);
  }
  if (standings && type == race_mode::kModeStuntChallenge) {
    standings->Update(timeDelta);
    standings->ShowTable();
  }
}

// The warnings and offers of the viewed racer; off the race every one goes.
void UpdateWarningsHud(HUDManagerKelvo& hud, RaceCar* viewed, bool raceShown) {
  HUDKelvoWrongWay* wrongWay = hud.GetWrongWay();
  HUDKelvoRespawn* respawn = hud.GetKelvoRespawn();
  HUDKelvoSkip* skip = hud.GetSkip();
  if (!raceShown || !viewed) {
    ShowWidget(hud.GetOutOfTrack(), false);
    if (wrongWay) {
      // Its flag goes with it, or the next wrong turn would show nothing.
      wrongWay->HideWarning();
      wrongWay->Hide();
    }
    ShowWidget(respawn, false);
    ShowWidget(skip, false);
    return;
  }
  if (respawn) {
    // The wrong-way warning keeps a new respawn offer from appearing, but an offer already up
    // stays until respawning is no longer allowed. Testing visibility first means the widgets are
    // switched on a change and not at every update.
    const bool wrongWayShown = wrongWay && wrongWay->IsVisible();
    if (viewed->IsRespawnAllowed() && !respawn->IsVisible() && !wrongWayShown) respawn->ShowComponent();
    if (!viewed->IsRespawnAllowed() && respawn->IsVisible()) respawn->Hide();
  }
  if (skip) {
    if (viewed->IsSkipOffered() && !skip->IsVisible()) skip->ShowSkip();
    if (!viewed->IsSkipOffered() && skip->IsVisible()) skip->Hide();
  }
}

// The hill and the wind follow the viewed racer; the wind shows nothing yet.
void UpdateIndicatorsHud(HUDManagerKelvo& hud, const RaceCar* viewed) {
  if (HUDKelvoWindIndicator* wind = hud.GetWindIndicator(); wind && wind->IsVisible()) wind->Hide();
  if (!viewed) return;
  hud.UpdateHillIndicator();
  hud.UpdateWindIndicator();
}
}  // namespace

void GameModeKelvo::UpdatePowerPlayHud(HUDManagerKelvo& hud) {
  HUDKelvoPowerPlay* marker = hud.GetPowerPlay();
  if (!marker) return;
  if (m_Spectating) {
    ShowWidget(marker, false);
    return;
  }
  RaceCar* viewed = GetViewedVehicle();
  // The level is handed over only when it differs from the one shown, so SetLevel runs on a change
  // alone.
  if (viewed && viewed->GetPowerPlayLevel() != marker->GetShownLevel()) marker->SetLevel(viewed->GetPowerPlayLevel());
}

void GameModeKelvo::UpdateHintsHUD(HUDManagerKelvo* hud) {
  HUDKelvoHints* hints = hud->GetHints();
  if (!hints) return;
  if (m_Spectating) {
    // The watcher is told how to change the racer he watches, and every
    // twenty seconds (or when only one rider is left) how to stop watching.
    const int riding = static_cast<int>(std::count_if(m_Racers.begin(), m_Racers.end(),
                                                      [](IRaceModeRacer* racer) { return !racer->HasFinished(); }));
    // Whole seconds 0 to 5 of each twenty show the change-view hint and 6 to 19 the stop hint: at
    // 47 seconds, 47 % 20 is 7, so the stop hint is up. With fewer than two riders left
    // CycleCameraTarget refuses to switch, so the stop hint stays.
    const bool stopHint = riding < 2 || static_cast<int>(m_SpectatingTimer) % 20 > 5;
    hints->SetHintActive(kHudHintStopSpectator, stopHint);
    hints->SetHintActive(kHudHintChangeSpectatorView, !stopHint);
  }
  // The boost hint's cycle runs on with the box empty, or a boost hint that
  // went off after its seconds would never come back.
  hints->UpdateBoostHintTimer();
  if (hints->GetCurrentGroup() && hints->GetCurrentHint() != kHudHintNone) hints->UpdateHintText();
}

namespace {
// The developer's read-out of the viewed quad's engine, with the developer
// keys only.
void UpdateCarDebugConsoleHud(HUDManagerKelvo& hud) {
  HUDOffroadCarDebugConsole* console = hud.GetCarDebugConsole();
  if (!console || !g_DeveloperOptions.UseDeveloperKeys) return;
  console->ShowComponent();
  hud.UpdateCarDebugConsole();
}
}  // namespace

void GameModeKelvo::HideLapIndicator() const {
  HUDManagerKelvo* hud = GetHUDManager();
  if (!hud || (g_pGame && g_pGame->IsGameInEditor())) return;
  ShowWidget(hud->GetLapIndicator(), false);
}

void GameModeKelvo::UpdateHUD() {
  HUDManagerKelvo* hud = GetHUDManager();
  if (!hud || (g_pGame && g_pGame->IsGameInEditor())) return;
  hud->UpdateBoost();
  hud->UpdateRank(false);
  hud->UpdateDragTimer();
  // Must advance before UpdateHintsHUD, which picks the spectator's hint from this time.
  if (m_Spectating) m_SpectatingTimer += GetTimeDelta();
  UpdateHintsHUD(hud);
  UpdateCarDebugConsoleHud(*hud);
  const IRaceReplay* replay = GetReplay();
  HUDKelvoDragTimer* clock = hud->GetDragTimer();
  // Replay mode 2 is playback. A race that is only being recorded keeps the race caption.
  const std::string& caption = replay && replay->GetReplayMode() == 2 ? m_ReplayTimeCaption : m_RaceTimeCaption;
  if (clock) clock->SetCaption(caption.c_str());
  HUDLapIndicator* laps = hud->GetLapIndicator();
  HUDOffroadSpeedometer* speedometer = hud->GetSpeedometer();
  HUDKelvoRank* rank = hud->GetRank();
  UpdatePowerPlayHud(*hud);
  HUDKelvoBoost* boost = hud->GetBoost();
  HUDKelvoPowerPlayBar* powerPlayBar = hud->GetPowerPlayBar();
  // The boost box goes with skill 0 of the viewed car and the bar with skill 1 or 2. With no local
  // racer, or no player vehicle for the bar, they are shown whatever the skills are.
  if (!IsRacing()) {
    ShowWidget(boost, false);
    ShowWidget(powerPlayBar, false);
  } else {
    RaceCar* viewed = GetViewedVehicle();
    if (!m_LocalRacer || (viewed && viewed->IsSkillAvailable(0))) ShowWidget(boost, true);
    if (!GetPlayerVehicle() || (viewed && (viewed->IsSkillAvailable(2) || viewed->IsSkillAvailable(1)))) {
      ShowWidget(powerPlayBar, true);
    }
  }
  // The viewed car need not be the player's own, so a spectator gets the race widgets too.
  // EnterPause sets the flag that takes them down.
  const bool raceShown = GetViewedVehicle() && IsRacing() && !m_Paused;
  UpdateGapsHud(*hud, m_GameModeType, raceShown, GetTimeDelta());
  UpdateWarningsHud(*hud, GetViewedVehicle(), raceShown);
  UpdateIndicatorsHud(*hud, GetViewedVehicle());
  if (!raceShown) {
    ShowWidget(laps, false);
    ShowWidget(speedometer, false);
    ShowWidget(rank, false);
    time_left_panel::Hide(hud);
    // The replay bar reads the clock; nothing else shows it off the race.
    ShowWidget(clock, m_ReplayMenuShown);
    return;
  }
  if (speedometer && g_DeveloperOptions.ShowSpeedometer) {
    hud->UpdateSpeedometer();
    speedometer->ShowComponent();
  } else {
    ShowWidget(speedometer, false);
  }
  if (laps) {
    if (!laps->IsVisible()) laps->ShowComponent();
    laps->UpdateLaps();
  }
  ShowWidget(clock, true);
  // A network game shows the rank whatever the race is; the race's own setting is asked only
  // outside one.
  ShowWidget(rank, IsNetworkGame() || !IsSelectedRaceUnranked());
}
