#pragma once
// Host services a level module polls or notifies while it saves, skips
// movies or publishes render values: the host's readiness (headless it is
// always ready unless a test scripts otherwise), the interruption and
// level-change notices, named render variables, and the numbered variants
// of a file-name pattern with "XX". Each request is recorded in the
// host-call log.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

class ISGChunk;

namespace engine {

// Answers true unless a test scripted answers: then each poll takes the next
// scripted answer, and the last one holds once they run out.
bool IsHostReady();
void ScriptHostReady(const std::vector<bool>& answers);
int GetHostReadyPolls();

// The host opens every unlockable item of the game (a demo kiosk, a review
// build); off unless a test or the host says so.
bool IsHostUnlockingAll();
void SetHostUnlockingAll(bool on);

// Whether the host skips the waits a menu keeps for the player's eye (a
// notice held up for a second). Headless the frames are stepped, not timed,
// so the skip is on unless a test turns it off.
bool DoesHostSkipWaiting();
void SetHostSkipsWaiting(bool skip);
// The host's wall clock in milliseconds and its sleep.
uint32_t HostMilliseconds();
void HostSleep(int milliseconds);
// The time the host may take before the next display refresh.
void HostRefreshBudget(int milliseconds);

void HostInterruptionNotice();
void HostLevelChangeNotice();

// Named render variables (floats and four-component vectors); false when
// the name was never set.
void SetRenderVariable(const char* name, float value);
void SetRenderVector(const char* name, const vec4& value);
bool GetRenderVariable(const char* name, float& value);
bool GetRenderVector(const char* name, vec4& value);

// "XX" in the pattern stands for two digits: the variants are the files that
// exist for 00, 01, ... up to the first missing one. The n-th name is empty
// outside that range or for a pattern without "XX".
int CountFileVariants(const char* pattern);
std::string GetFileVariantName(const char* pattern, int index);

// The host's own block in a level module's save: the render values the
// level published, so a loaded level renders as the saved one did. The load
// reads a block written by SaveHostBlock and nothing else; a short or
// oversized block changes nothing.
void SaveHostBlock(ISGChunk* parent);
bool LoadHostBlock(ISGChunk* parent);

void ResetHostReadiness();

}  // namespace engine

#pragma GCC visibility pop
