// The stop control from the order list and the weighing screen, on a copy of the demo plant with
// the company's stop control on (station DESOSSA01 without serial ports, login OPERADOR, the
// server's clock at 10:00 of the demo's day).
#include "support/UiTestSupport.h"
#include "support/EstacaoDeTeste.h"

#include "paradas/Atividade.h"
#include "paradas/U_ControleParadaProducao.h"
#include "ui/Dialogs.h"

#include <QToolButton>

namespace {

const QString kSemOrdem = QStringLiteral("ATENÇÃO! Não existe Ordem de Produção Ativa.");

// Counts the confirmations' activity events that reach the application.
class ContaConfirmacoes : public QObject {
public:
    ContaConfirmacoes() { qApp->installEventFilter(this); }
    ~ContaConfirmacoes() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == paradas::EventoAtividade)
            ++eventos;
        return false;
    }
    int eventos = 0;
};

class ParadaTelas : public EstacaoDeTeste<TF_PesagemDesossaDetalhe> {
protected:
    void SetUp() override
    {
        EstacaoDeTeste::SetUp();
        sql(QStringLiteral("update korva_pcp.parametros set utiliza_controle_paradas = 1"));
        sql(QStringLiteral("update korva_pcp.parametro_balanca set terminal_sem_porta_serial = 1"));
        banco->executeScript(QStringLiteral("SELECT pkg_korva.set_empresa(1)")); // as the module's connection
        hoje = um(QStringLiteral("SELECT to_char(sysdate(), 'YYYY-MM-DD')"));
        banco->executeScript(QStringLiteral("SET korva.agora = '%1 10:00:00'").arg(hoje));
    }
    QString paradas()
    {
        return um(QStringLiteral(
            "SELECT string_agg(concat_ws('|', id_tabela_pcp, id_linha_producao, to_char(data_hora_inicio, 'HH24:MI:SS'),"
            "                  coalesce(to_char(data_hora_final, 'HH24:MI:SS'), '-'), operador,"
            "                  coalesce(id_categoria_parada_motivo::text, '-')), ';' ORDER BY data_hora_inicio, id_controle_parada_producao)"
            "  FROM korva_pcp.controle_parada_producao WHERE estacao_trabalho = 'DESOSSA01'"));
    }
    // The stop form closed with a category and a reason.
    static ui::DialogScript::Responder fecha(const QString& categoria, const QString& motivo)
    {
        return [=](QDialog& d) {
            auto& f = dynamic_cast<TF_ControleParadaProducao&>(d);
            for (auto [grade, texto] : {std::pair{f.DBCtrlGrid1, categoria}, std::pair{f.DBCtrlGrid2, motivo}}) {
                for (paradas::TTileParada* t : grade->tiles())
                    if (t->text() == texto)
                        QTest::mouseClick(t, Qt::LeftButton);
            }
            return int(ui::mrOk);
        };
    }
    QString hoje;
};

} // namespace

TEST_F(ParadaTelas, TheListShowsAStopLeftOpenAndBothScreensStopTheOrderTheyWorkOn)
{
    // a stop left open at the last logoff
    sql(QStringLiteral("INSERT INTO korva_pcp.controle_parada_producao (id_controle_parada_producao, id_linha_producao,"
                       " id_tabela_pcp, estacao_trabalho, data_hora_inicio, operador, origem_parada)"
                       " VALUES (900, 2, 201, 'DESOSSA01', timestamp '%1 09:00:00', 'SUPERVISOR', 0)").arg(hoje));
    ui::DialogScript script;
    script.answer(fecha(QStringLiteral("Pausa Operacional"), QStringLiteral("Troca de turno")));
    TF_PesagemDesossaDetalhe& t = abre(QStringLiteral("1001"));
    EXPECT_EQ(script.classNames(), QStringList{"TF_ControleParadaProducao"});
    EXPECT_EQ(paradas(), "201|2|09:00:00|10:00:00|OPERADOR|42");
    ASSERT_TRUE(F_ControleParadaProducao);
    EXPECT_EQ(F_ControleParadaProducao->parent(), lista.get());
    EXPECT_EQ(F_ControleParadaProducao->vIdLinhaProducaoAtiva, 1);
    // the weighing screen works on order 1001's table, which the station never weighed
    EXPECT_EQ(F_ControleParadaProducao->vIdTabelaPCP, 101);
    script.clear();
    script.answer(ui::mrOk);
    t.b_parar->click();
    EXPECT_EQ(script.texts(), QStringList{kSemOrdem});

    // each confirmation is the operator's activity, refused or not
    ContaConfirmacoes conta;
    script.clear();
    script.answer(ui::mrOk).answer(ui::mrOk);
    t.B_ConfirmaClick(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(conta.eventos, 1);
    t.close();
    tela.reset();

    // the list's stop on order 2001 of the industrial line, weighed here today
    const int i = lista->DBLookupComboBox2->findText(QStringLiteral("Industrializados"));
    lista->DBLookupComboBox2->setCurrentIndex(i);
    emit lista->DBLookupComboBox2->activated(i);
    EXPECT_EQ(F_ControleParadaProducao->vIdLinhaProducaoAtiva, 2);
    db::Query& q = lista->Q_PesagemDesossa;
    for (int r = 1; r <= q.RecordCount(); ++r) {
        q.setRecNo(r);
        if (q.FieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).AsString() == u"2001") {
            lista->PosicionaOrdem(r);
            break;
        }
    }
    ASSERT_EQ(lista->CampoOrdem(QStringLiteral("ID_TABELA_PCP")).toString(), "201");
    script.clear();
    script.answer(fecha(QStringLiteral("Manutenção"), QStringLiteral("Falha na esteira")));
    lista->btnParar->click();
    EXPECT_EQ(script.classNames(), QStringList{"TF_ControleParadaProducao"}) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(paradas(), "201|2|09:00:00|10:00:00|OPERADOR|42;201|2|10:00:00|10:00:00|OPERADOR|13");
}
