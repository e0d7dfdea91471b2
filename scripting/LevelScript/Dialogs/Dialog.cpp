/*
 * Plays a dialog's lines by timer and lets the process run one dialog at a time. Play quiets the
 * speakers and records the listener; PlayInternal then claims s_PlayingDialog, queues behind its
 * holder or gives up; PlayLine speaks a line and schedules itself for the next. Finish releases
 * the speakers and tells the listener, whether the lines ran out, the dialog was refused or Stop
 * cut a line short. Save and Load carry the position, the listener and the held flags across a
 * saved game.
 */
#include "scripting/LevelScript/Dialogs/Dialog.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Dialogs/DialogActions.h"
#include "scripting/LevelScript/Dialogs/DialogLine.h"

CRTTIGameScript<Dialog> Dialog::s_RTTI("Dialog", Dialog::kClassId, &Dialog::RegisterFields, &GameObject::s_RTTI);

// PlayInternal and ContinuePlaying set this; the ZeroPlayingDialog timer, Stop and OnDestroy clear
// it, and Load replaces it with the saved reference.
Dialog* Dialog::s_PlayingDialog = nullptr;

void Dialog::RegisterFields() {
  RTTIFields<Dialog> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&Dialog::fWavePause, "fWavePause",
                                "f:EDIT;e:EDIT|ADVANCED;c:DIALOG;d:Time interval between text lines;");
  fields.Pointers<qrv::vector<DialogLine*>, DialogLine>(&Dialog::aLines, DialogLine::s_RTTI, "aLines",
                                                        "f:EDIT;e:EXPANDABLE;c:DIALOG;d:Line of dialog text;");
  fields.Value<CRTTIFieldBool>(&Dialog::bQueuing, "bQueuing", "f:EDIT;e:CHECKBOX|ADVANCED;c:DIALOG;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&Dialog::fWaveFadeStartDist, "fWaveFadeStartDist",
                                "f:EDIT;e:EDIT|ADVANCED;c:DIALOG;d:Distance of max wave volume (fade start);");
  fields.Value<CRTTIFieldFloat>(&Dialog::fWaveVolume, "fWaveVolume",
                                "f:EDIT;e:EDIT|ADVANCED;c:DIALOG;d:Volume of dialog;");
  fields.Value<CRTTIFieldBool>(&Dialog::bCenterSubtitles, "bCenterSubtitles",
                               "f:EDIT;e:CHECKBOX|ADVANCED;c:DIALOG;d:Displays subtitles centered y;")
      .Compress<bool>(4, false, true, 2, "bool");
}

const CRTTIVoidMethod g_DialogPlayLineMethod(&Dialog::s_RTTI, "PlayLine", &ScriptMethod<Dialog, &Dialog::PlayLine>);
const CRTTIVoidMethod g_DialogCurrentLineNotVisibleMethod(
    &Dialog::s_RTTI, "CurrentLineNotVisible", &ScriptMethod<Dialog, &Dialog::CurrentLineNotVisible>);
const CRTTIVoidMethod g_DialogPlayInternalMethod(&Dialog::s_RTTI, "PlayInternal",
                                                 &ScriptMethod<Dialog, &Dialog::PlayInternal>);
const CRTTIVoidMethod g_DialogZeroPlayingDialogMethod(&Dialog::s_RTTI, "ZeroPlayingDialog",
                                                      &ScriptMethod<Dialog, &Dialog::ZeroPlayingDialog>);
const CRTTIVoidMethod g_DialogContinuePlayingMethod(&Dialog::s_RTTI, "ContinuePlaying",
                                                    &ScriptMethod<Dialog, &Dialog::ContinuePlaying>);

// ---- the subtitle ----

std::string FormatDialogSubtitle(const char* textID) {
  const std::string id = textID ? textID : "";
  const size_t underscore = id.rfind('_');
  // The name runs from the last underscore to the closing ampersand; an id
  // that ends at the underscore names nobody.
  if (underscore == std::string::npos || underscore + 2 > id.size()) return id;
  // In "&Dlg_03_Sheriff&", 16 characters long, the last underscore is at 7, so 16 - 7 - 2 = 7
  // characters from position 8 give "Sheriff"; the 2 takes off the underscore and the closing
  // ampersand.
  const std::string name = id.substr(underscore + 1, id.size() - underscore - 2);
  if (name.empty()) return id;
  const std::string nameKey = "&" + name + "_Name&";
  if (!g_pTools) return id;
  const qrv::wstring translated = g_pTools->TranslateText(nameKey.c_str());
  const std::wstring shown = translated.c_str() ? translated.c_str() : L"";
  // A key that comes back unchanged has no translation, and the id is then shown without a name.
  if (shown == std::wstring(nameKey.begin(), nameKey.end())) return id;
  const std::string prefix = nameKey + ": ";
  // An id that already went through here starts with this prefix and ends in the same name, so it
  // is not prefixed twice.
  if (id.compare(0, prefix.size(), prefix) == 0) return id;
  return prefix + id;
}

// ---- speakers ----

namespace {

CRTTIFieldTyped<bool>* ScreamField(AnimActor* speaker) {
  // The AI characters carry the flag; their class joins the game later.
  if (!speaker || !speaker->IsNewAI()) return nullptr;
  return dynamic_cast<CRTTIFieldTyped<bool>*>(speaker->GetRTTI()->FindField("bScreamEnabled"));
}

// A line without a speaker does not count as gone and so does not end the dialog.
bool IsSpeakerGone(const AnimActor* speaker) { return speaker && speaker->IsDead(); }

}  // namespace

BrimelModuleSingle* Dialog::SingleModule() const { return dynamic_cast<BrimelModuleSingle*>(GetLevel()); }

DialogLine* Dialog::CurrentLine() const { return IsValidLine(m_CurrentLine) ? aLines[m_CurrentLine] : nullptr; }

// Loads speech data for each line that has a speaker; OnDestroy removes it by the same file names,
// so the two loops must keep matching.
void Dialog::PrepareSpeech() {
  m_Module = SingleModule();
  for (DialogLine* line : aLines) {
    if (line && line->cCharacter) {
      static_cast<IModelObject*>(line->cCharacter)->LoadSpeechData(line->GetSpeechFile().c_str());
    }
  }
}

bool Dialog::HasSpeaker(const AnimActor* actor) const {
  for (const DialogLine* line : aLines) {
    // Testing actor keeps a null from matching the lines that have no speaker.
    if (line && actor && line->cCharacter == actor) return true;
  }
  return false;
}

void Dialog::HoldSpeakers(bool hold) {
  if (aLines.empty()) return;
  const size_t count = aLines.size();
  if (hold) {
    // A non-empty record means the speakers are already held; a second pass would save the false
    // values the first one set.
    if (!m_HeldScreams.empty()) return;
    m_HeldScreams.assign(count, false);
    for (size_t i = 0; i < count; ++i) {
      AnimActor* speaker = aLines[i] ? aLines[i]->cCharacter : nullptr;
      CRTTIFieldTyped<bool>* field = ScreamField(speaker);
      if (!field) continue;
      m_HeldScreams[i] = field->GetValue(speaker);
      field->SetValue(speaker, false);
    }
    return;
  }
  // Without a hold the record is empty and cannot match a non-empty list, so Finish can ask for a
  // release without knowing whether one is due.
  if (m_HeldScreams.size() != count) return;
  for (size_t i = 0; i < count; ++i) {
    AnimActor* speaker = aLines[i] ? aLines[i]->cCharacter : nullptr;
    if (CRTTIFieldTyped<bool>* field = ScreamField(speaker)) field->SetValue(speaker, m_HeldScreams[i]);
  }
  m_HeldScreams.clear();
}

// ---- playing ----

void Dialog::Play(act_Dialog* listener) {
  // Holding comes before PlayInternal, so the speakers are quiet while the dialog still queues.
  HoldSpeakers(true);
  m_Listener.Set(listener);
  PlayInternal();
}

void Dialog::PlayInternal() {
  BrimelModuleSingle* module = SingleModule();
  if (module && module->IsMissionOver()) {
    Finish();
    return;
  }
  // Checked ahead of the queue and again at each retry, so a dialog whose speaker died while it
  // waited finishes instead of playing.
  for (const DialogLine* line : aLines) {
    if (line && IsSpeakerGone(line->cCharacter)) {
      Finish();
      return;
    }
  }
  m_PublishedTotal = 0.0f;
  const float now = static_cast<float>(GetTime());
  if (Dialog* playing = s_PlayingDialog) {
    if (!bQueuing) {
      Finish();
      return;
    }
    // Tries again when the playing dialog should be over: with a total of 12 s, a start at 100 and
    // now at 105, after 7 s. The retry repeats the checks, since another dialog may have claimed
    // the slot first.
    CallMethodIn(&g_DialogPlayInternalMethod, playing->m_TotalDuration - (now - playing->m_StartTime));
    return;
  }
  if (m_CurrentLine != -1) return;
  m_StartTime = now;
  s_PlayingDialog = this;
  float total = 0.0f;
  // Each line counts with its pause, the last one too: lines of 3 s and 2 s with a pause of 0.5 s
  // make 6 s, which is when PlayLine steps past the end. A null line adds just its pause.
  for (const DialogLine* line : aLines) total += (line ? line->GetDuration() : 0.0f) + fWavePause;
  m_TotalDuration = total;
  m_CurrentLine = -1;
  PlayLine();
  CallMethodIn(&g_DialogZeroPlayingDialogMethod, total);
  // Set last, so GetTotalDuration answers 0 while the dialog is queued or after it was refused.
  m_PublishedTotal = total;
}

void Dialog::PlayLine() {
  if (BrimelModuleSingle* module = SingleModule()) {
    if (module->IsMissionOver()) return;
    if (module->IsOverlayScreenVisible()) {
      // The index has not moved yet, so the retry speaks the same line.
      CallMethodIn(&g_DialogPlayLineMethod, kOverlayRetry);
      return;
    }
    module->OnDialogLine(this);
  }
  ++m_CurrentLine;
  if (m_CurrentLine >= static_cast<int>(aLines.size())) {
    // PlayInternal does not start a dialog whose index is not -1, and Finish leaves the index
    // alone when there is no listener.
    m_CurrentLine = -1;
    Finish();
    return;
  }
  const float duration = SpeakCurrentLine();
  // A conversation's choice may have stopped it meanwhile.
  if (!IsValidLine(m_CurrentLine)) return;
  // A line that could not be spoken has duration 0, and the next one follows after the pause
  // alone.
  CallMethodIn(&g_DialogPlayLineMethod, fWavePause + duration);
  ShowLineFor(duration);
}

float Dialog::SpeakCurrentLine() {
  DialogLine* line = CurrentLine();
  if (!line || (line->cCharacter && !line->cCharacter->CanTalk())) return 0.0f;
  const float duration = line->Play(fWaveFadeStartDist, fWaveVolume);
  if (line->cCharacter) StartSpeaker(*line, duration, FormatDialogSubtitle(line->sTextID.c_str()));
  return duration;
}

void Dialog::StartSpeaker(DialogLine& line, float duration, const std::string& subtitle) {
  AnimActor& speaker = *line.cCharacter;
  // The line speaks through the model; the actor only moves its lips.
  speaker.m_bPlaySpeechSound = false;
  speaker.PlaySpeech(line.GetSpeechFile().c_str(), duration);
  speaker.ShowSubtitleFor(subtitle.c_str(), duration, bCenterSubtitles);
  speaker.SetSecondHandle(line.GetSoundHandle());
  ShowSubtitle(subtitle);
}

void Dialog::Finish() {
  HoldSpeakers(false);
  act_Dialog* listener = m_Listener.Get();
  // Taken off before the call, so a listener that starts this dialog again keeps its new
  // registration and one end is not reported twice.
  m_Listener.Set(nullptr);
  if (!listener) return;
  m_CurrentLine = -1;
  listener->OnDialogFinished(this);
}

void Dialog::Stop() {
  if (m_CurrentLine >= static_cast<int>(aLines.size())) m_CurrentLine = -1;
  if (DialogLine* line = CurrentLine()) {
    line->Stop();
    if (line->cCharacter) line->cCharacter->StopSpeech();
  }
  if (IsValidLine(m_CurrentLine)) {
    // Cleared before Finish: should the listener call Stop in turn, it finds no line and does not
    // finish again.
    m_CurrentLine = -1;
    Finish();
  }
  DisableCallMethods();
  ZeroPlayingDialog();
}

// PlayLine advances first, so playing goes on with the line after the current one.
void Dialog::ContinuePlaying() {
  s_PlayingDialog = this;
  PlayLine();
}

void Dialog::ShowLineFor(float seconds) {
  m_LineVisible = true;
  // Calls off the timer of the line before, which could otherwise hide this one early.
  DisableCallMethod(&g_DialogCurrentLineNotVisibleMethod);
  CallMethodIn(&g_DialogCurrentLineNotVisibleMethod, seconds);
}

void Dialog::CurrentLineNotVisible() {
  DisableCallMethod(&g_DialogCurrentLineNotVisibleMethod);
  m_LineVisible = false;
}

bool Dialog::IsCurrentLineTextShown() const {
  const DialogLine* line = CurrentLine();
  return line && line->cCharacter && line->cCharacter->IsSubtitleShown();
}

void Dialog::ShowSubtitle(const std::string& text) {
  if (text.empty()) return;
  // The speaker's own subtitle has already reached the module and its log.
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->PresentSubtitle(text.c_str(), 0, nullptr);
}

void Dialog::OnDestroy() {
  // Neither the process-wide reference nor a speaker may outlive the dialog's lines.
  if (s_PlayingDialog == this) s_PlayingDialog = nullptr;
  for (DialogLine* line : aLines) {
    if (line && line->cCharacter) {
      static_cast<IModelObject*>(line->cCharacter)->RemoveSpeechData(line->GetSpeechFile().c_str());
    }
  }
  GameObject::OnDestroy();
}

// ---- save ----

void Dialog::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // The order of the writes is the format: Load reads the same sequence, and a change here needs
  // one there.
  SgSaveObjectRef(&chunk, s_PlayingDialog);
  out->WriteInt(m_CurrentLine);
  out->WriteString(m_KeptText.c_str());
  out->WriteFloat(m_TotalDuration);
  out->WriteFloat(m_StartTime);
  out->WriteFloat(m_PublishedTotal);
  out->WriteInt(static_cast<int>(aLines.size()));
  for (DialogLine* line : aLines) SgSaveObjectRef(&chunk, line);
  SgSaveObjectRef(&chunk, m_Listener.Get());
  out->WriteBool(m_LineVisible);
  std::vector<bool> held(m_HeldScreams.begin(), m_HeldScreams.end());
  SgWriteBoolVector(&chunk, held);
}

void Dialog::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  // The values go into locals and are taken over after the last check, so a damaged chunk leaves
  // this class's own fields as they were.
  Dialog* playing = dynamic_cast<Dialog*>(SgLoadObjectRef(&chunk));
  const int currentLine = in->ReadInt();
  const std::string kept = in->ReadString();
  const float total = in->ReadFloat();
  const float start = in->ReadFloat();
  const float published = in->ReadFloat();
  const int count = in->ReadInt();
  // Each reference takes at least one byte: a count past what is left is damage.
  if (in->Failed() || count < 0 || count > in->DataRemaining()) {
    in->SkipToEnd();
    return;
  }
  qrv::vector<DialogLine*> lines;
  // A reference that is no DialogLine leaves a null in its place, so later lines keep the index
  // that m_CurrentLine and the held flags use.
  for (int i = 0; i < count; ++i) lines.push_back(dynamic_cast<DialogLine*>(SgLoadObjectRef(&chunk)));
  auto* listener = dynamic_cast<act_Dialog*>(SgLoadObjectRef(&chunk));
  const bool visible = in->ReadBool();
  std::vector<bool> held;
  if (!SgReadBoolVector(&chunk, held) || in->Failed()) return;
  s_PlayingDialog = playing;
  m_CurrentLine = currentLine;
  m_KeptText = qrv::string(kept.c_str());
  m_TotalDuration = total;
  m_StartTime = start;
  m_PublishedTotal = published;
  aLines = lines;
  m_Listener.Set(listener);
  m_LineVisible = visible;
  m_HeldScreams = held;
}
