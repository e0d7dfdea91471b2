// The object and game operations that reach the network session.
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"

bool IGSObject::MessageNew(int type) const { return engine::Network().MessageNew(this, type); }

// The session's record comes first; netOwner_ only answers when the session knows no owner for the
// object.
int IGSObject::GetNetOwnerID() const {
  const int owner = engine::Network().GetOwner(this);
  return owner != net::kNoOwner ? owner : netOwner_;
}

// An object without an owner in either place counts as owned here, so this is true for it on every
// machine that asks.
bool IGSObject::GetNetIsOwner() const {
  const int owner = GetNetOwnerID();
  return owner == net::kNoOwner || owner == engine::Network().GetLocalOwnerID();
}

bool IGame::IsNetGame() const { return engine::Network().IsNetGame() && !engine::Network().IsStandby(); }

bool IGame::IsServer() const { return engine::Network().IsServer(); }

IGSObject* IGSObject::CreateObjectNet(CRTTI* record, int ownerId, const char* name) {
  // Called on a level, the new object goes into that level; called on another object, into the
  // level holding it.
  ILevel* level = dynamic_cast<ILevel*>(this);
  if (!level) level = GetLevel();
  return engine::Network().CreateObjectNet(level, record, ownerId, name);
}
