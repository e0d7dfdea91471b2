// Whole-file services built on fs::file: wide text loading and copying.

#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "platform/filesystem/utf16.h"
#include "platform/filesystem/utf8.h"

#include <algorithm>
#include <string_view>

namespace fs {
namespace {

// Stands in when copy is given a buffer size of 0; 32768 bytes.
constexpr size_t kDefaultCopyBuffer = 0x8000;


}  // namespace

std::optional<std::wstring> load_wide_string(const std::string& path) {
  file in;
  if (!in.open(path, kModeRead)) return std::nullopt;
  // Decoded, every byte may become a four-byte character: a text past the
  // limit would cost gigabytes before anything could refuse it.
  if (in.length() > kMaxTextFileBytes) {
    CrashLogWarning("[fs] %.300s: %llu bytes, more than a text file may hold; not read\n", path.c_str(),
                    static_cast<unsigned long long>(in.length()));
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(in.length()), '\0');
  // A short read fails the whole load, so a caller never gets a text cut off part way.
  if (in.read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
  const std::string_view view(bytes);
  // The byte-order mark picks the decoder and is cut off here, because decode_le would turn it
  // into a character of the text. A file without a mark is taken as UTF-8.
  if (view.starts_with("\xFF\xFE")) return utf16::decode_le(view.substr(2));
  if (view.starts_with("\xEF\xBB\xBF")) return utf8::decode(view.substr(3));
  return utf8::decode(view);
}

bool copy(const std::string& from, const std::string& to, size_t buffer_size) {
  file in;
  if (!in.open(from, kModeRead)) return false;
  file out;
  if (!out.open(to, kModeWrite)) return false;
  uint64_t left = in.length();
  // Never larger than the file, and at least one byte so that an empty file still has a valid
  // buffer. With buffer_size 0, a file of 100000 bytes goes in steps of 32768, 32768, 32768 and
  // 1696.
  std::vector<uint8_t> buffer(std::max<size_t>(1, static_cast<size_t>(std::min<uint64_t>(
                                                      buffer_size == 0 ? kDefaultCopyBuffer : buffer_size, left))));
  while (left > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(buffer.size(), left));
    if (in.read(buffer.data(), want) != want || out.write(buffer.data(), want) != want) {
      // Gives up the output instead of closing it, since close is the step that reports a finished
      // copy.
      out.abandon();
      return false;
    }
    left -= want;
  }
  return out.close();
}

}  // namespace fs
