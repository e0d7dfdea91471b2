#pragma once
// Four small pieces of the world's shared unit: the game's side of the
// engine's recorded physics movies, the language the running game speaks,
// the use icons the HUD shows and the texts that tell the player why
// something cannot be used.

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/physics/physics_movie.h"

// The engine records and plays the movie; the class only joins the engine's
// movie with a game object the module can create by name.
class PhysicsMovie : public GameObject, public IPhysicsMovie {
 public:
  static constexpr int kClassId = 0x2000E;
  static CRTTIGameScript<PhysicsMovie> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Recording, playing or idle, with the actors and samples it holds.
  void DescribeState(std::string& out) override;
};

// 1 German, 2 Czech, 3 French, 4 Italian, 5 Spanish, -1 any other, from the
// host's language string (German wins when several are named).
int GetLanguageIndex();
// The icon of use types 0..35; empty for any other.
void GetUseIconName(int index, qrv::string& out);
// The text key of a reason something cannot be used; empty for 0 and unknown reasons.
void GetCantUseText(int reason, qrv::string& out);
