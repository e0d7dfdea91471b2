/*
 * Runs a race decided by how long a racer holds the flag. On the server each post-update adds the
 * frame's time to the carrier's net record, ends the race once the hold time is reached, and
 * otherwise looks for a racer close enough to take the flag. GiveFlag and DropFlag change
 * m_Carrier and its handicaps; the server announces the change by a message, and a client runs the
 * same two methods from OnMessage. m_FlagWon has to be set before racers are finished, because
 * OnRacerFinished ignores them until then. The recorded flag times also give the places.
 */
#include "race/GameModes/Multiplayer/GameModeKelvoFlag.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/Multiplayer/TarskFlag.h"
#include "race/HUD/HUDManager.h"
#include "race/RaceCar/RaceCar.h"
#include "race/HUD/Widgets/Modes/HUDArenaPointer.h"
#include "race/HUD/Widgets/Status/HUDKelvoDragTimer.h"
#include "race/HUD/Widgets/Status/HUDLapIndicator.h"
#include "race/HUD/Widgets/Modes/HUDKelvoFlagRace.h"
#include "race/HUD/Widgets/Boost/HUDKelvoPowerPlay.h"

// No fields are registered for this class, so carrier changes reach clients as kMsgGiveFlag and
// kMsgDropFlag and not through its field table.
CRTTIGameScript<GameModeKelvoFlag> GameModeKelvoFlag::s_RTTI("GameModeKelvoFlag", GameModeKelvoFlag::kClassId,
                                                             &NoRTTIFields,
                                                             &GameModeKelvoSimpleRaceMultiplayer::s_RTTI);

namespace {
constexpr float kFlagChangeInterval = 3.0f;
// Frame clocks add up in steps; a change due at the interval is not missed
// by a rounding error.
constexpr float kFlagClockTolerance = 1e-4f;
constexpr float kCarrierThrottleReduction = 0.1f;
constexpr float kRibbonScale = 3.0f;
// World positions count hundredths of a metre: an offset of 2500 units is 25 metres, and the
// pick-up distance of 300 units is 3 metres.
constexpr float kPointerMetresPerUnit = 0.01f;
// The pointer shrinks as the target comes within a hundred metres.
constexpr float kPointerFarMetres = 100.0f;
constexpr float kPointerFarScale = 0.8f;
constexpr float kPointerNearScale = 0.5f;

// Yields null when there is no level or it holds no flag yet, which is why callers search again
// later. Of several flags only the first in the level's list is played.
TarskFlag* FindLevelFlag(ILevel* level) {
  if (!level) return nullptr;
  const std::vector<IGSObject*> flags = level->GetObjectsOfClass(&TarskFlag::s_RTTI);
  return flags.empty() ? nullptr : dynamic_cast<TarskFlag*>(flags.front());
}
}  // namespace

GameModeKelvoFlag::GameModeKelvoFlag() {
  CrashLog("GameModeKelvoFlag Created!\n");
  m_GameModeType = race_mode::kModeFlag;
}

void GameModeKelvoFlag::OnCreate() {
  GameModeKelvoSimpleRaceMultiplayer::OnCreate();
  m_Flag = FindLevelFlag(GetLevel());
  CRTTI* record = FindGameClass("ModelObject");
  auto* ribbon = dynamic_cast<ModelObject*>(record ? CreateObject(record, true, nullptr) : nullptr);
  // Without a ribbon object the mode still works: m_Ribbon stays null, and the flag is carried
  // without it.
  if (!ribbon) return;
  ribbon->SetMeshName("pro_ribbon.msh");
  ribbon->LoadMesh();
  ribbon->EnableRendering(true);
  ribbon->ClearFlag(kControlFlagCollision);
  if (m_Flag) ribbon->SetWorldMatrix(m_Flag->GetWorldMatrix());
  ribbon->SetLocalScale(vec3(kRibbonScale, kRibbonScale, kRibbonScale));
  m_Ribbon = ribbon;
}

void GameModeKelvoFlag::StartPreparing() {
  GameModeKelvoSimpleRaceMultiplayer::StartPreparing();
  if (HUDManagerKelvo* hud = GetHUDManager()) ShowPreparedHud(*hud);
  // A client's level may place its flag after the mode arrived.
  if (!m_Flag) m_Flag = FindLevelFlag(GetLevel());
  // While somebody carries the flag the ribbon has been handed over in AttachTo, so it is put back
  // at the flag's place only when there is no carrier.
  if (m_Flag && m_Ribbon && !m_Carrier) m_Ribbon->SetWorldMatrix(m_Flag->GetWorldMatrix());
}

void GameModeKelvoFlag::ShowPreparedHud(HUDManagerKelvo& hud) {
  if (!m_Flag) m_Flag = FindLevelFlag(GetLevel());
  // No power play in the flag race.
  if (HUDArenaPointer* pointer = hud.GetArenaPointer()) pointer->ShowPointer();
  if (HUDKelvoPowerPlay* marker = hud.GetPowerPlay()) marker->Hide();
  if (HUDKelvoPowerPlayBar* bar = hud.GetPowerPlayBar()) bar->Hide();
  // The score against the target replaces the clock; the rest waits for its moment.
  if (HUDKelvoFRScore* score = hud.GetFRScore()) score->ShowComponent();
  if (HUDKelvoFRToLead* toLead = hud.GetFRToLead()) toLead->Hide();
  if (HUDKelvoFlagCarrierPoints* carrier = hud.GetFlagCarrierPoints()) carrier->Hide();
  if (HUDKelvoDragTimer* clock = hud.GetDragTimer()) clock->Hide();
  if (HUDLapIndicator* laps = hud.GetLapIndicator()) laps->Hide();
}

void GameModeKelvoFlag::UpdateHUD() {
  GameModeKelvoSimpleRaceMultiplayer::UpdateHUD();
  HUDManagerKelvo* hud = GetHUDManager();
  if (!hud) return;
  // A client's race follows the server's state and never starts preparing
  // itself: its HUD takes the preparation's look as its race gets there, or
  // as it joins a race under way.
  const int state = GetRaceState();
  // Joining a running race gives m_HudRaceState idle and state running, so the look is applied
  // once; the next refresh sees equal states and leaves the widgets alone.
  if (!IsServerSide() && state != m_HudRaceState &&
      (m_HudRaceState == race_mode::kIdle || state == race_mode::kPreparing)) {
    ShowPreparedHud(*hud);
  }
  m_HudRaceState = state;
  // The flag race runs against the target score, not the clock or laps.
  if (HUDKelvoDragTimer* clock = hud->GetDragTimer()) clock->Hide();
  HideLapIndicator();
  RaceCar* viewed = GetViewedVehicle();
  IRaceModeRacer* leader = GetRacerAtPlace(0);
  if (HUDKelvoFRToLead* toLead = hud->GetFRToLead()) {
    // If nobody is viewed and nobody leads, both pointers are null and compare equal, so the gap
    // to the leader is hidden then too.
    if (viewed == leader) {
      toLead->Hide();
    } else {
      toLead->ShowComponent();
    }
    if (toLead->IsVisible()) toLead->UpdateToLead(viewed, leader);
  }
  if (HUDKelvoFRScore* score = hud->GetFRScore()) score->Update();
  UpdateFlagPointer(*hud);
}

// A best of -1 means that no rival has been measured yet, so the first one with a body is taken
// whatever its distance. If none has a body, the caller's fallback position comes back.
vec3 GameModeKelvoFlag::NearestRivalPosition(const vec3& from, const vec3& otherwise) const {
  vec3 nearest = otherwise;
  float best = -1.0f;
  for (IRaceModeRacer* racer : m_Racers) {
    IControlObject* body = racer == m_LocalRacer ? nullptr : racer->GetRacerBody();
    if (!body) continue;
    const float distance = (body->GetWorldPosition() - from).Length();
    if (best >= 0.0f && distance >= best) continue;
    best = distance;
    nearest = body->GetWorldPosition();
  }
  return nearest;
}

void GameModeKelvoFlag::UpdateFlagPointer(HUDManagerKelvo& hud) {
  HUDArenaPointer* pointer = hud.GetArenaPointer();
  IControlObject* body = m_LocalRacer ? m_LocalRacer->GetRacerBody() : nullptr;
  ILevel* level = GetLevel();
  if (!pointer || !m_Flag || !body || !level || !level->GetViewCamera(0)) return;
  const vec3 own = body->GetWorldPosition();
  const bool carrying = m_Carrier && m_Carrier == m_LocalRacer;
  const vec3 target = carrying ? NearestRivalPosition(own, m_Flag->GetWorldPosition()) : m_Flag->GetWorldPosition();
  const float metres = (target - own).Length() * kPointerMetresPerUnit;
  // Below 100 metres the formula comes to metres / 100, held between 0.5 and 0.8. So 90 metres
  // still gives 0.8, 65 metres gives 0.65, and 30 metres gives 0.5.
  const float scale = metres >= kPointerFarMetres
                          ? kPointerFarScale
                          : std::clamp(1.0f - (kPointerFarMetres - metres) * 0.01f, kPointerNearScale, kPointerFarScale);
  pointer->SetPointerScale(scale);
  pointer->UpdatePointer(target, metres);
  IUIImage* flagIcon = pointer->GetFlagIcon();
  IUIImage* rivalIcon = pointer->GetOpponentIcon();
  if (carrying) {
    if (rivalIcon && !rivalIcon->IsVisible()) {
      rivalIcon->Show();
      if (flagIcon) flagIcon->Hide();
    }
  } else if (!flagIcon || !flagIcon->IsVisible()) {
    pointer->ShowFlagIcon();
  }
}

// Adding a half before the floor turns 59.5 into 60 and 59.4 into 59. The win itself is tested
// against the unrounded m_HoldTimeToWin.
int GameModeKelvoFlag::GetHoldTimeToWin() const { return static_cast<int>(std::floor(m_HoldTimeToWin + 0.5f)); }

void GameModeKelvoFlag::OnRaceStart() {
  GameModeKelvoSimpleRaceMultiplayer::OnRaceStart();
  // A win left over from an earlier race would let the first completed lap finish a racer.
  m_FlagWon = false;
}

void GameModeKelvoFlag::OnRaceEnd() {
  GameModeKelvoSimpleRaceMultiplayer::OnRaceEnd();
  HUDManagerKelvo* hud = GetHUDManager();
  if (HUDArenaPointer* pointer = hud ? hud->GetArenaPointer() : nullptr) pointer->Hide();
}

void GameModeKelvoFlag::OnPostUpdate() {
  GameModeKelvoSimpleRaceMultiplayer::OnPostUpdate();
  if (IsServerSide()) UpdateFlag();
}

// A racer without a net record counts as never having held the flag, so it ranks level with the
// others at zero.
float GameModeKelvoFlag::FlagTimeOf(IRaceModeRacer* racer) const {
  const IRaceNetPlayer* record = GetNetRecord(racer);
  return record ? record->GetFlagTime() : 0.0f;
}

void GameModeKelvoFlag::UpdateFlag() {
  if (!m_Flag || !IsRacing()) return;
  vec3 flagPosition = m_Flag->GetWorldPosition();
  if (m_Carrier) {
    UpdateFlagTime();
    // Reaching the hold time finishes racers and ends the race, and that can leave no carrier, so
    // the pointer is tested again before use.
    if (!m_Carrier) return;
    // A carried flag is where its carrier's car is, so rivals are measured against the car's body.
    if (IControlObject* body = m_Carrier->GetRacerBody()) flagPosition = body->GetWorldPosition();
  }
  // m_LastFlagChange starts at -3, so at clock zero 0 - (-3) = 3 passes and the first pick-up
  // needs no wait.
  if (Now() - m_LastFlagChange < kFlagChangeInterval - kFlagClockTolerance || m_Racers.empty()) return;
  for (IRaceModeRacer* racer : m_Racers) {
    IControlObject* body = racer->GetRacerBody();
    if (racer == m_Carrier || !body) continue;
    const vec3 offset = body->GetWorldPosition() - flagPosition;
    if (std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z) >= m_PickUpDistance) continue;
    // The first racer in list order within range is chosen, not the nearest, and the search ends
    // there because one frame hands the flag over at most once.
    GiveFlag(racer);
    return;
  }
}

void GameModeKelvoFlag::UpdateFlagTime() {
  if (!m_Carrier) return;
  IRaceNetPlayer* record = GetNetRecord(m_Carrier);
  // Without a record the sum starts at -1, so a carrier whose time cannot be stored does not win.
  // With one, 59.99 plus a frame of 0.02 gives 60.01, which wins a 60 second race and is stored as
  // 60.
  const float time = (record ? record->GetFlagTime() : -1.0f) + GetTimeDelta();
  if (record) record->SetFlagTime(std::min(time, m_HoldTimeToWin));
  if (time < m_HoldTimeToWin) return;
  m_FlagWon = true;
  // The loop runs over a copy because finishing a racer may change m_Racers, which would
  // invalidate the iteration.
  const std::vector<IRaceModeRacer*> racers = m_Racers;
  for (IRaceModeRacer* racer : racers) OnRacerFinished(racer, -1.0f);
  if (!IsRaceFinished()) EndRace();
}

// Used by the server to decide and by a client to follow. A null racer, such as an owner the
// client cannot find, changes nothing.
void GameModeKelvoFlag::GiveFlag(IRaceModeRacer* racer) {
  if (!m_Flag || !racer) return;
  const bool server = IsServerSide();
  // Only the server tests the respawn and the interval. A client has to accept what was decided,
  // since its own clock could refuse a change the server has already made.
  if (server && (racer->GetRespawnReasonInProgress() != 0 ||
                 Now() - m_LastFlagChange < kFlagChangeInterval - kFlagClockTolerance)) {
    return;
  }
  // The old carrier is freed before the new one is limited, so the order also holds if both are
  // the same racer: it ends up limited.
  if (m_Carrier) {
    m_Carrier->SetNitroAllowed(true);
    m_Carrier->SetThrottleReduction(0.0f);
  }
  racer->SetNitroFraction(0.0f);
  racer->SetNitroAllowed(false);
  racer->SetThrottleReduction(kCarrierThrottleReduction);
  m_LastFlagChange = Now();
  m_Carrier = racer;
  m_Flag->AttachTo(racer->GetRacerBody(), m_Ribbon);
  if (!server || !OpenRaceMessage(race_mode::kMsgGiveFlag)) return;
  const IRaceNetPlayer* record = GetNetRecord(racer);
  engine::Network().GetMessageWriter().WriteInt32(record ? OwnerOfRecord(record) : -1);
  engine::Network().SendToAll();
}

// m_LastFlagChange is left as it is, so the wait for the next pick-up still counts from when the
// flag was last given.
void GameModeKelvoFlag::DropFlag() {
  if (!m_Flag) return;
  if (m_Carrier) {
    m_Carrier->SetNitroAllowed(true);
    m_Carrier->SetThrottleReduction(0.0f);
  }
  m_Carrier = nullptr;
  m_Flag->Detach(true);
  if (IsServerSide() && OpenRaceMessage(race_mode::kMsgDropFlag)) engine::Network().SendToAll();
}

void GameModeKelvoFlag::OnRacerRespawn(IRaceModeRacer* racer, bool flag) {
  GameModeKelvoSimpleRaceMultiplayer::OnRacerRespawn(racer, flag);
  // Clients do not drop the flag on their own here; they wait for the message DropFlag sends.
  if (IsServerSide() && racer && racer == m_Carrier) DropFlag();
}

void GameModeKelvoFlag::OnRacerFinished(IRaceModeRacer* racer, float time) {
  // A lap finishes nobody; only the decided race does.
  if (!m_FlagWon) return;
  GameModeKelvoSimpleRaceMultiplayer::OnRacerFinished(racer, time);
  if (IsServerSide()) m_AllFinishedCheck = true;
}

// Sorts a copy by flag time, longest first, and leaves m_Racers in its order. Places count from
// zero: times of 12, 12 and 5 give places 0, 0 and 2.
void GameModeKelvoFlag::UpdatePlaces(bool reset) {
  (void)reset;
  std::vector<IRaceModeRacer*> order = m_Racers;
  std::stable_sort(order.begin(), order.end(), [this](IRaceModeRacer* a, IRaceModeRacer* b) {
    return FlagTimeOf(a) > FlagTimeOf(b);
  });
  // Equal flag times share the place of the first of them.
  for (size_t i = 0; i < order.size(); ++i) {
    const bool tied = i > 0 && FlagTimeOf(order[i]) == FlagTimeOf(order[i - 1]);
    order[i]->SetPlace(tied ? order[i - 1]->GetPlace() : static_cast<int>(i));
  }
  OnPlacesUpdated();
}

void GameModeKelvoFlag::OnMessage() {
  CNetSession& net = engine::Network();
  const int type = net.GetMessageType();
  const bool fromServer = net.GetRole() == CNetSession::ERole::Client && net.GetMessageSender() == net::kServerOwnerID;
  if (type == race_mode::kMsgGiveFlag) {
    int32_t owner = 0;
    net.GetMessageReader().ReadInt32(owner);
    // The payload is read before the sender is judged, so a message that is turned down has still
    // been consumed.
    if (!net.EndMessageRead() || !fromServer) return;
    GiveFlag(FindRacerOfOwner(owner));
    return;
  }
  if (type == race_mode::kMsgDropFlag) {
    if (net.EndMessageRead() && fromServer) DropFlag();
    return;
  }
  // Set before the base class handles the end, because the finishes that follow on a client would
  // otherwise be swallowed by OnRacerFinished. The payload is left unread for the base class.
  if (type == race_mode::kMsgRaceEnd && fromServer) m_FlagWon = true;
  GameModeKelvoSimpleRaceMultiplayer::OnMessage();
}
