// Recording of confirmed weighings on a copy of the demo plant: the pieces, the box consumed, the
// stock movements written by the server, automatic quartering, stops and errors undoing the whole
// confirmation, and two stations on the same order and box.
#include "recording/GravacaoPesagem.h"

#include "support/BaseDemo.h"
#include "support/PesagemDemo.h"

#include "session/SessionRoutines.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <functional>
#include <future>

using namespace recording;
using Situacao = ResultadoGravacao::Situacao;

// Test fixture over the demo plant. Order 2001 starts with two weighings (numbers 1 and 2) and box
// 500001 not consumed. Tests that record restore that state with apagaPesagens, so the next
// confirmation is again numbered 3.
class GravacaoPesagem : public BaseDemo {
protected:

    // Order 2001 (Moagem Retalho, line 2, product 2001 of family 4, lot 201) in manual mode, with the
    // box 00052001001 read.
    EntradaGravacao manual(int pecas, double peso)
    {
        // Each call takes a fresh identifier from the sequence, so every input gets its own. The
        // tests expect a confirmation of several pieces to use consecutive identifiers starting
        // from this one.
        EntradaGravacao e = testsupport::PesagemManualDemo();
        e.pecas = pecas;
        e.Peso_Gravar = peso;
        e.id_pesagem_desossa = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), *database);
        e.tipo_mov_quarteio_entrada = 2;
        e.especie_relacionada_quarteio = QStringLiteral("QUA");
        // Box 500001 weighing 24.85, consumed by a successful confirmation.
        e.caixa = testsupport::CaixaDemo(500001, QStringLiteral("00052001001"), 24.85);
        return e;
    }

    // First cell of the query as an int.
    int conta(const QString& sql) { return one(sql).toInt(); }
    int pesagensDaOrdem(int ordem = 2001)
    {
        return conta(QStringLiteral("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = %1").arg(ordem));
    }
    // "1" once the box has been consumed by a weighing, "0" while it is still available.
    QString cancelada(int caixa = 500001)
    {
        return one(QStringLiteral("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = %1").arg(caixa));
    }
    // Runs through the owner's session.
    void devolveCaixa(int caixa = 500001)
    {
        comoDono(QStringLiteral("update korva_pcp.lote_entrada set cancelado = 0 where id_lote_entrada = %1").arg(caixa));
    }
    // Keeps the two seeded weighings (numbers 1 and 2) and returns box 500001 only, whatever order
    // is given.
    void apagaPesagens(int ordem = 2001)
    {
        comoDono(QStringLiteral("delete from korva_pec.pesagem_desossa where id_ordem_producao = %1 and numero > 2").arg(ordem));
        devolveCaixa();
    }
    // Comma-separated identifiers of the recorded pieces, for SQL "in (...)" lists.
    static QString ids(const ResultadoGravacao& r)
    {
        QStringList l;
        for (const PecaGravada& p : r.pecas)
            l << db::numberText(p.id_pesagem_desossa);
        return l.join(u',');
    }
};

// 10 kg in 3 pieces: each piece gets 3.333 and the last takes the remainder, 10 − 6.666 = 3.334,
// so the sum stays exactly 10.
TEST_F(GravacaoPesagem, ThreePiecesOfTenKilosInOneTransaction)
{
    EntradaGravacao e = manual(3, 10);
    // Statements counted around the call, to bound the round trips one confirmation costs.
    const quint64 antes = database->statementCount();
    const ResultadoGravacao r = GravaPesagem(e, *database);
    ASSERT_EQ(r.situacao, Situacao::Gravado) << r.erro.toStdString();
    // No transaction was open, so the recording opened one and committed it.
    EXPECT_TRUE(r.abriuTransacao);
    EXPECT_FALSE(database->InTransaction());
    EXPECT_LE(database->statementCount() - antes, 40u);

    ASSERT_EQ(r.pecas.size(), 3u);
    const double pesos[] = {3.333, 3.333, 3.334};
    for (int i = 0; i < 3; ++i) {
        // Numbers follow the seeded 1 and 2, and numero_carcaca 6 is the number the next piece
        // would take.
        EXPECT_EQ(r.pecas[i].id_pesagem_desossa, e.id_pesagem_desossa + i); // its own identifier
        EXPECT_EQ(r.pecas[i].numero, 3 + i);                                // and number
        EXPECT_EQ(r.pecas[i].peso, pesos[i]);
        EXPECT_EQ(r.pecas[i].id_lote_entrada.toDouble(), 500001);
    }
    EXPECT_EQ(r.numero_carcaca, 6);
    EXPECT_EQ(one("select string_agg(numero || ':' || peso || ':' || forma_entrada || ':' || id_lote_entrada "
                  "|| ':' || id_parametro_lote || ':' || id_endereco_almoxarifado, ' ' order by numero) "
                  "from korva_pec.pesagem_desossa where id_ordem_producao = 2001 and numero > 2"),
              "3:3.333:M:500001:3:301 4:3.333:M:500001:3:301 5:3.334:M:500001:3:301");
    EXPECT_EQ(one("select sum(peso) from korva_pec.pesagem_desossa where id_ordem_producao = 2001 and numero > 2"),
              "10");
    // the box consumed, by the operator today, not journaled for replication
    EXPECT_EQ(one("select cancelado || ' ' || usuario_cancelamento || ' ' || (data_cancelamento = trunc(sysdate())) "
                  "from korva_pcp.lote_entrada where id_lote_entrada = 500001"),
              "1 OPERADOR true");
    // No pending replication row for the box, read through the owner's session.
    EXPECT_EQ(doDono("select count(*) from korva.replicacao_pendente where chave = '500001'"), "0");
    // the stock movements of the server: the product enters, the box leaves, per piece
    const QString lista = ids(r);
    // Ordered by piece and then operation, so each piece shows its entry E before its exit S.
    EXPECT_EQ(doDono("select string_agg(operacao || ':' || quantidade, ' ' order by id_pesagem_desossa, operacao) "
                  "from korva_ven.conta_corrente_produto where id_pesagem_desossa in (" + lista + ")"),
              "E:3.333 S:3.333 E:3.333 S:3.333 E:3.334 S:3.334");
    // one transaction wrote every piece and its movements
    EXPECT_EQ(doDono("select count(distinct xmin::text) from (select xmin from korva_pec.pesagem_desossa "
                  "where id_pesagem_desossa in (" + lista + ") union all select xmin from "
                  "korva_ven.conta_corrente_produto where id_pesagem_desossa in (" + lista + ")) x"),
              "1");
    apagaPesagens();
}

TEST_F(GravacaoPesagem, MovementDateOfAScreenShownBeforeTheDayStarted)
{
    EntradaGravacao e = manual(1, 12.5);
    // A screen time before the day's start puts the movement on the previous day.
    e.hora_transacao = QStringLiteral("04:59");
    const ResultadoGravacao r = GravaPesagem(e, *database);
    ASSERT_EQ(r.situacao, Situacao::Gravado) << r.erro.toStdString();
    EXPECT_EQ(one("select trunc(data_movimento) = trunc(sysdate()) - 1 from korva_pec.pesagem_desossa "
                  "where id_pesagem_desossa = " + db::numberText(e.id_pesagem_desossa)),
              "True");
    // A single piece keeps the whole weight, with no split.
    EXPECT_EQ(r.pecas.at(0).peso, 12.5);
    apagaPesagens();
}

TEST_F(GravacaoPesagem, AnErrorInTheThirdPieceLeavesNothingBehind)
{
    // The constraint rejects number 5, the third piece. "not valid" leaves existing rows
    // unchecked, and it is dropped right after the call so a failed expectation cannot leave it
    // behind.
    scratch->adminExec("alter table korva_pec.pesagem_desossa add constraint teste_terceira check (numero <> 5) not valid");
    EntradaGravacao e = manual(3, 10);
    const ResultadoGravacao r = GravaPesagem(e, *database);
    scratch->adminExec("alter table korva_pec.pesagem_desossa drop constraint teste_terceira");

    EXPECT_EQ(r.situacao, Situacao::Erro);
    EXPECT_TRUE(r.erro.contains("teste_terceira")) << r.erro.toStdString();
    EXPECT_TRUE(r.mensagemErro.endsWith("\rProblemas ao confirmar processo. Processo cancelado!"));
    EXPECT_TRUE(r.pecas.empty());
    // The next number is still 3: the numbering of the first two pieces was undone too.
    EXPECT_EQ(r.numero_carcaca, 3);
    EXPECT_FALSE(database->InTransaction());
    EXPECT_EQ(pesagensDaOrdem(), 2);
    // The box stays available and no movement exists from the first identifier on, so nothing of
    // the three pieces remains.
    EXPECT_EQ(cancelada(), "0");
    EXPECT_EQ(doDono("select count(*) from korva_ven.conta_corrente_produto where id_pesagem_desossa >= "
                    + db::numberText(e.id_pesagem_desossa)),
              "0");
    // the station goes on: the next confirmation records
    const ResultadoGravacao depois = GravaPesagem(manual(1, 8), *database);
    EXPECT_EQ(depois.situacao, Situacao::Gravado) << depois.erro.toStdString();
    // The next confirmation reuses number 3, which shows the failed one took nothing with it.
    EXPECT_EQ(depois.pecas.at(0).numero, 3);
    apagaPesagens();
}

TEST_F(GravacaoPesagem, AStopInTheThirdPieceUndoesTheWholeConfirmation)
{
    // While the second piece is written, another station ships the hindquarter of side A of carcass
    // 1000000000001: the third piece's shipped check stops the confirmation.
    scratch->adminExec(R"SQL(
CREATE FUNCTION public.teste_expede() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado, expedido)
  VALUES (590001, '00059001001', 1, 10, 1);
  INSERT INTO korva_pcp.quarteio (id_quarteio, id_lote_entrada, id_registro_abate, banda, tipo_peca)
  VALUES (7901, 590001, 1000000000001, 1, 1);
  RETURN NULL;
END $$;
CREATE TRIGGER teste_expede AFTER INSERT ON korva_pec.pesagem_desossa
  FOR EACH ROW WHEN (NEW.numero = 4) EXECUTE FUNCTION public.teste_expede();)SQL");
    EntradaGravacao e = manual(3, 10);
    e.formaEntrada = 2;
    // Reader mode on the carcass's side 1 hindquarter, with its label and no box, so the shipped
    // check looks at every box of the piece.
    e.id_registro_abate = 1000000000001;
    e.banda = 1;
    e.tipo_peca = 1;
    e.etiqueta = QStringLiteral("R100000000000111");
    e.caixa.reset(); // the shipped check then looks at every box of the piece
    const ResultadoGravacao r = GravaPesagem(e, *database);
    // Dropped right after the call so later tests record without the trigger.
    scratch->adminExec("drop trigger teste_expede on korva_pec.pesagem_desossa; drop function public.teste_expede()");

    ASSERT_EQ(r.situacao, Situacao::Parada) << r.erro.toStdString();
    EXPECT_EQ(r.parada.mensagem, "Esta etiqueta ja foi expedida no sistema!!");
    EXPECT_EQ(r.parada.forma, FormaMensagem::Painel);
    EXPECT_EQ(r.parada.tamanhoFonte, 20);
    EXPECT_TRUE(r.parada.som && r.parada.regraLeitor && r.parada.marcaGancheira && r.parada.limpaLeitura);
    EXPECT_TRUE(r.pecas.empty());
    EXPECT_EQ(r.numero_carcaca, 3);
    EXPECT_EQ(pesagensDaOrdem(), 2);
    // Nothing was written for the carcass either.
    EXPECT_EQ(doDono("select count(*) from korva_pec.registro_capote where id_registro_abate = 1000000000001"), "0");
    // The box the trigger inserted is gone too: it was written in the same transaction that was
    // undone.
    EXPECT_EQ(conta("select count(*) from korva_pcp.lote_entrada where id_lote_entrada = 590001"), 0);
}

TEST_F(GravacaoPesagem, StopsAreAnsweredAsValuesAndWriteNothing)
{
    // One stop: how the input is changed and how the stop must be shown, where the focus goes, and
    // whether it comes from the reader's rules.
    struct Caso {
        const char* nome;
        std::function<void(EntradaGravacao&)> ajuste;
        QString mensagem;
        int tamanho;
        FormaMensagem forma;
        Foco foco;
        bool regraLeitor;
    } casos[] = {
        {"negative hook-rack tare", [](EntradaGravacao& e) { e.taraGancheira = -0.5; },
         "Valor da tara gancheira não pode ser menor que zero!", 20, FormaMensagem::Painel, Foco::TaraGancheira, false},
        {"negative pulley tare", [](EntradaGravacao& e) { e.taraCarretilha = -1; },
         "Valor da tara carretilha não pode ser menor que zero!", 20, FormaMensagem::Painel, Foco::TaraCarretilha, false},
        {"product outside the order's family",
         [](EntradaGravacao& e) {
             // A product outside the order's family, with no box read.
             e.codigoProduto = QStringLiteral("1003");
             e.caixa.reset();
         },
         "Produto não permitido porque não pertence à Família Matéria-Prima Industrial!", 12,
         FormaMensagem::MensagensPesagem, Foco::Lote, true},
        {"product outside the yield family of the hindquarter",
         [](EntradaGravacao& e) {
             // "Leitor e Balança" with a hindquarter piece makes the yield family check apply to
             // product 2001.
             e.formaEntrada = 3;
             e.tipo_peca = 1;
         },
         "O produto 2001 - Retalho Bovino 80/20 não pertence a família do Traseiro!. Verifique nos Parâmetros de "
         "Rendimento!!",
         14, FormaMensagem::MensagensPesagem, Foco::Nenhum, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Two pieces of 10 kg, so the first piece weighs 5 and carries number 3, as the log text
        // shows.
        EntradaGravacao e = manual(2, 10);
        c.ajuste(e);
        const ResultadoGravacao r = GravaPesagem(e, *database);
        ASSERT_EQ(r.situacao, Situacao::Parada) << r.erro.toStdString();
        EXPECT_EQ(r.parada.mensagem, c.mensagem);
        EXPECT_EQ(r.parada.tamanhoFonte, c.tamanho);
        EXPECT_EQ(r.parada.forma, c.forma);
        EXPECT_EQ(r.parada.foco, c.foco);
        EXPECT_TRUE(r.parada.som);
        EXPECT_EQ(r.parada.regraLeitor, c.regraLeitor);
        EXPECT_TRUE(r.pecas.empty());
        // Nothing written: the order still has its two weighings and the box is still available.
        EXPECT_EQ(pesagensDaOrdem(), 2);
        EXPECT_EQ(cancelada(), "0");
        if (c.forma == FormaMensagem::MensagensPesagem) {
            EXPECT_EQ(r.parada.textoLog, " ID_PESAGEM: " + db::numberText(e.id_pesagem_desossa)
                                             + " NÚMERO: 3 PESO: 5 ");
        }
    }
}

TEST_F(GravacaoPesagem, InsideTheOwnersTransactionOnlyThisConfirmationIsUndone)
{
    // Blocks the consumption of box 500002 only. "not valid" leaves existing rows unchecked.
    scratch->adminExec("alter table korva_pcp.lote_entrada add constraint teste_caixa "
                       "check (id_lote_entrada <> 500002 or cancelado = 0) not valid");
    // The test owns this transaction. Its update below must survive the stop and the error of the
    // confirmations inside it.
    db::Transaction t(*database);
    comoDono("update korva_pcp.ordem_producao set observacao = 'antes' where id_ordem_producao = 2001");
    EntradaGravacao e = manual(1, 5);
    e.lendo_gancheira = true;
    // A negative tare on a rack: a stop that leaves the owner's transaction open and usable.
    e.taraCarretilha = -1;
    const ResultadoGravacao parada = GravaPesagem(e, *database);
    EXPECT_EQ(parada.situacao, Situacao::Parada);
    EXPECT_FALSE(parada.abriuTransacao);
    ASSERT_TRUE(database->InTransaction());
    EXPECT_FALSE(database->InFailedTransaction());

    // Recorded inside the owner's transaction, so nothing is committed until t.commit.
    const ResultadoGravacao ok = GravaPesagem(manual(1, 5), *database);
    ASSERT_EQ(ok.situacao, Situacao::Gravado) << ok.erro.toStdString();
    EXPECT_TRUE(database->InTransaction()); // the owner commits
    // the package variable and the replication mode are back to 0 inside the transaction
    EXPECT_EQ(doDono("select pkg_lote_entrada.v_setando_expedido_cancelado() || ' ' || pkg_rpl.replication_mode()"),
              "0 false");
    // a box that cannot be cancelled: the error leaves the variable and the mode at 0 as well
    EntradaGravacao outra = manual(1, 5);
    // Consuming box 500002 breaks the constraint: an error that undoes only this confirmation.
    outra.caixa->id_lote_entrada = 500002;
    const ResultadoGravacao erro = GravaPesagem(outra, *database);
    EXPECT_EQ(erro.situacao, Situacao::Erro);
    EXPECT_TRUE(erro.erro.contains("teste_caixa")) << erro.erro.toStdString();
    EXPECT_EQ(doDono("select pkg_lote_entrada.v_setando_expedido_cancelado() || ' ' || pkg_rpl.replication_mode()"),
              "0 false");
    t.commit();
    // Dropped after the commit, once the owner's transaction has ended.
    scratch->adminExec("alter table korva_pcp.lote_entrada drop constraint teste_caixa");
    EXPECT_EQ(one("select observacao from korva_pcp.ordem_producao where id_ordem_producao = 2001"), "antes");
    // The two seeded weighings plus the one recorded before the error.
    EXPECT_EQ(pesagensDaOrdem(), 3);
    // Returns box 500001, which the recorded confirmation consumed.
    apagaPesagens();
}

TEST_F(GravacaoPesagem, AutomaticQuarteringMakesItsBoxAndConsumesIt)
{
    // order 3001 of the hanging rail: the hindquarter (product 1001) is quartered automatically
    EntradaGravacao e = manual(1, 61.25);
    e.id_ordem_producao = 3001;
    e.codigoProduto = QStringLiteral("1001");
    e.id_familia.reset();
    e.id_parametro_lote = 1;
    e.id_linha_producao = 3;
    e.codigo_almoxarifado_producao = 20;
    e.id_endereco_almoxarifado_linha = 103;
    e.taraTotal = 1.5;
    e.caixa.reset();

    // a packaging that weighs less than nothing stops the piece before its quartering is written
    {
        // Rolled back at the end of the block, which also undoes the negative packaging.
        db::Transaction t(*database);
        comoDono("update korva_ven.produto set embalagem_individual = -1 where sequencial_produto = 1");
        // Counts taken before the call. Equal counts afterwards show neither the quartering nor
        // the piece was written.
        const int quarteios = conta("select count(*) from korva_pcp.quarteio");
        const int pesagens = pesagensDaOrdem(3001);
        const ResultadoGravacao parada = GravaPesagem(e, *database);
        ASSERT_EQ(parada.situacao, Situacao::Parada) << parada.erro.toStdString();
        EXPECT_EQ(parada.parada.mensagem, "Valor da tara do produto não pode ser menor que zero! Verifique no cadastro "
                                          "do produto as embalagens cadastradas, embalagem individual e coletiva!");
        EXPECT_EQ(parada.parada.forma, FormaMensagem::Painel);
        EXPECT_EQ(parada.parada.tamanhoFonte, 20);
        EXPECT_TRUE(parada.parada.som);
        EXPECT_FALSE(parada.parada.regraLeitor);
        EXPECT_EQ(conta("select count(*) from korva_pcp.quarteio"), quarteios);
        EXPECT_EQ(pesagensDaOrdem(3001), pesagens);
    }

    // Outside the block the packaging is back to its own value, so the same input now records.
    const ResultadoGravacao r = GravaPesagem(e, *database);
    ASSERT_EQ(r.situacao, Situacao::Gravado) << r.erro.toStdString();
    const PecaGravada& p = r.pecas.at(0);
    EXPECT_NE(p.id_quarteio, 0);
    // The quartering box number is eight digits followed by 003.
    EXPECT_TRUE(QRegularExpression("^\\d{8}003$").match(p.numero_caixa_quarteio).hasMatch())
        << p.numero_caixa_quarteio.toStdString();
    // The piece's box is the one the quartering made.
    const QString caixa = p.id_lote_entrada.toString();
    // The quartering row keeps the input's total tare and the weighed 61.25.
    EXPECT_EQ(one("select tara || ' ' || peso || ' ' || id_lote_entrada || ' ' || forma_pesagem || ' ' || origem "
                  "from korva_pcp.quarteio where id_quarteio = " + db::numberText(p.id_quarteio)),
              "1.5 61.25 " + caixa + " Q D");
    // packaging: 0.120 per piece and the bag's 0.120
    EXPECT_EQ(one("select numero_caixa || ' ' || cancelado || ' ' || origem || ' ' || (tara_total = 0.24) || ' ' || "
                  "(tara_embalagem = 0.12) || ' ' || (tara_caixa = 0.12) || ' ' || codigo_sif || ' ' || "
                  "(data_validade = trunc(sysdate()) + 10) || ' ' || id_endereco_almoxarifado "
                  "from korva_pcp.lote_entrada where id_lote_entrada = " + caixa),
              p.numero_caixa_quarteio + " 1 QA true true true 2485 true 103");
    // the new box entered stock (the quartering) and left it with the weighing
    EXPECT_EQ(doDono("select string_agg(operacao, '' order by operacao) from korva_ven.conta_corrente_produto "
                  "where id_lote_entrada = " + caixa),
              "ES");
    // The weighing takes the line's address.
    EXPECT_EQ(one("select id_endereco_almoxarifado from korva_pec.pesagem_desossa where id_pesagem_desossa = "
                  + db::numberText(p.id_pesagem_desossa)),
              "103");
}

TEST_F(GravacaoPesagem, ACompositeBoxReadInReaderAndScaleLeavesStockAndTheQuarteringMakesTheWeighedBox)
{
    // Box 00052023001 of another producer carries a composite product: read in "Leitor e Balança"
    // on order 3001, the hindquarter weighed from it is quartered automatically.
    EntradaGravacao e = manual(1, 61.25);
    // "Leitor e Balança" on order 3001, reading the composite box 500023 of 20.12 kg.
    e.formaEntrada = 3;
    e.id_ordem_producao = 3001;
    e.codigoProduto = QStringLiteral("1001");
    e.id_familia.reset();
    e.id_parametro_lote = 1;
    e.id_linha_producao = 3;
    e.codigo_almoxarifado_producao = 20;
    e.id_endereco_almoxarifado_linha = 103;
    e.LeuProdutoCompostoBalanca = true;
    e.caixa->id_lote_entrada = 500023;
    e.caixa->numero_caixa = QStringLiteral("00052023001");
    e.caixa->peso = 20.12;
    e.id_lote_entrada = 500023;
    e.CodBarra = e.etiqueta = QStringLiteral("00052023001");
    const ResultadoGravacao r = GravaPesagem(e, *database);
    ASSERT_EQ(r.situacao, Situacao::Gravado) << r.erro.toStdString();
    const PecaGravada& p = r.pecas.at(0);
    ASSERT_NE(p.id_quarteio, 0);
    // the weighing consumed the box its quartering made, not the composite box
    const QString caixa = p.id_lote_entrada.toString();
    // The weighing consumed the quartering's new box, not the one that was read.
    EXPECT_NE(caixa, "500023");
    EXPECT_EQ(one("select numero_caixa || ' ' || cancelado from korva_pcp.lote_entrada where id_lote_entrada = "
                  + caixa),
              p.numero_caixa_quarteio + " 1");
    // The label read is kept on the weighing even though the box changed.
    EXPECT_EQ(one("select id_lote_entrada || ' ' || etiqueta_rastreabilidade from korva_pec.pesagem_desossa "
                  "where id_pesagem_desossa = " + db::numberText(p.id_pesagem_desossa)),
              caixa + " 00052023001");
    // the composite box left stock once, with its own weight
    EXPECT_EQ(one("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 500023"), "1");
    // One exit for the composite box, with its own 20.12 and not the 61.25 weighed.
    EXPECT_EQ(doDono("select string_agg(operacao || ':' || quantidade, ' ') from korva_ven.conta_corrente_produto "
                  "where id_lote_entrada = 500023"),
              "S:20.12");
}

TEST_F(GravacaoPesagem, AHookRackReadLabelByLabel)
{
    // The two hindquarters of carcass 1000000000003 hanging on the rack (boxes 00053101001 and
    // 00053102001), weighed together on order 1001 in "Leitor e Balança".
    auto rack = [this](double especieDaSegunda) {
        // Two pieces of 112.31 together: 56.155 each. The rack tare of 3 is shared as 1.5 per
        // label.
        EntradaGravacao e = manual(2, 112.31);
        e.formaEntrada = 3;
        e.id_ordem_producao = 1001;
        e.codigoProduto = QStringLiteral("1001");
        e.descricaoProduto = QStringLiteral("Traseiro Bovino Especial");
        e.id_familia = 1;
        e.desc_familia = QStringLiteral("Traseiro");
        e.id_parametro_lote = 1;
        e.id_linha_producao = 1;
        e.codigo_almoxarifado_producao = 20;
        e.id_endereco_almoxarifado_linha = 201;
        e.tipo_peca = 1;
        e.pecasGancheira = 2;
        e.taraGancheira = 3;
        e.dadosEspecieVisivel = true;
        e.caixa.reset();
        std::vector<EtiquetaGancheira> etiquetas;
        // Labels 1 and 2 give boxes 00053101001 and 00053102001, sides 1 and 2, and addresses 103
        // and 104.
        for (int i = 1; i <= 2; ++i) {
            EtiquetaGancheira g;
            g.id_etiqueta = i;
            g.sequencial_produto = 1;
            g.id_ordem_producao = 1001;
            g.id_qualidade = i;
            g.id_tipificacao = i;
            g.id_especie = i == 1 ? 1.0 : especieDaSegunda;
            g.codbar_etiqueta = QStringLiteral("0005310") + QString::number(i) + QStringLiteral("001");
            g.id_carcaca_pesagem = 70003;
            g.id_endereco_almoxarifado = 102 + i;
            g.id_registro_abate = 1000000000003.0;
            g.banda = i;
            etiquetas.push_back(g);
        }
        e.etiquetasGancheira = etiquetas;
        return e;
    };

    // Both labels have species 1, which the lot allows.
    const ResultadoGravacao r = GravaPesagem(rack(1), *database);
    ASSERT_EQ(r.situacao, Situacao::Gravado) << r.erro.toStdString() << r.parada.mensagem.toStdString();
    ASSERT_EQ(r.pecas.size(), 2u);
    EXPECT_EQ(one("select string_agg(concat_ws(':', peso, etiqueta_rastreabilidade, banda, id_registro_abate, "
                  "id_lote_entrada, id_especie_gado, id_qualidade_carcaca, tara_gancheira, forma_entrada), ' ' "
                  "order by numero) from korva_pec.pesagem_desossa where id_ordem_producao = 1001"),
              "56.155:00053101001:1:1000000000003:500101:1:1:1.5:A "
              "56.155:00053102001:2:1000000000003:500102:1:2:1.5:A");
    // each label's box took its share of the rack tare and was consumed
    EXPECT_EQ(one("select string_agg(id_lote_entrada || ':' || tara_total || ':' || cancelado, ' ' order by "
                  "id_lote_entrada) from korva_pcp.lote_entrada where id_lote_entrada in (500101, 500102)"),
              "500101:1.5:1 500102:1.5:1");

    // a label whose species the lot does not allow: the message, then the confirmation ends as
    // after an error, and nothing of the rack is left
    comoDono("delete from korva_pec.pesagem_desossa where id_ordem_producao = 1001;"
         "update korva_pcp.lote_entrada set cancelado = 0, tara_total = 0.12 where id_lote_entrada in (500101, 500102)");
    // Species 2 on the second label is not allowed. The stop ends the confirmation like an error,
    // with a silent abort.
    const ResultadoGravacao recusa = GravaPesagem(rack(2), *database);
    ASSERT_EQ(recusa.situacao, Situacao::Parada);
    EXPECT_EQ(recusa.parada.mensagem, "Lote Informado não permitido para o usuário ou Espécie de Gado código 2. "
                                      "Checar Cadastro de permissões do Lote e Espécies de Gado!!!");
    EXPECT_EQ(recusa.parada.forma, FormaMensagem::MostraMensagem);
    EXPECT_EQ(recusa.parada.tamanhoFonte, 20);
    EXPECT_TRUE(recusa.parada.abortaSilencioso);
    EXPECT_EQ(recusa.mensagemErro, "Operation aborted\rProblemas ao confirmar processo. Processo cancelado!");
    EXPECT_EQ(pesagensDaOrdem(1001), 0);
    // Back to the tare and state set just before, so neither box kept anything from the refused
    // rack.
    EXPECT_EQ(one("select string_agg(tara_total || ':' || cancelado, ' ' order by id_lote_entrada) "
                  "from korva_pcp.lote_entrada where id_lote_entrada in (500101, 500102)"),
              "0.12:0 0.12:0");
}

namespace {

// A second station: its own connection to the same database.
struct Estacao {
    // Its own connection, set to company 1, so both stations work as the same company.
    explicit Estacao(const QString& nome, const QString& conninfo) : db(nome)
    {
        db.setConnectionString(conninfo);
        db.executeScript("select pkg_korva.set_empresa(1)");
    }
    db::Database db;
};

} // namespace

TEST_F(GravacaoPesagem, TwoStationsOnTheSameOrderAndBox)
{
    Estacao b(QStringLiteral("Estacao_B"), scratch->conninfo(QStringLiteral("OPERADOR")));
    // Only polls pg_locks, so it sees B waiting without taking part in the locking itself.
    Estacao observador(QStringLiteral("Observador"), scratch->conninfo(QStringLiteral("OPERADOR")));
    // Waits until a session is held up by a lock (bounded).
    auto esperaBloqueio = [&observador]() {
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 10000) {
            db::Query q(observador.db);
            q.setSQL("select count(*) from pg_locks where not granted");
            q.Open();
            if (q.Fields(0).AsInteger() > 0)
                return true;
            QThread::msleep(5);
        }
        return false;
    };

    // First without a box, where only the numbering is shared, then with box 500001 read by both
    // stations.
    for (const bool mesmaCaixa : {false, true}) {
        SCOPED_TRACE(mesmaCaixa ? "same box" : "no box");
        EntradaGravacao ea = manual(1, 9);
        EntradaGravacao eb = manual(1, 11);
        // B's identifier comes from its own connection.
        eb.id_pesagem_desossa = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), b.db);
        if (!mesmaCaixa) {
            ea.caixa.reset();
            eb.caixa.reset();
        }
        // Station A records inside a transaction it has not committed yet.
        db::Transaction ta(*database);
        // A's rows and locks stay held until ta commits.
        const ResultadoGravacao ra = GravaPesagem(ea, *database);
        ASSERT_EQ(ra.situacao, Situacao::Gravado) << ra.erro.toStdString();
        EXPECT_EQ(ra.pecas.at(0).numero, 3);

        // Station B confirms at the same moment: it waits for A.
        // (its database goes to the thread that confirms, and comes back when it is done)
        b.db.releaseThread();
        auto fb = std::async(std::launch::async, [&b, &eb]() {
            const ResultadoGravacao r = GravaPesagem(eb, b.db);
            b.db.releaseThread();
            return r;
        });
        // B is held up by A's locks.
        ASSERT_TRUE(esperaBloqueio());
        // After 50 ms B still has no answer.
        EXPECT_EQ(fb.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        // The commit frees B.
        ta.commit();
        ASSERT_EQ(fb.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const ResultadoGravacao rb = fb.get();

        if (!mesmaCaixa) {
            ASSERT_EQ(rb.situacao, Situacao::Gravado) << rb.erro.toStdString();
            // B numbers after A's committed 3.
            EXPECT_EQ(rb.pecas.at(0).numero, 4); // its own number
            // 2 seeded, A and B: four rows with four distinct numbers.
            EXPECT_EQ(one("select count(distinct numero) || '/' || count(*) from korva_pec.pesagem_desossa "
                          "where id_ordem_producao = 2001"),
                      "4/4");
        } else {
            ASSERT_EQ(rb.situacao, Situacao::Parada) << rb.erro.toStdString();
            EXPECT_EQ(rb.parada.mensagem, "Caixa 00052001001 já foi consumida por outra pesagem!");
            EXPECT_EQ(rb.parada.forma, FormaMensagem::Painel);
            EXPECT_TRUE(rb.parada.som && rb.parada.regraLeitor);
            // B saw A's number, so its next one is 4. It recorded nothing, so the order has 3.
            EXPECT_EQ(rb.numero_carcaca, 4);
            EXPECT_EQ(pesagensDaOrdem(), 3);
            // consumed once: one weighing and one stock exit
            EXPECT_EQ(one("select count(*) from korva_pec.pesagem_desossa where id_lote_entrada = 500001"), "1");
            EXPECT_EQ(doDono("select count(*) from korva_ven.conta_corrente_produto where id_lote_entrada = 500001 "
                          "and operacao = 'S'"),
                      "1");
        }
        // Runs in each pass, so the second pass again starts from number 3 and an available box.
        apagaPesagens();
    }
}

TEST_F(GravacaoPesagem, ARefusedNegativeTareTakesNoLockAndSendsNothing)
{
    Estacao b(QStringLiteral("Estacao_B"), scratch->conninfo(QStringLiteral("OPERADOR")));
    EntradaGravacao e = manual(1, 10);
    e.taraCarretilha = -1;
    // should the refusal wait for the order's lock, it would fail after a second instead of hanging
    exec("set lock_timeout = '1s'");

    // Another station is recording on the order (it holds the numbering): the refusal comes at
    // once, without a statement.
    {
        db::Transaction tb(b.db);
        // B holds order 2001's numbering inside an open transaction.
        TravaNumeracao({2001}, b.db);
        // An unchanged count afterwards shows the refusal sent no statement at all.
        const quint64 antes = database->statementCount();
        QElapsedTimer relogio;
        relogio.start();
        const ResultadoGravacao r = GravaPesagem(e, *database);
        // Well under the one-second timeout, so the refusal did not wait for B's lock.
        EXPECT_LT(relogio.elapsed(), 500);
        ASSERT_EQ(r.situacao, Situacao::Parada) << r.erro.toStdString();
        EXPECT_EQ(r.parada.mensagem, "Valor da tara carretilha não pode ser menor que zero!");
        EXPECT_EQ(database->statementCount(), antes);
        // Releases the numbering before the next part.
        tb.rollback();
    }
    // Refused inside this station's open transaction, it leaves the order free for the other one.
    {
        db::Transaction ta(*database);
        EXPECT_EQ(GravaPesagem(e, *database).situacao, Situacao::Parada);
        db::Transaction tb(b.db);
        // nowait throws at once if any lock is held on the order's row. No exception shows A's
        // refusal left the order free.
        EXPECT_NO_THROW(b.db.executeScript("select 1 from korva_pcp.ordem_producao where id_ordem_producao = 2001 "
                                           "for no key update nowait"));
    }
    exec("reset lock_timeout");
    // No weighing was added by either refusal.
    EXPECT_EQ(pesagensDaOrdem(), 2);
}
