/*
 * Exercises the online service's boards, reads and unlocks against files in a scratch write
 * directory, and the command line switch that names its folder. Requests only queue work;
 * listeners are answered when a frame runs, so the tests make a request, step a frame and then
 * look at what the recorder kept. The service is one shared engine object, and the player it acts
 * for follows from the current profile name. Resetting the engine and enabling the service again
 * on the same folder plays the part of a new process, which must find its data in the files.
 */
#include "platform/engine/services/online_service.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/profile_store.h"
#include "tests/platform/engine/ScratchWriteDir.h"

namespace {

using engine::online::ReadMode;
using engine::online::StatsResults;
using engine::online::StatsWriteRequest;
using engine_test::ScratchWriteDirTest;

// Copies each answer, so the results can be checked after the call has returned. kinds[i] belongs
// to answers[i].
struct RecordingReader : engine::online::IStatsReadListener {
  void OnStatsRead(int readKind, const StatsResults& results) override {
    kinds.push_back(readKind);
    answers.push_back(results);
  }
  std::vector<int> kinds;
  std::vector<StatsResults> answers;
};

// Records each answer as the achievement's id and whether it was unlocked, in order of arrival.
struct RecordingUnlocker : engine::online::IAchievementUnlockListener {
  void OnAchievementUnlockAnswered(int platformId, bool unlocked) override {
    answers.emplace_back(platformId, unlocked);
  }
  std::vector<std::pair<int, bool>> answers;
};

// The score goes in twice: as the request's own 32-bit score and as a 64-bit property in the
// board's view. Values must fit 32 bits for the two to agree.
StatsWriteRequest ScoreOn(uint64_t player, int board, int64_t score) {
  StatsWriteRequest request;
  request.playerId = player;
  request.score = static_cast<int32_t>(score);
  request.views.push_back({board, {{engine::online::kScorePropertyId, engine::online::kScorePropertyType, score}}});
  return request;
}

class OnlineServiceTest : public ScratchWriteDirTest {
 protected:
  void SetUp() override {
    ScratchWriteDirTest::SetUp();
    online.Enable(engine::online::kDefaultFolder);
  }

  // Writes as the profile of that name, as each player's own game would.
  uint64_t WriteAs(const char* profile, int board, int64_t score) {
    // The profile stays current after this returns, so later calls act for the player who wrote
    // last. The id has to be fetched after the switch because it follows from the name.
    engine::Profiles().SetProfileFileName(profile);
    const uint64_t id = online.GetLocalPlayerId();
    EXPECT_TRUE(online.WriteStats(ScoreOn(id, board, score)));
    return id;
  }

  static void StepFrame() { engine::FrameLoop().RunFrames(1, nullptr); }

  // Refers to the engine's own service, and the tests keep using it across ResetEngine.
  COnlineService& online = engine::Online();
};

TEST(OnlineSwitchTest, FolderIsRefusedOutsideTheWriteDirectory) {
  const std::string writeDir = "/tmp/zx_write";
  struct Case {
    std::vector<std::string> tokens;
    std::optional<std::string> folder;  // nothing: the switch is refused
  };
  // A switch without a folder takes the default, also when another switch follows it. Backslashes
  // become slashes, and an absolute path under the write directory becomes relative to it. The
  // last case merely begins with the same letters as the write directory, so comparing the text
  // without regard to where a folder name ends would wrongly let it in.
  const std::vector<Case> cases = {
      {{"-online"}, "out/Online"},
      {{"-online", "-frames", "3"}, "out/Online"},
      {{"-online", "Boards"}, "out/Boards"},
      {{"-online", "Boards\\Week"}, "out/Boards/Week"},
      {{"-online", writeDir + "/Boards"}, "out/Boards"},
      {{"-online", "../Boards"}, std::nullopt},
      {{"-online", "Boards/../../x"}, std::nullopt},
      {{"-online", "/etc"}, std::nullopt},
      {{"-online", "/tmp/zx_write_other/x"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens.size() > 1 ? c.tokens[1] : c.tokens[0]);
    std::vector<std::string> tokens = c.tokens;
    // The parser resolves against the live write directory; resolve the
    // absolute cases against a fixed one here.
    if (tokens.size() > 1 && tokens[1][0] == '/') {
      EXPECT_EQ(engine::online::ResolveFolder(tokens[1], writeDir), c.folder);
      continue;
    }
    EngineSwitches switches;
    std::string refused;
    EXPECT_EQ(engine::ParseEngineSwitches(tokens, switches, &refused), c.folder.has_value());
    if (c.folder) {
      EXPECT_EQ(switches.onlineFolder, *c.folder);
    } else {
      // Every refused case carries a folder token, so the second token exists here.
      EXPECT_EQ(refused, tokens[0] + " " + tokens[1]);
    }
  }
  EngineSwitches switches;
  // The number after -frames must still reach its own switch, which fails if -online takes the
  // following token as its folder.
  ASSERT_TRUE(engine::ParseEngineSwitches({"-online", "-frames", "3"}, switches, nullptr));
  EXPECT_EQ(switches.frameLimit, 3);
}

TEST_F(OnlineServiceTest, OffOrUnavailableAnswersNothing) {
  engine::Profiles().SetProfileFileName("bob.pro");
  RecordingReader reader;
  RecordingUnlocker unlocker;
  for (int variant = 0; variant < 2; ++variant) {
    // Each variant starts from a reset and enabled service, so the first one's state does not
    // carry over to the second.
    online.Reset();
    online.Enable(engine::online::kDefaultFolder);
    if (variant == 0) online.Disable();
    if (variant == 1) online.SetUnavailable(true);
    SCOPED_TRACE(variant);
    EXPECT_EQ(online.GetLocalPlayerId(), 0u);
    EXPECT_FALSE(online.CanUseStatistics(1));
    // The id is worked out from the name, since the service gives 0 as the local player here. That
    // way the write is not refused merely for a zero id.
    EXPECT_FALSE(online.WriteStats(ScoreOn(COnlineService::PlayerIdFor("bob.pro"), 1, 5)));
    EXPECT_FALSE(online.RequestRead(1, ReadMode::kAroundPlayer, 1, {}, 10, &reader, 1));
    EXPECT_FALSE(online.RequestUnlock(COnlineService::PlayerIdFor("bob.pro"), 126, &unlocker));
    // Gives any answer queued by mistake the chance to arrive before the recorders are checked.
    StepFrame();
  }
  EXPECT_TRUE(reader.answers.empty());
  EXPECT_TRUE(unlocker.answers.empty());
  // A refused write must leave no trace on disk, not even the folder.
  EXPECT_FALSE(std::filesystem::exists(writeDir_ / "Online"));
}

TEST_F(OnlineServiceTest, ReadsAnswerOnTheNextFrameRankedByValue) {
  const uint64_t ann = WriteAs("ann.pro", 3, 40);
  const uint64_t bob = WriteAs("bob.pro", 3, 12);
  const uint64_t cid = WriteAs("cid.pro", 3, 90);
  WriteAs("dee.pro", 3, 5);
  const uint64_t bobAgain = WriteAs("bob.pro", 3, 50);  // a later write replaces the row
  EXPECT_EQ(bob, bobAgain);
  EXPECT_NE(ann, bob);

  RecordingReader reader;
  // With a row count of 1, a read around a player returns just that player's row. The values are
  // now 90, 50, 40 and 5, so bob's 50 ranks second.
  ASSERT_TRUE(online.RequestRead(3, ReadMode::kAroundPlayer, bob, {}, 1, &reader, 1));
  EXPECT_TRUE(reader.answers.empty());  // never inside the request
  StepFrame();
  ASSERT_EQ(reader.answers.size(), 1u);
  ASSERT_EQ(reader.answers[0].size(), 1u);
  EXPECT_EQ(reader.answers[0][0].boardId, 3);
  ASSERT_EQ(reader.answers[0][0].rows.size(), 1u);
  EXPECT_EQ(reader.answers[0][0].rows[0].playerId, bob);
  EXPECT_EQ(reader.answers[0][0].rows[0].rank, 2);
  EXPECT_EQ(reader.answers[0][0].rows[0].value, 50);
  EXPECT_EQ(reader.answers[0][0].rows[0].name, "bob.pro");

  // A new process reads the same board back from its file.
  engine::ResetEngine();
  // The reset takes the service back to its start, so it is enabled again on the same folder.
  online.Enable(engine::online::kDefaultFolder);
  ASSERT_TRUE(online.RequestRead(3, ReadMode::kForPlayers, 0, {cid, ann}, 10, &reader, 2));
  StepFrame();
  ASSERT_EQ(reader.answers.size(), 2u);
  EXPECT_EQ(reader.kinds[1], 2);
  const auto& rows = reader.answers[1][0].rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].playerId, cid);
  // Ranks are places on the whole board and not in the answer: ann is the second row here but
  // third on the board, behind bob.
  EXPECT_EQ(rows[0].rank, 1);
  EXPECT_EQ(rows[1].playerId, ann);
  EXPECT_EQ(rows[1].rank, 3);
}

TEST_F(OnlineServiceTest, PageReadsTellTheBoardsSizeFromARankAroundAPlayerAndOfTheFriends) {
  // Twelve players worth 120, 110, ... 10: the rank is the position.
  std::vector<uint64_t> ids;
  // The player at index i gets 120 - 10 * i and so rank i + 1: ids[0] leads with 120 and ids[11]
  // is last with 10.
  for (int i = 0; i < 12; ++i) ids.push_back(WriteAs(("p" + std::to_string(i) + ".pro").c_str(), 5, 120 - 10 * i));
  // Given out of order on purpose. Indexes 9, 2 and 4 hold ranks 10, 3 and 5, and the answer must
  // list them as 3, 5, 10.
  engine::ProfileService().SetFriends({{ids[9], "", 0}, {ids[2], "", 0}, {ids[4], "", 0}});
  struct Case {
    int kind;
    int32_t startRank;
    uint64_t player;
    int rowCount;
    std::vector<int> ranks;
  };
  // A start rank of 0 reads as 1, and a page is cut short at the end of the board. Starting at 13
  // is no failure: the answer has no rows but still tells the total of 12. Around the last player
  // the window shifts up to stay full, so rank 12 with four rows gives 9 to 12.
  const Case cases[] = {
      {engine::online::kRowsFromRank, 1, 0, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {engine::online::kRowsFromRank, 0, 0, 3, {1, 2, 3}},
      {engine::online::kRowsFromRank, 11, 0, 10, {11, 12}},
      {engine::online::kRowsFromRank, 13, 0, 10, {}},
      {engine::online::kRowsAroundPlayer, 0, ids[11], 4, {9, 10, 11, 12}},
      // Every friend whatever the count asked; in rank order.
      {engine::online::kRowsOfFriends, 0, 0, 1, {3, 5, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " from " << c.startRank);
    RecordingReader reader;
    ASSERT_TRUE(online.RequestRows(5, c.startRank, c.player, c.rowCount, &reader, c.kind));
    StepFrame();
    ASSERT_EQ(reader.answers.size(), 1u);
    EXPECT_EQ(reader.kinds[0], c.kind);
    ASSERT_EQ(reader.answers[0].size(), 1u);
    EXPECT_EQ(reader.answers[0][0].boardId, 5);
    EXPECT_EQ(reader.answers[0][0].totalRows, 12);
    std::vector<int> ranks;
    for (const auto& row : reader.answers[0][0].rows) ranks.push_back(row.rank);
    EXPECT_EQ(ranks, c.ranks);
  }
  // The extended read answers as the plain one and keeps its argument.
  RecordingReader reader;
  ASSERT_TRUE(online.RequestRowsExtended(77, 5, 1, 0, 2, &reader, engine::online::kRowsFromRank));
  // The argument can be read as soon as the request is made, before any frame has run.
  EXPECT_EQ(online.GetLastExtendedArgument(), 77);
  StepFrame();
  ASSERT_EQ(reader.answers.size(), 1u);
  EXPECT_EQ(reader.answers[0][0].rows.size(), 2u);
  // Refused: an unknown kind, a board out of range, no rows, no listener.
  EXPECT_FALSE(online.RequestRows(5, 1, 0, 10, &reader, 3));
  EXPECT_FALSE(online.RequestRows(engine::online::kMaxBoardId + 1, 1, 0, 10, &reader, 0));
  EXPECT_FALSE(online.RequestRows(5, 1, 0, 0, &reader, 0));
  EXPECT_FALSE(online.RequestRows(5, 1, 0, 10, nullptr, 0));
  online.Disable();
  EXPECT_FALSE(online.RequestRows(5, 1, 0, 10, &reader, 0));
}

TEST_F(OnlineServiceTest, BusyNeverAnsweringAndGoneListenersHearNothing) {
  const uint64_t bob = WriteAs("bob.pro", 1, 7);
  RecordingReader kept;
  // A busy service turns requests away, so the caller knows at once. The mode below differs: it
  // accepts the request and the caller waits in vain.
  online.SetBusy(true);
  EXPECT_FALSE(online.RequestRead(1, ReadMode::kAroundPlayer, bob, {}, 1, &kept, 1));
  EXPECT_FALSE(online.WriteStats(ScoreOn(bob, 1, 9)));
  online.SetBusy(false);

  online.SetNeverAnswers(true);
  EXPECT_TRUE(online.RequestRead(1, ReadMode::kAroundPlayer, bob, {}, 1, &kept, 1));
  // Switched off before any frame runs, yet that request still goes unanswered: what counts is the
  // mode at the time of asking.
  online.SetNeverAnswers(false);

  auto gone = std::make_unique<RecordingReader>();
  ASSERT_TRUE(online.RequestRead(1, ReadMode::kAroundPlayer, bob, {}, 1, gone.get(), 1));
  ASSERT_TRUE(online.RequestRead(1, ReadMode::kAroundPlayer, bob, {}, 1, &kept, 1));
  // The listener is destroyed with its request still queued and without cancelling it. The request
  // behind it must be answered all the same.
  gone.reset();  // ASan sees any answer delivered to it
  for (int i = 0; i < 3; ++i) StepFrame();
  ASSERT_EQ(kept.answers.size(), 1u);
  // The value is still 7, so the 9 written while the service was busy never reached the board.
  EXPECT_EQ(kept.answers[0][0].rows.at(0).value, 7);
  EXPECT_EQ(online.PendingCount(), 0u);
}

TEST_F(OnlineServiceTest, BoardFilesAreBoundedAndADamagedOneReadsEmpty) {
  const std::filesystem::path board = writeDir_ / "Online" / "Board_2.scr";
  // A row holds the player's id in hexadecimal, the name, the value and a second value, all as
  // strings.
  std::string text = "!Row(s, s, s, s)\n";
  text += "Row(\"00000000000000aa\", \"a name far longer than twenty-four bytes\", \"3\", \"0\")\n";
  text += "Row(\"00000000000000bb\", \"short\", \"not a number\", \"0\")\n";  // skipped
  text += "Row(\"00000000000000cc\", \"cee\", \"-4\", \"11\")\n";
  // Ten rows more than a board may hold. Their ids start at 0x1000, clear of the three rows above.
  for (size_t i = 0; i < engine::online::kMaxRowsPerBoard + 10; ++i) {
    char id[17];
    std::snprintf(id, sizeof(id), "%016zx", i + 0x1000);
    text += std::string("Row(\"") + id + "\", \"x\", \"1\", \"0\")\n";
  }
  WriteBytes(board, text);
  const std::vector<engine::online::StatsRow> rows = online.ReadBoard(2);
  // Rows beyond the limit are dropped in file order, before ranking. If the ranking came first,
  // the row with -4 would be the first to go, yet it is kept and comes last.
  ASSERT_EQ(rows.size(), engine::online::kMaxRowsPerBoard);
  EXPECT_EQ(rows[0].playerId, 0xaau);
  EXPECT_EQ(rows[0].name, "a name far longer than t");
  EXPECT_EQ(rows[0].name.size(), engine::online::kMaxNameBytes);
  // Ranked by value: the negative one last, though it came second.
  EXPECT_EQ(rows.back().playerId, 0xccu);
  EXPECT_EQ(rows.back().secondValue, 11);
  EXPECT_EQ(rows.back().rank, static_cast<int32_t>(engine::online::kMaxRowsPerBoard));

  // The file is replaced behind the service's back and the next read must see the new text, so a
  // read may not answer from rows it remembers.
  WriteBytes(board, "!Row(s, s, s, s)\nRow(\"00000000000000aa\", \"open quote, 1)\n");
  EXPECT_TRUE(online.ReadBoard(2).empty());
  // A write over a damaged board starts it afresh rather than failing.
  const uint64_t bob = WriteAs("bob.pro", 2, 8);
  ASSERT_EQ(online.ReadBoard(2).size(), 1u);
  EXPECT_EQ(online.ReadBoard(2)[0].playerId, bob);
}

// A line the reader cannot take costs that row alone; a write keeps every
// other row, never lowers a player's value, and on a full board keeps the
// writer's row and lets the lowest go.
TEST_F(OnlineServiceTest, ABoardKeepsItsGoodRowsAndEachPlayersBestThroughWrites) {
  const std::filesystem::path board = writeDir_ / "Online" / "Board_3.scr";
  // The bad row stands between two good ones, so the reader has to find its place again on the
  // next line and not just stop.
  WriteBytes(board, "!Row(s, s, s, s)\n"
                    "Row(\"00000000000000aa\", \"ann\", \"12\", \"0\")\n"
                    "Row(\"00000000000000bb\", \"open quote, \"5\", \"0\")\n"
                    "Row(\"00000000000000cc\", \"cid\", \"7\", \"0\")\n");
  std::vector<engine::online::StatsRow> rows = online.ReadBoard(3);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].playerId, 0xaau);
  EXPECT_EQ(rows[1].playerId, 0xccu);

  const uint64_t dan = WriteAs("dan.pro", 3, 9);
  rows = online.ReadBoard(3);
  ASSERT_EQ(rows.size(), 3u) << "the good rows stayed";
  // A value of 9 falls between 12 and 7, which puts the new row at index 1.
  EXPECT_EQ(rows[1].playerId, dan);
  struct Case {
    int64_t written, kept;
  };
  // The cases build on each other, so their order matters: the 9 already on the board outlives the
  // 3, 15 replaces it, and -2 leaves the 15 alone.
  for (const Case c : {Case{3, 9}, Case{9, 9}, Case{15, 15}, Case{-2, 15}}) {
    WriteAs("dan.pro", 3, c.written);
    rows = online.ReadBoard(3);
    const auto own = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.playerId == dan; });
    ASSERT_NE(own, rows.end());
    EXPECT_EQ(own->value, c.kept) << "written " << c.written;
  }

  std::string full = "!Row(s, s, s, s)\n";
  for (size_t i = 0; i < engine::online::kMaxRowsPerBoard; ++i) {
    char id[17];
    std::snprintf(id, sizeof(id), "%016zx", i + 0x1000);
    // Values rise with the index from 10, so the row with id 0x1000 is the lowest of the full
    // board.
    full += std::string("Row(\"") + id + "\", \"x\", \"" + std::to_string(10 + i) + "\", \"0\")\n";
  }
  WriteBytes(board, full);
  // With 1 point eve would rank below every row, yet she gets a place and the row worth 10 goes
  // instead.
  const uint64_t eve = WriteAs("eve.pro", 3, 1);
  rows = online.ReadBoard(3);
  ASSERT_EQ(rows.size(), engine::online::kMaxRowsPerBoard);
  EXPECT_EQ(rows.back().playerId, eve) << "the writer's row is kept, last";
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.playerId == 0x1000u; }), 0)
      << "the lowest row made room";
}

TEST_F(OnlineServiceTest, NamesAreCutWithoutSplittingACharacter) {
  // The limit of 24 bytes falls between the two bytes of the last character, so the whole
  // character goes and 23 bytes remain.
  const std::string name = std::string(23, 'a') + "\xc3\xa9";  // 25 bytes, the last character two
  EXPECT_EQ(engine::online::BoundName(name), std::string(23, 'a'));
  EXPECT_EQ(engine::online::BoundName("rider"), "rider");
}

TEST_F(OnlineServiceTest, AnUnlockIsAnsweredNextFrameAndSurvivesARestart) {
  engine::Profiles().SetProfileFileName("bob.pro");
  const uint64_t bob = online.GetLocalPlayerId();
  RecordingUnlocker unlocker;
  ASSERT_TRUE(online.RequestUnlock(bob, 130, &unlocker));
  EXPECT_TRUE(unlocker.answers.empty());
  // Neither the answer nor the stored state may change before the frame runs.
  EXPECT_FALSE(online.IsAchievementUnlocked(bob, 130));
  StepFrame();
  ASSERT_EQ(unlocker.answers.size(), 1u);
  EXPECT_EQ(unlocker.answers[0], std::make_pair(130, true));

  engine::ResetEngine();
  online.Enable(engine::online::kDefaultFolder);
  EXPECT_TRUE(online.IsAchievementUnlocked(bob, 130));
  // The stored unlock holds for one achievement and one player; neighbouring ids and other players
  // stay locked.
  EXPECT_FALSE(online.IsAchievementUnlocked(bob, 131));
  EXPECT_FALSE(online.IsAchievementUnlocked(COnlineService::PlayerIdFor("ann.pro"), 130));
}

}  // namespace
