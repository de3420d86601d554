// The weighing screen's label reading: the screen as the reading sees it for one read
// (reading::TelaLeitura, carried out with the screen's controls), the label field's exit, the
// group search behind "OP" and the codes of the label-reading list. Every code goes to the label
// reading service (DataPacketLeitorPacket).
#include "U_PesagemDesossaDetalhe.h"

#include "ControlesPesagem.h"
#include "RegrasModos.h"
#include "U_PesagemDesossa.h"

#include "db/Values.h"
#include "reading/LocalizaOrdem.h"
#include "reading/U_PesagemDesossaLeituraEtiqueta.h"
#include "session/FormRoutines.h"
#include "session/SessionRoutines.h"
#include "ui/C_PesquisaGlobal5.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "ui/Panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <optional>

namespace {

// The paths of hook racks, pallets, grouped-by-lot pallets and traceability labels come with their
// own work; until then such a label is refused in words, never passed over in silence.
const QString kMsgLeituraIndisponivel =
    QStringLiteral("Leitura deste tipo de etiqueta não disponível nesta estação! Verifique!");

} // namespace

// The screen as the label reading sees it during one read.
class TelaLeituraDetalhe final : public reading::TelaLeitura {
public:
    // Holds the screen by reference, so this adapter must not outlive it; each instance starts
    // with no cached day and no accepted product exit.
    explicit TelaLeituraDetalhe(TF_PesagemDesossaDetalhe& tela) : t_(tela) {}

    // Builds a snapshot from the screen's controls, the order line (CampoOrdem), the order-list
    // row (CampoOrdemLista), the production line (CampoLinha) and three parameter queries; only
    // exigeDataAbateDestino is asked again later.
    reading::ContextoLeitura Contexto() override
    {
        TF_PesagemDesossa& lista = t_.Lista();
        reading::ContextoLeitura c;
        c.modo = t_.FormaEntrada();
        c.versaoControleEstoque = t_.versaoControleEstoque;
        c.leituraManual = t_.CheckBox2->isChecked();
        c.pesagemManual = t_.ChkPesagemManual->isChecked();
        c.tipoLeitor = t_.parametroPeriferico.TipoLeitor;
        c.lendo_gancheira = t_.Lida().lendo_gancheira;
        c.vLendoPallet = t_.vLendoPallet;
        c.validandoPallet = t_.ValidandoPallet;
        c.erroUSB = t_.erroUSB;
        c.produto = t_.Edit3->text();
        c.vFormaMovimentacao = t_.vFormaMovimentacao;
        c.processoEtiqueta = t_.ProcessoEtiqueta;
        c.gancheira = t_.cbGancheira->isChecked();
        c.pecasGancheira = t_.SpinGancheira->value();

        c.codigo_empresa = t_.CodigoEmpresa();
        c.id_linha_producao = db::numberOf(t_.CampoLinha(QStringLiteral("ID_LINHA_PRODUCAO")));
        // The desossa date is the list's order date at midnight, not the current time.
        c.data_desossa = QDateTime(lista.DataOrdem(), QTime(0, 0));
        c.nomeTerminal = t_.nomeTerminal;
        c.bloqueiaMateriaPrimaVencida = int(db::numberOf(t_.CampoLinha(QStringLiteral("BLOQUEIA_MATERIA_PRIMA_VENCIDA"))));
        // These three come from the list's Q_Parametros; UTILIZA_QUEBRA_FRIO_DESOSSA and
        // PECAS_MAXIMA_GANCHEIRA below come from the screen's own Q_Parametros.
        const auto parametroLista = [&lista](const char* nome) {
            return int(db::numberOf(db::fieldValue(lista.Q_Parametros, QLatin1String(nome))));
        };
        c.controlaProducaoTerminal = parametroLista("CONTROLA_PRODUCAO_TERMINAL");
        c.localizaMateriaPrimaDesossa = parametroLista("LOCALIZA_MATERIA_PRIMA_DESOSSA");
        c.reclasProdutosEntrDesossa = parametroLista("RECLAS_PRODUTOS_ENTR_DESOSSA");
        c.utilizaQuebraFrioDesossa = int(db::numberOf(db::fieldValue(t_.Q_Parametros, QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA"))));
        // Passed as the raw field value, without the numeric conversion the other parameters get.
        c.pecasMaximaGancheira = db::fieldValue(t_.Q_Parametros, QStringLiteral("PECAS_MAXIMA_GANCHEIRA"));

        c.id_tabela_pcp = db::numberOf(t_.CampoOrdemLista(QStringLiteral("ID_TABELA_PCP")));
        c.id_ordem_producao_lista = db::numberOf(t_.CampoOrdemLista(QStringLiteral("ID_ORDEM_PRODUCAO")));
        c.operacao = t_.CampoOrdemLista(QStringLiteral("OPERACAO")).toString();
        c.data_abate = t_.CampoOrdemLista(QStringLiteral("DATA_ABATE"));
        c.lote_abate_etiqueta = int(db::numberOf(t_.CampoOrdemLista(QStringLiteral("LOTE_ABATE_ETIQUETA"))));
        c.situacao = t_.CampoOrdemLista(QStringLiteral("SITUACAO")).toString();
        c.utiliza_rendimento = t_.utiliza_rendimento;

        c.id_ordem_producao = db::numberOf(t_.CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
        c.id_tabela_pcp_ordem = db::numberOf(t_.CampoOrdem(QStringLiteral("ID_TABELA_PCP")));
        c.codigo_produto_ordem = t_.CampoOrdem(QStringLiteral("CODIGO_PRODUTO")).toString();
        c.sequencial_produto_ordem = db::numberOf(t_.CampoOrdem(QStringLiteral("SEQUENCIAL_PRODUTO")));
        c.id_recepcao_produto_ordem = db::numberOf(t_.CampoOrdem(QStringLiteral("ID_RECEPCAO_PRODUTO")));
        c.id_recepcao_item_rastreado = db::numberOf(t_.CampoOrdem(QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO")));
        c.ignoraLeituraEtiqueta = int(db::numberOf(t_.CampoOrdem(QStringLiteral("IGNORA_LEITURA_ETIQUETA"))));

        c.almoxarifadoDevolucao = db::numberOf(db::fieldValue(t_.Q_ParametrosVendas, QStringLiteral("ALMOXARIFADO_DEVOLUCAO")));
        c.descricaoAlmoxarifadoDevolucao = db::fieldValue(t_.Q_ParametrosVendas, QStringLiteral("DESCRICAO")).toString();
        c.devolucao = int(db::numberOf(db::fieldValue(t_.Q_ParametrosVendas, QStringLiteral("DEVOLUCAO"))));

        // the server's day, asked once per read
        if (!hoje_)
            hoje_ = session::DataHoraServidor(t_.Q_OrdemProducao.database()).date();
        // A later call to Contexto on the same instance reuses the cached day, even if the
        // server's day has turned since.
        c.hoje = *hoje_;
        // Captures this, so the check runs against the screen as it is when the reading service
        // calls it, and needs this adapter still alive then.
        c.exigeDataAbateDestino = [this] { return t_.ExigeDataAbateDestino(); };
        return c;
    }

    // Copies the screen's ten reading flags into the service state; GravaFlags writes the same ten
    // back, so a flag added to one list must be added to the other or it would be read and never
    // stored, or stored from a stale value.
    void LeFlags(reading::EstadoLeitura& e) override
    {
        e.v_erro = t_.v_erro;
        e.Pesando = t_.Pesando;
        e.v_validar_nova_pesagem = t_.v_validar_nova_pesagem;
        e.Nova_Pesagem = t_.Nova_Pesagem;
        e.vUltimoCodigoBarraConfirmado = t_.vUltimoCodigoBarraConfirmado;
        e.vLendoPallet = t_.vLendoPallet;
        e.ValidandoPallet = t_.ValidandoPallet;
        e.erroUSB = t_.erroUSB;
        e.erroEtqGancheira = t_.erroEtqGancheira;
        e.id_tabela_pcp_tendal = t_.id_tabela_pcp_tendal;
    }
    void GravaFlags(const reading::EstadoLeitura& e) override
    {
        t_.v_erro = e.v_erro;
        t_.Pesando = e.Pesando;
        t_.v_validar_nova_pesagem = e.v_validar_nova_pesagem;
        t_.Nova_Pesagem = e.Nova_Pesagem;
        t_.vUltimoCodigoBarraConfirmado = e.vUltimoCodigoBarraConfirmado;
        t_.vLendoPallet = e.vLendoPallet;
        t_.ValidandoPallet = e.ValidandoPallet;
        t_.erroUSB = e.erroUSB;
        t_.erroEtqGancheira = e.erroEtqGancheira;
        t_.id_tabela_pcp_tendal = e.id_tabela_pcp_tendal;
    }

    // A label of only spaces counts as empty.
    bool EtiquetaVazia() override { return t_.Edit6->text().trimmed().isEmpty(); }
    void MostraCodigo(const QString& codigo) override
    {
        // The field is rewritten only when its trimmed text differs, so a code already shown with
        // surrounding spaces is left as typed.
        if (t_.Edit6->text().trimmed() != codigo)
            t_.Edit6->setText(codigo);
    }
    void SuspendeLeitor() override { t_.SuspendeLeitor(); }
    void LiberaLeitor() override { t_.LiberaLeitor(); }
    void SomErro() override { t_.TocarSom(1); }

    // Two paths: MostraMensagem and Painel go through the screen's ExecutaRecusa, the other forms
    // show a dialog here; the clearing, focus and disabling below apply after either path.
    void Recusa(const reading::RecusaLeitura& r) override
    {
        using reading::FormaRecusa;
        using reading::LimpezaLeitura;
        if (r.forma == FormaRecusa::MostraMensagem || r.forma == FormaRecusa::Painel) {
            // the screen's own refusal: its sound, message form and the manual label reset; the
            // reading keeps its flags (a refusal may leave the read good)
            recording::Recusa x;
            x.mensagem = r.mensagem;
            x.tamanhoFonte = r.tamanhoFonte;
            x.forma = r.forma == FormaRecusa::Painel ? recording::FormaMensagem::Painel
                                                      : recording::FormaMensagem::MostraMensagem;
            x.som = r.som;
            // EtiquetaManual becomes the screen's manual-label reset; the switch below does
            // nothing more for it.
            x.limpaLeitura = r.limpeza == LimpezaLeitura::EtiquetaManual;
            const bool erro = t_.v_erro;
            t_.ExecutaRecusa(x);
            // Restores the error flag the screen's refusal may have changed: if v_erro was false
            // before, it is false after, whatever ExecutaRecusa set.
            t_.v_erro = erro;
        } else {
            if (r.som)
                t_.TocarSom(1);
            if (r.forma == FormaRecusa::Informacao)
                ui::ShowInformation(r.mensagem);
            else if (r.forma == FormaRecusa::Erro)
                ui::ShowError(r.mensagem);
            else
                ui::ShowWarning(r.mensagem);
            // In the dialog path EtiquetaManual clears the label only while manual entry is
            // checked; with CheckBox2 unchecked nothing is cleared at all.
            if (r.limpeza == LimpezaLeitura::EtiquetaManual && t_.CheckBox2->isChecked())
                limpaEtiqueta(true);
        }
        switch (r.limpeza) {
        // Etiqueta clears the label and refocuses it; Entrada clears it without focus, wipes the
        // read data and clears the product only when that field is read-only, so a product the
        // operator can edit keeps its text.
        case LimpezaLeitura::Etiqueta: limpaEtiqueta(true); break;
        case LimpezaLeitura::Entrada:
            limpaEtiqueta(false);
            t_.LimpaDados();
            if (t_.Edit3->isReadOnly())
                t_.Edit3->clear();
            break;
        case LimpezaLeitura::EtiquetaManual:
        case LimpezaLeitura::Nenhuma: break;
        }
        switch (r.foco) {
        case reading::FocoRecusa::Produto: weighing::Foca(t_.Edit3); break;
        case reading::FocoRecusa::TaraGancheira:
            if (t_.edtTaraGancheira->isEnabled())
                weighing::Foca(t_.edtTaraGancheira);
            break;
        case reading::FocoRecusa::Painel:
        case reading::FocoRecusa::Nenhum: break;
        }
        // Every control is disabled and then only the exit button enabled again, so the operator
        // can still leave the screen.
        if (r.desabilitaTela) {
            session::HabilitaControles(&t_, false);
            t_.B_Sair->setEnabled(true);
        }
    }

    // Scans the open orders by record number (from 1); when the id is absent the query goes back
    // to its previous record and the screen is left untouched.
    void SelecionaOrdem(double id) override
    {
        db::Query& q = t_.Q_OrdemProducao;
        if (!q.Active())
            return;
        const int antes = q.RecNo();
        // Zero means not found, since records are numbered from 1.
        int achou = 0;
        for (int r = 1; r <= q.RecordCount() && !achou; ++r) {
            q.setRecNo(r);
            if (db::numberOf(db::fieldValue(q, QStringLiteral("ID_ORDEM_PRODUCAO"))) == id)
                achou = r;
        }
        q.setRecNo(achou ? achou : antes);
        if (!achou)
            return;
        t_.PosicionaCombo(t_.cmbOrdemProducao, q);
        t_.txtOrdemProducao->setText(t_.CampoOrdem(QStringLiteral("ID_TABELA_PCP")).toString());
        // The list, grids and carcass number are refreshed only when a different record was
        // chosen; e.g. current record 3 and match at 3 skips them.
        if (achou != antes) {
            // the order list follows, as when the operator chooses the order
            TF_PesagemDesossa& lista = t_.Lista();
            db::Query& ql = lista.Q_PesagemDesossa;
            // Stops at the first list row with this order; if none matches the list stays where it
            // was, but the grids are still refreshed.
            for (int r = 1; ql.Active() && r <= ql.RecordCount(); ++r) {
                ql.setRecNo(r);
                if (db::numberOf(ql.FieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).AsVariant()) == id) {
                    lista.PosicionaOrdem(r);
                    break;
                }
            }
            t_.AtualizaGrids();
            t_.AtualizaNumeroCarcaca();
            t_.Edit1->setValue(t_.numero_carcaca);
        }
        const bool reclassifica = db::numberOf(db::fieldValue(t_.Lista().Q_Parametros, QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA"))) != 0;
        // The product is overwritten with the order's product unless reclassification is on and a
        // product is already typed; e.g. reclassification 1 with product 123 keeps 123,
        // reclassification 0 replaces it.
        if (!(reclassifica && !t_.Edit3->text().trimmed().isEmpty()))
            t_.Edit3->setText(t_.CampoOrdem(QStringLiteral("CODIGO_PRODUTO")).toString());
    }

    // Runs the product field's exit through saiDoProduto, so a later abrePesagem on an unchanged
    // screen does not run it twice.
    void PreencheProduto(const QString& codigo, bool foca) override
    {
        t_.Edit3->setText(codigo);
        if (foca)
            weighing::Foca(t_.Edit3);
        saiDoProduto();
    }
    bool ProdutoPodeFocar() override { return weighing::PodeFocar(t_.Edit3); }
    // A screen without the "estavel" property reads as unstable.
    bool PesoEstavel() override { return t_.lblEstadoBalanca->property("estavel").toBool(); }

    // The fields are filled before the action at the end, so the weighing opened or the
    // confirmation run sees the new product, weight and lookups; a refusal is applied before that
    // action.
    void AplicaCaixa(const reading::CaixaValidada& c) override
    {
        // the box the confirmation consumes
        if (c.caixa && !c.erro())
            t_.AbreLoteEntrada(c.numero_caixa);
        if (c.produto) {
            t_.Edit3->setText(*c.produto);
            t_.MostraDescricaoProduto(c.descricaoProduto);
        }
        if (c.peso)
            t_.Edit2->setValue(*c.peso);
        if (c.pecasGancheira) {
            t_.SpinGancheira->setValue(*c.pecasGancheira);
            // More than one piece turns hook-rack mode on and runs its click handler; with one
            // piece, or with the box already checked, the handler is not run.
            if (*c.pecasGancheira > 1 && !t_.cbGancheira->isChecked()) {
                t_.cbGancheira->setChecked(true);
                t_.cbGancheiraClick();
            }
        }
        if (c.carcaca) {
            posiciona(t_.DBLookupComboBox1, t_.Q_Especie, "ID_ESPECIE_GADO", c.carcaca->id_especie);
            posiciona(t_.DBLookupComboBox2, t_.Q_SiglaTipificacao, "ID_TIPIFICACAO_GADO", c.carcaca->id_tipificacao);
            posiciona(t_.DBLookupComboBox3, t_.Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA", c.carcaca->id_qualidade);
        }
        if (c.caixa) {
            t_.v_apuracao_quantidade_expedida = c.v_apuracao_quantidade_expedida;
            t_.v_tipo_classificacao = c.v_tipo_classificacao;
            t_.Lida().LeuProdutoCompostoBalanca = c.LeuProdutoCompostoBalanca;
        }
        if (c.aplicaFlagsOrdem)
            t_.IgnoraLeituraConferencia();
        if (c.recusa)
            Recusa(*c.recusa);
        switch (c.acao) {
        case reading::AcaoLeitura::AbrePesagem: abrePesagem(); break;
        case reading::AcaoLeitura::Confirma: confirma(); break;
        case reading::AcaoLeitura::Nenhuma: break;
        }
    }

    // Nothing is moved while manual entry is checked; in reader mode focus moves on and the label
    // field is reopened empty for the next code, otherwise the weight field takes focus when it
    // can.
    void FimDaLeitura() override
    {
        if (t_.CheckBox2->isChecked())
            return;
        if (t_.FormaEntrada() == weighing::feLeitor) {
            t_.focusNextChild();
            t_.Edit6->setEnabled(true);
            t_.Edit6->clear();
        } else if (weighing::PodeFocar(t_.Edit2)) {
            weighing::Foca(t_.Edit2);
        }
    }
    // Acts only when the checkbox is visible on the screen; its click handler is called explicitly
    // after setChecked.
    void DesligaEntradaManual() override
    {
        if (t_.CheckBox2->isVisibleTo(&t_)) {
            t_.CheckBox2->setChecked(false);
            t_.CheckBox2Click();
        }
    }

    void LeituraGancheira() override { indisponivel(); }
    bool AlimentarPalletTendal() override { return false; }
    void LeituraPallet() override { indisponivel(); }
    // Refused in words like the other unavailable paths, and reports that nothing was fed.
    bool AlimentarPalletAgrupadoPorLote() override
    {
        indisponivel();
        return false;
    }

    bool ValidaDestinoCarcaca(const QString& lado) override
    {
        // A failed destination check marks the read as an error for the service.
        if (t_.ValidaDestinoCarcaca(lado))
            return true;
        t_.v_erro = true;
        return false;
    }
    // Each lookup is locked even when no row matches the carcass's value.
    void AplicaCarcaca(const reading::CaixaValidada::Carcaca& c) override
    {
        posiciona(t_.DBLookupComboBox1, t_.Q_Especie, "ID_ESPECIE_GADO", c.id_especie);
        posiciona(t_.DBLookupComboBox2, t_.Q_SiglaTipificacao, "ID_TIPIFICACAO_GADO", c.id_tipificacao);
        posiciona(t_.DBLookupComboBox3, t_.Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA", c.id_qualidade);
    }
    // The list of a hook's labels (kept by the reading service) on its form, on top of the screen.
    void EtiquetasLidas(const std::shared_ptr<reading::ListaEtiquetasLidas>& lista) override
    {
        // A form built for another list is destroyed first; the QPointer then reads null, so a new
        // form is built below, and a null list only closes the old one.
        QPointer<TF_PesagemDesossaLeituraEtiqueta>& f = t_.F_PesagemDesossaLeituraEtiqueta;
        if (f && f->lista() != lista)
            delete f;
        if (!lista)
            return;
        if (!f) {
            TF_PesagemDesossaLeituraEtiqueta::Tela tela;
            // The same keyboard-reader test as Edit6Exit; the two must agree on when the reader
            // types into the field.
            tela.leitorTeclado = [&t = t_] {
                const int modo = t.FormaEntrada();
                return t.CheckBox2->isChecked() && (modo == weighing::feLeitor || modo == weighing::feLeitorBalanca)
                       && t.parametroPeriferico.TipoLeitor == u"L";
            };
            // Codes entered on the form go back through LerCodigoBarraAcumulado to the reading
            // service.
            tela.leCodigo = [&t = t_](const QString& codigo) { t.LerCodigoBarraAcumulado(codigo); };
            f = new TF_PesagemDesossaLeituraEtiqueta(lista, std::move(tela), &t_);
        }
        // The summary is refreshed on every call, and the form shown again if hidden.
        f->AtualizaResumoEtiquetas();
        if (f->isHidden())
            f->show();
    }
    // The label form is hidden, not destroyed; then a scale-reader screen with automatic weighing
    // opens the weighing, a scale-reader screen with manual weighing waits on the weight field for
    // a new weighing, and other modes confirm only while reading a hook rack.
    void FinalizaLeituraEtiquetas() override
    {
        if (t_.versaoControleEstoque == 2)
            t_.pnlMensagem->show();
        if (t_.F_PesagemDesossaLeituraEtiqueta)
            t_.F_PesagemDesossaLeituraEtiqueta->hide();
        const int modo = t_.FormaEntrada();
        if (modo == weighing::feLeitorBalanca && !t_.ChkPesagemManual->isChecked()) {
            abrePesagem();
        } else if (modo == weighing::feLeitorBalanca) {
            if (weighing::PodeFocar(t_.Edit2))
                weighing::Foca(t_.Edit2);
            t_.Nova_Pesagem = true;
        } else if (t_.Lida().lendo_gancheira) {
            confirma();
        }
    }

private:
    // What the product field's exit reads from the screen: the product, the order line and the
    // order-list row, the mode, the lot, the hook rack and the tare panels it fills.
    QString estadoDoProduto()
    {
        const auto sim = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
        // Ten values joined with the 0x1f separator form a fingerprint; booleans appear as 1 or 0,
        // e.g. product 100 on order 7 starts with 100, the separator, 7. Any change in any value
        // makes abrePesagem run the exit again.
        return QStringList{t_.Edit3->text().trimmed(),
                           t_.CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")).toString(),
                           t_.CampoOrdemLista(QStringLiteral("ID_ORDEM_PRODUCAO")).toString(),
                           QString::number(t_.FormaEntrada()),
                           t_.Edit4->text().trimmed(),
                           sim(t_.cbGancheira->isChecked()),
                           QString::number(t_.SpinGancheira->value()),
                           sim(t_.NumEdit1->isHidden()),
                           sim(t_.edtTaraGancheira->isHidden()),
                           sim(t_.pnlRecipienteIndustrial->isHidden())}
            .join(QChar(0x1f));
    }
    // "F1-&Abrir": the weighing opens after the product field's exit, unless that already ran in this
    // read on what the screen shows now.
    void abrePesagem()
    {
        // saidaProduto_ is empty until an exit is accepted, so the first opening of a read always
        // runs the exit, and so does the next after a rejected one.
        if (saidaProduto_ != estadoDoProduto())
            saiDoProduto();
        // The button is enabled and captioned for opening before its click handler is called
        // directly.
        t_.SpeedButton10->setEnabled(true);
        t_.LegendaAbreFecha(true);
        t_.SpeedButton10Click();
    }
    void confirma()
    {
        // The confirm button is enabled before its handler is called with the button itself as
        // sender.
        t_.B_Confirma->setEnabled(true);
        t_.B_ConfirmaClick(t_.B_Confirma);
    }
    // The product field's exit; what it ran on is kept when it accepted the product.
    void saiDoProduto()
    {
        t_.Edit3Exit(nullptr);
        // The fingerprint is taken after Edit3Exit, so values the exit itself changed are part of
        // what was accepted.
        saidaProduto_ = t_.v_erro ? std::nullopt : std::optional<QString>(estadoDoProduto());
    }

    // Clears the field and the read's stored barcode, so the same code can be read again; focus is
    // given only when asked and possible.
    void limpaEtiqueta(bool foca)
    {
        t_.Edit6->setEnabled(true);
        t_.Edit6->clear();
        t_.Lida().CodBarra.clear();
        if (foca && weighing::PodeFocar(t_.Edit6))
            weighing::Foca(t_.Edit6);
    }
    // A lookup set to the carcass's value and locked.
    static void posiciona(QComboBox* combo, db::Query& q, const char* campo, const QVariant& valor)
    {
        if (q.Active() && !valor.isNull()) {
            for (int r = 1; r <= q.RecordCount(); ++r) {
                q.setRecNo(r);
                if (db::numberOf(db::fieldValue(q, QLatin1String(campo))) == db::numberOf(valor)) {
                    const QSignalBlocker bloqueio(combo);
                    combo->setCurrentIndex(r - 1);
                    break;
                }
            }
        }
        combo->setEnabled(false);
    }
    void indisponivel()
    {
        reading::RecusaLeitura r = reading::RejeitaLeitura(kMsgLeituraIndisponivel, 20);
        Recusa(r);
        // Set after Recusa, since a refusal through the screen's own form puts the flag back to
        // what it was.
        t_.v_erro = true;
    }

    // The screen this adapter reads and drives.
    TF_PesagemDesossaDetalhe& t_;
    // The server's day, filled on the first Contexto call.
    std::optional<QDate> hoje_;
    std::optional<QString> saidaProduto_; // the screen the product field's exit last accepted in this read
};

// Each call gives a new adapter bound to this screen, so the cached day and product exit start
// empty; the caller owns it.
std::unique_ptr<reading::TelaLeitura> TF_PesagemDesossaDetalhe::PortaLeitura()
{
    return std::make_unique<TelaLeituraDetalhe>(*this);
}

// Codes from the label list reach the service with no sender field, unlike Edit6Exit, which passes
// Edit6.
void TF_PesagemDesossaDetalhe::LerCodigoBarraAcumulado(const QString& StringLida) { DataPacketLeitorPacket(nullptr, StringLida); }

void TF_PesagemDesossaDetalhe::Edit6Exit()
{
    // The untrimmed text is checked here: a label of only spaces locks the field, yet sends no
    // code below.
    if (!Edit6->text().isEmpty())
        Edit6->setEnabled(false);
    const int modo = FormaEntrada();
    const bool teclado = CheckBox2->isChecked() && (modo == weighing::feLeitor || modo == weighing::feLeitorBalanca)
                         && parametroPeriferico.TipoLeitor == u"L";
    // With the reader typing into the field, the USB flags are reset before the code is read, so
    // only this read can set them again.
    if (teclado) {
        leitor_usb = false;
        erroUSB = false;
    }
    const QString codigo = Edit6->text().trimmed();
    if (!codigo.isEmpty())
        DataPacketLeitorPacket(Edit6, codigo);
    // A USB error during the read reopens the field empty and drops the stored barcode.
    if (erroUSB) {
        Edit6->clear();
        Lida().CodBarra.clear();
        Edit6->setEnabled(true);
    }
    // A USB reader or a USB error turns manual entry on, through the same click handler the
    // checkbox runs.
    if (leitor_usb || erroUSB) {
        CheckBox2->setChecked(true);
        CheckBox2Click();
    }
}

// The group search needs a product; without one it only warns.
void TF_PesagemDesossaDetalhe::btnOpClick()
{
    const QString produto = Edit3->text().trimmed();
    if (produto.isEmpty()) {
        ui::ShowWarning(reading::kMsgBuscaSemProduto);
        return;
    }
    // Focus goes to the label field before the search opens.
    weighing::Foca(Edit6);
    QVariant escolhido;
    // The group query is bound to the product; a chosen value is put into the label field and read
    // through Edit6Exit like a typed code, while a cancelled search leaves the field as it was.
    if (PesquisaGlobal().Open(reading::Q_BuscaGruposEtiqueta.text(), 4, escolhido, QString(), pgWordSearch, 1, 1,
                              [&produto](db::Query& q) { reading::BindBuscaGruposEtiqueta(q, produto); })) {
        Edit6->setEnabled(true);
        Edit6->setText(escolhido.toString());
        Edit6Exit();
    }
}
