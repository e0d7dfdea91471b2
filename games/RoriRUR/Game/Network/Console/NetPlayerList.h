#pragma once
// The network players as the server console sees them at one moment: the
// list is taken afresh for every command, so a player who left in between
// is never named.

#include <string>
#include <vector>

class INetPlayer;

class NetPlayerList {
 public:
  NetPlayerList() = default;
  explicit NetPlayerList(std::vector<INetPlayer*> players) : m_Players(std::move(players)) {}

  int GetCount() const { return static_cast<int>(m_Players.size()); }
  // Null outside the list.
  INetPlayer* GetPlayer(int index) const;
  // A text of decimal digits only names an owner id; anything else (an
  // empty text too) is a nick, compared without regard to letter case among
  // the players that have one. Null when nobody matches.
  INetPlayer* FindPlayer(const std::wstring& text) const;

 private:
  std::vector<INetPlayer*> m_Players;
};
