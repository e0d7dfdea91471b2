#pragma once
// The dedicated server's terminal: each line of standard input is typed as
// the server's own player (a "/" line is a command with full rights, any
// other line is chat), and what the server shows goes to standard output,
// one line per event.

#include <functional>
#include <string>

namespace server_console {
// Both print only while the dedicated console runs (or a test sink is set).
// A join or a leave, a console answer or error.
void PrintEvent(const std::wstring& text);
// A notice as the server shows it: the notice manager calls this with the
// text of each notice it shows.
void PrintShown(const std::wstring& text);

// The text as one terminal line: line ends and tabs become blanks, other
// control characters (C0, DEL and C1) show as "\x" and two hex digits.
std::wstring TerminalSafe(const std::wstring& text);

// Lines printed go to the sink instead of standard output; an empty sink
// restores it.
void SetSinkForTests(std::function<void(const std::string&)> sink);

// Reads standard input at every frame's input stage from now on; the end
// of input ends the run.
void StartDedicatedConsole();
void StopDedicatedConsole();
bool IsDedicatedConsoleRunning();

// Collects lines from bytes read: whole lines are handed on without their
// line end, a line longer than the bound is cut, a lone part waits for more.
class LineReader {
 public:
  static constexpr size_t kMaxLineBytes = 1024;
  void Feed(const char* bytes, size_t size, const std::function<void(const std::string&)>& onLine);

 private:
  std::string m_Partial;
};

// One typed line through the running game mode's chat routing.
void RunTypedLine(const std::wstring& line);
}  // namespace server_console
