/*
 * Sets up areas as undrawn volumes that still take part in traces and collision tests, and keeps
 * the list of clients registered for area reports. The two classes do not call each other here.
 */
#include "race/Track/TrackAreas.h"

#include <algorithm>

CRTTIGameScript<Area> Area::s_RTTI("Area", Area::kClassId, &Area::RegisterFields, &ModelObject::s_RTTI);

void Area::RegisterFields() {
  RTTIFields<Area> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&Area::m_AllowToFly, "m_AllowToFly",
                               "f:EDIT;e:CHECKBOX;c:Attributes;d:Allows to fly throught.;")
      .Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldBool>(&Area::m_AllowToDrive, "m_AllowToDrive",
                               "f:EDIT;e:CHECKBOX;c:Attributes;d:Allows to drive throught.;")
      .Compress<bool>(4, false, true, 2);
}

Area::Area() {
  m_sMeshName = qrv::string("visbox.msh");
  m_sSkinName = qrv::string("Default");
}

// An area is only a volume for traces and collision tests: no body, nothing
// drawn.
void Area::OnCreate() {
  ModelObject::OnCreate();
  // These settings follow the base OnCreate so that it cannot overwrite them.
  EnableRendering(false);
  SetFlag(0x100005u | 8u);
  ClearFlag(0x400BB008u | 32u);
  SetCollType(1);
  SetTraceCollType(3);
}

CRTTIGameScript<AreaManager> AreaManager::s_RTTI("AreaManager", AreaManager::kClassId, &NoRTTIFields,
                                                 &GameObject::s_RTTI);

// Null and repeated clients are ignored. The list holds plain pointers without owning them, so a
// client must unregister before it is destroyed.
void AreaManager::RegisterAreaClient(IAreaClient* client) {
  if (!client || HasAreaClient(client)) return;
  m_Clients.push_back(client);
}

// Removing a client that was never registered changes nothing.
void AreaManager::UnregisterAreaClient(IAreaClient* client) { std::erase(m_Clients, client); }

bool AreaManager::HasAreaClient(const IAreaClient* client) const {
  return std::find(m_Clients.begin(), m_Clients.end(), client) != m_Clients.end();
}
