#pragma once
// Names the level data and other classes refer to, with no code of their own.

#include "games/RoriRUR/Game/Object/GameObject.h"

// Settings object of the level data with nothing of its own; the name is
// spelled as the data has always spelled it.
class VideoAudioSetings : public GameObject {
 public:
  static constexpr int kClassId = 0x2215D;
  static CRTTIGameScript<VideoAudioSetings> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

// What can be collected, by name only: no operations, and nothing implements it.
class ICollectable {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ICollectable() = default;
};
