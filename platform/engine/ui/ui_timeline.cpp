/*
 * Moves element timelines along and tells their supervisors which named frames were passed. Frame
 * names map to numbers in one shared table, and live timelines sit in one list kept by the
 * constructor and destructor. AdvanceTimelines works in two steps: it first moves the timelines
 * and gathers the frames they passed, then sorts these reports and delivers them through
 * OnNamedFrame. Handlers may jump, stop or delete timelines in between, so reports refer to
 * objects by id and can be withdrawn. Property keys are separate: UpdateProperties evaluates them
 * at the current time.
 */
#include "platform/engine/ui/ui_timeline.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"

namespace {

constexpr int kUIElementTimeLineClassId = 0x1005A;

// A name's id is its index in names, and ids is the way back. AddName changes both together.
struct SNameTable {
  std::vector<std::string> names;
  std::unordered_map<std::string, int> ids;
};

// The controls' twelve look states, each a start and an end frame; the
// selected look of each sits 32 higher.
constexpr const char* kLookStates[] = {"InitNormal",        "Normal",        "KillNormal",       "InitFocus",
                                       "Focus",             "KillFocus",     "InitNormalDisable", "NormalDisable",
                                       "KillNormalDisable", "InitFocusDisable", "FocusDisable", "KillFocusDisable"};

void AddName(SNameTable& table, const std::string& name) {
  table.ids.emplace(name, static_cast<int>(table.names.size()));
  table.names.push_back(name);
}

// State n takes slots 2n and 2n+1, its selected look the same slots plus 32. "Focus" is state 4,
// so it gets 8, "EndFocus" 9, "SelectedFocus" 40 and "EndSelectedFocus" 41.
SNameTable BuiltInNames() {
  SNameTable table;
  std::vector<std::string> looks(engine::ui::kLookStateFrameCount);
  for (size_t state = 0; state < std::size(kLookStates); ++state) {
    looks[2 * state] = kLookStates[state];
    looks[2 * state + 1] = std::string("End") + kLookStates[state];
    looks[32 + 2 * state] = std::string("Selected") + kLookStates[state];
    looks[32 + 2 * state + 1] = std::string("EndSelected") + kLookStates[state];
  }
  for (size_t id = 0; id < looks.size(); ++id) {
    // Unused slots get a filler name such as "LookState24"; skipping them would shift the ids of
    // the selected looks.
    AddName(table, looks[id].empty() ? "LookState" + std::to_string(id) : looks[id]);
  }
  for (const char* name : {"TransIn", "TransOut", "EndTransIn", "EndTransOut"}) AddName(table, name);
  return table;
}

SNameTable& Names() {
  // Built on first use, so names can be asked for while other static objects are still being set
  // up.
  static SNameTable table = BuiltInNames();
  return table;
}

std::vector<IUIElementTimeLine*>& LiveTimelines() {
  static std::vector<IUIElementTimeLine*> timelines;
  return timelines;
}

// A report of the frame being delivered; a dropped one keeps its place with
// no frame, so delivery can go on by index while handlers drop others.
struct SReport {
  int source = 0;
  int target = 0;
  int frame = -1;
  double fraction = 0.0;
  std::vector<int> order;
};

std::vector<SReport>& AwaitingReports() {
  static std::vector<SReport> reports;
  return reports;
}

IUIElementTimeLine* FindTimeline(int id) {
  if (id == 0) return nullptr;
  return dynamic_cast<IUIElementTimeLine*>(engine::ObjectManager().FindObjectByID(id));
}

// A source or target of 0 and a negative frame each match anything, so (id, 0, -1) drops whatever
// that timeline reported.
void DropReports(int source, int target, int frame) {
  for (SReport& report : AwaitingReports()) {
    if (source && report.source != source) continue;
    if (target && report.target != target) continue;
    if (frame >= 0 && report.frame != frame) continue;
    report.frame = -1;
  }
}

}  // namespace

namespace engine::ui {

int GetNFIdByName(const char* name) {
  if (!name) return -1;
  const auto found = Names().ids.find(name);
  return found == Names().ids.end() ? -1 : found->second;
}

int RegisterNFName(const char* name) {
  if (!name || !*name) return -1;
  const int known = GetNFIdByName(name);
  if (known >= 0) return known;
  AddName(Names(), name);
  return static_cast<int>(Names().names.size()) - 1;
}

const char* GetNFNameById(int id) {
  if (id < 0 || id >= static_cast<int>(Names().names.size())) return nullptr;
  // The text belongs to the table. A caller that needs it beyond the next registration or reset
  // has to copy it.
  return Names().names[static_cast<size_t>(id)].c_str();
}

// The built-in names keep their ids, but ids given out by RegisterNFName no longer hold and those
// names must be registered again.
void ResetNamedFrameNames() { Names() = BuiltInNames(); }

// Not to be called from an OnNamedFrame handler: a nested call would swap out and clear the list
// being delivered.
void AdvanceTimelines(double seconds) {
  const double units = seconds * kTimelineUnitsPerSecond;
  // Advancing runs no game code, so the live list holds still meanwhile;
  // the containers live on, as this runs every frame.
  static std::vector<SReport> reports;
  static std::vector<IUIElementTimeLine::SPassed> passed;
  reports.clear();
  for (IUIElementTimeLine* timeline : LiveTimelines()) {
    if (!timeline->IsAnimationPlaying() || !timeline->CanAdvanceTimeline()) continue;
    passed.clear();
    timeline->AdvanceTimeline(units, passed);
    if (passed.empty()) continue;
    std::vector<int> order;
    timeline->AppendTreeOrder(order);
    const int target = timeline->GetAnimationSupervisor()->GetID();
    for (const IUIElementTimeLine::SPassed& pass : passed) {
      reports.push_back(SReport{timeline->GetID(), target, pass.frame, pass.fraction, order});
    }
  }
  if (reports.empty()) return;
  // Reports go out in the order the frames were passed within this step: 0.2 of the way comes
  // before 0.7, whichever timeline it is. Ties follow the tree order, and the stable sort keeps
  // frames of one timeline at the same time in their own order.
  std::stable_sort(reports.begin(), reports.end(), [](const SReport& a, const SReport& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.order < b.order;
  });
  std::vector<SReport>& awaiting = AwaitingReports();
  // From here on DropReports can reach the reports. The swap also hands the old buffer back for
  // the next frame.
  awaiting.swap(reports);
  for (size_t i = 0; i < awaiting.size(); ++i) {
    if (awaiting[i].frame < 0) continue;
    IUIElementTimeLine* source = FindTimeline(awaiting[i].source);
    if (!source) continue;
    IUIElementTimeLine* target = FindTimeline(awaiting[i].target);
    const int frame = awaiting[i].frame;
    // Spent before the handler runs, so this report is no longer awaiting when the handler drops
    // or inspects others.
    awaiting[i].frame = -1;
    (target ? target : source)->OnNamedFrame(frame, source);
  }
  awaiting.clear();
}

}  // namespace engine::ui

CRTTI* IUIElementTimeLine::GetNativeClass() {
  static CRTTI record("IUIElementTimeLine", kUIElementTimeLineClassId, nullptr, IGSObject::GetNativeClass(), nullptr,
                      nullptr, false, true, static_cast<int>(sizeof(IUIElementTimeLine)));
  return &record;
}
CRTTI* IUIElementTimeLine::GetRTTI() const { return GetNativeClass(); }

IUIElementTimeLine::IUIElementTimeLine() { LiveTimelines().push_back(this); }

IUIElementTimeLine::~IUIElementTimeLine() {
  std::erase(LiveTimelines(), this);
  // Reports this timeline caused and reports addressed to it both go, so no handler hears of a
  // dead object.
  DropReports(GetID(), 0, -1);
  DropReports(0, GetID(), -1);
}

void IUIElementTimeLine::AddNamedFrame(int id, double time, bool stop) {
  if (id < 0) return;
  // An id appears once per timeline, so adding it again moves the frame. Sorted order is kept for
  // EndTime and the advance loops, and frames at equal times stay in the order they were added.
  std::erase_if(frames_, [&](const SNamedFrame& frame) { return frame.id == id; });
  const auto at = std::upper_bound(frames_.begin(), frames_.end(), time,
                                   [](double t, const SNamedFrame& frame) { return t < frame.time; });
  frames_.insert(at, SNamedFrame{id, time, stop});
}

double IUIElementTimeLine::GetNamedFrameTime(int frame) const {
  for (const SNamedFrame& named : frames_) {
    if (named.id == frame) return named.time;
  }
  return -1.0;
}

double IUIElementTimeLine::JumpToNamedFrame(int frame, double offset) {
  for (const SNamedFrame& named : frames_) {
    if (named.id != frame) continue;
    // Frames passed before the jump but not yet delivered no longer apply.
    DropOwnReports();
    StartAnimationSpan(named.time);
    time_ = named.time + offset;
    // Landing exactly on a stop frame rests there; an offset plays on. With a stop frame at 30,
    // offset 0 rests at 30 and offset 2 plays from 32.
    playing_ = !(named.stop && offset == 0.0);
    TimelineMoved();
    return time_;
  }
  return -1.0;
}

void IUIElementTimeLine::JumpToNamedFrameInHierarchy(int frame, double offset) {
  // The result is ignored on purpose of the walk: children may have the frame even if this
  // timeline lacks it.
  JumpToNamedFrame(frame, offset);
  for (IUIElementTimeLine* child : GetTimelineChildren()) {
    // A child that refuses jumps also shields everything below it.
    if (child->allowJumpsFromParents_) child->JumpToNamedFrameInHierarchy(frame, offset);
  }
}

void IUIElementTimeLine::SetAllowJumpsFromParents(bool allow, bool children) {
  allowJumpsFromParents_ = allow;
  if (!children) return;
  for (IUIElementTimeLine* child : GetTimelineChildren()) child->SetAllowJumpsFromParents(allow, true);
}

void IUIElementTimeLine::JumpToTime(double time) {
  DropOwnReports();
  // The animation span is left alone, so GetCurrentanimationProgress still measures against the
  // span set earlier.
  time_ = time;
  playing_ = true;
  TimelineMoved();
}

double IUIElementTimeLine::GetTimeBetweenNamedFrames(int from, int to) const {
  const double start = GetNamedFrameTime(from);
  const double end = GetNamedFrameTime(to);
  if (start < 0.0 || end < 0.0) return -1.0;
  return end - start;
}

double IUIElementTimeLine::GetAnimationProgress(int from, int to) const {
  const double start = GetNamedFrameTime(from);
  const double end = GetNamedFrameTime(to);
  // The min and max let the frames stand in either order: from 30 to 10, time 25 gives (25 - 30) /
  // (10 - 30) = 0.25. Outside the two frames the answer is -1.
  if (start < 0.0 || end < 0.0 || time_ < std::min(start, end) || time_ > std::max(start, end)) return -1.0;
  if (start == end) return 1.0;
  return (time_ - start) / (end - start);
}

void IUIElementTimeLine::StopAnimation() {
  DropOwnReports();
  playing_ = false;
}

void IUIElementTimeLine::StopAnimationInHierarchy() {
  StopAnimation();
  for (IUIElementTimeLine* child : GetTimelineChildren()) child->StopAnimationInHierarchy();
}

void IUIElementTimeLine::SetAnimationSupervisor(IUIElementTimeLine* supervisor) {
  // Held by id, so a supervisor that is deleted is simply not found and the timeline becomes its
  // own.
  supervisorId_ = supervisor ? supervisor->GetID() : 0;
}

IUIElementTimeLine* IUIElementTimeLine::GetAnimationSupervisor() {
  IUIElementTimeLine* supervisor = FindTimeline(supervisorId_);
  return supervisor ? supervisor : this;
}

void IUIElementTimeLine::RemoveAwaitingNamedFrames(const IUIElementTimeLine* receiver,
                                                   const IUIElementTimeLine* source, int frame) {
  DropReports(source ? source->GetID() : 0, receiver ? receiver->GetID() : 0, frame);
}

void IUIElementTimeLine::DropOwnReports() { DropReports(GetID(), 0, -1); }

// The span runs to the first stop frame strictly after the start, else to the last frame. With
// frames at 0 and 20 and a stop at 30, starting at 0 gives 0 to 30.
void IUIElementTimeLine::StartAnimationSpan(double start) {
  animStart_ = start;
  animEnd_ = EndTime();
  for (const SNamedFrame& named : frames_) {
    if (named.stop && named.time > start) {
      animEnd_ = named.time;
      break;
    }
  }
}

double IUIElementTimeLine::GetCurrentanimationProgress() const {
  // An empty span counts as finished, which also avoids dividing by zero.
  if (animEnd_ <= animStart_) return 1.0;
  return std::clamp((time_ - animStart_) / (animEnd_ - animStart_), 0.0, 1.0);
}

bool IUIElementTimeLine::ResumeAnimation(const char* name, double progress) {
  const int frame = engine::ui::GetNFIdByName(name);
  const double start = GetNamedFrameTime(frame);
  if (frame < 0 || start < 0.0) return false;
  DropOwnReports();
  StartAnimationSpan(start);
  // Progress 0.5 in a span from 0 to 30 resumes at 15. Values outside 0 to 1 are clamped to the
  // span's ends.
  time_ = animStart_ + std::clamp(progress, 0.0, 1.0) * (animEnd_ - animStart_);
  playing_ = true;
  TimelineMoved();
  return true;
}

IUIElementTimeLine::STimelineState IUIElementTimeLine::GetTimelineState() const {
  return STimelineState{time_, animStart_, animEnd_, speed_, playing_, canUpdate_};
}

bool IUIElementTimeLine::SetTimelineState(const STimelineState& state) {
  // Checked before the first write, so a refused state leaves the timeline and its reports
  // untouched.
  for (double value : {state.time, state.animStart, state.animEnd, state.speed}) {
    if (!std::isfinite(value)) return false;
  }
  DropOwnReports();
  time_ = state.time;
  animStart_ = state.animStart;
  animEnd_ = state.animEnd;
  speed_ = state.speed;
  playing_ = state.playing;
  canUpdate_ = state.canUpdate;
  TimelineMoved();
  return true;
}

double IUIElementTimeLine::EndTime() const { return frames_.empty() ? 0.0 : frames_.back().time; }

void IUIElementTimeLine::AdvanceTimeline(double units, std::vector<SPassed>& passed) {
  const double before = time_;
  AdvanceTime(units, passed);
  if (time_ != before) TimelineMoved();
}

void IUIElementTimeLine::AdvanceTime(double units, std::vector<SPassed>& passed) {
  // A negative speed makes delta negative and the timeline runs backwards.
  const double delta = units * speed_;
  if (!playing_ || delta == 0.0) return;
  const double from = time_;
  const double to = from + delta;
  auto pass = [&](const SNamedFrame& named) {
    // The share of the step at which the frame was met; AdvanceTimelines sorts by it. From 10 with
    // delta 20, a frame at 15 gives 0.25. Backwards both differences are negative, so the share
    // stays positive.
    passed.push_back(SPassed{(named.time - from) / delta, named.id});
    if (!named.stop) return false;
    // Rests exactly on the stop frame; the remainder of the step is dropped.
    time_ = named.time;
    playing_ = false;
    return true;
  };
  if (delta > 0.0) {
    for (const SNamedFrame& named : frames_) {
      // The start is excluded and the end included, so a frame hit exactly at the end of one step
      // is not reported again by the next.
      if (named.time > from && named.time <= to && pass(named)) return;
    }
    // Stops at the last frame, but a timeline already beyond it is not pulled back: with the end
    // at 30, a step from 28 to 35 gives 30, and one from 40 to 45 stays at 40.
    time_ = std::min(to, std::max(from, EndTime()));
    if (to >= EndTime()) playing_ = false;
    return;
  }
  // Walked from the back, so frames are met in passing order and the nearest stop frame ends the
  // step.
  for (auto named = frames_.rbegin(); named != frames_.rend(); ++named) {
    if (named->time < from && named->time >= to && pass(*named)) return;
  }
  time_ = std::max(to, 0.0);
  if (to <= 0.0) playing_ = false;
}

bool IUIElementTimeLine::SetPropertyKey(const char* property, double time, float value) {
  const std::string name = property ? property : "";
  if (!IsKeyableProperty(name) || !std::isfinite(time) || !std::isfinite(value) || time < 0.0) return false;
  auto found = std::find_if(keys_.begin(), keys_.end(), [&](const SPropertyKeys& keys) { return keys.property == name; });
  if (found == keys_.end()) found = keys_.insert(keys_.end(), SPropertyKeys{name, {}});
  auto& keys = found->keys;
  const auto at = std::lower_bound(keys.begin(), keys.end(), time,
                                   [](const std::pair<double, float>& key, double t) { return key.first < t; });
  // A second key at the same time replaces the value. Times therefore stay distinct, which the
  // division in UpdateProperties relies on.
  if (at != keys.end() && at->first == time) {
    at->second = value;
  } else {
    keys.insert(at, {time, value});
  }
  return true;
}

std::vector<std::string> IUIElementTimeLine::GetKeyedProperties() const {
  std::vector<std::string> names;
  for (const SPropertyKeys& property : keys_) names.push_back(property.property);
  return names;
}

void IUIElementTimeLine::UpdateProperties() {
  for (const SPropertyKeys& property : keys_) {
    const auto& keys = property.keys;
    const auto after = std::upper_bound(keys.begin(), keys.end(), time_,
                                        [](double t, const std::pair<double, float>& key) { return t < key.first; });
    float value = 0.0f;
    // The first value holds before the first key and the last value after the last key. The list
    // has a front because SetPropertyKey adds a property together with its first key.
    if (after == keys.begin()) {
      value = keys.front().second;
    } else if (after == keys.end()) {
      value = keys.back().second;
    } else {
      const auto& [t0, v0] = *(after - 1);
      const auto& [t1, v1] = *after;
      // Linear between the neighbours: keys (0, 0.0) and (30, 1.0) at time 15 give 0.5.
      value = static_cast<float>(v0 + (v1 - v0) * ((time_ - t0) / (t1 - t0)));
    }
    ApplyPropertyValue(property.property, value);
  }
}

void IUIElementTimeLine::UpdatePropertiesInHierarchy() {
  // This timeline's values are applied before those of its children.
  UpdateProperties();
  for (IUIElementTimeLine* child : GetTimelineChildren()) child->UpdatePropertiesInHierarchy();
}
