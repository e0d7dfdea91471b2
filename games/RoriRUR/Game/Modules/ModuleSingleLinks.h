#pragma once
// What the single-player level module asks of the objects of other areas
// while a level is played by one local player: the race mode running it,
// the player pawn and its controller, the main menu module's busy screen,
// destroyable objects, health, and the fade module. Those classes take
// these interfaces as further bases; the module asks with dynamic_cast and
// answers the stated default when an object lacks one.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

class CarInfo;
class CRTTIVoidMethod;
class IControlObject;
class IGSObject;

// The HUD manager's two layers of the level ("HUDManager"): 0 the level's
// HUD, 1 the player's. A fade ends by calling the given script method of
// the given object.
class IModuleHudLayers {
 public:
  virtual ~IModuleHudLayers() = default;
  virtual void FadeLayer(int layer, float seconds, const std::string& text, IGSObject* target,
                         const CRTTIVoidMethod* done) = 0;
  virtual void ShowLayer(int layer) = 0;
  virtual void HideLayer(int layer) = 0;
  virtual void CloseLayer(int layer) = 0;
  virtual void ResetLayer(int layer) = 0;
  virtual bool IsLayerShown(int layer) const = 0;
};

// The fade module's named fades ("FadeOutModule").
class IModuleNamedFade {
 public:
  virtual ~IModuleNamedFade() = default;
  virtual void RunNamedFade(const std::string& name) = 0;
};

// A level object the start of a level puts back to its first state (spawn
// points, dialogs).
class IModuleLevelStartReset {
 public:
  virtual ~IModuleLevelStartReset() = default;
  virtual void ResetAtLevelStart() = 0;
};

// A duel's starter: its parameters may ask for a save before the duel.
class IModuleDuelStarter {
 public:
  virtual ~IModuleDuelStarter() = default;
  virtual bool SavesBeforeDuel() const = 0;
};

// A level object whose actions start the duel of a duel challenge.
class IModuleDuelStartActions {
 public:
  virtual ~IModuleDuelStartActions() = default;
  virtual void RunDuelStartActions() = 0;
};

// The game's secrets service: told which secret items the level holds.
class IModuleSecretsService {
 public:
  virtual ~IModuleSecretsService() = default;
  virtual void SetLevelSecrets(const std::vector<IGSObject*>& secrets) = 0;
};

// The race mode's answers to the single-player module.
class IModuleSingleGameMode {
 public:
  virtual ~IModuleSingleGameMode() = default;
  // Whether the in-game menu may open now, and whether it then needs the
  // main menu module inactive.
  virtual bool MayOpenIngameMenu() const = 0;
  virtual bool IngameMenuNeedsMainMenuInactive() const { return false; }
  // The race reached its result, or its end state blocks game play.
  virtual bool HasGameModeResult() const = 0;
  virtual bool IsInEndState() const = 0;
  virtual void ClearEndState() = 0;
  virtual void OnMissionFailed(const std::string& text, float delay) { (void)text, (void)delay; }
  virtual void OnDuelChallengeStarted() {}
};

// The race mode's side of the race level modules: movies, the player's
// vehicle and the level being ready.
class IModuleRaceGameMode {
 public:
  virtual ~IModuleRaceGameMode() = default;
  virtual void OnModuleMovieStarted(IGSObject* movie) { (void)movie; }
  virtual void OnModuleMovieEnded(IGSObject* movie) { (void)movie; }
  // The local player's vehicle (the race's own query, one answer for all
  // who ask); null when there is none.
  virtual IControlObject* GetPlayerVehicle() const = 0;
  // The vehicle the player rides from now on; null leaves the player on foot.
  virtual void SetPlayerVehicle(IGSObject* vehicle) = 0;
  virtual void OnLevelReady() {}
  // A racer vehicle of the car definition, placed by the mode; null when
  // it cannot make one.
  virtual IGSObject* CreateRacerVehicle(CarInfo* carDefinition) { return (void)carDefinition, nullptr; }
};

// A vehicle the sandbox lays out and switches between.
class IModuleSandboxVehicle {
 public:
  virtual ~IModuleSandboxVehicle() = default;
  virtual void PlaceVehicle(const vec3& position) = 0;
  // Six floats of the respawn state, copied from the vehicle left behind.
  virtual void GetRespawnState(float values[6]) const = 0;
  virtual void SetRespawnState(const float values[6]) = 0;
  virtual void SetVehicleState(int state, int a, int b) = 0;
};

// The player pawn's controller.
class IModulePlayerController {
 public:
  virtual ~IModulePlayerController() = default;
  virtual bool IsControllerActive() const = 0;
  virtual bool MaySave() const { return true; }
  virtual bool MayQuickSave() const { return true; }
  virtual bool IsInCutScene() const { return false; }
};

// The player pawn as the module sees it.
class IModulePlayerPawn {
 public:
  virtual ~IModulePlayerPawn() = default;
  virtual bool IsThePlayer() const { return true; }
  virtual IModulePlayerController* GetModuleController() const { return nullptr; }
  virtual void SetDamageImmunity(float value) = 0;
  virtual float GetDamageImmunity() const = 0;
  virtual void PlaceAt(const vec3& position, const vec3& forward) = 0;
  virtual vec3 GetPlayerPosition() const { return vec3(); }
  virtual vec3 GetPlayerForward() const { return vec3(0.0f, 0.0f, 1.0f); }
  virtual void SetFrozen(bool frozen) { (void)frozen; }
  virtual void SetPaused(bool paused) { (void)paused; }
  virtual void OnLevelFinished() {}
  // The object the pawn operates (a mounted cannon, say); null on foot.
  virtual IGSObject* GetOperatedObject() const { return nullptr; }
};

// Health of a character, for the aim's health readout.
class IModuleHealth {
 public:
  virtual ~IModuleHealth() = default;
  virtual float GetHealth() const = 0;
  virtual float GetMaxHealth() const = 0;
};

// A destroyable object whose explosion waits for the module's frame.
class IModuleDestroyable {
 public:
  virtual ~IModuleDestroyable() = default;
  virtual void ExplodeQueued() = 0;
};

// An object that stops when the movie it is bound to is skipped.
class IModuleMovieBound {
 public:
  virtual ~IModuleMovieBound() = default;
  virtual void StopForMovieSkip() = 0;
};

// Movie settings the skip reads.
class IModuleSkippableMovie {
 public:
  virtual ~IModuleSkippableMovie() = default;
  virtual bool MayBeSkipped() const { return true; }
  virtual bool ShowsPleaseWaitAfterSkip() const { return false; }
  virtual float GetFastForwardFactor() const { return 50.0f; }
  virtual void RunSkipActions() {}
  virtual void StopMovie() {}
};

// The yes/no dialog the module opens over the level.
class IModuleYesNoDialog {
 public:
  virtual ~IModuleYesNoDialog() = default;
  virtual void OnYes() = 0;
  virtual void OnNo() = 0;
};

// The main menu module's loading screen and overlay, as the module polls them.
class IModuleMainMenuState {
 public:
  virtual ~IModuleMainMenuState() = default;
  virtual bool IsLoadingScreenVisible() const { return false; }
  virtual void OnLevelReady() {}
  virtual bool IsInOverlayState() const { return false; }
  virtual void LeaveOverlayState() {}
  // The write-after-load bit of "load game".
  virtual bool TakeWriteAfterLoad() { return false; }
};
