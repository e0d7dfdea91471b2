#pragma once
// The developer settings of "debugconf.scr" that code all over the game reads
// by the key's name. They are written while the configuration is read, before
// the game initialises, and only read afterwards.

#include "foundation/Math/MathTypes.h"

struct DeveloperOptions {
  bool EnableSight = true;
  bool UseDeveloperKeys = false;
  bool UseDeveloperCheats = false;
  int DebugActionEnabled = -1;
  bool UseFKeysWithCtrl = false;
  bool NoLogos = false;
  bool TutorialAvailable = true;
  bool SaveUiPacks = false;
  bool ShowLDMessages = false;
  bool EnableDebugKeys = false;
  bool RecordRoute = false;
  bool EnableObservedChange = false;
  bool DisableGhostMode = false;
  bool UseGhostManager = true;
  bool ForceGhostSave = false;
  bool ExportCheckpointTimes = false;
  bool MarchForward = false;
  bool SandsOfTime = false;
  float SandsOfTimeAmount = 10.0f;
  bool ShowNetworkDebugInfo = false;
  bool DirectionInputCurveSwitch = false;
  bool ShowSpeedometer = false;
  // Every race is over after one lap, for trying a track's
  // finish without driving it through.
  bool SingleLapRace = false;
  bool ShowCarAdvanceOnTrack = false;
  bool ShowBoostfeats = false;
  bool ForceGamepadInput = false;
  // Controls preset pair the developer forces: 0 presets 0/0, 1 presets 1/1,
  // 2 keyboard 1 and pad 5; -1 none.
  int ForceControlsPreset = -1;
  bool EnableSurfaceShowing = false;
  bool CanMoveHud = true;
  bool DieInfo = false;
  bool DieInfoSecond = true;
  vec3 DieInfoColour{1.0f, 1.0f, 1.0f};
  bool RestartInfo = false;
  bool RestartInfoSecond = true;
  vec3 RestartInfoColour{1.0f, 0.0f, 0.0f};
  bool DebugVisualiseMatrices = false;
  bool EnableUnlockAllQuadsButton = false;
  bool EnableQuickEventButton = false;
  bool EnableTimeAttackButton = false;
  // Telemetry reaches a loaded collector only when the developer file asks
  // for it ("VardexSpyEnable 1").
  bool VardexSpyEnable = false;
};

extern DeveloperOptions g_DeveloperOptions;
// Raised when the audio options' hidden pad combination switched the
// developer keys and cheats on in a shipped build; a network level clears it
// as it starts.
extern bool g_bDeveloperSwitchedOnInMenu;
