#include "platform/engine/core/scheduler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/core/cached_cast.h"

namespace {

// Due times are sums of float steps; a call due "at" a frame must not slip to
// the next one by a rounding error.
constexpr double kSchedulerDueTolerance = 1e-6;

// A frame may miss a few periods of a fast call and run it once for each; a
// huge frame step or a clock jump would run it millions of times, so beyond
// this many the missed periods are dropped and the call runs once.
constexpr double kMaxCatchUpPeriods = 64.0;

double NextDue(double due, double period, double clockNow, EMethodPacing pacing) {
  const double next = due + period;
  const double missed = (clockNow - due) / period;
  if (pacing == EMethodPacing::CatchUp && missed <= kMaxCatchUpPeriods) return next;
  if (next > clockNow + kSchedulerDueTolerance) return next;
  // Keeps the call's phase: the first due time after now on its own grid
  // (after the tolerance, or it would run twice in this frame).
  double ahead = due + (std::floor(missed) + 1.0) * period;
  if (ahead <= clockNow + kSchedulerDueTolerance) ahead += period;
  return ahead;
}

}  // namespace

CRTTIVoidFunctor::CRTTIVoidFunctor(CRTTIObject* object, const CRTTIVoidMethod* method)
    : object_(dynamic_cast<IGSObject*>(object)), method_(method) {}

void CRTTIVoidFunctor::Invoke() const {
  if (IsValid()) method_->Invoke(object_);
}

bool CScheduler::Add(const Key& key, const Call& call) {
  if (!calls_.emplace(key, call).second) return false;
  keysByObject_[call.object].push_back(key);
  return true;
}

void CScheduler::Erase(std::map<Key, Call>::iterator it) {
  const auto found = keysByObject_.find(it->second.object);
  if (found != keysByObject_.end()) {
    std::vector<Key>& keys = found->second;
    std::erase(keys, it->first);
    if (keys.empty()) keysByObject_.erase(found);
  }
  calls_.erase(it);
}

void CScheduler::Rearm(std::map<Key, Call>::iterator it, const Key& key) {
  std::vector<Key>& keys = keysByObject_[it->second.object];
  std::replace(keys.begin(), keys.end(), it->first, key);
  auto node = calls_.extract(it);
  node.key() = key;
  calls_.insert(std::move(node));
}

bool CScheduler::CallIn(IGSObject* object, const CRTTIVoidMethod* method, double due, int clockLevelId) {
  if (!object || !method || !std::isfinite(due)) return false;
  return Add(Key{due, nextOrder_++}, Call{object, method, 0.0, false, clockLevelId});
}

bool CScheduler::CallEvery(IGSObject* object, const CRTTIVoidMethod* method, double firstDue, double period,
                           int clockLevelId) {
  if (!object || !method || !std::isfinite(firstDue) || !std::isfinite(period)) return false;
  return Add(Key{firstDue, nextOrder_++}, Call{object, method, period, true, clockLevelId});
}

bool CScheduler::Restore(IGSObject* object, const SScheduledCall& call) {
  if (!object || !call.method || !std::isfinite(call.due) || !std::isfinite(call.period)) return false;
  const Call entry{object, call.method, call.period, call.repeating, call.clockLevelId, call.frozen,
                   call.frozen ? std::max(call.left, 0.0) : 0.0};
  if (!Add(Key{call.due, call.order}, entry)) Add(Key{call.due, nextOrder_++}, entry);
  nextOrder_ = std::max(nextOrder_, call.order + 1);
  return true;
}

const ILevel* CScheduler::ClockLevel(int clockLevelId) {
  if (clockLevelId == 0) return nullptr;
  // Every due check asks for the same few level clocks: the level an id finds
  // is kept until the object set changes.
  static struct {
    bool valid = false;
    int id = 0;
    uint64_t generation = 0;
    const ILevel* level = nullptr;
  } known;
  CObjectManager& objects = engine::ObjectManager();
  if (!known.valid || known.id != clockLevelId || known.generation != objects.GetGeneration()) {
    known.level = dynamic_cast<const ILevel*>(objects.FindObjectByID(clockLevelId));
    known.id = clockLevelId;
    known.generation = objects.GetGeneration();
    known.valid = true;
  }
  return known.level;
}

double CScheduler::ClockTime(int clockLevelId, double engineNow) {
  const ILevel* level = ClockLevel(clockLevelId);
  return level ? level->GetLevelTime() : engineNow;
}

int CScheduler::ClockOf(const IGSObject* object) {
  if (!object) return 0;
  if (const auto* level = engine::CachedCast<const ILevel>(object)) return level->GetID();
  const ILevel* level = object->GetLevel();
  return level ? level->GetID() : 0;
}

std::vector<SScheduledCall> CScheduler::GetCalls(const IGSObject* object) const {
  std::vector<SScheduledCall> found;
  const auto keys = keysByObject_.find(object);
  if (keys == keysByObject_.end()) return found;
  std::vector<Key> ordered = keys->second;
  std::sort(ordered.begin(), ordered.end());
  for (const Key& key : ordered) {
    const Call& call = calls_.at(key);
    found.push_back(
        {call.method, key.first, call.period, call.repeating, call.clockLevelId, key.second, call.frozen, call.left});
  }
  return found;
}

void CScheduler::Disable(const IGSObject* object, const CRTTIVoidMethod* method) {
  const auto keys = keysByObject_.find(object);
  if (keys == keysByObject_.end()) return;
  // A copy: erasing edits the object's list.
  const std::vector<Key> pending = keys->second;
  for (const Key& key : pending) {
    const auto it = calls_.find(key);
    if (it != calls_.end() && it->second.method == method) Erase(it);
  }
}

void CScheduler::DisableAll(const IGSObject* object) {
  const auto keys = keysByObject_.find(object);
  if (keys == keysByObject_.end()) return;
  for (const Key& key : keys->second) calls_.erase(key);
  keysByObject_.erase(keys);
}

void CScheduler::FreezeAll(const IGSObject* object, double engineNow) {
  const auto keys = keysByObject_.find(object);
  if (keys == keysByObject_.end()) return;
  for (const Key& key : keys->second) {
    Call& call = calls_.at(key);
    if (call.frozen) continue;
    call.frozen = true;
    call.left = std::max(key.first - ClockTime(call.clockLevelId, engineNow), 0.0);
  }
}

void CScheduler::Unfreeze(const IGSObject* object, const CRTTIVoidMethod* method, double engineNow) {
  const auto keys = keysByObject_.find(object);
  if (keys == keysByObject_.end()) return;
  // A copy: re-arming edits the object's list.
  const std::vector<Key> pending = keys->second;
  for (const Key& key : pending) {
    const auto it = calls_.find(key);
    if (it == calls_.end() || !it->second.frozen || (method && it->second.method != method)) continue;
    it->second.frozen = false;
    const double due = ClockTime(it->second.clockLevelId, engineNow) + it->second.left;
    it->second.left = 0.0;
    Rearm(it, Key{due, key.second});
  }
}

void CScheduler::RunDue(double now) {
  const uint64_t firstNew = nextOrder_;
  auto it = calls_.begin();
  while (it != calls_.end()) {
    // A level that stands still runs none of its calls, not even those due
    // at once: they wait for its timer to start again.
    const ILevel* level = ClockLevel(it->second.clockLevelId);
    const double clockNow = level ? level->GetLevelTime() : now;
    if (it->first.second >= firstNew || it->first.first > clockNow + kSchedulerDueTolerance ||
        (level && level->StandsStill()) || it->second.frozen) {
      ++it;
      continue;
    }
    const Key key = it->first;
    const Call call = it->second;
    // Re-armed before the call, so the call itself can disable it. A period
    // within the due tolerance (a level's 1e-45 s) never moves the call past
    // now and would run it forever in this frame: it runs once a frame.
    if (call.repeating && call.period > kSchedulerDueTolerance) {
      Rearm(it, Key{NextDue(key.first, call.period, clockNow, call.method->GetPacing()), key.second});
    } else if (call.repeating) {
      Rearm(it, Key{clockNow, nextOrder_++});
    } else {
      Erase(it);
    }
    {
      engine::CObjectNetworkScope scope(call.object);
      call.method->Invoke(call.object);
    }
    // The call may have changed anything; look again from the front.
    it = calls_.begin();
  }
}

void CFrameEndQueue::Post(const CRTTIVoidFunctor& functor) {
  if (!functor.IsValid()) return;
  std::lock_guard<std::mutex> guard(lock_);
  pending_.push_back(functor);
}

void CFrameEndQueue::Remove(const CRTTIVoidFunctor& functor) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    std::erase(pending_, functor);
  }
  // Entries of a running drain are blanked, not erased: the drain walks by index.
  for (CRTTIVoidFunctor& entry : draining_) {
    if (entry == functor) entry = CRTTIVoidFunctor();
  }
}

void CFrameEndQueue::RemoveObject(const IGSObject* object) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    std::erase_if(pending_, [&](const CRTTIVoidFunctor& entry) { return entry.GetObject() == object; });
  }
  for (CRTTIVoidFunctor& entry : draining_) {
    if (entry.GetObject() == object) entry = CRTTIVoidFunctor();
  }
}

void CFrameEndQueue::Drain() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    draining_ = std::move(pending_);
    pending_.clear();
  }
  // Entries run without the lock: they may post for the next frame.
  for (size_t i = 0; i < draining_.size(); ++i) {
    const CRTTIVoidFunctor entry = draining_[i];
    // Named before the call, which may delete its object.
    if (entry.IsValid()) {
      engine::HostCallLog().Add(std::string("FrameEnd ") + entry.GetObject()->GetRTTI()->GetClassNameA() + "." +
                                entry.GetMethod()->GetName());
    }
    engine::CObjectNetworkScope scope(entry.GetObject());
    entry.Invoke();
  }
  draining_.clear();
}

size_t CFrameEndQueue::GetPendingCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return pending_.size();
}

void CFrameEndQueue::Reset() {
  std::lock_guard<std::mutex> guard(lock_);
  pending_.clear();
  draining_.clear();
}

void CFrameHandlers::Register(IGSObject* object, uint32_t mask) {
  if (!object) return;
  for (Handler& handler : handlers_) {
    if (handler.object == object) {
      handler.mask |= mask;
      return;
    }
  }
  handlers_.push_back(Handler{object, mask, nextSerial_++, dynamic_cast<const IUIElement*>(object) != nullptr,
                              dynamic_cast<const ILevel*>(object)});
}

void CFrameHandlers::Unregister(const IGSObject* object) {
  if (std::erase_if(handlers_, [&](const Handler& handler) { return handler.object == object; }) != 0) ++removals_;
}

bool CFrameHandlers::IsRegistered(const IGSObject* object) const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [&](const Handler& handler) { return handler.object == object; });
}

bool CFrameHandlers::IsCurrent(const Handler& handler) const {
  // Serials only grow and removal keeps the order, so the list stays sorted
  // by serial and a frame of many racers does not scan it once per handler.
  const auto it = std::lower_bound(handlers_.begin(), handlers_.end(), handler.serial,
                                   [](const Handler& current, uint64_t serial) { return current.serial < serial; });
  return it != handlers_.end() && it->serial == handler.serial && it->object == handler.object;
}

bool CFrameHandlers::InStandingLevel(const Handler& handler) {
  const IGSObject* object = handler.object;
  if (object->HearsFramesWhileLevelStands()) return false;
  const ILevel* level = object->GetLevel();
  if (!level) level = handler.ownLevel;
  return level && level->StandsStill();
}

void CFrameHandlers::Run() { RunPass(false); }

void CFrameHandlers::RunUiElements() { RunPass(true); }

void CFrameHandlers::RunPass(bool uiElementsOnly) {
  const std::vector<Handler> snapshot = handlers_;
  const uint64_t removals = removals_;
  const auto current = [&](const Handler& handler) { return removals_ == removals || IsCurrent(handler); };
  // Asked only of a handler still there: the answer is the object's own.
  const auto skipped = [&](const Handler& handler, bool frame) {
    if (!current(handler)) return true;
    if (uiElementsOnly && !handler.uiElement && !(frame && handler.object->HearsHeldFrames())) return true;
    return InStandingLevel(handler);
  };
  for (const Handler& handler : snapshot) {
    if ((handler.mask & (kPostUpdateClass | kFrameClass)) == kPostUpdateClass) continue;
    if (skipped(handler, true)) continue;
    engine::CObjectNetworkScope scope(handler.object);
    handler.object->OnFrame();
  }
  for (const Handler& handler : snapshot) {
    if (skipped(handler, false)) continue;
    if (!handler.object->HearsPostUpdate()) continue;
    engine::CObjectNetworkScope scope(handler.object);
    handler.object->OnPostUpdate();
  }
}

namespace engine {

CScheduler& Scheduler() {
  static CScheduler scheduler;
  return scheduler;
}

CFrameEndQueue& FrameEndQueue() {
  static CFrameEndQueue queue;
  return queue;
}

CFrameHandlers& FrameHandlers() {
  static CFrameHandlers handlers;
  return handlers;
}

void CancelDeferredWork(const IGSObject* object) {
  Scheduler().DisableAll(object);
  FrameEndQueue().RemoveObject(object);
  FrameHandlers().Unregister(object);
}

}  // namespace engine

// ---- the IGSObject side ----------------------------------------------------

void IGSObject::CallMethodIn(const CRTTIVoidMethod* method, float seconds) {
  if (!std::isfinite(seconds)) return;
  const int clock = CScheduler::ClockOf(this);
  const double now = CScheduler::ClockTime(clock, GetTime());
  engine::Scheduler().CallIn(this, method, now + static_cast<double>(std::max(seconds, 0.0f)), clock);
}

void IGSObject::CallMethodEvery(const CRTTIVoidMethod* method, float period, float firstDelay) {
  if (!std::isfinite(period) || !std::isfinite(firstDelay)) return;
  const int clock = CScheduler::ClockOf(this);
  const double now = CScheduler::ClockTime(clock, GetTime());
  engine::Scheduler().CallEvery(this, method, now + static_cast<double>(std::max(firstDelay, 0.0f)),
                                static_cast<double>(period), clock);
}

void IGSObject::DisableCallMethod(const CRTTIVoidMethod* method) { engine::Scheduler().Disable(this, method); }

void IGSObject::DisableCallMethods() { engine::Scheduler().DisableAll(this); }

void IGSObject::FreezeCallMethods() { engine::Scheduler().FreezeAll(this, GetTime()); }

void IGSObject::UnfreezeCallMethods() { engine::Scheduler().UnfreezeAll(this, GetTime()); }

void IGSObject::UnfreezeCallMethod(const CRTTIVoidMethod* method) {
  if (method) engine::Scheduler().Unfreeze(this, method, GetTime());
}

void IGSObject::RegisterFrameHandler(uint32_t mask) { engine::FrameHandlers().Register(this, mask); }

void IGSObject::UnregisterFrameHandler() { engine::FrameHandlers().Unregister(this); }

double IGSObject::GetTime() const { return engine::Tools().GetTime(); }

float IGSObject::GetTimeDelta() const { return engine::Tools().GetTimeDelta(); }

void IGame::CallOnFrameEnd(const CRTTIVoidFunctor& functor) { engine::FrameEndQueue().Post(functor); }

void IGame::RemoveFromFrameEnd(const CRTTIVoidFunctor& functor) { engine::FrameEndQueue().Remove(functor); }
