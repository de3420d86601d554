#pragma once

// Weighings of the demo plant for the reversal tests, as the weighing screen hands them to the
// recording (which writes them for real before they are reversed).
#include "support/PesagemDemo.h"

#include "recording/GravacaoPesagem.h"
#include "session/SessionRoutines.h"

namespace testsupport {

// One piece on order 2001 in manual mode, consuming box 00052001001 (500001).
inline recording::EntradaGravacao PesagemCaixaDemo(db::Database& db, double peso = 12.5)
{
    recording::EntradaGravacao e = PesagemManualDemo();
    e.Peso_Gravar = peso;
    e.id_pesagem_desossa = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), db);
    e.tipo_mov_quarteio_entrada = 2;
    e.especie_relacionada_quarteio = QStringLiteral("QUA");
    e.caixa = CaixaDemo(500001, QStringLiteral("00052001001"), 24.85);
    return e;
}

// The two hindquarters of rack 100000000000001 (boxes 00053101001 / 500101 and 00053102001 /
// 500102), weighed together on order 1001 label by label.
inline recording::EntradaGravacao PesagemGancheiraDemo(db::Database& db)
{
    recording::EntradaGravacao e = PesagemCaixaDemo(db, 112.31);
    e.pecas = 2;
    e.formaEntrada = 3;
    e.id_ordem_producao = 1001;
    e.codigoProduto = QStringLiteral("1001");
    e.id_familia = 1;
    e.id_parametro_lote = 1;
    e.id_linha_producao = 1;
    e.codigo_almoxarifado_producao = 20;
    e.id_endereco_almoxarifado_linha = 201;
    e.tipo_peca = 1;
    e.pecasGancheira = 2;
    e.dadosEspecieVisivel = true;
    e.caixa.reset();
    std::vector<recording::EtiquetaGancheira> etiquetas;
    for (int i = 1; i <= 2; ++i) {
        recording::EtiquetaGancheira g;
        g.id_etiqueta = i;
        g.sequencial_produto = 1;
        g.id_ordem_producao = 1001;
        g.id_qualidade = g.id_tipificacao = g.id_especie = 1;
        g.codbar_etiqueta = QStringLiteral("0005310") + QString::number(i) + QStringLiteral("001");
        g.id_carcaca_pesagem = 70003;
        g.id_endereco_almoxarifado = 103;
        g.id_registro_abate = 1000000000003.0;
        g.banda = i;
        etiquetas.push_back(g);
    }
    e.etiquetasGancheira = etiquetas;
    return e;
}

} // namespace testsupport
