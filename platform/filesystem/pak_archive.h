#pragma once
// A ".pak" archive: a zip file, read with libzip, with a lower-case name index
// built when it is mounted so lookups ignore case like the folders do.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct zip zip_t;

namespace fs::detail {

// What one member and one archive may hold, uncompressed, in bytes.
struct PakLimits {
  uint64_t member = uint64_t{256} << 20;
  uint64_t total = uint64_t{4} << 30;
};
PakLimits get_pak_limits();
// Applies to archives mounted (or reloaded) from then on; tests lower them.
void set_pak_limits(const PakLimits& limits);

class PakArchive {
 public:
  struct Entry {
    uint64_t index = 0;
    uint64_t size = 0;
    std::string name;  // as stored, with "/" separators
  };

  // Nothing when the file is not a readable zip archive.
  static std::unique_ptr<PakArchive> open(const std::string& os_path);
  ~PakArchive();
  PakArchive(const PakArchive&) = delete;
  PakArchive& operator=(const PakArchive&) = delete;

  // key: the normalised lower-case path inside the archive.
  const Entry* find(const std::string& key) const;
  // The whole member, checked against its recorded size and checksum.
  bool read(const Entry& entry, std::vector<uint8_t>& out) const;
  // Keyed by the lower-case path; ordered, so a folder's members are a range.
  const std::map<std::string, Entry>& entries() const { return index_; }
  // Opens the archive again and rebuilds the index.
  bool reload();

 private:
  explicit PakArchive(std::string os_path) : path_(std::move(os_path)) {}
  bool load();
  void close_archive();

  std::string path_;
  zip_t* zip_ = nullptr;
  std::map<std::string, Entry> index_;
};

}  // namespace fs::detail
