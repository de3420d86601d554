// Product and lot entry on the weighing screen over a copy of the demo plant: raw materials of the
// order accepted with their tares and minimum weight, other products refused, the shared search
// dialog for products and lots, the typed manual weight going to the confirmation, and the product
// statements on the server for every configuration.
#include "support/EstacaoDeTeste.h"

#include "app/Exceptions.h"
#include "app/Sound.h"
#include "db/Database.h"
#include "db/Query.h"
#include "ui/C_PesquisaGlobal5.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "ui/QueryModel.h"
#include "weighing/ControlesPesagem.h"
#include "weighing/RegrasModos.h"
#include "weighing/U_PesagemDesossa.h"
#include "weighing/U_PesagemDesossaDetalhe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Lets googletest print QString values as quoted text when an EXPECT_EQ on labels or message lists
// fails, instead of an unreadable object dump.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Screen that replaces the real confirmation. Each F5 is only recorded, and the test decides
// through gravar whether it counts as recorded, so the screen's reaction to both outcomes can be
// checked without writing a weighing.
class TelaProduto : public TF_PesagemDesossaDetalhe {
public:
    using TF_PesagemDesossaDetalhe::TF_PesagemDesossaDetalhe;
    // The base is not called, so nothing reaches the database. PermiteGravar is the flag the
    // screen reads afterwards to tell a recorded confirmation from a refused one.
    void B_ConfirmaClick(QObject* sender) override
    {
        confirmacoes << sender;
        PermiteGravar = gravar;
    }
    // Every sender of a confirmation, in order; the manual-weight test compares both its contents
    // and its size.
    QList<QObject*> confirmacoes;
    bool gravar = false;
};

// The values of a column of the search dialog's grid.
QStringList coluna(const TF_PesquisaGlobal5& d, int c)
{
    // A dialog without a model gives an empty list, because the loop condition checks the model
    // before it counts rows.
    QStringList l;
    const ui::TQueryModel* m = d.model();
    for (int r = 0; m && r < m->rowCount(); ++r)
        l << m->data(m->index(r, c)).toString();
    return l;
}

// The operator's search in the dialog: "Contendo" on the description, the text, "&Localizar".
void busca(TF_PesquisaGlobal5& d, const QString& texto)
{
    // The match mode and the case option are set before the text and the click, so the search runs
    // with them rather than with the dialog's defaults.
    d.ComboBox2->setCurrentIndex(int(TF_PesquisaGlobal5::Contendo));
    d.rbMaiusculas->setChecked(true);
    d.Word_Search->setText(texto);
    d.B_Localizar->click();
}

class ProdutoPesagem : public EstacaoDeTeste<TelaProduto> {
protected:
    void SetUp() override
    {
        // Runs after the base setup, so the update acts on the database that the base has just
        // prepared for this test.
        EstacaoDeTeste::SetUp();
        // the station opens no port (its reader types into the label field): these tests are about
        // the product
        sql(QStringLiteral("update korva_pcp.parametro_balanca set terminal_sem_porta_serial = 1, "
                           "tipo_leitor = 'L', porta_leitor = null"));
    }

    // The product typed and the field left for the next one.
    void digitaProduto(TelaProduto& t, const QString& codigo)
    {
        // The screen is activated first so that the focus changes below take effect. Moving the
        // focus to the grid leaves the product field, as an operator's Tab would, and that
        // departure is what runs the product's checks.
        ativa(t);
        t.Edit3->setFocus(Qt::TabFocusReason);
        t.Edit3->setText(codigo);
        t.DBGrid1->setFocus(Qt::TabFocusReason);
    }
};

} // namespace

TEST_F(ProdutoPesagem, ARawMaterialOfTheOrderIsAcceptedWithItsTaresAndMinimumWeight)
{
    ui::DialogScript script;
    TelaProduto& t = abre();
    ASSERT_EQ(t.FormaEntrada(), weighing::feLeitorBalanca);
    // The lot field is emptied so that the 101 checked below can only have come from the product's
    // order.
    t.Edit4->clear();
    digitaProduto(t, QStringLiteral("1001"));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_FALSE(t.v_erro);
    EXPECT_EQ(t.Label13->text(), "Traseiro Bovino Especial");
    EXPECT_TRUE(t.vFormaMovimentacao.isEmpty());
    EXPECT_DOUBLE_EQ(t.PesoMedioProduto, 52);
    // The window is 40% to 160% of the 52 kg mean weight: 52 × 0.4 = 20.80 and 52 × 1.6 = 83.20.
    EXPECT_DOUBLE_EQ(t.PesoMinimo, 20.8) << "40% of the mean weight";
    EXPECT_DOUBLE_EQ(t.PesoMinimoBalanca, 20.8);
    // the product's weight window beside the net weight
    EXPECT_EQ(t.lblJanelaPeso->text(), "Faixa 20.80 - 83.20 kg");
    // the product's trolley and balance-beam tares
    EXPECT_DOUBLE_EQ(t.NumEdit1->Value(), 1.2);
    EXPECT_DOUBLE_EQ(t.vTaraCarretilha, 1.2);
    EXPECT_DOUBLE_EQ(t.vTaraBalancim, 0.8);
    EXPECT_DOUBLE_EQ(t.tara_carretilha_produto, 1.2);
    // No weight has been read, so the net shown is 0 − 1.2, the trolley tare alone; the 0.8
    // balance-beam tare takes no part in it.
    EXPECT_EQ(t.Label19->text(), "-1.200");
    EXPECT_EQ(t.Label22->text(), "-1.200");
    EXPECT_DOUBLE_EQ(t.Edit2->Value(), -1.2);
    // the session keeps the figures shown, which the rules read
    EXPECT_DOUBLE_EQ(t.Sessao().mostrador.tara, 1.2);
    EXPECT_DOUBLE_EQ(t.Sessao().mostrador.liquido, -1.2);
    EXPECT_EQ(t.Sessao().descricaoProduto, t.Label13->text());
    // the order's lot comes with the new product
    EXPECT_EQ(t.Edit4->text(), "101");
    EXPECT_EQ(t.Label16->text(), "Desossa Mercado Interno");
    EXPECT_DOUBLE_EQ(t.codigoProdutoOld, 1001);
    EXPECT_FALSE(t.Pesando) << "reader and scale: the label opens the weighing";
    EXPECT_FALSE(t.btnOp->isVisible());

    // in the scale mode a valid product with a lot opens the weighing at once
    t.cxRadioGroup1->item(weighing::feBalanca)->click();
    // The F1 button's caption is the visible state of the weighing: "Abrir" while closed and
    // "E&ncerrar" once the valid product opens it.
    ASSERT_EQ(t.SpeedButton10->text(), "F1-&Abrir");
    digitaProduto(t, QStringLiteral("1001"));
    EXPECT_TRUE(t.Pesando);
    EXPECT_TRUE(t.b_Liga->isChecked());
    EXPECT_EQ(t.SpeedButton10->text(), "F1-E&ncerrar");
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(ProdutoPesagem, AnotherProductIsRefusedWithTheOrdersTableAndNothingTypedEverReachesTheStatement)
{
    ui::DialogScript script;
    TelaProduto& t = abre();
    // a valid product first: its description and weight window are on show
    t.Edit4->clear();
    digitaProduto(t, QStringLiteral("1001"));
    ASSERT_EQ(t.Label13->text(), "Traseiro Bovino Especial");
    ASSERT_FALSE(t.lblJanelaPeso->text().isEmpty());
    // A label is set first so that each refusal can be seen to clear it, together with the
    // session's bar code.
    t.Edit6->setText(QStringLiteral("00001234"));
    for (const QString& codigo : {QStringLiteral("1003"), QStringLiteral("abc"), QStringLiteral("x' OR '1'='1"),
                                  QStringLiteral("1001; DELETE FROM korva_ven.produto")}) {
        SCOPED_TRACE(codigo.toStdString());
        script.clear();
        // These flags are set to the opposite of what a refusal leaves, so each pass proves that
        // the refusal itself set them.
        t.Nova_Pesagem = false;
        t.ValidandoPallet = true;
        t.Edit3->setText(codigo);
        t.Edit3Exit(t.Edit3);
        EXPECT_EQ(script.texts(),
                  QStringList{QStringLiteral("O Produto ") + codigo
                              + QStringLiteral(" não está cadastrado como Matéria-Prima na OP 101! Verifique!")});
        EXPECT_EQ(script.classNames(), QStringList{"TF_Mensagem"});
        EXPECT_TRUE(t.v_erro);
        EXPECT_TRUE(t.Nova_Pesagem);
        EXPECT_FALSE(t.ValidandoPallet);
        EXPECT_TRUE(t.Edit6->text().isEmpty());
        EXPECT_TRUE(t.Edit6->isEnabled());
        EXPECT_TRUE(t.Sessao().etiqueta.CodBarra.isEmpty());
        EXPECT_EQ(t.Edit3->text(), codigo) << "an editable product field keeps what was typed";
        EXPECT_TRUE(t.Label13->text().isEmpty()) << "no description of the previous product stays";
        EXPECT_TRUE(t.lblJanelaPeso->text().isEmpty());
    }
    db::Query q(*banco);
    q.setSQL(QStringLiteral("select count(*) from korva_ven.produto"));
    q.Open();
    // Seven products, the same seven codes the statement test lists when nothing filters, so the
    // typed DELETE removed no product.
    EXPECT_EQ(q.Fields(0).AsInteger(), 7);

    // "0" is no product: only the tares are kept and the totals refreshed
    script.clear();
    // The tare is changed before "0" is typed, so the check below shows it was kept, not reset,
    // and that no message appeared.
    t.NumEdit1->setValue(2.2);
    t.Edit3->setText(QStringLiteral("0"));
    t.Edit3Exit(t.Edit3);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_DOUBLE_EQ(t.tara_carretilha_produto, 2.2);
}

TEST_F(ProdutoPesagem, AnOrderWithoutRawMaterialsNamesTheFamily)
{
    sql(QStringLiteral("delete from korva_pcp.familia_materia_prima where id_familia = 1"));
    ui::DialogScript script;
    TelaProduto& t = abre();
    // Enabled beforehand so that the refusal can be seen to disable F1. The exit handler also runs
    // with a null sender.
    t.SpeedButton10->setEnabled(true);
    t.Edit3->setText(QStringLiteral("1001"));
    t.Edit3Exit(nullptr);
    EXPECT_EQ(script.texts(),
              QStringList{"Este Produto não pertence à Família Traseiro ou não é o produto selecionado na Ordem de Produção!"});
    EXPECT_TRUE(t.v_erro);
    EXPECT_FALSE(t.SpeedButton10->isEnabled());
}

TEST_F(ProdutoPesagem, TheProductSearchFindsByPartOfTheNameInEitherCaseAndReturnsASingleMatchAtOnce)
{
    ui::DialogScript script;
    TelaProduto& t = abre(QStringLiteral("2001"), QStringLiteral("Industrializados"));
    ASSERT_TRUE(t.SpeedButton1->isEnabled());
    QStringList todos, minusculas, maiusculas, injecao;
    // The callback runs while the modal dialog is open and drives it as the operator would.
    // Returning mrCancel leaves the field unchanged.
    script.answer([&](QDialog& d) {
        auto& p = static_cast<TF_PesquisaGlobal5&>(d);
        EXPECT_EQ(p.ComboBox1->currentText(), "Descrição");
        EXPECT_EQ(p.ComboBox2->currentText(), "Contendo");
        // Read before any search: the dialog opens already listing the descriptions of every
        // product allowed for the order line.
        todos = coluna(p, 1);
        busca(p, QStringLiteral("bovino"));
        minusculas = coluna(p, 0);
        busca(p, QStringLiteral("BOVINO"));
        maiusculas = coluna(p, 0);
        busca(p, QStringLiteral("x' OR '1'='1"));
        injecao = coluna(p, 0);
        EXPECT_TRUE(d.isVisible());
        return int(ui::mrCancel);
    });
    t.Edit3->setText(QStringLiteral("2001"));
    t.SpeedButton1Click();
    // the order line's raw material and its technical sheet's substitute, by description
    EXPECT_EQ(todos, (QStringList{"Acém Bovino Resfriado", "Retalho Bovino 80/20"}));
    // Codes come in description order, and both descriptions contain "Bovino": "Acém Bovino
    // Resfriado" (2002) comes before "Retalho Bovino 80/20" (2001). The lower-case and upper-case
    // searches must give the same list.
    EXPECT_EQ(minusculas, (QStringList{"2002", "2001"}));
    EXPECT_EQ(maiusculas, minusculas);
    EXPECT_TRUE(injecao.isEmpty());
    EXPECT_EQ(t.Edit3->text(), "2001") << "cancelled: the field keeps its product";

    // a single match is chosen at once and accepted
    bool abertaDepois = true;
    script.clear();
    script.answer([&](QDialog& d) {
        busca(static_cast<TF_PesquisaGlobal5&>(d), QStringLiteral("acém"));
        // Read after the search: a single match closes the dialog at once, so this is false when
        // the callback returns.
        abertaDepois = d.isVisible();
        return int(ui::mrCancel);
    });
    t.SpeedButton1Click();
    EXPECT_FALSE(abertaDepois);
    // The chosen code goes through the same product checks: the description is filled and no error
    // is flagged.
    EXPECT_EQ(t.Edit3->text(), "2002");
    EXPECT_EQ(t.Label13->text(), "Acém Bovino Resfriado");
    EXPECT_FALSE(t.v_erro);
    // Only the search dialog was shown, so accepting the single match raised no message.
    EXPECT_EQ(script.classNames(), QStringList{"TF_PesquisaGlobal5"}) << script.texts().join(u'|').toStdString();
}

TEST_F(ProdutoPesagem, TheLotOfTheFamilyItsSearchAndAnythingElseRefused)
{
    ui::DialogScript script;
    TelaProduto& t = abre();
    t.cxRadioGroup1->item(weighing::feBalanca)->click();
    t.Edit4->setText(QStringLiteral("101"));
    t.Edit4Exit();
    // Lot 101 belongs to the family and maps to lot parameter 1, which enables F1.
    EXPECT_DOUBLE_EQ(t.id_parametro_lote, 1);
    EXPECT_EQ(t.Label16->text(), "Desossa Mercado Interno");
    EXPECT_TRUE(t.SpeedButton10->isEnabled());
    for (const QString& lote : {QStringLiteral("201"), QStringLiteral("abc"), QStringLiteral("1' OR '1'='1")}) {
        SCOPED_TRACE(lote.toStdString());
        script.clear();
        t.Edit4->setText(lote);
        t.Edit4Exit();
        // Every other lot, including non-numeric and SQL-shaped text, gives the same error, resets
        // the lot parameter to 0 and disables F1.
        EXPECT_EQ(script.texts(), QStringList{"Este Lote não pertence à Família Traseiro!"});
        EXPECT_EQ(script.captions(), QStringList{".:: Erro ::."});
        EXPECT_DOUBLE_EQ(t.id_parametro_lote, 0);
        EXPECT_FALSE(t.SpeedButton10->isEnabled());
    }
    EXPECT_TRUE(t.Label16->text().isEmpty());

    // the lot search: the user's lots of the family and species; one found is chosen at once
    script.clear();
    t.Edit4->clear();
    QStringList lotes;
    script.answer([&](QDialog& d) {
        // Fails the test instead of casting blindly if some other dialog, such as an error
        // message, opens in its place.
        auto* pesquisa = qobject_cast<TF_PesquisaGlobal5*>(&d);
        if (!pesquisa) {
            ADD_FAILURE() << ui::DialogText(d).toStdString();
            return int(ui::mrCancel);
        }
        auto& p = *pesquisa;
        lotes = coluna(p, 0);
        busca(p, QStringLiteral("mercado"));
        return int(ui::mrCancel);
    });
    t.SpeedButton12->click();
    // Only lot 101 is listed, so the "mercado" search finds one lot, which is chosen as the single
    // match.
    EXPECT_EQ(lotes, QStringList{"101"}) << "lot 102 is the supervisor's, 201 another family's";
    EXPECT_EQ(t.Edit4->text(), "101");
    EXPECT_DOUBLE_EQ(t.id_parametro_lote, 1);
    EXPECT_TRUE(t.SpeedButton10->isEnabled());

    // without yields any lot of the company goes, by its number
    sql(QStringLiteral("update korva.config_korva set utiliza_rendimento = 0"));
    tela.reset();
    lista.reset();
    script.clear();
    TelaProduto& s = abre();
    s.Edit4->setText(QStringLiteral("201"));
    s.Edit4Exit();
    // Without yields the lot is looked up by its number across the company: lot 201 maps to
    // parameter 3. Text that is not a lot clears the parameter silently.
    EXPECT_DOUBLE_EQ(s.id_parametro_lote, 3);
    EXPECT_EQ(s.Label16->text(), "Industrializados");
    s.Edit4->setText(QStringLiteral("abc"));
    s.Edit4Exit();
    EXPECT_DOUBLE_EQ(s.id_parametro_lote, 0);
    EXPECT_TRUE(s.Label16->text().isEmpty());
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(ProdutoPesagem, AProductWithoutTaresTakesTheCompanysFixedTares)
{
    sql(QStringLiteral("update korva_pcp.parametros set tara_fixa_desossa = 1"));
    ui::DialogScript script;
    TelaProduto& t = abre(QStringLiteral("2001"), QStringLiteral("Industrializados"));
    ASSERT_TRUE(t.tara_fixa);
    // Set to 9 first so that the switch to the company's 1.5 trolley tare is visible when product
    // 2002, which has no tares, is validated.
    t.NumEdit1->setValue(9);
    t.Edit3->setText(QStringLiteral("2002"));
    t.Edit3Exit(nullptr);
    EXPECT_FALSE(t.v_erro);
    EXPECT_DOUBLE_EQ(t.NumEdit1->Value(), 1.5) << "the company's trolley tare";
    EXPECT_DOUBLE_EQ(t.vTaraCarretilha, 1.5);
    // without fixed tares the tare stays as it is
    t.tara_fixa = false;
    t.NumEdit1->setValue(9);
    t.Edit3Exit(nullptr);
    EXPECT_DOUBLE_EQ(t.NumEdit1->Value(), 9);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(ProdutoPesagem, WithStockControlVersion2AnotherRawMaterialOfTheTableSwitchesTheOrderLine)
{
    sql(QStringLiteral("update korva.config_korva set versao_controle_estoque = 2"));
    ui::DialogScript script;
    TelaProduto& t = abre(QStringLiteral("2001"), QStringLiteral("Industrializados"));
    ASSERT_EQ(t.versaoControleEstoque, 2);
    ASSERT_EQ(t.cmbOrdemProducao->currentData().toInt(), 2001);
    t.Edit3->setText(QStringLiteral("2003"));
    t.Edit3Exit(nullptr);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(t.cmbOrdemProducao->currentData().toInt(), 2004);
    EXPECT_EQ(t.Q_OrdemProducao.FieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).AsInteger(), 2004);
    EXPECT_EQ(lista->CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")).toInt(), 2004);
    EXPECT_EQ(t.Label13->text(), "Gordura Bovina Industrial");
    EXPECT_EQ(t.vFormaMovimentacao, "L");
    EXPECT_FALSE(t.btnOp->isHidden()) << "grouped-by-lot products look their order up";
    // a product of no order line of the table is refused with the table's number
    script.clear();
    t.Edit3->setText(QStringLiteral("1001"));
    t.Edit3Exit(nullptr);
    // Here the refusal names the table, 201, because under version 2 the product is sought across
    // the table's order lines.
    EXPECT_EQ(script.texts(), QStringList{"O Produto 1001 não está cadastrado como Matéria-Prima na OP 201! Verifique!"});
}

TEST_F(ProdutoPesagem, ATypedManualWeightGoesToTheConfirmationOnLeavingTheField)
{
    // Connected as the supervisor, for whom the test expects "Pesagem Manual" to be clickable and
    // the weight field to be editable.
    conecta(QStringLiteral("SUPERVISOR"));
    ui::DialogScript script;
    TelaProduto& t = abre();
    ASSERT_EQ(t.FormaEntrada(), weighing::feLeitorBalanca);
    t.ChkPesagemManual->click();
    ASSERT_TRUE(t.ChkPesagemManual->isChecked());
    ASSERT_FALSE(t.Edit2->isReadOnly());
    t.Edit2->setFocus(Qt::TabFocusReason);
    t.Edit2->setValue(12.5);
    // Leaving the weight field is what confirms a typed weight; exactly one confirmation, sent
    // from B_Confirma, is expected.
    t.Edit3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(t.confirmacoes, QList<QObject*>{t.B_Confirma});
    // not recorded: the weight field shows the tare again, and the next weight is typed too
    EXPECT_DOUBLE_EQ(t.Edit2->Value(), -3.3);
    EXPECT_FALSE(t.Edit2->isReadOnly());
    EXPECT_TRUE(t.B_Confirma->isEnabled());
    EXPECT_TRUE(t.Panel9->isHidden());
    EXPECT_FALSE(t.Pesando);
    // recorded: the field keeps the weight for the next cut
    t.gravar = true;
    t.Edit2->setFocus(Qt::TabFocusReason);
    t.Edit2->setValue(8.25);
    t.Edit3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(t.confirmacoes.size(), 2);
    // no weight, or no "Pesagem Manual": nothing is confirmed
    t.Edit2->setFocus(Qt::TabFocusReason);
    // A zero weight confirms nothing. After "Pesagem Manual" is unchecked, a typed 5 confirms
    // nothing either, so the count stays 2.
    t.Edit2->setValue(0);
    t.Edit3->setFocus(Qt::TabFocusReason);
    t.ChkPesagemManual->click();
    t.Edit2->setFocus(Qt::TabFocusReason);
    t.Edit2->setValue(5);
    t.Edit3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(t.confirmacoes.size(), 2);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(ProdutoPesagem, TheProductStatementRunsOnTheServerForEveryConfiguration)
{
    // order 2001: table 201, family 4, order line of product 10 (code 2001); the line allows
    // substitutes (acém 2002 for the 80/20 trimmings); table 201 also weighs 2003 (order 2004)
    const auto produtos = [&](const weighing::ParametrosBuscaProduto& p) {
        // Runs the statement the screen builds for these parameters on the server and collects the
        // codes as a set, so row order and repeated rows do not matter.
        db::Query q(*banco);
        q.setSQL(weighing::sqlBuscaProduto(p));
        q.Open();
        QSet<QString> codigos;
        for (; !q.Eof(); q.Next())
            codigos << q.FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsString();
        return codigos;
    };
    // a composite product made of the 80/20 trimmings only
    sql(QStringLiteral("insert into korva_ven.composicao (sequencial_produto, sequencial_produto_filho) values (20, 10)"));
    // All 32 combinations of the five switches, with the same table, order line and family each
    // time.
    for (int versao : {1, 2})
        for (int rendimento : {0, 1})
            for (int exige : {0, 1})
                for (int reclas : {0, 1})
                    for (int subst : {0, 1}) {
                        SCOPED_TRACE(QStringLiteral("versão %1 rendimento %2 exige %3 reclas %4 subst %5")
                                         .arg(versao).arg(rendimento).arg(exige).arg(reclas).arg(subst).toStdString());
                        weighing::ParametrosBuscaProduto p;
                        p.versaoControleEstoque = versao;
                        p.utilizaRendimento = rendimento;
                        p.exigeMateriaPrimaOP = exige;
                        p.reclassificaProdutos = reclas;
                        p.permiteSubstituto = subst;
                        p.idTabelaPcp = 201.0;
                        p.sequencialProduto = 10.0;
                        p.idFamilia = 4.0;
                        QSet<QString> esperado;
                        // Example: version 1, no yield, raw material required, reclassification
                        // and substitutes on gives {2001}, then 3001 and 2002 are added. Version 2
                        // with nothing else gives {2001, 2003}.
                        if (versao == 2)
                            esperado = {"2001", "2003"};
                        else if (rendimento == 1)
                            esperado = exige ? QSet<QString>{"2001"} : QSet<QString>{"2001", "2002", "2003"};
                        else if (exige == 1)
                            esperado = {"2001"};
                        else
                            esperado = {"1001", "1002", "1003", "2001", "2002", "2003", "3001"};
                        // Reclassification adds 3001 only where a filter applies; with no filter,
                        // 3001 is already among the seven.
                        if (reclas && (versao == 2 || rendimento == 1 || exige == 1))
                            esperado << "3001";
                        if (versao == 1 && exige == 1 && subst == 1)
                            esperado << "2002";
                        EXPECT_EQ(produtos(p), esperado);
                        // The search-dialog form of the same statement must name its columns
                        // "Código" and "Descrição" under every combination.
                        p.filtroPesquisa = true;
                        db::Query q(*banco);
                        q.setSQL(weighing::sqlBuscaProduto(p));
                        q.Open();
                        EXPECT_EQ(q.FieldNames(), (QStringList{"Código", "Descrição"}));
                    }
}
