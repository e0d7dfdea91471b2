#pragma once
// The framework's objects list their resources the same way as the race's.

#include "games/RoriRUR/Game/Object/ResourceUser.h"
