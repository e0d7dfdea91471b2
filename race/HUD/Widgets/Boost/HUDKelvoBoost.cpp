/*
 * Drives the boost gauge of the viewed car and shows the booster label. UpdateBoost picks one of
 * two gauges by m_System: one hands its levels to an image constant, the other writes global
 * shader values. Both compute a step from the gap to the car's nitro and let StepLevel move the
 * displayed level, which also reports the moment the tank becomes full. A feat by the player pulls
 * the trail level back so that it climbs again behind the displayed one. Levels and settings are
 * saved in one chunk of fixed size.
 */
#include "race/HUD/Widgets/Boost/HUDKelvoBoost.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<HUDKelvoBoost> HUDKelvoBoost::s_RTTI("HUDKelvoBoost", HUDKelvoBoost::kClassId, &NoRTTIFields,
                                                     &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoBooster> HUDKelvoBooster::s_RTTI("HUDKelvoBooster", HUDKelvoBooster::kClassId,
                                                         &NoRTTIFields, &HUDComponent::s_RTTI);

namespace {

// Chunk 1347: each value is its kind tag and its bytes.
constexpr int kTag = 1;
// Four floats take 20 bytes, the bool 2, the int 5 and the last two floats 10, which makes 37.
// LoadState rejects any other size, so this sum has to change together with SaveState and
// LoadState.
constexpr int kBoostStateBytes = (kTag + 4) * 4 + (kTag + 1) + (kTag + 4) + (kTag + 4) * 2;
static_assert(kBoostStateBytes == 37, "chunk 1347: six floats, a bool and an int, in that order");

void SetGlobalShader(const char* name, float value) {
  if (g_pTools) g_pTools->SetGlobalShaderFloat(name, value);
}

}  // namespace

void HUDKelvoBoost::ReadDescription() {
  ScriptRef script = LoadScript(kScriptPath);
  // A keyword that is absent leaves its member as it was, and a repeated one takes the last value.
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("NitroGain")) m_ConfiguredGain = keyword.GetFloat(0);
    if (keyword.IsKeyword("UseSystem")) m_System = keyword.GetInt(0);
    if (keyword.IsKeyword("FireSpeed")) m_FireSpeed = keyword.GetFloat(0);
    if (keyword.IsKeyword("DebugShowConst")) m_DebugShow = keyword.GetInt(0) != 0;
  }
  script.Release();
}

void HUDKelvoBoost::OnInit() {
  ReadDescription();
  m_Effects = BindElement<IUIImage>("Effects");
  m_Belt = BindElement<IUIImage>("Belt");
  // Of the groups V0 to V9 only the one numbered m_System stays visible, so the description must
  // be read before this loop. Numbers the layout lacks are skipped.
  for (int group = 0; group <= 9; ++group) {
    const std::string name = "V" + std::to_string(group);
    if (IUIElement* element = FindElement(name.c_str(), true)) element->SetVisible(group == m_System);
  }
  HUDComponent::OnInit();
}

void HUDKelvoBoost::RegisterListener() {
  GameModeKelvo* mode = CurrentRaceMode();
  // Without a mode or a feat manager the flag stays unset, and UpdateBoost tries again on its next
  // call.
  if (!mode || !mode->GetBoostFeatManager()) return;
  mode->GetBoostFeatManager()->RegisterListener(this);
  m_ListenerRegistered = true;
}

void HUDKelvoBoost::OnActivateOnModule() {
  HUDComponent::OnActivateOnModule();
  RegisterListener();
}

void HUDKelvoBoost::UnregisterListener() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!m_ListenerRegistered || !mode || !mode->GetBoostFeatManager()) return;
  mode->GetBoostFeatManager()->UnregisterListener(this);
  // Deactivation and destruction both come through here; the cleared flag turns the second call
  // into a no-op.
  m_ListenerRegistered = false;
}

void HUDKelvoBoost::OnDeactivateOnModule() {
  UnregisterListener();
  HUDComponent::OnDeactivateOnModule();
}

void HUDKelvoBoost::OnDestroy() {
  UnregisterListener();
  HUDComponent::OnDestroy();
}

void HUDKelvoBoost::OnFeat(IRaceModeRacer* racer, int feat, int value, bool penalised, bool deferred) {
  (void)feat, (void)value, (void)penalised, (void)deferred;
  GameModeKelvo* mode = CurrentRaceMode();
  if (!racer || !mode || !mode->IsPlayerVehicle(racer)) return;
  // The trail drops to the level before the last step, and the effects gauge then lets it climb
  // back, which makes the gain visible.
  m_TrailLevel = m_PreviousLevel;
  m_TrailStartTime = static_cast<float>(GetTime());
}

void HUDKelvoBoost::SetNitroGainOverride(bool override, int gain) {
  m_GainOverride = override;
  m_GainInUse = override ? static_cast<float>(gain) : m_ConfiguredGain;
  // A file without a gain would divide the fill by nothing.
  if (m_GainInUse <= 0.0f) m_GainInUse = 4.0f;
}

void HUDKelvoBoost::UpdateBoost() {
  if (!m_ListenerRegistered) RegisterListener();
  if (m_System == 1) {
    UpdateEffectsGauge();
  } else {
    UpdateGlobalShaderGauge();
  }
}

// A drop in nitro is followed at once, a rise only by the given step. A step may overshoot; the
// next call then snaps the level back to the nitro. The result is true only in the call that
// crosses the full mark, so the full sounds play once per filling.
bool HUDKelvoBoost::StepLevel(float nitro, float step, float full) {
  if (nitro <= m_DisplayedLevel) {
    m_PreviousLevel = m_DisplayedLevel = nitro;
    return false;
  }
  m_PreviousLevel = m_DisplayedLevel;
  m_DisplayedLevel += step;
  return m_DisplayedLevel >= full && m_PreviousLevel < full;
}

void HUDKelvoBoost::UpdateEffectsGauge() {
  GameModeKelvo* mode = CurrentRaceMode();
  RaceCar* viewed = mode ? mode->GetViewedVehicle() : nullptr;
  const bool shown = (!mode || mode->IsRaceRunning()) && viewed && viewed->m_NitroAllowed && viewed->IsSkillAvailable(0);
  if (shown != IsVisible()) shown ? ShowComponent() : Hide();
  if (!shown) return;
  const float dt = GetTimeDelta();
  const float capacity = viewed->GetNitroCapacity();
  // The steps shrink as the gap closes, so the level counts as full slightly below capacity rather
  // than waiting for an exact match.
  const float full = capacity - 0.01f;
  const float nitro = viewed->GetNitro();
  const float gap = nitro - m_PreviousLevel;
  // The step is the gap times five times the frame time: a gap of 2 at 0.02 seconds moves 0.2.
  // From 0.2 seconds upwards the whole gap is taken, never more.
  const float step = gap > 0.0f ? std::min(gap, gap * dt * 5.0f) : 0.0f;
  const bool becameFull = StepLevel(nitro, step, full);
  if (m_DisplayedLevel < m_TrailLevel) {
    m_TrailLevel = m_DisplayedLevel;
  } else {
    // The trail climbs at most 0.5 a second, so a gap of 1 takes two seconds to close, while a
    // falling level pulls it down at once.
    m_TrailLevel += std::min(m_DisplayedLevel - m_TrailLevel, 0.5f * dt);
  }
  if (becameFull) {
    SoundPlaySound2D(this, kFullSpeech, false, 1.0f, kSoundGroup, 0);
    // Scaling the threshold by the frame time makes it a speed: in frames shorter than 0.2 seconds
    // the fill sound starts when the gap exceeds 0.1. The latch holds it to one play until the
    // filling slows below that speed.
    SoundPlayExclusive(kFullCommentator, this, true);
  } else if (!m_FillSoundLatch && step > 0.5f * dt) {
    SoundPlaySound2D(this, kFillSound, false, 1.0f, kSoundGroup, 0);
    m_FillSoundLatch = true;
  } else if (m_FillSoundLatch && step < 0.5f * dt) {
    m_FillSoundLatch = false;
  }
  vec4 constant(0.0f, 0.0f, m_FireSpeed, 100.0f);
  if (capacity > 0.0f) {
    const float t = m_TrailLevel / capacity;
    const float d = m_DisplayedLevel / capacity;
    constant.x = t;
    // The second component is kept above the first: with both levels at half capacity the pair is
    // 0.5 and 0.5001. Without a capacity both stay zero.
    constant.y = t >= d - 0.0001f ? t + 0.0001f : d;
  }
  if (m_DebugShow && g_pTools) {
    char line[128];
    std::snprintf(line, sizeof line, "Setting nitro const to: [%.4f %.4f %.4f %.4f]", constant.x, constant.y,
                  constant.z, constant.w);
    g_pTools->ShowDeveloperMessage(line, 1.0f, 1.0f, 1.0f);
  }
  if (m_Effects) m_Effects->SetConst(kEffectsConstant, constant);
}

void HUDKelvoBoost::UpdateGlobalShaderGauge() {
  GameModeKelvo* mode = CurrentRaceMode();
  RaceCar* viewed = mode ? mode->GetViewedVehicle() : nullptr;
  const float dt = GetTimeDelta();
  float nitro = 0.0f;
  float step = 0.0f;
  if (mode && !mode->IsRaceRunning()) {
    Hide();
    viewed = nullptr;
  } else if (viewed) {
    if (!viewed->m_NitroAllowed) {
      Hide();
      return;
    }
    nitro = viewed->m_Nitro;
    const float gap = nitro - m_PreviousLevel;
    // A larger gain slows the filling: a gap of 2 at 0.05 seconds with a gain of 4 moves 0.05.
    // SetNitroGainOverride replaces a gain of zero or less, so what it sets can be divided by.
    if (gap > 0.0f) step = gap * (dt + 0.05f) / m_GainInUse;
    // The skill is checked only for showing; a gauge that is already visible does not hide here
    // when the skill goes away.
    if (!IsVisible() && viewed->IsSkillAvailable(0)) ShowComponent();
  } else if (IsVisible()) {
    Hide();
  }
  if (!viewed) {
    // Nothing to show: the levels follow an empty tank, no value is written.
    StepLevel(0.0f, 0.0f, 0.0f);
    return;
  }
  const float capacity = viewed->GetNitroCapacity();
  const float full = capacity - 0.01f;
  const bool becameFull = StepLevel(nitro, step, full);
  const bool atFull = m_DisplayedLevel >= full;
  if (becameFull) SoundPlaySound2D(this, kFullSpeech, false, 1.0f, kSoundGroup, 0);
  // An empty capacity reads as an empty tank rather than a division by nothing.
  const float fraction = capacity > 0.0f ? nitro / capacity : 0.0f;
  // Runs backwards, from about 0.833 for an empty tank to 0 for a full one, and follows the car's
  // real nitro rather than the displayed level.
  SetGlobalShader(kLevelValue, 1.0f - (fraction + 0.2f) * 0.8333333f);
  if (becameFull || nitro < full) {
    m_BlinkRising = true;
    m_BlinkPhase = 0.0f;
  } else if (atFull) {
    // The clamp lands exactly on 0 or 1, which is what makes these comparisons work. At three
    // units a second the phase needs a third of a second each way. The first frame at full flips
    // to falling and stays at 0; the next one starts the rise.
    if (m_BlinkPhase == 0.0f || m_BlinkPhase == 1.0f) m_BlinkRising = !m_BlinkRising;
    m_BlinkPhase = std::clamp(m_BlinkPhase + (m_BlinkRising ? 3.0f : -3.0f) * dt, 0.0f, 1.0f);
  }
  SetGlobalShader(kBlinkValue, m_BlinkPhase);
}

void HUDKelvoBoost::SaveState(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  // The order of the writes is the format: LoadState reads the same fields in the same sequence.
  out->WriteFloat(m_PreviousLevel);
  out->WriteFloat(m_DisplayedLevel);
  out->WriteFloat(m_Spare);
  out->WriteFloat(m_FireSpeed);
  out->WriteBool(m_GainOverride);
  out->WriteInt(m_System);
  out->WriteFloat(m_TrailLevel);
  out->WriteFloat(m_TrailStartTime);
}

void HUDKelvoBoost::LoadState(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId || in->DataRemaining() != kBoostStateBytes) return;
  // Values go into locals first, so a read that fails halfway cannot leave the gauge with a mix of
  // old and new state.
  const float previous = in->ReadFloat();
  const float displayed = in->ReadFloat();
  const float spare = in->ReadFloat();
  const float fireSpeed = in->ReadFloat();
  const bool gainOverride = in->ReadBool();
  const int system = in->ReadInt();
  const float trail = in->ReadFloat();
  const float trailStart = in->ReadFloat();
  // A damaged record changes nothing.
  if (in->Failed()) return;
  m_PreviousLevel = previous;
  m_DisplayedLevel = displayed;
  m_Spare = spare;
  m_FireSpeed = fireSpeed;
  m_GainOverride = gainOverride;
  m_System = system;
  m_TrailLevel = trail;
  m_TrailStartTime = trailStart;
}

void HUDKelvoBooster::OnInit() {
  m_RedLabel = BindElement<IUIImage>("BoosterRedLabel", false);
  m_Background = BindElement<IUIImage>("BoosterBkg", false);
  m_Takedown = BindElement<IUIImage>("TextTakedown", false);
  HUDComponent::OnInit();
}

void HUDKelvoBooster::ShowBooster() {
  ShowComponent();
  // The frame is looked up once by name on the component and used for all three images; an image
  // that was not bound is skipped.
  const int show = GetNFIdByName("Show");
  for (IUIImage* image : {m_RedLabel, m_Takedown, m_Background}) {
    if (image) image->JumpToNamedFrame(show, 0.0);
  }
}
