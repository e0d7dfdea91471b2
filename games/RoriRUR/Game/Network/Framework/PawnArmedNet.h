#pragma once
// A player's pawn in an action match: one of the server's pooled pawns,
// taken for a network player when he enters a round. It is his while taken:
// his player answers for it, it stands up at the spawn point the mode chose,
// with the health of the character class he picked, and its death goes to
// the mode, which credits the killer and lets the player come back.

#include <string>

#include "games/RoriRUR/Game/Actors/PawnController.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "race/Cameras/CameraHooks.h"

class PawnArmedNet : public PlayerBeingKelvo,
                     public IControlledPawn,
                     public IPooledPlayerPawn,
                     public ICameraBeing,
                     public IPlayerLook,
                     private IPawnSpawnController {
 public:
  static constexpr int kClassId = 0x28012;
  static CRTTIGameScript<PawnArmedNet> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  PawnArmedNet();

  // The network player that holds the pawn; none while it is free, or once
  // the player is gone or another machine holds the pawn.
  IGSObject* GetPlayerInterface() const override;
  // The round modes acquire the pawn with the object id of its player.
  void TakeAcquireValue(int value) override;
  IPawnSpawnController* GetSpawnController() const override;

  // The class id byte the player spawned with (-1 before his first spawn).
  int GetClassId() const { return m_ClassId; }
  // The point it last stood up at, while that still lives.
  IGSObject* GetSpawnPoint() const;
  // How many times the pawn stood up for a player since the level began.
  int GetSpawnCount() const { return m_Spawns; }

  // A hit keeps who dealt it, so that the death it brings names the killer.
  float ApplyDamage(float amount, int type, int element, IGSObject* attacker) override;
  using PlayerBeingKelvo::ApplyDamage;
  void OnDeath() override;
  void DescribeState(std::string& out) override;
  // A client follows the server's pawn: who holds it, where it stood up,
  // whether it lies dead.
  void OnReplicateResolve() override;
  // A dead player watches the others through their pawns: only a pawn
  // someone plays is worth the spectator's camera.
  bool CanBeSpectated() const override { return GetPlayerInterface() != nullptr; }
  // The spectator's camera shows him through his eyes, looking where he faces.
  bool IsViewableBeing() const override { return CanBeSpectated(); }
  vec3 GetEyePosition() const override { return PlayerBeingKelvo::GetEyePosition(); }
  vec3 GetLookDirection() const override { return GetEyeForward(); }
  vec3 GetLookUpVector() const override { return vec3{0.0f, 1.0f, 0.0f}; }

 private:
  void SetSpawnData(int data) override;
  void SetSpawnPoint(IGSObject* point) override;

  int m_ClassId = -1;
  int m_Spawns = 0;
  int m_SpawnPointId = 0;
  int m_PlayerId = 0;
  int m_PlayerUse = 0;
  int m_LastAttackerId = 0;
  // Replicated from the server: object ids differ between machines, so the
  // player is named by his net id; the stand is the spawn point's place and
  // facing, since the level's own objects are not replicated.
  int m_PlayerNetId = -1;
  bool m_Down = false;
  float m_StandX = 0.0f, m_StandY = 0.0f, m_StandZ = 0.0f;
  float m_StandForwardX = 0.0f, m_StandForwardZ = 1.0f;
  int m_SpawnsPlaced = 0;
};
