#pragma once
// The console of a network game: its command list, the same on every
// machine (the ids travel), the parsing of a typed line and the three ways
// a command runs: typed on the server, typed here for here, received from a
// client.

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"

class ConsoleCommand;

class ConsoleCommandsManager : public GameObject, public IConsoleCommandsManager {
 public:
  static constexpr int kClassId = 0x22464;
  static CRTTIGameScript<ConsoleCommandsManager> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ConsoleCommandsManager();
  ~ConsoleCommandsManager() override;

  void OnCreate() override;
  void OnDestroy() override;

  // IConsoleCommandsManager
  void SetCallback(IConsoleCommandCallback* callback) override;
  IConsoleCommand* Parse(const std::wstring& line) override;
  IConsoleCommand* FindById(int id, bool fallback) override;
  void ExecuteOnServer(IConsoleCommand* command) override;
  void ExecuteLocally(IConsoleCommand* command) override;
  void ExecuteReceived(IConsoleCommand* command) override;

  // Reset and given the line; null for a line without a "/" word, and for
  // an unknown name unless `allowUnknown`.
  ConsoleCommand* ParseCommand(const std::wstring& line, bool allowUnknown);
  // Reset; null for an id outside the list.
  ConsoleCommand* CreateCommand(int id);
  void CheckRights(ConsoleCommand* command);
  int GetCommandCount() const { return static_cast<int>(m_Commands.size()); }

 private:
  void BuildList();
  ConsoleCommand* FindByName(const std::wstring& name) const;

  IConsoleCommandCallback* m_Callback = nullptr;
  std::vector<std::unique_ptr<ConsoleCommand>> m_Commands;
};
