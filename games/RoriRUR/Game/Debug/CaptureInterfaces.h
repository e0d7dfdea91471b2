#pragma once
// What the game's developer tools (input recording, camera positions, the
// cheat menu) need of the level module, its player pawn and the AI. Those
// classes come with their own code and take these interfaces as further
// bases; the game asks for each with dynamic_cast and skips what is missing.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/Math/MathTypes.h"

class IBaseCamera;
class IGSObject;

// The player pawn's own part of an input recording, once per input frame.
class IPlayerInput {
 public:
  virtual ~IPlayerInput() = default;
  virtual void RecordInput() = 0;
  virtual void PlayInput() = 0;
};

// Where the player pawn looks.
class IPlayerLook {
 public:
  virtual ~IPlayerLook() = default;
  // Unit vector from the eye along the view.
  virtual vec3 GetLookDirection() const = 0;
  virtual vec3 GetEyePosition() const = 0;
  virtual vec3 GetLookUpVector() const = 0;
  // A blast went off this far away, this strong for the senses (blur and
  // the like); a look that shows nothing of it leaves it alone.
  virtual void ReactToBlast(float distance, float power) { (void)distance, (void)power; }
  // The look's camera-shake list, for what the player rides (a wagon's
  // rattle): a looped shake of this amplitude and noise interval, a timed
  // one, and dropping the finished and looped ones. A look without a
  // shaking camera leaves them alone.
  virtual void AddLoopedShake(float amplitude, float noiseInterval) { (void)amplitude, (void)noiseInterval; }
  virtual void AddTimedShake(float amplitude, float duration, float rumbleStrength, bool withRumble,
                             float noiseInterval) {
    (void)amplitude, (void)duration, (void)rumbleStrength, (void)withRumble, (void)noiseInterval;
  }
  virtual void RemoveFinishedShakes() {}
};

// The player pawn's cheat switch.
class IPlayerCheat {
 public:
  virtual ~IPlayerCheat() = default;
  virtual void SetCheatMode(bool on) = 0;
  virtual bool IsCheatMode() const { return false; }
  virtual void GiveGrenades() {}
  virtual void GiveRifle() {}
};

// The pawn value that the cheat menu and the automatic survey raise to the
// largest float (and the cheat menu lowers to 0 again).
class IPawnSurveyValue {
 public:
  virtual ~IPawnSurveyValue() = default;
  virtual void SetSurveyValue(float value) = 0;
  virtual float GetSurveyValue() const { return 0.0f; }
};

// An AI character's cheat switch.
class IAICheat {
 public:
  virtual ~IAICheat() = default;
  virtual void SetAICheat(bool on) = 0;
};

// The level module as the developer tools see it.
class IModuleCaptureView {
 public:
  virtual ~IModuleCaptureView() = default;
  // The player's pawn, or null.
  virtual IGSObject* GetPlayerPawn() const = 0;
  // The camera of the module's view, or null.
  virtual IBaseCamera* GetModuleViewCamera() const = 0;
  // Keeps the flag and switches the water of the module's view.
  virtual void SetRenderWater(bool on) = 0;
  // Single player: the save the level came from (empty otherwise).
  virtual std::string GetLoadedSaveName() const = 0;
};

// The level a game-start description names.
class IInitInfoLevelName {
 public:
  virtual ~IInitInfoLevelName() = default;
  virtual std::string GetLevelName() const = 0;
};

// The cheat menu's choices, kept with the settings (and in the profile) and
// applied to a level when it starts.
struct CheatMenuParams {
  bool aiCheat = false;
  bool pawnSurveyValue = false;
  bool pawnCheat = false;
  bool weaponCheat = false;
  bool renderTrees = true;
  bool renderGrass = true;
  bool renderWater = true;
  bool renderSky = true;
  bool fxEnabled = true;
  bool odeRender = false;
  bool renderTerrain = true;
  bool renderTinyObjects = true;
  bool renderObjects = true;
  bool simpleObjectsRendering = true;
  // The rows of the developer cheat menu that the level start does not apply.
  int32_t spyMode = 0;
  int32_t waypointDisplay = 0;
  int32_t fightNodeDisplay = 0;
  // The AI characters' debug labels start hidden, as the menu then says.
  bool aiNicks = false;
  bool aiRagdoll = true;

  // From the loaded profile; a profile without the block keeps what is here.
  void Read();
  void Write() const;
};

// The two switches the weapons' firing code reads; the cheat menu sets both.
extern std::array<bool, 2> g_WeaponCheatFlags;
