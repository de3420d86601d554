// The label after a weighing without the screen, on a copy of the demo plant: the destination's
// layout 20 with this weighing's carcass (or none), the refusals of a missing or inactive layout
// (nothing printed), and the line's layout 21 through a private CUPS scheduler's raw queue.
#include "labels/EtiquetaPesagem.h"
#include "labels/LayoutExportacao.h"

#include "support/BaseDemo.h"
#include "support/EscalonadorCups.h"
#include "support/ImpressoraRede.h"

using namespace labels;

namespace {

// Fixture on a copy of the demo plant that supplies the print data every test here starts from.
class EtiquetaAposPesagem : public BaseDemo {
protected:
    // Sets both layouts present and active, so each case changes one field and only that field can
    // cause a refusal. The numbers 20, 21 and 2001 are the ones the expected refusal messages and
    // layout lines refer to.
    weighing::DadosImpressao dados() const
    {
        weighing::DadosImpressao d;
        d.id_ordem_producao = 2001;
        d.dataProducao = QDate(2026, 12, 15);
        d.dataAbate = QDateTime(QDate(2026, 12, 13), QTime(0, 0));
        d.layoutDestino = 20;
        d.layoutDestinoAtivo = 1;
        d.layoutLinha = 21;
        d.layoutLinhaAtivo = 1;
        // The inactive-line refusal quotes this description, while the inactive-destination
        // refusal quotes the layout number.
        d.descricaoLayoutLinha = QStringLiteral("Etiqueta Linha de Produção");
        return d;
    }
};

} // namespace

TEST_F(EtiquetaAposPesagem, TheDestinationsLabelCarriesThisWeighingsCarcassOrNone)
{
    struct Caso {
        const char* caso;
        QVariant lote, dia;
        const char* linhaLote;
        const char* linhaDia;
    };
    // A carcass's lot keeps its leading space, which gives two spaces after "LOTE:". Null
    // QVariants print as nothing, so each label's text runs straight into ^FS.
    const Caso casos[] = {
        {"a carcass checked", QStringLiteral(" 0007"), QStringLiteral("12"), "^FO30,30^A0N,30,30^FDLOTE:  0007^FS",
         "^FO30,180^A0N,30,30^FDDIA: 12^FS"},
        {"no carcass checked", QVariant(), QVariant(), "^FO30,30^A0N,30,30^FDLOTE: ^FS", "^FO30,180^A0N,30,30^FDDIA: ^FS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new loopback printer for each case makes connection 0 the label of that case alone.
        testsupport::ImpressoraRede impressora;
        weighing::DadosImpressao d = dados();
        d.lote = c.lote;
        d.dia = c.dia;
        // The print runs inside an open transaction, as it would during a confirmation. The check
        // after the call shows the print neither commits nor rolls back that transaction.
        db::Transaction t(*database);
        EXPECT_FALSE(ImprimeEtiquetaDestino(*database, d, impressora.endereco()));
        EXPECT_TRUE(database->InTransaction()) << "the confirmation's transaction is left as it was";
        ASSERT_TRUE(impressora.esperaConexoes(1));
        const QStringList linhas = QString::fromUtf8(impressora.conexoes().value(0)).split(QStringLiteral("\r\n"));
        ASSERT_EQ(linhas.size(), 8); // seven lines and the end
        EXPECT_EQ(linhas[1], QString::fromUtf8(c.linhaLote));
        EXPECT_EQ(linhas[2], QStringLiteral("^FO30,80^A0N,30,30^FDDATA DE ABATE: 13/12/2026^FS"));
        EXPECT_EQ(linhas[3], QStringLiteral("^FO30,130^A0N,30,30^FDDATA DE PRODUÇÃO: 15/12/2026^FS"));
        EXPECT_EQ(linhas[4], QString::fromUtf8(c.linhaDia));
    }
}

TEST_F(EtiquetaAposPesagem, AMissingOrInactiveLayoutIsARefusalAndPrintsNothing)
{
    struct Caso {
        const char* caso;
        // muda edits a copy of the default data to produce one refusal, and linha selects the
        // line's print function instead of the destination's.
        std::function<void(weighing::DadosImpressao&)> muda;
        bool linha;
        QString mensagem;
    };
    const QList<Caso> casos{
        {"destination without layout", [](weighing::DadosImpressao& d) { d.layoutDestino = QVariant(); }, false,
         QStringLiteral("É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!")},
        {"destination's layout inactive", [](weighing::DadosImpressao& d) { d.layoutDestinoAtivo = 0; }, false,
         QStringLiteral("O Layout (20) encontra-se inativo! Por favor, verifique! ")},
        {"line without layout", [](weighing::DadosImpressao& d) { d.layoutLinha = QVariant(); }, true,
         QStringLiteral("É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!")},
        {"line's layout inactive (null: no such layout)", [](weighing::DadosImpressao& d) { d.layoutLinhaAtivo = QVariant(); },
         true, QStringLiteral("O Layout (Etiqueta Linha de Produção) encontra-se inativo! Por favor, verifique! ")},
    };
    // One printer serves all four cases. The final 200 ms wait must see no connection, which shows
    // that none of the refusals sent any bytes.
    testsupport::ImpressoraRede impressora;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        weighing::DadosImpressao d = dados();
        c.muda(d);
        // The statement count is taken before the call. An unchanged count afterwards means the
        // refusal came from the data alone, before any query.
        const quint64 antes = database->statementCount();
        const std::optional<recording::Recusa> r = c.linha ? ImprimeEtiquetaLinha(*database, d, impressora.endereco())
                                                           : ImprimeEtiquetaDestino(*database, d, impressora.endereco());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensagem, c.mensagem);
        EXPECT_EQ(r->forma, recording::FormaMensagem::Painel);
        EXPECT_EQ(r->tamanhoFonte, 15);
        EXPECT_FALSE(r->som);
        EXPECT_TRUE(r->regraLeitor);
        EXPECT_EQ(database->statementCount(), antes) << "refused before any statement";
    }
    EXPECT_FALSE(impressora.esperaConexoes(1, 200));
}

TEST_F(EtiquetaAposPesagem, TheLinesLabelThroughTheSpoolersRawQueue)
{
    // A private scheduler for this test. When pronto is false, erro says why it could not start.
    testsupport::EscalonadorCups cups;
    ASSERT_TRUE(cups.pronto()) << cups.erro().toStdString();
    testsupport::ImpressoraRede impressora;
    // The raw queue forwards to the loopback printer's port. The print call below names a printer
    // rather than an address, so the awaited connection has to come through the scheduler.
    ASSERT_TRUE(cups.adicionaFilaRaw(QStringLiteral("GenericZebraDesossa"), impressora.porta())) << cups.log().toStdString();

    EXPECT_FALSE(ImprimeEtiquetaLinha(*database, dados(), QStringLiteral("generic")));

    // The long wait allows for the scheduler handing the job on.
    ASSERT_TRUE(impressora.esperaConexoes(1, 15000)) << cups.log().toStdString();
    // The bytes must equal layout 21's lines rendered for order 2001. The raw queue passes them
    // through unchanged.
    EXPECT_EQ(impressora.conexoes().value(0),
              TextoDasLinhas(LinhasLayoutExportacao(*database, 21, {{QStringLiteral("ID_ORDEM_PRODUCAO"), db::ParamType::Float, 2001}})));
}
