/*
 * Classifies read codes by their first letters and picks how each is handled: ReconheceEtiqueta
 * gives the kind, and the dispatch functions map kind, entry mode and stock-control version to a
 * path or a refusal message. The parsing helpers take the slaughter record, side and piece type
 * out of traceability codes, or cut a box number out by layout positions. Every code is trimmed
 * before any test.
 */
#include "CodigoEtiqueta.h"

namespace reading {

const QString kMsgGancheiraSoLeitor = QStringLiteral(
    "É Necessário informar a Forma de Entrada Leitor para a leitura de Etiqueta de Gancheira! ");
const QString kMsgPalletSoLeitor = QStringLiteral(
    "É Necessário informar a Forma de Entrada Leitor para a leitura de Pallet! ");
const QString kMsgAgrupadoSoLeitorBalanca = QStringLiteral(
    "É Necessário informar a Forma de Entrada Leitor e Balança para a leitura de Produtos Agrupados por Lote! ");

TipoEtiqueta ReconheceEtiqueta(const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (c.startsWith(u'G'))
        return TipoEtiqueta::Gancheira;
    if (c.startsWith(u'P'))
        return TipoEtiqueta::Pallet;
    // Tested before the single 'R' so an "RP" code is grouped by lot; any other start, empty
    // included, counts as stock.
    if (c.startsWith(u"OP") || c.startsWith(u"RP"))
        return TipoEtiqueta::AgrupadoPorLote;
    if (c.startsWith(u'R'))
        return TipoEtiqueta::Rastreabilidade;
    return TipoEtiqueta::Estoque;
}

PreConsulta PreConsultaDoCodigo(const QString& codigo)
{
    switch (ReconheceEtiqueta(codigo)) {
    case TipoEtiqueta::Rastreabilidade:
        return PreConsulta::Rastreabilidade;
    case TipoEtiqueta::AgrupadoPorLote:
        return PreConsulta::Nenhuma;
    default:
        return PreConsulta::Estoque;
    }
}

Despacho DespachaLeitura(const QString& codigo, int modo)
{
    switch (ReconheceEtiqueta(codigo)) {
    case TipoEtiqueta::Gancheira:
        // A Gancheira code passes only in meLeitor mode and an AgrupadoPorLote code only in
        // meLeitorBalanca; other modes get the matching message.
        return modo == meLeitor ? Despacho{Caminho::LeituraGancheira, {}}
                                : Despacho{Caminho::Recusado, kMsgGancheiraSoLeitor};
    case TipoEtiqueta::Pallet:
        return {Caminho::Pallet, {}};
    case TipoEtiqueta::AgrupadoPorLote:
        return modo == meLeitorBalanca ? Despacho{Caminho::AgrupadoPorLote, {}}
                                       : Despacho{Caminho::Recusado, kMsgAgrupadoSoLeitorBalanca};
    case TipoEtiqueta::Rastreabilidade:
    case TipoEtiqueta::Estoque:
        break;
    }
    return {Caminho::EtiquetaEstoque, {}};
}

Despacho DespachoPallet(int modo, int versaoControleEstoque)
{
    // Refused only when the version is 1 and the mode is not meLeitor; with version 2 any mode
    // passes.
    if (modo == meLeitor || versaoControleEstoque != 1)
        return {Caminho::Pallet, {}};
    return {Caminho::Recusado, kMsgPalletSoLeitor};
}

namespace {

bool soDigitos(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

} // namespace

std::optional<double> RegistroAbateDoCodigo(const QString& codigo)
{
    const QString c = codigo.trimmed();
    // The 13 characters after R must be ASCII digits: "R0000000012345" gives 12345; characters
    // past the 14th are ignored here.
    if (c.size() < 14 || !c.startsWith(u'R'))
        return std::nullopt;
    const QStringView registro = QStringView(c).mid(1, 13);
    if (!soDigitos(registro))
        return std::nullopt;
    return registro.toDouble();
}

std::optional<CodigoRastreabilidade> LeCodigoRastreabilidade(const QString& codigo)
{
    const QString c = codigo.trimmed();
    // Exactly 16 characters: R, 13 record digits, a side (1 or A is 1, 2 or B is 2) and a piece
    // digit.
    if (c.size() != 16)
        return std::nullopt;
    const auto registro = RegistroAbateDoCodigo(c);
    if (!registro)
        return std::nullopt;
    CodigoRastreabilidade r;
    r.id_registro_abate = *registro;
    const QChar lado = c.at(14);
    if (lado == u'1' || lado == u'A')
        r.banda = 1;
    else if (lado == u'2' || lado == u'B')
        r.banda = 2;
    else
        return std::nullopt;
    // isDigit admits non-ASCII digits; the test against '9' keeps only 0-9, so tipo_peca is 0..9.
    if (!c.at(15).isDigit() || c.at(15) > u'9')
        return std::nullopt;
    r.tipo_peca = c.at(15).unicode() - u'0';
    return r;
}

CorteCaixa CortaNumeroCaixa(const QString& codigo, const ItemLayout& caixa, const ItemLayout& fabrica,
                            bool imprimeEmpresa)
{
    const QString c = codigo.trimmed();
    CorteCaixa r;
    // Box digits plus factory digits when imprimeEmpresa, e.g. 6 + 3 = 9; a total of zero or less
    // gives an empty number.
    r.comprimento = caixa.qtd_digitos + (imprimeEmpresa ? fabrica.qtd_digitos : 0);
    if (r.comprimento <= 0) {
        r.comprimento = 0;
        return r;
    }
    // A start before the first character counts from the first, as the suite's Copy did.
    const int inicio = qMax(caixa.posicao, 1) - 1;
    // posicao is 1-based: posicao 4 with length 9 takes characters 4..12; a shorter code yields
    // fewer or none.
    r.numero_caixa = c.mid(inicio, r.comprimento);
    return r;
}

Validacao RoteiaEtiquetaEstoque(int versaoControleEstoque, int modo, const QString& operacaoOrdem,
                                const QString& codigo)
{
    const QString c = codigo.trimmed();
    const bool r = c.startsWith(u'R');
    const QChar lado = c.size() >= 15 ? c.at(14) : QChar();
    if (versaoControleEstoque == 1) {
        if (r && (lado == u'1' || lado == u'2'))
            return Validacao::Rastreabilidade;
        return Validacao::Caixa;
    }
    // Outside version 1, meLeitor or operation R always give Caixa; meLeitorBalanca gives Caixa
    // only when R is missing or the side is 0.
    if (modo == meLeitor || operacaoOrdem.trimmed() == u"R")
        return Validacao::Caixa;
    if (modo == meLeitorBalanca)
        return r && lado != u'0' ? Validacao::Rastreabilidade : Validacao::Caixa;
    return Validacao::Rastreabilidade;
}

} // namespace reading
