#pragma once
// The garage: the player picks the vehicle set-up, the rider, the paint job
// and the colour of each paintable part around a 3D preview of the quad in
// the menu level, through three states (vehicles, parts, colour) with a
// camera blend between them. The choice is kept in the garage data; a
// single-player confirm before a race copies it into the current vehicle
// and the race follows, a cancel after edits asks before it restores them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "race/Menus/Garage/GarageScene3D.h"
#include "race/Progression/Garage/VehicleSetup.h"

class GarageDataManager;
class IUIGroup;
class IUIText;
class KelvoColorPicker;
class KelvoGarageListBox;
class KelvoNaviHintButton;

enum class GarageState { None, CameraMove, PartCameraMove, Vehicles, Parts, Colour };

// Camera position, unit view direction, look-at point and rotation: what the
// scene is handed as one pose.
using GarageView = GarageScene3D::CameraPose;

struct GarageCamera {
  std::string name;
  GarageView view;
  // Yaw minimum, yaw maximum, pitch minimum, pitch maximum, in degrees.
  float limits[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class KelvoGarageMenu : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x280A9;
  static CRTTIGameScript<KelvoGarageMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Bits of the value Show is given.
  static constexpr uint32_t kArgRaceFollows = 1, kArgMultiplayer = 2, kArgLan = 8, kArgNoCancel = 16;
  static constexpr int kDlgCancelChanges = 888, kDlgCancelChangesAlt = 889;
  static constexpr int kSwitchMode = 17;
  static constexpr int kMusicGarage = 16, kMusicMenu = 1;
  // Debug-mode bits of the camera script.
  static constexpr int kDebugFreeCamera = 1, kDebugColour = 2, kDebugYawPitch = 4;
  // HasChanges bits.
  static constexpr int kChangedSetups = 1, kChangedSelection = 2;
  static constexpr const char* kCameraScript = "Menu/Garage/MenuCamera.scr";

  KelvoGarageMenu();
  ~KelvoGarageMenu() override;

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnTransInStart() override;
  void GetMenuTitle(std::string& out, const char* suffix) const override;
  void ShowPreviousUI(int id, void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override;
  void OnKeyEnter() override;
  bool OnInputJoyAxis(int pad, int axis, float value) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void SetInputRequests(bool keysAndMouse, bool second) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;
  void OnPostUpdate() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnMouseMove(float x, float y) override;
  using UIMainMenuScreen::OnInputMouseButton;
  bool OnInputMouseButton(int button, bool pressed, float x, float y) override;
  void OnFocusSetChild(IUIElementControl* child) override;

  void SetState(GarageState state);
  void EnterState(GarageState state);
  int HasChanges();
  void ConfirmChoice();
  void OnListSelectionChanged(int newId, int previousId);
  const GarageCamera& FindCamera(const std::string& name) const;
  // The panel slides in or out ("SlideIn", "SlideOut"); one without those
  // frames changes at once.
  void SlideElement(IUIElement* element, bool visible);
  void HideWithHiddenFrame(IUIElement* element);
  // ---- information panels (KelvoGaragePanels.cpp)
  void UpdateQuadProgress();
  // State None means the current state.
  void UpdateNameTabs(GarageState state = GarageState::None);
  void UpdateStatBars(const VehicleSetup* shown, const VehicleSetup* compared);
  void UpdatePlayerLevel();
  void RunDelayedFrames(float dt);
  void UpdateNaviButtons();
  void PlaceNewItemMarker(IUIElement* marker, IUIElement* button, bool isNew, bool& state, bool mouseMode);
  static void PlaceArrowsAround(IUIElementControl* button, IUIElement* left, IUIElement* right);
  void UpdateFocusBackground(float dt);
  // ---- input (KelvoGarageInput.cpp)
  // A click on the vehicle strip, its arrows or the rider and paint-job arrows.
  void ClickInVehicles(float x, float y);
  // The dummy buttons' press on the rider or paint-job button; true when taken.
  bool PressDummyOnFocusedButton(UIButton* button);
  // A click on the part list: the entry nearest to the point.
  void ClickInParts(float x, float y);
  // The dummy buttons step the active list; true when it moved.
  bool StepActiveList(UIButton* button);
  // Holding the stick sideways scrolls the part list, faster the longer.
  void UpdateListScroll(float dt, float f60);
  void UpdateHoverOpacities();
  // From the point to the slanted line through an entry of the part list.
  static float DistanceToLine(float x, float y, float cx, float cy, float w, float h);
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  // Angles reduced by whole turns, then the short way round; not reduced again.
  static float LerpAngleDegrees(float from, float to, float t);

  // The camera script's keywords; the constructor reads the bundled file.
  void ReadCameraScript(const char* path);

  // Read by the game's other screens and by tests.
  GarageState GetState() const { return m_State; }
  GarageState GetTargetState() const { return m_TargetState; }
  GarageScene3D* GetScene() const { return m_pScene.get(); }
  const std::vector<GarageCamera>& GetCameras() const { return m_Cameras; }
  const std::vector<vec3>& GetAutoRotationPoints() const { return m_AutoRotation; }
  const float* GetOrbitLimits() const { return m_Limits; }
  float GetOrbitYaw() const { return m_fOrbitYaw; }
  float GetOrbitPitch() const { return m_fOrbitPitch; }
  float GetZoom() const { return m_fZoom; }
  float GetTransitionTime() const { return m_fTransitionTime; }
  float GetAutoRotationStartTime() const { return m_fAutoRotationStart; }
  int GetDebugMode() const { return m_nDebugMode; }
  int GetSelectedSlot() const { return m_nSelectedSlot; }
  bool IsMultiplayer() const { return m_bMultiplayer; }
  bool IsRaceFollowing() const { return m_bRaceFollows; }
  bool IsDialogPending() const { return m_bDialogPending; }
  const std::vector<unsigned>& GetUsableSetups() const { return m_UsableSetups; }
  int GetRunningSlides() const { return m_nRunningSlides; }
  int GetStripStart() const { return m_nStripStart; }
  int GetShownLevel() const { return m_nShownLevel; }
  size_t GetDelayedFrameCount() const { return m_DelayedFrames.size(); }
  float GetScrollSpeed() const { return m_fScrollSpeed; }
  float GetScrollHoldTime() const { return m_fScrollHoldTime; }
  int GetScrollDirection() const { return m_nScrollDirection; }

  // The mouse button that drags the camera round.
  static constexpr int kDragButton = 1;
  static constexpr float kDragPerPixel = 0.01f;
  // Camera inputs (stick or drag) the per-frame update reads.
  enum Input { kStickX, kYaw, kSideways, kYawNudge, kStickY, kPitch, kForward, kInputCount };
  float m_aInput[kInputCount] = {};

 private:
  // ---- choice
  bool AcceptsPresses() const;
  void PressInVehicles(UIButton* button);
  void PressInParts(UIButton* button);
  void PressInColour(UIButton* button);
  void PressCancel();
  void ChangeDriver(int direction);
  void ChangePaintJob(int direction);
  void Revert();
  VehicleSetup* SelectedSetup();
  uint32_t SelectedIndex();
  void ShowSelectedSetup();
  void SelectView(const std::string& name, bool blend);
  void FillActiveList(GarageState state);
  void FocusFakeFocusButton();
  void PlayPressSound(const char* sound, float volume = 1.0f);
  // ---- layout
  void ChooseButtonVariants();
  void EndSlide(IUIElement* element);
  void SetPanels(GarageState state);
  void SetButtonTexts(GarageState state);
  void ResetOrbit();
  void FillLookAtPoints();
  // ---- camera (KelvoGarageCamera.cpp)
  void UpdateCamera(float dt, float now);
  void UpdateOrbit(float dt, float now);
  void UpdateAutoRotation(float dt);
  void UpdateFreeCamera();
  void WriteDebugReadouts();
  void UpdateColourPreview();

  float m_fTransitionTime = 0.3f;
  float m_fTransitionElapsed = 0.0f;
  GarageState m_State = GarageState::None;
  GarageState m_TargetState = GarageState::None;
  float m_fOrbitYaw = 0.0f;
  float m_fOrbitPitch = 0.0f;
  float m_fZoom = 1.0f;
  float m_fLastInputTime = 0.0f;
  float m_Limits[4];
  GarageView m_DebugView;
  std::vector<GarageCamera> m_Cameras;
  GarageCamera m_DefaultCamera;
  std::vector<vec3> m_AutoRotation;
  float m_fAutoRotationStart = -1.0f;
  int m_nNextPoint = 0;
  int m_nPreviousPoint = -1;
  float m_fSegmentYaw = 0.0f;
  float m_fSegmentPitch = 0.0f;
  float m_fSegmentTime = 0.0f;
  GarageDataManager* m_pData = nullptr;
  std::unique_ptr<GarageScene3D> m_pScene;

  KelvoNaviHintButton* m_pDriverButton = nullptr;
  KelvoNaviHintButton* m_pDriverButtonPad = nullptr;
  KelvoNaviHintButton* m_pDriverButtonPc = nullptr;
  KelvoNaviHintButton* m_pDriverPrevButton = nullptr;
  KelvoNaviHintButton* m_pPaintJobButton = nullptr;
  KelvoNaviHintButton* m_pPaintJobButtonPad = nullptr;
  KelvoNaviHintButton* m_pPaintJobButtonPc = nullptr;
  KelvoNaviHintButton* m_pPaintJobPrevButton = nullptr;
  KelvoNaviHintButton* m_pColourButton = nullptr;
  KelvoNaviHintButton* m_pColourButtonPad = nullptr;
  KelvoNaviHintButton* m_pColourButtonPc = nullptr;
  IUIGroup* m_pNaviGroup = nullptr;
  IUIElement* m_apArrowGroups[4] = {};
  UIButton* m_pFakeFocusButton = nullptr;
  UIButton* m_pCancelButton = nullptr;
  UIButton* m_pContinueButton = nullptr;
  UIButton* m_pDummyLeft = nullptr;
  UIButton* m_pDummyRight = nullptr;
  IUIElement* m_pProgressQuads = nullptr;
  IUIElement* m_pQuadArrows = nullptr;
  IUIElement* m_pQuadArrowRight = nullptr;
  IUIElement* m_pNameTab = nullptr;
  IUIText* m_pNameText = nullptr;
  IUIText* m_pClassText = nullptr;
  IUIElement* m_pPartNameTab = nullptr;
  IUIText* m_pPartNameText = nullptr;
  IUIElement* m_pCategoryTab = nullptr;
  IUIText* m_pCategoryText = nullptr;
  IUIElement* m_pStats = nullptr;
  IUIElement* m_pPlayerLevel = nullptr;
  IUIElement* m_pDriverArrows = nullptr;
  IUIText* m_pDebugText = nullptr;
  IUIElement* m_pFocusBackground = nullptr;
  KelvoGarageListBox* m_pLeftList = nullptr;
  KelvoGarageListBox* m_pRightList = nullptr;
  KelvoGarageListBox* m_pActiveList = nullptr;
  KelvoColorPicker* m_pColourPicker = nullptr;

  int m_nRunningSlides = 0;
  // The vehicle strip: first box's vehicle and the selected one's position.
  int m_nStripStart = -1;
  int m_nStripPosition = -1;
  float m_fStripCentre = 0.0f;
  int m_nShownLevel = 0;
  struct DelayedFrame {
    IUIElement* element;
    int frame;
    float delay;
  };
  std::vector<DelayedFrame> m_DelayedFrames;
  float m_fDelayClock = 0.0f;
  // Whether the driver and paint-job markers blink.
  bool m_bDriverMarkerNew = false, m_bPaintJobMarkerNew = false;
  IUIElement* m_pDriverMarker = nullptr;
  IUIElement* m_pPaintJobMarker = nullptr;
  IUIElement* m_pBuggyWarning = nullptr;
  // The panels whose slide has not ended yet.
  std::vector<IUIElement*> m_Sliding;
  int m_nSelectedSlot = 0;
  std::vector<unsigned> m_UsableSetups;
  std::vector<VehicleSetup> m_SavedSetups;
  uint32_t m_nSavedSelection = 0;
  int m_nSavedDriver = 0;
  int m_nDebugMode = 0;
  uint32_t m_nArgument = 0;
  bool m_bRaceFollows = false;
  bool m_bCancelAllowed = true;
  bool m_bMultiplayer = false;
  bool m_bDialogPending = false;
  bool m_bDragging = false;
  float m_fMouseX = 0.0f, m_fMouseY = 0.0f;
  float m_fDragX = 0.0f, m_fDragY = 0.0f;
  float m_fScrollSpeed = 1.0f;
  float m_fScrollHoldTime = 0.0f;
  int m_nScrollDirection = 0;
  // The pad reaches the screen on its own requests while it shows.
  bool m_bPadRequests = false;
};
