/*
 * Steps a duel through started, placed, drawn and running, and back to none. Start records the
 * duel and turns the gunmen's brains on the duelist, the next Update places everybody, and Draw
 * and Run wait for outside calls. Each step does nothing unless the state before it is current.
 * The state changes before any body or the module is told, so a hook that asks for the same step
 * again finds it done. Enemies are held through live references, and a visit passes over those
 * that are gone.
 */
#include "games/RoriRUR/Game/AI/Placed/DuelProgress.h"

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace {

// A flat direction from one point to another; none when they stand together.
vec3 FacingFrom(const vec3& from, const vec3& to) {
  vec3 direction = to - from;
  const float length = direction.Length();
  return length > 1e-6f ? direction * (1.0f / length) : vec3();
}

void PutAt(IControlObject& object, const vec3& at) {
  if (object.GetParent()) object.DetachFromParent();
  object.SetWorldPosition(at);
}

}  // namespace

template <class Visit>
void DuelProgress::ForEachEnemy(Visit&& visit) const {
  // A copy: a hook may end the duel and with it the list.
  const std::vector<LiveObjectRef<NewAI>> enemies = m_Enemies;
  // The index counts empty entries too, because Place uses it to find the waypoint at the same
  // position in the duel's list.
  for (size_t i = 0; i < enemies.size(); ++i) {
    if (NewAI* body = enemies[i].Get()) visit(static_cast<int>(i), *body);
  }
}

void DuelProgress::RememberEnemies() {
  m_Enemies.clear();
  act_Duel* duel = m_Duel.Get();
  if (!duel) return;
  for (AnimActor* enemy : duel->acEnemy) {
    LiveObjectRef<NewAI> body;
    // An enemy that is no NewAI still gets an entry, an empty one. Leaving it out would shift
    // every later gunman onto the wrong waypoint.
    body.Set(dynamic_cast<NewAI*>(enemy));
    m_Enemies.push_back(body);
  }
}

void DuelProgress::Init(IDuelProgressListener* module) {
  m_Duel.Set(nullptr);
  m_Duelist.Set(nullptr);
  m_Enemies.clear();
  m_Module = module;
  for (float& time : m_StateTimes) time = 0.0f;
  m_Params = SDuelParams{};
  m_State = kNone;
}

bool DuelProgress::Start(IGSObject* duelist, act_Duel* duel) {
  // A duel still in progress ends first, so the module hears its stop before the new start. This
  // happens even when the arguments then turn out to be null and the call returns false.
  if (m_State != kNone) Stop();
  if (!duelist || !duel) return false;
  m_Params = duel->GetParams();
  for (float& time : m_StateTimes) time = 0.0f;
  m_State = kStarted;
  m_Duel.Set(duel);
  m_Duelist.Set(duelist);
  RememberEnemies();
  ForEachEnemy([duelist](int, NewAI& body) {
    if (AIController* brain = body.GetBrain()) {
      EnemyInfo* record = brain->FindEnemyInfo(duelist);
      if (!record) {
        brain->AddEnemyFlagged(duelist, true);
        // The brain may still hold no record after the add, so the result is checked again before
        // it is used.
        record = brain->FindEnemyInfo(duelist);
      }
      if (record) brain->NoticeEnemy(record);
      brain->SetActiveEnemy(duelist);
    }
    body.OnDuelStart();
  });
  if (m_Module) m_Module->OnDuelProgressStarted();
  return true;
}

int DuelProgress::Place() {
  if (m_State != kStarted) return m_State;
  m_State = kPlaced;
  m_StateTimes[kPlaced] = 0.0f;
  act_Duel* duel = m_Duel.Get();
  IGSObject* duelist = m_Duelist.Get();
  auto* duelistPlaced = dynamic_cast<IControlObject*>(duelist);
  ControlObject* playerWaypoint = duel ? duel->cPlayerWaypoint : nullptr;
  // The player's spot is settled before anybody moves: the duel's waypoint if it has one, else
  // where the duelist stands now. The gunmen then face where the player will be, although the
  // duelist is moved after them.
  vec3 player;
  if (playerWaypoint) {
    player = playerWaypoint->GetWorldPosition();
  } else if (duelistPlaced) {
    player = duelistPlaced->GetWorldPosition();
  }
  ForEachEnemy([&](int index, NewAI& body) {
    // A gunman without a waypoint of his own stays where he is and gets no placing hook here, but
    // he still gets the one after placing.
    if (!duel || index >= static_cast<int>(duel->acEnemyWaypoint.size()) || !duel->acEnemyWaypoint[index]) return;
    ControlObject* waypoint = duel->acEnemyWaypoint[index];
    const vec3 at = waypoint->GetWorldPosition();
    const vec3 facing = FacingFrom(at, player);
    PutAt(body, at);
    // A zero facing means waypoint and player share a point; the body then keeps its direction.
    if (facing.Length() > 0.0f) body.SetWorldDir(facing);
    if (IOdePhysicsBind* bind = body.HasPhysicsBind() ? body.OdePhysicsBind() : nullptr) {
      // Speed left from before the move would otherwise carry the body off its mark.
      for (int i = 0; i < bind->GetBodyCount(); ++i) bind->SetBodyVelocity(i, vec3());
      bind->Enable(true);
    }
    body.OnDuelPlaced();
    if (auto* path = dynamic_cast<IWaypoint*>(waypoint)) body.ChangeWaypoint(path, true, true);
  });
  if (playerWaypoint && duelistPlaced) PutAt(*duelistPlaced, player);
  // A second pass, so that each body hears this only when all the gunmen and the duelist are in
  // position.
  ForEachEnemy([](int, NewAI& body) { body.OnDuelAfterPlacing(); });
  if (m_Module) m_Module->OnDuelProgressPlaced();
  return m_State;
}

void DuelProgress::Draw() {
  if (m_State != kPlaced) return;
  m_State = kDrawn;
  m_StateTimes[kDrawn] = 0.0f;
  if (m_Module) m_Module->OnDuelProgressDrawn();
}

void DuelProgress::Run() {
  if (m_State != kDrawn) return;
  m_State = kRunning;
  m_StateTimes[kRunning] = 0.0f;
  if (act_Duel* duel = m_Duel.Get()) RunActionChain(duel->cStartAction);
  ForEachEnemy([](int, NewAI& body) { body.OnDuelRunning(); });
  if (m_Module) m_Module->OnDuelProgressRunning();
}

void DuelProgress::Stop() {
  if (m_State == kNone) return;
  // Cleared first, so a hook that calls Stop again returns at once. The references go last, which
  // lets the hooks and the module still ask for the duel and the duelist.
  m_State = kNone;
  m_StateTimes[kNone] = 0.0f;
  ForEachEnemy([](int, NewAI& body) { body.OnDuelEnd(); });
  if (m_Module) m_Module->OnDuelProgressStopped();
  m_Duel.Set(nullptr);
  m_Duelist.Set(nullptr);
  m_Enemies.clear();
}

void DuelProgress::Update() {
  ForEachEnemy([](int, NewAI& body) {
    if (AIController* brain = body.GetBrain()) brain->RequestEvent(AIController::kEventRegenerateDuel, false);
  });
  if (m_State == kStarted) {
    // Placing waits for the first Update after Start; from the next one on the fade runs at each
    // Update until Draw moves the state on.
    Place();
  } else if (m_State == kPlaced && m_Module) {
    m_Module->RunDuelFadeIn();
  }
}

int DuelProgress::CountStandingEnemies() const {
  int standing = 0;
  ForEachEnemy([&standing](int, NewAI& body) { standing += body.IsDead() ? 0 : 1; });
  return standing;
}

const char* DuelProgress::StateName(int state) {
  // The order follows the State values, with kNone = 4 as the last name.
  static constexpr const char* kNames[] = {"started", "placed", "drawn", "running", "none"};
  return state >= 0 && state <= kNone ? kNames[state] : "?";
}

void DuelProgress::Save(ISaveFile* file) const {
  // Load reads in this same order. The enemies are not written, as they can be taken from the duel
  // again.
  ISGChunk* out = file->GetChunk();
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(m_Duel.Get()));
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(m_Duelist.Get()));
  out->WriteInt(m_State);
  out->WriteInt(kStateTimes);
  for (float time : m_StateTimes) out->WriteFloat(time);
  out->WriteInt(m_Params.aiKillFirstShot ? 1 : 0);
  WriteDuelParamFloats(*out, m_Params);
}

void DuelProgress::Load(ISaveFile* file) {
  ISGChunk* in = file->GetChunk();
  m_Duel.Set(dynamic_cast<act_Duel*>(SgLoadObjectRef(file)));
  m_Duelist.Set(dynamic_cast<IGSObject*>(SgLoadObjectRef(file)));
  const int state = in->ReadInt();
  const int times = in->ReadInt();
  for (int i = 0; i < times && i < kStateTimes; ++i) m_StateTimes[i] = in->ReadFloat();
  SDuelParams params;
  params.aiKillFirstShot = in->ReadInt() != 0;
  ReadDuelParamFloats(*in, params);
  // A failed read leaves the state and the difficulty as they were, though both references have
  // been replaced by then.
  if (in->Failed()) return;
  m_Params = params;
  // A state the record does not know, or a duel that did not come back,
  // leaves no duel rather than one that cannot go on.
  m_State = state >= kStarted && state <= kNone && m_Duel.Get() ? state : kNone;
  RememberEnemies();
}
