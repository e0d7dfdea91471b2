/*
 * Starts, adjusts and stops the car's sounds, holding an int handle for each tracked one, where 0
 * means none. Loops are driven by repeated calls that pass the current volume and surface, and a
 * new surface ends the old loop before another starts. Without an owner car the playing methods
 * return at once, so SetOwner has to come first. Handles, surfaces and the wheel-spin timer go
 * into the save chunk.
 */
#include "race/Vehicle/CarSounds.h"

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "games/RoriRUR/Game/World/SurfaceTables.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Vehicle/CarWithSounds.h"
#include "race/Vehicle/EngineSoundsQX.h"
#include "race/Vehicle/VehicleSaveIO.h"
#include "race/Vehicle/Wheel.h"

CRTTIGameScript<CarSounds> CarSounds::s_RTTI("CarSounds", CarSounds::kClassId, &CarSounds::RegisterFields,
                                             &GameObject::s_RTTI);
void CarSounds::RegisterFields() {}

void CarSounds::SetOwner(CarWithSounds* car) {
  m_pCar = car;
  m_nFlagByte |= 1;
}

// Zeroes the caller's handle even when there is no car, so a second call does nothing.
void CarSounds::Detach(int& handle) {
  if (handle != 0 && m_pCar) m_pCar->DetachSound(handle);
  handle = 0;
}

// The limit counts only for a car whose engine sounds exist and are not 2D; otherwise the answer
// is true.
bool CarSounds::UnderSoundLimit() const {
  const EngineSoundsQX* engineSounds = m_pCar ? m_pCar->m_pEngineSounds : nullptr;
  return !(engineSounds && !engineSounds->m_b2DSound && SoundCountTracked() >= kSoundCountLimit);
}

// With reset set, a running loop is detached and none is started, whatever surface is passed.
void CarSounds::StopLoops() {
  SetSlideLoop(0.0f, true, 0);
  SetRoadLoop(0.0f, true, -1);
}

void CarSounds::DetachAll() {
  for (int* handle : {&m_hRoadLoop, &m_hSlideLoop, &m_hNitro, &m_hAirWhoosh, &m_hAirLoop, &m_hLanding, &m_hSpare})
    Detach(*handle);
}

void CarSounds::SetRoadLoop(float volume, bool reset, int surface) {
  if (!m_pCar) return;
  if (reset || surface != m_nRoadSurface) Detach(m_hRoadLoop);
  if (m_hRoadLoop == 0 && volume > 0.0f && !reset) {
    const qrv::string file = GetRoadSoundName(surface);
    if (!file.empty()) m_hRoadLoop = m_pCar->AttachSoundLooping(file.c_str(), true, 1.0f, -1.0f, vec3(), 1.0f, 0);
    // Stored even if the surface has no sound file; the handle then stays 0 and the name is looked
    // up again on the next call.
    m_nRoadSurface = surface;
  }
  if (m_hRoadLoop != 0) engine::Sound().SetVolume(m_hRoadLoop, volume * m_fLoopVolume);
}

void CarSounds::SetSlideLoop(float volume, bool reset, int surface) {
  if (!m_pCar) return;
  if (reset || surface != m_nSlideSurface) {
    // The sand slide is a one-shot that runs out by itself.
    if (m_nSlideSurface == 2) m_hSlideLoop = 0;
    // For surface 2 the handle is already 0 here, so this does nothing and the sound plays on
    // untracked.
    Detach(m_hSlideLoop);
  }
  if (m_hSlideLoop == 0 && volume > 0.0f && !reset) {
    const qrv::string file = GetSlideSoundName(surface);
    if (!file.empty()) {
      m_hSlideLoop = m_pCar->AttachSoundLooping(file.c_str(), surface != 2, 1.0f, -1.0f, vec3(), 1.0f, 0);
    }
    m_nSlideSurface = surface;
  }
  if (m_hSlideLoop != 0) engine::Sound().SetVolume(m_hSlideLoop, volume * m_fLoopVolume);
}

// The handle stays nonzero after a start, so repeated "on" calls don't start it again until an
// "off" call clears it.
void CarSounds::SetNitroSoundOn(bool on) {
  if (!m_pCar) return;
  if (!on) {
    Detach(m_hNitro);
    return;
  }
  if (m_hNitro == 0) m_hNitro = m_pCar->AttachSound(m_pCar->m_sNitroSound.c_str(), false, 1.0f, -1.0f, vec3(), 1.0f, 0);
}

// Two thresholds keep the loop from flickering on and off: at 0.07 a running loop continues, but a
// silent one isn't started.
void CarSounds::SetAirLoopVolume(float volume) {
  if (!m_pCar) return;
  if (volume < 0.05f) Detach(m_hAirLoop);
  if (volume > 0.1f && m_hAirLoop == 0) {
    m_hAirLoop = SoundPlaySound2D(m_pCar, m_pCar->m_sAirSound.c_str(), true, 0.0f, SoundGroups::kVehicleSfx, 0);
  }
  if (m_hAirLoop != 0) SoundSetVolume(SoundGroups::kVehicleSfx, m_hAirLoop, volume);
}

void CarSounds::SetAirSoundOn(bool on) {
  if (!m_pCar) return;
  if (!on) {
    Detach(m_hAirWhoosh);
    return;
  }
  if (m_hAirWhoosh != 0 || !UnderSoundLimit()) return;
  m_hAirWhoosh = SoundAttachToObject(m_pCar, m_pCar->m_sAirSound.c_str(), false, 1.0f, -1.0f, 0,
                                     SoundGroups::kVehicleSfx);
}

// The previous landing sound is cut first, even when the limit then prevents a new one.
void CarSounds::PlayLanding() {
  if (!m_pCar) return;
  Detach(m_hLanding);
  if (!UnderSoundLimit()) return;
  m_hLanding = SoundAttachToObject(m_pCar, m_pCar->m_sLandingSound.c_str(), false, 5.0f, -1.0f, 0,
                                   SoundGroups::kEnvironmentSfx);
}

void CarSounds::UpdateWheelSpinSounds(float t) {
  if (!m_pCar) return;
  for (int i = 0; i < 4; ++i) {
    const Wheel* wheel = m_pCar->GetWheel(i);
    if (!wheel) continue;
    const float th = CarWithFX::SurfaceSlipThreshold(wheel->m_iSpinSoundSurface);
    const float slip = std::fabs(wheel->m_fLongSlipSpeed);
    qrv::string file;
    float volume = 0.0f;
    if (wheel->IsGrounded() && !(wheel->m_vContactPoint == vec3()) && slip > th) {
      file = GetAccelSoundName(wheel->m_iSpinSoundSurface);
      // With th = 2, a slip of 5 gives (5 - 2) / 6 = 0.5, and the cap of 0.8 is reached at a slip
      // of 6.8.
      volume = std::clamp((slip - th) / (3.0f * th), 0.0f, 0.8f);
    }
    // The timer is shared by all four wheels: once one starts a sound of positive length, the
    // later wheels in this pass fail the test.
    if (t > m_fWheelSpinSoundTime) PlayWheelSpinSound(t, i, file.c_str(), volume);
  }
}

// A rejected call leaves the timer alone, so another wheel can still play in the same pass.
void CarSounds::PlayWheelSpinSound(float t, int wheel, const char* file, float volume) {
  if (!m_pCar || !file || !*file || volume < 0.1f || !m_pCar->GetWheel(wheel)) return;
  m_pCar->AttachSound(file, false, volume, -1.0f, vec3(), 1.0f, 0);
  // Half the length lets sounds overlap: a 2 second file allows the next one after 1 second.
  m_fWheelSpinSoundTime = t + 0.5f * m_pCar->GetSoundDuration(file);
}

// ---- save ----

void CarSounds::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  vehicle_save::Writer io(chunk);
  io.R(m_pCar);
  // Load repeats this sequence by hand, so a change here must be made there too.
  for (int* v : {&m_hRoadLoop, &m_hSlideLoop, &m_hNitro, &m_hAirLoop, &m_hAirWhoosh, &m_hLanding, &m_hSpare,
                 &m_nRoadSurface, &m_nSlideSurface})
    io.I(*v);
  io.F(m_fLoopVolume);
  io.F(m_fReserved);
  io.N(4);
  for (int& v : m_anReserved) io.I(v);
  io.F(m_fWheelSpinSoundTime);
}

void CarSounds::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  vehicle_save::Reader io(chunk);
  io.R(m_pCar);
  for (int* v : {&m_hRoadLoop, &m_hSlideLoop, &m_hNitro, &m_hAirLoop, &m_hAirWhoosh, &m_hLanding, &m_hSpare,
                 &m_nRoadSurface, &m_nSlideSurface})
    io.I(*v);
  io.F(m_fLoopVolume);
  io.F(m_fReserved);
  // On a different count the reserved values and the wheel-spin timer keep what they held before
  // loading.
  if (!io.N(4)) return;
  for (int& v : m_anReserved) io.I(v);
  io.F(m_fWheelSpinSoundTime);
}
