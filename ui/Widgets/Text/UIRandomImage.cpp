/*
 * Chooses a frame, a jitter offset and an opacity for an image and hands them over as constants 5
 * and 6 in each post-update. The changing state lives in the level's tables: one entry per pair of
 * image id and owner id, and one frame history per texture name, shared by the images that use
 * that texture. OnInit turns the configured element names into ids, fits the size and sets the
 * shared jitter. OnPostUpdate refreshes the cached owner first, because the opacity, arrow and
 * randomizing checks read only that cache.
 */
#include "ui/Widgets/Text/UIRandomImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "platform/engine/ui/ui_classes.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionSlider.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<UIRandomImage> UIRandomImage::s_RTTI("UIRandomImage", UIRandomImage::kClassId, &NoRTTIFields,
                                                     IUIImage::GetNativeClass());

namespace {

constexpr uint32_t kPostUpdateOnly = 0x2000000;
// OpacityFactor tests these as one continuous range, from kTypeButton to kTypeKeySelect.
constexpr int kTypeButton = 1, kTypeOptionSelect = 2, kTypeOptionSlider = 3, kTypeKeySelect = 4;
constexpr float kMinChangeInterval = 0.08f, kMaxChangeInterval = 0.2f;
constexpr int kAlignLeft = 0x10, kAlignCentre = 0x20, kAlignRight = 0x40;

// Both amplitudes stay at 1 until an OnInit runs with a game present.
struct SJitter {
  float x = 1.0f;
  float y = 1.0f;
};
// One instance serves all images, and each OnInit overwrites it with the current screen size.
SJitter& Jitter() {
  static SJitter jitter;
  return jitter;
}

// Only the exact lower-case "true" counts; null, "1" and "True" all read as false.
bool IsImageFlagTrue(const char* value) { return value && std::strcmp(value, "true") == 0; }

float ScreenResolutionScale(int axis) { return g_pGame ? g_pGame->GetScreenResolutionScale(axis) : 1.0f; }

// Axis 1 is used for widths and 2 for heights. The fraction is cut off, so a margin of 5 at scale
// 1.5 becomes 7.
uint8_t Scaled(int margin, int axis) {
  return static_cast<uint8_t>(static_cast<int>(static_cast<float>(margin) * ScreenResolutionScale(axis)));
}

// Template properties an image takes over from its skin; the change
// percentage stays the image's own.
constexpr const char* kTemplateProperties[] = {
    "AutoAdjustWidth",  "AutoAdjustHeight", "AutoAdjustSizeToMe", "RandomizeOnSelect",  "RandomizeOnFocus",
    "CenterWhileIdle",  "UseOpacityChange", "AutoSizeReference",  "MaskPosItem",        "WidthAdjust",
    "HeightAdjust",     "NextTextureStrideY", "NextTextureStrideX", "RandomizeMulFactor", "NumFrames",
};

}  // namespace

float UIRandomImage::GetJitterX() { return Jitter().x; }
float UIRandomImage::GetJitterY() { return Jitter().y; }

// Returns true when the name is recognised, whatever the value. A null value reads as empty text,
// which makes numbers 0 and flags false.
bool UIRandomImage::SetObjectProperty(const char* name, const char* value) {
  if (!name) return false;
  const char* text = value ? value : "";
  auto is = [name](const char* wanted) { return std::strcmp(name, wanted) == 0; };
  // Accepted as a known name, but nothing is stored here.
  if (is("BaseImage")) return true;
  if (is("NumFrames")) return m_NumTextures = static_cast<uint8_t>(std::atoi(text)), true;
  if (is("ChangePercent")) return m_ChangePercent = static_cast<uint8_t>(std::atoi(text)), true;
  if (is("RandomizeOnSelect")) return m_RandomizeOnSelect = IsImageFlagTrue(value), true;
  if (is("RandomizeOnFocus")) return m_RandomizeOnFocus = IsImageFlagTrue(value), true;
  if (is("CenterWhileIdle")) return m_CenterWhileIdle = IsImageFlagTrue(value), true;
  if (is("UseOpacityChange")) return m_bUseOpacityChange = IsImageFlagTrue(value), true;
  if (is("AutoAdjustWidth")) return m_bAutoAdjustWidth = IsImageFlagTrue(value), true;
  if (is("AutoAdjustHeight")) return m_bAutoAdjustHeight = IsImageFlagTrue(value), true;
  if (is("AutoAdjustSizeToMe")) return m_bAutoAdjustSizeToMe = IsImageFlagTrue(value), true;
  if (is("WidthAdjust")) return m_WidthAdjust = Scaled(std::atoi(text), 1), true;
  if (is("HeightAdjust")) return m_HeightAdjust = Scaled(std::atoi(text), 2), true;
  if (is("AutoSizeReference")) return m_SizeReferenceId = text, true;
  if (is("MaskPosItem")) return m_MaskPosItem = text, true;
  if (is("RandomizeMulFactor")) return m_fRandomizeMulFactor = static_cast<float>(std::atof(text)), true;
  if (is("NextTextureStrideY")) return m_fNextTextureStrideY = static_cast<float>(std::atof(text)), true;
  if (is("NextTextureStrideX")) return m_fNextTextureStrideX = static_cast<float>(std::atof(text)), true;
  return false;
}

void UIRandomImage::SetObjectProperties(const SProperties& properties) {
  for (const auto& property : properties) {
    const std::string& name = property.first;
    const std::string& value = property.second;
    const bool copied = std::any_of(std::begin(kTemplateProperties), std::end(kTemplateProperties),
                                    [&name](const char* wanted) { return name == wanted; });
    if (!copied) continue;
    SetObjectProperty(name.c_str(), value.c_str());
    // A new mask name is looked up afresh at the next start.
    if (name == "MaskPosItem") m_bMaskResolved = false;
  }
}

// Scales the stored margins in place, so at scale 1.5 a margin of 10 becomes 15.
void UIRandomImage::OnCreate() {
  m_WidthAdjust = Scaled(m_WidthAdjust, 1);
  m_HeightAdjust = Scaled(m_HeightAdjust, 2);
}

// Id 0 means no element. Looking the sibling up by id on each call avoids holding a pointer to it
// between updates.
IUIElement* UIRandomImage::Sibling(int id) const {
  IUIElement* parent = GetParent();
  return parent && id ? parent->GetElementByObjectId(id) : nullptr;
}

IUIElement* UIRandomImage::GetMaskElement() const { return Sibling(m_MaskId); }

void UIRandomImage::OnInit() {
  IUIElement* parent = GetParent();
  IUIElement* reference =
      parent && !m_SizeReferenceId.empty() ? parent->FindElement(m_SizeReferenceId.c_str(), false) : nullptr;
  m_SizeReferenceElementId = reference ? reference->GetID() : 0;
  // The flag is set even when no mask was found, so a failed search is not repeated at later
  // inits. The size reference above is searched for every time.
  if (!m_bMaskResolved) {
    IUIElement* mask = parent && !m_MaskPosItem.empty() ? parent->FindElement(m_MaskPosItem.c_str(), false) : nullptr;
    m_MaskId = mask ? mask->GetID() : 0;
    if (mask) SetMaskPositionFrom(mask);
    m_bMaskResolved = true;
  }
  // Needs m_SizeReferenceElementId from above; without a reference it leaves the size alone.
  AutoAdjustSize(0.0f);
  if (g_pGame) {
    // The factors are 1/1280 and 1/720, so a 1920 by 1080 screen gives 1.5 on both axes.
    Jitter().x = static_cast<float>(g_pGame->GetScreenWidth()) * 0.00078125f;
    Jitter().y = static_cast<float>(g_pGame->GetScreenHeight()) * 0.0013888889f;
  }
}

void UIRandomImage::OnActivateOnModule() { RegisterFrameHandler(kPostUpdateOnly); }

// Null when there is no level or it is not a Level; callers check for that.
RandomImageTables* UIRandomImage::Tables() const {
  auto* level = dynamic_cast<Level*>(GetLevel());
  return level ? &level->GetRandomImageTables() : nullptr;
}

// Picks a frame that differs from the previous one and from recent picks for the same texture.
// Images sharing a texture also share its history, which helps keep them from showing the same
// frame. Without tables the pick is plainly random and may repeat.
uint8_t UIRandomImage::PickFrame(uint8_t previous) {
  if (m_NumTextures < 2) return 0;
  RandomImageTables* tables = Tables();
  if (!tables) return static_cast<uint8_t>(RandomIntInRange(0, m_NumTextures));
  const auto found = tables->histories.find(GetTextureName());
  // The first pick for a texture has nothing to avoid; it fills slot 0 and sends the next write to
  // slot 1.
  if (found == tables->histories.end()) {
    const auto frame = static_cast<uint8_t>(RandomIntInRange(0, m_NumTextures));
    STextureHistory& history = tables->histories[GetTextureName()];
    history.frames[0] = frame;
    history.writePosition = 1;
    return frame;
  }
  // Two frames simply alternate. A new image passes kNoFrame, which is not 0, and so gets frame 0.
  if (m_NumTextures == 2) return previous == 0 ? 1 : 0;
  STextureHistory& history = found->second;
  const int checked = std::min(m_NumTextures - 2, STextureHistory::kSlots);
  uint8_t frame = previous;
  // Ends: the previous frame and the checked slots rule out at most all
  // frames but one.
  for (;;) {
    frame = static_cast<uint8_t>(RandomIntInRange(0, m_NumTextures));
    // Tested apart from the history, since other images write to the same slots and may have
    // replaced this image's last pick.
    if (frame == previous) continue;
    if (std::find(history.frames.begin(), history.frames.begin() + checked, frame) ==
        history.frames.begin() + checked) {
      break;
    }
  }
  // Writes wrap after one slot more than the check covers, if kSlots allows. With 4 frames and at
  // least 3 slots, writes cycle through slots 0 to 2 while slots 0 and 1 are checked.
  const int kept = std::min(m_NumTextures - 1, STextureHistory::kSlots);
  history.frames[static_cast<size_t>(history.writePosition % STextureHistory::kSlots)] = frame;
  history.writePosition = (history.writePosition + 1) % kept;
  return frame;
}

// Only looks up and never creates an entry. It uses the owner id from the last refresh, so a
// change of owner shows here after the next post-update.
uint8_t UIRandomImage::GetFrame() const {
  RandomImageTables* tables = Tables();
  if (!tables) return kNoFrame;
  const auto found = tables->states.find({GetID(), m_OwnerId});
  return found == tables->states.end() ? kNoFrame : found->second.frame;
}

void UIRandomImage::RefreshOwner() {
  const IUIElementControl* owner = GetControlOwner();
  // The id is compared as well as the pointer, so a different control at the same address is still
  // noticed and the casts are redone.
  if (owner == m_Owner && (!owner || owner->GetID() == m_OwnerId)) return;
  m_Owner = owner;
  m_OwnerId = owner ? owner->GetID() : 0;
  m_OwnerType = owner ? owner->GetElementType() : 0;
  auto* control = const_cast<IUIElementControl*>(owner);
  m_OwnerButton = dynamic_cast<UIButton*>(control);
  m_OwnerSelect = dynamic_cast<UIOptionTextSelect*>(control);
  m_OwnerSlider = dynamic_cast<UIOptionSlider*>(control);
}

// An opacity change of 30 gives 0.7 and one of 100 gives 0. Zero is also the result when the
// option is off or the owner is not a button of a listed type.
float UIRandomImage::OpacityFactor() const {
  if (!m_bUseOpacityChange || !m_OwnerButton || m_OwnerType < kTypeButton || m_OwnerType > kTypeKeySelect) {
    return 0.0f;
  }
  return 1.0f - static_cast<float>(m_OwnerButton->GetOpacityChange()) * 0.01f;
}

// An arrow image reacts only to its own side: with the left arrow hovered, "LeftArrow" and
// "LAShade" return true while "RightArrow" stays false.
bool UIRandomImage::ArrowHighlighted() const {
  uint8_t left = 0, right = 0;
  if (m_OwnerType == kTypeOptionSelect && m_OwnerSelect) {
    left = m_OwnerSelect->GetLeftArrowState(), right = m_OwnerSelect->GetRightArrowState();
  } else if (m_OwnerType == kTypeOptionSlider && m_OwnerSlider) {
    left = m_OwnerSlider->GetLeftArrowState(), right = m_OwnerSlider->GetRightArrowState();
  } else {
    return false;
  }
  const std::string name = GetName();
  constexpr uint8_t kHovered = 2;
  return (right == kHovered && (name == "RightArrow" || name == "RAShade")) ||
         (left == kHovered && (name == "LeftArrow" || name == "LAShade"));
}

// A hovered arrow is enough on its own, even with both flags off; focus and selection each need
// their flag.
bool UIRandomImage::Randomizing() const {
  if (ArrowHighlighted()) return true;
  if (!m_Owner) return false;
  return (m_RandomizeOnFocus && m_Owner->IsFocus()) || (m_RandomizeOnSelect && m_Owner->IsSelected());
}

void UIRandomImage::OnPostUpdate() {
  RefreshOwner();
  SetMaskPositionFrom(GetMaskElement());
  RandomImageTables* tables = Tables();
  if (!tables) return;
  // The owner is part of the key, so an image that moves to another owner gets a separate state.
  const std::pair<int, int> key{GetID(), m_OwnerId};
  auto found = tables->states.find(key);
  if (found == tables->states.end()) {
    SRandomImageState fresh;
    // kNoFrame tells PickFrame that there is no earlier frame to avoid.
    fresh.frame = PickFrame(kNoFrame);
    fresh.nextChangeTime = RandomFloatInRange(kMinChangeInterval, kMaxChangeInterval);
    fresh.changed = true;
    fresh.imageId = GetID();
    fresh.ownerId = m_OwnerId;
    found = tables->states.emplace(key, fresh).first;
  }
  // The reference stays valid through the PickFrame call below, which changes the histories but
  // not this map.
  SRandomImageState& state = found->second;
  const float opacity = OpacityFactor();
  // For a key-select owner, the image named "Frame" is visible only while the button is busy.
  if (m_OwnerType == kTypeKeySelect && m_OwnerButton && std::strcmp(GetName(), "Frame") == 0) {
    SetOpacity(m_OwnerButton->IsBusy() ? 1.0f : 0.0f);
  }
  if (Randomizing()) {
    const double now = GetTime();
    if (now > state.nextChangeTime) {
      state.changed = true;
      state.nextChangeTime = now + RandomFloatInRange(kMinChangeInterval, kMaxChangeInterval);
      const float x = Jitter().x, y = Jitter().y;
      // At jitter 1 the shift is up to 5 sideways and 2 up or down, before the image's own factor;
      // at jitter 1.5 these become 7.5 and 3.
      state.offset.x = RandomFloatInRange(-5.0f * x, 5.0f * x) * m_fRandomizeMulFactor;
      state.offset.y = RandomFloatInRange(-2.0f * y, 2.0f * y) * m_fRandomizeMulFactor;
      // The offset changes at every interval, the frame only on this roll. A ChangePercent of 0
      // keeps the frame fixed.
      if (RandomIntInRange(0, 100) < m_ChangePercent) state.frame = PickFrame(state.frame);
    }
  } else if (m_CenterWhileIdle) {
    // Only the offset returns to zero; the frame stays. With the flag off, the last offset is held
    // too.
    state.offset = vec3();
  }
  const float frame = static_cast<float>(state.frame);
  SetConst(6, vec4(state.offset.x, state.offset.y, state.offset.z, 0.0f));
  // Frame 3 with a stride of 0.25 shifts the texture by 0.75. This is sent while idle as well, so
  // opacity changes still come through.
  SetConst(5, vec4(frame * m_fNextTextureStrideX, frame * m_fNextTextureStrideY, 0.0f, opacity));
}

// Fits the image around its reference plus a margin on both sides. It works from the current
// position and size, so all new values are computed before SetSize at the end.
void UIRandomImage::AutoAdjustSize(float extraWidth) {
  if (!m_bAutoAdjustWidth && !m_bAutoAdjustHeight) return;
  IUIElement* reference = Sibling(m_SizeReferenceElementId);
  if (!reference) return;
  auto* text = dynamic_cast<IUIText*>(reference);
  float extentWidth = reference->GetWidth(), extentHeight = reference->GetHeight();
  // For text the measured extent replaces the element's box, so the image wraps the words and not
  // the empty space around them.
  if (text) text->GetTextExtent(extentWidth, extentHeight);
  // With nothing to frame, the image hides and keeps its size; a later call that finds content
  // shows it again.
  if (extentWidth <= 0.0f) {
    Hide();
    return;
  }
  Show();
  extentWidth += extraWidth;
  float width = GetWidth(), height = GetHeight();
  float x = GetX(), y = GetY();
  const float widthAdjust = m_WidthAdjust, heightAdjust = m_HeightAdjust;
  // Here the image keeps its position, and a text reference is given the image's new size and
  // position instead.
  if (m_bAutoAdjustSizeToMe) {
    if (m_bAutoAdjustWidth) width = extentWidth + 2.0f * widthAdjust;
    if (m_bAutoAdjustHeight) height = extentHeight + 2.0f * heightAdjust;
    if (text) {
      text->SetSize(width, height);
      text->SetRelativePos(x, y);
    }
  } else {
    if (m_bAutoAdjustWidth) {
      const float newWidth = extentWidth + 2.0f * widthAdjust;
      // A reference that is not text must get the centre flag, because the left and right branches
      // use the text pointer.
      const int flags = text ? text->GetTextPosFlags() : kAlignCentre;
      if (flags & kAlignLeft) {
        x = text->GetX() - widthAdjust;
      } else if (flags & kAlignCentre) {
        // Shrinking from 200 to 120 moves x by 40, which keeps the middle in place.
        x += (width - newWidth) * 0.5f;
      } else if (flags & kAlignRight) {
        // The right edge ends one margin past the text's box. With text at 50, width 200, margin
        // 10 and new width 120, x is 140 and the edge 260.
        x = text->GetX() + text->GetWidth() - newWidth + widthAdjust;
      }
      width = newWidth;
    }
    if (m_bAutoAdjustHeight) {
      const float newHeight = extentHeight + 2.0f * heightAdjust;
      y += (height - newHeight) * 0.5f;
      height = newHeight;
    }
    SetRelativePos(x, y);
  }
  SetSize(width, height);
}

// The element ids found by OnInit are not written, only the names they are found by.
void UIRandomImage::SaveObjectFields(IUIBinaryStream& stream) const {
  stream.SaveString("m_MaskPosItem", m_MaskPosItem.c_str());
  stream.SaveByte("m_NumTextures", m_NumTextures);
  stream.SaveByte("m_ChangePercent", m_ChangePercent);
  stream.SaveBool("m_RandomizeOnSelect", m_RandomizeOnSelect);
  stream.SaveBool("m_RandomizeOnFocus", m_RandomizeOnFocus);
  stream.SaveBool("m_CenterWhileIdle", m_CenterWhileIdle);
  stream.SaveBool("m_bAutoAdjustWidth", m_bAutoAdjustWidth);
  stream.SaveBool("m_bAutoAdjustHeight", m_bAutoAdjustHeight);
  stream.SaveBool("m_bAutoAdjustSizeToMe", m_bAutoAdjustSizeToMe);
  stream.SaveBool("m_bUseOpacityChange", m_bUseOpacityChange);
  stream.SaveString("m_SizeReferenceId", m_SizeReferenceId.c_str());
  stream.SaveByte("m_WidthAdjust", m_WidthAdjust);
  stream.SaveByte("m_HeightAdjust", m_HeightAdjust);
  stream.SaveFloat("m_fNextTextureStrideY", m_fNextTextureStrideY);
  stream.SaveFloat("m_fNextTextureStrideX", m_fNextTextureStrideX);
  stream.SaveFloat("m_fRandomizeMulFactor", m_fRandomizeMulFactor);
}

// Reads carry no field names, so their order and types must match SaveObjectFields; a new field
// goes in the same place in both.
void UIRandomImage::LoadObjectFields(IUIBinaryStream& stream) {
  m_MaskPosItem = stream.LoadString(m_MaskPosItem.c_str());
  m_NumTextures = stream.LoadByte(m_NumTextures);
  m_ChangePercent = stream.LoadByte(m_ChangePercent);
  m_RandomizeOnSelect = stream.LoadBool(m_RandomizeOnSelect);
  m_RandomizeOnFocus = stream.LoadBool(m_RandomizeOnFocus);
  m_CenterWhileIdle = stream.LoadBool(m_CenterWhileIdle);
  m_bAutoAdjustWidth = stream.LoadBool(m_bAutoAdjustWidth);
  m_bAutoAdjustHeight = stream.LoadBool(m_bAutoAdjustHeight);
  m_bAutoAdjustSizeToMe = stream.LoadBool(m_bAutoAdjustSizeToMe);
  m_bUseOpacityChange = stream.LoadBool(m_bUseOpacityChange);
  m_SizeReferenceId = stream.LoadString(m_SizeReferenceId.c_str());
  m_WidthAdjust = stream.LoadByte(m_WidthAdjust);
  m_HeightAdjust = stream.LoadByte(m_HeightAdjust);
  m_fNextTextureStrideY = stream.LoadFloat(m_fNextTextureStrideY);
  m_fNextTextureStrideX = stream.LoadFloat(m_fNextTextureStrideX);
  m_fRandomizeMulFactor = stream.LoadFloat(m_fRandomizeMulFactor);
}
