#pragma once
// The text records the logs and objectives menus show: a line of text with
// its scale, colour and flag; a log entry; an objective's text.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "ui/Widgets/UIData.h"

class SpriteTextInfo : public IUIData {
 public:
  explicit SpriteTextInfo(const std::wstring& text) : SpriteTextInfo(text, 1.0f) {}
  SpriteTextInfo(const std::wstring& text, float scale) : SpriteTextInfo(text, scale, vec3(1.0f, 1.0f, 1.0f), false) {}
  SpriteTextInfo(const std::wstring& text, float scale, const vec3& colour, bool flag);

  bool Equals(const SpriteTextInfo* other) const;

  std::wstring m_Text;
  float m_Scale = 1.0f;
  vec3 m_Colour;
  bool m_Flag = false;
};

// A log entry's line: its text, colour and scale.
class LogItem : public SpriteTextInfo {
 public:
  LogItem(const std::wstring& text, const vec3& colour, float scale) : SpriteTextInfo(text, scale, colour, false) {}
};

class ObjectiveTextInfo {
 public:
  ObjectiveTextInfo(std::string text, bool flag) : m_Text(std::move(text)), m_Flag(flag) {}
  // An objective without text of its own equals none.
  bool Equals(const ObjectiveTextInfo* other) const;

  std::string m_Text;
  bool m_Flag = false;
};
