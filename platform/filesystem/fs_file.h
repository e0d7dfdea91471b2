#pragma once
// Binary streams of the file system. ifile gives every stream the same typed
// form, field by field and little-endian: int32, IEEE float32, a bool as one
// byte, and a text as an int32 byte count followed by its UTF-8 bytes.
//
// A failed read or write sets a sticky failure flag; typed gets then answer
// false and leave zero values, so a short or damaged file fails cleanly.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace fs {

class ifile {
 public:
  virtual ~ifile() = default;

  // Raw bytes; the answer is the count actually moved.
  virtual size_t read(void* buffer, size_t size) = 0;
  virtual size_t write(const void* data, size_t size) = 0;

  void put_int(int32_t value);
  void put_float(float value);
  void put_bool(bool value);
  void put_string(std::string_view text);

  bool get_int(int32_t& value);
  bool get_float(float& value);
  bool get_bool(bool& value);
  // Refuses a negative count or one beyond the bytes left in the stream.
  bool get_string(std::string& text);

  ifile& operator<<(int32_t value);
  ifile& operator<<(float value);
  ifile& operator<<(bool value);
  ifile& operator<<(std::string_view text);
  ifile& operator<<(const std::string& text);
  ifile& operator<<(const char* text);  // would otherwise bind to bool
  ifile& operator>>(int32_t& value);
  ifile& operator>>(float& value);
  ifile& operator>>(bool& value);
  ifile& operator>>(std::string& text);

  bool failed() const { return failed_; }
  bool good() const { return !failed_; }

 protected:
  ifile() = default;
  ifile(const ifile&) = default;
  ifile& operator=(const ifile&) = default;

  // Bytes that a read may still deliver (bounds texts before allocating).
  virtual uint64_t remaining() const = 0;
  void set_failed() { failed_ = true; }
  void clear_failed() { failed_ = false; }

 private:
  bool read_exact(void* buffer, size_t size);
  void write_exact(const void* data, size_t size);

  bool failed_ = false;
};

// Modes of fs::file and fs::open.
inline constexpr int kModeRead = 0;
inline constexpr int kModeWrite = 1;
// Flag of fs::file and fs::open: the path is taken inside the cache folder.
inline constexpr int kFlagCache = 0x1;

// A file of the virtual file system. Reading (mode 0) resolves the path through
// the sources; writing (mode 1) goes to a temporary file beside the target that
// close() renames into place, so a replaced file is never seen half written.
class file : public ifile {
 public:
  file() = default;
  file(const std::string& path, int mode, int flags = 0);
  ~file() override;
  file(const file&) = delete;
  file& operator=(const file&) = delete;

  bool open(const std::string& path, int mode, int flags = 0);
  bool is_open() const { return mode_ >= 0; }
  // Size of a file being read; bytes written so far of one being written.
  uint64_t length() const;
  size_t read(void* buffer, size_t size) override;
  size_t write(const void* data, size_t size) override;
  // Completes the file. False when nothing was open, or when a write failed or
  // the rename did not happen (the old file then stays as it was).
  bool close();
  // Drops a file being written without touching the file it would replace.
  void abandon();

 protected:
  uint64_t remaining() const override;

 private:
  void reset();

  int mode_ = -1;
  std::FILE* stream_ = nullptr;
  std::vector<uint8_t> memory_;  // whole content, when read into memory
  bool in_memory_ = false;
  uint64_t length_ = 0;
  uint64_t position_ = 0;
  std::string temp_path_;
  std::string final_path_;
};

// The typed stream over a byte vector that the caller owns and that outlives
// the stream. Writes overwrite from the position on and grow the vector.
class vectorfile : public ifile {
 public:
  explicit vectorfile(std::vector<uint8_t>& bytes) : bytes_(&bytes) {}

  size_t read(void* buffer, size_t size) override;
  size_t write(const void* data, size_t size) override;
  uint64_t length() const { return bytes_->size(); }
  uint64_t position() const { return position_; }
  void seek(uint64_t position);

 protected:
  uint64_t remaining() const override;

 private:
  std::vector<uint8_t>* bytes_;
  uint64_t position_ = 0;
};

// The typed stream over a zlib-compressed memory buffer. The buffer holds the
// plain size (uint32, little-endian) followed by one zlib stream.
class izipped_buffer_file : public ifile {
 public:
  static constexpr size_t kDefaultMaxPlainSize = size_t{256} << 20;

  // Reading: inflates the buffer at once. Corrupt data, a size that disagrees
  // with the stream or exceeds max_plain_size leaves the stream failed.
  izipped_buffer_file(const void* data, size_t size, size_t max_plain_size = kDefaultMaxPlainSize);
  // Writing: collects the plain bytes; close() deflates them into out.
  explicit izipped_buffer_file(std::vector<uint8_t>& out);
  ~izipped_buffer_file() override;
  izipped_buffer_file(const izipped_buffer_file&) = delete;
  izipped_buffer_file& operator=(const izipped_buffer_file&) = delete;

  size_t read(void* buffer, size_t size) override;
  size_t write(const void* data, size_t size) override;
  // Writing: compresses into the caller's vector (once). False on failure.
  bool close();

 protected:
  uint64_t remaining() const override;

 private:
  bool inflate_buffer(const uint8_t* data, size_t size, size_t max_plain_size);

  std::vector<uint8_t> plain_;
  vectorfile stream_{plain_};
  std::vector<uint8_t>* out_ = nullptr;
  bool writing_ = false;
  bool closed_ = false;
};

}  // namespace fs
