#pragma once
// What the settings, the input controller and the rumble need to know of the
// level module that runs: the level module fills this while it runs and
// clears it when it goes.

class ILevel;
class ForceFeedbackManagerBase;

struct RunningLevelState {
  ILevel* level = nullptr;
  // The level takes player input (false while it holds input back).
  bool acceptsPlayerInput = true;
  ForceFeedbackManagerBase* forceFeedback = nullptr;
  float forceFeedbackFactor = 1.0f;
};

extern RunningLevelState g_RunningLevel;

inline bool IsLevelRunning() { return g_RunningLevel.level != nullptr; }
