#pragma once
// A group whose initialisation, showing and hiding are written in a small
// command script rather than in code: "<name>_script.scr" beside the menu
// layouts, with "OnInit", "OnShow" and "OnHide" sections whose commands
// collect children and show, hide or animate them. A hide after a show runs
// the "OnHide" section and leaves the group up (its animation plays); the
// next hide takes it down.

#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"

class ScriptRef;

class ScriptedControl : public IUIGroup {
 public:
  static constexpr int kClassId = 0x280B6;
  static CRTTIGameScript<ScriptedControl> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Where the scripts lie: beside the layouts that place the controls.
  static constexpr const char* kScriptFolder = "Data/menu/scr/";

  void OnInit() override;
  void OnShow() override;
  void Hide() override;

  virtual void RunCommands(const ScriptRef& first);
  virtual void RunOnInit();
  virtual void RunOnShow();
  virtual void RunOnHide();

  const std::string& GetBaseName() const { return m_BaseName; }
  const std::string& GetScriptFileName() const { return m_ScriptFileName; }
  bool IsLoaded() const { return m_bLoaded; }
  const std::vector<IUIElement*>& GetElements() const { return m_Elements; }

 private:
  // Every top-level section of the name, in file order.
  void RunSection(const char* section);

  std::string m_BaseName;
  std::string m_ScriptFileName;
  bool m_bLoaded = false;
  std::vector<IUIElement*> m_Elements;
  bool m_bHideRequested = true;
};
