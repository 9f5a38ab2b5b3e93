// The close-box routine: the price, trade, order, open position and client enquiry windows may only
// be closed by their own buttons. Disabling the close box removes the title bar's close button and
// refuses every close request the window did not make itself (title bar, Alt+F4, Ctrl+F4, the MDI
// system menu); the window's own button closes it through closeByOwnButton.
#pragma once

#include <QWidget>

namespace qv::modCloseBtn {

// Disables (enable false) or re-enables the close box of window; for a widget that sits in an MDI
// sub-window the sub-window's frame is the one changed. Returns -1 when there is no window, else 0;
// disabling an already disabled close box changes nothing.
int EnableCloseButton(QWidget* window, bool enable);

bool isCloseButtonEnabled(const QWidget* window);

// Closes the window as its own close button does, whether or not its close box is disabled.
void closeByOwnButton(QWidget* window);

}  // namespace qv::modCloseBtn
