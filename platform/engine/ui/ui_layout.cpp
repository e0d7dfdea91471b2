#include "platform/engine/ui/ui_layout.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_movie_window.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

const char* UILayoutText(const CWVPARSE_KEYWORD& keyword, int n) {
  const auto* text = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(n));
  return text ? text->ansi.c_str() : nullptr;
}

float UILayoutFloat(const CWVPARSE_KEYWORD& keyword, int n) {
  if (const auto* number = dynamic_cast<const CWVPARSE_FLOAT*>(keyword.Param(n))) return number->value;
  if (const auto* number = dynamic_cast<const CWVPARSE_INT*>(keyword.Param(n))) return static_cast<float>(number->value);
  return 0.0f;
}

void ReportUILayout(const std::string& path, const std::string& what) {
  CrashLog("[UILayout] %s: %s\n", path.c_str(), what.c_str());
}

void ApplyUILayoutKeyword(IUIElement* element, const CWVPARSE_KEYWORD& keyword, const std::string& path);

void BuildUILayoutElement(IUIElement* parent, const CWVPARSE_KEYWORD& keyword, const std::string& path) {
  const char* className = UILayoutText(keyword, 0);
  const char* name = UILayoutText(keyword, 1);
  CRTTI* record = className ? engine::rtti::FindClassByName(className) : nullptr;
  IUIElement* element = nullptr;
  if (record && record->FromClass(IUIElement::GetNativeClass())) {
    element = dynamic_cast<IUIElement*>(engine::ObjectManager().CreateObject(record, name ? name : ""));
  }
  if (!element) {
    ReportUILayout(path, std::string("no UI class ") + (className ? className : "?"));
    return;
  }
  parent->AttachChild(element);
  for (const CWVPARSE_KEYWORD* inner = keyword.child; inner; inner = inner->next) {
    ApplyUILayoutKeyword(element, *inner, path);
  }
}

void ApplyUILayoutKeyword(IUIElement* element, const CWVPARSE_KEYWORD& keyword, const std::string& path) {
  if (std::strcmp(keyword.name, "element") == 0) {
    BuildUILayoutElement(element, keyword, path);
  } else if (std::strcmp(keyword.name, "pos") == 0) {
    element->SetRelativePos(UILayoutFloat(keyword, 0), UILayoutFloat(keyword, 1));
  } else if (std::strcmp(keyword.name, "size") == 0) {
    element->SetSize(UILayoutFloat(keyword, 0), UILayoutFloat(keyword, 1));
  } else if (std::strcmp(keyword.name, "hidden") == 0) {
    if (UILayoutFloat(keyword, 0) != 0.0f) element->Hide();
  } else if (std::strcmp(keyword.name, "text") == 0) {
    if (auto* text = dynamic_cast<IUIText*>(element)) text->SetText(UILayoutText(keyword, 0));
  } else {
    ReportUILayout(path, std::string("unknown keyword ") + keyword.name);
  }
}

}  // namespace

namespace engine {

int BuildUILayout(const char* path, const char* screenName) {
  auto* root = dynamic_cast<IUIElement*>(ObjectManager().CreateObject(IUIScreen::GetNativeClass(), screenName));
  if (!root) return 0;
  const std::string file = path ? path : "";
  if (file.empty() || !fs::exists(file)) return root->GetID();
  CWVParse parser(file.c_str());
  bool error = false;
  std::unique_ptr<CWVPARSE_KEYWORD> keywords(parser.Parse(error));
  if (error) {
    ReportUILayout(file, "cannot parse");
    return root->GetID();
  }
  for (const CWVPARSE_KEYWORD* keyword = keywords.get(); keyword; keyword = keyword->next) {
    ApplyUILayoutKeyword(root, *keyword, file);
  }
  return root->GetID();
}

void DeleteUITree(IUIElement* root) {
  if (!root) return;
  // Children first; each leaves its parent's list as it goes.
  const std::vector<IUIElement*> children = root->GetChildren();
  for (IUIElement* child : children) DeleteUITree(child);
  ObjectManager().DeleteObject(root);
}

}  // namespace engine
