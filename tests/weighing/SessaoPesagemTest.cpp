// A whole confirmation driven headless through the weighing session: no widget is created; the
// screen's port and the services are fakes that record what they are asked, the recording is the
// real one on a copy of the demo plant.
#include "weighing/core/ConfirmacaoPesagem.h"
#include "weighing/core/SessaoPesagem.h"

#include "support/BaseDemo.h"
#include "support/PesagemDemo.h"
#include "support/ServicosGravados.h"

#include "recording/AvisosPesagem.h"
#include "session/SessionRoutines.h"

#include <stdexcept>

namespace {

using Situacao = recording::ResultadoGravacao::Situacao;

// The screen as the services see it: every intent is written down, in order.
class TelaGravada final : public weighing::TelaPesagem {
public:
    // Each intent is stored as one text entry in call order, and the tests compare the whole list,
    // so both which calls record and their order matter.
    QStringList chamadas;
    std::vector<recording::Recusa> recusas;
    std::function<void()> aoRecusar; // runs when a refusal is carried out

    // Records the refusal's message, keeps the refusal itself, then runs the hook, so a test can
    // inspect the database state at the moment the refusal is carried out.
    void ExecutaRecusa(const recording::Recusa& r) override
    {
        chamadas << QStringLiteral("Recusa ") + r.mensagem;
        recusas.push_back(r);
        if (aoRecusar)
            aoRecusar();
    }
    void MostraMensagem(const QString& texto, int) override { chamadas << QStringLiteral("Mensagem ") + texto; }
    void MostraErro(const QString& texto) override { chamadas << QStringLiteral("Erro ") + texto; }
    void TocarSom(int tipo) override { chamadas << QStringLiteral("Som %1").arg(tipo); }
    bool MensagemPesoInvalido(const QString&, int, const QString&) override { return true; }
    void FechaPesagem() override { chamadas << QStringLiteral("FechaPesagem"); }
    void PesoConfirmado() override { chamadas << QStringLiteral("PesoConfirmado"); }
    void IniciaRelogioConfirmado() override { chamadas << QStringLiteral("Relogio"); }
    void EscondePesoConfirmado() override { chamadas << QStringLiteral("EscondePeso"); }
    // The prompt, activity, event-pumping and wait intents record nothing, so they never appear in
    // the compared call lists.
    void PedePesoPrix() override {}
    void AvisaAtividade() override {}
    void ProcessaEventos() override {}
    void Espera(int) override {}
    void AtualizaGrids() override { chamadas << QStringLiteral("Grades"); }
    void LimpaDados() override { chamadas << QStringLiteral("Limpa"); }
    // These answers are fixed for every test: the label can take focus, its panel and the confirm
    // button are on, and the stop panel is hidden.
    bool EtiquetaPodeFocar() const override { return true; }
    bool PainelEtiquetaVisivel() const override { return true; }
    bool ConfirmaHabilitado() const override { return true; }
    void HabilitaConfirma(bool) override {}
    bool PainelParadaVisivel() const override { return false; }
};

class ConfirmacaoSemTela : public BaseDemo {
protected:
    void SetUp() override
    {
        // The base set-up runs first so the fakes and the database exist. Then the fixture
        // subscribes to the notices and keeps, for each PesagensGravadas, only its piece count.
        // Other notice kinds are ignored.
        BaseDemo::SetUp();
        servicos = fakes->servicos();
        inscricao = servicos.avisos->inscreve([this](const recording::Aviso& a) {
            if (const auto* g = std::get_if<recording::PesagensGravadas>(&a))
                avisados.push_back(g->pecas.size());
        });
    }
    void TearDown() override
    {
        // Only weighings numbered above 2 are deleted, which keeps the two the demo plant already
        // has for order 2001. The second statement reopens the lot that a successful confirmation
        // cancels.
        comoDono(QStringLiteral("delete from korva_pec.pesagem_desossa where id_ordem_producao = 2001 and numero > 2"));
        comoDono(QStringLiteral("update korva_pcp.lote_entrada set cancelado = 0 where id_lote_entrada = 500001"));
        BaseDemo::TearDown();
    }

    // Order 2001 in manual mode with the box 00052001001 read, as the session holds it.
    recording::EntradaGravacao pesagem(int pecas, double peso)
    {
        // The session's label is set first and then copied into the entry, so the session and the
        // entry name the same box and lot.
        sessao.etiqueta.CodBarra = QStringLiteral("00052001001");
        sessao.etiqueta.id_lote_entrada = 500001;
        recording::EntradaGravacao e = testsupport::PesagemManualDemo();
        e.pecas = pecas;
        e.Peso_Gravar = peso;
        // A fresh id comes from the sequence on every call, so several confirmations in one test
        // never share an id.
        e.id_pesagem_desossa = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), *database);
        e.CodBarra = sessao.etiqueta.CodBarra;
        e.id_lote_entrada = sessao.etiqueta.id_lote_entrada;
        e.tipo_mov_quarteio_entrada = 2;
        e.especie_relacionada_quarteio = QStringLiteral("QUA");
        e.caixa = testsupport::CaixaDemo(500001, QStringLiteral("00052001001"), 24.85);
        return e;
    }

    // A new context is built on each call. The destination label is asked through a callable and
    // the line label is a plain flag. Both default to on, so the fakes record EtiquetaDestino and
    // then EtiquetaLinha.
    weighing::ResultadoConfirmacao confirma(const recording::EntradaGravacao& e, bool destino = true, bool linha = true)
    {
        weighing::ContextoPesagem c{sessao, tela, *database, servicos.avisos.get()};
        weighing::EtiquetasConfirmacao etiquetas;
        etiquetas.destino = [destino] { return destino; };
        etiquetas.linha = linha;
        return weighing::GravaConfirmacao(c, servicos, e, etiquetas);
    }

    // This counts every weighing of order 2001. The demo starts at 2, so confirming 2 pieces gives
    // 4.
    int pesagens() { return one("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = 2001").toInt(); }

    weighing::SessaoPesagem sessao;
    TelaGravada tela;
    std::shared_ptr<testsupport::ServicosGravados> fakes = testsupport::ServicosGravados::Novos();
    weighing::ServicosPesagem servicos;
    recording::AvisosPesagem::Inscricao inscricao;
    std::vector<std::size_t> avisados; // pieces of each PesagensGravadas delivered
};

TEST_F(ConfirmacaoSemTela, ThePiecesAndTheirLabelsAreCommittedTogetherAndAnnouncedOnce)
{
    const weighing::ResultadoConfirmacao r = confirma(pesagem(2, 10));

    ASSERT_EQ(r.gravacao.situacao, Situacao::Gravado) << r.gravacao.erro.toStdString();
    EXPECT_TRUE(r.gravada);
    EXPECT_TRUE(r.erro.isEmpty());
    // The confirmation opened and committed its own transaction, so none is left open afterwards.
    EXPECT_FALSE(database->InTransaction());
    EXPECT_EQ(pesagens(), 4);
    // A recorded weighing marks lot 500001 as cancelled. TearDown sets it back to 0.
    EXPECT_EQ(one("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 500001"), "1");
    // "Peso Confirmado!" before the labels, its clock after them
    EXPECT_EQ(fakes->chamadas, QStringList({"EtiquetaDestino", "EtiquetaLinha"}));
    EXPECT_EQ(tela.chamadas, QStringList({"PesoConfirmado", "Relogio"}));
    EXPECT_EQ(avisados, std::vector<std::size_t>{2});
    EXPECT_EQ(r.gravacao.numero_carcaca, 5);
}

TEST_F(ConfirmacaoSemTela, ALabelThatFailsUndoesTheWeighingAndNothingIsAnnounced)
{
    struct Caso {
        const char* nome;
        std::function<void()> falha;
        const char* texto;
    };
    // Both kinds of failure occur inside the line label: a thrown exception and an SQL error
    // raised by the database.
    const Caso casos[] = {
        {"printer error", [] { throw std::runtime_error("impressora sem papel"); }, "impressora sem papel"},
        {"database error inside the label", [this] { database->executeScript("select 1/0"); }, "division by zero"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The fixture is shared across the loop, so the recorded calls are cleared before each
        // case.
        tela.chamadas.clear();
        fakes->chamadas.clear();
        // The hook fails only on EtiquetaLinha, so the destination label has already printed when
        // the failure strikes.
        fakes->aoChamar = [&](const QString& chamada) {
            if (chamada == QLatin1String("EtiquetaLinha"))
                c.falha();
        };
        const weighing::ResultadoConfirmacao r = confirma(pesagem(3, 9));

        EXPECT_FALSE(r.gravada);
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.texto))) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.endsWith("Problemas ao confirmar processo. Processo cancelado!")) << r.erro.toStdString();
        EXPECT_FALSE(database->InTransaction());
        // The rollback leaves the count back at the demo's 2 and the lot not cancelled.
        EXPECT_EQ(pesagens(), 2);
        EXPECT_EQ(one("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 500001"), "0");
        // After a failure the screen hides the confirmed weight instead of starting its clock.
        EXPECT_EQ(tela.chamadas, QStringList({"PesoConfirmado", "EscondePeso"}));
        EXPECT_TRUE(avisados.empty());
    }
    // the station goes on: the next confirmation records and is announced
    fakes->aoChamar = nullptr;
    EXPECT_TRUE(confirma(pesagem(1, 4)).gravada);
    EXPECT_EQ(avisados, std::vector<std::size_t>{1});
}

TEST_F(ConfirmacaoSemTela, ARefusedLabelIsCarriedOutOnTheScreenAndTheWeighingStays)
{
    recording::Recusa recusa;
    recusa.mensagem = QStringLiteral("Layout de etiqueta não cadastrado!");
    // Here the fake answers with a refusal instead of throwing, and the weighing is kept.
    fakes->recusaEtiqueta = recusa;
    bool emTransacao = true;
    // The hook records whether a transaction is still open at the moment the refusal is shown.
    tela.aoRecusar = [&] { emTransacao = database->InTransaction(); };
    const weighing::ResultadoConfirmacao r = confirma(pesagem(1, 7), /*destino*/ false, /*linha*/ true);

    EXPECT_TRUE(r.gravada);
    EXPECT_FALSE(emTransacao) << "the refusal is shown after the commit, the order's lock released";
    EXPECT_EQ(fakes->chamadas, QStringList({"EtiquetaLinha"})) << "the destination prints no label";
    EXPECT_EQ(tela.chamadas, QStringList({"PesoConfirmado", "Recusa Layout de etiqueta não cadastrado!", "Relogio"}));
    EXPECT_EQ(pesagens(), 3);
    EXPECT_EQ(avisados, std::vector<std::size_t>{1});
}

TEST_F(ConfirmacaoSemTela, InsideARacksTransactionAFailureUndoesThisConfirmationOnlyAndNoticesWaitForTheOwner)
{
    // The test owns an outer transaction, as a rack reading does, so confirmations inside it
    // neither commit nor announce.
    database->StartTransaction();
    recording::EntradaGravacao primeira = pesagem(1, 5);
    primeira.lendo_gancheira = true;
    ASSERT_TRUE(confirma(primeira, false, false).gravada);
    EXPECT_TRUE(database->InTransaction()) << "the rack's reading owns the transaction";
    EXPECT_TRUE(avisados.empty()) << "nothing is announced before the owner commits";

    // From here on, every label call throws.
    fakes->aoChamar = [](const QString&) { throw std::runtime_error("impressora desligada"); };
    recording::EntradaGravacao segunda = pesagem(1, 6);
    segunda.lendo_gancheira = true;
    // The second weighing carries no box and no lot, so its failure has no lot cancellation to
    // undo.
    segunda.caixa.reset();
    segunda.id_lote_entrada = 0;
    const weighing::ResultadoConfirmacao r = confirma(segunda);
    EXPECT_FALSE(r.gravada);
    // Only this confirmation is undone; the outer transaction stays open for its owner.
    EXPECT_TRUE(database->InTransaction());

    // The owner's commit makes the first weighing permanent (2 + 1 = 3) and releases its held
    // notice of one piece.
    database->Commit();
    EXPECT_EQ(pesagens(), 3) << "the first stays, the second is undone";
    EXPECT_EQ(avisados, std::vector<std::size_t>{1});
}

} // namespace
