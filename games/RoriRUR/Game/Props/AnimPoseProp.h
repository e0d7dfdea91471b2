#pragma once
// A posed figure of the level (the corral's scarecrow): its body plays one
// clip on a model animation channel, paced by a wanted speed, and a pose
// blender lays its arm's pose over it. The figure states its wish to the
// channel every frame, as riders and gunners do.

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Props/AnimPoseBlender.h"
#include "games/RoriRUR/Game/Props/ModelAnimChannel.h"

class AnimPoseProp : public ModelObject {
 public:
  static constexpr int kClassId = 0x22E80;
  static constexpr int kSaveChunkId = 1351;
  static constexpr uint32_t kFrameMask = 0x200000;

  static CRTTIGameScript<AnimPoseProp> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnFrame() override;
  // "channel animation=A phase=P speed=S blender layers=N ...".
  void DescribeState(std::string& out) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  ModelAnimChannel& GetChannel() { return m_Channel; }
  AnimPoseBlender& GetBlender() { return m_Blender; }
  // What the figure asks its channel for each frame.
  ModelAnimRequest& GetRequest() { return m_Request; }

  // Registered fields.
  qrv::string m_BodyAnim;
  float m_WantedSpeed = 0.0f;
  qrv::string m_PoseAnim;
  float m_PoseBlendTime = 0.5f;

 private:
  void ApplyPoses();

  ModelAnimChannel m_Channel;
  AnimPoseBlender m_Blender;
  ModelAnimRequest m_Request;
};
