#pragma once
// What a network client's clock keeper and connection watcher offer, and
// what they ask of the network level module that owns them.

class IConnectionStatusManager;

class INetTimeCompensatorCallback {
 public:
  virtual ~INetTimeCompensatorCallback() = default;
  virtual void OnServerResponding() = 0;
  virtual void OnServerNotResponding() = 0;
  virtual void OnServerTimeout() = 0;
  virtual void OnSendPing() = 0;
};

class INetTimeCompensator {
 public:
  virtual ~INetTimeCompensator() = default;
  virtual void SetCallback(INetTimeCompensatorCallback* callback) = 0;
  virtual void Start() = 0;
  virtual void StartIn(float seconds) = 0;
  virtual void Stop() = 0;
  virtual bool IsTimeOffsetSmall() const = 0;
  virtual void SetTimeout(float seconds) = 0;
};

class IConnectionStatusManagerCallback {
 public:
  virtual ~IConnectionStatusManagerCallback() = default;
  // The listener answers by feeding the manager its measurements.
  virtual void RequestConnectionReport(IConnectionStatusManager* manager) = 0;
  virtual void OnConnectionLevelChanged(int level) = 0;
  virtual void SetConnectionLocked(bool locked) = 0;
  virtual void DisconnectForConnection() = 0;
};

class IConnectionStatusManager {
 public:
  virtual ~IConnectionStatusManager() = default;
  virtual void SetListener(IConnectionStatusManagerCallback* listener) = 0;
  virtual void StartUpdates() = 0;
  virtual void StopUpdates() = 0;
  virtual void SetMetric2(int value) = 0;
  virtual void SetMetric0(int value) = 0;
  virtual void SetMetric1(int value) = 0;
};
