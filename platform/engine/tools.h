#pragma once
// The engine's host services (ITools) that the game reaches through its
// script manager: text lookup, clocks, shared effect files and the build
// texts. The stand-in draws nothing: effect files are only counted and
// logged, so tests can ask what the game loaded and released.

#include <map>
#include <string>
#include <vector>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "platform/engine/texts_table.h"

#pragma GCC visibility push(default)

class ITools {
 public:
  virtual ~ITools() = default;

  // The UTF-8 text with every "&Key&" translated; unknown keys stay as written.
  virtual qrv::wstring TranslateText(const char* text) = 0;

  // The engine clock in seconds; it moves only when the engine steps it.
  virtual double GetTime() = 0;
  // The length of the last step, in seconds.
  virtual float GetTimeDelta() = 0;

  // A handle of the effect file (0 for an empty path); loading a path again
  // answers the same handle and counts one more use.
  virtual int LoadEffectFile(const char* path) = 0;
  // One use less; the handle is forgotten after its last use.
  virtual void ReleaseEffectFile(int handle) = 0;

  // The pieces of the version text: "<major>.<minor>.<patch>." + build +
  // configuration, then "-" + language code when that is not empty.
  virtual const char* GetBuildText() = 0;
  virtual const char* GetConfigurationText() = 0;
  virtual const char* GetLanguageCode() = 0;

  // The pieces of the text between any of the separator characters; runs of
  // separators give no empty pieces.
  virtual void SplitText(qrv::vector<qrv::wstring>& pieces, const wchar_t* text, const wchar_t* separators) = 0;
};

class CTools final : public ITools {
 public:
  struct EffectCall {
    bool load;         // false for a release
    std::string path;  // of the handle, empty for an unknown handle
    int handle;
  };

  // Build texts of this stand-in.
  static constexpr const char* kBuildText = "1207";
  static constexpr const char* kConfigurationText = "r";

  qrv::wstring TranslateText(const char* text) override;
  double GetTime() override { return time_; }
  float GetTimeDelta() override { return delta_; }
  int LoadEffectFile(const char* path) override;
  void ReleaseEffectFile(int handle) override;
  const char* GetBuildText() override { return kBuildText; }
  const char* GetConfigurationText() override { return kConfigurationText; }
  const char* GetLanguageCode() override { return languageCode_.c_str(); }
  void SplitText(qrv::vector<qrv::wstring>& pieces, const wchar_t* text, const wchar_t* separators) override;

  // Engine side.
  CTextsTable& Texts() { return texts_; }
  void SetTime(double seconds) { time_ = seconds; }
  void AdvanceTime(float seconds);
  void SetLanguageCode(const char* code) { languageCode_ = code ? code : ""; }
  const std::vector<EffectCall>& GetEffectLog() const { return effectLog_; }
  // Uses of a loaded handle, 0 once released or never loaded.
  int GetEffectUseCount(int handle) const;
  // Texts, clock, language and effect files back to a fresh start.
  void Reset();

 private:
  struct LoadedEffect {
    std::string path;
    int uses;
  };

  CTextsTable texts_;
  double time_ = 0.0;
  float delta_ = 0.0f;
  std::string languageCode_;
  std::map<int, LoadedEffect> effects_;
  std::vector<EffectCall> effectLog_;
  int nextEffectHandle_ = 1;
};

namespace engine {
CTools& Tools();
}

#pragma GCC visibility pop
