// Interpolation sets run on the level clock like the varlist fades, so a
// paused level holds its sky with it. Headless nothing reads the inputs but
// the game's own readers and the tests.

#include <strings.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/ConfigScriptParser.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/game_requests.h"
#include "platform/filesystem/fs.h"

namespace {

// The inputs a set script lists, in its order; empty when it lists none or
// cannot be read.
std::vector<std::string> ReadSetInputs(const std::string& script) {
  std::vector<std::string> inputs;
  if (script.empty() || !fs::exists(script)) return inputs;
  CWVParse parser(script.c_str());
  bool error = false;
  std::unique_ptr<CWVPARSE_KEYWORD> root(parser.Parse(error));
  if (error) return {};
  for (const CWVPARSE_KEYWORD* keyword = root.get(); keyword; keyword = keyword->next) {
    // Keyword names compare without case, as every reader of these scripts does.
    if (strcasecmp(keyword->name, "Input") != 0) continue;
    const auto* name = dynamic_cast<const CWVPARSE_STRING*>(keyword->Param(0));
    if (!name || static_cast<int>(inputs.size()) >= ILevel::kMaxSetInputs) return {};
    inputs.push_back(name->ansi);
  }
  return inputs;
}

// The sun of a set's "daytime" input (0 and 1 midnight, 0.5 noon): full
// light from 0.3 to 0.8, none before 0.2 or after 0.9, dawn and dusk
// ramping between. The renderer we lack would light the sky by it; game
// code reads it as the named value "daylightamount".
float DaylightOfDayTime(float dayTime) {
  const float t = dayTime - std::floor(dayTime);
  if (t < 0.2f || t > 0.9f) return 0.0f;
  if (t < 0.3f) return (t - 0.2f) / 0.1f;
  if (t <= 0.8f) return 1.0f;
  return (0.9f - t) / 0.1f;
}

void PublishDaylight(const std::vector<std::string>& inputs, const std::vector<float>& values) {
  for (size_t i = 0; i < inputs.size() && i < values.size(); ++i) {
    if (strcasecmp(inputs[i].c_str(), "daytime") != 0) continue;
    EngineVariable daylight;
    daylight.kind = EngineVariable::Kind::Float;
    daylight.floatValue = DaylightOfDayTime(values[i]);
    engine::SetEngineVariableDirect("daylightamount", daylight);
    return;
  }
}

}  // namespace

int ILevel::VI_CreateSet(const char* script) {
  const std::string path = script ? script : "";
  std::vector<std::string> inputs = ReadSetInputs(path);
  engine::HostCallLog().Add("VI_CreateSet " + path + (inputs.empty() ? " refused" : ""));
  if (inputs.empty()) return 0;
  SValueSet set;
  set.values.assign(inputs.size(), 0.0f);
  set.inputs = std::move(inputs);
  const int handle = nextValueSet_++;
  valueSets_.emplace(handle, std::move(set));
  return handle;
}

void ILevel::VI_DeleteSet(int set) { valueSets_.erase(set); }

bool ILevel::VI_StartInterpolationSet(int set, int count, const float* from, const float* to, float time,
                                      float mode) {
  (void)mode;
  auto found = valueSets_.find(set);
  if (found == valueSets_.end() || !from || !to) return false;
  SValueSet& entry = found->second;
  if (count != static_cast<int>(entry.inputs.size())) return false;
  entry.from.assign(from, from + count);
  entry.to.assign(to, to + count);
  if (!(time > 0.0f) || !std::isfinite(time)) {
    entry.values = entry.to;
    entry.running = false;
    PublishDaylight(entry.inputs, entry.values);
    return true;
  }
  entry.values = entry.from;
  PublishDaylight(entry.inputs, entry.values);
  entry.start = GetLevelTime();
  entry.duration = time;
  entry.running = true;
  CFrameLoop& loop = engine::FrameLoop();
  if (!valueSetHook_.handle || !loop.HasStageHook(valueSetHook_.handle)) {
    valueSetHook_.handle = loop.AddStageHook(EFrameStage::ObjectUpdates, [this] { UpdateValueSets(); });
  }
  return true;
}

bool ILevel::VI_IsInterpolating(int set) const {
  auto found = valueSets_.find(set);
  return found != valueSets_.end() && found->second.running;
}

void ILevel::VI_StopInterpolation(int set) {
  auto found = valueSets_.find(set);
  if (found != valueSets_.end()) found->second.running = false;
}

std::vector<float> ILevel::VI_GetSetValues(int set) const {
  auto found = valueSets_.find(set);
  return found == valueSets_.end() ? std::vector<float>() : found->second.values;
}

std::vector<std::string> ILevel::VI_GetSetInputs(int set) const {
  auto found = valueSets_.find(set);
  return found == valueSets_.end() ? std::vector<std::string>() : found->second.inputs;
}

void ILevel::UpdateValueSets() {
  const double now = GetLevelTime();
  bool any = false;
  for (auto& [handle, set] : valueSets_) {
    if (!set.running) continue;
    const double done = (now - set.start) / set.duration;
    const float f = static_cast<float>(done < 0.0 ? 0.0 : done > 1.0 ? 1.0 : done);
    for (size_t i = 0; i < set.values.size(); ++i) set.values[i] = set.from[i] + (set.to[i] - set.from[i]) * f;
    set.running = done < 1.0;
    PublishDaylight(set.inputs, set.values);
    any = any || set.running;
  }
  if (!any && valueSetHook_.handle) {
    engine::FrameLoop().RemoveStageHook(valueSetHook_.handle);
    valueSetHook_.handle = 0;
  }
}
