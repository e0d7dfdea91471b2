/*
 * Keeps names that are handed on as plain text, so the compiler checks the constant but not the
 * spelling inside it. Being inline, the constants can be included by many sources without clashing
 * definitions.
 */
#pragma once
// Font and font-style names shared by the UI code, and the class name of the
// module that loads in the background.

namespace GameFonts {
// Game::GetProperFontScale recognises the two default fonts by the shape of these names, "MSS" in
// front and an 'f' at index 10, and keeps them unscaled. A new name must keep that shape or the
// test must change.
inline constexpr const char* kDefaultFont8 = "MSSansSerif8";
inline constexpr const char* kDefaultFont10 = "MSSansSerif10";
// The typeface that both default fonts are registered with, at sizes 8 and 10; it is not itself a
// registered font name.
inline constexpr const char* kDefaultFontFace = "Microsoft Sans Serif";

// This one carries no size, unlike the names below it.
inline constexpr const char* kGoodTimes = "Good Times";
inline constexpr const char* kGoodTimes10 = "Good Times 10";
inline constexpr const char* kGoodTimes12 = "Good Times 12";
inline constexpr const char* kGoodTimes14 = "Good Times 14";
inline constexpr const char* kGoodTimes16 = "Good Times 16";
inline constexpr const char* kGoodTimes18 = "Good Times 18";
inline constexpr const char* kTahoma12 = "Tahoma 12";
inline constexpr const char* kTahoma14 = "Tahoma 14";
inline constexpr const char* kTahoma16 = "Tahoma 16";
inline constexpr const char* kTahoma18 = "Tahoma 18";
inline constexpr const char* kTahoma20 = "Tahoma 20";
}  // namespace GameFonts

namespace GameFontStyles {
inline constexpr const char* kTextVerySmall = "TextVerySmall";
inline constexpr const char* kTextSmall = "TextSmall";
inline constexpr const char* kTextMedium = "TextMedium";
inline constexpr const char* kTextNormal = "TextNormal";
inline constexpr const char* kTextBig = "TextBig";
inline constexpr const char* kTextVeryBig = "TextVeryBig";
inline constexpr const char* kButton = "Button";
inline constexpr const char* kButtonSmall = "ButtonSmall";
inline constexpr const char* kButtonVerySmall = "ButtonVerySmall";
inline constexpr const char* kListBoxTitle = "ListBoxTitle";
inline constexpr const char* kListBoxItem = "ListBoxItem";
inline constexpr const char* kDialogTitle = "DialogTitle";
inline constexpr const char* kDialogQuestion = "DialogQuestion";
inline constexpr const char* kScreenTitle = "ScreenTitle";
inline constexpr const char* kBriefingHeader = "BriefingHeader";
inline constexpr const char* kBriefingText = "BriefingText";
inline constexpr const char* kBriefingPayment = "BriefingPayment";
inline constexpr const char* kSliderHorizontal = "SliderHorizontal";
inline constexpr const char* kSliderVertical = "SliderVertical";
inline constexpr const char* kTextScaleable = "TextScaleable";
inline constexpr const char* kHUDHint = "HUDHint";
inline constexpr const char* kHUDFont = "HUDFont";
inline constexpr const char* kHUDSmall = "HUDSmall";
inline constexpr const char* kHUDBig = "HUDBig";
inline constexpr const char* kHUDBigger = "HUDBigger";
inline constexpr const char* kHUDSubtitles = "HUDSubtitles";
inline constexpr const char* kCommentsFont = "CommentsFont";
// A style name, not to be confused with kDefaultFont8 and kDefaultFont10 in GameFonts, which name
// fonts.
inline constexpr const char* kDefaultFont = "DefaultFont";
}  // namespace GameFontStyles

// GameWithMenu finds the module's class by this text; if the lookup fails, the module stays null
// and the menu's loading screen is skipped.
inline constexpr const char* kBackgroundLoadingModuleClassName = "BackgroundLoadingModule";
