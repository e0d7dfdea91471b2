#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"

CRTTIGameScript<PlayerBeingKelvo> PlayerBeingKelvo::s_RTTI("PlayerBeingKelvo", PlayerBeingKelvo::kClassId,
                                                           &PlayerBeingKelvo::RegisterFields, &PawnArmed::s_RTTI);

void PlayerBeingKelvo::RegisterFields() { s_RTTI.SetFlags(kClassRecordFlag); }
