/*
 * Runs a control's start, show and hide behaviour from sections of a script file. OnInit derives
 * the file name from the control's name, and each event loads the script and runs its matching
 * sections through RunCommands. The commands share m_Elements, which persists between sections, so
 * OnShow can act on what OnInit collected.
 */
#include "ui/Widgets/Controls/ScriptedControl.h"

#include <strings.h>

#include <algorithm>

#include "foundation/ScriptCache.h"

CRTTIGameScript<ScriptedControl> ScriptedControl::s_RTTI("ScriptedControl", ScriptedControl::kClassId, &NoRTTIFields,
                                                         IUIGroup::GetNativeClass());

namespace {

bool Is(const CWVPARSE_KEYWORD* keyword, const char* name) { return strcasecmp(keyword->name, name) == 0; }

// The name is resolved on the element itself, so elements with different ids for one frame name
// each jump to their own.
void JumpToNamed(IUIElement* element, const char* frame) {
  if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
}

}  // namespace

void ScriptedControl::OnInit() {
  const std::string name = GetName() ? GetName() : "";
  // A name such as "Panel/left" gives "Panel" and so "Panel_script.scr". Without a slash, find
  // returns npos and the whole name is kept.
  m_BaseName = name.substr(0, name.find('/'));
  m_ScriptFileName = m_BaseName + "_script.scr";
  RunOnInit();
  m_bLoaded = true;
  IUIGroup::OnInit();
}

void ScriptedControl::OnShow() {
  if (m_bLoaded) RunOnShow();
  // Arms the two-step hide again: the next Hide runs the script, and the one after it reaches
  // IUIGroup::Hide.
  m_bHideRequested = false;
  IUIGroup::OnShow();
}

void ScriptedControl::Hide() {
  // The flag starts out true, so a hide before the first show goes straight through without
  // running the section.
  if (m_bHideRequested) {
    IUIGroup::Hide();
    return;
  }
  if (m_bLoaded) RunOnHide();
  m_bHideRequested = true;
}

void ScriptedControl::RunOnInit() { RunSection("OnInit"); }
void ScriptedControl::RunOnShow() { RunSection("OnShow"); }
void ScriptedControl::RunOnHide() { RunSection("OnHide"); }

void ScriptedControl::RunSection(const char* section) {
  // A name that could leave the script folder reads as no script at all.
  if (m_BaseName.empty() || m_BaseName.find('\\') != std::string::npos || m_BaseName.find("..") != std::string::npos) {
    return;
  }
  const std::string path = std::string(kScriptFolder) + m_ScriptFileName;
  ScriptRef root = LoadScript(path.c_str());
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (Is(keyword.Get(), section)) RunCommands(keyword.Child());
  }
  root.Release();
}

void ScriptedControl::RunCommands(const ScriptRef& first) {
  for (ScriptRef command = first; command; command = command.Next()) {
    const CWVPARSE_KEYWORD* keyword = command.Get();
    if (Is(keyword, "FindElement")) {
      // Adds to the list without looking for duplicates, so an element found twice is handled
      // twice; a name not found adds nothing.
      if (IUIElement* found = FindElement(command.GetString(0).c_str(), true)) m_Elements.push_back(found);
    } else if (Is(keyword, "FindAllElements")) {
      m_Elements.clear();
      for (IUIElement* child : GetChildren()) {
        if (child) m_Elements.push_back(child);
      }
    } else if (Is(keyword, "ClearElements")) {
      m_Elements.clear();
    } else if (Is(keyword, "ShowElement")) {
      if (IUIElement* found = FindElement(command.GetString(0).c_str(), true)) found->Show();
    } else if (Is(keyword, "HideElement")) {
      if (IUIElement* found = FindElement(command.GetString(0).c_str(), true)) found->Hide();
    } else if (Is(keyword, "ShowElements")) {
      for (IUIElement* element : m_Elements) element->Show();
    } else if (Is(keyword, "HideElements")) {
      for (IUIElement* element : m_Elements) element->Hide();
    } else if (Is(keyword, "JumpToElementNamedFrame")) {
      // An integer names an element by its place and leaves no frame name:
      // only the string form jumps, and only within the list.
      const CWVPARSE_PARAM* param = keyword->Param(0);
      const bool byIndex = param && param->kind == CWVPARSE_KIND_INT;
      // Without an integer the index is 0, so the string form drives the first collected element.
      // An empty list does nothing.
      const size_t index = byIndex ? static_cast<size_t>(std::max(command.GetInt(0), 0)) : 0;
      const qrv::string frame = command.GetString(0);
      if (index < m_Elements.size() && frame.c_str() && *frame.c_str()) JumpToNamed(m_Elements[index], frame.c_str());
    } else if (Is(keyword, "JumpToNamedFrame")) {
      const qrv::string frame = command.GetString(0);
      for (IUIElement* element : m_Elements) JumpToNamed(element, frame.c_str());
    }
  }
}
