/*
 * Sets up the built-in console commands: each constructor fills in a name and, where needed, the
 * rights and parameter limits, and the overrides supply the behaviour. Validate checks the
 * parameters and keeps what it found, such as the kick target or the new nick, in members that
 * Execute then uses, so Validate has to run first. Process works out an answer or an error, and
 * ShowAnswer prints the outcome. Admin login takes two rounds through one object: a login fetches
 * a challenge, and showing that answer sends a second request with the proof.
 */
#include "games/RoriRUR/Game/Network/Console/BuiltInCommands.h"

#include <sodium.h>

#include <cwctype>

#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Network/Console/NetPlayerList.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetDataContainer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/net/net_message.h"
#include "platform/engine/net/net_session.h"

namespace {
constexpr int kStandardAdminRights = 0;
constexpr int kFullAdminRights = 1;

// Nicks match when every character lowercases to the same one. Lengths are compared first, because
// lowercasing here maps one character to one character.
bool SameNickIgnoringCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}
}  // namespace

// ---- MapNext ----

CommandMapNext::CommandMapNext() {
  m_Name = L"MapNext";
  m_RequiredRights = kStandardAdminRights;
  m_bBroadcast = true;
}

void CommandMapNext::Process() {
  // The checks run left to right, so NextMap is not called while the server is stopping. All three
  // refusals give the same error.
  if (!m_Callback || m_Callback->IsServerStopping() || !m_Callback->NextMap()) {
    SetError(console::kErrorMapChangeRefused);
  }
}

// ---- AdminLogin ----

CommandAdminLogin::CommandAdminLogin() {
  m_Name = L"AdminLogin";
  m_MinParams = 1;
  m_MaxParams = 2;
}

CommandAdminLogin::~CommandAdminLogin() { ForgetPassword(); }

// Zeroes the password's characters before clearing the string, since clear alone may leave them in
// the buffer. It also ends the wait, so a challenge that arrives later goes unanswered.
void CommandAdminLogin::ForgetPassword() {
  if (!m_PendingPassword.empty()) sodium_memzero(m_PendingPassword.data(), m_PendingPassword.size());
  m_PendingPassword.clear();
  m_PendingLogin.clear();
  m_Awaiting = false;
}

// Splits the typed line into login and password, keeps both here, and leaves only the quoted login
// as parameter text. "/AdminLogin bob secret" keeps bob and secret as pending and puts "bob", in
// quotes, in the request.
void CommandAdminLogin::SetCommandLine(const std::wstring& line) {
  ForgetPassword();
  ConsoleCommandParams::SetCommandLine(line);
  ParseParams();
  // A login containing a quote is refused, because the request wraps the login in quotes and the
  // receiver would split it at the wrong place.
  const bool typed = m_Params.size() == 2 && m_Params[0].find(L'"') == std::wstring::npos;
  if (typed) {
    m_PendingLogin = m_Params[0];
    m_PendingPassword = ScriptWideToAnsi(m_Params[1]);
    m_Awaiting = true;
  }
  // What goes to the server is the login alone; a line without both halves
  // goes empty, and the server answers it with the parameter count error.
  std::wstring& text = m_ParamText;
  // Parsing left copies of the password in the text, the parameters and the rests. They are zeroed
  // only now, after both halves were copied out, and before SetParamText drops the strings.
  if (!text.empty()) sodium_memzero(text.data(), text.size() * sizeof(wchar_t));
  for (std::wstring& param : m_Params) sodium_memzero(param.data(), param.size() * sizeof(wchar_t));
  for (std::wstring& rest : m_Rests) sodium_memzero(rest.data(), rest.size() * sizeof(wchar_t));
  SetParamText(typed ? L"\"" + m_PendingLogin + L"\"" : std::wstring());
}

// Server side of both rounds. One parameter asks for a challenge, which goes into the answer's
// data; two parameters are a login and its proof. The server's own player is refused as already
// logged in.
void CommandAdminLogin::Process() {
  if (GetSender() == net::kServerOwnerID) {
    ForgetPassword();
    SetError(console::kErrorAlreadyLoggedIn);
    return;
  }
  if (!m_Callback) return SetError(console::kRejectedSilently);
  const std::wstring login = GetParam(0);
  int result = 0;
  if (GetParamCount() == 1) {
    result = m_Callback->AdminLoginChallenge(login, GetSender(), MakeData());
  } else {
    result = m_Callback->AdminLogin(login, ScriptWideToAnsi(GetParam(1)), GetSender());
  }
  if (result != 0) {
    // MakeData has already created the container by the time a challenge is refused, so it is
    // dropped rather than left attached to an error.
    m_Data.reset();
    SetError(result);
  }
}

// Client side of the challenge. The data holds two integers, the operation and memory costs of the
// key derivation, and then the nonce bytes followed by the salt bytes. Any other counts, or no
// pending password, end it with false and nothing is sent.
bool CommandAdminLogin::AnswerChallenge() {
  NetDataContainer* data = GetData();
  constexpr size_t kChallengeBytes = admin_credentials::kNonceBytes + admin_credentials::kSaltBytes;
  if (!m_Awaiting || !data || data->GetIntCount() != 2 || data->GetByteCount() != static_cast<int>(kChallengeBytes)) {
    return false;
  }
  const int32_t ops = data->GetInt(0);
  const int32_t mem = data->GetInt(1);
  // Both costs are cast to unsigned 64-bit below, where a negative value would turn into a huge
  // one.
  if (ops <= 0 || mem <= 0) return false;
  uint8_t nonce[admin_credentials::kNonceBytes];
  uint8_t salt[admin_credentials::kSaltBytes];
  for (size_t i = 0; i < sizeof nonce; ++i) nonce[i] = data->GetByte(static_cast<int>(i));
  for (size_t i = 0; i < sizeof salt; ++i) salt[i] = data->GetByte(static_cast<int>(sizeof nonce + i));
  uint8_t key[admin_credentials::kKeyBytes];
  const bool derived = admin_credentials::DeriveKey(m_PendingPassword, salt, static_cast<uint64_t>(ops),
                                                     static_cast<uint64_t>(mem), key);
  // The login is copied first because ForgetPassword clears it too. Forgetting comes before the
  // check of the derivation, so the password is gone whether or not that succeeded.
  const std::wstring login = m_PendingLogin;
  ForgetPassword();
  if (!derived) return false;
  uint8_t proof[admin_credentials::kProofBytes];
  admin_credentials::ComputeProof(key, nonce, proof);
  sodium_memzero(key, sizeof key);
  const std::string hex = admin_credentials::ToHex(proof, sizeof proof);
  // Hex digits are plain ASCII, so widening them one by one loses nothing. The login is quoted
  // again so that one with spaces stays a single parameter, and the proof becomes the second.
  SetParamText(L"\"" + login + L"\" " + std::wstring(hex.begin(), hex.end()));
  // This runs inside ShowAnswer, and ShowReply calls Reset right after it, which clears the
  // parameter text. The request therefore has to take its text during this call.
  if (m_Callback) m_Callback->SendConsoleRequest(this);
  return true;
}

// Data in the answer marks the first round. The answer to the proof carries none, and only then is
// the player told of the login.
void CommandAdminLogin::ShowAnswer() {
  if (GetData()) {
    // A challenge: the answer is the proof; nothing to show yet.
    AnswerChallenge();
    return;
  }
  ShowLocal(AcceptedText() + L" " + console::Translate("&NetMsg_ConCmd_YouLoggedAsAdmin&"));
}

// A refusal in either round ends the attempt, so the pending password goes before the error is
// shown.
void CommandAdminLogin::ReportError() {
  ForgetPassword();
  ConsoleCommandParams::ReportError();
}

std::wstring CommandAdminLogin::ErrorText() const {
  if (GetError() == console::kErrorAlreadyLoggedIn) return console::Translate("&NetMsg_ConCmd_YouAreAlreadyLoggedIn&");
  if (GetError() == console::kErrorWrongLogin) return console::Translate("&NetMsg_ConCmd_IncorrectLoginOrPasswd&");
  return ConsoleCommandParams::ErrorText();
}

// The parameters are a login and a password or its proof.
std::wstring CommandAdminLogin::DebugText() const { return ConsoleCommand::DebugText(); }

// ---- AdminLogout ----

CommandAdminLogout::CommandAdminLogout() {
  m_Name = L"AdminLogout";
  m_RequiredRights = kStandardAdminRights;
}

// Replaces the general "not an admin" code, so that ErrorText can say the player is not logged in.
int CommandAdminLogout::NotAdminError() const { return console::kErrorNotLoggedIn; }

void CommandAdminLogout::Process() {
  if (GetSender() == net::kServerOwnerID) return SetError(console::kErrorCannotLogOut);
  if (!m_Callback) return SetError(console::kRejectedSilently);
  const int result = m_Callback->AdminLogout(GetSender());
  if (result != 0) SetError(result);
}

void CommandAdminLogout::ShowAnswer() {
  ShowLocal(AcceptedText() + L" " + console::Translate("&NetMsg_ConCmd_YouLoggedOutAsAdmin&"));
}

std::wstring CommandAdminLogout::ErrorText() const {
  if (GetError() == console::kErrorNotLoggedIn) return console::Translate("&NetMsg_ConCmd_YouAreNotLoggedIn&");
  if (GetError() == console::kErrorCannotLogOut) return console::Translate("&NetMsg_ConCmd_YouCannotLogOutAsAdmin&");
  return ConsoleCommand::ErrorText();
}

// ---- Nick ----

CommandNick::CommandNick() {
  m_Name = L"Nick";
  m_MinParams = 1;
}

void CommandNick::Reset() {
  ConsoleCommandParams::Reset();
  m_NewNick.clear();
}

// Checks run from the command itself to the other players: parameter count, platform session,
// characters, then nicks in use. The first failure returns and decides the error.
void CommandNick::Validate() {
  ConsoleCommandParams::Validate();
  if (HasError()) return;
  if (engine::Network().Host().HasPlatformSession()) return SetError(console::kErrorNickLocked);
  m_NewNick = GetParam(0);
  if (m_NewNick.empty()) return SetError(console::kErrorWrongParamCount);
  std::wstring rejected;
  const std::wstring cleaned = session::CleanNick(m_NewNick, GetSenderPlayer(), false, &rejected);
  if (!rejected.empty()) {
    SetErrorDetail(rejected);
    // The rejected characters travel as the error's detail, and their number picks the singular or
    // plural message.
    return SetError(rejected.size() == 1 ? console::kErrorBadCharacter : console::kErrorBadCharacters);
  }
  // The cleaned form is what gets compared, ignoring case. Without a player list the loop does not
  // run and the nick passes.
  const NetPlayerList* players = GetPlayers();
  for (int i = 0; players && i < players->GetCount(); ++i) {
    INetPlayer* player = players->GetPlayer(i);
    if (!player->HasNick() || !SameNickIgnoringCase(player->GetNick(), cleaned)) continue;
    return SetError(session::OwnerOf(player) == net::kServerOwnerID ? console::kErrorNickIsHosts
                                                                    : console::kErrorNickTaken);
  }
}

void CommandNick::Execute() {
  if (m_Callback && !m_NewNick.empty()) m_Callback->ChangeNick(GetSender(), m_NewNick);
}

bool CommandNick::WriteError(CNetMessageWriter& out) const {
  // The rejected characters follow the error code. ReadError must take them in the same order, and
  // it refuses a detail longer than a parameter text may be.
  return ConsoleCommandParams::WriteError(out) && out.WriteWText(GetErrorDetail());
}

bool CommandNick::ReadError(CNetMessageReader& in) {
  std::wstring detail;
  if (!ConsoleCommandParams::ReadError(in) || !in.ReadWText(detail) || detail.size() > console::kMaxParamTextChars) {
    return false;
  }
  SetErrorDetail(detail);
  return true;
}

// ---- Kick and Kill ----

CommandKick::CommandKick() {
  m_Name = L"Kick";
  m_RequiredRights = kStandardAdminRights;
  m_MinParams = 1;
  // Two parameters, but the second only marks where the reason starts. "/Kick Bob too many
  // insults" parses as Bob and too, and GetParamRest(1) gives the whole "too many insults".
  m_MaxParams = 2;
}

CommandKill::CommandKill() {
  // The CommandKick constructor has already run, so the required rights and the minimum of one
  // parameter carry over. Only the name, the maximum and the kill flag differ.
  m_Name = L"Kill";
  m_MaxParams = 1;
  m_bKill = true;
}

void CommandKick::Reset() {
  ConsoleCommandParams::Reset();
  // The target is a plain pointer into the player register, so it must not stay behind for the
  // next use of this object.
  m_Target = nullptr;
}

void CommandKick::Validate() {
  ConsoleCommandParams::Validate();
  if (HasError()) return;
  const NetPlayerList* players = GetPlayers();
  m_Target = players ? players->FindPlayer(GetParam(0)) : nullptr;
  if (!m_Target) return SetError(console::kErrorPlayerNotFound);
  // The host can be killed but not kicked.
  if (!m_bKill && session::OwnerOf(m_Target) == net::kServerOwnerID) SetError(console::kErrorCannotKickHost);
}

void CommandKick::Execute() {
  if (!m_Callback || !m_Target) return;
  const int owner = session::OwnerOf(m_Target);
  if (m_bKill) {
    // Killing accepts owner id zero, while kicking below needs a positive one. A negative id does
    // nothing in either case.
    if (owner >= 0) m_Callback->Kill(owner);
    return;
  }
  if (owner > 0) m_Callback->KickWithReason(owner, GetParamRest(1));
}

// ---- KillMe ----

CommandKillMe::CommandKillMe() { m_Name = L"KillMe"; }

void CommandKillMe::Execute() {
  // Reset leaves the sender at -1, so a command without a sender kills nobody.
  if (m_Callback && GetSender() >= 0) m_Callback->Kill(GetSender());
}

// ---- AdminSay ----

CommandAdminSay::CommandAdminSay() {
  m_Name = L"AdminSay";
  m_RequiredRights = kStandardAdminRights;
  m_bBroadcast = true;
  m_MinParams = 1;
  m_MaxParams = 1;
}

// With one parameter at most, the rest from index 0 is the whole typed message, spaces included.
void CommandAdminSay::Process() { SetAnswer(GetParamRest(0)); }

void CommandAdminSay::ShowAnswer() {
  // Each machine names the sender from its own register: the answer carries
  // the owner id, never a nick a peer wrote.
  INetPlayer* sender = session::FindNetPlayerByOwnerID(GetSender());
  std::wstring text = GetAnswer();
  if (sender && sender->HasNick()) text = sender->GetNick() + L": " + text;
  ShowServerMessage(text);
}

// ---- ServerShutdown and Exit ----

CommandServerShutdown::CommandServerShutdown() {
  m_Name = L"ServerShutdown";
  m_RequiredRights = kFullAdminRights;
  m_bBroadcast = true;
  m_MinParams = 0;
  m_MaxParams = 1;
}

// Same rights, limits and behaviour as ServerShutdown, under a second name.
CommandExit::CommandExit() { m_Name = L"Exit"; }

void CommandServerShutdown::Execute() {
  if (m_Callback) m_Callback->ScheduleServerShutdown();
}

void CommandServerShutdown::ShowAnswer() {
  // The usual answer comes first, then the shutdown announcement as a server message.
  ConsoleCommandParams::ShowAnswer();
  ShowServerMessage(console::Translate("&NetMsg_ConCmd_ServerWillBeShutdown&"));
}
