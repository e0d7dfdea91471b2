/*
 * Gives the control, group, html, scene and screen classes their runtime type records, and runs
 * the replaceable cells of the html element. Each of these records is a function-local static that
 * asks for its parent's record first, so the chain control, scene, screen is built in that order
 * from any starting point. Cells are registered against the current source, then found by id and
 * given new values, while the source text itself stays unchanged.
 */
#include "platform/engine/ui/ui_classes.h"

#include "platform/engine/core/rtti.h"
#include "platform/filesystem/utf8.h"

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

// The static exists once per T, so each class needs its own T; name, id and parent count only on
// the first call.
template <typename T>
CRTTI* UIRecord(const char* name, int id, CRTTI* parent) {
  static CRTTI record(name, id, nullptr, parent, nullptr, nullptr, false, false, static_cast<int>(sizeof(T)),
                      &CreateUI<T>);
  return &record;
}

// Runs the lambda during load, so these five records are built without waiting for a first use.
[[maybe_unused]] const bool kUIRecordsAtLoad = [] {
  IUIElementControl::GetNativeClass();
  IUIGroup::GetNativeClass();
  IUIHtml::GetNativeClass();
  IUIScene::GetNativeClass();
  IUIScreen::GetNativeClass();
  return true;
}();

// Classes the script manager marks that have no engine behaviour of their
// own here; their records let game classes name them as parents.
CRTTI gUIVisualRecord("IUIVisual", 0x10074, nullptr, IUIElementView::GetNativeClass(), nullptr, nullptr, false, true,
                      0);
// These records pass size 0 and no create function, unlike those from UIRecord. The parent comes
// from a function call, not from another global.
CRTTI gUICanvasRecord("IUICanvas", 0x10075, nullptr, IUIElement::GetNativeClass(), nullptr, nullptr, false, true, 0);
CRTTI gUIImagePresenterRecord("IUIImagePresenter", 0x10077, nullptr, IUIImage::GetNativeClass(), nullptr, nullptr,
                              false, true, 0);
CRTTI gUITextPresenterRecord("IUITextPresenter", 0x10078, nullptr, IUIText::GetNativeClass(), nullptr, nullptr, false,
                             true, 0);
CRTTI gUIHtmlPresenterRecord("IUIHtmlPresenter", 0x10079, nullptr, IUIHtml::GetNativeClass(), nullptr, nullptr, false,
                             true, 0);
CRTTI gUIHtmlControlRecord("IUIHtmlControl", 0x1007A, nullptr, IUIElementControl::GetNativeClass(), nullptr, nullptr,
                           false, true, 0);
CRTTI gUIHtmlBackgroundRecord("IUIHtmlBackground", 0x1007B, nullptr, IUIHtml::GetNativeClass(), nullptr, nullptr,
                              false, true, 0);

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
  return UIRecord<IUIScene>("IUIScene", kUISceneClassId, IUIElementControl::GetNativeClass());
}
CRTTI* IUIScene::GetRTTI() const { return GetNativeClass(); }

CRTTI* IUIScreen::GetNativeClass() {
  return UIRecord<IUIScreen>("IUIScreen", kUIScreenClassId, IUIScene::GetNativeClass());
}
CRTTI* IUIScreen::GetRTTI() const { return GetNativeClass(); }

// ---- the rich-text element's cells -----------------------------------------------------------

namespace {

// Null text and a failed encoding both give an empty string: Register then refuses the name with
// -1, while ReplaceText stores an empty value.
std::string Utf8(const wchar_t* text) {
  std::string out;
  return text && fs::utf8::encode_strict(text, out) ? out : std::string();
}

}  // namespace

// The name is matched as a plain substring, so the source must be set first. Registering a name
// twice makes two cells with separate ids. SetSourceString drops the cells but not the counter:
// after cells 0 and 1, a new source makes the next cell 2, and the old ids find nothing.
int IUIHtml::Register(const std::string& name, bool image) {
  if (name.empty() || source_.find(name) == std::string::npos) return -1;
  cells_.push_back(SCell{nextCellId_, name, image, image ? std::string() : name});
  return nextCellId_++;
}

int IUIHtml::RegisterTextElement(const wchar_t* name) {
  return Register(Utf8(name), false);
}

int IUIHtml::RegisterImageElement(const char* name) { return Register(name ? name : "", true); }

// The pointer leads into the vector, so a later registration or a new source can invalidate it.
const IUIHtml::SCell* IUIHtml::FindCell(int id) const {
  for (const SCell& cell : cells_) {
    if (cell.id == id) return &cell;
  }
  return nullptr;
}

bool IUIHtml::ReplaceText(int id, const wchar_t* text) {
  auto* cell = const_cast<SCell*>(FindCell(id));
  // A cell keeps its kind: a text id is refused by ReplaceImage and an image id here, with the
  // value untouched.
  if (!cell || cell->image) return false;
  cell->value = Utf8(text);
  return true;
}

bool IUIHtml::ReplaceImage(int id, const char* texture) {
  auto* cell = const_cast<SCell*>(FindCell(id));
  if (!cell || !cell->image) return false;
  cell->value = texture ? texture : "";
  return true;
}
