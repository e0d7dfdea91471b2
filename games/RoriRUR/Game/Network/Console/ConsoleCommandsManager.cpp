/*
 * Turns a typed chat line into one of a fixed set of reusable command objects and runs it on the
 * path that fits where it came from. A line is parsed into a filled command, one of the three
 * Execute methods marks its origin and calls CheckRights, and the outcome is either an error or an
 * optional answer followed by the command's own Execute. The list holds one object per command, so
 * a pointer handed out keeps its data only until that command is next looked up or run. The
 * callback supplies admin levels and sends replies and events; without it, commands that need
 * rights are refused.
 */
#include "games/RoriRUR/Game/Network/Console/ConsoleCommandsManager.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Network/Console/BuiltInCommands.h"
#include "games/RoriRUR/Game/Network/Console/ConsoleCommand.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "platform/engine/net/net_session.h"

CRTTIGameScript<ConsoleCommandsManager> ConsoleCommandsManager::s_RTTI("ConsoleCommandsManager",
                                                                       ConsoleCommandsManager::kClassId,
                                                                       &ConsoleCommandsManager::RegisterFields,
                                                                       &GameObject::s_RTTI);

void ConsoleCommandsManager::RegisterFields() {
  RTTIFields<ConsoleCommandsManager> fields(s_RTTI);
  fields.Interface(IConsoleCommandsManager::s_RTTI);
}

namespace {
constexpr int kAnswerCommandId = 0;
constexpr int kUnknownNameCommandId = 1;
}  // namespace

ConsoleCommandsManager::ConsoleCommandsManager() = default;

ConsoleCommandsManager::~ConsoleCommandsManager() = default;

void ConsoleCommandsManager::OnCreate() {
  GameObject::OnCreate();
  BuildList();
}

void ConsoleCommandsManager::OnDestroy() {
  for (auto& command : m_Commands) command->SetCallback(nullptr);
  m_Commands.clear();
  GameObject::OnDestroy();
}

void ConsoleCommandsManager::BuildList() {
  m_Commands.clear();
  m_Commands.push_back(std::make_unique<ConsoleCommandServer>());
  m_Commands.push_back(std::make_unique<ConsoleCommandUnknown>());
  m_Commands.push_back(std::make_unique<CommandMapNext>());
  m_Commands.push_back(std::make_unique<CommandAdminLogin>());
  m_Commands.push_back(std::make_unique<CommandAdminLogout>());
  m_Commands.push_back(std::make_unique<CommandNick>());
  m_Commands.push_back(std::make_unique<CommandKick>());
  m_Commands.push_back(std::make_unique<CommandKill>());
  m_Commands.push_back(std::make_unique<CommandKillMe>());
  m_Commands.push_back(std::make_unique<CommandAdminSay>());
  m_Commands.push_back(std::make_unique<CommandServerShutdown>());
  m_Commands.push_back(std::make_unique<CommandExit>());
  // Ids are positions: ConsoleCommandServer gets 0 and ConsoleCommandUnknown 1, which the two
  // constants above rely on, and CommandMapNext gets 2. Inserting a command in the middle shifts
  // the ids after it and breaks the match with machines that keep the old order.
  for (size_t i = 0; i < m_Commands.size(); ++i) {
    m_Commands[i]->SetId(static_cast<int>(i));
    m_Commands[i]->SetCallback(m_Callback);
  }
}

// The pointer is kept as well as passed on, so a callback set before OnCreate still reaches the
// commands BuildList makes later.
void ConsoleCommandsManager::SetCallback(IConsoleCommandCallback* callback) {
  m_Callback = callback;
  for (auto& command : m_Commands) command->SetCallback(callback);
}

ConsoleCommand* ConsoleCommandsManager::FindByName(const std::wstring& name) const {
  // The two internal commands are never typed.
  for (size_t i = kUnknownNameCommandId + 1; i < m_Commands.size(); ++i) {
    if (m_Commands[i]->HasName(name)) return m_Commands[i].get();
  }
  return nullptr;
}

// Makes nothing new: the shared object is reset and handed out, so whatever it held from an
// earlier use is lost.
ConsoleCommand* ConsoleCommandsManager::CreateCommand(int id) {
  for (auto& command : m_Commands) {
    if (!command->HasId(id)) continue;
    command->Reset();
    return command.get();
  }
  return nullptr;
}

IConsoleCommand* ConsoleCommandsManager::Parse(const std::wstring& line) { return ParseCommand(line, true); }

IConsoleCommand* ConsoleCommandsManager::FindById(int id, bool fallback) {
  ConsoleCommand* command = CreateCommand(id);
  if (!command && fallback) command = CreateCommand(kAnswerCommandId);
  return command;
}

ConsoleCommand* ConsoleCommandsManager::ParseCommand(const std::wstring& line, bool allowUnknown) {
  const std::wstring name = console::CommandNameOf(line);
  if (name.empty()) return nullptr;
  ConsoleCommand* command = FindByName(name);
  if (!command && !allowUnknown) return nullptr;
  if (!command) {
    command = CreateCommand(kUnknownNameCommandId);
    if (!command) return nullptr;
    command->SetName(name.substr(0, console::kMaxParamTextChars));
  }
  // ExecuteOnServer and ExecuteLocally leave a failed command unreset, so without this an old
  // error could stop the new run. The reset has to come before the line is set, or it would wipe
  // the fresh data.
  command->Reset();
  command->SetCommandLine(line);
  return command;
}

// Leaves its verdict in the command's error code. Process runs only after the rights test and
// Validate have both passed. With required rights of 2, a level of -1 gives NotAdminError, 1 gives
// kErrorRightsTooLow, and 2 goes on to Validate.
void ConsoleCommandsManager::CheckRights(ConsoleCommand* command) {
  if (command->RequiresRights()) {
    const int rights = m_Callback ? m_Callback->GetAdminLevel(command->GetSender()) : -1;
    if (rights < 0) return command->SetError(command->NotAdminError());
    if (rights < command->GetRequiredRights()) return command->SetError(console::kErrorRightsTooLow);
  }
  command->Validate();
  if (!command->HasError()) command->Process();
}

void ConsoleCommandsManager::ExecuteOnServer(IConsoleCommand* face) {
  auto* command = dynamic_cast<ConsoleCommand*>(face);
  if (!command) return;
  // Typed on this machine: the server's own player, whatever was set.
  command->SetIssuer(net::kServerOwnerID);
  command->SetLocal(true);
  CheckRights(command);
  if (command->HasError()) {
    // The error stays on the command until its next reset.
    command->ReportError();
    return;
  }
  // The answer is handed over before Execute, whatever Execute then changes, and Reset comes last
  // because it clears the data the earlier steps read.
  if (command->HasAnswer()) {
    if (command->IsBroadcast() && m_Callback) m_Callback->SendConsoleReply(command);
    command->ShowAnswer();
  }
  command->Execute();
  command->Reset();
}

void ConsoleCommandsManager::ExecuteLocally(IConsoleCommand* face) {
  auto* command = dynamic_cast<ConsoleCommand*>(face);
  // Commands that belong to the server are ignored here. The issuer is not set on this path, so
  // CheckRights asks for the level of the one already on the command.
  if (!command || command->IsOnServer()) return;
  command->SetLocal(true);
  CheckRights(command);
  if (command->HasError()) {
    command->ReportError();
    return;
  }
  if (command->HasAnswer()) command->ShowAnswer();
  command->Execute();
  command->Reset();
}

void ConsoleCommandsManager::ExecuteReceived(IConsoleCommand* face) {
  auto* command = dynamic_cast<ConsoleCommand*>(face);
  // A peer never speaks for the server's own player.
  if (!command || command->GetSender() <= net::kServerOwnerID) return;
  if (command->IsUnknown()) {
    // CommandNameOf looks for a word with a leading "/", so it is put back. Passing false keeps
    // the lookup from returning the unknown command itself. CopySender must run before the reset
    // that clears its source. If the name is unknown here too, the command stays as it is and its
    // Process sets kErrorUnknown.
    if (ConsoleCommand* known = ParseCommand(L"/" + command->GetName(), false)) {
      known->CopySender(*command);
      command->Reset();
      command = known;
    }
  }
  command->SetLocal(false);
  CheckRights(command);
  if (command->HasError()) {
    // The error goes out through the callback instead of being shown here. The reset follows at
    // once, so the callback has to be finished with the command when it returns.
    if (m_Callback) m_Callback->SendConsoleEvent(command);
    command->Reset();
    return;
  }
  if (command->HasAnswer()) {
    if (m_Callback) m_Callback->SendConsoleReply(command);
    // A broadcast answer is shown on this machine too; a private one is sent without appearing
    // here.
    if (command->IsBroadcast()) command->ShowAnswer();
  }
  command->Execute();
  command->Reset();
}
