/*
 * Replaces each Cc-category character, tab and line break included, with U+FFFD; others untouched.
 */
#include "common/ShownText.h"

namespace dotsmith::ui {

QString ShownText(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control) c = QChar::ReplacementCharacter;
    }
    return text;
}

}  // namespace dotsmith::ui
