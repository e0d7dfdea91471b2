#pragma once
// Deferred work of engine objects: script methods called later on the main
// thread (CallMethodIn / CallMethodEvery), the frame-end queue and the frame
// handlers. The frame loop drives all three at fixed places of a frame.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

class CRTTIObject;
class CRTTIVoidMethod;
class IGSObject;
class ILevel;

// An object and one of its registered script methods.
class CRTTIVoidFunctor {
 public:
  CRTTIVoidFunctor() = default;
  // The object pointer is the object's IGSObject part; null stays null.
  CRTTIVoidFunctor(CRTTIObject* object, const CRTTIVoidMethod* method);

  IGSObject* GetObject() const { return object_; }
  const CRTTIVoidMethod* GetMethod() const { return method_; }
  bool IsValid() const { return object_ && method_; }
  void Invoke() const;
  bool operator==(const CRTTIVoidFunctor& other) const {
    return object_ == other.object_ && method_ == other.method_;
  }

 private:
  IGSObject* object_ = nullptr;
  const CRTTIVoidMethod* method_ = nullptr;
};

// One pending call of an object, as a save image keeps it. `due` is on the
// call's own clock (see CScheduler).
struct SScheduledCall {
  const CRTTIVoidMethod* method = nullptr;
  double due = 0.0;
  double period = 0.0;
  bool repeating = false;
  int clockLevelId = 0;
  // Where the call stands among calls due at the same time.
  uint64_t order = 0;
  // A frozen call does not run; it keeps the time it had left when it was
  // frozen and counts it down again from its unfreezing.
  bool frozen = false;
  double left = 0.0;
};

// Calls by due time, then by the order they were scheduled. A call keeps the
// time of one clock: the engine's (clock 0) or the level time of the level
// with that id, so a stopped or sped-up level timer holds or hurries it.
// Times that are not finite are refused: a NaN key would break the order of
// the whole queue.
class CScheduler {
 public:
  bool CallIn(IGSObject* object, const CRTTIVoidMethod* method, double due, int clockLevelId = 0);
  // A period of 0 or less runs the call once per frame.
  bool CallEvery(IGSObject* object, const CRTTIVoidMethod* method, double firstDue, double period,
                 int clockLevelId = 0);
  // The time of a clock now: the level's time, or the engine's for 0 and for
  // a level that is gone.
  static double ClockTime(int clockLevelId, double engineNow);
  // The level of a clock; null for the engine's and for a level that is gone.
  static const ILevel* ClockLevel(int clockLevelId);
  // The clock an object's own calls keep: its level's (a level keeps its
  // own), or the engine's for an object outside any level.
  static int ClockOf(const IGSObject* object);
  // The object's pending calls in the order they will run.
  std::vector<SScheduledCall> GetCalls(const IGSObject* object) const;
  void Disable(const IGSObject* object, const CRTTIVoidMethod* method);
  void DisableAll(const IGSObject* object);
  // Every pending call of the object stops where it stands; a call frozen
  // already keeps its time. Unfreezing (all, or one method's) starts the
  // time left running again on the call's clock.
  void FreezeAll(const IGSObject* object, double engineNow);
  void Unfreeze(const IGSObject* object, const CRTTIVoidMethod* method, double engineNow);
  void UnfreezeAll(const IGSObject* object, double engineNow) { Unfreeze(object, nullptr, engineNow); }
  // Runs every call due at `now` that was scheduled before this run began;
  // repeating calls catch up on the periods they missed.
  void RunDue(double now);
  size_t GetPendingCount() const { return calls_.size(); }
  // A saved call back at its saved due time and place among calls due with
  // it; a place another call holds now gives it the next free one.
  bool Restore(IGSObject* object, const SScheduledCall& call);
  // The place the next call takes; a load sets it past every saved call.
  uint64_t GetNextOrder() const { return nextOrder_; }
  void SetNextOrderAtLeast(uint64_t order) { nextOrder_ = std::max(nextOrder_, order); }
  void Reset() {
    calls_.clear();
    keysByObject_.clear();
    nextOrder_ = 0;
  }

 private:
  struct Call {
    IGSObject* object;
    const CRTTIVoidMethod* method;
    double period;
    bool repeating;
    int clockLevelId;
    bool frozen = false;
    double left = 0.0;
  };
  using Key = std::pair<double, uint64_t>;  // due time, order scheduled

  bool Add(const Key& key, const Call& call);
  void Erase(std::map<Key, Call>::iterator it);
  // Moves a pending call to a new key without giving up its node.
  void Rearm(std::map<Key, Call>::iterator it, const Key& key);

  std::map<Key, Call> calls_;
  // The keys of each object's pending calls: a level tearing down thousands
  // of objects must not walk the whole queue once for each of them.
  std::unordered_map<const IGSObject*, std::vector<Key>> keysByObject_;
  uint64_t nextOrder_ = 0;
};

// Any thread may post (a worker hands its work to the main thread this way);
// everything else belongs to the main thread.
class CFrameEndQueue {
 public:
  void Post(const CRTTIVoidFunctor& functor);
  // Every pending entry equal to the functor, also while draining.
  void Remove(const CRTTIVoidFunctor& functor);
  void RemoveObject(const IGSObject* object);
  // Runs what was pending when the drain began, oldest first.
  void Drain();
  size_t GetPendingCount() const;
  void Reset();

 private:
  mutable std::mutex lock_;
  std::vector<CRTTIVoidFunctor> pending_;
  std::vector<CRTTIVoidFunctor> draining_;
};

class CFrameHandlers {
 public:
  void Register(IGSObject* object, uint32_t mask);
  void Unregister(const IGSObject* object);
  bool IsRegistered(const IGSObject* object) const;
  // The post-update class alone: such a handler hears OnPostUpdate only,
  // for its OnFrame belongs to whoever owns it (a level module runs its game
  // mode's). With the frame bit too, or any other mask, it hears both.
  static constexpr uint32_t kPostUpdateClass = 0x2000000;
  static constexpr uint32_t kFrameClass = 0x200000;
  // OnFrame of every handler, then OnPostUpdate of every handler; a handler
  // registered during the pass waits for the next frame. The objects of a
  // level that stands still (ILevel::StandsStill), the level among them,
  // hear neither, unless they ask to (IGSObject::HearsFramesWhileLevelStands).
  void Run();
  // The same pass over the UI elements' handlers alone: while a film holds
  // the game's logic the player still works the menus and sees the HUD.
  // Objects that hear held frames (IGSObject::HearsHeldFrames) get their
  // OnFrame in it too.
  void RunUiElements();
  void Reset() {
    handlers_.clear();
    ++removals_;
  }

 private:
  struct Handler {
    IGSObject* object;
    uint32_t mask;
    uint64_t serial;  // tells a new registration at a reused address apart
    bool uiElement;   // taken once, at registration: no cast per frame
    // The object itself when it is a level (cast once, as above): objects
    // outside any level were cast twice a frame each to find out.
    const ILevel* ownLevel;
  };
  void RunPass(bool uiElementsOnly);
  bool IsCurrent(const Handler& handler) const;
  static bool InStandingLevel(const Handler& handler);

  std::vector<Handler> handlers_;
  uint64_t nextSerial_ = 0;
  // Moves on whenever a handler leaves: a pass in which none left need not
  // ask whether each of its handlers is still there.
  uint64_t removals_ = 0;
};

namespace engine {
CScheduler& Scheduler();
CFrameEndQueue& FrameEndQueue();
CFrameHandlers& FrameHandlers();
// Drops every call, frame-end entry and frame handler of the object.
void CancelDeferredWork(const IGSObject* object);
}  // namespace engine

#pragma GCC visibility pop
