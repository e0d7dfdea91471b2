// What a network level names for precaching: everything any player, game
// mode or message of a match may bring, so nothing is read from disk while
// players fight. Names are appended as they come; duplicates stay.

#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/services/host_readiness.h"

namespace {

// Entries are passed on exactly as written, some as bare file names, some with a folder and some
// without an extension. GetResourcesUsed adds no path or suffix to them.
const char* const kNetSharedNames[] = {
    "WUQ2_MultiP_Won_01.ogg", "WUQ2_MultiP_Loose_01.ogg", "MP_FEinfo_04.ogg", "time_out.wav", "", "",
    "you_are_wanted.wav",
    // The net-message sound table.
    "Data/Sounds/Net/Msg/Default", "Data/Sounds/Net/Msg/Server", "Data/Sounds/Net/Msg/System",
    "Data/Sounds/Net/Msg/Game", "Data/Sounds/Net/Msg/Chat", "Data/Sounds/Net/Msg/ChatMy", "wuq_flag_is_mine",
    "CTFOwnBaseLost", "CTFFlagDelivered", "CTFFlagCaptured", "Data/Sounds/Net/Msg/PlayerExcluded",
    // The objective-message sound table.
    "Data/Sounds/Net/Msg/ObjectCaptured", "Data/Sounds/Net/Msg/FlagCaptured", "Data/Sounds/Net/Msg/FlagDelivered",
    "Data/Sounds/Net/Msg/FlagReturned", "Data/Sounds/Net/Msg/FlagDropped", "Data/Sounds/Net/Msg/BaseDestroyed",
    "WUQ2_MultiP_Mini_Loose_01.ogg", "WUQ2_MultiP_Mini_Won_01.ogg", "WUQ2_MultiP_Won_02.ogg",
    "WUQ2_MultiP_Loose_02.ogg", "Data/Sounds/Net/MP_FEinfo_02.ogg", "Data/Sounds/Net/MP_FEinfo_01.ogg",
    "Mission_Objective", "reward.wav"};
// Adding or removing a name stops the build until this count is changed as well.
static_assert(std::size(kNetSharedNames) == 32);

// GetResourcesUsed appends these ahead of the player voices, and the body sounds after them.
const char* const kNetSoundsBeforeVoices[] = {"data/sounds/explosion/dynamite_explosion_new.wav",
                                              "data/sounds/explosion/dynamite_explosion.wav",
                                              "data/sounds/weapon/dynamitestickshoot.wav"};

// The heart-beat and hard-breathing files stand both at the start and at the end of the first
// group, so each enters the list twice.
const char* const kNetBodySounds[] = {
    "Dace_Heart_Beat.wav", "Dace_Hard_Breathing.ogg", "armour_self_hit.wav", "climb.wav", "EndOfJump1.wav",
    "EndOfJump2.wav", "EndOfJump_Ground_00.wav", "EndOfJump_Ground_01.wav", "EndOfJump_Wood_00.wav",
    "EndOfJump_Wood_01.wav", "gun_face_hit.wav", "HitFlesh_01.wav", "HitFlesh_02.wav", "HitFlesh_03.wav",
    "leg_wave.wav", "OnFireDamage_00.wav", "OnFireDamage_01.wav", "OnFireDamage_02.wav", "OnFireDamage_03.wav",
    "OnFireDamage_04.wav", "OnFireDamage_05.wav", "Preacher_Armour_Hit.wav", "Dace_Hard_Breathing.ogg",
    "Dace_Heart_Beat.wav",
    // Physics.
    "data/sounds/ode/pushattrition/heavy_ground_attrition_00.wav",
    "data/sounds/ode/pushattrition/heavy_metal_attrition_00.wav",
    "data/sounds/ode/pushattrition/heavy_stone_attrition_00.wav",
    "data/sounds/ode/pushattrition/heavy_wood_attrition_00.wav",
    "data/sounds/ode/pushattrition/light_ground_attrition_00.wav",
    "data/sounds/ode/pushattrition/light_metal_attrition_00.wav",
    "data/sounds/ode/pushattrition/light_stone_attrition_00.wav",
    "data/sounds/ode/pushattrition/light_wood_attrition_00.wav", "data/sounds/ode/scratching_joint_metal_00.wav",
    "data/sounds/ode/scratching_joint_metal_01.wav", "data/sounds/ode/scratching_joint_metal_02.wav",
    "data/sounds/ode/scratching_joint_wood_00.wav", "data/sounds/ode/scratching_joint_wood_01.wav",
    "data/sounds/ode/scratching_joint_wood_02.wav", "data/sounds/mission_objective.wav",
    "data/sounds/money_taking.wav", "data/sounds/pickupweapon.wav",
    // Ricochets.
    "data/sounds/weapon/ricground_0.wav", "data/sounds/weapon/ricground_1.wav", "data/sounds/weapon/ricground_2.wav",
    "data/sounds/weapon/ricground_3.wav", "data/sounds/weapon/ricground_4.wav", "data/sounds/weapon/ricmetal_2.wav",
    "data/sounds/weapon/ricmetal_3.wav", "data/sounds/weapon/ricmetal_4.wav", "data/sounds/weapon/ricstone_0.wav",
    "data/sounds/weapon/ricstone_1.wav", "data/sounds/weapon/ricwater_0.wav", "data/sounds/weapon/ricwater_1.wav",
    "data/sounds/weapon/ricwood_1.wav", "data/sounds/weapon/ricwood_4.wav"};

// Each name becomes part of a file name in AddFootsteps, so a new surface needs four files,
// numbered 0 to 3.
const char* const kNetStepSurfaces[] = {"concrete", "dirt", "metal", "water", "wood"};

// Fifteen classes a set; the Alpha and Beta sets name the same classes.
const char* const kNetWeaponClasses[] = {
    "WeaponDynamiteStickNet", "WeaponBowNet", "WeaponPistolCogswellNet", "WeaponPistolPeacemakerNet",
    "WeaponPistolWalkerNet", "WeaponPistolDerringerNet", "WeaponDynamiteStickNet", "WeaponPistolLemantNet",
    "WeaponRifleRemingtonNet", "WeaponRifleRemingtonSawOffNet", "WeaponPistolSchofieldNet", "WeaponPistolVolcanic",
    "WeaponRifleWinchesterScopeNet", "WeaponRifleWinchesterNet", "WeaponRifleSharpsScopeNet", "WeaponRifleSharpsNet",
    "WeaponBowAlphaNet", "WeaponPistolCogswellAlphaNet", "WeaponPistolPeacemakerAlphaNet",
    "WeaponPistolWalkerAlphaNet", "WeaponPistolDerringerAlphaNet", "WeaponDynamiteStickAlphaNet",
    "WeaponPistolLemantAlphaNet", "WeaponRifleRemingtonAlphaNet", "WeaponRifleRemingtonSawOffAlphaNet",
    "WeaponPistolSchofieldAlphaNet", "WeaponPistolVolcanic", "WeaponRifleWinchesterScopeAlphaNet",
    "WeaponRifleWinchesterAlphaNet", "WeaponRifleSharpsScopeAlphaNet", "WeaponRifleSharpsAlphaNet",
    "WeaponBowBetaNet", "WeaponPistolCogswellBetaNet", "WeaponPistolPeacemakerBetaNet", "WeaponPistolWalkerBetaNet",
    "WeaponPistolDerringerBetaNet", "WeaponDynamiteStickBetaNet", "WeaponPistolLemantBetaNet",
    "WeaponRifleRemingtonBetaNet", "WeaponRifleRemingtonSawOffBetaNet", "WeaponPistolSchofieldBetaNet",
    "WeaponPistolVolcanic", "WeaponRifleWinchesterScopeBetaNet", "WeaponRifleWinchesterBetaNet",
    "WeaponRifleSharpsScopeBetaNet", "WeaponRifleSharpsBetaNet"};
// The count is one leading WeaponDynamiteStickNet plus three sets of fifteen: 1 + 45 = 46. That
// class therefore comes twice and WeaponPistolVolcanic three times, and their resources are asked
// for each time.
static_assert(std::size(kNetWeaponClasses) == 46);

void AddMultiplayerVoices(std::vector<std::string>& list) {
  // Number of hit sounds for players 1, 2 and 3, read at player - 1. MPPlayer1 runs to _Hit_7, the
  // other two stop at _Hit_6. With four death sounds each, that makes 12 + 19 = 31 names. Raising
  // the player limit needs another entry here.
  const int hits[] = {7, 6, 6};
  for (int player = 1; player <= 3; ++player) {
    const std::string prefix = "MPPlayer" + std::to_string(player);
    for (int i = 1; i <= 4; ++i) list.push_back(prefix + "_Die_" + std::to_string(i) + ".wav");
    for (int i = 1; i <= hits[player - 1]; ++i) list.push_back(prefix + "_Hit_" + std::to_string(i) + ".wav");
  }
}

void AddFootsteps(std::vector<std::string>& list) {
  for (const char* surface : kNetStepSurfaces) {
    for (int i = 0; i < 4; ++i) {
      // The number follows the surface directly and starts at 0: stepconcrete0.wav to
      // stepconcrete3.wav, then stepdirt0.wav. Five surfaces give 20 names.
      list.push_back(std::string("data/sounds/pawn/steps/step") + surface + std::to_string(i) + ".wav");
    }
  }
}

// The voice events whose sounds any player's pawn may play, in the order listed.
constexpr int kNetVoiceEvents[] = {28, 29, 30, 31, 36, 35, 34, 32, 33};

// Expands one folder and base name into the file names of its sound set. The weapon and voice
// listings both go through here, and the set lives only for this call.
void AddSoundSet(const std::string& folder, const std::string& baseName, std::vector<std::string>& list) {
  SoundFileSetRef set;
  set.Set(folder, baseName);
  set.AddFileNames(list);
}

void AddGunMovingVariants(std::vector<std::string>& list) {
  const char* const gunMoving = "gun_moving_XX.wav";
  // The engine says how many variants the pattern has, so files can be added without a change
  // here. A count of zero adds nothing.
  const int variants = engine::CountFileVariants(gunMoving);
  for (int i = 0; i < variants; ++i) {
    const std::string name = engine::GetFileVariantName(gunMoving, i);
    // A variant without a name is skipped, so no blank entry comes from this loop.
    if (!name.empty()) list.push_back(name);
  }
}

}  // namespace

namespace net_precache {

// The track-group file beside a level: from the last "/" of the level path
// (kept; from the start without one) up to its last ".", then ".trk".
std::string TrackGroupFileName(const std::string& levelPath) {
  // Only "/" separates folders here; a path with backslashes alone is kept whole.
  const size_t slash = levelPath.find_last_of('/');
  std::string name = slash == std::string::npos ? levelPath : levelPath.substr(slash);
  // The folder is cut off before the dot is sought, so a dot in a folder name cannot be taken for
  // the extension: "Maps.v2/Town" gives "/Town.trk". Only the last dot counts, so "Net/Town.a.map"
  // gives "/Town.a.trk". A name without a dot just gets the new ending.
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + ".trk";
}

// Appends the first parameter of each InGameMap entry that lies directly inside a top-level Group
// of the level's track-group file. Other keywords are passed over, and deeper nesting is not
// searched.
void AddInGameMaps(const std::string& levelPath, std::vector<std::string>& list) {
  ScriptRef script = LoadScript(TrackGroupFileName(levelPath).c_str());
  // A second reference walks the groups, so that script still stands for the loaded file when it
  // is released after the loop. An empty reference ends the loop at once.
  for (ScriptRef group = script; group; group = group.Next()) {
    if (!group.IsKeyword("Group")) continue;
    for (ScriptRef child = group.Child(); child; child = child.Next()) {
      if (child.IsKeyword("InGameMap")) list.emplace_back(child.GetString(0).c_str());
    }
  }
  script.Release();
}

// Each weapon sound names a folder (parameter 1) and three base names: the
// sets of parameters 2, 4 and 3, in that order.
void AddWeaponSounds(std::vector<std::string>& list) {
  ScriptRef script = LoadScript("WeaponSoundsDef.scr");
  for (ScriptRef sound = script; sound; sound = sound.Next()) {
    if (!sound.IsKeyword("WeaponSound")) continue;
    // The folder is copied into a string of its own because all three sets of this entry use it.
    const std::string folder = sound.GetString(1).c_str();
    for (const int base : {2, 4, 3}) AddSoundSet(folder, sound.GetString(base).c_str(), list);
  }
  script.Release();
}

void AddVoiceEventSounds(std::vector<std::string>& list) {
  // The order of kNetVoiceEvents is kept, so event 36 is listed before 35 and 34.
  for (const int event : kNetVoiceEvents) AddSoundSet("", VoiceEventSuffix(event), list);
}

void AddNetWeaponResources(IModuleWeaponsParams* weapons, std::vector<std::string>& list) {
  // The table is optional: without one the weapons add nothing and the rest of the listing goes
  // on.
  if (!weapons) return;
  for (const char* weapon : kNetWeaponClasses) weapons->GetWeaponResources(weapon, list);
}

}  // namespace net_precache

void BrimelModuleNet::PrecacheNetEffects() {
  for (const char* name : {"hit_ground", "hit_water", "hit_mud", "OneWaterRing"}) {
    // Each of the four names is registered twice, once as an emitter effect and once as a particle
    // effect.
    PrecacheAddEmitterFx(name);
    PrecacheAddParticleFx(name);
  }
}

void BrimelModuleNet::GetResourcesUsed(std::vector<std::string>& list) {
  // The base module's resources come first. Each step below only appends, so names already in the
  // caller's list stay in place.
  BrimelModule::GetResourcesUsed(list);
  list.insert(list.end(), std::begin(kNetSharedNames), std::end(kNetSharedNames));
  list.insert(list.end(), std::begin(kNetSoundsBeforeVoices), std::end(kNetSoundsBeforeVoices));
  AddMultiplayerVoices(list);
  list.insert(list.end(), std::begin(kNetBodySounds), std::end(kNetBodySounds));
  AddFootsteps(list);
  // The cast gives null both when no weapons table has been made and when the object lacks this
  // interface; AddNetWeaponResources then adds nothing. The table must therefore exist before this
  // call for the weapons to be listed.
  net_precache::AddNetWeaponResources(dynamic_cast<IModuleWeaponsParams*>(m_WeaponsParams), list);
  ActorSinglePhysics::AddSoundVariantResources(list);
  net_precache::AddInGameMaps(GetLevelFileName(), list);
  net_precache::AddWeaponSounds(list);
  net_precache::AddVoiceEventSounds(list);
  AddGunMovingVariants(list);
  ListWaterEffectFiles(list);
}
