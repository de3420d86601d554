// The weighing's notices on a copy of the demo plant: told after the commit that keeps what they
// tell, also when that commit is an enclosing owner's, and never for work that is undone.
#include "recording/AvisosPesagem.h"

#include "support/BaseDemo.h"
#include "support/PesagemDemo.h"

#include "session/SessionRoutines.h"

using namespace recording;
using Situacao = ResultadoGravacao::Situacao;

class AvisosPesagemTest : public BaseDemo {
protected:
    void SetUp() override
    {
        BaseDemo::SetUp();
        inscricao = avisos.inscreve([this](const Aviso& a) { recebidos.push_back(a); });
    }

    EntradaGravacao manual(double peso)
    {
        EntradaGravacao e = testsupport::PesagemManualDemo();
        e.Peso_Gravar = peso;
        e.id_pesagem_desossa = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), *database);
        return e;
    }

    // The weights of the recorded pieces told so far.
    std::vector<double> pesosAvisados() const
    {
        std::vector<double> pesos;
        for (const Aviso& a : recebidos)
            if (const auto* g = std::get_if<PesagensGravadas>(&a))
                for (const PecaGravada& p : g->pecas)
                    pesos.push_back(p.peso);
        return pesos;
    }

    AvisosPesagem avisos;
    AvisosPesagem::Inscricao inscricao;
    std::vector<Aviso> recebidos;
};

TEST_F(AvisosPesagemTest, ARecordingIsToldAfterItsOwnCommitWithTheRowsWritten)
{
    const ResultadoGravacao r = GravaPesagem(manual(12.5), *database, &avisos);
    ASSERT_EQ(r.situacao, Situacao::Gravado) << r.erro.toStdString();
    ASSERT_EQ(recebidos.size(), 1u);
    const auto& g = std::get<PesagensGravadas>(recebidos[0]);
    EXPECT_EQ(g.id_ordem_producao, 2001);
    EXPECT_EQ(g.proximoNumero, r.numero_carcaca);
    ASSERT_EQ(g.pecas.size(), 1u);
    // what the grid and the totals need, as the row was written
    const PecaGravada& p = g.pecas[0];
    EXPECT_EQ(one("select numero || ':' || peso || ':' || forma_entrada || ':' || sequencial_produto || ':' || "
                  "id_ordem_producao || ':' || id_parametro_lote from korva_pec.pesagem_desossa "
                  "where id_pesagem_desossa = " + db::numberText(p.id_pesagem_desossa)),
              QStringLiteral("%1:12.5:M:%2:2001:3").arg(p.numero).arg(p.sequencial_produto));
    EXPECT_EQ(p.usuario, "OPERADOR");
    EXPECT_TRUE(p.data_movimento.isValid());

    // refused or failed: nothing is told
    EntradaGravacao negativa = manual(5);
    negativa.taraCarretilha = -1;
    EXPECT_EQ(GravaPesagem(negativa, *database, &avisos).situacao, Situacao::Parada);
    EntradaGravacao foraDaFamilia = manual(5);
    foraDaFamilia.codigoProduto = QStringLiteral("1003");
    EXPECT_EQ(GravaPesagem(foraDaFamilia, *database, &avisos).situacao, Situacao::Parada);
    EXPECT_EQ(recebidos.size(), 1u);
}

TEST_F(AvisosPesagemTest, InsideAnOwnersTransactionTheOwnersCommitTells)
{
    // a hook rack being read owns the transaction: two confirmations, then its commit
    {
        db::Transaction rack(*database);
        ASSERT_EQ(GravaPesagem(manual(4), *database, &avisos).situacao, Situacao::Gravado);
        ASSERT_EQ(GravaPesagem(manual(6), *database, &avisos).situacao, Situacao::Gravado);
        EXPECT_TRUE(recebidos.empty());
        rack.commit();
    }
    EXPECT_EQ(pesosAvisados(), (std::vector<double>{4, 6}));

    // the owner rolls back: neither is told
    recebidos.clear();
    {
        db::Transaction rack(*database);
        ASSERT_EQ(GravaPesagem(manual(4), *database, &avisos).situacao, Situacao::Gravado);
        rack.rollback();
    }
    // the owner undoes one confirmation with its savepoint (a label that could not be printed)
    {
        db::Transaction rack(*database);
        ASSERT_EQ(GravaPesagem(manual(7), *database, &avisos).situacao, Situacao::Gravado);
        {
            db::Savepoint impressao(*database);
            ASSERT_EQ(GravaPesagem(manual(8), *database, &avisos).situacao, Situacao::Gravado);
        } // not released: back to the savepoint
        rack.commit();
    }
    EXPECT_EQ(pesosAvisados(), std::vector<double>{7});
    EXPECT_EQ(one("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = 2001 and peso in (4, 8)"),
              "1"); // the 4 kg of the first rack only
}

TEST_F(AvisosPesagemTest, SubscribersComeAndGoAndAFailingOneHarmsNobody)
{
    QStringList ordem;
    auto primeira = avisos.inscreve([&](const Aviso&) { ordem << "primeira"; });
    auto falha = avisos.inscreve([&](const Aviso&) { throw std::runtime_error("a subscriber that fails"); });
    auto ultima = avisos.inscreve([&](const Aviso&) { ordem << "ultima"; });
    const OrdemAlterada alterada{2001, 201, QStringLiteral("P")};
    avisos.publica(*database, alterada); // outside a transaction: at once
    EXPECT_EQ(ordem, (QStringList{"primeira", "ultima"}));
    primeira.cancela();
    {
        db::Transaction t(*database);
        avisos.publica(*database, alterada);
        EXPECT_EQ(ordem.size(), 2u);
        t.commit(); // the failing subscriber does not make the commit look failed
    }
    EXPECT_EQ(ordem, (QStringList{"primeira", "ultima", "ultima"}));
    EXPECT_EQ(std::get<OrdemAlterada>(recebidos.back()).situacao, "P");

    // a notifier gone before the commit tells nothing
    {
        db::Transaction t(*database);
        {
            AvisosPesagem passageiro;
            auto i = passageiro.inscreve([&](const Aviso&) { ordem << "passageiro"; });
            passageiro.publica(*database, alterada);
        }
        t.commit();
    }
    EXPECT_EQ(ordem.size(), 3u);
}
