#pragma once
// The race menus' icons: an achievement with its picture, name and progress
// bar; the card of a tournament event (screenshot, lock, stars, best place,
// game-mode picture, what unlocks it); and the padlock that keeps itself
// just right of its parent's text.

#include <array>
#include <optional>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"
#include "ui/Widgets/Controls/UIButton.h"

class CAchievementBase;
struct TournamentEventData;

class KelvoAchivmentIcon : public UIButton {
 public:
  static constexpr int kClassId = 0x28090;
  static CRTTIGameScript<KelvoAchivmentIcon> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetProgress(int current, int maximum);
  virtual void SetIconTexture(const char* texture, bool achieved);
  static void ShowAchievement(KelvoAchivmentIcon* icon, const CAchievementBase& achievement);
};

// The tournament screen, as its event cards see it: they sound locked until
// its start control can be pressed.
class IKelvoTournamentStart {
 public:
  virtual ~IKelvoTournamentStart() = default;
  virtual IUIElementControl* GetStartControl() const = 0;
};

// What a card shows of one event.
struct KelvoEventCardInfo {
  const TournamentEventData* event = nullptr;
  bool unlocked = false;
  bool available = false;
  bool pickedInMultiplayer = false;
  bool tutorial = false;
  int gameModeType = 0;
  std::string episodeTexture;
  int requirement = 0;
  // The card colour of the event's tournament, when it has one.
  std::optional<std::array<float, 3>> colour;
};

class KelvoTournamentEventIcon : public UIButton {
 public:
  static constexpr int kClassId = 0x280B9;
  static CRTTIGameScript<KelvoTournamentEventIcon> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The card's texts take this colour for the first three places.
  static constexpr std::array<float, 3> kPlacedColour{0.9490196f, 0.5686275f, 0.0f};

  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void PlayPressSound() override;
  virtual void ClearTextures();

  void SetEventInfo(KelvoEventCardInfo info, bool showUnlockInfo);
  void SetFocusLook(bool focused, bool available);
  // The screenshot an event's card shows.
  static std::string ScreenshotTexture(const TournamentEventData& event);

  bool IsAnimating() const { return m_bAnimating; }

 private:
  IUIImage* Image(const char* name) const;
  IUIText* Text(const char* name) const;

  IUIImage* m_pPadlock = nullptr;
  IUIImage* m_pDarkener = nullptr;
  IUIImage* m_pScreenshot = nullptr;
  IUIImage* m_pCover = nullptr;
  std::array<IUIImage*, 3> m_Stars{};
  std::array<IUIImage*, 3> m_StarBackgrounds{};
  IUIImage* m_pGameMode = nullptr;
  IUIImage* m_pPicked = nullptr;
  IUIElement* m_pIconGroup = nullptr;
  IUIElement* m_pTutorialIndicator = nullptr;
  IUIText* m_pPlaceNo = nullptr;
  IUIText* m_pPlacePostfix = nullptr;
  IUIText* m_pPlacePostfixBig = nullptr;
  IUIElement* m_pUnlockInfo = nullptr;
  IUIImage* m_pEpisode = nullptr;
  IUIText* m_pRequirements = nullptr;
  IUIElement* m_pCompleted = nullptr;
  bool m_bAnimating = false;
  bool m_bShowUnlockInfo = false;
};

class KelvoPadlock : public IUIImage {
 public:
  static constexpr int kClassId = 0x2808F;
  static CRTTIGameScript<KelvoPadlock> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr float kGap = 10.0f;

  void OnInit() override;
  void OnPostUpdate() override;
};
