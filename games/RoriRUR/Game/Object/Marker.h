#pragma once
// Markers level designers place: a point with an optional comment floating
// over it as a text effect, and the two kinds other code looks up to find
// where a level starts and where it ends.

#include "games/RoriRUR/Game/Object/ControlObject.h"

class Marker : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x20043;
  static constexpr const char* kLabelDefinition = "Data/Interface/MarkerComment.fx";

  static CRTTIGameScript<Marker> s_RTTI;
  static void RegisterFields();

  Marker();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void ShowLabel(const qrv::string& text);
  virtual void HideLabel();
  // Hides this marker's label and lets the shared definition go with the last one.
  virtual void ReleaseLabelDef();
  // A line feed and the comment, for the editor's tip; empty without one.
  virtual qrv::string GetTipText() const;

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnDestroy() override;
  void DescribeState(std::string& out) override;

  int GetLabel() const { return m_Label; }
  // The process-wide definition and the labels shown with it.
  static int GetLabelDefinition();
  static int GetShownLabelCount();

  qrv::string m_sComment;

 private:
  int m_Label = 0;
};

class MarkerLevelStart : public Marker {
 public:
  static constexpr int kClassId = 0x223B8;
  static CRTTIGameScript<MarkerLevelStart> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class MarkerLevelEnd : public Marker {
 public:
  static constexpr int kClassId = 0x223B9;
  static CRTTIGameScript<MarkerLevelEnd> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
