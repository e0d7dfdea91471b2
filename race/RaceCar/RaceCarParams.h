#pragma once
// The records a race car fills from its parameter files: collision areas,
// difficult surfaces, the lights mounted on the player's car, and the one
// process-wide record of vehicle parameters the crash handling reads.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/ScriptCache.h"

// The engine light kinds the race car's lights take.
enum ELightType : int { ELightType_Eerie = 4, ELightType_Headlight = 5 };

struct CollisionArea {
  std::string name;
  vec3 position;
  vec3 size;
  vec3 baseDirection;
  vec4 color;
};

// Ground that slows the car down and saps its power while it rides on it.
struct DifficultSurface {
  float SlowingFactor = 0.0f;
  float SlowingTimeDelta = 1.0f;
  float EnginePowerMul = 1.0f;
  float TargetSpeedKMH = 0.0f;
  float SlidingFrictionMul = 1.0f;
  bool active = false;
};
inline constexpr int kDifficultSurfaceCount = 4;
inline constexpr int kDifficultWater = 0;
inline constexpr int kDifficultSand = 1;
inline constexpr int kDifficultRough = 2;
inline constexpr int kDifficultMud = 3;
inline constexpr const char* kDifficultSurfaceNames[kDifficultSurfaceCount] = {"Water", "Sand", "Rough", "Mud"};
inline constexpr const char* kDifficultSurfacesFile = "DifficultSurfaces.scr";
inline constexpr const char* kEerieLightsFile = "EerieLights.scr";

// Terrain-map codes the surface logic tells apart.
inline constexpr int kTerrainRespawnOptional = 1;
inline constexpr int kTerrainWater = 2;
inline constexpr int kTerrainMud = 3;
inline constexpr int kTerrainDirt = 7;
inline constexpr int kTerrainMetal = 15;

// The terrain surface a contact material stands for (materials 5 .. 17).
int TerrainTypeForMaterial(int material);
// How rough a terrain surface rides, 0 (glass-smooth) and up; what the chase
// camera's ground rumble scales by. Codes outside the map ride as dirt.
float TerrainRoughness(int terrainSurface);

struct EerieLightLists {
  std::vector<vec4> lights;
  std::vector<vec4> colors;
  std::vector<vec3> targets;
  std::vector<vec3> scales;
};

// Ratings of the player's selected vehicle, 0 .. 1 each.
struct VehicleRatings {
  float Acceleration = 0.5f;
  float NitroAcceleration = 0.5f;
  float AirTurn = 0.5f;
};

using EvaluationFn = float (*)(float);

struct VehicleParams {
  float leading[2] = {500.0f, 200.0f};
  float FallFactor = 1000.0f;
  float FallFactorBarrierMult = 1.2f;
  float ExplodeFactor = 5000.0f;
  float LandFallFactorMultiplier = 3.0f;
  float LooseControlFactor = 1000.0f;
  float CrashSpeedReduction = 0.5f;
  float CrashSpeedReductionTreshold = 0.75f;
  float CollisionShakeTreshold = 500.0f;
  float BadLandingSlowdown[5] = {0.0f, 0.0f, 0.333f, 0.666f, 0.999f};
  float TreesCollisionMult[2] = {1.0f, 1.0f};
  EvaluationFn EvaluationFunction = nullptr;
  float BarrierRotationMultiplier = 1.0f;
  float BarrierGlueForce = 0.0f;
  float BarrierSpeedLimit = 60.0f * 27.7778f;
  float BarrierSpeedAbsorber = 0.95f;
  float BarrierCamShakeMultiplier = 4.0f;
  float BarrierCamShakeScrapeMultiplier = 4.0f;
  bool BarrierEnableSelfTurning = false;
  float SlowMotionOnCrashTimeMult = 1.0f;
  bool EnableDamagePostProcess = true;
  bool EnablePostCrashTimeSpeedUp = true;
  float PhysicsMass = 1000.0f;
  vec3 PhysicsMassScale{1.0f, 1.0f, 1.0f};
  vec3 PhysicsMassShift;
  float PhysicsFriction[2] = {10.0f, 5.0f};
  vec3 BlackBeltsOnDeath{-1.0f, -1.0f, 0.1f};
  float GlowPostProcess[6] = {-1.0f, 0.5f, 0.1f, 0.1f, 0.5f, -1.0f};
  float MotionBlurPostProcess[6] = {-1.0f, 0.5f, 0.1f, 0.1f, 0.5f, -1.0f};
  float RespawnScreenDelay = 2.0f;
  bool loaded = false;
};

inline constexpr const char* kVehicleParamsFolder = "Data/Logic/VehicleParams/";
// The one record of the process; its defaults stand until the first read.
VehicleParams& GetVehicleParams();
// Reads the folder's file into the record once per process; later calls return at once.
void ReadVehicleParamsFile(const char* fileName);
// Back to the defaults and unread (tests and a fresh engine).
void ResetVehicleParams();
