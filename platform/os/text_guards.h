#pragma once
// Checks for texts that come from settings, the environment or the command
// line before they reach a path or a formatted message.

#include <string>
#include <string_view>

namespace os {

inline constexpr std::string_view kFreeDiskSpaceWarningText =
    "You have insufficient disk space on drive %s\nPlease free up %d MB of disk space and run this "
    "game again.";

// True when `text` holds exactly one "%s" followed later by exactly one "%d",
// and no other conversion ("%%" is a literal percent sign).
bool IsFreeDiskSpaceFormat(std::string_view text);

// The free-space warning: `registry_text` when it passes the check above,
// else the built-in text, with the directory for %s and the megabytes for %d,
// cut to the 1024-character message buffer. The text is never handed to
// printf as a format.
std::string FormatFreeDiskSpaceWarning(std::string_view registry_text, std::string_view directory,
                                       int megabytes);

// A folder name that stays inside the folder it is joined to: not empty, not
// absolute (no leading separator, no drive letter) and no ".." component.
bool IsContainedFolderName(std::string_view name);

}  // namespace os
