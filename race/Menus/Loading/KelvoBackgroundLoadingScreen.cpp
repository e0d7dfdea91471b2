/*
 * Runs the loading screen from the reasons passed to SetLoadingReason, which hides the panels,
 * sets the background and then calls the step for that reason to show again what it needs. The
 * region and track names come from BuildTrackDescription, which reads the running server in a
 * network game and the current race otherwise. m_bRaceLoading decides whether the wait, cutscene
 * and finished steps bring the panels back, and the finished step clears it. Hint pages go through
 * ShowHintPage, whose slot StepHints moves on as the clock shared with the hint chooser fills up.
 */
#include "race/Menus/Loading/KelvoBackgroundLoadingScreen.h"

#include <cctype>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/EverlastingModule.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/FrontEndText.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "race/Track/Sound/SoundtrackManager.h"

CRTTIGameScript<KelvoBackgroundLoadingScreen> KelvoBackgroundLoadingScreen::s_RTTI(
    "KelvoBackgroundLoadingScreen", KelvoBackgroundLoadingScreen::kClassId, &NoRTTIFields, &UIScreen::s_RTTI);

namespace {

// The black reason has no case in SetLoadingReason's switch: beyond what all reasons share, it
// only hides the background.
constexpr int kLoadingKindLevel = 0, kLoadingKindWait = 2, kLoadingKindBlack = 6, kLoadingKindFinished = 8;
constexpr int kLoadingKindCutscene = 10, kLoadingKindMenu = 12;
constexpr int kLoadingHintSlots = kLoadingBackgroundSlotCount;
constexpr int kLoadingSoundGroup = 3;
// The loading music is the first loading track of this name.
constexpr const char* kLoadingMusicName = "Laos";
constexpr const char* kLoadingGroupNames[] = {"loading_air_control", "loading_kinect", "loading_stunt_race",
                                              "loading_boost_feat"};

std::string LoadingLower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string LoadingCapitalised(const std::string& text) {
  std::string result = LoadingLower(text);
  if (!result.empty()) result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
  return result;
}

std::wstring LoadingTranslate(const std::string& key) {
  return g_pTools ? std::wstring(g_pTools->TranslateText(key.c_str()).c_str()) : std::wstring();
}

bool LoadingKeyboardUsed() { return g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed(); }

// A translation with its "%KEY(action)" tokens turned into the bindings' texts.
std::wstring LoadingActionText(const std::string& key, bool keyboard) {
  return ExpandKeyPlaceholders(LoadingTranslate(key), keyboard);
}

template <typename T>
T* LoadingFind(IUIElement* in, const char* name) {
  // Null when the parent is null, the name is not found or the element is of another type, so
  // callers test one pointer for all three.
  return in ? dynamic_cast<T*>(in->FindElement(name, true)) : nullptr;
}

std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

}  // namespace

// ---- the track description ----------------------------------------------------------------------

std::string RegionKeyStem(const std::string& region) {
  // Without a "_" find gives npos and substr keeps the whole name.
  const std::string cut = region.substr(0, region.find('_'));
  // Names starting with "race" in any letter case share the one key "Race_track"; others keep
  // their own stem, so "CANYON_EAST" gives "Canyon".
  if (LoadingLower(cut.substr(0, 4)) == "race") return "Race_track";
  return LoadingCapitalised(cut);
}

TrackDescription DescribeServerTrack(const std::string& mapName, int trackNumber) {
  TrackDescription description;
  description.region = mapName;
  const std::string number = TwoDigits(trackNumber);
  const std::string lower = LoadingLower(mapName);
  // rfind with position 0 can match only at the start, so this is a prefix test. Names of these
  // two families lose their own text and keep just the number: track 7 becomes "RACE TRACK 07".
  if (lower.rfind("race", 0) == 0 || lower.rfind("tor", 0) == 0) {
    description.track = "RACE TRACK " + number;
  } else if (lower.rfind("arena", 0) == 0) {
    // An arena goes by its map name alone; the number is not used.
    description.track = mapName;
  } else {
    std::string stem = LoadingCapitalised(mapName);
    const size_t underscore = stem.find('_');
    // The underscore itself is kept as the separator: "canyon_east" with track 7 gives "Canyon_"
    // and then "Canyon_07". A name without one gets the number directly, as in "Canyon07".
    if (underscore != std::string::npos) stem.resize(underscore + 1);
    description.track = stem + number;
  }
  description.level = mapName;
  // Only the region is cut down to its stem; the level keeps the full map name set just before.
  description.region = RegionKeyStem(description.region);
  return description;
}

namespace {

// The tournament holding the event the race was started from (an event
// card's copy counts as its source), or null.
const Tournament* TournamentOfRace(const TournamentManager& manager, const RaceInfo& race) {
  const auto* event = race.IsTournamentEvent() ? dynamic_cast<const TournamentEvent*>(race.m_Event) : nullptr;
  if (!event) return nullptr;
  for (int i = 0; i < manager.GetEventCount(true); ++i) {
    const Tournament* tournament = manager.GetTournament(i);
    if (!tournament) continue;
    for (const auto& own : tournament->m_Events) {
      // Events are matched by address, not by name. A card's copy is not itself in m_Events, so
      // its source is compared as well.
      if (own.get() == event || (event->m_CardSource && own.get() == event->m_CardSource)) return tournament;
    }
  }
  return nullptr;
}

// The list's last two tournaments call their races by their alternative
// names, as the tournament browser does.
bool IsOfALateTournament(const RaceInfo& race) {
  const TournamentManager* manager = GetTournamentManager();
  const Tournament* own = manager ? TournamentOfRace(*manager, race) : nullptr;
  if (!own) return false;
  const int count = manager->GetEventCount(false);
  // With five tournaments this tries indexes 4 and 3; with a single one the second index is -1 and
  // is skipped.
  for (int last : {count - 1, count - 2}) {
    const Tournament* other = last >= 0 ? manager->GetTournament(last) : nullptr;
    // The comparison is by name, so another tournament object with the same name counts as the
    // race's own.
    if (other && other->m_Name == own->m_Name) return true;
  }
  return false;
}

}  // namespace

// Fields that can't be filled stay at their defaults: no running server, or no current race
// offline, gives empty strings and mode 0.
TrackDescription BuildTrackDescription() {
  TrackDescription description;
  const RaceInfo* race = dynamic_cast<const RaceInfo*>(g_KelvoLogic.currentRace);
  if (g_pGame && g_pGame->IsNetGame()) {
    INetServerRunningInfo* server = GetRunningServerInfo();
    if (!server) return description;
    // The server's entries are "<map>_<NN>": the number is the track.
    const std::string entry = server->GetMapName();
    const size_t cut = entry.find_last_of('_');
    // The tail counts as a number only if it is non-empty and all digits, so stoi is never given
    // text without a digit. "Canyon_East_12" splits into "Canyon_East" and 12, while "Canyon_East"
    // stays whole with number 0.
    const bool numbered = cut != std::string::npos && cut + 1 < entry.size() &&
                          entry.find_first_not_of("0123456789", cut + 1) == std::string::npos;
    description = DescribeServerTrack(numbered ? entry.substr(0, cut) : entry,
                                      numbered ? std::stoi(entry.substr(cut + 1)) : 0);
    description.gameMode = race ? race->GetGameMode() : 0;
    return description;
  }
  if (!race) return description;
  description.region = race->GetName();
  // The alternative name is tested first, so the search through the tournaments runs only for
  // races that have one.
  const bool late = !race->m_AlternativeShowName.empty() && IsOfALateTournament(*race);
  description.track = late ? race->m_AlternativeShowName : race->m_ShowName;
  description.level = race->GetName();
  // The start script's prefix names the level more closely than the race does:
  // "Canyon_02_startprop" gives "Canyon_02". Without the marker the race's name stays.
  const size_t prop = race->m_StartScript.find("_startprop");
  if (prop != std::string::npos) description.level = race->m_StartScript.substr(0, prop);
  description.gameMode = race->GetGameMode();
  description.region = RegionKeyStem(description.region);
  return description;
}

// ---- set-up and kinds -----------------------------------------------------------------------------

void KelvoBackgroundLoadingScreen::OnInit() {
  BackgroundLoadingScreen::OnInit();
  m_pScreens = dynamic_cast<IUIGroup*>(FindElement("G_SCREENS", true));
  m_pBackground = dynamic_cast<IUIImage*>(FindElement("I_BACKGROUND", true));
  m_pMapName = FindElement("G_MAP_NAME", true);
  m_pLoadingInfo = dynamic_cast<IUIText*>(FindElement("T_LOADING_INFO", true));
  // The two name texts are looked up inside G_MAP_NAME, so they stay null when that element is
  // missing.
  if (m_pMapName) {
    m_pRegionText = LoadingFind<IUIText>(m_pMapName, "T_NAME_1");
    m_pTrackText = LoadingFind<IUIText>(m_pMapName, "T_NAME_2");
  }
  for (int i = 0; i < kBasicControlsGroups; ++i) {
    m_pBasicControls[static_cast<size_t>(i)] =
        dynamic_cast<IUIGroup*>(FindElement(("loading_demo_" + std::to_string(i)).c_str(), true));
    // Without the basic-controls pages the hints are read at their first choice.
    if (!m_pBasicControls[static_cast<size_t>(i)]) return;
  }
  HideHintGroups();
  ReadLoadingHints();
}

void KelvoBackgroundLoadingScreen::SetLoadingReason(int kind) {
  BackgroundLoadingScreen::SetLoadingReason(kind);
  // The hiding must come before the switch, because the steps below show the panels again. A
  // reason whose step does not do so leaves them hidden.
  HidePanels();
  if (m_pBackground) {
    m_pBackground->SetVisible(kind != kLoadingKindBlack);
    if (kind == kLoadingKindWait) {
      m_pBackground->SetVisible(true);
      // Replaces whatever hint picture was left on the background; the next ShowHintPage with a
      // valid hint sets its own again.
      m_pBackground->SetTexture("LoadingBackground");
    }
  }
  switch (kind) {
    case kLoadingKindLevel: PrepareLevelLoading(); break;
    case kLoadingKindWait: RefreshRaceTexts(); break;
    case kLoadingKindFinished: OnLoadingFinished(); break;
    case kLoadingKindCutscene: OnPrepareCutscene(); break;
    case kLoadingKindMenu: OnMenuLoading(); break;
    default: break;
  }
  if (m_pLoadingInfo && g_pBrimelGame) {
    std::string info;
    // An empty answer falls back to the general loading text's key, so the line never keeps the
    // text of an earlier reason.
    g_pBrimelGame->GetLoadingInfoText(info);
    m_pLoadingInfo->SetText(info.empty() ? "&LOADING_TEXT&" : info.c_str());
  }
}

void KelvoBackgroundLoadingScreen::PrepareLevelLoading() {
  HideHintGroups();
  // Groups 4 and 6 stay as they are: nothing would bring them back after
  // the load, and the race would run without them.
  ShowPanels();
  // The clock is shared, so time gathered by an earlier page would otherwise count towards the
  // first step away from page 0.
  LoadingHintClock() = 0.0f;
  ShowHintPage(0);
}

void KelvoBackgroundLoadingScreen::RefreshRaceTexts() {
  LoadingHintClock() = 0.0f;
  // Without a race load the panels hidden by SetLoadingReason stay hidden, and the stored game
  // mode is left alone.
  if (!m_bRaceLoading) {
    HideHintGroups();
    return;
  }
  const TrackDescription description = BuildTrackDescription();
  // ChooseLoadingHint reads this mode to favour the hint of the mode being loaded, so it affects
  // choices made after this point.
  LoadingGameModeType() = description.gameMode;
  if (auto* soundtrack = dynamic_cast<SoundtrackManager*>(GetSoundtrackManager())) {
    soundtrack->SetLoadingMusic(kLoadingMusicName);
  }
  if (m_pScreens) m_pScreens->Show();
  if (m_pRegionText) m_pRegionText->SetText(("&Region_" + description.region + "&").c_str());
  if (m_pTrackText) m_pTrackText->SetText(FrontEndTextKey(description.track).c_str());
  ShowPanels();
  if (m_pMapName) {
    const int normal = GetNFIdByName("Normal");
    for (IUIElement* child : m_pMapName->GetChildren()) child->JumpToNamedFrame(normal, 0.0);
  }
  HideHintGroups();
}

void KelvoBackgroundLoadingScreen::OnLoadingFinished() {
  // Clearing the flag makes a repeated finish do nothing. From then on StepHints takes its
  // direction from the last hint choice instead of always going forward.
  if (!m_bRaceLoading) return;
  ShowPanels();
  SetRaceLoading(false);
}

void KelvoBackgroundLoadingScreen::OnPrepareCutscene() {
  if (m_bRaceLoading) ShowPanels();
}

void KelvoBackgroundLoadingScreen::OnMenuLoading() {
  ShowPanels();
  ShowHintPage(0);
}

void KelvoBackgroundLoadingScreen::HidePanels() {
  if (m_pScreens) m_pScreens->Hide();
  if (m_pMapName) m_pMapName->Hide();
}

void KelvoBackgroundLoadingScreen::ShowPanels() {
  if (m_pScreens) m_pScreens->Show();
  if (m_pMapName) m_pMapName->Show();
}

void KelvoBackgroundLoadingScreen::HideHintGroups() {
  for (const char* name : kLoadingGroupNames) {
    if (auto* group = dynamic_cast<IUIGroup*>(FindElement(name, true))) group->Hide();
  }
  // The array can hold nulls, since OnInit stops at the first page it can't find.
  for (IUIGroup* group : m_pBasicControls) {
    if (group) group->Hide();
  }
}

std::string KelvoBackgroundLoadingScreen::GetHintPictureName(int hint) const {
  const std::string file = GetHintPictureFile(hint);
  // The four characters cut off are the ".dds" that GetHintPictureFile appends to each valid hint;
  // an invalid index gives an empty string, which must not be cut.
  return file.empty() ? file : file.substr(0, file.size() - 4);
}

// ---- the hint pages -------------------------------------------------------------------------------

void KelvoBackgroundLoadingScreen::ShowHintPage(int slot) {
  const std::vector<LoadingHint>& hints = LoadingHints();
  if (!m_pScreens || hints.empty() || slot < 0 || slot >= kLoadingHintSlots) return;
  HideHintGroups();
  // The slot is recorded before its hint is checked. A slot without a valid hint thus shows no
  // page and keeps the old background, but StepHints can still move on from it.
  m_nCurrentSlot = slot;
  const int h = LoadingBackgroundSlots()[static_cast<size_t>(slot)].m_nHint;
  if (h < 0 || h >= static_cast<int>(hints.size())) return;
  const LoadingHint& hint = hints[static_cast<size_t>(h)];
  const char* groupName = nullptr;
  // The case numbers are the kHintKind values of LoadingHints.cpp and must change with them. Kind
  // 6 has no group and only changes the background.
  switch (hint.kind) {
    case 0:
      groupName = hint.subKind == 2 ? "loading_stunt_race" : hint.subKind == 4 ? "loading_air_control" : "loading_boost_feat";
      break;
    case 1: case 2: case 3: groupName = "loading_boost_feat"; break;
    case 4: groupName = "loading_air_control"; break;
    case 5: groupName = hint.name == "AirControl" ? "loading_air_control" : "loading_boost_feat"; break;
    case 7: groupName = "loading_demo_0"; break;
    default: break;
  }
  auto* group = groupName ? dynamic_cast<IUIGroup*>(FindElement(groupName, true)) : nullptr;
  if (group) {
    group->Show();
    if (hint.kind == 7) FillBasicControlsTexts(group);
    const bool stuntRace = std::string(groupName) == "loading_stunt_race";
    // FillLoadingHintTexts returns a text only for the stunt race group, so the spacing is
    // adjusted there alone. The lines are counted after the text is set: three or more are drawn
    // closer together.
    if (IUIText* desc = FillLoadingHintTexts(group, hint, stuntRace)) {
      desc->SetLineSpacingAdjust(desc->GetTextLinesCount() >= 3 ? -7.0f : -1.0f);
    }
  }
  // The texture is numbered by the hint's index in the list, not by the slot: slot 1 holding hint
  // 12 asks for the prefix followed by "12".
  if (m_pBackground) m_pBackground->SetTexture((kLoadingBackgroundTexturePrefix + std::to_string(h)).c_str());
}

void KelvoBackgroundLoadingScreen::FillBasicControlsTexts(IUIGroup* group) {
  static constexpr const char* kKeys[] = {
      "&LoadingDemo_BasicControlsAccelerate&", "&LoadingDemo_BasicControlsBreak&",
      "&LoadingDemo_BasicControlsSteer&", "&LoadingDemo_BasicControlsBoostExecute&"};
  const bool keyboard = LoadingKeyboardUsed();
  for (int i = 0; i < 4; ++i) {
    // The elements count from 1 while the keys count from 0, so the order of kKeys fixes which
    // control each T_DESC element explains.
    auto* text = LoadingFind<IUIText>(group, ("T_DESC_" + std::to_string(i + 1)).c_str());
    if (text) text->SetTextExplicit(LoadingActionText(kKeys[i], keyboard).c_str());
  }
}

// ---- frames ---------------------------------------------------------------------------------------

void KelvoBackgroundLoadingScreen::StepHints() {
  const int s = m_nCurrentSlot;
  const bool forward = m_bRaceLoading || LoadingHintStepForward();
  // Stepping stops at the last slot going forward and at slot 0 going back. The initial slot -1
  // passes neither test, so nothing steps before a first page was shown.
  const bool canStep = forward ? (s >= 0 && s < kLoadingHintSlots - 1) : (s > 0 && s <= kLoadingHintSlots - 1);
  if (!canStep) return;
  const uint32_t tick = g_pTools ? g_pTools->GetTickCount() : 0;
  // The subtraction is done in signed 64 bits so that a tick lower than the previous one comes out
  // negative and is then counted as no time.
  float delta = static_cast<float>(static_cast<int64_t>(tick) - static_cast<int64_t>(m_nPreviousTick)) * 0.001f;
  if (delta < 0.0f) delta = 0.0f;
  // m_nPreviousTick is not updated while no step is possible, so the gap can be long. Capped at 5
  // seconds, it can't reach the 9.5 of a step from a clock at 0.
  if (delta > kLongestFrameSeconds) delta = kLongestFrameSeconds;
  m_nPreviousTick = tick;
  LoadingHintClock() += delta;
  if (LoadingHintClock() < kHintStepSeconds) return;
  LoadingHintClock() = 0.0f;
  ShowHintPage(forward ? s + 1 : s - 1);
}

void KelvoBackgroundLoadingScreen::UpdateLoading(bool prepared) {
  (void)prepared;
  engine::Refresh();
}

void KelvoBackgroundLoadingScreen::OnPostUpdate() {
  // Hints step only while the main menu module is a KelvoMenu; the base update runs either way.
  if (dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule)) StepHints();
  BackgroundLoadingScreen::OnPostUpdate();
}

void KelvoBackgroundLoadingScreen::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  // Without a current race the frame is dropped whole, including the base handling at the end.
  if (!g_KelvoLogic.currentRace) return;
  const char* wave = nullptr;
  if (frame == GetNFIdByName("OnShow")) {
    wave = "loading_screen_whoosh_left.wav";
  } else if (frame == GetNFIdByName("OnShow2")) {
    wave = "loading_screen_whoosh_right.wav";
  } else if (frame == GetNFIdByName("OnShow3")) {
    wave = "loading_screen_whoosh_down.wav";
  } else if (frame == GetNFIdByName("StartLoop")) {
    ShowHintPage(0);
  }
  if (wave) SoundPlayWave2D(wave, false, 0.0f, 1.0f, 1.0f, 0, kLoadingSoundGroup);
  UIScreen::OnNamedFrame(frame, timeline);
}
