#pragma once
// The local player's network nick between the profile and the network
// player.

#include <string>

#include "games/RoriRUR/Game/Network/NetPlayerProfile.h"

class NetPlayerSettings : public NetPlayerProfile {
 public:
  // The translated default nick until the profile's is loaded over it.
  NetPlayerSettings();
};

// The nick the server gave the local player. The profile keeps the player's
// own choice: the server may have changed it to tell two players apart, and
// that is no name to carry to the next server.
void ApplyProfileNick(const std::wstring& nick);
