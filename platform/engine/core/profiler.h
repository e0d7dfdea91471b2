#pragma once
// Profiler sections of the host services. The headless engine times nothing;
// it counts how often each counter's section was opened and closed and how
// deep the sections are nested now, which is what tests ask.

#include <map>
#include <string>

#pragma GCC visibility push(default)

class CProfiler {
 public:
  // The counter id of the name; the same name always answers the same id.
  int RegisterCounter(const char* name);
  // A named section of a group, shown grouped by the profiler display; the
  // flag is the display's. The same group and name answer the same id.
  int CreateSection(const char* group, const char* name, int flag);
  int GetSectionFlag(int section) const;
  // A value counter of a group, live until released.
  int CreateCounter(const char* group, const char* name);
  void ReleaseCounter(int counter);
  bool IsCounterLive(int counter) const { return liveCounters_.count(counter) != 0; }
  void OpenSection(int counter);
  void CloseSection(int counter);

  int GetOpenCount(int counter) const;
  int GetCloseCount(int counter) const;
  int GetDepth() const { return depth_; }
  // Named debug values the game publishes each frame (the last one wins);
  // 0 for a name never published.
  void PublishValue(const char* name, double value) { values_[name ? name : ""] = value; }
  double GetPublishedValue(const char* name) const;
  bool HasPublishedValue(const char* name) const { return values_.count(name ? name : "") != 0; }
  void Reset();

 private:
  struct SCounter {
    int opened = 0;
    int closed = 0;
  };
  std::map<std::string, int> ids_;
  std::map<int, SCounter> counters_;
  std::map<std::string, double> values_;
  std::map<int, int> sectionFlags_;
  std::map<int, bool> liveCounters_;
  int depth_ = 0;
};

namespace engine {
CProfiler& Profiler();
}

#pragma GCC visibility pop
