#pragma once
// The font test scene: the character set in one of the level's UI fonts
// over a plain background, filling the screen. The arrow keys step through
// the fonts (left and right) and the font's scale (up and down), Home and
// End switch the background between black and red, Backspace takes the
// scale back to 1 and the keys 1, 2 and 3 switch the video mode between
// 640 x 480, 800 x 600 and 1024 x 768.
//
// A level places it by its class name: the scene then stands in a screen
// of its own on that level (the layout "FontTest.xui") and holds its focus,
// so the keys reach it.

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"

class IUIImage;
class IUIText;

class FontGenerator : public IUIScene {
 public:
  static constexpr int kClassId = 0x22102;
  static constexpr const char* kSceneName = "FontTest";
  static constexpr const char* kScreenLayout = "data\\menu\\scr\\FontTest.xui";
  static constexpr int kTextPosFlags = 34;
  static constexpr float kScaleStep = 0.01f;
  static CRTTIGameScript<FontGenerator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static const char* GetCharacterSet();

  void OnCreate() override;
  void OnInit() override;
  bool OnKeyPressed(int key, wchar_t character) override;
  std::string GetDebugStateText() const override;

  virtual bool SetFont(const char* font);
  virtual void SetFontScale(float scale);
  virtual float GetFontScale() const;
  virtual void SetText(const char* text);
  virtual void ShowCharacterSet();
  virtual void NextFont();
  virtual void PrevFont();
  virtual void ScaleUp() { SetFontScale(GetFontScale() + kScaleStep); }
  virtual void ScaleDown() { SetFontScale(GetFontScale() - kScaleStep); }
  virtual void ShowInfo() {}
  virtual void ShowScene() { Show(); }

  // Puts a scene the level file placed into its own screen on the level.
  void HostInLevelScreen();

  int GetFontIndex() const { return m_FontIndex; }
  const std::string& GetCurrentFontId() const { return m_CurrentFontId; }
  IUIText* GetTextChild() const { return m_pText; }
  IUIImage* GetBackground() const { return m_pBackground; }

 private:
  void SetVideoMode(int width, int height, float scale);
  void FitToScreen();

  std::string m_CurrentFontId;
  IUIText* m_pText = nullptr;
  IUIImage* m_pBackground = nullptr;
  int m_FontIndex = -1;
};
