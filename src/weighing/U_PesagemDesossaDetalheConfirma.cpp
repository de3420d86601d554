// The weighing screen's confirmation: the checks of a weighing in their fixed order, the pieces
// recorded all or nothing through the recording core and their labels printed in one transaction,
// and the reset for the next cut; with the checks only the confirmation uses and the box read
// (Q_LoteEntrada).
#include "U_PesagemDesossaDetalhe.h"

#include "ControlesPesagem.h"
#include "RegrasModos.h"
#include "RegrasOrdens.h"
#include "U_PesagemDesossa.h"

#include "app/Exceptions.h"
#include "app/NumberFormat.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/Values.h"
#include "devices/ComDataPacket.h"
#include "devices/Interacao.h"
#include "devices/Portas.h"
#include "devices/SessaoBalanca.h"
#include "devices/SessaoLeitor.h"
#include "paradas/Atividade.h"
#include "reading/EtiquetaCaixa.h"
#include "reading/U_PesagemDesossaLeituraEtiqueta.h"
#include "recording/Consultas.h"
#include "recording/DestinoCarcaca.h"
#include "recording/PesoPecas.h"
#include "session/SessionRoutines.h"
#include "ui/AvisoBancoDados.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "ui/Panel.h"
#include "ui/U_Mensagem.h"
#include "ui/U_MensagensPesagemDesossa.h"
#include "weighing/core/ConfirmacaoPesagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPort>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {

// ---- Statements of the confirmation ----------------------------------------------------------

const db::Sql S_TabelaPcp{"weighing.Detalhe.Q_TabelaPcp", {
    "select /*PRG #5107*/ situacao ",
    "  from korva_pcp.tabela_pcp ",
    "where id_tabela_pcp = :id_tabela_pcp"}};

// The product's gross weight, which Confirma takes as the product's average weight and from which
// it derives both ends of the weight window.
const db::Sql S_PesoBruto{"weighing.Detalhe.Q_PesoBruto", {
    " SELECT /*PRG #5107*/ PESO_BRUTO",
    "   FROM KORVA_VEN.PRODUTO",
    "  WHERE CODIGO_PRODUTO = :PRODUTO"}};

// The receptions tied to the order's raw-material lot. An empty result means the lot is tied to no
// reception, and VerificaProdutoRecepcao then accepts any product.
const db::Sql S_RecepcoesDaOrdem{"weighing.Detalhe.VerificaProdutoRecepcao.Ordem", {
    " SELECT /*PRG #5107*/ lmp.id_recepcao_produto, lmp.sif ",
    "   FROM korva_pcp.ordem_producao lmp ",
    "       ,korva_pcp.tabela_pcp op ",
    "  WHERE op.id_tabela_pcp = lmp.id_tabela_pcp ",
    "    AND lmp.id_recepcao_produto IS NOT NULL ",
    "    and lmp.id_ordem_producao = :id_ordem_producao ",
    "    AND op.id_tabela_pcp = :id_tabela_pcp "}};

// Reads the reception ids that VerificaProdutoRecepcao writes into korva.clausula_in under key 3
// just before this runs. A product matches either through its material or through its product
// sequence, and any row at all means it was received.
const db::Sql S_ProdutoRecepcionado{"weighing.Detalhe.VerificaProdutoRecepcao.Produto", {
    " SELECT /*PRG #5107*/ 1 existe ",
    "   FROM korva_ven.item_recepcao_material i",
    "       ,korva_ven.produto p",
    "       ,korva.clausula_in c ",
    " WHERE p.codigo_material = i.codigo_material ",
    "   AND i.id_recepcao_produto = c.numero ",
    "   AND p.codigo_produto = :codigo_produto ",
    "   AND c.chave = 3 ",
    " UNION ALL ",
    " SELECT /*PRG #5107*/ 1 existe ",
    "   FROM korva_ven.item_recepcao_produto irp ",
    "       ,korva_ven.produto p ",
    "       ,korva.clausula_in c ",
    " WHERE p.sequencial_produto =irp.sequencial_produto ",
    "   AND irp.id_recepcao_produto = c.numero ",
    "   AND p.codigo_produto = :codigo_produto ",
    "   AND c.chave = 3 "}};

// The product in the order's family (the family as a parameter).
const db::Sql S_FamiliaProduto{"weighing.Detalhe.VerificaFamiliaProduto", {
    "Select /*PRG #5107*/ p.sequencial_produto, p.descricao, p.codigo_produto, p.tara_carretilha, p.tara_gancheira, p.apuracao_quantidade_expedida from korva_ven.produto p ",
    " Where p.codigo_produto = :codigo_produto ",
    " and EXISTS (SELECT 1 FROM KORVA_PCP.FAMILIA_MATERIA_PRIMA F WHERE F.ID_FAMILIA = :id_familia AND F.CODIGO_MATERIAL = P.CODIGO_MATERIAL)"}};

// The order line's sobra flag for the product typed, looked up through the production table and
// the product code.
const db::Sql S_ProdutoSobra{"weighing.Detalhe.ProdutoSobra", {
    "SELECT op.sobra",
    "  FROM korva_pcp.ordem_producao op,",
    "       korva_ven.produto p",
    " WHERE op.sequencial_produto = p.sequencial_produto",
    "   AND op.id_tabela_pcp      = :ID_TABELA_PCP",
    "   AND p.codigo_produto      = :CODIGO_PRODUTO"}};

// Any row means some quarteio of the box already carries a slaughter record.
const db::Sql S_CaixaSemRegistroAbate{"weighing.Detalhe.CaixaSemRegistroAbate", {
    " select 1 existe",
    "   from korva_pcp.quarteio q ",
    "       ,korva_pcp.lote_entrada l ",
    " where l.id_lote_entrada = q.id_lote_entrada ",
    "   and q.id_registro_abate is not null ",
    "   and l.numero_caixa = :numero_caixa "}};

// The data_abate flag of internal-market destinations of type 'D'. ExigeDataAbateDestino reads
// only the first row returned.
const db::Sql S_DestinoMercadoInterno{"weighing.Detalhe.ExigeDataAbateDestino", {
    " select d.data_abate ",
    "   from korva_pec.destino_abate d ",
    "  where d.mercado_interno = 1 ",
    "    and d.tipo_destino = 'D' "}};

// The two per-product flags of the order line that IgnoraLeituraConferencia turns into the entry
// mode and the state of CheckBox1.
const db::Sql S_IgnoraLeituraConferencia{"weighing.Detalhe.IgnoraLeituraConferencia", {
    "SELECT op.ignora_pesagem_conferencia,         ",
    "       op.ignora_leitura_etiqueta             ",
    "  FROM korva_pcp.ordem_producao op,           ",
    "       korva_ven.produto p                    ",
    " WHERE op.sequencial_produto = p.sequencial_produto",
    "   AND op.id_tabela_pcp      = :ID_TABELA_PCP ",
    "   AND p.codigo_produto      = :CODIGO_PRODUTO"}};

// Sets the situation of one order line. TestaNumeracaoPecas uses it to mark the line as being
// weighed.
const db::Sql S_AtualizaOrdemProducao{"weighing.Detalhe.Q_AtualizaOrdemProducao", {
    "UPDATE /*PRG #5107*/ KORVA_PCP.ORDEM_PRODUCAO",
    "   SET SITUACAO = :SITUACAO",
    " WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO"}};

// ---- Small helpers ------------------------------------------------------------------------------

bool modoLeitor(int modo) { return modo == weighing::feLeitor || modo == weighing::feLeitorBalanca; }

// A date of the database as the operator reads it: the day, and the time when it has one.
QString textoData(const QVariant& v)
{
    // A value that does not convert to a valid date and time is shown as its own text, unchanged.
    const QDateTime d = v.toDateTime();
    if (!d.isValid())
        return v.toString();
    // A value at exactly 00:00:00 shows only day, month and year. Any other time adds hh:mm:ss.
    return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                   : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// The message form in panel mode at the font size, only Ok visible.
void MostraMensagemPainel(QWidget* dono, const QString& texto, int tamanhoFonte)
{
    // The unique_ptr owns the form and destroys it when this function returns. F_Mensagem is
    // pointed at it before it is shown.
    std::unique_ptr<TF_Mensagem> msg(new TF_Mensagem(dono));
    F_Mensagem = msg.get();
    QFont f = msg->Panel1->font();
    f.setPointSize(tamanhoFonte);
    msg->Panel1->setFont(f);
    msg->Panel1->setCaption(texto);
    // Only the first of the three buttons stays visible, so the operator can only acknowledge the
    // message.
    msg->SpeedButton1->setVisible(true);
    msg->SpeedButton2->setVisible(false);
    msg->SpeedButton3->setVisible(false);
    ui::ExecModal(*msg);
}

} // namespace

// ---- The box read --------------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::AbreLoteEntrada(const QString& numero_caixa)
{
    // The query is closed before its statement and parameters are replaced, then reopened for the
    // new box number. The company comes from the line's CODIGO_EMPRESA.
    Q_LoteEntrada.Close();
    Q_LoteEntrada.setSQL(reading::Q_LoteEntrada);
    db::bindNumber(Q_LoteEntrada.ParamByName(QStringLiteral("codigo_empresa")), CampoLinha(QStringLiteral("CODIGO_EMPRESA")));
    Q_LoteEntrada.ParamByName(QStringLiteral("numero_caixa")).setString(numero_caixa);
    Q_LoteEntrada.Open();
}

// ---- Refusals ----------------------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::RegraLeitor()
{
    // Sets erroUSB only when CheckBox2 is checked, the entry mode uses the reader and the reader
    // type is "L". This function never clears the flag.
    if (CheckBox2->isChecked() && modoLeitor(FormaEntrada()) && parametroPeriferico.TipoLeitor == u"L")
        erroUSB = true;
}

void TF_PesagemDesossaDetalhe::RecusaConfirmacao(const QString& texto, bool marcaGancheira)
{
    // The common refusal: font 27, sound, the reader rule applied, and the default message form.
    // The caller decides whether a rack read is marked as failed.
    recording::Recusa r;
    r.mensagem = texto;
    r.tamanhoFonte = 27;
    r.som = true;
    r.regraLeitor = true;
    r.marcaGancheira = marcaGancheira;
    ExecutaRecusa(r);
}

// Carries out a refusal in a fixed order: it closes the weighing if asked, focuses the lot if
// asked, shows the message, applies the flags, clears the label read if asked, then sets the final
// focus. It sets v_erro on every path.
void TF_PesagemDesossaDetalhe::ExecutaRecusa(const recording::Recusa& r)
{
    using recording::FormaMensagem;
    using recording::Foco;
    // The reader rule and the rack mark are deferred. In the MensagensPesagem form they take
    // effect before the modal opens; in the other forms they take effect only after the message is
    // closed.
    const auto regras = [&] {
        if (r.regraLeitor) {
            RegraLeitor();
            if (r.liberaEtiqueta) {
                Edit6->setEnabled(true);
                weighing::Foca(Edit6);
            }
        }
        if (r.marcaGancheira && Lida().lendo_gancheira)
            erroEtqGancheira = true;
    };
    // The open weighing is closed before any message appears, so nothing stays open while the
    // operator reads.
    if (r.fechaPesagem)
        SpeedButton10Click();
    if (r.foco == Foco::Lote)
        weighing::Foca(Edit4);
    // Mensagem receives the log text cut to 250 characters before the form runs. The Continuar
    // button is hidden, so the form offers no way to carry on.
    if (r.forma == FormaMensagem::MensagensPesagem) {
        std::unique_ptr<TF_MensagensPesagemDesossa> form(new TF_MensagensPesagemDesossa(this, *this));
        QFont f = form->Label1->font();
        f.setPointSize(r.tamanhoFonte);
        form->Label1->setFont(f);
        if (!r.mensagem.isEmpty())
            form->Label1->setText(ui::WithLineBreaks(r.mensagem));
        form->B_Continuar->setVisible(false);
        Mensagem = r.textoLog.left(250);
        if (r.som)
            TocarSom(1);
        regras();
        ui::ExecModal(*form);
    } else {
        if (r.som)
            TocarSom(1);
        if (r.forma == FormaMensagem::Painel)
            MostraMensagemPainel(this, r.mensagem, r.tamanhoFonte);
        else
            MostraMensagem(r.mensagem, r.tamanhoFonte); // lines mode, only its Ok
        regras();
    }
    // Set on every path, so the callers and the epilogue see this confirmation as refused.
    v_erro = true;
    // The label field is emptied and refocused only when CheckBox2 is checked. The read barcode is
    // cleared with it, so the next read starts fresh.
    if (r.limpaLeitura && CheckBox2->isChecked()) {
        Edit6->setEnabled(true);
        Edit6->clear();
        Lida().CodBarra.clear();
        weighing::Foca(Edit6);
    }
    // Foco::Lote needs nothing here, because the lot field was already focused before the message.
    switch (r.foco) {
    case Foco::TaraGancheira: weighing::Foca(edtTaraGancheira); break;
    case Foco::TaraCarretilha: weighing::Foca(NumEdit1); break;
    case Foco::Etiqueta: weighing::Foca(Edit6); break;
    case Foco::Lote:
    case Foco::Nenhum: break;
    }
}

// ---- The confirmation ----------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::B_ConfirmaClick(QObject* Sender)
{
    // Any exception from Confirma still runs the epilogue and is then rethrown. An exception from
    // the epilogue itself is swallowed, so the original one reaches the caller.
    try {
        Confirma(Sender);
    } catch (...) {
        // the epilogue runs also when a check's database error leaves the handler
        try {
            EpilogoConfirmacao();
        } catch (...) {
        }
        throw;
    }
    // On the normal path the epilogue runs once, after Confirma returns.
    EpilogoConfirmacao();
}

void TF_PesagemDesossaDetalhe::EpilogoConfirmacao()
{
    // With the one-packet scale, a refused confirmation or a reader error waits 3000 ms. It then
    // re-enables the confirm button and shows the waiting label again, with Pesando set.
    if (parametroPeriferico.protocoloBalancaPrix == 1 && (v_erro || erroUSB)) {
        // the one-packet scale gets time before the next weighing is accepted
        devices::EsperaAtual().aguarda(3000);
        B_Confirma->setEnabled(true);
        Pesando = true;
        lblAguardandoPesagem->setVisible(true);
    }
    // With a reader of type "L" in a reader mode, every confirmation ends with erroUSB set and the
    // label field enabled and focused, whatever came of it.
    if (modoLeitor(FormaEntrada()) && parametroPeriferico.TipoLeitor == u"L") {
        erroUSB = true;
        Edit6->setEnabled(true);
        weighing::Foca(Edit6);
    }
}

void TF_PesagemDesossaDetalhe::Confirma(QObject* Sender)
{
    const int modo = FormaEntrada();
    const bool prix = parametroPeriferico.protocoloBalancaPrix == 1;
    QObject* const balanca = ComDataPacketBalanca;
    // Records the label just read as the last one confirmed. It is called only on the paths that
    // consume the read without a refusal message.
    const auto ultimoCodigo = [this] { vUltimoCodigoBarraConfirmado = Lida().CodBarra; };
    // v_erro tells the callers whether this confirmation was refused (a refusal of an earlier one
    // would otherwise hold every later one of a one-packet scale for its pause)
    v_erro = false;
    // the label prints the carcass this confirmation checks, if any
    Sessao().impressao.esqueceCarcaca();

    // a confirmation is operator activity for the production-stop control
    if (!pnlParar->isHidden())
        QCoreApplication::postEvent(this, new QEvent(paradas::EventoAtividade));

    // nothing can be recorded while the database is unreachable: refused at once with the band's
    // text (the lost connection's own), before any statement or any question to the scale
    if (const auto* banco = findChild<ui::AvisoBancoDados*>(QString(), Qt::FindDirectChildrenOnly); banco && !banco->disponivel()) {
        // The band is looked up only among direct children. When there is no band, this check is
        // skipped.
        RecusaConfirmacao(banco->mensagem());
        return;
    }

    // a one-packet scale: the click asks the scale for the weight, its answer confirms
    if (prix && Sender != balanca) {
        // A click with the one-packet scale has three outcomes. With no signal, the click is
        // refused. When LegendaAbrir() returns false, Nova_Pesagem is set and the scale is asked
        // for a weight. Otherwise, the click is refused until the weighing is opened. The click
        // itself never records.
        if (weighing::BalancaSemSinal(modo, ChkPesagemManual->isChecked(), prix, sessaoBalanca->estado())) {
            RecusaConfirmacao(weighing::MensagemBalancaSemSinal());
        } else if (!LegendaAbrir()) {
            Nova_Pesagem = true;
            Pesando = false;
            // The scale's answer comes back later, with ComDataPacketBalanca as Sender. It then
            // passes the test above and runs the rest of this method.
            sessaoBalanca->pedePeso();
        } else {
            RecusaConfirmacao(QStringLiteral("É Necessário abrir a pesagem! "));
        }
        return;
    }
    if (prix) {
        // Reached only when the scale itself triggered the confirmation: the waiting label is
        // hidden, and pending events are handled before the checks run.
        lblAguardandoPesagem->setVisible(false);
        devices::EsperaAtual().processaEventos();
    }
    // a weight from the scale is valid only while the scale keeps sending
    if (weighing::BalancaSemSinal(modo, ChkPesagemManual->isChecked(), prix, sessaoBalanca->estado())) {
        // This check also covers every other scale protocol. With no signal, the weight held is
        // not taken.
        RecusaConfirmacao(weighing::MensagemBalancaSemSinal());
        return;
    }

    // a lot of raw material tied to a reception takes only the received products
    if (!VerificaProdutoRecepcao(Edit3->text(), CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")),
                                 CampoOrdem(QStringLiteral("ID_TABELA_PCP")))) {
        // VerificaProdutoRecepcao has already shown its message. Here v_erro stays false and the
        // read is recorded as the last code confirmed.
        ultimoCodigo();
        return;
    }
    // recording allowed unless a check below refuses
    PermiteGravar = true;
    // the product belongs to a family the order weighs
    if (!VerificaFamiliaProduto(Edit3->text())) {
        // VerificaFamiliaProduto has shown its message. Only the reader rule and v_erro are
        // applied here.
        RegraLeitor();
        v_erro = true;
        return;
    }
    // the order is concluded
    const QVariant tabela = CampoOrdemLista(QStringLiteral("ID_TABELA_PCP"));
    // An order list row without ID_TABELA_PCP skips this check. Only situation "C" refuses, and a
    // missing row passes.
    if (!tabela.isNull()) {
        db::Query q(Q_OrdemProducao.database());
        q.setSQL(S_TabelaPcp);
        db::bindNumber(q.ParamByName(QStringLiteral("id_tabela_pcp")), tabela);
        q.Open();
        if (!q.IsEmpty() && q.FieldByName(QStringLiteral("SITUACAO")).AsString() == u"C") {
            RecusaConfirmacao(QStringLiteral("Operação não Permitida! Ordem de Produção já conclúida! "));
            return;
        }
    }
    // the label first
    if ((weighing::PodeFocar(Edit6) || !leitor_usb) && Edit6->text().trimmed().isEmpty() && !Panel_Etiqueta->isHidden()) {
        RecusaConfirmacao(
            QStringLiteral("Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! "));
        return;
    }
    // a Tendal pallet
    if (Lida().vLendoPalletTendal) {
        // A Tendal pallet hands the whole confirmation to the pallet service, with the label text
        // and Peso_Gravar. None of the checks below apply to it.
        ConfirmaPalletTendal(Edit6->text(), Peso_Gravar);
        return;
    }
    // the label the entry mode needs, and the product
    if (!Lida().LeuEtiquetaRastreabilidade && !Lida().LeuProdutoCompostoBalanca && !Lida().vLendoPalletAgrupadoPorLote
        && modo == weighing::feLeitorBalanca && db::numberOf(db::fieldValue(Q_Parametros, QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA"))) == 0) {
        // Refused in leitor/balança mode when no traceability label, composite product or lot
        // pallet was read and UTILIZA_QUEBRA_FRIO_DESOSSA is 0. The rack read is not marked as
        // failed.
        RecusaConfirmacao(QStringLiteral("É necessário informar o codigo de barras de rastreabilidade para a forma entrada Leitor/Balança!"),
                          false);
        return;
    }
    // A third party's label with a composite product is accepted only in leitor/balança mode.
    if (Lida().LeuProdutoCompostoBalanca && modo != weighing::feLeitorBalanca) {
        RecusaConfirmacao(QStringLiteral("É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro com produto composto!"));
        return;
    }
    if (Edit3->text().trimmed().isEmpty()) {
        // An empty product code is refused without marking the rack read.
        RecusaConfirmacao(QStringLiteral("É necessário informar o produto!"), false);
        return;
    }
    // a disabled confirm button confirms nothing
    if (!B_Confirma->isEnabled()) {
        // Reached, for example, when the button was disabled earlier in the same flow. The read is
        // consumed without a message.
        ultimoCodigo();
        return;
    }
    // no entry mode chosen
    if (modo < weighing::feBalanca || modo > weighing::feLeitorBalanca) {
        // Any mode outside feBalanca..feLeitorBalanca is refused. The message uses font 20 and
        // skips the reader rule and the label reset.
        TocarSom(1);
        MostraMensagem(QStringLiteral("Informe a \"Forma de Entrada\" para continuar !"), 20);
        v_erro = true;
        return;
    }
    // the carcass and the box read
    if (modoLeitor(modo)) {
        // Both checks run only in the reader modes. Each shows its own refusal, so here only
        // v_erro is set.
        if (!ValidaDestinoCarcaca(db::numberText(Lida().banda))) {
            v_erro = true;
            return;
        }
        if (!VerificaDataAbateCaixa()) {
            v_erro = true;
            return;
        }
    }
    // the typed weight
    Mensagem.clear();
    // A weight is typed in manual or reader mode, or when manual weighing is checked. In the other
    // cases Peso_Gravar keeps the weight the scale sent.
    const bool digitado = modo == weighing::feManual || modo == weighing::feLeitor || ChkPesagemManual->isChecked();
    if (digitado)
        Peso_Gravar = Edit2->Value();
    // what is typed stays within the station's bounds
    const QString foraDosLimites =
        weighing::RecusaLimitesManuais(digitado, Peso_Gravar, TarasAtuais(), parametroPeriferico.PesoMaximoManual);
    // A non-empty text means the typed weight or the tares fall outside the station's bounds. The
    // text is shown as the refusal.
    if (!foraDosLimites.isEmpty()) {
        RecusaConfirmacao(foraDosLimites, false);
        return;
    }
    // pieces
    int n = 1;
    // A checked rack takes its piece count from the spinner. Manual mode with the quantity panel
    // visible truncates the typed quantity: 2.7 gives 2, and 0 or below gives 1.
    if (cbGancheira->isChecked())
        n = SpinGancheira->value();
    else if (modo == weighing::feManual && !pnlQtdManual->isHidden())
        n = nEdtQtdManual->Value() <= 0 ? 1 : int(std::trunc(nEdtQtdManual->Value()));
    // a fraction below one piece (0.5) still weighs one piece, never zero
    n = std::max(1, n);
    // the order has no piece of the product left
    const QString origem = CampoOrdemLista(QStringLiteral("ORIGEM")).toString();
    // For any origin but "I", the order is out of pieces when fewer remain than will be weighed.
    // For example, n=3 with 2 remaining is exhausted. For origin "I", it is out when RESTANTES is
    // zero or below.
    const bool esgotado = (db::numberOf(db::fieldValue(Q_Total, QStringLiteral("QTDE_RESTANTE_PRODUTO"))) < n && origem != u"I")
                          || (db::numberOf(db::fieldValue(Q_Total, QStringLiteral("RESTANTES"))) <= 0 && origem == u"I");
    if (esgotado
        && (db::numberOf(db::fieldValue(Q_Parametros, QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP"))) == 1 || versaoControleEstoque == 2)) {
        // The refusal applies only when EXIGE_PRODUTO_MATERIA_PRIMA_OP is 1 or
        // versaoControleEstoque is 2. Otherwise an exhausted order still weighs.
        MostraMensagem(QStringLiteral("Operação não Permitida! Quantidade de peças esgotada! "), 27);
        if (Lida().lendo_gancheira) {
            erroEtqGancheira = true;
            Edit6->setEnabled(true);
            Edit6->clear();
            Lida().CodBarra.clear();
            weighing::Foca(Edit6);
        }
        // Set on every exhausted refusal, rack read or not: weighing stops, and the reader is
        // flagged for the epilogue.
        Pesando = false;
        erroUSB = true;
        v_erro = true;
        return;
    }
    // a pallet grouped by lot
    if (Lida().vLendoPalletAgrupadoPorLote) {
        // A lot pallet takes the typed weight when manual weighing is checked, then goes to the
        // pallet service. It leaves before the weight window and the identifier below.
        if (ChkPesagemManual->isChecked())
            Peso_Gravar = Edit2->Value();
        ConfirmaPalletAgrupadoPorLote(Edit6->text(), Peso_Gravar);
        Edit6->clear();
        if (CheckBox2->isChecked() && modo == weighing::feLeitorBalanca && parametroPeriferico.TipoLeitor == u"L")
            leitor_usb = true;
        if (!Panel_Etiqueta->isHidden())
            weighing::Foca(Edit6);
        return;
    }
    // the weight of each piece, to the gram
    const double w = recording::PesoPorPeca(Peso_Gravar, n);
    // a fixed-model scale compares its readings afresh after each confirmation
    if (Lista().parametro_balanca && arquivo_balanca.isEmpty()) {
        // The three stored readings restart at zero only when the list has parametro_balanca set
        // and no scale file is named.
        nPeso1 = 0;
        nPeso2 = 0;
        nPeso3 = 0;
    }
    // the lot
    const auto logPeca = [&](double id) {
        // The lambda captures by reference, so it prints the carcass number current when it is
        // called. Here it is called only with id 0, for the lot refusals.
        return QStringLiteral(" ID_PESAGEM: ") + db::numberText(id) + QStringLiteral(" NÚMERO: ")
               + db::numberText(numero_carcaca) + QStringLiteral(" PESO: ") + db::numberText(w) + QStringLiteral(" ");
    };
    // The lot checks run only when yield control is on (utiliza_rendimento 1) and the origin is
    // not "T".
    if (utiliza_rendimento == 1 && origem != u"T") {
        // Every lot refusal closes the weighing, focuses the lot field, shows the MensagensPesagem
        // form and marks the rack read.
        const auto recusaLote = [&](const QString& texto, int tamanho) {
            recording::Recusa r;
            r.mensagem = texto;
            r.tamanhoFonte = tamanho;
            r.forma = recording::FormaMensagem::MensagensPesagem;
            r.som = true;
            r.regraLeitor = true;
            r.marcaGancheira = true;
            r.fechaPesagem = true;
            r.foco = recording::Foco::Lote;
            r.textoLog = logPeca(0);
            ExecutaRecusa(r);
        };
        if (Edit4->text().trimmed().isEmpty()) {
            recusaLote(QStringLiteral("É necessário informar o Lote!!!"), 20);
            return;
        }
        // The lot must exist for the company, the species, the lot parameter, the user and the
        // family. An empty result is refused with the smaller font 12.
        db::Query lote(Q_OrdemProducao.database());
        lote.setSQL(recording::Q_Lote);
        db::bindNumber(lote.ParamByName(QStringLiteral("codigo_empresa")), CampoLinha(QStringLiteral("CODIGO_EMPRESA")));
        db::bindNumber(lote.ParamByName(QStringLiteral("id_especie_gado")), db::fieldValue(Q_Especie, QStringLiteral("ID_ESPECIE_GADO")));
        lote.ParamByName(QStringLiteral("id_parametro_lote")).setFloat(id_parametro_lote);
        // the session's user, as read when the screen was shown
        lote.ParamByName(QStringLiteral("usuario")).setString(Usuario_conectado);
        db::bindNumber(lote.ParamByName(QStringLiteral("id_familia")), CampoOrdemLista(QStringLiteral("ID_FAMILIA")));
        lote.Open();
        if (lote.IsEmpty()) {
            recusaLote(QStringLiteral("Lote Inexistente ou não permitido para o usuário ou Espécie de Gado. Checar Cadastro de Lote!!!"), 12);
            return;
        }
        // Outside reader mode, an open box query is reopened so the recording sees the box's
        // current row.
        if (modo != weighing::feLeitor && Q_LoteEntrada.Active()) {
            Q_LoteEntrada.Close();
            Q_LoteEntrada.Open();
        }
    }
    // the weight window of the product
    {
        // A product with no row gets an average of 0. Both ends of the window are then 0, so any
        // positive scale weight falls above the maximum.
        db::Query q(Q_OrdemProducao.database());
        q.setSQL(S_PesoBruto);
        db::bindTypedNumber(q.ParamByName(QStringLiteral("PRODUTO")), Edit3->text());
        q.Open();
        PesoMedioProduto = q.IsEmpty() ? 0 : db::numberOf(q.FieldByName(QStringLiteral("PESO_BRUTO")).AsVariant());
    }
    // The window runs from LIMITE_PESO_MINIMO percent of the average up to the average plus
    // LIMITE_PESO_MAXIMO percent. For example, average 10, minimum 80 and maximum 20 give 8 and
    // 12.
    PesoMinimo = db::numberOf(db::fieldValue(Q_Parametros, QStringLiteral("LIMITE_PESO_MINIMO"))) * PesoMedioProduto / 100;
    PesoMinimoBalanca = PesoMinimo;
    const double pesoMaximo =
        PesoMedioProduto + db::numberOf(db::fieldValue(Q_Parametros, QStringLiteral("LIMITE_PESO_MAXIMO"))) * PesoMedioProduto / 100;
    // the weighing's identifier (a refused weight consumes one)
    const double idPesagem = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), Q_OrdemProducao.database());
    // the weight window, for weights from the scale of a single piece
    if ((modo == weighing::feBalanca || modo == weighing::feLeitorBalanca)
        && !(cbGancheira->isChecked() && SpinGancheira->value() != 1)) {
        // Only scale weights are checked, and a checked rack with a count other than 1 is exempt.
        // Typed weights skip the window.
        if (w < PesoMinimo || w > pesoMaximo) {
            // The weighing is closed before the invalid-weight form is shown.
            SpeedButton10Click();
            std::unique_ptr<TF_MensagensPesagemDesossa> form(new TF_MensagensPesagemDesossa(this, *this));
            QFont f = form->Label1->font();
            f.setPointSize(16);
            form->Label1->setFont(f);
            const QString mascara = QStringLiteral("##,##0.00");
            if (w < PesoMinimo)
                form->Label1->setText(QStringLiteral("Peso Inválido !!! ") + korva::app::FormatFloat(mascara, w)
                                      + QStringLiteral(" abaixo do peso mínimo ") + korva::app::FormatFloat(mascara, PesoMinimo));
            else if (w > pesoMaximo)
                form->Label1->setText(QStringLiteral("Peso Inválido !!! ") + korva::app::FormatFloat(mascara, w)
                                      + QStringLiteral(" acima do peso máximo ") + korva::app::FormatFloat(mascara, pesoMaximo));
            else
                form->Label1->setText(QStringLiteral("Peso Inválido !!!"));
            form->B_Continuar->setVisible(false);
            // The log text names the identifier, the carcass number and the per-piece weight, cut
            // to 250 characters.
            Mensagem = (QStringLiteral("PESO INVÁLIDO - ID_PESAGEM: ") + db::numberText(idPesagem)
                        + QStringLiteral(" NÚMERO: ") + db::numberText(numero_carcaca) + QStringLiteral(" PESO: ")
                        + db::numberText(w) + QStringLiteral(" "))
                           .left(250);
            TocarSom(1);
            v_erro = true;
            RegraLeitor();
            ui::ExecModal(*form);
            // The form's outcome decides. When Cancelou is false after it closes, the
            // out-of-window weight is still recorded, while v_erro stays true.
            PermiteGravar = !Cancelou;
        } else {
            PermiteGravar = true;
        }
    } else {
        PermiteGravar = true;
    }

    // nothing to record: a new number and the next cut (also after a refused weight)
    if ((!Nova_Pesagem && !ChkPesagemManual->isChecked()) || !PermiteGravar || w <= 0) {
        AtualizaNumeroCarcaca();
        PreparaProximaPesagem();
        ultimoCodigo();
        return;
    }

    // the weighing cannot be confirmed twice meanwhile
    Nova_Pesagem = false;
    B_Confirma->setEnabled(ChkPesagemManual->isChecked() || prix);
    devices::EsperaAtual().processaEventos();

    // every piece or none, "Peso Confirmado!", the labels, the commit (a label that
    // cannot be printed undoes the weighing)
    weighing::EtiquetasConfirmacao etiquetas;
    // Called during the recording. It rereads the order's destination, stores its layout and
    // active flag for the print, and prints the destination label only when IMPRIME_ETIQUETA is 1.
    etiquetas.destino = [this] {
        Q_VerificaDestino.Close();
        db::bindNumber(Q_VerificaDestino.ParamByName(QStringLiteral("id_ordem_producao")),
                       CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
        Q_VerificaDestino.Open();
        Sessao().impressao.layoutDestino = db::fieldValue(Q_VerificaDestino, QStringLiteral("LAYOUT"));
        Sessao().impressao.layoutDestinoAtivo = db::fieldValue(Q_VerificaDestino, QStringLiteral("ATIVO"));
        return db::numberOf(db::fieldValue(Q_VerificaDestino, QStringLiteral("IMPRIME_ETIQUETA"))) == 1;
    };
    // The line label is printed only when the line's LOCALIZA_OP_SAID_PROD_CODBARRA is 1.
    etiquetas.linha = db::numberOf(CampoLinha(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA"))) == 1;
    {
        // The print data is filled before the recording starts, because the labels are printed
        // inside its transaction.
        weighing::DadosImpressao& i = Sessao().impressao;
        i.id_ordem_producao = db::numberOf(CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
        i.dataProducao = Lista().AdrockDateTimeEdit1->date();
        i.dataAbate = CampoOrdemLista(QStringLiteral("DATA_ABATE"));
        i.layoutLinha = CampoLinha(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"));
        i.layoutLinhaAtivo = CampoLinha(QStringLiteral("ETIQUETA_ATIVA"));
        i.descricaoLayoutLinha = CampoLinha(QStringLiteral("DESCRICAO_ETIQUETA")).toString();
    }
    weighing::ContextoPesagem contexto = Contexto();
    const weighing::ResultadoConfirmacao c =
        weighing::GravaConfirmacao(contexto, servicos_, DadosGravacao(n, idPesagem), etiquetas);
    const recording::ResultadoGravacao& r = c.gravacao;
    // The recording may create or change the box's lot. The read state takes that lot back.
    Lida().id_lote_entrada = r.id_lote_entrada;
    using Situacao = recording::ResultadoGravacao::Situacao;
    // The carcass number comes from the result when it is positive, and either the recording did
    // not reach Gravado or the confirmation was committed. Otherwise it is read again.
    if (r.numero_carcaca > 0 && (r.situacao != Situacao::Gravado || c.gravada))
        numero_carcaca = r.numero_carcaca;
    else
        AtualizaNumeroCarcaca();
    // Any error text from the recording is shown once, after the carcass number has been settled.
    if (!c.erro.isEmpty())
        ui::ShowError(c.erro);
    // A stop that is not silent closes the recording and leaves the next cut unprepared. A silent
    // stop falls through to the normal ending.
    if (r.situacao == Situacao::Parada && !r.parada.abortaSilencioso) {
        EncerraGravacao();
        return;
    }
    // the weighing closed and the screen ready for the next cut
    EncerraGravacao();
    PreparaProximaPesagem();
    ultimoCodigo();
}

// Everything the per-piece recording reads from the screen, the order list and the rack's labels.
recording::EntradaGravacao TF_PesagemDesossaDetalhe::DadosGravacao(int pecas, double idPesagem)
{
    // Takes a snapshot of everything the recording core reads, so the core reads this structure
    // instead of the screen's widgets.
    TF_PesagemDesossa& lista = Lista();
    recording::EntradaGravacao e;
    e.pecas = pecas;
    e.Peso_Gravar = Peso_Gravar;
    e.id_pesagem_desossa = idPesagem;
    e.lendo_gancheira = Lida().lendo_gancheira;
    e.lendo_pallet = Lida().lendo_pallet;

    e.formaEntrada = FormaEntrada();
    e.id_ordem_producao = db::numberOf(CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    e.id_registro_abate = Lida().id_registro_abate;
    e.id_carcaca_pesagem = Lida().id_carcaca_pesagem;
    e.id_lote_entrada = Lida().id_lote_entrada;
    e.id_endereco_almoxarifado = Lida().id_endereco_almoxarifado;
    e.banda = Lida().banda;
    e.tipo_peca = Lida().tipo_peca;
    e.CodBarra = Lida().CodBarra;
    e.vFormaMovimentacao = vFormaMovimentacao;
    e.LeuProdutoCompostoBalanca = Lida().LeuProdutoCompostoBalanca;
    e.Usuario_conectado = Usuario_conectado;
    e.nomeTerminal = nomeTerminal;
    e.id_parametro_lote = id_parametro_lote;
    e.utiliza_rendimento = utiliza_rendimento;
    e.tara_carretilha_produto = tara_carretilha_produto;
    e.tara_gancheira_produto = tara_gancheira_produto;
    e.vTaraTotalVara = vTaraTotalVara;
    e.id_tabela_pcp_tendal = id_tabela_pcp_tendal;
    // A pointer to the screen's own query, not a copy. The core runs it through the screen's query
    // object.
    e.verificaQuarteioAutomatico = &Q_VerificaQuarteioAutomatico;

    e.codigoProduto = Edit3->text();
    e.etiqueta = Edit6->text();
    e.descricaoProduto = Sessao().descricaoProduto;
    // the tare shown
    e.taraTotal = Sessao().mostrador.tara;
    e.taraCarretilha = NumEdit1->Value();
    e.taraGancheira = edtTaraGancheira->Value();
    e.taraBalancim = edtTaraBalancim->Value();
    e.varas = edtVaras->Value();
    e.pecasGancheira = SpinGancheira->value();
    e.dadosEspecieVisivel = !pnlDadosEspecie->isHidden();
    using recording::NumeroDe;
    // Each lookup field is converted with NumeroDe before it is handed over.
    e.id_qualidade_carcaca = NumeroDe(db::fieldValue(Q_QualidadeCarcaca, QStringLiteral("ID_QUALIDADE_CARCACA")));
    e.id_tipificacao_gado = NumeroDe(db::fieldValue(Q_SiglaTipificacao, QStringLiteral("ID_TIPIFICACAO_GADO")));
    e.id_especie_gado = NumeroDe(db::fieldValue(Q_Especie, QStringLiteral("ID_ESPECIE_GADO")));
    // An address is passed only when the combo has a selected entry with text.
    if (DBLookupComboBox4->currentIndex() >= 0 && !DBLookupComboBox4->currentText().isEmpty())
        e.enderecoCombo = NumeroDe(DBLookupComboBox4->currentData());
    e.recipienteVisivel = !pnlRecipienteIndustrial->isHidden();
    // A container is passed only when its query is open and has a row.
    if (Q_RecipienteIndustrial.Active() && !Q_RecipienteIndustrial.IsEmpty())
        e.recipiente = recording::Recipiente{
            NumeroDe(db::fieldValue(Q_RecipienteIndustrial, QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"))),
            NumeroDe(db::fieldValue(Q_RecipienteIndustrial, QStringLiteral("PESO")))};
    e.formatoNumeroCaixa = db::fieldValue(Q_ParametroNumeroEtiqueta, QStringLiteral("FORMATO_NUMERO_CAIXA")).toString();
    e.imprimeEmpresa = int(db::numberOf(db::fieldValue(Q_ParametroNumeroEtiqueta, QStringLiteral("IMPRIME_EMPRESA"))));
    e.sif = NumeroDe(db::fieldValue(Q_ParametroNumeroEtiqueta, QStringLiteral("SIF")));
    e.hora_inicio_dia = db::fieldValue(Q_Parametros, QStringLiteral("HORA_INICIO_DIA")).toString();
    e.hora_transacao = db::fieldValue(Q_Parametros, QStringLiteral("HORA_TRANSACAO")).toString();
    e.tipo_mov_quarteio_entrada = NumeroDe(db::fieldValue(Q_Parametros, QStringLiteral("TIPO_MOV_QUARTEIO_ENTRADA")));
    e.especie_relacionada_quarteio = db::fieldValue(Q_Parametros, QStringLiteral("ESPECIE_RELACIONADA_QUARTEIO")).toString();
    // The box is passed only when the box query is open and has a row. Otherwise e.caixa keeps its
    // default.
    if (Q_LoteEntrada.Active() && !Q_LoteEntrada.IsEmpty()) {
        // Shorthand for reading one field of the current box row by name.
        const auto c = [this](const char* nome) { return db::fieldValue(Q_LoteEntrada, QLatin1String(nome)); };
        recording::CaixaLida caixa;
        caixa.id_lote_entrada = db::numberOf(c("ID_LOTE_ENTRADA"));
        caixa.numero_caixa = c("NUMERO_CAIXA").toString();
        caixa.especie_movimento = c("ESPECIE_MOVIMENTO").toString();
        caixa.tipo_movimento = NumeroDe(c("TIPO_MOVIMENTO"));
        caixa.peso = NumeroDe(c("PESO"));
        caixa.id_parametro_lote = NumeroDe(c("ID_PARAMETRO_LOTE"));
        caixa.quantidade = NumeroDe(c("QUANTIDADE"));
        caixa.id_linha_producao = NumeroDe(c("ID_LINHA_PRODUCAO"));
        caixa.codigo_almoxarifado = NumeroDe(c("CODIGO_ALMOXARIFADO"));
        caixa.id_item_tabela_pcp = NumeroDe(c("ID_ITEM_TABELA_PCP"));
        e.caixa = caixa;
    }

    // The production date and place come from the order list screen, not from this one.
    e.dataProducao = lista.AdrockDateTimeEdit1->date();
    e.usandoLocalProducao = lista.UsandoLocalProducao;
    e.localProducao = lista.LocalProducao;
    e.id_linha_producao = db::numberOf(CampoLinha(QStringLiteral("ID_LINHA_PRODUCAO")));
    e.codigo_almoxarifado_producao = NumeroDe(CampoLinha(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO")));
    e.codigo_empresa = CodigoEmpresa();
    e.id_endereco_almoxarifado_linha = NumeroDe(CampoLinha(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")));
    e.id_familia = NumeroDe(CampoOrdemLista(QStringLiteral("ID_FAMILIA")));
    e.operacao = CampoOrdemLista(QStringLiteral("OPERACAO")).toString();
    e.desc_familia = CampoOrdemLista(QStringLiteral("DESC_FAMILIA")).toString();

    // The rack's labels come from the reading service.
    e.etiquetasGancheira = EtiquetasGancheira();
    return e;
}

// The end of a recording, whatever came of it.
void TF_PesagemDesossaDetalhe::EncerraGravacao()
{
    // With manual weighing and a USB reader, the label field is enabled and focused for the next
    // read.
    if (ChkPesagemManual->isChecked() && leitor_usb) {
        Edit6->setEnabled(true);
        weighing::Foca(Edit6);
    }
    // This runs whatever came of the recording: the label read is released, the field and barcode
    // are cleared, the data is reset and the piece count is tested.
    LiberaLeituraEtiqueta();
    Edit6->clear();
    Lida().CodBarra.clear();
    LimpaDados();
    TestaNumeracaoPecas();
    // The one-packet scale waits 3000 ms, then takes the next weight: the button is re-enabled and
    // the waiting label shown.
    if (parametroPeriferico.protocoloBalancaPrix == 1) {
        devices::EsperaAtual().aguarda(3000);
        B_Confirma->setEnabled(true);
        lblAguardandoPesagem->setVisible(true);
    }
}

// The screen ready for the next cut.
void TF_PesagemDesossaDetalhe::PreparaProximaPesagem()
{
    // A different sound from TocarSom(1), which every refusal uses.
    TocarSom(0);
    Peso_Gravar = 0;
    const int modo = FormaEntrada();
    // a typed weight is confirmed once: the next F5 needs a new one
    if (modo == weighing::feManual || modo == weighing::feLeitor || ChkPesagemManual->isChecked())
        Edit2->clear();
    // Manual and reader modes focus the weight field and set Nova_Pesagem, so the next typed
    // weight passes the nothing-to-record test.
    if (modo == weighing::feManual || modo == weighing::feLeitor) {
        weighing::Foca(Edit2);
        B_Confirma->setEnabled(true);
        Nova_Pesagem = true;
    }
    // In leitor/balança mode the weighing is closed and its button disabled. The next label read
    // opens it again.
    if (modo == weighing::feLeitorBalanca) {
        // the next label opens the weighing again
        LegendaAbreFecha(false);
        SpeedButton10Click();
        SpeedButton10->setEnabled(false);
    }
    // With a reader of type "L" in a reader mode and CheckBox2 checked, the next read comes from
    // the USB reader.
    if (CheckBox2->isChecked() && modoLeitor(modo) && parametroPeriferico.TipoLeitor == u"L")
        leitor_usb = true;
    // Cleared so that leitor/balança mode needs a new traceability label for the next cut.
    Lida().LeuEtiquetaRastreabilidade = false;
}

// ---- The checks ---------------------------------------------------------------------------------------

bool TF_PesagemDesossaDetalhe::VerificaProdutoRecepcao(const QString& codigo_produto, const QVariant& id_ordem_producao,
                                                       const QVariant& id_tabela_pcp)
{
    // Returns false and shows the message only when the order's lot is tied to receptions and none
    // of them received the product.
    db::Database& base = Q_OrdemProducao.database();
    db::Query q(base);
    q.setSQL(S_RecepcoesDaOrdem);
    db::bindNumber(q.ParamByName(QStringLiteral("id_ordem_producao")), id_ordem_producao);
    db::bindNumber(q.ParamByName(QStringLiteral("id_tabela_pcp")), id_tabela_pcp);
    q.Open();
    // A lot tied to no reception accepts any product.
    if (q.IsEmpty())
        return true;
    // The key 3 list is emptied and then refilled with each reception of the order.
    // S_ProdutoRecepcionado reads that list.
    session::LimpaClausulaIn(3, base);
    QStringList recepcoes;
    for (q.First(); !q.Eof(); q.Next()) {
        const double id = db::numberOf(q.FieldByName(QStringLiteral("ID_RECEPCAO_PRODUTO")).AsVariant());
        session::InsereClausulaIn(3, id, base);
        // The ids are also kept as text for the message, for example "[12, 15]".
        recepcoes << db::numberText(id);
    }
    q.Close();
    q.setSQL(S_ProdutoRecepcionado);
    db::bindTypedNumber(q.ParamByName(QStringLiteral("codigo_produto")), codigo_produto);
    q.Open();
    // Any matching row accepts the product.
    if (!q.IsEmpty())
        return true;
    MostraMensagem(QStringLiteral("Produto não permitido!\rO lote de matéria prima ") + db::numberText(db::numberOf(id_ordem_producao))
                       + QStringLiteral(" da Ordem de Produção ") + db::numberText(db::numberOf(id_tabela_pcp))
                       + QStringLiteral(" está relacionado à recepção [") + recepcoes.join(QStringLiteral(", "))
                       + QStringLiteral("] e este produto não foi recepcionado!"),
                   18);
    return false;
}

// True only when the order line exists and its SOBRA is 1. A missing row gives false.
bool TF_PesagemDesossaDetalhe::ProdutoSobra()
{
    db::Query q(Q_OrdemProducao.database());
    q.setSQL(S_ProdutoSobra);
    db::bindNumber(q.ParamByName(QStringLiteral("ID_TABELA_PCP")), CampoOrdemLista(QStringLiteral("ID_TABELA_PCP")));
    db::bindTypedNumber(q.ParamByName(QStringLiteral("CODIGO_PRODUTO")), Edit3->text());
    q.Open();
    return !q.IsEmpty() && db::numberOf(q.FieldByName(QStringLiteral("SOBRA")).AsVariant()) == 1;
}

bool TF_PesagemDesossaDetalhe::VerificaFamiliaProduto(const QString& codigo_produto)
{
    // Only stock control version 1 checks the family. Every other version accepts any product.
    if (versaoControleEstoque != 1)
        return true;
    const QVariant familia = CampoOrdemLista(QStringLiteral("ID_FAMILIA"));
    // The check runs when yield is on and the order has a family, or when the product is not
    // sobra. For example, yield off with a sobra product is accepted without a query.
    if (!((utiliza_rendimento == 1 && !familia.isNull()) || !ProdutoSobra()))
        return true;
    // an order without a family restricts no product
    if (familia.isNull())
        return true;
    // The product is accepted when its material is in the family's raw-material list. Otherwise
    // the message names the product and the family.
    db::Query q(Q_OrdemProducao.database());
    q.setSQL(S_FamiliaProduto);
    db::bindTypedNumber(q.ParamByName(QStringLiteral("codigo_produto")), codigo_produto);
    db::bindNumber(q.ParamByName(QStringLiteral("id_familia")), familia);
    q.Open();
    if (!q.IsEmpty())
        return true;
    MostraMensagem(QStringLiteral("O Produto ") + codigo_produto + QStringLiteral(" não pertence à Família ")
                       + CampoOrdemLista(QStringLiteral("DESC_FAMILIA")).toString(),
                   27);
    return false;
}

// True when no quarteio of the box has a slaughter record, including when the box is unknown.
bool TF_PesagemDesossaDetalhe::CaixaSemRegistroAbate(const QString& numero_caixa)
{
    db::Query q(Q_OrdemProducao.database());
    q.setSQL(S_CaixaSemRegistroAbate);
    q.ParamByName(QStringLiteral("numero_caixa")).setString(numero_caixa);
    q.Open();
    return q.IsEmpty();
}

// Reopens Q_VerificaDestino for the order. When DATA_ABATE_MERCADO_DESTINO is not 1, it returns
// true and the date check applies. An export order follows its destination's DATA_ABATE flag; any
// other order follows the internal-market destination's flag.
bool TF_PesagemDesossaDetalhe::ExigeDataAbateDestino()
{
    Q_VerificaDestino.Close();
    db::bindNumber(Q_VerificaDestino.ParamByName(QStringLiteral("id_ordem_producao")), CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    Q_VerificaDestino.Open();
    if (db::numberOf(db::fieldValue(Q_Parametros, QStringLiteral("DATA_ABATE_MERCADO_DESTINO"))) != 1)
        return true;
    if (db::numberOf(db::fieldValue(Q_VerificaDestino, QStringLiteral("ORDEM_EXPORTACAO"))) != 0)
        return db::numberOf(db::fieldValue(Q_VerificaDestino, QStringLiteral("DATA_ABATE"))) == 1;
    db::Query q(Q_OrdemProducao.database());
    q.setSQL(S_DestinoMercadoInterno);
    q.Open();
    // With no internal-market destination, the date is required.
    return q.IsEmpty() || db::numberOf(q.FieldByName(QStringLiteral("DATA_ABATE")).AsVariant()) == 1;
}

// Returns false only after showing its own refusal, when the order's and the box's slaughter dates
// differ.
bool TF_PesagemDesossaDetalhe::VerificaDataAbateCaixa()
{
    const QVariant dataOrdem = CampoOrdemLista(QStringLiteral("DATA_ABATE"));
    const QVariant dataCaixa = db::fieldValue(Q_LoteEntrada, QStringLiteral("DATA_ABATE"));
    // A missing date on either side skips the comparison.
    if (dataOrdem.isNull() || dataCaixa.isNull())
        return true;
    // A box with a slaughter record, or a destination that does not require the date, skips the
    // comparison.
    if (!CaixaSemRegistroAbate(db::fieldValue(Q_LoteEntrada, QStringLiteral("NUMERO_CAIXA")).toString()) || !ExigeDataAbateDestino())
        return true;
    // Compares full date and time, so the same day at a different hour differs.
    if (dataOrdem.toDateTime() == dataCaixa.toDateTime())
        return true;
    TocarSom(1);
    // The refusal uses the panel form at font 15 and then applies the reader rule, the rack mark
    // and, with CheckBox2 checked, the label reset.
    MostraMensagemPainel(this,
                         QStringLiteral("Data de Abate lido(") + textoData(dataCaixa)
                             + QStringLiteral(") diferente da Matéria-Prima Informada na OP!"),
                         15);
    RegraLeitor();
    if (Lida().lendo_gancheira)
        erroEtqGancheira = true;
    if (CheckBox2->isChecked()) {
        Edit6->setEnabled(true);
        Edit6->clear();
        Lida().CodBarra.clear();
        weighing::Foca(Edit6);
    }
    return false;
}

// Passes the read carcass and box to the recording core's destination check. The results are
// written back before acceptance is looked at.
bool TF_PesagemDesossaDetalhe::ValidaDestinoCarcaca(const QString& lado)
{
    // Returns no box when the box query is closed or has no row.
    const auto caixaAtual = [this]() -> std::optional<recording::CaixaDestino> {
        if (!Q_LoteEntrada.Active() || Q_LoteEntrada.IsEmpty())
            return std::nullopt;
        recording::CaixaDestino c;
        c.id_lote_entrada = db::numberOf(db::fieldValue(Q_LoteEntrada, QStringLiteral("ID_LOTE_ENTRADA")));
        c.numero_caixa = db::fieldValue(Q_LoteEntrada, QStringLiteral("NUMERO_CAIXA")).toString();
        c.id_item_tabela_pcp = db::fieldValue(Q_LoteEntrada, QStringLiteral("ID_ITEM_TABELA_PCP"));
        c.id_item_recepcao_produto = db::fieldValue(Q_LoteEntrada, QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO"));
        c.id_quarteio = db::fieldValue(Q_LoteEntrada, QStringLiteral("ID_QUARTEIO"));
        return c;
    };
    recording::EntradaDestinoCarcaca e;
    e.lado = lado;
    e.id_registro_abate = Lida().id_registro_abate;
    e.id_carcaca_pesagem = Lida().id_carcaca_pesagem;
    e.habilitadoUE = habilitadoUE;
    e.minimoMesesCronologia = Lida().minimoMesesCronologia;
    e.maximoMesesCronologia = Lida().maximoMesesCronologia;
    e.vFormaMovimentacao = vFormaMovimentacao;
    e.formaEntrada = FormaEntrada();
    e.lendo_gancheira = Lida().lendo_gancheira;
    e.id_ordem_producao = db::numberOf(CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    e.caixa = caixaAtual();
    // Lets the core reread the box mid-check. A query that was never given a statement is not
    // opened.
    e.reabreCaixa = [this, caixaAtual] {
        // a box never read stays unread
        if (!Q_LoteEntrada.SQL().isEmpty()) {
            Q_LoteEntrada.Close();
            Q_LoteEntrada.Open();
        }
        return caixaAtual();
    };
    e.operacao = CampoOrdemLista(QStringLiteral("OPERACAO")).toString();
    e.dataAbateOrdem = CampoOrdemLista(QStringLiteral("DATA_ABATE")).toDateTime();
    const recording::ResultadoDestinoCarcaca r = recording::ValidaDestinoCarcaca(e, Q_OrdemProducao.database());
    // The ids and the print's lot and day are kept even when the carcass is refused.
    Lida().id_registro_abate = r.id_registro_abate;
    Lida().id_carcaca_pesagem = r.id_carcaca_pesagem;
    Sessao().impressao.lote = r.lote_etiqueta;
    Sessao().impressao.dia = r.dia;
    // The reasons are replaced only when the core returned a set.
    if (r.v_mensagens_motivos)
        Lida().v_mensagens_motivos = *r.v_mensagens_motivos;
    if (!r.aceita) {
        ExecutaRecusa(r.recusa);
        return false;
    }
    return true;
}

// ---- Routines used after the confirmation and by other paths ------------------------------------

void TF_PesagemDesossaDetalhe::TestaNumeracaoPecas()
{
    // The grid and the totals took what was committed from its notice; inside a rack's or
    // pallet's transaction (nothing announced before its commit) they are read again.
    if (Q_OrdemProducao.database().InTransaction() || !Q_Total.Active())
        AtualizaGrids();
    // With no pieces remaining, the function stops here: the order line is not marked and the
    // combos are left as they are.
    const QVariant restantes = db::fieldValue(Q_Total, QStringLiteral("RESTANTES"));
    if (db::numberOf(restantes) == 0)
        return;
    // AtualizouOrdem limits the update to once for as long as the flag stays set.
    if (!AtualizouOrdem) {
        // the order line is being weighed (black in the order list); in the confirmation's
        // transaction when one is still open
        db::Query q(Q_OrdemProducao.database());
        // Marks the line "P", using the order id of Q_Principal, not CampoOrdem's.
        q.setSQL(S_AtualizaOrdemProducao);
        q.ParamByName(QStringLiteral("SITUACAO")).setString(QStringLiteral("P"));
        db::bindNumber(q.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")), db::fieldValue(Q_Principal, QStringLiteral("ID_ORDEM_PRODUCAO")));
        q.ExecSQL();
        AtualizouOrdem = true;
    }
    // The three lookup combos become enabled but not editable.
    for (QComboBox* c : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3}) {
        c->setEditable(false);
        c->setEnabled(true);
    }
}

// Handles pending events only.
void TF_PesagemDesossaDetalhe::LiberaMemoria() { devices::EsperaAtual().processaEventos(); }

// Sets the entry mode, the reader button and CheckBox1 from the order line's two ignore flags and
// the movement form.
void TF_PesagemDesossaDetalhe::IgnoraLeituraConferencia()
{
    db::Query q(Q_OrdemProducao.database());
    q.setSQL(S_IgnoraLeituraConferencia);
    db::bindNumber(q.ParamByName(QStringLiteral("ID_TABELA_PCP")), CampoOrdemLista(QStringLiteral("ID_TABELA_PCP")));
    db::bindTypedNumber(q.ParamByName(QStringLiteral("CODIGO_PRODUTO")), Edit3->text());
    q.Open();
    const bool prix = parametroPeriferico.protocoloBalancaPrix == 1;
    const bool ignoraLeitura = db::numberOf(db::fieldValue(q, QStringLiteral("IGNORA_LEITURA_ETIQUETA"))) == 1;
    const bool ignoraConferencia = db::numberOf(db::fieldValue(q, QStringLiteral("IGNORA_PESAGEM_CONFERENCIA"))) == 1;
    // Reading the label applies unless its flag is 1 or the movement form is "S". Then weighing
    // conference decides between leitor/balança mode and reader mode.
    if (!ignoraLeitura && vFormaMovimentacao != u"S") {
        B_ConfLeitor->setVisible(true);
        if (!ignoraConferencia) {
            // Leitor/balança mode with the waiting caption. CheckBox1 is enabled when visible, but
            // its check is left unchanged.
            cxRadioGroup1->setItemIndex(weighing::feLeitorBalanca);
            pnlMensagem->setCaption(QStringLiteral("Aguardando Pesagem"));
            if (!CheckBox1->isHidden())
                CheckBox1->setEnabled(true);
        } else {
            cxRadioGroup1->setItemIndex(weighing::feLeitor);
            pnlMensagem->setCaption(QString());
            // With conference ignored, CheckBox1 is checked and locked, except with the one-packet
            // scale.
            if (!CheckBox1->isHidden() && !prix) {
                CheckBox1->setChecked(true);
                CheckBox1->setEnabled(false);
            }
        }
    } else {
        B_ConfLeitor->setVisible(false);
        // With no label read, scale mode is chosen. CheckBox1 is enabled and checked, except with
        // the one-packet scale.
        cxRadioGroup1->setItemIndex(weighing::feBalanca);
        pnlMensagem->setCaption(QString());
        if (!CheckBox1->isHidden() && !prix) {
            CheckBox1->setEnabled(true);
            CheckBox1->setChecked(true);
        }
    }
}

// ---- The services ---------------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::DefineServicos(weighing::ServicosPesagem servicos)
{
    // Each service left empty takes the default's. The filled ones are kept as given.
    const weighing::ServicosPesagem padrao = weighing::ServicosPesagem::Padrao();
    // a service left out keeps its default
    if (!servicos.leitura)
        servicos.leitura = padrao.leitura;
    if (!servicos.pallets)
        servicos.pallets = padrao.pallets;
    if (!servicos.etiquetas)
        servicos.etiquetas = padrao.etiquetas;
    if (!servicos.estornos)
        servicos.estornos = padrao.estornos;
    if (!servicos.retornos)
        servicos.retornos = padrao.retornos;
    if (!servicos.avisos)
        servicos.avisos = padrao.avisos;
    servicos_ = std::move(servicos);
    // The notice subscription is held in inscricaoAvisos_, and each notice goes to AvisoRecebido.
    inscricaoAvisos_ = servicos_.avisos->inscreve([this](const recording::Aviso& a) { AvisoRecebido(a); });
}

void TF_PesagemDesossaDetalhe::AvisoRecebido(const recording::Aviso& aviso)
{
    // An empty list of pieces, or a closed totals query, is ignored.
    if (const auto* gravadas = std::get_if<recording::PesagensGravadas>(&aviso)) {
        if (gravadas->pecas.empty() || !Q_Total.Active())
            return;
        // A screen read inside the transaction that just committed already counts some of its
        // weighings, so the grids are read again in full rather than added to.
        if (lidasEmTransacao_) {
            // read inside the transaction that committed now: some of its weighings are counted
            AtualizaGrids();
            return;
        }
        std::vector<double> ids;
        for (const recording::PecaGravada& p : gravadas->pecas)
            ids.push_back(p.id_pesagem_desossa);
        // Otherwise only the committed weighings are added, by their ids.
        IncluiPesagens(ids);
        return;
    }
    const auto* estornadas = std::get_if<recording::PesagensEstornadas>(&aviso);
    // Reversals are acted on only for this screen's order. They refresh the grids and the carcass
    // number shown in Edit1.
    if (!estornadas || estornadas->id_ordem_producao != OrdemProducao())
        return;
    AtualizaGrids();
    AtualizaNumeroCarcaca();
    Edit1->setValue(numero_carcaca);
}

weighing::ContextoPesagem TF_PesagemDesossaDetalhe::Contexto()
{
    // Bundles the session, this screen, the order's database and the notice service for the
    // services. The notice pointer is taken from servicos_ and not owned.
    return weighing::ContextoPesagem{sessao_, *this, Q_OrdemProducao.database(), servicos_.avisos.get()};
}

void TF_PesagemDesossaDetalhe::ConfirmaPalletTendal(const QString& codigo, double peso)
{
    weighing::ContextoPesagem c = Contexto();
    // The pallet service records the Tendal pallet with the given label and weight.
    servicos_.pallets->ConfirmaPalletTendal(c, codigo, peso);
}

void TF_PesagemDesossaDetalhe::ConfirmaPalletAgrupadoPorLote(const QString& codigo, double peso)
{
    weighing::ContextoPesagem c = Contexto();
    servicos_.pallets->ConfirmaPalletAgrupadoPorLote(c, codigo, peso);
}

void TF_PesagemDesossaDetalhe::ImprimeEtiquetaDestino(const std::vector<recording::PecaGravada>& pecas)
{
    weighing::ContextoPesagem c = Contexto();
    // A refusal returned by the label service is carried out here, on this screen.
    if (const std::optional<recording::Recusa> r = servicos_.etiquetas->ImprimeEtiquetaDestino(c, pecas))
        ExecutaRecusa(*r);
}

void TF_PesagemDesossaDetalhe::ImprimeEtiquetaLinha(const std::vector<recording::PecaGravada>& pecas)
{
    weighing::ContextoPesagem c = Contexto();
    if (const std::optional<recording::Recusa> r = servicos_.etiquetas->ImprimeEtiquetaLinha(c, pecas))
        ExecutaRecusa(*r);
}

std::optional<std::vector<recording::EtiquetaGancheira>> TF_PesagemDesossaDetalhe::EtiquetasGancheira()
{
    // Returns no list when the reading service has none.
    return servicos_.leitura->EtiquetasGancheira();
}

void TF_PesagemDesossaDetalhe::LiberaLeituraEtiqueta()
{
    // The reading service is released first. Then the reading form is deleted; deleting a null
    // pointer does nothing.
    servicos_.leitura->LiberaLeituraEtiqueta();
    delete F_PesagemDesossaLeituraEtiqueta;
}

void TF_PesagemDesossaDetalhe::DataPacketLeitorPacket(QObject* /*Sender*/, const QString& Str)
{
    weighing::ContextoPesagem c = Contexto();
    // Each packet from the reader goes to the reading service as a code read.
    servicos_.leitura->LeCodigo(c, Str);
}

void TF_PesagemDesossaDetalhe::SpeedButton11Click()
{
    weighing::ContextoPesagem c = Contexto();
    // The reversal service handles the last weighing, with this screen as its parent.
    servicos_.estornos->EstornaUltimaPesagem(c, this);
}

void TF_PesagemDesossaDetalhe::btnEstornarEtiquetasClick()
{
    weighing::ContextoPesagem c = Contexto();
    // The reversal service handles the rack's labels, with this screen as its parent.
    servicos_.estornos->EstornaEtiquetas(c, this);
}

// Both are shown by the label service, with this screen as parent.
void TF_PesagemDesossaDetalhe::MostraPacotesGRF() { servicos_.etiquetas->MostraPacotesGRF(this); }

void TF_PesagemDesossaDetalhe::MostraEscolhaImpressora() { servicos_.etiquetas->MostraEscolhaImpressora(this); }

void TF_PesagemDesossaDetalhe::MostraRetornoMateriaPrima()
{
    weighing::ContextoPesagem c = Contexto();
    // The return service shows the raw-material return, with the weighing context.
    servicos_.retornos->MostraRetornoMateriaPrima(c, this);
}

// ---- weighing::TelaPesagem ---------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::MostraMensagem(const QString& texto, int tamanhoFonte) { ::MostraMensagem(texto, tamanhoFonte); }

// Shows the error through the application's error dialog.
void TF_PesagemDesossaDetalhe::MostraErro(const QString& texto) { ui::ShowError(texto); }

// Shows the same form as the invalid-weight case in Confirma, without sound, and returns Cancelou
// as the form left it.
bool TF_PesagemDesossaDetalhe::MensagemPesoInvalido(const QString& texto, int tamanhoFonte, const QString& textoLog)
{
    std::unique_ptr<TF_MensagensPesagemDesossa> form(new TF_MensagensPesagemDesossa(this, *this));
    QFont f = form->Label1->font();
    f.setPointSize(tamanhoFonte);
    form->Label1->setFont(f);
    form->Label1->setText(texto);
    form->B_Continuar->setVisible(false);
    // The log text is cut to 250 characters, as in the other forms.
    Mensagem = textoLog.left(250);
    ui::ExecModal(*form);
    return Cancelou;
}

void TF_PesagemDesossaDetalhe::FechaPesagem()
{
    // the switch off and "F1-E&ncerrar" pressed: the open weighing is closed (never opened)
    b_Liga->setChecked(false);
    // Closes the legend and the weighing, after the switch is turned off.
    LegendaAbreFecha(false);
    SpeedButton10Click();
}

double TF_PesagemDesossaDetalhe::OrdemProducao() const
{
    // The order id of the current order row, as a number.
    return db::numberOf(CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
}

double TF_PesagemDesossaDetalhe::LocalProducao() const
{
    const TF_PesagemDesossa& lista = Lista();
    // Returns 0 when the list does not use a production place.
    return lista.UsandoLocalProducao ? lista.LocalProducao : 0;
}

// The reader session is closed here and reopened by RetomaLeitor through AbreLeitor.
void TF_PesagemDesossaDetalhe::CedeLeitor() { sessaoLeitor->fecha(); }

void TF_PesagemDesossaDetalhe::RetomaLeitor() { AbreLeitor(); }

void TF_PesagemDesossaDetalhe::PesoConfirmado()
{
    // Shows the confirmed label and hides the message panel when it is visible.
    Label28->setVisible(true);
    if (!pnlMensagem->isHidden())
        pnlMensagem->setVisible(false);
}

// Starts Timer1. EscondePesoConfirmado hides the confirmed label again.
void TF_PesagemDesossaDetalhe::IniciaRelogioConfirmado() { Timer1->start(); }

void TF_PesagemDesossaDetalhe::EscondePesoConfirmado() { Label28->setVisible(false); }

// The same weight request the click path sends.
void TF_PesagemDesossaDetalhe::PedePesoPrix() { sessaoBalanca->pedePeso(); }

void TF_PesagemDesossaDetalhe::AvisaAtividade()
{
    // Posts the same activity event as a confirmation does.
    QCoreApplication::postEvent(this, new QEvent(paradas::EventoAtividade));
}

void TF_PesagemDesossaDetalhe::ProcessaEventos() { devices::EsperaAtual().processaEventos(); }

// Waits through the current wait object, like the 3000 ms pauses above.
void TF_PesagemDesossaDetalhe::Espera(int ms) { devices::EsperaAtual().aguarda(ms); }

// The query the label-first check in Confirma makes.
bool TF_PesagemDesossaDetalhe::EtiquetaPodeFocar() const { return weighing::PodeFocar(Edit6); }

bool TF_PesagemDesossaDetalhe::PainelEtiquetaVisivel() const { return !Panel_Etiqueta->isHidden(); }

bool TF_PesagemDesossaDetalhe::ConfirmaHabilitado() const { return B_Confirma->isEnabled(); }

// Enables or disables the confirm button that Confirma tests.
void TF_PesagemDesossaDetalhe::HabilitaConfirma(bool sim) { B_Confirma->setEnabled(sim); }

bool TF_PesagemDesossaDetalhe::PainelParadaVisivel() const { return !pnlParar->isHidden(); }
