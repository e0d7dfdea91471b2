/*
 * Defines the scroll's type record, with no fields beyond those of SecretItem.
 */
#include "games/RoriRUR/Game/Props/SecretItemScroll.h"

CRTTIGameScript<SecretItemScroll> SecretItemScroll::s_RTTI("SecretItemScroll", SecretItemScroll::kClassId,
                                                           &NoRTTIFields, &SecretItem::s_RTTI);
