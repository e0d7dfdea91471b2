#pragma once
// The team modes' choice of a side with the class: red or blue by its two
// buttons or the change-team button, the class list then shows that side's
// classes and the map that side's objectives. The events mode's spawn
// screen is the same screen under its own layout.

#include "games/RoriRUR/Game/Network/GameModes/GameModeTeam.h"
#include "games/RoriRUR/Game/Network/Menus/MenuNetSelectClass.h"

class MenuNetSelectTeam : public MenuNetSelectClass, public ITeamSelectionScreen {
 public:
  static constexpr int kClassId = 139361;
  static constexpr int kRed = 2;
  static constexpr int kBlue = 1;
  static CRTTIGameScript<MenuNetSelectTeam> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  using MenuNetSelectClass::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void UpdateButtons() override;

  virtual void ToggleTeam();
  virtual void SelectTeam(int team);
  // Script method "OnPlayerTeamChanged".
  virtual void OnPlayerTeamChanged();
  virtual int GetSelectedTeam() const { return m_SelectedTeam; }
  // The side and the class as one byte: the class in bits 0-3, the team in
  // bits 4-5; 0 for a class above 12 or a team above 2.
  static int PackTeamAndClass(int classNumber, int team);
  // Packs the chosen side with the chosen class (or the first).
  virtual void ApplyTeamAndClass();
  int GetPackedChoice() const { return m_PackedChoice; }
  virtual void FocusDefault();
  virtual bool CanChangeTeam() const;
  // Spawn sends the side and class shown and gives the level back to the
  // player; cancel only gives it back.
  void CloseWithChoice(bool spawn) override;

  bool IsShownOnce() const { return m_Shown; }
  // ITeamSelectionScreen: the buttons follow the mode's rules again.
  bool IsSelectionPrepared() const override { return m_Shown; }
  void RefreshSelection() override { UpdateButtons(); }

 private:
  int m_SelectedTeam = 0;
  UIButton* m_ChangeTeamButton = nullptr;
  bool m_Shown = false;
  int m_PackedChoice = 0;
};

class MenuNetFamousEventsSpawn : public MenuNetSelectTeam {
 public:
  static constexpr int kClassId = 0x2204E;
  static CRTTIGameScript<MenuNetFamousEventsSpawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
