#pragma once
// Folders made by a test are seconds old, and the file system does not keep
// listings of folders modified that recently (their time may not move at the
// next change). Setting their modification time back makes them look like an
// installed game's folders, so a test sees the listings kept and reused.

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

namespace test_support {

// Every folder under root, root included, modified an hour ago.
inline void AgeFolders(const std::filesystem::path& root) {
  timespec times[2]{};
  ::clock_gettime(CLOCK_REALTIME, &times[1]);
  times[1].tv_sec -= 3600;
  times[0].tv_nsec = UTIME_OMIT;
  ::utimensat(AT_FDCWD, root.c_str(), times, 0);
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) ::utimensat(AT_FDCWD, it->path().c_str(), times, 0);
  }
}

}  // namespace test_support
