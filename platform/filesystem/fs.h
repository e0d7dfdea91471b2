#pragma once
// The virtual file system: folders and ".pak" archives (zip files) mounted as
// sources, plus one write directory that receives every file the game writes.
//
// Paths accept "\" and "/", match names without regard to case (ASCII), and
// drop a leading "/" or "./". A path whose first component is "out" (any case)
// names the write directory, and only the write directory: reads, writes and
// searches of "out/..." see everything in it. Reading any other path resolves
// the sources from the newest to the oldest, then the operating system's path
// (the current directory); the write directory comes last and answers only for
// the few files the game writes under a plain name and reads back under it
// (the type cache, the recorded route, the camera files beside screenshots,
// the AI's speed tables, input recordings: write_dir_names.cpp lists them).
// Anything else there, a level or a script the user drops in, is invisible
// past "out/", and a search outside "out/" never lists the write directory.
//
// Writing only ever lands under the write directory: a path starting with a
// separator or a drive letter, or one whose ".." would climb out, is refused.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace fs {

class file;

// Bit of the write mode that allows writing at all; 0 makes the file system
// read-only. The launcher's other bit (0x4: the write directory lies inside the
// game folder rather than the user's documents) changes nothing here.
inline constexpr int kWriteModeEnabled = 0x1;

// Resets the file system, then sets the write directory (an operating-system
// path), the write mode and the cache folder (a virtual path such as
// "out/cache"). read_membuffer is the initial switch of enable_read_membuffer;
// create_dirs creates the write directory and the cache folder at once
// (otherwise they are made when the first file is written).
// The crash log is pointed at "<write directory>/crash.log".
// False when the write directory does not exist afterwards.
bool init(const std::string& write_dir, int write_mode, const std::string& cache_dir, bool read_membuffer,
          bool create_dirs);

// Closes every handle, unmounts every source and forgets the write directory;
// the crash log falls back to standard error.
void shutdown();

// Mounts a folder or a zip archive (told apart by what lies at the path, found
// without regard to case) as the newest source. The type is recorded only:
// every source is searched the same way. Mounting a path again moves it to the
// front. is_archive, when given, receives whether an archive was mounted.
bool add_source(const std::string& path, int type, bool* is_archive = nullptr);
bool rem_source(const std::string& path);
// Re-reads the name index of every mounted archive (content installed since).
void refresh();

// Whether a regular file of that name can be opened for reading.
bool exists(const std::string& path);
bool does_file_exist(const std::string& path);

// The operating-system path the file resolves to ("<archive>/<entry>" for an
// archive member); for a file that does not exist yet, where a write would put
// it; empty when neither applies.
std::string full_path(const std::string& path);
// The local time of the last change of a file that lies in a folder source
// (or the write directory); false for an archive member or a missing file.
bool modification_time(const std::string& path, std::tm& out);
// The file's path inside its source, with "/" and the spelling found on disk or
// in the archive ("out/..." for the write directory); empty when not found.
std::string root_path(const std::string& path);

// "\" becomes "/", empty and "." components and a leading "/" go, "a/../b"
// becomes "b" (a leading ".." stays). lower_case also folds ASCII letters.
std::string path_normalize(const std::string& path, bool lower_case = false);
// Whether two paths name the same virtual file.
bool same_path(const std::string& a, const std::string& b);

// Names of the files in folder (and its sub-folders when recursive) whose file
// names match pattern ("*" and "?", without regard to case), as virtual paths
// "folder/name" that open as they are. Each name once, sorted without regard to
// case; the spelling of the newest source wins.
std::vector<std::string> search(const std::string& folder, const std::string& pattern, bool recursive = false);

// The whole file as wide text: UTF-16LE after its byte-order mark, UTF-8 after
// its mark, UTF-8 otherwise (invalid sequences become U+FFFD). The string owns
// the text and c_str() is zero-terminated; nothing when the file cannot be read.
// Files longer than kMaxTextFileBytes are refused with a crash-log line.
inline constexpr uint64_t kMaxTextFileBytes = uint64_t{32} << 20;
std::optional<std::wstring> load_wide_string(const std::string& path);

// Copies through a buffer of buffer_size bytes (0 takes 0x8000); the target is
// replaced atomically. False when the source is missing or the write fails.
bool copy(const std::string& from, const std::string& to, size_t buffer_size);

// A folder of the write directory ("out/...") the player named himself, e.g.
// on the command line: when it is a link, writes go through it. Every other
// link below the write directory takes no write (a planted one would take the
// game's files outside). False for a path outside the write directory.
bool trust_folder_link(const std::string& path);

// Deletes a file, or a folder with its content, under the write directory.
bool rem_file(const std::string& path);
bool rem_dir(const std::string& path);

// When on, a file opened for reading from a folder is read whole into memory
// at open (archive members always are).
void enable_read_membuffer(bool enable);

// Handles for callers that keep a file between calls; 0 is no handle. fs::open
// with an empty path opens nothing. Modes and flags are those of fs::file.
using handle = int32_t;
handle open(const std::string& path, int mode, int flags = 0);
// Closes the handle; false when it was unknown or the file could not be
// completed (a failed write, a failed rename into place).
bool close(handle h);
size_t read(handle h, void* buffer, size_t size);
size_t write(handle h, const void* data, size_t size);
// The file behind a handle (for its typed puts and gets), or null.
file* get_file(handle h);

}  // namespace fs
