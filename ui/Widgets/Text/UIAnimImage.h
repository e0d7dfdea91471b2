#pragma once
// An image that cross-fades without end through a random sequence of the
// frames of a numbered texture set ("<stem>_00", "_01", ...): two frames are
// loaded at a time, as the texture and as the mask, and the colour weight
// moves from one to the other each period; at the period's end the slot that
// has just faded out takes a new frame, never one of the recent ones.

#include <cstdint>
#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_field_stream.h"

class UIAnimImage : public IUIImage, public IUISerializableObject {
 public:
  static constexpr int kClassId = 0x2200A;
  static CRTTIGameScript<UIAnimImage> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static std::string FrameTextureName(const std::string& stem, int frame);

  void OnActivateOnModule() override;
  void OnInit() override;
  void OnPostUpdate() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  bool SetObjectProperty(const char* name, const char* value) override;
  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

  void PickNextFrame();
  const std::vector<uint8_t>& GetHistory() const { return m_History; }
  float GetBaseTime() const { return m_BaseTime; }
  bool GetDirection() const { return m_Direction; }

 private:
  std::string m_BaseName;
  float m_BaseTime = 0.3333f;
  float m_LastMod = 0.0f;
  uint8_t m_NumFrames = 2;
  int8_t m_FramesToDiffer = -2;
  std::vector<uint8_t> m_History;
  bool m_Direction = false;
};
