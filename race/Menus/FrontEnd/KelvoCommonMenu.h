#pragma once
// The race game's common overlay: above every front-end menu it presents the
// rewards collected during play, one award pop-up at a time, the lowest kind
// first, with the reward film fading in and out around them.

#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/MenuCommon.h"
#include "race/Game/KelvoGameHooks.h"

class KelvoCommonMenu : public MenuCommon, public IKelvoMenuScreen {
 public:
  static constexpr int kClassId = 0x28098;
  static CRTTIGameScript<KelvoCommonMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The other reward notice; answering it also ends the pop-up state.
  static constexpr int kCodeRewardNoticeOther = 3;
  static constexpr int kCodeDisplayChangeQuestion = 27;
  static constexpr int kLastAwardKind = 18;
  static constexpr int kLevelAwardKind = 0;
  static constexpr float kFilmFadePerSecond = 4.0f;

  // How many records of a kind one pop-up takes; 0 takes them all.
  static int GetTakeCount(int kind);
  // Whether records of a kind that opens a pop-up are queued (level,
  // level-up, medal and skill records alone wait for one).
  static bool AreAwardsPending();

  using MenuCommon::Show;
  void Show(void* data) override;
  void OnPostUpdate() override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;
  void CloseAwardPopup() override;
  // The game's refresh after a sign-in change: the film follows the queue.
  void Refresh() override { ShowFilmForQueue(); }

 private:
  bool CanOpenAwardPopup() const;
  // Takes the first kind with records and opens the pop-up on them.
  void OpenAwardPopup();
  void FadeRewardFilm();
  void ShowFilmForQueue();
  void ClearAwardState();
};
