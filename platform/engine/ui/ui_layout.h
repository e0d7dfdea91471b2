#pragma once
// UI layout files (".xui"): the elements of a screen in the configuration-
// script syntax. Each element names an engine UI class and its name; its
// place and size, whether it starts hidden, and its children follow in its
// block:
//
//   !element(s, s)   class name ("IUIImage", "IUIText", "IntroMovieWindow"...), name
//   !pos(f, f)       position in pixels from the parent's
//   !size(f, f)
//   !hidden(i)       1: starts hidden
//   !text(s)         text elements: their text
//   element("IUIImage", "Logo") {
//     pos(10.0, 20.0)
//     size(256.0, 128.0)
//   }
//
// An unknown class or keyword is skipped with a crash-log line; the rest of
// the file still builds. Elements are engine objects of no level.

#pragma GCC visibility push(default)

class IUIElement;

namespace engine {

// Builds a root element ("IUIScreen", the screen's name) and the file's
// elements under it. Answers the root's id; a file that does not exist or
// does not parse gives a root without children.
int BuildUILayout(const char* path, const char* screenName);
// Deletes the element and everything under it.
void DeleteUITree(IUIElement* root);

}  // namespace engine

#pragma GCC visibility pop
