// The nature's weather (the rain's sounds and places on a rainy level, the
// dust effects of a dry one) and the developer's keys that try out the
// adaptive music.
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/World/Ambience/AdaptiveMusic.h"
#include "games/RoriRUR/Game/World/Ambience/DryCameraFxSystem.h"
#include "games/RoriRUR/Game/World/Ambience/RainSoundSystem.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"

extern const CRTTIVoidMethod g_NatureCreateRainSystemsMethod(&Nature::s_RTTI, "CreateRainSystems",
                                                      &ScriptMethod<Nature, &Nature::CreateRainSystems>);
extern const CRTTIVoidMethod g_NatureCreateDrySystemsMethod(&Nature::s_RTTI, "CreateDrySystems",
                                                     &ScriptMethod<Nature, &Nature::CreateDrySystems>);

namespace {

constexpr float kNatureWeatherDelay = 1.0f;
constexpr int kLeftControlKey = 29;
constexpr int kRightControlKey = 157;
// The digit keys 0 to 5 choose the styles 0 to 5.
constexpr int kMusicStyleKeys[] = {11, 2, 3, 4, 5, 6};
constexpr const char* kTestMusicFiles[] = {
    "Data/Sounds/Music/adaptive_test_0.wav", "Data/Sounds/Music/adaptive_test_1.wav",
    "Data/Sounds/Music/adaptive_test_2.wav", "Data/Sounds/Music/adaptive_test_3.wav",
    "Data/Sounds/Music/adaptive_test_4.wav", "Data/Sounds/Music/adaptive_test_5.wav"};

int MusicStyleOfKey(int key) {
  for (int style = 0; style < 6; ++style) {
    if (kMusicStyleKeys[style] == key) return style;
  }
  return -1;
}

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
  if (FXDefsManager* defs = FindFXDefsManager(this)) RegisterEffectNameLists(*defs, kDryNearFX, kDryFarFX);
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

// ---- the developer's music keys ----

// Control and a digit, with the developer keys on: the first such key makes
// one test piece per style, then each asks for its style at the next bar.
bool Nature::OnInputKey(int key, bool pressed) {
  if (!pressed || !g_DeveloperOptions.UseDeveloperKeys) return false;
  if (!engine::Devices().IsKeyDown(kLeftControlKey) && !engine::Devices().IsKeyDown(kRightControlKey)) return false;
  const int style = MusicStyleOfKey(key);
  if (style < 0) return false;
  if (!m_TestMusicMade) {
    m_TestMusicMade = true;
    for (int s = 0; s < 6; ++s) {
      const std::string name = "TestMusicStyle" + std::to_string(s);
      auto* piece = dynamic_cast<AdaptiveMusic*>(CreateObjectUncreated(&AdaptiveMusic::s_RTTI, name.c_str()));
      if (!piece) continue;
      piece->m_MusicStyle = s;
      piece->SetWaveFile(kTestMusicFiles[s]);
      piece->CompleteCreation(true);
      piece->InitObject(this);
    }
    m_MusicSystem.Init(this, static_cast<float>(GetTime()));
  }
  m_MusicSystem.PushStyleEvent(style);
  return false;
}
