#pragma once
// The tip shown before a race starts: a hint on an opened boost feat, a fact
// from the player's statistics, or a general gameplay hint.

#include "foundation/RuntimeRand.h"
#include "foundation/qrv_string.h"

// The tips draw from a stream of their own: the race's streams decide how
// the field rides, and a tip shown during the intro must not change that.
// Never the previous tip again; the tip becomes the previous one. Empty when
// no other tip can be found.
qrv::wstring PickRaceHint(qrv::wstring& previous, RuntimeRandStream& draws);
// Each empty when there is no tip of its kind now.
qrv::wstring BuildBoostFeatHint(RuntimeRandStream& draws);
qrv::wstring BuildFactHint(RuntimeRandStream& draws);
qrv::wstring BuildGeneralHint(RuntimeRandStream& draws);
