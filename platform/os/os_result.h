#pragma once
// Result codes of the operating-system services, in the Windows manner: zero
// or positive is success, negative is failure. The installer tasks pass them
// between their steps and never show them to the user.

#include <cstdint>

namespace os {

using HResult = int32_t;

inline constexpr HResult kOk = 0;
inline constexpr HResult kFalse = 1;  // success, "not found" / "absent"
inline constexpr HResult kFail = static_cast<HResult>(0x80004005u);
// What every Linux implementation of a Windows-only service answers.
inline constexpr HResult kNotSupported = static_cast<HResult>(0x80004001u);

constexpr bool Failed(HResult result) { return result < 0; }

}  // namespace os
