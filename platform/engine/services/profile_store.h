#pragma once
// The per-profile store of named values: one file per profile under
// "out/Profiles", values of four kinds kept in memory for the current profile
// and written whole when the game asks for a save.
//
// Profile names become file names, so every name goes through
// SanitizeProfileName first: whatever the caller hands in, a profile file
// lands directly in the profiles folder and nowhere else.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

namespace engine::profiles {

// Kinds of a named value, also their tag in the file.
enum class ValueKind : uint8_t { kInt = 1, kText = 2, kWideText = 3, kBinary = 4 };

// Status the game polls while a profile loads.
enum class Status : int { kReady = 0, kBusy = 1, kFailed = 2 };

inline constexpr const char* kProfileFolder = "out/Profiles";
inline constexpr const char* kProfileExtension = ".pro";
// What a damaged profile file is kept aside as: its name with this added.
inline constexpr const char* kDamagedSuffix = ".damaged";
inline constexpr size_t kMaxNameChars = 64;
inline constexpr size_t kMaxValueNameBytes = 255;
inline constexpr size_t kMaxValueBytes = size_t{1} << 20;
inline constexpr size_t kMaxValueCount = 1024;

// The file stem of a profile name: one trailing ".pro" (any case) dropped,
// spaces trimmed at both ends, every character outside the allowed set (space,
// letters, digits, "_~!@#$^()-+={}[]") replaced by one "_", at most
// kMaxNameChars characters, and device names that some systems reserve (CON,
// NUL, COM1 ...) given a leading "_". Nothing when no character remains.
std::optional<std::string> SanitizeProfileName(std::string_view name);

struct Value {
  ValueKind kind = ValueKind::kInt;
  int32_t intValue = 0;
  std::string text;      // kText: UTF-8
  std::wstring wideText; // kWideText
  std::vector<uint8_t> bytes;  // kBinary
};

// Encodes a profile's values; decoding refuses anything but a whole, well
// formed image (the same bytes Encode gives) and then answers nothing.
std::vector<uint8_t> EncodeProfile(const std::map<std::string, Value>& values);
std::optional<std::map<std::string, Value>> DecodeProfile(const uint8_t* bytes, size_t size);

}  // namespace engine::profiles

class CProfileStore {
 public:
  using Value = engine::profiles::Value;
  using ValueKind = engine::profiles::ValueKind;
  using Status = engine::profiles::Status;

  // The name the next LoadProfile uses (the game's profile file name).
  void SetProfileFileName(const char* name);
  const std::string& GetProfileFileName() const { return fileName_; }

  // Makes the profile of the file name current. A missing file gives a new,
  // empty profile (written at the first save); a damaged or unreadable one
  // fails with Status::kFailed and leaves the current profile and its values
  // as they were.
  bool LoadProfile(int user);
  // A scratch profile lives in memory only: every load starts the new, empty
  // profile a missing file gives, and every save writes nothing, so a run
  // that must not depend on or change the player's stored profile (an input
  // recording) neither reads nor writes a profile file.
  void SetScratch(bool scratch) { scratch_ = scratch; }
  bool IsScratch() const { return scratch_; }
  Status GetStatus() const { return busy_ ? Status::kBusy : status_; }
  // Test seam: a store that is still reading reports busy.
  void SetBusy(bool busy) { busy_ = busy; }

  // "out/Profiles/<stem>.pro" of the current profile, empty without one.
  const std::string& GetCurrentProfilePath() const { return currentPath_; }

  // Writes the current values to the profile file that path names (its file
  // name is sanitised; the folder is always the profiles folder); an empty
  // path writes the current profile. The file is replaced atomically.
  bool SaveProfile(const char* path);
  // A new profile file without values; false when it exists already.
  bool CreateProfile(const char* name);
  // Removes the profile file; deleting the current profile also forgets it.
  bool DeleteProfile(const char* name);
  // File names ("<stem>.pro") of every profile, sorted without regard to case.
  std::vector<std::string> ListProfiles() const;
  // The values of the profile that name gives without making it current:
  // the current profile's own values when it is that one; nothing when its
  // file is missing or damaged.
  std::optional<std::map<std::string, Value>> ReadValuesOf(const char* name) const;
  // "out/Profiles/<stem>.pro" of a name; nothing when the name is refused.
  static std::optional<std::string> PathOf(const char* name);

  bool Exists(const char* name) const;
  // The value of that name and kind, or null.
  const Value* Find(const char* name, ValueKind kind) const;
  const Value* Find(const char* name) const;
  bool SetInt(const char* name, int32_t value);
  bool SetText(const char* name, std::string_view text);
  bool SetWideText(const char* name, std::wstring_view text);
  bool SetBinary(const char* name, const void* data, size_t size);
  bool Delete(const char* name);

  void Reset();

 private:
  bool Set(const char* name, Value value);

  std::string fileName_;
  std::string currentPath_;
  std::map<std::string, Value> values_;
  Status status_ = Status::kReady;
  bool busy_ = false;
  bool scratch_ = false;
};

namespace engine {
CProfileStore& Profiles();
}

#pragma GCC visibility pop
