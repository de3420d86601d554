/*
 * Reads labels back from ZPL in two external steps. ProgramaZplRender() locates the node renderer
 * script. LeEtiquetas() pipes the ZPL into it, takes one PNG path per output line, and runs
 * zbarimg on each picture. The result has ok set only when every step finished in time.
 */
#include "LeituraZpl.h"

#include <QDir>
#include <QProcess>

namespace testsupport {

QString ProgramaZplRender()
{
    QString raiz = qEnvironmentVariable("KORVA_SOURCE_DIR");
#ifdef KORVA_SOURCE_DIR_DEFAULT
    // The environment variable wins; the build-time default only fills an empty value.
    if (raiz.isEmpty())
        raiz = QStringLiteral(KORVA_SOURCE_DIR_DEFAULT);
#endif
    return QDir(raiz).filePath(QStringLiteral("tools/zpl-render/render.cjs"));
}

EtiquetasLidas LeEtiquetas(const QByteArray& zpl, int dpmm, const QString& pasta)
{
    EtiquetasLidas r;
    QProcess render;
    render.start(QStringLiteral("node"), {ProgramaZplRender(), QStringLiteral("--dpmm"), QString::number(dpmm),
                                          QStringLiteral("--saida"), QDir(pasta).filePath(QStringLiteral("etiqueta"))});
    render.write(zpl);
    // Closing stdin gives the renderer the end of its input, so it can finish.
    render.closeWriteChannel();
    if (!render.waitForFinished(60000) || render.exitCode() != 0) {
        render.kill();
        render.waitForFinished(1000);
        r.erro = QStringLiteral("zpl-render: ") + QString::fromUtf8(render.readAllStandardError());
        return r;
    }
    // Each non-empty output line is one picture path, in label order.
    r.imagens = QString::fromUtf8(render.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& png : r.imagens) {
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png});
        // Only a timeout fails here; the exit code is not checked, so a picture with no barcode
        // adds an empty list and codigos stays aligned with imagens.
        if (!zbar.waitForFinished(30000)) {
            zbar.kill();
            zbar.waitForFinished(1000);
            r.erro = QStringLiteral("zbarimg sem resposta");
            return r;
        }
        // exit code 4: no barcode in the picture
        r.codigos << QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    r.ok = true;
    return r;
}

} // namespace testsupport
