#pragma once

#include <QString>

namespace korva::app {

// Where an installed program finds what the Debian package put beside it: the data folder
// (<prefix>/share/korva: sounds, compiled translations) and the multiarch library folder (the
// module library), both found from the program's own folder (<prefix>/bin), so that a package
// unpacked under another root works as well. A program run from the build tree has neither, and
// the callers fall back to what they use there.
//
// Both answer "" when the folder does not exist.
QString PastaDadosInstalada();
QString PastaBibliotecasInstalada();

} // namespace korva::app
