#pragma once
// Conversations: dialogs whose lines may offer the player up to six options
// after they are spoken. Picking one ends the conversation and runs the
// option's actions. A conversation shown as a bitmap speaks nothing and only
// listens to the pad.

#include <vector>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Dialogs/Dialog.h"
#include "scripting/LevelScript/Dialogs/DialogLine.h"

class DialogConversation;

class DialogOption : public GameObject {
 public:
  static constexpr int kClassId = 0x2800C;
  static CRTTIAbstract<DialogOption> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Select() { RunActionChain(aOnSelectActions); }
  void OnDestroy() override;

  qrv::string sText;
  ActionList aOnSelectActions;
};

class dlg_Option : public DialogOption {
 public:
  static constexpr int kClassId = 0x2800D;
  static CRTTIGameScript<dlg_Option> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class DialogChoice : public DialogLine {
 public:
  static constexpr int kClassId = 0x2800B;
  // Keys 2 to 7 pick options 0 to 5.
  static constexpr int kFirstOptionKey = 2;
  static constexpr int kLastOptionKey = 7;

  static CRTTIGameScript<DialogChoice> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The options of the choice a conversation spoke last; the movie
  // background lists them beside the subtitle.
  static std::vector<DialogOption*> s_CurrentOptions;

  // A silent choice holds its conversation until an option is picked.
  DialogChoice() { fDuration = 1000.0f; }

  virtual void Activate(DialogConversation* conversation);
  virtual void Deactivate();
  virtual void Choose(int index);

  bool OnInputKey(int key, bool pressed) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;

  // The option a pad button picks (X, Y, B, A), -1 for any other button.
  static int OptionOfButton(int code);

  qrv::vector<DialogOption*> aOptions;

 private:
  DialogConversation* m_Conversation = nullptr;
};

class DialogConversation : public Dialog {
 public:
  static constexpr int kClassId = 0x2800E;
  // Shorter bitmap names are taken for spoken conversations.
  static constexpr size_t kMinBitmapName = 4;
  static constexpr int kButtonStop = 3841;
  static constexpr int kButtonFirstOption = 3842;

  static CRTTIGameScript<DialogConversation> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsBitmapMode() const { return m_DialogBitmap.size() >= kMinBitmapName; }

  void Stop() override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;

  qrv::string m_DialogBitmap;

 protected:
  float SpeakCurrentLine() override;
};
