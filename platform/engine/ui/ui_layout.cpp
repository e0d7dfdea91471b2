/*
 * Turns a layout script into a live UI screen: the text is parsed into a linked list of keywords,
 * and a builder used for one build walks that list, creating elements and applying each line to
 * the element whose block it stands in. Templates are collected before any other line is applied,
 * and skins are flattened from them into property lists. When the tree is complete the initial
 * focus is set, then every element is initialised, then activated. A file that cannot be used
 * still yields a bare screen. The ids of the created elements go to the caller's list, which the
 * deletion at the end uses to tell the layout's own elements from ones attached later.
 */
#include "platform/engine/ui/ui_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptFileSource.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_field_stream.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

// Every keyword a layout may use, declared ahead of the file on the line
// the file's first line continues: a file needs no declarations of its own
// (older ones keep theirs, which say the same) and its line numbers hold.
constexpr const wchar_t* kLayoutKeywords =
    L"!screen(s) !element(s, s) !pos(f, f) !size(f, f) !pivot(f, f) !hidden(i) !text(s) !font(s) !texture(s) "
    L"!disabled(i) !frame(s, f) !stopframe(s, f) !key(s, f, f) !nav(i, s) !prop(s, s) !focus() !fields() !bool(s, i) "
    L"!byte(s, i) !int(s, i) !float(s, f) !string(s, s) !wstring(s, s) !template(s) !skin(s) ";

// Past these a number is a typing error, not a layout.
constexpr double kMaxLayoutCoordinate = 1.0e6;
// Counts the template names open at once in one skin lookup: 16 nested names pass, a 17th is
// refused.
constexpr int kMaxTemplateDepth = 16;

void Report(const std::string& path, const std::string& what) {
  CrashLogWarning("[UILayout] %s: %s\n", path.c_str(), what.c_str());
}

// The reader's complaints, kept for the layout's own line: the parser's
// two lines each (its message, then the line's text) and the layout's own
// made three lines of one fault.
class CLayoutParse final : public CWVParse {
 public:
  using CWVParse::CWVParse;
  // The format attribute counts the hidden this as argument 1, so the format string is 2 and the
  // variable arguments start at 3. A message longer than 255 characters is cut by vsnprintf.
  __attribute__((format(printf, 2, 3))) void ReportError(const char* format, ...) override {
    char message[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // The trailing line end has to go, or the line number added below would land on a line of its
    // own.
    std::string text = message;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    complaints_.push_back(text + " in line " + std::to_string(GetLine()));
  }
  const std::vector<std::string>& Complaints() const { return complaints_; }

 private:
  std::vector<std::string> complaints_;
};

// A damage is told once, by file and content: the menus ask whether a
// layout is usable before they show its screen, and the screen may still be
// built later all the same. The same file damaged anew is told again.
void TellDamage(const std::string& file, const std::wstring& text, const std::string& fault) {
  static std::set<std::pair<std::string, size_t>> told;
  // Keeps the set from growing without end in a long session. The price is that a damage told
  // before the clearing can be told once more.
  if (told.size() > 4096) told.clear();
  // The game names one file both "data\menu\scr\X.xui" and "data/menu/scr/x.xui".
  std::string key = file;
  for (char& c : key) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The key pairs the normalised path with a hash of the text, so a second call with both
  // unchanged inserts nothing and stays silent. The report itself uses the path as the caller
  // spelled it.
  if (told.emplace(std::move(key), std::hash<std::wstring>{}(text)).second) Report(file, fault);
}

// The keywords of a layout file that is there, or null, told once, when it
// is damaged: a half layout would show a screen without the elements its
// code binds, and an empty one a screen that never finishes its entrance.
// What the reader noted but took goes to `notes`.
std::unique_ptr<CWVPARSE_KEYWORD> ReadLayoutFile(const std::string& file, std::vector<std::string>& notes) {
  std::wstring text;
  // A failed load is treated as an empty text, so an unreadable file and one holding only blanks
  // take the same refusal below.
  if (!script_files::LoadWide(file.c_str(), text)) text.clear();
  if (text.find_first_not_of(L" \t\r\n") == std::wstring::npos) {
    TellDamage(file, text, "the layout is empty");
    return nullptr;
  }
  // The added line end closes the last line of a file that stops without one.
  std::wstring whole = kLayoutKeywords + text + L"\r\n";
  CLayoutParse parser(whole.c_str(), whole.size(), file.c_str());
  bool error = false;
  std::unique_ptr<CWVPARSE_KEYWORD> keywords(parser.Parse(error));
  if (error) {
    // Only the first complaint is told, since the later ones are often its consequences. Whatever
    // part of the tree was parsed is freed with the unique_ptr on return.
    const std::vector<std::string>& said = parser.Complaints();
    TellDamage(file, text, said.empty() ? "cannot parse" : "cannot parse: " + said.front());
    return nullptr;
  }
  // Checked apart from the error flag, because a text that stops inside a block can come through
  // the parser without raising it.
  if (parser.EndedInsideBlock()) {
    TellDamage(file, text, "the layout is cut short (it ends inside a block)");
    return nullptr;
  }
  notes = parser.Complaints();
  return keywords;
}

// Null when the parameter is not a string. The pointer leads into the keyword tree and is valid
// only while that tree lives.
const char* TextParam(const CWVPARSE_KEYWORD& keyword, int n) {
  const auto* text = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(n));
  return text ? text->ansi.c_str() : nullptr;
}

// Takes an integer where a float is expected, so both 10 and 10.5 will do. The output may already
// be written when the answer is false: 2000000 is stored and then refused by the range check, so
// callers must test the result before using the value.
bool NumberParam(const CWVPARSE_KEYWORD& keyword, int n, double& value) {
  if (const auto* number = dynamic_cast<const CWVPARSE_FLOAT*>(keyword.Param(n))) {
    value = number->value;
  } else if (const auto* integer = dynamic_cast<const CWVPARSE_INT*>(keyword.Param(n))) {
    value = integer->value;
  } else {
    return false;
  }
  return std::isfinite(value) && std::fabs(value) <= kMaxLayoutCoordinate;
}

// Folds four refusals into one null: no name, an unknown name, a class not derived from the base,
// and an abstract class that could not be created.
CRTTI* UIClass(const char* name, const CRTTI* base) {
  CRTTI* record = name ? engine::rtti::FindClassByName(name) : nullptr;
  return record && record->FromClass(base) && !record->IsAbstract() ? record : nullptr;
}

// A template block: its prop and skin lines, in order; a template read again replaces the first.
void ReadTemplateBlock(const CWVPARSE_KEYWORD& keyword, engine::ui::UITemplates& templates, const std::string& path) {
  const char* name = TextParam(keyword, 0);
  if (std::strcmp(keyword.name, "template") != 0 || !name) {
    Report(path, std::string("not a template: ") + keyword.name);
    return;
  }
  std::vector<engine::ui::SUITemplateEntry>& entries = templates[name];
  // The reference is to the map's own entry, so clearing it drops the earlier definition even when
  // every line of the new block turns out wrong.
  entries.clear();
  for (const CWVPARSE_KEYWORD* inner = keyword.child; inner; inner = inner->next) {
    const char* first = TextParam(*inner, 0);
    const char* second = TextParam(*inner, 1);
    if (std::strcmp(inner->name, "skin") == 0 && first) {
      // A skin entry names another template and leaves its value empty; it is resolved only when
      // the skin is applied, so the named template may be read later.
      entries.push_back({true, first, ""});
    } else if (std::strcmp(inner->name, "prop") == 0 && first && second) {
      entries.push_back({false, first, second});
    } else {
      Report(path, std::string("not a template line: ") + inner->name);
    }
  }
}

// Holds the state of a single build. The request and the id list are kept by reference and must
// outlive the builder, while the templates and the focus gather over the build, so a second layout
// needs a new builder.
class CLayoutBuilder {
 public:
  CLayoutBuilder(const engine::ui::SUILayoutRequest& request, std::vector<int>& built)
      : request_(request), path_(request.path ? request.path : ""), built_(built) {}

  IUIScreen* Build(const CWVPARSE_KEYWORD* keywords);

 private:
  CRTTI* ScreenClass(const CWVPARSE_KEYWORD* keywords) const;
  void Apply(IUIElement* element, const CWVPARSE_KEYWORD& keyword);
  bool ApplyPlace(IUIElement* element, const CWVPARSE_KEYWORD& keyword);
  bool ApplyLook(IUIElement* element, const CWVPARSE_KEYWORD& keyword);
  bool ApplyTimeline(IUIElement* element, const CWVPARSE_KEYWORD& keyword);
  bool ApplyControl(IUIElement* element, const CWVPARSE_KEYWORD& keyword);
  void ApplyFields(IUIElement* element, const CWVPARSE_KEYWORD& keyword);
  void BuildElement(IUIElement* parent, const CWVPARSE_KEYWORD& keyword);
  void ApplySkin(IUIElement* element, const char* name);
  bool CollectSkin(const std::string& name, IUIElement::SProperties& out, std::vector<std::string>& chain);
  const std::vector<engine::ui::SUITemplateEntry>* FindTemplate(const std::string& name) const;
  IUIElement* Create(CRTTI* record, const char* name);
  void Bad(const CWVPARSE_KEYWORD& keyword, const char* why) { Report(path_, std::string(why) + " " + keyword.name); }

  const engine::ui::SUILayoutRequest& request_;
  std::string path_;
  // Ids in order of creation, a parent ahead of its children. The list is appended to, not
  // cleared, here.
  std::vector<int>& built_;
  engine::ui::UITemplates templates_;
  // Zero while no focus line was accepted; a later focus line replaces an earlier one. An id is
  // kept in place of a pointer, so Build looks the control up again before using it.
  int focusId_ = 0;
};

// The registration's class wins, unless the layout names one of its own
// kind: a layout may refine the screen the module asked for.
CRTTI* CLayoutBuilder::ScreenClass(const CWVPARSE_KEYWORD* keywords) const {
  CRTTI* asked = UIClass(request_.screenClass, IUIScreen::GetNativeClass());
  for (const CWVPARSE_KEYWORD* keyword = keywords; keyword; keyword = keyword->next) {
    if (std::strcmp(keyword->name, "screen") != 0) continue;
    // With a usable class asked for, the layout's class must derive from it; otherwise any screen
    // class will do. A layout class that does not fit falls back to the asked one without a
    // report, and only when neither is usable is the line reported and the next screen line tried.
    CRTTI* given = UIClass(TextParam(*keyword, 0), asked ? asked : IUIScreen::GetNativeClass());
    if (given) return given;
    if (asked) return asked;
    Report(path_, std::string("no screen class ") + (TextParam(*keyword, 0) ? TextParam(*keyword, 0) : "?"));
  }
  return asked ? asked : IUIScreen::GetNativeClass();
}

IUIElement* CLayoutBuilder::Create(CRTTI* record, const char* name) {
  auto* element = dynamic_cast<IUIElement*>(engine::ObjectManager().CreateObject(record, name ? name : ""));
  if (!element) return nullptr;
  element->SetLevel(request_.level);
  // Recorded at creation, before the element is attached or configured, so the caller knows of it
  // however the rest of the build goes.
  built_.push_back(element->GetID());
  return element;
}

// Children come before their parent, so an element's OnInit finds the elements below it already
// initialised. The child list is copied because OnInit may attach or detach children, which would
// upset a loop over the live list.
void InitTree(IUIElement* element) {
  for (IUIElement* child : std::vector<IUIElement*>(element->GetChildren())) InitTree(child);
  element->OnInit();
}

// Runs the other way from InitTree: the parent first, then its children. The list is copied only
// after the parent's own activation, so children it attaches in that step are activated too.
void ActivateTree(IUIElement* element) {
  element->FinishActivationSetup(false);
  element->ActivateOnModule();
  for (IUIElement* child : std::vector<IUIElement*>(element->GetChildren())) ActivateTree(child);
}

IUIScreen* CLayoutBuilder::Build(const CWVPARSE_KEYWORD* keywords) {
  // The keywords may be null, for an empty path or an unusable file. The loops below then do
  // nothing and a bare screen is still initialised and activated.
  auto* screen = dynamic_cast<IUIScreen*>(Create(ScreenClass(keywords), request_.screenName));
  if (!screen) return nullptr;
  // A pass of its own for the templates lets a skin line use one that is defined further down the
  // file.
  for (const CWVPARSE_KEYWORD* keyword = keywords; keyword; keyword = keyword->next) {
    if (std::strcmp(keyword->name, "template") == 0) ReadTemplateBlock(*keyword, templates_, path_);
  }
  for (const CWVPARSE_KEYWORD* keyword = keywords; keyword; keyword = keyword->next) {
    if (std::strcmp(keyword->name, "template") == 0 || std::strcmp(keyword->name, "screen") == 0) continue;
    Apply(screen, *keyword);
  }
  // Needed for the screen itself, since BuildElement does the same only for the elements below it.
  // It comes after all lines, when every key is known.
  if (screen->HasPropertyKeys()) screen->UpdateProperties();
  // The focus stands before anyone's OnInit, so the widget starts in its
  // focused look and the screen finds it as its remembered focus.
  if (focusId_) {
    auto* focus = dynamic_cast<IUIElementControl*>(engine::ObjectManager().FindObjectByID(focusId_));
    if (focus && focus->GetScreen() == screen) screen->SetInitialFocus(focus);
  }
  // Two full passes, not one: no element is activated until the whole tree has had its OnInit.
  InitTree(screen);
  ActivateTree(screen);
  return screen;
}

// The layout's own templates hide loaded skins of the same name, also for names reached from
// inside a loaded skin. Null means neither has it.
const std::vector<engine::ui::SUITemplateEntry>* CLayoutBuilder::FindTemplate(const std::string& name) const {
  if (const auto own = templates_.find(name); own != templates_.end()) return &own->second;
  if (!request_.skins) return nullptr;
  const auto loaded = request_.skins->find(name);
  return loaded == request_.skins->end() ? nullptr : &loaded->second;
}

// Flattens a template depth first, putting a nested skin's properties where its line stands. If A
// holds x=1, skin B, y=2 and B holds x=3, the result is x=1, x=3, y=2, so the order of lines
// decides which x is set last. After a failure both the output and the chain are left half filled
// and must be thrown away.
bool CLayoutBuilder::CollectSkin(const std::string& name, IUIElement::SProperties& out,
                                 std::vector<std::string>& chain) {
  // The chain holds only the names being expanded now, as each is popped when done. Using one
  // template twice side by side is therefore allowed; meeting a name again inside itself is a
  // cycle. Nesting beyond the limit gets the same message.
  if (std::find(chain.begin(), chain.end(), name) != chain.end() || chain.size() >= kMaxTemplateDepth) {
    Report(path_, "template cycle at " + name);
    return false;
  }
  const auto* entries = FindTemplate(name);
  if (!entries) {
    Report(path_, "no template " + name);
    return false;
  }
  chain.push_back(name);
  for (const engine::ui::SUITemplateEntry& entry : *entries) {
    if (!entry.skin) {
      out.emplace_back(entry.name, entry.value);
    } else if (!CollectSkin(entry.name, out, chain)) {
      return false;
    }
  }
  chain.pop_back();
  return true;
}

void CLayoutBuilder::ApplySkin(IUIElement* element, const char* name) {
  IUIElement::SProperties properties;
  std::vector<std::string> chain;
  // All or nothing: one unknown or cyclic template anywhere below leaves the element without any
  // of the skin's properties.
  if (CollectSkin(name, properties, chain)) element->SetObjectProperties(properties);
}

void CLayoutBuilder::BuildElement(IUIElement* parent, const CWVPARSE_KEYWORD& keyword) {
  const char* className = TextParam(keyword, 0);
  CRTTI* record = UIClass(className, IUIElement::GetNativeClass());
  IUIElement* element = record ? Create(record, TextParam(keyword, 1)) : nullptr;
  // Covers both an unusable class and a failed creation. The whole block is dropped with it,
  // nested elements included, and the build goes on with the next line.
  if (!element) {
    Report(path_, std::string("no UI class ") + (className ? className : "?"));
    return;
  }
  // Attached before its inner lines are applied, so those lines already work on an element that
  // has its parent and nested elements join a connected tree.
  parent->AttachChild(element);
  for (const CWVPARSE_KEYWORD* inner = keyword.child; inner; inner = inner->next) Apply(element, *inner);
  // Keyed properties start as the keys say at the timeline's start.
  if (element->HasPropertyKeys()) element->UpdateProperties();
  // Comes last, once the child has its own lines, its children and its keyed start values.
  parent->FillElementInstanceParameters(element);
}

// Serves the screen and every nested element alike. Lines take effect in file order, so a prop
// after a skin is written over the skin's value for that property, and a prop before it is written
// first.
void CLayoutBuilder::Apply(IUIElement* element, const CWVPARSE_KEYWORD& keyword) {
  if (std::strcmp(keyword.name, "element") == 0) return BuildElement(element, keyword);
  if (std::strcmp(keyword.name, "skin") == 0) {
    if (const char* name = TextParam(keyword, 0)) return ApplySkin(element, name);
    return Bad(keyword, "wrong parameters for");
  }
  if (std::strcmp(keyword.name, "prop") == 0) {
    const char* name = TextParam(keyword, 0);
    const char* value = TextParam(keyword, 1);
    if (!name || !value) return Bad(keyword, "wrong parameters for");
    element->SetObjectProperty(name, value);
    return;
  }
  if (std::strcmp(keyword.name, "fields") == 0) return ApplyFields(element, keyword);
  if (std::strcmp(keyword.name, "focus") == 0) {
    auto* control = dynamic_cast<IUIElementControl*>(element);
    if (!control || control->IsScreen()) return Bad(keyword, "not a control for");
    // Only noted here; Build hands it to the screen when the tree is complete.
    focusId_ = control->GetID();
    return;
  }
  // The helpers are tried in turn until one claims the keyword. A helper that refuses a bad line
  // still answers true, so the line is not reported a second time as unknown.
  if (ApplyPlace(element, keyword) || ApplyLook(element, keyword) || ApplyTimeline(element, keyword) ||
      ApplyControl(element, keyword)) {
    return;
  }
  Bad(keyword, "unknown keyword");
}

// One line of a fields block into the stream; false when its kind or value
// does not fit.
bool SaveFieldLine(const CWVPARSE_KEYWORD& line, IUIBinaryStream& stream) {
  const char* name = TextParam(line, 0);
  const CWVPARSE_PARAM* value = line.Param(1);
  // Exactly two parameters are allowed, so a third one refuses the line. Name and text lengths are
  // held to the stream's own limits before anything is written.
  if (!name || !value || line.Param(2) || std::strlen(name) > IUIBinaryStream::kMaxName) return false;
  const auto* integer = dynamic_cast<const CWVPARSE_INT*>(value);
  const auto* text = dynamic_cast<const CWVPARSE_STRING*>(value);
  const std::string kind = line.name;
  // Values are checked against the kind and not converted to fit: bool takes only 0 or 1, and byte
  // takes 255 but refuses 256.
  if (kind == "bool" && integer && (integer->value == 0 || integer->value == 1)) {
    stream.SaveBool(name, integer->value != 0);
  } else if (kind == "byte" && integer && integer->value >= 0 && integer->value <= 255) {
    stream.SaveByte(name, static_cast<uint8_t>(integer->value));
  } else if (kind == "int" && integer) {
    stream.SaveInt(name, integer->value);
  } else if (kind == "float" && (integer || dynamic_cast<const CWVPARSE_FLOAT*>(value))) {
    // A float field may be written as a whole number. Without an integer, the branch condition has
    // already proved the value to be a CWVPARSE_FLOAT, which is what allows the static_cast.
    const float number = integer ? static_cast<float>(integer->value) : static_cast<const CWVPARSE_FLOAT*>(value)->value;
    if (!std::isfinite(number)) return false;
    stream.SaveFloat(name, number);
  } else if (kind == "string" && text && text->ansi.size() <= IUIBinaryStream::kMaxText) {
    stream.SaveString(name, text->ansi.c_str());
  } else if (kind == "wstring" && text && text->wide.size() <= IUIBinaryStream::kMaxText) {
    stream.SaveWString(name, text->wide.c_str());
  } else {
    return false;
  }
  return true;
}

// The stream is positional, so one bad line would shift every value after
// it into the wrong field: a block with any bad line is refused whole.
void CLayoutBuilder::ApplyFields(IUIElement* element, const CWVPARSE_KEYWORD& keyword) {
  auto* target = dynamic_cast<IUISerializableObject*>(element);
  if (!target) return Bad(keyword, "no saved fields on the element for");
  IUIBinaryStream stream;
  for (const CWVPARSE_KEYWORD* line = keyword.child; line; line = line->next) {
    if (!SaveFieldLine(*line, stream)) {
      return Report(path_, std::string("wrong field line ") + line->name + " in fields; the block is skipped");
    }
  }
  // The lines were written to one stream and are read back through a second one made from its
  // bytes. The element is not touched until every line has been accepted.
  IUIBinaryStream load(stream.GetBytes());
  target->LoadObjectFields(load);
}

// Each Apply* answers whether the keyword was its own, written or refused.
bool CLayoutBuilder::ApplyPlace(IUIElement* element, const CWVPARSE_KEYWORD& keyword) {
  const bool pos = std::strcmp(keyword.name, "pos") == 0;
  const bool size = std::strcmp(keyword.name, "size") == 0;
  const bool pivot = std::strcmp(keyword.name, "pivot") == 0;
  if (!pos && !size && !pivot && std::strcmp(keyword.name, "hidden") != 0) return false;
  double x = 0.0;
  double y = 0.0;
  // The second number is asked for only where the keyword has one; hidden takes a single number.
  if (!NumberParam(keyword, 0, x) || ((pos || size || pivot) && !NumberParam(keyword, 1, y))) {
    Bad(keyword, "wrong parameters for");
  } else if (pos) {
    element->SetRelativePos(static_cast<float>(x), static_cast<float>(y));
  } else if (pivot) {
    element->SetPivot(vec3(static_cast<float>(x), static_cast<float>(y), 0.0f));
  } else if (size) {
    // Zero is a valid size; only negative values are refused.
    if (x < 0.0 || y < 0.0) Bad(keyword, "negative");
    else element->SetSize(static_cast<float>(x), static_cast<float>(y));
  } else if (x != 0.0) {
    element->Hide();
  }
  return true;
}

bool CLayoutBuilder::ApplyLook(IUIElement* element, const CWVPARSE_KEYWORD& keyword) {
  const bool text = std::strcmp(keyword.name, "text") == 0;
  const bool font = std::strcmp(keyword.name, "font") == 0;
  const bool texture = std::strcmp(keyword.name, "texture") == 0;
  if (!text && !font && !texture) return false;
  const char* value = TextParam(keyword, 0);
  auto* textElement = dynamic_cast<IUIText*>(element);
  auto* image = dynamic_cast<IUIImage*>(element);
  // The element must be of the matching kind: text and font need an IUIText, texture an IUIImage.
  // The checks here are what allow the unchecked pointers in the branches below.
  if (!value || ((text || font) && !textElement) || (texture && !image)) {
    Bad(keyword, "wrong parameters or element for");
  } else if (text) {
    textElement->SetText(value);
  } else if (font) {
    textElement->SetFont(value);
  } else {
    image->SetTexture(value);
  }
  return true;
}

bool CLayoutBuilder::ApplyTimeline(IUIElement* element, const CWVPARSE_KEYWORD& keyword) {
  if (std::strcmp(keyword.name, "key") == 0) {
    const char* property = TextParam(keyword, 0);
    double time = 0.0;
    double value = 0.0;
    // The element has the last word: SetPropertyKey answering false is reported in the same way as
    // a wrong parameter.
    if (!property || !NumberParam(keyword, 1, time) || !NumberParam(keyword, 2, value) ||
        !element->SetPropertyKey(property, time, static_cast<float>(value))) {
      Bad(keyword, "wrong parameters or property for");
    }
    return true;
  }
  const bool stop = std::strcmp(keyword.name, "stopframe") == 0;
  if (!stop && std::strcmp(keyword.name, "frame") != 0) return false;
  const char* name = TextParam(keyword, 0);
  double time = 0.0;
  // A frame needs a name that is not empty and a time from 0 up to the limit NumberParam sets.
  if (!name || !*name || !NumberParam(keyword, 1, time) || time < 0.0) {
    Bad(keyword, "wrong parameters for");
    return true;
  }
  // frame and stopframe differ only in this last flag.
  element->AddNamedFrame(engine::ui::RegisterNFName(name), time, stop);
  return true;
}

bool CLayoutBuilder::ApplyControl(IUIElement* element, const CWVPARSE_KEYWORD& keyword) {
  const bool disabled = std::strcmp(keyword.name, "disabled") == 0;
  if (!disabled && std::strcmp(keyword.name, "nav") != 0) return false;
  auto* control = dynamic_cast<IUIElementControl*>(element);
  double value = 0.0;
  const char* target = TextParam(keyword, 1);
  if (!control || !NumberParam(keyword, 0, value) || (!disabled && !target)) {
    Bad(keyword, "wrong parameters or element for");
  } else if (disabled) {
    // Unlike hidden, a zero has an effect here: disabled(0) switches the control back on, for
    // instance after a skin disabled it.
    control->SetDisabled(value != 0.0);
  } else {
    // The cast drops any fraction, so 2.7 becomes 2; NumberParam's limit keeps the value well
    // within an int. The target is passed on as text and is not looked up here.
    control->SetNavigationLink(static_cast<int>(value), target);
  }
  return true;
}

}  // namespace

namespace engine::ui {

bool ReadUISkinFile(const char* path, UITemplates& templates) {
  const std::string file = path ? path : "";
  // An absent file answers false without a report, unlike one that cannot be parsed.
  if (file.empty() || !fs::exists(file)) return false;
  CWVParse parser(file.c_str());
  bool error = false;
  std::unique_ptr<CWVPARSE_KEYWORD> keywords(parser.Parse(error));
  if (error) {
    Report(file, "cannot parse");
    return false;
  }
  // Templates are added to the caller's map, so several files can be read into one and a later
  // definition of a name wins. True means the file was parsed; single bad blocks are only
  // reported. After a parse error the map is unchanged.
  for (const CWVPARSE_KEYWORD* keyword = keywords.get(); keyword; keyword = keyword->next) {
    ReadTemplateBlock(*keyword, templates, file);
  }
  return true;
}

IUIScreen* BuildUILayoutFromKeywords(const CWVPARSE_KEYWORD* keywords, const SUILayoutRequest& request,
                                     std::vector<int>& built) {
  return CLayoutBuilder(request, built).Build(keywords);
}

IUIScreen* BuildUILayout(const SUILayoutRequest& request, std::vector<int>& built) {
  const std::string file = request.path ? request.path : "";
  std::unique_ptr<CWVPARSE_KEYWORD> keywords;
  // An empty path is a valid request for a bare screen and is not reported; a path naming no file
  // is.
  if (!file.empty() && !fs::exists(file)) {
    Report(file, "no such layout");
  } else if (!file.empty()) {
    // A damaged layout is built bare, as for a missing file.
    std::vector<std::string> notes;
    keywords = ReadLayoutFile(file, notes);
    // Notes are empty when the file was refused. Those of a usable file are reported on every
    // build, while a damage is told once.
    for (const std::string& note : notes) Report(file, note);
  }
  return BuildUILayoutFromKeywords(keywords.get(), request, built);
}

// Runs the full parse and throws the tree away, so it costs as much as reading the layout. Only
// the text is judged: unknown classes or templates show up when the screen is built. The reader's
// notes are dropped.
bool IsUILayoutUsable(const char* path) {
  const std::string file = path ? path : "";
  std::vector<std::string> notes;
  return !file.empty() && fs::exists(file) && ReadLayoutFile(file, notes) != nullptr;
}

// Deletes from the leaves up. Children whose ids are in the list go with the tree, while others
// are detached and live on: with 5 and 6 in the list and 5 holding 6 and 9, deleting 5 removes 6,
// frees 9 from its parent, then removes 5. The root itself is not looked up in the list.
void DeleteUITree(IUIElement* root, const std::vector<int>& built) {
  if (!root) return;
  // Works on a copy, as deleting or detaching a child changes the parent's own list.
  for (IUIElement* child : std::vector<IUIElement*>(root->GetChildren())) {
    if (std::find(built.begin(), built.end(), child->GetID()) != built.end()) {
      DeleteUITree(child, built);
    } else {
      child->DetachFromParent();
    }
  }
  ObjectManager().DeleteObject(root);
}

}  // namespace engine::ui
