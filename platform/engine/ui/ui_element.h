#pragma once
// UI elements: a tree of engine objects under a screen, each with its own
// timeline (ui_timeline.h). An element is shown, hidden, ordered among its
// siblings and placed; a view adds alpha, colour and a mask; an image its
// texture and shader constants; a text its text, font and metrics. Headless,
// nothing is drawn: an element is only its state, which tests read.
// Elements are engine objects, created and deleted through the object
// manager; a screen's elements belong to the screen's level.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/ui/ui_timeline.h"

#pragma GCC visibility push(default)

namespace EUIMessage {
// A widget's report of a user action; the codes are the widgets' own.
struct SUIMessage {
  int type = 0;
  int senderId = 0;
  int value = 0;
};
}  // namespace EUIMessage

class IUIElementControl;

class IUIElement : public IUIElementTimeLine {
 public:
  using SProperties = std::vector<std::pair<std::string, std::string>>;

  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  // Leaves its parent; its children are left without one.
  ~IUIElement() override;

  // Widgets that show or hide parts of themselves with their own flag
  // override these; OnShow and OnHide follow a change of the flag only.
  virtual void SetVisible(bool visible);
  bool IsVisible() const { return shown_; }
  virtual void Show() { SetVisible(true); }
  virtual void Hide() { SetVisible(false); }
  bool IsShown() const { return shown_; }
  // The flag as a freshly built tree starts with, before anyone saw it: no
  // callbacks (a loaded screen waits for its Show hidden).
  void InitVisible(bool visible) { shown_ = visible; }
  virtual void OnShow() {}
  virtual void OnHide() {}
  // A direct child's flag changed (after its own OnShow or OnHide), or a
  // child came or went: holders that follow what they hold override these.
  virtual void OnChildShow(IUIElement* child) { (void)child; }
  virtual void OnChildHide(IUIElement* child) { (void)child; }
  virtual void OnAttachChild(IUIElement* child) { (void)child; }
  virtual void OnDetachChild(IUIElement* child) { (void)child; }
  // Visible with every element above it.
  bool IsActuallyVisible() const;

  // Children are kept in drawing order: the last is drawn on top. A child
  // never becomes its own ancestor.
  bool AttachChild(IUIElement* child);
  bool AttachToElement(IUIElement* parent) { return parent && parent->AttachChild(this); }
  void DetachFromParent();
  IUIElement* GetParent() const { return parent_; }
  const std::vector<IUIElement*>& GetChildren() const { return children_; }
  // The direct children, in drawing order, appended to the list.
  void FillChildList(std::vector<IUIElement*>& list) const { list.insert(list.end(), children_.begin(), children_.end()); }
  // Deletes the children, then the element itself: the caller's pointer dies.
  // While the UI dispatches input or a message the element only leaves its
  // parent and goes at the frame's end, so the dispatch never walks freed
  // memory.
  void DeleteThisRecursive();
  // Lets go of the tree around the element: it leaves its parent and its
  // children are deleted; the element itself stays for its owner to delete.
  void ReleaseHierarchy();
  // Drawn above its siblings; a screen above the screens of its layer.
  void MoveTop();
  // Drawn below its siblings.
  void MoveBottom();

  // The element of that name among the children, or (recursive) anywhere
  // below, depth first in drawing order; never the element itself.
  IUIElement* FindElement(const char* name, bool recursive = true);
  // The element of that object id below this one; null when none.
  IUIElement* GetElementByObjectId(int id);
  // The nearest control above this element.
  IUIElementControl* GetControlOwner() const;
  IUIElementControl* GetControlParent() const { return GetControlOwner(); }
  // The element's id is the name its layout (or its maker) gave it.
  const char* GetId() const { return GetName(); }
  void SetId(const char* id) { SetName(id); }
  // Who the element is in a log line: its path from its screen.
  std::string GetDebugId() const;

  // The layout's size lands here too: a widget that lays out its children
  // by its own size overrides it.
  virtual void SetSize(const vec3& size) { size_ = size; }
  void SetSize(float width, float height) { SetSize(vec3(width, height, size_.z)); }
  vec3 GetSize() const { return size_; }
  float GetWidth() const { return size_.x; }
  float GetHeight() const { return size_.y; }
  float GetSizeX() const { return size_.x; }
  float GetSizeY() const { return size_.y; }
  // The width as the layout author gives it, before the screen's scale.
  void SetLogicSizeX(float width) { size_.x = width; }
  // The width alone, through SetSize as every resize goes.
  void SetSizeX(float width) { SetSize(vec3(width, size_.y, size_.z)); }
  // Position of the top-left corner, in pixels from the parent's.
  void SetRelativePos(float x, float y) { pos_ = vec3(x, y, 0.0f); }
  void SetRelativePos(const vec3& pos) { pos_ = pos; }
  vec3 GetRelativePos() const { return pos_; }
  // Where the element's left edge stands in its parent, at its top: a caret
  // or a selection bar placed beside a text starts there.
  vec3 GetRelativePosLeftAnchor() const { return vec3(pos_.x, pos_.y, 0.0f); }
  float GetX() const { return pos_.x; }
  float GetY() const { return pos_.y; }
  // Position in screen pixels: the parent's screen position is taken off.
  void SetPos(float x, float y);
  float GetScreenX() const;
  float GetScreenY() const;
  vec3 GetPos() const { return vec3(GetScreenX(), GetScreenY(), pos_.z); }
  void SetOpacity(float opacity) { opacity_ = opacity; }
  float GetOpacity() const { return opacity_; }
  // Drawing scale about the element's corner; the box used for input keeps its size.
  void SetScale(const vec3& scale) { scale_ = scale; }
  vec3 GetScale() const { return scale_; }
  // Drawing rotation in degrees about the element's corner.
  void SetRotation(float degrees) { rotation_ = degrees; }
  float GetRotation() const { return rotation_; }
  // The point the element is turned and placed about, from its corner (the
  // layout's "pivot"); the corner itself by default.
  void SetPivot(const vec3& pivot) { pivot_ = pivot; }
  vec3 GetPivot() const { return pivot_; }
  // Kept for the renderer: whether it snaps the element to whole pixels (on
  // by default); smooth scrolling turns it off.
  void SetRoundPosition(bool round) { roundPosition_ = round; }
  bool GetRoundPosition() const { return roundPosition_; }
  // The engine's second flag byte, kept for the renderer.
  void SetElementFlags2(uint8_t bits, bool on) {
    flags2_ = static_cast<uint8_t>(on ? (flags2_ | bits) : (flags2_ & ~bits));
  }
  uint8_t GetElementFlags2() const { return flags2_; }
  // Files the element wants loaded before it shows (sounds, materials);
  // gathered with its pack's textures.
  virtual void GetResourcesUsed(std::vector<std::string>& list) const { (void)list; }

  // Layout properties by name; an element that knows none ignores them.
  virtual bool SetObjectProperty(const char* name, const char* value) { return (void)name, (void)value, false; }
  // A skin template's properties, in the template's order.
  virtual void SetObjectProperties(const SProperties& properties);
  // The layout built a child of this element with its keywords, before any
  // OnInit: an owner sets up the children it sizes itself.
  virtual void FillElementInstanceParameters(IUIElement* child) { (void)child; }
  // Once the layout built the element and everything below it; children
  // hear it before their parents.
  virtual void OnInit() {}

  // Which input the element and what lies below it take; `children` sets
  // the whole subtree alike.
  void ProcessInputs(bool on, bool children = false);
  void ProcessMouse(bool on, bool children = false);
  void ProcessKb(bool on, bool children = false);
  void ProcessJoy(bool on, bool children = false);
  bool IsProcessingMouse() const { return mouseInput_; }
  bool IsProcessingKb() const { return kbInput_; }
  bool IsProcessingJoy() const { return joyInput_; }
  // The screen point lies inside the element's box.
  bool InExtents(float x, float y) const;
  // A UI message on its way up from its sender; true consumes it.
  virtual bool ProcessMessage(const EUIMessage::SUIMessage* message) { return (void)message, false; }
  // A copy of the element and everything below it, of the same classes,
  // attached to `parent` (none: left alone): the engine's state, the
  // registered fields and the field stream's copied, then OnInit below
  // first. Null when the class cannot be created.
  IUIElement* Clone(IUIElement* parent);
  // A line of the element's own state for the UI snapshot; empty by default.
  virtual std::string GetDebugStateText() const { return std::string(); }

  bool CanAdvanceTimeline() const override { return CanUpdate() && IsActuallyVisible(); }
  void AppendTreeOrder(std::vector<int>& order) const override;
  std::vector<IUIElementTimeLine*> GetTimelineChildren() const override;

 protected:
  // Each class copies its own engine state after its base's (Clone).
  virtual void CopyUIState(const IUIElement& from);
  // "opacity" is keyed on every element's timeline.
  // Opacity, the relative position along x or y (a marker slid along a
  // scale), the width or height (a picture grown into its frame) and the
  // rotation in degrees (a card dealt onto the screen with a swing).
  bool IsKeyableProperty(const std::string& property) const override {
    return property == "opacity" || property == "x" || property == "y" || property == "width" ||
           property == "height" || property == "rotation";
  }
  void ApplyPropertyValue(const std::string& property, float value) override;
  // The engine's own note of a change of the flag, after OnShow or OnHide:
  // a screen root takes its place among the shown screens here, whatever
  // path showed or hid it.
  virtual void NoteVisibilityChange(bool visible) { (void)visible; }

 private:
  IUIElement* parent_ = nullptr;
  std::vector<IUIElement*> children_;
  void SetInputFlag(bool IUIElement::*flag, bool on, bool children);

  bool shown_ = true;
  bool mouseInput_ = true;
  bool kbInput_ = true;
  bool joyInput_ = true;
  float opacity_ = 1.0f;
  vec3 size_;
  vec3 pos_;
  vec3 scale_{1.0f, 1.0f, 1.0f};
  float rotation_ = 0.0f;
  vec3 pivot_;
  bool roundPosition_ = true;
  uint8_t flags2_ = 0;
};

class IUIElementView : public IUIElement {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  void SetAlpha(float alpha) { alpha_ = alpha; }
  float GetAlpha() const { return alpha_; }
  void SetColor(const vec4& colour) { colour_ = colour; }
  vec4 GetColor() const { return colour_; }
  // The element whose picture masks this one; kept by id, so one deleted
  // since reads as none.
  void SetMaskSource(const IUIElement* source) { maskSourceId_ = source ? source->GetID() : 0; }
  IUIElement* GetMaskSource() const;
  // The mask's rectangle on screen, taken from where the element stands
  // now (it is not followed afterwards); null clears it.
  void SetMaskPositionFrom(const IUIElement* source);
  bool HasMaskPosition() const { return hasMaskPosition_; }
  vec4 GetMaskPosition() const { return maskPosition_; }  // x, y, width, height
  // Kept for the renderer: the material the view is drawn with and the
  // texture its mask cuts it by; empty for the defaults.
  void SetSpriteMaterial(const char* material) { spriteMaterial_ = material ? material : ""; }
  const char* GetSpriteMaterial() const { return spriteMaterial_.c_str(); }
  void SetMaskTexture(const char* texture) { maskTexture_ = texture ? texture : ""; }
  const char* GetMaskTexture() const { return maskTexture_.c_str(); }
  // The mask texture laid over the view where it stands now, so a picture
  // moved since an earlier mask is cut by its own rectangle; an empty name
  // takes the mask off.
  void SetMaskTextureAndCoords(const char* texture);

 protected:
  void CopyUIState(const IUIElement& from) override;

 private:
  float alpha_ = 1.0f;
  vec4 colour_{1.0f, 1.0f, 1.0f, 1.0f};
  int maskSourceId_ = 0;
  bool hasMaskPosition_ = false;
  vec4 maskPosition_{0.0f, 0.0f, 0.0f, 0.0f};
  std::string spriteMaterial_;
  std::string maskTexture_;
};

class IUIImage : public IUIElementView {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  void SetTexture(const char* texture) { texture_ = texture ? texture : ""; }
  const char* GetTexture() const { return texture_.c_str(); }
  const char* GetTextureName() const { return texture_.c_str(); }
  // The picture by the name the data gives ("menu_race_oval.tga" shows
  // "menu_race_oval"): the renderer finds each texture under its base name.
  void SetTextureTrimExtension(const char* texture);
  // The image shows no picture at all.
  void SetNoTexture() { texture_.clear(); }
  void SetBackgroundAlpha(float alpha) { backgroundAlpha_ = alpha; }
  float GetBackgroundAlpha() const { return backgroundAlpha_; }
  // Stops a movie the image shows as its texture; a plain image shows none.
  virtual void StopAVI() {}
  // Shows the film as the image's texture from `startFrame`; `onEnd` runs
  // once when a film that does not loop has run its length. A plain image
  // plays none (false), nor does a file that does not exist.
  virtual bool PlayAVI(const char* file, int startFrame, bool loop, bool paused, bool flag,
                       std::function<void()> onEnd = {}) {
    return (void)file, (void)startFrame, (void)loop, (void)paused, (void)flag, (void)onEnd, false;
  }
  // The image shows a frame of a film now.
  virtual bool IsAviFrame() const { return false; }
  // The film has delivered its first frame (a decoder needs a moment after
  // the start); a plain image never has one.
  virtual bool IsAviReady() const { return false; }
  // Numbered shader constants; zero for one never set.
  void SetConst(int index, const vec4& value) { shaderConstants_[index] = value; }
  vec4 GetConst(int index) const;
  const std::map<int, vec4>& GetConsts() const { return shaderConstants_; }
  // Where the mask sits over the picture, in pixels, how it is stretched and
  // turned (radians); an untouched mask covers the picture as it is.
  void SetMaskPosition(float x, float y) { maskX_ = x, maskY_ = y; }
  void SetMaskScale(float x, float y) { maskScaleX_ = x, maskScaleY_ = y; }
  // The same, under the names the menus call them by.
  void MaskSetPosition(float x, float y) { SetMaskPosition(x, y); }
  void MaskSetScale(float x, float y) { SetMaskScale(x, y); }
  void SetMaskRotation(float radians) { maskRotation_ = radians; }
  float GetMaskX() const { return maskX_; }
  float GetMaskY() const { return maskY_; }
  float GetMaskScaleX() const { return maskScaleX_; }
  float GetMaskScaleY() const { return maskScaleY_; }
  float GetMaskRotation() const { return maskRotation_; }
  bool IsMaskMoved() const {
    return maskX_ != 0.0f || maskY_ != 0.0f || maskScaleX_ != 1.0f || maskScaleY_ != 1.0f || maskRotation_ != 0.0f;
  }
  // The image shows the last frame the renderer drew (the game behind a
  // pause menu) in place of its texture.
  void SetSepcialBackBufferTexture() { backBuffer_ = true; }
  bool ShowsBackBuffer() const { return backBuffer_; }

 protected:
  void CopyUIState(const IUIElement& from) override;

 private:
  std::string texture_;
  float backgroundAlpha_ = 1.0f;
  std::map<int, vec4> shaderConstants_;
  float maskX_ = 0.0f, maskY_ = 0.0f, maskScaleX_ = 1.0f, maskScaleY_ = 1.0f, maskRotation_ = 0.0f;
  bool backBuffer_ = false;
};

class IUIText : public IUIElementView {
 public:
  // The font size of a font the game never registered.
  static constexpr float kDefaultFontSize = 16.0f;

  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  // Shows the host's translation of the text's "&Key&" parts.
  virtual void SetText(const char* text);
  // Shows the text as given, untranslated.
  virtual void SetTextExplicit(const wchar_t* text);
  void ClearText();
  // What the text was set from (the keys, before translation).
  const char* GetText() const { return text_.c_str(); }
  const std::wstring& GetShownText() const { return shown_; }
  void SetFont(const char* font) { font_ = font ? font : ""; }
  const char* GetFont() const { return font_.c_str(); }
  void SetTextColor(const vec4& colour) { colour_ = colour; }
  vec4 GetTextColor() const { return colour_; }
  void SetOutline(bool outline) { outline_ = outline; }
  bool HasOutline() const { return outline_; }
  // Kept for the renderer: the outline's width in pixels and its colour.
  void SetOutlineSize(float size) { outlineSize_ = size; }
  float GetOutlineSize() const { return outlineSize_; }
  void SetOutlineColor(const vec4& colour) { outlineColour_ = colour; }
  vec4 GetOutlineColor() const { return outlineColour_; }
  // Pixels added to (or, negative, taken from) the gap between the lines of
  // a multi-line text.
  void SetLineSpacingAdjust(float pixels) { lineSpacingAdjust_ = pixels; }
  float GetLineSpacingAdjust() const { return lineSpacingAdjust_; }
  // The renderer grows the text with the display's resolution when set.
  void SetScaleToResolution(bool on) { scaleToResolution_ = on; }
  bool IsScaleToResolution() const { return scaleToResolution_; }
  // The size the shown text needs: its longest line's characters at half
  // the font size each, scaled, and one font size a line.
  void GetTextExtentReal(float& width, float& height) const;
  void GetTextExtent(float& width, float& height) const { GetTextExtentReal(width, height); }
  // The size another text would need in this text's font and scales.
  void GetTextExtentOf(const std::wstring& text, float& width, float& height) const;
  // How far from the text's left edge the last character of `text` ends.
  float GetTextLastCharPos(const std::wstring& text) const;
  // The size the game registered the font with; the default when none.
  float GetFontSize() const;
  void SetShadow(float offsetX, float offsetY) { shadow_[0] = offsetX, shadow_[1] = offsetY; }
  float GetShadowX() const { return shadow_[0]; }
  float GetShadowY() const { return shadow_[1]; }
  // Where the text sits in its box (the position flags).
  void SetAlignment(int flags) { alignment_ = flags; }
  int GetAlignment() const { return alignment_; }
  int GetTextPosFlags() const { return alignment_; }
  void SetLineFactor(float factor) { lineFactor_ = factor; }
  float GetLineFactor() const { return lineFactor_; }
  void SetTextScale(float scale) { textScale_ = scale; }
  float GetTextScale() const { return textScale_; }
  // The font's own scale, on top of the text scale (a label shrunk to fit).
  void SetFontScale(float scale) { fontScale_ = scale; }
  float GetFontScale() const { return fontScale_; }
  void SetUseMask(bool use) { useMask_ = use; }
  bool GetUseMask() const { return useMask_; }
  void SetTextPosFlags(int flags) { alignment_ = flags; }
  // Kept for the renderer: a slanted face and how far it leans.
  void SetItalic(bool italic) { italic_ = italic; }
  bool IsItalic() const { return italic_; }
  void SetItalicSlope(float slope) { italicSlope_ = slope; }
  float GetItalicSlope() const { return italicSlope_; }
  // Kept for the renderer, which wraps a multi-line text at its box; the
  // extent counts the text's own line breaks only.
  void SetMultiline(bool multiline) { multiline_ = multiline; }
  bool IsMultiline() const { return multiline_; }
  // The lines `text` takes in this text's font when broken to `width`
  // (the element's own width when negative): characters by the extent's
  // metric, breaks at blanks, a word longer than a line cut where it must.
  // The text's own line breaks always break. With `dropBreakBlanks` the
  // blanks a break falls on are left out.
  void GetTextLines(std::vector<std::wstring>& lines, const std::wstring& text, float width, bool wrap,
                    bool dropBreakBlanks) const;
  // The lines the shown text takes at the element's width; 0 when empty.
  int GetTextLinesCount() const;

 protected:
  void CopyUIState(const IUIElement& from) override;

 private:
  float shadow_[2] = {0.0f, 0.0f};
  int alignment_ = 0;
  float lineFactor_ = 1.0f;
  float textScale_ = 1.0f;
  float fontScale_ = 1.0f;
  std::string text_;
  std::wstring shown_;
  std::string font_;
  vec4 colour_{1.0f, 1.0f, 1.0f, 1.0f};
  bool outline_ = false;
  float outlineSize_ = 1.0f;
  vec4 outlineColour_{0.0f, 0.0f, 0.0f, 1.0f};
  float lineSpacingAdjust_ = 0.0f;
  bool scaleToResolution_ = true;
  bool useMask_ = false;
  bool italic_ = false;
  float italicSlope_ = 0.0f;
  bool multiline_ = false;
};

#pragma GCC visibility pop
