// See host_readiness.h.

#include "platform/engine/services/host_readiness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/filesystem/fs.h"

namespace {

// One instance serves the whole process, without a lock. The maps keep their names sorted, so
// SaveHostBlock writes equal contents in the same order.
struct HostReadinessState {
  std::vector<bool> scripted;
  size_t next = 0;
  int polls = 0;
  bool unlockingAll = false;
  bool skipWaiting = true;
  std::map<std::string, float> floats;
  std::map<std::string, vec4> vectors;
};

HostReadinessState& ReadinessState() {
  static HostReadinessState state;
  return state;
}

constexpr int kMaxFileVariants = 100;
constexpr int kHostBlockId = 0x484F;  // "HO"

// Replaces only the first "XX": "mapXX.dat" with index 7 gives "map07.dat". An empty result marks
// a bad pattern or index, and CountFileVariants stops on it. The limit of 100 keeps the number to
// two digits, which with the terminator fill the buffer.
std::string VariantName(const std::string& pattern, int index) {
  const size_t at = pattern.find("XX");
  if (at == std::string::npos || index < 0 || index >= kMaxFileVariants) return {};
  char digits[3];
  std::snprintf(digits, sizeof(digits), "%02d", index);
  std::string name = pattern;
  name.replace(at, 2, digits);
  return name;
}

}  // namespace

namespace engine {

bool IsHostReady() {
  HostReadinessState& state = ReadinessState();
  ++state.polls;
  if (state.scripted.empty()) return true;
  // With the script {false, true} the polls answer false, true, true and so on: next stops at 2
  // and the min holds the index at 1. The empty case must return earlier, since size() - 1 would
  // wrap around.
  const bool answer = state.scripted[std::min(state.next, state.scripted.size() - 1)];
  if (state.next < state.scripted.size()) ++state.next;
  return answer;
}

// Starts the new script from its first answer but leaves the poll count alone; an empty list makes
// the host always ready again.
void ScriptHostReady(const std::vector<bool>& answers) {
  ReadinessState().scripted = answers;
  ReadinessState().next = 0;
}

int GetHostReadyPolls() { return ReadinessState().polls; }

void HostInterruptionNotice() { HostCallLog().Add("engine::InterruptionNotice"); }

void HostLevelChangeNotice() { HostCallLog().Add("engine::LevelChangeNotice"); }

void SetRenderVariable(const char* name, float value) {
  if (!name) return;
  ReadinessState().floats[name] = value;
  HostCallLog().Add("engine::SetRenderVariable " + std::string(name) + " " + std::to_string(value));
}

void SetRenderVector(const char* name, const vec4& value) {
  if (!name) return;
  ReadinessState().vectors[name] = value;
  HostCallLog().Add("engine::SetRenderVector " + std::string(name));
}

bool GetRenderVariable(const char* name, float& value) {
  // A null name is looked up as the empty string. When nothing is found, value keeps what the
  // caller put there.
  const auto found = ReadinessState().floats.find(name ? name : "");
  if (found == ReadinessState().floats.end()) return false;
  value = found->second;
  return true;
}

bool GetRenderVector(const char* name, vec4& value) {
  const auto found = ReadinessState().vectors.find(name ? name : "");
  if (found == ReadinessState().vectors.end()) return false;
  value = found->second;
  return true;
}

// Counting ends at the first gap, so files 00, 01 and 03 give 2.
int CountFileVariants(const char* pattern) {
  const std::string text = pattern ? pattern : "";
  int count = 0;
  while (count < kMaxFileVariants) {
    const std::string name = VariantName(text, count);
    if (name.empty() || !fs::exists(name)) break;
    ++count;
  }
  return count;
}

std::string GetFileVariantName(const char* pattern, int index) {
  const std::string text = pattern ? pattern : "";
  // The files are counted afresh on each call. A negative index passes this comparison, but
  // VariantName turns it into an empty name.
  return index < CountFileVariants(pattern) ? VariantName(text, index) : std::string();
}

void SaveHostBlock(ISGChunk* parent) {
  if (!parent) return;
  std::unique_ptr<ISGChunk> block(parent->CreateChunk(kHostBlockId));
  if (!block) return;
  const HostReadinessState& state = ReadinessState();
  // The layout is a count, then name and float pairs, then a second count, then names with four
  // floats each. LoadHostBlock reads in exactly this order, so the two must change together.
  block->WriteInt(static_cast<int32_t>(state.floats.size()));
  for (const auto& [name, value] : state.floats) {
    block->WriteString(name.c_str());
    block->WriteFloat(value);
  }
  block->WriteInt(static_cast<int32_t>(state.vectors.size()));
  for (const auto& [name, value] : state.vectors) {
    block->WriteString(name.c_str());
    for (float component : {value.x, value.y, value.z, value.w}) block->WriteFloat(component);
  }
}

bool LoadHostBlock(ISGChunk* parent) {
  std::unique_ptr<ISGChunk> block(parent ? parent->OpenChunk() : nullptr);
  if (!block || block->GetID() != kHostBlockId) return false;
  // Values gather in local maps and are published only after the last Failed check, so a broken
  // block leaves the current ones untouched. Publishing adds to what is there: a variable missing
  // from the block keeps its value, and each one set is logged.
  std::map<std::string, float> floats;
  std::map<std::string, vec4> vectors;
  const int floatCount = block->ReadCount(ESGValue::String);
  for (int i = 0; i < floatCount && !block->Failed(); ++i) {
    std::string name = block->ReadString();
    floats[name] = block->ReadFloat();
  }
  const int vectorCount = block->ReadCount(ESGValue::String);
  for (int i = 0; i < vectorCount && !block->Failed(); ++i) {
    std::string name = block->ReadString();
    vec4 value;
    value.x = block->ReadFloat();
    value.y = block->ReadFloat();
    value.z = block->ReadFloat();
    value.w = block->ReadFloat();
    vectors[name] = value;
  }
  if (block->Failed()) return false;
  for (const auto& [name, value] : floats) SetRenderVariable(name.c_str(), value);
  for (const auto& [name, value] : vectors) SetRenderVector(name.c_str(), value);
  return true;
}

bool IsHostUnlockingAll() { return ReadinessState().unlockingAll; }
void SetHostUnlockingAll(bool on) { ReadinessState().unlockingAll = on; }

bool DoesHostSkipWaiting() { return ReadinessState().skipWaiting; }
void SetHostSkipsWaiting(bool skip) { ReadinessState().skipWaiting = skip; }

uint32_t HostMilliseconds() {
  using namespace std::chrono;
  // Keeping the low 32 bits makes the count wrap about every 49.7 days; subtracting two readings
  // as uint32_t still gives the right interval across one wrap.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void HostSleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void HostRefreshBudget(int milliseconds) {
  HostCallLog().Add("engine::RefreshBudget " + std::to_string(milliseconds));
}

// Also zeroes the poll count, drops the script and turns skipWaiting back on; the host-call log is
// not touched.
void ResetHostReadiness() { ReadinessState() = HostReadinessState(); }

}  // namespace engine
