/*
 * Carries a level module from creation through activation, saving and loading to its end. OnCreate
 * and OnPostCreate build the helper objects (debug renderer, time-and-weather controller, fire
 * light manager) and OnDestroy takes them down again. The volume factors and the debug renderer
 * live in globals of this file, so level objects share them, while the other two helpers belong to
 * one level. A channel's volume is the product of a level factor and a player factor, and each
 * setter pushes that product at once. Load only stores what it reads; PostLoad has to follow to
 * bring channels and weather in line.
 */
#include "games/RoriRUR/Game/Levels/Level.h"

#include "foundation/Random.h"
#include "foundation/RuntimeRand.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Sound/AudioEffects.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/TimeAndWeatherController.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"

// Level has two bases, so the record names both: GameObject's record as the parent and ILevel's
// native class beside it.
CRTTIGameScript<Level> Level::s_RTTI("Level", Level::kClassId, &Level::RegisterFields, &GameObject::s_RTTI,
                                     ILevel::GetNativeClass());
// Ties members to field names and option strings. The name is a separate string, so renaming a
// member in C++ does not rename its field.
void Level::RegisterFields() {
  RTTIFields<Level> fields(s_RTTI);
  fields.Value<CRTTIFieldVec3>(&Level::m_vWindDir, "m_vWindDir", "f:EDIT;e:EDIT|EXPANDABLE;c:WIND;");
  fields.Value<CRTTIFieldFloat>(&Level::m_fWindPower, "m_fWindPower", "f:EDIT;e:EDIT;c:WIND;");
  fields.Value<CRTTIFieldFloat>(&Level::m_fWindChangeFactor, "m_fWindChangeFactor", "f:EDIT;e:EDIT;c:WIND;");
  fields.Value<CRTTIFieldVec3>(&Level::vSimulationExtents, "vSimulationExtents",
                               "f:EDIT;e:EDIT|EXPANDABLE|ADVANCED;d:Only objects in this extents will be "
                               "simulated;c:SIMULATION;");
  fields.Value<CRTTIFieldFloat>(&Level::fIndoorAmbientR, "fIndoorAmbientR", "f:EDIT;e:EDIT;c:AMBIENT_COLOR;");
  fields.Value<CRTTIFieldFloat>(&Level::fIndoorAmbientG, "fIndoorAmbientG", "f:EDIT;e:EDIT;c:AMBIENT_COLOR;");
  fields.Value<CRTTIFieldFloat>(&Level::fIndoorAmbientB, "fIndoorAmbientB", "f:EDIT;e:EDIT;c:AMBIENT_COLOR;");
  fields.String<qrv::string, &Level::m_DayTimeAndWeatherScript>(
      "m_DayTimeAndWeatherScript",
      "f:EXPOSE;c:Time and weather;d:Time and weather initialization script. Use Weather and daytime settings "
      "dialog to set.;");
  fields.Value<CRTTIFieldFloat>(&Level::m_InitialTime, "m_InitialTime",
                                "f:EXPOSE;c:Time and weather;d:Initial time [0,1]. Use sky dialog to set.;");
  fields.Value<CRTTIFieldFloat>(&Level::m_InitialWeather, "m_InitialWeather",
                                "f:EXPOSE;c:Time and weather;d:Initial weather [0,1]. Use sky dialog to set.;");
  // OnCreate hands these three camera values to the tools as their defaults.
  fields.Value<CRTTIFieldFloat>(&Level::m_CameraFov, "m_CameraFov",
                                "f:EDIT;e:SHOW_DESCRIPTION|ADVANCED;c:Camera;d:Camera FOV;");
  fields.Value<CRTTIFieldFloat>(&Level::m_CameraNear, "m_CameraNear",
                                "f:EDIT;e:SHOW_DESCRIPTION|ADVANCED;c:Camera;d:Camera near;n:fDefaultClipNear;");
  fields.Value<CRTTIFieldFloat>(&Level::m_CameraFar, "m_CameraFar",
                                "f:EDIT;e:SHOW_DESCRIPTION|ADVANCED;c:Camera;d:Camera far;n:fDefaultClipFar;");
}
// Globals of one source file are constructed in the order they are defined, so this record has to
// stay below s_RTTI, whose address it takes.
const CRTTIVoidMethod g_LevelMuteLevelSoundsAndStreamsMethod(
    &Level::s_RTTI, "MuteLevelSoundsAndStreams", &ScriptMethod<Level, &Level::MuteLevelSoundsAndStreams>);

namespace {

// The factors every level shares: L1-L3 belong to the level in play and go
// back to 1 with each level, V1-V3 are the player's and stay.
struct LevelVolumeFactors {
  // Both arrays are indexed by pair, 0 to 2. With level[0] at 0.5 and volume[0] at 0.8, channels 0
  // and 4 play at 0.4.
  float level[3] = {1.0f, 1.0f, 1.0f};
  float volume[3] = {1.0f, 1.0f, 1.0f};
};
LevelVolumeFactors g_levelVolumeFactors;

// Kept by id: the renderer is an object of the level that made it and may be
// deleted with that level's objects before the level itself goes.
int g_levelDebugRendererId = 0;
// The level that made the debug renderer: only its end takes the renderer
// with it, not the end of a level loaded beside it or refused on the way in.
const Level* g_levelDebugRendererOwner = nullptr;
// Stays null until SetDebugRendererRefresh is called; PostLoad then skips the refresh.
Level::DebugRendererRefresh g_levelDebugRendererRefresh = nullptr;

// Channels of each factor pair: pair 0 drives 0 and 4, pair 1 drives 2 and 3,
// pair 2 drives 1.
void SetLevelPairChannels(int pair, float volume) {
  // Without the tools nothing is pushed, but the callers have already stored the factor, so a
  // later ApplyVolumeFactors can still bring it to the channels.
  if (!g_pTools) return;
  switch (pair) {
    case 0:
      g_pTools->SetChannelVolume(0, volume);
      g_pTools->SetChannelVolume(4, volume);
      break;
    case 1:
      g_pTools->SetChannelVolume(2, volume);
      g_pTools->SetChannelVolume(3, volume);
      break;
    // Takes pair 2. The callers pass 0 to 2 only; any other number would land on channel 1 as
    // well.
    default:
      g_pTools->SetChannelVolume(1, volume);
      break;
  }
}

// Stores first, then pushes the product with the player's factor, so neither side overwrites the
// other: a level fading to 0.5 under a player setting of 0.6 gives 0.3.
void SetLevelFactorOf(int pair, float value) {
  g_levelVolumeFactors.level[pair] = value;
  SetLevelPairChannels(pair, value * g_levelVolumeFactors.volume[pair]);
}

void SetVolumeFactorOf(int pair, float value) {
  g_levelVolumeFactors.volume[pair] = value;
  SetLevelPairChannels(pair, value * g_levelVolumeFactors.level[pair]);
}

// Id 0 stands for "no object" and is answered with null without asking the manager, as is any id
// while there is no manager.
IGSObject* FindLevelObject(int id) { return id && g_pObjectManager ? g_pObjectManager->FindObjectByID(id) : nullptr; }

}  // namespace

Level::Level() = default;
Level::~Level() = default;

IGSObject* Level::GetDebugRenderer() { return FindLevelObject(g_levelDebugRendererId); }

void Level::SetDebugRendererRefresh(DebugRendererRefresh refresh) { g_levelDebugRendererRefresh = refresh; }

IGSObject* Level::GetFireLightManager() const { return fireLightManager; }

// Swaps the pointer together with its guarded pair, which lets OnGuardedObjectDestroy clear the
// pointer when the manager dies elsewhere. The same manager returns early, so its pair is not
// added twice. Null just drops the current one; the old manager is not deleted here.
void Level::SetFireLightManager(IGSObject* manager) {
  IGSObject* current = GetFireLightManager();
  if (manager == current) return;
  CKelvoScriptManager* scripts = ::GetScriptManager();
  if (scripts && current) scripts->RemoveGuardedPair(current, this);
  fireLightManager = manager;
  if (scripts && manager) scripts->AddGuardedPair(manager, this);
}

// Lets go before deleting: once the pointer is null and the pair removed, the deletion cannot come
// back to this level as the loss of its manager.
void Level::DeleteFireLightManager() {
  IGSObject* manager = GetFireLightManager();
  SetFireLightManager(nullptr);
  if (manager && g_pObjectManager) g_pObjectManager->DeleteObject(manager);
}

// The cast answers null for an object of another class as well as for a missing one, so callers
// need a single null check.
CTimeAndWeatherController* Level::GetTimeAndWeatherController() const {
  return dynamic_cast<CTimeAndWeatherController*>(FindLevelObject(timeAndWeatherId));
}

// Levels without a script have no sky to blend, so they go without a
// controller rather than with one that ignores every transition.
void Level::CreateTimeAndWeather() {
  // Also makes a second call harmless: a level that already has its controller keeps it.
  if (m_DayTimeAndWeatherScript.empty() || GetTimeAndWeatherController()) return;
  IGSObject* created = CreateObject(&CTimeAndWeatherController::s_RTTI, true, nullptr);
  auto* controller = dynamic_cast<CTimeAndWeatherController*>(created);
  if (!controller) return;
  // The id has to be stored before the next call, because CreateTimeAndWeatherSet finds the
  // controller through it and would otherwise return without binding a set. The transition comes
  // last, when the set is bound.
  timeAndWeatherId = controller->GetID();
  CreateTimeAndWeatherSet();
  controller->StartTransition(m_InitialTime, m_InitialWeather, 0.0f);
}

void Level::CreateTimeAndWeatherSet() {
  CTimeAndWeatherController* controller = GetTimeAndWeatherController();
  if (!controller) return;
  // A set number of 0 means none is bound. An earlier set is stopped and deleted here, since Bind
  // replaces the only number by which this level could still reach it.
  if (const int previous = controller->GetInterpolationSet()) {
    VI_StopInterpolation(previous);
    VI_DeleteSet(previous);
  }
  controller->Bind(this, VI_CreateSet(m_DayTimeAndWeatherScript.c_str()));
}

void Level::DeleteTimeAndWeather() {
  CTimeAndWeatherController* controller = GetTimeAndWeatherController();
  // Cleared before the deletion, so that GetTimeAndWeatherController answers null from here on.
  timeAndWeatherId = 0;
  if (!controller) return;
  // The set's number is known through the controller, so the set goes first.
  if (const int set = controller->GetInterpolationSet()) VI_DeleteSet(set);
  if (g_pObjectManager) g_pObjectManager->DeleteObject(controller);
}

// The manager was destroyed by someone else: only the pointer and the pair are dropped, with no
// second deletion.
void Level::OnGuardedObjectDestroy(IGSObject* object) {
  if (object && object == fireLightManager) SetFireLightManager(nullptr);
  GameObject::OnGuardedObjectDestroy(object);
}

// Mutes without pausing and leaves the volume factors alone, unlike the silencing path of
// OnDeactivate.
void Level::MuteLevelSoundsAndStreams() {
  MuteLevelSounds();
  MuteLevelStreams();
}

void Level::OnCreate() {
  SetMarks(SaveMarks::kSaveable);
  RegisterMouseButtonRequest(0);
  RegisterJoyAxisRequest();
  SetSimulationExtents(vSimulationExtents);
  if (g_pTools) {
    g_pTools->SetDefaultFOV(m_CameraFov);
    g_pTools->SetDefaultClipNear(m_CameraNear);
    g_pTools->SetDefaultClipFar(m_CameraFar);
  }
  // The first level to get here makes the renderer and becomes its owner; later levels find it and
  // make none. If the class is not found, the id stays 0 and the next level tries again.
  if (!GetDebugRenderer()) {
    CRTTI* record = FindGameClass("DebugRenderer");
    IGSObject* renderer = record ? CreateObject(record, true, nullptr) : nullptr;
    if (renderer) {
      renderer->ActivateOnModule();
      g_levelDebugRendererId = renderer->GetID();
      g_levelDebugRendererOwner = this;
    }
  }
  ResetLevelFactors();
  // A level read from its file starts its run here, before its objects are
  // created: their animation choices then repeat from run to run. Modules
  // made without a file (the everlasting one) and levels shown beside the
  // running one leave the streams alone.
  if (*GetLevelFileName() && StartsRun()) {
    RuntimeSRand(kRuntimeRandStartSeed);
    // A default-constructed stream puts the generator back at its starting state.
    ViewRandom() = RandomStream();
    PropsRandom() = RandomStream();
    StartRaceRandom();
    // The nature's stream too: flocks of the file draw their boids' places
    // from it before the nature is made and starts it again.
    Nature::Random() = RandomStream();
  }
  CreateTimeAndWeather();
}

// If OnCreate has run as well, CreateTimeAndWeather finds the existing controller and returns.
void Level::OnCreateEditor() {
  InitODE();
  CreateTimeAndWeather();
}

void Level::OnPostCreate() {
  SetMarks(SaveMarks::kSaveable);
  // The flag must be set before this point to have an effect. For a saved level, Load restores the
  // flag and makes the manager itself.
  if (!createFireLightManager) return;
  CRTTI* record = FindGameClass("DynamicLightFireMan");
  if (IGSObject* manager = record ? CreateObject(record, true, nullptr) : nullptr) SetFireLightManager(manager);
}

// Takes down what the level made while its own state is still whole; GameObject's part runs last
// for that reason.
void Level::OnDestroy() {
  ResetLevelFactors();
  DropFreeCameraLaser();
  if (g_levelDebugRendererOwner == this) {
    // Looked up before the id is cleared, as it could not be found afterwards. Id and owner are
    // reset before the deletion, so GetDebugRenderer does not hand out an object that is going
    // away.
    IGSObject* renderer = GetDebugRenderer();
    g_levelDebugRendererId = 0;
    g_levelDebugRendererOwner = nullptr;
    if (renderer && g_pObjectManager) g_pObjectManager->DeleteObject(renderer);
  }
  SkyExcludeFromRaytrace(false);
  DeleteFireLightManager();
  DeleteTimeAndWeather();
  if (g_pCurrentGame) g_pCurrentGame->ForgetCurrentLevel(this);
  GameObject::OnDestroy();
}

void Level::OnActivate() {
  // The active level owns the sound state; its effects and channels start
  // from the defaults.
  SoundOnLevelActivated(this);
  if (resumeSoundsOnActivation) {
    UnPauseLevelSounds();
    UnPauseLevelStreams();
    UnMuteLevelSounds();
    UnMuteLevelStreams();
  }
  // Comes last and brings the level factors back into the channels, which ApplyBaseVolumes had
  // left at the player's volumes.
  ApplyVolumeFactors();
}

void Level::OnDeactivate() {
  // The next level may already have taken over the sound state; then it must not be shut down by
  // the one leaving.
  if (SoundGetOwningLevel() == this) SoundOnLevelDeactivated();
  // Two ways out. A level that does not silence lets its sounds run on and sets its factors to 1.
  // A silencing one mutes and pauses, yet keeps its factors stored, so that OnActivate can apply
  // them again.
  if (!silenceSoundsOnDeactivation) {
    ResetLevelFactors();
    return;
  }
  MuteLevelSounds();
  MuteLevelStreams();
  PauseLevelSounds();
  PauseLevelStreams();
  ApplyBaseVolumes();
}

// Factors 1 to 3 are pairs 0 to 2. They are read from the shared globals, so a value set through
// one level is seen through every other.
float Level::GetLevelFactor1() const { return g_levelVolumeFactors.level[0]; }
float Level::GetLevelFactor2() const { return g_levelVolumeFactors.level[1]; }
float Level::GetLevelFactor3() const { return g_levelVolumeFactors.level[2]; }
float Level::GetVolumeFactor1() const { return g_levelVolumeFactors.volume[0]; }
float Level::GetVolumeFactor2() const { return g_levelVolumeFactors.volume[1]; }
float Level::GetVolumeFactor3() const { return g_levelVolumeFactors.volume[2]; }
void Level::SetLevelFactor1(float value) { SetLevelFactorOf(0, value); }
void Level::SetLevelFactor2(float value) { SetLevelFactorOf(1, value); }
void Level::SetLevelFactor3(float value) { SetLevelFactorOf(2, value); }
void Level::SetVolumeFactor1(float value) { SetVolumeFactorOf(0, value); }
void Level::SetVolumeFactor2(float value) { SetVolumeFactorOf(1, value); }
void Level::SetVolumeFactor3(float value) { SetVolumeFactorOf(2, value); }

// Pushes the stored factors without changing them. The flag stops only this method and
// ApplyBaseVolumes; the single setters push regardless.
void Level::ApplyVolumeFactors() {
  if (!volumeFactorsEnabled) return;
  for (int pair = 0; pair < 3; ++pair) {
    SetLevelPairChannels(pair, g_levelVolumeFactors.level[pair] * g_levelVolumeFactors.volume[pair]);
  }
}

// Leaves the level factors out but does not reset them: with level 0.5 and player 0.8 the channel
// gets 0.8, and ApplyVolumeFactors later returns it to 0.4.
void Level::ApplyBaseVolumes() {
  if (!volumeFactorsEnabled) return;
  for (int pair = 0; pair < 3; ++pair) SetLevelPairChannels(pair, g_levelVolumeFactors.volume[pair]);
}

// Goes through the virtual setters, so a subclass that overrides one sees the reset too.
void Level::ResetLevelFactors() {
  SetLevelFactor3(1.0f);
  SetLevelFactor1(1.0f);
  SetLevelFactor2(1.0f);
}

// The order of the writes is the format: Load reads the same values in the same order, so a change
// here needs its counterpart there.
void Level::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(true);
  out->WriteBool(MovieIsPlaying());
  MovieSaveState(out);
  out->WriteBool(createFireLightManager);
  for (float factor : g_levelVolumeFactors.level) out->WriteFloat(factor);
  for (float factor : g_levelVolumeFactors.volume) out->WriteFloat(factor);
  const CTimeAndWeatherController* controller = GetTimeAndWeatherController();
  // Tells Load whether the controller's values follow.
  out->WriteBool(controller != nullptr);
  if (controller) controller->Save(out);
}

void Level::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the level as it was.
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  if (in->ReadBool()) OnMovieViewBegin();
  movieWasPlaying = in->ReadBool();
  MovieLoadState(in);
  createFireLightManager = in->ReadBool();
  // The manager made before the load goes first, even when the saved flag is false, so the level
  // ends up with one or none.
  DeleteFireLightManager();
  if (createFireLightManager) {
    CRTTI* record = FindGameClass("DynamicLightFireMan");
    SetFireLightManager(record ? CreateObject(record, true, nullptr) : nullptr);
  }
  // Only stored here; the channels change when PostLoad calls ApplyVolumeFactors.
  for (float& factor : g_levelVolumeFactors.level) factor = in->ReadFloat();
  for (float& factor : g_levelVolumeFactors.volume) factor = in->ReadFloat();
  if (!in->ReadBool()) return;
  // A save of a level that had a controller, loaded where it has none,
  // still reads past the values.
  if (CTimeAndWeatherController* controller = GetTimeAndWeatherController()) {
    controller->Load(in);
    return;
  }
  // Eight floats and a bool have to match what the controller's Save writes.
  for (int i = 0; i < 8; ++i) in->ReadFloat();
  in->ReadBool();
}

void Level::PostLoad() {
  if (IGSObject* renderer = GetDebugRenderer(); renderer && g_levelDebugRendererRefresh) {
    g_levelDebugRendererRefresh(renderer);
  }
  NativeUpdateState();
  ApplyVolumeFactors();
  if (CTimeAndWeatherController* controller = GetTimeAndWeatherController()) {
    // The set is built anew from the level's script and bound before the controller's own
    // PostLoad, which therefore already works with the new set.
    CreateTimeAndWeatherSet();
    controller->PostLoad();
  }
}
