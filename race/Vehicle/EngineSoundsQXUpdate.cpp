// The engine note frame by frame: ignition, gear shifts, the RPM and load
// cross-fades by sound detail; and the sound set's save chunk.

#include <algorithm>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/level.h"
#include "race/Vehicle/CarWithSounds.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/EngineSoundsQX.h"
#include "race/Vehicle/VehicleSaveIO.h"

namespace engine_sounds_update {

// The engine samples come in this long before the ignition sample ends.
constexpr float kIgnitionOverlap = 3.0f;
constexpr int kLoadChangeRatio = 17;  // "LoadChangeRatio" among the fake-RPM parameters

}  // namespace engine_sounds_update

// The dt argument is ignored; the methods below read GetTimeDelta themselves. m_nLastGear is
// stored last because PlayGearShiftSound compares the new gear with it. Frames that return early
// leave it alone, so a gear changed during them is still seen as a change on the next full frame.
void EngineSoundsQX::FrameUpdate(float dt, int unused) {
  (void)dt, (void)unused;
  if (!m_pOwner || m_pOwner->AreSoundsMuted() || !m_pOwner->GetEngine()) return;
  // A stopped engine gets only the ignition step in this frame; the engine rows are first updated
  // on a later one.
  if (m_pOwner->GetEngine()->IsOff()) {
    UpdateIgnition();
    return;
  }
  if (!m_pOwner->IsInPlay()) return;
  const int gear = m_pOwner->GetGear();
  PlayGearShiftSound(gear);
  UpdateSounds();
  m_nLastGear = gear;
}

void EngineSoundsQX::UpdateIgnition() {
  Engine* engine = m_pOwner ? m_pOwner->GetEngine() : nullptr;
  if (!engine) return;
  const bool suppressed = m_pOwner->IsEngineSoundSuppressed();
  // Suppression or muting holds the start back, so the engine stays off until a frame in which
  // neither applies.
  if (engine->IsOff() && !suppressed && !m_pOwner->AreSoundsMuted()) {
    engine->SwitchOn();
    if (m_pOwner->CanPlayIgnitionSound() && !m_sIgnitionSound.empty()) {
      m_hIgnitionSound = SoundAttachToObjectLimited(SoundGroups::kEngineSfx, m_pOwner, m_sIgnitionSound.c_str(), false,
                                                    0.5f, -1.0f, vec3());
      // The timer starts at the sample's full length and UpdateSounds counts it down. With a 5
      // second sample the engine rows wait about 2 seconds, until 3 remain; a sample of 3 seconds
      // or less delays them by no more than the current frame.
      m_fIgnitionTimer = GetWaveDuration(m_sIgnitionSound.c_str());
    }
    return;
  }
  m_fIgnitionTimer -= GetTimeDelta();
  if (m_fIgnitionTimer < 0.0f) m_fIgnitionTimer = 0.0f;
}

// The handle is cleared here, on asking, once the owner is gone or reports the sound finished.
// After that the owner is not asked again until a new ignition sound sets it.
bool EngineSoundsQX::IsIgnitionPlaying() {
  if (m_hIgnitionSound != 0 && (!m_pOwner || !m_pOwner->SoundIsPlaying(m_hIgnitionSound))) m_hIgnitionSound = 0;
  return m_hIgnitionSound != 0;
}

void EngineSoundsQX::UpdateSounds() {
  const float dt = GetTimeDelta();
  if (m_fIgnitionTimer > 0.0f) {
    m_fIgnitionTimer -= dt;
    if (m_fIgnitionTimer > engine_sounds_update::kIgnitionOverlap) return;
  }
  // The engine speed is asked for with the load as it stood before this frame's smoothing.
  const float rpm = m_pOwner->DisplayEngineSpeedScaled(m_fLoad);
  m_fLoad = std::clamp(m_fLoad, 0.0f, 1.0f);
  const float target = m_pOwner->GetEngine()->GetLoad();
  // The load moves towards the engine's by a share of the gap that grows with frame time. With a
  // ratio of 5 and a 0.02 s frame k is 0.1, so a load of 0.2 heading for 1.0 becomes 0.28. The cap
  // at 1 stops a long frame from overshooting the target.
  const float k = std::min(dt * GetFakeRPMParam(0, engine_sounds_update::kLoadChangeRatio), 1.0f);
  m_fLoad = m_fLoad + k * (target - m_fLoad);
  const float load = std::clamp(m_fLoad, 0.0f, 1.0f);
  // This comes after the smoothing, so the load goes on following the engine while the sounds are
  // suppressed.
  if (SilenceIfInactive()) return;
  // Detail 0 stops every row, 1 keeps only the second row of each block, and 2 plays them all.
  // Another value leaves the rows as they were.
  switch (m_pOwner->GetSoundDetail(false)) {
    case 0:
      for (XFaderRowQX* row : AllRows()) {
        if (row) row->Stop();
      }
      break;
    case 1:
      for (int block = 0; block < 2; ++block) {
        // Stopping on each frame silences rows still sounding from a higher detail level.
        if (m_Rows[block][0]) m_Rows[block][0]->Stop();
        if (m_Rows[block][1]) m_Rows[block][1]->Update(rpm, load);
      }
      for (XFaderRowQX* row : m_WhineRows) {
        if (row) row->Stop();
      }
      break;
    case 2:
      for (auto& block : m_Rows) {
        for (XFaderRowQX* row : block) {
          if (row) row->Update(rpm, load);
        }
      }
      // What the whine is meant to follow is open; it gets no engine speed,
      // so only data that opens its fade-in below zero makes it heard.
      for (XFaderRowQX* row : m_WhineRows) {
        if (row) row->Update(0.0f, load);
      }
      break;
    default:
      break;
  }
}

// Returns true when it has stopped the rows, which tells UpdateSounds to skip the mix. A missing
// owner gives false, so the caller must have checked for one.
bool EngineSoundsQX::SilenceIfInactive() {
  if (!m_pOwner) return false;
  const Engine* engine = m_pOwner->GetEngine();
  const bool inactive = m_pOwner->IsEngineSoundSuppressed() || m_pOwner->AreSoundsMuted() || (engine && engine->IsOff());
  if (!inactive) return false;
  for (XFaderRowQX* row : AllRows()) {
    if (row) row->Stop();
  }
  return true;
}

void EngineSoundsQX::PlayGearShiftSound(int gear) {
  if (!m_pOwner || m_pOwner->AreGearShiftSoundsBlocked() || !m_pOwner->AreGearShiftSoundsEnabled() || gear == m_nLastGear) {
    return;
  }
  // Going from neutral into reverse counts as a shift up, although the number falls from 0 to -1.
  // So 2 to 3 and 0 to -1 play the up sound, while 3 to 2 and -1 to 0 play the down sound.
  const bool up = (gear > 0 && m_nLastGear < gear) || (gear == -1 && m_nLastGear == 0);
  qrv::string file(m_sPath);
  file += up ? m_sGearUpSound : m_sGearDownSound;
  SoundAttachToObjectLimited(SoundGroups::kEngineSfx, m_pOwner, file.c_str(), false, 1.0f, m_fGearShiftSoundRange,
                             vec3());
}

// ---- save ----

template <typename IO>
bool EngineSoundsQX::TransferFields(IO& io) {
  // Save and Load both run this body, with a Writer or a Reader, so the order of these lines is
  // the chunk's layout. Adding or moving a field changes the format for both.
  for (int& v : m_anReserved) io.I(v);
  io.I(m_nLastGear);
  for (float* f : {&m_fSoundRange, &m_fMaxRPM, &m_fGearShiftSoundRange}) io.F(*f);
  for (float& f : m_afReserved) io.F(f);
  for (qrv::string* s : {&m_sPath, &m_sGearDownSound, &m_sGearUpSound, &m_sIgnitionSound}) io.S(*s);
  io.F(m_fIgnitionTimer);
  io.R(m_pOwner);
  for (XFaderRowQX*& row : m_WhineRows) io.R(row);
  return io.Ok();
}

void EngineSoundsQX::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  vehicle_save::Writer io(chunk);
  TransferFields(io);
  // Each list is preceded by its length, which ReadRefList needs to know how many references
  // follow.
  io.N(static_cast<int>(m_EngineModifiers.size()));
  for (XFaderModifierQX*& modifier : m_EngineModifiers) io.R(modifier);
  io.N(static_cast<int>(m_WhineModifiers.size()));
  for (XFaderWhineModifierQX*& modifier : m_WhineModifiers) io.R(modifier);
  io.F(m_fLoad);
  ScheduleReinitialize();
}

namespace engine_sounds_update {

// A list of references read back: a count the chunk cannot hold is damage.
template <typename T>
bool ReadRefList(FileChunk& chunk, vehicle_save::Reader& io, std::vector<T*>& list) {
  const int count = SgChunkOf(&chunk)->ReadInt();
  // The count is checked before anything is deleted, so a bad one leaves the old list whole.
  if (count < 0 || count > SgChunkOf(&chunk)->DataRemaining()) return false;
  // The list owns its modifiers, so the old ones are deleted before the pointers are dropped.
  for (T* item : list) delete item;
  list.clear();
  for (int i = 0; i < count && io.Ok(); ++i) {
    T* item = nullptr;
    io.R(item);
    // Null references are skipped, so the list can end up shorter than the stored count.
    if (item) list.push_back(item);
  }
  return io.Ok();
}

}  // namespace engine_sounds_update

void EngineSoundsQX::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  // The rows on hand belong to the set loaded before; the save brings its own.
  Clear();
  vehicle_save::Reader io(chunk);
  if (!TransferFields(io)) return;
  if (!engine_sounds_update::ReadRefList(chunk, io, m_EngineModifiers)) return;
  if (!engine_sounds_update::ReadRefList(chunk, io, m_WhineModifiers)) return;
  io.F(m_fLoad);
  // The handle is not part of the chunk, and one from before the load must not be taken for a
  // playing ignition sound.
  m_hIgnitionSound = 0;
  ScheduleReinitialize();
}

void EngineSoundsQX::PostLoad() {
  GameObject::PostLoad();
  // The rows are rebuilt from the script here, using the owner that Load read back.
  RebuildEngineRows();
}

void EngineSoundsQX::RebuildEngineRows() {
  if (!m_pOwner) return;
  if (m_sSetName.empty()) m_sSetName = m_pOwner->m_sEngineSoundSet;
  // The name is joined on without a separator: a set called "abc" is read from "enginesndabc.scr".
  const std::string path = std::string("enginesnd") + m_sSetName.c_str() + ".scr";
  ScriptRef script = LoadScript(path.c_str());
  if (!script) return;
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    // The loop does not stop at a match, so several blocks with the set's name are all read, in
    // script order.
    if (keyword.IsKeyword("EngineSound") && keyword.GetString(0) == m_sSetName) {
      ReadTopLevel(m_pOwner, keyword.Child(), true);
    }
  }
  script.Release();
  ApplyEngineModifier(2000.0f);
}

void EngineSoundsQX::ScheduleReinitialize() {
  // The earlier call is disabled before a new one is set, so repeated saves do not pile up calls.
  DisableCallMethod(&g_EngineSoundsQXReinitializeMethod);
  constexpr float kLongestDelay = 0.2f;
  // The sounds' own stream: a save, the level's start copy too, never moves
  // the race's stream on, so a race runs the same with or without one.
  const float delay = kLongestDelay * static_cast<float>(m_ReinitializeDelays.Next()) / kRuntimeRandMax;
  // The random draw is scaled to at most 0.2 seconds; a draw of half kRuntimeRandMax gives 0.1.
  CallMethodIn(&g_EngineSoundsQXReinitializeMethod, delay);
}
