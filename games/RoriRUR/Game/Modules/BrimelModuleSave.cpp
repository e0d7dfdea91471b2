// The level module's save chunk: weather, fades and movies, objectives and
// hints, HUD bytes, effect slots and the references to the managers and
// objects it keeps. Loading reads the same order; every count is checked
// against the bytes the chunk has left.

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/World/MaskedNoiseManager.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/filesystem/utf8.h"

// Writes the level module's state into one chunk as an unnamed sequence of values and reads it
// back by position, so Save and Load have to change together. Both let Level handle its own part
// first and then work through the same chunk. Load mostly fills fields. PostLoad and
// OnPostLoadState then push those fields into the engine: water, movie bars, HUD parts and the
// lightning flash. The helpers below turn objects into references or owned records and check the
// class of what comes back.
extern const CRTTIVoidMethod g_BrimelModuleSGReinitializeSoundEmittersMethod;

namespace {

// Start and duration pairs for types 1 to 23, which makes 46 floats in the chunk. Save's loop and
// LoadGlobalMasks both take this number, and another value would shift everything that follows the
// masks.
constexpr int kMaskedNoiseEntries = 23;

// Wide texts travel in the chunk's string kind, as UTF-8.
void SaveWideText(ISGChunk* out, const std::wstring& text) { out->WriteString(fs::utf8::encode(text).c_str()); }
// Undoes SaveWideText: the chunk's string is taken as UTF-8 and decoded to wide characters.
std::wstring LoadWideText(ISGChunk* in) { return fs::utf8::decode(in->ReadString()); }

// Gives null both for a null object and for one that does not implement ISaveGame, so callers can
// test one result for both cases.
ISaveGame* AsSaveGame(IGSObject* object) { return dynamic_cast<ISaveGame*>(object); }

// The reference is read before the class is looked up, so the chunk moves on by one entry whatever
// the outcome. The result is null when no object comes back, when the class name is unknown or
// when the object is of another class.
IGSObject* LoadRefOfClass(ISaveFile* file, const char* className) {
  auto* object = dynamic_cast<IGSObject*>(SgLoadObjectRef(file));
  CRTTI* record = FindGameClass(className);
  return object && record && object->GetRTTI()->FromClass(record) ? object : nullptr;
}

// The count comes first, then one SgSaveObjectRef call for each object counted, in list order.
// LoadRefList relies on that match.
void SaveRefList(ISaveFile* file, const std::vector<IGSObject*>& objects) {
  SgChunkOf(file)->WriteInt(static_cast<int32_t>(objects.size()));
  for (IGSObject* object : objects) SgSaveObjectRef(file, AsSaveGame(object));
}

// References that do not resolve to the wanted class are dropped and the rest keep their order:
// five saved with one gone gives a list of four. Indexes into the saved list therefore need not
// fit the loaded one.
std::vector<IGSObject*> LoadRefList(ISaveFile* file, const char* className) {
  std::vector<IGSObject*> objects;
  const int count = SgChunkOf(file)->ReadCount(ESGValue::ObjectRef);
  for (int i = 0; i < count; ++i) {
    if (IGSObject* object = LoadRefOfClass(file, className)) objects.push_back(object);
  }
  return objects;
}

// Save stores emitter flags by position in this list and Load applies them by position, so the
// order of the level's objects matters. An unknown class gives an empty list.
std::vector<IGSObject*> LevelEmitters(const ILevel& level) {
  CRTTI* record = FindGameClass("SoundEmitter");
  return record ? level.GetObjectsOfClass(record) : std::vector<IGSObject*>{};
}

void SaveOwned(ISaveFile* file, IGSObject* object) { SgSaveOwnedObject(AsSaveGame(object), file); }

// The object the module already has is handed in, and the caller stores whatever comes back in its
// place. A result that is not an IGSObject becomes null.
IGSObject* LoadOwned(ISaveFile* file, IGSObject* current, IGSObject* owner) {
  return dynamic_cast<IGSObject*>(SgLoadOwnedObject(AsSaveGame(current), file, owner));
}

}  // namespace

void BrimelModule::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Level::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // Two flags: whether there is a manager, and only then whether it is active. Without a manager
  // the second is not in the chunk at all.
  out->WriteBool(m_ObjectivesManager != nullptr);
  if (m_ObjectivesManager) out->WriteBool(m_ObjectivesManager->IsActiveOnModule());
  out->WriteBool(m_HUDManager != nullptr);
  if (auto* hud = AsSaveGame(m_HUDManager)) hud->Save(&chunk);
  // The movie goes out as an object reference, although the module itself keeps only its id; Load
  // takes the id from the object it gets back.
  SgSaveObjectRef(&chunk, AsSaveGame(GetCurrentMovie()));
  out->WriteInt(m_SavedFogType);
  out->WriteBool(m_MovieNotBreakable);
  const std::vector<IGSObject*> emitters = LevelEmitters(*this);
  // The flag stands in for a count of zero: a level without emitters writes this one bool and
  // nothing more.
  out->WriteBool(!emitters.empty());
  if (!emitters.empty()) {
    out->WriteInt(static_cast<int32_t>(emitters.size()));
    // The stored value is true for an emitter that is switched off, the reverse of
    // IsActiveOnModule; Load tests it in that sense.
    for (IGSObject* emitter : emitters) out->WriteBool(!emitter->IsActiveOnModule());
  }
  // The fog type takes a second place in the chunk. Load reads both, and the later one stays in
  // the field.
  out->WriteInt(m_SavedFogType);
  NativeSGSaveInteractionMap(out);
  out->WriteBool(m_MovieEnding);
  out->WriteBool(m_WaterRendering);
  out->WriteFloat(m_WaterLevel);
  out->WriteBool(m_LightningActive);
  out->WriteBool(m_ThunderActive);
  for (float c : {m_SunColor.x, m_SunColor.y, m_SunColor.z, m_SunColor.w}) out->WriteFloat(c);
  out->WriteFloat(m_FlashDuration);
  out->WriteBool(m_FlashShown);
  out->WriteBool(m_BarsShown);
  if (m_BarsShown) {
    // The first two bar values are stored as fractions of the screen height, so a save fits
    // another resolution. A bar of 108 on a screen 1080 high is stored as 0.1 and becomes 72 on
    // one 720 high. Without a game object the divisor is 1 and the values pass unchanged.
    const float height = g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 1.0f;
    out->WriteFloat(m_BarValues[0] / height);
    out->WriteFloat(m_BarValues[1] / height);
    out->WriteFloat(m_BarValues[2]);
    out->WriteFloat(m_MovieBorderHeight);
  }
  SaveRefList(&chunk, m_OilSpills);
  out->WriteString(m_HintText.c_str());
  out->WriteInt(static_cast<int32_t>(m_HintParameters.size()));
  for (const std::wstring& parameter : m_HintParameters) SaveWideText(out, parameter);
  out->WriteFloat(m_HintTimeLeft);
  out->WriteInt(m_HintKind);
  out->WriteString(m_LogEntry.c_str());
  out->WriteBool(m_LogEntryFlag);
  // The text and subtitle lines are written only while the background screen exists; otherwise the
  // false flag is all that Load finds here.
  const bool background = GetUIScreen(m_MovieBackgroundScreen) != nullptr;
  out->WriteBool(background);
  if (background) {
    out->WriteString(m_MovieBackgroundText.c_str());
    out->WriteInt(static_cast<int32_t>(m_SubtitleLines.size()));
    for (const auto& [line, speaker] : m_SubtitleLines) {
      SaveWideText(out, line);
      out->WriteInt(speaker);
    }
  }
  out->WriteString(m_ActiveObjective.c_str());
  out->WriteBool(m_PressKey);
  out->WriteInt(m_TipObjectives);
  out->WriteInt(m_TipLogs);
  out->WriteBool(m_ObjectiveSeen);
  // The number of slots travels with them, so Load can read past slots it has no room for.
  out->WriteInt(kHudSlotCount);
  for (uint8_t slot : m_HudSlots) out->WriteBool(slot != 0);
  SgSaveObjectRef(&chunk, AsSaveGame(m_AlarmMusic));
  SgSaveObjectRef(&chunk, AsSaveGame(m_ReplacedMusic));
  SgSaveObjectRef(&chunk, AsSaveGame(m_LightningLight));
  out->WriteBool(m_Fading);
  out->WriteBool(m_FadingFromBlack);
  out->WriteBool(m_FadingToBlack);
  // The start time is stored as a float, so it comes back with float precision only.
  out->WriteFloat(static_cast<float>(m_FadeStart));
  out->WriteFloat(m_FadeDuration);
  out->WriteFloat(m_FadeOpacity);
  out->WriteFloat(m_FadeFourth);
  out->WriteBool(m_FadeNotify);
  SgSaveObjectRef(&chunk, AsSaveGame(m_CamerasManager));
  SgSaveObjectRef(&chunk, AsSaveGame(m_LogsManager));
  out->WriteBool(m_MovieStartPending);
  out->WriteBool(m_FadeBusy);
  out->WriteInt(m_LevelState);
  out->WriteBool(m_MenuBusyAtSystemUi);
  // No flag in the chunk tells whether this part was written, so the manager has to be present, or
  // absent, alike when saving and when loading.
  if (auto* feedback = AsSaveGame(m_ForceFeedbackManager)) feedback->Save(&chunk);
  // Saves already written hold one pair fewer than there are noise types:
  // the last type's global mask is not kept.
  for (int type = 1; type <= kMaskedNoiseEntries; ++type) {
    const MaskedNoiseManager::Mask& mask = MaskedNoiseManager::GetGlobalMask(type);
    out->WriteFloat(mask.start);
    out->WriteFloat(mask.duration);
  }
  out->WriteFloat(m_fRainMinLightningDuration);
  out->WriteFloat(m_fRainMaxLightningDuration);
  SaveRefList(&chunk, std::vector<IGSObject*>(aClutchableObjects.begin(), aClutchableObjects.end()));
  SaveOwned(&chunk, m_MissilesManager);
  SaveOwned(&chunk, m_SecondOwned);
  // The grid of slots is written without a count. Its dimensions are part of the format, as is the
  // order of id, a and b.
  for (const auto& layer : m_EffectSlots) {
    for (const EffectSlot& slot : layer) {
      out->WriteInt(slot.id);
      out->WriteFloat(slot.a);
      out->WriteFloat(slot.b);
    }
  }
  SaveRefList(&chunk, m_Explosives);
  SaveOwned(&chunk, m_AmbientSoundManager);
  ReapplyEngineState();
}

void BrimelModule::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left alone: nothing is loaded, not even Level's part, and the
  // module keeps its state.
  if (chunk.GetID() != kSaveChunkId) return;
  Level::Load(&chunk);
  // The fade on screen is taken away first. The saved opacity arrives further down and goes
  // straight into m_FadeOpacity.
  SetFadeOpacity(0.0f);
  ISGChunk* in = chunk.GetChunk();
  if (in->ReadBool()) {
    // The saved state is read even if this module has no objectives manager, or the next read
    // would start one value too early.
    const bool saved = in->ReadBool();
    if (m_ObjectivesManager) saved ? m_ObjectivesManager->ActivateOnModule() : m_ObjectivesManager->DeactivateOnModule();
  }
  if (in->ReadBool()) {
    if (auto* hud = AsSaveGame(m_HUDManager)) hud->Load(&chunk);
  }
  IGSObject* movie = LoadRefOfClass(&chunk, "Movie");
  // Zero means that no movie was running or that the reference no longer leads to a Movie.
  m_CurrentMovieId = movie ? movie->GetID() : 0;
  m_SavedFogType = in->ReadInt();
  m_MovieNotBreakable = in->ReadBool();
  if (in->ReadBool()) {
    const std::vector<IGSObject*> emitters = LevelEmitters(*this);
    const int count = in->ReadCount(ESGValue::Bool);
    for (int i = 0; i < count; ++i) {
      const bool off = in->ReadBool();
      // Flags beyond the level's own emitters are still read but have no effect. With five saved
      // and three present, flags 0 to 2 are applied and flags 3 and 4 are skipped, which leaves
      // the chunk at the right place.
      if (i >= static_cast<int>(emitters.size())) continue;
      off ? emitters[i]->DeactivateOnModule() : emitters[i]->ActivateOnModule();
    }
  }
  m_SavedFogType = in->ReadInt();
  NativeSGLoadInteractionMap(in);
  // The saved ending flag is read only to step over it.
  in->ReadBool();
  // An ending in progress does not resume: the movie plays on after a load.
  m_MovieEnding = false;
  m_WaterRendering = in->ReadBool();
  m_WaterLevel = in->ReadFloat();
  m_LightningActive = in->ReadBool();
  m_ThunderActive = in->ReadBool();
  m_SunColor.x = in->ReadFloat();
  m_SunColor.y = in->ReadFloat();
  m_SunColor.z = in->ReadFloat();
  m_SunColor.w = in->ReadFloat();
  m_FlashDuration = in->ReadFloat();
  m_FlashShown = in->ReadBool();
  m_BarsShown = in->ReadBool();
  if (m_BarsShown) {
    for (float& value : m_BarValues) value = in->ReadFloat();
    m_MovieBorderHeight = in->ReadFloat();
  }
  m_OilSpills = LoadRefList(&chunk, "OilSpill");
  m_HintText = in->ReadString();
  m_HintParameters.clear();
  const int parameters = in->ReadCount(ESGValue::String);
  for (int i = 0; i < parameters; ++i) m_HintParameters.push_back(LoadWideText(in));
  m_HintTimeLeft = in->ReadFloat();
  m_HintKind = in->ReadInt();
  m_LogEntry = in->ReadString();
  m_LogEntryFlag = in->ReadBool();
  // Cleared before the flag is tested, so a save without a movie background also removes the text
  // of the game being left.
  m_MovieBackgroundText.clear();
  m_SubtitleLines.clear();
  if (in->ReadBool()) {
    const std::string text = in->ReadString();
    std::vector<std::pair<std::wstring, int>> lines;
    const int count = in->ReadCount(ESGValue::String);
    for (int i = 0; i < count && !in->Failed(); ++i) {
      // The line is read in its own statement because C++ does not fix the order in which function
      // arguments are evaluated; with both reads inside emplace_back, the speaker could be taken
      // before the text.
      std::wstring line = LoadWideText(in);
      lines.emplace_back(std::move(line), in->ReadInt());
    }
    // With subtitles off the texts have still been read, to keep the position in the chunk, but
    // are then thrown away.
    if (g_pSettings && g_pSettings->m_Subtitles != 0) {
      m_MovieBackgroundText = text;
      m_SubtitleLines = std::move(lines);
    }
  }
  m_ActiveObjective = in->ReadString();
  m_PressKey = in->ReadBool();
  m_TipObjectives = in->ReadInt();
  m_TipLogs = in->ReadInt();
  m_ObjectiveSeen = in->ReadBool();
  const int slots = in->ReadCount(ESGValue::Bool);
  for (int i = 0; i < slots; ++i) {
    const bool value = in->ReadBool();
    // Surplus saved slots are read and ignored; if fewer were saved, the remaining slots keep the
    // values they had.
    if (i < kHudSlotCount) m_HudSlots[i] = value ? 1 : 0;
  }
  m_AlarmMusic = LoadRefOfClass(&chunk, "Music");
  m_ReplacedMusic = LoadRefOfClass(&chunk, "Music");
  m_LightningLight = LoadRefOfClass(&chunk, "DynamicLight");
  m_Fading = in->ReadBool();
  m_FadingFromBlack = in->ReadBool();
  m_FadingToBlack = in->ReadBool();
  m_FadeStart = in->ReadFloat();
  m_FadeDuration = in->ReadFloat();
  m_FadeOpacity = in->ReadFloat();
  m_FadeFourth = in->ReadFloat();
  m_FadeNotify = in->ReadBool();
  m_CamerasManager = LoadRefOfClass(&chunk, "CamerasManager");
  m_LogsManager = LoadRefOfClass(&chunk, "LogsManager");
  m_MovieStartPending = in->ReadBool();
  m_FadeBusy = in->ReadBool();
  m_LevelState = in->ReadInt();
  m_MenuBusyAtSystemUi = in->ReadBool();
  if (auto* feedback = AsSaveGame(m_ForceFeedbackManager)) feedback->Load(&chunk);
  MaskedNoiseManager::LoadGlobalMasks(in, kMaskedNoiseEntries);
  m_fRainMinLightningDuration = in->ReadFloat();
  m_fRainMaxLightningDuration = in->ReadFloat();
  aClutchableObjects.clear();
  for (IGSObject* object : LoadRefList(&chunk, "ControlObject")) {
    // LoadRefList has already checked the class by its record; this cast supplies the typed
    // pointer the list holds.
    if (auto* control = dynamic_cast<ControlObject*>(object)) aClutchableObjects.push_back(control);
  }
  m_MissilesManager = LoadOwned(&chunk, m_MissilesManager, this);
  m_SecondOwned = LoadOwned(&chunk, m_SecondOwned, this);
  for (auto& layer : m_EffectSlots) {
    for (EffectSlot& slot : layer) {
      slot.id = in->ReadInt();
      slot.a = in->ReadFloat();
      slot.b = in->ReadFloat();
    }
  }
  m_Explosives = LoadRefList(&chunk, "WeaponExplosive");
  m_AmbientSoundManager = LoadOwned(&chunk, m_AmbientSoundManager, this);
}

void BrimelModule::PostLoad() {
  Level::PostLoad();
  CollectWaterCurrents();
  // Runs before OnPostLoadState, so the loaded water, bars and HUD slots are applied after
  // whatever the state's action does.
  if (m_LevelState != kStateNone) RunLevelStateAction();
  OnPostLoadState();
  m_Break = false;
  for (IGSObject* owned : {m_HUDManager, m_ForceFeedbackManager, m_MissilesManager, m_SecondOwned,
                           m_AmbientSoundManager}) {
    // Managers that are null or cannot be saved fall out through the cast.
    if (auto* saved = AsSaveGame(owned)) saved->PostLoad();
  }
  m_UiFromObjectives = false;
  // A request remembered before the load belongs to the game left behind.
  m_UiRequest = -1;
  m_UiRequestFromObjectives = false;
  m_ObjectivesRequest = false;
  m_ObjectivesRequestTime = -1.0;
}

void BrimelModule::OnPostLoadState() {
  // The sound emitters are set up again after a delay of 0.5, not within this call.
  CallMethodIn(&g_BrimelModuleSGReinitializeSoundEmittersMethod, 0.5f);
  // Load wrote the field directly; passing it through the setter applies it. The same holds for
  // the HUD slots below.
  SetWaterRendering(m_WaterRendering);
  // A level of exactly zero is not applied.
  if (m_WaterLevel != 0.0f) SetWaterLevel(m_WaterLevel);
  if (m_BarsShown) {
    const float height = g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 1.0f;
    // Turns the stored fractions back into heights on the present screen, in place, so this may
    // happen only once for each load. It has to come before ShowMovieBackground.
    m_BarValues[0] *= height;
    m_BarValues[1] *= height;
    ShowMovieBackground(0.0f);
  } else {
    HideMovieBackground();
    // The hidden background holds the height negated; the module keeps its
    // own, so a second load in place does not turn the sign back.
    m_BackgroundBorderHeight = -m_MovieBorderHeight;
  }
  for (int slot = 0; slot < kHudSlotCount; ++slot) SetHudComponentEnabled(slot, m_HudSlots[slot] != 0);
  ReapplyEngineState();
  m_MenuStoppedTimer = false;
  if (m_FlashShown) {
    LightningFlashOn();
  } else {
    DisableLightningFlash();
  }
}
