#pragma once
// The first screen of a race's end: one large title that tells the outcome
// (a place, try again, a new best time, a challenge done), a jingle with the
// commentator's line, and, once its entry animation is over, the move on by
// itself to the result table or the experience screen with the title's key.

#include <memory>
#include <string>

#include "platform/engine/services/online_service.h"
#include "race/Menus/Results/MenuInGameResultBase.h"
#include "ui/Widgets/UIData.h"

class IUIText;

class MenuInGameResultInfo : public MenuInGameResultBase {
 public:
  static constexpr int kClassId = 0x28023;
  static constexpr const char* kLayout = "MenuInGameResultInfo.xui";
  static constexpr float kTitleDelay = 0.3f;
  static constexpr int kJingleGroup = 3;
  // The outcome's sound: 1 to 3 a podium place, -1 try again, -2 neutral.
  static constexpr int kSoundTryAgain = -1;
  static constexpr int kSoundNeutral = -2;
  static CRTTIGameScript<MenuInGameResultInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuInGameResultInfo();

  void OnInit() override;
  using MenuInGameResultBase::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnHide() override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  void OnPostUpdate() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;


  // "DoTransIn": the title, its sounds and the title's animations.
  void DoTransIn();
  // "RestartRace": the race starts over; the screen itself is left as it is.
  void RestartRaceOfMode();

  const std::string& GetTitleKey() const { return m_TitleKey; }
  int GetNextScreenId() const { return m_nNextScreenId; }
  static const char* JingleOf(int sound);
  static const char* CommentatorLineOf(int sound);

 private:
  // The title key and the sound of the race's outcome; the next screen too.
  int ChooseTitle();
  void ApplyTitle();
  void PlayOutcome(int sound);
  void SwitchToNextScreen();

  IUIElement* m_pResultGroup = nullptr;
  IUIText* m_pResultTitle = nullptr;
  IUIText* m_pResultTitleGlow = nullptr;
  int m_nNextScreenId = -1;
  std::string m_TitleKey;
  // What the next screen is handed; it stays this screen's, as the screens
  // that read it keep nothing of it.
  std::unique_ptr<UIDataString> m_pNextScreenData;
  bool m_bTitleChosen = false;
  bool m_bFrameHandler = false;
};
