// The label after a weighing on the real weighing screen with the module's label service, over a
// copy of the demo plant: order 2001 of the line "Industrializados" prints the line's export layout
// 21 after each confirmation. The printer is a loopback network printer or a socat pseudo-terminal
// behind a port of the port map; the printed bytes are checked against the layout and read back as
// a picture (zbarimg). A printer that cannot take the label undoes the weighing; a layout missing
// or inactive keeps it and shows its panel once the order's lock is gone; the printer choice is
// kept across screens; "&Carregar GRF" shows the packages of the screen's layouts.
#include "support/EstacaoDeTeste.h"

#include "support/EscalonadorCups.h"
#include "support/ImpressoraRede.h"
#include "support/LeituraZpl.h"

#include "db/Database.h"
#include "labels/LayoutExportacao.h"
#include "labels/PortaIni.h"
#include "labels/SaidaPorta.h"
#include "labels/ServicoEtiquetas.h"
#include "labels/U_ImpressaoEtiquetaInternaGRF.h"
#include "labels/U_PesagemQuarteioImpressora.h"
#include "module/ServicosModulo.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "ui/U_Mensagem.h"
#include "weighing/ControlesPesagem.h"
#include "weighing/RegrasModos.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <cstdio>
#include <functional>

namespace {

using testsupport::ImpressoraRede;

// The weighing screen with the services the module plugs in.
class TelaEtiquetas : public TF_PesagemDesossaDetalhe {
public:
    TelaEtiquetas()
    {
        weighing::ServicosPesagem s = module::ServicosDoModulo();
        servico = std::dynamic_pointer_cast<labels::ServicoEtiquetas>(s.etiquetas);
        DefineServicos(s);
    }
    std::shared_ptr<labels::ServicoEtiquetas> servico;
};

// A dialog as the operator saw it, and what the other stations could do meanwhile.
struct Visto {
    QString texto;
    bool painel = false;
    int fonte = 0;
    bool emTransacao = false;  // the screen's connection was inside a transaction
    bool ordemLivre = false;   // another connection could lock the order's numbering at once
};

class EtiquetaPesagem : public EstacaoDeTeste<TelaEtiquetas> {
protected:
    void SetUp() override
    {
        EstacaoDeTeste::SetUp();
        pastaAnterior = QDir::currentPath();
        QDir::setCurrent(dir.path()); // PORT.INI and PORTIMPRESSORA.INI are the station folder's
        sql(QStringLiteral("update korva_rh.funcionario set pesagem_desossa_manual = 1 where username = 'OPERADOR'; "
                           "update korva_pcp.parametro_balanca set terminal_sem_porta_serial = 1, tipo_leitor = 'L', "
                           "porta_leitor = null"));
    }
    void TearDown() override
    {
        labels::DefineLimiteEnvioMs(0);
        EstacaoDeTeste::TearDown();
        QDir::setCurrent(pastaAnterior);
    }

    // The port the screen finds when it is shown (saved by the screen when it last closed).
    void portaDaTela(const QString& porta)
    {
        ASSERT_TRUE(labels::GravaPortaImpressoraTela(QStringLiteral("F_PesagemDesossaDetalhe"), porta, dir.path()));
    }

    // Answers every dialog and notes it, with the state of the order's lock meanwhile.
    void respondeDialogos()
    {
        script.clear();
        vistos.clear();
        for (int i = 0; i < 4; ++i)
            script.answer([this](QDialog& d) -> int {
                Visto v;
                v.texto = ui::WithLineBreaks(ui::DialogText(d));
                if (auto* m = qobject_cast<TF_Mensagem*>(&d)) {
                    v.painel = m->pnlMsgLinhas->isHidden();
                    v.fonte = v.painel ? m->Panel1->font().pointSize() : m->lblPnlMsg->font().pointSize();
                } else {
                    v.texto = d.windowTitle() + QStringLiteral(" ") + v.texto;
                }
                v.emTransacao = banco->InTransaction();
                try {
                    sql(QStringLiteral("set lock_timeout = '200ms'; select 1 from korva_pcp.ordem_producao "
                                       "where id_ordem_producao = 2001 for no key update"));
                    v.ordemLivre = true;
                } catch (const std::exception&) {
                    v.ordemLivre = false;
                }
                vistos << v;
                return ui::mrOk;
            });
    }

    // Order 2001 in manual mode: product 2001, a box read (00052001001 unless another is given),
    // 10 kg in 3 pieces.
    TelaEtiquetas& manual(const QString& caixa = QStringLiteral("00052001001"), double idCaixa = 500001)
    {
        TelaEtiquetas& t = abre(QStringLiteral("2001"), QStringLiteral("Industrializados"));
        t.cxRadioGroup1->item(weighing::feManual)->click();
        t.Edit3->setText(QStringLiteral("2001"));
        t.Edit3Exit(t.Edit3);
        t.AbreLoteEntrada(caixa);
        t.Sessao().etiqueta.CodBarra = caixa;
        t.Sessao().etiqueta.id_lote_entrada = idCaixa;
        t.Edit2->setValue(10);
        t.nEdtQtdManual->setValue(3);
        return t;
    }

    // What a confirmation writes: weighings, boxes consumed, stock movements.
    QString estoque()
    {
        return umDoDono(QStringLiteral(
            "select (select count(*) from korva_pec.pesagem_desossa) || '/' || "
            "(select count(*) from korva_pcp.lote_entrada where cancelado = 1) || '/' || "
            "(select count(*) from korva_ven.conta_corrente_produto)"));
    }

    // The line's layout 21 as the committed data give it now.
    QByteArray etiquetaLinha()
    {
        return labels::TextoDasLinhas(labels::LinhasLayoutExportacao(
            *banco, 21, {{QStringLiteral("ID_ORDEM_PRODUCAO"), db::ParamType::Float, 2001}}));
    }

    ui::DialogScript script;
    QList<Visto> vistos;
    QString pastaAnterior;
};

} // namespace

TEST_F(EtiquetaPesagem, TheLinesLabelReachesTheNetworkPrinterWithThisWeighingsPiecesAndScans)
{
    // the label carries the order's planning table as a barcode
    sql(QStringLiteral(
        "update korva_ven.layout_exp_registro set ordem = 9 where id_layout_exp_registro = 214; "
        "insert into korva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) values (215, 21, 5, 0); "
        "insert into korva_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome) "
        "values (2151, 215, 1, 'C', NULL, NULL, '^FO20,120^BY3^BCN,100,Y,N,N^FD', 'Código'), "
        "       (2152, 215, 2, 'V', 'FM9999999990', NULL, 'ID_TABELA_PCP', 'O.P.'), "
        "       (2153, 215, 3, 'C', NULL, NULL, '^FS', 'Fim código')"));
    ImpressoraRede impressora;
    ASSERT_TRUE(impressora.pronta());
    portaDaTela(impressora.endereco());
    respondeDialogos();
    TelaEtiquetas& t = manual();
    ASSERT_TRUE(t.servico) << "the module plugs the label service in";
    EXPECT_EQ(t.servico->PortaImpressora(), impressora.endereco()) << "the screen's saved port";
    ASSERT_TRUE(vistos.isEmpty()) << vistos.value(0).texto.toStdString();

    t.B_Confirma->click();

    EXPECT_TRUE(vistos.isEmpty()) << vistos.value(0).texto.toStdString();
    EXPECT_EQ(um("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = 2001"), "5");
    ASSERT_TRUE(impressora.esperaConexoes(1));
    const QByteArray recebido = impressora.conexoes().value(0);
    // written inside the confirmation: the label counts this weighing's three pieces
    EXPECT_EQ(recebido, etiquetaLinha());
    EXPECT_TRUE(recebido.contains(QStringLiteral("^FDO.P. 201  Peças: 5  Peso: ").toUtf8())) << recebido.constData();
    EXPECT_TRUE(recebido.endsWith("^XZ\r\n"));
    const testsupport::EtiquetasLidas lidas = testsupport::LeEtiquetas(recebido, 8, dir.path());
    ASSERT_TRUE(lidas.ok) << lidas.erro.toStdString();
    ASSERT_EQ(lidas.codigos.size(), 1);
    EXPECT_EQ(lidas.codigos[0], QStringList{QStringLiteral("201")});
}

TEST_F(EtiquetaPesagem, APrinterThatCannotTakeTheLabelUndoesTheWeighing)
{
    struct Caso {
        const char* caso;
        QString mensagem;
    };
    // a label far larger than what the network buffers hold, for the printer that stops reading
    const QString grande = QStringLiteral(
        "update korva_ven.layout_exp set sql = replace(sql, 'o.data,', 'o.data, repeat(''^FX enchimento '', 200000) AS enchimento,') "
        "where id_layout_exp = 21; "
        "insert into korva_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome) "
        "values (2112, 211, 2, 'V', NULL, NULL, 'ENCHIMENTO', 'Enchimento')");
    for (int c = 0; c < 3; ++c) {
        std::unique_ptr<ImpressoraRede> rede;
        std::unique_ptr<testsupport::ImpressoraPty> pty;
        std::unique_ptr<QFile> mapa;
        QString porta, mensagem;
        const char* caso = "";
        if (c == 0) {
            caso = "listener closed";
            rede = std::make_unique<ImpressoraRede>();
            porta = rede->endereco();
            rede->desliga();
            mensagem = QStringLiteral("Problemas ao abrir a porta ") + porta + QStringLiteral(" da impressora !");
        } else if (c == 1) {
            caso = "pty peer gone";
            pty = std::make_unique<testsupport::ImpressoraPty>(dir.path());
            ASSERT_TRUE(pty->pronta());
            QFile f(dir.filePath(QStringLiteral("portas.ini")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Portas]\nLPT2=" + pty->caminho().toUtf8() + "\n");
            f.close();
            qputenv("KORVA_PORTAS", dir.filePath(QStringLiteral("portas.ini")).toUtf8());
            pty->desliga();
            porta = QStringLiteral("LPT2");
            mensagem = QStringLiteral("Problemas ao abrir a porta LPT2 da impressora !");
        } else {
            caso = "a printer that stops reading";
            sql(grande);
            rede = std::make_unique<ImpressoraRede>(ImpressoraRede::Modo::NaoLe);
            porta = rede->endereco();
            labels::DefineLimiteEnvioMs(300);
            mensagem = QStringLiteral("Problemas ao enviar dados para a impressora !");
        }
        SCOPED_TRACE(caso);
        portaDaTela(porta);
        respondeDialogos();
        TelaEtiquetas& t = manual();
        ASSERT_EQ(t.servico->PortaImpressora(), porta);
        const QString antes = estoque();

        t.B_Confirma->click();

        ASSERT_EQ(vistos.size(), 1);
        EXPECT_EQ(vistos[0].texto, QStringLiteral(".:: Erro ::. ") + mensagem
                                       + QStringLiteral("\nProblemas ao confirmar processo. Processo cancelado!"));
        EXPECT_EQ(estoque(), antes) << "no weighing, no box consumed, no movement";
        EXPECT_EQ(um("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 500001"), "0");
        EXPECT_FALSE(banco->InTransaction());
        EXPECT_TRUE(t.B_Confirma->isEnabled()) << "the station goes on";
        qunsetenv("KORVA_PORTAS");
    }
}

TEST_F(EtiquetaPesagem, AMissingOrInactiveLayoutKeepsTheWeighingAndShowsItsPanelOnceTheOrderIsFree)
{
    struct Caso {
        const char* caso;
        const char* sql;
        const char* mensagem;
        const char* caixa;
        double idCaixa;
    };
    const Caso casos[] = {
        {"the line has no layout", "update korva_pcp.linha_producao set id_layout_etq_entrada_desossa = null where id_linha_producao = 2",
         "É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!", "00052001001", 500001},
        {"the line's layout is inactive",
         "update korva_pcp.linha_producao set id_layout_etq_entrada_desossa = 21 where id_linha_producao = 2; "
         "update korva_ven.layout_exp set ativo = 0 where id_layout_exp = 21",
         "O Layout (Etiqueta Linha de Produção) encontra-se inativo! Por favor, verifique! ", "00052002001", 500002},
    };
    ImpressoraRede impressora;
    portaDaTela(impressora.endereco());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QString::fromUtf8(c.sql));
        respondeDialogos();
        TelaEtiquetas& t = manual(QString::fromUtf8(c.caixa), c.idCaixa);
        const QString pesagens = um("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = 2001");

        t.B_Confirma->click();

        ASSERT_EQ(vistos.size(), 1);
        EXPECT_EQ(vistos[0].texto, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(vistos[0].painel);
        EXPECT_EQ(vistos[0].fonte, 15);
        EXPECT_FALSE(vistos[0].emTransacao) << "the panel waits for the commit";
        EXPECT_TRUE(vistos[0].ordemLivre) << "another station weighs the order meanwhile";
        EXPECT_EQ(um("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = 2001").toInt(),
                  pesagens.toInt() + 3)
            << "the weighing stays";
        EXPECT_TRUE(t.v_erro);
    }
    EXPECT_EQ(impressora.recebido(), QByteArray()) << "nothing printed";
}

TEST_F(EtiquetaPesagem, ThePrinterChosenOnTheScreenIsKeptWhenTheScreenIsOpenedAgain)
{
    ImpressoraRede impressora;
    TelaEtiquetas* t = &abre(QStringLiteral("2001"), QStringLiteral("Industrializados"));
    EXPECT_EQ(t->servico->PortaImpressora(), "PRN") << "no port saved: the list's first";
    script.answer([&](QDialog& d) {
        auto* f = qobject_cast<TF_PesagemQuarteioImpressora*>(&d);
        EXPECT_TRUE(f) << d.metaObject()->className();
        if (f)
            f->ComboBox1->setEditText(impressora.endereco());
        return ui::mrOk;
    });
    t->b_Impressora->click();
    EXPECT_EQ(t->servico->PortaImpressora(), impressora.endereco());
    t->close();
    EXPECT_EQ(labels::LePortaImpressoraTela(QStringLiteral("F_PesagemDesossaDetalhe"), dir.path()), impressora.endereco());

    t = &abre(QStringLiteral("2001"), QStringLiteral("Industrializados"));
    EXPECT_EQ(t->servico->PortaImpressora(), impressora.endereco());
    ASSERT_TRUE(t->servico->FormImpressora());
    EXPECT_EQ(t->servico->FormImpressora()->parentWidget(), t) << "the screen owns its printer form";
}

TEST_F(EtiquetaPesagem, LoadingGraphicsShowsThePackagesOfTheScreensLayoutsMarked)
{
    // the line's layout is 21 (no package), the order's material label layout 30 (package 1)
    TelaEtiquetas& t = abre(QStringLiteral("2001"), QStringLiteral("Industrializados"));
    std::vector<std::pair<double, bool>> marcas;
    QStringList layouts;
    script.answer([&](QDialog& d) {
        auto* f = qobject_cast<TF_ImpressaoEtiquetaInternaGRF*>(&d);
        EXPECT_TRUE(f) << d.metaObject()->className();
        if (!f)
            return ui::mrCancel;
        for (const auto& p : f->Pacotes())
            marcas.emplace_back(p.id, p.selecionado);
        QAbstractItemModel* m = f->GridLayouts->model();
        for (int r = 0; r < m->rowCount(); ++r)
            layouts << m->data(m->index(r, 1)).toString();
        f->B_Sair->click();
        return ui::mrCancel;
    });
    t.B_CarregarGRF->click();
    EXPECT_EQ(layouts, (QStringList{"21", "30"}));
    EXPECT_EQ(marcas, (std::vector<std::pair<double, bool>>{{1, true}, {2, false}}));

    // a package the line's layout needs is marked too; one no layout of the screen needs is not
    sql(QStringLiteral("insert into korva_pcp.pacote_grf (id_pacote_grf, descricao) values (3, 'Selo Linha'), (4, 'Outro'); "
                       "insert into korva_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) values (21, 3)"));
    marcas.clear();
    layouts.clear();
    script.answer([&](QDialog& d) {
        auto& f = static_cast<TF_ImpressaoEtiquetaInternaGRF&>(d);
        for (const auto& p : f.Pacotes())
            marcas.emplace_back(p.id, p.selecionado);
        f.B_Sair->click();
        return ui::mrCancel;
    });
    t.B_CarregarGRF->click();
    EXPECT_EQ(marcas, (std::vector<std::pair<double, bool>>{{1, true}, {2, false}, {3, true}, {4, false}}));
}

// The printer-choice form and the GRF package form over the weighing screen on a real display
// (tests/weighing/captura-etiquetas.sh): one picture of the whole screen for each.
TEST_F(EtiquetaPesagem, CapturaDasFormas)
{
    const QString arquivo = qEnvironmentVariable("KORVA_CAPTURA_TELA");
    if (arquivo.isEmpty())
        GTEST_SKIP() << "KORVA_CAPTURA_TELA names the pictures";
    TelaEtiquetas& t = abre(QStringLiteral("2001"), QStringLiteral("Industrializados"));
    t.showMaximized();
    QTest::qWait(500);
    const auto fotografa = [&](const QString& nome) {
        return [&t, nome, arquivo](QDialog& d) {
            d.show();
            QTest::qWait(800);
            QString f = arquivo;
            f.replace(QStringLiteral(".png"), QStringLiteral("-") + nome + QStringLiteral(".png"));
            EXPECT_TRUE(t.screen()->grabWindow(0).save(f)) << f.toStdString();
            std::printf("captura: %s\n", qPrintable(f));
            d.hide();
            return ui::mrCancel;
        };
    };
    script.answer(fotografa(QStringLiteral("impressora")));
    t.b_Impressora->click();
    script.answer(fotografa(QStringLiteral("pacotes-grf")));
    t.B_CarregarGRF->click();
}
