#include "platform/engine/ui/ui_classes.h"

#include "platform/engine/core/rtti.h"

namespace {

constexpr int kUIScreenClassId = 0x10056;
constexpr int kUIElementControlClassId = 0x10070;
constexpr int kUIGroupClassId = 0x10071;
constexpr int kUIHtmlClassId = 0x10072;
constexpr int kUISceneClassId = 0x10073;

template <typename T>
CRTTIObject* CreateUI() {
  return new T;
}

template <typename T>
CRTTI* UIRecord(const char* name, int id, CRTTI* parent) {
  static CRTTI record(name, id, nullptr, parent, nullptr, nullptr, false, false, static_cast<int>(sizeof(T)),
                      &CreateUI<T>);
  return &record;
}

// Classes the script manager marks that have no engine behaviour of their
// own here; their records let game classes name them as parents.
CRTTI* AbstractUIRecord(const char* name, int id, CRTTI* parent) {
  return new CRTTI(name, id, nullptr, parent, nullptr, nullptr, false, true, 0);
}

[[maybe_unused]] const bool kUIRecordsAtLoad = [] {
  IUIElementControl::GetNativeClass();
  IUIGroup::GetNativeClass();
  IUIHtml::GetNativeClass();
  IUIScene::GetNativeClass();
  IUIScreen::GetNativeClass();
  static CRTTI* const records[] = {
      AbstractUIRecord("IUIVisual", 0x10074, IUIElementView::GetNativeClass()),
      AbstractUIRecord("IUICanvas", 0x10075, IUIElement::GetNativeClass()),
      AbstractUIRecord("IUICursor", 0x10076, IUIImage::GetNativeClass()),
      AbstractUIRecord("IUIImagePresenter", 0x10077, IUIImage::GetNativeClass()),
      AbstractUIRecord("IUITextPresenter", 0x10078, IUIText::GetNativeClass()),
      AbstractUIRecord("IUIHtmlPresenter", 0x10079, IUIHtml::GetNativeClass()),
      AbstractUIRecord("IUIHtmlControl", 0x1007A, IUIElementControl::GetNativeClass()),
      AbstractUIRecord("IUIHtmlBackground", 0x1007B, IUIHtml::GetNativeClass()),
  };
  (void)records;
  return true;
}();

}  // namespace

CRTTI* IUIElementControl::GetNativeClass() {
  return UIRecord<IUIElementControl>("IUIElementControl", kUIElementControlClassId, IUIElement::GetNativeClass());
}
CRTTI* IUIElementControl::GetRTTI() const { return GetNativeClass(); }

std::string IUIElementControl::GetNavigationLink(int direction) const {
  const auto found = links_.find(direction);
  return found == links_.end() ? std::string() : found->second;
}

CRTTI* IUIGroup::GetNativeClass() {
  return UIRecord<IUIGroup>("IUIGroup", kUIGroupClassId, IUIElement::GetNativeClass());
}
CRTTI* IUIGroup::GetRTTI() const { return GetNativeClass(); }

CRTTI* IUIHtml::GetNativeClass() {
  return UIRecord<IUIHtml>("IUIHtml", kUIHtmlClassId, IUIElementView::GetNativeClass());
}
CRTTI* IUIHtml::GetRTTI() const { return GetNativeClass(); }

CRTTI* IUIScene::GetNativeClass() {
  return UIRecord<IUIScene>("IUIScene", kUISceneClassId, IUIElement::GetNativeClass());
}
CRTTI* IUIScene::GetRTTI() const { return GetNativeClass(); }

CRTTI* IUIScreen::GetNativeClass() {
  return UIRecord<IUIScreen>("IUIScreen", kUIScreenClassId, IUIElement::GetNativeClass());
}
CRTTI* IUIScreen::GetRTTI() const { return GetNativeClass(); }
