#pragma once
// The register of the network players of the running level: the player
// slots the server creates, the players taking part, the local player, the
// lookups, and the rule that turns a wished nick into an acceptable one.
//
// The register belongs to the engine instance: each network session of the
// process (a server and its in-process clients) keeps its own.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"

class CRTTI;
class INetPlayer;
class IGSObject;

// An empty game object that carries the name for levels and scripts.
class Session : public GameObject {
 public:
  static constexpr int kClassId = 0x22172;
  static CRTTIGameScript<Session> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

namespace session {
inline constexpr int kMaxNickLength = 15;

// Server only: `count` slot objects of the class, created on every machine
// and named NetPlayer00, NetPlayer01 ... NetPlayer10 ...
void CreatePlayerSlots(IGSObject* level, int count, CRTTI* playerClass);
void DestroyPlayerSlots();
// A slot object is being destroyed.
void RemoveNetPlayer(INetPlayer* player);
// The free slot used least often (the earlier on ties), given to the owner;
// null when every slot is taken.
INetPlayer* AssignPlayerSlot(int ownerId);
void ReleasePlayerSlot(IGSObject* object);
void AddPlayer(INetPlayer* player);
void RemovePlayer(INetPlayer* player);

INetPlayer* FindNetPlayerByNetID(int netId);
INetPlayer* FindNetPlayerByOwnerID(int ownerId);
INetPlayer* FindNetPlayerByNick(const std::wstring& nick);
INetPlayer* GetLocalPlayer();
// A listed player this machine came to hold after it was listed.
void SetLocalPlayer(INetPlayer* player);
const std::vector<INetPlayer*>& GetPlayerList();
const std::vector<INetPlayer*>& GetSlotList();

// The network owner and id of a player's object (-1 without one).
int OwnerOf(const INetPlayer* player);
int NetIdOf(const INetPlayer* player);
// Whether this machine holds the player.
bool IsHeldHere(const INetPlayer* player);

// `rejected` (optional) gets each refused character once.
std::wstring CleanNick(const std::wstring& nick, const INetPlayer* player, bool makeUnique,
                       std::wstring* rejected);

// Forgets every instance's register (tests, shutdown).
void ResetAll();
}  // namespace session
