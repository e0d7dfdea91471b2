// A trigger's network requests and its save chunk.
//
// Clients never use a trigger themselves: their copy sends the use or stop
// to the authority, naming the player by network id. The authority acts only
// for a player the sending connection owns, so a client cannot use or stop
// things in another player's name.
#include "games/RoriRUR/Game/Object/ExecutionInfo.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"

namespace {

// A null player, or one that is no engine object, gives -1, and ResolveRequestingActor refuses
// that id because it looks up positive ones only.
int TriggerNetIdOf(IUsingActor* player) {
  const auto* object = dynamic_cast<const IGSObject*>(player);
  return object ? object->GetNetID() : -1;
}

}  // namespace

// Does nothing on the authority, which has no one to ask. The three lastRequest fields form the
// repeat guard: after a request at time 12.5, the same player and type are dropped while the clock
// still reads 12.5 and sent again at 12.6, whereas another type goes out at once.
void TriggerObject::SendUseRequest(IUsingActor* player, int type) {
  if (GetRole() >= kRoleAuthority || !player) return;
  const float now = static_cast<float>(GetTime());
  // One request per press: the same use is asked again only once time moved on.
  if (player == lastRequestPlayer && type == lastRequestType && now <= lastRequestTime) return;
  lastRequestPlayer = player;
  lastRequestType = type;
  lastRequestTime = now;
  if (!MessageNew(kMessageUseRequest)) return;
  CNetSession& session = engine::Network();
  // Player id first, then type: OnUseRequestMessage reads them back in this order, so both sides
  // must change together.
  session.GetMessageWriter().WriteInt32(TriggerNetIdOf(player));
  session.GetMessageWriter().WriteInt32(type);
  session.SendToServer();
}

// Unlike a use, a stop has no repeat guard; each call on a client whose message opens is sent.
void TriggerObject::SendStopRequest(IUsingActor* player) {
  if (GetRole() >= kRoleAuthority) return;
  if (!MessageNew(kMessageStopRequest)) return;
  CNetSession& session = engine::Network();
  session.GetMessageWriter().WriteInt32(player ? TriggerNetIdOf(player) : -1);
  session.SendToServer();
}

void TriggerObject::OnMessage() {
  CNetSession& session = engine::Network();
  switch (session.GetMessageType()) {
    case kMessageUseRequest:
      OnUseRequestMessage();
      return;
    case kMessageStopRequest:
      OnStopRequestMessage();
      return;
    default:
      // The two handlers end the read themselves, so an unknown type has to end it here.
      session.EndMessageRead();
      return;
  }
}

void TriggerObject::OnUseRequestMessage() {
  CNetSession& session = engine::Network();
  // The starting values name no player and no use. The values read count only after EndMessageRead
  // has accepted the message.
  int32_t playerNetId = -1;
  int32_t type = kUseTypeNone;
  session.GetMessageReader().ReadInt32(playerNetId);
  session.GetMessageReader().ReadInt32(type);
  // A request of another size is not one of ours: dropped whole.
  if (!session.EndMessageRead()) return;
  ReceiveUseRequest(playerNetId, type);
}

void TriggerObject::OnStopRequestMessage() {
  CNetSession& session = engine::Network();
  int32_t playerNetId = -1;
  session.GetMessageReader().ReadInt32(playerNetId);
  if (!session.EndMessageRead()) return;
  // Owning the named actor is enough to stop; AcceptsUseOf is asked only for a use.
  IUsingActor* player = ResolveRequestingActor(playerNetId, "stop");
  if (player) StopUse(player);
}

void TriggerObject::ReceiveUseRequest(int playerNetId, int type) {
  lastRequestType = type;
  IUsingActor* player = ResolveRequestingActor(playerNetId, "use");
  // The type comes straight from the message and may be any integer. The actor judges it on the
  // authority before Use runs, whatever the client's copy decided.
  if (!player || !player->AcceptsUseOf(this, type)) return;
  lastRequestTime = static_cast<float>(GetTime());
  Use(player, type);
}

// Ownership is checked against the message being handled, so this makes sense only during message
// handling. An unknown id, an object that is no actor and an actor of another connection all end
// in the same log line and null.
IUsingActor* TriggerObject::ResolveRequestingActor(int playerNetId, const char* request) const {
  CNetSession& session = engine::Network();
  IGSObject* named = playerNetId > 0 ? session.FindObjectByNetID(playerNetId) : nullptr;
  auto* actor = dynamic_cast<IUsingActor*>(named);
  if (actor && session.IsMessageFromOwnerOf(named)) return actor;
  CrashLog("TriggerObject '%s': %s request from connection %d names actor %d, which it does not own; ignored\n",
           GetName(), request, session.GetMessageSender(), playerNetId);
  return nullptr;
}

// ---- save ----

void TriggerObject::Save(ISaveFile* file) {
  // Values carry no names in the chunk, so their order is the format: a field added or moved here
  // needs the same change in Load. The base class is written inside this chunk, ahead of the
  // trigger's own values.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(bActiveTrigger);
  out->WriteInt(activeElement);
  SgWriteIntVector(&chunk, listedElements);
  SaveSteps(&chunk);
  out->WriteInt(nOnExecuteTimes);
  out->WriteInt(nOnStopExecuteTimes);
  out->WriteInt(currentUseType);
  SgSaveObjectRef(&chunk, GetUseProxy());
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(GetProgressUser()));
  SaveVisibleElements(out);
}

void TriggerObject::SaveSteps(ISaveFile* file) {
  ISGChunk* out = SgChunkOf(file);
  if (steps.empty()) {
    // LoadSteps takes any count of 0 or less as no steps.
    out->WriteInt(-1);
    return;
  }
  // The references keep the list's order, and loading appends them in that order.
  out->WriteInt(static_cast<int32_t>(steps.size()));
  for (uint32_t i = 0; i < steps.size(); ++i) SgSaveObjectRef(file, steps[i]);
}

void TriggerObject::SaveVisibleElements(ISGChunk* out) const {
  out->WriteInt(static_cast<int32_t>(visibleElements.size()));
  for (uint32_t i = 0; i < visibleElements.size(); ++i) {
    const VisibleElement& entry = visibleElements[i];
    out->WriteInt(entry.element);
    out->WriteFloat(entry.distance);
    out->WriteBool(entry.visible);
    out->WriteBool(entry.active);
  }
}

void TriggerObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A foreign chunk is left before anything is assigned, so the object keeps its state.
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  bActiveTrigger = in->ReadBool();
  activeElement = in->ReadInt();
  SgReadIntVector(&chunk, listedElements);
  LoadSteps(&chunk);
  nOnExecuteTimes = in->ReadInt();
  nOnStopExecuteTimes = in->ReadInt();
  currentUseType = in->ReadInt();
  // Both references are cast after loading, so one to an object of the wrong class becomes null.
  // The setters keep ids rather than pointers, which lets a later deletion read as none.
  SetUseProxy(dynamic_cast<TriggerObject*>(SgLoadObjectRef(&chunk)));
  SetProgressUser(dynamic_cast<IUsingActor*>(SgLoadObjectRef(&chunk)));
  LoadVisibleElements(in);
}

void TriggerObject::LoadSteps(ISaveFile* file) {
  // The trigger owns its steps, so the old ones are deleted before the list is filled again.
  DeleteSteps();
  ISGChunk* in = SgChunkOf(file);
  const int count = in->ReadInt();
  // Each reference takes at least one byte; a larger count is damage.
  if (count <= 0 || count > in->DataRemaining()) return;
  for (int i = 0; i < count; ++i) {
    auto* step = dynamic_cast<ExecutionInfo*>(SgLoadObjectRef(file));
    // A reference that yields no ExecutionInfo is skipped, so the list can end up shorter than the
    // saved count and holds no null.
    if (step) steps.push_back(step);
  }
}

bool TriggerObject::LoadVisibleElements(ISGChunk* in) {
  visibleElements.clear();
  const int count = in->ReadInt();
  // Each entry is an int, a float and two bools.
  if (count < 0 || count > in->DataRemaining() / 10) return false;
  for (int i = 0; i < count && !in->Failed(); ++i) {
    VisibleElement entry;
    entry.element = in->ReadInt();
    entry.distance = in->ReadFloat();
    entry.visible = in->ReadBool();
    entry.active = in->ReadBool();
    visibleElements.push_back(entry);
  }
  return !in->Failed();
}
