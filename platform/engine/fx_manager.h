#pragma once
// The effect manager: effects made from loaded effect files, placed in the
// world, with a text and a colour. The headless engine draws none of them; it
// keeps each live effect's last state so tests can see what was asked.

#include <map>
#include <string>

#include "foundation/MathTypes.h"

#pragma GCC visibility push(default)

class CFXManager {
 public:
  struct SEffect {
    int fileHandle = 0;
    std::wstring text;
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    vec3 position;
    int textSets = 0;
    int colourSets = 0;
    int positionSets = 0;
  };

  // A new effect of the loaded file; 0 for file handle 0. The three words and
  // the slot ride along for the renderer the stand-in does not have.
  int CreateEffect(int fileHandle, int word1, int word2, int word3, int slot);
  void RemoveEffect(int effect);
  void SetText(int effect, const wchar_t* text);
  void SetColour(int effect, float red, float green, float blue, float alpha);
  void SetPosition(int effect, const vec3& position, int word1, int word2);

  // Null for an effect that was never made or has been removed.
  const SEffect* FindEffect(int effect) const;
  int GetEffectCount() const { return static_cast<int>(effects_.size()); }
  // Drops every effect and attached instance; handles are not reused, so one
  // kept from before answers nothing.
  void Clear();
  void Reset();

  // Effect instances attached to an object (by its id), made from an emitter
  // and a particle definition; they start enabled. Each answers a handle, 0
  // when either id is 0.
  struct SAttached {
    int objectId = 0;
    int emitterId = 0;
    int particleId = 0;
    bool enabled = true;
  };
  int CreateAttached(int objectId, int emitterId, int particleId);
  void EnableAttached(int handle, bool enable);
  void ReleaseAttached(int handle);
  void ReleaseAttachedTo(int objectId);
  const SAttached* FindAttached(int handle) const;
  int CountAttachedTo(int objectId) const;

 private:
  SEffect* Find(int effect);

  std::map<int, SEffect> effects_;
  int nextEffect_ = 1;
  std::map<int, SAttached> attached_;
  int nextAttached_ = 1;
};

namespace engine {
CFXManager& FXManager();
}

#pragma GCC visibility pop
