/*
 * Holds the registration records of the framework's interfaces, the pointer to the running
 * server's information, and the pair of functions that create and delete objects by class name. An
 * object from CreateNetClassObject may or may not be known to the object manager, and
 * DeleteNetClassObject finds out which before it chooses how to delete.
 */
#include "games/RoriRUR/Game/Network/NetFaces.h"

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"

CRTTIInterface INetPlayer::s_RTTI("INetPlayer");
CRTTIInterface INetNotice::s_RTTI("INetNotice");
CRTTIInterface INetMessageManagerCallback::s_RTTI("INetMessageManagerCallback");
CRTTIInterface INetMessageManager::s_RTTI("INetMessageManager");
CRTTIInterface IConsoleCommandsManager::s_RTTI("IConsoleCommandsManager");
CRTTIInterface IAdminsManager::s_RTTI("IAdminsManager");
CRTTIInterface INetPlayerKicker::s_RTTI("INetPlayerKicker");
CRTTIInterface IGameObserver::s_RTTI("IGameObserver");
CRTTIInterface INetPawnPart::s_RTTI("INetPawnPart");
CRTTIInterface ISpawnPointManager::s_RTTI("ISpawnPointManager");
CRTTIInterface IHintManager::s_RTTI("IHintManager");
CRTTIInterface INetTeamScore::s_RTTI("INetTeamScore");
CRTTIInterface INetShout::s_RTTI("INetShout");
CRTTIInterface INetInfo::s_RTTI("INetInfo");
CRTTIInterface INetTeam::s_RTTI("INetTeam");

// Compares object identity, so it is false for every player while there is no local one.
bool INetPlayer::IsNetOwner() const { return session::GetLocalPlayer() == this; }

namespace {
INetServerRunningInfo* g_RunningServerInfo = nullptr;
}  // namespace

INetServerRunningInfo* GetRunningServerInfo() { return g_RunningServerInfo; }
// Only the pointer is stored: the previous object is not deleted, and null clears it.
void SetRunningServerInfo(INetServerRunningInfo* info) { g_RunningServerInfo = info; }

CRTTIObject* CreateNetClassObject(const char* className, IGSObject* creator) {
  CRTTI* record = FindGameClass(className);
  if (!record || record->IsInterface() || record->IsAbstract()) return nullptr;
  // Without a creator even an engine class takes the plain path below.
  if (creator && record->FromClassOrInterface(IGSObject::GetNativeClass())) {
    return creator->CreateObject(record, true, className);
  }
  return record->CreateNativeInstance();
}

void DeleteNetClassObject(CRTTIObject* object) {
  if (!object) return;
  // Made without a creator, an engine class is the caller's alone: the
  // object manager never listed it, so it would not delete it.
  auto* engineObject = dynamic_cast<IGSObject*>(object);
  // Comparing the found pointer as well as the id keeps an unlisted object from having another
  // object deleted in its place.
  if (engineObject && engine::ObjectManager().FindObjectByID(engineObject->GetID()) == engineObject) {
    engine::ObjectManager().DeleteObject(engineObject);
    return;
  }
  delete object;
}
