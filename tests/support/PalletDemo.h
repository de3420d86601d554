#pragma once

// Pallets and groups of boxes on the demo plant, for the whole-pallet tests and benchmarks: boxes of
// product 2001 (sequencial 10) written by the owner, the list a pallet's read loads, and the
// weighing screen of order 2001 in "Leitor e Balança" as a pallet confirmation sees it.
#include "PesagemDemo.h"

#include "pallets/ConfirmacaoPallet.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace testsupport {

// Boxes of product 2001 in the raw-material store, on pallet `pallet` (0: none; the pallet is made
// too) and of planning table `tabela` (0: none): ids from `primeira`, numbers of 11 characters (the
// id in eight digits and "001"), the given weights (as SQL numbers).
inline QString CaixasDePallet(int primeira, int pallet, const std::vector<QString>& pesos, int tabela = 0)
{
    QStringList linhas;
    for (size_t i = 0; i < pesos.size(); ++i)
        linhas << QStringLiteral("(%1, %2)").arg(primeira + int(i)).arg(pesos[i]);
    QString s;
    if (pallet)
        s += QStringLiteral("INSERT INTO korva_pcp.pallet (id_pallet, desmontar_automatico, data_montagem, usuario_montagem) "
                            "VALUES (%1, 0, sysdate(), 'OPERADOR');")
                 .arg(pallet);
    s += QStringLiteral(
             "INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, "
             "  data_producao, tipo_movimento, especie_movimento, codigo_almoxarifado, id_parametro_lote, "
             "  id_linha_producao, producao, desossa, id_pallet, id_tabela_pcp) "
             "SELECT v.id, lpad(v.id::text, 8, '0') || '001', 10, v.peso, 1, date_trunc('day', sysdate()), 1, 'ENP', "
             "       10, 3, 1, 1, 1, %1, %2 FROM (VALUES %3) AS v(id, peso)")
             .arg(pallet ? QString::number(pallet) : QStringLiteral("NULL"))
             .arg(tabela ? QString::number(tabela) : QStringLiteral("NULL"))
             .arg(linhas.join(u','));
    return s;
}

// The list of those boxes as the read loads it.
inline std::vector<pallets::CaixaPallet> ListaPallet(int primeira, int pallet, const std::vector<double>& pesos)
{
    std::vector<pallets::CaixaPallet> l;
    double total = 0;
    for (double p : pesos)
        total += p;
    for (size_t i = 0; i < pesos.size(); ++i) {
        pallets::CaixaPallet c;
        c.id_etiqueta = primeira + int(i);
        c.codbar_etiqueta = QStringLiteral("%1").arg(primeira + int(i), 8, 10, QLatin1Char('0')) + QStringLiteral("001");
        c.peso_lote_entrada = pesos[i];
        c.id_pallet = pallet;
        c.peso_total_pallet = pallet ? total : 0;
        l.push_back(c);
    }
    return l;
}

// Order 2001 (line 2, planning table 201) in "Leitor e Balança" on the server's day `hoje`, a weight
// window from 0 to twice the product's mean weight.
inline pallets::EntradaPallet EntradaPalletDemo(const QDate& hoje)
{
    pallets::EntradaPallet e;
    e.gravacao = PesagemManualDemo();
    e.gravacao.formaEntrada = 3;
    e.leitura.modo = 3;
    e.leitura.versaoControleEstoque = 1;
    e.leitura.tipoLeitor = QStringLiteral("S");
    e.leitura.codigo_empresa = 1;
    e.leitura.id_linha_producao = 2;
    e.leitura.data_desossa = QDateTime(hoje, QTime(0, 0));
    e.leitura.nomeTerminal = QStringLiteral("DESOSSA01");
    e.leitura.id_tabela_pcp = 201;
    e.leitura.id_ordem_producao_lista = 2001;
    e.leitura.operacao = QStringLiteral("C");
    e.leitura.id_ordem_producao = 2001;
    e.leitura.id_tabela_pcp_ordem = 201;
    e.leitura.codigo_produto_ordem = QStringLiteral("2001");
    e.leitura.hoje = hoje;
    e.leitura.exigeDataAbateDestino = [] { return false; };
    e.limitePesoMinimo = 0;
    e.limitePesoMaximo = 100;
    return e;
}

} // namespace testsupport
