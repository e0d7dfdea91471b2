#pragma once
// What a rider asks of the vehicle it rides. The race quad answers it, for
// itself and for the race it takes part in.

class IDriverVehicle {
 public:
  virtual ~IDriverVehicle() = default;

  virtual bool IsLocalPlayerVehicle() const = 0;
  virtual bool IsAIDriven() const = 0;
  virtual bool IsVehicleDead() const = 0;
  virtual bool IsVehicleActive() const = 0;
  // The race of the vehicle: whether a race game mode runs it, whether the
  // race has not started running yet, whether its start is being counted
  // down, and how long that count lasts (seconds).
  virtual bool HasRaceGameMode() const = 0;
  virtual bool IsBeforeRunning() const = 0;
  virtual bool IsCountingDown() const = 0;
  virtual float GetCountdownLength() const = 0;
};
