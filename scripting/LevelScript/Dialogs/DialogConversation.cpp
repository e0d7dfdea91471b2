/*
 * Lets the player answer a dialog line by key or pad button and runs the actions of the option
 * picked. SpeakCurrentLine speaks a line and, for a choice, calls Activate to ask for input; the
 * input handlers turn a key or button into an index, and Choose ends the conversation before
 * selecting that option. In bitmap mode no line is spoken and the conversation handles the pad
 * itself. The list s_CurrentOptions is shared by all conversations and refilled as lines are
 * spoken.
 */
#include "scripting/LevelScript/Dialogs/DialogConversation.h"

#include "games/RoriRUR/Game/Actors/AnimActor.h"

CRTTIAbstract<DialogOption> DialogOption::s_RTTI("DialogOption", DialogOption::kClassId,
                                                 &DialogOption::RegisterFields, &GameObject::s_RTTI);
CRTTIGameScript<dlg_Option> dlg_Option::s_RTTI("dlg_Option", dlg_Option::kClassId, &NoRTTIFields,
                                               &DialogOption::s_RTTI);
CRTTIGameScript<DialogChoice> DialogChoice::s_RTTI("DialogChoice", DialogChoice::kClassId,
                                                   &DialogChoice::RegisterFields, &DialogLine::s_RTTI);
CRTTIGameScript<DialogConversation> DialogConversation::s_RTTI("DialogConversation", DialogConversation::kClassId,
                                                               &DialogConversation::RegisterFields, &Dialog::s_RTTI);

std::vector<DialogOption*> DialogChoice::s_CurrentOptions;

void DialogOption::RegisterFields() {
  RTTIFields<DialogOption> fields(s_RTTI);
  fields.String<qrv::string, &DialogOption::sText>("sText", "f:EDIT;e:EDIT;c:DialogOption;d:Dialog Choice;");
  fields.Pointers<ActionList, Action>(&DialogOption::aOnSelectActions, Action::s_RTTI, "aOnSelectActions",
                                      "f:EDIT;e:EXPANDABLE;c:DialogOption;");
}

void DialogChoice::RegisterFields() {
  RTTIFields<DialogChoice> fields(s_RTTI);
  fields.Pointers<qrv::vector<DialogOption*>, DialogOption>(&DialogChoice::aOptions, DialogOption::s_RTTI, "aOptions",
                                                            "f:EDIT;e:EXPANDABLE;c:DIALOG CHOICE;d:Line of dialog text;");
}

void DialogConversation::RegisterFields() {
  RTTIFields<DialogConversation> fields(s_RTTI);
  fields.String<qrv::string, &DialogConversation::m_DialogBitmap>("m_DialogBitmap",
                                                                  "f:EDIT;e:EDIT;c:DialogConversation;d:Bitmap;");
}

// The list outlives a level's options: each takes itself off as it goes.
void DialogOption::OnDestroy() {
  std::erase(DialogChoice::s_CurrentOptions, this);
  GameObject::OnDestroy();
}

// ---- the choice ----

int DialogChoice::OptionOfButton(int code) {
  // Four buttons reach options 0 to 3, so a fifth or sixth option can be picked by key alone.
  switch (code) {
    case 3842:
      return 0;
    case 3843:
      return 1;
    case 3841:
      return 2;
    case 3840:
      return 3;
    default:
      return -1;
  }
}

void DialogChoice::Activate(DialogConversation* conversation) {
  m_Conversation = conversation;
  RegisterKeyRequest();
  RegisterJoyButtonRequest();
}

void DialogChoice::Deactivate() {
  UnregisterKeyRequest();
  UnregisterJoyButtonRequest();
}

void DialogChoice::Choose(int index) {
  // An index past the list is ignored and the choice keeps listening: with three options, key 6
  // gives index 4 and nothing happens.
  if (index < 0 || index >= static_cast<int>(aOptions.size())) return;
  Deactivate();
  // Stop comes before Select because it frees s_PlayingDialog; an option whose actions start
  // another dialog would otherwise find this one still playing and have to queue or give up.
  if (m_Conversation) m_Conversation->Stop();
  if (cCharacter) cCharacter->HideSubtitle();
  if (DialogOption* option = aOptions[index]) option->Select();
}

bool DialogChoice::OnInputKey(int key, bool pressed) {
  // Key 2 gives option 0 and key 7 option 5; the release of a key picks nothing.
  if (!pressed || key < kFirstOptionKey || key > kLastOptionKey) return false;
  Choose(key - kFirstOptionKey);
  return true;
}

bool DialogChoice::OnInputJoyButton(int pad, int code, bool pressed) {
  (void)pad;
  const int option = OptionOfButton(code);
  if (!pressed || option < 0) return false;
  Choose(option);
  return true;
}

// ---- the conversation ----

float DialogConversation::SpeakCurrentLine() {
  DialogLine* line = CurrentLine();
  if (IsBitmapMode()) {
    RegisterKeyRequest();
    RegisterJoyButtonRequest();
    return 0.0f;
  }
  if (!line || (line->cCharacter && !line->cCharacter->CanTalk())) return 0.0f;
  // Emptied before a line is spoken, so the options of an earlier choice do not stay listed beside
  // a plain line.
  DialogChoice::s_CurrentOptions.clear();
  const float duration = line->Play(fWaveFadeStartDist, fWaveVolume);
  if (!line->cCharacter) return duration;
  // A choice is offered only by a speaker who can say it.
  if (auto* choice = dynamic_cast<DialogChoice*>(line)) {
    choice->Activate(this);
    for (DialogOption* option : choice->aOptions) DialogChoice::s_CurrentOptions.push_back(option);
  }
  // Passes the bare text id, where Dialog puts the speaker's name in front.
  StartSpeaker(*line, duration, line->sTextID.c_str());
  return duration;
}

void DialogConversation::Stop() {
  if (!IsBitmapMode()) {
    Dialog::Stop();
    return;
  }
  UnregisterKeyRequest();
  UnregisterJoyButtonRequest();
}

bool DialogConversation::OnInputJoyButton(int pad, int code, bool pressed) {
  (void)pad;
  // A spoken conversation leaves the pad to its active DialogChoice.
  if (!IsBitmapMode() || !pressed) return false;
  if (code == kButtonStop) {
    Stop();
    return true;
  }
  if (code != kButtonFirstOption) return false;
  Stop();
  // Bitmap mode can pick just the first option of the first line; if that is absent or null, the
  // button still ends the listening and counts as handled.
  auto* choice = aLines.empty() ? nullptr : dynamic_cast<DialogChoice*>(aLines[0]);
  if (choice && !choice->aOptions.empty() && choice->aOptions[0]) choice->aOptions[0]->Select();
  return true;
}
