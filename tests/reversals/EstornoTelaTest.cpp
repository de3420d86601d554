// Reversals from the weighing screen with the module's services, on a copy of the demo plant
// (station DESOSSA01, login OPERADOR): F10 puts the last weighing's box back and the screen follows
// the notice of the reversal; a rack asks first; Alt+F10 lends the station's reader to the dialog and
// takes it back.
#include "support/EstacaoDeTeste.h"
#include "../weighing/PortasDeTeste.h"
#include "PesagensEstorno.h"

#include "devices/EstadoDispositivo.h"
#include "devices/SessaoLeitor.h"
#include "module/ServicosModulo.h"
#include "recording/AvisosPesagem.h"
#include "reversals/U_PesagemDesossaDetalheEstorno.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

class EstornoTela : public EstacaoDeTeste<TF_PesagemDesossaDetalhe> {
protected:
    void SetUp() override
    {
        EstacaoDeTeste::SetUp();
        banco->executeScript(QStringLiteral("SELECT pkg_korva.set_empresa(1)")); // as the module's connection
    }
    void semPortas() { sql(QStringLiteral("update korva_pcp.parametro_balanca set terminal_sem_porta_serial = 1")); }
    // A weighing written (and committed) by the recording before the screen opens.
    void grava(const recording::EntradaGravacao& e)
    {
        const recording::ResultadoGravacao r = recording::GravaPesagem(e, *banco);
        ASSERT_EQ(r.situacao, recording::ResultadoGravacao::Situacao::Gravado) << r.erro.toStdString();
    }
    // The order's screen with the module's services, and what their notices announce.
    TF_PesagemDesossaDetalhe& abreComServicos(const QString& ordem, const QString& linha = QString())
    {
        TF_PesagemDesossaDetalhe& t = abre(ordem, linha);
        t.DefineServicos(module::ServicosDoModulo());
        inscricao = t.Servicos().avisos->inscreve([this](const recording::Aviso& a) {
            if (const auto* e = std::get_if<recording::PesagensEstornadas>(&a))
                estornadas.push_back(*e);
        });
        return t;
    }
    QString cancelado(const QString& caixa)
    {
        return um(QStringLiteral("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = ") + caixa);
    }
    QString pesagens(const QString& ordem)
    {
        return um(QStringLiteral("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = ") + ordem);
    }
    static int linhas(TF_PesagemDesossaDetalhe& t) { return t.Q_Principal.RecordCount(); }

    recording::AvisosPesagem::Inscricao inscricao;
    std::vector<recording::PesagensEstornadas> estornadas;
};

} // namespace

TEST_F(EstornoTela, F10PutsTheLastWeighingsBoxBackAndTheScreenFollowsTheNotice)
{
    semPortas();
    grava(testsupport::PesagemCaixaDemo(*banco));
    const QString antes = pesagens(QStringLiteral("2001"));
    ui::DialogScript script;
    TF_PesagemDesossaDetalhe& t = abreComServicos(QStringLiteral("2001"), QStringLiteral("Industrializados"));
    ASSERT_TRUE(t.SpeedButton11->isEnabled());
    const int linhasAntes = linhas(t);
    const double numeroAntes = t.Edit1->Value();
    ASSERT_EQ(cancelado(QStringLiteral("500001")), "1");

    // No: nothing is reversed (the order opens in mode "Leitor": the reader's port warning before)
    script.clear();
    script.answer(ui::mrNo);
    t.SpeedButton11->click();
    EXPECT_EQ(script.texts(), QStringList{"Deseja estornar a ultima pesagem?"});
    EXPECT_EQ(pesagens(QStringLiteral("2001")), antes);
    EXPECT_TRUE(estornadas.empty());

    // Yes: exactly that weighing goes, its box is back in stock, and the grid, totals and the
    // weighing number follow the notice
    script.clear();
    script.answer(ui::mrYes);
    t.SpeedButton11->click();
    EXPECT_EQ(script.texts(), QStringList{"Deseja estornar a ultima pesagem?"});
    EXPECT_EQ(pesagens(QStringLiteral("2001")).toInt(), antes.toInt() - 1);
    EXPECT_EQ(cancelado(QStringLiteral("500001")), "0");
    ASSERT_EQ(estornadas.size(), 1u);
    EXPECT_EQ(estornadas[0].id_ordem_producao, 2001);
    ASSERT_EQ(estornadas[0].pesagens.size(), 1u);
    EXPECT_DOUBLE_EQ(estornadas[0].pesagens[0].peso, 12.5);
    EXPECT_EQ(estornadas[0].caixasDevolvidas, std::vector<double>{500001});
    EXPECT_EQ(linhas(t), linhasAntes - 1);
    EXPECT_EQ(t.Edit1->Value(), numeroAntes - 1);
    EXPECT_TRUE(sons.filter(QStringLiteral("Erro")).isEmpty()) << sons.join(u'|').toStdString();
}

TEST_F(EstornoTela, F10OnARackAsksAndNoReversesNothing)
{
    semPortas();
    grava(testsupport::PesagemGancheiraDemo(*banco));
    const QString antes = pesagens(QStringLiteral("1001"));
    ui::DialogScript script;
    TF_PesagemDesossaDetalhe& t = abreComServicos(QStringLiteral("1001"));
    const int linhasAntes = linhas(t);

    script.answer(ui::mrYes).answer(ui::mrNo);
    t.SpeedButton11->click();
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts()[1].startsWith(QStringLiteral("Esta etiqueta está na gancheira 100000000000001."))) << script.texts()[1].toStdString();
    EXPECT_EQ(pesagens(QStringLiteral("1001")), antes);
    EXPECT_EQ(cancelado(QStringLiteral("500101")) + cancelado(QStringLiteral("500102")), "11");

    script.clear();
    script.answer(ui::mrYes).answer(ui::mrYes);
    t.SpeedButton11->click();
    EXPECT_EQ(pesagens(QStringLiteral("1001")).toInt(), antes.toInt() - 2);
    EXPECT_EQ(cancelado(QStringLiteral("500101")) + cancelado(QStringLiteral("500102")), "00");
    EXPECT_EQ(estornadas.size(), 2u); // one per box, each after its own commit
    EXPECT_EQ(linhas(t), linhasAntes - 2);
}

TEST_F(EstornoTela, AltF10LendsTheReaderToTheDialogAndTakesItBack)
{
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    grava(testsupport::PesagemCaixaDemo(*banco));
    ui::DialogScript script;
    TF_PesagemDesossaDetalhe& t = abreComServicos(QStringLiteral("2001"), QStringLiteral("Industrializados"));
    ASSERT_NE(t.sessaoLeitor->estado(), devices::EstadoDispositivo::Fechado);

    bool leitorDaTelaFechado = false;
    script.answer([&](QDialog& d) {
        auto& e = dynamic_cast<TF_PesagemDesossaDetalheEstorno&>(d);
        leitorDaTelaFechado = t.sessaoLeitor->estado() == devices::EstadoDispositivo::Fechado;
        e.chkManual->click();
        e.edtEtiqueta->setText(QStringLiteral("00052001001"));
        e.ComDataPacket1Packet(e.edtEtiqueta->text());
        e.findChild<QAction*>(QStringLiteral("Ok1"))->trigger();
        return int(e.result());
    });
    t.btnEstornarEtiquetas->click();
    EXPECT_EQ(script.classNames(), QStringList{"TF_PesagemDesossaDetalheEstorno"}) << script.texts().join(u'|').toStdString();
    EXPECT_TRUE(leitorDaTelaFechado);
    EXPECT_EQ(cancelado(QStringLiteral("500001")), "0");
    EXPECT_EQ(estornadas.size(), 1u);
    EXPECT_NE(t.sessaoLeitor->estado(), devices::EstadoDispositivo::Fechado);

    // the label again: gone now; Cancel reverses nothing and the reader comes back all the same
    script.clear();
    script.answer([&](QDialog& d) {
        auto& e = dynamic_cast<TF_PesagemDesossaDetalheEstorno&>(d);
        e.chkManual->click();
        e.ComDataPacket1Packet(QStringLiteral("00052001001"));
        return int(ui::mrCancel);
    });
    t.btnEstornarEtiquetas->click();
    EXPECT_EQ(script.texts().mid(1), QStringList{"Etiqueta não Encontrada !"});
    EXPECT_NE(t.sessaoLeitor->estado(), devices::EstadoDispositivo::Fechado);
}
