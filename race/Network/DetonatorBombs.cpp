/*
 * Hangs bomb models and looping sounds on cars and keeps them in four parallel lists. Attach adds
 * an entry, Pulse rescales its model as the fuse burns, and RemoveEntry takes it out again. Bombs
 * are held by object id and looked up on each use, so one deleted elsewhere simply reads as null.
 * Cars are matched by pointer, and GetCar checks the stored id before handing one out.
 */
#include "race/Network/DetonatorBombs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_object.h"
#include "race/Vehicle/Car.h"

namespace {

// Anything that is not a Car counts as 0 wheels, so Attach gives it the lower offset too.
int WheelCountOf(IGSObject* car) {
  auto* vehicle = dynamic_cast<Car*>(car);
  if (!vehicle) return 0;
  int wheels = 0;
  for (int i = 0; i < 4; ++i) wheels += vehicle->GetWheel(i) ? 1 : 0;
  return wheels;
}

// Id 0 marks an entry whose bomb could not be created.
IGSObject* FindBomb(int id) { return id && g_pObjectManager ? g_pObjectManager->FindObjectByID(id) : nullptr; }

}  // namespace

DetonatorBombs::~DetonatorBombs() { ClearAll(); }

IGSObject* DetonatorBombs::GetCar(size_t index) const {
  if (index >= m_Cars.size()) return nullptr;
  IGSObject* live = FindBomb(m_CarIds[index]);
  // The stored pointer is only compared, not followed, so a car that has been deleted gives null
  // here.
  return live == m_Cars[index] ? live : nullptr;
}

IGSObject* DetonatorBombs::GetBomb(size_t index) const {
  return index < m_Bombs.size() ? FindBomb(m_Bombs[index]) : nullptr;
}

int DetonatorBombs::IndexOf(const IGSObject* car) const {
  const auto found = std::find(m_Cars.begin(), m_Cars.end(), car);
  return found == m_Cars.end() ? -1 : static_cast<int>(found - m_Cars.begin());
}

// A car that already has an entry is left alone, so repeated calls neither stack bombs nor restart
// the sound.
void DetonatorBombs::Attach(IGSObject* car, bool localPlayer) {
  if (!car || IndexOf(car) >= 0) return;
  auto* carControl = dynamic_cast<IControlObject*>(car);
  CRTTI* record = g_pClassLookup ? g_pClassLookup->FindClass("ModelObject") : nullptr;
  IGSObject* bomb = record ? car->CreateObject(record, false, nullptr) : nullptr;
  auto* model = dynamic_cast<IModelObject*>(bomb);
  auto* bombControl = dynamic_cast<IControlObject*>(bomb);
  m_Cars.push_back(car);
  m_CarIds.push_back(car->GetID());
  if (model && bombControl) {
    model->SetMeshName(kMeshName);
    bombControl->SetLocalScale(vec3(kBombScale, kBombScale, kBombScale));
    vec3 offset = m_AttachOffset;
    // With the default offset, a three-wheeled car gets a height of 67.5 - 20 = 47.5.
    if (WheelCountOf(car) != 4) offset.y -= kOddCarDrop;
    if (carControl) bombControl->SetWorldPosition(carControl->PointLocalToWorld(offset));
    bomb->InitObject(nullptr);
    bomb->ActivateOnModule();
  }
  // All four lists grow even when no bomb was made, which keeps index i on the same car
  // throughout.
  m_Bombs.push_back(bomb ? bomb->GetID() : 0);
  m_Sounds.push_back(SoundAttachToObjectLimited(kSoundGroup, car, kSoundName, true,
                                                localPlayer ? kLocalVolume : kOtherVolume, -1.0f, vec3()));
  if (!bombControl || !carControl) return;
  auto* carModel = dynamic_cast<IModelObject*>(car);
  const int element = carModel ? carModel->GetElementID(kBombElement) : -1;
  if (element >= 0) {
    // The mount point's matrix replaces the position set above, which then only matters for cars
    // without that element.
    bombControl->SetWorldMatrix(carModel->GetElementWorldMatrix(element));
    carModel->AttachChildToMeshElement(bombControl, element, true);
  } else {
    // Without its mount point the bomb still rides along where it was put.
    carControl->AttachChild(bombControl);
  }
}

// Fills the gap with the last entry, so indices change after a removal. The bomb id is copied and
// the sound detached first, because the moves below overwrite both.
void DetonatorBombs::RemoveEntry(size_t index) {
  const size_t last = m_Cars.size() - 1;
  const int bomb = m_Bombs[index];
  if (IGSObject* object = FindBomb(bomb)) {
    if (auto* control = dynamic_cast<IControlObject*>(object)) control->DetachFromParent();
  }
  if (auto* car = dynamic_cast<IControlObject*>(GetCar(index))) car->DetachSound(m_Sounds[index]);
  m_Cars[index] = m_Cars[last];
  m_CarIds[index] = m_CarIds[last];
  m_Bombs[index] = m_Bombs[last];
  m_Sounds[index] = m_Sounds[last];
  m_Cars.pop_back();
  m_CarIds.pop_back();
  m_Bombs.pop_back();
  m_Sounds.pop_back();
  DeleteBomb(bomb);
}

void DetonatorBombs::DeleteBomb(int bombId) {
  if (IGSObject* object = FindBomb(bombId)) g_pObjectManager->DeleteObject(object);
}

void DetonatorBombs::Detach(IGSObject* car) {
  const int index = IndexOf(car);
  if (index >= 0) RemoveEntry(static_cast<size_t>(index));
}

void DetonatorBombs::DetachAll() {
  while (!m_Cars.empty()) RemoveEntry(m_Cars.size() - 1);
}

// Leaves the cars and their sounds untouched; only the bomb models are deleted and the lists
// emptied.
void DetonatorBombs::ClearAll() {
  for (int bomb : m_Bombs) DeleteBomb(bomb);
  m_Cars.clear();
  m_CarIds.clear();
  m_Bombs.clear();
  m_Sounds.clear();
}

void DetonatorBombs::RemoveAllBombs(bool detachSounds) {
  if (detachSounds) {
    DetachAll();
  } else {
    ClearAll();
  }
}

// Swings between 1.0 and 1.2, with the frequency rising from 0.1 to 2 as the fuse burns. With 5
// left of 10, burnt is 0.5, frequency 1.05 and the phase 5.25 turns less a quarter, so the sine is
// 0 and the scale 1.1.
float DetonatorBombs::PulseScale(float timeLeft, float fuseTime) {
  const float elapsed = fuseTime - timeLeft;
  // A fuse of no length burns at full speed at once (rather than 0 / 0).
  const float burnt = fuseTime > 0.0f ? std::clamp(elapsed / fuseTime, 0.0f, 1.0f) : 1.0f;
  const float frequency = 0.1f * (1.0f - burnt) + 2.0f * burnt;
  // The quarter-turn offset starts the sine at -1, so a fresh fuse begins at scale 1.0.
  const float phase = 2.0f * std::numbers::pi_v<float> * frequency * elapsed - 0.5f * std::numbers::pi_v<float>;
  const float scale = 1.0f + 0.2f * (std::sin(phase) + 1.0f) * 0.5f;
  return std::isfinite(scale) ? scale : 1.0f;
}

void DetonatorBombs::Pulse(IGSObject* car, float timeLeft, float fuseTime) {
  const int index = IndexOf(car);
  if (index < 0) return;
  auto* bomb = dynamic_cast<IControlObject*>(GetBomb(static_cast<size_t>(index)));
  if (!bomb) return;
  const float scale = PulseScale(timeLeft, fuseTime);
  bomb->SetLocalScale(vec3(scale, scale, scale));
}

void DetonatorBombs::AddDetonatorSoundToPrecache(std::vector<std::string>& list) { list.emplace_back(kSoundName); }
