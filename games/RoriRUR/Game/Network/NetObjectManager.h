#pragma once
// The network game's pool of pawns and weapons, one set per player slot.
// Nothing is created while players join and leave: the server makes every
// object when the game starts, owned by itself and idle, hands the first
// free one of a kind to whoever needs it and takes it back afterwards. The
// objects keep their names and network ids all game, so every machine has
// the same set.

#include <string>
#include <vector>

class Actor;
class CRTTI;
class IGSObject;

class NetObjectManager {
 public:
  static constexpr int kFireWeaponsPerSlot = 3;
  static constexpr int kDynamitePerSlot = 6;
  static constexpr int kBowsPerSlot = 1;

  // Creates the objects through the game mode; a weapon class the engine
  // does not know leaves the pool without objects of that kind.
  NetObjectManager(int slotCount, IGSObject* gameMode, CRTTI* pawnClass);
  virtual ~NetObjectManager();
  NetObjectManager(const NetObjectManager&) = delete;
  NetObjectManager& operator=(const NetObjectManager&) = delete;

  virtual void DestroyAll();
  virtual void ReleaseAll();
  // Server only (null elsewhere): the first free object of its kind, now
  // owned by the owner of `owner` (pawns) or holding `value`.
  virtual IGSObject* AcquirePawn(IGSObject* owner, int value);
  virtual bool ReleasePawn(IGSObject* object);
  virtual IGSObject* AcquireFireWeapon(int value);
  virtual bool ReleaseFireWeapon(IGSObject* object);
  virtual IGSObject* AcquireDynamite();
  virtual bool ReleaseDynamite(IGSObject* object);
  virtual IGSObject* AcquireBow();
  virtual bool ReleaseBow(IGSObject* object);

  int GetSlotCount() const { return m_SlotCount; }
  const std::vector<Actor*>& GetPawns() const { return m_Pawns; }
  const std::vector<Actor*>& GetFireWeapons() const { return m_FireWeapons; }
  const std::vector<Actor*>& GetDynamiteSticks() const { return m_DynamiteSticks; }
  const std::vector<Actor*>& GetBows() const { return m_Bows; }

  // "PawnArmed" + 00, 01 ... 10, 11 ...
  static std::string SlotName(const char* prefix, int slot);

 private:
  void CreateWeapons(int slot, const char* className, const char* prefix, int count, std::vector<Actor*>& into);
  Actor* FirstFree(const std::vector<Actor*>& list) const;
  bool Release(std::vector<Actor*>& list, IGSObject* object);
  // The actor's own acquisition: its number taken (the server's counter),
  // given back (number 0, the server's again, counter advanced) and freed
  // from whatever held it.
  static bool IsNetAcquired(const Actor* actor);
  static void NetAcquire(Actor* actor);
  static void NetFree(Actor* actor);
  static void NetRelease(Actor* actor);

  int m_SlotCount = 0;
  std::vector<Actor*> m_Pawns;
  std::vector<Actor*> m_FireWeapons;
  std::vector<Actor*> m_DynamiteSticks;
  std::vector<Actor*> m_Bows;
  IGSObject* m_GameMode = nullptr;
};

// The race game's pool: the same pool, of the pawn class the race game set
// (its own player being).
class NetObjectManagerKelvo : public NetObjectManager {
 public:
  NetObjectManagerKelvo(int slotCount, IGSObject* gameMode, CRTTI* pawnClass);
};
