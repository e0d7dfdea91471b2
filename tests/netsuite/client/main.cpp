// A scripted player of a network game, for the two-process tests: the game
// as the program runs it (the same launcher, engine and game library), with
// its standard input and output given to a script instead of a player.
//
//   netsuite_client <program switches...>
// It runs in the folder of its copy of the data, like the program. The
// switches are the program's own ("--wd -realtime -seconds 60"); the join
// comes as a step, so that steps before it (a nick) go first.
//
// Steps, one a line on standard input, run in order at the input stage of
// the engine's frames:
//   join 127.0.0.1:<port>     joins as "-join" does
//   nick <name>               the profile's nick; once joined, also asks the
//                             server for it
//   say <text>                a line typed in the chat: "/..." is a console
//                             command, anything else chat
//   hold <control>            throttle, brake, left, right: the pad's axis
//   release <control>         through the engine's injected input
//   raw <target> <type> <hex> a message on an object, sent to the server;
//                             the target is a network id, "mode" (the game
//                             mode) or "player:<owner id>"
//   notice <type> <first> <second> <value> <text>
//                             a notice of the mode's class with these fields,
//                             sent as the client's chat is sent
//   quiet <type>              prints no more messages of that type
//   cars                      prints every player's quad and where it is
//   players                   prints every player
//   find <class>              prints the network objects of the class
//   wait <seconds> <regex>    holds the later steps until a line printed
//                             since the last wait matches (game seconds)
//   quit                      ends the run (so does the end of the input)
//
// Lines on standard output, as they happen:
//   ready                     the game is up and takes steps
//   owner <id>                this machine's owner id, once welcomed
//   connected | disconnected  the link to the server came or went
//   player <net id> owner <id> slot <index> nick <nick>
//                             a player came or was renamed
//   gone <net id>             a player left
//   mode <net id>             the game mode of the level
//   msg <sender> <net id> <type> <hex>       every object message taken
//   notice <type> sender <owner> players <first> <second> value <v> text <t>
//                             a notice from the server, as the mode reads it
//   shown <text>              a notice this machine showed
//   kicked <text>             the server's kick text
//   log <line>                a line of the crash log (race states among them)
//   joining | nick | said | holding | released | sent | waited | timeout |
//   car | cars | players | object | found | quitting | error ...
//                             what a step did
// The program's own end follows: the race's standings and its summary line.
#include <cstdio>
#include <string>

#include "launcher/EngineBinding.h"
#include "launcher/Launcher.h"
#include "platform/filesystem/crash_log.h"
#include "tests/netsuite/client/ScriptedClient.h"

namespace {
// The program's engine binding, with the script started once the game is up.
class ScriptedEngine final : public launcher::ILauncherEngine {
 public:
  int GetEngineDllVersion() override { return engine_.GetEngineDllVersion(); }
  void ShowSplashscreen(int bitmap_id, int title_id) override { engine_.ShowSplashscreen(bitmap_id, title_id); }
  void HideSplashscreen() override { engine_.HideSplashscreen(); }
  bool BindLinkedGameLibrary() override { return engine_.BindLinkedGameLibrary(); }
  bool InitializeGameScript(const std::string& library_name, bool fast_pdb) override {
    return engine_.InitializeGameScript(library_name, fast_pdb);
  }
  bool CreateGame(const std::string& class_name, const std::string& product_folder) override {
    return engine_.CreateGame(class_name, product_folder);
  }
  int InitializeGame(const std::string& command_line, int show_command) override {
    const int code = engine_.InitializeGame(command_line, show_command);
    if (code == 0) {
      fs::crashlog::set_sink([](std::string_view text) { netsuite_client::Client().TakeLogText(text); });
      netsuite_client::Client().Start();
    }
    return code;
  }
  void OnPaint() override { engine_.OnPaint(); }
  bool TryQuit() override { return engine_.TryQuit(); }
  void DestroyGame() override {
    fs::crashlog::set_sink(nullptr);
    engine_.DestroyGame();
  }
  void UninitializeGameScript() override { engine_.UninitializeGameScript(); }
  void DeleteSaves(const std::string& write_directory) override { engine_.DeleteSaves(write_directory); }
  bool PeekMessage(launcher::LauncherMessage* message) override { return engine_.PeekMessage(message); }
  void DispatchMessage(const launcher::LauncherMessage& message) override { engine_.DispatchMessage(message); }
  std::string RunSummary() override { return engine_.RunSummary(); }
  std::string RunReport() override { return engine_.RunReport(); }

 private:
  launcher::EngineX86Binding engine_;
};
}  // namespace

int main(int argc, char** argv) {
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  ScriptedEngine engine;
  launcher::FileSystemBinding files;
  launcher::LauncherPlatform platform{os::LinuxServices(), engine, files, nullptr};
  constexpr int kShowNormal = 1;
  return launcher::RunLauncher(platform, command_line, kShowNormal);
}
