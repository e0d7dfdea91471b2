/*
 * Turns a dialog line's text key into a sound file, settles how long the line lasts, and plays,
 * stops, saves and resumes its speech. OnCreate finds the file and the duration, and Play relies
 * on both. Speech goes one of two ways: without a speaker, Play starts a 2D sound and keeps its
 * handle; with one, it gives the file to the character and leaves the handle at 0. A test of the
 * handle therefore says nothing about speech a character is playing. A position read by Load waits
 * in m_ResumePosition until PostLoad starts the sound from it.
 */
#include "scripting/LevelScript/Dialogs/DialogLine.h"

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Actors/AnimActor.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"

CRTTIAbstract<DialogLine> DialogLine::s_RTTI("DialogLine", DialogLine::kClassId, &DialogLine::RegisterFields,
                                             &GameObject::s_RTTI);
// Adds no fields of its own: the speaker, text key and duration are registered on the parent
// record named here.
CRTTIGameScript<dlg_Line> dlg_Line::s_RTTI("dlg_Line", dlg_Line::kClassId, &NoRTTIFields, &DialogLine::s_RTTI);
CRTTIGameScript<DialogCharacter> DialogCharacter::s_RTTI("DialogCharacter", DialogCharacter::kClassId,
                                                         &DialogCharacter::RegisterFields, &GameObject::s_RTTI);
CRTTIGameScript<chr_Character> chr_Character::s_RTTI("chr_Character", chr_Character::kClassId,
                                                     &chr_Character::RegisterFields, &DialogCharacter::s_RTTI);

void DialogLine::RegisterFields() {
  RTTIFields<DialogLine> fields(s_RTTI);
  fields.Pointer<AnimActor>(&DialogLine::cCharacter, AnimActor::s_RTTI, "cCharacter",
                            "f:EDIT;e:BROWSE_OBJECT;d:Character that read line;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.String<qrv::string, &DialogLine::sTextID>("sTextID", "f:EDIT;e:EDIT;d:Text identifier from localized strings;");
  fields.Value<CRTTIFieldFloat>(
      &DialogLine::fDuration, "fDuration",
      "f:EDIT;e:EDIT|ADVANCED;d:Duration of dialog line when wave is not present (-1: calc using text len);");
}

void DialogCharacter::RegisterFields() {
  s_RTTI.SetFlags(2);
  RTTIFields<DialogCharacter> fields(s_RTTI);
  fields.Pointer<AnimActor>(&DialogCharacter::cActor, AnimActor::s_RTTI, "cActor",
                            "f:EDIT;e:BROWSE_OBJECT;d:Actor from game who will be moving lips;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

void chr_Character::RegisterFields() {
  RTTIFields<chr_Character> fields(s_RTTI);
  fields.String<qrv::string, &chr_Character::sHeadTexture>("sHeadTexture", "f:EDIT;d:Texture shown in dialog box;");
}

namespace {

// The engine numbers a 2D speech's mixer group by whether a speaker owns it.
constexpr int kGroupSpeech2D = 2;
constexpr int kGroupSpeechOfSpeaker = 3;

// Gives null when the level runs another module, and callers use that to leave out their
// single-player steps.
BrimelModuleSingle* SingleModuleOf(const IGSObject& object) {
  return dynamic_cast<BrimelModuleSingle*>(object.GetLevel());
}

}  // namespace

std::string DialogLine::FindSpeechFile(const qrv::string& textID, const char* extension) {
  const std::string key = textID.c_str() ? textID.c_str() : "";
  // The key's ampersands go; a key too short to hold a name has no file.
  if (key.size() < 2) return "";
  // Drops the first and last character whatever they are: "&abc&" has 5 characters, so 3 are taken
  // from index 1, and ".wav" makes it "abc.wav".
  const std::string candidate = key.substr(1, key.size() - 2) + extension;
  return engine::Sound().SoundFileExists(candidate) ? candidate : "";
}

void DialogLine::OnCreate() {
  GameObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  // Pairs the line with its speaker before the module test below, so this happens in every kind of
  // level. OnGuardedObjectDestroy is the other half and clears the pointer.
  if (CKelvoScriptManager* scripts = ::GetScriptManager(); scripts && cCharacter) {
    scripts->AddGuardedPair(cCharacter, this);
  }
  // In other modules no file is searched and no length is estimated, so fDuration keeps its value,
  // even -1.
  if (!SingleModuleOf(*this)) return;
  if (!sTextID.empty()) {
    m_HasSpeech = false;
    // A name already present is kept without a search. The .wav is tried first, so it wins where
    // both formats exist.
    if (m_SpeechFile.empty()) m_SpeechFile = FindSpeechFile(sTextID, ".wav");
    if (m_SpeechFile.empty()) m_SpeechFile = FindSpeechFile(sTextID, ".ogg");
    m_HasSpeech = !m_SpeechFile.empty();
  }
  if (m_HasSpeech) {
    // The length of the recording replaces any duration set in the editor.
    fDuration = GetWaveDuration(m_SpeechFile.c_str());
    return;
  }
  if (fDuration != -1.0f) return;
  const qrv::wstring text = g_pTools ? g_pTools->TranslateText(sTextID.c_str()) : qrv::wstring();
  // 50 characters give 0.06 * 50 = 3 seconds; 10 give 0.6, raised to 1; 300 give 18, cut to 15. An
  // empty text also gets 1 second.
  fDuration = std::clamp(kSecondsPerCharacter * static_cast<float>(text.length()), kMinEstimate, kMaxEstimate);
}

void DialogLine::OnDestroy() {
  Stop();
  GameObject::OnDestroy();
}

void DialogLine::OnGuardedObjectDestroy(IGSObject* object) {
  if (cCharacter && object == static_cast<IGSObject*>(cCharacter)) cCharacter = nullptr;
}

// Runs while the old handle can still be queried. Speech played through the character has no
// handle here, so it is recorded as -1 and is not restarted by this class.
void DialogLine::OnAudioPreReinitialize() {
  m_ResumePosition = IsOwnSoundPlaying() ? GetPlayingWavePos(m_SoundHandle) : -1;
}

void DialogLine::OnAudioReinitialize() {
  // The stored position only tells that the line was being heard: it is cleared, and Play begins
  // again with the distance and volume of the last call.
  if (m_ResumePosition == -1 || m_SoundHandle == 0) return;
  m_ResumePosition = -1;
  Play(m_FadeStartDistance, m_Volume);
}

void DialogLine::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  if (sTextID.empty()) return;
  // Searches again if OnCreate has not stored a name, without keeping the result, since the method
  // is const. The entry looks like "abc.wav;type=speech".
  std::string speech = m_SpeechFile;
  if (speech.empty()) speech = FindSpeechFile(sTextID, ".wav");
  if (speech.empty()) speech = FindSpeechFile(sTextID, ".ogg");
  if (!speech.empty()) resources.push_back(qrv::string((speech + ";type=speech").c_str()));
}

bool DialogLine::IsOwnSoundPlaying() const { return m_SoundHandle != 0 && IsWavePlaying(m_SoundHandle); }

float DialogLine::Play(float fadeStartDistance, float volume) {
  // Both values are kept even when nothing is heard, because Save writes them and an audio restart
  // passes them back to Play.
  m_FadeStartDistance = fadeStartDistance;
  m_Volume = volume;
  m_SoundHandle = 0;
  bool skipping = false;
  if (BrimelModuleSingle* module = SingleModuleOf(*this)) {
    skipping = module->IsMovieSkipRequested();
    // The module keeps the line only while a cut-scene plays, to stop it with the cut-scene.
    if (!skipping) module->AddMovieBoundObject(this);
  }
  // The duration is still returned here, so a skipped or silent line does not break the timing of
  // whoever scheduled it.
  if (!m_HasSpeech || skipping) return GetDuration();
  if (!cCharacter) {
    m_SoundHandle = PlayWave2D(m_SpeechFile.c_str(), false, 0.0f, volume, 0.0f, kGroupSpeech2D);
    SetWaveVolume(m_SoundHandle, volume);
    return GetDuration();
  }
  IModelObject::SSpeechParams params;
  params.subtitle.clear();
  params.speechFile = m_SpeechFile;
  params.boneName = "bip01 head";
  params.fadeStartDistance = fadeStartDistance;
  params.volume = volume;
  params.last = 0.5f;
  static_cast<IModelObject*>(cCharacter)->PlaySpeech(params);
  return GetDuration();
}

void DialogLine::Stop() {
  if (IsOwnSoundPlaying()) StopSound(m_SoundHandle, 0.0f);
  // The handle does not cover speech given to the character, so that has to be stopped separately,
  // whether or not a 2D sound was found playing.
  if (cCharacter) static_cast<IModelObject*>(cCharacter)->StopSpeech();
  m_SoundHandle = 0;
}

void DialogLine::StopForMovieSkip() { Stop(); }

// ---- save ----

void DialogLine::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  const bool playing = IsOwnSoundPlaying();
  out->WriteBool(playing);
  // The position is written only after a true flag. Load has to read the flag first to know
  // whether this integer is there, or the two floats after it would be misread.
  if (playing) out->WriteInt(static_cast<int>(GetPlayingWavePos(m_SoundHandle)));
  out->WriteFloat(m_FadeStartDistance);
  out->WriteFloat(m_Volume);
}

void DialogLine::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  // A handle belongs to the running sound engine and is not saved; PostLoad obtains a new one.
  m_SoundHandle = 0;
  const bool playing = in->ReadBool();
  // -1 stands for "was not playing" and passes the check below, whereas anything lower is treated
  // as damage.
  const int position = playing ? in->ReadInt() : -1;
  const float fadeStart = in->ReadFloat();
  const float volume = in->ReadFloat();
  // A damaged chunk leaves the line silent rather than resuming from a bad place.
  if (in->Failed() || position < -1) {
    m_ResumePosition = -1;
    return;
  }
  m_ResumePosition = position;
  m_FadeStartDistance = fadeStart;
  m_Volume = volume;
}

// Restarts the sound directly and not through Play, which has no start position. 2500 in the save
// becomes 2.5 seconds. Even with a speaker this is a 2D sound owned by the line, so Stop and a
// further Save can find it by its handle.
void DialogLine::PostLoad() {
  GameObject::PostLoad();
  if (m_ResumePosition < 0 || m_SpeechFile.empty()) {
    m_ResumePosition = -1;
    return;
  }
  const int group = cCharacter ? kGroupSpeechOfSpeaker : kGroupSpeech2D;
  // The engine takes the start position in seconds; the save holds milliseconds.
  m_SoundHandle =
      PlayWave2D(m_SpeechFile.c_str(), false, static_cast<float>(m_ResumePosition) / 1000.0f, m_Volume, 0.0f, group);
  SetWaveVolume(m_SoundHandle, m_Volume);
  m_ResumePosition = -1;
}
