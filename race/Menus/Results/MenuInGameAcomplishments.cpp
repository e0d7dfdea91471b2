/*
 * Plays the summary after a race: the player and XP cards fly in, then the place card with its
 * stars, then the stunt card, while the XP total counts up. Show reads the race's results once;
 * from then on a state machine runs on the named frames that the cards report to OnNamedFrame and
 * on the counting in OnPostUpdate. Each of the two cards goes through fly-in, special and count,
 * and the screen then turns idle. A level-up interrupts a count and hands back to the saved state.
 * Continue cuts the animation short, or leaves once the screen is idle.
 */
#include "race/Menus/Results/MenuInGameAcomplishments.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeChallenge.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/RaceEndTime.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Tournaments/TournamentEventFace.h"
#include "race/RaceCar/RaceCar.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuInGameAcomplishments> MenuInGameAcomplishments::s_RTTI("MenuInGameAcomplishments",
                                                                           MenuInGameAcomplishments::kClassId,
                                                                           &NoRTTIFields, &MenuInGameResultBase::s_RTTI);
// Continue wraps this in a functor together with the screen, so that QuitFade can be called at the
// end of the frame.
const CRTTIVoidMethod g_MenuInGameAcomplishmentsQuitFadeMethod(
    &MenuInGameAcomplishments::s_RTTI, "QuitFade",
    &ScriptMethod<MenuInGameAcomplishments, &MenuInGameAcomplishments::QuitFade>);

namespace acomplishments_detail {

constexpr uint32_t kPostUpdateOnly = 0x2000000;
constexpr int kInLevelMenuState = 2;
constexpr int kLeaveShowMode = 0;
constexpr int kBackShowMode = 17;
// Bounds the recursion in ShadowTexts. The screen's direct children start at depth 1, so texts up
// to 20 levels down get a shadow.
constexpr int kMaxShadowDepth = 20;
constexpr const char* kXpKey = "&MInGameAcomplishments_Xp&";
constexpr const char* kSecondsPostfixKey = "&TimeInfo_Seconds_Postfix_Short&";
constexpr const char* kLoopSound = "hud_experiance_loop_00.wav";
constexpr const char* kCountedSound = "XP_STUNTS.wav";

// Every named frame the screen plays or hears, numbered once per layout.
enum Frame {
  // The order is the index into kFrameNames and g_FrameIds, so a new frame needs its name at the
  // same place in the list. The three gold star frames must stay in sequence: OnNamedFrame adds
  // the star's number to kMyStartGoldStar0, and star 2 gives kMyStartGoldStar2.
  kMyHide,
  kMyTransIn,
  kMySpecial,
  kMyStartGlow,
  kMyTransOut,
  kMyIdle,
  kSpecial,
  kNormal,
  kUpper,
  kMyStart,
  kMyStop,
  kMyWheelIn,
  kMyEndTransIn,
  kMyEndSpecial,
  kMyStartTitle,
  kMyPlaceShow,
  kMyStuntShow,
  kMyStartXp,
  kMyStartLevel,
  kMyStartGoldStar0,
  kMyStartGoldStar1,
  kMyStartGoldStar2,
  kFrameCount
};
// Sized by kFrameCount, so a forgotten name still compiles: the names after the gap shift by one
// and the last entry is null.
constexpr const char* kFrameNames[kFrameCount] = {
    "MyHide",      "MyTransIn",    "MySpecial",    "MyStartGlow",    "MyTransOut",   "MyIdle",
    "Special",     "Normal",       "Upper",        "MyStart",        "MyStop",       "MyWheelIn",
    "MyEndTransIn", "MyEndSpecial", "MyStartTitle", "MyPlaceShow",   "MyStuntShow",  "MyStartXp",
    "MyStartLevel", "MyStartGoldStar0", "MyStartGoldStar1", "MyStartGoldStar2"};

// Zero until OnInit registers the names, and shared by all instances of the screen. FrameId means
// nothing before that.
int g_FrameIds[kFrameCount];

int FrameId(Frame frame) { return g_FrameIds[frame]; }

const char* const kUsedResources[] = {
    "hud_award_received_01.wav", "hud_award_screen_00.wav", "hud_experiance_loop_00.wav",
    "menu_whoosh_01.wav",        "menu_tournament_whoosh_select_map_00.wav", "star_summary_board.wav",
    "summary_number.wav",        "XP_STUNTS.wav",           "XP_TOTAL.wav",
    "whoosh_lights_board.wav",   "menu_left_right_01.wav",  "level_up_menu.wav"};

// Null for a null parent, an unknown name or another type. A card the layout lacks therefore makes
// its parts null as well, and the helpers below accept null.
template <class T>
T* Find(IUIElement* parent, const char* name) {
  return parent ? dynamic_cast<T*>(parent->FindElement(name)) : nullptr;
}

// Copies byte by byte, which is right for plain ASCII such as formatted numbers and text keys.
// Translated text does not go through here, since a letter of several bytes would become several
// characters.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Without the tools the key itself is shown.
std::wstring Translated(const char* key) {
  if (g_pTools) return std::wstring(g_pTools->TranslateText(key).c_str());
  return Widen(key);
}

// The texts are written every frame: only a change reaches the element.
void SetKey(IUIText* text, const std::string& key) {
  if (text && key != text->GetText()) text->SetText(key.c_str());
}
void SetWide(IUIText* text, const std::wstring& value) {
  // An element that still holds a key is written even if its shown text is equal. The next-level
  // text switches between a key and an explicit text, so a leftover key has to count as a change.
  if (text && (value != text->GetShownText() || *text->GetText())) text->SetTextExplicit(value.c_str());
}
void ShowCardPart(IUIElement* element, bool visible) {
  if (element && element->IsVisible() != visible) element->SetVisible(visible);
}
// A frame the screen plays on a card is heard from every element of the card
// that has it: each lands a hair before its frame, so the frame stage
// reports it as the element moves on.
constexpr double kLeadIn = -0.001;
void Jump(IUIElementTimeLine* element, int frame) {
  if (element) element->JumpToNamedFrameInHierarchy(frame, kLeadIn);
}

// The timelines of a card and of everything on it report to the screen.
void Supervise(IUIElement* element, IUIElementTimeLine* supervisor) {
  if (!element) return;
  element->SetAnimationSupervisor(supervisor);
  for (IUIElement* child : element->GetChildren()) Supervise(child, supervisor);
}

void ShadowTexts(IUIElement* element, int depth, float scaleX, float scaleY) {
  if (!element || depth > kMaxShadowDepth) return;
  if (auto* text = dynamic_cast<IUIText*>(element)) {
    const char* name = text->GetName();
    // Matches parts of names, so T_Time0 to T_Time2 are left without a shadow as well. Children of
    // a skipped text are still visited.
    if (!std::strstr(name, "T_Seconds") && !std::strstr(name, "T_Time")) {
      // The depth depends on the font size: 180 / 12 is 15 and gives 2, 192 / 12 is 16 and gives
      // 3. The shadow falls straight down, since the horizontal part is zero whatever scaleX is.
      const float offset = text->GetFontSize() / 12.0f < 16.0f ? 2.0f : 3.0f;
      text->SetShadow(0.0f * scaleX, offset * scaleY);
    }
  }
  for (IUIElement* child : element->GetChildren()) ShadowTexts(child, depth + 1, scaleX, scaleY);
}

bool IsLanSession() { return engine::Network().Host().IsLanGame(); }

// Lower case, so that the comparisons in UpdatePlaceTexts do not depend on how the code is
// written. Without the tools it is empty and takes the path of the other languages. The lambda
// takes an unsigned char because tolower is undefined for negative values other than EOF.
std::string LanguageCode() {
  std::string code = g_pTools ? g_pTools->GetLanguageCode() : "";
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  return code;
}

}  // namespace acomplishments_detail
namespace acd = acomplishments_detail;

MenuInGameAcomplishments::MenuInGameAcomplishments() {
  // The cards stand over the track.
  m_aModuleFlags[0] = false;
  // Zero stands for no marked race end, and ButtonsHeld then holds nothing.
  SetRaceEndTimeMark(0.0f);
  Reset(true);
}

void MenuInGameAcomplishments::AddUsedResources(std::vector<std::string>& list) {
  for (const char* name : acd::kUsedResources) list.emplace_back(name);
}

// ---- binding ----------------------------------------------------------------------------------

void MenuInGameAcomplishments::OnInit() {
  MenuInGameResultBase::OnInit();
  SetRaceEndTimeMark(0.0f);
  Reset(true);
  // The ids have to be there before the first Show, which moves the cards by them.
  for (int i = 0; i < acd::kFrameCount; ++i) acd::g_FrameIds[i] = engine::ui::RegisterNFName(acd::kFrameNames[i]);
  BindElements();
  ApplyShadows();
}

void MenuInGameAcomplishments::BindElements() {
  m_pContinue = acd::Find<UIButton>(this, "B_Continue");
  m_pBack = acd::Find<UIButton>(this, "B_Back");
  m_pRestart = acd::Find<UIButton>(this, "B_RestartRace");
  m_pMenu = acd::Find<UIButton>(this, "B_Menu");
  m_pPlayer = acd::Find<IUIGroup>(this, "G_Player");
  m_pPlayerName = acd::Find<IUIText>(m_pPlayer, "T_PlayerName");
  m_pLevel = acd::Find<IUIText>(m_pPlayer, "T_Level");
  m_pLevelValue = acd::Find<IUIText>(m_pPlayer, "T_LevelValue");
  m_pXp = acd::Find<IUIGroup>(this, "G_Xp");
  m_pXpText = acd::Find<IUIText>(m_pXp, "T_XpText");
  m_pXpValue = acd::Find<IUIText>(m_pXp, "T_XpValue");
  m_pXpNextLevel = acd::Find<IUIText>(m_pXp, "T_XpNextLevel");
  // T_Title, T_XpGained and G_XpGained occur on both cards, so they are searched inside their own
  // group. A search from the screen could not tell the two apart.
  for (auto [card, name] : {std::pair{&m_Stunt, "G_StuntCard"}, std::pair{&m_PlaceCard, "G_PlaceCard"}}) {
    card->group = acd::Find<IUIGroup>(this, name);
    card->title = acd::Find<IUIText>(card->group, "T_Title");
    card->xpGainedText = acd::Find<IUIText>(card->group, "T_XpGained");
    card->xpGained = acd::Find<IUIGroup>(card->group, "G_XpGained");
  }
  m_pStuntPoints = acd::Find<IUIText>(m_Stunt.group, "T_Points");
  m_pStuntSubtitle = acd::Find<IUIText>(m_Stunt.group, "T_Subtitle");
  IUIGroup* place = m_PlaceCard.group;
  m_pTitleAlternative = acd::Find<IUIText>(place, "T_TitleAlternative");
  m_pPlaceNumber = acd::Find<IUIText>(place, "T_Place");
  m_pPlaceAlternative = acd::Find<IUIText>(place, "T_PlaceAlternative");
  m_pPlaceAlternative2 = acd::Find<IUIText>(place, "T_PlaceAlternative2");
  m_pPlaceText = acd::Find<IUIText>(place, "T_PlaceText");
  m_pXpGainedInner = acd::Find<IUIGroup>(place, "G_XpGained_Inner");
  m_pFallingStars = acd::Find<IUIGroup>(place, "G_FallingStars");
  // The digit ties a star's parts together: n = 1 looks for G_StarGold1 and G_StarGrey1, then
  // I_StarGold1 in the gold group and I_StarGrey1 and T_Time1 in the grey one.
  for (int n = 0; n < kStars; ++n) {
    const std::string digit = std::to_string(n);
    m_pGoldStarGroup[n] = acd::Find<IUIGroup>(place, ("G_StarGold" + digit).c_str());
    m_pGreyStarGroup[n] = acd::Find<IUIGroup>(place, ("G_StarGrey" + digit).c_str());
    m_pGoldStar[n] = acd::Find<IUIImage>(m_pGoldStarGroup[n], ("I_StarGold" + digit).c_str());
    m_pGreyStar[n] = acd::Find<IUIImage>(m_pGreyStarGroup[n], ("I_StarGrey" + digit).c_str());
    m_pStarTime[n] = acd::Find<IUIText>(m_pGreyStarGroup[n], ("T_Time" + digit).c_str());
  }
  m_pBackground = acd::Find<IUIGroup>(this, "G_Background");
  // From here on the four cards report their frames to OnNamedFrame, which drives the states;
  // without this the intro would never move on. The background is left out, as no state waits for
  // it.
  for (IUIGroup* card : {m_pPlayer, m_pXp, m_Stunt.group, m_PlaceCard.group}) acd::Supervise(card, this);
}

// The factors adapt the shadow offset to the screen resolution; without a game they are 1.
void MenuInGameAcomplishments::ApplyShadows() {
  const float scaleX = g_pGame ? g_pGame->GetScreenResolutionScale(1) : 1.0f;
  const float scaleY = g_pGame ? g_pGame->GetScreenResolutionScale(2) : 1.0f;
  for (IUIElement* child : GetChildren()) acd::ShadowTexts(child, 1, scaleX, scaleY);
}

// Works at two depths. With true it also drops the element pointers and returns to the hidden
// state, which OnInit needs before binding. With false, as in Show, the bindings survive and the
// values of the last race go. A new value that belongs to one race has to be reset in the part
// below the if, or it carries over to the next.
void MenuInGameAcomplishments::Reset(bool elements) {
  if (elements) {
    m_pContinue = m_pBack = m_pRestart = m_pMenu = nullptr;
    m_pPlayer = m_pXp = m_pXpGainedInner = m_pFallingStars = m_pBackground = nullptr;
    m_pPlayerName = m_pLevel = m_pLevelValue = m_pXpText = m_pXpValue = m_pXpNextLevel = nullptr;
    m_Stunt = Card{};
    m_PlaceCard = Card{};
    m_pStuntPoints = m_pStuntSubtitle = m_pTitleAlternative = m_pPlaceNumber = nullptr;
    m_pPlaceAlternative = m_pPlaceAlternative2 = m_pPlaceText = nullptr;
    for (int n = 0; n < kStars; ++n) {
      m_pGoldStarGroup[n] = m_pGreyStarGroup[n] = nullptr;
      m_pGoldStar[n] = m_pGreyStar[n] = nullptr;
      m_pStarTime[n] = nullptr;
    }
    m_State = kStateHidden;
  }
  m_Place = 1;
  m_StartXp = m_ShownXp = m_ShownLevel = m_BoostFeats = 0;
  m_StuntXp = m_StuntCounted = m_PlaceXp = m_PlaceCounted = m_NextLevelXp = 0;
  m_StarCount = 0;
  m_ResultTime = 0.0f;
  for (int& sound : m_StarSounds) sound = 0;
  // Zero means that no sound is playing; UpdateLoop starts a loop only from a handle of zero or
  // below.
  m_SummarySound = m_PlaceLoop = m_StuntLoop = 0;
  m_PlaceNumberText.clear();
  m_ResultTimeText.clear();
  m_NotFinishedText.clear();
  m_PlaceSuffix.clear();
  m_PlaceTitle.clear();
  m_ResultTitle.clear();
  for (std::wstring& text : m_StarTimeTexts) text.clear();
  m_bLevelSpecial = false;
  m_bStarTimesShown = false;
  m_bStarsShown = true;
}

// ---- show -----------------------------------------------------------------------------------

void MenuInGameAcomplishments::Show(void* data) {
  MenuInGameResultBase::Show(data);
  // Comes before the reads, which fill what it clears. Their order matters too: ReadStars and
  // ReadPlaceTexts both use the m_Place that ReadPlace sets, and the texts are written before the
  // intro moves the first card.
  Reset(false);
  UpdateButtons();
  // The flag keeps a second Show without a hide from registering the handler twice; OnHide clears
  // it.
  if (!m_bFrameHandler) RegisterFrameHandler(acd::kPostUpdateOnly);
  m_bFrameHandler = true;
  StartExperience();
  ReadPlace();
  if (ExperienceManager* experience = GetExperienceManager()) m_BoostFeats = experience->GetBoostFeatsInRace();
  ReadStars();
  ReadPlaceTexts();
  UpdateTexts();
  SetState(kStateIntro, true);
  SoundMuteGameplayGroups();
}

void MenuInGameAcomplishments::OnHide() {
  MenuInGameResultBase::OnHide();
  if (m_bFrameHandler) UnregisterFrameHandler();
  m_bFrameHandler = false;
}

void MenuInGameAcomplishments::StartExperience() {
  ExperienceManager* experience = GetExperienceManager();
  if (!experience) return;
  GameModeKelvo* mode = RaceMode();
  const bool network = IsNetworkGame();
  // Evaluates the race if nothing has done so yet, since the XP gained in it is needed below. The
  // check keeps one race from being credited twice.
  if (!experience->IsRaceEvaluated() && mode) {
    IRaceModeRacer* local = mode->GetLocalRacer();
    const bool finished = local && local->HasFinishedOnTrack();
    experience->OnRaceFinished({mode->GetGameModeType(), network, finished, mode->GetFeatPointsTotal()});
  }
  const int64_t total = network ? experience->GetMultiExperience() : experience->GetSingleExperience();
  // Works back to the total before the race, so that the counting can add the gain again. A total
  // of 9000 with 500 gained starts at 8500. At a cap of 10000 with an overflow of 200, 500 gained
  // starts at 9700; without the overflow it would start too low, at 9500.
  const int64_t start = total + experience->GetOverflow() - experience->GetRaceExperience();
  // Clamped while still 64 bits wide, so the narrowing cannot overflow.
  m_StartXp = static_cast<int>(std::clamp<int64_t>(start, 0, ExperienceManager::kExperienceCap));
  m_ShownXp = m_StartXp;
  RecomputeLevel();
}

// The next threshold is the first cumulative one above the shown total, as
// the counting keeps it; the level shown is never below the first.
void MenuInGameAcomplishments::RecomputeLevel() {
  ExperienceManager* experience = GetExperienceManager();
  if (!experience) return;
  const int reached = experience->GetLevelOf(m_ShownXp);
  m_ShownLevel = std::max(1, reached);
  // Asks with the level as reached, not with the one raised to 1. A total at level 0 shows level 1
  // but still counts towards the threshold that belongs to level 0.
  m_NextLevelXp = experience->GetExperienceForLevel(reached);
}

void MenuInGameAcomplishments::ReadPlace() {
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  const int type = mode->GetGameModeType();
  if (type == race_mode::kModeTimeChallenge) {
    auto* challenge = dynamic_cast<GameModeKelvoTimeChallenge*>(mode);
    const float left = challenge ? challenge->GetTimeLeft() : 0.0f;
    // Here the place is not a rank but an outcome: 12.5 seconds left gives 1, nothing left gives
    // -1. The time itself is kept for ReadPlaceTexts, which writes the not-finished text for a
    // negative one.
    m_Place = left > 0.0f ? 1 : -1;
    m_ResultTime = left;
    return;
  }
  // Brings the places up to date before the place is read below.
  if (type == race_mode::kModeStuntChallenge) mode->UpdatePlaces(false);
  RaceCar* viewed = mode->GetViewedVehicle();
  // GetPlace counts from zero, so the winner's 0 becomes 1. Without a viewed vehicle the place is
  // 0, which gives no number, no suffix and no stars by rank.
  m_Place = viewed ? viewed->GetPlace() + 1 : 0;
}

void MenuInGameAcomplishments::ReadStars() {
  const IKelvoTournamentEvent* event = GetSelectedRaceEvent();
  const bool noRating = event && event->GetEventKind() == IKelvoTournamentEvent::kKindChallenge;
  // Network races and events of the challenge kind show no stars at all.
  m_bStarsShown = !IsNetworkGame() && !noRating;
  acd::Jump(m_pXpGainedInner, acd::FrameId(m_bStarsShown ? acd::kNormal : acd::kUpper));
  for (int n = 0; n < kStars; ++n) {
    // Gold stars and times start hidden and appear one by one through ShowStar; until then the
    // grey stars mark their places.
    acd::ShowCardPart(m_pGoldStar[n], false);
    acd::ShowCardPart(m_pStarTime[n], false);
    acd::ShowCardPart(m_pGreyStar[n], m_bStarsShown);
  }
  GameModeKelvo* mode = RaceMode();
  const int type = mode ? mode->GetGameModeType() : -1;
  if (type == race_mode::kModeTimeChallenge) {
    auto* challenge = dynamic_cast<GameModeKelvoTimeChallenge*>(mode);
    // The star count is read after BuildResults, which prepares it.
    if (challenge) challenge->BuildResults();
    m_StarCount = challenge ? challenge->GetResultStars() : 0;
    m_bStarTimesShown = true;
  } else if (type == race_mode::kModeTimeAttack || type == race_mode::kModeGhostChallenge) {
    // These modes know just two outcomes. First place earns all the stars; anything else gives -1,
    // which no star index is below.
    m_StarCount = m_Place == 1 ? kStars : -1;
  } else {
    // With kStars at 3, places 1, 2 and 3 earn 3, 2 and 1 stars. Place 4 and beyond, or no place,
    // earn none.
    m_StarCount = m_Place >= 1 && m_Place <= kStars ? kStars + 1 - m_Place : 0;
  }
}

void MenuInGameAcomplishments::ReadPlaceTexts() {
  const std::wstring seconds = acd::Translated(acd::kSecondsPostfixKey);
  m_PlaceNumberText = m_Place >= 1 ? std::to_wstring(m_Place) : std::wstring();
  // A rider without a place has no suffix to go with the missing number.
  if (m_Place >= 1) {
    // There are four suffix texts: places 1 to 3 have their own and later ones share the fourth,
    // so place 7 uses PostNumber_4.
    const std::string key = "&MInGameAcomplishments_PostNumber_" + std::to_string(std::min(m_Place, 4)) + "&";
    m_PlaceSuffix = acd::Translated(key.c_str());
  }
  m_PlaceTitle = "&MInGameAcomplishments_YouHavePlaced&";
  // A default for each star. The time challenge replaces it for stars 1 and 2, and star 0 keeps it
  // because it has no threshold.
  for (std::wstring& text : m_StarTimeTexts) text = L"0 " + seconds;
  GameModeKelvo* mode = RaceMode();
  const int type = mode ? mode->GetGameModeType() : -1;
  if (type == race_mode::kModeTimeChallenge) {
    // The time challenge shows a time where others show a rank, so the rank's texts go. Of the
    // result time and the not-finished text one is filled, and the other stays empty from Reset.
    m_PlaceNumberText.clear();
    m_PlaceSuffix.clear();
    m_PlaceTitle.clear();
    if (m_ResultTime < 0.0f) {
      m_NotFinishedText = acd::Translated("&MenuInGameAcomplishments_NotFinished&");
    } else {
      m_ResultTimeText = acd::Widen(FloatToStringPrecision(2, m_ResultTime).c_str());
    }
    m_ResultTitle = "&MInGameAcomplishments_Time&";
    if (auto* challenge = dynamic_cast<GameModeKelvoTimeChallenge*>(mode)) {
      const float limits[] = {challenge->GetTwoStarThreshold(), challenge->GetThreeStarThreshold()};
      for (int n = 1; n < kStars; ++n) {
        // Rounds to the nearest whole second: 12.4 becomes 12 and 12.5 becomes 13. Star 1 takes
        // the two-star limit and star 2 the three-star limit.
        const int rounded = static_cast<int>(std::floor(limits[n - 1] + 0.5f));
        m_StarTimeTexts[n] = std::to_wstring(rounded) + L" " + seconds;
      }
    }
  } else if (type == race_mode::kModeTimeAttack || type == race_mode::kModeGhostChallenge) {
    m_PlaceNumberText.clear();
    m_PlaceSuffix.clear();
    m_PlaceTitle.clear();
    m_ResultTitle = m_Place == 1 ? "&MInGameAcomplishments_YouWin&" : "&MInGameAcomplishments_GhostWin&";
  }
}

// ---- every frame ----------------------------------------------------------------------------

void MenuInGameAcomplishments::OnPostUpdate() {
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (menu && menu->GetMenuState() == acd::kInLevelMenuState) Leaderboard::RequestInitialRead(this);
  MenuInGameResultBase::OnPostUpdate();
  // Runs each frame because the hold time runs out without any event. The focus is checked
  // afterwards, so it goes by the buttons as they are now.
  UpdateButtons();
  ChainNavigation();
  bool placeMoved = false;
  bool stuntMoved = false;
  // A part counted in full has stopped its loop already.
  if (m_State == kStateCountPlace) {
    placeMoved = CountStep(m_StartXp + m_PlaceXp, m_PlaceCounted, m_PlaceXp) && m_PlaceCounted < m_PlaceXp;
  } else if (m_State == kStateCountStunt) {
    // The stunt count starts where the place count ended, so its target includes both parts. From
    // 4700 with 200 for the place and 100 for stunts, the first count runs to 4900 and the second
    // to 5000.
    stuntMoved = CountStep(m_StartXp + m_StuntXp + m_PlaceXp, m_StuntCounted, m_StuntXp) && m_StuntCounted < m_StuntXp;
  }
  UpdateTexts();
  UpdateStateAfterCounting();
  // Called in any state. Outside its own count the flag is false, so a loop also falls silent
  // while a level-up interrupts the counting.
  UpdateLoop(m_PlaceLoop, placeMoved);
  UpdateLoop(m_StuntLoop, stuntMoved);
}

// Moves the shown total one step towards the target and books the same amount on the part being
// counted. Returns true if it moved.
bool MenuInGameAcomplishments::CountStep(int target, int& counted, int full) {
  if (counted >= full) return false;
  // A step never passes the next level's threshold. With 980 shown, a threshold of 1000 and a
  // target of 1100, it is 20 at most, so the total lands on 1000 exactly and the equality test
  // below can see it.
  const int step = std::min(std::min(target, m_NextLevelXp) - m_ShownXp, kCountStep);
  if (step <= 0) return false;
  m_ShownXp = std::min(m_ShownXp + step, ExperienceManager::kExperienceCap);
  counted += step;
  // counted refers to one of two members, and its address tells which part's loop has to stop.
  if (counted >= full) StopSound(&counted == &m_PlaceCounted ? m_PlaceLoop : m_StuntLoop);
  // Has to come before the threshold is renewed below, as it compares with the old one. In the
  // level-up state OnPostUpdate counts nothing, so the count rests until the end of the level's
  // special frame brings back m_SavedState.
  if (m_ShownXp == m_NextLevelXp && m_State != kStateLevelUp) {
    m_SavedState = m_State;
    SetState(kStateLevelUp, true);
    PlaySound("level_up_menu.wav");
  }
  ExperienceManager* experience = GetExperienceManager();
  if (!experience) return true;
  const int reached = experience->GetLevelOf(m_ShownXp);
  m_NextLevelXp = experience->GetExperienceForLevel(reached);
  // The flag plays the special once per level-up. m_ShownLevel is left alone here: the new number
  // appears when the animation reaches MyStartLevel and RecomputeLevel runs.
  if (reached > m_ShownLevel && !m_bLevelSpecial) {
    acd::Jump(m_pPlayer, acd::FrameId(acd::kSpecial));
    m_bLevelSpecial = true;
  }
  return true;
}

void MenuInGameAcomplishments::UpdateStateAfterCounting() {
  // The cap has to end a count too, because the total then stands still and the part would never
  // be counted in full. With 100 left below the cap and 300 to count, the count ends after 100. A
  // part worth 0 ends at the first check.
  const bool atCap = m_ShownXp >= ExperienceManager::kExperienceCap;
  if (m_State == kStateCountPlace && (m_PlaceCounted >= m_PlaceXp || atCap)) {
    SetState(kStateStuntCardIn, true);
  } else if (m_State == kStateCountStunt && (m_StuntCounted >= m_StuntXp || atCap)) {
    // Turns idle without frames, so the cards stay as the animation left them.
    SetState(kStateIdle, false);
  }
}

void MenuInGameAcomplishments::UpdateLoop(int& handle, bool advanced) {
  const bool atCap = m_ShownXp >= ExperienceManager::kExperienceCap;
  // Starts the loop once and lets it run while the total moves. A count that pauses, ends or
  // reaches the cap stops it.
  if (advanced && !atCap) {
    if (handle <= 0) handle = PlaySound(acd::kLoopSound, true);
  } else {
    StopSound(handle);
  }
}

void MenuInGameAcomplishments::UpdateTexts() {
  if (m_pPlayerName) {
    GameModeKelvo* mode = RaceMode();
    std::wstring name;
    // A LAN session shows the nickname from the settings, any other race the name the race mode
    // gives.
    if (IsNetworkGame() && acd::IsLanSession()) {
      if (g_pSettings) name = g_pSettings->m_NetNick;
    } else if (mode) {
      name = mode->GetLocalPlayerName();
    }
    acd::SetWide(m_pPlayerName, name);
  }
  acd::SetKey(m_pLevel, "&MInGameAcomplishments_Level&");
  acd::SetWide(m_pLevelValue, std::to_wstring(m_ShownLevel));
  acd::SetKey(m_pXpText, "&MInGameAcomplishments_XpTotal&");
  acd::SetWide(m_pXpValue, std::to_wstring(m_ShownXp));
  if (m_pXpNextLevel) {
    if (m_ShownXp < ExperienceManager::kExperienceCap) {
      acd::SetWide(m_pXpNextLevel, L"/" + std::to_wstring(m_NextLevelXp));
    } else {
      acd::SetKey(m_pXpNextLevel, "&MInGameAcomplishments_Max&");
    }
    acd::ShowCardPart(m_pXpNextLevel, m_NextLevelXp < ExperienceManager::kExperienceCap);
  }
  acd::SetKey(m_Stunt.title, "&MInGameAcomplishments_YouMade&");
  acd::SetWide(m_pStuntPoints, std::to_wstring(m_BoostFeats));
  acd::SetKey(m_pStuntSubtitle, "&MInGameAcomplishments_Stunt_2&");
  // Built as a number followed by a key, for example +250 and then the XP key, so it is set as a
  // key text and not as an explicit one.
  acd::SetKey(m_Stunt.xpGainedText, "+" + std::to_string(m_StuntXp) + " " + acd::kXpKey);
  acd::SetKey(m_PlaceCard.xpGainedText, "+" + std::to_string(m_PlaceXp) + " " + acd::kXpKey);
  acd::SetKey(m_PlaceCard.title, m_PlaceTitle);
  acd::SetKey(m_pTitleAlternative, m_ResultTitle);
  UpdatePlaceTexts();
  for (int n = 0; n < kStars; ++n) {
    if (m_bStarsShown) {
      acd::SetWide(m_pStarTime[n], m_StarTimeTexts[n]);
    } else {
      acd::ShowCardPart(m_pGreyStarGroup[n], false);
    }
  }
}

void MenuInGameAcomplishments::UpdatePlaceTexts() {
  const std::string language = acd::LanguageCode();
  // English and French show the suffix in an element of its own beside the number. Other languages
  // append it to the number, so place 2 with a dot as suffix reads 2. in one element, and the
  // separate one is emptied.
  if (language == "en" || language == "fr") {
    acd::SetWide(m_pPlaceText, m_PlaceSuffix);
    acd::SetWide(m_pPlaceAlternative, m_ResultTimeText);
    acd::SetWide(m_pPlaceAlternative2, m_NotFinishedText);
    acd::SetWide(m_pPlaceNumber, m_PlaceNumberText);
  } else {
    acd::SetWide(m_pPlaceText, std::wstring());
    if (!m_PlaceNumberText.empty()) {
      acd::SetWide(m_pPlaceNumber, m_PlaceNumberText + m_PlaceSuffix);
    } else {
      acd::SetWide(m_pPlaceAlternative, m_ResultTimeText + m_PlaceSuffix);
      acd::SetWide(m_pPlaceNumber, std::wstring());
    }
    acd::SetWide(m_pPlaceAlternative2, m_NotFinishedText);
  }
  if (m_PlaceSuffix.empty() || !m_pPlaceText || !m_pPlaceNumber) return;
  float width = 0.0f;
  float height = 0.0f;
  m_pPlaceNumber->GetTextExtent(width, height);
  // Finds the right edge of a number that is centred in its element. At x 100 with a width of 80
  // and a text 30 wide, that is 100 + 40 + 15 = 155, and the suffix starts there whatever the
  // number of digits.
  const float x = m_pPlaceNumber->GetScreenX() + m_pPlaceNumber->GetWidth() * 0.5f + width * 0.5f;
  const float y = m_pPlaceNumber->GetScreenY() + m_pPlaceText->GetHeight() * 0.5f;
  if (m_pPlaceText->GetScreenX() != x || m_pPlaceText->GetScreenY() != y) m_pPlaceText->SetPos(x, y);
}

void MenuInGameAcomplishments::UpdateButtons() {
  const bool network = IsNetworkGame();
  const bool held = ButtonsHeld();
  const bool backOpen = !IsResultInfoScreen(BackTarget());
  // In a network race restart is hidden, and continue works until the screen is idle, so it can
  // cut the animation short but not leave. Elsewhere both wait until ButtonsHeld lets go. Back
  // goes when the player came from the result info screen.
  const struct {
    UIButton* button;
    bool visible;
    bool enabled;
  } rows[] = {
      {m_pBack, backOpen, backOpen},
      {m_pRestart, !network, !network && !held},
      {m_pContinue, true, network ? m_State != kStateIdle : !held},
      {m_pMenu, true, true},
  };
  for (const auto& row : rows) {
    if (!row.button) continue;
    // Written only on a change, as this runs every frame.
    if (row.button->IsVisible() != row.visible) SetControlVisible(row.button, row.visible);
    if (row.button->IsEnabled() != row.enabled) SetControlEnabled(row.button, row.enabled);
  }
}

bool MenuInGameAcomplishments::ButtonsHeld() const {
  const float end = GetRaceEndTimeMark();
  // With a mark of 50, the buttons stay held up to and including 50 + kButtonsHoldSeconds.
  return end != 0.0f && static_cast<float>(GetTime()) - end <= kButtonsHoldSeconds;
}

int MenuInGameAcomplishments::BackTarget() const { return GetPreviousUI(); }

bool MenuInGameAcomplishments::IsResultInfoScreen(int id) const {
  // The first test keeps a missing previous screen from matching a result info id that is itself
  // unset.
  return id >= 0 && id == g_KelvoMenuScreenIds._UI_RESULT_INFO;
}

void MenuInGameAcomplishments::ChainNavigation() {
  if (!g_pBrimelGame || !g_pBrimelGame->IsKeyboardLayoutUsed()) return;
  UIButton* const buttons[] = {m_pContinue, m_pBack, m_pRestart, m_pMenu};
  for (UIButton* button : buttons) {
    // An enabled button that has the focus keeps it. If Menu took the focus while Continue was
    // held, it stays there when Continue opens up.
    if (button && button->IsEnabled() && button->IsFocus()) return;
  }
  // The order of the list is the order of preference. While continue and restart are held and back
  // is hidden, the focus goes to Menu.
  for (UIButton* button : buttons) {
    if (button && button->IsEnabled() && button->IsVisible() && button->CanFocus()) {
      FocusControl(button, false);
      return;
    }
  }
}

// ---- states ---------------------------------------------------------------------------------

void MenuInGameAcomplishments::SetState(int state, bool frames) {
  // Callers pass false for frames when the cards should stay as they are: when a count begins or
  // ends, or when a level-up hands back.
  m_State = state;
  if (frames) PlayStateFrames(state);
}

void MenuInGameAcomplishments::JumpCards(int frame) {
  for (IUIGroup* group : {m_pPlayer, m_pXp, m_Stunt.group, m_PlaceCard.group, m_pBackground}) acd::Jump(group, frame);
}

void MenuInGameAcomplishments::PlayStateFrames(int state) {
  switch (state) {
    case kStateIntro:
      // The place and stunt cards and their XP texts are hidden first, as their turn comes later.
      // The casts give groups and texts one common type for the list.
      for (IUIElementTimeLine* element :
           {static_cast<IUIElementTimeLine*>(m_Stunt.group), static_cast<IUIElementTimeLine*>(m_PlaceCard.group),
            static_cast<IUIElementTimeLine*>(m_Stunt.xpGainedText),
            static_cast<IUIElementTimeLine*>(m_PlaceCard.xpGainedText)}) {
        acd::Jump(element, acd::FrameId(acd::kMyHide));
      }
      for (IUIGroup* group : {m_pPlayer, m_pXp, m_pBackground}) acd::Jump(group, acd::FrameId(acd::kMyTransIn));
      break;
    case kStatePlaceCardIn:
      m_bInTransition = false;
      acd::Jump(m_PlaceCard.group, acd::FrameId(acd::kMyTransIn));
      break;
    case kStateStuntCardIn:
      acd::Jump(m_Stunt.group, acd::FrameId(acd::kMyTransIn));
      break;
    case kStatePlaceSpecial:
    // Both cards run the same special, and the state picks the card.
    case kStateStuntSpecial: {
      const Card& card = state == kStatePlaceSpecial ? m_PlaceCard : m_Stunt;
      acd::Jump(card.group, acd::FrameId(acd::kMySpecial));
      acd::Jump(card.xpGainedText, acd::FrameId(acd::kMyStartGlow));
      break;
    }
    case kStateLevelUp:
      acd::Jump(m_pPlayer, acd::FrameId(acd::kMySpecial));
      acd::Jump(m_pXp, acd::FrameId(acd::kMySpecial));
      break;
    case kStateLeaving:
      StopSound(m_PlaceLoop);
      StopSound(m_StuntLoop);
      PlaySound("menu_whoosh_02.wav");
      JumpCards(acd::FrameId(acd::kMyTransOut));
      break;
    case kStateIdle:
      JumpCards(acd::FrameId(acd::kMyIdle));
      acd::Jump(m_PlaceCard.xpGainedText, acd::FrameId(acd::kMyIdle));
      break;
    case kStateHidden:
      m_bInTransition = false;
      JumpCards(acd::FrameId(acd::kMyHide));
      break;
    // The two counting states end up here: they move no card, and the numbers change through
    // UpdateTexts.
    default:
      break;
  }
}

// ---- named frames ---------------------------------------------------------------------------

void MenuInGameAcomplishments::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  MenuInGameResultBase::OnNamedFrame(frame, timeline);
  // With a null timeline ruled out, an element the layout lacks, which is null too, cannot match
  // any comparison below.
  if (!timeline || frame < 0) return;
  auto is = [frame](acd::Frame which) { return frame == acd::FrameId(which); };
  // A frame played on a card is reported by several of its elements, so one chosen element speaks
  // for each step. Otherwise a single jump would change the state or play its sound more than
  // once.
  if (timeline == m_pXpValue) {
    if (is(acd::kMyWheelIn)) PlaySound("XP_TOTAL.wav");
    if (is(acd::kMyEndTransIn)) SetState(kStatePlaceCardIn, true);
  } else if (timeline == m_pPlaceText) {
    // Each card takes the same two steps: the end of the fly-in starts the special, and the end of
    // the special starts the count. The stunt card does so through its title.
    if (is(acd::kMyEndTransIn)) SetState(kStatePlaceSpecial, true);
    if (is(acd::kMyEndSpecial)) SetState(kStateCountPlace, false);
  } else if (timeline == m_PlaceCard.title) {
    if (is(acd::kMyStartTitle)) m_SummarySound = PlaySound("summary_number.wav");
    if (is(acd::kMySpecial)) PlaySound("whoosh_lights_board.wav");
    if (is(acd::kMyTransIn)) PlaySound("menu_left_right_01.wav");
    if (is(acd::kMyPlaceShow)) PlaySound(acd::kCountedSound);
  } else if (timeline == m_Stunt.title) {
    if (is(acd::kMyEndSpecial)) SetState(kStateCountStunt, false);
    if (is(acd::kMyEndTransIn)) SetState(kStateStuntSpecial, true);
    if (is(acd::kMyStartTitle)) PlaySound("summary_number.wav");
    if (is(acd::kMySpecial) || is(acd::kMyTransIn)) PlaySound("whoosh_lights_board.wav");
    if (is(acd::kMyStuntShow)) PlaySound(acd::kCountedSound);
  } else if (timeline == m_PlaceCard.xpGained && is(acd::kMyStartXp)) {
    // The gain is worked out at this frame and has to be there before the count begins, since a
    // part still at 0 counts as finished at once.
    ComputePlaceExperience();
    PlaySound(acd::kCountedSound);
  } else if (timeline == m_Stunt.xpGained && is(acd::kMyStartXp)) {
    ComputeStuntExperience();
    PlaySound(acd::kCountedSound);
  } else if (timeline == m_pLevelValue) {
    if (is(acd::kMyStartLevel)) {
      // This is where the new level number appears. Clearing the flag lets the next level-up play
      // its special again.
      RecomputeLevel();
      m_bLevelSpecial = false;
    }
    // Back to the interrupted count, which goes on from the amounts already counted. If the part
    // was complete, the next update moves on.
    if (is(acd::kMyEndSpecial)) SetState(m_SavedState, false);
  } else {
    for (int n = 0; n < kStars; ++n) {
      if (timeline == m_pGoldStarGroup[n] && is(static_cast<acd::Frame>(acd::kMyStartGoldStar0 + n))) StartStar(n);
    }
  }
}

void MenuInGameAcomplishments::ComputePlaceExperience() {
  ExperienceManager* experience = GetExperienceManager();
  KelvoBadgeBase* badge = experience ? experience->FindRacePlaceBadge() : nullptr;
  // Without a badge for the place the gain stays 0, and the place count ends at its first check.
  if (badge) m_PlaceXp = badge->GetReward();
}

void MenuInGameAcomplishments::ComputeStuntExperience() {
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  auto* local = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  // A local racer who has not finished gets nothing for stunts. If no local car is found, the
  // mode's points count.
  const int points = local && !IsRacerFinished(local) ? 0 : mode->GetFeatPointsTotal();
  // The fraction is dropped: 75 points with a multiplier of 1.5 make 112.5 and give 112.
  m_StuntXp = static_cast<int>(static_cast<double>(points) * GetSelectedRaceExperienceMultiplier());
}

void MenuInGameAcomplishments::ShowStar(int star) {
  // Stars count from zero, so a count of 2 earns stars 0 and 1.
  const bool earned = star < m_StarCount && m_bStarsShown;
  if (IUIText* time = m_pStarTime[star]) {
    acd::ShowCardPart(time, m_bStarTimesShown);
    // An earned star's time is plain white; a missed one is black at half strength.
    time->SetTextColor(earned ? vec4(1.0f, 1.0f, 1.0f, 1.0f) : vec4(0.0f, 0.0f, 0.0f, 1.0f));
    time->SetOpacity(earned ? 1.0f : 0.5f);
  }
  acd::ShowCardPart(m_pGoldStar[star], earned && m_Place <= kStars);
}

void MenuInGameAcomplishments::StartStar(int star) {
  // ShowStar sets what is visible and serves Continue as well. The sound and the falling stars are
  // added here, so a skipped animation shows its stars silently.
  ShowStar(star);
  const bool gold = star < m_StarCount && m_bStarsShown && m_Place <= kStars;
  if (gold) m_StarSounds[star] = PlaySound("star_summary_board.wav");
  if (!m_pFallingStars) return;
  // A star that was not earned stops the falling stars an earlier one started: with one star
  // earned, star 0 starts them and star 1 ends them.
  const int frame = acd::FrameId(gold ? acd::kMyStart : acd::kMyStop);
  for (IUIElement* child : m_pFallingStars->GetChildren()) child->JumpToNamedFrame(frame, 0.0);
}

// ---- buttons --------------------------------------------------------------------------------

void MenuInGameAcomplishments::OnButtonPressed(UIButton* button, int parameter) {
  const char* id = button ? button->GetName() : nullptr;
  // Without a race mode the four buttons have nothing to act on here, so the base class gets the
  // press.
  if (!id || !RaceMode()) {
    MenuInGameResultBase::OnButtonPressed(button, parameter);
    return;
  }
  if (std::strcmp(id, "B_Back") == 0) {
    OnBack();
  } else if (std::strcmp(id, "B_Continue") == 0) {
    Continue();
  } else if (std::strcmp(id, "B_RestartRace") == 0) {
    Restart();
  } else if (std::strcmp(id, "B_Menu") == 0) {
    OpenMenu();
  } else {
    MenuInGameResultBase::OnButtonPressed(button, parameter);
  }
}

void MenuInGameAcomplishments::Continue() {
  if (m_State == kStateIdle) {
    SetState(kStateLeaving, true);
    // Quitting waits for the end of the frame and does not happen inside the button's own handler.
    if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuInGameAcomplishmentsQuitFadeMethod));
    return;
  }
  // The rest of the animation at once: every part counted, every star shown.
  ComputePlaceExperience();
  // Both parts are worked out here because the press may come before the frames that normally do
  // it.
  ComputeStuntExperience();
  m_PlaceCounted = m_PlaceXp;
  m_StuntCounted = m_StuntXp;
  // Added in 64 bits and then capped. With a cap of 10000, 9700 + 200 + 300 shows 10000.
  const int64_t total = static_cast<int64_t>(m_StartXp) + m_PlaceXp + m_StuntXp;
  m_ShownXp = static_cast<int>(std::min<int64_t>(total, ExperienceManager::kExperienceCap));
  // Sets the final level and threshold directly, with no level-up animation in between.
  RecomputeLevel();
  m_bLevelSpecial = false;
  for (int n = 0; n < kStars; ++n) ShowStar(n);
  // Nothing the cards were still playing may start a star or a count later.
  for (IUIGroup* group : {m_pPlayer, m_pXp, m_Stunt.group, m_PlaceCard.group, m_pBackground}) {
    if (group) group->StopAnimationInHierarchy();
  }
  // Has to follow the stop, which would otherwise halt the idle frames too.
  SetState(kStateIdle, true);
}

void MenuInGameAcomplishments::Restart() {
  SetState(kStateLeaving, true);
  if (GameModeKelvo* mode = RaceMode()) mode->RestartRace();
}

// A menu whose layout the data lacks is not left for: the cards would go
// and nothing come instead.
void MenuInGameAcomplishments::OpenMenu() {
  const KelvoMenuScreenIds& ids = g_KelvoMenuScreenIds;
  const bool network = IsNetworkGame();
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  const int target = network ? ids._UI_NET_INGAME : g_MainMenuScreenIds.inGame;
  if (!menu || menu->IdIfShowable(target, network ? "MenuNetInGame.xui" : "MenuInGame.xui") < 0) return;
  SetState(kStateLeaving, true);
  const int self = network ? ids._UI_NET_ACOMPLISHMENTS : ids._UI_ACOMPLISHMENTS;
  // Hands over a new holder with this screen's own id, which differs between network and single
  // races. The Owned variant takes the holder, so it is not deleted here.
  SwitchToUIOwned(target, new UIDataInt(self), acd::kLeaveShowMode, true, true);
}

void MenuInGameAcomplishments::OnBack() {
  GameModeKelvo* mode = RaceMode();
  if (!mode) {
    MenuInGameResultBase::OnBack();
    return;
  }
  // A hidden back button closes this path as well, however OnBack was called.
  if (m_pBack && !m_pBack->IsVisible()) return;
  const int target = mode->GetResultScreenId();
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  // Checked before the cards fly out, so that a result screen which cannot be had leaves this one
  // standing.
  if (!menu || target < 0 || !menu->GetUIScreen(target, true)) return;
  SetState(kStateLeaving, true);
  SwitchToUI(target, nullptr, acd::kBackShowMode, false, true);
}

void MenuInGameAcomplishments::QuitFade() {
  JumpCards(acd::FrameId(acd::kMyTransOut));
  QuitToMainMenu();
}

// ---- sounds ---------------------------------------------------------------------------------

int MenuInGameAcomplishments::PlaySound(const char* name, bool loop) {
  return SoundPlaySound2D(this, name, loop, 1.0f, kSoundGroup, 0);
}

void MenuInGameAcomplishments::StopSound(int& handle) {
  // Qualified because this class's own StopSound hides the base class's. The handle is cleared
  // through the reference, so a second stop does nothing.
  if (handle > 0) IGSObject::StopSound(handle, 0.0f);
  handle = 0;
}

void MenuInGameAcomplishments::StopSounds() {
  for (int* handle : {&m_StarSounds[0], &m_StarSounds[1], &m_StarSounds[2], &m_SummarySound, &m_PlaceLoop,
                      &m_StuntLoop}) {
    // The -1 that follows counts as not playing, just like 0, because the tests ask for a handle
    // above zero.
    StopSound(*handle);
    *handle = -1;
  }
}

void MenuInGameAcomplishments::OnDeactivateOnModule() {
  // A loop does not end by itself, and the module can be deactivated without the screen passing
  // through its leaving state.
  StopSounds();
  MenuInGameResultBase::OnDeactivateOnModule();
}
