#pragma once
// Watches a network client's connection: three measurements become quality
// levels 0 to 3, the worst goes to the listener, the local player is held
// while any is bad, and a connection that stays at the worst level for ten
// seconds is given up.

#include "games/RoriRUR/Game/Network/NetConnectionFaces.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class CRTTIInterface;

class ConnectionStatusManager : public GameObject, public IConnectionStatusManager {
 public:
  static constexpr int kClassId = 0x22454;
  static constexpr int kMetricCount = 3;
  static constexpr float kUpdatePeriod = 1.0f;
  static constexpr float kDisconnectDelay = 10.0f;
  static constexpr float kListenerRetry = 0.5f;
  static constexpr float kDisconnectRetry = 0.1f;
  static CRTTIGameScript<ConnectionStatusManager> s_RTTI;
  static CRTTIInterface& InterfaceRecord();
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnDestroy() override;

  // IConnectionStatusManager.
  void SetListener(IConnectionStatusManagerCallback* listener) override { m_Listener = listener; }
  void StartUpdates() override;
  void StopUpdates() override;
  void SetMetric2(int value) override { SetMetric(2, value); }
  void SetMetric0(int value) override { SetMetric(0, value); }
  void SetMetric1(int value) override { SetMetric(1, value); }

  virtual void RequestUpdate();
  virtual void SetMetric(int metric, int value);
  virtual void Recompute();
  virtual int GetMetricLevel(int metric) const;
  virtual void SetMetricLevel(int metric, int level);
  virtual int LevelForValue(int metric, int value) const;
  virtual bool UpdateOverallLevel();
  virtual void NotifyLevel();
  virtual void UpdateLock();
  virtual void UpdateDisconnect();
  virtual void ScheduleDisconnect();
  virtual void CancelDisconnect();
  virtual void LockPlayer();
  virtual void UnLockPlayer();
  virtual void Disconnect();

  int GetOverallLevel() const { return m_OverallLevel; }
  bool IsLocked() const { return m_Locked; }
  bool IsUpdating() const { return m_Updating; }

 private:
  IConnectionStatusManagerCallback* m_Listener = nullptr;
  int m_OverallLevel = 0;
  int m_MetricLevels[kMetricCount] = {0, 0, 0};
  bool m_Updating = false;
  bool m_Locked = false;
};
