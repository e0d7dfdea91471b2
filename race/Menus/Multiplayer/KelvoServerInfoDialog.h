#pragma once
// The race game's server-information dialog: the framework dialog's four
// texts filled from what the race game knows of a server. On the machine
// that hosts the game they describe the hosted game (its name, the maps of
// its rotation with their modes, the chosen mutators); elsewhere they
// describe the server a record announces and the race the game mode plays.

#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuServerInfoDialog.h"

namespace NetworkInfo {
struct SERVER_JOIN_INFO;
}

namespace kelvo_server_info {
// The text key of a race game-mode number for the dialog (simple race,
// detonator, stunt challenge, free race); empty for any other number.
std::string GameModeKey(int gameModeNumber);
// The maps two to a line, each line after the first holding one space less
// ahead of the map so the list narrows; `names` are translated map names.
std::wstring MapLines(const std::vector<std::wstring>& names);
// The map names a rotation's five-bit groups pick from the multiplayer map
// list; a group of 0 ends the rotation.
std::vector<std::string> DecodeMapRotation(uint64_t flags, const std::vector<std::string>& mapList);
}  // namespace kelvo_server_info

class KelvoServerInfoDialog : public MenuServerInfoDialog {
 public:
  static constexpr int kClassId = 0x280C3;
  static CRTTIGameScript<KelvoServerInfoDialog> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The framework dialog hands on what its caller gave: a server record of
  // the search (NetworkInfo::SERVER_JOIN_INFO) or none.
  void SetServerInfo(void* info) override { FillServerInfo(static_cast<const NetworkInfo::SERVER_JOIN_INFO*>(info)); }
  virtual void FillServerInfo(const NetworkInfo::SERVER_JOIN_INFO* record);

 private:
  void FillHostedServerInfo();
  void FillJoinedServerInfo(const NetworkInfo::SERVER_JOIN_INFO* record);
};
