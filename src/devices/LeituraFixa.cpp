#include "LeituraFixa.h"

#include "ParametrizacaoPeriferico.h"

namespace devices {

namespace {

// Copy(text, position, count) with 1-based positions.
QString copia(const QString& t, qsizetype pos, qsizetype n)
{
    if (n <= 0)
        return {};
    if (pos < 1)
        pos = 1;
    if (pos > t.size())
        return {};
    return t.mid(pos - 1, n);
}

QString caractere(const QString& t, qsizetype pos)
{
    return pos >= 1 && pos <= t.size() ? QString(t.at(pos - 1)) : QString();
}

// 1-based position of the first c in t, 0 when absent.
qsizetype posicao(const QString& t, QChar c)
{
    return t.indexOf(c) + 1;
}

// The content of the last complete frame: scanning from the left, the text between a start
// character and the next end character; an end character before any start goes with what
// precedes it.
QString ultimoQuadro(QString resto, QChar ini, QChar fim)
{
    QString conteudo;
    for (;;) {
        const qsizetype j = resto.indexOf(fim);
        if (j < 0)
            break;
        const qsizetype i = resto.indexOf(ini);
        if (i >= 0 && i < j)
            conteudo = resto.mid(i + 1, j - i - 1);
        resto = resto.mid(j + 1);
    }
    return conteudo;
}

} // namespace

LeituraModelo ExtraiLeituraFixa(const QString& texto, const QString& modeloDado, int inicio, int fim,
                                int posicaoEstab, int posicaoPeso, int tamanhoPeso)
{
    LeituraModelo r;
    const QString modelo = modeloDado.trimmed().toUpper();
    const QChar ini(char16_t(inicio & 0xFFFF));
    const QChar fin(char16_t(fim & 0xFFFF));
    const qsizetype s = posicao(texto, ini);
    const qsizetype e = posicao(texto, fin);
    r.quadro = s < e && (s > 0 || modelo == QStringLiteral("DIGITRON"));
    if (!r.quadro)
        return r;
    if (modelo == QStringLiteral("TOLEDO")) {
        r.marca = caractere(texto, s + 2);
        r.peso = copia(copia(texto, s + 4, e - s - 2), 1, 6);
    } else if (modelo == QStringLiteral("LIDER")) {
        const QString linha = ultimoQuadro(texto, ini, fin);
        r.marca = linha.isEmpty() ? QString() : QString(linha.back());
        const qsizetype m = r.marca.isEmpty() ? -1 : linha.indexOf(r.marca);
        r.peso = (m < 0 ? QString() : linha.left(m)).replace(u',', u'.').trimmed();
    } else if (modelo == QStringLiteral("DIGITRON")) {
        r.marca = caractere(texto, posicaoEstab);
        const QString linha = copia(texto, s, e - 1);
        r.peso = SomenteDigitos(copia(linha, posicaoPeso, tamanhoPeso).trimmed());
    }
    return r;
}

} // namespace devices
