/*
 * Registers a yes/no question and a named action list as level-data classes, and hands the
 * question to the single-player module. Execute passes the dialog object itself, so the module can
 * read texts, focus and layout through IInstantYesNoDialog and answer through OnYes or OnNo, each
 * of which runs its own action list. CustomLevelActionInst is plain data here: a name and the
 * actions that belong to it.
 */
#include "scripting/LevelScript/Dialogs/YesNoDialog.h"

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"

CRTTIInterface IInstantYesNoDialog::s_RTTI("IInstantYesNoDialog");
CRTTIGameScript<InstantYesNoDialog> InstantYesNoDialog::s_RTTI("InstantYesNoDialog", InstantYesNoDialog::kClassId,
                                                               &InstantYesNoDialog::RegisterFields,
                                                               &InstantAction::s_RTTI);
// Its registration sets just the base class flag and adds no fields; the concrete class below
// names it as its RTTI parent, so it needs an entry of its own.
CRTTIAbstract<CustomLevelAction> CustomLevelAction::s_RTTI("CustomLevelAction", CustomLevelAction::kClassId,
                                                           &CustomLevelAction::RegisterFields, &GameObject::s_RTTI);
CRTTIGameScript<CustomLevelActionInst> CustomLevelActionInst::s_RTTI("CustomLevelActionInst",
                                                                     CustomLevelActionInst::kClassId,
                                                                     &CustomLevelActionInst::RegisterFields,
                                                                     &CustomLevelAction::s_RTTI);

void InstantYesNoDialog::RegisterFields() {
  RTTIFields<InstantYesNoDialog> fields(s_RTTI);
  // The RTTI parent covers the InstantAction side of the class; the dialog interface is a second
  // base and has to be listed separately.
  fields.Interface(IInstantYesNoDialog::s_RTTI);
  // GetLayoutKind returns this number unchanged, so it is also what the in-game dialog goes by:
  // Medium gives 1 and Simple gives 2. Renumbering the enum would change the layout as well as the
  // level data.
  fields.EnumValue<EInstantYesNoDialog>(&InstantYesNoDialog::m_Type, "m_Type", "f:EDIT;d:Type of dialog;",
                                        {{0, "EInstantYesNoDialog::Normal", ""},
                                         {1, "EInstantYesNoDialog::Medium", ""},
                                         {2, "EInstantYesNoDialog::Simple", ""}});
  // Title and info reach the screen through GetTitleKey and GetInfoKey; the wide-string getters do
  // not return these fields.
  fields.String<qrv::string, &InstantYesNoDialog::m_DialogTitle>("m_DialogTitle", "f:EDIT;d:Dialog title text;");
  fields.String<qrv::string, &InstantYesNoDialog::m_DialogInfo>("m_DialogInfo", "f:EDIT;d:Dialog info text;");
  fields.String<qrv::string, &InstantYesNoDialog::m_ButtonYesText>("m_ButtonYesText",
                                                                   "f:EDIT;d:Text displayed on 'yes' button;");
  fields.String<qrv::string, &InstantYesNoDialog::m_ButtonNoText>("m_ButtonNoText",
                                                                  "f:EDIT;d:Text displayed on 'no' button;");
  // This text is offered by GetCancelText of the class itself; IInstantYesNoDialog has no call for
  // it.
  fields.String<qrv::string, &InstantYesNoDialog::m_ButtonCancelText>("m_ButtonCancelText",
                                                                      "f:EDIT;d:Text displayed on 'cancel' button;");
  fields.Value<CRTTIFieldBool>(&InstantYesNoDialog::m_DefaultOptionYes, "m_DefaultOptionYes",
                               "f:EDIT;e:CHECKBOX;d:If option 'yes' should be focused by default (on pc only);")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Pointers<ActionList, Action>(&InstantYesNoDialog::m_ActionsOnYes, Action::s_RTTI, "m_ActionsOnYes",
                                      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run on 'yes' from dialog;");
  fields.Pointers<ActionList, Action>(&InstantYesNoDialog::m_ActionsOnNo, Action::s_RTTI, "m_ActionsOnNo",
                                      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run on 'no' from dialog;");
}

void CustomLevelActionInst::RegisterFields() {
  RTTIFields<CustomLevelActionInst> fields(s_RTTI);
  // An entry whose name is not set in the level keeps the default "CustomLevelAction", so several
  // unnamed entries look alike.
  fields.String<qrv::string, &CustomLevelActionInst::sName>("sName",
                                                            "f:EDIT;e:EDIT;d:Name shown in custom level actions menu;");
  fields.Pointers<ActionList, Action>(&CustomLevelActionInst::aActions, Action::s_RTTI, "aActions",
                                      "f:EDIT;e:EXPANDABLE;d:Actions run when this position is chosen in menu;");
}

// The module keeps one question; asking again replaces it.
void InstantYesNoDialog::Execute() {
  // When the level is not a BrimelModuleSingle the cast gives null, no question is opened and
  // neither action list runs from here.
  if (auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel())) module->OpenYesNoDialog(this);
}
