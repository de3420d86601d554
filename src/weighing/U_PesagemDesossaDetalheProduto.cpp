// The weighing screen's product field (the one place where a product is accepted for the selected
// order), the product and lot searches, the lot field and the manual weight field.
#include "U_PesagemDesossaDetalhe.h"

#include "ControlesPesagem.h"
#include "RegrasModos.h"
#include "RegrasOrdens.h"
#include "U_PesagemDesossa.h"

#include "app/NumberFormat.h"
#include "db/Sql.h"
#include "db/Values.h"
#include "session/SessionRoutines.h"
#include "ui/C_PesquisaGlobal5.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "ui/U_Mensagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Reads the product's gross weight by its code. Edit3Exit takes it as the average weight from
// which the minimum weight is derived, and uses 0 when no row comes back.
const db::Sql S_PesoBruto{"weighing.Detalhe.Edit3Exit.PesoBruto", {
    " SELECT /*PRG #5107*/ PESO_BRUTO",
    "   FROM KORVA_VEN.PRODUTO",
    "  WHERE CODIGO_PRODUTO = :PRODUTO"}};

// The product chosen in the search (the family's condition is added with its number).
const QString kProdutoPesquisado = QStringLiteral(
    "Select /*PRG #5107*/ p.sequencial_produto, p.descricao, p.codigo_produto, p.apuracao_quantidade_expedida "
    "from korva_ven.produto p Where p.codigo_produto = :codigo_produto ");

// Finds the company's lot parameter with this lot number, but only if that lot is linked to the
// order's family. Edit4Exit runs it only when utiliza_rendimento is 1, and an empty result means
// the lot is refused for the family.
const db::Sql S_LoteDaFamilia{"weighing.Detalhe.Edit4Exit", {
    "select /*PRG #5107*/ p.id_parametro_lote from korva_pcp.parametro_lote p ",
    " where p.codigo_empresa = :codigo_empresa",
    "   and p.numero_lote = :numero_lote",
    "   and exists (select 1 from korva_pcp.familia_lote f",
    "                where f.id_parametro_lote = p.id_parametro_lote",
    "                  and f.id_familia = :id_familia)"}};

// Turns the value returned by the search into the text of the product field. The numeric literal
// is used unless LiteralNumero answers "NULL", in which case the value's own text is used.
QString textoDoValor(const QVariant& v)
{
    const QString literal = weighing::LiteralNumero(v);
    return literal == u"NULL" ? v.toString() : literal;
}

} // namespace

// Gathers the screen flags, the order's fields, the line's substitute flag and the list's
// parameters into one ParametrosBuscaProduto. FiltroPesquisa is true for the search dialog and
// false when Edit3Exit checks a typed product.
QString TF_PesagemDesossaDetalhe::sqlBuscaProduto(bool FiltroPesquisa)
{
    weighing::ParametrosBuscaProduto p;
    p.filtroPesquisa = FiltroPesquisa;
    p.versaoControleEstoque = versaoControleEstoque;
    p.utilizaRendimento = utiliza_rendimento;
    p.exigeMateriaPrimaOP = exigeMateriaPrimaOP;
    const db::Query& parametros = Lista().Q_Parametros;
    // A closed or empty parameters query counts as 0, so reclassification is on only when a
    // parameters row exists and its flag equals 1.
    p.reclassificaProdutos = parametros.Active() && !parametros.IsEmpty()
                                     && weighing::ValorIgual(const_cast<db::Query&>(parametros)
                                                                 .FieldByName(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA"))
                                                                 .AsVariant(),
                                                             1)
                                 ? 1
                                 : 0;
    p.permiteSubstituto = weighing::ValorIgual(CampoLinha(QStringLiteral("PERMITIR_SUBST_MP_ENT_PROD")), 1) ? 1 : 0;
    p.idTabelaPcp = CampoOrdem(QStringLiteral("ID_TABELA_PCP"));
    p.sequencialProduto = CampoOrdem(QStringLiteral("SEQUENCIAL_PRODUTO"));
    p.idFamilia = CampoOrdemLista(QStringLiteral("ID_FAMILIA"));
    return weighing::sqlBuscaProduto(p);
}

// ---- The product -----------------------------------------------------------------------------------

// The refusal of a product: the label read is dropped and the screen cleared; a read-only product
// field (the label gave it) is emptied.
void TF_PesagemDesossaDetalhe::RecusaProduto(bool flagsDaLeitura)
{
    // nothing of the previous product stays on show
    MostraDescricaoProduto(QString());
    // A refused product must not leave its weight window behind: the average is zeroed before the
    // window is redrawn.
    PesoMedioProduto = 0;
    MostraJanelaPeso();
    Edit6->clear();
    Lida().CodBarra.clear();
    Edit6->setEnabled(true);
    LimpaDados();
    if (Edit3->isReadOnly())
        Edit3->clear();
    // v_erro tells the rest of the screen that the last product was refused.
    v_erro = true;
    // Only the "not raw material of the OP" path passes true. The version-2 empty-list path passes
    // false and leaves ValidandoPallet and Nova_Pesagem as they were.
    if (flagsDaLeitura) {
        ValidandoPallet = false;
        Nova_Pesagem = true;
    }
}

void TF_PesagemDesossaDetalhe::Edit3Exit(QObject* /*Sender*/)
{
    // focusing another field below leaves this one again: that exit is this one
    if (validandoProduto_)
        return;
    // The rollback sets validandoProduto_ back on every return, including the early returns after
    // a refusal. Without it, the guard above would block every later exit.
    QScopedValueRollback<bool> validando(validandoProduto_, true);

    const QString codigo = Edit3->text().trimmed();
    // An empty code or "0" skips all validation, but still falls through to store the tares and
    // refresh the grids.
    if (!codigo.isEmpty() && codigo != u"0") {
        // the balance-beam tare comes with each product
        vTaraBalancim = 0;
        v_erro = false;
        // the order's lot comes with a new product
        const QString loteDaOrdem = CampoOrdemLista(QStringLiteral("NUMERO_LOTE")).toString().trimmed();
        // codigoProdutoOld changes only here, so the order's lot is copied only when the product
        // differs from the last one. For example, with the last product 120, typing 120 again
        // keeps a lot the operator typed, while typing 130 puts the order's lot back.
        if (db::numberOf(codigo) != codigoProdutoOld && !loteDaOrdem.isEmpty()) {
            codigoProdutoOld = db::numberOf(codigo);
            Edit4->setText(loteDaOrdem);
            Label16->setText(CampoOrdemLista(QStringLiteral("DESCRICAO_LOTE")).toString());
        }
        // the product's tare panels and recipient
        habilitaPaineisTara(codigo);
        SugereRecipiente();
        setTaraRecipiente();

        // version 2: the order line of the same planning table that weighs this product
        if (versaoControleEstoque == 2 && Q_OrdemProducao.Active() && !Q_OrdemProducao.IsEmpty()) {
            // A code that is not a number never enters the search loop, so achou stays 0 and the
            // cursor returns to the record it was on.
            bool numerico = false;
            const double alvo = codigo.toDouble(&numerico);
            const QVariant tabela = CampoOrdem(QStringLiteral("ID_TABELA_PCP"));
            const int antes = Q_OrdemProducao.RecNo();
            int achou = 0;
            for (int r = 1; numerico && r <= Q_OrdemProducao.RecordCount() && !achou; ++r) {
                Q_OrdemProducao.setRecNo(r);
                if (db::numberOf(db::fieldValue(Q_OrdemProducao, QStringLiteral("ID_TABELA_PCP"))) == db::numberOf(tabela)
                    && !db::fieldValue(Q_OrdemProducao, QStringLiteral("CODIGO_PRODUTO")).isNull()
                    && db::numberOf(db::fieldValue(Q_OrdemProducao, QStringLiteral("CODIGO_PRODUTO"))) == alvo)
                    achou = r;
            }
            // achou holds a 1-based record number. If nothing matched, the order query goes back
            // to its earlier record so the screen keeps its order.
            Q_OrdemProducao.setRecNo(achou ? achou : antes);
            if (achou) {
                {
                    const QSignalBlocker bloqueio(cmbOrdemProducao);
                    // The combo rows are taken as the query's records in the same order, hence
                    // achou - 1. The blocker keeps the combo's change handlers from firing a
                    // second positioning.
                    cmbOrdemProducao->setCurrentIndex(achou - 1);
                }
                TF_PesagemDesossa& lista = Lista();
                db::Query& ql = lista.Q_PesagemDesossa;
                const double ordem = db::numberOf(CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
                // Moves the list screen to the first row of the same ID_ORDEM_PRODUCAO, so both
                // screens show one order.
                for (int r = 1; ql.Active() && r <= ql.RecordCount(); ++r) {
                    ql.setRecNo(r);
                    if (db::numberOf(ql.FieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).AsVariant()) == ordem) {
                        lista.PosicionaOrdem(r);
                        break;
                    }
                }
            }
        }

        // the products the order may weigh
        db::Query q(Q_OrdemProducao.database());
        q.setSQL(sqlBuscaProduto(false));
        q.Open();
        const QString tabelaPcp = CampoOrdem(QStringLiteral("ID_TABELA_PCP")).toString();
        // An empty list means the order has no raw material in this configuration. That case is
        // handled in the else branch, apart from a list that merely lacks this code.
        if (!q.IsEmpty()) {
            bool numerico = false;
            const double alvo = codigo.toDouble(&numerico);
            int achou = 0;
            // The loop's Next() still runs after the match, so the cursor ends past the found row.
            // The setRecNo below brings it back before its fields are read.
            for (q.First(); numerico && !q.Eof() && !achou; q.Next())
                if (db::numberOf(q.FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsVariant()) == alvo)
                    achou = q.RecNo();
            // The product is not among the order's raw materials. It is refused together with the
            // read flags.
            if (!achou) {
                MostraMensagem(QStringLiteral("O Produto ") + codigo
                                   + QStringLiteral(" não está cadastrado como Matéria-Prima na OP ") + tabelaPcp
                                   + QStringLiteral("! Verifique!"),
                               20);
                RecusaProduto(true);
                return;
            }
            q.setRecNo(achou);
            MostraDescricaoProduto(q.FieldByName(QStringLiteral("DESCRICAO")).AsString());
            vFormaMovimentacao = q.FieldByName(QStringLiteral("FORMA_MOVIMENTACAO")).AsString();

            // average and minimum weight
            {
                db::Query peso(Q_OrdemProducao.database());
                peso.setSQL(S_PesoBruto);
                db::bindTypedNumber(peso.ParamByName(QStringLiteral("PRODUTO")), codigo);
                peso.Open();
                PesoMedioProduto = peso.IsEmpty() ? 0 : db::numberOf(peso.FieldByName(QStringLiteral("PESO_BRUTO")).AsVariant());
            }
            // LIMITE_PESO_MINIMO is a percentage of the average weight. For example, 80 with an
            // average of 25 gives a minimum of 20, which is also the scale's minimum.
            PesoMinimo = db::numberOf(db::fieldValue(Q_Parametros, QStringLiteral("LIMITE_PESO_MINIMO"))) * PesoMedioProduto / 100;
            PesoMinimoBalanca = PesoMinimo;
            MostraJanelaPeso();

            // the product's tares (the company's fixed ones where the product has none)
            if (pnlRecipienteIndustrial->isHidden()) {
                const auto tara = [&](const char* coluna, TNumEdit* edit) {
                    const double doProduto = db::numberOf(q.FieldByName(QLatin1String(coluna)).AsVariant());
                    if (doProduto > 0)
                        edit->setValue(doProduto);
                    else if (tara_fixa)
                        edit->setValue(BuscaTaraParametro(QLatin1String(coluna)));
                };
                if (!NumEdit1->isHidden())
                    tara("TARA_CARRETILHA", NumEdit1);
                // Read even when NumEdit1 is hidden, so it then takes whatever the field still
                // holds.
                vTaraCarretilha = NumEdit1->Value();
                // The balance-beam tare is always taken from the product, even when it is 0,
                // before chkBalancimClick applies it.
                vTaraBalancim = db::numberOf(q.FieldByName(QStringLiteral("TARA_BALANCIM")).AsVariant());
                chkBalancimClick();
                if (!edtTaraGancheira->isHidden())
                    tara("TARA_GANCHEIRA", edtTaraGancheira);
            }

            // the displays
            const double t = TaraTotal();
            MostraTaraTexto(weighing::FormataTara(t));
            MostraLiquido(korva::app::FormatFloat(QStringLiteral("0.000"), Sessao().mostrador.bruto - t));
            Edit2->setValue(Sessao().mostrador.liquido);

            // scale and manual modes open the weighing when the lot is known
            const int modo = FormaEntrada();
            // Only scale and manual modes open the weighing. The button is enabled only with a
            // known lot (id_parametro_lote > 0), and it is clicked only when LegendaAbrir answers
            // true.
            if (modo == weighing::feBalanca || modo == weighing::feManual) {
                if (id_parametro_lote > 0)
                    SpeedButton10->setEnabled(true);
                if (LegendaAbrir())
                    SpeedButton10Click();
            }
            if (versaoControleEstoque == 2)
                IgnoraLeituraConferencia();
        } else {
            // the order has no raw material for this configuration
            SpeedButton10->setEnabled(false);
            // With a USB error, version 2 does not refuse here. It goes on to the "-" description
            // below.
            if (versaoControleEstoque == 2 && !erroUSB) {
                MostraMensagem(QStringLiteral("Este Produto não está cadastrado como Matéria-Prima na OP ") + tabelaPcp
                                   + QStringLiteral("! Verifique!"),
                               20);
                RecusaProduto(false);
                return;
            }
            // Version 1 clears the description and the weight window but keeps the label and the
            // other data, and sends the focus back to the product field.
            if (versaoControleEstoque == 1) {
                MostraMensagem(QStringLiteral("Este Produto não pertence à Família ")
                                   + CampoOrdemLista(QStringLiteral("DESC_FAMILIA")).toString()
                                   + QStringLiteral(" ou não é o produto selecionado na Ordem de Produção!"),
                               20);
                MostraDescricaoProduto(QString());
                PesoMedioProduto = 0;
                MostraJanelaPeso();
                if (weighing::PodeFocar(Edit3))
                    Edit3->setFocus(Qt::OtherFocusReason);
                v_erro = true;
                return;
            }
            // Any other version, or version 2 with a USB error, goes on without a description.
            MostraDescricaoProduto(QStringLiteral("-"));
        }

        // the order-lookup button of grouped-by-lot products
        btnOp->setVisible(vFormaMovimentacao == u"L");
        // the label field takes the focus
        if (Edit6->isEnabled() && weighing::PodeFocar(Edit6))
            Edit6->setFocus(Qt::OtherFocusReason);
    }

    // the tares kept for the recording; totals and grid of the product
    tara_carretilha_produto = NumEdit1->Value();
    // Stored even for an empty or "0" code, so the recording takes whatever the tare fields hold.
    tara_gancheira_produto = edtTaraGancheira->Value();
    AtualizaGrids();
}

void TF_PesagemDesossaDetalhe::SpeedButton1Click()
{
    QVariant escolhido;
    // A cancelled search leaves Edit3 as it was, and its current text is still described and
    // validated below.
    if (PesquisaGlobal().Open(sqlBuscaProduto(true), 1, escolhido, QStringLiteral("Descrição"), pgWordSearch, 3, 2))
        Edit3->setText(textoDoValor(escolhido));
    const QString codigo = Edit3->text().trimmed();
    if (codigo == u"0" || codigo.isEmpty())
        return;
    db::Query q(Q_OrdemProducao.database());
    QString sql = kProdutoPesquisado;
    const QVariant familia = CampoOrdemLista(QStringLiteral("ID_FAMILIA"));
    // The family number is written into the SQL text through LiteralNumero, not bound as a
    // parameter.
    if (utiliza_rendimento == 1 && !familia.isNull())
        sql += QStringLiteral(" and EXISTS (SELECT 1 FROM KORVA_PCP.FAMILIA_MATERIA_PRIMA F WHERE F.ID_FAMILIA = ")
               + weighing::LiteralNumero(familia) + QStringLiteral(" AND F.CODIGO_MATERIAL = P.CODIGO_MATERIAL)");
    q.setSQL(sql);
    db::bindTypedNumber(q.ParamByName(QStringLiteral("codigo_produto")), codigo);
    q.Open();
    // This description may be replaced or cleared right away by Edit3Exit, which does the real
    // acceptance.
    MostraDescricaoProduto(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("DESCRICAO")).AsString());
    Edit3Exit(SpeedButton1);
}

// ---- The lot ---------------------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::Edit4Exit()
{
    const QString lote = Edit4->text().trimmed();
    // Lots are checked only in version 1 of stock control. Otherwise the field is not looked at.
    if (lote.isEmpty() || versaoControleEstoque != 1)
        return;
    bool numerico = false;
    // numerico decides only whether the non-yield lookup and the description lookup run. A lot
    // that is not a number gets id 0 there and an empty description.
    lote.toDouble(&numerico);
    const QVariant empresa = CampoLinha(QStringLiteral("CODIGO_EMPRESA"));
    if (utiliza_rendimento == 1) {
        db::Query q(Q_OrdemProducao.database());
        q.setSQL(S_LoteDaFamilia);
        db::bindNumber(q.ParamByName(QStringLiteral("codigo_empresa")), empresa);
        db::bindTypedNumber(q.ParamByName(QStringLiteral("numero_lote")), lote);
        db::bindNumber(q.ParamByName(QStringLiteral("id_familia")), CampoOrdemLista(QStringLiteral("ID_FAMILIA")));
        q.Open();
        const int modo = FormaEntrada();
        if (!q.IsEmpty()) {
            id_parametro_lote = db::numberOf(q.FieldByName(QStringLiteral("ID_PARAMETRO_LOTE")).AsVariant());
            // In other input modes, a found lot leaves the weighing button as it was.
            if (modo == weighing::feBalanca || modo == weighing::feManual)
                SpeedButton10->setEnabled(true);
        } else {
            // A lot outside the family zeroes the lot id and disables the weighing button, so
            // weighing cannot open until a valid lot is given.
            id_parametro_lote = 0;
            SpeedButton10->setEnabled(false);
            ui::ShowError(QStringLiteral("Este Lote não pertence à Família ")
                          + CampoOrdemLista(QStringLiteral("DESC_FAMILIA")).toString() + QStringLiteral("!"));
        }
    } else {
        // a lot number that is no number names no lot
        id_parametro_lote = numerico ? db::numberOf(session::BuscaCampo(QStringLiteral("KORVA_PCP.PARAMETRO_LOTE"),
                                                               QStringLiteral("ID_PARAMETRO_LOTE"),
                                                               QStringLiteral("NUMERO_LOTE"), lote,
                                                               QStringLiteral(" codigo_empresa = ")
                                                                   + weighing::LiteralNumero(empresa)))
                                     : 0;
    }
    // The description is looked up by number and company in both branches. It is filled even when
    // the family check above refused the lot.
    Label16->setText(numerico ? session::BuscaCampo(QStringLiteral("KORVA_PCP.PARAMETRO_LOTE"), QStringLiteral("DESCRICAO"),
                                                    QStringLiteral("NUMERO_LOTE"), lote,
                                                    QStringLiteral(" codigo_empresa = ") + weighing::LiteralNumero(empresa))
                                    .toString()
                              : QString());
}

// Every description change in this file goes through here, so the label and the session's
// descricaoProduto always agree.
void TF_PesagemDesossaDetalhe::MostraDescricaoProduto(const QString& texto)
{
    Label13->setText(texto);
    Sessao().descricaoProduto = texto;
}

// ---- The manual weight -----------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::Edit2Exit()
{
    // a weight typed with "Pesagem Manual" is confirmed on leaving the field
    if (ChkPesagemManual->isChecked() && Edit2->Value() > 0) {
        // Confirms the typed weight as F5 would. When the confirmation leaves PermiteGravar false,
        // the field shows the tare as a negative weight.
        B_ConfirmaClick(B_Confirma);
        if (!PermiteGravar)
            Edit2->setValue(-Sessao().mostrador.tara); // the tare as shown, with its sign
        // With a USB reader, the label field is enabled again and focused for the next label.
        if (leitor_usb) {
            Edit6->setEnabled(true);
            if (weighing::PodeFocar(Edit6))
                Edit6->setFocus(Qt::OtherFocusReason);
        }
    }
    // and the next one is typed too
    if (weighing::ValorIgual(db::fieldValue(Q_Funcionario, QStringLiteral("PESAGEM_DESOSSA_LEITOR")), 1)
        && ChkPesagemManual->isChecked()) {
        // When the employee's PESAGEM_DESOSSA_LEITOR equals 1 and manual weighing is checked, the
        // field stays editable and confirmable, with b_Liga unchecked, Panel9 hidden and Pesando
        // false. This runs even when the typed weight was 0.
        Edit2->setReadOnly(false);
        B_Confirma->setEnabled(true);
        b_LigaOff();
        b_Liga->setChecked(false);
        Panel9->setVisible(false);
        Pesando = false;
    }
}
