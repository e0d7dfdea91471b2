#pragma once
// What a dashboard screen tells the profile dashboard module that shows it:
// its back stack moves, its transitions and its dialogs' answers. A screen
// on a level that is no dashboard module skips these.

class IUIScreen;

class IDashboardScreenHost {
 public:
  virtual ~IDashboardScreenHost() = default;
  virtual void PushScreen(int id, IUIScreen* from, void* data) = 0;
  // Target -1: the screen before.
  virtual void PopScreen(int target, IUIScreen* from, void* data) = 0;
  virtual void OnScreenTransOutStart(IUIScreen* screen) = 0;
  virtual void OnScreenTransOutEnd(IUIScreen* screen) = 0;
  virtual void OnMessageBoxFirstButton(int typeCode) = 0;
  virtual void OnMessageBoxSecondButton(int typeCode) = 0;
};
