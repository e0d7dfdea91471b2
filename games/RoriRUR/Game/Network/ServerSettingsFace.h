#pragma once
// The server settings as the race game's start-up sets them: values in the
// record's field order, 0 first. Kept apart so that the race game's hooks
// take it without the settings' own header.

#include <cstdint>

class IMultiplayerServerSettings {
 public:
  static constexpr int kValueCount = 5;
  virtual ~IMultiplayerServerSettings() = default;
  virtual void SetValue(int index, int32_t value) = 0;
};
