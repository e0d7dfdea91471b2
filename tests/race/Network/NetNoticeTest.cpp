// Network notices as one machine presents them: texts, colours, sounds and
// display lines per type family, seen by the player concerned, the other
// party and a third player; the wire form; and the notice manager's waiting,
// retrying, dropping and sounds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/NetMessage.h"
#include "games/RoriRUR/Game/Network/NetMessageManager.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/net/net_message.h"
#include "platform/engine/services/tools.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace {

// Checks notices without a server or a connection, using Machine as one computer's view with its
// players, its clock and a record of what was displayed. NetNoticeTest prepares a notice against a
// Machine and shows it through a throwaway manager, so the wording, colour and line can be
// compared for each viewer. NoticeManagerTest creates its manager through the engine's object
// manager instead, so that engine frames drive the retries. Its Run moves the engine's clock and
// the machine's together, which the timing tests depend on.
std::string NoticeText(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Two flags steer the tests: owner says whether this player belongs to the viewing machine, which
// turns a line into its "you" form, and valid says whether the nick has arrived, without which a
// notice has to wait.
struct Info : INetInfo {
  Info(std::wstring n, bool own) : nick(std::move(n)), owner(own) {}
  bool IsNetOwner() const override { return owner; }
  std::wstring GetNick() const override { return nick; }
  bool IsNickValid() const override { return valid; }
  std::wstring nick;
  bool owner = false;
  bool valid = true;
};

// A player that answers as the machine's players would.
struct Player : Info, INetPlayer {
  Player(std::wstring n, bool own) : Info(std::move(n), own) {}
  // These three pass on to Info by name, so a call through either base class gives the same answer
  // from the same fields.
  bool IsNetOwner() const override { return Info::IsNetOwner(); }
  std::wstring GetNick() const override { return Info::GetNick(); }
  bool IsNickValid() const override { return Info::IsNickValid(); }
  // The slot, state and session answers below are constants; in these tests players differ only in
  // nick, validity and ownership.
  int GetSlotIndex() const override { return 0; }
  void SetSlotIndex(int) override {}
  int GetAcquisition() const override { return 1; }
  int GetUseCounter() const override { return 1; }
  void PrepareSlot() override {}
  void Acquired() override {}
  void Release() override {}
  // Shares the flag with IsNickValid, so the two answers cannot contradict each other.
  bool HasNick() const override { return valid; }
  void SetNick(const std::wstring& value, bool) override { nick = value; }
  int GetPlayerState() const override { return 4; }
  void SetPlayerState(int) override {}
  bool IsMarked() const override { return false; }
  bool IsRegisteredInArbitration() const override { return false; }
  bool IsSessionStarted() const override { return false; }
  void SetSessionStarted(bool) override {}
  void RequestArbitration() override {}
  float GetRespawnWait() const override { return 0.0f; }
  int GetPlaceValue() const override { return 0; }
  void ClientUpdate() override {}
  void SetTyping(bool) override {}
};

// One machine's view: its players by network id, the clock, and the lines
// shown, as "log|urgent|symbolic <text> <r,g,b>".
struct Machine : INetMessageManagerCallback {
  void ShowLogMessage(const std::wstring& text, const NetColor& c) override { Line("log", text, c); }
  void ShowUrgentMessage(const std::wstring& text, const NetColor& c) override { Line("urgent", text, c); }
  void ShowSymbolicMessage(const std::wstring& html, const NetColor& c) override { Line("symbolic", html, c); }
  INetPlayer* FindPlayerInterface(int netId) override {
    const auto found = players.find(netId);
    // Null for an id this machine has not met, which is how the tests make a notice wait for its
    // player.
    return found == players.end() ? nullptr : found->second.get();
  }
  INetInfo* GetTeamInfo(int netId) override {
    const auto found = teams.find(netId);
    return found == teams.end() ? nullptr : found->second.get();
  }
  // Moved by the test alone, so waiting and expiry do not depend on real time.
  double GetNoticeTime() const override { return time; }
  bool IsTeammate(const INetInfo* info) const override { return teammate && info == FindConst(teammateId); }
  // Holds the bare text, without the display line and colour that the entries in lines carry.
  void OnNoticeShown(const std::wstring& text) override { shown.push_back(NoticeText(text)); }
  const INetInfo* FindConst(int id) const {
    const auto found = players.find(id);
    return found == players.end() ? nullptr : static_cast<const Info*>(found->second.get());
  }
  void Line(const char* line, const std::wstring& text, const NetColor& c) {
    lines.push_back(std::string(line) + " " + NoticeText(text) + " " + Rgb(c));
  }
  static std::string Rgb(const NetColor& c) {
    // Adds a half before cutting to an integer: a channel stored as 0.48235 gives 122.999, which
    // would otherwise print as 122 instead of 123.
    return std::to_string(static_cast<int>(c.r * 255.0f + 0.5f)) + "," +
           std::to_string(static_cast<int>(c.g * 255.0f + 0.5f)) + "," +
           std::to_string(static_cast<int>(c.b * 255.0f + 0.5f));
  }
  // An id that is already present gets a new player in place of the old one. Players live on the
  // heap, so the returned reference stays good when more are added.
  Player& Add(int id, const wchar_t* nick, bool own = false) {
    players[id] = std::make_unique<Player>(nick, own);
    return *players[id];
  }

  std::map<int, std::unique_ptr<Player>> players;
  std::map<int, std::unique_ptr<Info>> teams;
  double time = 0.0;
  bool teammate = false;
  int teammateId = -1;
  std::vector<std::string> lines;
  std::vector<std::string> shown;
};

// Written the way Rgb prints a colour, so an expected line can be put together as plain text.
constexpr const char* kBeige = "219,203,169";
constexpr const char* kGold = "242,181,82";
constexpr const char* kDarkRed = "191,25,13";
constexpr const char* kRed = "229,30,16";
constexpr const char* kGreen = "155,191,119";

class NetNoticeTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    auto& texts = engine::Tools().Texts();
    // The killer, the victim and a third player each have their own wording, so the text alone
    // shows which view was chosen.
    texts.Set("NetMsg_PlayerKilledByYou", L"You killed %s");
    texts.Set("NetMsg_YouKilledByPlayer", L"%s killed you");
    texts.Set("NetMsg_PlayerKilledByPlayer", L"%s was killed by %s");
    texts.Set("NetMsg_KickReasonTeamKill", L"team kill");
    texts.Set("NetMsg_KickReasonCheating", L"cheating");
    texts.Set("NetMsg_KickNoReason", L"no reason");
    texts.Set("NetMsg_PlayerHasBeenKickedOut", L"%s was kicked %s");
    texts.Set("NetMsg_YouHaveBeenKickedOut_P", L"You were kicked %s");
    texts.Set("NetMsg_PlayerJoinedGame", L"%s joined");
    texts.Set("NetMsg_YouJoinedGame_$", L"You joined");
    texts.Set("ChatInactiveModeMsgPrefix", L"inactive");
    texts.Set("ChatDeadModeMsgPrefix", L"dead");
    texts.Set("ChatTeamModeMsgPrefix", L"team");
    texts.Set("NetMsg_ServerMessage", L"Server: %s");
    texts.Set("NetMsg_ConCmd_PlayerIsNowKnownAs", L"%s is now %s");
    texts.Set("NetMsg_GameOver_$", L"Game over");
  }
  void TearDown() override {
    engine::Tools().Texts().Clear();
    KelvoGameFixture::TearDown();
  }
  // Victim 1 (Ann), killer 2 (Bob), third player 3 (Cid); `local` is this
  // machine's own.
  static Machine Seen(int local) {
    // The players are held by unique_ptr, so a Machine can be moved but not copied; each call
    // builds a fresh one with empty lines.
    Machine m;
    m.Add(1, L"Ann", local == 1);
    m.Add(2, L"Bob", local == 2);
    m.Add(3, L"Cid", local == 3);
    return m;
  }
  // Takes the notice by value, so the caller's copy stays unprepared and can be shown to another
  // viewer. The lines pile up in the machine, so every comparison needs its own Machine.
  static std::vector<std::string> Show(NetMessage notice, Machine& machine) {
    EXPECT_TRUE(notice.Prepare(&machine));
    // Lives for this one notice, and ShowNotice displays the prepared notice directly, without
    // AddNotice and its waiting.
    NetMessageManager manager;
    manager.SetCallback(&machine);
    manager.ShowNotice(&notice);
    return machine.lines;
  }
};

TEST_F(NetNoticeTest, AKillReadsByWhoYouAreWithItsOwnColoursAndLines) {
  const NetMsgPlayerDied kill(nullptr, nullptr, L"gun", false, 0, 0);
  // Copying into the base type cuts off the derived class, so the test also proves that the plain
  // record holds all that the display needs, as it must for a notice read from the wire.
  NetMessage died = kill;
  // The victim comes first, then the killer; the third id is the team, and -1 leaves it unset.
  died.SetPlayers(1, 2, -1);
  const std::string icon = "<img src=\"gun\" width=\"40\" height=\"40\" style=\"aspect:hold_aspect_x\">";
  struct Case {
    int local;
    std::vector<std::string> lines;
  } cases[] = {
      // The killer: urgent line beige (not urgent-coloured), icons green.
      {2, {"urgent You killed Ann " + std::string(kBeige), "symbolic " + icon + " " + kGreen}},
      {1, {"urgent Bob killed you " + std::string(kBeige), "symbolic " + icon + " " + kDarkRed}},
      {3, {"symbolic " + icon + " " + kBeige}},
  };
  for (const Case& c : cases) {
    Machine m = Seen(c.local);
    EXPECT_EQ(Show(died, m), c.lines) << "local player " << c.local;
  }

  // A team kill: red on the urgent line, the reason appended, never cards.
  NetMessage teamKill = NetMsgPlayerDiedTeamKill(nullptr, nullptr, L"gun", true);
  teamKill.SetPlayers(1, 2, -1);
  // The OR keeps what the constructor stored: the flag gives 1, and 1 | 3 makes 3.
  teamKill.add_info |= 3;
  Machine victim = Seen(1);
  EXPECT_EQ(Show(teamKill, victim),
            (std::vector<std::string>{"urgent Bob killed you (team kill) " + std::string(kRed),
                                      "symbolic " + icon + " " + kRed}));
  Machine third = Seen(3);
  // For a third player the line goes to the log instead of the urgent line, and only this first
  // line is compared.
  EXPECT_EQ(Show(teamKill, third).front(), "log Ann was killed by Bob (team kill) " + std::string(kRed));
}

TEST_F(NetNoticeTest, KillCountsAreCappedAndPickTheCardBeforeTheHeadshotWeapon) {
  // The three fields share 16 bits: the first count fills the low byte and stops at 255, the
  // second takes the next seven bits and stops at 127, and the flag is 0x8000. A count of 200
  // becomes 127 << 8 = 0x7F00, just below the flag, and -4 becomes 0.
  EXPECT_EQ(NetMsgPlayerDied::PackInfo(false, 300, 0), 255);
  EXPECT_EQ(NetMsgPlayerDied::PackInfo(false, 0, 200), 127 << 8);
  EXPECT_EQ(NetMsgPlayerDied::PackInfo(true, -4, 0), 0x8000);
  // The raw bits are given directly. The first case is 0x8803, which holds the flag and the counts
  // 8 and 3, and shows a card plus the headshot background; the last is 7, with neither flag nor
  // upper count, and shows the weapon alone.
  struct Case {
    int32_t info;
    std::string symbolic;
  } cases[] = {
      {0x8000 | 3 | (8 << 8),
       "<img src=\"hud_cards_three\" width=\"65\" height=\"65\" style=\"aspect:hold_aspect_x\">"
       "<img src=\"knife\" width=\"40\" height=\"40\" src_background=\"hud_icon_headshot\" width=\"40\" "
       "height=\"40\" style=\"aspect:hold_aspect_x\">"},
      {1 | (12 << 8),
       "<img src=\"hud_cards_royal\" width=\"65\" height=\"65\" style=\"aspect:hold_aspect_x\">"
       "<img src=\"knife\" width=\"40\" height=\"40\" style=\"aspect:hold_aspect_x\">"},
      {7, "<img src=\"knife\" width=\"40\" height=\"40\" style=\"aspect:hold_aspect_x\">"},
  };
  for (const Case& c : cases) {
    NetMessage died = NetMsgPlayerDied(nullptr, nullptr, L"knife", false, 0, 0);
    died.SetPlayers(1, 2, -1);
    died.add_info = c.info;
    Machine m = Seen(3);
    ASSERT_TRUE(died.Prepare(&m));
    EXPECT_EQ(NoticeText(died.GetSymbolicText()), c.symbolic) << c.info;
  }
}

TEST_F(NetNoticeTest, KicksChatsAndJoinsPerTypeFamily) {
  // The chat cases show which prefix wins when several bits are set: 0x30 contains 0x20 yet reads
  // inactive, and 0x21 contains 0x01 yet reads dead. Kick reason 9 has no text of its own and
  // falls back to "no reason".
  struct Case {
    const char* what;
    NetMessage notice;
    int local;
    std::vector<std::string> lines;
  } cases[] = {
      {"kick reason 3", NetMsgPlayerKickedMode(nullptr, 3), 2,
       {"log Ann was kicked (cheating) " + std::string(kRed)}},
      {"kick reason 9", NetMsgPlayerKickedMode(nullptr, 9), 2,
       {"log Ann was kicked (no reason) " + std::string(kRed)}},
      {"kick of you", NetMsgPlayerKickedMode(nullptr, 3), 1, {"log You were kicked (cheating) " + std::string(kRed)}},
      {"kick with a text", NetMsgPlayerKickedReason(nullptr, L"spam"), 2,
       {"log Ann was kicked (spam) " + std::string(kRed)}},
      {"chat 0x30", NetMsgChatMode(nullptr, L"hi", 0x30), 2, {"log <Ann> (inactive) hi " + std::string(kBeige)}},
      {"chat 0x21", NetMsgChatMode(nullptr, L"hi", 0x21), 2, {"log <Ann> (dead) hi " + std::string(kBeige)}},
      {"chat 0x01", NetMsgChatMode(nullptr, L"hi", 0x01), 1, {"log <Ann> (team) hi " + std::string(kBeige)}},
      // Joined: the log line goes to everybody but the player who joined.
      {"joined, seen by another", NetMsgPlayerJoined(nullptr), 2, {"log Ann joined " + std::string(kBeige)}},
      {"joined, seen by the joiner", NetMsgPlayerJoined(nullptr), 1, {}},
      {"nick change", NetMsgPlayerChangedNick(nullptr, L"Ann", L"Anna"), 2,
       {"log Ann is now Anna " + std::string(kBeige)}},
      {"server message", NetMsgFromServer(L"restart"), 2, {"log Server: restart " + std::string(kDarkRed)}},
      {"game over", NetMsgGameOver(), 2, {"log Game over " + std::string(kGold)}},
  };
  for (Case& c : cases) {
    // Makes Ann the subject wherever a case named no player. Types 51 and 2 are left with -1, so
    // they must be able to show without a player.
    if (c.notice.player1_id == -1 && c.notice.GetType() != 51 && c.notice.GetType() != 2) c.notice.player1_id = 1;
    Machine m = Seen(c.local);
    // For the joiner the expected list is empty, but Show still requires Prepare to succeed: the
    // notice is valid and merely has no line for this viewer.
    EXPECT_EQ(Show(c.notice, m), c.lines) << c.what;
  }
}

TEST_F(NetNoticeTest, SoundsFollowTheRulesUnlessOneIsRequested) {
  // A kill is expected to have an empty sound name, meaning that its type brings no sound of its
  // own.
  struct Case {
    const char* what;
    NetMessage notice;
    int local;
    std::string sound;
  } cases[] = {
      {"chat of another", NetMsgChatMode(nullptr, L"hi", 0), 2, "Data/Sounds/Net/Msg/Chat"},
      {"own chat", NetMsgChatMode(nullptr, L"hi", 0), 1, "Data/Sounds/Net/Msg/ChatMy"},
      {"kick", NetMsgPlayerKickedMode(nullptr, 0), 2, "Data/Sounds/Net/Msg/System"},
      {"server message", NetMsgFromServer(L"x"), 2, "Data/Sounds/Net/Msg/Server"},
      {"game text", NetMsgGameOver(), 2, "Data/Sounds/Net/Msg/Game"},
      {"kill", NetMsgPlayerDied(nullptr, nullptr, L"gun", false, 0, 0), 1, ""},
  };
  for (Case& c : cases) {
    if (c.notice.GetType() != 51 && c.notice.GetType() != 2) c.notice.player1_id = 1;
    Machine m = Seen(c.local);
    // Prepare fills in the notice it is called on, so the plain and the requested run each start
    // from their own unprepared copy.
    NetMessage plain = c.notice;
    ASSERT_TRUE(plain.Prepare(&m)) << c.what;
    EXPECT_EQ(plain.GetSound(), c.sound) << c.what;
    // A requested colour and sound win over every rule.
    NetMessage requested = c.notice;
    requested.SetRequestedColor(net_notice::Gold());
    requested.SetRequestedWave("Data/Sounds/Horn");
    ASSERT_TRUE(requested.Prepare(&m));
    EXPECT_EQ(requested.GetSound(), "Data/Sounds/Horn") << c.what;
    EXPECT_EQ(Machine::Rgb(requested.GetColor()), kGold) << c.what;
  }
}

TEST_F(NetNoticeTest, AVoiceLineCarriesItsItemsNumberTextAndSoundAndReadsAsItsSpeakersLine) {
  // Has to come before the message is constructed, because the text is translated there and not
  // when it is shown.
  engine::Tools().Texts().Set("Voice_FollowMe", L"Follow me");
  const NetVoiceItem item{7, "&Voice_FollowMe&", "Data/Sounds/Voice/FollowMe"};
  NetVoiceMessage voice(nullptr, item);
  EXPECT_EQ(voice.GetType(), 40);
  EXPECT_EQ(voice.add_info, 7);
  EXPECT_EQ(voice.text, L"Follow me") << "translated where it is made";
  voice.player1_id = 1;
  Machine other = Seen(2);
  // Show works on its own copy, so the voice message is still unprepared afterwards and needs the
  // Prepare below before its sound can be read.
  EXPECT_EQ(Show(voice, other), (std::vector<std::string>{"log <Ann> Follow me " + std::string(kBeige)}));
  ASSERT_TRUE(voice.Prepare(&other));
  EXPECT_EQ(voice.GetSound(), "Data/Sounds/Voice/FollowMe") << "the item's own sound, on every machine";
}

TEST_F(NetNoticeTest, TheWireCarriesTheRecordAndRefusesShortOrOverlongOnes) {
  NetMessage sent = NetMsgPlayerDiedTeamKill(nullptr, nullptr, L"gun", true);
  // Three different numbers, so that fields swapped between writing and reading would be noticed.
  sent.SetPlayers(4, 5, 6);
  sent.text2 = L"second";
  sent.SetRequestedColor(net_notice::Blue());
  sent.SetRequestedWave("Data/Sounds/Horn");
  CNetMessageWriter out;
  ASSERT_TRUE(sent.Write(out));
  const std::vector<uint8_t>& bytes = out.GetBytes();

  // Starts out as a default notice, so the type has to come from the record as well.
  NetMessage got;
  CNetMessageReader in(bytes.data(), bytes.size());
  ASSERT_TRUE(got.Read(in));
  EXPECT_EQ(got.DebugText(), sent.DebugText());
  // The debug text leaves out the second text and the masks, so those are compared one by one.
  EXPECT_EQ(got.text2, L"second");
  EXPECT_EQ(got.GetLogMask(), sent.GetLogMask());
  EXPECT_EQ(got.GetUrgentMask(), sent.GetUrgentMask());
  EXPECT_EQ(got.GetSymbolicMask(), sent.GetSymbolicMask());
  EXPECT_TRUE(got.IsUrgentColored());
  EXPECT_EQ(got.DebugText(),
            " nId :17, player1_id :4, player2_id :5, nNetTeamId :6, add_info :1, text :gun, vRequestedColor :( "
            "0.00392 , 0.48235 , 0.67451 ), sRequestedWave :Data/Sounds/Horn");

  // Every cut short of the whole record is refused and leaves the notice as it was.
  for (size_t size = 0; size < bytes.size(); ++size) {
    // Differs from the sent notice in type and text, so a Read that stored fields before noticing
    // the missing end would be caught; it may only change the notice once the whole record has
    // been read.
    NetMessage partial(1, L"kept");
    CNetMessageReader cut(bytes.data(), size);
    EXPECT_FALSE(partial.Read(cut)) << size;
    EXPECT_EQ(partial.text, L"kept");
    EXPECT_EQ(partial.GetType(), 1);
  }
  // A text longer than any notice sends is refused whole.
  NetMessage flood(31, std::wstring(net_notice::kMaxWireText + 1, L'x'));
  CNetMessageWriter floodOut;
  // Laid out by hand the way a record begins: the type, four unset numbers of -1, then the text.
  floodOut.WriteInt32(31);
  for (int i = 0; i < 4; ++i) floodOut.WriteInt32(-1);
  floodOut.WriteWText(flood.text);
  NetMessage target;
  CNetMessageReader floodIn(floodOut.GetBytes().data(), floodOut.GetBytes().size());
  EXPECT_FALSE(target.Read(floodIn));
}

// ---- the manager ----

class NoticeManagerTest : public NetNoticeTest {
 protected:
  void SetUp() override {
    NetNoticeTest::SetUp();
    // Created through the object manager so that engine frames reach it; for the same reason it is
    // removed with DeleteObject and not with delete.
    manager = dynamic_cast<NetMessageManager*>(
        engine::ObjectManager().CreateObject(&NetMessageManager::s_RTTI, "Notices"));
    ASSERT_NE(manager, nullptr);
    // The local player is Cid, so the notices about Ann and the late players are read from a third
    // player's side.
    machine = Seen(3);
    manager->SetCallback(&machine);
    // Must equal the step that Run adds to the machine's clock, or the two clocks would drift
    // apart.
    engine::FrameLoop().SetStep(0.05);
  }
  void TearDown() override {
    // A test that deletes the manager itself sets the pointer to null, which keeps it from being
    // deleted twice.
    if (manager) engine::ObjectManager().DeleteObject(manager);
    NetNoticeTest::TearDown();
  }
  // Runs frames of the engine's clock; the machine's clock follows it.
  void Run(double seconds) {
    // The half rounds to the nearest frame: 0.35 / 0.05 can come out slightly under 7 and would
    // otherwise lose a frame.
    const int frames = static_cast<int>(seconds / 0.05 + 0.5);
    for (int i = 0; i < frames; ++i) {
      // The frame runs before the machine's clock moves, so the manager sees the time before the
      // step: 4.95 in the hundredth frame of Run(5.0).
      engine::FrameLoop().RunFrame(nullptr);
      machine.time += 0.05;
    }
  }
  // Returned as a unique_ptr because AddNotice takes the notice over, whether it is shown at once
  // or kept waiting.
  std::unique_ptr<NetMessage> Chat(int player, const wchar_t* text) {
    auto notice = std::make_unique<NetMessage>(NetMsgChatMode(nullptr, text, 0));
    notice->player1_id = player;
    return notice;
  }

  NetMessageManager* manager = nullptr;
  Machine machine;
};

TEST_F(NoticeManagerTest, WaitingNoticesShowInArrivalOrderOnceTheirPlayersAreKnown) {
  Player& late = machine.Add(7, L"Late");
  // The player is found by id but its nick is not there yet, which is enough to hold a notice
  // back.
  late.valid = false;
  // False means the notice was queued and true means it was shown at once, so the known player's
  // line below overtakes the two that wait.
  EXPECT_FALSE(manager->AddNotice(Chat(7, L"first")));
  EXPECT_FALSE(manager->AddNotice(Chat(7, L"second")));
  EXPECT_TRUE(manager->AddNotice(Chat(1, L"known"))) << "a notice whose players are known shows at once";
  EXPECT_EQ(machine.shown, (std::vector<std::string>{"<Ann> known"}));
  EXPECT_EQ(manager->GetPendingCount(), 2);

  // The nick arrives after 0.35 s: the retries at 0.1, 0.2 and 0.3 find
  // nothing, the fourth shows both in the order they came.
  const int counter = engine::Profiler().RegisterCounter("BeingPerformance/NetMsgValidate");
  const int before = engine::Profiler().GetOpenCount(counter);
  // Seven frames of 0.05 s, with a retry on every second one, make three passes; the eighth frame
  // below brings the fourth.
  Run(0.35);
  EXPECT_EQ(engine::Profiler().GetOpenCount(counter) - before, 3);
  EXPECT_EQ(manager->GetPendingCount(), 2);
  late.valid = true;
  Run(0.05);
  EXPECT_EQ(engine::Profiler().GetOpenCount(counter) - before, 4) << "shown on the fourth retry";
  // As many closes as opens, so the pass that showed the notices also ended its measurement.
  EXPECT_EQ(engine::Profiler().GetCloseCount(counter) - before, 4);
  EXPECT_EQ(manager->GetPendingCount(), 0);
  EXPECT_EQ(machine.shown, (std::vector<std::string>{"<Ann> known", "<Late> first", "<Late> second"}));
}

TEST_F(NoticeManagerTest, ANoticeForAnUnknownPlayerIsDroppedSilentlyAfterFiveSeconds) {
  engine::Sound().Reset();
  EXPECT_FALSE(manager->AddNotice(Chat(42, L"ghost")));
  // The hundredth frame still lies within the five seconds, so the notice must be there; the 0.2 s
  // that follow leave room for the retry that drops it.
  Run(5.0);
  EXPECT_EQ(manager->GetPendingCount(), 1) << "kept while its five seconds run";
  Run(0.2);
  EXPECT_EQ(manager->GetPendingCount(), 0);
  EXPECT_TRUE(machine.lines.empty());
  EXPECT_TRUE(machine.shown.empty());
  // A player arriving late changes nothing for a dropped notice.
  machine.Add(42, L"Ghost");
  Run(0.5);
  EXPECT_TRUE(machine.shown.empty());
}

TEST_F(NoticeManagerTest, PendingNoticesAreCappedOldestFirst) {
  // Three more than the limit: the texts 0, 1 and 2 are pushed out and 3 becomes the oldest one
  // left, which is the first to be shown.
  for (size_t i = 0; i < NetMessageManager::kMaxPending + 3; ++i) {
    auto notice = Chat(42, L"x");
    notice->text = std::to_wstring(i);
    manager->AddNotice(std::move(notice));
  }
  EXPECT_EQ(manager->GetPendingCount(), static_cast<int>(NetMessageManager::kMaxPending));
  machine.Add(42, L"Ghost");
  // One retry interval is enough, as a single pass shows every notice whose player is now known.
  Run(0.1);
  ASSERT_EQ(machine.shown.size(), NetMessageManager::kMaxPending);
  EXPECT_EQ(machine.shown.front(), "<Ghost> 3");
}

// The sounds a notice started, by name.
std::vector<std::string> StartedSounds() {
  std::vector<std::string> names;
  for (const std::string& line : engine::Sound().GetLog()) {
    // Checks for a file are logged with the same path but start nothing, so they must not count as
    // sounds.
    if (line.rfind("SoundExists", 0) == 0) continue;
    const size_t name = line.find("Data/");
    // Takes the name up to the next blank. Where none follows, the length becomes very large and
    // substr stops at the end of the line.
    if (name != std::string::npos) names.push_back(line.substr(name, line.find(' ', name) - name));
  }
  return names;
}

TEST_F(NoticeManagerTest, ASoundIsFoundAsNamedThenAsWaveThenAsOggAndNeverPlaysDuringALoad) {
  NetMessage kick = NetMsgPlayerKickedMode(nullptr, 0);
  kick.player1_id = 1;
  const auto show = [&] {
    // Cleared on every call, so the result holds the sounds of this one notice.
    engine::Sound().Reset();
    manager->AddNotice(std::make_unique<NetMessage>(kick));
    return StartedSounds();
  };
  EXPECT_TRUE(show().empty()) << "no file of any of the three names";
  // The ogg file is written first and is found while it is alone; once the wav file exists beside
  // it, the wav must win.
  WriteDataFile("Data/Sounds/Net/Msg/System.ogg", "ogg");
  EXPECT_EQ(show(), (std::vector<std::string>{"Data/Sounds/Net/Msg/System.ogg"}));
  WriteDataFile("Data/Sounds/Net/Msg/System.wav", "wav");
  EXPECT_EQ(show(), (std::vector<std::string>{"Data/Sounds/Net/Msg/System.wav"}));

  // This state is shared by the whole game and is set back at the end, or later sounds would stay
  // silent.
  BrimelGame::GetLevelLoadState().loadInProgress = true;
  const size_t before = machine.shown.size();
  EXPECT_TRUE(show().empty()) << "a level is loading";
  EXPECT_EQ(machine.shown.size(), before + 1) << "the text still shows";
  BrimelGame::GetLevelLoadState().loadInProgress = false;
}

TEST_F(NoticeManagerTest, DestroyingTheManagerDropsWaitingNoticesUnseen) {
  manager->AddNotice(Chat(42, L"never"));
  engine::ObjectManager().DeleteObject(manager);
  // Tells TearDown that the manager is already gone.
  manager = nullptr;
  machine.Add(42, L"Late");
  // The player is now known and several retry intervals pass, so a notice that had outlived its
  // manager would show up here.
  Run(0.5);
  EXPECT_TRUE(machine.shown.empty());
}
}  // namespace
}  // namespace kelvo_test
