#include "platform/engine/core/class_writer.h"

#include <cstring>

#include "platform/engine/core/gs_object.h"

namespace {

constexpr uint8_t kBeginRecord = 1;
constexpr uint8_t kDataRecord = 2;
constexpr uint8_t kEndRecord = 3;
// The engine part of an object: id, flags, active, name.
constexpr uint32_t kObjectPartBlock = 0x10001;

bool ReadImageU32(const std::vector<uint8_t>& image, size_t& at, uint32_t& value) {
  if (image.size() - at < 4) return false;
  value = static_cast<uint32_t>(image[at]) | static_cast<uint32_t>(image[at + 1]) << 8 |
          static_cast<uint32_t>(image[at + 2]) << 16 | static_cast<uint32_t>(image[at + 3]) << 24;
  at += 4;
  return true;
}

bool ReadImageRecord(const std::vector<uint8_t>& image, size_t& at, SClassWriterRecord& record) {
  const uint8_t kind = image[at++];
  if (kind == kEndRecord) {
    record.kind = SClassWriterRecord::Kind::End;
    return true;
  }
  if (kind == kBeginRecord) {
    record.kind = SClassWriterRecord::Kind::Begin;
    return ReadImageU32(image, at, record.classId) && ReadImageU32(image, at, record.size) &&
           ReadImageU32(image, at, record.root) && ReadImageU32(image, at, record.mode);
  }
  if (kind != kDataRecord) return false;
  record.kind = SClassWriterRecord::Kind::Data;
  uint32_t length = 0;
  if (!ReadImageU32(image, at, record.classId) || !ReadImageU32(image, at, length)) return false;
  if (image.size() - at < length) return false;
  record.data.assign(image.begin() + static_cast<std::ptrdiff_t>(at),
                     image.begin() + static_cast<std::ptrdiff_t>(at + length));
  at += length;
  return true;
}

void PutObjectU32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

void CClassWriter::PutU32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) image_.push_back(static_cast<uint8_t>(value >> shift));
}

int CClassWriter::BeginClassBlock(uint32_t classId, uint32_t size, uint32_t root, uint32_t mode) {
  image_.push_back(kBeginRecord);
  PutU32(classId);
  PutU32(size);
  PutU32(root);
  PutU32(mode);
  return ++open_;
}

void CClassWriter::WriteBlock(uint32_t type, const void* data, uint32_t length) {
  image_.push_back(kDataRecord);
  PutU32(type);
  PutU32(data ? length : 0);
  if (data && length > 0) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    image_.insert(image_.end(), bytes, bytes + length);
  }
}

uint32_t CClassWriter::GetObjectRef(const void* object) {
  if (!object) return 0;
  return refs_.emplace(object, static_cast<uint32_t>(refs_.size() + 1)).first->second;
}

bool CClassWriter::IsObjectPending(const void* object) const { return object && !written_.count(object); }

void CClassWriter::SetObjectWritten(const void* object) {
  if (object) written_.insert(object);
}

void CClassWriter::CloseClassBlock(int handle) {
  if (handle <= 0 || handle > open_) return;
  while (open_ >= handle) {
    image_.push_back(kEndRecord);
    --open_;
  }
}

namespace engine {

bool ReadClassWriterImage(const std::vector<uint8_t>& image, std::vector<SClassWriterRecord>& out) {
  out.clear();
  size_t at = 0;
  int depth = 0;
  while (at < image.size()) {
    SClassWriterRecord record;
    if (!ReadImageRecord(image, at, record)) break;
    if (record.kind == SClassWriterRecord::Kind::Begin) ++depth;
    if (record.kind == SClassWriterRecord::Kind::End && --depth < 0) break;
    out.push_back(std::move(record));
  }
  if (at == image.size() && depth == 0) return true;
  out.clear();
  return false;
}

}  // namespace engine

void IGSObject::ClassWriterSave(IClassWriter* writer, bool root) const {
  if (!writer) return;
  const CRTTI* record = GetNativeClass();
  const int handle = writer->BeginClassBlock(record ? static_cast<uint32_t>(record->GetClassId()) : 0,
                                             static_cast<uint32_t>(sizeof(IGSObject)), root ? 1 : 0, 1);
  std::vector<uint8_t> part;
  PutObjectU32(part, static_cast<uint32_t>(GetID()));
  PutObjectU32(part, GetGSOFlags());
  part.push_back(IsActiveOnModule() ? 1 : 0);
  const std::string name = GetName();
  PutObjectU32(part, static_cast<uint32_t>(name.size()));
  part.insert(part.end(), name.begin(), name.end());
  writer->WriteBlock(kObjectPartBlock, part.data(), static_cast<uint32_t>(part.size()));
  writer->CloseClassBlock(handle);
}
