/*
 * Turns a request for a category of car sound into one file and a running engine sound, and stores
 * the handle so that later calls can keep, retune or stop it. Owner and base name have to be set
 * before LoadSoundLists fills the variant lists; until then requests that draw from the lists
 * start nothing. New handles go to m_CategoryHandle, or to m_Layers for the two-layer riding sound
 * of PlayTypedSoundEx. For typed requests m_LastType holds the type last played, which helps
 * decide whether keep continues the running sound.
 */
#include "race/RaceCar/Effects/CarSoundsHelper.h"

#include <algorithm>

#include "foundation/RuntimeRand.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/RaceCar/RaceCar.h"

// The index is the CarSoundCategory value and the text goes into the file names, so a new category
// needs its entry at the same position. A forgotten last entry would be a null pointer, which
// LoadSoundLists would append to a string.
const std::array<const char*, kCarSoundCategoryCount> kCarSoundCategoryNames = {
    "NITRO",     "NITRO_LOOP", "FLY",          "DESTROY", "SUSPENSION",   "LAND",           "LAND_HARD",
    "COLLIDE_WITH_CAR", "COLLIDE_WITH_SURFACE", "COLLIDE_WITH_TERRAIN_SURFACE", "RIDE", "TURN", "NITRO_FIREUP",
    "ENV",       "SCRAPE",     "NITRO_COOLDOWN", "WHEEL",  "BOOSTFEAT"};

// The leading underscore of the second entry is part of the name, so its landing files have two in
// a row: LAND__TT_RESPAWN_OPTIONAL_00.wav after the base name.
const std::array<const char*, kTerrainSurfaceCount> kTerrainSurfaceNames = {
    "TT_RESPAWN", "_TT_RESPAWN_OPTIONAL", "TT_WATER", "TT_MUD",  "TT_GRAVEL", "TT_SNOW",
    "TT_GRASS",   "TT_DIRT",              "TT_RESERVED1", "TT_RESERVED2", "TT_ROCK", "TT_WOOD",
    "TT_SOIL",    "TT_LOOSE_GRAVEL",      "TT_SAND",  "TT_METAL"};

const std::array<const char*, kSurfaceMaterialCount> kSurfaceMaterialNames = {
    "Unknown", "Flexible", "Fire",  "Water",      "Snow",  "Grass", "Ground", "Mud",   "Gravel", "Flesh",
    "Rubber",  "Wood",     "Plastic", "Plexiglass", "Glass", "Ice",   "Metal",  "Stone", "NoRide", "Destroyable"};

float CarSoundsHelper::s_LastCarHitTime = 0.0f;

namespace car_sounds_helper {
constexpr float kStopFade = 0.3f;
constexpr int kOwnGroup = SoundGroups::kVehicleSfx;
// Sounds the player hears flat rather than from the car.
bool IsFlatForPlayer(int category) {
  switch (category) {
    case CSC_NITRO: case CSC_NITRO_LOOP: case CSC_DESTROY: case CSC_COLLIDE_WITH_CAR:
    case CSC_NITRO_FIREUP: case CSC_NITRO_COOLDOWN:
      return true;
    default:
      return false;
  }
}
bool IsImpactCategory(int category) {
  return category == CSC_LAND || category == CSC_LAND_HARD || category == CSC_COLLIDE_WITH_SURFACE ||
         category == CSC_COLLIDE_WITH_TERRAIN_SURFACE;
}
}  // namespace car_sounds_helper

std::string CarSoundVariantNumber(int number) {
  return number < 10 && number >= 0 ? "0" + std::to_string(number) : std::to_string(number);
}

void RateLimitedFloat::MoveTowards(float dt, float target) {
  // At secondsPerUnit 2 and dt 0.1 the step is 0.05, so a value of 0 heading for 1 becomes 0.05,
  // while one closer than that lands on the target. secondsPerUnit must be above zero and dt not
  // negative, or std::clamp would get its bounds reversed.
  const float step = dt / secondsPerUnit;
  value += std::clamp(target - value, -step, step);
}

// ---- lists ----

CarSoundsHelper::VariantList* CarSoundsHelper::TypedLists(int category, int& types) {
  // The terrain count is the default; the two material categories overwrite it, and a category
  // without lists sets 0, so that loops up to types never touch the null pointer.
  types = kTerrainSurfaceCount;
  switch (category) {
    case CSC_COLLIDE_WITH_SURFACE: types = kSurfaceMaterialCount; return m_CollideSurface.data();
    case CSC_SCRAPE: types = kSurfaceMaterialCount; return m_Scrape.data();
    case CSC_COLLIDE_WITH_TERRAIN_SURFACE: return m_CollideTerrain.data();
    case CSC_LAND: return m_Land.data();
    case CSC_LAND_HARD: return m_LandHard.data();
    case CSC_RIDE: return m_Ride.data();
    case CSC_TURN: return m_Turn.data();
    case CSC_ENV: return m_Env.data();
    default: types = 0; return nullptr;
  }
}

const CarSoundsHelper::VariantList* CarSoundsHelper::TypedLists(int category, int& types) const {
  return const_cast<CarSoundsHelper*>(this)->TypedLists(category, types);
}

// Appends, so the list must be empty beforehand; count and names.size() grow together. With files
// 00, 01 and 03 present the list holds two names, since the gap at 02 ends it, and a set without
// 00 stays empty.
void CarSoundsHelper::DiscoverVariants(VariantList& list, const std::string& stem) {
  for (int number = 0;; ++number) {
    std::string name = stem + "_" + CarSoundVariantNumber(number) + ".wav";
    if (!engine::Sound().SoundFileExists(name)) break;
    list.names.push_back(std::move(name));
    ++list.count;
  }
}

void CarSoundsHelper::LoadSoundLists() {
  if (m_Loaded) return;
  ClearSoundLists();
  // No separator is put between base name and category, so the base name has to bring its own:
  // "car_" gives car_NITRO_00.wav.
  for (int c = 0; c < kCarSoundCategoryCount; ++c) DiscoverVariants(m_Categories[c], m_BaseName + kCarSoundCategoryNames[c]);
  for (int c : {CSC_COLLIDE_WITH_SURFACE, CSC_COLLIDE_WITH_TERRAIN_SURFACE, CSC_LAND, CSC_LAND_HARD, CSC_RIDE, CSC_TURN,
                CSC_ENV, CSC_SCRAPE}) {
    int types = 0;
    VariantList* lists = TypedLists(c, types);
    // The array length tells which name table applies, which works only while the material and
    // terrain counts differ (20 and 16).
    const bool materials = types == kSurfaceMaterialCount;
    for (int t = 0; t < types; ++t) {
      const char* type = materials ? kSurfaceMaterialNames[t] : kTerrainSurfaceNames[t];
      DiscoverVariants(lists[t], m_BaseName + kCarSoundCategoryNames[c] + "_" + type);
    }
  }
  m_Loaded = true;
}

void CarSoundsHelper::ClearSoundLists() {
  for (int c = 0; c < kCarSoundCategoryCount; ++c) {
    m_Categories[c] = VariantList();
    m_LastType[c] = -1;
    StopCategorySound(c, car_sounds_helper::kStopFade);
    int types = 0;
    VariantList* lists = TypedLists(c, types);
    for (int t = 0; t < types; ++t) lists[t] = VariantList();
  }
  m_Loaded = false;
}

int CarSoundsHelper::GetVariantCount(int category) const { return InRange(category) ? m_Categories[category].count : 0; }

const std::vector<std::string>& CarSoundsHelper::GetVariantNames(int category) const {
  static const std::vector<std::string> kNone;
  return InRange(category) ? m_Categories[category].names : kNone;
}

const std::vector<std::string>& CarSoundsHelper::GetTypedNames(int category, int type) const {
  static const std::vector<std::string> kNone;
  int types = 0;
  const VariantList* lists = TypedLists(category, types);
  return lists && type >= 0 && type < types ? lists[type].names : kNone;
}

void CarSoundsHelper::CollectResources(std::vector<std::string>& list) const {
  for (const VariantList& category : m_Categories) list.insert(list.end(), category.names.begin(), category.names.end());
  for (int c : {CSC_COLLIDE_WITH_SURFACE, CSC_COLLIDE_WITH_TERRAIN_SURFACE, CSC_LAND, CSC_LAND_HARD, CSC_TURN, CSC_RIDE,
                CSC_ENV, CSC_SCRAPE}) {
    int types = 0;
    const VariantList* lists = TypedLists(c, types);
    for (int t = 0; t < types; ++t) list.insert(list.end(), lists[t].names.begin(), lists[t].names.end());
  }
}

// ---- engine calls ----

int CarSoundsHelper::RandomIndex(int count) const { return count > 0 ? m_VariantRandom.Next() % count : 0; }

bool CarSoundsHelper::IsPlayerCar() const { return m_Owner && m_Owner->IsPlayerSoundSet(); }

bool CarSoundsHelper::IsViewedInView0() const {
  const CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  return camera && m_Owner && camera->GetTarget() == static_cast<IGSObject*>(m_Owner) && camera->GetRaceView() == 0;
}

int CarSoundsHelper::AttachToCar(const std::string& file, float volume, bool loop, int group, float range) const {
  // The engine's limited start refuses a computer car's sounds once too many
  // are tracked; the player's car is never refused.
  return SoundAttachToObjectLimited(group, m_Owner, file.c_str(), loop, volume, range, vec3());
}

int CarSoundsHelper::FlatAtCar(const std::string& file, float volume, bool loop) const {
  const vec3 p = m_Owner->GetWorldPosition();
  return SoundPlay2DAtPosition(m_Owner, file.c_str(), p, loop, volume);
}

bool CarSoundsHelper::IsHandlePlaying(int handle) const { return handle != 0 && m_Owner && m_Owner->SoundIsPlaying(handle); }

void CarSoundsHelper::StopHandle(int& handle, float fade, bool detach) const {
  if (handle == 0) return;
  if (m_Owner) {
    // The state is read before StopSound so that the stop itself cannot change the decision to
    // detach. The handle is zeroed even without an owner, which makes a second stop do nothing.
    const bool playing = m_Owner->SoundIsPlaying(handle);
    m_Owner->StopSound(handle, fade);
    if (detach && playing) m_Owner->DetachSound(handle);
  }
  handle = 0;
}

// ---- playing ----

int CarSoundsHelper::PlayResolvedSound(const std::string& file, float volume, bool loop, bool keep, int impactCategory,
                                       int current) {
  // The parameter current is a copy, so the caller has to store the result over its old handle, be
  // it the kept sound, a new one or 0 for no owner. Keeping only updates the volume; file and loop
  // are then ignored.
  if (!m_Owner) return 0;
  if (IsHandlePlaying(current)) {
    if (keep) {
      SoundSetVolume(car_sounds_helper::kOwnGroup, current, volume);
      return current;
    }
    // An impact lets the one before ring out on its own.
    if (impactCategory < 0) StopHandle(current, car_sounds_helper::kStopFade, true);
  }
  if (impactCategory >= 0 && IsPlayerCar()) {
    return SoundPlaySound2D(m_Owner, file.c_str(), loop, volume, car_sounds_helper::kOwnGroup, 0);
  }
  return AttachToCar(file, volume, loop, car_sounds_helper::kOwnGroup, -1.0f);
}

void CarSoundsHelper::PlayTypedSound(int category, int type, int variant, float volume, bool loop, bool keep) {
  if (!m_Owner || !InRange(category)) return;
  // Has to be read before m_LastType is overwritten below. With keep, type 3 after type 3
  // continues a playing sound, while type 4 after 3 starts a new one.
  const bool keepNow = keep && type == m_LastType[category];
  std::string file;
  int impact = -1;
  if (type < 0) {
    const VariantList& plain = m_Categories[category];
    if (plain.count == 0) return;
    m_LastType[category] = -1;
    // A variant outside the list means a random pick: with three files, 0 to 2 are honoured and -1
    // or 3 draws one. Typed lists ignore variant.
    const bool given = variant >= 0 && variant < plain.count;
    file = plain.names[given ? variant : RandomIndex(plain.count)];
    // A destruction counts as an impact only when picked at random; with a given variant it stops
    // the sound before it.
    if (car_sounds_helper::IsImpactCategory(category) || (category == CSC_DESTROY && !given)) impact = category;
  } else {
    int types = 0;
    const VariantList* lists = TypedLists(category, types);
    if (lists) {
      if (type >= types) return;
      const VariantList& typed = lists[type];
      if (typed.count == 0) {
        // Falls back to the category's plain list. The recursion is one deep, because a negative
        // type takes the branch above, and that branch records type -1, so keep also works across
        // repeated fallbacks. Scraping has no fallback and starts nothing.
        if (category != CSC_SCRAPE) PlayTypedSound(category, -1, variant, volume, loop, keep);
        return;
      }
      file = typed.names[RandomIndex(typed.count)];
      m_LastType[category] = type;
      if (car_sounds_helper::IsImpactCategory(category)) impact = category;
      if ((category == CSC_RIDE || category == CSC_ENV) && IsViewedInView0()) {
        m_CategoryHandle[category] = FlatAtCar(file, volume, loop);
        return;
      }
    } else {
      const VariantList& plain = m_Categories[category];
      if (plain.count == 0) return;
      file = plain.names[RandomIndex(plain.count)];
      // These categories have one list for all types; the type is stored only so that a change of
      // it ends a kept sound.
      m_LastType[category] = type;
    }
  }
  m_CategoryHandle[category] = PlayResolvedSound(file, volume, loop, keepNow, impact, m_CategoryHandle[category]);
}

void CarSoundsHelper::PlayTypedSoundEx(int category, int type, int sameTypeKey, int variant, float volume, bool loop,
                                       bool keep) {
  if (!m_Owner || !InRange(category)) return;
  const bool keepNow = keep && m_LastType[category] == sameTypeKey;
  int types = 0;
  // Scraping is taken out of the typed lists here and draws from the plain one, which
  // PlayTypedSound refuses to do for it.
  const VariantList* lists = category == CSC_SCRAPE ? nullptr : TypedLists(category, types);
  std::string file;
  if (category == CSC_RIDE) {
    if (type < 0 || sameTypeKey < 0 || type >= types || sameTypeKey >= types) return;
    // Riding takes its file from the list of sameTypeKey, but only if type has files too. For type
    // 3 and key 4 with list 3 empty, the plain list is used; playing layers are then kept whatever
    // keep says, as that sound belongs to no surface, and m_LastType stays as it was.
    const bool typed = lists[type].count > 0 && lists[sameTypeKey].count > 0;
    const VariantList& source = typed ? lists[sameTypeKey] : m_Categories[category];
    if (source.count == 0) return;
    file = source.names[RandomIndex(source.count)];
    if (typed) m_LastType[category] = sameTypeKey;
    const bool keepLayers = typed ? keepNow : true;
    CarSoundHandlePair& layers = m_Layers[category];
    layers = IsViewedInView0() ? PlayLayered2D(file, volume, loop, keepLayers, layers.a, layers.b)
                               : PlayLayered3D(file, volume, loop, keepLayers, layers.a, layers.b);
    return;
  }
  if (lists) {
    if (type < 0 || type >= types) return;
    if (lists[type].count == 0) {
      PlayTypedSound(category, -1, variant, volume, loop, keep);
      return;
    }
    file = lists[type].names[RandomIndex(lists[type].count)];
    m_LastType[category] = type;
    if (category == CSC_ENV) {
      m_CategoryHandle[category] = AttachToCar(file, volume, false, SoundGroups::kEnvironmentSfx, -1.0f);
      return;
    }
  } else {
    const VariantList& plain = m_Categories[category];
    if (plain.count == 0) return;
    file = plain.names[RandomIndex(plain.count)];
    m_LastType[category] = type;
  }
  m_CategoryHandle[category] = PlayResolvedSound(file, volume, loop, keepNow, -1, m_CategoryHandle[category]);
}

CarSoundHandlePair CarSoundsHelper::PlayLayered3D(std::string file, float volume, bool loop, bool keep, int layerA,
                                                  int layerB) {
  CarSoundHandlePair result;
  if (!m_Owner) return result;
  // Layer a goes on as long as it plays, whatever keep says; only layer b is exchanged when keep
  // is false. At volume 0.8 fresh layers start at 0.4 and 0.8, and one that goes on is set to the
  // full 0.8.
  if (IsHandlePlaying(layerA)) {
    SoundSetVolume(car_sounds_helper::kOwnGroup, layerA, volume);
    result.a = layerA;
  }
  if (layerB != 0 && keep && IsHandlePlaying(layerB)) {
    SoundSetVolume(car_sounds_helper::kOwnGroup, layerB, volume);
    result.b = layerB;
  } else if (layerB != 0 && !keep && IsHandlePlaying(layerB)) {
    StopHandle(layerB, car_sounds_helper::kStopFade, true);
  }
  if (result.a == 0) result.a = AttachToCar(file, 0.5f * volume, loop, car_sounds_helper::kOwnGroup, -1.0f);
  if (result.b == 0) result.b = AttachToCar(file, volume, loop, car_sounds_helper::kOwnGroup, -1.0f);
  return result;
}

// Works as PlayLayered3D does, but layer a never loops: once it has run out, the next request
// starts it anew at half volume. An exchanged layer b is stopped without a detach.
CarSoundHandlePair CarSoundsHelper::PlayLayered2D(std::string file, float volume, bool loop, bool keep, int layerA,
                                                  int layerB) {
  CarSoundHandlePair result;
  if (!m_Owner) return result;
  if (IsHandlePlaying(layerA)) {
    SoundSetVolume(car_sounds_helper::kOwnGroup, layerA, volume);
    result.a = layerA;
  }
  if (layerB != 0 && keep && IsHandlePlaying(layerB)) {
    SoundSetVolume(car_sounds_helper::kOwnGroup, layerB, volume);
    result.b = layerB;
  } else if (layerB != 0 && !keep && IsHandlePlaying(layerB)) {
    StopHandle(layerB, car_sounds_helper::kStopFade, false);
  }
  if (result.a == 0) result.a = FlatAtCar(file, 0.5f * volume, false);
  if (result.b == 0) result.b = FlatAtCar(file, volume, loop);
  return result;
}

int CarSoundsHelper::PlayCategorySound(int category, float volume, bool loop, bool keep, int group, float time) {
  if (!InRange(category)) return 0;
  // A stamp from a later time belongs to a level played before this one.
  const float last = s_LastCarHitTime;
  // One stamp shared by all cars thins out the hits of computer cars. With the last hit at 10.0, a
  // request at 10.05 is dropped (9.95 < 10.0) and one at 10.2 passes. The player's car is exempt,
  // and the stamp is only read here.
  if (category == CSC_COLLIDE_WITH_CAR && !IsPlayerCar() && last <= time && time - 0.1f < last) return 0;
  if (!m_Owner) return 0;
  // A reference into m_CategoryHandle, so stopping zeroes the stored handle and an empty list then
  // leaves 0 behind. A kept sound retains its volume, in contrast to PlayResolvedSound.
  int& handle = m_CategoryHandle[category];
  if (IsHandlePlaying(handle)) {
    if (keep) return handle;
    StopHandle(handle, car_sounds_helper::kStopFade, true);
  }
  const VariantList& plain = m_Categories[category];
  if (plain.count == 0) return 0;
  int index = RandomIndex(plain.count);
  // Variant 2 is redrawn once, not banned: with four files its share falls from a quarter to about
  // a sixteenth.
  if (category == CSC_COLLIDE_WITH_CAR && index == 2) index = RandomIndex(plain.count);
  const std::string& file = plain.names[index];
  if (IsPlayerCar() && car_sounds_helper::IsFlatForPlayer(category)) {
    handle = SoundPlaySound2D(m_Owner, file.c_str(), loop, volume, group, 0);
  } else {
    handle = AttachToCar(file, volume, loop, group, m_Owner->GetEngineSoundRange());
  }
  return handle;
}

// ---- stopping and volumes ----

void CarSoundsHelper::StopCategorySound(int category, float fade) {
  if (InRange(category)) StopHandle(m_CategoryHandle[category], fade, true);
}

void CarSoundsHelper::StopLayers(int category) {
  if (!InRange(category)) return;
  StopHandle(m_Layers[category].a, car_sounds_helper::kStopFade, true);
  StopHandle(m_Layers[category].b, car_sounds_helper::kStopFade, true);
}

void CarSoundsHelper::StopAllSounds() {
  for (int c = 0; c < kCarSoundCategoryCount; ++c) {
    StopCategorySound(c, car_sounds_helper::kStopFade);
    StopLayers(c);
  }
}

void CarSoundsHelper::SetCategoryVolume(int category, float volume, int group) {
  if (InRange(category) && m_CategoryHandle[category] != 0) SoundSetVolume(group, m_CategoryHandle[category], volume);
}

void CarSoundsHelper::SetLayerVolumes(int category, float a, float b, int group) {
  if (!InRange(category)) return;
  if (m_Layers[category].a != 0) SoundSetVolume(group, m_Layers[category].a, a);
  if (m_Layers[category].b != 0) SoundSetVolume(group, m_Layers[category].b, b);
}

// Sets the frequency factor of each layer, so it changes their playback frequency and leaves the
// volumes from SetLayerVolumes alone.
void CarSoundsHelper::SetLayerBaseVolumes(int category, float a, float b) {
  if (!InRange(category)) return;
  if (m_Layers[category].a != 0) SoundSetFrequencyFactor(car_sounds_helper::kOwnGroup, m_Layers[category].a, a);
  if (m_Layers[category].b != 0) SoundSetFrequencyFactor(car_sounds_helper::kOwnGroup, m_Layers[category].b, b);
}

bool CarSoundsHelper::IsCategoryPlaying(int category) const {
  return InRange(category) && IsHandlePlaying(m_CategoryHandle[category]);
}

bool CarSoundsHelper::AreLayersPlaying(int category) const {
  return InRange(category) && IsHandlePlaying(m_Layers[category].a) && IsHandlePlaying(m_Layers[category].b);
}
