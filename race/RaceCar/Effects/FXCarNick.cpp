/*
 * Keeps a text label above a car and stores which car it belongs to in the save game. SetCar or
 * Load supplies the car, PeriodicUpdate refreshes the text and look, and UpdatePosition moves the
 * label along with the car. Both updates do nothing until the base class holds an effect handle
 * and a car is set. The AI variant saves and loads the base-class part only.
 */
#include "race/RaceCar/Effects/FXCarNick.h"

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/media/fx_manager.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/Car.h"
#include "race/RaceCar/RaceCarCasts.h"

CRTTIGameScript<FXCarNick> FXCarNick::s_RTTI("FXCarNick", FXCarNick::kClassId, &FXCarNick::RegisterFields,
                                             &FXPlayerNick::s_RTTI);
CRTTIGameScript<FXAINick> FXAINick::s_RTTI("FXAINick", FXAINick::kClassId, &FXAINick::RegisterFields,
                                           &FXPlayerNick::s_RTTI);

namespace fx_car_nick {
constexpr float kLabelHeight = 180.0f;
const vec3 kLabelScale(0.5f, 0.5f, 0.5f);
constexpr float kLabelStrength = 0.5f;
}  // namespace fx_car_nick

bool FXCarNick::ShouldBeShown() {
  // A car that the cast rejects gives null, and the label then stays hidden.
  auto* racer = race_casts::LiveCast<RaceCar>(m_Car);
  return racer && racer->m_ShowNameLabel;
}

void FXCarNick::PeriodicUpdate() {
  if (m_Effect == 0 || !m_Car) return;
  qrv::string name;
  m_Car->GetDisplayName(name);
  // An empty name leaves the label's former text and look untouched.
  if (name.empty()) return;
  IFXManager& fx = engine::FXManager();
  fx.SetText(m_Effect, ToWideString(name.c_str()).c_str());
  fx.SetColour(m_Effect, 0.0f, 1.0f, 0.0f, 1.0f);
  fx.SetScale(m_Effect, fx_car_nick::kLabelScale);
  fx.SetValue(m_Effect, fx_car_nick::kLabelStrength);
}

void FXCarNick::UpdatePosition() {
  if (m_Effect == 0 || !m_Car) return;
  IFXManager& fx = engine::FXManager();
  fx.SetScale(m_Effect, fx_car_nick::kLabelScale);
  fx.SetValue(m_Effect, fx_car_nick::kLabelStrength);
  // The offset runs along the car's own up vector, not the world's, so the label leans with the
  // car and hangs below it when the car is upside down.
  fx.SetPosition(m_Effect, m_Car->GetWorldPosition() + m_Car->GetUpVector() * fx_car_nick::kLabelHeight, 0, 0);
}

void FXCarNick::SetCar(Car* car) {
  m_Car = car;
  SetOwner(car);
}

void FXCarNick::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // Load reads in this same order, base part first and then the car reference.
  SaveFXPlayer(&chunk);
  SgSaveObjectRef(&chunk, m_Car);
}

void FXCarNick::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  LoadFXPlayer(&chunk);
  // A stored object that is not a Car becomes null here, which both update methods check for.
  m_Car = dynamic_cast<Car*>(SgLoadObjectRef(&chunk));
}

void FXAINick::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (chunk) SaveFXPlayer(&chunk);
}

void FXAINick::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() == kSaveChunkId) LoadFXPlayer(&chunk);
}
