#pragma once
// A level that holds only a UI manager: overlays such as developer text
// windows live in one, created inside a running level module.

#include "platform/engine/level/level.h"

#pragma GCC visibility push(default)

class CUILevel : public ILevel {
 public:
  static constexpr int kClassId = 0x10060;
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
};

#pragma GCC visibility pop
