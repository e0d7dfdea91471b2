#pragma once
// The averaged line: a simpler second graph beside the racing line, whose
// points say in which laps they may be taken, so a racer's progress can be
// followed over laps that take different branches.

#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"

class TarskPathPointAverage : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 164234;
  static CRTTIGameScript<TarskPathPointAverage> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TarskPathPointAverage();
  void OnCreate() override;

  virtual bool IsStartPoint() const { return m_StartPoint; }
  virtual bool IsFinishPoint() const { return m_FinishPoint; }
  // Whether the point may be taken in lap `lap` (1 = first); none past the fifth.
  bool IsOnLap(int lap) const;

  std::vector<TarskPathPointAverage*> m_Next;
  bool m_Loop1 = true;
  bool m_Loop2 = true;
  bool m_Loop3 = true;
  bool m_Loop4 = true;
  bool m_Loop5 = true;
  bool m_StartPoint = false;
  bool m_FinishPoint = false;

  std::vector<TarskPathPointAverage*> m_Prev;
  float m_DistToFinish = -1.0f;
  float m_DistFromStart = -1.0f;
  vec3 m_Side{0.0f, 0.0f, 0.0f};
};
