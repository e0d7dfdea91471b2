// A single-body actor in water: the splash it makes, the fire the water puts
// out, and the rings and splash effects round it while it floats.
#include <algorithm>

#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace asp_water {
namespace {
constexpr const char* kSplashSound = "WaterSplash.wav";
constexpr const char* kDousedSound = "fire_throwing_to_water_big_thing";
constexpr float kSplashForceScale = 1300.0f;
constexpr float kSplashThreshold = 0.2f;
constexpr float kSplashInterval = 1.0f;
constexpr float kDousingSeconds = 1.0f;
constexpr float kDousedVolume = 0.6f;
constexpr float kSoundRange = 3000.0f;
}  // namespace
}  // namespace asp_water

void ActorSinglePhysics::OnWaterContact(const vec3& position, float speed) {
  m_InWater = true;
  const float now = static_cast<float>(GetTime());
  if (now > m_NextSplashTime) {
    // The sound needs a speed above 260, since 260 / 1300 gives the threshold of 0.2, and it
    // reaches full volume at 1300. Faster contacts are capped at 1.
    const float volume = speed / asp_water::kSplashForceScale;
    if (volume > asp_water::kSplashThreshold) {
      PlaySound3D(asp_water::kSplashSound, position, asp_water::kSoundRange, std::min(volume, 1.0f), 1.0f, 1.0f, 0);
      // The interval starts only when a splash was really played, so a contact too weak to be
      // heard does not hold back a stronger one right after it.
      m_NextSplashTime = now + asp_water::kSplashInterval;
    }
  }
  if (editorCreated) return;
  // Time in water grows by one physics step per contact call, and by nothing when there is no
  // physics manager.
  m_TimeInWater += OdeManagerBind() ? OdeManagerBind()->GetStepTime() : 0.0f;
  if (m_TimeInWater <= asp_water::kDousingSeconds) return;
  if (IsBurning()) {
    PlaySound3D(asp_water::kDousedSound, GetWorldPosition(), asp_water::kSoundRange, asp_water::kDousedVolume, 1.0f,
                1.0f, 0);
  }
  StopBurning();
  // Falling back to exactly the limit keeps the total from growing, yet the next contact step
  // takes it over again, so a fire lit while floating goes out without another second's wait.
  m_TimeInWater = asp_water::kDousingSeconds;
}

void ActorSinglePhysics::UpdateWaterFX() {
  float surface = 0.0f;
  const WaterCurrent* current = m_InWater ? WaterCurrentAt(GetWorldPosition(), this, &surface) : nullptr;
  if (!current) {
    if (m_WaterFX) m_WaterFX->Stop();
    return;
  }
  if (!m_WaterFX) {
    m_WaterFX = std::make_unique<FXWaterGenerator>();
    m_WaterFX->Init(this, {0});
    m_WaterFX->SetRingsHidden(false);
  }
  const IOdePhysicsBind* bind = OdePhysicsBind();
  const float speed = bind->GetBodyCount() > 0 ? bind->GetBodyVelocity(0).Length() : 0.0f;
  const vec3 at = GetWorldPosition();
  // The effect sits at the water surface height above or below the actor, not at the actor's own
  // height.
  m_WaterFX->Update(speed, 0.0f, true, false, vec3(at.x, surface, at.z), vec3(0.0f, 1.0f, 0.0f), false,
                    current->m_bEnableFXRings, current->m_bEnableFXSplashes);
}
