#pragma once
// A console command typed into the chat: parsed on the machine where it is
// typed, checked and carried out on the server, answered with a text every
// receiving machine shows. Command objects are reused: each run ends with a
// Reset.

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/NetFaces.h"

class IConsoleCommandCallback;
class NetDataContainer;
class NetPlayerList;

namespace console {
inline constexpr int kNoRightsNeeded = -1;
inline constexpr int kErrorUnknown = 1;
inline constexpr int kErrorNotAdmin = 10;
inline constexpr int kErrorRightsTooLow = 11;
inline constexpr int kErrorNotLoggedIn = 12;
inline constexpr int kErrorCannotLogOut = 13;
inline constexpr int kErrorWrongParam = 15;
inline constexpr int kErrorWrongParamType = 16;
inline constexpr int kErrorWrongParamCount = 17;
inline constexpr int kErrorPlayerNotFound = 20;
inline constexpr int kErrorMapChangeRefused = 21;
inline constexpr int kErrorNickLocked = 39;
inline constexpr int kErrorCannotKickHost = 40;
inline constexpr int kErrorAlreadyLoggedIn = 50;
inline constexpr int kErrorWrongLogin = 51;
inline constexpr int kErrorNickIsHosts = 100;
inline constexpr int kErrorNickTaken = 101;
inline constexpr int kErrorBadCharacter = 102;
inline constexpr int kErrorBadCharacters = 103;
inline constexpr int kRejectedSilently = 2147483647;
// The longest parameter text a peer may send.
inline constexpr size_t kMaxParamTextChars = 256;

// The translation of a "&Key&" text.
std::wstring Translate(const char* key);
}  // namespace console

class ConsoleCommand : public IConsoleCommand {
 public:
  ConsoleCommand();
  ~ConsoleCommand() override;
  ConsoleCommand(const ConsoleCommand&) = delete;
  ConsoleCommand& operator=(const ConsoleCommand&) = delete;

  // ---- IConsoleCommand: the game mode's view ----
  int GetId() const override { return m_Id; }
  bool RunsOnServer() const override { return m_bOnServer; }
  bool ReplyToAll() const override { return m_bBroadcast; }
  int GetIssuer() const override { return m_Sender; }
  void SetIssuer(int ownerId) override { m_Sender = ownerId; }
  bool WriteData(CNetMessageWriter& out) const override { return WriteRequest(out); }
  bool ReadData(CNetMessageReader& in) override { return ReadRequest(in); }
  bool WriteReply(CNetMessageWriter& out) const override { return WriteAnswer(out); }
  bool ReadReply(CNetMessageReader& in) override { return ReadAnswer(in); }
  bool WriteEvent(CNetMessageWriter& out) const override { return WriteError(out); }
  bool ReadEvent(CNetMessageReader& in) override { return ReadError(in); }
  void OnSent() override { Reset(); }
  void ShowReply() override;
  void ShowEvent() override;

  virtual void SetCallback(IConsoleCommandCallback* callback);
  const std::wstring& GetName() const { return m_Name; }
  void SetName(const std::wstring& name) { m_Name = name; }
  void SetId(int id) { m_Id = id; }
  int GetRequiredRights() const { return m_RequiredRights; }
  bool RequiresRights() const { return m_RequiredRights >= 0; }
  bool HasAnswer() const { return m_bAnswer || !m_Answer.empty(); }
  bool IsBroadcast() const { return m_bBroadcast; }
  bool IsOnServer() const { return m_bOnServer; }
  int GetSender() const { return m_Sender; }
  bool IsLocal() const { return m_bLocal; }
  void SetLocal(bool local) { m_bLocal = local; }
  int GetError() const { return m_Error; }
  void SetError(int code) { m_Error = code; }
  bool HasError() const { return m_Error != 0; }
  const std::wstring& GetErrorDetail() const { return m_ErrorDetail; }
  void SetErrorDetail(const std::wstring& detail) { m_ErrorDetail = detail; }
  const std::wstring& GetAnswer() const { return m_Answer; }
  // The data sent with the answer; null when none goes.
  NetDataContainer* GetData() const { return m_Data.get(); }
  NetDataContainer& MakeData();
  INetPlayer* GetSenderPlayer() const { return m_SenderPlayer; }
  // The name a typing machine did not know.
  virtual bool IsUnknown() const { return false; }
  // The code of a sender without rights.
  virtual int NotAdminError() const { return console::kErrorNotAdmin; }

  virtual void Reset();
  virtual bool WriteRequest(CNetMessageWriter& out) const;
  virtual bool ReadRequest(CNetMessageReader& in);
  virtual void CopySender(const ConsoleCommand& from) { m_Sender = from.m_Sender; }
  virtual void Validate();
  virtual void Process() {}
  virtual void Execute() {}
  virtual bool WriteAnswer(CNetMessageWriter& out) const;
  virtual bool ReadAnswer(CNetMessageReader& in);
  virtual void ShowAnswer();
  virtual bool WriteError(CNetMessageWriter& out) const;
  virtual bool ReadError(CNetMessageReader& in);
  virtual void ReportError();
  void ShowLocal(const std::wstring& text);
  void ShowServerMessage(const std::wstring& text);
  bool HasId(int id) const { return m_Id == id; }
  // Without regard to letter case.
  bool HasName(const std::wstring& name) const;
  virtual std::wstring GetDisplayName() const { return m_Name; }
  std::wstring AcceptedText() const;
  std::wstring NotAcceptedText() const;
  // For logs: never a secret.
  virtual std::wstring DebugText() const;
  virtual void SetCommandLine(const std::wstring& line) { (void)line; }

 protected:
  // The error table's text of the code; empty for none.
  virtual std::wstring ErrorText() const;
  void SetAnswer(const std::wstring& answer) { m_Answer = answer; }
  const NetPlayerList* GetPlayers() const { return m_Players.get(); }

  IConsoleCommandCallback* m_Callback = nullptr;
  std::unique_ptr<NetPlayerList> m_Players;
  std::wstring m_Name = L"Command";
  int m_Id = 0;
  int m_RequiredRights = console::kNoRightsNeeded;
  bool m_bAnswer = true;
  bool m_bBroadcast = false;
  bool m_bOnServer = true;
  // Never an owner until the game mode names one: a reset command speaks for
  // nobody, not for the server.
  int m_Sender = -1;
  INetPlayer* m_SenderPlayer = nullptr;
  bool m_bLocal = false;
  int m_Error = 0;
  std::wstring m_ErrorDetail;
  std::wstring m_Answer;
  std::unique_ptr<NetDataContainer> m_Data;
};

// A command with parameters split from the rest of its line.
class ConsoleCommandParams : public ConsoleCommand {
 public:
  const std::wstring& GetParamText() const { return m_ParamText; }
  void SetParamText(const std::wstring& text);
  int GetParamCount();
  // Empty (or 0) outside the parameters and once an error is set.
  std::wstring GetParam(int index);
  // The parameter text from parameter `index` to the end.
  std::wstring GetParamRest(int index);
  int GetParamInt(int index);
  float GetParamFloat(int index);
  bool HasParam(int index) { return index >= 0 && index < GetParamCount(); }
  bool IsParamInt(int index);
  bool IsParamFloat(int index);
  void CopyFrom(const ConsoleCommandParams& from);

  void Reset() override;
  bool WriteRequest(CNetMessageWriter& out) const override;
  bool ReadRequest(CNetMessageReader& in) override;
  void CopySender(const ConsoleCommand& from) override;
  void Validate() override;
  std::wstring DebugText() const override;
  void SetCommandLine(const std::wstring& line) override;
  void ParseParams();

  // The next parameter of a text: up to 101 leading spaces skipped, then up
  // to the next space, or inside double quotes.
  static std::wstring NextParam(const std::wstring& text);
  // The text with the first `word` (letter case ignored) and the character
  // after it taken out, and an opening double quote before it.
  static std::wstring RemoveWord(const std::wstring& text, const std::wstring& word);

 protected:
  std::wstring m_ParamText;
  std::vector<std::wstring> m_Params;
  std::vector<std::wstring> m_Rests;
  int m_MinParams = -1;
  int m_MaxParams = -1;
  bool m_Parsed = false;
};

// Carries the answers and errors of a command this machine does not know by id.
class ConsoleCommandServer : public ConsoleCommandParams {
 public:
  bool WriteAnswer(CNetMessageWriter& out) const override;
  bool ReadAnswer(CNetMessageReader& in) override;
  bool WriteError(CNetMessageWriter& out) const override;
  bool ReadError(CNetMessageReader& in) override;
};

// A name the typing machine does not know; the server looks it up again.
class ConsoleCommandUnknown : public ConsoleCommandParams {
 public:
  ConsoleCommandUnknown();
  bool IsUnknown() const override { return true; }
  void Reset() override;
  bool WriteRequest(CNetMessageWriter& out) const override;
  bool ReadRequest(CNetMessageReader& in) override;
  bool WriteError(CNetMessageWriter& out) const override;
  bool ReadError(CNetMessageReader& in) override;
  void Process() override { SetError(console::kErrorUnknown); }
};

namespace console {
// The name of a console line: its first word that begins with "/", without
// the "/"; empty when there is none.
std::wstring CommandNameOf(const std::wstring& line);
}  // namespace console
