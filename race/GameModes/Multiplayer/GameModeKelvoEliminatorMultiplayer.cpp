// The server alone eliminates; a client takes an elimination or a countdown
// only from the server.
#include "race/Menus/KelvoMenu.h"
#include "race/GameModes/Multiplayer/GameModeKelvoEliminatorMultiplayer.h"

#include <algorithm>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/GameModes/Multiplayer/NetModeShared.h"
#include "race/GameModes/TimeLeftPanel.h"

CRTTIGameScript<GameModeKelvoEliminatorMultiplayer> GameModeKelvoEliminatorMultiplayer::s_RTTI(
    "GameModeKelvoEliminatorMultiplayer", GameModeKelvoEliminatorMultiplayer::kClassId,
    &GameModeKelvoEliminatorMultiplayer::RegisterFields, &GameModeKelvoSimpleRaceMultiplayer::s_RTTI);

namespace eliminator_net {
constexpr const char* kWarningSound = "detonator_countdown.wav";
constexpr int kWarningSoundGroup = 3;
}  // namespace eliminator_net

GameModeKelvoEliminatorMultiplayer::GameModeKelvoEliminatorMultiplayer() {
  CrashLog("GameModeKelvoEliminatorMultiplayer Created!\n");
  m_GameModeType = race_mode::kModeEliminatorMultiplayer;
  m_ScreenIds[4] = net_modes::SimpleRaceResultScreenId();
  UseOwnResultScreen(g_KelvoMenuScreenIds._UI_NET_RESULT_ELIMINATOR, true);
}

void GameModeKelvoEliminatorMultiplayer::OnCreate() {
  GameModeKelvoSimpleRaceMultiplayer::OnCreate();
  m_Intervals.clear();
  m_EliminatedRacers.clear();
}

void GameModeKelvoEliminatorMultiplayer::OnDestroy() {
  // The core releases only the racers in its list.
  for (IRaceModeRacer* racer : m_EliminatedRacers) m_Racers.push_back(racer);
  m_EliminatedRacers.clear();
  // Done before the base teardown, while the mode can still stop its own sound.
  StopWarningSound();
  GameModeKelvoSimpleRaceMultiplayer::OnDestroy();
}

HUDKelvoFETimeLeft* GameModeKelvoEliminatorMultiplayer::GetTimer() const {
  return time_left_panel::Of(GetHUDManager());
}

// Each AddTime line appends one countdown, so the caller has to clear m_Intervals first. A script
// that yields no keyword leaves the list empty, and then no countdown runs.
void GameModeKelvoEliminatorMultiplayer::ReadScript() {
  ScriptRef script = LoadScript(kScriptPath);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("AddTime")) m_Intervals.push_back(keyword.GetFloat(0));
    if (keyword.IsKeyword("WarmUpTime")) m_WarmUpTimeLeft = keyword.GetFloat(0);
  }
  script.Release();
}

// Runs on server and client alike, so both hold the same kind of interval list, from which
// Eliminate removes one entry per racer. The base start comes last and finds the state already
// reset.
void GameModeKelvoEliminatorMultiplayer::OnRaceStart() {
  m_Intervals.clear();
  m_EliminatedRacers.clear();
  m_IntervalStart = 0.0f;
  m_PlayerEliminated = false;
  m_PlayerEliminatedPlace = -1;
  m_TimerShown = false;
  ReadScript();
  StopWarningSound();
  GameModeKelvoSimpleRaceMultiplayer::OnRaceStart();
}

void GameModeKelvoEliminatorMultiplayer::UpdateHUD() {
  GameModeKelvoSimpleRaceMultiplayer::UpdateHUD();
  HideLapIndicator();
}

void GameModeKelvoEliminatorMultiplayer::OnPostUpdate() {
  GameModeKelvoSimpleRaceMultiplayer::OnPostUpdate();
  // Visibility follows m_TimerShown on both sides and is applied before the server check, because
  // clients return right after it.
  m_TimerShown ? time_left_panel::Show(GetHUDManager()) : time_left_panel::Hide(GetHUDManager());
  if (!IsServerSide() || !IsRacing()) return;
  // Only the server spends the warm-up. The frame that takes it to zero or below still returns, so
  // the countdown begins on the next one.
  if (m_WarmUpTimeLeft > 0.0f) {
    m_WarmUpTimeLeft -= GetTimeDelta();
    return;
  }
  if (!m_Intervals.empty()) RunCountdown();
}

void GameModeKelvoEliminatorMultiplayer::RunCountdown() {
  const float now = GetRaceTime();
  // Zero marks a countdown that has not begun. With an interval of 20 begun at 60, a race time of
  // 75 leaves 5 seconds.
  if (m_IntervalStart == 0.0f) m_IntervalStart = now;
  const float left = m_Intervals.front() - (now - m_IntervalStart);
  // The qualified calls leave out the eliminated racers, so this is the last one still active, or
  // null if there is none.
  IRaceModeRacer* endangered = GameModeKelvo::GetRacerOrNull(GameModeKelvo::GetRacerCount() - 1);
  if (left < 0.0f) {
    if (GameModeKelvo::GetRacerCount() > 1) Eliminate(endangered);
    if (GameModeKelvo::GetRacerCount() <= 1) {
      // One racer or none is left, so the remaining intervals have no one to remove. Clearing them
      // keeps OnPostUpdate from calling this again.
      m_Intervals.clear();
      m_TimerShown = false;
      time_left_panel::Hide(GetHUDManager());
      return;
    }
  }
  UpdateWarningSound(endangered, left);
  // After an elimination the pointer still names the racer just removed. Skipping it keeps that
  // racer from being announced as endangered; the next frame picks the new last one.
  if (endangered && !IsEliminated(endangered)) ShowEndangered(endangered, left);
}

// Sends the endangered racer's owner and the time to the clients and updates the server's own
// panel. Without a network record nothing is sent, but the local panel still changes.
void GameModeKelvoEliminatorMultiplayer::ShowEndangered(IRaceModeRacer* endangered, float left) {
  // A countdown can end slightly below zero; the panel and the message then carry 0 instead.
  const float shown = std::max(left, 0.0f);
  if (IRaceNetPlayer* record = GetNetRecord(endangered)) {
    if (OpenRaceMessage(kMsgEndangered)) {
      // The owner goes before the seconds, and OnEndangeredMessage must read them in that order.
      engine::Network().GetMessageWriter().WriteInt32(OwnerOfRecord(record));
      engine::Network().GetMessageWriter().WriteFloat(shown);
      engine::Network().SendToAll();
    }
  }
  m_TimerShown = true;
  m_ShownTimeLeft = shown;
  // The last argument is true when someone other than the local player is in danger.
  if (HUDKelvoFETimeLeft* timer = GetTimer()) timer->SetTimeLeft(shown, false, !IsPlayerVehicle(endangered));
}

void GameModeKelvoEliminatorMultiplayer::UpdateWarningSound(IRaceModeRacer* endangered, float left) {
  // The m_PlayerEliminated test keeps the sound off in the frame that removes the player, when the
  // racer passed in is still the player's and the time is below zero.
  if (IsPlayerVehicle(endangered) && left < kWarningSeconds && !m_PlayerEliminated) {
    if (m_WarningSound < 0) {
      m_WarningSound = PlaySound2D(eliminator_net::kWarningSound, false, 1.0f, 0.0f, 0.0f,
                                   eliminator_net::kWarningSoundGroup);
    }
    return;
  }
  StopWarningSound();
}

void GameModeKelvoEliminatorMultiplayer::StopWarningSound() {
  if (m_WarningSound >= 0) StopSound(m_WarningSound, 0.0f);
  m_WarningSound = -1;
}

// Shared by both sides: the server calls it when a countdown runs out, a client when the server's
// message arrives. The check for an already eliminated racer makes a repeated call harmless, where
// a second pass would list the racer twice and use up another interval.
void GameModeKelvoEliminatorMultiplayer::Eliminate(IRaceModeRacer* racer) {
  if (!racer || IsEliminated(racer)) return;
  if (IsPlayerVehicle(racer)) {
    m_PlayerEliminated = true;
    // Read before OnRacerRemoved and the removal from m_Racers, so it is the place held at the
    // moment of elimination.
    m_PlayerEliminatedPlace = racer->GetPlace();
    StopWarningSound();
    racer->UnregisterRacerInput();
  }
  m_EliminatedRacers.push_back(racer);
  OnRacerRemoved(racer);
  OnRacerFinished(racer, -1.0f);
  m_Racers.erase(std::remove(m_Racers.begin(), m_Racers.end(), racer), m_Racers.end());
  if (!m_Intervals.empty()) m_Intervals.erase(m_Intervals.begin());
  m_IntervalStart = 0.0f;
  // A client stops here: announcing the elimination and finishing the survivor are the server's
  // part.
  if (!IsServerSide()) return;
  if (IRaceNetPlayer* record = GetNetRecord(racer)) {
    net_modes::SendIntsToAll(OpenRaceMessage(kMsgEliminated), {OwnerOfRecord(record)});
  }
  // The removed racer has already left m_Racers, so a size of 1 means that the race has its
  // survivor.
  if (m_Racers.size() == 1) {
    OnRacerFinished(m_Racers.front(), -1.0f);
  } else {
    m_AllFinishedCheck = false;
  }
}

void GameModeKelvoEliminatorMultiplayer::OnRaceEnd() {
  StopWarningSound();
  GameModeKelvoSimpleRaceMultiplayer::OnRaceEnd();
}

void GameModeKelvoEliminatorMultiplayer::ResetForRestart() {
  StopWarningSound();
  m_IntervalStart = 0.0f;
  // The racers go back to the active list before the base resets, and the second list is then
  // emptied so that GetRacerCount doesn't count them twice.
  for (IRaceModeRacer* racer : m_EliminatedRacers) {
    OnRacerAdded(racer);
    m_Racers.push_back(racer);
  }
  m_EliminatedRacers.clear();
  GameModeKelvoSimpleRaceMultiplayer::ResetForRestart();
}

int GameModeKelvoEliminatorMultiplayer::GetRacerCount() const {
  return GameModeKelvo::GetRacerCount() + GetEliminatedCount();
}

// Past the active racers, the index follows the order of elimination. With 3 active racers and A
// eliminated before B, index 3 is A here but B in GetRacerOrNull.
IRaceModeRacer* GameModeKelvoEliminatorMultiplayer::GetRacer(int index) const {
  const int active = GameModeKelvo::GetRacerCount();
  if (index < active) return GameModeKelvo::GetRacerOrNull(index);
  const int eliminated = index - active;
  return eliminated < GetEliminatedCount() ? m_EliminatedRacers[static_cast<size_t>(eliminated)] : nullptr;
}

// Negative indexes and those past both lists give null. The eliminated are read from the back,
// latest first.
IRaceModeRacer* GameModeKelvoEliminatorMultiplayer::GetRacerOrNull(int index) const {
  if (index < 0) return nullptr;
  const int active = GameModeKelvo::GetRacerCount();
  if (index < active) return GameModeKelvo::GetRacerOrNull(index);
  const int fromLast = index - active;
  if (fromLast >= GetEliminatedCount()) return nullptr;
  return m_EliminatedRacers[m_EliminatedRacers.size() - 1 - static_cast<size_t>(fromLast)];
}

bool GameModeKelvoEliminatorMultiplayer::IsEliminated(IRaceModeRacer* racer) const {
  return std::find(m_EliminatedRacers.begin(), m_EliminatedRacers.end(), racer) != m_EliminatedRacers.end();
}

// Handles the two eliminator messages and passes the rest to the base before anything is read from
// them.
void GameModeKelvoEliminatorMultiplayer::OnMessage() {
  CNetSession& net = engine::Network();
  const int type = net.GetMessageType();
  if (type != kMsgEliminated && type != kMsgEndangered) {
    GameModeKelvoSimpleRaceMultiplayer::OnMessage();
    return;
  }
  type == kMsgEliminated ? OnEliminatedMessage() : OnEndangeredMessage();
}

void GameModeKelvoEliminatorMultiplayer::OnEliminatedMessage() {
  CNetSession& net = engine::Network();
  int32_t owner = 0;
  net.GetMessageReader().ReadInt32(owner);
  // EndMessageRead stands first so that the read is closed even when the message is then dropped.
  // The server ignores this message, and a client accepts it only from the server.
  if (!net.EndMessageRead() || IsServerSide() || net.GetMessageSender() != net::kServerOwnerID) return;
  // An owner without a racer here gives null, which Eliminate ignores.
  Eliminate(FindRacerOfOwner(owner));
}

void GameModeKelvoEliminatorMultiplayer::OnEndangeredMessage() {
  CNetSession& net = engine::Network();
  int32_t owner = 0;
  float seconds = 0.0f;
  // Same order as in ShowEndangered: owner, then seconds.
  net.GetMessageReader().ReadInt32(owner), net.GetMessageReader().ReadFloat(seconds);
  if (!net.EndMessageRead() || IsServerSide() || net.GetMessageSender() != net::kServerOwnerID) return;
  m_TimerShown = true;
  m_ShownTimeLeft = seconds;
  INetPlayer* local = session::GetLocalPlayer();
  // Without a local player, the danger counts as someone else's.
  const bool someoneElse = !local || session::OwnerOf(local) != owner;
  time_left_panel::Show(GetHUDManager());
  if (HUDKelvoFETimeLeft* timer = GetTimer()) timer->SetTimeLeft(std::max(seconds, 0.0f), false, someoneElse);
}
