// Where the controls of the program's windows are, for tests that drive the real program with
// the mouse from outside; nothing happens without TAGWRIGHT_E2E_GEOMETRY.
//
// TAGWRIGHT_E2E_GEOMETRY=<folder>: whenever a top-level window is shown or resized (or shows
// another page of a tab widget), the file
// <folder>/<native window id, decimal>.txt is written anew (atomically), as soon as the program
// is not busy (so the main window's first one comes once the start-up files are listed): a
// first line
// "window<TAB>title<TAB>width<TAB>height", then one line per visible control that has an
// object name, "name<TAB>class<TAB>x<TAB>y<TAB>width<TAB>height<TAB>enabled" (0 or 1), with
// x and y relative to the window's client area; a menu lists its entries as
// "action:text" (mnemonic marks removed) the same way.
#pragma once

class QApplication;

void InstallGeometryDump(QApplication& app);
