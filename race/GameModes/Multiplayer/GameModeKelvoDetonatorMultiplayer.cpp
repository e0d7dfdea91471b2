// The server alone hands out, passes, removes and detonates bombs; a client
// takes those orders only from the server.
#include "race/GameModes/Multiplayer/GameModeKelvoDetonatorMultiplayer.h"

#include <algorithm>

#include "foundation/RuntimeRand.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Modes/HUDKelvoDetonator.h"
#include "race/GameModes/RacerTimers.h"
#include "race/GameModes/Multiplayer/NetModeShared.h"

// Runs the bomb race over the network: on the server OnPostUpdate burns fuses and hands out rounds
// of bombs, while racer events take bombs away or pass them on. Single bombs come and go through
// GiveBomb and RemoveBomb, which change the lists and visuals and, on the server, send a message;
// a client reaches the same two methods from HandleBombMessage. m_Carriers and m_Fuses are
// parallel, as are m_Protected and m_ProtectionLeft, so one index must mean the same racer in
// both. StartRace sets the racer count that the number of bombs is worked out from.
CRTTIGameScript<GameModeKelvoDetonatorMultiplayer> GameModeKelvoDetonatorMultiplayer::s_RTTI(
    "GameModeKelvoDetonatorMultiplayer", GameModeKelvoDetonatorMultiplayer::kClassId,
    &GameModeKelvoDetonatorMultiplayer::RegisterFields, &GameModeKelvoSimpleRaceMultiplayer::s_RTTI);

namespace detonator_net {
constexpr const char* kDebugEffect = "DebugText.fx";
constexpr float kEffectHeight = 150.0f;
// A bomb passed by a feat skips racers this close to its carrier.
constexpr float kPassMinDistance = 10.0f;
constexpr int kIconPassedNowhere = 0;
constexpr int kIconPassedForward = 1;
constexpr int kIconPassedBack = 2;
constexpr int kIconOwnBomb = 3;
constexpr int kIconOtherBomb = 4;

// A null racer, or one without a body, yields a default vec3, so callers need no check of their
// own.
vec3 PositionOf(IRaceModeRacer* racer) {
  IControlObject* body = racer ? racer->GetRacerBody() : nullptr;
  return body ? body->GetWorldPosition() : vec3();
}
}  // namespace detonator_net

GameModeKelvoDetonatorMultiplayer::GameModeKelvoDetonatorMultiplayer() {
  CrashLog("GameModeKelvoDetonator Created!\n");
  m_GameModeType = kModeType;
  m_ScreenIds[4] = net_modes::SimpleRaceResultScreenId();
}

HUDKelvoBombSkip* GameModeKelvoDetonatorMultiplayer::GetBombIcon() const {
  HUDManagerKelvo* hud = GetHUDManager();
  return hud ? hud->GetBombSkip() : nullptr;
}

int GameModeKelvoDetonatorMultiplayer::GetBombCount() const {
  // Rounds up, so a started group of three still gets a bomb: 6 racers give 2, 7 give 2 + 1 = 3,
  // and 0 give 0.
  return m_RacersStillRacing / kBombFactor + (m_RacersStillRacing % kBombFactor ? 1 : 0);
}

void GameModeKelvoDetonatorMultiplayer::CreateRacerEffects() {
  // Both StartRace and ResetForRestart come here; dropping the old set first keeps a second call
  // from leaking effects or a second hold on the effect file.
  DestroyRacerEffects();
  m_DebugTextEffect = g_pTools ? g_pTools->LoadEffectFile(detonator_net::kDebugEffect) : 0;
  if (!m_DebugTextEffect) return;
  for (IRaceModeRacer* racer : m_Racers) {
    const int effect = engine::FXManager().CreateEffect(m_DebugTextEffect, 0, 0, 0, -1);
    if (!effect) continue;
    const vec3 at = detonator_net::PositionOf(racer) + vec3(0.0f, detonator_net::kEffectHeight, 0.0f);
    engine::FXManager().SetPosition(effect, at, 0, 0);
    m_RacerEffects[racer] = effect;
  }
}

void GameModeKelvoDetonatorMultiplayer::DestroyRacerEffects() {
  // Effects go before the file they were made from. Zeroing the handle afterwards makes a repeated
  // call harmless, which matters because race end and destruction both call this.
  for (const auto& [racer, effect] : m_RacerEffects) engine::FXManager().RemoveEffect(effect);
  m_RacerEffects.clear();
  if (m_DebugTextEffect && g_pTools) g_pTools->ReleaseEffectFile(m_DebugTextEffect);
  m_DebugTextEffect = 0;
}

void GameModeKelvoDetonatorMultiplayer::StartRace() {
  GameModeKelvoSimpleRaceMultiplayer::StartRace();
  // The count has to be set before GetBombCount reads it. With 8 racers m_BombsInPlay becomes 3,
  // but no bomb is handed out until the 12 second cooldown has run down in OnPostUpdate.
  m_RacersStillRacing = static_cast<int>(m_Racers.size());
  CreateRacerEffects();
  m_BombsInPlay = GetBombCount();
  m_InitialCooldownLeft = kInitialCooldown;
  m_ReplantTimer = kReplantInterval;
}

// ---- carriers ----

bool GameModeKelvoDetonatorMultiplayer::CanTakeBomb(const IRaceModeRacer* racer) const {
  return racer && !IsProtected(racer) && !HasBomb(racer) && !racer->HasFinished();
}

void GameModeKelvoDetonatorMultiplayer::SetBombIconFor(IRaceModeRacer* carrier) {
  HUDKelvoBombSkip* icon = GetBombIcon();
  if (!icon) return;
  const bool viewed = carrier == GetViewedRacer();
  icon->ShowEvent(viewed ? detonator_net::kIconOwnBomb : detonator_net::kIconOtherBomb, viewed);
}

void GameModeKelvoDetonatorMultiplayer::GiveBomb(IRaceModeRacer* racer) {
  // One fuse per racer is the rule: a second entry would leave a racer listed twice. Protection is
  // not tested here, so the server's callers ask CanTakeBomb first, while a client simply follows
  // the order it received.
  if (!racer || HasBomb(racer)) return;
  SetBombIconFor(racer);
  m_Carriers.push_back(racer);
  m_Fuses.push_back(kBombFuseTime);
  IRaceNetPlayer* record = GetNetRecord(racer);
  // A racer without a net record still carries the bomb in the lists; just the visuals and the
  // message need the record.
  if (!record) return;
  if (IRaceBombVisuals* visuals = GetBombVisuals()) visuals->AddBomb(racer->GetRacerObject(), IsPlayerVehicle(racer));
  if (IsServerSide()) net_modes::SendIntsToAll(OpenRaceMessage(kMsgBombGiven), {OwnerOfRecord(record)});
}

void GameModeKelvoDetonatorMultiplayer::GiveBombToRandomRacer() {
  const int n = static_cast<int>(m_Racers.size());
  if (n == 0) return;
  // Tries n + 1 random picks, which may hit the same racer repeatedly, then falls back to the
  // first racer in the list who can take a bomb. So a bomb is given whenever somebody is able to
  // take one, and the loop stays bounded when nobody is.
  for (int attempt = 0; attempt <= n; ++attempt) {
    IRaceModeRacer* racer = m_Racers[static_cast<size_t>(RuntimeRand() % n)];
    if (!CanTakeBomb(racer)) continue;
    GiveBomb(racer);
    return;
  }
  const auto first = std::find_if(m_Racers.begin(), m_Racers.end(), [this](auto* r) { return CanTakeBomb(r); });
  if (first != m_Racers.end()) GiveBomb(*first);
}

void GameModeKelvoDetonatorMultiplayer::RemoveBomb(IRaceModeRacer* racer) {
  // Leaving here when the racer carried nothing keeps a needless removal order from going out to
  // the clients.
  if (!racer_timers::Remove(m_Carriers, m_Fuses, racer)) return;
  IRaceNetPlayer* record = GetNetRecord(racer);
  if (!record) return;
  if (IRaceBombVisuals* visuals = GetBombVisuals()) visuals->RemoveBomb(racer->GetRacerObject());
  if (IsServerSide()) net_modes::SendIntsToAll(OpenRaceMessage(kMsgBombRemoved), {OwnerOfRecord(record)});
}

bool GameModeKelvoDetonatorMultiplayer::HasBomb(const IRaceModeRacer* racer) const {
  return racer_timers::Has(m_Carriers, racer);
}

float GameModeKelvoDetonatorMultiplayer::GetFuseLeft(const IRaceModeRacer* racer) const {
  return racer_timers::Left(m_Carriers, m_Fuses, racer);
}

IRaceModeRacer* GameModeKelvoDetonatorMultiplayer::GiveBombToNearest(float x, float y, float z) {
  IRaceModeRacer* nearest = nullptr;
  float best = 1e10f;
  for (IRaceModeRacer* racer : m_Racers) {
    if (!CanTakeBomb(racer)) continue;
    const float distance = (detonator_net::PositionOf(racer) - vec3(x, y, z)).Length();
    // The lower limit also rules out the giver: RelayBoostFeat has already removed its bomb, so
    // CanTakeBomb would accept it, but it stands at distance 0. With others at 8, 25 and 40 the
    // bomb goes to the one at 25.
    if (distance <= detonator_net::kPassMinDistance || distance >= best) continue;
    best = distance;
    nearest = racer;
  }
  // When nobody qualifies the result is null and the bomb is not planted anywhere; ShowBombPassed
  // takes that null as a pass to nobody.
  if (nearest) GiveBomb(nearest);
  return nearest;
}

void GameModeKelvoDetonatorMultiplayer::ShowBombPassed(IRaceModeRacer* from, IRaceModeRacer* to) {
  if (IsServerSide() && IsNetworkGame()) {
    IRaceNetPlayer* giver = GetNetRecord(from);
    IRaceNetPlayer* receiver = GetNetRecord(to);
    // An owner of -1 stands for no racer. OnBombPassedMessage turns a negative receiver back into
    // null, so clients show the same outcome as the server.
    net_modes::SendIntsToAll(OpenRaceMessage(kMsgBombPassed),
                             {giver ? OwnerOfRecord(giver) : -1, receiver ? OwnerOfRecord(receiver) : -1});
  }
  HUDKelvoBombSkip* icon = GetBombIcon();
  if (!icon) return;
  int state = detonator_net::kIconOtherBomb;
  if (from && from == GetViewedRacer()) {
    // Seen from the giver: progress greater than the receiver's means the bomb went backward,
    // otherwise forward. Viewers other than the giver get the state for someone else's bomb.
    state = !to ? detonator_net::kIconPassedNowhere
                : (GetRacerProgress(from) > GetRacerProgress(to) ? detonator_net::kIconPassedBack
                                                                 : detonator_net::kIconPassedForward);
  }
  icon->ShowEvent(state, false);
}

// ---- protection ----

void GameModeKelvoDetonatorMultiplayer::SetProtection(IRaceModeRacer* racer) {
  if (!racer) return;
  racer_timers::Set(m_Protected, m_ProtectionLeft, racer, kProtectionTime);
}

bool GameModeKelvoDetonatorMultiplayer::IsProtected(const IRaceModeRacer* racer) const {
  return racer_timers::Has(m_Protected, racer);
}

void GameModeKelvoDetonatorMultiplayer::RemoveProtection(IRaceModeRacer* racer) {
  if (!racer_timers::Remove(m_Protected, m_ProtectionLeft, racer)) return;
}

void GameModeKelvoDetonatorMultiplayer::RunProtections(float step) {
  for (size_t i = 0; i < m_Protected.size(); ++i) {
    m_ProtectionLeft[i] -= step;
    // Removing an entry shifts the ones behind it, so the loop stops after one expiry and leaves
    // the rest for the next frame.
    if (m_ProtectionLeft[i] > 0.0f) continue;
    RemoveProtection(m_Protected[i]);
    return;
  }
}

// ---- frame ----

void GameModeKelvoDetonatorMultiplayer::Detonate(IRaceModeRacer* carrier) {
  // The bomb goes before the respawn, so a racer event raised while respawning would find no bomb
  // and could not hand out a replacement of its own.
  RemoveBomb(carrier);
  if (IRaceNetPlayer* record = GetNetRecord(carrier)) {
    net_modes::SendIntsToAll(OpenRaceMessage(kMsgDetonated), {OwnerOfRecord(record)});
  }
  carrier->Respawn(race_mode::kRespawnDetonation, true, true);
  if (IsPlayerVehicle(carrier)) {
    auto* badges = dynamic_cast<IRaceExperienceBadges*>(FindOrCreate(mode_widgets::kExperienceManager));
    if (badges) badges->OnPlayerBombed();
  }
  // Protection has to come before the new draw, otherwise the racer just thrown back could be
  // picked again at once. The exploded bomb is thereby replaced by one with a full fuse on
  // somebody else, if anyone can take it.
  SetProtection(carrier);
  GiveBombToRandomRacer();
}

void GameModeKelvoDetonatorMultiplayer::BurnFuses(float step) {
  // One explosion a frame; the fuses after it wait for the next frame.
  for (size_t i = 0; i < m_Carriers.size(); ++i) {
    m_Fuses[i] -= step;
    if (m_Fuses[i] > 0.0f) continue;
    // Detonate erases this carrier and may append another, so the index is no longer valid
    // afterwards and the loop must end.
    Detonate(m_Carriers[i]);
    return;
  }
}

void GameModeKelvoDetonatorMultiplayer::OnPostUpdate() {
  GameModeKelvoSimpleRaceMultiplayer::OnPostUpdate();
  if (!IsRacing()) return;
  const float step = m_RaceStep;
  m_ReplantTimer -= step;
  // Remembered before the subtraction so the end of the cooldown is noticed in a single frame:
  // 0.01 left and a step of 0.02 gives -0.01 with cooling still true, and on the next frame
  // cooling is false.
  const bool cooling = m_InitialCooldownLeft > 0.0f;
  if (cooling) m_InitialCooldownLeft -= step;
  if (IRaceBombVisuals* visuals = GetBombVisuals()) {
    for (size_t i = 0; i < m_Carriers.size(); ++i) visuals->UpdateBomb(m_Carriers[i]->GetRacerObject(), m_Fuses[i], kBombFuseTime);
  }
  // Clients get no further than the timers and visuals; handing out, burning and protecting are
  // left to the server.
  if (!IsServerSide()) return;
  if (cooling && m_InitialCooldownLeft <= 0.0f) {
    for (int i = 0; i < m_BombsInPlay; ++i) GiveBombToRandomRacer();
  }
  BurnFuses(step);
  RunProtections(step);
  // The replant timer counts down during the cooldown too, so the cooldown is tested here as well
  // to hold back replanting until it is over.
  if (m_BombsInPlay > 0 && m_ReplantTimer < 0.0f && m_InitialCooldownLeft <= 0.0f) {
    m_ReplantTimer = kReplantInterval;
    // Every interval hands out a full round, whatever is carried already.
    for (int i = 0; i < m_BombsInPlay; ++i) GiveBombToRandomRacer();
  }
}

// ---- racer events ----

void GameModeKelvoDetonatorMultiplayer::RelayBoostFeat(IRaceModeRacer* racer, int kind, float value, int points) {
  GameModeKelvoSimpleRaceMultiplayer::RelayBoostFeat(racer, kind, value, points);
  if (!IsServerSide() || !HasBomb(racer)) return;
  // The bomb is taken off before a receiver is sought, so it is never on two racers at once. The
  // new carrier is chosen while the arguments are evaluated, so clients receive the removal, then
  // the gift, then the pass.
  RemoveBomb(racer);
  const vec3 at = detonator_net::PositionOf(racer);
  ShowBombPassed(racer, GiveBombToNearest(at.x, at.y, at.z));
}

void GameModeKelvoDetonatorMultiplayer::RelayRacerEvent(IRaceModeRacer* racer, int event) {
  GameModeKelvoSimpleRaceMultiplayer::RelayRacerEvent(racer, event);
  if (!IsServerSide() || !HasBomb(racer)) return;
  RemoveBomb(racer);
  // Protecting the racer first keeps the random draw from handing the bomb straight back.
  SetProtection(racer);
  GiveBombToRandomRacer();
}

void GameModeKelvoDetonatorMultiplayer::OnRacerFinished(IRaceModeRacer* racer, float time) {
  // Read before the base class handles the finish, so that a repeated finish does not lower the
  // count twice.
  const bool newFinish = racer && !racer->HasFinished();
  if (IsServerSide() && HasBomb(racer)) {
    // The finisher's bomb is not handed on here; the next replant round brings new ones.
    RemoveBomb(racer);
    SetProtection(racer);
  }
  GameModeKelvoSimpleRaceMultiplayer::OnRacerFinished(racer, time);
  if (IsServerSide()) m_AllFinishedCheck = true;
  if (!newFinish) return;
  m_RacersStillRacing = std::max(0, m_RacersStillRacing - 1);
  // Fewer racers can mean fewer bombs: going from 7 to 6 lowers the number from 3 to 2. Bombs
  // already carried stay where they are.
  m_BombsInPlay = GetBombCount();
}

void GameModeKelvoDetonatorMultiplayer::OnHostLeftGame(int ownerId) {
  // The racer is looked up and cleared from the lists before the base call, while its net record
  // can still serve RemoveBomb and before the base class may let go of the racer.
  if (IRaceModeRacer* racer = FindRacerOfOwner(ownerId)) {
    m_RacersStillRacing = std::max(0, m_RacersStillRacing - 1);
    m_BombsInPlay = GetBombCount();
    if (HasBomb(racer)) RemoveBomb(racer);
    RemoveProtection(racer);
  }
  GameModeKelvoSimpleRaceMultiplayer::OnHostLeftGame(ownerId);
}

void GameModeKelvoDetonatorMultiplayer::AfterLocalFinish() {
  if (m_LocalRacer && m_Preparation) UploadRaceStatistic(1);
  GameModeKelvoSimpleRaceMultiplayer::AfterLocalFinish();
}

void GameModeKelvoDetonatorMultiplayer::ClearBombs(bool detachSounds) {
  // Empties both lists at once without sending messages, so each machine has to clear its own
  // bombs at restart, race end and destruction.
  m_Carriers.clear();
  m_Fuses.clear();
  if (IRaceBombVisuals* visuals = GetBombVisuals()) visuals->RemoveAllBombs(detachSounds);
}

void GameModeKelvoDetonatorMultiplayer::ResetForRestart() {
  GameModeKelvoSimpleRaceMultiplayer::ResetForRestart();
  DestroyRacerEffects();
  CreateRacerEffects();
  m_Protected.clear();
  m_ProtectionLeft.clear();
  ClearBombs(true);
}

void GameModeKelvoDetonatorMultiplayer::OnRaceEnd() {
  GameModeKelvoSimpleRaceMultiplayer::OnRaceEnd();
  DestroyRacerEffects();
  ClearBombs(false);
}

void GameModeKelvoDetonatorMultiplayer::OnDestroy() {
  DestroyRacerEffects();
  ClearBombs(true);
  GameModeKelvoSimpleRaceMultiplayer::OnDestroy();
}

// ---- messages ----

void GameModeKelvoDetonatorMultiplayer::OnMessage() {
  const int type = engine::Network().GetMessageType();
  // Other message types come back false before anything is read, which leaves the message whole
  // for the base class.
  if (HandleBombMessage(type)) return;
  GameModeKelvoSimpleRaceMultiplayer::OnMessage();
}

bool GameModeKelvoDetonatorMultiplayer::HandleBombMessage(int type) {
  if (type != kMsgDetonated && type != kMsgBombGiven && type != kMsgBombRemoved && type != kMsgBombPassed) {
    return false;
  }
  if (type == kMsgBombPassed) {
    OnBombPassedMessage();
    return true;
  }
  CNetSession& net = engine::Network();
  int32_t owner = 0;
  // The value is read and the message closed before the sender is judged. A refused order still
  // returns true, since the message has been consumed and must not be read again by the base
  // class.
  net.GetMessageReader().ReadInt32(owner);
  // Bomb orders come from the server alone.
  if (!net.EndMessageRead() || IsServerSide() || net.GetMessageSender() != net::kServerOwnerID) return true;
  IRaceModeRacer* racer = FindRacerOfOwner(owner);
  if (!racer) return true;
  if (type == kMsgBombGiven) {
    // These are the methods the server used itself; on a client their IsServerSide test fails, so
    // nothing is echoed back.
    GiveBomb(racer);
  } else if (type == kMsgBombRemoved) {
    RemoveBomb(racer);
  } else {
    // No removal is needed here: Detonate on the server calls RemoveBomb first, which sends its
    // own order ahead of this one.
    racer->Respawn(race_mode::kRespawnDetonation, true, true);
    if (IsPlayerVehicle(racer)) {
      auto* badges = dynamic_cast<IRaceExperienceBadges*>(FindOrCreate(mode_widgets::kExperienceManager));
      if (badges) badges->OnPlayerBombed();
    }
  }
  return true;
}

void GameModeKelvoDetonatorMultiplayer::OnBombPassedMessage() {
  CNetSession& net = engine::Network();
  int32_t giver = 0, receiver = 0;
  // Giver first, then receiver, in the order ShowBombPassed wrote them; the comma operator
  // guarantees that sequence.
  net.GetMessageReader().ReadInt32(giver), net.GetMessageReader().ReadInt32(receiver);
  if (!net.EndMessageRead() || IsServerSide() || net.GetMessageSender() != net::kServerOwnerID) return;
  ShowBombPassed(FindRacerOfOwner(giver), receiver < 0 ? nullptr : FindRacerOfOwner(receiver));
}
