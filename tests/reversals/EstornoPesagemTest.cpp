// Reversals on a copy of the demo plant, as the demo station's operator: weighings recorded by the
// recording are undone by the last-weighing path (F10) and the label paths of the reversal dialog,
// a hook rack box by box, and two stations reversing the same weighing.
#include "reversals/EstornoPesagem.h"

#include "support/BaseDemo.h"
#include "support/EsperaBloqueio.h"
#include "PesagensEstorno.h"

#include "recording/GravacaoPesagem.h"
#include "session/SessionRoutines.h"

#include <QThread>

#include <future>

using namespace reversals;
using recording::EntradaGravacao;
using recording::ResultadoGravacao;
using Situacao = ResultadoUltimaPesagem::Situacao;

class Estornos : public BaseDemo {
protected:
    // One piece on order 2001 in manual mode, consuming box 00052001001 (500001).
    EntradaGravacao pesagem(double peso = 12.5) { return testsupport::PesagemCaixaDemo(*database, peso); }
    // A hindquarter of carcass 1000000000002, side 2, read by its label and weighed on order 3001 of
    // the hanging rail: product 1001 is quartered automatically into a box of its own.
    EntradaGravacao quarteio()
    {
        EntradaGravacao e = pesagem(54.3);
        e.formaEntrada = 3;
        e.id_ordem_producao = 3001;
        e.codigoProduto = QStringLiteral("1001");
        e.id_familia.reset();
        e.id_parametro_lote = 1;
        e.id_linha_producao = 3;
        e.codigo_almoxarifado_producao = 20;
        e.id_endereco_almoxarifado_linha = 103;
        e.id_registro_abate = 1000000000002.0;
        e.banda = 2;
        e.tipo_peca = 1;
        e.CodBarra = e.etiqueta = QStringLiteral("R100000000000221");
        e.caixa.reset();
        return e;
    }
    // The two hindquarters of rack 100000000000001 (boxes 500101 and 500102), weighed together on
    // order 1001 label by label.
    EntradaGravacao gancheira() { return testsupport::PesagemGancheiraDemo(*database); }
    ResultadoGravacao grava(const EntradaGravacao& e)
    {
        ResultadoGravacao r = recording::GravaPesagem(e, *database);
        EXPECT_EQ(r.situacao, ResultadoGravacao::Situacao::Gravado) << r.erro.toStdString()
                                                                  << r.parada.mensagem.toStdString();
        return r;
    }
    static QString id(double v) { return db::numberText(v); }
    QString pesagensDaOrdem(int ordem)
    {
        return one(QStringLiteral("select concat(string_agg(id_pesagem_desossa::text, ',' order by numero), '') "
                                  "from korva_pec.pesagem_desossa where id_ordem_producao = %1").arg(ordem));
    }
    QString movimentos(const QString& filtro)
    {
        return doDono("select count(*) from korva_ven.conta_corrente_produto where " + filtro);
    }
    QString cancelado(double caixa)
    {
        return one("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = " + id(caixa));
    }
    static std::function<bool(const QString&)> responde(bool sim, QString* pergunta = nullptr)
    {
        return [sim, pergunta](const QString& p) {
            if (pergunta)
                *pergunta = p;
            return sim;
        };
    }
};

TEST_F(Estornos, TheLastWeighingOfABoxOfScaleModeAndOfAnAutomaticQuartering)
{
    db::Transaction t(*database);
    const QString demo2001 = pesagensDaOrdem(2001);   // 800001,800002 (boxes 500006, 500007)

    // a box read: the box comes back to stock, exactly this weighing and its movements go
    {
        const ResultadoGravacao g = grava(pesagem());
        const QString p = id(g.pecas.at(0).id_pesagem_desossa);
        ASSERT_EQ(cancelado(500001), "1");
        const ResultadoUltimaPesagem r = EstornaUltimaPesagem(2001, 0, responde(false), *database);
        ASSERT_EQ(r.situacao, Situacao::Estornado) << r.mensagem.toStdString();
        EXPECT_EQ(r.pesagens, std::vector<double>{g.pecas.at(0).id_pesagem_desossa});
        EXPECT_EQ(pesagensDaOrdem(2001), demo2001);
        EXPECT_EQ(cancelado(500001), "0");
        EXPECT_EQ(one("select concat(data_cancelamento, usuario_cancelamento) from korva_pcp.lote_entrada "
                      "where id_lote_entrada = 500001"), "");
        EXPECT_EQ(movimentos("id_pesagem_desossa = " + p), "0");
        EXPECT_EQ(movimentos("id_pesagem_desossa in (800001, 800002)"), "4");
        EXPECT_EQ(cancelado(500006) + cancelado(500007), "11");
    }
    // scale mode (no box): the weighing and its movements only
    {
        EntradaGravacao e = pesagem(7.25);
        e.formaEntrada = 0;
        const ResultadoGravacao g = grava(e);
        ASSERT_TRUE(g.pecas.at(0).id_lote_entrada.isNull());
        const ResultadoUltimaPesagem r = EstornaUltimaPesagem(2001, 0, responde(false), *database);
        ASSERT_EQ(r.situacao, Situacao::Estornado);
        EXPECT_EQ(pesagensDaOrdem(2001), demo2001);
        EXPECT_EQ(movimentos("id_pesagem_desossa = " + id(g.pecas.at(0).id_pesagem_desossa)), "0");
        EXPECT_EQ(cancelado(500001) + cancelado(500006) + cancelado(500007), "011");
    }
    // another production location's last weighing is not this one's
    {
        EntradaGravacao e = pesagem(3);
        e.usandoLocalProducao = true;
        e.localProducao = 1;
        e.caixa.reset();
        const ResultadoGravacao g = grava(e);
        EXPECT_EQ(EstornaUltimaPesagem(2001, 0, responde(false), *database).pesagens,
                  std::vector<double>{800002});
        EXPECT_EQ(pesagensDaOrdem(2001), "800001," + id(g.pecas.at(0).id_pesagem_desossa));
        EXPECT_EQ(cancelado(500007), "0");
    }
    // an automatic quartering: reversed with the slaughter record and side of its QUARTEIO row, the
    // piece no longer marked as read
    {
        const QString b1 = "select b1 from korva_pec.registro_abate where id_registro_abate = 1000000000002";
        ASSERT_EQ(one(b1), "0");
        const ResultadoGravacao g = grava(quarteio());
        const recording::PecaGravada& p = g.pecas.at(0);
        ASSERT_NE(p.id_quarteio, 0);
        ASSERT_EQ(one(b1), "1");
        const ResultadoUltimaPesagem r = EstornaUltimaPesagem(3001, 0, responde(false), *database);
        ASSERT_EQ(r.situacao, Situacao::Estornado);
        EXPECT_EQ(one("select count(*) from korva_pec.pesagem_desossa where id_pesagem_desossa = "
                      + id(p.id_pesagem_desossa)), "0");
        EXPECT_EQ(one("select concat_ws('|', data_estorno is not null, usuario_estorno, id_registro_abate, banda) "
                      "from korva_pcp.quarteio where id_quarteio = " + id(p.id_quarteio)),
                  "t|OPERADOR|1000000000002|2");
        EXPECT_EQ(one(b1), "0");
        EXPECT_EQ(cancelado(p.id_lote_entrada.toDouble()), "0");
    }
    // nothing left to reverse on an order without weighings
    EXPECT_EQ(EstornaUltimaPesagem(3001, 0, responde(true), *database).situacao, Situacao::SemPesagem);
}

TEST_F(Estornos, AHookRackReversesAllItsBoxesOnlyAfterYes)
{
    db::Transaction t(*database);
    const ResultadoGravacao g = grava(gancheira());
    ASSERT_EQ(g.pecas.size(), 2u);
    const QString ambas = pesagensDaOrdem(1001);

    QString pergunta;
    EXPECT_EQ(EstornaUltimaPesagem(1001, 0, responde(false, &pergunta), *database).situacao, Situacao::Recusado);
    EXPECT_EQ(pergunta, "Esta etiqueta está na gancheira 100000000000001. Serão estornadas todas as etiquetas "
                        "desta gancheira.\rDeseja continuar?");
    EXPECT_EQ(pesagensDaOrdem(1001), ambas);

    const ResultadoUltimaPesagem r = EstornaUltimaPesagem(1001, 0, responde(true), *database);
    ASSERT_EQ(r.situacao, Situacao::Estornado) << r.mensagem.toStdString();
    EXPECT_EQ(r.pesagens.size(), 2u);   // each box from its own weighing
    EXPECT_EQ(pesagensDaOrdem(1001), "");
    EXPECT_EQ(cancelado(500101) + cancelado(500102), "00");
    // quarterings made at slaughter are not the reversal's to undo
    EXPECT_EQ(one("select count(*) from korva_pcp.quarteio where id_quarteio in (7001, 7002) and data_estorno is null"),
              "2");
}

TEST_F(Estornos, LabelsOfTheDialogAndARackWithABoxMissingFromTheOrder)
{
    db::Transaction t(*database);
    grava(gancheira());
    const QString traseiro2 = one("select id_pesagem_desossa from korva_pec.pesagem_desossa where id_lote_entrada = 500102");

    // a box label by its number, a traceability label by the weighing's label; other orders, unknown
    // labels and shipped boxes are not found
    std::optional<TEtiqueta> caixa = LocalizaEtiqueta(u'C', QStringLiteral("00053102001"), 1001, *database);
    ASSERT_TRUE(caixa);
    EXPECT_EQ(id(caixa->idPesagemDesossa), traseiro2);
    EXPECT_EQ(caixa->idLoteEntrada, 500102);
    EXPECT_EQ(caixa->codigoProduto, "1001");
    EXPECT_EQ(caixa->idQuarteio, 7002);
    EXPECT_FALSE(caixa->ConfimadoEstorno);
    EXPECT_TRUE(LocalizaEtiqueta(u'R', QStringLiteral("00053102001"), 1001, *database));
    EXPECT_FALSE(LocalizaEtiqueta(u'C', QStringLiteral("00053102001"), 2001, *database));
    EXPECT_FALSE(LocalizaEtiqueta(u'C', QStringLiteral("99999999001"), 1001, *database));
    EXPECT_TRUE(LocalizaEtiqueta(u'C', QStringLiteral("00052006001"), 2001, *database));
    comoDono("update korva_pcp.lote_entrada set expedido = 1 where id_lote_entrada = 500006");
    EXPECT_FALSE(LocalizaEtiqueta(u'C', QStringLiteral("00052006001"), 2001, *database));

    // the rack's totals; a code that is no number is no rack
    const std::optional<DadosGancheira> g = LocalizaGancheira(QStringLiteral("100000000000001"), *database);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->codigoProduto, "1001");
    EXPECT_EQ(g->quantidade, 2);
    EXPECT_EQ(g->pesoLiquido, 56.42 + 55.89);
    EXPECT_FALSE(LocalizaGancheira(QStringLiteral("10000000000000X"), *database));
    EXPECT_FALSE(LocalizaGancheira(QStringLiteral("100000000000009"), *database));

    // an unconfirmed record does nothing and is emptied
    EXPECT_EQ(estornarEtiquetas(*caixa, *database).situacao, ResultadoEstorno::Situacao::NaoConfirmado);
    EXPECT_EQ(caixa->idPesagemDesossa, 0);
    EXPECT_EQ(one("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = 1001"), "2");

    // the second box reversed on its own: the rack then stops at it, the first box staying reversed
    caixa = LocalizaEtiqueta(u'C', QStringLiteral("00053102001"), 1001, *database);
    caixa->ConfimadoEstorno = true;
    ASSERT_EQ(estornarEtiquetas(*caixa, *database).situacao, ResultadoEstorno::Situacao::Estornado);
    const ResultadoGancheira r = EstornaGancheira(QStringLiteral("100000000000001"), 1001, *database);
    EXPECT_TRUE(r.interrompido);
    EXPECT_EQ(r.mensagem, "Etiqueta de Gancheira não encontrada nessa Pesagem !");
    ASSERT_EQ(r.estornos.size(), 1u);
    EXPECT_EQ(pesagensDaOrdem(1001), "");
    EXPECT_EQ(cancelado(500101) + cancelado(500102), "00");
}

namespace {

struct Estacao {
    explicit Estacao(const QString& nome, const QString& conninfo) : db(nome)
    {
        db.setConnectionString(conninfo);
        db.executeScript("select pkg_korva.set_empresa(1)");
    }
    db::Database db;
};

} // namespace

TEST_F(Estornos, TwoStationsReverseTheSameWeighing)
{
    Estacao b(QStringLiteral("Estacao_B"), scratch->conninfo(QStringLiteral("OPERADOR")));
    Estacao observador(QStringLiteral("Observador"), scratch->conninfo(QStringLiteral("OPERADOR")));
    const ResultadoGravacao g = grava(pesagem(9));   // committed
    const double pesagemGravada = g.pecas.at(0).id_pesagem_desossa;

    // both stations read the same last weighing
    std::optional<UltimaPesagem> ua = LeUltimaPesagem(2001, 0, *database);
    std::optional<UltimaPesagem> ub = LeUltimaPesagem(2001, 0, b.db);
    ASSERT_TRUE(ua && ub);
    ASSERT_EQ(ua->etiqueta.idPesagemDesossa, pesagemGravada);
    ASSERT_EQ(ub->etiqueta.idPesagemDesossa, pesagemGravada);

    // A reverses inside a transaction it has not committed yet; B waits for the order's lock
    db::Transaction ta(*database);
    ASSERT_EQ(estornarEtiquetas(ua->etiqueta, *database).situacao, ResultadoEstorno::Situacao::Estornado);
    b.db.releaseThread();
    auto fb = std::async(std::launch::async, [&b, &ub]() {
        ResultadoEstorno r = estornarEtiquetas(ub->etiqueta, b.db);
        b.db.releaseThread();
        return r;
    });
    ASSERT_TRUE(testsupport::EsperaBloqueio(observador.db));
    ta.commit();
    ASSERT_EQ(fb.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const ResultadoEstorno rb = fb.get();
    EXPECT_EQ(rb.situacao, ResultadoEstorno::Situacao::PesagemAusente);
    EXPECT_EQ(rb.mensagem, MensagemPesagemAusente(pesagemGravada));
    EXPECT_FALSE(b.db.InTransaction());
    // reversed once: the demo's two weighings stay, the box is back once
    EXPECT_EQ(pesagensDaOrdem(2001), "800001,800002");
    EXPECT_EQ(cancelado(500001), "0");
}
