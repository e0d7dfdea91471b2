#pragma once
// The race game's movie overlay: the framework's belts and caption, a
// subtitle line over a strip sized to its text, and up to four dialogue
// choices of the running conversation, each with its pad button's glyph.

#include <array>
#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Menu/Screens/UIGameMovieBackground.h"

class IUIGroup;
class IUIImage;
class IUIText;

class UIGameMovieBackgroundQX : public UIGameMovieBackground {
 public:
  static constexpr int kClassId = 0x2803B;
  static CRTTIGameScript<UIGameMovieBackgroundQX> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kChoiceCount = 4;
  static constexpr const char* kTextFont = "Tahoma 14";
  static constexpr const char* kGlyphFont = "Good Times 12";
  // The glyph of choice 0 to 3.
  static const char* GlyphKey(int choice);

  void OnInit() override;
  void ShowSubtitles(const std::string& text, int id) override;
  void HideSubtitles(int id) override;

  IUIText* GetOptionText(int i) const { return m_pOptionTexts[static_cast<size_t>(i)]; }
  IUIText* GetOptionButton(int i) const { return m_pOptionButtons[static_cast<size_t>(i)]; }
  IUIImage* GetLineBackground() const { return m_pLineBackground; }

 private:
  std::array<IUIText*, kChoiceCount> m_pOptionTexts{};
  std::array<IUIGroup*, kChoiceCount> m_pOptionGroups{};
  std::array<IUIText*, kChoiceCount> m_pOptionButtons{};
  IUIImage* m_pLineBackground = nullptr;
  vec3 m_vTextPos;
  vec3 m_vTextSize;
};
