#pragma once
// The network bomb race: the server decides who carries a bomb, burns the
// fuses and tells the clients by messages; a boost feat passes the bomb to
// the nearest racer, a respawn or a finish takes it away.

#include <map>
#include <vector>

#include "race/Network/DetonatorBombs.h"
#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"

class HUDKelvoBombSkip;
class IRaceBombVisuals;

class GameModeKelvoDetonatorMultiplayer : public GameModeKelvoSimpleRaceMultiplayer {
 public:
  static constexpr int kClassId = 0x28120;
  static constexpr int kModeType = 1;
  static constexpr int kMsgDetonated = 84;
  static constexpr int kMsgBombGiven = 86;
  static constexpr int kMsgBombRemoved = 87;
  static constexpr int kMsgBombPassed = 88;
  static constexpr int kBombFactor = 3;
  static constexpr float kBombFuseTime = 11.0f;
  static constexpr float kInitialCooldown = 12.0f;
  static constexpr float kReplantInterval = 4.0f;
  static constexpr float kProtectionTime = 10.0f;
  static CRTTIGameScript<GameModeKelvoDetonatorMultiplayer> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoDetonatorMultiplayer();

  void OnPostUpdate() override;
  void OnMessage() override;
  void StartRace() override;
  void ResetForRestart() override;
  void OnRacerFinished(IRaceModeRacer* racer, float time) override;
  void OnRaceEnd() override;
  void OnHostLeftGame(int ownerId) override;
  void AfterLocalFinish() override;
  void RelayBoostFeat(IRaceModeRacer* racer, int kind, float value, int points) override;
  void RelayRacerEvent(IRaceModeRacer* racer, int event) override;
  void OnDestroy() override;

  virtual int GetBombCount() const;
  virtual void CreateRacerEffects();
  virtual void DestroyRacerEffects();
  virtual void GiveBomb(IRaceModeRacer* racer);
  virtual void GiveBombToRandomRacer();
  virtual void RemoveBomb(IRaceModeRacer* racer);
  virtual bool HasBomb(const IRaceModeRacer* racer) const;
  virtual void ShowBombPassed(IRaceModeRacer* from, IRaceModeRacer* to);
  virtual void SetProtection(IRaceModeRacer* racer);
  virtual bool IsProtected(const IRaceModeRacer* racer) const;
  virtual void RemoveProtection(IRaceModeRacer* racer);
  virtual IRaceModeRacer* GiveBombToNearest(float x, float y, float z);

  // Not protected, no bomb, still racing.
  bool CanTakeBomb(const IRaceModeRacer* racer) const;
  int GetBombsInPlay() const { return m_BombsInPlay; }
  int GetRacersStillRacing() const { return m_RacersStillRacing; }
  const std::vector<IRaceModeRacer*>& GetCarriers() const { return m_Carriers; }
  float GetFuseLeft(const IRaceModeRacer* racer) const;
  float GetInitialCooldownLeft() const { return m_InitialCooldownLeft; }

 protected:
  // The HUD's bomb event; null without a HUD.
  HUDKelvoBombSkip* GetBombIcon() const;
  IRaceBombVisuals* GetBombVisuals() const { return &m_BombRecord; }
  // The mode's own bombs; mutable because the getter serves const queries too.
  mutable DetonatorBombs m_BombRecord;
  void SetBombIconFor(IRaceModeRacer* carrier);
  // Server: the first spent fuse throws its carrier back.
  void BurnFuses(float step);
  void Detonate(IRaceModeRacer* carrier);
  void RunProtections(float step);
  void ClearBombs(bool detachSounds);
  bool HandleBombMessage(int type);
  void OnBombPassedMessage();

  std::vector<IRaceModeRacer*> m_Carriers;
  std::vector<float> m_Fuses;
  int m_RacersStillRacing = 0;
  int m_BombsInPlay = 0;
  std::vector<IRaceModeRacer*> m_Protected;
  std::vector<float> m_ProtectionLeft;
  float m_InitialCooldownLeft = 0.0f;
  float m_ReplantTimer = 0.0f;
  int m_DebugTextEffect = 0;
  std::map<const IRaceModeRacer*, int> m_RacerEffects;
};
