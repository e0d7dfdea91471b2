/*
 * Moves typed fields and raw bytes through files and byte vectors. The puts and gets of ifile
 * reduce each field to little-endian bytes and pass them to the virtual read and write, so file
 * and vectorfile supply just the raw transfer and the count of bytes left. Both share the sticky
 * failure flag: once it is set, typed calls move nothing more until file::open clears it. A file
 * being written collects its bytes under a temporary path, and close() renames it over the target
 * only if every step succeeded.
 */
#include "platform/filesystem/fs_file.h"

#include "platform/filesystem/vfs_internal.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace fs {
namespace {

// Shifting rather than copying memory makes the bytes independent of the host's order: 0x01020304
// is stored as 04 03 02 01.
void store_le32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t load_le32(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) | (static_cast<uint32_t>(in[2]) << 16) |
         (static_cast<uint32_t>(in[3]) << 24);
}

}  // namespace

// ---- ifile: the typed form shared by every stream ----

bool ifile::read_exact(void* buffer, size_t size) {
  // A short read counts as failure, and the whole buffer is zeroed so that no half-read field
  // reaches the caller. A size of 0 succeeds, which lets an empty text pass.
  if (!failed_ && read(buffer, size) == size) return true;
  failed_ = true;
  std::memset(buffer, 0, size);
  return false;
}

void ifile::write_exact(const void* data, size_t size) {
  // After one failed write nothing more goes out, so no later field lands behind a gap.
  if (failed_) return;
  if (write(data, size) != size) failed_ = true;
}

void ifile::put_int(int32_t value) {
  uint8_t bytes[4];
  store_le32(bytes, static_cast<uint32_t>(value));
  write_exact(bytes, sizeof bytes);
}

// The bit pattern travels as an integer: 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
void ifile::put_float(float value) {
  uint32_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  put_int(static_cast<int32_t>(bits));
}

void ifile::put_bool(bool value) {
  const uint8_t byte = value ? 1 : 0;
  write_exact(&byte, 1);
}

void ifile::put_string(std::string_view text) {
  // The count must fit an int32; a longer text fails the stream before any byte of it is written.
  if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    failed_ = true;
    return;
  }
  put_int(static_cast<int32_t>(text.size()));
  write_exact(text.data(), text.size());
}

bool ifile::get_int(int32_t& value) {
  uint8_t bytes[4];
  const bool ok = read_exact(bytes, sizeof bytes);
  value = static_cast<int32_t>(load_le32(bytes));
  return ok;
}

bool ifile::get_float(float& value) {
  int32_t bits = 0;
  const bool ok = get_int(bits);
  std::memcpy(&value, &bits, sizeof value);
  return ok;
}

bool ifile::get_bool(bool& value) {
  uint8_t byte = 0;
  const bool ok = read_exact(&byte, 1);
  value = byte != 0;
  return ok;
}

bool ifile::get_string(std::string& text) {
  text.clear();
  int32_t count = 0;
  if (!get_int(count)) return false;
  // Checked before the resize, so a damaged count cannot cause a huge allocation: a count of 1000
  // with 10 bytes left fails here.
  if (count < 0 || static_cast<uint64_t>(count) > remaining()) {
    failed_ = true;
    return false;
  }
  text.resize(static_cast<size_t>(count));
  if (read_exact(text.data(), text.size())) return true;
  text.clear();
  return false;
}

ifile& ifile::operator<<(int32_t value) {
  put_int(value);
  return *this;
}
ifile& ifile::operator<<(float value) {
  put_float(value);
  return *this;
}
ifile& ifile::operator<<(bool value) {
  put_bool(value);
  return *this;
}
ifile& ifile::operator<<(std::string_view text) {
  put_string(text);
  return *this;
}
ifile& ifile::operator<<(const std::string& text) {
  put_string(text);
  return *this;
}
ifile& ifile::operator<<(const char* text) {
  // A null pointer is written as an empty text, four zero bytes.
  put_string(text == nullptr ? std::string_view() : std::string_view(text));
  return *this;
}
// The extractors drop the get's answer; check failed() after the chain, since a failed field reads
// as zero or empty.
ifile& ifile::operator>>(int32_t& value) {
  get_int(value);
  return *this;
}
ifile& ifile::operator>>(float& value) {
  get_float(value);
  return *this;
}
ifile& ifile::operator>>(bool& value) {
  get_bool(value);
  return *this;
}
ifile& ifile::operator>>(std::string& text) {
  get_string(text);
  return *this;
}

// ---- file ----

file::file(const std::string& path, int mode, int flags) { open(path, mode, flags); }

// Destroying a file still open for writing commits it, unless a write failed; call abandon() first
// to drop it.
file::~file() { close(); }

// Only forgets the state: the stream must already be closed and the temporary file renamed or
// removed. The failure flag stays, so failed() still answers after close().
void file::reset() {
  mode_ = -1;
  stream_ = nullptr;
  memory_ = {};
  in_memory_ = false;
  length_ = 0;
  position_ = 0;
  temp_path_.clear();
  final_path_.clear();
}

bool file::open(const std::string& path, int mode, int flags) {
  // Closing comes before clearing the flag, because close() reads the flag to decide whether the
  // previous file may be committed.
  close();
  clear_failed();
  if (mode == kModeRead) {
    detail::ReadOpen opened;
    if (!detail::open_for_read(path, flags, opened)) return false;
    stream_ = opened.stream;
    memory_ = std::move(opened.memory);
    in_memory_ = opened.in_memory;
    length_ = opened.length;
    mode_ = kModeRead;
    return true;
  }
  if (mode == kModeWrite) {
    detail::WriteOpen opened;
    if (!detail::open_for_write(path, flags, opened)) return false;
    stream_ = opened.stream;
    temp_path_ = std::move(opened.temp_path);
    final_path_ = std::move(opened.final_path);
    mode_ = kModeWrite;
    return true;
  }
  return false;
}

uint64_t file::length() const { return mode_ == kModeWrite ? position_ : length_; }

uint64_t file::remaining() const {
  if (mode_ != kModeRead) return 0;
  // The comparison keeps the unsigned subtraction from wrapping if more was read than the length
  // taken at open.
  return length_ > position_ ? length_ - position_ : 0;
}

size_t file::read(void* buffer, size_t size) {
  if (mode_ != kModeRead || size == 0) return 0;
  if (in_memory_) {
    // With 10 bytes in memory and position 8, a read of 4 delivers 2.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size, remaining()));
    if (n > 0) std::memcpy(buffer, memory_.data() + position_, n);
    position_ += n;
    return n;
  }
  const size_t n = std::fread(buffer, 1, size, stream_);
  position_ += n;
  return n;
}

size_t file::write(const void* data, size_t size) {
  if (mode_ != kModeWrite || size == 0) return 0;
  const size_t n = std::fwrite(data, 1, size, stream_);
  position_ += n;
  // A short write would leave a truncated file: the close must not commit it.
  if (n != size) set_failed();
  return n;
}

bool file::close() {
  if (mode_ == kModeRead) {
    if (stream_ != nullptr) std::fclose(stream_);
    reset();
    return true;
  }
  if (mode_ != kModeWrite) return false;
  // The data is forced to disk before the rename, so the final name never points at content still
  // waiting in a buffer. A failure skips the remaining steps, but the stream is closed regardless.
  bool ok = !failed() && std::fflush(stream_) == 0 && ::fsync(::fileno(stream_)) == 0;
  if (std::fclose(stream_) != 0) ok = false;
  if (ok && std::rename(temp_path_.c_str(), final_path_.c_str()) != 0) ok = false;
  if (!ok) ::unlink(temp_path_.c_str());
  // Comes after the rename or unlink, so that no listing read before the folder changed is kept.
  detail::forget_listings();
  reset();
  return ok;
}

void file::abandon() {
  if (mode_ != kModeWrite) {
    close();
    return;
  }
  std::fclose(stream_);
  ::unlink(temp_path_.c_str());
  detail::forget_listings();
  reset();
}

// ---- vectorfile ----

uint64_t vectorfile::remaining() const { return bytes_->size() > position_ ? bytes_->size() - position_ : 0; }

size_t vectorfile::read(void* buffer, size_t size) {
  const size_t n = static_cast<size_t>(std::min<uint64_t>(size, remaining()));
  if (n > 0) std::memcpy(buffer, bytes_->data() + position_, n);
  position_ += n;
  return n;
}

size_t vectorfile::write(const void* data, size_t size) {
  if (size == 0) return 0;
  // Writing 4 bytes at position 8 of a 10-byte vector gives end 12: two bytes are overwritten and
  // two appended. The data must not lie inside the vector itself, as the resize may move it.
  const size_t end = static_cast<size_t>(position_) + size;
  if (end > bytes_->size()) bytes_->resize(end);
  std::memcpy(bytes_->data() + position_, data, size);
  position_ = end;
  return size;
}

// Clamped to the end, so a later write cannot leave a gap.
void vectorfile::seek(uint64_t position) { position_ = std::min<uint64_t>(position, bytes_->size()); }

}  // namespace fs
