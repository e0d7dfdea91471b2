/*
 * Takes the game's requests to the engine and mostly just remembers them: each setter writes into
 * one shared GameRequestState, and most also add a text line to the host call log. Getters read
 * the same state back, so what the game asked for is what it later sees. The functions in
 * namespace engine expose that state, reset it, or change parts of it without a log line. A few
 * requests do act, such as ending the run, loading a module or reading a text file.
 */
#include "platform/engine/media/game_requests.h"
#include "platform/engine/level/level_module_services.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

// Built on first use, so it is ready however early a caller arrives. Every function here shares
// this one object, and references to it stay valid for the rest of the run.
GameRequestState& RequestState() {
  static GameRequestState state;
  return state;
}

// Building a std::string from a null pointer is undefined, so null text becomes an empty string
// before it is stored or logged.
std::string RequestText(const char* text) { return text ? text : ""; }

std::string RateText(float rate) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(rate));
  return buffer;
}

void LogRequest(const std::string& entry) { engine::HostCallLog().Add(entry); }

// Names compare without regard to case, and the first spelling is kept: setting "FontScale" and
// then "fontscale" leaves one entry, named "FontScale", with the second value. The whole value is
// replaced, so its kind can change from int to float. A null or empty name stores nothing.
void StoreVariable(const char* name, const EngineVariable& value) {
  if (!name || !*name) return;
  auto& variables = RequestState().variables;
  for (auto& [key, stored] : variables) {
    if (strcasecmp(key.c_str(), name) != 0) continue;
    stored = value;
    return;
  }
  variables.emplace_back(name, value);
}

}  // namespace

void IGame::SetGameName(const char* name) {
  RequestState().gameName = RequestText(name);
  LogRequest("IGame::SetGameName " + RequestText(name));
}

void IGame::AddUIClassIdRange(int first, int last) {
  RequestState().uiClassIdRanges.emplace_back(first, last);
  LogRequest("IGame::AddUIClassIdRange " + std::to_string(first) + " " + std::to_string(last));
}

// No codec chooser exists headless; the request still ends the run as it
// would after the dialog.
void IGame::ChooseAVICodecAndExit() {
  RequestState().aviCodecChooser = true;
  LogRequest("IGame::ChooseAVICodecAndExit");
  PostQuitMessage(0);
}

// Only arms the recording and notes its settings; aviRunning changes through StartAVIRecording and
// StopAVIRecording.
void IGame::EnableAVIRecording(const char* file, float frameRate, bool flag) {
  GameRequestState& state = RequestState();
  state.aviEnabled = true;
  state.aviFile = RequestText(file);
  state.aviFrameRate = frameRate;
  state.aviFlag = flag;
  LogRequest("IGame::EnableAVIRecording " + state.aviFile + " " + RateText(frameRate) + (flag ? " 1" : " 0"));
}

// Also clears the running mark, so a recording cannot stay running while disabled. The file name,
// rate and flag are kept.
void IGame::DisableAVIRecording() {
  RequestState().aviEnabled = false;
  RequestState().aviRunning = false;
  LogRequest("IGame::DisableAVIRecording");
}

void IGame::StartAVIRecording() {
  RequestState().aviRunning = true;
  LogRequest("IGame::StartAVIRecording");
}

void IGame::StopAVIRecording() {
  RequestState().aviRunning = false;
  LogRequest("IGame::StopAVIRecording");
}

void IGame::EnableContinuousScreenshotRecording(const char* name, float frameRate) {
  GameRequestState& state = RequestState();
  state.screenshotsEnabled = true;
  state.screenshotName = RequestText(name);
  state.screenshotFrameRate = frameRate;
  LogRequest("IGame::EnableContinuousScreenshotRecording " + state.screenshotName + " " + RateText(frameRate));
}

void IGame::PauseContinuousScreenshotRecording(bool pause) {
  RequestState().screenshotsPaused = pause;
  LogRequest(std::string("IGame::PauseContinuousScreenshotRecording ") + (pause ? "1" : "0"));
}

void IGame::EnableConstantGrain(float frameRate) {
  RequestState().constantGrain = frameRate;
  LogRequest("IGame::EnableConstantGrain " + RateText(frameRate));
}

void IGame::SetScreenshotSlices(int slices) {
  RequestState().screenshotSlices = slices;
  LogRequest("IGame::SetScreenshotSlices " + std::to_string(slices));
}

void IGame::SetSafeMode(bool safeMode) {
  RequestState().safeMode = safeMode;
  LogRequest(std::string("IGame::SetSafeMode ") + (safeMode ? "1" : "0"));
}

// Replaces the previous list instead of adding to it; the log line carries only the number of
// values.
void IGame::PushDefaultConfiguration(const std::vector<int>& values) {
  RequestState().defaultConfiguration = values;
  LogRequest("IGame::PushDefaultConfiguration " + std::to_string(values.size()));
}

void IGame::DebugDisableHyperThreading() {
  RequestState().hyperThreadingDisabled = true;
  LogRequest("IGame::DebugDisableHyperThreading");
}

void IGame::TimersStart() {
  RequestState().timersStopped = false;
  LogRequest("IGame::TimersStart");
}

void IGame::TimersStop() {
  RequestState().timersStopped = true;
  LogRequest("IGame::TimersStop");
}

void IGame::SetRenderDebugVis(bool enable) {
  RequestState().renderDebugVis = enable;
  LogRequest(std::string("IGame::SetRenderDebugVis ") + (enable ? "1" : "0"));
}

void IGame::LoadFontsStyleScript(const char* path) {
  RequestState().fontStyleScripts.push_back(RequestText(path));
  LogRequest("IGame::LoadFontsStyleScript " + RequestText(path));
}

// The flag goes into the log line only; the state keeps just the path.
void IGame::LoadFontsScript(const char* path, bool flag) {
  RequestState().fontScripts.push_back(RequestText(path));
  LogRequest("IGame::LoadFontsScript " + RequestText(path) + (flag ? " 1" : " 0"));
}

// Registering a name again appends another entry, so the list holds the calls in order. The log
// line leaves out flags, text and scale.
void IGame::RegisterFont(const char* name, const char* face, int size, int flags, const char* text, float scale) {
  RequestState().fonts.push_back(EngineFont{RequestText(name), RequestText(face), size, flags, RequestText(text), scale});
  LogRequest("IGame::RegisterFont " + RequestText(name) + " " + RequestText(face) + " " + std::to_string(size));
}

void IGame::SetDefaultFont(const char* name) {
  RequestState().defaultFont = RequestText(name);
  LogRequest("IGame::SetDefaultFont " + RequestText(name));
}

// The pointer looks into the shared state, so it must not be kept across SetDefaultFont,
// RemoveFonts or a reset.
const char* IGame::GetDefaultFont() const { return engine::GameRequests().defaultFont.c_str(); }

void IGame::RemoveFonts() {
  GameRequestState& state = RequestState();
  state.fonts.clear();
  state.fontScripts.clear();
  state.fontStyleScripts.clear();
  state.defaultFont.clear();
  LogRequest("IGame::RemoveFonts");
}

// Only a "FontScale" stored as a float counts. SetEngineVariable("FontScale", 2) picks the int
// overload and leaves the scale at 1, while 2.0f gives 2.
float IGame::GetProperFontScale(const char* /*name*/, int /*size*/, bool allowScaling) {
  if (!allowScaling) return 1.0f;
  const EngineVariable scale = engine::GetEngineVariable("FontScale");
  return scale.kind == EngineVariable::Kind::Float ? scale.floatValue : 1.0f;
}

void IGame::SetEngineVariable(const char* name, int value) {
  EngineVariable variable;
  variable.kind = EngineVariable::Kind::Int;
  variable.intValue = value;
  StoreVariable(name, variable);
  LogRequest("IGame::SetEngineVariable " + RequestText(name) + " " + std::to_string(value));
}

void IGame::SetEngineVariable(const char* name, float value) {
  EngineVariable variable;
  variable.kind = EngineVariable::Kind::Float;
  variable.floatValue = value;
  StoreVariable(name, variable);
  LogRequest("IGame::SetEngineVariable " + RequestText(name) + " " + RateText(value));
}

void IGame::ExecuteConsoleCommand(const char* command) {
  RequestState().consoleCommands.push_back(RequestText(command));
  LogRequest("IGame::ExecuteConsoleCommand " + RequestText(command));
}

bool IGame::IsGameInEditor() const { return RequestState().inEditor; }

void IGame::SetLoadingPercentage(float from, float to) {
  RequestState().loadingPercentages.emplace_back(from, to);
  LogRequest("IGame::SetLoadingPercentage " + RateText(from) + " " + RateText(to));
}

// Nothing is opened: any non-empty path is recorded and answered with true. The same path may be
// listed several times, and each load raises the count.
bool IGame::LoadPack(const char* path) {
  if (!path || !*path) return false;
  GameRequestState& state = RequestState();
  state.packs.emplace_back(path);
  ++state.loadedRPacks;
  LogRequest("IGame::LoadPack " + RequestText(path));
  return true;
}

// Removes one matching entry, so a pack loaded twice needs two calls. The request is logged even
// when the pack is not listed, but the count drops only together with a removed entry.
void IGame::FreePack(const char* path) {
  GameRequestState& state = RequestState();
  auto found = std::find(state.packs.begin(), state.packs.end(), RequestText(path));
  LogRequest("IGame::FreePack " + RequestText(path));
  if (found == state.packs.end()) return;
  state.packs.erase(found);
  --state.loadedRPacks;
}

void IGame::GoDedicated() {
  RequestState().dedicated = true;
  LogRequest("IGame::GoDedicated");
}

bool IGame::IsDedicatedServer() const { return RequestState().dedicated; }

bool IGame::IsBackgroundRender() const { return RequestState().backgroundRender; }

// Returns the first line of the file, or an empty string when the file cannot be read.
// "abc\r\nxyz" gives "abc".
std::string IGame::ReadAdditionalTextFromInputFile(const char* file) {
  if (!file || !*file) return {};
  const std::optional<std::wstring> text = fs::load_wide_string(file);
  if (!text) return {};
  std::string line;
  for (wchar_t c : *text) {
    // Line ends must be tested before the range check below, because both lie under 0x20 and would
    // otherwise discard the whole line.
    if (c == L'\n' || c == L'\r') break;
    // Level paths are plain ASCII; anything else cannot name one.
    if (c < 0x20 || c > 0x7E) return {};
    line.push_back(static_cast<char>(c));
  }
  return line;
}

// The text is passed as an argument, not as the format, so a percent sign in it prints as it
// stands. The leading :: selects the global function over this member.
void IGame::CrashExit(const char* text) { ::CrashExit("%s", text ? text : ""); }

uint32_t IGame::GetTickCount() const {
  const double milliseconds = engine::Tools().GetTime() * 1000.0;
  // Written as a negated comparison so that NaN also gives 0, along with zero and negative times.
  if (!(milliseconds > 0.0)) return 0;
  // Going through 64 bits makes the count wrap to 0 after 2^32 milliseconds, about 49.7 days;
  // converting a too large double straight to 32 bits would be undefined. 1.2345 seconds gives
  // 1234.
  return static_cast<uint32_t>(static_cast<uint64_t>(std::floor(milliseconds)));
}

ILevel* IGame::LoadModule(const char* path, IGSObject* owner, const char* parameter, int number) {
  LogRequest(std::string("IGame::LoadModule ") + (path ? path : "") + " " + (parameter ? parameter : "") + " " +
             std::to_string(number));
  // The module's creation may ask who loads it.
  engine::SetLoadingModuleOwner(owner);
  // The game hears how far the load has come: its start, and its end when
  // the module stands.
  OnLoadingProgress(0.0f);
  ILevel* module = engine::LoadModule(path);
  // Cleared whether or not the load succeeded, and before the game hears of the end, so the owner
  // is set only while the module is being created.
  engine::SetLoadingModuleOwner(nullptr);
  // A failed load is not listed and reports no end: the game hears 0 but never 1, and the caller
  // gets null.
  if (module) {
    RequestState().loadedModules.push_back(path);
    OnLoadingProgress(1.0f);
  }
  return module;
}

void IGame::SetDefaultModuleStartTime(float seconds) { RequestState().defaultModuleStartTime = seconds; }

float IGame::GetDefaultModuleStartTime() const { return RequestState().defaultModuleStartTime; }

// Sequences nest: after two begins and one end the depth is 1 and the game is still inside one.
void IGame::NonInteractiveSequenceBegin() {
  ++RequestState().nonInteractiveDepth;
  LogRequest("IGame::NonInteractiveSequenceBegin");
}

void IGame::NonInteractiveSequenceEnd() {
  GameRequestState& state = RequestState();
  // A surplus end is ignored; a negative depth would swallow the next begin.
  if (state.nonInteractiveDepth > 0) --state.nonInteractiveDepth;
  LogRequest("IGame::NonInteractiveSequenceEnd");
}

bool IGame::IsInNonInteractiveSequence() const { return RequestState().nonInteractiveDepth > 0; }

namespace engine {

const GameRequestState& GameRequests() { return RequestState(); }

// Returns a copy, which later changes do not touch. An unknown or null name gives a
// default-constructed variable.
EngineVariable GetEngineVariable(const char* name) {
  if (!name) return {};
  for (const auto& [key, value] : RequestState().variables) {
    if (strcasecmp(key.c_str(), name) == 0) return value;
  }
  return {};
}

void SetEngineVariableDirect(const char* name, const EngineVariable& value) { StoreVariable(name, value); }

// Assigns defaults into the same object, so references from GameRequests() stay valid and show the
// fresh state. The host call log is not cleared.
void ResetGameRequests() { RequestState() = GameRequestState{}; }

void SetScreenSizeDirect(int width, int height) {
  RequestState().screenWidth = width;
  RequestState().screenHeight = height;
}

// Overwrites the count without touching the list of packs, so the two may differ; later LoadPack
// and FreePack calls go on from this number.
void SetLoadedRPackCountDirect(int count) { RequestState().loadedRPacks = count; }

void SetGameInEditorDirect(bool inEditor) { RequestState().inEditor = inEditor; }

void SetBackgroundRenderDirect(bool background) { RequestState().backgroundRender = background; }

}  // namespace engine

void IGame::SetGameInEditor(bool inEditor) { engine::SetGameInEditorDirect(inEditor); }
