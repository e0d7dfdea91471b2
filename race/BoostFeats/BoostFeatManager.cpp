/*
 * Decides when a racer earns a boost feat and tells the listeners. Each client holds its own copy
 * of the definitions as tracking state, which Update advances from the conditions the clients
 * report. Held conditions, zones left and direct requests all end in AwardBoostFeat, which
 * announces the feat as performed and then either awards it or, for the local player's air feats,
 * queues it. CloseCombo marks the queue as ready, FlushCombo pays it out and DiscardCombo drops
 * it. The repeat histories, shared by these paths, lower the worth of a feat done again and again.
 */
#include "race/BoostFeats/BoostFeatManager.h"

#include <algorithm>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeat.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<BoostFeatManager> BoostFeatManager::s_RTTI("BoostFeatManager", BoostFeatManager::kClassId,
                                                           &NoRTTIFields, &GameObject::s_RTTI);

namespace {
// Below this the repeat penalty counts as applied.
constexpr float kUnpenalisedFactor = 0.99f;
// Replaces a step of exactly 0, so that neither the clients nor the timers are handed a zero.
constexpr float kZeroStep = 0.000001f;

// AirOrGround is missing here because it depends on the car's wheels at the moment of the award;
// AwardBoostFeat tests that itself.
bool IsDeferredKind(BoostFeatComboType type) {
  return type == BoostFeatCombo_Air || type == BoostFeatCombo_AirRepeatable;
}
}  // namespace

// ---- listeners and clients ----

// At exit the engine may delete this manager before the racers the mode
// still holds (a loaded game's objects come in another order): as they leave
// the mode must not pass them on to it.
void BoostFeatManager::OnDestroy() {
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->ForgetFeatManager(this);
  GameObject::OnDestroy();
}

// Null and repeated listeners are ignored, so each one hears an event once. Only the pointer is
// kept: a listener must be removed before it dies.
void BoostFeatManager::AddListener(IBoostFeatListener* listener) {
  if (!listener || std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end()) return;
  m_Listeners.push_back(listener);
}

void BoostFeatManager::RemoveListener(IBoostFeatListener* listener) {
  m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), listener), m_Listeners.end());
}

// Objects that are no feat client, or are registered already, are ignored. A client that is no
// RaceCar is still tracked, but AwardBoostFeat gives it nothing. The id is stored so that a
// deleted object can be noticed later without touching its pointer.
void BoostFeatManager::RegisterClient(IGSObject* client) {
  auto* feats = dynamic_cast<IBoostFeatClient*>(client);
  if (!feats || FindClient(client)) return;
  auto* car = dynamic_cast<RaceCar*>(client);
  m_Clients.push_back(Client{client, client->GetID(), feats, car, dynamic_cast<RaceCarQuad*>(car), FreshStates()});
}

void BoostFeatManager::UnregisterClient(IGSObject* client) {
  const auto found = std::find_if(m_Clients.begin(), m_Clients.end(), [&](const Client& c) { return c.object == client; });
  if (found == m_Clients.end()) return;
  // A queued award must not outlive its car.
  RaceCar* car = found->car;
  m_ComboQueue.erase(std::remove_if(m_ComboQueue.begin(), m_ComboQueue.end(),
                                    [car](const QueuedBoostFeat& q) { return car && q.car == car; }),
                     m_ComboQueue.end());
  m_Clients.erase(found);
}

// Adding and removing both resolve the racer here, so they have to arrive at the same object; for
// a track racer that is its feat client, which need not be the racer itself.
IGSObject* BoostFeatManager::ClientOf(IRaceModeRacer* racer) {
  if (auto* track = dynamic_cast<ITrackRacer*>(racer)) return track->GetBoostFeatClient();
  return dynamic_cast<IGSObject*>(racer);
}

void BoostFeatManager::AddRacer(IRaceModeRacer* racer) {
  if (IGSObject* client = ClientOf(racer)) RegisterClient(client);
}

void BoostFeatManager::RemoveRacer(IRaceModeRacer* racer) {
  if (IGSObject* client = ClientOf(racer)) UnregisterClient(client);
}

// The result points into m_Clients and is good only until a client is registered or dropped. A
// null client matches nothing.
BoostFeatManager::Client* BoostFeatManager::FindClient(const IGSObject* client) {
  for (Client& each : m_Clients) {
    if (client && each.object == client) return &each;
  }
  return nullptr;
}

const BoostFeatManager::Client* BoostFeatManager::FindClient(const IGSObject* client) const {
  return const_cast<BoostFeatManager*>(this)->FindClient(client);
}

// Finds disabled states too, so callers that change a state check the flag themselves;
// FindLiveState leaves them out.
BoostFeatState* BoostFeatManager::FindState(Client* client, int feat) {
  if (!client) return nullptr;
  for (BoostFeatState& state : client->states) {
    if (state.feat == feat) return &state;
  }
  return nullptr;
}

const BoostFeatState* BoostFeatManager::FindLiveState(const Client* client, int feat) {
  if (!client) return nullptr;
  for (const BoostFeatState& state : client->states) {
    if (state.feat == feat && !state.disabled) return &state;
  }
  return nullptr;
}

// ---- definitions ----

void BoostFeatManager::LoadDefinitions() {
  if (m_DefinitionsLoaded) return;
  BoostFeatScript script = ReadBoostFeatScript(kScriptPath);
  m_Definitions = std::move(script.definitions);
  m_RepeatPenalties.insert(m_RepeatPenalties.end(), script.repeatPenalties.begin(), script.repeatPenalties.end());
  // Set even when the script gave nothing, so a missing script is tried once and the penalties are
  // not appended twice.
  m_DefinitionsLoaded = true;
}

std::vector<BoostFeatState> BoostFeatManager::FreshStates() {
  LoadDefinitions();
  return m_Definitions;
}

const BoostFeatDefinition* BoostFeatManager::FindDefinition(int feat) const {
  for (const BoostFeatDefinition& definition : m_Definitions) {
    if (definition.feat == feat) return &definition;
  }
  return nullptr;
}

BoostFeatDefinition* BoostFeatManager::FindDefinition(int feat) {
  return const_cast<BoostFeatDefinition*>(std::as_const(*this).FindDefinition(feat));
}

float BoostFeatManager::GetMinSpeed(int feat) const {
  const BoostFeatDefinition* d = FindDefinition(feat);
  if (!d || d->disabled) return 0.0f;
  return d->overrideMinSpeed != 0.0f ? d->overrideMinSpeed : d->minSpeed;
}

float BoostFeatManager::GetMaxSpeed(int feat) const {
  const BoostFeatDefinition* d = FindDefinition(feat);
  if (!d || d->disabled) return 0.0f;
  return d->overrideMaxSpeed != 0.0f ? d->overrideMaxSpeed : d->maxSpeed;
}

float BoostFeatManager::GetTime(int feat) const {
  const BoostFeatDefinition* d = FindDefinition(feat);
  return d && !d->disabled ? d->time : 0.0f;
}

// Unlike the getters around it this one also answers for a disabled feat; -1 tells an unknown feat
// from one whose boost is 0.
float BoostFeatManager::GetBoost(int feat) const {
  const BoostFeatDefinition* d = FindDefinition(feat);
  return d ? d->boost : -1.0f;
}

float BoostFeatManager::GetFeatPoints(int feat) const {
  const BoostFeatDefinition* d = FindDefinition(feat);
  return d && !d->disabled ? static_cast<float>(d->experience) : 0.0f;
}

void BoostFeatManager::RestartCooldown(int feat) {
  BoostFeatDefinition* d = FindDefinition(feat);
  if (d && !d->disabled) d->cooldown = d->repeatTime;
}

int BoostFeatManager::GetAwardCount(int feat) const {
  const auto found = m_AwardCounts.find(feat);
  return found == m_AwardCounts.end() ? 0 : found->second;
}

// Clients stay registered but lose their zones, timers and cooldowns. The combo queue and the
// repeat histories are left alone; PrepareRepeatTracking clears the histories.
void BoostFeatManager::Reset() {
  for (Client& client : m_Clients) client.states = FreshStates();
  m_AwardCounts.clear();
}

// ---- zones and timed conditions ----

void BoostFeatManager::EnterZone(IGSObject* client, int feat, float overrideMinSpeed, float overrideMaxSpeed) {
  BoostFeatState* state = FindState(FindClient(client), feat);
  if (!state || state->disabled) return;
  state->inZone = true;
  // UpdateState marks the zone broken as soon as the condition lapses or a cooldown is running, so
  // a feat paid on leaving needs its condition held in every update since entry.
  state->broken = false;
  state->overrideMinSpeed = overrideMinSpeed;
  state->overrideMaxSpeed = overrideMaxSpeed;
}

void BoostFeatManager::LeaveZone(IGSObject* client, int feat) {
  BoostFeatState* state = FindState(FindClient(client), feat);
  if (!state || state->disabled) return;
  // The condition is the one reported in the latest Update. The accumulated time plays no part,
  // and leaving a zone that was never entered wins nothing.
  const bool won = state->conditionMet && state->inZone && state->triggerOnLeave && !state->broken;
  // Cleared first: the award may reach listeners that ask again.
  state->inZone = false;
  state->overrideMinSpeed = state->overrideMaxSpeed = 0.0f;
  if (won) AwardBoostFeat(client, feat, -1.0f);
}

bool BoostFeatManager::IsInZone(IGSObject* client, int feat) const {
  const BoostFeatState* state = FindLiveState(FindClient(client), feat);
  return state && state->inZone;
}

// Holds only until the next Update clears it, so it has to be reported anew in every step.
void BoostFeatManager::SetConditionMet(IGSObject* client, int feat) {
  BoostFeatState* state = FindState(FindClient(client), feat);
  if (state && !state->disabled) state->conditionMet = true;
}

float BoostFeatManager::GetProgress(int feat, IGSObject* client) const {
  const BoostFeatState* state = FindLiveState(FindClient(client), feat);
  // The test on time also keeps the division below from dividing by 0.
  if (!state || state->cooldown > 0.0f || !(state->time > 0.0f)) return 0.0f;
  float accumulated = state->accumulated;
  // Between the fixed updates the bar moves on with the clock.
  if (accumulated > 0.0f && m_LastUpdateTime >= 0.0f) {
    accumulated += static_cast<float>(GameObject::GetTime()) - m_LastUpdateTime;
  }
  // With a time of 4 s, 2 s accumulated and an update 0.5 s ago this gives 2.5 / 4 = 0.625; the
  // clamp keeps a late update from pushing it past 1.
  return std::clamp(accumulated, 0.0f, state->time) / state->time;
}

void BoostFeatManager::DropLostClients() {
  // A racer the level deleted without leaving the race is forgotten.
  for (size_t i = m_Clients.size(); i-- > 0;) {
    // Looked up by the stored id because the object pointer may already dangle. Going from the
    // back, an erase does not shift the clients still to be checked.
    if (!engine::ObjectManager().FindObjectByID(m_Clients[i].objectId)) UnregisterClient(m_Clients[i].object);
  }
}

void BoostFeatManager::Update(float timeStep) {
  m_LastUpdateTime = static_cast<float>(GameObject::GetTime());
  if (timeStep == 0.0f) timeStep = kZeroStep;
  DropLostClients();
  // All conditions are cleared before the first client reports, and no timer moves until the last
  // one has, so every state is judged on this step's reports alone.
  for (Client& client : m_Clients) {
    for (BoostFeatState& state : client.states) state.conditionMet = false;
  }
  // By index: a client's report may register or drop racers.
  for (size_t i = 0; i < m_Clients.size(); ++i) m_Clients[i].client->UpdateBoostFeats(this, timeStep);
  for (size_t i = 0; i < m_Clients.size(); ++i) {
    // The client index is tested again for each state, since an award made by UpdateState may lead
    // a listener to drop clients.
    for (size_t s = 0; i < m_Clients.size() && s < m_Clients[i].states.size(); ++s) {
      if (!m_Clients[i].states[s].disabled) UpdateState(m_Clients[i], m_Clients[i].states[s], timeStep);
    }
  }
}

void BoostFeatManager::UpdateState(Client& client, BoostFeatState& state, float timeStep) {
  // A lapsed condition or a running cooldown throws away all progress, so the time must be held in
  // one stretch and cannot build up during a cooldown.
  if (!state.conditionMet || state.cooldown > 0.0f) {
    state.accumulated = 0.0f;
    state.broken = true;
    state.overrideMinSpeed = state.overrideMaxSpeed = 0.0f;
    state.cooldown = std::max(state.cooldown - timeStep, 0.0f);
    return;
  }
  const float before = state.accumulated;
  // A quad's effectiveness scales how fast the time fills: at 2, a feat of 3 s is reached after
  // 1.5 s.
  state.accumulated += timeStep * (client.quad ? client.quad->m_TrickEffectiveness : 1.0f);
  // True only in the step that crosses the limit. With a time of 3, going from 2.9 to 3.1 wins;
  // going on to 3.3 does not, so without a repeat time the feat is won once per unbroken hold.
  const bool reached = before < state.time && state.accumulated >= state.time;
  if (reached) {
    state.cooldown = state.repeatTime;
    state.overrideMinSpeed = state.overrideMaxSpeed = 0.0f;
  }
  state.cooldown = std::max(state.cooldown - timeStep, 0.0f);
  // Last, with copies: the award's listeners may change the client list.
  if (reached && !state.triggerOnLeave) AwardBoostFeat(client.object, state.feat, -1.0f);
}

// ---- awards ----

bool BoostFeatManager::IsLocalPlayerCar(RaceCar* car) const {
  const GameModeKelvo* mode = CurrentRaceMode();
  // Without a race mode the car is asked directly, so it must not be null.
  return mode ? mode->IsPlayerVehicle(car) : car->IsLocalPlayerCar();
}

void BoostFeatManager::TellPerformed(RaceCar* car, int feat, int experience, bool penalised, bool deferred) {
  // Walks a copy, so a listener may add or remove listeners from its callback without upsetting
  // the loop; the change counts from the next event.
  const std::vector<IBoostFeatListener*> listeners = m_Listeners;
  for (IBoostFeatListener* listener : listeners) listener->OnFeat(car, feat, experience, penalised, deferred);
}

void BoostFeatManager::TellAwarded(RaceCar* car, int feat, float boost, int experience) {
  const std::vector<IBoostFeatListener*> listeners = m_Listeners;
  for (IBoostFeatListener* listener : listeners) listener->OnFeatScored(car, feat, boost, experience);
}

// The share of boost and experience a feat keeps, 1 meaning no penalty. Only the local player is
// penalised, and only for repeatable kinds whose tracking PrepareRepeatTracking turned on.
float BoostFeatManager::RepeatFactor(const BoostFeatDefinition& definition, bool local) const {
  if (!local) return 1.0f;
  const std::vector<int>* history = nullptr;
  if (definition.comboType == BoostFeatCombo_AirRepeatable && m_AirRepeatTracking) history = &m_AirRepeats;
  if (definition.comboType == BoostFeatCombo_GroundRepeatable && m_GroundRepeatTracking) history = &m_GroundRepeats;
  if (!history || m_RepeatPenalties.empty()) return 1.0f;
  // Counts how often this feat stands in a row at the front, the newest end. A history of 7, 7, 4
  // gives 2 for feat 7 and 0 for feat 4, whose run was interrupted.
  size_t n = 0;
  while (n < history->size() && (*history)[n] == definition.feat) ++n;
  if (n == 0) return 1.0f;
  // An air feat escapes the penalty while the waiting combo holds a different repeatable air feat.
  if (definition.comboType == BoostFeatCombo_AirRepeatable) {
    const bool mixed = std::any_of(m_ComboQueue.begin(), m_ComboQueue.end(), [&](const QueuedBoostFeat& q) {
      return q.definition.comboType == BoostFeatCombo_AirRepeatable && q.definition.feat != definition.feat;
    });
    if (mixed) return 1.0f;
  }
  // The first repeat takes the first penalty, and runs longer than the table keep taking the last
  // one.
  const float v = m_RepeatPenalties[std::min(n, m_RepeatPenalties.size()) - 1];
  const int e = definition.experience;
  const int r = static_cast<int>(static_cast<float>(e) * v + 0.5f);
  // With 50 experience and a penalty of 0.75, r is 38, which rounds up to 40, so the factor
  // returned is 40 / 50 = 0.8 and the boost shrinks by that too. Zero experience leaves here,
  // ahead of the division.
  if (r % 5 == 0) return v;
  // The penalised experience lands on the next multiple of 5 above.
  return static_cast<float>(r / 5 * 5 + 5) / static_cast<float>(e);
}

// Both lists run from newest to oldest. Entries beyond the number of penalties are cut, as a
// longer run would not change the penalty; without penalties the history stays empty.
void BoostFeatManager::RememberRepeats(std::vector<int>& history, const std::vector<int>& newestFirst) const {
  history.insert(history.begin(), newestFirst.begin(), newestFirst.end());
  if (history.size() > m_RepeatPenalties.size()) history.resize(m_RepeatPenalties.size());
}

void BoostFeatManager::AwardBoostFeat(IGSObject* client, int feat, float boost) {
  // Shown before any check, so requests that are refused below appear as well.
  if (g_DeveloperOptions.ShowBoostfeats && g_pTools) {
    const std::string text = "[BoostFeatManager] manager invoked : " + GetBoostFeatName(feat);
    g_pTools->ShowDeveloperMessage(text.c_str(), 1.0f, 1.0f, 1.0f);
  }
  const Client* registered = FindClient(client);
  if (!registered || !registered->client->IsBoostFeatClientActive()) return;
  const BoostFeatDefinition* found = FindDefinition(feat);
  if (!found || found->disabled) return;
  // Copied because listeners run before its last use and the queue keeps it beyond this call.
  const BoostFeatDefinition definition = *found;
  // Any negative boost means the defined one; 0 is taken as a real amount.
  if (boost < 0.0f) boost = definition.boost;
  RaceCar* car = registered->car;
  if (!car) return;
  const bool local = IsLocalPlayerCar(car);
  const float factor = RepeatFactor(definition, local);
  boost *= factor;
  // Other racers get the boost but no experience. Adding 0.5 rounds to the nearest whole number,
  // so a product of 39.99 still gives 40.
  const int experience = static_cast<int>(factor * static_cast<float>(local ? definition.experience : 0) + 0.5f);
  const bool deferred =
      local && (IsDeferredKind(definition.comboType) ||
                (definition.comboType == BoostFeatCombo_AirOrGround && car->CountWheelsOnGround() == 0));
  TellPerformed(car, feat, experience, factor < kUnpenalisedFactor, deferred);
  if (local) {
    // Entered after the factor was worked out, so a feat does not count as its own repeat. Air
    // feats enter their history only when the combo is flushed or discarded.
    if (definition.comboType == BoostFeatCombo_GroundRepeatable) RememberRepeats(m_GroundRepeats, {feat});
    ++m_AwardCounts[feat];
  }
  if (!deferred) {
    TellAwarded(car, feat, boost, experience);
    return;
  }
  // Boost and experience are stored with the penalty already applied; FlushCombo pays them
  // unchanged.
  m_ComboQueue.push_back(QueuedBoostFeat{false, car, definition, boost, experience});
  m_ComboEvaluated = false;
}

// Reports a feat as performed and awarded in one go, with the defined amounts. It bypasses the
// client's active check, the disabled flag, the penalties, the award counts and the combo queue.
void BoostFeatManager::AnnounceBoostFeat(IGSObject* client, int feat) {
  const Client* registered = FindClient(client);
  const BoostFeatDefinition* definition = FindDefinition(feat);
  if (!registered || !definition) return;
  const float boost = definition->boost;
  const int experience = definition->experience;
  TellPerformed(registered->car, feat, experience, false, false);
  TellAwarded(registered->car, feat, boost, experience);
}

void BoostFeatManager::PerformFeat(IRaceModeRacer* racer, int feat) { AnnounceBoostFeat(ClientOf(racer), feat); }

// ---- repeats and the combo ----

void BoostFeatManager::PrepareRepeatTracking() {
  m_AirRepeats.clear();
  m_GroundRepeats.clear();
  LoadDefinitions();
  const GameModeKelvo* mode = CurrentRaceMode();
  auto* player = mode ? dynamic_cast<RaceCar*>(mode->GetLocalRacer()) : nullptr;
  int air = 0, ground = 0;
  for (const BoostFeatDefinition& definition : m_Definitions) {
    if (!player || !IsBoostFeatAvailable(player, definition.feat)) continue;
    if (definition.comboType == BoostFeatCombo_AirRepeatable) ++air;
    if (definition.comboType == BoostFeatCombo_GroundRepeatable) ++ground;
  }
  // Tracking needs at least two available feats of the kind. With just one, the player would have
  // no other feat to break the run with, so it is never penalised.
  m_AirRepeatTracking = air > 1;
  m_GroundRepeatTracking = ground > 1;
}

void BoostFeatManager::CloseCombo() {
  // Marking the newest entry closes everything before it as well, since FlushCombo pays up to the
  // last mark.
  if (!m_ComboQueue.empty()) m_ComboQueue.back().closed = true;
  const GameModeKelvo* mode = CurrentRaceMode();
  // The display still showing the combo flushes it once it is through.
  if (!mode || mode->GetFeatQueueSize() == 0) FlushCombo();
}

void BoostFeatManager::FlushCombo() {
  size_t closed = m_ComboQueue.size();
  for (size_t i = m_ComboQueue.size(); i-- > 0;) {
    if (m_ComboQueue[i].closed) {
      closed = i;
      break;
    }
  }
  // The queue's size stands for no mark found: a combo still open, or an empty queue, pays
  // nothing.
  if (closed == m_ComboQueue.size()) return;
  // Taken out of the member before anyone is told, so an award that a listener sets off goes into
  // a new queue and not into the one being walked.
  const std::vector<QueuedBoostFeat> queue = std::move(m_ComboQueue);
  m_ComboQueue.clear();
  std::vector<int> repeats;
  // Pays from the marked entry back to the oldest, with a mark at 2 in the order 2, 1, 0, which
  // also builds the repeats newest first, as RememberRepeats expects.
  for (size_t i = closed + 1; i-- > 0;) {
    const QueuedBoostFeat& award = queue[i];
    TellAwarded(award.car, award.definition.feat, award.boost, award.experience);
    if (award.definition.comboType == BoostFeatCombo_AirRepeatable) repeats.push_back(award.definition.feat);
  }
  RememberRepeats(m_AirRepeats, repeats);
  GameModeKelvo* mode = CurrentRaceMode();
  if (HUDKelvoBoostFeat* panel = mode ? mode->GetBoostFeatPanel() : nullptr) panel->OnComboLanded();
}

// Drops the waiting awards without paying them. Their air feats still enter the repeat history, so
// a lost combo counts towards later penalties, and the award counts raised when they were
// performed stay.
void BoostFeatManager::DiscardCombo() {
  std::vector<int> repeats;
  for (auto it = m_ComboQueue.rbegin(); it != m_ComboQueue.rend(); ++it) {
    if (it->definition.comboType == BoostFeatCombo_AirRepeatable) repeats.push_back(it->definition.feat);
  }
  RememberRepeats(m_AirRepeats, repeats);
  m_ComboQueue.clear();
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->DropDeferredFeats();
  m_ComboEvaluated = true;
}
