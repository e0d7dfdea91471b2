#include "race/Menus/Results/Tarsk2MenuInGameResultSimpleRace.h"

#include <cstring>
#include <cwctype>
#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/ui/ui_element.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFreeRaceMultiplayer.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "race/GameModes/RaceEndTime.h"
#include "race/HUD/RaceTimeText.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Results/ResultTableText.h"
#include "race/Network/NetPlayerKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "ui/Menus/EventSeries.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<Tarsk2MenuInGameResultSimpleRace> Tarsk2MenuInGameResultSimpleRace::s_RTTI(
    "Tarsk2MenuInGameResultSimpleRace", Tarsk2MenuInGameResultSimpleRace::kClassId, &NoRTTIFields,
    &MenuInGameResultBase::s_RTTI);
const CRTTIVoidMethod g_Tarsk2PlayFlashingSoundOnAnimMethod(
    &Tarsk2MenuInGameResultSimpleRace::s_RTTI, "PlayFlashingSoundOnAnim",
    &ScriptMethod<Tarsk2MenuInGameResultSimpleRace, &Tarsk2MenuInGameResultSimpleRace::PlayFlashingSound>);
const CRTTIVoidMethod g_Tarsk2QuitFadeMethod(
    &Tarsk2MenuInGameResultSimpleRace::s_RTTI, "QuitFade",
    &ScriptMethod<Tarsk2MenuInGameResultSimpleRace, &Tarsk2MenuInGameResultSimpleRace::QuitFade>);

namespace {

using namespace result_text;

Tarsk2MenuInGameResultSimpleRace* g_Tarsk2LiveScreen = nullptr;

constexpr int kTarsk2SoundGroup = 3;
constexpr int kTarsk2KeyEnter = 28;
constexpr int kTarsk2KeyR = 19;
constexpr int kTarsk2PadAccept = 0xF00;
constexpr int kTarsk2PressAuto = 4;
constexpr int kTarsk2SpectatorState = 7;
constexpr int kTarsk2ReadyToShow = 2;
constexpr float kTarsk2FreeRaceBackgroundOpacity = 0.8f;
constexpr const char* kTarsk2Sounds[] = {"menu_whoosh_02.wav", "menu_whoosh_01.wav", "RACE_RESULTS.wav",
                                         "hud_flashing_stats_00.wav", "hud_award_screen_00.wav"};

template <class T>
T* Tarsk2Find(IUIElement* in, const char* name) {
  return in ? dynamic_cast<T*>(in->FindElement(name, true)) : nullptr;
}

bool Tarsk2Named(const UIButton* button, const char* name) {
  return button && button->GetName() && std::strcmp(button->GetName(), name) == 0;
}

void Tarsk2Jump(IUIElement* element, const char* frame) {
  if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
}

NetPlayerKelvo* Tarsk2LocalNetPlayer() { return dynamic_cast<NetPlayerKelvo*>(session::GetLocalPlayer()); }

}  // namespace

Tarsk2MenuInGameResultSimpleRace::Tarsk2MenuInGameResultSimpleRace() {
  g_Tarsk2LiveScreen = this;
}

Tarsk2MenuInGameResultSimpleRace::~Tarsk2MenuInGameResultSimpleRace() {
  if (g_Tarsk2LiveScreen == this) g_Tarsk2LiveScreen = nullptr;
}

Tarsk2MenuInGameResultSimpleRace* Tarsk2MenuInGameResultSimpleRace::GetLive() { return g_Tarsk2LiveScreen; }

bool Tarsk2MenuInGameResultSimpleRace::InNetworkGame() const { return g_pGame && g_pGame->IsNetGame(); }

RaceCar* Tarsk2MenuInGameResultSimpleRace::OwnVehicle() const {
  GameModeKelvo* mode = RaceMode();
  return mode ? dynamic_cast<RaceCar*>(mode->GetPlayerVehicle()) : nullptr;
}

void Tarsk2MenuInGameResultSimpleRace::OnInit() {
  MenuInGameResultBase::OnInit();
  m_pPositionHeader = Tarsk2Find<IUIText>(this, "PositionHeader");
  m_pDriverHeader = Tarsk2Find<IUIText>(this, "DriverHeader");
  m_pTimeHeader = Tarsk2Find<IUIText>(this, "TimeHeader");
  m_pYouWin = Tarsk2Find<IUIText>(this, "T_YouWin");
  m_pRaceResults = Tarsk2Find<IUIText>(this, "T_RaceResults");
  m_pTimeLeft = Tarsk2Find<IUIText>(this, "TIME_LEFT_TEXT");
  m_pHighlight = Tarsk2Find<IUIImage>(this, "Highlight");
  m_pBackgroundBlack = Tarsk2Find<IUIImage>(this, "I_BackgroundBlack");
  m_pBackground = Tarsk2Find<IUIImage>(this, "BKG_A");
  m_pTimeLeftGroup = FindElement("G_TimeLeft", true);
  m_pGamercard = Tarsk2Find<UIButton>(this, "B_Gamercard");
  m_pContinue = Tarsk2Find<UIButton>(this, "B_Continue");
  m_pRestart = Tarsk2Find<UIButton>(this, "B_RestartRace");
  m_pMenu = Tarsk2Find<UIButton>(this, "B_Menu");
  m_pSpectator = Tarsk2Find<UIButton>(this, "B_Spectator");
  if (m_pGamercard) {
    SetControlEnabled(m_pGamercard, false);
    SetControlVisible(m_pGamercard, false);
  }
  BuildRows();
  SetHeaders();
}

void Tarsk2MenuInGameResultSimpleRace::GetResourcesUsed(std::vector<std::string>& list) const {
  MenuInGameResultBase::GetResourcesUsed(list);
  for (const char* sound : kTarsk2Sounds) list.emplace_back(sound);
}

// ---- showing and hiding ----------------------------------------------------------------------

void Tarsk2MenuInGameResultSimpleRace::Show(void* data) {
  GameModeKelvo* mode = RaceMode();
  m_AutoContinueTime = 0.0;
  if (const auto* text = data ? dynamic_cast<const UIDataString*>(static_cast<IUIData*>(data)) : nullptr) {
    SetYouWinText(text->m_Value.c_str());
  } else if (mode && mode->GetGameModeType() == race_mode::kModeStuntChallenge) {
    SetYouWinText("&MResultInfo_StuntChallenge&");
  }
  for (Row& row : m_Rows) {
    ClearRow(row);
    HideRowAnimation(row);
  }
  if (InNetworkGame() && mode && mode->IsTooFewPlayers()) {
    ShowYesNoDialog(kDialogNotEnoughPlayers, MenuYesNoDialogInfo::kOneButton, "&NotEnoughPlayers&", "");
  }
  UpdateContinueEnabled();
  auto* freeRace = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(mode);
  if (freeRace && freeRace->IsFreeRaceRunning()) {
    m_DisplayState = kRunningFreeRace;
    SetShown(m_pTimeLeftGroup, true);
    SetShown(m_pBackgroundBlack, false);
    if (m_pBackground) m_pBackground->SetOpacity(kTarsk2FreeRaceBackgroundOpacity);
    m_AutoContinueTime = GetTime() + kAutoContinueSeconds;
  } else {
    m_DisplayState = kRaceResults;
    SetShown(m_pTimeLeftGroup, false);
    SetShown(m_pBackgroundBlack, true);
    if (m_pBackground) m_pBackground->SetOpacity(1.0f);
    static bool muted = false;
    if (!muted) {
      muted = true;
      for (int group = 4; group <= 9; ++group) SoundSetGroupVolume(group, 0.0f, false);
    }
  }
  InitButtonTexts();
  SoundPlaySound2D(this, "menu_whoosh_02.wav", false, 1.0f, kTarsk2SoundGroup, 0);
  m_bShown = true;
  if (mode) mode->SetResultScreen(this);
  if (IModuleMusic* music = BrimelModule::GetCurrentMusic()) music->FadeOut(3.5f);
  if (mode && mode->GetGameModeType() == race_mode::kModeFlag && m_pContinue) {
    SetControlEnabled(m_pContinue, false);
    SetControlVisible(m_pContinue, false);
  }
  for (IUIText* header : {m_pPositionHeader, m_pDriverHeader, m_pTimeHeader}) Tarsk2Jump(header, "TransInAnim");
  m_DrawnState = kLayoutPending;
  m_SplashTimer = -1.0f;
  IUIElement* drivers = FindElement("G_Drivers", true);
  ResetTableSharedValues(drivers ? drivers->GetSizeX() : 0.0f);
  MenuInGameResultBase::Show(data);
  if (m_pContinue) {
    m_pContinue->SetText(m_DisplayState == kRunningFreeRace ? "&MInGameResult_ContinueFreeRace&"
                                                            : "&X_NaviHint_Continue&");
  }
  if (m_pSpectator) SetControlVisible(m_pSpectator, mode && mode->CanSpectate());
  if (m_pMenu) SetControlEnabled(m_pMenu, true);
}

void Tarsk2MenuInGameResultSimpleRace::HideScreen(bool immediate) {
  DisableCallMethod(&g_Tarsk2PlayFlashingSoundOnAnimMethod);
  m_bResultsLocked = false;
  m_bShown = false;
  SoundPlaySound2D(this, "menu_whoosh_01.wav", false, 0.5f, kTarsk2SoundGroup, 0);
  HideRowHighlight(false);
  MenuInGameResultBase::HideScreen(immediate);
}

void Tarsk2MenuInGameResultSimpleRace::OnTransInStart() {
  SoundPlaySound2D(this, "hud_award_screen_00.wav", false, 1.0f, kTarsk2SoundGroup, 0);
  MenuInGameResultBase::OnTransInStart();
}

void Tarsk2MenuInGameResultSimpleRace::InitButtonTexts() {
  if (InNetworkGame() && m_pRestart) {
    SetControlEnabled(m_pRestart, false);
    SetControlVisible(m_pRestart, false);
  }
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  const bool keyboard = game && game->IsKeyboardLayoutUsed();
  // The press keys are added once: every show comes through here.
  auto* proceed = m_bPressKeysAdded ? nullptr : dynamic_cast<KelvoNaviHintButton*>(m_pContinue);
  auto* restart = m_bPressKeysAdded ? nullptr : dynamic_cast<KelvoNaviHintButton*>(m_pRestart);
  m_bPressKeysAdded = true;
  if (keyboard) {
    if (m_pContinue) {
      const std::wstring enter = L"[" + Translated("&ENTER&") + L"]";
      m_pContinue->SetTextExplicit(enter.c_str(), 1);
      m_pContinue->SetTextExplicit(L"", 2);
    }
    if (proceed) proceed->AddPressKey(kTarsk2KeyEnter);
    if (m_pRestart) {
      m_pRestart->SetTextExplicit(L"[R]", 1);
      m_pRestart->SetTextExplicit(L"", 2);
    }
    if (restart) restart->AddPressKey(kTarsk2KeyR);
  } else {
    if (m_pContinue) {
      m_pContinue->SetText("&[A]&", 2);
      m_pContinue->SetTextExplicit(L"", 1);
    }
    if (proceed) proceed->AddPressKey(kTarsk2PadAccept);
  }
}

// ---- the refresh -----------------------------------------------------------------------------

void Tarsk2MenuInGameResultSimpleRace::UpdateTitles() {
  if (!m_pRaceResults || !m_pTimeHeader) return;
  if (m_DisplayState == kSeriesStandings) {
    SetWide(m_pTimeHeader, Tarsk2UpperCased(Translated("&MInGameResult_TournamentPoints&")));
    return;
  }
  SetWide(m_pRaceResults, Tarsk2UpperCased(Translated(m_DisplayState == kRunningFreeRace ? "&MResultInfo_CurrentRaceResults&"
                                                                                      : "&MResultInfo_RaceResults&")));
  GameModeKelvo* mode = RaceMode();
  const int type = mode ? mode->GetGameModeType() : -1;
  const bool points = type == race_mode::kModeStuntChallenge || type == race_mode::kModeFlag;
  SetWide(m_pTimeHeader, Tarsk2UpperCased(Translated(points ? "&MInGameResult_RacePoints&" : "&MInGameResult_RaceTime&")));
}

void Tarsk2MenuInGameResultSimpleRace::Update() {
  GameModeKelvo* mode = RaceMode();
  if (m_pSpectator) SetControlVisible(m_pSpectator, mode && mode->CanSpectate());
  UpdateTitles();
  if (m_DisplayState == kSeriesStandings) {
    const bool final = IsSeriesFinal();
    if (m_pRaceResults) {
      m_pRaceResults->SetText(final ? "&MInGameResult_TournamentFinalResults&" : "&MInGameResult_TournamentResults&");
    }
    if (final && !m_bSeriesDialogShown) {
      ShowYesNoDialog(kDialogSeriesFinished, MenuYesNoDialogInfo::kOneButton, "&Dlg_MultiplayerSeriesFinished&",
                      "");
      m_bSeriesDialogShown = true;
    }
  }
  if (m_bResultsLocked || !mode) {
    MenuInGameResultBase::Update();
    return;
  }
  const NetPlayerKelvo* local = Tarsk2LocalNetPlayer();
  if (IsRacerFinished(OwnVehicle()) ||
      (local && local->m_NetPlayerReadyState == kTarsk2ReadyToShow) || m_DisplayState == kRunningFreeRace) {
    FillTable();
    if (mode->IsRaceOver()) {
      if (m_DisplayState == kSeriesStandings || !IsPlayerInSeries()) m_bResultsLocked = true;
    }
  }
  if (mode->IsRaceOver() && m_DisplayState == kRaceResults && mode->GetGameModeType() == race_mode::kModeStuntChallenge &&
      m_OwnRow >= 0) {
    const std::string key =
        InNetworkGame() ? "&MResultInfo_Place_" + std::to_string(m_OwnRow + 1) + "_Mpl&" : std::string("&");
    SetYouWinText(key.c_str());
  }
  MenuInGameResultBase::Update();
  if (m_AutoContinueTime > 0.0 && GetTime() >= m_AutoContinueTime) {
    m_AutoContinueTime = 0.0;
    if (!mode->IsRaceOver() && m_pContinue) OnButtonPressed(m_pContinue, kTarsk2PressAuto);
  }
}

void Tarsk2MenuInGameResultSimpleRace::SetYouWinText(const char* key) {
  if (!m_pYouWin) return;
  m_pYouWin->SetText(key);
  auto* image = Tarsk2Find<IUIImage>(this, "I_YouWin");
  if (!image) return;
  float width = 0.0f;
  float height = 0.0f;
  m_pYouWin->GetTextExtentReal(width, height);
  const vec3 at = m_pYouWin->GetRelativePos();
  const vec3 was = image->GetRelativePos();
  image->SetRelativePos(vec3(at.x + (m_pYouWin->GetSizeX() - width) / 2.0f, was.y, was.z));
  image->SetSizeX(width);
}

// ---- buttons ---------------------------------------------------------------------------------

void Tarsk2MenuInGameResultSimpleRace::OnButtonPressed(UIButton* button, int parameter) {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  const bool keyboard = game && game->IsKeyboardLayoutUsed();
  if ((parameter == UIButton::kPressKeyboard && !keyboard) || (parameter == UIButton::kPressGamepad && keyboard)) {
    return;
  }
  if (RaceMode()) {
    if (Tarsk2Named(button, "B_Continue")) return OnContinue();
    if (Tarsk2Named(button, "B_RestartRace")) return AskRestart();
    if (Tarsk2Named(button, "B_Spectator")) return RequestSpectate();
  }
  if (Tarsk2Named(button, "B_Gamercard")) return ShowSelectedGamerProfile();
  if (Tarsk2Named(button, "B_Menu")) return OpenInGameMenu();
  MenuInGameResultBase::OnButtonPressed(button, parameter);
}

void Tarsk2MenuInGameResultSimpleRace::OnContinue() {
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  if (m_DisplayState == kRunningFreeRace) {
    // Hidden through this screen's own hide, so its refresh stops as well.
    HideScreen(true);
    if (auto* freeRace = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(mode)) freeRace->ContinueFreeRace();
    return;
  }
  const bool network = InNetworkGame();
  if (!mode->IsRaceOver() && !network) mode->SimulateAITimes();
  if (m_DisplayState != kSeriesStandings && IsPlayerInSeries()) {
    m_DisplayState = kSeriesStandings;
    return;
  }
  if (IsRacerFinished(OwnVehicle())) {
    if (network) {
      const NetPlayerKelvo* local = Tarsk2LocalNetPlayer();
      if (local && local->GetState() == kTarsk2SpectatorState) return;
      SwitchToUI(g_KelvoMenuScreenIds._UI_NET_ACOMPLISHMENTS, nullptr, 0, true, true);
    } else {
      SwitchToUI(g_KelvoMenuScreenIds._UI_ACOMPLISHMENTS, nullptr, 0, true, true);
    }
    return;
  }
  if (!network && g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_Tarsk2QuitFadeMethod));
}

void Tarsk2MenuInGameResultSimpleRace::UpdateContinueEnabled() {
  if (!m_pContinue) return;
  bool enabled = true;
  if (InNetworkGame()) {
    const NetPlayerKelvo* local = Tarsk2LocalNetPlayer();
    GameModeKelvo* mode = RaceMode();
    if (m_DisplayState == kRunningFreeRace) {
      enabled = true;
    } else if (local && local->GetState() == kTarsk2SpectatorState) {
      enabled = m_DisplayState != kSeriesStandings;
    } else {
      enabled = IsRacerFinished(OwnVehicle()) || (m_DisplayState == kRaceResults && IsPlayerInSeries());
      if (mode && mode->GetGameModeType() == race_mode::kModeStuntChallenge) enabled = enabled && mode->IsRaceOver();
    }
  }
  SetControlEnabled(m_pContinue, enabled);
}

void Tarsk2MenuInGameResultSimpleRace::AskRestart() {
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  if (mode->IsRaceOver()) {
    mode->RestartRace();
    return;
  }
  ShowYesNoDialog(kDialogRestart, MenuYesNoDialogInfo::kTwoButtons, "&MenuInGame_RestartEpisode&",
                  "&X_DestructiveWarning_Restart&");
}

void Tarsk2MenuInGameResultSimpleRace::RestartRace() { AskRestart(); }

void Tarsk2MenuInGameResultSimpleRace::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuInGameResultBase::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode != kDialogRestart) return;
  if (GameModeKelvo* mode = RaceMode()) mode->RestartRace();
}

void Tarsk2MenuInGameResultSimpleRace::RequestSpectate() {
  if (GameModeKelvo* mode = RaceMode()) mode->RequestSpectate();
}

void Tarsk2MenuInGameResultSimpleRace::OpenInGameMenu() {
  GameModeKelvo* mode = RaceMode();
  auto* back = new UIDataInt(mode ? mode->GetResultScreenId() : -1);
  if (InNetworkGame()) {
    SwitchToUI(g_KelvoMenuScreenIds._UI_NET_INGAME, back, 0, true, true);
  } else {
    SwitchToUI(g_MainMenuScreenIds.inGame, back, 0, true, true);
  }
}

UIButton* Tarsk2MenuInGameResultSimpleRace::GetYHintButton() const {
  if (m_pSpectator && m_pSpectator->IsVisible()) return m_pSpectator;
  if (m_pRestart && m_pRestart->IsVisible()) return m_pRestart;
  return nullptr;
}

bool Tarsk2MenuInGameResultSimpleRace::IsPlayerInSeries() const {
  if (InNetworkGame()) {
    const NetPlayerKelvo* local = Tarsk2LocalNetPlayer();
    return local && local->m_ReplicatedCustomTournamentRunningState != 0;
  }
  return EventSeriesSetting != 0;
}

bool Tarsk2MenuInGameResultSimpleRace::IsSeriesFinal() const {
  if (!IsPlayerInSeries()) return false;
  if (InNetworkGame()) {
    const NetPlayerKelvo* local = Tarsk2LocalNetPlayer();
    return local && local->m_ReplicatedCustomTournamentRunningState == 2;
  }
  return GetEventRaceCount() == MutatorEvent::GetLevelListIndex() + 1;
}

void Tarsk2MenuInGameResultSimpleRace::QuitFade() { QuitToMainMenu(); }

void Tarsk2MenuInGameResultSimpleRace::PlayFlashingSound() {
  SoundPlaySound2D(this, "hud_flashing_stats_00.wav", false, 1.0f, kTarsk2SoundGroup, 0);
}

// ---- every frame -----------------------------------------------------------------------------

void Tarsk2MenuInGameResultSimpleRace::OnPostUpdate() {
  UpdateNavigationHints();
  MenuInGameResultBase::OnPostUpdate();
  if (IsTableChanged()) OnTableChanged();
  if (GetRevealTimer() > -1.0f && m_DrawnState != kLayoutPending) UpdateRevealAnimation();
  UpdateContinueEnabled();
  GameModeKelvo* mode = RaceMode();
  auto* freeRace = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(mode);
  if (m_pTimeLeftGroup && m_pTimeLeftGroup->IsVisible() && freeRace && m_pTimeLeft) {
    const float left = freeRace->GetFreeRaceTimeLimit() - freeRace->GetRaceTime();
    SetWide(m_pTimeLeft, RaceTime(left > 0.0f ? left : 0.0f));
  }
  if (m_pRestart) {
    const float end = GetRaceEndTimeMark();
    const bool held = end != 0.0f && static_cast<float>(GetTime()) - end <= kRestartHoldSeconds;
    const bool offered = !InNetworkGame() && !held;
    SetControlVisible(m_pRestart, offered);
    SetControlEnabled(m_pRestart, offered);
  }
}

void Tarsk2MenuInGameResultSimpleRace::ShowRowHighlight(int row, bool end) {
  if (!m_bHighlightOn || !m_pHighlight || row < 0 || row >= kRowCount) return;
  if (GetTime() - m_HighlightTime < 0.25) return;
  m_HighlightTime = GetTime();
  Tarsk2Jump(m_pHighlight, "HiddenH");
  if (IUIText* position = m_Rows[row].position) {
    const vec3 at = position->GetRelativePos();
    m_pHighlight->SetRelativePos(vec3(at.x + 10.0f, at.y + 20.0f, at.z));
  }
  Tarsk2Jump(m_pHighlight, end ? "ShowEndH" : "ShowH");
  m_HighlightRow = row;
}

void Tarsk2MenuInGameResultSimpleRace::HideRowHighlight(bool immediate) {
  if (!m_bHighlightOn || !m_pHighlight) return;
  Tarsk2Jump(m_pHighlight, immediate ? "HiddenH" : "HideH");
  m_HighlightRow = -1;
}
