/*
 * Builds the byte packets a simulated scale sends. FormatoPorNome and NomeFormato map format
 * names. PadraoFormato gives each format's starting record. CampoPeso and MarcaEstabilidade
 * produce the weight field and the stability mark, and MontaQuadro assembles them into a packet.
 * The generic and Digitron formats share one layout driven by the record's positions, while Toledo
 * and Lider use fixed orders.
 */
#include "QuadrosBalanca.h"

#include <cmath>

namespace devsim {

using devices::TParametrizacaoPeriferico;

bool FormatoPorNome(const QString& nome, FormatoBalanca* formato)
{
    // Input is trimmed and uppercased, so " toledo" matches. On no match the function returns
    // false and leaves *formato untouched.
    const QString n = nome.trimmed().toUpper();
    if (n == QStringLiteral("G") || n == QStringLiteral("GENERICO") || n == QStringLiteral("GENÉRICO"))
        *formato = FormatoBalanca::Generico;
    else if (n == QStringLiteral("TOLEDO"))
        *formato = FormatoBalanca::Toledo;
    else if (n == QStringLiteral("LIDER"))
        *formato = FormatoBalanca::Lider;
    else if (n == QStringLiteral("DIGITRON"))
        *formato = FormatoBalanca::Digitron;
    else
        return false;
    return true;
}

QString NomeFormato(FormatoBalanca f)
{
    // The generic format falls through to the final return, as does any value outside the enum.
    switch (f) {
    case FormatoBalanca::Generico: break;
    case FormatoBalanca::Toledo: return QStringLiteral("TOLEDO");
    case FormatoBalanca::Lider: return QStringLiteral("LIDER");
    case FormatoBalanca::Digitron: return QStringLiteral("DIGITRON");
    }
    return QStringLiteral("GENERICO");
}

devices::TParametrizacaoPeriferico PadraoFormato(FormatoBalanca f)
{
    TParametrizacaoPeriferico r;
    r.CaracterEstab = QStringLiteral("S");
    switch (f) {
    case FormatoBalanca::Generico:
        r.CaracterFim = 13;
        r.PosicoesInicioEstab = 1;
        r.PosicoesInicioPeso = 3;
        r.TamanhoString = 7;
        r.NumeroDecimais = 3;
        break;
    case FormatoBalanca::Toledo:
        r.CaracterInicio = 2;
        r.CaracterFim = 13;
        r.PosicoesInicioEstab = 3;
        r.PosicoesInicioPeso = 5;
        r.TamanhoString = 6;
        r.NumeroDecimais = 2;
        break;
    case FormatoBalanca::Lider:
        r.CaracterInicio = 2;
        r.CaracterFim = 3;
        r.TamanhoString = 6;
        r.NumeroDecimais = 2;
        break;
    case FormatoBalanca::Digitron:
        r.CaracterFim = 13;
        r.PosicoesInicioEstab = 1;
        r.PosicoesInicioPeso = 3;
        r.TamanhoString = 6;
        r.NumeroDecimais = 2;
        break;
    }
    return r;
}

bool PontoPadrao(FormatoBalanca f)
{
    return f == FormatoBalanca::Generico;
}

// Examples: 12.345 with tamanho 7, 3 decimals and a point gives "12.345", padded to "012.345".
// 12.5 with tamanho 6, 2 decimals and no point gives 1250, padded to "001250". 12345.678 needs 9
// characters for 7 and gives "-------".
QString CampoPeso(double peso, int tamanho, int decimais, bool ponto)
{
    if (tamanho <= 0)
        return {};
    const QString excesso(tamanho, u'-');
    if (!std::isfinite(peso) || peso < 0)
        return excesso;
    QString t;
    if (ponto)
        t = QString::number(peso, 'f', qMax(decimais, 0));
    else
        t = QString::number(std::llround(peso * std::pow(10.0, decimais)));
    if (t.size() > tamanho)
        return excesso;
    return t.rightJustified(tamanho, u'0');
}

QChar MarcaEstabilidade(const TParametrizacaoPeriferico& r, bool estavel)
{
    // An empty mark defaults to S. When unstable, S becomes M, and a stable mark of M becomes I.
    const QChar marca = r.CaracterEstab.isEmpty() ? QChar(u'S') : r.CaracterEstab.at(0);
    if (estavel)
        return marca;
    return marca == u'M' ? QChar(u'I') : QChar(u'M');
}

namespace {

// The layout a station configures: positions count in the text without CR and LF, the start
// character (when there is one) being position 1.
QString generico(const TParametrizacaoPeriferico& r, double peso, bool estavel, bool ponto)
{
    // A start character counts only from 1 to 255. Zero means there is none.
    const bool inicio = r.CaracterInicio > 0 && r.CaracterInicio < 256;
    const QString campo = CampoPeso(peso, r.TamanhoString, r.NumeroDecimais, ponto);
    // With the defaults, the weight starts at 3 and is 7 long, so the field ends at 9. The text is
    // "S 012.345" before "kg" and CR.
    const int fimCampo = r.PosicoesInicioPeso > 0 ? r.PosicoesInicioPeso + int(campo.size()) - 1 : 0;
    const int tamanho = qMax(qMax(fimCampo, r.PosicoesInicioEstab), inicio ? 1 : 0);
    QString t(tamanho, u' ');
    if (r.PosicoesInicioEstab > 0)
        t[r.PosicoesInicioEstab - 1] = MarcaEstabilidade(r, estavel);
    if (r.PosicoesInicioPeso > 0)
        t.replace(r.PosicoesInicioPeso - 1, campo.size(), campo);
    // The start character is written last, so it overwrites whatever the mark or weight put at
    // position 1.
    if (inicio)
        t[0] = QChar(char16_t(r.CaracterInicio));
    t += QStringLiteral("kg");
    if (r.CaracterFim > 0 && r.CaracterFim < 256)
        t += QChar(char16_t(r.CaracterFim));
    else
        t += QStringLiteral("\r\n");
    return t;
}

} // namespace

QByteArray MontaQuadro(FormatoBalanca f, const TParametrizacaoPeriferico& r, double peso,
                       bool estavel, bool ponto)
{
    // Only the low byte is kept. Unlike generico, a zero here puts a NUL into Toledo and Lider
    // packets.
    const QChar ini(char16_t(r.CaracterInicio & 0xFF));
    const QChar fim(char16_t(r.CaracterFim & 0xFF));
    QString t;
    switch (f) {
    case FormatoBalanca::Generico:
    case FormatoBalanca::Digitron:
        t = generico(r, peso, estavel, ponto);
        break;
    case FormatoBalanca::Toledo:
        // Toledo ignores TamanhoString and ponto. The weight is always 6 digits, and the tare is
        // always zeros.
        t = QString(ini) + u'0' + MarcaEstabilidade(r, estavel) + u'0'
            + CampoPeso(peso, 6, r.NumeroDecimais, false) + QStringLiteral("000000") + fim;
        break;
    case FormatoBalanca::Lider:
        t = QString(ini) + CampoPeso(peso, r.TamanhoString, r.NumeroDecimais, false)
            + MarcaEstabilidade(r, estavel) + fim;
        break;
    }
    // Characters above 255 cannot survive the Latin-1 conversion, so packets stay within 8-bit
    // codes.
    return t.toLatin1();
}

} // namespace devsim
