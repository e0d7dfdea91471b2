#include "GameModeTestDoubles.h"

#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/net/net_message.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/fs_file.h"

namespace gamemode_test {

CRTTIGameScript<TestNetPlayer> TestNetPlayer::s_RTTI("TestNetPlayer", 0x2FAC1, &TestNetPlayer::RegisterFields,
                                                     &GameObject::s_RTTI);
CRTTINative<TestNotice> TestNotice::s_RTTI("TestNotice", 0x2FAC2, &NoRTTIFields, nullptr);
CRTTIGameScript<TestNoticeManager> TestNoticeManager::s_RTTI("TestNoticeManager", 0x2FAC3, &NoRTTIFields,
                                                             &GameObject::s_RTTI);
CRTTIGameScript<TestConsoleCommands> TestConsoleCommands::s_RTTI("TestConsoleCommands", 0x2FAC4, &NoRTTIFields,
                                                                 &GameObject::s_RTTI);
CRTTIGameScript<TestKicker> TestKicker::s_RTTI("TestKicker", 0x2FAC5, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<TestTimedMode> TestTimedMode::s_RTTI("TestTimedMode", 0x2FAC6, &NoRTTIFields, &GameMode::s_RTTI);
// The registered name isn't the C++ name; levels are loaded under "TestGameModeModule".
CRTTIGameScript<TestModule> TestModule::s_RTTI("TestGameModeModule", 0x2FAC7, &NoRTTIFields, ILevel::GetNativeClass());
CRTTIGameScript<TestPlayerPawn> TestPlayerPawn::s_RTTI("TestPlayerPawn", 0x2FAC9, &NoRTTIFields, &Pawn::s_RTTI);
CRTTINative<TestServerSettings> TestServerSettings::s_RTTI("TestServerSettings", 0x2FACA, &NoRTTIFields, nullptr);
CRTTIGameScript<TestNetPawn> TestNetPawn::s_RTTI("TestNetPawn", 0x2FACB, &NoRTTIFields, &TestPlayerPawn::s_RTTI);
CRTTIGameScript<TestShoutPawn> TestShoutPawn::s_RTTI("TestShoutPawn", 0x2FACD, &NoRTTIFields, &TestPlayerPawn::s_RTTI);
CRTTIGameScript<TestSpawnPoints> TestSpawnPoints::s_RTTI("TestSpawnPoints", 0x2FACC, &NoRTTIFields,
                                                         &GameObject::s_RTTI);
CRTTINative<TestRunningInfo> TestRunningInfo::s_RTTI("TestRunningInfo", 0x2FAC8, &NoRTTIFields, nullptr);

// These four fields are copied to the clients. The client's player list depends on acquisition,
// which OnReplicateResolve reads there. A field left out here, such as place, stays on the machine
// that set it.
void TestNetPlayer::RegisterFields() {
  RTTIFields<TestNetPlayer> f(s_RTTI);
  f.Interface(INetPlayer::s_RTTI);
  f.Value<CRTTIFieldInt>(&TestNetPlayer::slotIndex, "slotIndex", "f:S_REPLICATE;");
  f.Value<CRTTIFieldInt>(&TestNetPlayer::acquisition, "acquisition", "f:S_REPLICATE;");
  f.Value<CRTTIFieldInt>(&TestNetPlayer::useCounter, "useCounter", "f:S_REPLICATE;");
  f.String<std::string, &TestNetPlayer::nick>("nick", "f:S_REPLICATE;");
}

// A slot counts as taken while acquisition isn't 0, so it takes over useCounter, which Release
// keeps away from 0.
void TestNetPlayer::Acquired() {
  acquisition = useCounter;
  session::AddPlayer(this);
}

void TestNetPlayer::Release() {
  session::RemovePlayer(this);
  acquisition = 0;
  engine::Network().SetOwner(this, net::kServerOwnerID);
  // Counts one more use and skips 0, the mark of a free slot: 4 becomes 5, and -1 becomes 1.
  useCounter = useCounter == -1 ? 1 : useCounter + 1;
}

void TestNetPlayer::SetNick(const std::wstring& value, bool announce) {
  (void)announce;
  nick.assign(value.begin(), value.end());
}

// Brings a client's player list in line with the replicated slot. It compares with the list first,
// so repeated updates neither add a player twice nor remove one that isn't there.
void TestNetPlayer::OnReplicateResolve() {
  const std::vector<INetPlayer*>& players = session::GetPlayerList();
  const bool listed = std::find(players.begin(), players.end(), this) != players.end();
  if (acquisition != 0 && !listed) session::AddPlayer(this);
  if (acquisition == 0 && listed) session::RemovePlayer(this);
}

void TestNetPlayer::OnDestroy() { session::RemoveNetPlayer(this); }

// The type isn't part of the data: the sender writes it ahead of the notice. Read takes the same
// seven values in the same order.
bool TestNotice::Write(CNetMessageWriter& out) const {
  out.WriteInt32(first);
  out.WriteInt32(second);
  out.WriteInt32(team);
  out.WriteInt32(value);
  out.WriteBool(teamOnly);
  out.WriteWText(text);
  out.WriteWText(text2);
  return out.IsValid();
}

bool TestNotice::Read(CNetMessageReader& in) {
  int32_t a = 0, b = 0, t = 0, v = 0;
  in.ReadInt32(a);
  in.ReadInt32(b);
  in.ReadInt32(t);
  in.ReadInt32(v);
  in.ReadBool(teamOnly);
  in.ReadWText(text);
  in.ReadWText(text2);
  // Assigned even if the message ran short, so after a false result the fields may be partly
  // filled and the notice isn't to be used.
  first = a, second = b, team = t, value = v;
  return in.IsValid();
}

std::wstring TestNotice::Format(INetMessageManagerCallback* callback) const {
  // The prefix lets a test tell formatted text from raw text. Without a callback the result is
  // empty.
  return callback ? L"shown: " + text : std::wstring();
}

bool TestNoticeManager::QueueNotice(const INetNotice& notice) {
  const std::wstring text = notice.GetText();
  // One line per notice, for example "31 5 -1 0 hello" for a chat from player 5. The team,
  // teamOnly and text2 aren't in it, so a test can't see them this way.
  shown.push_back(std::to_string(notice.GetType()) + " " + std::to_string(notice.GetFirstPlayer()) + " " +
                  std::to_string(notice.GetSecondPlayer()) + " " + std::to_string(notice.GetValue()) + " " +
                  std::string(text.begin(), text.end()));
  return true;
}

bool TestCommand::WriteData(CNetMessageWriter& out) const {
  out.WriteInt32(claimedIssuer);
  return out.IsValid();
}

bool TestCommand::ReadData(CNetMessageReader& in) {
  int32_t claimed = -1;
  in.ReadInt32(claimed);
  // Overwrites issuer with what the sender claims, so a caller that wants the connection's number
  // has to set it after this call.
  issuer = claimed;
  return in.IsValid();
}

bool TestCommand::WriteReply(CNetMessageWriter& out) const {
  out.WriteWText(reply);
  return out.IsValid();
}

// Fails when the text is missing. Bytes left after it aren't looked at here; finding them is up to
// the caller.
bool TestCommand::ReadReply(CNetMessageReader& in) { return in.ReadWText(reply); }

// Notes every line, known or not. The commands returned are members of this object, so the caller
// doesn't own them, and a second "/say" gives the same one again.
IConsoleCommand* TestConsoleCommands::Parse(const std::wstring& line) {
  lines.emplace_back(line.begin(), line.end());
  if (line.rfind(L"/say", 0) == 0) return &say;
  if (line.rfind(L"/local", 0) == 0) {
    local.id = 6;
    local.onServer = false;
    return &local;
  }
  return nullptr;
}

IConsoleCommand* TestConsoleCommands::FindById(int id, bool fallback) {
  if (id == say.id) return &say;
  return fallback ? &say : nullptr;
}

// Noted before any reply, so the host's own commands are recorded too. The reply text is set
// before SendConsoleReply, and a command issued by the host gets none.
void TestConsoleCommands::ExecuteOnServer(IConsoleCommand* command) {
  executedIssuers.push_back(command->GetIssuer());
  if (callback && command->GetIssuer() != net::kServerOwnerID) {
    say.reply = L"done";
    callback->SendConsoleReply(command);
  }
}

TestTimedMode::TestTimedMode() = default;

void TestTimedMode::UpdateServerState() {
  GameMode::UpdateServerState();
  // The base class goes first, since it may just have changed the state. The check for kInProgress
  // keeps a game that is already over from being finished again.
  if (m_State == game_mode::kInProgress && CheckTimeLimit()) FinishGame();
}

bool TestModule::ShowInGameScreen(int id) {
  events.push_back("screen " + std::to_string(id));
  return acceptScreens;
}

void TestModule::BeginLevelChange(bool hasNextMap, int mode, float delay, const std::string& mapName) {
  // The delay is cut to whole seconds and the name is quoted, so an empty name shows as '': "level
  // change 1 1 5 ''".
  events.push_back("level change " + std::to_string(hasNextMap) + " " + std::to_string(mode) + " " +
                   std::to_string(static_cast<int>(delay)) + " '" + mapName + "'");
}

void TestModule::Tick() {
  if (!gameMode) return;
  // A client's module updates its mode under its own session, so messages leave from that client.
  // The server's has no network set and runs under the current one. Before a client has received
  // its mode, the early return above applies.
  if (network) {
    engine::CNetworkScope scope(*network);
    gameMode->UpdateGame(GetTime(), GetTimeDelta());
    return;
  }
  gameMode->UpdateGame(GetTime(), GetTimeDelta());
}

void TestModule::OnLevelFailed(const std::wstring& text, float delay) {
  events.push_back("failed " + std::string(text.begin(), text.end()) + " " + std::to_string(static_cast<int>(delay)));
}

void TestModule::OnLevelCompleted(const std::wstring& text, float delay) {
  events.push_back("completed " + std::string(text.begin(), text.end()) + " " +
                   std::to_string(static_cast<int>(delay)));
}

bool TestServerSettings::Load(const char* path) {
  fs::file file;
  if (!file.open(path, fs::kModeRead)) return false;
  text.resize(static_cast<size_t>(file.length()));
  // The buffer is first made as long as the file, then cut to the number of bytes read.
  text.resize(file.read(text.data(), text.size()));
  return true;
}

bool TestServerSettings::Save(const char* path) {
  fs::file file;
  if (!file.open(path, fs::kModeWrite)) return false;
  file.write(text.data(), text.size());
  return file.close();
}

void TestSpawnPoints::Collect(IGSObject* level) {
  auto* owner = dynamic_cast<ILevel*>(level);
  if (!owner) return;
  for (IGSObject* object : owner->GetObjects()) {
    // Keeps the order of the level's objects, which gives the points their indices. The list isn't
    // emptied first, so a second call adds to it.
    if (std::string(object->GetName()).rfind("Spawn", 0) == 0) points.push_back(object);
  }
}

// Each string must equal the name in the matching RTTI definition above. The pooled pawn isn't set
// here; a fixture that needs one sets it afterwards.
void UseTestClasses(GameMode::Classes& classes) {
  classes.spawnPoints = "TestSpawnPoints";
  classes.player = "TestNetPlayer";
  classes.notice = "TestNotice";
  classes.noticeManager = "TestNoticeManager";
  classes.consoleCommands = "TestConsoleCommands";
  classes.kicker = "TestKicker";
}

}  // namespace gamemode_test
