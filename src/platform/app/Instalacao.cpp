/*
 * Both folders are resolved from the running executable's folder, using the relative paths given
 * by the macros KORVA_BIN_PARA_DADOS and KORVA_BIN_PARA_BIBLIOTECAS.
 */
#include "Instalacao.h"

#include <QCoreApplication>
#include <QDir>

namespace korva::app {

namespace {

QString aoLadoDoPrograma(const char* relativo)
{
    // Without an application object there is no program folder to start from, so the answer is
    // empty.
    if (!QCoreApplication::instance())
        return {};
    const QDir pasta(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(relativo)));
    return pasta.exists() ? pasta.canonicalPath() : QString();
}

} // namespace

QString PastaDadosInstalada() { return aoLadoDoPrograma(KORVA_BIN_PARA_DADOS); }

QString PastaBibliotecasInstalada() { return aoLadoDoPrograma(KORVA_BIN_PARA_BIBLIOTECAS); }

} // namespace korva::app
