#pragma once
// The network screens with the level's minimap, and the one that adds the
// match objectives of the viewer's team under it (or the level's
// description for a viewer without a team).

#include "games/RoriRUR/Game/Menu/Network/MenuNetWithCameraSwitching.h"

class IUIHtml;
class IUIText;
class MapPresenter;

class MenuNetMap : public MenuNetWithCameraSwitching {
 public:
  static constexpr int kClassId = 0x22059;
  static CRTTIGameScript<MenuNetMap> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  using MenuNetWithCameraSwitching::Show;
  void Show(void* data) override;

  virtual void OnMapShown() {}
  // The network level's minimap description handed to the presenter.
  virtual void SetUpMap();

  MapPresenter* GetMapPresenter() const { return m_MapPresenter; }
  bool IsTeamGame() const { return m_TeamGame; }

 protected:
  MapPresenter* m_MapPresenter = nullptr;
  bool m_TeamGame = false;
};

class MenuNetObjectivesMap : public MenuNetMap {
 public:
  static constexpr int kClassId = 0x2205B;
  // The objectives list stands this far under the map.
  static constexpr float kGapUnderMap = 5.0f;
  static CRTTIGameScript<MenuNetObjectivesMap> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  using MenuNetMap::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;

  // Script method "UpdateObjectivesInfo".
  virtual void UpdateObjectivesInfo();

  // 0 none, 1 blue, 2 red: the team whose objectives are listed; the team
  // choice sets it.
  int32_t GetViewTeam() const { return m_ViewTeam; }
  IUIHtml* GetBlueInfo() const { return m_BlueInfo; }
  IUIHtml* GetRedInfo() const { return m_RedInfo; }
  IUIText* GetMapDescription() const { return m_MapDescription; }

 protected:
  int32_t m_ViewTeam = 0;

 private:
  IUIElement* m_ObjectivesGroup = nullptr;
  IUIHtml* m_BlueInfo = nullptr;
  IUIHtml* m_RedInfo = nullptr;
  IUIText* m_MapDescription = nullptr;
};

extern const CRTTIVoidMethod g_MenuNetObjectivesMapUpdateObjectivesInfoMethod;
