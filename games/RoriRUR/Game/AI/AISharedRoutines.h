#pragma once
// Small routines the AI controller, its behaviours and the aiming
// controller share: a set of 128 flags, the AI debug text, padding, the
// names of AI events and the search for a being's aiming animation.

#include <cstdint>
#include <string>

class IModelObject;

// Flag i lives in word i / 64 at bit i % 64; indices outside 0-127 are
// ignored or read false.
struct FlagSet128 {
  uint64_t words[2] = {0, 0};

  static void Clear(int flag, FlagSet128& set);
  static bool Test(int flag, const FlagSet128& set);
  // The first set flag at `from` or above, -1 when none.
  static int FindNext(int from, const FlagSet128& set);
};

// What an AI answers about its own debugging.
class IAIDebugged {
 public:
  virtual bool IsAIDebugOn() const = 0;

 protected:
  ~IAIDebugged() = default;
};

// The AI debug text is one for the whole process; it grows only while
// debugging is on for every AI or for the AI at hand. Off until switched on.
struct AIDebugSwitch {
  static bool IsGlobalOn();
  static void SetGlobalOn(bool on);
  static bool IsOnFor(const IAIDebugged* ai);
};
void AppendAIDebugText(const IAIDebugged* ai, const char* text);
void ClearAIDebugText(const IAIDebugged* ai);
const std::string& GetAIDebugText();

// The text itself when it is already `width` long or longer.
std::string PadRight(const std::string& text, size_t width);

// "<Unknown value>" for an id no event or notice has.
std::string GetAIEventName(int eventId);

// The model's animation for aiming with weapon kind `kind` (its bit 0x400
// the alternate variant) in `variant`: the variant's own animations first,
// then the plain ones; -1 when the model has none or the kind aims nothing.
int FindAimAnimation(int32_t kind, int32_t variant, const IModelObject* model);
