/*
 * Moves a bag of typed values whole between its five lists and a network stream. WriteTo and
 * WriteToSetB record the target and the stream set through SetTarget, look up the session's
 * matching writer and write the lists in a fixed order; ReadFrom and ReadFromSetB do the same with
 * a reader and append what they find. The stream follows from m_StreamSetB alone, so the set has
 * to be recorded before the lookup; the target is only kept. A stream that is not open gives
 * false, just as a failed read or write does.
 */
#include "games/RoriRUR/Game/Network/NetDataContainer.h"

#include "platform/engine/net/net_message.h"
#include "platform/engine/net/net_session.h"

CRTTIGameScript<NetDataContainer> NetDataContainer::s_RTTI("NetDataContainer", NetDataContainer::kClassId,
                                                           &NoRTTIFields, nullptr, IGSObject::GetNativeClass());

namespace {

// The smallest wire size of one value, so that a count can be held against
// the bytes that are left before anything is allocated for it.
constexpr size_t kMinIntBytes = 4;
constexpr size_t kMinFloatBytes = 4;
constexpr size_t kMinByteBytes = 1;
constexpr size_t kMinTextBytes = 2;

// The limit divides the bytes left instead of multiplying the count, so a huge count cannot
// overflow it: with 40 bytes left and 4 per value, 10 passes and 11 fails. minValueBytes must not
// be 0. On failure count keeps its value.
bool ReadCount(CNetMessageReader& in, size_t minValueBytes, size_t& count) {
  int32_t value = 0;
  if (!in.ReadInt32(value) || value < 0 || value > NetDataContainer::kMaxValuesPerList) return false;
  if (static_cast<size_t>(value) > in.GetRemaining() / minValueBytes) return false;
  count = static_cast<size_t>(value);
  return true;
}

template <typename T, typename ReadOne>
bool ReadList(CNetMessageReader& in, size_t minValueBytes, std::vector<T>& out, ReadOne readOne) {
  size_t count = 0;
  if (!ReadCount(in, minValueBytes, count)) return false;
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count; ++i) {
    T value{};
    if (!readOne(value)) return false;
    out.push_back(std::move(value));
  }
  return true;
}

template <typename T, typename WriteOne>
void WriteList(CNetMessageWriter& out, const std::vector<T>& list, WriteOne writeOne) {
  out.WriteInt32(static_cast<int32_t>(list.size()));
  for (const T& value : list) writeOne(value);
}

}  // namespace

void NetDataContainer::Clear() {
  m_Ints.clear();
  m_Floats.clear();
  m_Bytes.clear();
  m_Strings.clear();
  m_WStrings.clear();
  // The positions go back with the lists; otherwise values added afterwards would be skipped until
  // the list outgrew the old position.
  m_IntPos = m_FloatPos = m_BytePos = m_StringPos = m_WStringPos = 0;
}

bool NetDataContainer::IsFullyRead() const {
  // Only the Next calls move the positions, so values fetched by index still count as unread. An
  // empty container is fully read from the start.
  return m_IntPos >= m_Ints.size() && m_FloatPos >= m_Floats.size() && m_BytePos >= m_Bytes.size() &&
         m_StringPos >= m_Strings.size() && m_WStringPos >= m_WStrings.size();
}

bool NetDataContainer::ReadFromStream(CNetMessageReader& in) {
  // Read into copies: a container spoilt halfway must not keep half of it.
  std::vector<int32_t> ints = m_Ints;
  std::vector<float> floats = m_Floats;
  std::vector<uint8_t> bytes = m_Bytes;
  std::vector<std::string> strings = m_Strings;
  std::vector<std::wstring> wstrings = m_WStrings;
  // The stream carries no type marks, so this order has to match WriteToStream. The chain stops at
  // the first list that fails.
  const bool whole =
      ReadList(in, kMinIntBytes, ints, [&in](int32_t& v) { return in.ReadInt32(v); }) &&
      ReadList(in, kMinFloatBytes, floats, [&in](float& v) { return in.ReadFloat(v); }) &&
      ReadList(in, kMinByteBytes, bytes, [&in](uint8_t& v) { return in.ReadUInt8(v); }) &&
      ReadList(in, kMinTextBytes, strings, [&in](std::string& v) { return in.ReadText(v); }) &&
      ReadList(in, kMinTextBytes, wstrings, [&in](std::wstring& v) { return in.ReadWText(v); });
  if (!whole || !in.IsValid()) return false;
  // Nothing can fail from here on, so the five lists change together. The read positions stay:
  // after two of three integers were taken, NextInt gives the third and then the appended ones.
  m_Ints = std::move(ints);
  m_Floats = std::move(floats);
  m_Bytes = std::move(bytes);
  m_Strings = std::move(strings);
  m_WStrings = std::move(wstrings);
  return true;
}

bool NetDataContainer::WriteToStream(CNetMessageWriter& out) const {
  WriteList(out, m_Ints, [&out](int32_t v) { out.WriteInt32(v); });
  WriteList(out, m_Floats, [&out](float v) { out.WriteFloat(v); });
  WriteList(out, m_Bytes, [&out](uint8_t v) { out.WriteUInt8(v); });
  WriteList(out, m_Strings, [&out](const std::string& v) { out.WriteText(v); });
  WriteList(out, m_WStrings, [&out](const std::wstring& v) { out.WriteWText(v); });
  return out.IsValid();
}

CNetMessageReader* NetDataContainer::SelectedReader() const {
  CNetSession& session = engine::Network();
  if (m_StreamSetB) return session.IsReadingSessionData() ? &session.GetSessionDataReader() : nullptr;
  return session.IsReadingMessage() ? &session.GetMessageReader() : nullptr;
}

CNetMessageWriter* NetDataContainer::SelectedWriter() const {
  CNetSession& session = engine::Network();
  // Set B has no open test for writing, so only a set A writer can come back null here.
  if (m_StreamSetB) return &session.GetSessionDataWriter();
  return session.IsMessageOpen() ? &session.GetMessageWriter() : nullptr;
}

bool NetDataContainer::ReadSelected() {
  CNetMessageReader* in = SelectedReader();
  return in && ReadFromStream(*in);
}

bool NetDataContainer::WriteSelected() {
  CNetMessageWriter* out = SelectedWriter();
  return out && WriteToStream(*out);
}

bool NetDataContainer::ReadFrom(int target) {
  SetTarget(target, false);
  return ReadSelected();
}

bool NetDataContainer::WriteTo(int target) {
  SetTarget(target, false);
  return WriteSelected();
}

bool NetDataContainer::ReadFromSetB(int target) {
  SetTarget(target, true);
  return ReadSelected();
}

bool NetDataContainer::WriteToSetB(int target) {
  SetTarget(target, true);
  return WriteSelected();
}
