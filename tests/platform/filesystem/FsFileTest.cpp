/*
 * Writes typed fields through the stream classes and reads them back, over a byte vector, a file
 * on disk and a zipped buffer. put_record and expect_record form a pair shared by the streams: the
 * fields carry no tags, so both must name them in the same order. The other tests damage the bytes
 * by cutting, flipping or false lengths, and expect the stream to fail and stay failed. The tests
 * on disk use the scratch folder and need its write directory set up before they write.
 */
#include "platform/filesystem/fs_file.h"
#include "tests/platform/filesystem/FsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace stdfs = std::filesystem;

// One record of every typed field, written and checked the same way on each stream.
void put_record(fs::ifile& out) {
  // The record takes 37 bytes: 4 + 4 + 1 + (4 + 5) = 18 up to "Kelvo", then 4 + 4 + 1 + 4 + (4 +
  // 2) = 19. The length check in the disk test depends on this sum.
  out.put_int(-2);
  out.put_float(1.5f);
  out.put_bool(true);
  out.put_string("Kelvo");
  out << int32_t{0x01020304} << -0.25f << false << "" << std::string("\xC3\xA4");
}

// Needs a stream standing at the start of a record with nothing after it. It ends by reading one
// field too many, so the stream is left failed and cannot be used further.
void expect_record(fs::ifile& in) {
  int32_t i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  EXPECT_TRUE(in.get_int(i));
  EXPECT_EQ(i, -2);
  EXPECT_TRUE(in.get_float(f));
  EXPECT_EQ(f, 1.5f);
  EXPECT_TRUE(in.get_bool(b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(in.get_string(s));
  EXPECT_EQ(s, "Kelvo");
  // Starts filled, so that reading an empty text has to clear it to pass.
  std::string empty = "x";
  std::string umlaut;
  in >> i >> f >> b >> empty >> umlaut;
  EXPECT_EQ(i, 0x01020304);
  EXPECT_EQ(f, -0.25f);
  EXPECT_FALSE(b);
  EXPECT_EQ(empty, "");
  EXPECT_EQ(umlaut, "\xC3\xA4");
  EXPECT_TRUE(in.good());
  EXPECT_FALSE(in.get_int(i));  // nothing is left
  EXPECT_TRUE(in.failed());
}

TEST(VectorFileTest, FieldsAreLittleEndianAndFixedWidth) {
  std::vector<uint8_t> bytes;
  fs::vectorfile out(bytes);
  out.put_int(0x01020304);
  out.put_float(1.0f);
  out.put_bool(true);
  out << "ab";
  // Fifteen bytes: the int with its lowest byte first, 1.0f as 0x3F800000, one byte for the bool,
  // then the text's length in four bytes and its two characters.
  const std::vector<uint8_t> expected = {4, 3, 2, 1, 0x00, 0x00, 0x80, 0x3F, 1, 2, 0, 0, 0, 'a', 'b'};
  EXPECT_EQ(bytes, expected);

  // A new stream on a filled vector starts at its beginning. Seeking to 4 skips the int, and -2.0f
  // is 0xC0000000, so byte 7 turns from 0x3F to 0xC0 while the size stays 15.
  fs::vectorfile again(bytes);
  again.seek(4);
  again.put_float(-2.0f);  // overwrites in place
  EXPECT_EQ(bytes.size(), expected.size());
  EXPECT_EQ(bytes[7], 0xC0);
}

TEST(VectorFileTest, RoundTrip) {
  std::vector<uint8_t> bytes;
  fs::vectorfile out(bytes);
  put_record(out);
  fs::vectorfile in(bytes);
  expect_record(in);
}

// A stream over fixed bytes that remembers the largest read asked of it: a
// damaged text length must be refused before any buffer is sized from it.
class RecordingStream : public fs::ifile {
 public:
  // view_ is built on the member, not on the parameter that was moved from. Members are
  // initialised in the order they are declared, so bytes_ has to stay declared before view_.
  explicit RecordingStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)), view_(bytes_) {}
  size_t read(void* buffer, size_t size) override {
    largest_read_ = std::max(largest_read_, size);
    return view_.read(buffer, size);
  }
  size_t write(const void*, size_t) override { return 0; }
  size_t largest_read() const { return largest_read_; }

 protected:
  // After the length field of the first damaged case this gives 3, while the text claims 0x2710,
  // that is 10000 bytes.
  uint64_t remaining() const override { return bytes_.size() - view_.position(); }

 private:
  std::vector<uint8_t> bytes_;
  fs::vectorfile view_;
  size_t largest_read_ = 0;
};

TEST(IFileTest, DamagedTextLengthsFailWithoutAllocating) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"longer than the bytes left", {0x10, 0x27, 0, 0, 'a', 'b', 'c'}},
      {"negative", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
      {"huge", {0xFF, 0xFF, 0xFF, 0x7F}},
      {"cut inside the length", {3, 0}},
  };
  for (const Case& c : cases) {
    RecordingStream in(c.bytes);
    std::string text = "stale";
    EXPECT_FALSE(in.get_string(text)) << c.what;
    EXPECT_TRUE(text.empty()) << c.what;
    EXPECT_TRUE(in.failed()) << c.what;
    // Four bytes is the length field itself; a larger request would mean the damaged length had
    // been believed.
    EXPECT_LE(in.largest_read(), 4u) << c.what;
    int32_t after = 5;
    EXPECT_FALSE(in.get_int(after)) << c.what;  // the failure sticks
    // A failed read sets the value to 0 and does not leave the caller's 5.
    EXPECT_EQ(after, 0) << c.what;
  }
}

class FsFileTest : public fstest::TempDirTest {};

TEST_F(FsFileTest, RoundTripThroughTheWriteDirectoryWithAndWithoutMemoryBuffer) {
  init_write_dir();
  {
    fs::file out("out/stream.bin", fs::kModeWrite);
    ASSERT_TRUE(out.is_open());
    put_record(out);
    ASSERT_TRUE(out.close());
  }
  // The file is read once straight and once through the memory buffer, and both must give the same
  // length and fields. The path is spelled in capitals to go through the case-blind lookup too.
  for (bool membuffer : {false, true}) {
    fs::enable_read_membuffer(membuffer);
    fs::file in("OUT/STREAM.BIN", fs::kModeRead);
    ASSERT_TRUE(in.is_open());
    EXPECT_EQ(in.length(), 37u);
    expect_record(in);
  }
  fs::file nothing;
  EXPECT_FALSE(nothing.open("out/none.bin", fs::kModeRead));
  EXPECT_FALSE(nothing.open("out/stream.bin", 2));  // no such mode
  // Both attempts to open failed, so there is nothing to close and close reports that.
  EXPECT_FALSE(nothing.close());
}

TEST_F(FsFileTest, TruncatedFileFailsCleanlyAtEveryCut) {
  const stdfs::path write_dir = init_write_dir();
  {
    fs::file out("out/full.bin", fs::kModeWrite);
    put_record(out);
    ASSERT_TRUE(out.close());
  }
  const std::string full = fstest::read_bytes(write_dir / "full.bin");
  // Cuts run from 0 to 36 of 37 bytes, so the last text is short in each of them. At 36 its length
  // says 2 and one byte is left.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    fstest::write_bytes(write_dir / "cut.bin", full.substr(0, cut));
    fs::file in("out/cut.bin", fs::kModeRead);
    ASSERT_TRUE(in.is_open());
    int32_t i = 0;
    float f = 0;
    bool b = false;
    std::string s1, s2, s3;
    in >> i >> f >> b >> s1 >> i >> f >> b >> s2 >> s3;
    EXPECT_TRUE(in.failed()) << "cut at " << cut;
  }
}

TEST(ZippedBufferTest, RoundTripAndSmallerThanPlain) {
  std::vector<uint8_t> packed;
  {
    fs::izipped_buffer_file out(packed);
    put_record(out);
    for (int i = 0; i < 1000; ++i) out.put_string("GamePDBCache");
    ASSERT_TRUE(out.close());
  }
  // Each text takes 4 + 12 = 16 bytes, 16000 in all, and the packed form must stay under a quarter
  // of that.
  EXPECT_LT(packed.size(), 1000u * 16u / 4u);
  fs::izipped_buffer_file in(packed.data(), packed.size());
  ASSERT_TRUE(in.good());
  int32_t i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  in >> i >> f >> b >> s >> i >> f >> b >> s >> s;
  EXPECT_EQ(s, "\xC3\xA4");
  for (int n = 0; n < 1000; ++n) in >> s;
  EXPECT_EQ(s, "GamePDBCache");
  EXPECT_TRUE(in.good());
  EXPECT_FALSE(in.get_int(i));

  // A buffer closed without any field must still open as a good stream.
  std::vector<uint8_t> empty_packed;
  fs::izipped_buffer_file empty_out(empty_packed);
  ASSERT_TRUE(empty_out.close());
  fs::izipped_buffer_file empty_in(empty_packed.data(), empty_packed.size());
  EXPECT_TRUE(empty_in.good());
}

TEST(ZippedBufferTest, CorruptBuffersFail) {
  std::vector<uint8_t> packed;
  {
    fs::izipped_buffer_file out(packed);
    for (int i = 0; i < 100; ++i) out.put_int(i);
  }  // the destructor completes the buffer
  // More than 8 bytes puts the middle byte at index 4 or later, so the flipped byte lies past the
  // four-byte size field.
  ASSERT_GT(packed.size(), 8u);

  // Damages a fresh copy each time, so the cases do not add up and packed stays whole for the
  // limit checks.
  auto with = [&](auto change) {
    std::vector<uint8_t> copy = packed;
    change(copy);
    return copy;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t max_plain = fs::izipped_buffer_file::kDefaultMaxPlainSize;
  };
  // The plain size is 100 ints of 4 bytes, 400 or 0x190. Its low byte 0x90 can go up or down by
  // one without a carry, declaring 401 or 399. The last case is undamaged and fails only by its
  // limit of 399.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"size field only", {4, 0, 0, 0}},
      {"cut stream", with([](auto& v) { v.resize(v.size() - 3); })},
      {"flipped byte", with([](auto& v) { v[v.size() / 2] ^= 0x55; })},
      {"declared size too small", with([](auto& v) { v[0] = static_cast<uint8_t>(v[0] - 1); })},
      {"declared size too large", with([](auto& v) { v[0] = static_cast<uint8_t>(v[0] + 1); })},
      {"trailing garbage", with([](auto& v) { v.push_back(0); })},
      {"over the limit", packed, 399},
  };
  for (const Case& c : cases) {
    fs::izipped_buffer_file in(c.bytes.data(), c.bytes.size(), c.max_plain);
    EXPECT_TRUE(in.failed()) << c.what;
    int32_t value = 7;
    EXPECT_FALSE(in.get_int(value)) << c.what;
  }
  fs::izipped_buffer_file fits(packed.data(), packed.size(), 400);
  EXPECT_TRUE(fits.good());
}

}  // namespace
