#pragma once
// The commands every network game knows, in the order the manager lists
// them (their ids travel on the network).

#include <cstdint>
#include <string>

#include "games/RoriRUR/Game/Network/Console/AdminCredentials.h"
#include "games/RoriRUR/Game/Network/Console/ConsoleCommand.h"

class CommandMapNext : public ConsoleCommand {
 public:
  CommandMapNext();
  void Process() override;
};

// "/AdminLogin login password" typed on a client sends the login alone; the
// server's answer carries a one-time challenge, and the client sends the
// login and its proof as the two parameters. The password stays on the
// typing machine, and only until the challenge is answered.
class CommandAdminLogin : public ConsoleCommandParams {
 public:
  CommandAdminLogin();
  ~CommandAdminLogin() override;
  void SetCommandLine(const std::wstring& line) override;
  void Process() override;
  void ShowAnswer() override;
  void ReportError() override;
  std::wstring DebugText() const override;
  bool IsAwaitingChallenge() const { return m_Awaiting; }

 protected:
  std::wstring ErrorText() const override;

 private:
  // Client: the proof of the challenge in the answer's data; false when the
  // data holds no usable challenge for the login typed.
  bool AnswerChallenge();
  void ForgetPassword();

  bool m_Awaiting = false;
  std::wstring m_PendingLogin;
  std::string m_PendingPassword;
};

class CommandAdminLogout : public ConsoleCommand {
 public:
  CommandAdminLogout();
  int NotAdminError() const override;
  void Process() override;
  void ShowAnswer() override;

 protected:
  std::wstring ErrorText() const override;
};

class CommandNick : public ConsoleCommandParams {
 public:
  CommandNick();
  void Reset() override;
  void Validate() override;
  void Execute() override;
  bool WriteError(CNetMessageWriter& out) const override;
  bool ReadError(CNetMessageReader& in) override;

 private:
  std::wstring m_NewNick;
};

class CommandKick : public ConsoleCommandParams {
 public:
  CommandKick();
  void Reset() override;
  void Validate() override;
  void Execute() override;

 protected:
  INetPlayer* m_Target = nullptr;
  bool m_bKill = false;
};

class CommandKill : public CommandKick {
 public:
  CommandKill();
};

class CommandKillMe : public ConsoleCommand {
 public:
  CommandKillMe();
  void Execute() override;
};

class CommandAdminSay : public ConsoleCommandParams {
 public:
  CommandAdminSay();
  void Process() override;
  void ShowAnswer() override;
};

class CommandServerShutdown : public ConsoleCommandParams {
 public:
  CommandServerShutdown();
  void Execute() override;
  void ShowAnswer() override;
};

class CommandExit : public CommandServerShutdown {
 public:
  CommandExit();
};
