#pragma once
// The mine cage and what it needs: the markers of its stops and the floor
// display. The cage serves calls as a real lift does: it keeps going while
// calls lie ahead, then turns back; it waits 3 s at each stop it serves and
// passes the others without stopping.

#include <string>

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Props/Devices/Switches.h"

class OrientationMarker : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x280CE;
  static CRTTIGameScript<OrientationMarker> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  OrientationMarker();
};

class DisplayMultiState : public ModelObject, public IDisplayMultiState {
 public:
  static constexpr int kClassId = 0x280CD;
  static CRTTIGameScript<DisplayMultiState> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void SetState(unsigned state) override;
  unsigned GetState() override { return m_State; }
  void DescribeState(std::string& out) override;

 private:
  unsigned m_State = 0;
};

class Elevator : public ModelObject, public ISwitchableMultiState {
 public:
  static constexpr int kClassId = 0x280CA;
  static constexpr float kDwellSeconds = 3.0f;
  static constexpr float kTurnRetrySeconds = 0.1f;
  enum EDirection { kIdle = 0, kDown = 1, kUp = 2 };

  static CRTTIGameScript<Elevator> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void SetState(int state) override;
  void GoToState(int state) override;
  int GetCurrentState() override { return m_Current; }
  int GetTargetState() override { return m_Target; }
  int GetStateCount() override { return static_cast<int>(m_OrientationMarkers.size()); }
  void RequestState(int state) override;
  void ClearRequest(int state) override;
  bool IsPowered() override;
  // Script method "Recalc": picks the next target among the calls.
  virtual void Recalc();

  void OnCreate() override;
  void OnActivateOnModule() override;
  void OnFrame() override;
  void DescribeState(std::string& out) override;

  int GetNextState() const { return m_Next; }
  bool IsMoving() const { return m_Moving; }
  int GetDirection() const { return m_Direction; }
  const qrv::vector<int>& GetRequests() const { return m_Requests; }

  qrv::vector<OrientationMarker*> m_OrientationMarkers;
  float m_Speed = 100.0f;
  IDisplayMultiState* display = nullptr;
  ISwitchable* m_PowerSource = nullptr;

 private:
  bool IsStop(int state) const { return state >= 0 && state < GetStateCountConst(); }
  int GetStateCountConst() const { return static_cast<int>(m_OrientationMarkers.size()); }
  bool IsRequested(int state) const;
  // Moves along the leg to the next stop; true once it is reached.
  bool MoveAlongLeg();
  void ArriveAtNext();

  int m_Current = 0;
  int m_Next = 0;
  int m_Target = 0;
  bool m_Moving = false;
  double m_Departure = 0.0;
  qrv::vector<int> m_Requests;
  int m_Direction = kIdle;
};

extern const CRTTIVoidMethod g_ElevatorRecalcMethod;
