// Key texts of the game actions for menus and hints, and the "%KEY(name)"
// placeholders of hint texts.

#include <cwchar>
#include <cwctype>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"

namespace {

constexpr const wchar_t* kKeyPlaceholderOpen = L"%KEY(";
constexpr const wchar_t* kKeyPlaceholderClose = L")";
// Binding texts answer the placeholders below this index.
constexpr int kFirstCompositeAction = 42;

// Gives an empty text while the tools service does not exist, so the composite texts built on it
// come out empty too.
std::wstring InputTextOf(const char* key) {
  if (!g_pTools) return std::wstring();
  const qrv::wstring text = g_pTools->TranslateText(key);
  return std::wstring(text.c_str(), text.length());
}

std::wstring ActionKeyText(int action, const GameInputController* controller) {
  return GetInputActionBindingText(action, controller);
}

// Actions that stand for another when they show no key of their own.
int SubstituteAction(int action, const GameInputController* controller) {
  if ((action == 125 || action == 127 || action == 129) && controller && controller->GetAction(action) &&
      ActionKeyText(action, controller).empty()) {
    return action - 1;
  }
  return action;
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

}  // namespace

std::wstring GetInputActionBindingText(int action, const GameInputController* controller) {
  // A missing controller, a missing action and an unbound action all end in the same empty text. A
  // caller that must tell them apart has to ask GetAction first.
  const InputAction* runtime = controller ? controller->GetAction(action) : nullptr;
  if (!runtime) return std::wstring();
  const qrv::wstring text = runtime->GetBindingText();
  return std::wstring(text.c_str(), text.length());
}

std::wstring GetInputActionKeyName(int action, const GameInputController* controller, bool assign) {
  // The substitution comes before the key assignment: when 127 and 126 both show no key, it is 126
  // that gets the free one.
  action = SubstituteAction(action, controller);
  if (!controller || !controller->GetAction(action)) return L"???";
  std::wstring text = ActionKeyText(action, controller);
  if (text.empty() && assign && g_pSettings) {
    g_pSettings->AssignFreeKey(action);
    // The text is read again from the run-time action, and it stays empty if that action still
    // shows no binding.
    text = ActionKeyText(action, controller);
  }
  return text;
}

std::wstring GetInputActionText(int action, const GameInputController* controller) {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  // Without settings the preset counts as 0, which gives the mouse and key texts instead of the
  // thumb stick ones.
  const int preset = input ? input->GetKeyboardPreset() : 0;
  const bool swapped = input && input->IsPairSwapped();
  switch (action) {
    case 101:
      if (preset == 0 || preset == 5) return InputTextOf("&Mouse&");
      if (preset == 1 || preset == 3) return InputTextOf("&[RThumb]&");
      if (preset == 2 || preset == 4) return InputTextOf("&[LThumb]&");
      return std::wstring();
    case 102: {
      if (preset == 1 || preset == 3) return InputTextOf("&[LThumb]&");
      if (preset == 2 || preset == 4) return InputTextOf("&[RThumb]&");
      if (preset != 0 && preset != 5) return std::wstring();
      std::wstring joined;
      for (int part : {0, 1, 116, 117}) {
        // The separator waits until something has been joined, so unbound parts at the front leave
        // no leading slash.
        if (!joined.empty()) joined += L" / ";
        joined += GetInputActionKeyName(part, controller, false);
      }
      return joined;
    }
    case 105:
      return GetInputActionKeyName(127, controller, false);
    case 106:
      return GetInputActionKeyName(60, controller, false);
    case 107:
      // The swap exchanges the actions behind 107 and 108: 120 and 119 normally, 119 and 120 when
      // the pair is swapped.
      return GetInputActionKeyName(swapped ? 119 : 120, controller, false);
    case 108:
      return GetInputActionKeyName(swapped ? 120 : 119, controller, false);
    default:
      return std::wstring();
  }
}

// Compares without regard to case, against the whole action name and against the name without its
// wrapping. The lowest index wins when two actions share a name.
int FindInputActionByName(const std::wstring& name) {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  if (!input || name.empty()) return -1;
  const std::wstring wanted = Lower(name);
  for (int action = 0; action < input->GetActionCount(); ++action) {
    const qrv::wstring key = ToWideString(input->GetActionName(action));
    std::wstring full = Lower(std::wstring(key.c_str(), key.length()));
    std::wstring bare = full;
    const std::wstring prefix = L"&actionname_";
    // For "&actionname_jump&" the prefix takes 12 of 17 characters and the closing sign one, which
    // leaves the four of "jump".
    if (bare.rfind(prefix, 0) == 0 && bare.size() > prefix.size() && bare.back() == L'&') {
      bare = bare.substr(prefix.size(), bare.size() - prefix.size() - 1);
    }
    if (wanted == full || wanted == bare) return action;
  }
  return -1;
}

std::wstring ExpandKeyPlaceholders(const std::wstring& text, bool option) {
  const GameInputController* controller = g_pGameInputController;
  if (!controller) return text;
  std::wstring result = text;
  size_t searchFrom = 0;
  for (;;) {
    const size_t open = result.find(kKeyPlaceholderOpen, searchFrom);
    if (open == std::wstring::npos) break;
    const size_t nameStart = open + std::wcslen(kKeyPlaceholderOpen);
    const size_t close = result.find(kKeyPlaceholderClose, nameStart);
    // A placeholder that is never closed counts as an unknown name and stays in the text.
    const int action = close == std::wstring::npos ? -1 : FindInputActionByName(result.substr(nameStart, close - nameStart));
    std::wstring replacement;
    if (action >= 0) {
      // Only names below the composite limit can get a free key through the option. A higher index
      // without a composite text gives an empty replacement.
      replacement = action < kFirstCompositeAction ? GetInputActionKeyName(action, controller, option)
                                                   : GetInputActionText(action, controller);
    }
    if (replacement.empty()) {
      // The unresolved placeholder stays visible. Stepping past its first character keeps the next
      // search from finding it again forever.
      searchFrom = open + 1;
      continue;
    }
    // In "Press %KEY(jump) now" the placeholder opens at 6 and closes at 15, so 10 characters are
    // replaced, bracket included.
    result.replace(open, close + 1 - open, replacement);
    // A key text never names a placeholder again: go on after it.
    searchFrom = open + replacement.size();
  }
  return result;
}
