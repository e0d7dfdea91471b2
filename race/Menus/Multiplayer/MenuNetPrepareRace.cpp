/*
 * Runs the lobby screen from set-up to hiding: it looks up the widgets once, then keeps a state
 * line, a countdown, the track texts and a queue of notices about players who left. Two repeating
 * paths share the members: Update decides what the state line should say and stores it, and
 * OnPostUpdate writes the stored texts into the widgets. While m_CountdownRunning is set the
 * countdown calls own those texts and Update leaves them alone. Timed calls armed in Show,
 * OnTransInStart and UpdateLobbyTexts end the input block, end the transition and retry the track
 * texts. OnInit must come first, since the later methods work on the pointers it finds.
 */
#include "race/Menus/Multiplayer/MenuNetPrepareRace.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Levels/LevelContentInfo.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuCommon.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_timeline.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/MenuBackgroundOverlay.h"
#include "race/Network/NetPlayerKelvo.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuNetPrepareRace> MenuNetPrepareRace::s_RTTI("MenuNetPrepareRace", MenuNetPrepareRace::kClassId,
                                                               &NoRTTIFields, &MenuNetBase::s_RTTI);

namespace {
using Lobby = MenuNetPrepareRace;
// These descriptors bind members to script names so that they can be run by timer. The address of
// the descriptor is the handle: the one passed to CallMethodIn or CallMethodEvery is passed again
// to DisableCallMethod in HideScreen.
const CRTTIVoidMethod kCheckClientsDataList(&Lobby::s_RTTI, "CheckClientsDataList",
                                            &ScriptMethod<Lobby, &Lobby::CheckClientsDataList>);
const CRTTIVoidMethod kUpdateInvite(&Lobby::s_RTTI, "UpdateInvite", &ScriptMethod<Lobby, &Lobby::UpdateInvite>);
const CRTTIVoidMethod kQuitToMainMenu(&Lobby::s_RTTI, "QuitToMainMenu", &ScriptMethod<Lobby, &Lobby::QuitToMainMenu>);
const CRTTIVoidMethod kCancelBlock(&Lobby::s_RTTI, "CancelActionReadyBlockClbk",
                                   &ScriptMethod<Lobby, &Lobby::CancelActionReadyBlock>);
const CRTTIVoidMethod kTransitionEnd(&Lobby::s_RTTI, "TransitionRunningClbk",
                                     &ScriptMethod<Lobby, &Lobby::TransitionRunningEnd>);
const CRTTIVoidMethod kClearInput(&Lobby::s_RTTI, "ClearInput", &ScriptMethod<Lobby, &Lobby::ClearInput>);
const CRTTIVoidMethod kUpdateLobbyTexts(&Lobby::s_RTTI, "UpdateLobbyTexts",
                                        &ScriptMethod<Lobby, &Lobby::UpdateLobbyTexts>);
const CRTTIVoidMethod kListFocusClbk(&Lobby::s_RTTI, "UpdateListFocusAndSelectionClbk",
                                     &ScriptMethod<Lobby, &Lobby::UpdateListFocusAndSelectionClbk>);

// Compared with GetPlayerState, not with the ready state kept in m_NetPlayerReadyState, which has
// its own numbering.
constexpr int kStateSpectator = 7;
constexpr const char* kWaitingKey = "&ProgressDlg_WaitingForOtherPlayers&";

std::wstring Tr(const char* key) { return TranslateKeyWide(key); }
std::wstring Tr(const std::string& key) { return TranslateKeyWide(key.c_str()); }

// Accepts null, so an optional widget needs no check at the call. SetVisible runs on a real change
// alone, which matters because the refresh and the frame ask for the same state over and over.
void SetElementVisible(IUIElement* element, bool shown) {
  if (element && element->IsVisible() != shown) element->SetVisible(shown);
}

float Now() { return static_cast<float>(engine::Tools().GetTime()); }

// These are the buttons that may become the list's downward neighbour in OnFocusSetChild. A list
// row that takes the focus fails this test and leaves the connection as it was.
bool IsLobbyButtonName(const char* name) {
  if (!name) return false;
  for (const char* button : {"ID_CONTINUE", "ID_BACK", "B_MenuStatic", "ID_KICK", "ID_SPECT"}) {
    if (std::strcmp(name, button) == 0) return true;
  }
  return false;
}
}  // namespace

// Both casts can fail: the first when no main menu module exists, the second when the current
// screen is of another class. A caller therefore has to expect null whenever the lobby is not the
// screen on show.
MenuNetPrepareRace* FindShownPrepareRace() {
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (!menu) return nullptr;
  return dynamic_cast<MenuNetPrepareRace*>(menu->GetMenuScreenById(menu->GetCurrentScreenId()));
}

bool MenuNetPrepareRace::OnServer() { return engine::Network().GetRole() == CNetSession::ERole::Server; }

// ---- set-up ----

void MenuNetPrepareRace::OnInit() {
  SetOverlayScreenFlags(true, true);
  UIMainMenuScreen::OnInit();
  // A widget that the layout lacks, or holds under another type, becomes null through the cast, so
  // later uses of these pointers test them first.
  m_pServerStart = dynamic_cast<IUIImage*>(FindElement("I_ServerStart"));
  m_PlayerIds.clear();
  for (uint32_t row = 1; row <= 16; ++row) SetRowPlayerId(row, 0);
  m_pDrum = dynamic_cast<IUIImage*>(FindElement("ImageDrum"));
  if (m_pDrum) m_pDrum->SetSpriteMaterial("sprite_Rotate.mat");
  m_pDrumSynch = dynamic_cast<IUIImage*>(FindElement("ImageDrumSynch"));
  m_pGameModeIcon = dynamic_cast<IUIImage*>(FindElement("I_GameMode"));
  m_pMapName = dynamic_cast<IUIText*>(FindElement("T_MapName"));
  m_pRegionName = dynamic_cast<IUIText*>(FindElement("T_RegionName"));
  m_pGameModeName = dynamic_cast<IUIText*>(FindElement("T_GameModeName"));
  m_pGameModeDesc = dynamic_cast<IUIText*>(FindElement("T_GameModeDesc"));
  m_pTitle1 = dynamic_cast<IUIText*>(FindElement("Title1"));
  if (m_pTitle1) m_pTitle1->SetText("&MenuPrepareRace_NickName&");
  // A missing text is logged and set-up goes on. UpdateLobbyTexts tests the same three pointers
  // and returns at once if one is null.
  if (!m_pGameModeName || !m_pRegionName || !m_pMapName) {
    CrashLog("[%s] No text info found\n", "MenuNetPrepareRace::OnInit");
  }
  m_pContinue = dynamic_cast<UIButton*>(FindElement("ID_CONTINUE"));
  m_pBack = dynamic_cast<UIButton*>(FindElement("ID_BACK"));
  m_pSpectate = dynamic_cast<UIButton*>(FindElement("ID_SPECT"));
  m_pKick = dynamic_cast<UIButton*>(FindElement("ID_KICK"));
  m_pTimeToStart = FindElement("GROUP_TIME_TO_START");
  if (m_pTimeToStart) {
    // The status text and the three countdown parts are looked up inside the group, so hiding the
    // group in Show or OnPostUpdate takes the whole line away for a spectator.
    m_pStatus = dynamic_cast<IUIText*>(m_pTimeToStart->FindElement("T_TimeToStart"));
    const char* parts[3] = {"T_TimeToStartLeft", "T_TimeToStartCenter", "T_TimeToStartRight"};
    for (int i = 0; i < 3; ++i) m_pCountdown[i] = dynamic_cast<IUIText*>(m_pTimeToStart->FindElement(parts[i]));
  }
  for (std::wstring& text : m_CountdownText) text.clear();
  m_SplitTextsShown = false;
  m_StatusText = Tr(kWaitingKey);
  m_CountdownRunning = false;
  if (!m_pBack || !m_pContinue) {
    CrashLog("[%s] No Back/Continue buttons found\n", "MenuNetPrepareRace::OnInit");
  }
  // Both start hidden and are brought back by state: spectate when the local player's state is
  // kStateSpectator, kick when UpdateKickButton finds a player that may be removed.
  if (m_pSpectate) m_pSpectate->Hide();
  if (m_pKick) m_pKick->Hide();
  m_pList = dynamic_cast<KelvoListBox*>(FindElement("L_PlayersList"));
  if (IUIElement* invites = FindElement("G_Invites")) invites->SetVisible(false);
  m_pMenuStatic = dynamic_cast<UIButton*>(FindElement("B_MenuStatic"));
  for (const char* name : {"ID_GAMERCARD_MP_LOBBY", "ID_INVITE_LOBBY", "ID_RECEIVE"}) {
    if (auto* button = dynamic_cast<UIButton*>(FindElement(name))) {
      button->SetEnable(false);
      button->SetVisible(false);
    }
  }
}

void MenuNetPrepareRace::Show(void* data) {
  UIMainMenuScreen::Show(data);
  StartRefresh();
  // Starting point of the kNoticeDelay wait in ShowNextDepartedNotice, renewed at each showing.
  m_ShownAt = Now();
  if (auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule)) {
    SetStoredScreenId(menu->GetMenuScreenId(GameModeKelvo::kPrepareRaceLayout));
  }
  // The block and the timer that lifts it belong together: without the timed call the flag would
  // stay set and a start through OnContinuePressed would stay refused.
  m_InputBlock = true;
  CallMethodIn(&kCancelBlock, kInputBlockSeconds);
  // Mode 5 hides the continue button until the next Update has looked at the role and the race
  // mode.
  SetContinueMode(5);
  SetKickButtonVisible(false);
  SetBackButtonEnabled(true);
  if (m_pTitle1) m_pTitle1->SetText("&MenuPrepareRace_NickName&");
  m_ShownOnce = true;
  SetElementVisible(m_pServerStart, OnServer());
  UpdateLobbyTexts();
  ScaleTitles();
  GameModeKelvo* mode = RaceMode();
  // This mode shows no best result: FillRow passes -1 for it, so the title goes as well.
  if (mode && mode->GetGameModeType() == race_mode::kModeFlag) {
    if (IUIElement* title = FindElement("Title3")) title->Hide();
  }
  if (INetPlayer* local = session::GetLocalPlayer()) {
    const bool spectator = local->GetPlayerState() == kStateSpectator;
    SetElementVisible(m_pSpectate, spectator);
    if (spectator && m_pTimeToStart) m_pTimeToStart->Hide();
  }
  SetUpList();
  SetElementVisible(m_pDrum, false);
  // The server begins with the first row focused and selected. A client has no selection to
  // manage, as its list cannot take the focus.
  if (OnServer()) UpdateListFocusAndSelection(0, 0);
  // Repeats until HideScreen disables it, putting the server's list focus and selection back in
  // order as rows come and go.
  CallMethodEvery(&kListFocusClbk, 0.2f, 0.2f);
}

void MenuNetPrepareRace::ScaleTitles() {
  const int width = std::max(1, g_pGame ? g_pGame->GetScreenWidth() : 1280);
  // Narrow screens may enlarge the titles, wide ones may not. A width of 1280 gives (1 + 1) / 2 =
  // 1.0, 1000 gives (1.28 + 1) / 2 = 1.14, and 1920 gives about 0.83, which is raised to 1.0.
  const float limit = std::clamp((1280.0f / static_cast<float>(width) + 1.0f) * 0.5f, 1.0f, 1.4f);
  for (const char* name : {"Title1", "Title2", "Title3", "Title4"}) {
    auto* title = dynamic_cast<IUIText*>(FindElement(name));
    if (!title) continue;
    // The title goes back to unit scale before it is measured, so the result does not build on the
    // scale left by an earlier Show.
    title->SetScale(vec3(1.0f, 1.0f, 1.0f));
    float textWidth = 0.0f, textHeight = 0.0f;
    title->GetTextExtentReal(textWidth, textHeight);
    // An empty title would divide by nothing: it keeps its own size.
    if (textWidth <= 0.0f) continue;
    // The smallest bound wins. A title 200 wide holding text 250 wide gets 200 / 250 = 0.8 and
    // shrinks to fit; with room to spare the screen limit or 1.2 stops the growth.
    const float scale = std::min({limit, title->GetSizeX() / textWidth, 1.2f});
    title->SetScale(vec3(scale, scale, 1.0f));
  }
}

// Chooses between two set-ups: a server with the keyboard layout gets list mode 2 with a row
// selected, all other cases get mode 1. The masks clear single flag bits and keep the rest as they
// were.
void MenuNetPrepareRace::SetUpList() {
  if (!m_pList) return;
  const bool keyboard = g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed();
  const bool server = OnServer();
  if (!keyboard || !server) {
    m_pList->SetListMode(1);
    m_pList->SetModeFlags(static_cast<uint8_t>(m_pList->GetModeFlags() & ~0x20));
  } else {
    m_pList->SetListMode(2);
    m_pList->SetSelected(0);
    m_pList->SetModeFlags(static_cast<uint8_t>(m_pList->GetModeFlags() & ~0x21));
  }
  // Server machines alone may move the focus into the list, because picking a player serves the
  // kick. A client's focus goes to the static menu button instead.
  m_pList->SetCanFocus(server);
  if (server) {
    FocusControl(m_pList, false);
  } else if (m_pMenuStatic) {
    FocusControl(m_pMenuStatic, false);
  }
  m_pList->SetFocused(server ? -1 : 0, true);
}

void MenuNetPrepareRace::HideScreen(bool immediate) {
  MenuNetBase::HideScreen(immediate);
  // UpdateLobbyTexts may have armed itself again and the focus call repeats, so both would go on
  // working on a hidden screen if they were not disabled here.
  for (const CRTTIVoidMethod* method : {&kUpdateInvite, &kCancelBlock, &kUpdateLobbyTexts, &kListFocusClbk}) {
    DisableCallMethod(method);
  }
  if (m_pGameModeIcon) m_pGameModeIcon->SetTexture("");
  // Leaving the screen counts as a No to the kick question.
  UIMenuScreen::OnYesNoDialogNo(kDialogKick, nullptr);
}

void MenuNetPrepareRace::OnTransInStart() {
  m_TransitionRunning = true;
  // The flag set above is cleared by this timed call after 0.75 seconds. Until then AskQuit does
  // nothing and no departed notice starts.
  CallMethodIn(&kTransitionEnd, 0.75f);
  // Paired with LeaveMenuBackgroundOverlay in OnTransOutStart; a change to one needs the matching
  // change to the other.
  EnterMenuBackgroundOverlay();
  // The lobby names itself: the background's own screen name would stand over it.
  KelvoMenuBackground::SetScreenName(KelvoMenuBackground::Current(), "");
  UIMainMenuScreen::OnTransInStart();
}

void MenuNetPrepareRace::OnTransOutStart() {
  UIMainMenuScreen::OnTransOutStart();
  LeaveMenuBackgroundOverlay();
}

// The screen's own flag covers the fixed time after the way in, the base answer covers what the
// engine itself still runs. Either one is enough.
bool MenuNetPrepareRace::IsInTransition() const { return m_TransitionRunning || UIScreen::IsInTransition(); }

void MenuNetPrepareRace::PlayIdleFrame() {
  // The two layout flags stand for the timeline's idle bits; the idle frame
  // is the one the screen hides at.
  if (m_bLayoutFlagA && m_bLayoutFlagB) JumpToNamedFrame(m_iHideNF, 0.0);
}

// ClearInput runs one second after the change, not inside the notification.
void MenuNetPrepareRace::OnMenuInputModeChanged() { CallMethodIn(&kClearInput, 1.0f); }

// ---- navigation and the hint row ----

void MenuNetPrepareRace::OnFocusSetChild(IUIElementControl* child) {
  // Leaving the list downwards comes back to the button used last.
  if (m_pList && child && IsLobbyButtonName(child->GetName())) {
    m_pList->SetNewNavigationConnection(engine::ui::kNavDown, child);
  }
  UIMainMenuScreen::OnFocusSetChild(child);
}

void MenuNetPrepareRace::ChainNavigation(const std::vector<IUIElementControl*>& controls) {
  if (m_pList) {
    // The controls may include null entries, which are skipped here. The width property is set
    // only on layouts that have a player list.
    for (IUIElementControl* control : controls) {
      if (control) control->SetObjectProperty("AutoAdjustWidth", "true");
    }
  }
  ChainListAboveButtons(m_pList, controls);
  UIMainMenuScreen::ChainNavigation(controls);
}

void MenuNetPrepareRace::UpdateNavigationHints() {
  UIMainMenuScreen::UpdateNavigationHints();
  // The row is placed by hand for the controller layout; with the keyboard layout the base class's
  // placing stands.
  if (g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed()) return;
  const float width = g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 1280.0f;
  const float y = 590.0f * (g_pGame ? g_pGame->GetScreenResolutionScale(2) : 1.0f);
  const MenuCommon* common = MenuCommon::Find();
  // The row starts at 7.5% of the width and moves on by the measured label plus 4%. At 1280 the
  // first button stands at 96; if its label measures 100, the next stands at 96 + 100 + 51.2 =
  // 247.2.
  float x = width * 0.075f;
  int places = 0;
  for (const char* name : {"ID_INVITE_LOBBY", "ID_RECEIVE", "B_MenuStatic", "ID_GAMERCARD_MP_LOBBY"}) {
    auto* button = dynamic_cast<KelvoNaviHintButton*>(FindElement(name, true));
    // A hidden button takes no place, so the visible ones close up to the left.
    if (!button || !button->IsVisible() || places == 5) continue;
    ++places;
    button->SetRelativePos(vec3(x, y, 0.0f));
    button->SetCanFocus(false);
    if (!common) continue;
    IUIText* label = button->FindTextPresenter(0, true);
    x += MenuCommon::MeasureHintText(L"", common, label ? label->GetShownText() : std::wstring(), true) +
         width * 0.04f;
  }
}

// ---- the refresh and the frame ----

void MenuNetPrepareRace::Update() {
  GameModeKelvo* mode = RaceMode();
  bool synchronizing = false;
  // The cases are tried in order of weight: waiting for the server's information, then missing
  // players, then the ping probing. If none holds, the texts written last remain. A running
  // countdown skips the block, or its numbers would be overwritten at the next refresh.
  if (!m_CountdownRunning && mode) {
    if (m_WaitingForServerInfo) {
      m_StatusText = Tr("&ProgressDlg_WaitingForServerInfo&");
      SetElementVisible(m_pDrum, true);
    } else {
      SetElementVisible(m_pDrum, false);
      // With 4 players needed and 3 ready, 1 is missing and the singular text is used; with 2
      // ready, the number 2 is put into the plural text. Zero or less means enough players and
      // lets the probing be looked at.
      const int missing = mode->GetPlayersToStart() - mode->CountReadyPlayers();
      if (missing > 0) {
        m_SplitTextsShown = false;
        m_StatusText = missing == 1
                           ? Tr("&MP_WaitingForPlayerToStartGame&")
                           : std::wstring(ReplaceTextArgumentInt(
                                 TranslateKey("&MP_WaitingForPlayersToStartGame&"), missing).c_str());
      } else if (mode->GetPingProbingTimeLeft() > 0) {
        // The synchronizing text borrows the left countdown part, so the other two are emptied:
        // they may still hold the seconds of an earlier countdown.
        m_CountdownText[0] = Tr("&SYNCHRONIZING&") + L"... ";
        m_CountdownText[1].clear();
        m_CountdownText[2].clear();
        m_SplitTextsShown = true;
        synchronizing = true;
      }
    }
  }
  SetElementVisible(m_pDrumSynch, synchronizing);
  // Asked again at each refresh because CanForceStart can change as players come, go or get ready.
  UpdateContinueButton();
  if (mode && mode->GetRaceState() == race_mode::kFinished && m_pSpectate) m_pSpectate->SetEnable(false);
  if (!OnServer() && mode) RefreshClientModeTexts(mode);
}

// Runs at each client refresh, so a mode type that changes after the screen opened still reaches
// the texts. The name is replaced only for types 0 to 4, the range of the table; the description
// is set for other types too.
void MenuNetPrepareRace::RefreshClientModeTexts(GameModeKelvo* mode) {
  static const char* const kModeKeys[5] = {"&MP_MODE_simple&", "&MP_MODE_detonator&", "&MP_MODE_stunt&", "",
                                           "&MP_MODE_freerace&"};
  const int type = mode->GetGameModeType();
  if (m_pGameModeName && type >= 0 && type <= 4) m_pGameModeName->SetText(kModeKeys[type]);
  if (m_pGameModeDesc) {
    const std::string name = type > 12 ? "UNKNOWN" : GetGameModeTypeName(type).c_str();
    // The joined string is a temporary that lives until SetText returns, so its character pointer
    // must not be kept beyond this statement.
    m_pGameModeDesc->SetText(type == 8 ? "&Hint_ArenaRace_Desc&" : ("&Hint_" + name + "_Desc&").c_str());
  }
}

void MenuNetPrepareRace::OnPostUpdate() {
  // The list belongs to the race mode and is taken by reference. Copying the names and then
  // clearing it queues each departure once; without the clear the same names would come back next
  // frame.
  std::vector<std::wstring>& left = race_mode::PlayersWhoLeft();
  m_DepartedNames.insert(m_DepartedNames.end(), left.begin(), left.end());
  left.clear();
  ShowNextDepartedNotice();
  // A value of -1 means no countdown, so the lower bound keeps the idle state from counting as the
  // last seconds.
  const bool lastSeconds = m_CountdownValue >= 0 && m_CountdownValue <= 2;
  SetBackButtonEnabled(!(lastSeconds || m_CountdownRunning));
  SetElementVisible(m_pMenuStatic, !m_CountdownRunning);
  ShowCountdownTexts();
  MarkLocalPlayerRow(g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed());
  // Repeated each frame because the list's layout shows the padding rows again.
  HideFillerRows();
  if (INetPlayer* local = session::GetLocalPlayer()) {
    SetElementVisible(m_pSpectate, local->GetPlayerState() == kStateSpectator);
    if (local->GetPlayerState() == kStateSpectator && m_pTimeToStart) m_pTimeToStart->Hide();
  }
  UIMainMenuScreen::OnPostUpdate();
}

void MenuNetPrepareRace::ShowNextDepartedNotice() {
  // A name waits in the queue until the screen has been up for more than 5.5 seconds, no
  // transition or dialog is in the way and the previous notice has gone.
  if (Now() - m_ShownAt <= kNoticeDelay || IsInTransition() || m_DepartedNames.empty() || HasModalDialog() ||
      m_NoticeShowing) {
    return;
  }
  std::wstring name = m_DepartedNames.front();
  // Removed before the text is built, so a name leaves the queue even when its text turns out
  // empty. One name is handled per call, oldest first.
  m_DepartedNames.erase(m_DepartedNames.begin());
  if (name.empty()) name = Tr("&DefaultPlayerName&");
  const qrv::wstring text = ReplaceTextArgument(TranslateKey("&NetMsg_PlayerLeftGame&"), qrv::wstring(name.c_str()));
  if (!text.empty()) ShowPlayerLeftNotice(text.c_str());
}

// m_SplitTextsShown picks one of two presentations: the single status text, or the three parts
// around the seconds. Both get their text either way, so switching needs no further write.
void MenuNetPrepareRace::ShowCountdownTexts() {
  if (m_pStatus) {
    m_pStatus->SetTextExplicit(m_StatusText.c_str());
    m_pStatus->SetVisible(!m_SplitTextsShown);
  }
  for (int i = 0; i < 3; ++i) {
    if (!m_pCountdown[i]) continue;
    m_pCountdown[i]->SetTextExplicit(m_CountdownText[i].c_str());
    m_pCountdown[i]->SetVisible(m_SplitTextsShown);
  }
}

void MenuNetPrepareRace::ShowPlayerLeftNotice(const std::wstring& text) {
  // A notice on show is never replaced: a direct call made meanwhile is dropped, while
  // ShowNextDepartedNotice tests the flag before it takes a name from the queue.
  if (m_NoticeShowing) return;
  auto* notice = dynamic_cast<IUIText*>(FindElement("T_PlayerLeftInfo"));
  if (!notice) return;
  m_NoticeShowing = true;
  // Its animation's end tells the screen the notice has gone.
  notice->SetAnimationSupervisor(this);
  notice->SetTextExplicit(text.c_str());
  // Text and background jump to the same named frame in the same call, which keeps their
  // animations in step.
  const int frame = engine::ui::RegisterNFName("ShowInfo");
  notice->JumpToNamedFrame(frame, 0.0);
  if (IUIElement* background = FindElement("I_PlayerLeftInfoBkg")) background->JumpToNamedFrame(frame, 0.0);
}

void MenuNetPrepareRace::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  // The end of the notice is known by the frame name alone; the timeline is not compared. Without
  // this reset no further notice could appear.
  if (frame == engine::ui::GetNFIdByName("IdleHide")) m_NoticeShowing = false;
  UIMainMenuScreen::OnNamedFrame(frame, timeline);
}

void MenuNetPrepareRace::OnPlayerLeftGame(INetPlayer* player) {
  UIMainMenuScreen::OnPlayerLeftGame(player);
  // The player who left may be the selected one, in which case the kick button has to go at once.
  UpdateKickButton();
}

// ---- the countdown ----

void MenuNetPrepareRace::StartCountdownDisplay(int seconds) {
  // Set before UpdateContinueButton, which reads it and then hides the button. It also stops
  // Update from writing the state line.
  m_CountdownRunning = true;
  if (m_pTimeToStart) m_pTimeToStart->Show();
  SetCountdownTexts(seconds);
  UpdateContinueButton();
}

// Stores one step of the countdown for OnPostUpdate to draw: for 5, the middle part becomes "5"
// between the two translated halves. It does not set m_CountdownRunning; StartCountdownDisplay
// does.
void MenuNetPrepareRace::SetCountdownTexts(int seconds) {
  m_CountdownText[0] = Tr("&MenuNetPrepareRace_StartInXSecLeft&");
  m_CountdownText[1] = std::to_wstring(seconds);
  m_CountdownText[2] = Tr("&MenuNetPrepareRace_StartInXSecRight&");
  m_SplitTextsShown = true;
  m_CountdownValue = seconds;
}

void MenuNetPrepareRace::StopCountdownDisplay() {
  // A stop without a running countdown must change nothing, or it would replace the state line
  // that Update has chosen.
  if (!m_CountdownRunning) return;
  m_CountdownRunning = false;
  m_SplitTextsShown = false;
  m_StatusText = Tr(kWaitingKey);
  m_CountdownValue = -1;
}

// ---- the track texts ----

std::string MenuNetPrepareRace::FindMapName() const {
  // The server's description first; a client copies the track from the
  // server into its own network player.
  if (INetServerRunningInfo* running = GetRunningServerInfo()) {
    // The description may name the level file: its map is the file's stem.
    std::string name = running->GetMapName();
    // Reduces "Levels/City_docks.lvl" to "City_docks". The folder goes first, because a dot in a
    // folder name would otherwise be taken for the extension: "v1.2/City_docks" would end up as
    // "v1".
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    if (!name.empty()) return name;
  }
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  if (auto* local = dynamic_cast<NetPlayerKelvo*>(session::GetLocalPlayer()); game && local) {
    // A client's own player carries the track as an id and a number, which the game turns into a
    // name. An empty answer falls through to the loaded level.
    const std::string name = game->GetTrackMapName(local->m_ReplMapID, local->m_ReplTrackNum);
    if (!name.empty()) return name;
  }
  // The level this machine loaded knows its own map.
  const auto* map = dynamic_cast<const IModuleMapObject*>(g_BrimelGameState.activeGameModule);
  // An empty result means the map is not known yet; UpdateLobbyTexts takes it as a reason to try
  // again.
  return map && map->HasMapObject() ? map->GetMapName() : std::string();
}

void MenuNetPrepareRace::UpdateLobbyTexts() {
  if (!m_pGameModeName || !m_pRegionName || !m_pMapName) return;
  const std::string map = FindMapName();
  if (map.empty()) {
    // Old texts are blanked before the retry so that the previous track is not shown for the new
    // one. The call arms itself every 0.1 seconds until a name is found or HideScreen disables it.
    for (IUIText* text : {m_pGameModeName, m_pRegionName, m_pMapName}) text->SetTextExplicit(L"");
    if (m_pGameModeIcon) m_pGameModeIcon->SetTexture("");
    CallMethodIn(&kUpdateLobbyTexts, 0.1f);
    return;
  }
  m_pMapName->SetTextExplicit(UpperCase(Tr("&" + map + "&")).c_str());
  std::string region;
  const size_t cut = map.find('_');
  // The part before the first underscore is the region: "City_docks" gives "City". A name without
  // an underscore that contains "track", such as "track05", gives "RaceTrack". The underscore is
  // tried first, so "City_track2" still belongs to "City".
  if (cut != std::string::npos) {
    region = map.substr(0, cut);
  } else if (map.find("track") != std::string::npos) {
    region = "RaceTrack";
  }
  m_pRegionName->SetTextExplicit(UpperCase(Tr("&Region_" + region + "&")).c_str());
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  const int type = mode->GetGameModeType();
  const std::string modeName = GetGameModeTypeName(type).c_str();
  m_pGameModeName->SetText(("&" + modeName + "&").c_str());
  if (m_pGameModeDesc) {
    m_pGameModeDesc->SetText(type == 8 ? "&Hint_ArenaRace_Desc&" : ("&Hint_" + modeName + "_Desc&").c_str());
  }
  // Needs both the map and the mode type, since they decide which of the player's records is
  // looked up. That is why it waits until this point.
  PublishLocalStatistics(map, type);
  std::string icon = "icon_gamemode_" + modeName;
  // Texture names are in lower case: a mode named "Stunt" gives "icon_gamemode_stunt".
  std::transform(icon.begin(), icon.end(), icon.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
  if (m_pGameModeIcon) m_pGameModeIcon->SetTexture(icon.c_str());
}
