#pragma once

// A manual weighing on the demo plant, as the weighing screen hands it to the recording: order
// 2001 (Moagem Retalho, line 2, product 2001 "Retalho Bovino 80/20" of family 4, lot parameter 3),
// station DESOSSA01's company and times, and a box of product 10 read from the raw-material store.
#include "recording/GravacaoPesagem.h"

#include <QDate>
#include <QString>

namespace testsupport {

// The weighing without its pieces, weight, identifier and box.
inline recording::EntradaGravacao PesagemManualDemo(int ordem = 2001, const QString& terminal = QStringLiteral("DESOSSA01"))
{
    recording::EntradaGravacao e;
    e.formaEntrada = 1;
    e.id_ordem_producao = ordem;
    e.Usuario_conectado = QStringLiteral("OPERADOR");
    e.nomeTerminal = terminal;
    e.id_parametro_lote = 3;
    e.utiliza_rendimento = 1;
    e.codigoProduto = QStringLiteral("2001");
    e.descricaoProduto = QStringLiteral("Retalho Bovino 80/20");
    e.taraTotal = 0;
    e.enderecoCombo = 301;
    e.imprimeEmpresa = 1;
    e.sif = 2485;
    e.hora_inicio_dia = QStringLiteral("05:00");
    e.hora_transacao = QStringLiteral("10:00");
    e.dataProducao = QDate::currentDate();
    e.id_linha_producao = 2;
    e.codigo_almoxarifado_producao = 30;
    e.codigo_empresa = 1;
    e.id_endereco_almoxarifado_linha = 301;
    e.id_familia = 4;
    e.operacao = QStringLiteral("C");
    e.desc_familia = QStringLiteral("Matéria-Prima Industrial");
    return e;
}

// A box of product 10 (lot parameter 3, line 1, store 10) as the box read gives it.
inline recording::CaixaLida CaixaDemo(int id, const QString& numero, double peso)
{
    recording::CaixaLida c;
    c.id_lote_entrada = id;
    c.numero_caixa = numero;
    c.especie_movimento = QStringLiteral("ENP");
    c.tipo_movimento = 1;
    c.peso = peso;
    c.id_parametro_lote = 3;
    c.quantidade = 1;
    c.id_linha_producao = 1;
    c.codigo_almoxarifado = 10;
    return c;
}

// Boxes of product 10 in the raw-material store, ids primeira .. primeira + quantas - 1 (box
// number: the id in eight digits and "001"), as a statement of the plant's administrator.
inline QString CriaCaixas(int primeira, int quantas)
{
    return QStringLiteral(
               "INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, "
               "  data_producao, tipo_movimento, especie_movimento, codigo_almoxarifado, id_parametro_lote, "
               "  id_linha_producao, producao, desossa) "
               "SELECT %1 + g, lpad((%1 + g)::text, 8, '0') || '001', 10, 25, 1, date_trunc('day', sysdate()), 1, 'ENP', "
               "       10, 3, 1, 1, 1 "
               "  FROM generate_series(0, %2 - 1) g")
        .arg(primeira)
        .arg(quantas);
}

} // namespace testsupport
