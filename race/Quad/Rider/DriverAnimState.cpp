// One state of the rider's animation graph: choosing among its animations,
// playing its own loops and its transitions, and noticing when they end.

#include <algorithm>
#include <utility>

#include "foundation/RuntimeRand.h"
#include "platform/engine/model/model_object.h"
#include "race/Quad/Rider/DriverAnimGraph.h"

namespace {

// Morph times longer than this would blend through most of a short clip.
constexpr float kMaxMorphTime = 1.0f;
// Riding straight never snaps out of a pose faster than this.
constexpr float kFrontMinMorphTime = 0.4f;
// A time played outside [0, this] is stale and counts as 0.
constexpr float kMaxTimePlayed = 3600.0f;
constexpr int kFrontStateId = 0;

// Matches the capitals anywhere in the name, so a lower-case "crash" is treated as an ordinary
// loop.
bool IsCrashAnimation(const std::string& name) { return name.find("CRASH") != std::string::npos; }

}  // namespace

DriverAnimState::DriverAnimState(DriverAnimGraph& graph, std::string name, int id)
    : m_Id(id), m_Name(std::move(name)), m_Graph(graph) {}

// Null means no link leads to that target. The groups are held by pointer, so a result stays valid
// while more groups are added.
DriverAnimLinkGroup* DriverAnimState::FindGroup(int target) const {
  for (const auto& group : m_Groups) {
    if (group->m_TargetState == target) return group.get();
  }
  return nullptr;
}

// There is one group per target: `from` is stored only when the group is created and is ignored
// when one already exists.
DriverAnimLinkGroup& DriverAnimState::GroupFor(int from, int target) {
  if (DriverAnimLinkGroup* group = FindGroup(target)) return *group;
  auto group = std::make_unique<DriverAnimLinkGroup>();
  group->m_FromState = from;
  group->m_TargetState = target;
  m_Groups.push_back(std::move(group));
  return *m_Groups.back();
}

// Null comes back only for an empty group. A single link is returned at once, whatever its chance
// and without a look at the avoid pairs.
DriverAnimLink* DriverAnimState::ChooseLink(const DriverAnimLinkGroup& group) const {
  const auto& links = group.m_Links;
  if (links.empty()) return nullptr;
  if (links.size() == 1) return links.front().get();
  std::vector<DriverAnimLink*> candidates;
  const int current = m_CurrentLink ? m_Graph.AnimId(m_CurrentLink->m_Animation) : -1;
  const bool avoid = m_CurrentLink && m_Graph.m_Model && !group.m_AvoidPairs.empty() && current != -1;
  for (const auto& link : links) {
    if (avoid && m_CurrentGroup) {
      const std::pair<int, int> pair(current, m_Graph.AnimId(link->m_Animation));
      const auto& barred = m_CurrentGroup->m_AvoidPairs;
      if (std::find(barred.begin(), barred.end(), pair) != barred.end()) continue;
    }
    candidates.push_back(link.get());
  }
  float sum = 0.0f;
  for (const DriverAnimLink* link : candidates) sum += link->m_Chance;
  // Chances are weighed in thousandths; a group whose chances come to no
  // more than one of them is chosen from evenly.
  if (sum * 1000.0f > 1.0f) {
    // With chances 0.5 and 0.25, r runs from 0 to 749. For r = 600 the first total, 0.5, is not
    // above 0.6, but the second, 0.75, is, so the second link wins. The first wins about two times
    // in three.
    const int r = RuntimeRand() % static_cast<int>(sum * 1000.0f);
    float total = 0.0f;
    for (DriverAnimLink* link : candidates) {
      total += link->m_Chance;
      if (total > static_cast<float>(r) * 0.001f) return link;
    }
  }
  // Draws from the whole group, not the candidates, so there is a result even when every link was
  // barred.
  return links[static_cast<size_t>(RuntimeRand()) % links.size()].get();
}

// Needs a model; both callers have an animation id from it by then. A set speed rescales first and
// the cap comes last: 0.4 at frequency 30 and speed 60 becomes 0.2, while at speed 10 it becomes
// 1.2 and is cut to 1.
float DriverAnimState::FinishMorphTime(int animId, float morph) const {
  IModelObject* model = m_Graph.m_Model;
  if (m_Graph.m_AnimSpeed > 0.0f) morph = model->GetAnimFreq(animId) * morph / m_Graph.m_AnimSpeed;
  return std::min(morph, kMaxMorphTime);
}

// A positive carry from the previous animation outranks the link's own time and the default.
// Without a carry and with `morph` false the base is 0, leaving just the extra. Carry 0, own time
// 0.3 and extra 0.1 give 0.4, or 0.25 on a clip that short.
float DriverAnimState::OwnMorphTime(const DriverAnimLink& link, float length, bool morph) const {
  if (m_Graph.m_Instant) return 0.0f;
  float m = m_Graph.m_MorphCarry;
  if (morph && !(m > 0.0f)) m = link.m_MorphTime > 0.0f ? link.m_MorphTime : DriverAnimGraph::GetDefaultMorphTime();
  if (link.m_ExtraMorph > 0.0f) m += link.m_ExtraMorph;
  return std::min(m, length);
}

float DriverAnimState::TransitionMorphTime(const DriverAnimLink& link, float length) {
  if (m_Graph.m_Instant) return 0.0f;
  if (m_TimePlayed < 0.0f || m_TimePlayed > kMaxTimePlayed) m_TimePlayed = 0.0f;
  const float t = m_TimePlayed;
  const float last = m_Graph.m_LastMorphTime;
  // Leaving a pose that is still blending in takes as long as it has left.
  const float v = t >= last ? t : std::max(t, last - t);
  // A negative extra morph opts out of the carry and of the minimum for riding straight.
  if (link.m_ExtraMorph < 0.0f) return std::min(v, length);
  const float w = std::min(m_Graph.m_MorphCarry + link.m_ExtraMorph, length);
  float m = v > w ? v : w;
  // The test is on v, not on the result: v = 0.1 with w = 0.2 is raised to 0.4, but with w = 0.6
  // it stays 0.6.
  if (m_Id == kFrontStateId && v < kFrontMinMorphTime) m = std::max(m, kFrontMinMorphTime);
  return m;
}

void DriverAnimState::StartPlaying(DriverAnimLinkGroup& group, DriverAnimLink* link) {
  m_TimePlayed = 0.0f;
  m_CurrentGroup = &group;
  m_CurrentLink = link;
  m_Running = true;
  m_PlayCount = 0;
}

// Returns false before changing anything if there is no own group or looping is off.
bool DriverAnimState::PlayOwn(bool morph) {
  DriverAnimLinkGroup* group = FindGroup(m_Id);
  if (!group || !m_MayLoop) return false;
  DriverAnimLink* link = ChooseLink(*group);
  // Must follow ChooseLink, which compares against the link played until now.
  StartPlaying(*group, link);
  if (!link) {
    // A state without animations holds for a few seconds.
    m_AnimLength = static_cast<float>(RuntimeRand() % 5 + 2);
    m_Status = kPlayingOwn;
    return true;
  }
  if (IModelObject* model = m_Graph.m_Model) {
    const int id = m_Graph.AnimId(link->m_Animation);
    if (id != -1) {
      // On a paused graph this just lifts the pause: no clip is started, and history and carry
      // stay as they were.
      if (m_Graph.m_Paused) {
        m_Graph.PauseModel(false);
        m_Graph.m_Paused = false;
      } else {
        const float length = model->GetAnimLength(link->m_Animation.c_str());
        const float m = FinishMorphTime(id, OwnMorphTime(*link, length, morph));
        model->SetAnimMorphTime(0, m, true, 1);
        m_Graph.m_LastMorphTime = m;
        // A crash plays out once and holds its last pose.
        const bool crash = IsCrashAnimation(link->m_Animation);
        model->PlayAnim(id, crash ? 1 : -1, !crash, 0.0f, -1.0f);
        const double now = m_Graph.ModelTime();
        // The entry holds a bare pointer to the link, so it must not outlive the state that owns
        // it.
        m_Graph.m_History.push_front({link, now});
        m_Graph.m_LastStartTime = now;
        // Clip times are never below 0 in Update, so -1 keeps its first look at the new clip from
        // reading as a wrap or a stop.
        m_LastFrameTime = -1.0f;
        // Replaced only after OwnMorphTime has used the old carry.
        m_Graph.m_MorphCarry = link->m_MorphCarry;
      }
      if (m_Graph.m_AnimSpeed > 0.0f) model->SetAnimSpeed(id, m_Graph.m_AnimSpeed, true);
      m_AnimLength = model->GetAnimLength(link->m_Animation.c_str());
    } else if (link->m_Animation.empty()) {
      // An empty link of the state's own group would hand over to the state
      // itself without end; it plays nothing instead.
      if (m_HandingOver) return false;
      m_Graph.m_MorphCarry = link->m_MorphCarry;
      m_HandingOver = true;
      Next(group->m_TargetState, false);
      m_HandingOver = false;
      return false;
    }
  }
  // A named animation without an id, or a missing model, still counts as playing.
  m_Status = kPlayingOwn;
  return true;
}

// An empty group or an unnamed link plays nothing and goes straight on to the target through Next.
void DriverAnimState::PlayTransition(DriverAnimLinkGroup& group) {
  if (group.m_Links.empty()) {
    Next(group.m_TargetState, false);
    return;
  }
  DriverAnimLink* link = ChooseLink(group);
  IModelObject* model = m_Graph.m_Model;
  const int id = model ? m_Graph.AnimId(link->m_Animation) : -1;
  if (id != -1) {
    if (m_Graph.m_Paused) {
      m_Graph.PauseModel(false);
      m_Graph.m_Paused = false;
    } else {
      const float length = model->GetAnimLength(link->m_Animation.c_str());
      const float m = FinishMorphTime(id, TransitionMorphTime(*link, length));
      model->SetAnimMorphTime(0, m, true, 1);
      m_Graph.m_LastMorphTime = m;
      model->PlayAnim(id, 1, false, 0.0f, -1.0f);
      const double now = m_Graph.ModelTime();
      m_Graph.m_History.push_back({link, now});
      m_Graph.m_LastStartTime = now;
      m_LastFrameTime = -1.0f;
      m_Graph.m_MorphCarry = link->m_MorphCarry;
    }
    if (m_Graph.m_AnimSpeed > 0.0f) model->SetAnimSpeed(id, m_Graph.m_AnimSpeed, true);
    m_AnimLength = model->GetAnimLength(link->m_Animation.c_str());
  } else if (link->m_Animation.empty()) {
    m_Graph.m_MorphCarry = link->m_MorphCarry;
    Next(group.m_TargetState, false);
    return;
  }
  // Comes after TransitionMorphTime, which needs the time played in the pose being left; this call
  // zeroes it.
  StartPlaying(group, link);
  m_Status = kPlayingTransition;
  if (DriverAnimState* target = m_Graph.FindState(group.m_TargetState)) target->m_Status = kTransitionTarget;
}

// Either repeats the state's own loop or clears the state and lets the graph switch. A pending
// state, a pause or an instant switch rules out the repeat.
void DriverAnimState::Next(int target, bool morph) {
  DriverAnimGraph& graph = m_Graph;
  if (!graph.m_Paused && m_Id == target && m_Status == kPlayingOwn && m_MayLoop && !graph.m_Instant &&
      !graph.m_Pending) {
    // Another turn of the state's own loop: a new pick when there is a
    // choice, else the engine keeps repeating the one animation.
    if (m_CurrentGroup && m_CurrentGroup->m_Links.size() >= 2) {
      PlayOwn(false);
      // Counted after PlayOwn, because StartPlaying resets the count.
      ++m_PlayCount;
    } else {
      ++m_PlayCount;
      m_TimePlayed = 0.0f;
    }
    return;
  }
  // While paused, the state keeps its link and status although the switch is still requested.
  if (!graph.m_Paused) {
    m_Status = kIdle;
    m_CurrentGroup = nullptr;
    m_CurrentLink = nullptr;
    m_Running = false;
  }
  graph.SwitchTo(target, morph);
}

// With a model and a link, time is read from the clip itself; `timeStep` counts only when either
// is missing.
void DriverAnimState::Update(float timeStep) {
  if (m_Status != kTransitionTarget && m_Status != kPlayingTransition && m_Status != kPlayingOwn) return;
  IModelObject* model = m_Graph.m_Model;
  if (!model || !m_CurrentLink) {
    m_TimePlayed += timeStep;
    return;
  }
  const int id = m_Graph.AnimId(m_CurrentLink->m_Animation);
  float t = 0.0f;
  // Frames become seconds: frame 45 at frequency 30 is 1.5. The floor of 1 prevents a division by
  // zero.
  if (id != -1) t = model->GetAnimFrame(id) / std::max(model->GetAnimFreq(id), 1.0f);
  if (t < 0.0f) {
    model->UpdateAnimations();
    t = 0.0f;
  }
  m_TimePlayed = t;
  // A looping clip shows its end by jumping back, say from 1.9 to 0.1.
  const bool wrapped = t < m_LastFrameTime;
  // Unchanged time alone is not an end, since a frozen clip looks the same; element 0 must also
  // have nothing playing.
  const bool stopped = t == m_LastFrameTime && !model->IsPlayingAnimOnElement(0, -1);
  const bool reachedEnd = t == m_AnimLength && t > 0.0f;
  // An own loop's group targets this state, so Next may repeat it; a transition's group names the
  // state to enter.
  if ((wrapped || stopped || reachedEnd) && m_CurrentGroup) Next(m_CurrentGroup->m_TargetState, false);
  // Stores the member rather than t, because Next may have restarted the clip and zeroed it.
  // Keeping the old end time would make the next frame look like another wrap.
  m_LastFrameTime = m_TimePlayed;
}
