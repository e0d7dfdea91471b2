#pragma once
// Named sounds with recorded variants, read from a keyword's "sound" lines:
// asking for a name gives one variant, none repeated until all were given.
// The AI characters keep one group per kind of scream.

#include <map>
#include <string>

#include "games/RoriRUR/Game/Sound/RandomStringsGroup.h"

class ScriptRef;

class SoundsGroup {
 public:
  virtual ~SoundsGroup() { m_Sounds.clear(); }
  // The second and third are the range GetRandomValue draws from.
  virtual void SetParams(float first, float low, float high);
  // sound(name, file): the file with ".ogg" when that exists, else with
  // ".wav" whether that exists or not, so a missing recording is still named.
  virtual void Load(const ScriptRef& keyword);
  virtual void Clear();
  // Empty when the name has no sounds; names are case-sensitive.
  virtual std::string GetSound(const std::string& name);
  virtual float GetRandomValue() const;

  const std::map<std::string, RandomStringsGroup>& GetSounds() const { return m_Sounds; }
  float GetFirstParam() const { return m_Params[0]; }

 private:
  float m_Params[3] = {0.0f, 0.0f, 0.0f};
  std::map<std::string, RandomStringsGroup> m_Sounds;
};
