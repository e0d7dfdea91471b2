/*
 * Keeps named, typed values in memory for one current profile and converts them to and from a
 * little-endian binary image stored as one file. Names from callers pass through
 * SanitizeProfileName on their way to a path. LoadProfile reads the whole file, decodes it
 * completely and only then swaps the result into values_, while SaveProfile encodes values_ back.
 * The Set methods share one private Set that guards name and count limits. The file name has to be
 * set before LoadProfile, and currentPath_ decides where a save without a path goes.
 */
#include "platform/engine/services/profile_store.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/engine/services/platform_events.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "platform/filesystem/utf16.h"

namespace engine::profiles {
namespace {

constexpr std::array<uint8_t, 4> kProfileMagic = {'Z', 'X', 'P', 'F'};
// DecodeProfile accepts exactly this number, so after raising it LoadProfile would treat every
// file written with the old one as damaged.
constexpr uint32_t kProfileVersion = 1;
// A profile never comes near this; anything larger is not ours.
constexpr uint64_t kMaxProfileFileBytes = uint64_t{16} << 20;
// Magic, version, count; then per value: kind (1), name length (2), data length (4).
constexpr size_t kProfileHeaderBytes = 12;
constexpr size_t kProfileEntryFixedBytes = 7;

// There is no dot, slash or backslash here, so a stem can hold neither an extension nor a step to
// another folder.
constexpr std::string_view kAllowedProfileChars = "_~!@#$^()-+={}[]";
constexpr std::array<std::string_view, 4> kReservedDeviceNames = {"CON", "PRN", "AUX", "NUL"};

// The ranges are spelled out so the result does not depend on the locale. Bytes of 0x80 and above
// are refused.
bool IsAllowedProfileChar(unsigned char c) {
  if (c == ' ') return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return kAllowedProfileChars.find(static_cast<char>(c)) != std::string_view::npos;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The numbered names run from 1 to 9 and have exactly four characters: "com1" matches, while
// "COM0" and "COM10" do not.
bool IsReservedDeviceName(std::string_view stem) {
  for (std::string_view reserved : kReservedDeviceNames) {
    if (EqualsNoCase(stem, reserved)) return true;
  }
  const bool numbered = stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9';
  return numbered && (EqualsNoCase(stem.substr(0, 3), "COM") || EqualsNoCase(stem.substr(0, 3), "LPT"));
}

// Writes the low bytes first and drops whatever lies above the given width: 258 in 2 bytes becomes
// 02 01.
void PutLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t GetLe(const uint8_t* in, int bytes) {
  uint64_t value = 0;
  // The byte is widened before the shift. As a plain int, a fourth byte of 0x80 or more would
  // reach the sign bit and spread into the upper half of value.
  for (int i = 0; i < bytes; ++i) value |= uint64_t{in[i]} << (8 * i);
  return value;
}

// Gives only the payload; EncodeProfile writes the kind and the length around it. DecodeValue is
// the inverse, so a new kind needs a case in both.
std::vector<uint8_t> ValueData(const Value& value) {
  switch (value.kind) {
    case ValueKind::kInt: {
      std::vector<uint8_t> data;
      PutLe(data, static_cast<uint32_t>(value.intValue), 4);
      return data;
    }
    case ValueKind::kText:
      return std::vector<uint8_t>(value.text.begin(), value.text.end());
    case ValueKind::kWideText: {
      const std::string encoded = fs::utf16::encode_le(value.wideText);
      return std::vector<uint8_t>(encoded.begin(), encoded.end());
    }
    case ValueKind::kBinary:
      return value.bytes;
  }
  return {};
}

// The caller must have checked that size bytes are readable at data. A payload that does not fit
// its kind, or an unknown kind, gives nothing.
std::optional<Value> DecodeValue(uint8_t kind, const uint8_t* data, size_t size) {
  Value value;
  switch (static_cast<ValueKind>(kind)) {
    case ValueKind::kInt:
      if (size != 4) return std::nullopt;
      // Going through uint32_t brings negative numbers back: FF FF FF FF reads as 4294967295 and
      // becomes -1.
      value.intValue = static_cast<int32_t>(static_cast<uint32_t>(GetLe(data, 4)));
      break;
    case ValueKind::kText:
      value.text.assign(reinterpret_cast<const char*>(data), size);
      break;
    case ValueKind::kWideText:
      // UTF-16 units take two bytes, so an odd size means a cut or foreign payload.
      if (size % 2 != 0) return std::nullopt;
      value.wideText = fs::utf16::decode_le(data, size);
      break;
    case ValueKind::kBinary:
      value.bytes.assign(data, data + size);
      break;
    default:
      return std::nullopt;
  }
  value.kind = static_cast<ValueKind>(kind);
  return value;
}

// The 255-byte limit also keeps a name's length within the two bytes EncodeProfile gives it.
bool IsValidValueName(const char* name) {
  if (!name || !*name) return false;
  return std::strlen(name) <= kMaxValueNameBytes;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  fs::file in;
  if (!in.open(path, fs::kModeRead)) return std::nullopt;
  const uint64_t length = in.length();
  // The length is tested before the buffer is allocated, so an oversized file costs no memory.
  if (length > kMaxProfileFileBytes) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  // A short read counts as a failure, so a partly filled buffer never reaches the decoder.
  if (in.read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
  return bytes;
}

std::string ProfilePathOf(const std::string& stem) {
  return std::string(kProfileFolder) + "/" + stem + kProfileExtension;
}

// The profile path of a name or a path: only its file name counts.
std::optional<std::string> ProfilePathFor(std::string_view nameOrPath) {
  // Both separators count on every platform: "a\b/Ann.pro" gives "out/Profiles/Ann.pro". A path
  // ending in a separator leaves an empty name, which is refused.
  const size_t slash = nameOrPath.find_last_of("/\\");
  if (slash != std::string_view::npos) nameOrPath.remove_prefix(slash + 1);
  std::optional<std::string> stem = SanitizeProfileName(nameOrPath);
  if (!stem) return std::nullopt;
  return ProfilePathOf(*stem);
}

}  // namespace

std::optional<std::string> SanitizeProfileName(std::string_view name) {
  const size_t extension = std::strlen(kProfileExtension);
  // The extension goes before the spaces are trimmed, so "Bob .PRO" ends up as "Bob".
  if (name.size() >= extension && EqualsNoCase(name.substr(name.size() - extension), kProfileExtension)) {
    name.remove_suffix(extension);
  }
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string stem;
  // The limit counts characters put out, not bytes read, so a long UTF-8 name is not cut short by
  // its skipped continuation bytes.
  for (size_t i = 0; i < name.size() && stem.size() < kMaxNameChars; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // One "_" per character: the continuation bytes of UTF-8 add none.
    if ((c & 0xC0) == 0x80) continue;
    stem.push_back(IsAllowedProfileChar(c) ? static_cast<char>(c) : '_');
  }
  if (stem.empty()) return std::nullopt;
  // This comes last because replacement and trimming can themselves produce a reserved name. Such
  // names have at most four characters, so the extra "_" stays well under the length limit.
  if (IsReservedDeviceName(stem)) stem.insert(stem.begin(), '_');
  return stem;
}

// The map iterates in name order, so equal values give equal bytes. A single integer named "hp"
// takes 25 bytes: 12 of header, then 1 + 2 + 2 + 4 + 4.
std::vector<uint8_t> EncodeProfile(const std::map<std::string, Value>& values) {
  std::vector<uint8_t> out(kProfileMagic.begin(), kProfileMagic.end());
  PutLe(out, kProfileVersion, 4);
  PutLe(out, values.size(), 4);
  for (const auto& [name, value] : values) {
    const std::vector<uint8_t> data = ValueData(value);
    out.push_back(static_cast<uint8_t>(value.kind));
    PutLe(out, name.size(), 2);
    out.insert(out.end(), name.begin(), name.end());
    PutLe(out, data.size(), 4);
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

// Throughout the loop at never exceeds size, so size - at cannot wrap around. Each read is
// preceded by a check that its bytes exist, and any failure discards all values decoded so far.
std::optional<std::map<std::string, Value>> DecodeProfile(const uint8_t* bytes, size_t size) {
  // The size test has to come first: an empty file may hand over a null pointer, and memcmp needs
  // four readable bytes.
  if (size < kProfileHeaderBytes || std::memcmp(bytes, kProfileMagic.data(), kProfileMagic.size()) != 0) {
    return std::nullopt;
  }
  if (GetLe(bytes + 4, 4) != kProfileVersion) return std::nullopt;
  const uint64_t count = GetLe(bytes + 8, 4);
  if (count > kMaxValueCount) return std::nullopt;
  std::map<std::string, Value> values;
  size_t at = kProfileHeaderBytes;
  for (uint64_t i = 0; i < count; ++i) {
    if (size - at < kProfileEntryFixedBytes) return std::nullopt;
    const uint8_t kind = bytes[at];
    const size_t nameSize = static_cast<size_t>(GetLe(bytes + at + 1, 2));
    at += 3;
    // The extra 4 covers the data length that follows the name, which is read below without
    // another check.
    if (nameSize == 0 || nameSize > kMaxValueNameBytes || size - at < nameSize + 4) return std::nullopt;
    std::string name(reinterpret_cast<const char*>(bytes + at), nameSize);
    at += nameSize;
    const uint64_t dataSize = GetLe(bytes + at, 4);
    at += 4;
    if (dataSize > kMaxValueBytes || size - at < dataSize) return std::nullopt;
    std::optional<Value> value = DecodeValue(kind, bytes + at, static_cast<size_t>(dataSize));
    at += static_cast<size_t>(dataSize);
    // Lookups take C strings, so a name with a zero byte inside could never be found again.
    if (!value || name.find('\0') != std::string::npos) return std::nullopt;
    // A repeated name is refused rather than merged; EncodeProfile writes from a map and cannot
    // produce one.
    if (!values.emplace(std::move(name), std::move(*value)).second) return std::nullopt;
  }
  // Bytes left over after the last counted value also make the image invalid.
  if (at != size) return std::nullopt;
  return values;
}

}  // namespace engine::profiles

namespace engine {

CProfileStore& Profiles() {
  static CProfileStore store;
  return store;
}

}  // namespace engine

// The name is stored as given and checked only when LoadProfile turns it into a path; null becomes
// empty.
void CProfileStore::SetProfileFileName(const char* name) { fileName_ = name ? name : ""; }

bool CProfileStore::LoadProfile(int /*user*/) {
  const std::optional<std::string> path = engine::profiles::ProfilePathFor(fileName_);
  if (!path) {
    CrashLogWarning("[Profiles] refused profile name \"%s\"\n", fileName_.c_str());
    status_ = Status::kFailed;
    return false;
  }
  // A scratch store takes this branch even when the file exists, so stored values never leak into
  // it.
  if (scratch_ || !fs::exists(*path)) {
    currentPath_ = *path;
    values_.clear();
    status_ = Status::kReady;
    return true;
  }
  const std::optional<std::vector<uint8_t>> bytes = engine::profiles::ReadWholeFile(*path);
  // A file that cannot be read and one that does not decode end in the same branch below.
  auto decoded = bytes ? engine::profiles::DecodeProfile(bytes->data(), bytes->size()) : std::nullopt;
  if (!decoded) {
    // The file is kept aside as it was, and the game hears of it as the
    // platform's damaged-profile event. A profile in use stays as it is;
    // with none (the start), the profile starts afresh under the damaged
    // one's name, so the game runs on with the defaults and its next write
    // makes a sound file.
    const std::string aside = *path + engine::profiles::kDamagedSuffix;
    // The outcome only changes the wording of the log line; the load fails either way.
    const bool kept = fs::copy(*path, aside, 1 << 16);
    CrashLogWarning("[Profiles] profile file %s is damaged; %s\n", path->c_str(),
                    kept ? ("kept aside as " + aside).c_str() : "it could not be kept aside");
    if (currentPath_.empty()) {
      currentPath_ = *path;
      values_.clear();
    }
    // The status is set before the event is raised, so a handler that asks for it already finds
    // the failure.
    status_ = Status::kFailed;
    engine::platform::Event event;
    event.kind = engine::platform::EventKind::kProfileDamaged;
    engine::Platform().Raise(event);
    return false;
  }
  currentPath_ = *path;
  values_ = std::move(*decoded);
  status_ = Status::kReady;
  return true;
}

// Saving under another name writes a copy there and leaves currentPath_ alone, so later saves
// without a path still go to the current profile.
bool CProfileStore::SaveProfile(const char* path) {
  std::optional<std::string> target;
  if (path && *path) {
    target = engine::profiles::ProfilePathFor(path);
  } else if (!currentPath_.empty()) {
    target = currentPath_;
  }
  if (!target) return false;
  // This stands after the target check, so a scratch store without a usable target still reports
  // failure.
  if (scratch_) return true;
  const std::vector<uint8_t> image = engine::profiles::EncodeProfile(values_);
  fs::file out;
  if (!out.open(*target, fs::kModeWrite)) return false;
  if (out.write(image.data(), image.size()) != image.size()) {
    // After a short write the output is abandoned instead of closed, so the incomplete image is
    // not committed.
    out.abandon();
    return false;
  }
  return out.close();
}

bool CProfileStore::CreateProfile(const char* name) {
  const std::optional<std::string> path = engine::profiles::ProfilePathFor(name ? name : "");
  // An existing file is refused, so creating never empties a stored profile.
  if (!path || fs::exists(*path)) return false;
  const std::vector<uint8_t> image = engine::profiles::EncodeProfile({});
  fs::file out;
  if (!out.open(*path, fs::kModeWrite)) return false;
  out.write(image.data(), image.size());
  return out.close();
}

bool CProfileStore::DeleteProfile(const char* name) {
  const std::optional<std::string> path = engine::profiles::ProfilePathFor(name ? name : "");
  // When the file cannot be removed, the current profile and its values stay in memory.
  if (!path || !fs::rem_file(*path)) return false;
  if (fs::same_path(*path, currentPath_)) {
    currentPath_.clear();
    values_.clear();
  }
  return true;
}

std::vector<std::string> CProfileStore::ListProfiles() const {
  std::vector<std::string> names;
  for (const std::string& path : fs::search(engine::profiles::kProfileFolder, "*.pro")) {
    // Only files the write directory holds are profiles.
    if (fs::root_path(path).rfind("out/", 0) != 0) continue;
    // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole path is kept.
    names.push_back(path.substr(path.find_last_of('/') + 1));
  }
  return names;
}

std::optional<std::string> CProfileStore::PathOf(const char* name) {
  return engine::profiles::ProfilePathFor(name ? name : "");
}

std::optional<std::map<std::string, CProfileStore::Value>> CProfileStore::ReadValuesOf(const char* name) const {
  const std::optional<std::string> path = PathOf(name);
  if (!path) return std::nullopt;
  // The current profile answers from memory, so changes not yet saved are included.
  if (!currentPath_.empty() && fs::same_path(*path, currentPath_)) return values_;
  const std::optional<std::vector<uint8_t>> bytes = engine::profiles::ReadWholeFile(*path);
  if (!bytes) return std::nullopt;
  return engine::profiles::DecodeProfile(bytes->data(), bytes->size());
}

bool CProfileStore::Exists(const char* name) const { return Find(name) != nullptr; }

// The pointer leads into values_. It survives additions of other names, but not a Delete of this
// one, a load that replaces the values, or a Reset.
const CProfileStore::Value* CProfileStore::Find(const char* name) const {
  if (!name) return nullptr;
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

const CProfileStore::Value* CProfileStore::Find(const char* name, ValueKind kind) const {
  const Value* value = Find(name);
  return value && value->kind == kind ? value : nullptr;
}

bool CProfileStore::Set(const char* name, Value value) {
  if (!engine::profiles::IsValidValueName(name)) return false;
  // The count limit stops only new names; at 1024 values an existing one can still be replaced.
  if (values_.find(name) == values_.end() && values_.size() >= engine::profiles::kMaxValueCount) return false;
  values_[name] = std::move(value);
  return true;
}

bool CProfileStore::SetInt(const char* name, int32_t value) {
  Value v;
  v.kind = ValueKind::kInt;
  v.intValue = value;
  return Set(name, std::move(v));
}

bool CProfileStore::SetText(const char* name, std::string_view text) {
  if (text.size() > engine::profiles::kMaxValueBytes) return false;
  Value v;
  v.kind = ValueKind::kText;
  v.text = text;
  return Set(name, std::move(v));
}

bool CProfileStore::SetWideText(const char* name, std::wstring_view text) {
  Value v;
  v.kind = ValueKind::kWideText;
  v.wideText = text;
  // The limit applies to the encoded form: at two bytes per unit, 524288 units just fit in 1 MiB.
  if (fs::utf16::encode_le(v.wideText).size() > engine::profiles::kMaxValueBytes) return false;
  return Set(name, std::move(v));
}

bool CProfileStore::SetBinary(const char* name, const void* data, size_t size) {
  // Null data is accepted with size 0 and stores an empty value.
  if (size > engine::profiles::kMaxValueBytes || (size > 0 && !data)) return false;
  Value v;
  v.kind = ValueKind::kBinary;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (size > 0) v.bytes.assign(bytes, bytes + size);
  return Set(name, std::move(v));
}

bool CProfileStore::Delete(const char* name) { return name && values_.erase(name) > 0; }

// Only memory is cleared; profile files stay. Scratch mode ends too and has to be set again where
// it is wanted.
void CProfileStore::Reset() {
  fileName_.clear();
  currentPath_.clear();
  values_.clear();
  status_ = Status::kReady;
  busy_ = false;
  scratch_ = false;
}
