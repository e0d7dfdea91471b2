#pragma once
// The tip shown before a race starts: a hint on an opened boost feat, a fact
// from the player's statistics, or a general gameplay hint.

#include "foundation/qrv_string.h"

// Never the previous tip again; the tip becomes the previous one. Empty when
// no other tip can be found.
qrv::wstring PickRaceHint(qrv::wstring& previous);
// Each empty when there is no tip of its kind now.
qrv::wstring BuildBoostFeatHint();
qrv::wstring BuildFactHint();
qrv::wstring BuildGeneralHint();
