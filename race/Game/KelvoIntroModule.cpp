/*
 * Runs the framework's intro layout, then picks the logo movie by the screen's proportions.
 */
#include "race/Game/KelvoIntroModule.h"

CRTTIGameScript<KelvoIntroModule> KelvoIntroModule::s_RTTI("KelvoIntroModule", KelvoIntroModule::kClassId,
                                                           &NoRTTIFields, &IntroModule::s_RTTI,
                                                           ILevel::GetNativeClass());

void KelvoIntroModule::Layout() {
  IntroModule::Layout();
  float width = 0.0f;
  float height = 0.0f;
  GetScreenSize(width, height);
  // 1280 by 720 gives 1.78 and is wide, 1024 by 768 gives 1.33; zero height counts as not wide.
  const bool wide = height > 0.0f && width / height > 1.5f;
  g_IntroMovieNames.logoMovie = wide ? "Logos_1280x720.wmv" : "Logos_1024x768.wmv";
}
