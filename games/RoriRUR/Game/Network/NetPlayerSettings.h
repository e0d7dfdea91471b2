#pragma once
// The local player's network nick between the profile and the network
// player.

#include <string>

class NetPlayerSettings {
 public:
  // The translated default nick until the profile's is loaded over it.
  NetPlayerSettings();

  const std::wstring& GetNick() const { return m_Nick; }
  // In memory only.
  void SetNick(const std::wstring& nick) { m_Nick = nick; }
  // The profile's network nick, or the unnamed player's when it has none.
  void Load();

 private:
  std::wstring m_Nick;
};

// The nick the server gave the local player. The profile keeps the player's
// own choice: the server may have changed it to tell two players apart, and
// that is no name to carry to the next server.
void ApplyProfileNick(const std::wstring& nick);
