/*
 * Builds a graph of rider animation states and the links between them from a script, then moves
 * the model through it on request. SetModel has to come before Load, because the avoid pairs are
 * resolved to animation ids while the script is read. SetState starts a change from the current
 * state or parks it as pending, SwitchTo makes the reached state current and takes up the pending
 * request, and UpdateAll advances the running states. The history of started links is shared by
 * these steps: it is trimmed by age and decides which sides Allows grants.
 */
#include "race/Quad/Rider/DriverAnimGraph.h"

#include <algorithm>
#include <cctype>

#include "foundation/EnumNames.h"
#include "foundation/ScriptCache.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/model/model_object.h"

namespace {

// Shared by every rider, as the script that sets it is.
float g_driverAnimDefaultMorphTime = 0.4f;

// Numbers in the script may be written with or without a point.
float DriverAnimNumber(const ScriptRef& keyword, int n) {
  const CWVPARSE_PARAM* param = keyword.Get() ? keyword.Get()->Param(n) : nullptr;
  if (param && param->kind == CWVPARSE_KIND_INT) return static_cast<float>(keyword.GetInt(n));
  return keyword.GetFloat(n);
}

uint8_t DriverAnimSides(std::string text) {
  // The cast to unsigned char matters, since toupper is undefined for negative values other than
  // EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (text == "LR" || text == "RL") return DriverAnimLink::kSideRight | DriverAnimLink::kSideLeft;
  if (text == "R") return DriverAnimLink::kSideRight;
  if (text == "L") return DriverAnimLink::kSideLeft;
  // Any other text gives no side at all, and such a link makes Allows refuse both sides while it
  // is current or in the history.
  return 0;
}

// Modes combine three choices: 0 waits and loops, 1 waits, 2 resets and loops, 3 loops, 4 resets,
// and 5 does none of these.
bool IsWaitingMode(int mode) { return mode == 0 || mode == 1; }
bool IsResettingMode(int mode) { return mode == 2 || mode == 4; }
bool IsLoopingMode(int mode) { return mode == 0 || mode == 2 || mode == 3; }

}  // namespace

float DriverAnimGraph::GetDefaultMorphTime() { return g_driverAnimDefaultMorphTime; }
void DriverAnimGraph::SetDefaultMorphTime(float seconds) { g_driverAnimDefaultMorphTime = seconds; }

void DriverAnimGraph::SetModel(IModelObject* model) {
  m_Model = model;
  // Stays null when the model is not an IGSObject, and ModelTime then reports 0.
  m_ModelObject = dynamic_cast<const IGSObject*>(model);
}

double DriverAnimGraph::ModelTime() const { return m_ModelObject ? m_ModelObject->GetTime() : 0.0; }

int DriverAnimGraph::AnimId(const std::string& name) const {
  return m_Model ? m_Model->GetAnimID(0, name.c_str()) : -1;
}

void DriverAnimGraph::PauseModel(bool paused) const {
  if (m_Model) m_Model->PauseAnim(0, paused, true);
}

void DriverAnimGraph::Clear() {
  m_States.clear();
  // These pointers, and the links named by the history, belong to the states just destroyed, so
  // they have to go with them.
  m_Current = nullptr;
  m_Pending = nullptr;
  m_History.clear();
  m_LastStartTime = 0.0;
  m_TimeInState = 0.0f;
}

void DriverAnimGraph::Load(const char* path) {
  Clear();
  m_UseFppAnim = false;
  ReadScript(path, false);
}

DriverAnimState* DriverAnimGraph::FindOrCreateState(const std::string& name) {
  for (const auto& state : m_States) {
    if (state->m_Name == name) return state.get();
  }
  const int32_t index = RiderAnimationNames().IndexOf(qrv::string(name.c_str()));
  // Names missing from the rider animation list all share kUndefinedState, so they can be told
  // apart by name but not by FindState.
  const int id = index < 0 ? kUndefinedState : index;
  m_States.push_back(std::make_unique<DriverAnimState>(*this, name, id));
  return m_States.back().get();
}

void DriverAnimGraph::ReadScript(const char* path, bool readingOldAnims) {
  ScriptRef script = LoadScript(path);
  // Both follow the latest Link line, and the per-link settings below apply to it; before the
  // first Link those settings are ignored.
  DriverAnimLink* link = nullptr;
  DriverAnimLinkGroup* group = nullptr;
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("UseKelvoDriverAnims")) {
      // The old set cannot hand over to itself.
      if (readingOldAnims) continue;
      script.Release();
      // Everything read so far is dropped, and the rest of this script is never read.
      Clear();
      m_UseFppAnim = false;
      ReadScript(kOldAnimsPath, true);
      return;
    }
    if (keyword.IsKeyword("UseFppAnim")) {
      m_UseFppAnim = true;
    } else if (keyword.IsKeyword("SetDefaultMoprhTime")) {
      // Writes the shared value, which Clear leaves alone, so it outlasts this graph's states.
      SetDefaultMorphTime(DriverAnimNumber(keyword, 0));
    } else if (keyword.IsKeyword("SetAnimPlayChance")) {
      if (link) link->m_Chance = DriverAnimNumber(keyword, 0);
    } else if (keyword.IsKeyword("SetAnimMoprhTime")) {
      if (link) link->m_MorphTime = DriverAnimNumber(keyword, 0);
    } else if (keyword.IsKeyword("SetAnimNextAvoid")) {
      const std::string next = keyword.GetString(0).c_str();
      if (next.empty() || !link || !group) continue;
      const int first = AnimId(link->m_Animation);
      const int second = AnimId(next);
      // An id of -1 means the animation or the model is absent, and the pair is then left out.
      if (first != -1 && second != -1) group->m_AvoidPairs.emplace_back(first, second);
    } else if (keyword.IsKeyword("State")) {
      FindOrCreateState(keyword.GetString(0).c_str());
    } else if (keyword.IsKeyword("Link")) {
      DriverAnimState* from = FindOrCreateState(keyword.GetString(0).c_str());
      const DriverAnimState* to = FindOrCreateState(keyword.GetString(1).c_str());
      auto created = std::make_unique<DriverAnimLink>();
      created->m_Animation = keyword.GetString(2).c_str();
      created->m_ExtraMorph = DriverAnimNumber(keyword, 3);
      created->m_MorphCarry = DriverAnimNumber(keyword, 4);
      created->m_Sides = DriverAnimSides(keyword.GetString(5).c_str());
      group = &from->GroupFor(from->m_Id, to->m_Id);
      group->m_Links.push_back(std::move(created));
      link = group->m_Links.back().get();
    }
  }
  script.Release();
}

DriverAnimState* DriverAnimGraph::FindState(int id) const {
  for (const auto& state : m_States) {
    if (state->m_Id == id) return state.get();
  }
  return nullptr;
}

void DriverAnimGraph::SetState(int id, int mode, bool force) {
  DriverAnimState* target = FindState(id);
  if (!target) return;
  // Asking again for the state already being moved to would restart the transition, so only a
  // forced call goes on.
  if (m_Current && m_Current->m_Status == DriverAnimState::kPlayingTransition && m_Current->m_CurrentGroup &&
      m_Current->m_CurrentGroup->m_TargetState == id && !force) {
    return;
  }
  // The first state has nothing to come from, so its own animation starts without a transition or
  // morph.
  if (!m_Current) {
    m_Current = target;
    m_TimeInState = 0.0f;
    target->m_MayLoop = IsLoopingMode(mode);
    if (!target->PlayOwn(false)) target->m_Status = DriverAnimState::kCurrentStill;
    return;
  }
  std::vector<DriverAnimState*> busy;
  for (const auto& state : m_States) {
    const bool waitedFor = state->m_Status == DriverAnimState::kTransitionTarget && state.get() != m_Current;
    if (state->m_Status == DriverAnimState::kPlayingOwn || waitedFor) busy.push_back(state.get());
  }
  if (!busy.empty() && IsWaitingMode(mode)) {
    // There is one pending slot, so a newer waiting request replaces the older one. The loop
    // choice is kept on the target for SwitchTo to read.
    m_Pending = target;
    target->m_MayLoop = mode == 0;
    return;
  }
  if (IsResettingMode(mode)) {
    if (!m_Paused) {
      for (DriverAnimState* state : busy) state->m_Status = DriverAnimState::kIdle;
    }
    m_MorphCarry = 0.0f;
    m_History.clear();
  }
  target->m_MayLoop = IsLoopingMode(mode);
  // Holds only while the calls below run, and is cleared again at the end.
  m_Instant = force;
  DriverAnimState* from = m_Current;
  // An idle source goes through Next, a busy or still one uses its direct group to the target if
  // it has one, and a resetting mode skips both for the last branch.
  if (from->m_Status == DriverAnimState::kIdle && !IsResettingMode(mode)) {
    from->Next(id, false);
  } else if (DriverAnimLinkGroup* group = from->FindGroup(id); group && !IsResettingMode(mode)) {
    from->PlayTransition(*group);
  } else {
    from->Next(id, true);
  }
  m_Instant = false;
}

void DriverAnimGraph::SwitchTo(int target, bool morph) {
  DriverAnimState* state = FindState(target);
  if (!state) return;
  if (state != m_Current) m_TimeInState = 0.0f;
  m_Current = state;
  if (!m_Pending || m_Pending == state || m_Paused) {
    m_Pending = nullptr;
    if (!state->PlayOwn(morph)) state->m_Status = DriverAnimState::kCurrentStill;
    return;
  }
  // Marked still rather than idle, so that SetState looks for a direct group from here to the
  // pending state.
  state->m_Status = DriverAnimState::kCurrentStill;
  DriverAnimState* pending = m_Pending;
  m_Pending = nullptr;
  // Modes 3 and 5 neither wait nor reset, so the request cannot be parked a second time: one made
  // with mode 0 returns as 3, one made with mode 1 as 5.
  SetState(pending->m_Id, pending->m_MayLoop ? 3 : 5, false);
}

void DriverAnimGraph::TrimHistory() {
  if (m_History.size() < 2) return;
  const double now = ModelTime();
  bool keep = true;
  for (auto it = m_History.begin(); it != m_History.end();) {
    const double age = now - it->started;
    // An entry past the morph time survives if it is first or directly follows a younger one. With
    // a morph time of 0.4 and ages 0.2, 1.0 and 3.0 in list order, the first two stay and the
    // third is erased.
    if (age > m_LastMorphTime && !keep) {
      it = m_History.erase(it);
      continue;
    }
    keep = age < m_LastMorphTime;
    ++it;
  }
}

void DriverAnimGraph::UpdateAll(float timeStep) {
  if (!m_Paused) m_TimeInState += timeStep;
  // A state change inside an update may create no states, but may retire
  // the state being updated: walk by index over a stable list.
  for (size_t i = 0; i < m_States.size(); ++i) {
    DriverAnimState& state = *m_States[i];
    if (!state.m_Running) continue;
    state.Update(timeStep);
    TrimHistory();
  }
}

void DriverAnimGraph::Pause() {
  for (const auto& state : m_States) {
    if (!state->m_Running) continue;
    PauseModel(true);
    // UpdateAll skips the state from now on.
    state->m_Running = false;
  }
  // States that began running since an earlier pause are still stopped above, before this early
  // return.
  if (m_Paused) return;
  PauseModel(true);
  m_Paused = true;
}

void DriverAnimGraph::Resume() {
  for (const auto& state : m_States) {
    if (!state->m_Running) PauseModel(false);
  }
  if (!m_Paused) return;
  PauseModel(false);
  m_Paused = false;
}

bool DriverAnimGraph::Allows(uint8_t side) const {
  for (const HistoryEntry& entry : m_History) {
    // One link in the history without the side is enough to refuse it, even if the current link
    // has it. With no history and no current link, every side is allowed.
    if ((entry.link->m_Sides & side) == 0) return false;
  }
  const DriverAnimLink* link = m_Current ? m_Current->m_CurrentLink : nullptr;
  return !link || (link->m_Sides & side) != 0;
}
