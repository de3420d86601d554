#include "RotinaBalanca.h"

#include "ParametrizacaoPeriferico.h"

#include <cmath>
#include <limits>

namespace devices {

namespace {

// Copy(text, position, count) with 1-based positions: shorter (or empty) when the text ends
// first; a position before the first character starts at the first one.
QString copia(const QString& texto, int posicao, int quantidade)
{
    if (quantidade <= 0)
        return {};
    const qsizetype inicio = posicao < 1 ? 0 : qsizetype(posicao) - 1;
    if (inicio >= texto.size())
        return {};
    return texto.mid(inicio, quantidade);
}

void removePrimeiro(QString& texto, QChar c)
{
    const qsizetype i = texto.indexOf(c);
    if (i >= 0)
        texto.remove(i, 1);
}

// A decimal number with "." as the separator, blanks allowed before and after, nothing else:
// digits, at most one point, at least one digit.
bool leNumero(const QString& campo, double& valor)
{
    qsizetype a = 0;
    qsizetype b = campo.size();
    while (a < b && campo.at(a) == u' ')
        ++a;
    while (b > a && campo.at(b - 1) == u' ')
        --b;
    bool ponto = false;
    bool digito = false;
    for (qsizetype i = a; i < b; ++i) {
        const char16_t c = campo.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            digito = true;
        else if (c == u'.' && !ponto)
            ponto = true;
        else
            return false;
    }
    if (!digito)
        return false;
    bool ok = false;
    const double v = campo.mid(a, b - a).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    valor = v;
    return true;
}

} // namespace

QString LimpaStringBalanca(const QString& texto)
{
    QString r = texto;
    r.remove(QChar(13));
    r.remove(QChar(10));
    return r;
}

double TBalanca::ExtraiPeso(const QString& textoLimpo) const
{
    QString campo = copia(textoLimpo, PosicaoInicioPeso, TamanhoPeso);
    // The separators the scale prints are dropped: the decimals are always the implied ones.
    removePrimeiro(campo, u',');
    removePrimeiro(campo, u'.');

    // Valid: digits, blanks and at most one further point. A sign, a letter or a unit is not.
    QString teste = campo;
    removePrimeiro(teste, u'.');
    teste.remove(u' ');
    if (teste != SomenteDigitos(teste))
        return PesoAnterior_;

    double valor = 0;
    if (!leNumero(campo, valor))
        return PesoAnterior_;
    return valor / std::pow(10.0, CasasDecimaisPeso);
}

void TBalanca::processarString(const QString& stringBalanca)
{
    StringProcessada_ = false;
    try {
        const QString limpo = LimpaStringBalanca(stringBalanca);
        const double valor = ExtraiPeso(limpo);

        // Repetition: exact equality, no tolerance.
        if (valor != PesoAnterior_)
            QuantidadeVezesPesoVerificado_ = 0;
        else if (QuantidadeVezesPesoVerificado_ < std::numeric_limits<int>::max())
            ++QuantidadeVezesPesoVerificado_;

        bool estavel = false;
        // A text too short to hold the mark (or a mark position of 0) has no mark: the weight is
        // read and is not stable by the mark. A one-packet scale's reading is still taken whole.
        if (UtilizaEstabilizacaoBalanca == 1 && PosicaoCaracterEstabilizacao >= 1
            && PosicaoCaracterEstabilizacao <= limpo.size())
            estavel = QString(limpo.at(PosicaoCaracterEstabilizacao - 1)) == CaracterPesoEstavel;
        if (!estavel)
            estavel = UtilizaEstabilizacaoBalanca == 0
                      && QuantidadeVezesPesoVerificado_ >= QuantidadeVerificacoesPeso;
        // Neither a mark nor a repetition count: never stable.
        if (QuantidadeVerificacoesPeso == 0 && UtilizaEstabilizacaoBalanca == 0)
            estavel = false;
        if (UtilizaProtocoloPrt1)
            estavel = true;

        Peso_ = valor;
        PesoEstavel_ = estavel;
        PesoAnterior_ = valor;
        PesoEstavelAnterior_ = estavel;
        StringProcessada_ = true;
    } catch (...) {
        Peso_ = PesoAnterior_;
        PesoEstavel_ = PesoEstavelAnterior_;
        StringProcessada_ = false;
    }
}

void ConfiguraBalancaGenerica(TBalanca& balanca, const TParametrizacaoPeriferico& r)
{
    balanca.PosicaoCaracterEstabilizacao = r.PosicoesInicioEstab;
    balanca.CaracterPesoEstavel = r.CaracterEstab;
    balanca.PosicaoInicioPeso = r.PosicoesInicioPeso;
    balanca.TamanhoPeso = r.TamanhoString;
    balanca.CasasDecimaisPeso = r.NumeroDecimais;
    balanca.UtilizaEstabilizacaoBalanca = r.UtilizaEstabilizacaoBalanca;
    balanca.QuantidadeVerificacoesPeso = r.QuantidadeVerificacaoPeso;
    balanca.UtilizaProtocoloPrt1 = r.protocoloBalancaPrix == 1;
}

} // namespace devices
