/*
 * Collects the rider's voice files by category, then plays one on request and remembers its handle
 * for stopping. Owner and base name have to be set before Load and Play; with empty lists Play
 * returns 0. The handle stored for each category is what stops a second voice of that category
 * from starting over the first.
 */
#include "race/RaceCar/Effects/DriverSoundsHelper.h"

#include "foundation/RuntimeRand.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Quad/Rider/DriverVehicle.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/Effects/CarSoundsHelper.h"

const std::array<const char*, DriverSoundsHelper::kCategoryCount> DriverSoundsHelper::kCategoryNames = {
    "WOW", "happy_voice", "BUU"};

int DriverSoundsHelper::GetCount(int category) const { return InRange(category) ? m_Counts[category] : 0; }

const std::vector<std::string>& DriverSoundsHelper::GetNames(int category) const {
  static const std::vector<std::string> kNone;
  return InRange(category) ? m_Lists[category] : kNone;
}

void DriverSoundsHelper::Load() {
  if (m_Loaded) return;
  Reset();
  for (int c = 0; c < kCategoryCount; ++c) {
    // A missing number 0 is passed over, while a later gap ends the list. With only 01 and 02
    // present, 00 is skipped, 03 breaks the loop and the count is 2.
    for (int number = 0;; ++number) {
      const std::string name = m_BaseName + "_" + kCategoryNames[c] + "_" + CarSoundVariantNumber(number) + ".wav";
      if (engine::Sound().SoundFileExists(name)) {
        m_Lists[c].push_back(name);
        ++m_Counts[c];
      } else if (number > 0) {
        break;
      }
    }
  }
  m_Loaded = true;
}

void DriverSoundsHelper::Reset() {
  for (int c = 0; c < kCategoryCount; ++c) {
    m_Counts[c] = 0;
    m_Lists[c].clear();
    Stop(c, 0.3f);
  }
  m_Loaded = false;
}

bool DriverSoundsHelper::IsPlaying(int category) const {
  return InRange(category) && m_Owner && m_Handles[category] != 0 && m_Owner->SoundIsPlaying(m_Handles[category]);
}

bool DriverSoundsHelper::IsOwnerPlayersRider() const {
  const auto* rider = dynamic_cast<const RaceCarDriver*>(m_Owner);
  const IDriverVehicle* vehicle = rider ? rider->GetVehicle() : nullptr;
  return vehicle && vehicle->IsLocalPlayerVehicle();
}

int DriverSoundsHelper::Play(int category) {
  if (!m_Owner || !InRange(category)) return 0;
  if (IsPlaying(category)) return m_Handles[category];
  if (m_Counts[category] == 0) return 0;
  // The zero check above is needed for this modulo. The draw comes from the shared RuntimeRand, so
  // each new voice advances that stream.
  const std::string& name = m_Lists[category][RuntimeRand() % m_Counts[category]];
  m_Handles[category] = IsOwnerPlayersRider()
                            ? SoundPlaySound2D(m_Owner, name.c_str(), false, 1.0f, SoundGroups::kVehicleSfx, 0)
                            : SoundAttachToModelObject(name.c_str(), m_Owner, false, -1.0f);
  return m_Handles[category];
}

// Without an owner the handle is kept, not cleared, so sounds have to be stopped before the owner
// is taken away. A sound that has already ended only has its handle zeroed.
void DriverSoundsHelper::Stop(int category, float fade) {
  if (!InRange(category) || m_Handles[category] == 0 || !m_Owner) return;
  if (m_Owner->SoundIsPlaying(m_Handles[category])) {
    m_Owner->StopSound(m_Handles[category], fade);
    m_Owner->DetachSound(m_Handles[category]);
  }
  m_Handles[category] = 0;
}

void DriverSoundsHelper::StopAll(float fade) {
  for (int c = 0; c < kCategoryCount; ++c) Stop(c, fade);
}

void DriverSoundsHelper::AddResources(std::vector<std::string>& list) const {
  for (const auto& names : m_Lists) list.insert(list.end(), names.begin(), names.end());
}
