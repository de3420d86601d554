// The weighing screen's grid and totals kept up to date by what is committed, over a copy of the
// demo plant (order 2001, manual mode, the module's reversals): after each step of a mixed run the
// figures shown equal a full reading of the order.
#include "support/EstacaoDeTeste.h"
#include "support/PesagemDemo.h"

#include "module/ServicosModulo.h"
#include "recording/GravacaoPesagem.h"
#include "session/SessionRoutines.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "weighing/ControlesPesagem.h"
#include "weighing/RegrasModos.h"
#include "weighing/core/PesagensDaOrdem.h"

#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

constexpr int kCaixas = 600000;

class PesagensAoVivo : public EstacaoDeTeste<TF_PesagemDesossaDetalhe> {
protected:
    void SetUp() override
    {
        EstacaoDeTeste::SetUp();
        sql(QStringLiteral("update korva_pcp.parametro_balanca set terminal_sem_porta_serial = 1, tipo_leitor = 'L', "
                           "porta_leitor = null; "
                           "update korva_rh.funcionario set pesagem_desossa_manual = 1 where username = 'OPERADOR'; "
                           "update korva_pcp.ordem_producao set quantidade = 1000 where id_ordem_producao = 2001"));
        sql(testsupport::CriaCaixas(kCaixas, 40));
    }

    // Order 2001 in manual mode, product 2001.
    TF_PesagemDesossaDetalhe& abreManual()
    {
        TF_PesagemDesossaDetalhe& t = abre(QStringLiteral("2001"), QStringLiteral("Industrializados"));
        // the module's reversals; the labels stay the default (no printer here)
        weighing::ServicosPesagem servicos = weighing::ServicosPesagem::Padrao();
        servicos.estornos = module::ServicosDoModulo().estornos;
        t.DefineServicos(servicos);
        t.cxRadioGroup1->item(weighing::feManual)->click();
        t.Edit3->setText(QStringLiteral("2001"));
        t.Edit3Exit(t.Edit3);
        return t;
    }

    // F5 on a box of its own with the weight typed, in pieces.
    void confirma(TF_PesagemDesossaDetalhe& t, double peso, int pecas = 1)
    {
        const int caixa = kCaixas + proximaCaixa++;
        const QString numero = QStringLiteral("%1001").arg(caixa, 8, 10, QLatin1Char('0'));
        t.AbreLoteEntrada(numero);
        t.Sessao().etiqueta.CodBarra = numero;
        t.Sessao().etiqueta.id_lote_entrada = caixa;
        t.Edit2->setValue(peso);
        t.nEdtQtdManual->setValue(pecas);
        const double antes = t.numero_carcaca;
        t.B_ConfirmaClick(t.B_Confirma);
        ASSERT_EQ(t.numero_carcaca, antes + pecas) << dialogos.texts().join(u'|').toStdString();
    }

    // What the screen shows: every figure the weighings change, the panels' texts, and the grid's
    // rows (number and weight, newest first) with its current row.
    static QString figuras(TF_PesagemDesossaDetalhe& t)
    {
        QStringList f;
        for (const QString& campo : weighing::PesagensDaOrdem::CamposSomados())
            f << campo + u'=' + QString::number(t.Q_Total.FieldByName(campo).AsFloat(), 'f', 3);
        for (QLabel* l : t.findChildren<QLabel*>())
            if (l->parentWidget() == t.pnlTotalOP || l->parentWidget() == t.pnlTotalDIA || l->parentWidget() == t.pnlTotalProduto)
                f << l->text();
        QAbstractItemModel* m = t.DBGrid1->model();
        QStringList linhas;
        for (int r = 0; r < m->rowCount(); ++r)
            linhas << m->index(r, 2).data().toString() + u':' + m->index(r, 3).data().toString();
        f << linhas.join(u' ');
        f << QStringLiteral("atual=") + t.Q_Principal.FieldByName(QStringLiteral("NUMERO")).AsString();
        f << QStringLiteral("linha=") + QString::number(t.DBGrid1->currentIndex().row());
        return f.join(u'|');
    }
    // The same after reading everything again.
    static QString lidasDeNovo(TF_PesagemDesossaDetalhe& t)
    {
        t.AtualizaGrids();
        return figuras(t);
    }

    int proximaCaixa = 0;
    ui::DialogScript dialogos;
};

} // namespace

TEST_F(PesagensAoVivo, OwnConfirmationsAndReversalsKeepTheGridAndTotalsEqualToAFullReading)
{
    TF_PesagemDesossaDetalhe& t = abreManual();
    ASSERT_TRUE(dialogos.shown().isEmpty()) << dialogos.texts().join(u'|').toStdString();
    const int linhasAntes = t.Q_Principal.RecordCount();
    const double registradoAntes = t.Q_Total.FieldByName(QStringLiteral("PESO_REGISTRADO_PRODUTO")).AsFloat();

    confirma(t, 10.5);
    confirma(t, 10, 3); // 3.333 + 3.333 + 3.334
    confirma(t, 7.25);
    const QString vistas = figuras(t);
    EXPECT_EQ(t.Q_Principal.RecordCount(), linhasAntes + 5);
    EXPECT_NEAR(t.Q_Total.FieldByName(QStringLiteral("PESO_REGISTRADO_PRODUTO")).AsFloat(), registradoAntes + 27.75, 1e-9);
    EXPECT_EQ(t.Q_Principal.FieldByName(QStringLiteral("NUMERO")).AsFloat(), t.numero_carcaca - 1)
        << "the newest weighing is the current row";
    EXPECT_EQ(vistas.toStdString(), lidasDeNovo(t).toStdString());

    // a reversal reads everything again; the confirmations after it add to that reading
    dialogos.answer(ui::mrYes);
    t.SpeedButton11->click();
    EXPECT_EQ(t.Q_Principal.RecordCount(), linhasAntes + 4);
    confirma(t, 12.125);
    EXPECT_EQ(figuras(t).toStdString(), lidasDeNovo(t).toStdString());
    EXPECT_EQ(t.Q_Principal.RecordCount(), linhasAntes + 5);
}

TEST_F(PesagensAoVivo, AnotherStationsWeighingsOfTheOrderArriveWithoutPollingAndAddUpToAFullReading)
{
    TF_PesagemDesossaDetalhe& t = abreManual();
    ASSERT_TRUE(dialogos.shown().isEmpty()) << dialogos.texts().join(u'|').toStdString();
    // the other station: its own connection, recording through the same server routines
    db::Database outra(QStringLiteral("OutraEstacao"));
    outra.setConnectionString(base->conninfo(QStringLiteral("OPERADOR")));
    outra.executeScript(QStringLiteral("SELECT pkg_korva.set_empresa(1)"));
    const auto gravaNaOutra = [&](double peso, int pecas) {
        recording::EntradaGravacao e = testsupport::PesagemManualDemo(2001, QStringLiteral("DESOSSA02"));
        const int caixa = kCaixas + proximaCaixa++;
        e.Peso_Gravar = peso;
        e.pecas = pecas;
        e.id_pesagem_desossa = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), outra);
        e.tipo_mov_quarteio_entrada = 2;
        e.especie_relacionada_quarteio = QStringLiteral("QUA");
        e.caixa = testsupport::CaixaDemo(caixa, QStringLiteral("%1001").arg(caixa, 8, 10, QLatin1Char('0')), 25);
        const recording::ResultadoGravacao r = recording::GravaPesagem(e, outra);
        EXPECT_EQ(r.situacao, recording::ResultadoGravacao::Situacao::Gravado) << r.erro.toStdString();
        return r.pecas.empty() ? 0.0 : r.pecas.back().numero;
    };
    const auto chega = [&](int linhas) { return QTest::qWaitFor([&] { return t.Q_Principal.RecordCount() == linhas; }, 5000); };

    int linhas = t.Q_Principal.RecordCount();
    const double numero = gravaNaOutra(8.5, 1);
    ASSERT_TRUE(chega(linhas + 1)) << "the other station's weighing reaches the grid";
    EXPECT_EQ(t.Q_Principal.FieldByName(QStringLiteral("NUMERO")).AsFloat(), numero);
    EXPECT_DOUBLE_EQ(t.numero_carcaca, numero + 1) << "the next number follows the order";
    EXPECT_DOUBLE_EQ(t.Edit1->Value(), numero + 1);
    EXPECT_EQ(figuras(t).toStdString(), lidasDeNovo(t).toStdString());

    // mixed: own confirmations, the other station's, a weighing deleted elsewhere
    confirma(t, 11);
    gravaNaOutra(9, 2);
    ASSERT_TRUE(chega(linhas + 4));
    confirma(t, 6.5, 2);
    sql(QStringLiteral("delete from korva_pec.pesagem_desossa where id_ordem_producao = 2001 and numero = ") + QString::number(numero));
    ASSERT_TRUE(chega(linhas + 5)) << "a deletion reads the order again";
    gravaNaOutra(3.25, 1);
    ASSERT_TRUE(chega(linhas + 6));
    EXPECT_EQ(figuras(t).toStdString(), lidasDeNovo(t).toStdString());
    EXPECT_EQ(banco->channels(), QStringList{QStringLiteral("korva_pesagens_201")});

    // the screen gone, its channel goes with it
    tela.reset();
    EXPECT_TRUE(banco->channels().isEmpty());
}
