#pragma once
// The gallery of the campaign's collectible secrets: pages of six cards in
// two rows of three, dealt out one by one as if laid on a table, each found
// card tilted a little and pressable to open the viewer. A card not found
// yet stands face down and cannot be pressed.

#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIImage;
class IUIText;
class Secret;
class SecretsManager;
class UIButton;

// One card slot of the gallery; the gallery owns it, the button and the
// secret belong to the layout and the secrets manager.
class UiSecretInfo {
 public:
  static constexpr const char* kDefaultTexture = "background_a";

  explicit UiSecretInfo(UIButton* button);
  virtual ~UiSecretInfo() = default;

  virtual void SetSecret(Secret* secret, bool visible);
  virtual void SetVisible(bool visible);
  virtual void UpdateVisibility();
  virtual void TiltImage();
  virtual void Focus();
  virtual bool IsFocused() const;
  virtual bool HasSecret() const { return m_Secret != nullptr; }
  virtual Secret* GetSecret() const { return m_Secret; }
  virtual UIButton* GetButton() const { return m_Button; }
  virtual void SetImageRotation(float angle);

 private:
  UIButton* m_Button = nullptr;
  IUIImage* m_Image = nullptr;
  IUIText* m_TypeText = nullptr;
  IUIText* m_NameText = nullptr;
  Secret* m_Secret = nullptr;
  bool m_Visible = false;
};

// The label of a secret's kind ("Art", "Memories"); empty for any other.
const char* SecretKindLabel(int kind);

class MenuSecrets : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22081;
  static CRTTIGameScript<MenuSecrets> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kRows = 2;
  static constexpr int kColumns = 3;
  static constexpr int kPageSize = kRows * kColumns;
  static constexpr int kNoSecretsDialog = 50;
  static constexpr float kRevealSeconds = 0.1f;
  static constexpr const char* kLayout = "MenuSecrets.xui";
  static constexpr const char* kViewerLayout = "MenuSecret.xui";

  MenuSecrets();

  void OnInit() override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnDestroy() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  // The hidden combination (with the cheat switch on): all found, or none.
  void OnKeyCombination() override;

  // Script methods.
  virtual void OnNext();
  virtual void OnPrev();
  virtual void OnSelectedSecret();
  virtual void ShowNextSecret();

  virtual void SelectFromParam(void* data);
  virtual void ShowPage(int page);
  virtual void FillSlots();
  virtual int FocusedSlot() const;
  virtual int PageOf(const Secret* secret) const;
  virtual void UpdateFoundText();
  virtual void ShowNoSecretsDialog();

  int GetPage() const { return m_Page; }
  int GetPageCount() const;
  UiSecretInfo* GetSlot(int index) const;
  UIButton* GetPrevButton() const { return m_PrevButton; }
  UIButton* GetNextButton() const { return m_NextButton; }
  UIButton* GetBackButton() const { return m_BackButton; }
  IUIText* GetPageText() const { return m_PageText; }
  IUIText* GetProgressText() const { return m_ProgressText; }
  const Secret* GetSelected() const { return m_Selected; }

 private:
  void CallAtFrameEnd(const CRTTIVoidMethod& method);
  void LinkColumnNavigation();
  void DeleteSlots();

  IUIElement* m_ContentGroup = nullptr;
  IUIText* m_ProgressText = nullptr;
  IUIText* m_PageText = nullptr;
  IUIElement* m_MenuGroup = nullptr;
  std::vector<UiSecretInfo*> m_Slots;
  IUIElement* m_ButtonsGroup = nullptr;
  UIButton* m_PrevButton = nullptr;
  UIButton* m_NextButton = nullptr;
  UIButton* m_BackButton = nullptr;
  SecretsManager* m_Manager = nullptr;
  int m_Page = 0;
  std::vector<Secret*> m_PageSecrets;
  Secret* m_Selected = nullptr;
  int m_PendingSlot = -1;
  int m_RevealIndex = 0;
  Secret* m_Chosen = nullptr;
};

// The game's secrets manager, made on demand; null outside a game.
SecretsManager* GallerySecretsManager();
