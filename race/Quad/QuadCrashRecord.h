#pragma once
// Values all quads share: the record of the last impacts and crashes, which
// the cameras and the rider read as "what just happened", and the engine
// note wobble on loose ground. One writer at a time: everything runs on the
// main thread inside the physics step, and the last quad to write wins.

#include "race/Quad/QuadContact.h"

struct QuadCrashRecord {
  float lastHardImpactTime = 0.0f;
  float lastCrashTime = 0.0f;
  float lastChassisImpactTime = 0.0f;
  float lastContactTime = 0.0f;
  float lastCrashPhysicsTime = 0.0f;
  QuadContact crashContact;
  QuadContact hardImpactContact;
  int rollCounter = 0;
  bool rollLatch = false;
};

struct QuadEngineWobble {
  float offset = 0.0f;
  float target = 0.0f;
  float rate = 0.0f;
};

QuadCrashRecord& GetQuadCrashRecord();
QuadEngineWobble& GetQuadEngineWobble();
// Back to the start values (a fresh engine and tests).
void ResetQuadSharedRecords();
