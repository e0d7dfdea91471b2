// The start dust: the burst the rear wheels kick up while a race car pulls
// away, and the mud and dirt it throws at the player's camera.

#include <algorithm>

#include "foundation/Random.h"
#include "platform/engine/media/fx_manager.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/Effects/WheelSmokeFX.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "race/Vehicle/Wheel.h"

namespace wheel_smoke_start {
constexpr int kMaterialGround = 6;
// Indexed by wheel number less two: wheel 2 reads the first name, wheel 3 the second.
constexpr const char* kRearElements[2] = {"bwheelrl", "bwheelrr"};

// The shared start-dust template of a kind, 0 when it did not load.
int StartingTemplate(int kind);
}  // namespace wheel_smoke_start

namespace wheel_smoke_start {
int StartingTemplate(int kind) {
  static const char* const kPlayer[3] = {"starting_dirt_sequence.fx", "starting_mud_sequence.fx",
                                         "starting_sand_sequence.fx"};
  static const char* const kAI[3] = {"starting_dirt_sequence_ai.fx", "starting_mud_sequence_ai.fx",
                                     "starting_sand_sequence_ai.fx"};
  const IFXManager& fx = engine::FXManager();
  // The player files are asked for first and the AI files are the fallback, so a level that loaded
  // just one set still gets dust. The kind has to be 0, 1 or 2, as it indexes both tables
  // directly.
  const int player = fx.FindTemplateHandle(kPlayer[kind]);
  return player != 0 ? player : fx.FindTemplateHandle(kAI[kind]);
}
}  // namespace wheel_smoke_start

void WheelSmokeFX::UpdateStartingWheelFx() {
  using namespace wheel_smoke_start;
  if (!m_Car) return;
  const float now = static_cast<float>(m_Car->GetTime());
  const bool playback = IsReplayPlayingBack();
  float speed = m_Car->GetSpeedKmh();
  bool reversing = Dot(m_Car->GetVelocity(), m_Car->GetForwardVector()) < 0.0f;
  if (playback) speed = m_Car->m_RecordedSpeedKmh, reversing = m_Car->m_RecordedReversing;
  const bool player = m_Car->IsLocalPlayerCar();
  // A replay is not asked for its throttle: a recorded speed above that of the previous update
  // counts as pulling away instead.
  const bool pulling = !reversing && speed < 60.0f &&
                       (playback ? speed > m_PreviousSpeed : m_Car->GetThrottle() > 0.0f);
  const float intensity = pulling ? 0.75f * StartingIntensityBand(speed) : 0.0f;
  for (int i = 0; i < kStartingCount; ++i) {
    if (m_StartingInstances[i] != 0 && m_StartingExpiry[i] < now) DestroyStarting(i);
  }
  const GameModeKelvo* mode = m_Car->GetRaceMode();
  const bool racing = playback || (mode && mode->IsRacing());
  for (int r = 2; r <= 3; ++r) {
    const Wheel* wheel = m_Car->GetWheel(r);
    const int s = wheel ? wheel->m_iSurface : 0;
    const int kind = s == kTerrainMud ? 1 : s == kTerrainDirt ? 2 : 0;
    // Slots go in pairs by kind, and the wheel picks the half: wheel 3 on mud gives 1 + 2 * 1 = 3.
    const int index = (r - 2) + 2 * kind;
    const bool eligible = racing && wheel && wheel->m_iContactMaterial == kMaterialGround && !m_Car->HasFinished();
    const bool active = eligible && intensity > 0.0f && speed > 1.0f;
    // These are the wheel's own slots for the three kinds: 0, 2, 4 for wheel 2 and 1, 3, 5 for
    // wheel 3. A wheel that crosses onto another surface stops the old kind here without touching
    // the other wheel's dust.
    for (int j : {r - 2, r, r + 2}) {
      if (m_StartingInstances[j] != 0 && m_StartingActive[j] && (j != index || !active)) {
        m_StartingActive[j] = false;
        engine::FXManager().SetAttachedEmitting(m_StartingInstances[j], false);
      }
      if (active) StartStep(index, r, s, intensity, player, now);
    }
  }
  if (player) {
    CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
    for (int i = 0; i < m_SplatCount;) {
      const float t = m_SplatTimes[i];
      // A splat is due from its time until half a second later: at 10.0 a time of 9.9 fires, while
      // 10.2 waits.
      if (!(now > t && t > now - 0.5f)) {
        ++i;
        continue;
      }
      if (camera && camera->GetRaceView() == 0) camera->RequestMudSplat();
      // The last entry fills the gap and i stays put, so the moved entry is checked too.
      m_SplatTimes[i] = m_SplatTimes[--m_SplatCount];
    }
  }
  // Arms StopStartingWheelFx again, which otherwise returns at once after its first run.
  m_StartingStopped = false;
  m_PreviousSpeed = speed;
}

void WheelSmokeFX::StartStep(int index, int rearWheel, int surface, float intensity, bool player, float now) {
  using namespace wheel_smoke_start;
  IFXManager& fx = engine::FXManager();
  int& instance = m_StartingInstances[index];
  const int kind = index / 2;
  const int shared = StartingTemplate(kind);
  // The instance is made on the first active step and reused until it is destroyed; with no
  // template loaded the slot stays 0 and the step ends below.
  if (instance == 0 && shared != 0) {
    instance = fx.CreateSequence(shared, m_Car->GetID(), nullptr);
    if (instance != 0) {
      fx.SetAttachedEmitting(instance, true);
      fx.EnableAttached(instance, true);
      const int element = m_Car->GetElementID(kRearElements[rearWheel - 2]);
      if (element >= 0) {
        vec3 at = m_Car->GetElementLocalMatrix(element).GetRow(3);
        at.y += 35.0f;
        fx.SetAttachedPosition(instance, at);
      }
    }
  }
  if (instance == 0) return;
  fx.SetAttachedValue(instance, "rate", intensity);
  fx.SetAttachedValue(instance, "rate2", intensity);
  if (!m_StartingActive[index]) fx.SetAttachedEmitting(instance, true);
  m_StartingActive[index] = true;
  // Each active step pushes the expiry ahead, so a player's sequence goes about 3 seconds after
  // its last active step, and another car's after 8.
  m_StartingExpiry[index] = now + (player ? 3.0f : 8.0f);
  if (!player || m_SplatCount >= kMaxSplats || surface == kTerrainDirt) return;
  // A splat is queued when the draw falls below the intensity, so the wider range makes it rarer
  // off mud. At intensity 0.4 the draw must land in the first 0.4 of 8 on mud, or of 13 elsewhere.
  const float x = ViewRandom().FloatInRange(0.0f, surface == kTerrainMud ? 8.0f : 13.0f);
  if (intensity > x) m_SplatTimes[m_SplatCount++] = now + (intensity < 0.5f ? 0.35f : 0.45f);
}

void WheelSmokeFX::StopStartingWheelFx() {
  if (!m_Car || m_StartingStopped) return;
  const float now = static_cast<float>(m_Car->GetTime());
  float longest = 0.0f;
  for (int i = 0; i < kStartingCount; ++i) {
    if (m_StartingInstances[i] == 0) continue;
    engine::FXManager().SetAttachedEmitting(m_StartingInstances[i], false);
    // The longest remaining life sets one cleanup for all slots: expiries of 12.0 and 14.5 seen at
    // 11.5 give 3.0 seconds.
    longest = std::max(longest, m_StartingExpiry[i] - now);
    if (m_StartingExpiry[i] <= now) DestroyStarting(i);
  }
  if (longest > 0.0f) {
    if (const CRTTIVoidMethod* cleanup = m_Car->GetRTTI()->FindMethod("CleanupStartingWheelFx")) {
      m_Car->CallMethodIn(cleanup, longest);
    }
  }
  m_StartingStopped = true;
}

void WheelSmokeFX::CleanupStartingWheelFx(bool force) {
  const float now = m_Car ? static_cast<float>(m_Car->GetTime()) : 0.0f;
  for (int i = 0; i < kStartingCount; ++i) {
    // The test includes equality because the scheduled call can arrive exactly at the last expiry.
    // With force, the expiry is not looked at.
    if (m_StartingInstances[i] != 0 && (force || m_StartingExpiry[i] <= now)) DestroyStarting(i);
  }
  m_SplatCount = 0;
}
