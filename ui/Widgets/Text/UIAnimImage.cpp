#include "ui/Widgets/Text/UIAnimImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/Random.h"
#include "platform/engine/core/scheduler.h"

CRTTIGameScript<UIAnimImage> UIAnimImage::s_RTTI("UIAnimImage", UIAnimImage::kClassId, &NoRTTIFields,
                                                 IUIImage::GetNativeClass());

namespace {

constexpr float kSixtieth = 1.0f / 60.0f;

}  // namespace

std::string UIAnimImage::FrameTextureName(const std::string& stem, int frame) {
  return stem + (frame < 10 ? "_0" : "_") + std::to_string(frame);
}

void UIAnimImage::OnActivateOnModule() { RegisterFrameHandler(CFrameHandlers::kPostUpdateClass); }

void UIAnimImage::OnInit() {
  if (m_FramesToDiffer >= static_cast<int>(m_NumFrames)) m_FramesToDiffer = 0;
  m_History.assign(static_cast<size_t>(std::max(m_FramesToDiffer + 2, 0)), 0);
  PickNextFrame();
  PickNextFrame();
}

void UIAnimImage::PickNextFrame() {
  const auto draw = [this] { return m_NumFrames == 0 ? 1 : RandomInt(m_NumFrames) + 1; };
  int frame = draw();
  // With too few frames for the history every draw may be in it: the
  // draw is then taken as it comes, so the pick always ends.
  const bool roomy = static_cast<int>(m_NumFrames) > static_cast<int>(m_History.size());
  if (roomy) {
    while (std::find(m_History.begin(), m_History.end(), frame) != m_History.end()) frame = draw();
  }
  if (m_History.empty()) {
    // No history: show the drawn frame in both slots.
    SetTexture(FrameTextureName(m_BaseName, frame).c_str());
    SetMaskTexture(FrameTextureName(m_BaseName, frame).c_str());
    return;
  }
  std::rotate(m_History.begin(), m_History.begin() + 1, m_History.end());
  m_History.back() = static_cast<uint8_t>(frame);
  const int previous = m_History.size() >= 2 ? m_History[m_History.size() - 2] : frame;
  const std::string previousName = FrameTextureName(m_BaseName, previous);
  const std::string newName = FrameTextureName(m_BaseName, frame);
  if (m_Direction) {
    SetMaskTexture(previousName.c_str());
    SetTexture(newName.c_str());
  } else {
    SetTexture(previousName.c_str());
    SetMaskTexture(newName.c_str());
  }
}

void UIAnimImage::OnPostUpdate() {
  if (m_BaseTime <= 0.0f) return;
  const double t = GetTime();
  float phase = static_cast<float>(std::fmod(t, static_cast<double>(m_BaseTime)) / m_BaseTime);
  if (phase - m_LastMod < 0.0f) {
    m_Direction = !m_Direction;
    PickNextFrame();
  }
  m_LastMod = phase;
  if (m_Direction) phase = 1.0f - phase;
  SetColor(vec4(1.0f - phase, phase, 1.0f, 1.0f));
}

void UIAnimImage::GetResourcesUsed(std::vector<std::string>& list) const {
  for (int frame = 0; frame <= m_NumFrames; ++frame) list.push_back(FrameTextureName(m_BaseName, frame));
}

bool UIAnimImage::SetObjectProperty(const char* name, const char* value) {
  const char* text = value ? value : "";
  if (std::strcmp(name, "AnimImage") == 0) {
    m_BaseName = text;
  } else if (std::strcmp(name, "FrameTime") == 0) {
    m_BaseTime = static_cast<float>(std::atof(text)) * kSixtieth;
  } else if (std::strcmp(name, "NumFrames") == 0) {
    m_NumFrames = static_cast<uint8_t>(std::atoi(text));
  } else if (std::strcmp(name, "FramesToDiffer") == 0) {
    m_FramesToDiffer = static_cast<int8_t>(std::atoi(text));
  } else {
    return false;
  }
  return true;
}

void UIAnimImage::SaveObjectFields(IUIBinaryStream& stream) const {
  stream.SaveString("m_BaseName", m_BaseName.c_str());
  stream.SaveFloat("m_BaseTime", m_BaseTime);
  stream.SaveFloat("m_LastMod", m_LastMod);
  stream.SaveByte("m_NumFrames", m_NumFrames);
  stream.SaveByte("m_FramesToDiffer", static_cast<uint8_t>(m_FramesToDiffer));
  stream.SaveBool("m_Direction", m_Direction);
}

void UIAnimImage::LoadObjectFields(IUIBinaryStream& stream) {
  m_BaseName = stream.LoadString(m_BaseName.c_str());
  m_BaseTime = stream.LoadFloat(m_BaseTime);
  m_LastMod = stream.LoadFloat(m_LastMod);
  m_NumFrames = stream.LoadByte(m_NumFrames);
  m_FramesToDiffer = static_cast<int8_t>(stream.LoadByte(static_cast<uint8_t>(m_FramesToDiffer)));
  m_Direction = stream.LoadBool(m_Direction);
}
