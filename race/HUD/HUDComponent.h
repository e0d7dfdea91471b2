#pragma once
// The base of every HUD widget: a group of a HUD layout that registers in the
// HUD manager's table under its class's index, switches on and off with the
// level's per-index flags, sits out while the whole HUD is hidden, and stops
// its per-frame work while it is not shown.

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"

class HUDManager;
class ILevel;
class IGSObject;
class ISaveFile;

class HUDComponent : public IUIGroup {
 public:
  static constexpr int kClassId = 0x220BD;
  static constexpr int kNoIndex = -1;
  static constexpr int kTableSize = 123;
  static constexpr const char* kNetPositionerName = "D_NetGamePositioner";
  static CRTTIGameScript<HUDComponent> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Engine operations.
  void OnInit() override;
  void Hide() override;
  void OnShow() override { SetCanUpdate(true); }
  void OnHide() override { SetCanUpdate(false); }
  // Widgets that update every frame hear OnPostUpdate only while shown.
  void OnActivateOnModule() override;

  // Own operations.
  virtual void Refresh() {}
  virtual void Suspend();
  virtual void Resume();
  virtual void Reset() {}
  virtual void SetContext(IGSObject* viewer, ILevel* level, HUDManager* manager);
  virtual void OnHudHidden() {}
  virtual void OnLevelActivated() {}
  virtual void MoveTopScript() { MoveTop(); }
  virtual bool CanActivate() const { return m_Enabled; }
  virtual bool CanEnable() const { return true; }
  virtual void Activate();
  virtual void Deactivate();
  virtual void OnActivate() {}
  virtual void OnDeactivate() { Hide(); }
  virtual bool IsActive() const { return m_Enabled && m_Active; }
  virtual bool OnKeyPressed(int key, int modifiers) { return (void)key, (void)modifiers, false; }
  virtual void OnMouseMove(float x, float y, int buttons) { (void)x, (void)y, (void)buttons; }
  virtual bool HandleUIMessage(const EUIMessage::SUIMessage* message) { return (void)message, false; }
  virtual void OnPostLoad() {}
  // A widget's own save state, written into the HUD manager's save in the
  // order the screens hold their widgets; most widgets keep none.
  virtual void SaveState(ISaveFile* file) { (void)file; }
  virtual void LoadState(ISaveFile* file) { (void)file; }
  virtual void ShowComponent();

  void SetEnabled(bool enabled);
  void SetActive(bool active);

  int GetHudComponentIndex() const { return m_HudComponentIndex; }
  bool IsEnabled() const { return m_Enabled; }
  bool IsSuspended() const { return m_Suspended; }
  bool IgnoresSuspend() const { return m_IgnoresSuspend; }
  HUDManager* GetHUDManager() const { return m_HUDManager; }
  ILevel* GetContextLevel() const { return m_Level; }
  IGSObject* GetViewer() const { return m_Viewer; }

 protected:
  // Widgets refreshed every frame write a text only when it changed; a
  // missing element is skipped.
  static void SetTextIfChanged(IUIText* text, const wchar_t* value);
  // A layout element of the widget by name (among all descendants unless
  // told otherwise); null when missing or of another class.
  template <class T>
  T* BindElement(const char* name, bool recursive = true) {
    return dynamic_cast<T*>(FindElement(name, recursive));
  }
  // Each widget class fixes its index in its constructor.
  void SetHudComponentIndex(int index) { m_HudComponentIndex = index; }
  void SetIgnoresSuspend(bool ignores) { m_IgnoresSuspend = ignores; }

 private:
  ILevel* m_Level = nullptr;
  IGSObject* m_Viewer = nullptr;
  HUDManager* m_HUDManager = nullptr;
  bool m_IgnoresSuspend = true;
  bool m_Suspended = false;
  int m_HudComponentIndex = kNoIndex;
  bool m_Enabled = false;
  bool m_Active = false;
  bool m_ActiveBeforeSuspend = false;
};
