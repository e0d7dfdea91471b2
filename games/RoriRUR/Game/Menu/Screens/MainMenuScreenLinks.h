#pragma once
// What a main-menu screen asks of the main-menu module that shows it. The
// module implements this; a screen on a level without it skips these steps.

class IUICursor;
class IUIScreen;

class IMainMenuScreenHost {
 public:
  virtual ~IMainMenuScreenHost() = default;
  virtual void ShowMenuScreen(int id, void* data, bool flag, int showMode) = 0;
  // 1: the screen shown next keeps the other screens.
  virtual void SetTransitionType(int type) = 0;
  virtual IUIScreen* GetMenuScreen(int id, bool force) const = 0;
  // A switch to a screen starts: its background layout, and whether the
  // module's 3D scene is reset.
  virtual void OnScreenSwitchStarts(int backgroundFill, bool sceneSwitch) = 0;
  // The screen that may appear before the previous one has left.
  virtual bool MayShowBeforePreviousLeft(int id) const = 0;
  virtual bool IsInputBlocked() const = 0;
  virtual int GetPackState() const = 0;
  virtual int GetMainMenuScreenId() const = 0;
  virtual void QuitIfRequested() = 0;
  virtual void RevertResolutionChange() = 0;
  virtual void CloseAllDialogs() = 0;
  // The cursor of the module's cursor screen; none without one.
  virtual IUICursor* GetMenuCursor() const { return nullptr; }
  // The screen the module shows at present; -1 for none.
  virtual int GetCurrentScreenId() const { return -1; }
};

// The front end's main menu screen: the module hands it the sign-in notices
// and the game's quit question.
class IMenuMainScreen {
 public:
  virtual ~IMenuMainScreen() = default;
  // The signed-in user or profile changed.
  virtual void OnUserChanged() = 0;
  // The platform's overlay closed.
  virtual void OnSystemUIClosed() = 0;
  virtual void ShowExitDialog() = 0;
};
