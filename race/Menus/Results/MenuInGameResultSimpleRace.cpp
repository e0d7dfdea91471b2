/*
 * Runs the results table and the second screen of leaderboard comparisons that follows it, as the
 * common ground for the result screens of the race modes. OnInit finds the layout's elements by
 * name and makes the screen the supervisor of their timelines, so OnNamedFrame learns how far an
 * animation has got and sets m_State. StepState turns that state into the next timeline jump, then
 * waits for another report. ShowResults and StartSecondScreen switch between the two screens on
 * button presses. Show registers the screen with the leaderboard helper, and each way out removes
 * it again.
 */
#include "race/Menus/Results/MenuInGameResultSimpleRace.h"
#include "race/Menus/Results/ResultTableText.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Progression/Online/LeaderboardHelper.h"
#include "race/Progression/RaceInfo.h"
#include "race/RaceCar/RaceCar.h"
#include "ui/Menus/EventSeries.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuInGameResultSimpleRace> MenuInGameResultSimpleRace::s_RTTI(
    "MenuInGameResultSimpleRace", MenuInGameResultSimpleRace::kClassId, &NoRTTIFields, &MenuInGameResultBase::s_RTTI);

namespace {

using namespace result_text;

// Looked up by name at run time, so this base needs no header of the class derived from it.
constexpr const char* kEventResultClass = "MenuInGameResultEvent";
constexpr const char* kEventMutator = "Event";
constexpr const char* kContinueText = "&MENUINGAME_DOWNHILL_CONTINUE&";

// Null for a null parent and for an element of another type. A layout may therefore lack elements,
// and code that calls through a bound pointer tests it first.
template <class T>
T* Bind(IUIElement* in, const std::string& name, bool recursive = true) {
  return in ? dynamic_cast<T*>(in->FindElement(name.c_str(), recursive)) : nullptr;
}



// The player's rank among the helper's rows around the player; -1 without one.
int PlayerRankOfHelper() {
  LeaderboardHelper* helper = Helper();
  if (!helper) return -1;
  const LeaderboardRowList& rows = helper->GetAroundPlayerRows();
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. An index past the end means no rank, too.
  if (rows.ownRow < 0 || static_cast<size_t>(rows.ownRow) >= rows.rows.size()) return -1;
  return rows.rows[static_cast<size_t>(rows.ownRow)]->rank;
}

}  // namespace

// ---- binding ---------------------------------------------------------------------------------

bool MenuInGameResultSimpleRace::IsOneOf(const char* id, const char* first, const char* second) {
  // The second name may be null for a button with a single id. A null id matches nothing.
  return id && (std::strcmp(id, first) == 0 || (second && std::strcmp(id, second) == 0));
}

// The frame id is looked up on the element itself, so one frame name can be sent to many groups. A
// null element is skipped.
void MenuInGameResultSimpleRace::JumpTo(IUIElement* element, const char* frame) {
  if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
}

RaceCar* MenuInGameResultSimpleRace::PlayerCar(const GameModeKelvo* mode) {
  return mode ? dynamic_cast<RaceCar*>(mode->GetLocalRacer()) : nullptr;
}

// GetRTTI is virtual, so this base code learns which derived screen it is running in. If the event
// class cannot be found the answer is false.
bool MenuInGameResultSimpleRace::IsEventResultScreen() const {
  CRTTI* record = FindGameClass(kEventResultClass);
  return record && GetRTTI()->FromClass(record);
}

void MenuInGameResultSimpleRace::OnInit() {
  MenuInGameResultBase::OnInit();
  const RaceInfo* race = SelectedRaceInfo();
  const bool eventMutator =
      race && std::find(race->GetMutators().begin(), race->GetMutators().end(), kEventMutator) != race->GetMutators().end();
  // Takes the event mutator, a series setting other than 0 and at least two races. It must be
  // settled before InitMenuPanel, which copies it into the panel for OnContinue to read.
  m_bMultiRaceEvent = eventMutator && EventSeriesSetting != 0 && GetEventRaceCount() > 1;
  m_pTimeLeftInfo = Bind<IUIText>(this, "TimeLeftInfoForMP");
  m_pFinishingTime = Bind<IUIText>(this, "FinishingTime_Text");
  m_pSuccessFailure = Bind<IUIText>(this, "SuccessFailure_Text");
  for (int n = 0; n < kRowCount; ++n) {
    Row& row = m_Rows[n];
    // Row 2 binds "PLACE_LIST_TEXT_2", "PLACE_LIST_TIME_2" and so on, and its group is "G2".
    const std::string number = std::to_string(n);
    // The rows' own elements stand on the screen itself; each row's group
    // carries the row's animation and its highlight.
    row.name = Bind<IUIText>(this, "PLACE_LIST_TEXT_" + number, false);
    row.time = Bind<IUIText>(this, "PLACE_LIST_TIME_" + number, false);
    row.place = Bind<IUIText>(this, "PLACE_LIST_NUM_" + number, false);
    row.suffix = Bind<IUIText>(this, "PLACE_LIST_TIME_SUF_" + number, false);
    row.background = Bind<IUIImage>(this, "PLACE_LIST_BG_" + number, false);
    row.flashBackground = Bind<IUIImage>(this, "PLACE_LIST_FLASH_BG" + number, false);
    row.disconnected = Bind<IUIImage>(this, "PLACE_LIST_DISCONNECTED_" + number, false);
    row.group = Bind<IUIElement>(this, "G" + number);
    // The name carries no row number, so the search has to start at the row's own group. Without a
    // group this stays null and ShowSelectedRow passes the row over.
    row.highlight = Bind<IUIImage>(row.group, "PLACE_LIST_BG_HIGHLIGHT");
    SetShown(row.background, false);
    SetShown(row.flashBackground, false);
    JumpTo(row.group, "AllHidden");
  }
  m_Position.group = Bind<IUIElement>(this, "G_POSITION");
  if (IUIElement* group = m_Position.group) {
    m_Position.mainText = Bind<IUIText>(group, "POSITION_MAIN_TEXT");
    m_Position.number = Bind<IUIText>(group, "POSITION_NUM");
    m_Position.suffix = Bind<IUIText>(group, "POSITION_SUFFIX");
    m_Position.exclamation = Bind<IUIText>(group, "POSITION_EXCLAMATION");
    m_Position.background = Bind<IUIImage>(group, "POSITION_BG");
    m_Position.image = Bind<IUIImage>(group, "POSITION_IMG");
    SetShown(m_Position.image, false);
    SetShown(m_Position.background, false);
    JumpTo(group, "AllHidden");
  }
  InitMenuPanel();
  BindGroups();
  // The first StepState finds kStateToShow and sends all groups to "ShowResults". Previous and
  // current state start equal, so nothing counts as a new step yet.
  m_State = m_PreviousState = kStateToShow;
  if (Helper()) {
    // Taken at setup, ahead of the FillComparison call in Show; -1 means the helper has no row for
    // the player.
    m_Comparison.previousRank = PlayerRankOfHelper();
    ApplyNetMenuLayout();
  }
  // The table's timelines report their frames to the screen.
  for (const Row& row : m_Rows) {
    if (row.group) row.group->SetAnimationSupervisor(this);
  }
  // Both menu groups are supervised, although only one is in use: Show runs InitMenuPanel again
  // and may pick the other if the keyboard setting has changed since.
  for (IUIElement* group : {m_Position.group, m_WorldRank.group, m_TimeToAdvance.group, m_PositionsUp.group,
                            m_TimeToBeat.group, FindElement("G_Menu"), FindElement("G_KBMenu")}) {
    if (group) group->SetAnimationSupervisor(this);
  }
}

// ---- the menu panel --------------------------------------------------------------------------

void MenuInGameResultSimpleRace::InitMenuPanel() {
  // Runs from OnInit and again from every Show, so it has to leave the panel complete whatever an
  // earlier run put there.
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  const bool keyboard = game && game->IsKeyboardLayoutUsed();
  const bool network = IsNetworkGame();
  MenuPanel& panel = m_Panel;
  IUIElement* other = nullptr;
  if (!keyboard) {
    panel.group = Bind<IUIElement>(this, "G_Menu");
    other = Bind<IUIElement>(this, "G_KBMenu");
    panel.continueButton = Bind<UIButton>(this, "ButtonContinue");
    panel.back = Bind<UIButton>(this, "ButtonBack");
    panel.replay = Bind<UIButton>(this, "ButtonReplay");
    panel.restart = Bind<UIButton>(this, "ButtonRestart");
    panel.leaderboards = Bind<UIButton>(this, "ButtonLeaderboards");
    panel.quit = Bind<UIButton>(this, "ButtonQuit");
    panel.replayLabel = Bind<IUIText>(this, "MENU_TEXT_REPLAY");
    panel.replayGlyph = Bind<IUIElement>(this, "MENU_PADBUTT_REPLAY");
    panel.restartLabel = Bind<IUIText>(this, "MENU_TEXT_RESTART");
    panel.restartGlyph = Bind<IUIElement>(this, "MENU_PADBUTT_RESTART");
    panel.quitLabel = Bind<IUIText>(this, "MENU_TEXT_QUIT");
    panel.quitGlyph = Bind<IUIElement>(this, "MENU_PADBUTT_QUIT");
    panel.leaderboardsGlyph = Bind<IUIElement>(this, "MENU_PADBUTT_LEADERBOARDS");
    panel.leaderboardsLabel = Bind<IUIText>(this, "MENU_TEXT_LEADERBOARDS");
    if (panel.restartLabel) panel.restartLabel->SetText(network ? kNextMapText : "&MENUINGAME_DOWNHILL_RESTART&");
    if (UIButton* back = panel.back) {
      back->SetText("&MenuBack_Capital&", 0);
      back->SetText("&[B]&", 1);
      // Back has no use on the results themselves. StepState enables and shows it once the second
      // screen is on.
      SetControlEnabled(back, false);
      SetControlVisible(back, false);
    }
  } else {
    panel.group = Bind<IUIElement>(this, "G_KBMenu");
    other = Bind<IUIElement>(this, "G_Menu");
    panel.continueButton = Bind<UIButton>(this, "KB_Continue");
    panel.back = Bind<UIButton>(this, "KB_Back");
    panel.replay = Bind<UIButton>(this, "KB_Replay");
    panel.restart = Bind<UIButton>(this, "KB_Restart");
    panel.leaderboards = Bind<UIButton>(this, "KB_Leaderboards");
    // m_Panel outlives this call, so a label from an earlier run with the pad layout could still
    // be here, and SetMenuPanelMode would write to it.
    panel.quitLabel = nullptr;
    panel.leaderboardsGlyph = nullptr;
    panel.leaderboardsLabel = nullptr;
    if (panel.restart) panel.restart->SetText(network ? kNextMapText : kRestartText, 0);
  }
  SetShown(panel.group, true);
  SetShown(other, false);
  JumpTo(panel.group, "AllHidden");
  panel.multiRaceEvent = m_bMultiRaceEvent;
  // The order of these calls matters. Mode 0 enables and shows the leaderboards button along with
  // replay and restart; the network layout then hides what it does not use, and the event screen
  // disables its leaderboards last. Run earlier, either would be undone.
  SetMenuPanelMode(panel, 0);
  ApplyNetMenuLayout();
  if (IsEventResultScreen()) DisableEventLeaderboards();
}

void MenuInGameResultSimpleRace::DisableEventLeaderboards() {
  if (m_Panel.leaderboards) SetControlEnabled(m_Panel.leaderboards, false);
  SetShown(m_Panel.leaderboardsGlyph, false);
  SetShown(m_Panel.leaderboardsLabel, false);
}

// Mode 0 is the panel of the results, mode 1 that of the second screen; other values change
// nothing. Continue is enabled and quit disabled in both.
void MenuInGameResultSimpleRace::SetMenuPanelMode(MenuPanel& panel, int mode) {
  if (mode != 0 && mode != 1) return;
  if (panel.quitLabel) panel.quitLabel->SetText(kContinueText);
  if (panel.continueButton) SetControlEnabled(panel.continueButton, true);
  if (panel.quit) SetControlEnabled(panel.quit, false);
  // Mode 1 takes away the leaderboards entry, since its screen is already open, and leaves replay
  // and restart as they are.
  if (mode == 1) {
    if (panel.leaderboards) SetControlEnabled(panel.leaderboards, false);
    SetShown(panel.leaderboardsLabel, false);
    SetShown(panel.leaderboardsGlyph, false);
    SetShown(panel.leaderboards, false);
    return;
  }
  for (UIButton* button : {panel.replay, panel.restart, panel.leaderboards}) {
    if (button) SetControlEnabled(button, true);
  }
  SetShown(panel.leaderboardsLabel, true);
  SetShown(panel.leaderboardsGlyph, true);
  SetShown(panel.leaderboards, true);
  // A network game leaves these two alone, because ApplyNetMenuLayout keeps them hidden.
  if (!IsNetworkGame()) {
    SetShown(panel.replay, true);
    SetShown(panel.restart, true);
  }
}

// Called after each panel change or group jump, as those can bring back elements a network game
// hides. Does nothing in single player.
void MenuInGameResultSimpleRace::ApplyNetMenuLayout() {
  if (!IsNetworkGame() || !m_Panel.group) return;
  const MenuPanel& panel = m_Panel;
  // The casts give the braced list one element type, without which the loop could not deduce it.
  for (IUIElement* element :
       {static_cast<IUIElement*>(panel.continueButton), static_cast<IUIElement*>(panel.quit),
        static_cast<IUIElement*>(panel.replay), static_cast<IUIElement*>(panel.restart),
        static_cast<IUIElement*>(panel.restartLabel), panel.restartGlyph, panel.replayGlyph,
        static_cast<IUIElement*>(panel.replayLabel), static_cast<IUIElement*>(panel.quitLabel), panel.quitGlyph}) {
    SetShown(element, false);
  }
  // The buttons hidden above may have held the focus, so it moves to the one that remains in use.
  if (panel.leaderboards) FocusControl(panel.leaderboards, true);
}

// Single player only. The panel is parked at its hidden frame, so HideWaitIndicator has to follow
// to bring it back.
void MenuInGameResultSimpleRace::ShowWaitIndicator() {
  if (IsNetworkGame()) return;
  IUIElement* group = FindElement("GROUP_TIME_TO_START");
  SetShown(group, true);
  // The drum turns while the others still ride; the stand-in renderer keeps
  // no materials, so the layout's own picture stands for it.
  JumpTo(m_Panel.group, "AllHidden");
}

void MenuInGameResultSimpleRace::HideWaitIndicator() {
  if (IsNetworkGame()) return;
  SetShown(FindElement("GROUP_TIME_TO_START"), false);
  JumpTo(m_Panel.group, "ShowResults");
}

// The jump moves the panel's timeline, so the network layout is applied once more at the end.
void MenuInGameResultSimpleRace::JumpGroupsToFrame(const char* frame) {
  JumpTo(m_Position.group, frame);
  for (const Row& row : m_Rows) JumpTo(row.group, frame);
  JumpTo(m_Panel.group, frame);
  JumpTo(m_WorldRank.group, frame);
  JumpTo(m_TimeToAdvance.group, frame);
  JumpTo(m_PositionsUp.group, frame);
  JumpTo(m_TimeToBeat.group, frame);
  ApplyNetMenuLayout();
}

// ---- showing and hiding ----------------------------------------------------------------------

void MenuInGameResultSimpleRace::Show(void* data) {
  // Repeated on each showing, because the keyboard setting may have changed since OnInit and
  // decides which button group is used.
  InitMenuPanel();
  if (IsNetworkGame()) SetShown(FindElement("GROUP_TIME_TO_START"), false);
  GameModeKelvo* mode = RaceMode();
  if (mode) mode->SetResultScreen(this);
  if (LeaderboardHelper* helper = Helper()) helper->AddListener(this);
  // The comparison is filled on the first showing after a race only; opening the screen again
  // keeps the figures already there.
  if (m_bFirstShowAfterRace) {
    FillComparison();
    m_bFirstShowAfterRace = false;
  }
  if (IModuleMusic* music = BrimelModule::GetCurrentMusic()) music->FadeOut(kMusicFadeSeconds);
  ApplyNetMenuLayout();
  MenuInGameResultBase::Show(data);
}

// Leaves the row's player id alone, for tables that set none or that have no players to list.
// ClearRow resets it as well.
void MenuInGameResultSimpleRace::ClearRowTexts(int index) {
  Row& row = m_Rows[index];
  for (IUIText* text : {row.name, row.time, row.place, row.suffix}) {
    if (text) text->SetText("");
  }
  SetShown(row.background, false);
  SetShown(row.flashBackground, false);
}

void MenuInGameResultSimpleRace::ClearRow(int index) {
  ClearRowTexts(index);
  SetRowPlayerId(static_cast<uint32_t>(index), 0);
}

void MenuInGameResultSimpleRace::HideScreen(bool immediate) {
  JumpGroupsToFrame("AllHidden");
  // Makes the next showing start over: the first StepState then plays the results in from the
  // beginning.
  m_State = kStateToShow;
  const vec4 cleared(0.92f, 0.75f, 0.06f, 1.0f);
  for (Row& row : m_Rows) {
    for (IUIText* text : {row.place, row.suffix, row.name, row.time}) {
      if (text) text->SetText("");
    }
    // The tables tint the player's own name and, in the last row, the time. Without this reset the
    // tint would still be on the row when it shows someone else.
    for (IUIText* text : {row.name, row.time}) {
      if (text) text->SetTextColor(cleared);
    }
    SetShown(row.background, false);
    SetShown(row.flashBackground, false);
  }
  for (IUIText* text : {m_Position.mainText, m_Position.number, m_Position.suffix, m_Position.exclamation}) {
    if (text) text->SetText("");
  }
  SetShown(m_Position.image, false);
  SetShown(m_Position.background, false);
  // The same order as in InitMenuPanel, for the same reason: mode 0 enables leaderboards and the
  // two calls after it take back what does not apply.
  SetMenuPanelMode(m_Panel, 0);
  ApplyNetMenuLayout();
  if (IsEventResultScreen()) DisableEventLeaderboards();
  if (LeaderboardHelper* helper = Helper()) helper->RemoveListener(this);
  // The base releases the keys and stops the quarter-second refresh.
  MenuInGameResultBase::HideScreen(immediate);
}

void MenuInGameResultSimpleRace::OnDestroy() {
  // Covers a screen destroyed without passing through HideScreen, which would leave the helper
  // with a listener that no longer exists.
  if (LeaderboardHelper* helper = Helper()) helper->RemoveListener(this);
  MenuInGameResultBase::OnDestroy();
}

void MenuInGameResultSimpleRace::OnPostUpdate() {
  MenuInGameResultBase::OnPostUpdate();
  // Update is virtual, so this reaches the table of the derived screen. A hidden screen does no
  // work, and its state stands still.
  if (IsActuallyVisible()) Update();
}

// ---- the state machine -----------------------------------------------------------------------

void MenuInGameResultSimpleRace::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  // Looked up on each report: the frame names' ids are the engine run's own,
  // and a new run numbers them anew.
  const int kResultsOnScreen = engine::ui::GetNFIdByName("ResultsOnScreen");
  const int kResultsOffScreen = engine::ui::GetNFIdByName("ResultsOffScreen");
  const int kWorldRankOnScreen = engine::ui::GetNFIdByName("WorldRankOnScreen");
  const int kTimeToAdvOnScreen = engine::ui::GetNFIdByName("TimeToAdvOnScreen");
  const int kSecondScreenOn = engine::ui::GetNFIdByName("SecondScreenOn");
  if (frame == kResultsOnScreen) {
    m_State = kStateResultsOnScreen;
  } else if (frame == kResultsOffScreen) {
    m_State = kStateResultsOffScreen;
    // The leaderboards entry goes only now that the results have left the screen. The network
    // layout has to be applied again after the mode change.
    SetMenuPanelMode(m_Panel, 1);
    ApplyNetMenuLayout();
  } else if (frame == kWorldRankOnScreen) {
    m_State = kStateWorldRankOnScreen;
  } else if (frame == kTimeToAdvOnScreen) {
    // The frame comes again while the rest of the second screen plays.
    if (m_State == kStateTimeToAdvanceOnScreen) return;
    m_State = kStateTimeToAdvanceOnScreen;
  } else if (frame == kSecondScreenOn) {
    m_State = kStateSecondScreenOn;
  }
  // Frames that match none of the names leave m_State as it was and still reach the base. Only the
  // repeated time-to-advance frame stops short of it.
  MenuInGameResultBase::OnNamedFrame(frame, timeline);
}

// Performs the action of the current state, then usually parks in kStateWaitingForFrame until
// OnNamedFrame reports again. From the results the way is StartSecondScreen, results off screen,
// world rank, time to advance, second screen on.
void MenuInGameResultSimpleRace::StepState(bool whoosh) {
  // Compared before the switch, because most cases change m_State themselves.
  const bool newStep = m_State != m_PreviousState;
  switch (m_State) {
    case kStateToShow:
      JumpGroupsToFrame("ShowResults");
      // This runs on every visible pass, so staying in the state would restart the timelines each
      // time.
      m_State = kStateWaitingForFrame;
      if (whoosh) SoundPlaySound2D(this, kWhooshSound, false, 1.0f, kMenuSfxGroup, 0);
      break;
    case kStateResultsOnScreen:
      if (m_Panel.back) {
        SetControlEnabled(m_Panel.back, false);
        SetControlVisible(m_Panel.back, false);
      }
      break;
    case kStateResultsOffScreen:
      JumpTo(m_WorldRank.group, "ShowWorldRank");
      JumpTo(m_Panel.group, "ShowWorldRank");
      m_State = kStateWaitingForFrame;
      break;
    case kStateWorldRankOnScreen:
      // A hidden group's timeline stands still; the jump means it plays.
      SetShown(m_TimeToAdvance.group, true);
      JumpTo(m_TimeToAdvance.group, "ShowTimeToAdv");
      JumpTo(m_Panel.group, "ShowTimeToAdv");
      m_State = kStateWaitingForFrame;
      break;
    case kStateTimeToAdvanceOnScreen:
      // Positions gained take the place of the time to advance; without any, the time to advance
      // stays and the positions group is hidden.
      if (m_Comparison.positionsGained) {
        SetShown(m_TimeToAdvance.group, false);
        if (newStep) {
          SetShown(m_PositionsUp.group, true);
          JumpTo(m_PositionsUp.group, "ShowRestOfSecondScreen");
        }
      } else {
        SetShown(m_PositionsUp.group, false);
      }
      if (m_TimeToBeat.group && newStep) {
        JumpTo(m_TimeToBeat.group, "ShowRestOfSecondScreen");
        SetShown(m_TimeToBeat.group, true);
        UpdateTimeToBeatGroup();
      }
      m_State = kStateWaitingForFrame;
      break;
    case kStateSecondScreenOn:
      if (m_Panel.back) {
        SetControlEnabled(m_Panel.back, true);
        SetControlVisible(m_Panel.back, true);
        // In a network game continue is hidden and the leaderboards entry gone by now, so back is
        // the button left to focus.
        if (IsNetworkGame()) FocusControl(m_Panel.back, true);
      }
      break;
    default:
      break;
  }
  // Records the state after the switch, usually the waiting one, so the next frame report counts
  // as a new step.
  m_PreviousState = m_State;
}

// Only starts the results' exit. The frame reported at the end of that animation sets the state
// from which StepState brings in the world rank.
void MenuInGameResultSimpleRace::StartSecondScreen() {
  for (const Row& row : m_Rows) JumpTo(row.group, "HideResultsTab");
  JumpTo(m_Position.group, "HideResultsTab");
  SetMenuPanelMode(m_Panel, 1);
  ApplyNetMenuLayout();
  // Mode 1 has just hidden the leaderboards button, which is the one that was pressed to get here.
  if (m_Panel.continueButton) FocusControl(m_Panel.continueButton, true);
  // Leaving the results state also keeps a second press of leaderboards from starting this again.
  m_State = kStateWaitingForFrame;
}

// Goes back to the results from any later state. It sets the results state at once instead of
// waiting for the frame report, so the verdict texts and the leaderboards button work immediately.
void MenuInGameResultSimpleRace::ShowResults() {
  JumpGroupsToFrame("ShowResults");
  m_State = kStateResultsOnScreen;
  SetMenuPanelMode(m_Panel, 0);
  // The network layout hides continue, so there the focus goes to leaderboards.
  // GetDefaultFocusElement makes the same choice.
  UIButton* focus = IsNetworkGame() ? m_Panel.leaderboards : m_Panel.continueButton;
  if (focus) FocusControl(focus, true);
  if (m_Panel.leaderboards) {
    SetControlEnabled(m_Panel.leaderboards, true);
    SetControlVisible(m_Panel.leaderboards, true);
  }
}

// ---- buttons ---------------------------------------------------------------------------------

bool MenuInGameResultSimpleRace::OnInputJoyButton(int pad, int code, bool pressed) {
  // Only the back button is treated here. It returns true for press and release alike, even on the
  // results, where nothing happens, so the base never sees it.
  if (code != kPadBackButton) return MenuInGameResultBase::OnInputJoyButton(pad, code, pressed);
  // The results are where the pad's back leads; from them it leads nowhere,
  // as the menus' own back would take the table away with no way on.
  if (pressed && m_State != kStateResultsOnScreen) ShowResults();
  return true;
}

IUIElementControl* MenuInGameResultSimpleRace::GetDefaultFocusElement() const {
  return IsNetworkGame() ? m_Panel.leaderboards : m_Panel.continueButton;
}

void MenuInGameResultSimpleRace::OnBack() {
  if (m_State != kStateResultsOnScreen) ShowResults();
}

void MenuInGameResultSimpleRace::OnSelect() {
  // Goes through the virtual OnButtonPressed, so a derived screen's own handling of continue
  // applies to this path as well.
  if (m_Panel.continueButton) OnButtonPressed(m_Panel.continueButton, 3);
}

void MenuInGameResultSimpleRace::PressDefaultButton() {
  if (m_Panel.leaderboards) OnButtonPressed(m_Panel.leaderboards, 3);
}

void MenuInGameResultSimpleRace::OnButtonPressed(UIButton* button, int parameter) {
  const char* id = button ? button->GetName() : nullptr;
  if (!id) return;
  GameModeKelvo* mode = RaceMode();
  if (IsOneOf(id, "KB_Restart", "ButtonRestart")) {
    if (!mode) return;
    // The same button carries the next-map text in a network game, set by InitMenuPanel, so it
    // must not restart the race there.
    if (IsNetworkGame()) {
      RequestNextMap();
    } else {
      RestartRace();
    }
    return;
  }
  if (IsOneOf(id, "KB_Replay", nullptr)) {
    if (mode) mode->ToggleReplayMenu();
    return;
  }
  // There is no return here: the press goes on to the base as well. In any other state the base
  // alone gets it.
  if (IsOneOf(id, "ButtonLeaderboards", "KB_Leaderboards") && mode && m_State == kStateResultsOnScreen) {
    StartSecondScreen();
  }
  if (IsOneOf(id, "ButtonContinue", "KB_Continue")) {
    if (mode) OnContinue();
    return;
  }
  // The back button returns to the results whatever the state, and then passes to the base too.
  if (IsOneOf(id, "KB_Back", "ButtonBack")) ShowResults();
  MenuInGameResultBase::OnButtonPressed(button, parameter);
}

// The mode is used without a test, so callers must make sure there is one, as OnButtonPressed
// does.
void MenuInGameResultSimpleRace::OnContinue() {
  GameModeKelvo* mode = RaceMode();
  // The player may leave while others are still riding; the simulated times have to be asked for
  // before the screen quits.
  if (!mode->IsRaceOver()) mode->SimulateAITimes();
  // The event's own screen takes the player on between the races.
  if (m_Panel.multiRaceEvent && mode->IsEventContinue() && !IsEventResultScreen()) return;
  RequestQuit();
}

void MenuInGameResultSimpleRace::RequestQuit() {
  // Stops the helper's reports before the quit starts, not only once the screen is hidden.
  if (LeaderboardHelper* helper = Helper()) helper->RemoveListener(this);
  MenuInGameResultBase::RequestQuit();
}

void MenuInGameResultSimpleRace::RestartRace() {
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  const RaceInfo* race = SelectedRaceInfo();
  // Restarts at once only when the race is over and needs no confirmation; a missing RaceInfo
  // counts as needing none. A race still running always asks first.
  if ((!race || !race->NeedsRestartConfirmation()) && mode->IsRaceOver()) {
    mode->RestartRace();
    return;
  }
  ShowYesNoDialog(kDialogRestart, MenuYesNoDialogInfo::kTwoButtons, "&MenuInGame_RestartEpisode&",
                  "&X_DestructiveWarning_Restart&");
}

void MenuInGameResultSimpleRace::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuInGameResultBase::OnYesNoDialogYes(typeCode, dialog);
  // Other codes are left to the derived screens, which call this handler first and then look for
  // their own quit code.
  if (typeCode != kDialogRestart) return;
  if (GameModeKelvo* mode = RaceMode()) mode->RestartRace();
}

void MenuInGameResultSimpleRace::ShowSelectedRow() {
  if (!IsNetworkGame()) return;
  for (int n = 0; n < kRowCount; ++n) {
    Row& row = m_Rows[n];
    if (!row.highlight) continue;
    const bool selected = n == m_SelectedRow;
    SetShown(row.highlight, selected);
    // The highlight takes the place of the row's background. The other rows only lose their
    // highlight; their backgrounds are left to the table's Update.
    if (selected) SetShown(row.background, false);
  }
}
