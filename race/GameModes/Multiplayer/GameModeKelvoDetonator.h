#pragma once
// The race with bombs: some racers carry a bomb with a burning fuse; when it
// runs out the carrier is thrown back and protected for a while. A boost feat
// gets rid of a bomb, passing it on as the bomb mode says. How many bombs are
// out depends on how many racers are still racing; "Detonator.scr" tunes it.

#include <map>
#include <vector>

#include "race/Network/DetonatorBombs.h"
#include "race/GameModes/GameModeKelvoSimpleRace.h"

class HUDKelvoBombSkip;
class HUDKelvoDetonator;
class IRaceBombVisuals;

class GameModeKelvoDetonator : public GameModeKelvoSimpleRace {
 public:
  static constexpr int kClassId = 0x28117;
  static constexpr int kModeType = 1;
  static constexpr const char* kScriptPath = "Detonator.scr";
  static CRTTIGameScript<GameModeKelvoDetonator> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum EBombMode : int {
    kBombTarsk = 0,
    kBombFullRandom = 1,
    kBombScheduled = 2,
    kBombRandomScheduled = 3,
    kBombPassBack = 4,
    kBombPassFront = 5,
  };
  // Where a bomb goes when its carrier performs a boost feat.
  enum EPassTarget : int { kPassNone = 0, kPassNearest = 1, kPassBehind = 2, kPassAhead = 3 };

  struct Tuning {
    int bombFactor = 3;
    float bombFuseTime = 11.0f;
    float initialCooldown = 12.0f;
    float bombReplantInitialCooldown = 4.0f;
    float protectionTime = 10.0f;
    float delayBombAndShowWarning = 0.0f;
    bool allowBombAfterBoostfeat = true;
    bool showRaceStatusInfo = true;
    float spBombProbability = 1.0f;
    float bombLotteryInterval = 7.0f;
    float bombLotteryCountdown = 5.0f;
    int bombLotteryMaxDrawCount = 1;
    int mode = kBombTarsk;
  };

  GameModeKelvoDetonator();

  void OnCreate() override;
  void OnPostUpdate() override;
  void StartPreparing() override;
  void ResetForRestart() override;
  void OnRacerFinished(IRaceModeRacer* racer, float time) override;
  void OnRaceEnd() override;
  void AfterLocalFinish() override;
  void UpdateHUD() override;
  void OnRacerDied(IRaceModeRacer* racer) override;
  void OnRacerEvent(IRaceModeRacer* racer, int event) override;
  void OnFeat(IRaceModeRacer* racer, int feat, int value, bool penalised, bool deferred) override;

  virtual int GetBombCount() const;
  virtual void CreateRacerEffects();
  virtual void DestroyRacerEffects();
  virtual void PlantBomb(IRaceModeRacer* racer);
  // The racer given a bomb in mode "PASS_BACK"; null otherwise.
  virtual IRaceModeRacer* DrawBomb();
  virtual void RemoveBomb(IRaceModeRacer* racer);
  virtual bool HasBomb(const IRaceModeRacer* racer) const;
  virtual void ShowBombPassed(IRaceModeRacer* from, IRaceModeRacer* to);
  // Seconds at or below 0 mean the tuned protection time.
  virtual void SetProtection(IRaceModeRacer* racer, float seconds);
  virtual bool IsProtected(const IRaceModeRacer* racer) const;
  virtual void RemoveProtection(IRaceModeRacer* racer);
  virtual IRaceModeRacer* PassBomb(float x, float y, float z, int targetKind, IRaceModeRacer* from);
  virtual bool IsBombPending(const IRaceModeRacer* racer) const;
  virtual int CountPendingBombs() const;
  virtual void ClearPendingBomb(IRaceModeRacer* racer);
  virtual void ReadDetonatorScript(const char* path);
  virtual void PlantBombOnAllEligible();
  virtual void ClearAllPendingBombs();
  virtual void UpdateDetonatorMessages();
  virtual void UpdateBombPulse();

  const Tuning& GetTuning() const { return m_Tuning; }
  // Not protected, not carrying, no bomb on its way, still racing, alive.
  bool IsEligible(const IRaceModeRacer* racer) const;
  int GetBombsInPlay() const { return m_BombsInPlay; }
  int GetRacersStillRacing() const { return m_RacersStillRacing; }
  const std::vector<IRaceModeRacer*>& GetCarriers() const { return m_Carriers; }
  float GetFuseLeft(const IRaceModeRacer* racer) const;
  float GetProtectionLeft(const IRaceModeRacer* racer) const;
  float GetPendingSecondsLeft(const IRaceModeRacer* racer) const;
  int GetDrawCount() const { return m_DrawCount; }
  float GetLotteryTimer() const { return m_LotteryTimer; }
  float GetInitialCooldownLeft() const { return m_InitialCooldownLeft; }
  // One character per racer in place order ("X" dead, "B" bomb, "P"
  // protected, "F" finished, "O" otherwise), the player's between "><".
  std::wstring BuildRaceStatusLine() const;
  int GetRacerEffectCount() const { return static_cast<int>(m_RacerEffects.size()); }

  const DetonatorBombs& GetBombRecord() const { return m_BombRecord; }

 protected:
  struct PendingBomb {
    uint8_t pending = 0;
    float secondsLeft = 0.0f;
  };

  // The HUD's bomb lines and bomb event; null without a HUD.
  HUDKelvoDetonator* GetDetonatorWidget() const;
  HUDKelvoBombSkip* GetBombIcon() const;
  IRaceBombVisuals* GetBombVisuals() const { return &m_BombRecord; }
  // The mode's own bombs; mutable because the getter serves const queries too.
  mutable DetonatorBombs m_BombRecord;
  // An index into the place order, the player weighed by its probability.
  int PickBombIndex();
  void AnnounceBombs(const std::vector<IRaceModeRacer*>& given);
  void ExplodeFirstSpentFuse(float step);
  void RunProtections(float step);
  void RunPendingBombs(float step);
  void ClearBombState();
  void ShowLine(int line, const std::wstring& text);
  void HideLine(int line);
  std::wstring TextOf(const char* key) const;
  static int TargetKindOf(int mode);

  Tuning m_Tuning;
  std::vector<IRaceModeRacer*> m_Carriers;
  std::vector<float> m_Fuses;
  int m_RacersStillRacing = 0;
  int m_BombsInPlay = 0;
  std::vector<IRaceModeRacer*> m_Protected;
  std::vector<float> m_ProtectionLeft;
  std::map<const IRaceModeRacer*, PendingBomb> m_PendingBombs;
  float m_InitialCooldownLeft = 0.0f;
  float m_ReplantTimer = 0.0f;
  float m_LotteryTimer = 100.0f;
  float m_MessageTimer = 100.0f;
  float m_PulsePhase = 0.0f;
  int m_DrawCount = 1;
  int m_DebugTextEffect = 0;
  std::map<const IRaceModeRacer*, int> m_RacerEffects;
};
