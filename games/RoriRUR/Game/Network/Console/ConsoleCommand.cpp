/*
 * Turns a typed console line into a command with parameters, carries it over the network and shows
 * the result. The sender's text is written by WriteRequest and read back by ReadRequest; Validate
 * then finds the sending player and checks the parameters, and either an answer or an error code
 * travels back. ShowReply and ShowEvent print that outcome and then call Reset, so one command
 * object serves many uses. Derived classes call the base version first and append their own
 * fields, so each read must take fields in the order its write put them.
 */
#include "games/RoriRUR/Game/Network/Console/ConsoleCommand.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <stdexcept>

#include "foundation/TextUtils.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/Console/NetPlayerList.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetDataContainer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/net/net_message.h"

namespace {
// The parameter reader skips no more blanks than this before a parameter.
constexpr size_t kMaxParamLeadingSpaces = 101;

// Maps character by character, so the result has the same length and a position found in it is
// valid in the original text. RemoveWord relies on that.
std::wstring LowerCaseOf(const std::wstring& text) {
  std::wstring lower = text;
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  return lower;
}

// Refuses text longer than SetParamText would keep, so a request written from a stored parameter
// text always fits this limit.
bool ReadConsoleText(CNetMessageReader& in, std::wstring& text) {
  return in.ReadWText(text) && text.size() <= console::kMaxParamTextChars;
}

bool IsDecimalDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
}  // namespace

std::wstring console::Translate(const char* key) { return TranslateKey(key).c_str(); }

// Returns the first word that starts with a slash, without the slash: "/Kick Bob" and "hello /Kick
// Bob" both give Kick. A line without such a word, or with a lone slash as the first one, gives an
// empty name.
std::wstring console::CommandNameOf(const std::wstring& line) {
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == L' ') ++at;
    // When no blank follows, find returns npos and min turns it into the end of the line.
    const size_t end = std::min(line.find(L' ', at), line.size());
    if (end > at && line[at] == L'/') return line.substr(at + 1, end - at - 1);
    at = end;
  }
  return std::wstring();
}

// ---- ConsoleCommand ----

ConsoleCommand::ConsoleCommand() = default;
ConsoleCommand::~ConsoleCommand() = default;

// The player list is built from the callback, so the two are replaced together, and a null
// callback drops the list.
void ConsoleCommand::SetCallback(IConsoleCommandCallback* callback) {
  m_Callback = callback;
  m_Players = callback ? std::make_unique<NetPlayerList>(callback->GetPlayerList()) : nullptr;
}

// Creates the container on first use and returns the same one afterwards, until Reset drops it.
NetDataContainer& ConsoleCommand::MakeData() {
  if (!m_Data) m_Data = std::make_unique<NetDataContainer>();
  return *m_Data;
}

void ConsoleCommand::ShowReply() {
  ShowAnswer();
  // Reset comes last because ShowAnswer still needs the sender, the answer and the data.
  Reset();
}

void ConsoleCommand::ShowEvent() {
  ReportError();
  Reset();
}

// Clears what belongs to one use of the command. The name, rights and callback stay, and -1 stands
// for no sender.
void ConsoleCommand::Reset() {
  m_Sender = -1;
  m_SenderPlayer = nullptr;
  m_bLocal = false;
  m_Answer.clear();
  m_Data.reset();
  m_Error = 0;
  m_ErrorDetail.clear();
}

// A command without parameters has no request body, so writing and reading it succeed without
// touching the stream.
bool ConsoleCommand::WriteRequest(CNetMessageWriter& out) const { return (void)out, true; }

bool ConsoleCommand::ReadRequest(CNetMessageReader& in) { return (void)in, true; }

// Must run before code that uses the sender's player or the player list, since both are set here.
// Derived versions call it first and stop if it left an error.
void ConsoleCommand::Validate() {
  if (RequiresRights() && !m_bOnServer) {
    SetError(console::kRejectedSilently);
    return;
  }
  // The list is built afresh for each validation, so it reflects the players present now and not
  // those at the time of SetCallback.
  if (m_Callback) m_Players = std::make_unique<NetPlayerList>(m_Callback->GetPlayerList());
  // Stays null when no listed player belongs to the sender.
  m_SenderPlayer = nullptr;
  if (!m_Players) return;
  for (int i = 0; i < m_Players->GetCount(); ++i) {
    INetPlayer* player = m_Players->GetPlayer(i);
    if (session::OwnerOf(player) == m_Sender) m_SenderPlayer = player;
  }
}

bool ConsoleCommand::WriteAnswer(CNetMessageWriter& out) const {
  // The layout is the sender, the answer text, a byte of 0 or 1, and the container only after a 1.
  // The first failed write stops the rest.
  bool ok = out.WriteInt32(m_Sender) && out.WriteWText(m_Answer) && out.WriteUInt8(m_Data ? 1 : 0);
  if (ok && m_Data) ok = m_Data->WriteToStream(out);
  return ok;
}

bool ConsoleCommand::ReadAnswer(CNetMessageReader& in) {
  int32_t sender = 0;
  uint8_t hasData = 0;
  std::wstring answer;
  // The flag is written as 0 or 1, so a larger value means the stream does not match. Sender and
  // answer are stored only after all three fields were read.
  if (!in.ReadInt32(sender) || !ReadConsoleText(in, answer) || !in.ReadUInt8(hasData) || hasData > 1) return false;
  m_Sender = sender;
  m_Answer = answer;
  if (hasData && !MakeData().ReadFromStream(in)) return false;
  return true;
}

void ConsoleCommand::ShowAnswer() {
  // An empty answer still tells the player that the command was accepted.
  if (m_Answer.empty()) {
    ShowLocal(AcceptedText());
    return;
  }
  ShowLocal(m_Answer);
}

bool ConsoleCommand::WriteError(CNetMessageWriter& out) const { return out.WriteInt32(m_Error); }

bool ConsoleCommand::ReadError(CNetMessageReader& in) {
  int32_t code = 0;
  if (!in.ReadInt32(code)) return false;
  m_Error = code;
  return true;
}

std::wstring ConsoleCommand::ErrorText() const {
  // The detail is the text to insert into the message, such as the characters a nick may not
  // contain. The two character errors have a separate message for when it is present.
  const bool detail = !m_ErrorDetail.empty();
  const char* key = nullptr;
  switch (m_Error) {
    case console::kErrorUnknown: key = "&NetMsg_ConCmd_Unknown&"; break;
    case console::kErrorNotAdmin: key = "&NetMsg_ConCmd_YouAreNotAdmin&"; break;
    case console::kErrorRightsTooLow: key = "&NetMsg_ConCmd_YouAreNotAuthToExecute&"; break;
    case console::kErrorWrongParam: key = "&NetMsg_ConCmd_WrongParam&"; break;
    case console::kErrorWrongParamType: key = "&NetMsg_ConCmd_WrongParamType&"; break;
    case console::kErrorWrongParamCount: key = "&NetMsg_ConCmd_WrongParamNumber&"; break;
    case console::kErrorPlayerNotFound: key = "&NetMsg_ConCmd_PlayerNotFound&"; break;
    case console::kErrorMapChangeRefused: key = "&NetMsg_GameOver_$&"; break;
    case console::kErrorNickLocked: key = "&NetMsg_ConCmd_NotAvailableOnMpl&"; break;
    case console::kErrorCannotKickHost: key = "&NetMsg_ConCmd_CannotKickHost&"; break;
    case console::kErrorNickIsHosts: key = "&NetMsg_ConCmd_NicksEquals&"; break;
    case console::kErrorNickTaken: key = "&NetMsg_ConCmd_NickAlreadyExists&"; break;
    case console::kErrorBadCharacter:
      key = detail ? "&NetMsg_ConCmd_UnsupportetCharacterX&" : "&NetMsg_ConCmd_UnsupportetCharacter&";
      break;
    case console::kErrorBadCharacters:
      key = detail ? "&NetMsg_ConCmd_UnsupportetCharactersX&" : "&NetMsg_ConCmd_UnsupportetCharacters&";
      break;
    // Codes without a case here, kRejectedSilently among them, give an empty text, and ReportError
    // then prints nothing. Derived commands handle their own codes before calling this.
    default: return std::wstring();
  }
  const std::wstring text = console::Translate(key);
  return detail ? std::wstring(ReplaceTextArgument(text.c_str(), m_ErrorDetail.c_str()).c_str()) : text;
}

void ConsoleCommand::ReportError() {
  const std::wstring text = ErrorText();
  if (text.empty()) return;
  ShowLocal(NotAcceptedText() + L" " + text);
}

void ConsoleCommand::ShowLocal(const std::wstring& text) {
  if (m_Callback && !text.empty()) m_Callback->ShowTextNotice(text);
}

void ConsoleCommand::ShowServerMessage(const std::wstring& text) {
  if (m_Callback && !text.empty()) m_Callback->AdminSay(text);
}

// Case is ignored, so /kick finds the command named Kick.
bool ConsoleCommand::HasName(const std::wstring& name) const { return LowerCaseOf(name) == LowerCaseOf(m_Name); }

std::wstring ConsoleCommand::AcceptedText() const {
  return ReplaceTextArgument(console::Translate("&NetMsg_ConCmd_Accepted&").c_str(), GetDisplayName().c_str()).c_str();
}

std::wstring ConsoleCommand::NotAcceptedText() const {
  return ReplaceTextArgument(console::Translate("&NetMsg_ConCmd_NotAccepted&").c_str(), GetDisplayName().c_str())
      .c_str();
}

std::wstring ConsoleCommand::DebugText() const { return m_Name + L" id:" + std::to_wstring(m_Id); }

// ---- ConsoleCommandParams ----

void ConsoleCommandParams::SetParamText(const std::wstring& text) {
  // Overlong text is cut, not refused. The parsed flag and both lists must be cleared along with
  // it, or ParseParams would keep serving the parameters of the previous text.
  m_ParamText = text.substr(0, console::kMaxParamTextChars);
  m_Parsed = false;
  m_Params.clear();
  m_Rests.clear();
}

// Cuts the first occurrence of the word, ignoring case, together with a quote just before it and
// the one character after it, be that a blank or a closing quote. Removing Big Bob from "Big Bob"
// spam, with the name in quotes, finds it at 1, keeps nothing before it and resumes at 1 + 7 + 1 =
// 9, leaving the blank and spam. A word that is not found gives an empty text.
std::wstring ConsoleCommandParams::RemoveWord(const std::wstring& text, const std::wstring& word) {
  const size_t at = LowerCaseOf(text).find(LowerCaseOf(word));
  if (at == std::wstring::npos) return std::wstring();
  size_t keep = at;
  if (keep > 0 && text[keep - 1] == L'"') --keep;
  const size_t after = at + word.size() + 1;
  return text.substr(0, keep) + (after < text.size() ? text.substr(after) : std::wstring());
}

void ConsoleCommandParams::SetCommandLine(const std::wstring& line) {
  // "/Kick Bob" becomes "Bob": the word takes 5 characters and the blank after it goes too.
  SetParamText(RemoveWord(line, L"/" + m_Name));
}

// Returns the parameter at the front of the text without removing it. A quoted one may contain
// blanks and loses its quotes; one whose quote is never closed runs to the end of the text.
std::wstring ConsoleCommandParams::NextParam(const std::wstring& text) {
  size_t at = 0;
  while (at < text.size() && at < kMaxParamLeadingSpaces && text[at] == L' ') ++at;
  const std::wstring rest = text.substr(at);
  if (rest.empty()) return rest;
  if (rest[0] == L'"') {
    const size_t close = rest.find(L'"', 1);
    if (close == std::wstring::npos || close == 1) return rest.substr(1);
    return rest.substr(1, close - 1);
  }
  const size_t space = rest.find(L' ');
  // A blank still in front means the skip limit was reached, and the remaining text is then taken
  // whole.
  if (space == std::wstring::npos || space == 0) return rest;
  return rest.substr(0, space);
}

// Runs once per parameter text, on first need. For each parameter it also keeps the text as it
// stood before that parameter was cut out, which GetParamRest later returns. Each round shortens
// the remaining text, so the loop ends.
void ConsoleCommandParams::ParseParams() {
  if (m_Parsed) return;
  std::wstring remaining = m_ParamText;
  while (true) {
    const std::wstring param = NextParam(remaining);
    if (param.empty()) break;
    m_Params.push_back(param);
    m_Rests.push_back(remaining);
    remaining = RemoveWord(remaining, param);
    // The maximum stops the splitting and raises no error: further words remain in the last rest.
    // Zero means no limit.
    if (m_MaxParams > 0 && static_cast<int>(m_Params.size()) >= m_MaxParams) break;
  }
  m_Parsed = true;
}

int ConsoleCommandParams::GetParamCount() {
  ParseParams();
  return static_cast<int>(m_Params.size());
}

// An earlier error or a missing index gives an empty text, so callers need no check of their own.
std::wstring ConsoleCommandParams::GetParam(int index) {
  if (HasError() || !HasParam(index)) return std::wstring();
  return m_Params[static_cast<size_t>(index)];
}

std::wstring ConsoleCommandParams::GetParamRest(int index) {
  if (HasError() || !HasParam(index)) return std::wstring();
  // The rest starts where the parameter does: the blanks before it are not
  // part of what was typed for it.
  const std::wstring& rest = m_Rests[static_cast<size_t>(index)];
  size_t at = 0;
  while (at < rest.size() && at < kMaxParamLeadingSpaces && rest[at] == L' ') ++at;
  return rest.substr(at);
}

// Accepts digits with an optional leading minus; "+5" and a lone minus fail. The size of the
// number is not looked at here, GetParamInt deals with that.
bool ConsoleCommandParams::IsParamInt(int index) {
  const std::wstring param = HasParam(index) ? m_Params[static_cast<size_t>(index)] : std::wstring();
  if (param.empty() || (!IsDecimalDigit(param[0]) && param[0] != L'-')) return false;
  for (size_t i = 1; i < param.size(); ++i) {
    if (!IsDecimalDigit(param[i])) return false;
  }
  return param != L"-";
}

// Accepts digits and dots after an optional minus, so an exponent form such as 1e5 is refused.
bool ConsoleCommandParams::IsParamFloat(int index) {
  const std::wstring param = HasParam(index) ? m_Params[static_cast<size_t>(index)] : std::wstring();
  if (param.empty() || (!IsDecimalDigit(param[0]) && param[0] != L'-' && param[0] != L'.')) return false;
  for (size_t i = 1; i < param.size(); ++i) {
    if (!IsDecimalDigit(param[i]) && param[i] != L'.') return false;
  }
  return true;
}

int ConsoleCommandParams::GetParamInt(int index) {
  // An error already set is kept and not replaced by a type error.
  if (HasError()) return 0;
  if (!IsParamInt(index)) {
    SetError(console::kErrorWrongParamType);
    return 0;
  }
  try {
    // The index is known to exist, as IsParamInt fails for a missing one. Something like
    // 3000000000 passes that check but makes stoi throw, and it ends as a wrong type error.
    return std::stoi(m_Params[static_cast<size_t>(index)]);
  } catch (const std::exception&) {
    SetError(console::kErrorWrongParamType);
    return 0;
  }
}

float ConsoleCommandParams::GetParamFloat(int index) {
  if (HasError()) return 0.0f;
  if (!IsParamFloat(index)) {
    SetError(console::kErrorWrongParamType);
    return 0.0f;
  }
  float value = 0.0f;
  if (std::swscanf(m_Params[static_cast<size_t>(index)].c_str(), L"%f", &value) != 1) return 0.0f;
  return value;
}

// Copies the text and not the parsed lists, so this command splits it again under its own maximum.
void ConsoleCommandParams::CopyFrom(const ConsoleCommandParams& from) {
  m_Sender = from.m_Sender;
  SetParamText(from.m_ParamText);
}

void ConsoleCommandParams::CopySender(const ConsoleCommand& from) {
  // The parameter text comes along only if the source command has one; otherwise the base version
  // copies what plain commands share.
  if (const auto* params = dynamic_cast<const ConsoleCommandParams*>(&from)) {
    CopyFrom(*params);
    return;
  }
  ConsoleCommand::CopySender(from);
}

void ConsoleCommandParams::Reset() {
  ConsoleCommand::Reset();
  SetParamText(std::wstring());
}

// Only the raw text travels. The receiving side splits it itself, with the limits of its own
// command object.
bool ConsoleCommandParams::WriteRequest(CNetMessageWriter& out) const { return out.WriteWText(m_ParamText); }

bool ConsoleCommandParams::ReadRequest(CNetMessageReader& in) {
  std::wstring text;
  if (!ReadConsoleText(in, text)) return false;
  SetParamText(text);
  return true;
}

void ConsoleCommandParams::Validate() {
  ConsoleCommand::Validate();
  if (HasError()) return;
  ParseParams();
  // Only too few parameters are an error, since ParseParams stops at the maximum.
  if (m_MinParams > 0 && m_MinParams > static_cast<int>(m_Params.size())) SetError(console::kErrorWrongParamCount);
}

std::wstring ConsoleCommandParams::DebugText() const { return ConsoleCommand::DebugText() + L" " + m_ParamText; }

// ---- ConsoleCommandServer ----

bool ConsoleCommandServer::WriteAnswer(CNetMessageWriter& out) const {
  // The name follows the common answer because the receiving object takes its own name from the
  // stream.
  return ConsoleCommandParams::WriteAnswer(out) && out.WriteWText(m_Name);
}

bool ConsoleCommandServer::ReadAnswer(CNetMessageReader& in) {
  std::wstring name;
  if (!ConsoleCommandParams::ReadAnswer(in) || !ReadConsoleText(in, name)) return false;
  // Stored only after the whole answer was read, so a failed read keeps the old name.
  m_Name = name;
  return true;
}

bool ConsoleCommandServer::WriteError(CNetMessageWriter& out) const {
  return ConsoleCommandParams::WriteError(out) && out.WriteWText(m_Name);
}

bool ConsoleCommandServer::ReadError(CNetMessageReader& in) {
  std::wstring name;
  if (!ConsoleCommandParams::ReadError(in) || !ReadConsoleText(in, name)) return false;
  m_Name = name;
  return true;
}

// ---- ConsoleCommandUnknown ----

ConsoleCommandUnknown::ConsoleCommandUnknown() { m_Name = L"Unknown"; }

// The name is not cleared, so it stays at the last one read until another replaces it.
void ConsoleCommandUnknown::Reset() { ConsoleCommandParams::Reset(); }

bool ConsoleCommandUnknown::WriteRequest(CNetMessageWriter& out) const {
  // One object stands for whatever unknown name was typed, so the name is sent after the parameter
  // text.
  return ConsoleCommandParams::WriteRequest(out) && out.WriteWText(m_Name);
}

bool ConsoleCommandUnknown::ReadRequest(CNetMessageReader& in) {
  std::wstring name;
  if (!ConsoleCommandParams::ReadRequest(in) || !ReadConsoleText(in, name)) return false;
  m_Name = name;
  return true;
}

bool ConsoleCommandUnknown::WriteError(CNetMessageWriter& out) const {
  // The error carries the name back as well, so the receiving object holds the name that the error
  // belongs to.
  return ConsoleCommandParams::WriteError(out) && out.WriteWText(m_Name);
}

bool ConsoleCommandUnknown::ReadError(CNetMessageReader& in) {
  std::wstring name;
  if (!ConsoleCommandParams::ReadError(in) || !ReadConsoleText(in, name)) return false;
  m_Name = name;
  return true;
}
