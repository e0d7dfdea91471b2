// The object and game operations that reach the network session.
#include "platform/engine/gs_object.h"
#include "platform/engine/net_session.h"

bool IGSObject::MessageNew(int type) const { return engine::Network().MessageNew(this, type); }

bool IGame::IsNetGame() const { return engine::Network().IsNetGame(); }

bool IGame::IsServer() const { return engine::Network().IsServer(); }
