/*
 * Connects the dedicated server's terminal to the game. A hook in the frame's input stage reads
 * bytes, LineReader joins them into lines and RunTypedLine passes those to the current game mode;
 * printed text goes through TerminalSafe to the sink or standard output. One static ConsoleState
 * holds the sink, the hook and the unfinished line.
 */
#include "games/RoriRUR/Game/Network/Console/ServerConsole.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/LocalisedText.h"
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
  const std::string line = ScriptWideToAnsi(TerminalSafe(text));
  if (state.sink) return state.sink(line);
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  // Standard output to a pipe or file is normally buffered in blocks; flushing makes each line
  // appear at once.
  std::fflush(stdout);
}

void PollInput() {
  ConsoleState& state = State();
  if (state.inputEnded) return;
  char buffer[4096];
  // At most 16 reads of 4096 bytes, 65536 in all, are taken per frame, so a flood of piped input
  // cannot hold up the game. The poll with a zero timeout keeps read from blocking while nothing
  // is typed.
  for (int reads = 0; reads < 16; ++reads) {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    // A closed pipe may report POLLHUP without POLLIN; it has to reach read, whose result of 0
    // marks the end of input.
    if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & (POLLIN | POLLHUP))) return;
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      // Keeps later frames from reading again and posting the quit message a second time.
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

void PrintShown(const std::wstring& text) {
  // The console's answers are text keys; the admin reads their text. Only a
  // notice that is one key is translated, so a player's chat cannot borrow
  // the server's words.
  const bool oneKey = text.size() > 2 && text.front() == L'&' && text.back() == L'&' &&
                      std::all_of(text.begin() + 1, text.end() - 1,
                                  [](wchar_t c) { return std::iswalnum(static_cast<wint_t>(c)) || c == L'_'; });
  Print(oneKey ? std::wstring(TranslateKey(ScriptWideToAnsi(text).c_str()).c_str()) : text);
}

std::wstring TerminalSafe(const std::wstring& text) {
  std::wstring safe;
  safe.reserve(text.size());
  for (const wchar_t c : text) {
    // One event is one line, whatever the text holds.
    if (c == L'\n' || c == L'\r' || c == L'\t') {
      safe.push_back(L' ');
      continue;
    }
    // Escapes, bells and backspaces from a peer would drive the admin's
    // terminal: they show as their code instead.
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    if (!control) {
      safe.push_back(c);
      continue;
    }
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    const auto code = static_cast<unsigned>(c);
    // The escape character 0x1B has the upper half 1 and the lower half 11, so it shows as the
    // four characters \x1b.
    safe += L"\\x";
    safe.push_back(kDigits[(code >> 4) & 15]);
    safe.push_back(kDigits[code & 15]);
  }
  return safe;
}

void SetSinkForTests(std::function<void(const std::string&)> sink) { State().sink = std::move(sink); }

void StartDedicatedConsole() {
  ConsoleState& state = State();
  // A second start would add another hook and overwrite the id needed to remove the first.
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
      // The partial line outlives the call, so "/ki" from one read and "ck 5\r\n" from the next
      // give "/kick 5".
      if (!m_Partial.empty() && m_Partial.back() == '\r') m_Partial.pop_back();
      onLine(m_Partial);
      m_Partial.clear();
      continue;
    }
    // Bytes past the bound are dropped up to the next line end: a line of 1500 bytes yields its
    // first 1024, and the other 476 do not become a line of their own.
    if (m_Partial.size() < kMaxLineBytes) m_Partial.push_back(c);
  }
}

void RunTypedLine(const std::wstring& line) {
  if (line.empty()) return;
  GameMode* mode = CurrentGameMode();
  if (!mode) {
    // The line is discarded, not kept for the next game, and at most 64 characters of it are
    // echoed.
    Print(L"no game is running yet: \"" + line.substr(0, 64) + L"\" not taken");
    return;
  }
  mode->HandleChatLine(line, false);
}
}  // namespace server_console
