/*
 * Turns the weighing screen's entry modes, station devices and keys into plain values, and builds
 * the product and lot searches as SQL text. The flags that ValorFormaEntrada, VerificaDispositivos
 * and the Shift+Ctrl+E key read all come from DadosModo's table. sqlBuscaProduto starts an inner
 * statement, appends the anonymous namespace's fragments according to the configuration and wraps
 * the result in an outer SELECT DISTINCT. Every number enters as a LiteralNumero literal.
 */
#include "RegrasModos.h"

#include <QStringList>

#include <cmath>

namespace weighing {

// ---- Entry modes ----------------------------------------------------------------------------

const ModoEntrada& DadosModo(int item)
{
    //                                item             valor  balança leitura seletor tara  ender. peso  etiq.  F1
    static const ModoEntrada modos[] = {
        {feBalanca,       QChar(u'B'), true,  false, true,  true,  true,  true,  false, true},
        {feManual,        QChar(u'M'), false, false, false, false, true,  false, false, false},
        {feLeitor,        QChar(u'L'), false, true,  false, false, false, false, true,  false},
        {feLeitorBalanca, QChar(u'A'), true,  true,  true,  true,  false, true,  true,  false},
    };
    // A row's position must equal its item value, because the item indexes the array directly. Any
    // item outside feBalanca..feLeitorBalanca gets this default-built mode, with every flag off
    // and a null value.
    static const ModoEntrada nenhum{};
    return item >= feBalanca && item <= feLeitorBalanca ? modos[item] : nenhum;
}

QChar ValorFormaEntrada(int item) { return DadosModo(item).valor; }

FalhaDispositivo VerificaDispositivos(int modo, const devices::TParametrizacaoPeriferico& e)
{
    // The scale checks apply only to modes whose weight comes from the scale, and the reader check
    // only to modes that read labels. The first missing device found is the one reported.
    const ModoEntrada& m = DadosModo(modo);
    if (m.pesoDaBalanca) {
        // A serial scale ('S') needs a port unless TerminalSemPortaSerial is non-zero. A port made
        // only of blanks counts as none, because it is trimmed first.
        if (e.balancaComunicacao == u"S" && e.PortaComunicacao.trimmed().isEmpty() && e.TerminalSemPortaSerial == 0)
            return FalhaDispositivo::PortaBalanca;
        if (e.balancaComunicacao == u"I" && e.balancaIP.trimmed().isEmpty())
            return FalhaDispositivo::IpBalanca;
    }
    // For example, mode 2 with an empty reader port passes when TipoLeitor is "L", and fails with
    // any other reader type.
    if (m.leEtiquetas && e.PortaComunicacaoLeitor.trimmed().isEmpty() && e.TipoLeitor != u"L")
        return FalhaDispositivo::PortaLeitor;
    return FalhaDispositivo::Nenhuma;
}

QString MensagemFalhaDispositivo(FalhaDispositivo falha, const QString& terminal)
{
    QString o;
    switch (falha) {
    case FalhaDispositivo::Nenhuma: return {};
    case FalhaDispositivo::PortaBalanca: o = QStringLiteral("a porta da Balança"); break;
    case FalhaDispositivo::IpBalanca: o = QStringLiteral("o IP da Balança"); break;
    case FalhaDispositivo::PortaLeitor: o = QStringLiteral("a porta do Leitor"); break;
    }
    return QStringLiteral("Terminal: ") + terminal + QStringLiteral(". É necessário configurar ") + o
           + QStringLiteral(" em Parâmetros de Produção!!");
}

CaixaPesagemManual RegraPesagemManual(int modo, bool permiteManual, bool pesagemLeitor, int versaoControleEstoque)
{
    if (!permiteManual)
        return CaixaPesagemManual::Inalterada;
    switch (modo) {
    // Mode 3 shows the box only when the station weighs by reader and the stock version is 1. With
    // reader weighing under another version the box stays as it is; without reader weighing it is
    // hidden and unticked.
    case feLeitorBalanca:
        if (pesagemLeitor)
            return versaoControleEstoque == 1 ? CaixaPesagemManual::Mostra : CaixaPesagemManual::Inalterada;
        return CaixaPesagemManual::OcultaDesmarcada;
    case feBalanca:
    case feLeitor: return CaixaPesagemManual::OcultaDesmarcada;
    default: return CaixaPesagemManual::Inalterada;
    }
}

// ---- Keys -----------------------------------------------------------------------------------

Comando ComandoDaTecla(int tecla, Qt::KeyboardModifiers modificadores, bool ordemEncerrada, int modo,
                       bool campoDePesquisa)
{
    if (ordemEncerrada)
        return Comando::Nenhum;
    // Only Shift, Ctrl, Alt and Meta survive the mask, so the keypad flag and any other modifier
    // never change a comparison below.
    const Qt::KeyboardModifiers m =
        modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrl = m.testFlag(Qt::ControlModifier);
    // soAlt is true for Alt alone. Alt+Shift+F10, for instance, gives EstornaUltima, not
    // EstornaEtiquetas.
    const bool soAlt = m == Qt::AltModifier;

    // These tests come before the switch so that Ctrl+F2 and Ctrl+F3 win over Produto and over
    // both meanings of F3, even with other modifiers also held.
    if (ctrl && tecla == Qt::Key_F2)
        return Comando::FocaLote;
    if (ctrl && tecla == Qt::Key_F3)
        return Comando::FocaProduto;
    switch (tecla) {
    case Qt::Key_F1: return Comando::AbreFecha;
    case Qt::Key_F2: return Comando::Produto;
    case Qt::Key_F3: return campoDePesquisa ? Comando::PesquisaDoCampo : Comando::Especie;
    case Qt::Key_F4: return Comando::Tipificacao;
    case Qt::Key_F5: return Comando::Confirma;
    case Qt::Key_F6: return Comando::Qualidade;
    case Qt::Key_F7: return Comando::Peso;
    case Qt::Key_F8: return Comando::Gancheira;
    case Qt::Key_F9: return Comando::Tara;
    case Qt::Key_F10: return soAlt ? Comando::EstornaEtiquetas : Comando::EstornaUltima;
    case Qt::Key_F11: return Comando::Lote;
    case Qt::Key_F12: return soAlt ? Comando::Parar : Comando::AlternaManual;
    case Qt::Key_E:
        // The comparison is exact, so Shift+Ctrl+Alt+E gives Nenhum. The mode's leEtiquetas flag
        // limits the command to the label-reading modes.
        if (m == (Qt::ShiftModifier | Qt::ControlModifier) && DadosModo(modo).leEtiquetas)
            return Comando::CodigoDigitado;
        return Comando::Nenhum;
    default: return Comando::Nenhum;
    }
}

// ---- Product and lot statements -----------------------------------------------------------

QString LiteralNumero(const QVariant& valor)
{
    // The value is read through its text form, so a string holding a number is accepted like a
    // numeric type. Unparsable, infinite or NaN values become the keyword NULL.
    if (!valor.isValid() || valor.isNull())
        return QStringLiteral("NULL");
    bool ok = false;
    const double d = valor.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return QStringLiteral("NULL");
    // Whole values below 10^15 print through qint64 with no decimal part: 42.0 gives "42" and -0.0
    // gives "0".
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    // Other values get ten fixed decimals; the trailing zeros and then a bare point are removed.
    // 2.5 becomes "2.5000000000" and then "2.5", and 1e-12 ends as "0".
    QString texto = QString::number(d, 'f', 10);
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto;
}

namespace {

const QString kColunasProduto = QStringLiteral(
    "P.FORMA_MOVIMENTACAO, P.SEQUENCIAL_PRODUTO, P.DESCRICAO, P.CODIGO_PRODUTO, P.TARA_CARRETILHA, "
    "P.TARA_GANCHEIRA, P.APURACAO_QUANTIDADE_EXPEDIDA, P.TARA_BALANCIM");

// An order line of T for the product column given (and, when s is not empty, that is S).
QString linhaDaOrdem(const QString& colunaProduto, const QString& t, const QString& s = QString())
{
    // Example: column P.SEQUENCIAL_PRODUTO, T "7" and S "12" give EXISTS (SELECT 1 FROM
    // KORVA_PCP.ORDEM_PRODUCAO OP WHERE OP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND
    // OP.SEQUENCIAL_PRODUTO = 12 AND OP.ID_TABELA_PCP = 7).
    QString texto = QStringLiteral("EXISTS (SELECT 1 FROM KORVA_PCP.ORDEM_PRODUCAO OP WHERE OP.SEQUENCIAL_PRODUTO = ")
                    + colunaProduto;
    if (!s.isEmpty())
        texto += QStringLiteral(" AND OP.SEQUENCIAL_PRODUTO = ") + s;
    return texto + QStringLiteral(" AND OP.ID_TABELA_PCP = ") + t + u')';
}

QString materialDaFamilia(const QString& colunaMaterial, const QString& f)
{
    return colunaMaterial + QStringLiteral(" IN (SELECT FMP.CODIGO_MATERIAL FROM KORVA_PCP.FAMILIA_MATERIA_PRIMA FMP"
                                           " WHERE FMP.ID_FAMILIA = ")
           + f + u')';
}

// Products made of exactly one other product that has an order line in T.
QStringList compostos(const QString& t)
{
    // Each part opens with UNION ALL, so it can only follow a SELECT already in the inner
    // statement. The count of exactly one composition row, together with ROMANEIO_COMPOSICAO = 0,
    // keeps only the single-child products.
    return {
        QStringLiteral(" UNION ALL"),
        QStringLiteral(" SELECT ") + kColunasProduto,
        QStringLiteral("   FROM KORVA_VEN.PRODUTO P, KORVA_VEN.COMPOSICAO CP, KORVA_VEN.PRODUTO PR"),
        QStringLiteral("  WHERE PR.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO_FILHO"),
        QStringLiteral("    AND CP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"),
        QStringLiteral("    AND P.ROMANEIO_COMPOSICAO = 0"),
        QStringLiteral("    AND (SELECT COUNT(1) FROM KORVA_VEN.COMPOSICAO C1 WHERE C1.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO) = 1"),
        QStringLiteral("    AND ") + linhaDaOrdem(QStringLiteral("CP.SEQUENCIAL_PRODUTO_FILHO"), t),
    };
}

// Substitutes of the order line's raw material in the technical sheets of T's products.
QStringList substitutos(const QString& t, const QString& s, const QString& familia)
{
    // Joins a substitute material (FTIS) to its sheet item (FTI), that sheet to the products of
    // T's planning table (PP, ITP), and requires the replaced material's product (MP) to be the
    // order line's product S.
    QStringList l{
        QStringLiteral(" UNION ALL"),
        QStringLiteral(" SELECT ") + kColunasProduto,
        QStringLiteral("   FROM KORVA_VEN.PRODUTO P, KORVA_VEN.PRODUTO MP, KORVA_PCP.FICHA_TECNICA_ITEM FTI,"),
        QStringLiteral("        KORVA_PCP.FICHA_TECNICA_ITEM_SUB FTIS, KORVA_VEN.PRODUTO PP, KORVA_PCP.ITEM_TABELA_PCP ITP"),
        QStringLiteral("  WHERE P.CODIGO_MATERIAL = FTIS.CODIGO_MATERIAL"),
        QStringLiteral("    AND FTI.ID_FICHA_TECNICA_ITEM = FTIS.ID_FICHA_TECNICA_ITEM"),
        QStringLiteral("    AND FTI.ID_FICHA_TECNICA = PP.ID_FICHA_TECNICA"),
        QStringLiteral("    AND PP.SEQUENCIAL_PRODUTO = ITP.SEQUENCIAL_PRODUTO"),
        QStringLiteral("    AND FTI.CODIGO_MATERIAL = MP.CODIGO_MATERIAL"),
        QStringLiteral("    AND ITP.ID_TABELA_PCP = ") + t,
        QStringLiteral("    AND FTI.ALTERACAO_PRODUCAO = 1"),
        QStringLiteral("    AND ") + linhaDaOrdem(QStringLiteral("MP.SEQUENCIAL_PRODUTO"), t, s),
    };
    // The family filter is appended only for a non-empty familia. The yield branch passes an empty
    // string, because its family WHERE restricts only its first select.
    if (!familia.isEmpty())
        l << QStringLiteral("    AND ") + materialDaFamilia(QStringLiteral("FTIS.CODIGO_MATERIAL"), familia);
    return l;
}

} // namespace

QString sqlBuscaProduto(const ParametrosBuscaProduto& p)
{
    const QString t = LiteralNumero(p.idTabelaPcp);
    const QString s = LiteralNumero(p.sequencialProduto);
    const QString f = LiteralNumero(p.idFamilia);
    const bool temFamilia = f != u"NULL";
    const bool reclassifica = p.reclassificaProdutos == 1;

    QStringList interna{QStringLiteral(" SELECT ") + kColunasProduto, QStringLiteral("   FROM KORVA_VEN.PRODUTO P")};
    // The branches are tried in order. Version 1 with yields but no family falls through to the
    // raw-material test, and version 1 with neither rule leaves the inner statement without a
    // WHERE.
    if (p.versaoControleEstoque == 2) {
        interna << QStringLiteral("  WHERE ") + linhaDaOrdem(QStringLiteral("P.SEQUENCIAL_PRODUTO"), t);
        if (reclassifica)
            interna << compostos(t);
    } else if (p.versaoControleEstoque == 1 && p.utilizaRendimento == 1 && temFamilia) {
        interna << QStringLiteral("  WHERE ") + materialDaFamilia(QStringLiteral("P.CODIGO_MATERIAL"), f);
        if (p.exigeMateriaPrimaOP == 1)
            interna << QStringLiteral("    AND ") + linhaDaOrdem(QStringLiteral("P.SEQUENCIAL_PRODUTO"), t, s);
        if (reclassifica)
            interna << compostos(t);
        if (p.exigeMateriaPrimaOP == 1 && p.permiteSubstituto == 1)
            interna << substitutos(t, s, QString());
    } else if (p.versaoControleEstoque == 1 && p.exigeMateriaPrimaOP == 1) {
        interna << QStringLiteral("  WHERE ") + linhaDaOrdem(QStringLiteral("P.SEQUENCIAL_PRODUTO"), t, s);
        if (reclassifica)
            interna << compostos(t);
        if (p.permiteSubstituto == 1)
            interna << substitutos(t, s, f);
    }
    // any other configuration restricts nothing: every product

    const QString colunas = p.filtroPesquisa
                                ? QStringLiteral("CODIGO_PRODUTO \"Código\", DESCRICAO \"Descrição\" ")
                                : QStringLiteral("forma_movimentacao, sequencial_produto, descricao, codigo_produto, "
                                                 "tara_carretilha, tara_gancheira, apuracao_quantidade_expedida, "
                                                 "tara_balancim");
    // The UNION ALL branches can return one product more than once, and DISTINCT removes the
    // repeats. Example: version 2 without reclassification gives SELECT DISTINCT columns FROM(
    // SELECT ... WHERE EXISTS (...) ) TMP.
    return QStringLiteral("SELECT DISTINCT  ") + colunas + QStringLiteral("  FROM(\n") + interna.join(u'\n')
           + QStringLiteral("\n) TMP");
}

QString sqlBuscaLote(const QVariant& empresa, const QVariant& especie, int utilizaRendimento, const QVariant& familia)
{
    // The user is not inlined: the statement keeps :USUARIO, matched with LIKE, for the caller to
    // bind. Company and species enter as number literals.
    QStringList l{
        QStringLiteral(" SELECT /*PRG #5107*/ l.numero_lote \"Número Lote\", l.descricao \"Descrição\", "
                       "l.codigo_empresa \"Empresa\", l.origem \"Origem\", l.operacao \"Operação\""),
        QStringLiteral("   FROM korva_pcp.parametro_lote l"),
        QStringLiteral("  WHERE l.codigo_empresa = ") + LiteralNumero(empresa),
        QStringLiteral("    and exists (SELECT 1 FROM korva_pcp.parametro_lote_usuario u"),
        QStringLiteral("                 where u.id_parametro_lote = l.id_parametro_lote and u.usuario LIKE :USUARIO)"),
        QStringLiteral("    and exists (SELECT 1 FROM korva_pcp.parametro_lote_especie e"),
        QStringLiteral("                 where e.id_parametro_lote = l.id_parametro_lote and e.id_especie_gado = ")
            + LiteralNumero(especie) + u')',
    };
    // The family condition is added only when utilizaRendimento is exactly 1; with any other
    // value, lots of every family qualify.
    if (utilizaRendimento == 1)
        l << QStringLiteral("    and exists (SELECT 1 FROM korva_pcp.familia_lote f where f.id_parametro_lote = "
                            "l.id_parametro_lote and id_familia = ")
                 + LiteralNumero(familia) + u')';
    return l.join(u'\n');
}

} // namespace weighing
