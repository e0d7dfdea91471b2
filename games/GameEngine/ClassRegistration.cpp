/*
 * Maintains the library's list of live reflection records and attaches fields to them. Each record
 * appends itself when constructed and removes itself when destroyed, so the list holds plain
 * pointers it does not own. A field joins its record only after its descriptor initialises.
 */
#include "games/GameEngine/ClassRegistration.h"

#include <algorithm>

namespace ClassIds {

bool IsGameClassId(int classId) {
  // Both ends count and gaps belong to no range: 0x200AA passes, 0x200AB fails.
  for (const Range& range : {kObjectModel, kFramework, kRace}) {
    if (classId >= range.first && classId <= range.last) return true;
  }
  return false;
}

}  // namespace ClassIds

std::vector<CRTTI*>& LibraryClassRecords() {
  // Built by the first record that registers, so it outlives every record.
  static std::vector<CRTTI*> records;
  return records;
}

CRTTILibrary::CRTTILibrary(const char* className, int classId, FieldsCallback fields, CRTTI* parent, CRTTI* native,
                           IScriptManager* scriptManager, bool isInterface, bool isAbstract, int classSize)
    : CRTTI(className, classId, fields, parent, native, scriptManager, isInterface, isAbstract, classSize) {
  LibraryClassRecords().push_back(this);
}

CRTTILibrary::~CRTTILibrary() {
  std::vector<CRTTI*>& records = LibraryClassRecords();
  auto it = std::find(records.begin(), records.end(), this);
  // Erasing shifts later entries down, which keeps the rest in registration order.
  if (it != records.end()) records.erase(it);
}

void NoRTTIFields() {}

namespace rtti_registration {

bool AddField(CRTTI& record, CRTTIField* field, const char* memberName, const char* descriptor) {
  if (!field->Initialize(memberName, descriptor)) {
    CrashExit("RTTI FATAL ERROR %s.%s: %s\n", record.GetClassNameA(), memberName ? memberName : "",
              descriptor ? descriptor : "");
    // Reached only if CrashExit returns; the pointer is dead afterwards, so RTTIFields::Add hands
    // on null instead.
    delete field;
    return false;
  }
  record.AddField(field);
  return true;
}

void ReportCompressionCastFailure(const char* className, const char* memberName, const char* valueTypeName) {
  CrashExit("RTTI SET_COMPRESSOR FATAL ERROR %s.%s can't cast to CRTTIFieldCompressed<%s>\n", className, memberName,
            valueTypeName);
}

}  // namespace rtti_registration
