/*
 * Reads and writes a buffer made of a four-byte plain size, low byte first, followed by one zlib
 * stream. The reading constructor inflates everything at once into plain_, and later reads are
 * served from there through stream_. In writing mode nothing reaches the caller's vector until
 * close, which the destructor also runs, so that vector must outlive the object.
 */
#include "platform/filesystem/fs_file.h"

#include <zlib.h>

#include <climits>

namespace fs {
namespace {

constexpr size_t kZippedSizeField = 4;

}  // namespace

// On failure the half-filled output is dropped, so remaining() is 0 as well as the failed state
// being set.
izipped_buffer_file::izipped_buffer_file(const void* data, size_t size, size_t max_plain_size) {
  if (!inflate_buffer(static_cast<const uint8_t*>(data), size, max_plain_size)) {
    plain_.clear();
    set_failed();
  }
  stream_.seek(0);
}

izipped_buffer_file::izipped_buffer_file(std::vector<uint8_t>& out) : out_(&out), writing_(true) {}

izipped_buffer_file::~izipped_buffer_file() { close(); }

bool izipped_buffer_file::inflate_buffer(const uint8_t* data, size_t size, size_t max_plain_size) {
  if (data == nullptr || size < kZippedSizeField) return false;
  // Bytes 00 01 00 00 give 256.
  const uint32_t plain_size = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                              (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
  // The declared size is checked before it drives the allocation; the packed size must fit zlib's
  // 32-bit counter.
  if (plain_size > max_plain_size || size - kZippedSizeField > UINT_MAX) return false;
  // One spare byte: a stream that holds more than it declares cannot end in it.
  plain_.resize(static_cast<size_t>(plain_size) + 1);
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = const_cast<Bytef*>(data + kZippedSizeField);
  zs.avail_in = static_cast<uInt>(size - kZippedSizeField);
  zs.next_out = plain_.data();
  zs.avail_out = static_cast<uInt>(plain_.size());
  const int result = inflate(&zs, Z_FINISH);
  // The stream must end, give exactly the declared size and leave no input over. With 10 declared,
  // an 11-byte stream fits the spare byte but fails on total_out.
  const bool ok = result == Z_STREAM_END && zs.total_out == plain_size && zs.avail_in == 0;
  inflateEnd(&zs);
  plain_.resize(plain_size);
  return ok;
}

uint64_t izipped_buffer_file::remaining() const {
  if (writing_) return 0;
  return plain_.size() > stream_.position() ? plain_.size() - stream_.position() : 0;
}

size_t izipped_buffer_file::read(void* buffer, size_t size) { return writing_ ? 0 : stream_.read(buffer, size); }

size_t izipped_buffer_file::write(const void* data, size_t size) {
  return (!writing_ || closed_) ? 0 : stream_.write(data, size);
}

// A second call, or one in reading mode, changes nothing and only reports the state.
bool izipped_buffer_file::close() {
  if (!writing_ || closed_) return !failed();
  closed_ = true;
  out_->clear();
  if (failed() || plain_.size() > UINT32_MAX) {
    set_failed();
    return false;
  }
  const uLong plain_size = static_cast<uLong>(plain_.size());
  // compressBound gives the worst case; compress2 then stores the real length in packed_size, to
  // which the vector is trimmed.
  uLongf packed_size = compressBound(plain_size);
  out_->resize(kZippedSizeField + packed_size);
  for (size_t i = 0; i < kZippedSizeField; ++i) (*out_)[i] = static_cast<uint8_t>(plain_.size() >> (8 * i));
  // An empty vector's data() may be null, so zlib gets a real address with length 0.
  const Bytef empty = 0;
  const Bytef* source = plain_.empty() ? &empty : plain_.data();
  if (compress2(out_->data() + kZippedSizeField, &packed_size, source, plain_size, Z_DEFAULT_COMPRESSION) != Z_OK) {
    out_->clear();
    set_failed();
    return false;
  }
  out_->resize(kZippedSizeField + packed_size);
  return true;
}

}  // namespace fs
