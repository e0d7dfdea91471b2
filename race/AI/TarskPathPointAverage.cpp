/*
 * Registers the averaged line's points with the editor and answers in which laps each may be
 * taken. The lap flags and links come from the level, and TarskVehicleController reads them
 * through IsOnLap when it picks the next average point.
 */
#include "race/AI/TarskPathPointAverage.h"

CRTTIGameScript<TarskPathPointAverage> TarskPathPointAverage::s_RTTI("TarskPathPointAverage",
                                                                     TarskPathPointAverage::kClassId,
                                                                     &TarskPathPointAverage::RegisterFields,
                                                                     &EditorRenderableObject::s_RTTI);

// The five lap flags are separate fields, so a further lap needs a new member, an entry here and a
// case in IsOnLap. The back links and distances are not registered, as they are not the designer's
// input.
void TarskPathPointAverage::RegisterFields() {
  RTTIFields<TarskPathPointAverage> fields(s_RTTI);
  fields.Pointers<std::vector<TarskPathPointAverage*>, TarskPathPointAverage>(
      &TarskPathPointAverage::m_Next, s_RTTI, "m_Next",
      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:VEHICLEWAYPOINT;d:Next waypoint on path;");
  constexpr const char* kCheckbox = "f:EDIT;e:CHECKBOX;c:PARAMS;";
  fields.Value<CRTTIFieldBool>(&TarskPathPointAverage::m_Loop1, "m_Loop1", kCheckbox);
  fields.Value<CRTTIFieldBool>(&TarskPathPointAverage::m_Loop2, "m_Loop2", kCheckbox);
  fields.Value<CRTTIFieldBool>(&TarskPathPointAverage::m_Loop3, "m_Loop3", kCheckbox);
  fields.Value<CRTTIFieldBool>(&TarskPathPointAverage::m_Loop4, "m_Loop4", kCheckbox);
  fields.Value<CRTTIFieldBool>(&TarskPathPointAverage::m_Loop5, "m_Loop5", kCheckbox);
  fields.Value<CRTTIFieldBool>(&TarskPathPointAverage::m_StartPoint, "m_StartPoint", kCheckbox);
  fields.Value<CRTTIFieldBool>(&TarskPathPointAverage::m_FinishPoint, "m_FinishPoint", kCheckbox);
}

TarskPathPointAverage::TarskPathPointAverage() { editorMeshName = "waypoint.msh"; }

void TarskPathPointAverage::OnCreate() {
  EditorRenderableObject::OnCreate();
  // Like the racing line's points, these only answer queries.
  DeactivateOnModule();
}

// Laps count from 1, so a caller holding the number of finished laps must add one: with 1 lap done
// it asks for lap 2 and gets m_Loop2. Zero, negative numbers and laps past the fifth give false.
bool TarskPathPointAverage::IsOnLap(int lap) const {
  switch (lap) {
    case 1: return m_Loop1;
    case 2: return m_Loop2;
    case 3: return m_Loop3;
    case 4: return m_Loop4;
    case 5: return m_Loop5;
    default: return false;
  }
}
