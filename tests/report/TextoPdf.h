#pragma once

// The text of a PDF file as pdftotext reads it (layout kept, pages separated by form feeds).
#include <QProcess>
#include <QString>
#include <QStringList>

namespace reporttest {

inline QString TextoPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(2000);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of that text.
inline QStringList PaginasPdf(const QString& arquivo)
{
    QStringList paginas = TextoPdf(arquivo).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

} // namespace reporttest

namespace reporttest {

// The number of pictures in a PDF file (pdfimages -list), -1 when it cannot be read.
inline int ImagensPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), arquivo});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(2000);
        return -1;
    }
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return int(linhas.size()) - 2; // two header lines
}

} // namespace reporttest
