/*
 * Runs a countdown as an absolute end time in game time plus a delayed call of the script method
 * "Finished". Start sets both, and the remaining time is worked out from the clock whenever it is
 * asked. When the call arrives, Finished hands over to the named level method or to the level
 * module's own actions, then Stop clears the run.
 */
#include "games/RoriRUR/Game/Campaign/CountdownTimer.h"

#include <algorithm>
#include <cstdio>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/run_report.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level.h"

CRTTIGameScript<CountdownTimer> CountdownTimer::s_RTTI("CountdownTimer", CountdownTimer::kClassId, &NoRTTIFields,
                                                       &GameObject::s_RTTI);

const CRTTIVoidMethod g_CountdownTimerFinishedMethod(&CountdownTimer::s_RTTI, "Finished",
                                                     &ScriptMethod<CountdownTimer, &CountdownTimer::Finished>);

// A save taken while the time runs carries the run and its pending end.
void CountdownTimer::OnCreate() {
  SetMarks(SaveMarks::kSaveable);
  GameObject::OnCreate();
}

void CountdownTimer::Start(float seconds, int value, const std::string& text, const std::string& method) {
  // Cancels the pending call of an earlier run, which would otherwise end the new one too soon.
  // Stop also clears m_Text and m_MethodName, so the arguments must not refer to those members.
  Stop();
  m_EndTime = static_cast<float>(GetTime()) + seconds;
  m_Value = value;
  m_Text = text;
  m_MethodName = method;
  CallMethodIn(&g_CountdownTimerFinishedMethod, seconds);
}

void CountdownTimer::StartWithTexts(float seconds, const std::string& text, const std::string& method) {
  Start(seconds, 0, text, method);
}

void CountdownTimer::StartWithValue(float seconds, int value) { Start(seconds, value, std::string(), std::string()); }

void CountdownTimer::Stop() {
  m_EndTime = kNotRunning;
  m_Value = 0;
  m_Text.clear();
  m_MethodName.clear();
  DisableCallMethod(&g_CountdownTimerFinishedMethod);
}

void CountdownTimer::Finished() {
  IGSObject* level = dynamic_cast<IGSObject*>(GetLevel());
  if (!m_MethodName.empty()) {
    // A method the level does not offer is nobody's to run.
    const CRTTIVoidMethod* method = level ? level->GetRTTI()->FindMethod(m_MethodName.c_str()) : nullptr;
    // The functor holds the level and the method, not the name, so the call at frame end still
    // works after Stop has cleared m_MethodName.
    if (method && g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(level, method));
  } else if (auto* module = dynamic_cast<BrimelModuleSingle*>(level)) {
    // Headless, the run's report is where the time running out shows.
    engine::run_report::Note("mission countdown ran out: the level's countdown-end actions run");
    module->RunCountdownFinishedActions();
  }
  Stop();
}

float CountdownTimer::GetRemaining() const {
  // With an end time of 130, a clock of 125.5 gives 4.5 and a clock of 131 gives 0; -1 comes back
  // only when no run is set.
  if (!(m_EndTime > kNotRunning)) return kNotRunning;
  return std::max(m_EndTime - static_cast<float>(GetTime()), 0.0f);
}

// Also true for a timer that was never started or was stopped, since -1 is below 0.
bool CountdownTimer::IsFinished() const { return GetRemaining() <= 0.0f; }

void CountdownTimer::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  // Load reads these four values back in the same order, so a change here needs the same change
  // there.
  out->WriteFloat(m_EndTime);
  out->WriteString(m_Text.c_str());
  out->WriteString(m_MethodName.c_str());
  out->WriteInt(m_Value);
}

void CountdownTimer::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  // Read into locals first, so a failed read leaves the members as they were.
  const float endTime = in->ReadFloat();
  std::string text = in->ReadString();
  std::string method = in->ReadString();
  const int value = in->ReadInt();
  if (in->Failed()) return;
  m_EndTime = endTime;
  m_Text = std::move(text);
  m_MethodName = std::move(method);
  m_Value = value;
}

void CountdownTimer::DescribeState(std::string& out) {
  const float remaining = GetRemaining();
  if (remaining < 0.0f) {
    out += "stopped";
    return;
  }
  char line[64];
  std::snprintf(line, sizeof line, "running remaining=%.2f value=%d", remaining, m_Value);
  out += line;
  if (!m_MethodName.empty()) out += " method=" + m_MethodName;
}
