/*
 * Reads and writes the small ini files that hold the operator's port choices, and lists the ports
 * the forms offer. linhasDe reads a file as UTF-8 lines with CR LF normalized. LeIni and GravaIni
 * look up sections and keys through ehSecao. grava replaces a file through QSaveFile, so a write
 * that fails leaves the old file in place. Network printers come from an application setting and
 * are checked with EhImpressoraRede.
 */
#include "PortaIni.h"

#include "SaidaPorta.h"

#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace labels {

namespace {

QString arquivo(const QString& pasta, const char* nome) { return QDir(pasta).filePath(QString::fromLatin1(nome)); }

QStringList linhasDe(const QString& caminho)
{
    QFile f(caminho);
    // An unreadable or missing file gives no lines: LeIni then returns its default, and GravaIni
    // writes a new file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString t = QString::fromUtf8(f.readAll());
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(u'\n');
}

bool ehSecao(const QString& linha, QString* nome)
{
    const QString t = linha.trimmed();
    if (!t.startsWith(u'[') || !t.contains(u']'))
        return false;
    *nome = t.mid(1, t.indexOf(u']') - 1).trimmed();
    return true;
}

bool grava(const QString& caminho, const QByteArray& bytes)
{
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    // false when the file cannot be opened or when the rename on commit fails.
    return f.commit();
}

} // namespace

QString PastaPortas() { return QDir::currentPath(); }

QString LeIni(const QString& caminho, const QString& secao, const QString& chave, const QString& padrao)
{
    bool naSecao = false;
    for (const QString& linha : linhasDe(caminho)) {
        QString nome;
        if (ehSecao(linha, &nome)) {
            // A later header with the same name turns the search on again, so repeated sections
            // are searched too.
            naSecao = nome.compare(secao, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        // igual > 0 means a line starting with "=" has no key; the first match wins and its value
        // is trimmed.
        if (naSecao && igual > 0 && linha.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1).trimmed();
    }
    return padrao;
}

bool GravaIni(const QString& caminho, const QString& secao, const QString& chave, const QString& valor)
{
    QStringList linhas = linhasDe(caminho);
    // Trailing blank lines are dropped, so repeated writes do not add empty lines at the end.
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    const QString nova = chave + u'=' + valor;
    qsizetype inicio = -1, fim = linhas.size();
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QString nome;
        if (!ehSecao(linhas[i], &nome))
            continue;
        // The section ends at the next header after the first section that matches.
        if (inicio >= 0) {
            fim = i;
            break;
        }
        if (nome.compare(secao, Qt::CaseInsensitive) == 0)
            inicio = i;
    }
    if (inicio < 0) {
        // A missing section is appended at the end of the file with its key.
        linhas << u'[' + secao + u']' << nova;
    } else {
        bool trocou = false;
        for (qsizetype i = inicio + 1; i < fim; ++i) {
            const qsizetype igual = linhas[i].indexOf(u'=');
            if (igual > 0 && linhas[i].left(igual).trimmed().compare(chave, Qt::CaseInsensitive) == 0) {
                linhas[i] = nova;
                trocou = true;
                break;
            }
        }
        if (!trocou) {
            qsizetype onde = fim;
            // A new key goes before the blank lines at the section's end: "[A]", "k=1", "", "[B]"
            // with j=2 gives "[A]", "k=1", "j=2", "", "[B]".
            while (onde > inicio + 1 && linhas[onde - 1].trimmed().isEmpty())
                --onde;
            linhas.insert(onde, nova);
        }
    }
    // Written back with CR LF after every line.
    return grava(caminho, (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

QString LePortaGrf(const QString& pasta)
{
    const QStringList linhas = linhasDe(arquivo(pasta, "PORT.INI"));
    const QString primeira = linhas.value(0);
    if (!primeira.startsWith(QStringLiteral("[PORTA] ")))
        return {};
    // "[PORTA] LPT1" gives " LPT1" after the seven-character "[PORTA]", which trims to "LPT1".
    return primeira.mid(7).trimmed();
}

bool GravaPortaGrf(const QString& porta, const QString& pasta)
{
    const QString caminho = arquivo(pasta, "PORT.INI");
    QFile::remove(caminho);
    return grava(caminho, (QStringLiteral("[PORTA] ") + porta).toUtf8());
}

QString LePortaImpressoraTela(const QString& tela, const QString& pasta)
{
    return LeIni(arquivo(pasta, "PORTIMPRESSORA.INI"), tela, QStringLiteral("PORTIMPRESSORA"));
}

bool GravaPortaImpressoraTela(const QString& tela, const QString& porta, const QString& pasta)
{
    return GravaIni(arquivo(pasta, "PORTIMPRESSORA.INI"), tela, QStringLiteral("PORTIMPRESSORA"), porta);
}

QStringList PortasImpressora()
{
    return {QStringLiteral("PRN"),  QStringLiteral("TSPRN"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
            QStringLiteral("LPT3"), QStringLiteral("COM1"),  QStringLiteral("COM2"), QStringLiteral("COM3")};
}

QStringList PortasGrf()
{
    return {QStringLiteral("PRN"),  QStringLiteral("TSPRN"), QStringLiteral("GENERIC"), QStringLiteral("LPT1"),
            QStringLiteral("LPT2"), QStringLiteral("LPT3"),  QStringLiteral("LPT4"),    QStringLiteral("COM1"),
            QStringLiteral("COM2"), QStringLiteral("COM3"),  QStringLiteral("COM4")};
}

QStringList ImpressorasRede()
{
    QStringList r;
    const QVariant v = korva::app::Setting(QStringLiteral("Impressao/ImpressorasRede"));
    // The setting may be a list or one comma-separated text.
    const QStringList itens = v.typeId() == QMetaType::QStringList ? v.toStringList() : v.toString().split(u',');
    for (const QString& i : itens) {
        const QString t = i.trimmed();
        // Entries that are not host:port are dropped, and so are repeats; order is kept, so
        // "h:9100, x, h:9100" gives only "h:9100".
        if (EhImpressoraRede(t) && !r.contains(t))
            r << t;
    }
    return r;
}

bool PortaAceita(const QString& porta, const QStringList& lista)
{
    const QString t = porta.trimmed();
    // The list match is exact and case-sensitive, after trimming.
    return lista.contains(t) || EhImpressoraRede(t);
}

} // namespace labels
