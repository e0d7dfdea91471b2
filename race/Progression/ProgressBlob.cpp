/*
 * Moves progress values between a memory buffer and one binary value of the profile. A reading
 * blob loads everything in its constructor, and a writing blob stores everything in its
 * destructor, so nothing is saved while it is still alive. The codecs call WriteBytes or ReadBytes
 * in layout order. Failures gather in one error flag, which IsBad reports once the layout has been
 * read.
 */
#include "race/Progression/ProgressBlob.h"

#include <utility>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

ProgressBlob::ProgressBlob(std::string name, Mode mode) : m_Name(std::move(name)), m_Mode(mode) {
  if (mode != Mode::kRead) return;
  const int size = g_pTools ? g_pTools->GetProfileValueBinarySize(m_Name.c_str()) : -1;
  if (size < 0) {
    m_Error = true;
    return;
  }
  // A stored value of size 0 is valid: it gives an empty blob without the error flag.
  m_Bytes.resize(static_cast<size_t>(size));
  if (size > 0 && g_pTools->GetProfileValueBinary(m_Name.c_str(), m_Bytes.data(), size) != size) {
    m_Bytes.clear();
    m_Error = true;
  }
}

ProgressBlob::~ProgressBlob() {
  if (m_Mode != Mode::kWrite || !g_pTools) return;
  g_pTools->SetProfileValueBinary(m_Name.c_str(), m_Bytes.data(), static_cast<int>(m_Bytes.size()));
}

void ProgressBlob::KeepDamagedAside(const char* what) const {
  const std::string aside = m_Name + kDamagedSuffix;
  const qrv::string profile = g_pTools ? g_pTools->GetCurrentProfilePath() : qrv::string();
  CrashLogWarning("Progress: the %s progress \"%s\" of %s is damaged (%zu bytes); kept aside as \"%s\"\n", what,
                  m_Name.c_str(), profile.c_str(), m_Bytes.size(), aside.c_str());
  if (g_pTools) g_pTools->SetProfileValueBinary(aside.c_str(), m_Bytes.data(), static_cast<int>(m_Bytes.size()));
}

// Only meaningful after the last read of a layout, since bytes not yet read also count as bad.
bool ProgressBlob::IsBad() const { return m_Error || (IsReading() && m_ReadPosition < m_Bytes.size()); }

void ProgressBlob::WriteBytes(uint64_t value, int width) {
  for (int i = 0; i < width; ++i) m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t ProgressBlob::ReadBytes(int width) {
  // A short read takes nothing and jumps to the end: with 2 bytes left, a 4-byte read gives 0, and
  // a following 1-byte read fails too.
  if (width < 0 || m_Bytes.size() - m_ReadPosition < static_cast<size_t>(width)) {
    m_ReadPosition = m_Bytes.size();
    m_Error = true;
    return 0;
  }
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) value |= static_cast<uint64_t>(m_Bytes[m_ReadPosition++]) << (8 * i);
  return value;
}

// The width is not stored, so both directions must use the same range. 1 to 10 has 10 values and
// takes 1 byte; 0 to 255 has 256, above the first threshold, and takes 2.
int RangeCodec::ByteWidth(int64_t minimum, int64_t maximum) {
  const int64_t count = maximum - minimum + 1;
  int width = 1;
  for (const int64_t threshold : {int64_t{255}, int64_t{65280}, int64_t{16711680}}) {
    if (count > threshold) ++width;
  }
  return width;
}

void RangeCodec::Apply(int64_t& value) {
  const int width = ByteWidth(m_Minimum, m_Maximum);
  if (!m_Blob.IsReading()) {
    // A value the range cannot hold is stored as the default, so the stored
    // bytes always read back.
    const int64_t stored = value < m_Minimum || value > m_Maximum ? m_Default : value;
    m_Blob.WriteBytes(static_cast<uint64_t>(stored - m_Minimum), width);
    return;
  }
  // Checked before reading, because the 0 of a failed read would turn into the minimum and pass
  // for a valid value.
  const bool complete = m_Blob.GetRemaining() >= static_cast<size_t>(width);
  const int64_t read = m_Minimum + static_cast<int64_t>(m_Blob.ReadBytes(width));
  if (!complete || read < m_Minimum || read > m_Maximum) {
    value = m_Default;
    m_Blob.MarkError();
    return;
  }
  value = read;
}
