#pragma once
// The screen a finished mission stands on: its title, its comment and a line
// that names the keys for trying again and for going back to the menu. The
// screen answers no buttons itself: both choices are game actions the level
// reacts to.

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "ui/Widgets/UIData.h"

class IUIImage;
class IUIText;

// What the level hands the screen: the title and the comment, each a text
// key or plain text. Whole in this header: the level module that builds it
// stands below the menus.
class MenuMissionEndInfo : public CRTTIObject, public IUIData {
 public:
  static constexpr int kClassId = 0x224D3;
  static CRTTI* GetNativeClass() {
    static CRTTINative<MenuMissionEndInfo> record("MenuMissionEndInfo", kClassId, &NoRTTIFields, nullptr);
    return &record;
  }
  CRTTI* GetRTTI() const override { return GetNativeClass(); }

  MenuMissionEndInfo() = default;
  MenuMissionEndInfo(const char* title, const char* comment)
      : m_Title(title ? title : ""), m_Comment(comment ? comment : "") {}

  const std::string& GetTitle() const { return m_Title; }
  const std::string& GetComment() const { return m_Comment; }

 private:
  std::string m_Title;
  std::string m_Comment;
};

class MenuMissionEnd : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x2203C;
  static CRTTIGameScript<MenuMissionEnd> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kActionMissionContinue = 57;
  static constexpr int kActionMissionEnd = 58;
  static constexpr int kCommentPosFlag = 0x100;
  // An image frames its text with this much room around it.
  static constexpr float kFrameExtraWidth = 80.0f;
  static constexpr float kFrameExtraHeight = 30.0f;

  MenuMissionEnd();

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;

  // "Press <end key> - quit to menu, <continue key> - try again." in the
  // player's language; an unbound action names no key.
  std::wstring BuildKeyLine() const;
  // The key that gives the mission action (57 or 58) on this screen.
  virtual std::wstring MissionActionKeyText(int action) const;
  // The image takes the text's extent plus the margins, centred on the text.
  static void FitImageToText(IUIImage* image, const IUIText* text);

  IUIText* m_pTextTitle = nullptr;
  IUIText* m_pTextComment = nullptr;
  IUIText* m_pTextKey = nullptr;
  IUIImage* m_pImage0 = nullptr;
  IUIImage* m_pImage1 = nullptr;
  IUIImage* m_pImage2 = nullptr;
};
