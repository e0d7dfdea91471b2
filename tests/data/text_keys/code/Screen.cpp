// A screen that asks for "&Fixture_CommentKey&" only in this comment.
const char* kTitle = "&MenuOk&";  // "&Fixture_TrailingCommentKey&" is no ask either
const char* kQuestion = "&Fixture_CodeKey& & more";
/* "&Fixture_BlockCommentKey&" */
const char kAmpersand = '&';
const char* kEscaped = "say \"&MenuBack&\"";
