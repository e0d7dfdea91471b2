/*
 * Runs a hosted server and two clients in one process and steps them by hand in frames of 0.1
 * seconds. SetUp prepares the directory, the default classes and the frame step; Boot then starts
 * the server and joins the clients, so a test may change classes between the two. The server uses
 * the engine's own network session, while each client has its own, made current by a scope while a
 * line is typed on it. Type runs frames after the line, so that the notices read through Shown
 * already hold the answer.
 */
#include "ConsoleNetFixture.h"

#include <fstream>

#include "platform/engine/level/level.h"

namespace console_test {

CRTTIGameScript<ConsoleTestMode> ConsoleTestMode::s_RTTI("ConsoleTestMode", 0x2FB40, &NoRTTIFields,
                                                         &gamemode_test::TestTimedMode::s_RTTI);

// Records the owner id and does not call the base class, so nobody dies and a test can kill the
// same player again.
void ConsoleTestMode::KillPlayer(INetPlayer* player, bool quiet, bool a, bool b) {
  (void)quiet, (void)a, (void)b;
  killed.push_back(session::OwnerOf(player));
}

void ConsoleNetFixture::SetUp() {
  SaveTest::SetUp();
  writeDir = std::filesystem::temp_directory_path() /
             ("zx_console_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Files left by a run that ended before TearDown would otherwise be read as this test's own.
  std::filesystem::remove_all(writeDir);
  std::filesystem::create_directories(writeDir);
  ASSERT_TRUE(fs::init(writeDir.string(), fs::kWriteModeEnabled, "out/cache", false, true));
  net::AllowCreatedClass(&gamemode_test::TestPlayerPawn::s_RTTI);
  // The default classes are shared by the whole process, so a copy is taken before they change and
  // TearDown puts it back.
  savedClasses = GameMode::DefaultClasses();
  gamemode_test::UseTestClasses(GameMode::DefaultClasses());
  // These names are set after UseTestClasses so that they stand whatever it chose.
  GameMode::DefaultClasses().consoleCommands = "ConsoleCommandsManager";
  GameMode::DefaultClasses().admins = "AdminsManager";
  GameMode::DefaultClasses().kicker = "NetPlayerKicker";
  SetRunningServerInfo(&info);
  engine::FrameLoop().SetStep(0.1);
}

void ConsoleNetFixture::TearDown() {
  // The clients stop while the server's session still exists; it is reset further down.
  for (Machine* client : {&a, &b}) client->session.Stop();
  SetRunningServerInfo(nullptr);
  GameMode::DefaultClasses() = savedClasses;
  engine::Network().Reset();
  session::ResetAll();
  if (serverModule) engine::UnloadLevel(serverModule);
  SaveTest::TearDown();
  fs::shutdown();
  std::filesystem::remove_all(writeDir);
}

void ConsoleNetFixture::Boot(const std::string& adminsFile) {
  if (!adminsFile.empty()) {
    std::filesystem::create_directories(writeDir / "Profiles");
    // Binary mode keeps the "\r\n" line ends as given, and the temporary stream closes the file at
    // the end of this statement, before the server starts.
    std::ofstream(writeDir / "Profiles" / "ServerAdmins.scr", std::ios::binary) << adminsFile;
  }
  serverLink = network.Listen("server");
  ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
  engine::Network().AttachToFrameLoop(engine::FrameLoop());
  const std::wstring text = L"!object(s, s)\n";
  serverModule = dynamic_cast<gamemode_test::TestModule*>(
      engine::LoadLevelFromText("TestGameModeModule", text.c_str(), text.size(), "console_yard.lvl"));
  ASSERT_NE(serverModule, nullptr);
  mode = dynamic_cast<ConsoleTestMode*>(serverModule->CreateObjectNet(&ConsoleTestMode::s_RTTI, 0, "GameMode"));
  ASSERT_NE(mode, nullptr);
  mode->m_GameInterval = 600.0f;
  mode->InitGameMode();
  // The clients join one by one with a frame after each, which makes the first owner 1 and the
  // second owner 2, as the tests expect.
  for (Machine* client : {&a, &b}) {
    client->link = network.Connect("server");
    client->module = dynamic_cast<gamemode_test::TestModule*>(
        engine::ObjectManager().CreateObject(&gamemode_test::TestModule::s_RTTI, "ClientLevel"));
    client->module->network = &client->session;
    client->session.SetReplicationLevel(client->module);
    ASSERT_TRUE(client->session.StartClient(client->link.get()));
    Step();
  }
  const char* nicks[] = {"Host", "Alpha", "Bravo"};
  for (int owner = 0; owner < 3; ++owner) {
    ASSERT_NE(PlayerOf(owner), nullptr) << owner;
    PlayerOf(owner)->nick = nicks[owner];
  }
  // A client creates only its level module; its mode arrives from the server during these 20
  // frames.
  StepSeconds(2.0f);
  ASSERT_NE(a.mode(), nullptr);
  ASSERT_NE(b.mode(), nullptr);
}

void ConsoleNetFixture::Step() {
  serverModule->Tick();
  engine::FrameLoop().RunFrame(nullptr);
  for (Machine* client : {&a, &b}) {
    // Boot steps after the first client has joined, when the second has no module yet.
    if (!client->module) continue;
    client->session.Pump();
    client->module->Tick();
    client->session.Replicate();
  }
}

void ConsoleNetFixture::StepSeconds(float seconds) {
  // The added half rounds to the nearest frame: 0.6 seconds gives 6.5, cut to 6. Without it an
  // inexact float could lose a frame.
  for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) Step();
}

void ConsoleNetFixture::Type(Machine* machine, const std::wstring& line) {
  if (!machine) {
    mode->HandleChatLine(line, false);
  } else {
    engine::CNetworkScope scope(machine->session);
    machine->mode()->HandleChatLine(line, false);
  }
  // Four frames carry a request to the server and its answer back. They take 0.4 seconds of game
  // time, which tests of delays must count.
  for (int i = 0; i < 4; ++i) Step();
}

std::vector<std::string>& ConsoleNetFixture::Shown(Machine* machine) {
  GameMode* on = machine ? machine->mode() : mode;
  // This works only with the recording notice manager. The list is returned by reference so that
  // tests can empty it.
  return dynamic_cast<gamemode_test::TestNoticeManager*>(on->GetNoticeManager())->shown;
}

std::string ConsoleNetFixture::LastShown(Machine* machine) {
  const std::vector<std::string>& shown = Shown(machine);
  return shown.empty() ? std::string() : shown.back();
}

int ConsoleNetFixture::CountShown(Machine* machine, const std::string& part) {
  int count = 0;
  // Counts lines that contain the part, not how often it occurs in them.
  for (const std::string& line : Shown(machine)) count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}

AdminsManager* ConsoleNetFixture::Admins() const {
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (auto* admins = dynamic_cast<AdminsManager*>(object)) return admins;
  }
  return nullptr;
}

gamemode_test::TestNetPlayer* ConsoleNetFixture::PlayerOf(int owner) const {
  return dynamic_cast<gamemode_test::TestNetPlayer*>(session::FindNetPlayerByOwnerID(owner));
}

}  // namespace console_test
