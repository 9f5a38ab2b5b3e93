// What the embedded browser of the news window needs before the application object exists. The
// program and the test programs that open the news window call it first thing in main().
#pragma once

namespace qv {

// Shares OpenGL contexts (the browser requires it to be set before QApplication is built) and, when
// the process runs as root, turns the browser's sandbox off: its helper process refuses to start
// as root with the sandbox on. Ordinary users keep the sandbox. Does nothing in a build without
// the browser.
void prepareEmbeddedBrowser();

}  // namespace qv
