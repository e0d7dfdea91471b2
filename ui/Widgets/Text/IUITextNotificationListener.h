#pragma once
// How a framed text tells the backgrounds sized to it that it changed.

class IUITextNotificationListener {
 public:
  virtual ~IUITextNotificationListener() = default;
  virtual void OnTextChanged() = 0;
};
