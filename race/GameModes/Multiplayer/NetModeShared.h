#pragma once
// What the network race modes share: the screen their results use and the
// short owner-id messages the server sends its clients.

#include <cstdint>
#include <initializer_list>

namespace net_modes {
// The in-game results screen of the simple race; -1 while the menus are not up.
int SimpleRaceResultScreenId();
// Writes the ints into the message the caller opened and sends it to every
// client; false, sending nothing, when it could not be opened.
bool SendIntsToAll(bool opened, std::initializer_list<int32_t> values);
}  // namespace net_modes
