/*
 * Maps a stored port name to a Linux device path. CaminhoPorta drops a Windows device prefix and
 * keeps any name that contains '/'. Otherwise it looks the name up in the map file that
 * ArquivoMapaPortas finds, whose [Portas] entries EntradasMapaPortas reads, and only then applies
 * the numbered COM/LPT rule. The file is found and read again on each lookup, so an edited map
 * applies at the next call.
 */
#include "MapaPortas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace devices {

namespace {

// The value of key in section [Portas] of an ini file, compared without regard to case.
QString valorNoMapa(const QString& arquivo, const QString& chave)
{
    // When a key is listed twice, the earlier entry wins. An unreadable file, an absent key or an
    // entry with an empty value all give "", and CaminhoPorta treats that as not listed.
    for (const auto& [nome, valor] : EntradasMapaPortas(arquivo))
        if (nome.compare(chave, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

} // namespace

QList<QPair<QString, QString>> EntradasMapaPortas(const QString& arquivo, bool* lido)
{
    QList<QPair<QString, QString>> entradas;
    QFile f(arquivo);
    const bool aberto = f.open(QIODevice::ReadOnly | QIODevice::Text);
    if (lido)
        *lido = aberto;
    if (!aberto)
        return entradas;
    bool naSecao = false;
    while (!f.atEnd()) {
        const QString linha = QString::fromUtf8(f.readLine()).trimmed();
        if (linha.isEmpty() || linha.startsWith(u';') || linha.startsWith(u'#'))
            continue;
        if (linha.startsWith(u'[')) {
            // Any other header turns collection off, and a later [Portas] header turns it on
            // again, so split sections are merged in file order.
            naSecao = linha.compare(QStringLiteral("[Portas]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        // Only the first '=' splits the line, so a value may itself contain '='. A line with no
        // '=', or with an empty key such as "=x", is skipped.
        if (!naSecao || igual <= 0)
            continue;
        entradas.append({linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed()});
    }
    return entradas;
}

QString ArquivoMapaPortas()
{
    const QString env = qEnvironmentVariable("KORVA_PORTAS");
    if (!env.isEmpty())
        return QFileInfo::exists(env) ? env : QString();
    const QStringList candidatos = {
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/korva/portas.ini"),
        QStringLiteral("/etc/korva/portas.ini"),
    };
    for (const QString& c : candidatos)
        if (QFileInfo::exists(c))
            return c;
    return {};
}

QString CaminhoPorta(const QString& nomeDado)
{
    QString nome = nomeDado.trimmed();
    if (nome.startsWith(QStringLiteral("\\\\.\\")))
        nome = nome.mid(4);
    if (nome.contains(u'/'))
        return nome;
    const QString arquivo = ArquivoMapaPortas();
    if (!arquivo.isEmpty()) {
        const QString v = valorNoMapa(arquivo, nome);
        if (!v.isEmpty())
            return v;
    }
    // COM3 gives /dev/ttyS2 and lpt2 gives /dev/lp1. COM0 and COM03 don't match, because the
    // number must start with 1-9, so they are returned unchanged.
    static const QRegularExpression numerada(QStringLiteral("^(COM|LPT)([1-9][0-9]*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = numerada.match(nome);
    if (m.hasMatch()) {
        const int n = m.captured(2).toInt();
        return m.captured(1).toUpper() == QStringLiteral("COM")
                   ? QStringLiteral("/dev/ttyS%1").arg(n - 1)
                   : QStringLiteral("/dev/lp%1").arg(n - 1);
    }
    if (nome.compare(QStringLiteral("PRN"), Qt::CaseInsensitive) == 0)
        return CaminhoPorta(QStringLiteral("LPT1"));
    return nome;
}

QStringList NomesPortasNumeradas()
{
    QStringList r;
    for (int i = 1; i <= 20; ++i)
        r << QStringLiteral("COM%1").arg(i);
    return r;
}

} // namespace devices
