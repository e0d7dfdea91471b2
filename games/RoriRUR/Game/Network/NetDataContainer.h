#pragma once
// A small typed bag of values that travels inside network messages (console
// parameters, server settings, level descriptions). Each of the five value
// types keeps its own list and read position, so a writer appends in any
// order and a reader takes each type back in the order it was written.
//
// Wire form: for integers, floats, bytes, strings and wide strings in turn,
// an int32 count and then that many values in the message stream's own
// encoding. What comes from a peer is outside input: a count larger than the
// bytes left could hold, or than kMaxValuesPerList, or a value cut short,
// spoils the whole read and leaves the container as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/core/gs_object.h"

class CNetMessageReader;
class CNetMessageWriter;

class NetDataContainer : public IGSObject {
 public:
  static constexpr int kClassId = 0x224A0;
  static constexpr int32_t kMaxValuesPerList = 1024;
  static CRTTIGameScript<NetDataContainer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Clear();
  virtual void AddInt(int32_t value) { m_Ints.push_back(value); }
  virtual void AddFloat(float value) { m_Floats.push_back(value); }
  virtual void AddByte(uint8_t value) { m_Bytes.push_back(value); }
  virtual void AddWString(const std::wstring& value) { m_WStrings.push_back(value); }
  virtual void AddString(const std::string& value) { m_Strings.push_back(value); }

  // Past the end each gives the type's empty value and the position stays.
  virtual int32_t NextInt() { return Next(m_Ints, m_IntPos, 0); }
  virtual float NextFloat() { return Next(m_Floats, m_FloatPos, 0.0f); }
  virtual uint8_t NextByte() { return Next(m_Bytes, m_BytePos, uint8_t{0}); }
  virtual std::string NextString() { return Next(m_Strings, m_StringPos, std::string()); }
  virtual std::wstring NextWString() { return Next(m_WStrings, m_WStringPos, std::wstring()); }
  virtual bool IsFullyRead() const;

  // An index outside the list gives the empty value: indices come from
  // callers that count on what a peer sent.
  virtual int32_t GetInt(int index) const { return At(m_Ints, index, 0); }
  virtual float GetFloat(int index) const { return At(m_Floats, index, 0.0f); }
  virtual uint8_t GetByte(int index) const { return At(m_Bytes, index, uint8_t{0}); }
  virtual std::string GetString(int index) const { return At(m_Strings, index, std::string()); }
  virtual std::wstring GetWString(int index) const { return At(m_WStrings, index, std::wstring()); }
  int GetIntCount() const { return static_cast<int>(m_Ints.size()); }
  int GetFloatCount() const { return static_cast<int>(m_Floats.size()); }
  int GetWStringCount() const { return static_cast<int>(m_WStrings.size()); }
  int GetByteCount() const { return static_cast<int>(m_Bytes.size()); }
  int GetStringCount() const { return static_cast<int>(m_Strings.size()); }

  // Appends what the stream holds; false, with nothing appended, when the
  // stream does not hold a whole, bounded container.
  virtual bool ReadFromStream(CNetMessageReader& in);
  // Every value from index 0, whatever the read positions.
  virtual bool WriteToStream(CNetMessageWriter& out) const;
  // Stream set A: the network message being read or written now.
  virtual bool ReadFrom(int target);
  virtual bool WriteTo(int target);
  // Stream set B: the session's data, which the server hands to every client
  // it admits (see CNetSession::GetSessionDataWriter).
  virtual bool ReadFromSetB(int target);
  virtual bool WriteToSetB(int target);
  virtual void SetTarget(int target, bool streamSetB) {
    m_Target = target;
    m_StreamSetB = streamSetB ? 1 : 0;
  }
  int GetTarget() const { return m_Target; }
  bool IsStreamSetB() const { return m_StreamSetB != 0; }

 private:
  // The selected set's stream; null when it is not open now.
  CNetMessageReader* SelectedReader() const;
  CNetMessageWriter* SelectedWriter() const;
  bool ReadSelected();
  bool WriteSelected();

  template <typename T>
  static T Next(const std::vector<T>& list, size_t& position, T empty) {
    if (position >= list.size()) return empty;
    return list[position++];
  }
  template <typename T>
  static T At(const std::vector<T>& list, int index, T empty) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return empty;
    return list[static_cast<size_t>(index)];
  }

  std::vector<int32_t> m_Ints;
  size_t m_IntPos = 0;
  std::vector<float> m_Floats;
  size_t m_FloatPos = 0;
  std::vector<uint8_t> m_Bytes;
  size_t m_BytePos = 0;
  std::vector<std::string> m_Strings;
  size_t m_StringPos = 0;
  std::vector<std::wstring> m_WStrings;
  size_t m_WStringPos = 0;
  int32_t m_Target = 0;
  uint8_t m_StreamSetB = 0;
};
