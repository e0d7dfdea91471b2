/*
 * Finds players by position, owner id or nick in a list of pointers handed over at construction,
 * which it does not own.
 */
#include "games/RoriRUR/Game/Network/Console/NetPlayerList.h"

#include <cwctype>

#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/Session.h"

namespace {
// Owner ids stay far below this; a longer run of digits is no owner id.
constexpr size_t kMaxOwnerDigits = 9;

bool IsOwnerIdDigits(const std::wstring& text) {
  // Nine digits give at most 999999999, which fits a 32-bit int, so std::stoi in FindPlayer cannot
  // overflow and throw.
  if (text.empty() || text.size() > kMaxOwnerDigits) return false;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
  }
  return true;
}

bool SameListedNick(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}
}  // namespace

INetPlayer* NetPlayerList::GetPlayer(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_Players[static_cast<size_t>(index)];
}

// The form of the text alone picks the search: "12" is tried as an owner id and never as a nick,
// while the ten digits of "1234567890" are compared as a nick.
INetPlayer* NetPlayerList::FindPlayer(const std::wstring& text) const {
  if (IsOwnerIdDigits(text)) {
    const int ownerId = std::stoi(text);
    for (INetPlayer* player : m_Players) {
      if (session::OwnerOf(player) == ownerId) return player;
    }
    return nullptr;
  }
  for (INetPlayer* player : m_Players) {
    if (player->HasNick() && SameListedNick(player->GetNick(), text)) return player;
  }
  return nullptr;
}
