#pragma once
// UI elements, the few kinds the game drives directly: an element that can be
// shown, hidden, ordered among its siblings and placed; a view with an
// opacity; an image with a texture; a text with a font, colour and outline.
// Headless, nothing is drawn: an element is only its state, which tests read.
// Elements are engine objects, created and deleted through the object manager.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/core/gs_object.h"

#pragma GCC visibility push(default)

class IUIElement : public IGSObject {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  // Leaves its parent; its children are left without one.
  ~IUIElement() override;

  void Show() { shown_ = true; }
  void Hide() { shown_ = false; }
  bool IsShown() const { return shown_; }

  // Children are kept in drawing order: the last is drawn on top.
  bool AttachChild(IUIElement* child);
  void DetachFromParent();
  IUIElement* GetParent() const { return parent_; }
  const std::vector<IUIElement*>& GetChildren() const { return children_; }
  // Drawn above its siblings.
  void MoveTop();

  void SetSize(float width, float height) { size_ = vec3(width, height, 0.0f); }
  float GetWidth() const { return size_.x; }
  float GetHeight() const { return size_.y; }
  // Position of the top-left corner, in pixels from the parent's.
  void SetRelativePos(float x, float y) { pos_ = vec3(x, y, 0.0f); }
  float GetX() const { return pos_.x; }
  float GetY() const { return pos_.y; }

  // The element of that name in this element's subtree (itself included),
  // depth first in drawing order; null when none.
  IUIElement* FindElement(const char* name);
  // Drawn below its siblings.
  void MoveBottom();
  // Position in screen pixels: the parent's screen position is taken off.
  void SetPos(float x, float y);
  float GetScreenX() const;
  float GetScreenY() const;
  // The element's timeline; headless it only remembers the last named frame
  // it was sent to.
  void JumpToNamedFrame(const char* frame) { namedFrame_ = frame ? frame : ""; }
  const std::string& GetNamedFrame() const { return namedFrame_; }

 private:
  std::string namedFrame_;
  IUIElement* parent_ = nullptr;
  std::vector<IUIElement*> children_;
  bool shown_ = true;
  vec3 size_;
  vec3 pos_;
};

class IUIElementView : public IUIElement {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  void SetAlpha(float alpha) { alpha_ = alpha; }
  float GetAlpha() const { return alpha_; }

 private:
  float alpha_ = 1.0f;
};

class IUIImage : public IUIElementView {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  void SetTexture(const char* texture) { texture_ = texture ? texture : ""; }
  const char* GetTexture() const { return texture_.c_str(); }
  void SetBackgroundAlpha(float alpha) { backgroundAlpha_ = alpha; }
  float GetBackgroundAlpha() const { return backgroundAlpha_; }
  // Stops a movie the image shows as its texture; a plain image shows none.
  virtual void StopAVI() {}

 private:
  std::string texture_;
  float backgroundAlpha_ = 1.0f;
};

class IUIText : public IUIElementView {
 public:
  // Headless text metrics: every character is this wide and a line this high.
  static constexpr float kCharWidth = 8.0f;
  static constexpr float kLineHeight = 16.0f;

  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  void SetText(const char* text) { text_ = text ? text : ""; }
  const char* GetText() const { return text_.c_str(); }
  void SetFont(const char* font) { font_ = font ? font : ""; }
  const char* GetFont() const { return font_.c_str(); }
  void SetTextColor(const vec4& colour) { colour_ = colour; }
  vec4 GetTextColor() const { return colour_; }
  void SetOutline(bool outline) { outline_ = outline; }
  bool HasOutline() const { return outline_; }
  // The size the text needs: one line of fixed-width characters.
  void GetTextExtent(float& width, float& height) const;
  void SetShadow(float offsetX, float offsetY) { shadow_[0] = offsetX, shadow_[1] = offsetY; }
  float GetShadowX() const { return shadow_[0]; }
  float GetShadowY() const { return shadow_[1]; }
  void SetAlignment(int flags) { alignment_ = flags; }
  int GetAlignment() const { return alignment_; }
  void SetLineFactor(float factor) { lineFactor_ = factor; }
  float GetLineFactor() const { return lineFactor_; }
  void SetTextScale(float scale) { textScale_ = scale; }
  float GetTextScale() const { return textScale_; }

 private:
  float shadow_[2] = {0.0f, 0.0f};
  int alignment_ = 0;
  float lineFactor_ = 1.0f;
  float textScale_ = 1.0f;
  std::string text_;
  std::string font_;
  vec4 colour_{1.0f, 1.0f, 1.0f, 1.0f};
  bool outline_ = false;
};

#pragma GCC visibility pop
