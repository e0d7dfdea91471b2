#include "games/RoriRUR/Game/Network/Console/ServerConsole.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/main_loop.h"
#include "platform/filesystem/crash_log.h"

namespace server_console {
namespace {
struct ConsoleState {
  std::function<void(const std::string&)> sink;
  int inputHook = 0;
  bool running = false;
  bool inputEnded = false;
  LineReader reader;
};

ConsoleState& State() {
  static ConsoleState state;
  return state;
}

void Print(const std::wstring& text) {
  ConsoleState& state = State();
  if (!state.sink && !state.running) return;
  // One event is one line, whatever the text holds.
  std::wstring flat = text;
  for (wchar_t& c : flat) {
    if (c == L'\n' || c == L'\r') c = L' ';
  }
  const std::string line = ScriptWideToAnsi(flat);
  if (state.sink) return state.sink(line);
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void PollInput() {
  ConsoleState& state = State();
  if (state.inputEnded) return;
  char buffer[4096];
  for (int reads = 0; reads < 16; ++reads) {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & (POLLIN | POLLHUP))) return;
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      state.inputEnded = true;
      CrashLog("[ServerConsole] end of input; the server stops\n");
      PostQuitMessage(0);
      return;
    }
    state.reader.Feed(buffer, static_cast<size_t>(got),
                      [](const std::string& line) { RunTypedLine(ScriptAnsiToWide(line)); });
  }
}
}  // namespace

void PrintEvent(const std::wstring& text) { Print(text); }

void PrintShown(const std::wstring& text) { Print(text); }

void SetSinkForTests(std::function<void(const std::string&)> sink) { State().sink = std::move(sink); }

void StartDedicatedConsole() {
  ConsoleState& state = State();
  if (state.running) return;
  state.running = true;
  state.inputEnded = false;
  state.inputHook = engine::FrameLoop().AddStageHook(EFrameStage::Input, &PollInput);
}

void StopDedicatedConsole() {
  ConsoleState& state = State();
  if (!state.running) return;
  engine::FrameLoop().RemoveStageHook(state.inputHook);
  state.running = false;
}

bool IsDedicatedConsoleRunning() { return State().running; }

void LineReader::Feed(const char* bytes, size_t size, const std::function<void(const std::string&)>& onLine) {
  for (size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == '\n') {
      if (!m_Partial.empty() && m_Partial.back() == '\r') m_Partial.pop_back();
      onLine(m_Partial);
      m_Partial.clear();
      continue;
    }
    if (m_Partial.size() < kMaxLineBytes) m_Partial.push_back(c);
  }
}

void RunTypedLine(const std::wstring& line) {
  if (line.empty()) return;
  GameMode* mode = CurrentGameMode();
  if (!mode) {
    Print(L"no game is running yet: \"" + line.substr(0, 64) + L"\" not taken");
    return;
  }
  mode->HandleChatLine(line, false);
}
}  // namespace server_console
