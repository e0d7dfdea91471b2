#pragma once
// Engine-side classes for the frame, level and save tests: an object that
// records what the engine made it do, and a level class.

#include <string>
#include <vector>

#include "platform/engine/level/level.h"

namespace engine_test {

// Shared log of every recorder and stage hook, in the order things happened.
std::vector<std::string>& FrameLog();

class Recorder : public IGSObject {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override { FrameLog().push_back(std::string("create ") + GetName()); }
  void OnPostCreate() override { FrameLog().push_back(std::string("postcreate ") + GetName()); }
  void OnFrame() override { FrameLog().push_back(std::string("frame ") + GetName()); }
  void OnPostUpdate() override { FrameLog().push_back(std::string("postupdate ") + GetName()); }
  // Script methods; Tick logs, Again schedules Tick at once, Chain posts Tick to the frame end.
  virtual void Tick();
  virtual void Again();
  virtual void Chain();

  float fSpeed = 0.0f;
  int nCount = 0;
  std::string sLabel;
  Recorder* cNext = nullptr;
  std::vector<double> tickTimes;
};

class RecorderLevel : public ILevel {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

extern const CRTTIVoidMethod g_TickMethod;
extern const CRTTIVoidMethod g_AgainMethod;
extern const CRTTIVoidMethod g_ChainMethod;

}  // namespace engine_test
