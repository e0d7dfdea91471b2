#pragma once
// Keeps a network client's clock in step with the server's: pings the server,
// lets the engine compensate the clock a while after the game starts and
// after the server answers again, stops it when the server goes quiet, and
// tells the level module how the server is doing.

#include <string>

#include "games/RoriRUR/Game/Network/NetConnectionFaces.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class NetTimeCompensator : public GameObject, public INetTimeCompensator {
 public:
  static constexpr int kClassId = 0x20082;
  static constexpr float kPingPeriod = 1.05f;
  static constexpr float kStartDelay = 10.0f;
  static constexpr float kCheckPeriod = 5.0f;
  static constexpr float kRecheckAfterAnswer = 2.5f;
  static constexpr float kRecheckWhileQuiet = 0.5f;
  static constexpr float kCompensationRestart = 10.0f;
  static CRTTIGameScript<NetTimeCompensator> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;

  // INetTimeCompensator.
  void SetCallback(INetTimeCompensatorCallback* callback) override;
  void Start() override;
  void StartIn(float seconds) override;
  void Stop() override;
  bool IsTimeOffsetSmall() const override;
  void SetTimeout(float seconds) override { m_Timeout = seconds; }

  virtual void OnCallbackSet() {}
  virtual void DelayedStart();
  virtual void StartCompensingTime();
  virtual void StopCompensingTime();
  virtual void CheckServerResponding();
  virtual void SendServerPing();
  virtual std::string GetDebugText() const;

  bool IsResponding() const { return m_Responding != 0; }
  bool IsCompensating() const { return m_Compensating != 0; }

 private:
  float m_Timeout = 10.0f;
  INetTimeCompensatorCallback* m_Callback = nullptr;
  uint8_t m_Responding = 1;
  uint8_t m_Compensating = 0;
  float m_LastResponseTime = 0.0f;
};
