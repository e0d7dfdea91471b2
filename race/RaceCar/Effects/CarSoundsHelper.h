#pragma once
// The race car's vehicle sounds besides the engine note: nitro, landings,
// collisions, riding and turning on each surface, the surrounding surface
// noise, scraping, suspension, wheels and boost-feat jingles. No list of
// files is kept anywhere: loading asks the engine which numbered variants of
// each sound exist (base name + category [+ "_" + type] + "_NN.wav", 00 .. 09
// then 10, 11 ...; the first missing number ends a list), and each request
// picks one of them.

#include "foundation/RuntimeRand.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class RaceCar;

enum CarSoundCategory : int32_t {
  CSC_NITRO = 0,
  CSC_NITRO_LOOP = 1,
  CSC_FLY = 2,
  CSC_DESTROY = 3,
  CSC_SUSPENSION = 4,
  CSC_LAND = 5,
  CSC_LAND_HARD = 6,
  CSC_COLLIDE_WITH_CAR = 7,
  CSC_COLLIDE_WITH_SURFACE = 8,
  CSC_COLLIDE_WITH_TERRAIN_SURFACE = 9,
  CSC_RIDE = 10,
  CSC_TURN = 11,
  CSC_NITRO_FIREUP = 12,
  CSC_ENV = 13,
  CSC_SCRAPE = 14,
  CSC_NITRO_COOLDOWN = 15,
  CSC_WHEEL = 16,
  CSC_BOOSTFEAT = 17,
};
inline constexpr int kCarSoundCategoryCount = 18;
inline constexpr int kTerrainSurfaceCount = 16;
inline constexpr int kSurfaceMaterialCount = 20;

// File-name parts: the category names, the terrain-map surface names
// (`TerrainSurface`) and the contact material names (`SurfaceMaterial`).
extern const std::array<const char*, kCarSoundCategoryCount> kCarSoundCategoryNames;
extern const std::array<const char*, kTerrainSurfaceCount> kTerrainSurfaceNames;
extern const std::array<const char*, kSurfaceMaterialCount> kSurfaceMaterialNames;

// Variant number as the sound files spell it: two digits below ten.
std::string CarSoundVariantNumber(int number);

// A value that follows its target at a bounded rate.
struct RateLimitedFloat {
  float value = 0.0f;
  float unused = 0.0f;
  float secondsPerUnit = 1.0f;
  void MoveTowards(float dt, float target);
};

struct CarSoundHandlePair {
  int a = 0;
  int b = 0;
};

class CarSoundsHelper {
 public:
  CarSoundsHelper() { m_LastType.fill(-1); }
  virtual ~CarSoundsHelper() = default;
  CarSoundsHelper(const CarSoundsHelper&) = delete;
  CarSoundsHelper& operator=(const CarSoundsHelper&) = delete;

  void SetOwner(RaceCar* owner) { m_Owner = owner; }
  RaceCar* GetOwner() const { return m_Owner; }
  void SetBaseName(const std::string& name) { m_BaseName = name; }
  const std::string& GetBaseName() const { return m_BaseName; }
  bool IsLoaded() const { return m_Loaded; }

  virtual CarSoundHandlePair PlayLayered3D(std::string file, float volume, bool loop, bool keep, int layerA,
                                           int layerB);
  virtual CarSoundHandlePair PlayLayered2D(std::string file, float volume, bool loop, bool keep, int layerA,
                                           int layerB);
  virtual int GetVariantCount(int category) const;
  virtual void LoadSoundLists();
  virtual void ClearSoundLists();
  virtual bool IsCategoryPlaying(int category) const;
  virtual void PlayTypedSound(int category, int type, int variant, float volume, bool loop, bool keep);
  virtual int PlayCategorySound(int category, float volume, bool loop, bool keep, int group, float time);
  virtual void StopCategorySound(int category, float fade);
  virtual void SetCategoryVolume(int category, float volume, int group);
  virtual void CollectResources(std::vector<std::string>& list) const;
  virtual void PlayTypedSoundEx(int category, int type, int sameTypeKey, int variant, float volume, bool loop,
                                bool keep);
  virtual void SetLayerVolumes(int category, float a, float b, int group);
  virtual bool AreLayersPlaying(int category) const;
  virtual void SetLayerBaseVolumes(int category, float a, float b);
  virtual void StopAllSounds();
  virtual void StopLayers(int category);

  int PlayResolvedSound(const std::string& file, float volume, bool loop, bool keep, int impactCategory,
                        int current);

  int GetCategoryHandle(int category) const { return InRange(category) ? m_CategoryHandle[category] : 0; }
  CarSoundHandlePair GetLayers(int category) const { return InRange(category) ? m_Layers[category] : CarSoundHandlePair{}; }
  int GetLastType(int category) const { return InRange(category) ? m_LastType[category] : -1; }
  // The discovered names of a category, and of a typed list (empty for a
  // category without typed lists or a type out of range).
  const std::vector<std::string>& GetVariantNames(int category) const;
  const std::vector<std::string>& GetTypedNames(int category, int type) const;

  // Game time of the last car-to-car collision sound of any car; the race
  // car sets it after each such start.
  static float s_LastCarHitTime;

 private:
  struct VariantList {
    int count = 0;
    std::vector<std::string> names;
  };
  static bool InRange(int category) { return category >= 0 && category < kCarSoundCategoryCount; }
  // The typed lists of a category and how many types it has; null for a
  // category without typed lists.
  VariantList* TypedLists(int category, int& types);
  const VariantList* TypedLists(int category, int& types) const;
  void DiscoverVariants(VariantList& list, const std::string& stem);
  bool IsPlayerCar() const;
  bool IsViewedInView0() const;
  bool IsAttachRefused() const;
  int AttachToCar(const std::string& file, float volume, bool loop, int group, float range) const;
  int FlatAtCar(const std::string& file, float volume, bool loop) const;
  void StopHandle(int& handle, float fade, bool detach) const;
  bool IsHandlePlaying(int handle) const;
  // Variants are drawn from the helper's own stream: what a car sounds like
  // never moves the shared stream the track's animals and birds draw from.
  int RandomIndex(int count) const;

  std::string m_BaseName;
  RaceCar* m_Owner = nullptr;
  std::array<int, kCarSoundCategoryCount> m_CategoryHandle{};
  std::array<CarSoundHandlePair, kCarSoundCategoryCount> m_Layers{};
  bool m_Loaded = false;
  mutable RuntimeRandStream m_VariantRandom;
  std::array<VariantList, kCarSoundCategoryCount> m_Categories;
  std::array<VariantList, kSurfaceMaterialCount> m_CollideSurface;
  std::array<VariantList, kTerrainSurfaceCount> m_CollideTerrain;
  std::array<VariantList, kTerrainSurfaceCount> m_LandHard;
  std::array<VariantList, kTerrainSurfaceCount> m_Land;
  std::array<VariantList, kTerrainSurfaceCount> m_Ride;
  std::array<VariantList, kTerrainSurfaceCount> m_Turn;
  std::array<VariantList, kTerrainSurfaceCount> m_Env;
  std::array<VariantList, kSurfaceMaterialCount> m_Scrape;
  std::array<int32_t, kCarSoundCategoryCount> m_LastType{};
};
