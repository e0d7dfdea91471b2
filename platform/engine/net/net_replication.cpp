// Objects created over the network and their replicated fields.
//
// The server decides: it creates the object, names its owner and sends the
// S_REPLICATE fields to every client and the S_NOTOWNER_REPLICATE fields to
// every client but the owner's. The owner's client sends only its
// C_OWNER_REPLICATE fields, and the server takes them only from the owning
// connection; what it took reaches the others in its own next send.
#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/net/net_transport.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/services/tools.h"

namespace {

// The kind byte opens each frame written here. The Handle functions below start at the field after
// it, so the caller must have read it already. The join frames in net_join.cpp use 8 to 12 on the
// same connections, so a new kind must avoid those too.
constexpr uint8_t kNetKindCreated = 3;
constexpr uint8_t kNetKindOwnerChanged = 4;
constexpr uint8_t kNetKindGone = 5;
constexpr uint8_t kNetKindFields = 6;

// Copies below the authority; the owner's own copy one step higher.
constexpr int kNetRoleCopy = 2;
constexpr int kNetRoleOwnedCopy = 3;

// The value is sent as a byte in the field frame and also indexes lastSent, so both machines must
// agree on it.
enum ENetFieldSet : uint8_t { kSetServer = 1, kSetNotOwner = 2, kSetOwner = 3 };

const char* NetFieldSetFlag(uint8_t set) {
  switch (set) {
    case kSetServer:
      return "S_REPLICATE";
    case kSetNotOwner:
      return "S_NOTOWNER_REPLICATE";
    default:
      return "C_OWNER_REPLICATE";
  }
}

// The order of the class record is the order on the wire. Neither names nor indices of fields are
// sent, so both machines must list the same fields in the same order, or values land in the wrong
// ones. Pointer containers are left out here, which is why the field reader and writer do nothing
// for them.
std::vector<CRTTIField*> NetFieldsOf(const IGSObject* object, uint8_t set) {
  std::vector<CRTTIField*> fields;
  const CRTTI* record = object ? object->GetRTTI() : nullptr;
  if (!record) return fields;
  for (CRTTIField* field : record->GetFields()) {
    if (field->HasFlag(NetFieldSetFlag(set)) && field->GetKind() != ERTTIFieldKind::PtrContainer) {
      fields.push_back(field);
    }
  }
  return fields;
}

// Null means the field has no range to apply, either because it is not a compressed field of this
// type or because its compression is off.
template <typename T>
const CRTTIFieldCompressed<T>* NetCompressionOf(const CRTTIField* field) {
  const auto* compressed = dynamic_cast<const CRTTIFieldCompressed<T>*>(field);
  return compressed && compressed->IsCompressed() ? compressed : nullptr;
}

// A float over a range with a step count travels as its step number.
bool NetIsSteppedFloat(const CRTTIFieldCompressed<float>* c) {
  // The range must not be empty, because the writer divides by its span.
  return c && c->GetCompressionType() == ECompressedFieldType::FLOAT_RANGE && c->GetCompressionCount() > 0 &&
         c->GetCompressionMax() > c->GetCompressionMin();
}

void WriteNetFloat(CNetMessageWriter& out, const CRTTIField* field, float value) {
  const auto* c = NetCompressionOf<float>(field);
  if (c) value = std::clamp(value, c->GetCompressionMin(), c->GetCompressionMax());
  if (!NetIsSteppedFloat(c)) {
    out.WriteFloat(value);
    return;
  }
  const float span = c->GetCompressionMax() - c->GetCompressionMin();
  // With a range of 0 to 10 and 100 steps, 2.54 gives 25.4, is sent as 25 and is read back as 2.5.
  // The loss is at most about half a step.
  const double step = std::round((value - c->GetCompressionMin()) / span * c->GetCompressionCount());
  out.WriteInt32(static_cast<int32_t>(step));
}

float ReadNetFloat(CNetMessageReader& in, const CRTTIField* field) {
  const auto* c = NetCompressionOf<float>(field);
  if (!NetIsSteppedFloat(c)) {
    float value = 0.0f;
    in.ReadFloat(value);
    // std::clamp needs its bounds in order, so a reversed range leaves the value as it came.
    if (!c || c->GetCompressionMax() < c->GetCompressionMin()) return value;
    return std::clamp(value, c->GetCompressionMin(), c->GetCompressionMax());
  }
  int32_t step = 0;
  in.ReadInt32(step);
  // The step number comes from the peer: with 100 steps, 500 is taken as 100 and yields the top of
  // the range, and a negative one yields the bottom.
  step = std::clamp(step, 0, c->GetCompressionCount());
  const float span = c->GetCompressionMax() - c->GetCompressionMin();
  return c->GetCompressionMin() + span * static_cast<float>(step) / static_cast<float>(c->GetCompressionCount());
}

template <typename T>
float* VectorComponent(T& value, int component) {
  // The fourth slot is null unless T is vec4, so the component must stay below the field's
  // kComponents. The result points into the caller's value and lasts only as long as that does.
  float* components[] = {&value.x, &value.y, &value.z, nullptr};
  if constexpr (std::is_same_v<T, vec4>) components[3] = &value.w;
  return components[component];
}

// Each component over its own range; with a step count it travels as its
// step number, else as a float clamped to the range.
template <typename T, ERTTIFieldKind K>
void WriteNetVector(CNetMessageWriter& out, const CRTTIFieldVector<T, K>& field, T value) {
  const bool packed = field.IsCompressed();
  // Local copies, because VectorComponent takes a non-const reference.
  T low = field.GetCompressionMin();
  T high = field.GetCompressionMax();
  for (int i = 0; i < CRTTIFieldVector<T, K>::kComponents; ++i) {
    float v = *VectorComponent(value, i);
    const float lo = *VectorComponent(low, i);
    const float hi = *VectorComponent(high, i);
    const int steps = field.GetComponentSteps(i);
    if (packed && hi > lo) v = std::clamp(v, lo, hi);
    // ReadNetVector must make exactly this choice. A float and a step number both take four bytes
    // and nothing in the frame tells them apart, so a mismatch would pass the length check and be
    // read as a wrong value.
    if (!packed || steps <= 0 || hi <= lo) {
      out.WriteFloat(v);
      continue;
    }
    // For a range of -1 to 1 with 200 steps, 0.5 becomes 1.5 / 2 * 200 = 150, and the reader gets
    // back -1 + 2 * 150 / 200 = 0.5.
    out.WriteInt32(static_cast<int32_t>(std::round((v - lo) / (hi - lo) * static_cast<float>(steps))));
  }
}

template <typename T, ERTTIFieldKind K>
T ReadNetVector(CNetMessageReader& in, const CRTTIFieldVector<T, K>& field) {
  const bool packed = field.IsCompressed();
  T low = field.GetCompressionMin();
  T high = field.GetCompressionMax();
  T value{};
  for (int i = 0; i < CRTTIFieldVector<T, K>::kComponents; ++i) {
    const float lo = *VectorComponent(low, i);
    const float hi = *VectorComponent(high, i);
    const int steps = field.GetComponentSteps(i);
    float v = 0.0f;
    if (!packed || steps <= 0 || hi <= lo) {
      in.ReadFloat(v);
      if (packed && hi > lo) v = std::clamp(v, lo, hi);
    } else {
      int32_t step = 0;
      in.ReadInt32(step);
      // Clamping the step keeps a peer's number inside the component's range.
      v = lo + (hi - lo) * static_cast<float>(std::clamp(step, 0, steps)) / static_cast<float>(steps);
    }
    *VectorComponent(value, i) = v;
  }
  return value;
}

// Used when writing and again when reading, so a value outside the range is not applied even if
// the sender did not clamp it.
template <typename T>
T NetClamped(const CRTTIField* field, T value) {
  const auto* c = NetCompressionOf<T>(field);
  return c ? std::clamp(value, c->GetCompressionMin(), c->GetCompressionMax()) : value;
}

// Each kind has its counterpart in ReadNetField, and the two must agree on width and order, since
// the frame does not describe its contents. A write that does not fit spoils the writer, which
// PackNetFieldSet checks once at the end.
void WriteNetField(CNetMessageWriter& out, const CRTTIField* field, const IGSObject* object, const CNetSession& net) {
  switch (field->GetKind()) {
    case ERTTIFieldKind::Float:
      WriteNetFloat(out, field, static_cast<const CRTTIFieldFloat*>(field)->GetValue(object));
      return;
    case ERTTIFieldKind::Bool:
      out.WriteBool(static_cast<const CRTTIFieldBool*>(field)->GetValue(object));
      return;
    case ERTTIFieldKind::Int:
      out.WriteInt32(NetClamped<int>(field, static_cast<const CRTTIFieldInt*>(field)->GetValue(object)));
      return;
    case ERTTIFieldKind::Enum:
      out.WriteInt32(NetClamped<int>(field, static_cast<const CRTTIFieldEnum*>(field)->GetValue(object)));
      return;
    case ERTTIFieldKind::Char:
      out.WriteUInt8(static_cast<uint8_t>(NetClamped<char>(field, static_cast<const CRTTIFieldChar*>(field)->GetValue(object))));
      return;
    case ERTTIFieldKind::UChar:
      out.WriteUInt8(static_cast<const CRTTIFieldUChar*>(field)->GetValue(object));
      return;
    case ERTTIFieldKind::UInt:
      out.WriteUInt32(static_cast<const CRTTIFieldUInt*>(field)->GetValue(object));
      return;
    case ERTTIFieldKind::UInt64: {
      const uint64_t value = static_cast<const CRTTIFieldUInt64*>(field)->GetValue(object);
      // The low half goes first: 0x0000000100000002 travels as 2 and then 1.
      out.WriteUInt32(static_cast<uint32_t>(value));
      out.WriteUInt32(static_cast<uint32_t>(value >> 32));
      return;
    }
    case ERTTIFieldKind::Vec3: {
      const auto* vector = static_cast<const CRTTIFieldVec3*>(field);
      WriteNetVector(out, *vector, vector->GetValue(object));
      return;
    }
    case ERTTIFieldKind::Vec4: {
      const auto* vector = static_cast<const CRTTIFieldVec4*>(field);
      WriteNetVector(out, *vector, vector->GetValue(object));
      return;
    }
    case ERTTIFieldKind::String:
      out.WriteText(static_cast<const CRTTIFieldStringNativeScript*>(field)->GetText(object));
      return;
    case ERTTIFieldKind::Ptr: {
      // Objects travel as network ids; one this session does not know is none.
      const auto* ptr = static_cast<const CRTTIFieldPtr*>(field);
      const auto* target = dynamic_cast<const IGSObject*>(ptr->GetObject(object));
      // Having a net id is not enough: the session must find this very object under it. Otherwise
      // the receiver could resolve the id to a different object.
      const int netId = target && net.FindObjectByNetID(target->GetNetID()) == target ? target->GetNetID() : -1;
      out.WriteInt32(netId);
      return;
    }
    case ERTTIFieldKind::PtrContainer:
      return;
  }
}

// Reads one field; applies it only when `apply` is set, so a message can be
// checked whole before anything of it is taken.
void ReadNetField(CNetMessageReader& in, const CRTTIField* field, IGSObject* object, const CNetSession& net,
                  bool apply) {
  // Every case consumes the same bytes whether or not apply is set, so a checking pass and an
  // applying pass walk the message alike. Without apply the object is not touched. A failed read
  // yields a default value, which is why the caller must check the reader before applying
  // anything.
  switch (field->GetKind()) {
    case ERTTIFieldKind::Float: {
      const float value = ReadNetFloat(in, field);
      if (apply) static_cast<const CRTTIFieldFloat*>(field)->SetValue(object, value);
      return;
    }
    case ERTTIFieldKind::Bool: {
      bool value = false;
      in.ReadBool(value);
      if (apply) static_cast<const CRTTIFieldBool*>(field)->SetValue(object, value);
      return;
    }
    case ERTTIFieldKind::Int:
    case ERTTIFieldKind::Enum: {
      int32_t value = 0;
      in.ReadInt32(value);
      value = NetClamped<int>(field, value);
      if (!apply) return;
      if (field->GetKind() == ERTTIFieldKind::Int) {
        static_cast<const CRTTIFieldInt*>(field)->SetValue(object, value);
      } else {
        static_cast<const CRTTIFieldEnum*>(field)->SetValue(object, value);
      }
      return;
    }
    case ERTTIFieldKind::Char: {
      uint8_t value = 0;
      in.ReadUInt8(value);
      if (apply) static_cast<const CRTTIFieldChar*>(field)->SetValue(object, NetClamped<char>(field, static_cast<char>(value)));
      return;
    }
    case ERTTIFieldKind::UChar: {
      uint8_t value = 0;
      in.ReadUInt8(value);
      if (apply) static_cast<const CRTTIFieldUChar*>(field)->SetValue(object, value);
      return;
    }
    case ERTTIFieldKind::UInt: {
      uint32_t value = 0;
      in.ReadUInt32(value);
      if (apply) static_cast<const CRTTIFieldUInt*>(field)->SetValue(object, value);
      return;
    }
    case ERTTIFieldKind::UInt64: {
      uint32_t low = 0, high = 0;
      in.ReadUInt32(low);
      in.ReadUInt32(high);
      if (apply) static_cast<const CRTTIFieldUInt64*>(field)->SetValue(object, (uint64_t{high} << 32) | low);
      return;
    }
    case ERTTIFieldKind::Vec3: {
      const auto* vector = static_cast<const CRTTIFieldVec3*>(field);
      const vec3 v = ReadNetVector(in, *vector);
      if (apply) vector->SetValue(object, v);
      return;
    }
    case ERTTIFieldKind::Vec4: {
      const auto* vector = static_cast<const CRTTIFieldVec4*>(field);
      const vec4 v = ReadNetVector(in, *vector);
      if (apply) vector->SetValue(object, v);
      return;
    }
    case ERTTIFieldKind::String: {
      std::string text;
      in.ReadText(text);
      if (apply) static_cast<const CRTTIFieldStringNativeScript*>(field)->SetText(object, text.c_str());
      return;
    }
    case ERTTIFieldKind::Ptr: {
      int32_t netId = -1;
      in.ReadInt32(netId);
      if (!apply) return;
      const auto* ptr = static_cast<const CRTTIFieldPtr*>(field);
      // Ids of 0 and below, among them the -1 the writer sends for no target, clear the pointer.
      // Others are looked up in this machine's own table, so the pointer leads to the local copy.
      ptr->SetObject(object, netId > 0 ? net.FindObjectByNetID(netId) : nullptr);
      return;
    }
    case ERTTIFieldKind::PtrContainer:
      return;
  }
}

// The result is empty both when the object has no field in the set and when the values exceed the
// payload limit. ReplicateObject sends nothing in either case.
std::vector<uint8_t> PackNetFieldSet(const IGSObject* object, uint8_t set, const CNetSession& net) {
  CNetMessageWriter out(net::kMaxPayloadSize);
  for (const CRTTIField* field : NetFieldsOf(object, set)) WriteNetField(out, field, object, net);
  return out.IsValid() ? out.GetBytes() : std::vector<uint8_t>{};
}

// Puts six bytes before the values: one for the kind, four for the net id and one for the set. A
// float and a bool, five bytes together, thus make a frame of 11. Too large a frame comes back
// empty, and the senders skip it.
std::vector<uint8_t> NetFieldsFrame(int netId, uint8_t set, const std::vector<uint8_t>& values) {
  CNetMessageWriter frame;
  frame.WriteUInt8(kNetKindFields);
  frame.WriteInt32(netId);
  frame.WriteUInt8(set);
  frame.WriteBytes(values.data(), values.size());
  return frame.IsValid() ? frame.GetBytes() : std::vector<uint8_t>{};
}

double NetNow() { return engine::Tools().GetTime(); }

}  // namespace

namespace net {

namespace {
std::vector<const CRTTI*>& CreatedClassBases() {
  // Built at first use, so classes may be allowed from the initialisers of other statics, whatever
  // order those run in.
  static std::vector<const CRTTI*> bases;
  return bases;
}
}  // namespace

void AllowCreatedClass(const CRTTI* base) {
  std::vector<const CRTTI*>& bases = CreatedClassBases();
  if (base && std::find(bases.begin(), bases.end(), base) == bases.end()) bases.push_back(base);
}

// Decides which classes a network message may instantiate. Until a base has been allowed, every
// class is refused. The IGame test comes first, so an allowed base cannot let a game object
// through.
bool IsCreatedClassAllowed(const CRTTI* record) {
  if (!record || record->FromClass(IGame::GetNativeClass())) return false;
  const std::vector<const CRTTI*>& bases = CreatedClassBases();
  return std::any_of(bases.begin(), bases.end(),
                     [record](const CRTTI* base) { return record->FromClassOrInterface(base); });
}

}  // namespace net

// Works on the server only and returns null on any refusal. The object gets its level, net id and
// owner before it is announced. OnCreate runs after the announcement, so whatever it sends about
// the object goes out behind the frame that creates the copy.
IGSObject* CNetSession::CreateObjectNet(ILevel* level, CRTTI* record, int ownerId, const char* name) {
  // The clients would refuse the copies; the server keeps to the same list.
  if (role_ != ERole::Server || !level || !net::IsCreatedClassAllowed(record)) return nullptr;
  // An owner other than the server must be connected now; connection 0 stands for none.
  if (ownerId != net::kServerOwnerID && ConnectionOfOwner(ownerId) == 0) return nullptr;
  IGSObject* object = engine::ObjectManager().Instantiate(record, name);
  if (!object) return nullptr;
  object->SetLevel(level);
  object->ActivateOnModule();
  const int netId = AssignNetID(object, ownerId);
  // Tells network-created objects from those the level file placed. Only the former are announced
  // to newcomers and reported when gone.
  netObjects_[netId].created = true;
  object->ChangeNetOwner(ownerId);
  // This frame carries no field values; they follow from Replicate.
  for (const auto& [connection, owner] : peers_) SendCreationTo(connection, netId, netObjects_[netId]);
  object->OnCreate();
  return object;
}

bool CNetSession::IsNetCreated(const IGSObject* object) const {
  const NetObject* entry = FindNetObject(object);
  return entry && entry->created;
}

void CNetSession::SendCreationTo(int connection, int netId, const NetObject& entry) {
  IGSObject* object = engine::ObjectManager().FindObjectByID(entry.objectId);
  if (!object || !object->GetRTTI()) return;
  CNetMessageWriter frame;
  frame.WriteUInt8(kNetKindCreated);
  frame.WriteInt32(netId);
  frame.WriteInt32(entry.ownerId);
  // The client finds the class by this name, so both programs must know it under the same one.
  frame.WriteText(object->GetRTTI()->GetClassNameA());
  frame.WriteText(object->GetName());
  if (frame.IsValid()) transport_->Send(connection, frame.GetBytes().data(), frame.GetSize());
}

void CNetSession::SendKnownObjectsTo(int connection) {
  for (auto& [netId, entry] : netObjects_) {
    if (!entry.created) continue;
    IGSObject* object = FindObjectByNetID(netId);
    if (!object) continue;
    // The creation must go first: a client drops field values for a net id it does not know.
    SendCreationTo(connection, netId, entry);
    // The newcomer starts from the current values, whatever the others had.
    object->OnReplicatePrepare();
    for (uint8_t set : {kSetServer, kSetNotOwner}) {
      // The owner's client does not take part in the not-owner set. The count test keeps at() from
      // throwing for a connection that has no owner entry.
      if (set == kSetNotOwner && peers_.count(connection) && peers_.at(connection) == entry.ownerId) continue;
      // lastSent is left alone, so this extra send does not change what the other clients get
      // next. An object without fields in the set still yields a frame of six bytes, which the
      // client accepts as complete.
      const std::vector<uint8_t> frame = NetFieldsFrame(netId, set, PackNetFieldSet(object, set, *this));
      if (!frame.empty()) transport_->Send(connection, frame.data(), frame.size());
    }
  }
}

void CNetSession::SendFrameToAll(const std::vector<uint8_t>& frame, int exceptOwner) {
  if (frame.empty()) return;
  // Callers pass kNoOwner to leave nobody out.
  transport_->SendToEach(ConnectionsBut(exceptOwner), frame.data(), frame.size());
}

// Returns a list that the session reuses: the next call overwrites it, so it must be used up
// before then and not kept.
const std::vector<int>& CNetSession::ConnectionsBut(int exceptOwner) {
  fanout_.clear();
  for (const auto& [connection, owner] : peers_) {
    if (owner != exceptOwner) fanout_.push_back(connection);
  }
  return fanout_;
}

void CNetSession::HandleCreated(CNetMessageReader& frame) {
  int32_t netId = 0;
  int32_t owner = net::kNoOwner;
  std::string className;
  std::string name;
  frame.ReadInt32(netId);
  frame.ReadInt32(owner);
  frame.ReadText(className);
  frame.ReadText(name);
  // An incomplete frame gives a null record, which the class check below refuses, so one test
  // covers a damaged frame, an unknown class and a class that is not allowed.
  CRTTI* record = frame.IsComplete() ? engine::rtti::ClassLookup().FindClass(className.c_str()) : nullptr;
  if (role_ != ERole::Client || !net::IsCreatedClassAllowed(record) || netId <= 0 || owner < 0 ||
      FindObjectByNetID(netId)) {
    ++dropped_;
    return;
  }
  IGSObject* copy = engine::ObjectManager().Instantiate(record, name.c_str());
  if (!copy) {
    ++dropped_;
    return;
  }
  copy->SetLevel(replicationLevel_);
  copy->ActivateOnModule();
  // The role depends on who owns the object: the owning client holds its copy at 3, the others at
  // 2.
  copy->SetRole(owner == localOwnerId_ ? kNetRoleOwnedCopy : kNetRoleCopy);
  copy->ChangeNetOwner(owner);
  RegisterNetObject(copy, netId, owner);
  // Lets HandleGone delete this copy later; without the mark it would drop the server's message.
  netObjects_[netId].created = true;
  // Comes last, so the object already has its level, role, owner and net id when its own code
  // runs.
  copy->OnCreate();
}

void CNetSession::HandleOwnerChanged(CNetMessageReader& frame) {
  int32_t netId = 0;
  int32_t owner = net::kNoOwner;
  frame.ReadInt32(netId);
  frame.ReadInt32(owner);
  IGSObject* object = frame.IsComplete() && role_ == ERole::Client ? FindObjectByNetID(netId) : nullptr;
  if (!object || owner < 0) {
    ++dropped_;
    return;
  }
  // Replicate compares this owner with the local one, so from its next call this client starts or
  // stops sending the owner's fields.
  netObjects_[netId].ownerId = owner;
  object->ChangeNetOwner(owner);
  object->SetRole(owner == localOwnerId_ ? kNetRoleOwnedCopy : kNetRoleCopy);
}

void CNetSession::HandleGone(CNetMessageReader& frame) {
  int32_t netId = 0;
  frame.ReadInt32(netId);
  IGSObject* object = frame.IsComplete() && role_ == ERole::Client ? FindObjectByNetID(netId) : nullptr;
  // Only copies made by HandleCreated can be removed this way. For an object the level file
  // placed, the message is counted as dropped and the object stays.
  if (!object || !netObjects_[netId].created) {
    ++dropped_;
    return;
  }
  // The entry and the net id go before the object does, so code that runs during deletion no
  // longer finds it in the table under that id.
  netObjects_.erase(netId);
  object->SetNetID(0);
  engine::ObjectManager().DeleteObject(object);
}

void CNetSession::HandleFieldValues(int sender, CNetMessageReader& frame) {
  int32_t netId = 0;
  uint8_t set = 0;
  frame.ReadInt32(netId);
  frame.ReadUInt8(set);
  IGSObject* object = frame.IsValid() ? FindObjectByNetID(netId) : nullptr;
  // Server sets only from the server; the owner's set only from the owner.
  const bool fromServer = role_ == ERole::Client && sender == net::kServerOwnerID && (set == kSetServer || set == kSetNotOwner);
  // The set number is tested along with the role, so an unknown set fails both conditions and
  // never reaches the field lookup.
  const bool fromOwner = role_ == ERole::Server && set == kSetOwner && object && GetOwner(object) == sender;
  if (!object || !(fromServer || fromOwner)) {
    ++dropped_;
    return;
  }
  const std::vector<CRTTIField*> fields = NetFieldsOf(object, set);
  // The copy has its own offset over the same bytes. Checking moves the copy and leaves frame at
  // the first value for the applying pass.
  CNetMessageReader check = frame;
  for (const CRTTIField* field : fields) ReadNetField(check, field, object, *this, false);
  // Leftover bytes fail as well as missing ones, so a message one byte too long or too short
  // changes no field.
  if (!check.IsComplete()) {
    ++dropped_;
    return;
  }
  for (const CRTTIField* field : fields) ReadNetField(frame, field, object, *this, true);
  if (fromOwner) {
    // Taken from the owner: the server sends nothing of it back to the owner
    // and relays the rest in its next send.
    netObjects_[netId].lastSent[kSetOwner] = PackNetFieldSet(object, kSetOwner, *this);
  }
  // Called once after the whole set is applied, so the object does not see a mix of old and new
  // values from one message.
  object->OnReplicateResolve();
}

// Sends the sets this machine has authority over, each only when its packed bytes differ from
// those last sent. Comparing packed bytes means a float that moves within the same step causes no
// traffic, while a change to a single field sends its whole set again.
void CNetSession::ReplicateObject(int netId, NetObject& entry, IGSObject* object, double now) {
  const ILevel* level = object->GetLevel();
  // The server sends at the level's high rate, an owner at its low one.
  const float rate = level ? (role_ == ERole::Server ? level->GetReplicationFreqHigh() : level->GetReplicationFreqLow()) : 0.0f;
  // At a rate of 20 the interval is 0.05 seconds, so a call 0.04 seconds after the last send
  // returns here. The 1e-9 keeps rounding in the clock from pushing a send that is just due to the
  // next frame. A negative lastSentTime skips the wait, and a rate of 0 or a missing level means
  // no limit.
  if (rate > 0.0f && entry.lastSentTime >= 0.0 && now - entry.lastSentTime < 1.0 / rate - 1e-9) return;
  object->OnReplicatePrepare();
  bool sent = false;
  const auto sendIfChanged = [&](uint8_t set, auto&& send) {
    std::vector<uint8_t> values = PackNetFieldSet(object, set, *this);
    if (values.empty() || values == entry.lastSent[set]) return;
    send(NetFieldsFrame(netId, set, values));
    entry.lastSent[set] = std::move(values);
    sent = true;
  };
  if (role_ == ERole::Server) {
    sendIfChanged(kSetServer, [&](const std::vector<uint8_t>& f) { SendFrameToAll(f, net::kNoOwner); });
    sendIfChanged(kSetNotOwner, [&](const std::vector<uint8_t>& f) { SendFrameToAll(f, entry.ownerId); });
  } else if (entry.ownerId == localOwnerId_ && serverConnection_ != 0) {
    // A client sends only for objects it owns, and only while it has a server connection.
    sendIfChanged(kSetOwner, [&](const std::vector<uint8_t>& f) {
      if (!f.empty()) transport_->Send(serverConnection_, f.data(), f.size());
    });
  }
  // The time moves only when something was sent, so after a quiet spell the first change goes out
  // without waiting.
  if (sent) entry.lastSentTime = now;
}

// Runs the sending side of one frame: changed fields first, then the keep-alive and the time
// probe, then the notices of vanished objects, and a flush at the end.
void CNetSession::Replicate() {
  if (!transport_ || role_ == ERole::Offline) return;
  engine::CNetworkScope scope(*this);
  const double now = NetNow();
  // Erasing inside the loop would invalidate its iterator, so lost ids are only noted there and
  // handled afterwards.
  std::vector<int> gone;
  for (auto& [netId, entry] : netObjects_) {
    IGSObject* object = FindObjectByNetID(netId);
    if (!object) {
      // Deletion of a created object is noticed here, when its net id no longer leads to an
      // object. A vanished level object is just skipped, as clients would refuse the notice.
      if (entry.created) gone.push_back(netId);
      continue;
    }
    // What the level file placed stands on every machine already; the
    // server's changes to it travel like those to created objects.
    if (entry.created || role_ == ERole::Server) ReplicateObject(netId, entry, object, now);
  }
  SendKeepAlive(now);
  SendTimeProbe(now);
  for (int netId : gone) {
    netObjects_.erase(netId);
    // A client forgets the entry but tells nobody, since creation and removal are the server's to
    // announce.
    if (role_ != ERole::Server) continue;
    CNetMessageWriter frame;
    frame.WriteUInt8(kNetKindGone);
    frame.WriteInt32(netId);
    SendFrameToAll(frame.GetBytes(), net::kNoOwner);
  }
  // Everything this frame sent leaves together.
  Flush();
}

double CNetSession::GetTimeSinceServerData() const {
  if (role_ != ERole::Client) return 0.0;
  // -1 means nothing has come from the server yet, so callers must tell it apart from an elapsed
  // time. Outside the client role the answer is 0.
  return lastServerDataTime_ < 0.0 ? -1.0 : NetNow() - lastServerDataTime_;
}

bool CNetSession::DisconnectOwner(int ownerId) {
  const int connection = role_ == ERole::Server ? ConnectionOfOwner(ownerId) : 0;
  if (connection == 0) return false;
  transport_->Disconnect(connection);
  return true;
}

bool CNetSession::SendToOwners(const std::vector<int>& ownerIds) {
  // Taken before the role is checked, so the open frame is used up even when the call returns
  // false.
  const std::vector<uint8_t> frame = TakeOpenFrame();
  if (frame.empty() || role_ != ERole::Server) return false;
  bool sent = true;
  for (int owner : ownerIds) {
    const int connection = ConnectionOfOwner(owner);
    // Send stands before sent in the condition, so one failure does not keep the remaining owners
    // from getting the frame. Owners without a connection are passed over and do not count as
    // failures.
    if (connection != 0) sent = transport_->Send(connection, frame.data(), frame.size()) && sent;
  }
  return sent;
}

void CNetSession::NotifyConnection(int ownerId, bool connected) {
  // The handlers below may create or delete objects, which would upset a loop over the table and
  // leave pointers dangling. Ids are therefore collected first and each is looked up again just
  // before its call.
  std::vector<int> objectIds;
  for (const auto& [netId, entry] : netObjects_) objectIds.push_back(entry.objectId);
  for (int id : objectIds) {
    IGSObject* object = engine::ObjectManager().FindObjectByID(id);
    if (!object) continue;
    if (role_ == ERole::Server) {
      if (connected) {
        object->OnClientConnected(ownerId);
      } else {
        object->OnHostLeftGame(ownerId);
      }
    } else if (connected) {
      // A client passes its own owner id here, not the one given to this method.
      object->OnHostJoinGame(localOwnerId_);
    } else {
      object->OnCriticalNetworkError(0);
    }
  }
  if (role_ != ERole::Client || connected) return;
  // A client without its server has no network game left, and the level
  // running it must hear so whether or not it replicates anything itself.
  std::vector<int> levelIds;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    // A level that has a net id is left to the loop above, so it does not hear of the loss twice.
    if (dynamic_cast<ILevel*>(object) && object->GetNetID() == 0) levelIds.push_back(object->GetID());
  }
  for (int id : levelIds) {
    // Looked up again, because one level's handler may have deleted another.
    if (IGSObject* level = engine::ObjectManager().FindObjectByID(id)) level->OnCriticalNetworkError(0);
  }
}
