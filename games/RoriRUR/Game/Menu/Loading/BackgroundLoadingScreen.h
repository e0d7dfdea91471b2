#pragma once
// The black pause and loading overlay of the background loading module. The
// pause reason it is given decides its "T_Loading" line and whether it is
// prepared for a loading sequence (its loading pictures loaded); derived
// screens add their own content through UpdateLoading.

#include <map>
#include <string>
#include <vector>

#include "ui/Screens/UIScreen.h"

class BackgroundLoadingModule;
class LevelContent;
class IUIText;

// A screen that plays a briefing speech when asked.
class ISpeechStarterScreen {
 public:
  virtual ~ISpeechStarterScreen() = default;
  virtual void StartSpeech() = 0;
};

// The race game's loading screen, told that a game is being hosted.
class IHostingLoadingScreen {
 public:
  virtual ~IHostingLoadingScreen() = default;
  virtual void SetHosting(bool hosting) = 0;
};

class BackgroundLoadingScreen : public UIScreen {
 public:
  static constexpr int kClassId = 0x2208D;
  static CRTTIGameScript<BackgroundLoadingScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kHintsFile = "Data/Menu/LoadingHints.scr";
  // One loading picture; the texture file is all the base screen reads.
  struct LoadingPicture {
    std::string file;
  };

  // Engine and screen operations.
  void OnCreate() override;
  void OnInit() override;
  using UIScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnPostUpdate() override;

  // Own operations.
  virtual void SetLoadingReason(int reason);
  virtual int GetLoadingReason() const { return m_nReason; }
  // Called with false after every post-update, with true each time the
  // screen becomes prepared.
  virtual void UpdateLoading(bool prepared) { (void)prepared; }

  void SetLoadingTextHidden(bool hidden);
  void Prepare();
  void PrepareOnce();
  void Unprepare();
  void LoadHintsScript();

  // The reason's name as the debug line shows it; empty for any other value.
  static const char* GetReasonName(int reason);

  void SetModule(BackgroundLoadingModule* module) { m_pModule = module; }
  BackgroundLoadingModule* GetModule() const { return m_pModule; }
  void SetSpeechStarter(ISpeechStarterScreen* starter) { m_pSpeechStarter = starter; }
  ISpeechStarterScreen* GetSpeechStarter() const { return m_pSpeechStarter; }
  void SetLoadingText(const std::wstring& text) { m_LoadingText = text; }
  const std::wstring& GetLoadingText() const { return m_LoadingText; }
  bool IsPrepared() const { return m_bPrepared; }
  const std::map<int, std::string>& GetHints() const { return m_Hints; }
  // The closing slide show: the description's pictures one after another
  // in "I_ARTWORK" while the screen stands finished, and its speech asked
  // for once, its delay after the first picture. Null ends it.
  void SetArtworks(const LevelContent* description);
  bool ShowsArtworks() const { return !m_ArtworkFiles.empty(); }
  // The picture shown now; -1 before the first.
  int GetArtworkIndex() const { return m_nArtworkIndex; }
  // The screen the slide show plays for; null when none.
  void SetOwnerScreen(IGSObject* owner) { m_pOwnerScreen = owner; }
  IGSObject* GetOwnerScreen() const { return m_pOwnerScreen; }
  static constexpr float kArtworkSeconds = 6.0f;
  std::vector<LoadingPicture>& GetLoadingPictures() { return m_LoadingPictures; }

 protected:
  IUIText* m_pLoadingText = nullptr;
  BackgroundLoadingModule* m_pModule = nullptr;
  ISpeechStarterScreen* m_pSpeechStarter = nullptr;
  int m_nReason = 0;
  bool m_bPrepared = false;
  std::map<int, std::string> m_Hints;
  std::wstring m_LoadingText;
  std::vector<LoadingPicture> m_LoadingPictures;
  std::vector<std::string> m_ArtworkFiles;
  float m_fArtworkSpeechDelay = 0.0f;
  double m_ArtworksStart = -1.0;
  int m_nArtworkIndex = -1;
  bool m_bArtworkSpeechAsked = false;
  IGSObject* m_pOwnerScreen = nullptr;

 private:
  void SetDebugLine(const char* name, const std::wstring& text);
  void StepArtworks();
  static std::string PictureTextureName(size_t index);
};
