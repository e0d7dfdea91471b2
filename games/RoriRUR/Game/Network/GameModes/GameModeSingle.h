#pragma once
// The game mode of a single-player level: the generic mode without its
// network machinery, plus the level's outcome. The first outcome ends the
// level; later ones are ignored until the level resumes.

#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"

class GameModeSingle : public GameMode {
 public:
  static constexpr int kClassId = 0x224DB;
  static CRTTIGameScript<GameModeSingle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeSingle();

  void InitGameMode() override;
  void OnBeingKilled(Pawn* victim, IGSObject* killer, IGSObject* owner, IGSObject* weapon, int flags) override;

  // Script method "PlayerDied".
  virtual void PlayerDied();
  virtual void FailLevel(const std::wstring& text, float delay);
  virtual void CompleteLevel(const std::wstring& text, float delay);
  virtual void FinishLevel(IGSObject* player, float time);
  virtual bool IsLevelCompleted() const { return m_LevelCompleted; }
  virtual bool IsLevelOver() const { return m_LevelOver; }
  virtual void ResumeLevel();

  virtual bool EndSingleGame();
  virtual void UpdateLevelProgress() {}

 private:
  bool m_LevelOver = false;
  bool m_LevelCompleted = false;
  int m_Spare = 0;
};
