#pragma once
// The small system queries of the launcher: accessibility (sticky keys),
// message boxes, shell folders, free disk space and the process itself.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace os {

// --- Sticky keys -----------------------------------------------------------

inline constexpr uint32_t kStickyKeysOn = 0x1;
inline constexpr uint32_t kStickyKeysHotKeyActive = 0x4;
inline constexpr uint32_t kStickyKeysConfirmHotKey = 0x8;

struct StickyKeysRecord {
  uint32_t size = 8;
  uint32_t flags = 0;
};

class IAccessibility {
 public:
  virtual ~IAccessibility() = default;
  virtual bool GetStickyKeys(StickyKeysRecord* record) = 0;
  // `save_to_profile` false changes the setting for this session only.
  virtual bool SetStickyKeys(const StickyKeysRecord& record, bool save_to_profile) = 0;
};

// Linux has no system-wide sticky-keys hot key to protect; the record lives
// in memory, so what the launcher writes and restores can still be seen.
class InMemoryAccessibility final : public IAccessibility {
 public:
  bool GetStickyKeys(StickyKeysRecord* record) override;
  bool SetStickyKeys(const StickyKeysRecord& record, bool save_to_profile) override;
  const StickyKeysRecord& current() const { return record_; }

 private:
  StickyKeysRecord record_;
};

// --- Message boxes ---------------------------------------------------------

enum class MessageBoxButtons { kOk, kOkCancel };
enum class MessageBoxIcon { kNone, kError, kWarning };
enum class MessageBoxAnswer { kOk, kCancel };

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  virtual MessageBoxAnswer Show(std::string_view text, std::string_view caption,
                                MessageBoxButtons buttons, MessageBoxIcon icon) = 0;
  // A box whose message the caller has already given on the terminal in a
  // line of its own: a headless box answers it without printing it again.
  virtual MessageBoxAnswer ShowSaidOnTerminal(std::string_view text, std::string_view caption,
                                              MessageBoxButtons buttons, MessageBoxIcon icon) {
    return Show(text, caption, buttons, icon);
  }
};

// Headless boxes: printed to a stream and answered at once. A box with OK
// alone is always answered OK; an OK/Cancel box gets the configured answer.
class HeadlessMessageBoxes final : public IMessageBoxes {
 public:
  HeadlessMessageBoxes(std::FILE* out, MessageBoxAnswer ok_cancel_answer);
  MessageBoxAnswer Show(std::string_view text, std::string_view caption, MessageBoxButtons buttons,
                        MessageBoxIcon icon) override;
  MessageBoxAnswer ShowSaidOnTerminal(std::string_view text, std::string_view caption, MessageBoxButtons buttons,
                                      MessageBoxIcon icon) override;

 private:
  MessageBoxAnswer Answer(MessageBoxButtons buttons) const;

  std::FILE* out_;
  MessageBoxAnswer ok_cancel_answer_;
};

// The answer for OK/Cancel boxes from $ZEPHYRIX_MESSAGE_BOX_ANSWER ("ok" or
// "cancel", any case); OK, the box's default button, when unset or unknown.
MessageBoxAnswer MessageBoxAnswerFromEnvironment();

// --- Shell folders ---------------------------------------------------------

// Shell folder ids, with the values the installer data uses.
enum class ShellFolder : int {
  kDesktop = 0,
  kPersonal = 5,  // the user's documents
  kCommonDesktop = 25,
  kLocalAppData = 28,
  kCommonAppData = 35,
  kWindows = 36,
  kSystem = 37,
  kProgramFiles = 38,
  kCommonProgramFiles = 43,
  kCommonDocuments = 46,
};

class IShellFolders {
 public:
  virtual ~IShellFolders() = default;
  // The folder's current path, without a trailing separator.
  virtual bool GetFolderPath(ShellFolder folder, std::string* path) = 0;
};

// XDG folders: documents ($XDG_DOCUMENTS_DIR, else ~/Documents), desktop
// ($XDG_DESKTOP_DIR, else ~/Desktop), the user's data ($XDG_DATA_HOME, else
// ~/.local/share) and the machine's data (first of $XDG_DATA_DIRS, else
// /usr/local/share). Relative values are ignored, as the XDG rules say. The
// other folders do not exist on Linux.
class XdgShellFolders final : public IShellFolders {
 public:
  bool GetFolderPath(ShellFolder folder, std::string* path) override;
};

// --- Disk space ------------------------------------------------------------

class IDiskSpace {
 public:
  virtual ~IDiskSpace() = default;
  // Bytes available to this user on the volume that holds `directory`.
  virtual bool GetFreeBytesAvailable(const std::string& directory, uint64_t* bytes) = 0;
};

class StatvfsDiskSpace final : public IDiskSpace {
 public:
  bool GetFreeBytesAvailable(const std::string& directory, uint64_t* bytes) override;
};

// --- The process -----------------------------------------------------------

struct OsVersion {
  uint32_t major = 0;
  uint32_t minor = 0;
};

class IProcess {
 public:
  virtual ~IProcess() = default;
  // The program's own full path.
  virtual bool GetModulePath(std::string* path) = 0;
  virtual bool GetCurrentDirectory(std::string* path) = 0;
  virtual bool SetCurrentDirectory(const std::string& path) = 0;
  virtual bool GetOsVersion(OsVersion* version) = 0;
  virtual bool IsUserAnAdmin() = 0;
};

// /proc/self/exe, the working directory, the kernel's release numbers and
// the effective user id 0.
class LinuxProcess final : public IProcess {
 public:
  bool GetModulePath(std::string* path) override;
  bool GetCurrentDirectory(std::string* path) override;
  bool SetCurrentDirectory(const std::string& path) override;
  bool GetOsVersion(OsVersion* version) override;
  bool IsUserAnAdmin() override;
};

// "6.1.0-18-amd64" gives 6.1; false when the text does not start with two
// numbers separated by a dot.
bool ParseKernelRelease(std::string_view release, OsVersion* version);

}  // namespace os
