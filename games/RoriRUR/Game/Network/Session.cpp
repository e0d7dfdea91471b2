/*
 * Keeps a separate register of slots, participants and the local player for each network session.
 * The server fills the slots with CreatePlayerSlots, AssignPlayerSlot hands a free one to an
 * owner, and AddPlayer lists a player as taking part. The lookups search the participants and not
 * the slots, so a seated player is found once it has been added. The register holds plain
 * pointers, so a player object must be taken out through RemoveNetPlayer before it disappears.
 */
#include "games/RoriRUR/Game/Network/Session.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"

CRTTIGameScript<Session> Session::s_RTTI("Session", Session::kClassId, &NoRTTIFields, &GameObject::s_RTTI);

namespace session {
namespace {

// No entry in players is null, since AddPlayer refuses null. An entry in slots becomes null when
// its object is destroyed, so code walking the slots has to check.
struct Register {
  std::vector<INetPlayer*> players;
  std::vector<INetPlayer*> slots;
  INetPlayer* local = nullptr;
};

// Keyed by the session's address. Map nodes do not move, so a reference to one register stays
// valid when another session adds its own, until ResetAll.
std::map<const CNetSession*, Register>& Registers() {
  static auto* registers = new std::map<const CNetSession*, Register>;
  return *registers;
}

// The first access from a session creates its empty register.
Register& Current() { return Registers()[&engine::Network()]; }

// The framework's growth rule, so large lists grow in steps.
void GrowFor(std::vector<INetPlayer*>& list, size_t needed) {
  // From capacity 0 the first entry reserves 32; needing a 33rd reserves 32 x 10 / 8 + 32 = 72.
  if (list.capacity() >= needed) return;
  list.reserve(std::max(needed, list.capacity() * 10 / 8 + 32));
}

IGSObject* ObjectOf(const INetPlayer* player) { return dynamic_cast<IGSObject*>(const_cast<INetPlayer*>(player)); }

std::wstring SlotName(int index) {
  wchar_t digits[16];
  swprintf(digits, 16, index < 10 ? L"%02d" : L"%d", index);
  return std::wstring(L"NetPlayer") + digits;
}

// Compares character by character without regard to case, so "Bob" and "bOB" are the same nick.
bool SameNick(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

// The player itself is left out, so asking again for the nick it already has is no clash.
bool NickTakenByOther(const std::wstring& nick, const INetPlayer* player) {
  for (INetPlayer* other : Current().players) {
    if (other != player && other->HasNick() && SameNick(other->GetNick(), nick)) return true;
  }
  return false;
}

constexpr std::wstring_view kNickAllowed =
    L" abcdefghijklmnoprstquwvxyzABCDEFGHIJKLMNOPRSTQUWVXYZ0123456789_~!@#$^()-+={}[]";

}  // namespace

int OwnerOf(const INetPlayer* player) {
  const IGSObject* object = ObjectOf(player);
  return object ? engine::Network().GetOwner(object) : net::kNoOwner;
}

int NetIdOf(const INetPlayer* player) {
  const IGSObject* object = ObjectOf(player);
  return object && object->GetNetID() > 0 ? object->GetNetID() : -1;
}

// The kNoOwner test comes first because an unowned player would otherwise match whenever the local
// id is kNoOwner as well.
bool IsHeldHere(const INetPlayer* player) {
  const int owner = OwnerOf(player);
  return owner != net::kNoOwner && owner == engine::Network().GetLocalOwnerID();
}

void CreatePlayerSlots(IGSObject* level, int count, CRTTI* playerClass) {
  CNetSession& net = engine::Network();
  if (!net.IsNetGame() || net.GetRole() != CNetSession::ERole::Server || !level || !playerClass) return;
  Register& reg = Current();
  // A negative count is raised to 0 here; added to an unsigned size it would wrap round to a huge
  // reservation.
  GrowFor(reg.slots, reg.slots.size() + std::max(count, 0));
  for (int i = 0; i < count; ++i) {
    const std::wstring wide = SlotName(i);
    const std::string name(wide.begin(), wide.end());
    IGSObject* object = level->CreateObjectNet(playerClass, net::kServerOwnerID, name.c_str());
    auto* player = dynamic_cast<INetPlayer*>(object);
    if (!player) {
      // An object of the wrong class is deleted and its index is skipped, so a slot's index can be
      // higher than its position in the list.
      if (object) engine::ObjectManager().DeleteObject(object);
      continue;
    }
    player->SetSlotIndex(i);
    player->PrepareSlot();
    reg.slots.push_back(player);
  }
}

void DestroyPlayerSlots() {
  Register& reg = Current();
  reg.local = nullptr;
  // Works on a copy because a slot being deleted may call RemoveNetPlayer, which writes to
  // reg.slots during the loop.
  const std::vector<INetPlayer*> slots = reg.slots;
  for (INetPlayer* slot : slots) {
    if (IGSObject* object = ObjectOf(slot)) engine::ObjectManager().DeleteObject(object);
  }
  // A slot object that did not forget itself on the way out is forgotten here.
  for (INetPlayer*& slot : reg.slots) slot = nullptr;
  reg.slots.clear();
}

// Searches every session's register, since the object may belong to one that is not current. Its
// slot entry turns null and keeps its position, while its entries among the players are erased.
void RemoveNetPlayer(INetPlayer* player) {
  for (auto& [net, reg] : Registers()) {
    if (reg.local == player) reg.local = nullptr;
    std::replace(reg.slots.begin(), reg.slots.end(), player, static_cast<INetPlayer*>(nullptr));
    std::erase(reg.players, player);
  }
}

INetPlayer* AssignPlayerSlot(int ownerId) {
  // One machine, one player: a second seating of the same owner keeps the
  // slot it holds.
  if (INetPlayer* held = FindNetPlayerByOwnerID(ownerId)) return held;
  INetPlayer* best = nullptr;
  for (INetPlayer* slot : Current().slots) {
    // Acquisition 0 marks a free slot. With use counters 2, 1, 1 the second slot is taken, since
    // an equal counter does not replace the best so far.
    if (!slot || slot->GetAcquisition() != 0) continue;
    if (!best || slot->GetUseCounter() < best->GetUseCounter()) best = slot;
  }
  if (!best) return nullptr;
  // Acquired comes only after the ownership change succeeds, so a refused change leaves the slot
  // free for the next caller.
  if (!engine::Network().SetOwner(ObjectOf(best), ownerId)) return nullptr;
  best->Acquired();
  return best;
}

// A slot goes back for reuse and its object lives on; an object that is not in the current slot
// list is deleted.
void ReleasePlayerSlot(IGSObject* object) {
  if (!object) return;
  auto* player = dynamic_cast<INetPlayer*>(object);
  const std::vector<INetPlayer*>& slots = Current().slots;
  if (player && std::find(slots.begin(), slots.end(), player) != slots.end()) {
    player->Release();
    return;
  }
  engine::ObjectManager().DeleteObject(object);
}

// Duplicates are not checked, so a player is to be added once: RemovePlayer takes out a single
// entry. A player whose ownership arrives later becomes local through SetLocalPlayer.
void AddPlayer(INetPlayer* player) {
  if (!player) return;
  Register& reg = Current();
  GrowFor(reg.players, reg.players.size() + 1);
  reg.players.push_back(player);
  if (IsHeldHere(player)) reg.local = player;
}

void RemovePlayer(INetPlayer* player) {
  Register& reg = Current();
  if (reg.local == player) reg.local = nullptr;
  const auto found = std::find(reg.players.begin(), reg.players.end(), player);
  if (found != reg.players.end()) reg.players.erase(found);
}

INetPlayer* FindNetPlayerByNetID(int netId) {
  for (INetPlayer* player : Current().players) {
    if (NetIdOf(player) == netId) return player;
  }
  return nullptr;
}

INetPlayer* FindNetPlayerByOwnerID(int ownerId) {
  for (INetPlayer* player : Current().players) {
    if (OwnerOf(player) == ownerId) return player;
  }
  return nullptr;
}

INetPlayer* FindNetPlayerByNick(const std::wstring& nick) {
  for (INetPlayer* player : Current().players) {
    if (player->HasNick() && SameNick(player->GetNick(), nick)) return player;
  }
  return nullptr;
}

INetPlayer* GetLocalPlayer() { return Current().local; }

// Ignores a player that is null, held elsewhere or not listed. Passing null therefore does not
// clear the local player; removal does that.
void SetLocalPlayer(INetPlayer* player) {
  Register& reg = Current();
  if (player && IsHeldHere(player) && std::find(reg.players.begin(), reg.players.end(), player) != reg.players.end()) {
    reg.local = player;
  }
}
// Both lists are returned as live references, so adding or removing players while walking one
// invalidates the walk.
const std::vector<INetPlayer*>& GetPlayerList() { return Current().players; }
const std::vector<INetPlayer*>& GetSlotList() { return Current().slots; }

// "7up%" becomes "_7up" and reports "%": a leading digit gets an underscore before the filter
// runs. The limit counts kept characters, and those after the point where it is reached are
// neither kept nor reported. If all characters are refused, the result is empty.
std::wstring CleanNick(const std::wstring& nick, const INetPlayer* player, bool makeUnique,
                       std::wstring* rejected) {
  if (rejected) rejected->clear();
  std::wstring source = nick.empty() ? std::wstring(TranslateKey("&PlayerProfile_DefaultNick&").c_str()) : nick;
  if (!source.empty() && source[0] >= L'0' && source[0] <= L'9') source.insert(source.begin(), L'_');
  std::wstring cleaned;
  for (wchar_t c : source) {
    if (cleaned.size() >= static_cast<size_t>(kMaxNickLength)) break;
    if (kNickAllowed.find(c) != std::wstring_view::npos) {
      cleaned.push_back(c);
    } else if (rejected && rejected->find(c) == std::wstring::npos) {
      rejected->push_back(c);
    }
  }
  if (!makeUnique) return cleaned;
  // Numbers are put on the untouched base, so a taken "Bob" tries "Bob2" and then "Bob3", not
  // "Bob23". A base of 15 characters keeps 14 before "2" and 13 before "10".
  const std::wstring base = cleaned;
  for (int suffix = 2; NickTakenByOther(cleaned, player); ++suffix) {
    const std::wstring number = std::to_wstring(suffix);
    // The number never makes the nick longer than the limit: the base gives
    // way as many characters as the number needs beyond it.
    const size_t room = static_cast<size_t>(kMaxNickLength) - number.size();
    cleaned = base.substr(0, std::min(base.size(), room)) + number;
  }
  return cleaned;
}

// Drops the registers without deleting any player object; references from GetPlayerList or
// GetSlotList are invalid afterwards.
void ResetAll() { Registers().clear(); }

}  // namespace session
