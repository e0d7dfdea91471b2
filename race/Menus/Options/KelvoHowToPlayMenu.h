#pragma once
// How to play: the topics the options hub opens, from the front end as from
// a paused race or the network in-game menu. A topic switches to its pages of
// hints with the topic's index; Back returns to the options hub.

#include <array>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class UIButton;

class KelvoHowToPlayMenu : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x280AD;
  static CRTTIGameScript<KelvoHowToPlayMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kTopicCount = 4;
  static constexpr int kSwitchMode = 17;
  // The fourth topic belongs to a controller this game does not support.
  static constexpr int kUnofferedTopic = 3;
  static constexpr std::array<const char*, kTopicCount> kTopicLabels = {
      "&MenuHowToPlay_STUNTS&", "&MenuHowToPlay_GAME_MODES&", "&MenuHowToPlay_GAMEPLAY_HINTS&",
      "&MenuHowToPlay_KINECT_USAGE&"};

  KelvoHowToPlayMenu();

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnBack() override;

  // The topic a button stands for, -1 for none.
  int TopicOf(const UIButton* button) const;

  std::array<UIButton*, kTopicCount> m_TopicButtons{};
  bool m_bInGame = false;
};
