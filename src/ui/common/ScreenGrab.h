#pragma once
#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

namespace dotsmith::ui {

// The two ways a screenshot is had: from the X server, which any X client may
// read, and from the desktop's screenshot portal, the only way on Wayland.

// Whether the program runs on an X server (and so can read its screen).
bool OnXServer();
// The X server's root picture inside area (screen coordinates), or nothing
// when there is no X server or it gives no picture.
std::optional<QImage> GrabFromXServer(const QRect& area);
// The whole of the X server's screens, as one rectangle.
QRect WholeScreenArea();
// The frame of the top-level window under the pointer, in screen
// coordinates; nothing when the pointer is over the bare screen.
std::optional<QRect> WindowUnderPointer();

// Asks the desktop's screenshot portal for a shot (interactive: the portal
// lets the user choose a window or an area) and waits for its answer. The
// path of the picture file it wrote, or nothing when no portal answers or the
// user cancelled there. failure says which, for the message.
std::optional<QString> ShotFromPortal(bool interactive, QString* failure);

}  // namespace dotsmith::ui
