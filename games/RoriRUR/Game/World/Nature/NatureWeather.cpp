// The nature's weather: the rain's sounds and places on a rainy level, the
// dust effects of a dry one.
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/World/Ambience/DryCameraFxSystem.h"
#include "games/RoriRUR/Game/World/Ambience/RainSoundSystem.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"

const CRTTIVoidMethod g_NatureCreateRainSystemsMethod(&Nature::s_RTTI, "CreateRainSystems",
                                                      &ScriptMethod<Nature, &Nature::CreateRainSystems>);
const CRTTIVoidMethod g_NatureCreateDrySystemsMethod(&Nature::s_RTTI, "CreateDrySystems",
                                                     &ScriptMethod<Nature, &Nature::CreateDrySystems>);

namespace {

constexpr float kNatureWeatherDelay = 1.0f;

// The system by the id the nature keeps; a loaded level made its own anew,
// so then the level's one of that class, whose id is kept from there on.
GameObject* FindWeatherSystem(const Nature& nature, int& id, CRTTI& record) {
  if (id != 0) {
    IGSObject* object = engine::ObjectManager().FindObjectByID(id);
    if (object && object->GetRTTI()->FromClass(&record)) return dynamic_cast<GameObject*>(object);
  }
  ILevel* level = nature.GetLevel();
  if (!level) return nullptr;
  for (IGSObject* object : level->GetObjectsOfClass(&record)) {
    id = object->GetID();
    return dynamic_cast<GameObject*>(object);
  }
  id = 0;
  return nullptr;
}

}  // namespace

void Nature::StartWeather() {
  if (m_Rain) {
    CallMethodIn(&g_NatureCreateRainSystemsMethod, kNatureWeatherDelay);
    return;
  }
  if (FXDefsManager* defs = FindFXDefsManager(this)) RegisterDryEffectResources(*defs, kDryNearFX, kDryFarFX);
  CallMethodIn(&g_NatureCreateDrySystemsMethod, kNatureWeatherDelay);
}

void Nature::CreateRainSystems() {
  if (!m_Rain) return;
  if (!GetRainSoundSystem()) {
    IGSObject* sounds = CreateObject(&RainSoundSystem::s_RTTI, false, "RainSoundSystem");
    m_RainSoundSystemId = sounds ? sounds->GetID() : 0;
    // Its activation starts the loops and the grid.
    if (sounds) sounds->ActivateOnModule();
  }
  // Nothing else would give the nature its rain places: they come with the rain.
  if (!GetRainPlacesSystem()) {
    IGSObject* places = CreateObject(&RainPlacesIdentificationSystem::s_RTTI, false, "RainPlaces");
    m_RainPlacesId = places ? places->GetID() : 0;
  }
}

// A level that wants dust ahead of its camera places the system; the
// nature hands it the dry names it registered.
void Nature::CreateDrySystems() {
  if (m_Rain || !GetLevel()) return;
  for (IGSObject* object : GetLevel()->GetObjectsOfClass(&DryCameraFxSystem::s_RTTI)) {
    auto* dry = dynamic_cast<DryCameraFxSystem*>(object);
    if (dry && !dry->HasEffectNames()) dry->SetEffectNames(kDryNearFX, kDryFarFX);
  }
}

bool Nature::IsPointInRain(const vec3& point) {
  auto* places = dynamic_cast<RainPlacesIdentificationSystem*>(GetRainPlacesSystem());
  return places && places->IsInRain(places->GetTile(point), point);
}

GameObject* Nature::GetRainSoundSystem() const {
  return FindWeatherSystem(*this, m_RainSoundSystemId, RainSoundSystem::s_RTTI);
}

GameObject* Nature::GetRainPlacesSystem() const {
  return FindWeatherSystem(*this, m_RainPlacesId, RainPlacesIdentificationSystem::s_RTTI);
}

GameObject* Nature::GetDryCameraFxSystem() const {
  int none = 0;
  return FindWeatherSystem(*this, none, DryCameraFxSystem::s_RTTI);
}
