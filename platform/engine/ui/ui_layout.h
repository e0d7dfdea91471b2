#pragma once
// UI layout files (".xui"): a screen's elements in the configuration-script
// syntax. Top-level keywords apply to the screen itself; each element names
// an engine or game UI class and its name, and its block holds its own
// keywords and its children. The reader declares these keywords itself (a
// file may still declare them, as older files do):
//
//   !screen(s)        the screen's class (an IUIScreen class)
//   !element(s, s)    class name ("IUIImage", "IUIText", "IUIMovieWindow"...), name
//   !pos(f, f)        position in pixels from the parent's
//   !size(f, f)
//   !hidden(i)        1: starts hidden
//   !text(s)          text elements: their text (translated)
//   !font(s)          text elements: their font
//   !texture(s)       images: their texture
//   !disabled(i)      controls: 1 starts disabled
//   !frame(s, f)      a named frame of the element's timeline at a time (60 a second)
//   !stopframe(s, f)  the same, and the timeline rests there
//   !key(s, f, f)     a property key of the timeline: property ("opacity"),
//                     time, value; linear between keys
//   !nav(i, s)        controls: the element a navigation direction leads to
//   !focus()          controls: the screen's focus from the start (before
//                     any OnInit, without focus callbacks)
//   !prop(s, s)       a property for the element's class (SetObjectProperty)
//   !fields()         a widget's saved fields, loaded where the block stands;
//                     its lines, in the widget's own order (base class first):
//   !bool(s, i) !byte(s, i) !int(s, i) !float(s, f) !string(s, s) !wstring(s, s)
//                     field name, value (bool 0 or 1, byte 0..255)
//   !template(s)      top level: a skin template, a block of prop and skin lines
//   !skin(s)          applies a template: the layout's own, else the level's loaded skins
//   element("IUIImage", "Logo") {
//     pos(10.0, 20.0)
//     frame("Show", 0.0)
//     stopframe("EndShow", 30.0)
//   }
//
// Building goes: each element created by class (its OnCreate), then its
// keywords in file order; once the whole tree stands, OnInit children before
// parents (the screen last), then activation on the module, parents first.
// Bad input (an unknown class or keyword, a parameter of the wrong kind, a
// number out of range, a template that names itself) writes one crash-log
// line and is skipped: the rest of the file still builds.

#include <map>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

class CWVPARSE_KEYWORD;
class ILevel;
class IUIElement;
class IUIScreen;

namespace engine::ui {

struct SUITemplateEntry {
  bool skin = false;  // names another template; else a property and its value
  std::string name;
  std::string value;
};
using UITemplates = std::map<std::string, std::vector<SUITemplateEntry>>;

// The templates at a skin file's top level join `templates`; false when the
// file cannot be read.
bool ReadUISkinFile(const char* path, UITemplates& templates);

struct SUILayoutRequest {
  const char* path = "";
  // A screen class asked for by name; an empty or unfitting one leaves the
  // layout's choice, else IUIScreen.
  const char* screenClass = "";
  const char* screenName = "";
  ILevel* level = nullptr;
  const UITemplates* skins = nullptr;
};

// The screen and its elements, null only when no screen could be created.
// A missing, empty, cut-short or unparsable file writes one crash-log line
// (an empty path none) and gives an empty screen. `built` receives the ids of every element made here.
IUIScreen* BuildUILayout(const SUILayoutRequest& request, std::vector<int>& built);
// Whether the file holds a whole layout: there, not empty, parsed to its
// end. A screen whose layout is not usable is as good as one without a
// layout. A damaged file is told in one line, here or by the build of its
// screen, whichever reads it first; a missing one is not.
bool IsUILayoutUsable(const char* path);
// The same over keywords already parsed (the fuzzer's way in).
IUIScreen* BuildUILayoutFromKeywords(const CWVPARSE_KEYWORD* keywords, const SUILayoutRequest& request,
                                     std::vector<int>& built);
// Deletes the elements of the tree that the layout built; others attached
// since (labels, widgets of other owners) leave it alive.
void DeleteUITree(IUIElement* root, const std::vector<int>& built);

}  // namespace engine::ui

#pragma GCC visibility pop
