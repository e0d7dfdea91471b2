#include "platform/engine/net/net_capture.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace net_capture {
namespace {
struct CaptureFile {
  std::mutex lock;
  std::FILE* file = nullptr;
  std::string path;
};

// Never destroyed: transports may still send while the process exits.
CaptureFile& Capture() {
  static CaptureFile* capture = new CaptureFile;
  return *capture;
}

// The file the environment names in the current write directory, opened
// when that changes (a run sets up its write directory before it sends).
std::FILE* CurrentFile(CaptureFile& capture) {
  const char* name = std::getenv(kCaptureVariable);
  const std::string path =
      name && IsPlainFileName(name) ? fs::full_path(std::string("out/") + name) : std::string();
  if (path == capture.path) return capture.file;
  if (capture.file) std::fclose(capture.file);
  capture.file = path.empty() ? nullptr : fs::crashlog::open_append(path);
  capture.path = path;
  return capture.file;
}
}  // namespace

bool IsPlainFileName(const std::string& name) {
  constexpr size_t kMaxNameLength = 64;
  if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

void RecordPacket(const char* direction, int connection, const uint8_t* bytes, size_t size) {
  CaptureFile& capture = Capture();
  std::lock_guard<std::mutex> guard(capture.lock);
  std::FILE* file = CurrentFile(capture);
  if (!file) return;
  std::fprintf(file, "%s %d ", direction, connection);
  for (size_t i = 0; i < size; ++i) std::fprintf(file, "%02x", bytes[i]);
  std::fputc('\n', file);
  std::fflush(file);
}
}  // namespace net_capture
