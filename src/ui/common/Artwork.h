#pragma once
#include <QIcon>
#include <QPainter>
#include <functional>

namespace dotsmith::ui {

// Our own artwork is drawn, not stored: each picture is a small vector
// drawing on a size x size grid, rendered for every screen scale so it stays
// crisp on a high-DPI screen.
using Drawing = std::function<void(QPainter&)>;
QIcon DrawnIcon(int size, const Drawing& drawing);

// The main menu's pictures, by their index in the menu image list.
enum class MenuPicture {
    New = 0, Load = 1, Save = 2, Exit = 3, Resize = 4, About = 5, Cut = 6, Copy = 7,
    Paste = 8, Background = 9, Effects = 10, Print = 11, FlipRotate = 12,
};
// The desktop's icon for it where the icon theme has one, else our own.
QIcon MenuIcon(MenuPicture picture);
QIcon ApplicationIcon();

}  // namespace dotsmith::ui
