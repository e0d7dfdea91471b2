#pragma once
// The difficulty choice between picking what to play and loading it: the
// screen takes a level description or a prepared game as its data, opens
// straight on the difficulty page titled by the kind of level, marks very
// hard as new the first time it is offered, and starts the game behind a
// fade once a difficulty is chosen.

#include "ui/Menus/MenuSelectDiffLevel.h"

class GameInitInfo;
class LevelContent;

class MenuSelectDifficulty : public MenuSelectDiffLevel {
 public:
  static constexpr int kClassId = 0x22082;
  static CRTTIGameScript<MenuSelectDifficulty> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kLevelsFile = "data/LevelsSingle.scr";
  static constexpr int kPauseWait = 2;
  static constexpr float kFadeSeconds = 0.2f;
  enum LevelKind { kKindPreparedGame = 0, kKindStory = 1, kKindExtra = 2, kKindOther = 3 };

  MenuSelectDifficulty();

  using MenuSelectDiffLevel::Show;
  void Show(void* data) override;
  void OnBackFromMenuDiffLevel() override { BackToPreviousUI(-1, nullptr, false); }
  void OnMenuDiffLevelAccept() override { StartFade(); }
  std::string GetDebugStateText() const override;

  void StartFade();
  // Script method: the fade to black is over; the chosen game starts.
  void LoadLevelAfterFade();

  LevelContent* m_pLevelData = nullptr;
  GameInitInfo* m_pGameData = nullptr;
  int m_LevelKind = kKindStory;

 private:
  void GiveUp();
};

extern const CRTTIVoidMethod g_MenuSelectDifficultyLoadLevelAfterFadeMethod;
