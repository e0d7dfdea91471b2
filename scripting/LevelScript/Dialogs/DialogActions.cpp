/*
 * Starts and stops dialogs from a level script. act_Dialog picks a dialog and passes itself to
 * Play as the listener but ignores the report of the end, while act_DialogWait uses that report to
 * continue its chain. Random dialogs are drawn through a bag that is made in OnCreate and dropped
 * in OnDestroy.
 */
#include "scripting/LevelScript/Dialogs/DialogActions.h"

#include "foundation/Random.h"
#include "platform/filesystem/crash_log.h"
#include "scripting/LevelScript/Dialogs/Dialog.h"

CRTTIGameScript<act_Dialog> act_Dialog::s_RTTI("act_Dialog", act_Dialog::kClassId, &act_Dialog::RegisterFields,
                                               &Action::s_RTTI);
CRTTIGameScript<act_DialogWait> act_DialogWait::s_RTTI("act_DialogWait", act_DialogWait::kClassId, &NoRTTIFields,
                                                       &act_Dialog::s_RTTI);
CRTTIGameScript<act_StopDialog> act_StopDialog::s_RTTI("act_StopDialog", act_StopDialog::kClassId,
                                                       &act_StopDialog::RegisterFields, &Action::s_RTTI);

void act_Dialog::RegisterFields() {
  RTTIFields<act_Dialog> fields(s_RTTI);
  fields.Pointer<Dialog>(&act_Dialog::cDialog, Dialog::s_RTTI, "cDialog", "f:EDIT;e:BROWSE_OBJECT;d:Characters dialog;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<qrv::vector<Dialog*>, Dialog>(&act_Dialog::aRandomDialogs, Dialog::s_RTTI, "aRandomDialogs",
                                                "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
}

void act_StopDialog::RegisterFields() {
  RTTIFields<act_StopDialog> fields(s_RTTI);
  fields.Pointer<Dialog>(&act_StopDialog::cDialog, Dialog::s_RTTI, "cDialog",
                         "f:EDIT;e:BROWSE_OBJECT;d:Characters dialog;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<qrv::vector<Dialog*>, Dialog>(&act_StopDialog::aDialogs, Dialog::s_RTTI, "aDialogs",
                                                "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Characters dialogs array;");
}

const CRTTIVoidMethod g_DialogWaitInvokeActionMethod(&act_DialogWait::s_RTTI, "InvokeAction",
                                                     &ScriptMethod<act_DialogWait, &act_DialogWait::InvokeAction>);

void act_Dialog::OnCreate() {
  Action::OnCreate();
  const int count = static_cast<int>(aRandomDialogs.size());
  m_Bag = std::make_unique<OrderRandomizerByte>(count);
  if (count > OrderRandomizerByte::kMaxSize) {
    CrashLogWarning(
        "[act_Dialog::OnCreate] %s: %d random dialogs, more than the %d a shuffle holds; drawing at random\n",
        GetName(), count, OrderRandomizerByte::kMaxSize);
  }
}

void act_Dialog::OnDestroy() {
  m_Bag.reset();
  Action::OnDestroy();
}

Dialog* act_Dialog::ChooseDialog() {
  const int count = static_cast<int>(aRandomDialogs.size());
  // cDialog counts just when the random list is empty; otherwise it takes no part in the draw.
  if (count == 0) return cDialog;
  // The bag cannot hold so many; every draw then picks among all of them.
  if (count > OrderRandomizerByte::kMaxSize || !m_Bag) return aRandomDialogs[RandomInt(count)];
  const uint8_t index = m_Bag->Draw();
  // The bag was sized in OnCreate, so a list that has become shorter since can yield an index past
  // its end; callers take the null as no dialog.
  return index < count ? aRandomDialogs[index] : nullptr;
}

void act_Dialog::InvokeAction() {
  if (Dialog* dialog = ChooseDialog()) dialog->Play(this);
}

// The dialog starts from the timer even without a delay, never inside the invoking call.
void act_DialogWait::InvokeIfConditionMet() {
  if (!IsConditionMet()) {
    InvokeNext();
    return;
  }
  CallMethodIn(&g_DialogWaitInvokeActionMethod, fDelay);
}

void act_DialogWait::InvokeAction() {
  Dialog* dialog = ChooseDialog();
  if (!dialog) {
    // With no dialog nobody would report an end, so the chain has to go on from here.
    InvokeNext();
    return;
  }
  // Play may finish before it returns, for example when a speaker is dead or another dialog plays
  // and bQueuing is off, so InvokeNext can run inside this call.
  dialog->Play(this);
}

void act_DialogWait::OnDialogFinished(Dialog* dialog) {
  (void)dialog;
  // Also reached when the dialog was refused or cut short on a line, so the chain does not wait
  // for lines that will not be spoken.
  InvokeNext();
}

void act_StopDialog::InvokeAction() {
  // Stopping a spoken dialog in the middle of a line reports its end, which lets an act_DialogWait
  // listening to it go on.
  if (cDialog) cDialog->Stop();
  for (Dialog* dialog : aDialogs) {
    if (dialog) dialog->Stop();
  }
}
