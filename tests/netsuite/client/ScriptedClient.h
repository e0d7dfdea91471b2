#pragma once
// A player of a network game driven from standard input: one step a line,
// run at the input stage of the engine's frames, and what the player's
// machine sees printed as lines on standard output. main.cpp describes the
// lines both ways.

#include <cstdint>
#include <deque>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/Console/ServerConsole.h"

class GameMode;

namespace netsuite_client {

class ScriptedClient {
 public:
  // Starts reading steps and watching the session; called once the game
  // has initialised, before its first frame.
  void Start();
  // Every line goes out at once and stays for the waits.
  void Emit(const std::string& line);
  // The crash log's text, in pieces as it is written: whole lines go out
  // as "log <line>".
  void TakeLogText(std::string_view text);

 private:
  struct PendingWait {
    std::regex pattern;
    std::string text;
    // On the game's clock: a run paced faster than the wall clock waits the
    // same game seconds, so the race moves on by as much under any pace.
    double deadline = 0.0;
  };

  void OnFrame();
  void ReadInput();
  void RunSteps();
  // False when the step waits and must be tried again next frame.
  bool RunStep(const std::string& line);
  bool RunWait(const std::string& arguments);
  bool CheckWait();
  void RunJoin(const std::string& address);
  void RunNick(const std::string& nick);
  void RunSay(const std::string& text);
  void RunInput(bool hold, const std::string& control);
  void RunRaw(const std::string& arguments);
  void RunForgedNotice(const std::string& arguments);
  void RunCars();
  void RunPlayers();
  void RunFind(const std::string& className);

  void WatchSession();
  void WatchPlayers();
  void WatchMode();
  void OnMessage(int sender, int netId, int type, const std::vector<uint8_t>& payload);
  void PrintNotice(GameMode& mode, int sender, const std::vector<uint8_t>& payload);

  std::mutex m_EmitLock;
  std::vector<std::string> m_Lines;
  size_t m_WaitCursor = 0;
  std::string m_LogPartial;

  bool m_Ready = false;
  std::vector<int> m_QuietTypes;
  int m_FramesSeen = 0;
  server_console::LineReader m_InputLines;
  bool m_InputEnded = false;
  std::deque<std::string> m_Steps;
  bool m_Waiting = false;
  PendingWait m_Wait;

  bool m_Connected = false;
  int m_OwnerId = -1;
  // Network id -> owner and nick as last printed.
  std::vector<std::pair<int, std::string>> m_Players;
  GameMode* m_Mode = nullptr;
  int m_ModeNetId = 0;
  std::vector<std::wstring> m_Shown;
  std::wstring m_Kicked;
};

ScriptedClient& Client();

}  // namespace netsuite_client
