// How the tests reach a window's controls: by their object names, as a screen reader or a user's
// tools find them, never through accessors a window keeps for tests.
#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

namespace qv::testing {

// A window's control by its object name; a missing one ends the test with its name.
template <typename T>
T* control(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no control named ") + name);
    return found;
}

}  // namespace qv::testing
