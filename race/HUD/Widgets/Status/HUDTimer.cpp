#include "race/HUD/Widgets/Status/HUDTimer.h"

#include <bit>
#include <cstdint>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Track/Script/RaceFlowHelpers.h"

CRTTIGameScript<TimerElement> TimerElement::s_RTTI("TimerElement", TimerElement::kClassId, &NoRTTIFields,
                                                   IUIImage::GetNativeClass());
CRTTIGameScript<HUDTimer> HUDTimer::s_RTTI("HUDTimer", HUDTimer::kClassId, &NoRTTIFields, &HUDComponent::s_RTTI);
namespace {
const CRTTIVoidMethod g_HUDTimerDelayedPlayFrame(&HUDTimer::s_RTTI, "DelayedPlayFrame",
                                                 &ScriptMethod<HUDTimer, &HUDTimer::DelayedPlayFrame>);

// The engine reports the frames a timeline passes, never the one a jump lands
// on; each step of the countdown is heard at its own frame, so the images land
// this far (in timeline units) ahead of it and pass it on the next frame.
constexpr double kJumpLead = 1e-3;

// Doubles go into a save to the bit: a timeline put back a hair early or late
// passes its frames a frame apart from the race that was saved.
void WriteExact(ISGChunk* out, double value) { out->WriteInt64(std::bit_cast<int64_t>(value)); }
double ReadExact(ISGChunk* in) { return std::bit_cast<double>(in->ReadInt64()); }

struct SavedElement {
  bool bound = false;
  IUIElementTimeLine::STimelineState state;
};
}  // namespace

const char* const HUDTimer::kElementNames[kElementCount] = {"Background", "Splash", "ID_1", "ID_2", "ID_3", "ID_GO"};

void TimerElement::OnInit() {
  IUIImage::OnInit();
  m_StartRaceFrame = GetNFIdByName("StartRace");
}

void TimerElement::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  // An image outside a countdown has nobody to tell.
  if (!m_Owner) return;
  if (frame == m_StartRaceFrame && frame >= 0) m_Owner->OnElementReachedStartRace(this);
  m_Owner->OnNamedFrame(frame, timeline);
}

// The steps chained after the images' frames wait on the race level's clock;
// the images wait with it, so a level standing still (a save loaded behind
// its loading screen) holds the whole countdown where it stood.
bool TimerElement::CanAdvanceTimeline() const {
  const ILevel* level = GetLevel();
  return IUIImage::CanAdvanceTimeline() && !(level && level->StandsStill());
}

void HUDTimer::OnInit() {
  for (int i = 0; i < kElementCount; ++i) {
    m_Elements[i] = dynamic_cast<TimerElement*>(FindElement(kElementNames[i], true));
    if (m_Elements[i]) m_Elements[i]->SetOwner(this);
  }
  m_StartTime = 0.0f;
  LoadCountdownConfig();
  HUDComponent::OnInit();
}

void HUDTimer::ShowWidget() {
  if (!IsVisible()) {
    Show();
    SetCanUpdate(true);
  }
}

void HUDTimer::ShowCountdown() {
  ShowWidget();
  m_ShowDelay = m_ConfiguredShowDelay;
  m_HideDelay = m_ConfiguredHideDelay;
  m_StartTime = static_cast<float>(GetTime());
  PlayFrame("Show", false);
}

void HUDTimer::HideCountdown() {
  m_StartTime = 0.0f;
  PlayFrame("Hide", true);
}

void HUDTimer::PlayFrame(const qrv::string& frame, bool stop) {
  const int id = GetNFIdByName(frame.c_str());
  for (TimerElement* element : m_Elements) {
    if (!element) continue;
    element->JumpToNamedFrame(id, stop ? 0.0 : -kJumpLead);
    if (stop) element->StopAnimation();
  }
}

void HUDTimer::StartCountdown() {
  m_NoCommentator = false;
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->SetCountdownDuration(GetCountdownDuration());
  ShowCountdown();
}

void HUDTimer::StopCountdown() {
  if (m_SoundHandle > 0 && engine::Tools().IsSoundPlaying(m_SoundHandle)) StopSound(m_SoundHandle, 0.0f);
  HideCountdown();
}

void HUDTimer::OnElementReachedStartRace(TimerElement* element) {
  if (!element || element != m_Elements[kGo]) return;
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  // The level script may have started a single-player race already; a mode's
  // own start steps (a ghost's recording, a challenge's clock) must not run
  // again. A network race's lap restarts go through here while it runs.
  if (!race_flow::IsNetworkGame() && mode->GetRaceState() != race_mode::kFinalCountdown) return;
  mode->StartRace();
}

void HUDTimer::DelayedPlayFrame() { PlayFrame(m_PendingFrame, false); }

void HUDTimer::SetPendingFrame(const qrv::string& frame) { m_PendingFrame = frame; }

void HUDTimer::LoadCountdownConfig() {
  ScriptRef root = LoadScript(kConfigPath);
  if (!root) return;
  for (ScriptRef key = root; key; key = key.Next()) {
    // A value written as an integer is not a float and reads as 0.
    if (key.IsKeyword("ShowDelay")) {
      m_ConfiguredShowDelay = key.GetFloat(0);
    } else if (key.IsKeyword("HideDelay")) {
      m_ConfiguredHideDelay = key.GetFloat(0);
    }
  }
  root.Release();
}

void HUDTimer::ShowShortCountdown() {
  ShowWidget();
  m_HideDelay = kShortHideDelay;
  m_ShowDelay = kShortShowDelay;
  m_StartTime = static_cast<float>(GetTime());
  PlayFrame("Countdown2", false);
  m_NoCommentator = true;
}

void HUDTimer::Beep(const char* sound) {
  // Kept so that stopping the countdown cuts a beep still sounding.
  m_SoundHandle = SoundPlaySound2D(this, sound, false, 1.0f, kSoundGroup, 0);
}

void HUDTimer::Announce(const char* line) {
  if (!m_NoCommentator) SoundPlayExclusive(line, this, false);
}

void HUDTimer::Schedule(const char* frame, float delay) {
  SetPendingFrame(frame);
  CallMethodIn(&g_HUDTimerDelayedPlayFrame, delay);
}

void HUDTimer::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  (void)timeline;
  if (frame == m_LastFrame) return;
  m_LastFrame = frame;
  struct Step {
    const char* frame;
    const char* beep;
    const char* voice;
  };
  static const Step kSteps[] = {{"Countdown3", "RaceCountdown.wav", "commentator_three.wav"},
                                {"Countdown2", "RaceCountdown.wav", "commentator_two.wav"},
                                {"Countdown1", "RaceCountdown.wav", "commentator_one.wav"},
                                {"StartRace", "RaceCountdownEnd.wav", "commentator_go.wav"}};
  struct Chain {
    const char* frame;
    const char* next;
    bool afterShow;
  };
  static const Chain kChains[] = {{"Countdown3End", "Countdown2", true},     {"Countdown2End", "Countdown1", true},
                                  {"Countdown1End", "StartRace", true},      {"Countdown1Shown", "Countdown1Hide", false},
                                  {"Countdown2Shown", "Countdown2Hide", false}, {"Countdown3Shown", "Countdown3Hide", false}};
  // Ids are numbered as layouts load, so they are looked up here; this runs
  // a few times a countdown, never every frame.
  for (const Step& step : kSteps) {
    if (frame != GetNFIdByName(step.frame)) continue;
    Beep(step.beep);
    Announce(step.voice);
    return;
  }
  for (const Chain& chain : kChains) {
    if (frame != GetNFIdByName(chain.frame)) continue;
    Schedule(chain.next, chain.afterShow ? m_ShowDelay : m_HideDelay);
    return;
  }
}

// A countdown saved under way goes on where it stood in the level loaded
// again: its images where their timelines were, the step it waits to play
// and the call that plays it, so its "GO" starts the race on the same frame.
// Named frames are kept by name: their ids are numbered as layouts load.
void HUDTimer::SaveState(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteBool(IsVisible());
  out->WriteString(m_PendingFrame.c_str());
  out->WriteFloat(m_ShowDelay);
  out->WriteFloat(m_HideDelay);
  out->WriteFloat(m_StartTime);
  const char* last = m_LastFrame >= 0 ? GetNFNameById(m_LastFrame) : nullptr;
  out->WriteString(last ? last : "");
  out->WriteBool(m_NoCommentator);
  out->WriteInt(kElementCount);
  for (const TimerElement* element : m_Elements) {
    out->WriteBool(element != nullptr);
    if (!element) continue;
    const IUIElementTimeLine::STimelineState state = element->GetTimelineState();
    for (double value : {state.time, state.animStart, state.animEnd, state.speed}) WriteExact(out, value);
    out->WriteBool(state.playing);
    out->WriteBool(state.canUpdate);
  }
  SGSaveCalls(out);
}

void HUDTimer::LoadState(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  const bool visible = in->ReadBool();
  const std::string pending = in->ReadString();
  const float showDelay = in->ReadFloat();
  const float hideDelay = in->ReadFloat();
  const float startTime = in->ReadFloat();
  const std::string last = in->ReadString();
  const bool noCommentator = in->ReadBool();
  // The same layout has the same images; another count is another layout.
  if (in->ReadInt() != kElementCount) return;
  std::array<SavedElement, kElementCount> elements{};
  for (SavedElement& saved : elements) {
    saved.bound = in->ReadBool();
    if (!saved.bound) continue;
    IUIElementTimeLine::STimelineState& state = saved.state;
    for (double* value : {&state.time, &state.animStart, &state.animEnd, &state.speed}) *value = ReadExact(in);
    state.playing = in->ReadBool();
    state.canUpdate = in->ReadBool();
  }
  // A damaged record changes nothing; the calls come back last, all or none.
  if (in->Failed() || !SGLoadCalls(in)) return;
  if (visible) ShowWidget();
  m_PendingFrame = pending.c_str();
  m_ShowDelay = showDelay;
  m_HideDelay = hideDelay;
  m_StartTime = startTime;
  m_LastFrame = last.empty() ? -1 : GetNFIdByName(last.c_str());
  m_NoCommentator = noCommentator;
  for (int i = 0; i < kElementCount; ++i) {
    if (m_Elements[i] && elements[i].bound) m_Elements[i]->SetTimelineState(elements[i].state);
  }
}
