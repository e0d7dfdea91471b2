#pragma once
// Timelines of UI elements. Every element has its own named frames (an id
// from the process-wide name table, a time, whether the timeline rests
// there); the engine frame advances every timeline that plays and reports the
// named frames each one passed to its supervisor through OnNamedFrame.
//
// Times are in timeline units: 60 a second at speed 1. A jump lands without
// reporting the frame it lands on; a timeline then plays until a stop frame
// or its last frame. Reports of one engine frame are delivered after every
// timeline advanced, by the moment within the step each frame was passed,
// then in tree order, so a handler that jumps another element sees it where
// the step left it.

#include <string>
#include <vector>

#include "platform/engine/core/gs_object.h"

#pragma GCC visibility push(default)

namespace engine::ui {

// Ids below this are the controls' look states; the four after them are the
// screens' transitions. Layouts and AddUINamedFrameName number the rest.
inline constexpr int kLookStateFrameCount = 64;
inline constexpr int kNFTransIn = 64;
inline constexpr int kNFTransOut = 65;
inline constexpr int kNFEndTransIn = 66;
inline constexpr int kNFEndTransOut = 67;
inline constexpr double kTimelineUnitsPerSecond = 60.0;

// -1 only for a name never registered (nor built in).
int GetNFIdByName(const char* name);
// The name's id, numbering it on first use; -1 for an empty name.
int RegisterNFName(const char* name);
// Null for an id nobody registered.
const char* GetNFNameById(int id);
void ResetNamedFrameNames();

// The frame stage: advances the playing timelines by `seconds` of engine
// time, then delivers the frame's reports.
void AdvanceTimelines(double seconds);

}  // namespace engine::ui

class IUIElementTimeLine : public IGSObject {
 public:
  struct SNamedFrame {
    int id = -1;
    double time = 0.0;
    bool stop = false;
  };

  IUIElementTimeLine();
  ~IUIElementTimeLine() override;
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;

  // The process-wide table, asked through any element.
  int GetNFIdByName(const char* name) const { return engine::ui::GetNFIdByName(name); }
  const char* GetNFNameById(int id) const { return engine::ui::GetNFNameById(id); }
  // A frame of that id again moves it. Kept sorted by time.
  void AddNamedFrame(int id, double time, bool stop);
  const std::vector<SNamedFrame>& GetNamedFrames() const { return frames_; }

  // The time landed on, negative when the element has no such frame (then
  // nothing changes). Lands on a stop frame at rest, else plays on.
  double JumpToNamedFrame(int frame, double offset);
  void JumpToTime(double time);
  // The jump of this timeline and of those below it, except where a child
  // refuses its parents' jumps (a list's rows run their own looks).
  void JumpToNamedFrameInHierarchy(int frame, double offset);
  // `children` sets the whole subtree alike.
  void SetAllowJumpsFromParents(bool allow, bool children);
  bool AllowsJumpsFromParents() const { return allowJumpsFromParents_; }
  double GetAnimationTime() const { return time_; }
  // Negative when the element has no such frame.
  double GetNamedFrameTime(int frame) const;
  // Time from the first frame to the second; negative when one is missing.
  double GetTimeBetweenNamedFrames(int from, int to) const;
  // 0 at the first frame, 1 at the second; negative outside or when one is missing.
  double GetAnimationProgress(int from, int to) const;
  void SetAnimationSpeed(double speed) { speed_ = speed; }
  double GetAnimationSpeed() const { return speed_; }
  void PlayAnimation() { playing_ = true; }
  // Stands where it is; its reports not yet delivered go.
  void StopAnimation();
  void StopAnimationInHierarchy();
  bool IsAnimationPlaying() const { return playing_; }
  // The animation a jump to a named frame started runs from that frame to
  // the next stop frame after it (the timeline's end when none): 0 at its
  // start, 1 at its end; 1 before any jump.
  double GetCurrentanimationProgress() const;
  // Plays the animation that starts at the named frame from that progress
  // (0..1) on, so a show can take over from a running hide where it stands.
  // False, changing nothing, when the element has no such frame.
  bool ResumeAnimation(const char* name, double progress);
  // Where the timeline stands, for a save: a level loaded afresh builds the
  // same layouts, and the state put back goes on from the same moment.
  struct STimelineState {
    double time = 0.0;
    double animStart = 0.0;
    double animEnd = 0.0;
    double speed = 1.0;
    bool playing = false;
    bool canUpdate = true;
  };
  STimelineState GetTimelineState() const;
  // False, changing nothing, for a time or speed that is not finite.
  bool SetTimelineState(const STimelineState& state);
  // An element that cannot update keeps its time and reports nothing.
  void SetCanUpdate(bool canUpdate) { canUpdate_ = canUpdate; }
  bool CanUpdate() const { return canUpdate_; }
  bool HearsPostUpdate() const override { return canUpdate_; }
  // Receives the reports of this timeline; null (or one deleted since)
  // gives them back to the element itself.
  void SetAnimationSupervisor(IUIElementTimeLine* supervisor);
  IUIElementTimeLine* GetAnimationSupervisor();
  // Reports of this engine frame not yet delivered, to that receiver from
  // that timeline of that frame (null, null, -1: any), never arrive.
  static void RemoveAwaitingNamedFrames(const IUIElementTimeLine* receiver, const IUIElementTimeLine* source,
                                        int frame);

  // A named frame `timeline` passed.
  virtual void OnNamedFrame(int frame, IUIElementTimeLine* timeline) { (void)frame, (void)timeline; }

  // Property keys: a property's value at a time of the timeline, linear
  // between keys, the first key's before them and the last one's after.
  // The values are applied while the timeline plays and on every jump; a key
  // at a time already keyed replaces it. False for a property the element
  // cannot key or a value that is not finite.
  bool SetPropertyKey(const char* property, double time, float value);
  bool HasPropertyKeys() const { return !keys_.empty(); }
  // The keyed properties, in the order they were first keyed.
  std::vector<std::string> GetKeyedProperties() const;
  // The keyed values at the timeline's time now.
  void UpdateProperties();
  void UpdatePropertiesInHierarchy();

  // Advance of one step; what it passed goes to `passed` as (time, frame id).
  struct SPassed {
    double fraction;
    int frame;
  };
  void AdvanceTimeline(double units, std::vector<SPassed>& passed);
  virtual bool CanAdvanceTimeline() const { return canUpdate_; }
  // The element's place in its tree, for the order of one moment's reports.
  virtual void AppendTreeOrder(std::vector<int>& order) const { order.push_back(GetID()); }
  // The children's timelines, for the calls made on a whole hierarchy.
  virtual std::vector<IUIElementTimeLine*> GetTimelineChildren() const { return {}; }

 protected:
  // The properties an element can key and how it takes a value.
  virtual bool IsKeyableProperty(const std::string& property) const { return (void)property, false; }
  virtual void ApplyPropertyValue(const std::string& property, float value) { (void)property, (void)value; }
  void CopyPropertyKeys(const IUIElementTimeLine& from) { keys_ = from.keys_; }

 private:
  double EndTime() const;
  // The current animation's span, from the named frame at `start`.
  void StartAnimationSpan(double start);
  void DropOwnReports();
  void AdvanceTime(double units, std::vector<SPassed>& passed);
  void TimelineMoved() {
    if (!keys_.empty()) UpdateProperties();
  }

  struct SPropertyKeys {
    std::string property;
    std::vector<std::pair<double, float>> keys;  // by time
  };
  std::vector<SPropertyKeys> keys_;

  std::vector<SNamedFrame> frames_;
  double time_ = 0.0;
  double animStart_ = 0.0;
  double animEnd_ = 0.0;
  double speed_ = 1.0;
  bool playing_ = false;
  bool canUpdate_ = true;
  bool allowJumpsFromParents_ = true;
  int supervisorId_ = 0;
};

#pragma GCC visibility pop
