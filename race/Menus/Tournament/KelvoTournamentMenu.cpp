/*
 * Runs the tournament screen, which alternates between a carousel of tournament cards and a row of
 * event icons for the selected one, and hands a chosen event to the garage. Show picks the
 * selection and the opening view, SwitchView starts the slide between views, and OnNamedFrame
 * finishes it when the animations report their named frames; until then m_nView is kViewChanging
 * and presses are refused. Buttons, keys and mouse picks meet in OnButtonPressed, which passes
 * them to the handler of the current view. Static members carry the last mode, the chosen event
 * and the picked races from one showing to the next. OnInit must bind the elements before the rest
 * runs, and the code tests them for null because a layout may lack some.
 */
#include "race/Menus/Tournament/KelvoTournamentMenu.h"

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuCommon.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/filesystem/fs.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeAttack.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/GameModes/Challenges/RaceChallengeFaces.h"
#include "race/Menus/FrontEnd/KelvoCommonMenu.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoTournamentMenu> KelvoTournamentMenu::s_RTTI("KelvoTournamentMenu", KelvoTournamentMenu::kClassId,
                                                                 &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
// Gives ChallengeInfoStopAnim a method object, which OnNamedFrame needs to queue the call for the
// end of the frame.
const CRTTIVoidMethod g_KelvoTournamentMenuChallengeInfoStopAnimMethod(
    &KelvoTournamentMenu::s_RTTI, "ChallengeInfoStopAnim",
    &ScriptMethod<KelvoTournamentMenu, &KelvoTournamentMenu::ChallengeInfoStopAnim>);

// Compared with m_nMode in Show to decide whether the old selection still applies.
int KelvoTournamentMenu::s_LastMode = 0;
std::string KelvoTournamentMenu::s_ChosenEventName;

namespace {

constexpr const char* kTournamentGarageLayout = "GameGarageMenu.xui";
constexpr const char* kTournamentHubLayout = "GameKelvaraMenu.xui";
constexpr const char* kTournamentTitleSound = "race_title.wav";
constexpr int kTournamentSfxGroup = 3;
constexpr int kTournamentGarageShowMode = 0;
// Game-mode types that race no opponents: time challenge, time attack, gate
// and ghost challenges.
constexpr int kTournamentSoloModes[] = {3, 5, 11, 12};
constexpr int kTournamentOpponents = 9;
constexpr int kTournamentTimeAttack = 5, kTournamentGhostChallenge = 12;

// Null both when no module is set and when it is of another type, so callers test the result.
KelvoMenu* TournamentModule() { return dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule); }

bool TournamentKeyboardLayout() { return g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed(); }

void TournamentPlayFrame(IUIElement* element, const char* frame) {
  if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
}

// The frame id is looked up once on the group and then used for its direct children; deeper
// elements are not touched.
void TournamentPlayOnChildren(IUIElement* group, const char* frame) {
  if (!group) return;
  const int id = group->GetNFIdByName(frame);
  for (IUIElement* child : group->GetChildren()) child->JumpToNamedFrame(id, 0.0);
}

void TournamentEnable(UIButton* button, bool enabled) {
  if (button) button->SetEnable(enabled);
}

void TournamentShow(IUIElement* element, bool visible) {
  if (element) element->SetVisible(visible);
}

// The recorded ghost a time attack of the race would race against.
bool TournamentRaceGhostExists(const RaceInfo& race) {
  const std::string name = race.GetName() ? race.GetName() : "";
  const std::string profile = g_pSettings ? g_pSettings->GetProfileName() : std::string();
  // The name is cut at its first dot, so "Canyon.race" looks for the ghost of "Canyon"; a name
  // without a dot is used whole.
  const std::string path = GameModeKelvoTimeAttack::GhostFilePath(2, name.substr(0, name.find('.')), profile);
  return !path.empty() && fs::exists(path.c_str());
}

// Labels for the read-out of UpdateDebugInfoText. The trailing spaces part one reward from the
// next, and a kind not listed adds nothing to the name.
const char* TournamentRewardSuffix(int kind) {
  switch (kind) {
    case 4: return "(track)  ";
    case 7: return "(special quad)  ";
    case 9: return "(special victory quad)  ";
    case 11: return "(paint job)  ";
    case 14: return "(game mode)  ";
    case 15: return "(mutator)  ";
    case 16: return " garage slot  ";
    default: return "";
  }
}

}  // namespace

KelvoTournamentMenu::KelvoTournamentMenu() { m_pManager = GetTournamentManager(); }

// Clears what outlives a single screen object, so that a later showing does not pick up the mode,
// chosen event, picked races or shown progress of an earlier one.
void KelvoTournamentMenu::ResetSharedState() {
  s_LastMode = 0;
  s_ChosenEventName.clear();
  s_PickedRaces.clear();
  ResetShownProgress();
}

IUIElementControl* KelvoTournamentMenu::GetStartControl() const { return m_pContinueButton; }

// ---- initialisation --------------------------------------------------------------------------

void KelvoTournamentMenu::OnInit() {
  UIMainMenuScreen::OnInit();
  // Has to precede the loops below, which read the button members it fills.
  BindElements();
  // The arrows are the mouse's: a click on one leaves the focus with the
  // proxy it steps for.
  for (UIButton* arrow : {m_pLeftButton, m_pRightButton}) {
    if (arrow) arrow->SetCanFocus(false);
  }
  // The proxies are the keyboard's; the mouse picks cards and marks itself.
  for (UIButton* proxy : {m_pFakeEpisodesFocus, m_pFakeOffRoadFocus}) {
    if (proxy) proxy->ProcessMouse(false);
  }
  // Their bars grow from nothing while they hold the focus.
  for (const char* bar : {"I_FocusBkg", "I_OffRoadFocusBkg"}) {
    // FocusBarScale continues from the element's current scale, so a bar left at its layout size
    // would first be seen shrinking.
    if (IUIElement* element = FindElement(bar, true)) element->SetScale(vec3(0.0f, 1.0f, 0.0f));
  }
  if (m_pWinRaceButton) m_pWinRaceButton->SetTextExplicit(L"Win / unlock race");
  if (m_pGainLevelButton) m_pGainLevelButton->SetTextExplicit(L"Gain level");
  ReadBackgroundMovies();
}

// A name that is absent, or an element of another class, leaves its member null. Groups are bound
// before the elements searched inside them.
void KelvoTournamentMenu::BindElements() {
  auto find = [this](const char* name) { return FindElement(name, true); };
  auto button = [&find](const char* name) { return dynamic_cast<UIButton*>(find(name)); };
  m_pEpisodes = dynamic_cast<IUIGroup*>(find("G_Episodes"));
  m_pEvents = dynamic_cast<IUIGroup*>(find("G_Events"));
  m_pPlayerLevelInfo = find("G_PlayerLevelInfo");
  m_pPickedRacesGroup = find("G_MP_NumberOfPickedRaces");
  m_pPlayerRank = find("G_PlayerRank");
  m_pPlayerXp = find("G_PlayerXP");
  // Keeps the layout height of the XP box, since ArrangePlayerBoxes moves the box in quick race
  // and needs this value to put it back.
  if (m_pPlayerLevelInfo && m_pPlayerXp) m_fPlayerXpY = m_pPlayerXp->GetRelativePos().y;
  m_pChallengeInfo = find("G_KelvoChallengeInfo");
  m_pChallengeBackground =
      m_pChallengeInfo ? dynamic_cast<IUIImage*>(m_pChallengeInfo->FindElement("I_Background", true)) : nullptr;
  m_pArrows = find("G_Arrows");
  if (m_pArrows) {
    m_pLeftGroup = m_pArrows->FindElement("ID_LEFT_GROUP", true);
    m_pRightGroup = m_pArrows->FindElement("ID_RIGHT_GROUP", true);
  }
  if (m_pLeftGroup) {
    m_pLeftButton = dynamic_cast<UIButton*>(m_pLeftGroup->FindElement("B_Left", true));
    m_pLeftBackground = dynamic_cast<IUIImage*>(m_pLeftGroup->FindElement("Background", true));
  }
  if (m_pRightGroup) {
    m_pRightButton = dynamic_cast<UIButton*>(m_pRightGroup->FindElement("B_Right", true));
    m_pRightBackground = dynamic_cast<IUIImage*>(m_pRightGroup->FindElement("Background", true));
  }
  if (m_pEpisodes) {
    m_pTournamentProgress = m_pEpisodes->FindElement("G_TournamentProgress", true);
    // The screen supervises the group because OnNamedFrame acts on the frames of the cards and the
    // progress bar in it.
    m_pEpisodes->SetAnimationSupervisor(this);
  }
  if (m_pEvents) BindEventsGroup();
  m_pInfoText = dynamic_cast<IUIText*>(find("T_Info"));
  m_pFakeEpisodesFocus = button("B_FakeEpisodesFocusButton");
  m_pFakeOffRoadFocus = button("B_FakeOffRoadFocusButton");
  m_pBackButton = button("B_Back");
  m_pContinueButton = button("B_Continue");
  m_pClearQueueButton = button("B_MPClearQueue");
  m_pStartTournamentButton = button("B_StartTournament");
  m_pWinRaceButton = button("B_WinRace");
  m_pGainLevelButton = button("B_GainLevel");
  m_pChallengeButtonGroup = find("G_ChallengeButton");
  m_pChallengeButton = button("B_KelvoChallenge");
  m_pMovieAnimatorDummy = find("G_MovieMaterialAnimatorDummy");
}

void KelvoTournamentMenu::BindEventsGroup() {
  m_pEventsPad = m_pEvents->FindElement("G_EventsPad", true);
  m_pEventsPadInner = m_pEvents->FindElement("G_EventsPad_Inner", true);
  m_pEpisodeIcon = dynamic_cast<IUIImage*>(m_pEvents->FindElement("I_EpisodeIcon", true));
  m_pRaceInfoUpper = m_pEvents->FindElement("G_RaceInfoUpper", true);
  m_pRaceInfoLower = m_pEvents->FindElement("G_RaceInfoLower", true);
  m_pUnlockNextEpisodeInfo = m_pEvents->FindElement("G_UnlockNextEpisodeInfo", true);
  if (m_pEventsPad) {
    m_pIconTemplate = dynamic_cast<KelvoTournamentEventIcon*>(m_pEventsPad->FindElement("B_DUMMY", true));
    m_pEndMarker = dynamic_cast<KelvoTournamentEventIcon*>(m_pEventsPad->FindElement("B_END_DUMMY", true));
    m_pEventsPad->SetAnimationSupervisor(this);
  }
  // Slot 0 belongs to the end marker and the clones start at 1, which is why GetEventIcon adds one
  // to its index.
  m_Icons[0] = m_pEndMarker;
  m_pEvents->SetAnimationSupervisor(this);
  // Comes after the template and the inner pad are bound; without either of them no clones are
  // made.
  CloneEventIcons();
}

void KelvoTournamentMenu::CloneEventIcons() {
  if (!m_pIconTemplate || !m_pEventsPadInner) return;
  for (int i = 1; i <= kIconCount; ++i) {
    auto* icon = dynamic_cast<KelvoTournamentEventIcon*>(m_pIconTemplate->Clone(m_pEventsPadInner));
    m_Icons[static_cast<size_t>(i)] = icon;
    if (!icon) continue;
    // Names count from zero while slots count from one: slot 1 holds B_EVENT_0, the icon of event
    // 0.
    icon->SetName(("B_EVENT_" + std::to_string(i - 1)).c_str());
    icon->SetAnimationSupervisor(this);
  }
  // The template only gives the clones their look and the row its start.
  m_pIconTemplate->SetVisible(false);
}

void KelvoTournamentMenu::ReadBackgroundMovies() {
  // The root is kept apart from the moving key, because it is the root that must be released after
  // the walk.
  ScriptRef root = LoadScript(kMoviesScript);
  for (ScriptRef key = root; key; key = key.Next()) {
    if (key.IsKeyword("MainMovie")) {
      m_MainMovie = std::string(key.GetString(0).c_str()) + ".wmv";
    } else if (key.IsKeyword("EventMovie")) {
      // Order in the script is meaningful: UpdateBackgroundMovie uses the tournament index as the
      // index into this list. Entries are appended, so a second reading would double them.
      m_EventMovies.push_back(std::string(key.GetString(0).c_str()) + ".wmv");
    }
  }
  root.Release();
}

// ---- the shown list --------------------------------------------------------------------------

int KelvoTournamentMenu::GetTournamentCount() const { return m_pManager ? m_pManager->GetEventCount(false) : 0; }

// Counts with the flag set, and Show accepts a selection anywhere below this number, while the
// carousel only steps within GetTournamentCount.
int KelvoTournamentMenu::GetAllTournamentCount() const { return m_pManager ? m_pManager->GetEventCount(true) : 0; }

Tournament* KelvoTournamentMenu::GetTournament(int index) const {
  return m_pManager ? m_pManager->GetTournament(index) : nullptr;
}

TournamentEvent* KelvoTournamentMenu::GetFocusedEvent() const {
  return m_pManager ? m_pManager->GetEvent(m_nSelected, m_nFocusedEvent) : nullptr;
}

// Limited to the icons that exist, so loops over this count stay inside m_Icons even for a
// tournament with more events.
int KelvoTournamentMenu::GetIconCount() const {
  const Tournament* tournament = GetSelectedTournament();
  return tournament ? std::min(static_cast<int>(tournament->m_Events.size()), kIconCount) : 0;
}

// An index out of range and a clone that failed both give null.
KelvoTournamentEventIcon* KelvoTournamentMenu::GetEventIcon(int index) const {
  return index >= 0 && index < kIconCount ? m_Icons[static_cast<size_t>(index) + 1] : nullptr;
}

// ---- opening and closing ---------------------------------------------------------------------

void KelvoTournamentMenu::Show(void* data) {
  if (m_nForcePreviousUI < 0 && !IsMultiplayerPicking()) {
    // Only a return screen not yet set is filled in, and multiplayer picking keeps whatever its
    // caller arranged.
    if (KelvoMenu* module = TournamentModule()) m_nForcePreviousUI = module->GetMenuScreenId(kTournamentHubLayout);
  }
  // The selection survives only if it still exists and the mode is the one last shown. HideScreen
  // resets s_LastMode unless an event was chosen, so coming back from the garage keeps the place
  // and an ordinary visit starts at the first tournament.
  if (m_nSelected >= GetAllTournamentCount() || m_nMode != s_LastMode) {
    m_nSelected = 0;
    ResetEventFocus();
  }
  s_LastMode = m_nMode;
  m_pUnlockAnimElement = nullptr;
  bool unlockPending = false;
  // In career the first tournament marked new takes the selection. It also forces the episodes
  // view below, whatever the caller asked for, so that its card is on screen.
  for (int i = 0; m_nMode == kModeCareer && i < GetTournamentCount(); ++i) {
    const Tournament* tournament = GetTournament(i);
    if (!tournament || !tournament->m_New) continue;
    m_nSelected = i;
    ResetEventFocus();
    unlockPending = true;
    break;
  }
  if (g_pBrimelGame) g_pBrimelGame->ResetNetworkNotice();
  // The pointer must really be an IUIData, since the static cast cannot check it. Null or another
  // kind of data gives 0.
  auto* holder = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data));
  const int value = holder ? holder->m_Value : 0;
  // The base's show runs the entry, which marks the screen in transition.
  UIMainMenuScreen::Show(data);
  RegisterKeyRequest(0);
  // The pointer over the cards and the marks, which are no controls of
  // their own, comes to the screen.
  RegisterMouseButtonRequest(0);
  RegisterMouseAxisRequest(0);
  UpdatePickedRacesCount();
  UpdateEpisodeCards(true, true);

  const bool events = (value == kOpenEvents || value == kOpenChosenEvent) && !unlockPending;
  m_nView = events ? kViewEvents : kViewEpisodes;
  // Both groups are first put in their settled state; the slide-in further down then starts from
  // there.
  TournamentPlayOnChildren(m_pEpisodes, m_nView == kViewEpisodes ? "Visible" : "Hidden");
  TournamentPlayOnChildren(m_pEvents, m_nView == kViewEvents ? "Visible" : "Hidden");
  if (value == kOpenChosenEvent && !unlockPending) {
    RestoreChosenEvent();
  } else {
    // A name left over would make HideScreen keep the mode as if an event had been started from
    // this visit.
    s_ChosenEventName.clear();
  }

  LayOutEventIcons();
  FillEventIcons();
  FadeEventIcons(0.0f);
  UpdateRaceInfo();
  UpdateUnlockNextEpisodeInfo();
  UpdatePlayerLevelInfo();
  PlayChallengeInfoFrame("Idle");
  if (m_nView == kViewEpisodes) {
    ResetEventIconPositions();
    TournamentPlayOnChildren(m_pEpisodes, "SlideIn");
    ResetEventFocus();
    // Slot 3 of the seven is the middle one and holds the selected tournament.
    ArrangeCardDepth(3);
  } else {
    // OnPostUpdate advances the slide only in kViewEventsSliding, a state this path skips, so the
    // step is made here once with no time passed.
    StepEventSlideIn(0.0f, true);
    PlayStarsFrame("Appear");
  }
  UpdateBackgroundMovie();
  TournamentPlayFrame(m_pMovieAnimatorDummy, "SlideIn");
  TournamentPlayFrame(m_pPlayerLevelInfo, "SlideIn");
  ArrangePlayerBoxes();
  // Stays off until the challenge panel reports AppearEnd to OnNamedFrame.
  TournamentEnable(m_pChallengeButton, false);
  // The start button must have its state before the focus is linked, because LinkLowerButton
  // chooses between start and back by it.
  UpdateButtons();
  LinkKeyboardFocus();
  FitToScreenHeight();
}

void KelvoTournamentMenu::ArrangePlayerBoxes() {
  if (!m_pPlayerRank || !m_pPlayerXp) return;
  const vec3 at = m_pPlayerXp->GetRelativePos();
  if (m_nMode == kModeQuickRace) {
    m_pPlayerRank->SetVisible(false);
    // Quick race has no rank box, and the XP box takes its height; sideways and depth positions
    // stay as they were.
    m_pPlayerXp->SetRelativePos(vec3(at.x, m_pPlayerRank->GetRelativePos().y, at.z));
  } else {
    m_pPlayerRank->SetVisible(true);
    m_pPlayerXp->SetRelativePos(vec3(at.x, m_fPlayerXpY, at.z));
  }
}

void KelvoTournamentMenu::LinkKeyboardFocus() {
  if (!TournamentKeyboardLayout() || !m_pBackButton || !m_pStartTournamentButton || !m_pFakeEpisodesFocus ||
      !m_pFakeOffRoadFocus) {
    return;
  }
  LinkLowerButton();
  // Link 0 of the card proxy is answered by link 1 of the challenge proxy, so a move between them
  // can be undone by the opposite one.
  m_pFakeEpisodesFocus->SetNewNavigationConnection(0, m_pFakeOffRoadFocus);
  m_pFakeOffRoadFocus->SetNewNavigationConnection(1, m_pFakeEpisodesFocus);
  // Comes last, when the links are in place, and matters for the arrows: EpisodeFocusOk lets them
  // act only while this proxy has the focus.
  FocusControl(m_pFakeEpisodesFocus, true);
}

// Down from the cards leads to the start button while it can be pressed,
// else to back; picking a race enables the button after the screen linked
// its keys, so each change of the button links again.
void KelvoTournamentMenu::LinkLowerButton() {
  if (!TournamentKeyboardLayout() || !m_pBackButton || !m_pStartTournamentButton || !m_pFakeEpisodesFocus) return;
  UIButton* lower = m_pStartTournamentButton->IsEnabled() ? m_pStartTournamentButton : m_pBackButton;
  lower->SetNewNavigationConnection(0, m_pFakeEpisodesFocus);
  m_pFakeEpisodesFocus->SetNewNavigationConnection(1, lower);
}

// Screens taller than 16:9 keep the groups nearer the middle.
void KelvoTournamentMenu::FitToScreenHeight() {
  if (!m_pEpisodes || !m_pEvents || !g_pGame) return;
  const float width = static_cast<float>(g_pGame->GetScreenWidth());
  // Compares the height with that of a 16:9 picture of the same width. 1920 by 1200 gives (1200 -
  // 1080) * 0.4 = 48, 1920 by 1080 gives 0, and a wider screen gives a negative offset.
  const float offset = (static_cast<float>(g_pGame->GetScreenHeight()) - width * 0.5625f) * 0.4f;
  for (IUIElement* element : {static_cast<IUIElement*>(m_pEpisodes), static_cast<IUIElement*>(m_pEvents),
                              FindElement("G_PlayerLevelInfo_Inner", true)}) {
    // The position is set, not added to, so showing the screen again does not push the groups
    // further.
    if (element) element->SetRelativePos(vec3(0.0f, offset, 0.0f));
  }
}

void KelvoTournamentMenu::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  // The icon and card pictures are dropped while the screen is hidden; Show refills the cards
  // through UpdateEpisodeCards.
  if (m_pEpisodeIcon) m_pEpisodeIcon->SetTexture("");
  for (int card = 0; card < 7; ++card) {
    for (const char* name : {"I_Screenshot", "I_ScreenshotBackground", "I_EpisodeTitle"}) ClearCardImage(name, GetCard(card));
  }
  // Frames still waiting belong to this showing and would otherwise start in the next one.
  m_DeferredFrames.clear();
  UnregisterMouseButtonRequest();
  UnregisterMouseAxisRequest();
  // An empty name means no event was started, so the next Show treats the mode as changed and
  // begins at the first tournament.
  if (s_ChosenEventName.empty()) s_LastMode = kModeNone;
}

void KelvoTournamentMenu::OnTransOutStart() {
  if (m_nView == kViewEpisodes) {
    PlayEpisodesFrame("SlideOut");
    // The challenge panel is sent away only in career and only with challenge events to show; in
    // the events view SwitchView has already done it.
    if (m_pManager && m_nMode == kModeCareer && m_pManager->CountChallengeEvents(false) > 0) {
      PlayChallengeInfoFrame("Disappear");
    }
  } else {
    PlayEventsFrame("SlideOut");
  }
  TournamentPlayFrame(m_pPlayerLevelInfo, "SlideOut");
  UIMainMenuScreen::OnTransOutStart();
}

// ---- buttons and keys ------------------------------------------------------------------------

bool KelvoTournamentMenu::EpisodeFocusOk() const {
  // With the keyboard layout the arrows work only while the card proxy holds the focus, so a press
  // meant for a button below does not move the cards.
  return !TournamentKeyboardLayout() || (m_pFakeEpisodesFocus && m_pFakeEpisodesFocus->IsFocus());
}

void KelvoTournamentMenu::OnKeyEscape() { PressNamed(m_pBackButton); }

void KelvoTournamentMenu::OnKeyEnter() { PressNamed(m_pContinueButton); }

// Presses made by code, from EpisodesMousePress and OnNamedFrame, pass the same gate as real ones.
// A button member that was not found arrives as null and is ignored.
void KelvoTournamentMenu::OnButtonPressed(UIButton* button, int parameter) {
  // A press while the screen already leaves (Enter reaches both the focused
  // button and the screen) must not start a second switch.
  if (!button || m_nView == kViewChanging || m_pUnlockAnimElement || m_bLeaving || IsTransitionOut()) return;
  // The two picking buttons are settled before the views are told apart, so they work over the
  // cards and over the events alike.
  if (IsMultiplayerPicking() && button == m_pClearQueueButton) {
    if (!m_bCarouselMoving) ClearPickedRaces();
    return;
  }
  if (IsMultiplayerPicking() && button == m_pStartTournamentButton) {
    if (CountPickedInList() > 0) ConfirmPickedRaces();
    return;
  }
  if (m_nView == kViewEpisodes) {
    if (HandleEpisodesButton(button)) return;
  } else if (HandleEventsButton(button)) {
    return;
  }
  (void)parameter;
}

// True means the button belongs to this view, even when its action was refused, as for an arrow at
// the end of the list.
bool KelvoTournamentMenu::HandleEpisodesButton(UIButton* button) {
  const bool keyboard = TournamentKeyboardLayout();
  if (button == m_pWinRaceButton) {
    if (m_pManager) m_pManager->CompleteCurrentGroup();
    DeveloperRefresh(true);
  } else if (button == m_pGainLevelButton) {
    if (ExperienceManager* experience = GetExperienceManager()) experience->GrantNextLevel();
    DeveloperRefresh(true);
  } else if (button == m_pLeftButton || button == m_pRightButton) {
    const bool next = button == m_pRightButton;
    // With five tournaments and 4 selected, 4 + 1 < 5 fails and the right arrow does nothing.
    const bool possible = next ? m_nSelected + 1 < GetTournamentCount() : m_nSelected > 0;
    if (!m_bCarouselMoving && EpisodeFocusOk() && possible) StepCarousel(next);
  } else if (button == m_pContinueButton || (keyboard && button == m_pFakeEpisodesFocus)) {
    const Tournament* selected = GetSelectedTournament();
    // A locked tournament opens only while races are picked for multiplayer, where unlocking does
    // not count.
    if (selected && (selected->m_Unlocked || IsMultiplayerPicking())) SwitchView(kViewEvents);
  } else if (button == m_pBackButton) {
    OnBack();
  } else if (button == m_pChallengeButton || (keyboard && button == m_pFakeOffRoadFocus)) {
    if (m_pManager && m_pManager->CountChallengeEvents(false) > 0) OpenChallengeTournament();
  } else {
    return false;
  }
  return true;
}

bool KelvoTournamentMenu::HandleEventsButton(UIButton* button) {
  const bool keyboard = TournamentKeyboardLayout();
  // The arrows need the settled view; while the icons still slide in they fall through and the
  // method returns false.
  if ((button == m_pLeftButton || button == m_pRightButton) && m_nView == kViewEvents) {
    if (!EpisodeFocusOk()) return true;
    const bool left = button == m_pLeftButton;
    SetFocusedEvent(m_nFocusedEvent + (left ? -1 : 1));
    IUIElement* group = left ? m_pLeftGroup : m_pRightGroup;
    IUIImage* background = left ? m_pLeftBackground : m_pRightBackground;
    // The arrow's nudge is played only if its picture is visible, and UpdateArrows hides it when
    // no events lie further that way.
    if (group && background && background->IsVisible()) TournamentPlayFrame(group, "Change");
  } else if (button == m_pContinueButton || (keyboard && button == m_pFakeEpisodesFocus)) {
    if (IsMultiplayerPicking()) {
      TogglePickedEvent();
    } else {
      StartFocusedEvent();
    }
  } else if (button == m_pBackButton) {
    // Leaving the last entry of the full list in career returns to the first tournament: with
    // eight in the list, back from index 7 selects 0. The reset must precede SwitchView, which
    // redraws the cards from the selection.
    if (m_nMode == kModeCareer && m_nSelected == GetAllTournamentCount() - 1) {
      m_nSelected = 0;
      ResetEventFocus();
    }
    SwitchView(kViewEpisodes);
  } else if (button == m_pWinRaceButton) {
    WinFocusedEvent();
  } else {
    return false;
  }
  return true;
}

// Brings the cards, events and level display in line with progress changed behind the screen's
// back, then saves. The achievement check runs only on request.
void KelvoTournamentMenu::DeveloperRefresh(bool evaluate) {
  UpdateEpisodeCards(true, false);
  RefreshEventView();
  UpdatePlayerLevelInfo();
  if (evaluate) {
    if (auto* achievements = dynamic_cast<IRaceAchievements*>(g_KelvoManagers.achievementsManager)) {
      achievements->CheckProgress(0, 0, 0.0f, 0.0f);
    }
  }
  SaveSettings();
}

void KelvoTournamentMenu::WinFocusedEvent() {
  TournamentEvent* event = GetFocusedEvent();
  if (!event || !m_pManager) return;
  event->m_Rating = g_pSettings ? g_pSettings->GetDifficulty() : 0;
  // A negative place means none yet; 999 lets the first result win. With no place a draw of 2
  // gives 2, and with 1 already reached the same draw leaves 1.
  const int old = event->m_BestPlace < 0 ? 999 : event->m_BestPlace;
  event->m_BestPlace = std::min(old, RandomIntInRange(0, 3));
  if (event->m_Kind == TournamentEvent::kChallenge) event->m_BestPlace = 0;
  if (event->m_GameMode == 3) {
    event->m_BestPlace = 0;
    // A medal is never lowered: one of 3 with a draw of 1 stays 3.
    event->m_Medal = std::max(event->m_Medal, RandomIntInRange(1, 4));
  }
  event->m_Played = 1;
  // Unlocks are worked out from the new result before the refresh redraws and saves them.
  m_pManager->RefreshUnlocks(false);
  DeveloperRefresh(true);
}

// ---- views and going back --------------------------------------------------------------------

void KelvoTournamentMenu::SwitchView(int view) {
  if (!m_pEpisodes || !m_pEvents) return;
  // Remembers where the slide leads, since m_nView holds only kViewChanging meanwhile;
  // UpdateBackgroundMovie reads it to choose the film.
  m_LastView = view;
  // Drops a card the mouse was still walking towards, or the carousel would move on after the
  // return.
  m_nTarget = -1;
  if (view == kViewEpisodes) {
    UpdateEpisodeCards(true, false);
    PlayEpisodesFrame("SlideIn");
    PlayEventsFrame("SlideOut");
    ArrangeCardDepth(3);
  } else {
    ResetEventIconPositions();
    PlayEpisodesFrame("SlideOut");
    PlayEventsFrame("SlideIn");
    TournamentShow(m_pInfoText, false);
    PlayStarsFrame("Idle");
    if (!IsMultiplayerPicking() && m_pManager && m_pManager->CountChallengeEvents(false) > 0) {
      PlayChallengeInfoFrame("Disappear");
    }
    RefreshEventView();
    SoundPlaySound2D(this, kTournamentTitleSound, false, 1.0f, kTournamentSfxGroup, 0);
  }
  UpdateButtons();
  // From here OnButtonPressed refuses everything until the events pad reports EndSlideIn or
  // Hidden. Set after UpdateButtons, which still works from the view being left; OnNamedFrame
  // calls it again on arrival.
  m_nView = kViewChanging;
  m_bCarouselMoving = false;
  // The end of this slide triggers the change of film in OnNamedFrame.
  TournamentPlayFrame(m_pMovieAnimatorDummy, "SlideOut");
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) background->FlashForeground();
}

void KelvoTournamentMenu::OnBack() {
  KelvoMenu* module = TournamentModule();
  if (IsMultiplayerPicking()) {
    // The return screen is left alone here, because picking goes back to whoever opened it.
    SaveSettings();
  } else if (module) {
    m_nForcePreviousUI = module->GetMenuScreenId(kTournamentHubLayout);
  }
  // During a transition the screen does not leave, and m_bLeaving stays clear so that back can be
  // pressed again.
  if (!IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU)) return;
  m_bLeaving = true;
  BackToPreviousUI(-1, nullptr, true);
}

// ---- named frames ----------------------------------------------------------------------------

void KelvoTournamentMenu::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  // Sorts frames by the element they come from. Most branches return at once, so the base class
  // hears only of frames that none of them claimed.
  auto* element = dynamic_cast<IUIElement*>(timeline);
  if (element && element == m_pEventsPad) {
    if (frame == GetNFIdByName("EndSlideIn")) {
      LayOutEventIcons();
      // The icons are in place but still have their own slide to do, which OnPostUpdate steps from
      // this state.
      m_nView = kViewEventsSliding;
      PlayStarsFrame("Appear");
    } else if (frame == GetNFIdByName("Hidden")) {
      // The events pad being fully hidden is what completes the way back to the cards.
      m_nView = kViewEpisodes;
      UpdateDebugInfoText();
    }
    UpdateButtons();
    return;
  }
  if (element && element == m_pMovieAnimatorDummy) {
    if (frame == GetNFIdByName("EndSlideOut")) UpdateBackgroundMovie();
    return;
  }
  if (element && element == m_pChallengeBackground) {
    if (frame == GetNFIdByName("AppearEnd")) {
      if (m_pManager && m_pManager->CountChallengeEvents(true) == 0 && g_pGame) {
        // Queued for the end of the frame rather than called, because this code runs inside a
        // callback of the panel's own animation, which the jump would move.
        g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_KelvoTournamentMenuChallengeInfoStopAnimMethod));
      }
      TournamentEnable(m_pChallengeButton, true);
    } else if (frame == GetNFIdByName("Disappear")) {
      TournamentEnable(m_pChallengeButton, false);
    }
    return;
  }
  if (element && element == m_pTournamentProgress) {
    if (frame == GetNFIdByName("EndSlideIn")) {
      PlayProgressFrame("Appear");
      UpdateTournamentProgress();
      // The challenge panel waits for the progress bar to finish sliding in, then appears if there
      // are challenge events and no multiplayer picking.
      if (!IsMultiplayerPicking() && m_pManager && m_pManager->CountChallengeEvents(false) > 0) {
        PlayChallengeInfoFrame("Appear");
      }
    }
    return;
  }
  if (element && element == m_pUnlockAnimElement && frame == element->GetNFIdByName("EndUnlock")) {
    // While this pointer is set presses are refused and buttons disabled, so it is cleared before
    // UpdateButtons brings them back.
    m_pUnlockAnimElement = nullptr;
    UpdateButtons();
    return;
  }
  // Only direct children of the episodes group, the level of the cards, are taken here, and only
  // in the settled episodes view.
  if (m_nView == kViewEpisodes && m_pEpisodes && element && element->GetParent() == m_pEpisodes) {
    const char* name = GetNFNameById(frame);
    const std::string card = name ? name : "";
    if (card == "EnterFromLeftEnd" || card == "EnterFromRightEnd") {
      // Must be cleared before the press below, since HandleEpisodesButton refuses a step while
      // the carousel moves.
      m_bCarouselMoving = false;
      if (m_nTarget == -1 || m_nTarget == m_nSelected) {
        m_nTarget = -1;
      } else {
        // Continues a mouse pick one card at a time: from 2 to 5 it presses right again at 3 and
        // at 4, and at 5 the branch above clears the target.
        OnButtonPressed(m_nTarget > m_nSelected ? m_pRightButton : m_pLeftButton, 1);
      }
    } else if (card == "EnterFromRightMiddle" || card == "EnterFromLeftMiddle") {
      // The depth order changes halfway through the step, not at its start or end.
      ArrangeCardDepth(3);
    }
  }
  // The icons' own focus looks hang on their frames too.
  if (auto* icon = dynamic_cast<KelvoTournamentEventIcon*>(element)) {
    icon->OnNamedFrame(frame, timeline);
    return;
  }
  UIMainMenuScreen::OnNamedFrame(frame, timeline);
}

void KelvoTournamentMenu::ChallengeInfoStopAnim() { PlayChallengeInfoFrame("AppearStop"); }

void KelvoTournamentMenu::PlayChallengeInfoFrame(const char* frame) {
  if (!m_pChallengeInfo) return;
  TournamentPlayOnChildren(m_pChallengeInfo, frame);
  IUIElement* pad = FindElement("I_OffRoad", true);
  IUIElement* keyboard = FindElement("I_OffRoad_PC", true);
  // The pad and keyboard pictures replace each other, so they are switched only if the layout has
  // both.
  if (pad && keyboard) {
    pad->SetVisible(!TournamentKeyboardLayout());
    keyboard->SetVisible(TournamentKeyboardLayout());
  }
}

void KelvoTournamentMenu::PlayEventsFrame(const char* frame) { TournamentPlayOnChildren(m_pEvents, frame); }

// ---- per frame -------------------------------------------------------------------------------

bool KelvoTournamentMenu::IsPaused() const {
  // Without the common menu the screen counts as running.
  const MenuCommon* common = MenuCommon::Find();
  return common && common->m_bAwardPopupOpen;
}

void KelvoTournamentMenu::OnPostUpdate() {
  UIMainMenuScreen::OnPostUpdate();
  const bool paused = IsPaused();
  SetAnimationSpeed(paused ? 0.0 : 1.0);
  const float dt = static_cast<float>(GetTimeDelta());
  // The clock of the deferred frames stands still during a popup, while awards are pending and
  // when nothing waits, so their delays cover only time the player sees the screen.
  if (!paused && !KelvoCommonMenu::AreAwardsPending() && !m_DeferredFrames.empty()) m_fDeferredTime += dt;
  if (m_nView == kViewEventsSliding) StepEventSlideIn(dt, false);
  // Asked afresh rather than joined to the line above, because this part also serves the settled
  // events view.
  if (m_nView == kViewEventsSliding || m_nView == kViewEvents) {
    bool focusMoving = false;
    for (int i = 0; i < GetIconCount(); ++i) {
      if (KelvoTournamentEventIcon* icon = GetEventIcon(i); icon && icon->IsAnimating()) focusMoving = true;
    }
    m_bPadScrolling = ScrollEventPad(dt);
    // In the events view the flag is worked out anew each frame from the icons and the pad. In the
    // episodes view it is left alone, as the card frames in OnNamedFrame clear it.
    m_bCarouselMoving = focusMoving || m_bPadScrolling;
  } else {
    m_bPadScrolling = false;
  }
  if (!m_DeferredFrames.empty()) RunDeferredFrames();
  const ExperienceManager* experience = GetExperienceManager();
  // Called frame after frame for as long as the displayed experience differs from the real one.
  if (!paused && experience && experience->GetSingleExperience() != GetShownExperience()) UpdateXpCounter();
  UpdateArrows();
  UpdateChallengeEmphasis(dt);
  UpdateEpisodesFocusBkg();
  UpdateOffRoadFocusBkg();
}

void KelvoTournamentMenu::UpdateArrows() {
  // Both stay false while the views change, which hides the arrows during the slide.
  bool left = false, right = false;
  if (m_nView == kViewEventsSliding || m_nView == kViewEvents) {
    left = m_nFirstVisibleEvent > 0;
    const Tournament* tournament = GetSelectedTournament();
    // If the window held five events and started at 2, it would cover 2 to 6, and the right arrow
    // would need at least eight events.
    right = tournament && m_nFirstVisibleEvent + kWindowSize < static_cast<int>(tournament->m_Events.size());
  } else if (m_nView == kViewEpisodes) {
    left = m_nSelected > 0;
    right = m_nSelected + 1 < GetTournamentCount();
  }
  const std::pair<IUIImage*, UIButton*> arrows[] = {{m_pLeftBackground, m_pLeftButton},
                                                    {m_pRightBackground, m_pRightButton}};
  for (int i = 0; i < 2; ++i) {
    auto [background, button] = arrows[i];
    if (!background) continue;
    background->SetVisible(i == 0 ? left : right);
    // Full strength is given only under the pointer, measured on the button and not on the
    // picture.
    background->SetOpacity(button && button->InExtents(m_MouseX, m_MouseY) ? 1.0f : 0.8f);
  }
}

// ---- buttons' state and labels ---------------------------------------------------------------

void KelvoTournamentMenu::UpdateButtons() {
  const bool keyboard = TournamentKeyboardLayout();
  for (UIButton* button : {m_pBackButton, m_pClearQueueButton, m_pWinRaceButton, m_pGainLevelButton,
                           m_pStartTournamentButton}) {
    // These buttons take the focus only in the keyboard layout; otherwise they are pressed without
    // it.
    if (button) button->SetCanFocus(keyboard);
  }
  const bool picking = IsMultiplayerPicking();
  const bool animating = m_pUnlockAnimElement != nullptr;
  TournamentShow(m_pStartTournamentButton, picking);
  TournamentShow(m_pClearQueueButton, picking);
  // A network game needs at least one race of the shown list.
  const int picked = picking ? CountPickedInList() : 0;
  // The state is read before the change, so the navigation is linked again only when the button
  // really switches.
  const bool startWasEnabled = m_pStartTournamentButton && m_pStartTournamentButton->IsEnabled();
  TournamentEnable(m_pStartTournamentButton, picked > 0 && !animating);
  if (m_pStartTournamentButton && m_pStartTournamentButton->IsEnabled() != startWasEnabled) LinkLowerButton();
  TournamentEnable(m_pClearQueueButton, picked > 0);
  if (m_pContinueButton) {
    if (m_nView == kViewEventsSliding || m_nView == kViewEvents) {
      const TournamentEvent* event = GetFocusedEvent();
      // While picking the button works even for an event that is not available in career, and its
      // label tells whether the press adds or removes the race.
      m_pContinueButton->SetEnable((event && event->m_Available) || picking);
      m_pContinueButton->SetText(!picking        ? "&X_NaviHint_Tournament_StartRace&"
                                 : IsFocusPicked() ? "&X_NaviHint_MP_RemoveRace&"
                                                   : "&X_NaviHint_MP_AddRace&");
    } else {
      const Tournament* selected = GetSelectedTournament();
      // A running unlock animation disables it here, in step with the refusal in OnButtonPressed.
      m_pContinueButton->SetEnable(selected && (selected->m_Unlocked || picking) && !animating);
      m_pContinueButton->SetText(picking                       ? "&X_NaviHint_Select&"
                                 : m_nMode == kModeQuickRace ? "&X_NaviHint_ChooseMap_SelectMode&"
                                                             : "&X_NaviHint_ChooseMap_SelectMap&");
    }
  }
  // The two shortcuts change saved progress, so they need the developer option and career mode,
  // and they go away during an unlock animation.
  const bool developer = g_DeveloperOptions.UseDeveloperKeys && m_nMode == kModeCareer && !animating;
  for (UIButton* button : {m_pWinRaceButton, m_pGainLevelButton}) {
    TournamentShow(button, developer);
    TournamentEnable(button, developer);
  }
}

// ---- the developer read-out ------------------------------------------------------------------

void KelvoTournamentMenu::UpdateDebugInfoText() {
  if (!m_pInfoText) return;
  std::string text = "Points: " + std::to_string(m_pManager ? m_pManager->GetTotalStars() : 0) + "\n\n";
  const Tournament* selected = GetSelectedTournament();
  // Details of the tournament are added only over the cards; the line of text is hidden in the
  // other views anyway.
  if (m_nView == kViewEpisodes && selected) {
    text += "Episode: " + selected->m_DisplayText + "\n";
    text += "Required points: " + std::to_string(selected->m_RequiredPoints) + "\n";
    text += std::string("Is completed: ") + (selected->m_Completed ? "yes" : "no") + "\n";
    if (!selected->m_Rewards.empty()) {
      text += "Unlockables: ";
      for (const TournamentReward& reward : selected->m_Rewards) text += reward.name + TournamentRewardSuffix(reward.kind);
    }
  }
  m_pInfoText->SetVisible(m_nView == kViewEpisodes);
  m_pInfoText->SetTextExplicit(std::wstring(text.begin(), text.end()).c_str());
}

// ---- title and resources ---------------------------------------------------------------------

void KelvoTournamentMenu::GetMenuTitle(std::string& out, const char* suffix) const {
  // An open award popup takes over the title before the mode is looked at, and a level award
  // leaves it blank.
  if (const MenuCommon* common = MenuCommon::Find(); common && common->m_bAwardPopupOpen) {
    out = common->m_bLevelAwardShown ? "" : "&MenuAward_ScreenTitle&";
    return;
  }
  // A null suffix counts as empty. With "_Short", quick race gives the key
  // "&MenuTitle_Short_UI_QUICK_RACE_MENU&".
  const std::string prefix = suffix ? suffix : "";
  if (m_nMode == kModeQuickRace) {
    out = "&MenuTitle" + prefix + "_UI_QUICK_RACE_MENU&";
  } else if (IsMultiplayerPicking()) {
    out = "&MenuTitle" + prefix + "_UI_MPL_CHOOSE_EVENT_MENU&";
  } else {
    UIMainMenuScreen::GetMenuTitle(out, suffix);
  }
}

void KelvoTournamentMenu::GetResourcesUsed(std::vector<std::string>& list) const {
  // Names are appended, keeping what the caller collected already. race_title.wav is the sound
  // SwitchView plays.
  for (const char* name :
       {"sprite_desat.mat", "card_focus.mat", "menu_fill_with_color.mat", "tournament_reward_background.dds",
        "rewards_icon.dds", "boosts_icon.dds", "challenge_icons.dds", "menu_tournament_whoosh_select_map_00.wav",
        "menu_tournament_select_mode_00.wav", "menu_up_01.wav", "whoosh_map.wav", "race_title.wav",
        "rewards_icons_2.dds"}) {
    list.emplace_back(name);
  }
  UIMainMenuScreen::GetResourcesUsed(list);
}

// ---- starting an event -----------------------------------------------------------------------

void KelvoTournamentMenu::StartFocusedEvent() {
  TournamentEvent* event = GetFocusedEvent();
  if (!event || !event->m_Available || !m_pManager) return;
  KelvoMenu* module = TournamentModule();
  const int garage = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_GARAGE_MENU, kTournamentGarageLayout) : -1;
  // The garage is checked before the race is touched, so a failed start leaves no half-prepared
  // race.
  if (garage < 0) return;
  // The event's own race, set up for it; a card's copy plays as that card.
  if (!FindFocusedRaceInfo()) return;
  RaceInfo* race = m_pManager->SelectEventRace(*event);
  if (!race) return;
  race->m_FromEvent = m_nMode == kModeCareer ? 1 : 0;
  // The list is emptied first, or each new start of the same race would add another nine cars.
  race->m_AiCars.clear();
  const int type = event->m_GameMode;
  // A mode not in the solo list gets opponents, so a new mode without them has to be added there.
  if (std::find(std::begin(kTournamentSoloModes), std::end(kTournamentSoloModes), type) ==
      std::end(kTournamentSoloModes)) {
    auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
    const int count = logic ? logic->GetCarCount() : 0;
    for (int i = 0; i < kTournamentOpponents; ++i) {
      // The shared generator, one step a draw, as every other draw of it.
      const uint64_t state = rnd::Step(rnd::GetState());
      // The new state is stored before its use, so the next draw continues from it and does not
      // repeat the same car.
      rnd::SetState(state);
      // The low 16 bits are dropped and the mask keeps the number within a non-negative int. A
      // shifted value of 23 with ten cars picks 23 % 10 = 3; with no cars the index is 0 and the
      // division is avoided. The same car may be drawn more than once.
      const int index = count > 0 ? static_cast<int>((state >> 16) & 0x7FFFFFFF) % count : 0;
      race->m_AiCars.push_back(AiCarEntry{logic ? logic->GetCar(index, 1) : nullptr, 1});
    }
  }
  if (type == kTournamentGhostChallenge) race->m_GhostKind = 1;
  // Set both ways, so a value from an earlier start does not remain when the ghost file is absent.
  if (type == kTournamentTimeAttack) race->m_GhostKind = TournamentRaceGhostExists(*race) ? 2 : 0;
  // Must be set before the switch: HideScreen finds it and keeps the mode, and a later Show with
  // kOpenChosenEvent uses it to return to this event.
  s_ChosenEventName = event->m_Name;
  SwitchToUIOwned(garage, new UIDataInt(kGarageFromTournament), kTournamentGarageShowMode, false, true);
}

// ---- background films ------------------------------------------------------------------------

void KelvoTournamentMenu::UpdateBackgroundMovie() {
  // During a change the destination view decides, so the new film can start before the slide is
  // over.
  const int view = m_nView == kViewChanging ? m_LastView : m_nView;
  std::string name;
  if (view == kViewEpisodes) {
    name = m_MainMovie;
  } else if (m_nSelected >= 0 && m_nSelected < static_cast<int>(m_EventMovies.size())) {
    name = m_EventMovies[static_cast<size_t>(m_nSelected)];
  }
  if (name.empty() || !fs::exists(name.c_str())) return;
  KelvoMenuBackground* background = KelvoMenuBackground::Current();
  // A film still waiting to start is not replaced by a second request.
  if (!background || !background->GetFilmWindow() || background->GetPendingFilm().bActive) return;
  if (!background->AreFilmsEnabled()) return;
  // Asking again for the film that is playing would start it from the beginning.
  if (background->IsFilmPlaying() && background->GetFilm() == name) return;
  background->PlayFilm(true, name, false, false);
}
