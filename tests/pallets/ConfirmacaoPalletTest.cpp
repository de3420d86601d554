// Whole-pallet confirmations on a copy of the demo plant, as the demo station's operator: the
// shares of a Tendal pallet, the pallet recorded box by box and dismantled in one transaction (or
// nothing of it), and the grouped-by-lot weighing (the exact box, the covering boxes merged by the
// server, the stock the same before and after, another station consuming a box of the group).
#include "pallets/ConfirmacaoPallet.h"

#include "BaseLeitura.h"
#include "support/PalletDemo.h"

#include "recording/AvisosPesagem.h"

using namespace pallets;
using Situacao = ResultadoPallet::Situacao;

TEST(RateioPallet, SharesRoundedToGramsTiesToEvenTheLastTheRemainder)
{
    const struct {
        std::vector<double> caixas;
        double total;
        std::vector<double> cotas;
    } casos[] = {
        {{10, 10, 20}, 39.5, {9.875, 9.875, 19.75}},
        {{1, 1}, 0.001, {0, 0.001}},            // 0.5 g: to the even 0
        {{1, 1}, 0.003, {0.002, 0.001}},        // 1.5 g: to the even 2
        {{1, 1, 1}, 0.010, {0.003, 0.003, 0.004}},
        {{24.85, 25.32, 26.14}, 75.0, {24.423, 24.885, 25.692}},
        {{0, 0}, 10, {}},                       // nothing to share by
        {{}, 10, {}},
    };
    for (const auto& c : casos) {
        const std::vector<double> r = RateioPallet(c.caixas, c.total);
        ASSERT_EQ(r.size(), c.cotas.size()) << c.total;
        qint64 soma = 0;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(Gramas(r[i]), Gramas(c.cotas[i])) << c.total << " box " << i;
            soma += Gramas(r[i]);
        }
        if (!r.empty()) {
            EXPECT_EQ(soma, Gramas(c.total));
        }
    }
}

class ConfirmacaoPallet : public BaseLeitura {
protected:
    EntradaPallet entrada() const { return testsupport::EntradaPalletDemo(hoje); }
    // The weighings of boxes from `primeira` on: "box|weight;..."
    QString pesagens(int primeira, int quantas)
    {
        return one(QStringLiteral("select coalesce(string_agg(concat_ws('|', id_lote_entrada, trim_scale(peso)), ';' "
                                  "order by id_lote_entrada), '') from korva_pec.pesagem_desossa "
                                  "where id_lote_entrada between %1 and %2")
                       .arg(primeira)
                       .arg(primeira + quantas - 1));
    }
};

TEST_F(ConfirmacaoPallet, ATendalPalletRecordsEveryBoxWithItsShareAndIsDismantled)
{
    comoDono(testsupport::CaixasDePallet(610001, 960001, {"10", "10", "20"}));
    recording::AvisosPesagem avisos;
    const ResultadoPallet r =
        ConfirmaPalletTendal(*database, testsupport::ListaPallet(610001, 960001, {10, 10, 20}), 39.5, entrada(), &avisos);
    ASSERT_EQ(r.situacao, Situacao::Gravado) << qPrintable(r.erro) << qPrintable(r.recusa ? r.recusa->mensagem : QString())
                                             << qPrintable(r.recusaCaixa ? r.recusaCaixa->mensagem : QString());
    EXPECT_EQ(r.pecas.size(), 3u);
    EXPECT_EQ(pesagens(610001, 3), "610001|9.875;610002|9.875;610003|19.75");
    EXPECT_EQ(one("select concat_ws('|', data_desmontagem is not null, usuario_desmontagem) from korva_pcp.pallet "
                  "where id_pallet = 960001"),
              "t|OPERADOR");
    EXPECT_EQ(one("select count(*) from korva_pcp.lote_entrada where id_pallet = 960001"), "0");
    // inside the test's transaction: the notice waits for its commit
    EXPECT_EQ(avisos.entregues(), 0u);
}

TEST_F(ConfirmacaoPallet, ATendalPalletIsAllOrNothing)
{
    comoDono(testsupport::CaixasDePallet(610011, 960011, {"10", "10", "20"}));
    // the second box was deboned meanwhile
    comoDono("insert into korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, "
             "sequencial_produto, id_lote_entrada, data_movimento, forma_entrada, usuario, nome_terminal) "
             "values (990611, 2001, 911, 10, 10, 610012, sysdate(), 'A', 'OPERADOR', 'DESOSSA01')");
    ResultadoPallet r = ConfirmaPalletTendal(*database, testsupport::ListaPallet(610011, 960011, {10, 10, 20}), 39.5, entrada());
    EXPECT_EQ(r.situacao, Situacao::Recusado);
    ASSERT_TRUE(r.recusaCaixa.has_value());
    EXPECT_EQ(r.recusaCaixa->mensagem, "Etiqueta já lida na Desossa!");
    EXPECT_EQ(pesagens(610011, 3), "610012|10"); // only the weighing that was there
    EXPECT_EQ(one("select count(*) from korva_pcp.lote_entrada where id_pallet = 960011"), "3");
    EXPECT_EQ(one("select count(*) from korva_pcp.pallet where id_pallet = 960011 and data_desmontagem is null"), "1");

    // a share outside the product's window (mean 25 kg, at least 50 %): the weighing message
    // form, and nothing stays
    comoDono(testsupport::CaixasDePallet(610021, 960021, {"10", "10", "20"}));
    EntradaPallet e = entrada();
    e.limitePesoMinimo = 50;
    r = ConfirmaPalletTendal(*database, testsupport::ListaPallet(610021, 960021, {10, 10, 20}), 39.5, e);
    ASSERT_EQ(r.situacao, Situacao::Recusado);
    ASSERT_TRUE(r.recusa.has_value());
    EXPECT_EQ(r.recusa->forma, recording::FormaMensagem::MensagensPesagem);
    EXPECT_EQ(r.recusa->mensagem, "Peso Inválido !!! 9.88 abaixo do peso mínimo 12.50");
    EXPECT_TRUE(r.recusa->textoLog.startsWith("PESO INVÁLIDO - ID_PESAGEM: ")) << qPrintable(r.recusa->textoLog);
    EXPECT_EQ(pesagens(610021, 3), "");

    // refused before anything is written: no new weight, a share of nothing, boxes of no weight
    e = entrada();
    e.novaPesagem = false;
    r = ConfirmaPalletTendal(*database, testsupport::ListaPallet(610021, 960021, {10, 10, 20}), 39.5, e);
    EXPECT_EQ(r.situacao, Situacao::Recusado);
    r = ConfirmaPalletTendal(*database, testsupport::ListaPallet(610021, 960021, {10, 0, 20}), 39.5, entrada());
    ASSERT_EQ(r.situacao, Situacao::Recusado);
    EXPECT_TRUE(r.recusa->mensagem.contains("00610022001")) << qPrintable(r.recusa->mensagem);
    r = ConfirmaPalletTendal(*database, testsupport::ListaPallet(610021, 960021, {0, 0}), 39.5, entrada());
    EXPECT_EQ(r.situacao, Situacao::Recusado);
    EXPECT_EQ(pesagens(610021, 3), "");
    EXPECT_EQ(one("select count(*) from korva_pcp.lote_entrada where id_pallet = 960021"), "3");
}

TEST_F(ConfirmacaoPallet, AGroupedWeighingTakesTheExactBoxOrMergesTheCoveringBoxes)
{
    const auto grupo = [&](int primeira) {
        comoDono(testsupport::CaixasDePallet(primeira, 0, {"12", "10", "8"}, 104));
        return testsupport::ListaPallet(primeira, 0, {12, 10, 8});
    };
    struct Caso {
        double peso;
        const char* caixas; // the group's boxes afterwards, "w": weighed
    } casos[] = {
        {10, "12 10w 8"},          // the exact box, consumed whole
        {15, "15w 8 7"},           // the first two merged into 15 (weighed) and 7
        {30, "30w"},               // everything, no remainder
    };
    int primeira = 620001;
    for (const Caso& c : casos) {
        db::Savepoint sp(*database); // each case on the group as the plant has it
        const std::vector<CaixaPallet> lista = grupo(primeira);
        const ResultadoPallet r = ConfirmaPalletAgrupadoPorLote(*database, lista, c.peso, "OP", entrada());
        ASSERT_EQ(r.situacao, Situacao::Gravado) << c.peso << qPrintable(r.erro)
                                                 << qPrintable(r.recusa ? r.recusa->mensagem : QString())
                                                 << qPrintable(r.recusaCaixa ? r.recusaCaixa->mensagem : QString());
        ASSERT_EQ(r.pecas.size(), 1u);
        EXPECT_EQ(Gramas(r.pecas[0].peso), Gramas(c.peso));
        // the new boxes are numbered from the sequence: looked up by the table and the weights
        EXPECT_EQ(one(QStringLiteral("select string_agg(trim_scale(l.peso)::text || case when exists (select 1 from "
                                     "korva_pec.pesagem_desossa p where p.id_lote_entrada = l.id_lote_entrada) then 'w' else '' end, "
                                     "' ' order by l.peso desc) from korva_pcp.lote_entrada l where l.id_tabela_pcp = 104 "
                                     "and l.sequencial_produto = 10")),
                  c.caixas)
            << c.peso;
        primeira += 10;
    }

    // refused before anything is written
    const std::vector<CaixaPallet> lista = grupo(620101);
    for (const double peso : {0.0, -1.0, 30.001}) {
        const ResultadoPallet r = ConfirmaPalletAgrupadoPorLote(*database, lista, peso, "OP", entrada());
        ASSERT_EQ(r.situacao, Situacao::Recusado) << peso;
        EXPECT_EQ(r.recusa->mensagem, peso <= 0 ? "O Peso deve ser maior que zero!"
                                                : "O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!");
    }
    EXPECT_EQ(one("select count(*) from korva_pec.pesagem_desossa where id_lote_entrada between 620101 and 620103"), "0");
}

TEST_F(ConfirmacaoPallet, AMergeMovesStockWithoutMakingAny)
{
    const QString saldo = QStringLiteral(
        "select trim_scale(coalesce(sum(case when operacao = 'E' then quantidade else -quantidade end), 0)) "
        "from korva_ven.conta_corrente_produto where sequencial_produto = 12");
    // the boxes' entries, as the stock account has them for boxes made in production or received
    comoDono("insert into korva_ven.conta_corrente_produto (sequencial_conta_corrente, data_movimento, codigo_empresa, "
             "operacao, especie_movimento, tipo_movimento, sequencial_produto, id_lote_entrada, quantidade, quantidade2, "
             "historico) select nextval('korva_ven.sq_conta_corrente_produto'), sysdate(), 1, 'E', 'ENP', 1, "
             "l.sequencial_produto, l.id_lote_entrada, l.peso, 1, l.numero_caixa from korva_pcp.lote_entrada l "
             "where l.id_lote_entrada in (500031, 500032, 500033, 3, 4)");
    const QString antes = doDono(saldo);
    ASSERT_EQ(antes, "97.75");
    // the demo group of table 104 (19.5, 20.1 and 18.75 kg): 30 kg of the first two
    exec("SELECT pkg_agrupamento_lote.mescla_caixas(ARRAY[500031, 500032], 990991, 30)");
    EXPECT_EQ(doDono(saldo), antes);
    // reception 7001's items of product 12 (20.0 and 19.4 kg)
    exec("SELECT pkg_agrupamento_lote.mescla_itens_recepcao(ARRAY[3, 4], 990992, 25)");
    EXPECT_EQ(doDono(saldo), antes);
}

// Another station consumes a box of the group between the read and the confirmation: the merge
// refuses with the server's message and nothing is written.
TEST_F(ConfirmacaoPallet, ABoxConsumedElsewhereAfterTheReadRefusesTheWholeGroup)
{
    scratch->adminExec(testsupport::CaixasDePallet(620201, 0, {"12", "10", "8"}, 104));
    const std::vector<CaixaPallet> lista = testsupport::ListaPallet(620201, 0, {12, 10, 8});
    scratch->adminExec("insert into korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, "
                       "sequencial_produto, id_lote_entrada, data_movimento, forma_entrada, usuario, nome_terminal) "
                       "values (990621, 2001, 921, 12, 10, 620201, sysdate(), 'A', 'OPERADOR', 'DESOSSA02')");
    const ResultadoPallet r = ConfirmaPalletAgrupadoPorLote(*database, lista, 15, "OP", entrada());
    ASSERT_EQ(r.situacao, Situacao::Recusado) << qPrintable(r.erro);
    ASSERT_TRUE(r.recusa.has_value());
    EXPECT_TRUE(r.recusa->mensagem.startsWith("O agrupamento só junta caixas em estoque, não pesadas!"))
        << qPrintable(r.recusa->mensagem);
    EXPECT_EQ(one("select count(*) from korva_pcp.lote_entrada where id_lote_entrada between 620201 and 620203"), "3");
    EXPECT_EQ(one("select count(*) from korva_pec.pesagem_desossa where id_lote_entrada between 620202 and 620203"), "0");
}
