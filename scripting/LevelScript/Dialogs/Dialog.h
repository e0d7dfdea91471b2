#pragma once
// A placed dialog: its lines play one after another, each followed by a
// fixed pause. One dialog plays at a time in the whole process; another one
// started meanwhile waits for it or gives up. AI speakers keep quiet while
// their dialog runs, and a speaker's death ends it.

#include <string>
#include <vector>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/AnimActor.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class BrimelModuleSingle;
class DialogLine;
class act_Dialog;

// The subtitle of a line: "&Dlg_03_Sheriff&" becomes
// "&Sheriff_Name&: &Dlg_03_Sheriff&" when the speaker's name key translates.
std::string FormatDialogSubtitle(const char* textID);

class Dialog : public GameObject, public ISpeechDialog {
 public:
  static constexpr int kClassId = 0x2211E;
  static constexpr int kSaveChunkId = 1130;
  // How long a line waits while the overlay screen covers the subtitles.
  static constexpr float kOverlayRetry = 0.1f;

  static CRTTIGameScript<Dialog> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The dialog that plays now, in the whole process.
  static Dialog* s_PlayingDialog;

  Dialog() { SetMarks(SaveMarks::kSaveable); }

  virtual void PrepareSpeech();
  virtual float GetTotalDuration() const { return m_PublishedTotal; }
  bool HasSpeaker(const AnimActor* actor) const override;
  virtual void HoldSpeakers(bool hold);
  virtual void Finish();
  virtual void Play(act_Dialog* listener);
  virtual void PlayInternal();
  virtual void ZeroPlayingDialog() { s_PlayingDialog = nullptr; }
  void Stop() override;
  virtual void PlayLine();
  virtual void ShowLineFor(float seconds);
  virtual void CurrentLineNotVisible();
  virtual bool IsCurrentLineTextShown() const;
  virtual void ShowSubtitle(const std::string& text);
  virtual void ContinuePlaying();

  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  int GetCurrentLine() const { return m_CurrentLine; }
  bool IsLineVisible() const { return m_LineVisible; }
  act_Dialog* GetListener() const { return m_Listener.Get(); }

  float fWavePause = 0.5f;
  qrv::vector<DialogLine*> aLines;
  bool bQueuing = true;
  float fWaveFadeStartDist = 1500.0f;
  float fWaveVolume = 1.0f;
  bool bCenterSubtitles = false;

 protected:
  // The line the index names, or null outside the list.
  DialogLine* CurrentLine() const;
  bool IsValidLine(int index) const { return index >= 0 && index < static_cast<int>(aLines.size()); }
  // Speaks the line the index now names; answers how long it holds the
  // dialog (0 for a line that could not be spoken).
  virtual float SpeakCurrentLine();
  // The speaker's speech and subtitle for the line it starts.
  void StartSpeaker(DialogLine& line, float duration, const std::string& subtitle);
  BrimelModuleSingle* SingleModule() const;

  BrimelModuleSingle* m_Module = nullptr;
  int m_CurrentLine = -1;
  qrv::string m_KeptText;
  float m_TotalDuration = 0.0f;
  float m_StartTime = 0.0f;
  // By id: the action may be deleted while its dialog still plays.
  LiveObjectRef<act_Dialog> m_Listener;
  float m_PublishedTotal = 0.0f;
  std::vector<bool> m_HeldScreams;
  bool m_LineVisible = false;
};

extern const CRTTIVoidMethod g_DialogPlayLineMethod;
