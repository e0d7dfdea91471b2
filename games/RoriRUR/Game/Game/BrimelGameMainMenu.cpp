/*
 * Tells whether a level load still occupies the screen and settles the storage device, leaving an
 * unanswered choice in a pending flag.
 */
#include "games/RoriRUR/Game/Game/BrimelGame.h"

#include "platform/engine/services/platform_events.h"
#include "games/GameEngine/EngineServices.h"

bool BrimelGame::IsLevelLoading() {
  const LevelLoadState& state = GetLevelLoadState();
  return state.loadInProgress || state.loadingScreenActive;
}

bool BrimelGame::CanSelectStorageDevice() const { return engine::Platform().SupportsStorageDevices(); }

bool BrimelGame::RequestStorageDeviceSelection(bool force) {
  // Forcing skips the reselect call: the flag is set and the result is false.
  m_DeviceSelectionPending = force || !engine::Platform().ReselectStorageDevice();
  return !m_DeviceSelectionPending;
}

bool BrimelGame::CheckStorageDevice(bool force) {
  if (force) {
    m_NoDevicePending = true;
    return true;
  }
  CPlatformService& platform = engine::Platform();
  // A signed-out user fails without raising m_NoDevicePending.
  if (!platform.IsSignedIn(0)) return false;
  const bool available = platform.IsProfileStorageReady();
  if (!available) m_NoDevicePending = true;
  return available;
}
