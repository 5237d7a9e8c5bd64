#pragma once
#include <QString>

namespace dotsmith::ui {

// text as a caption or a list may show it: each control character (a line
// break, an escape) in a name that came from a file is replaced by the
// replacement character, so that the name reads as one line of text.
QString ShownText(QString text);

}  // namespace dotsmith::ui
