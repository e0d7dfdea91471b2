#pragma once
// Race times as the player reads them: every timer, table and result screen
// turns seconds into text through this one formatter.

#include "foundation/qrv_string.h"

// [-][hh:]mm:ss.cc with hours only when there are any; mode 2 pads the minutes
// always, any other mode only behind an hours field. Hundredths are truncated,
// never rounded. Magnitudes beyond the millisecond count's range read as its
// largest value, and NaN as zero.
qrv::wstring FormatRaceTime(float seconds, int mode);
