// The weighing screen's live weight: readings of the serial and network scales through the generic
// and fixed-model readers, the display, readiness and the automatic confirmation; the scale
// switch, "Peso Confirmado!", and every tare (trolley, hook rack, balance beam, industrial
// recipient with rods, fixed tares).
#include "U_PesagemDesossaDetalhe.h"

#include "ControlesPesagem.h"
#include "U_PesagemDesossa.h"

#include "app/Exceptions.h"
#include "app/FormatSettings.h"
#include "app/NumberFormat.h"
#include "db/Sql.h"
#include "db/Values.h"
#include "db/Transaction.h"
#include "devices/ComDataPacket.h"
#include "devices/Interacao.h"
#include "devices/LeituraFixa.h"
#include "devices/SessaoBalanca.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "ui/U_Mensagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// Drives the live weight on the weighing detail form, along with its scale switch and its tares.
// RecebeLeitura handles one scale reading at a time and passes each one to the fixed-model reader
// or the generic reader, depending on the peripheral's routine type. Each reader fills an input
// struct from form state and calls a weighing:: function. It then copies the returned flags back,
// shows gross and net with a colour and a stability state, and enables or disables the confirm
// button according to the result's readiness. The Mostra* helpers set a label's text and also
// store its number in the session's mostrador, which later readings and the tare exits read back.
// Tares come from the trolley, hook-rack and balance-beam edits and from the cached recipient
// total, loaded from company parameters or the product, and each tare change redraws the tare and
// net figures.
const db::Sql S_CarregaTaraFixa{"weighing.Detalhe.CarregaTaraFixa", {
    " SELECT /*PRG #5107*/ TARA_FIXA_DESOSSA, TARA_CARRETILHA, TARA_GANCHEIRA    FROM KORVA_PCP.Parametros   WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"}};

const db::Sql S_PaineisTara{"weighing.Detalhe.habilitaPaineisTara", {
    "Select  p.utiliza_recipiente_industrial , p.tara_vara from korva_ven.produto p",
    " Where p.codigo_produto = :codigo_produto "}};

const db::Sql S_RecipienteIndustrial{"weighing.Detalhe.Q_RecipienteIndustrial", {
    "select r.codigo ,",
    "r.descricao ,",
    "r.peso,",
    "r.id_recipiente_industrial",
    "from korva_pcp.recipiente_industrial r",
    "order by codigo"}};

// The product's last weighing on this line today: the recipient and rods it used.
const db::Sql S_SugereRecipiente{"weighing.Detalhe.SugereRecipiente", {
    "select pd.id_recipiente_industrial , pd.qtde_vara      ",
    "  from korva_pec.pesagem_desossa pd ,                  ",
    "       korva_pcp.ordem_producao op ,                   ",
    "       korva_pcp.tabela_pcp t  ,                       ",
    "       korva_ven.produto pr                            ",
    " where pd.id_ordem_producao   = op.id_ordem_producao   ",
    "   and op.id_tabela_pcp       = t.id_tabela_pcp        ",
    "   and t.id_linha_producao    = :id_linha_producao     ",
    "   and pr.sequencial_produto  = pd.sequencial_produto  ",
    "   and pr.codigo_produto      = :codigo_produto        ",
    "   and trunc(pd.data_movimento)      >= trunc(sysdate())        ",
    "  order by  pd.id_pesagem_desossa desc                 "}};

const db::Sql S_TaraGancheiraProduto{"weighing.Detalhe.TaraGancheiraProduto", {
    "Select /*PRG #5107*/ p.tara_gancheira, p.tara_balancim from korva_ven.produto p ",
    " Where p.codigo_produto = :codigo_produto "}};

// BuscaTaraParametro: the two tare columns of the company's parameters it is asked for.
const db::Sql S_TaraCarretilhaParametro{"weighing.Detalhe.BuscaTaraParametro.TARA_CARRETILHA", {
    " SELECT /*PRG #5107*/ TARA_CARRETILHA   FROM KORVA_PCP.Parametros ",
    "  WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"}};
const db::Sql S_TaraGancheiraParametro{"weighing.Detalhe.BuscaTaraParametro.TARA_GANCHEIRA", {
    " SELECT /*PRG #5107*/ TARA_GANCHEIRA   FROM KORVA_PCP.Parametros ",
    "  WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"}};

// Maps a weight colour to RGB; Vermelho, and any value the switch does not handle, ends in red.
QColor corDoPeso(weighing::CorPeso c)
{
    switch (c) {
    case weighing::CorPeso::Verde: return QColor(0, 255, 0);
    case weighing::CorPeso::Amarelo: return QColor(255, 255, 0);
    case weighing::CorPeso::Neutra: return QColor(200, 200, 200);
    case weighing::CorPeso::Vermelho: break;
    }
    return QColor(255, 0, 0);
}

// palette() returns a copy, so the colour is set on that copy and assigned back; only WindowText
// changes.
void pinta(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

} // namespace

// ---- Tares shown and subtracted -------------------------------------------------------------------

weighing::Taras TF_PesagemDesossaDetalhe::TarasAtuais() const
{
    // The recipient tare comes from the cached vTaraTotalRecipiente, which only setTaraRecipiente
    // updates, not from a widget.
    return {NumEdit1->Value(), edtTaraGancheira->Value(), vTaraTotalRecipiente, edtTaraBalancim->Value()};
}

// The formatted TaraTotal goes through MostraTaraTexto, which parses it back into the session's
// mostrador.tara.
void TF_PesagemDesossaDetalhe::MostraTara() { MostraTaraTexto(weighing::FormataTara(TaraTotal())); }

void TF_PesagemDesossaDetalhe::MostraBruto(const QString& texto)
{
    Label8->setText(texto);
    // An empty text stores zero, so a cleared display (lost signal) counts as a zero gross in
    // later net calculations such as NumEdit1Exit.
    Sessao().mostrador.bruto = texto.isEmpty() ? 0 : weighing::NumeroDoTexto(texto);
}

void TF_PesagemDesossaDetalhe::MostraTaraTexto(const QString& texto)
{
    Label19->setText(texto);
    // Stored as an absolute value: a shown "-1.250" stores 1.25.
    Sessao().mostrador.tara = texto.isEmpty() ? 0 : std::abs(weighing::NumeroDoTexto(texto));
}

void TF_PesagemDesossaDetalhe::MostraLiquido(const QString& texto)
{
    Label22->setText(texto);
    Sessao().mostrador.liquido = texto.isEmpty() ? 0 : weighing::NumeroDoTexto(texto);
    // liquidoMostrado separates a cleared display from a net of zero; MostraEstadoBalanca shows no
    // stable or unstable state until it is set.
    Sessao().mostrador.liquidoMostrado = !texto.isEmpty();
}

bool TF_PesagemDesossaDetalhe::TestaReal(const QString& Linha) { return weighing::TestaReal(Linha); }

// ---- Arrival of a reading ------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::RecebeLeitura(const devices::LeituraBalanca& leitura)
{
    if (lendoBalanca_) {
        // a message box of the confirmation is open: only the newest reading waits (each of them
        // would otherwise start its own confirmation when the box closes)
        leituraPendente_ = std::make_unique<devices::LeituraBalanca>(leitura);
        return;
    }
    // The rollback restores false when the loop ends or throws, so readings that arrive while a
    // confirmation box is open are queued instead of nesting.
    QScopedValueRollback<bool> lendo(lendoBalanca_, true);
    devices::LeituraBalanca atual = leitura;
    // There is a single pending slot: if three readings arrive during one box, the third
    // overwrites the second, and only the first and the third are handled.
    for (;;) {
        // each reading is an event of its own: an error of one does not hold back the next
        korva::app::Guarded(this, [&] {
            // Network readings skip the separator setup and the one-packet confirmation of the
            // serial path.
            if (atual.rede)
                ssClientBalancaRead(atual);
            else
                ComDataPacketBalancaPacket(ComDataPacketBalanca, atual);
        });
        if (!leituraPendente_)
            break;
        // Copied out before reset(), which destroys the pending object.
        atual = *leituraPendente_;
        leituraPendente_.reset();
    }
}

void TF_PesagemDesossaDetalhe::ComDataPacketBalancaPacket(QObject* /*Sender*/, const devices::LeituraBalanca& leitura)
{
    // The separators are set through FormatSettings' static setters before the readers parse and
    // format the weight.
    korva::app::FormatSettings::SetDecimalSeparator(u'.');
    korva::app::FormatSettings::SetThousandSeparator(u',');
    // Any routine type other than "G", an empty one included, uses the fixed-model reader.
    if (parametroPeriferico.TipoRotinaBalanca != u"G")
        LeituraFixa(leitura.texto);
    else
        LeituraGenerica(leitura);
    // a one-packet scale answers the weight request of F5: the confirmation goes on with it
    if (parametroPeriferico.protocoloBalancaPrix == 1)
        B_ConfirmaClick(ComDataPacketBalanca);
}

// Same routing as the serial path, without the separator setup or the Prix confirmation.
void TF_PesagemDesossaDetalhe::ssClientBalancaRead(const devices::LeituraBalanca& leitura)
{
    if (parametroPeriferico.TipoRotinaBalanca != u"G")
        LeituraFixa(leitura.texto);
    else
        LeituraGenerica(leitura);
}

// ---- The scale's state -------------------------------------------------------------------------------

bool TF_PesagemDesossaDetalhe::PesoDaBalanca() const
{
    // True only in scale or reader-plus-scale entry mode, with manual weighing unchecked and no
    // arquivo_balanca file configured.
    const int modo = FormaEntrada();
    return (modo == weighing::feBalanca || modo == weighing::feLeitorBalanca) && !ChkPesagemManual->isChecked()
           && arquivo_balanca.isEmpty();
}

void TF_PesagemDesossaDetalhe::MostraEstadoBalanca()
{
    using devices::EstadoDispositivo;
    QString texto;
    QColor c = Qt::white;
    // Fechado leaves the label blank and white.
    switch (sessaoBalanca->estado()) {
    case EstadoDispositivo::Fechado: break;
    case EstadoDispositivo::Aguardando: texto = tr("AGUARDANDO A BALANÇA"); break;
    case EstadoDispositivo::SemSinal:
    case EstadoDispositivo::Perdido:
        texto = tr("SEM SINAL DA BALANÇA");
        c = corDoPeso(weighing::CorPeso::Vermelho);
        break;
    case EstadoDispositivo::ComSinal:
        // A last reading numbered 0 is treated as no reading received yet.
        if (sessaoBalanca->ultimaLeitura().numero == 0 || !Sessao().mostrador.liquidoMostrado)
            break; // nothing read yet
        // MostraPeso stores the last reading's stability as a property of this label, and it is
        // read back here.
        if (lblEstadoBalanca->property("estavel").toBool()) {
            texto = tr("ESTÁVEL");
            c = corDoPeso(weighing::CorPeso::Verde);
        } else {
            texto = tr("INSTÁVEL");
            c = corDoPeso(weighing::CorPeso::Amarelo);
        }
        break;
    }
    lblEstadoBalanca->setText(texto);
    pinta(lblEstadoBalanca, c);
}

void TF_PesagemDesossaDetalhe::EstadoBalancaMudou()
{
    // The display is cleared only when the session is in use, has lost its signal and the weight
    // comes from the scale; in every case the state label is refreshed.
    if (!sessaoBalanca->temSinal() && sessaoBalanca->emUso() && PesoDaBalanca()) {
        // no weight without a signal: nothing shown, nothing to record, not ready
        MostraBruto(QString());
        MostraLiquido(QString());
        // Only with a weighing open are the weight to record and Edit2 zeroed.
        if (Pesando) {
            Peso_Gravar = 0;
            Edit2->setValue(0);
        }
        NaoProntoParaConfirmar();
    }
    MostraEstadoBalanca();
}

void TF_PesagemDesossaDetalhe::MostraJanelaPeso()
{
    // The window comes from the product's average weight and the minimum and maximum limits in
    // Q_Parametros; the label is empty when no window exists.
    const weighing::JanelaPeso j = weighing::JanelaDoProduto(
        PesoMedioProduto, db::numberOf(db::fieldValue(Q_Parametros, QStringLiteral("LIMITE_PESO_MINIMO"))),
        db::numberOf(db::fieldValue(Q_Parametros, QStringLiteral("LIMITE_PESO_MAXIMO"))));
    lblJanelaPeso->setText(j.existe ? tr("Faixa") + QStringLiteral(" ") + weighing::FormataJanela(j) : QString());
}

// ---- The readers -----------------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::MostraPeso(double bruto, double liquido, weighing::CorPeso c, bool estavel)
{
    // Gross and net are set before the stability property so that MostraEstadoBalanca, which reads
    // liquidoMostrado and "estavel", sees this reading.
    MostraBruto(weighing::FormataPeso(bruto));
    MostraLiquido(weighing::FormataPeso(liquido));
    pinta(Label22, corDoPeso(c));
    lblEstadoBalanca->setProperty("estavel", estavel);
    MostraEstadoBalanca();
    // The signal goes out only after the labels are updated.
    emit pesoMostrado(bruto, liquido);
}

void TF_PesagemDesossaDetalhe::LeituraGenerica(const devices::LeituraBalanca& leitura)
{
    try {
        // the pause between readings (TempoEspera) and the parsing are the scale session's
        weighing::EntradaLeituraGenerica e;
        e.pesando = Pesando;
        e.estavel = leitura.estavel;
        e.bruto = leitura.peso;
        e.taraMostrada = Sessao().mostrador.tara;
        e.taras = TarasAtuais();
        e.pesoMinimoBalanca = PesoMinimoBalanca;
        e.novaPesagem = Nova_Pesagem;
        e.validarNovaPesagem = v_validar_nova_pesagem;
        // The last recorded weight is the "Peso" column of Q_Principal's current row.
        e.ultimoPesoRegistrado = db::numberOf(db::fieldValue(Q_Principal, QStringLiteral("Peso")));
        const weighing::ResultadoLeitura r = weighing::LeituraGenerica(e);
        if (r.mostra)
            MostraPeso(r.bruto, r.liquido, r.cor, r.estavel);
        // Peso_Gravar is overwritten only when the result carries a value; otherwise it keeps its
        // previous value.
        if (r.pesoGravar)
            Peso_Gravar = *r.pesoGravar;
        Nova_Pesagem = r.novaPesagem;
        v_validar_nova_pesagem = r.validarNovaPesagem;
        AplicaLeitura(r);
    } catch (const korva::app::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        Nova_Pesagem = false;
        ui::MessageBox(QStringLiteral("Erro na Rotina de Pesagem Genérica. Erro:") + QString::fromUtf8(e.what()),
                       QStringLiteral(".:: Erro ::."), QMessageBox::Critical, QMessageBox::Ok);
    }
}

void TF_PesagemDesossaDetalhe::LeituraFixa(const QString& Str)
{
    // Linha holds the raw packet only while it is parsed and is cleared afterwards.
    Linha = Str;
    TF_PesagemDesossa& lista = Lista();
    db::Query& estacao = lista.Q_Parametro_Balanca;
    const auto coluna = [&estacao](const char* nome) { return db::fieldValue(estacao, QLatin1String(nome)); };
    // Scale model, string bounds, stability and weight positions, and expected length all come
    // from the list form's Q_Parametro_Balanca row.
    const devices::LeituraModelo leitura = devices::ExtraiLeituraFixa(
        Linha, coluna("BALANCA").toString(), int(db::numberOf(coluna("INICIO_STRING"))), int(db::numberOf(coluna("FIM_STRING"))),
        int(db::numberOf(coluna("POSICOES_ESTAB"))), int(db::numberOf(coluna("POSICOES_PESO"))), int(db::numberOf(coluna("TAMANHO_STRING"))));
    weighing::EntradaLeituraFixa e;
    e.pesando = Pesando;
    e.leitura = leitura;
    e.caracterEstab = coluna("CARACTER_ESTAB").toString();
    e.decimais = int(lista.numero_decimais);
    e.taraTotal = TaraTotal();
    e.taraMostrada = Sessao().mostrador.tara;
    e.pesoMinimoBalanca = PesoMinimoBalanca;
    e.novaPesagem = Nova_Pesagem;
    // with no weighing open the reading is only shown: the comparison and the flags stay
    const weighing::ResultadoLeitura r = weighing::LeituraFixa(e, comparacaoFixa);
    if (r.mostra)
        MostraPeso(r.bruto, r.liquido, r.cor, r.estavel);
    Linha.clear();
    // Without an open weighing, Peso_Gravar, Nova_Pesagem and readiness are left unchanged.
    if (!Pesando)
        return;
    if (r.pesoGravar)
        Peso_Gravar = *r.pesoGravar;
    Nova_Pesagem = r.novaPesagem;
    AplicaLeitura(r);
}

void TF_PesagemDesossaDetalhe::AplicaLeitura(const weighing::ResultadoLeitura& r)
{
    // Nenhuma leaves the confirm button as it is.
    switch (r.prontidao) {
    case weighing::Prontidao::Pronto: ProntoParaConfirmar(); break;
    case weighing::Prontidao::NaoPronto: NaoProntoParaConfirmar(); break;
    case weighing::Prontidao::Nenhuma: break;
    }
}

void TF_PesagemDesossaDetalhe::ProntoParaConfirmar()
{
    // Edit2 receives the weight to record before any automatic click, so the confirmation sees it.
    Edit2->setValue(Peso_Gravar);
    B_Confirma->setEnabled(true);
    const int modo = FormaEntrada();
    // Automatic confirmation (CheckBox1) takes precedence over the reader option (CheckBox2).
    if (CheckBox1->isChecked()) {
        B_Confirma->click();
        // whatever came of it (recorded, refused, nothing to record), the next automatic
        // confirmation waits for a new weighing: an unstable or light reading first
        Nova_Pesagem = false;
    } else if (CheckBox2->isChecked() && (modo == weighing::feLeitor || modo == weighing::feLeitorBalanca)
               && parametroPeriferico.TipoLeitor == u"L") {
        leitor_usb = true;
    }
    // CheckBox2 is synced to leitor_usb, which this method can only set to true.
    CheckBox2->setChecked(leitor_usb);
    CheckBox2Click();
}

void TF_PesagemDesossaDetalhe::NaoProntoParaConfirmar()
{
    // Without a ready reading the button stays enabled only for manual weighing or the one-packet
    // Prix protocol.
    B_Confirma->setEnabled(ChkPesagemManual->isChecked() || parametroPeriferico.protocoloBalancaPrix == 1);
}

void TF_PesagemDesossaDetalhe::ReiniciaComparacao() { comparacaoFixa.reinicia(); }

// ---- The scale switch and "Peso Confirmado!" --------------------------------------------------------

void TF_PesagemDesossaDetalhe::b_LigaOn()
{
    // The timer, the comparison reset and the read flags apply only when a scale file is
    // configured.
    b_Liga->setText(tr("Balança Ligada"));
    if (!arquivo_balanca.isEmpty()) {
        Timer2->start();
        ligou = 1;
        ReiniciaComparacao();
        xleu_peso1 = false;
        xleu_peso2 = true;
    }
    if (weighing::PodeFocar(Edit2))
        Edit2->setFocus(Qt::OtherFocusReason);
    B_Confirma->setEnabled(ChkPesagemManual->isChecked() || parametroPeriferico.protocoloBalancaPrix == 1);
    // An existing file at arquivo_balanca is deleted when the scale is switched on.
    if (!arquivo_balanca.isEmpty() && QFile::exists(arquivo_balanca))
        QFile::remove(arquivo_balanca);
}

void TF_PesagemDesossaDetalhe::b_LigaOff()
{
    b_Liga->setText(tr("Balança Desligada"));
    Timer2->stop();
    const double t = TaraTotal();
    // Edit2 gets minus the tare as formatted to three decimals and parsed back: a tare of 2.5
    // gives -2.5 in Edit2 and "-2.500" as the net.
    Edit2->setValue(-weighing::NumeroDoTexto(korva::app::FormatFloat(QStringLiteral("0.000"), t)));
    MostraBruto(weighing::FormataPeso(0));
    // the net of an empty scale: minus the tare ("0.000" without a tare)
    MostraLiquido(korva::app::FormatFloat(QStringLiteral("0.000"), -t));
    pinta(Label22, corDoPeso(weighing::CorPeso::Vermelho));
    B_Confirma->setEnabled(ChkPesagemManual->isChecked() || parametroPeriferico.protocoloBalancaPrix == 1);
    // Switching off also cancels any pending automatic confirmation.
    Nova_Pesagem = false;
}

void TF_PesagemDesossaDetalhe::Timer1Timer()
{
    Label28->setVisible(false);
    // Timer1 is stopped on its first tick, so the label stays hidden until MostraPesoConfirmado
    // starts it again.
    Timer1->stop();
}

void TF_PesagemDesossaDetalhe::MostraPesoConfirmado()
{
    // "Peso Confirmado!" stays visible until Timer1 fires.
    Label28->setVisible(true);
    Timer1->start();
}

// ---- Tares ------------------------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::CarregaTaraFixa()
{
    // With the recipient panel shown, the product's trolley and hook tares become zero, the
    // parameters are not read, and tara_fixa keeps its previous value.
    if (!pnlRecipienteIndustrial->isHidden()) {
        tara_carretilha_produto = 0;
        tara_gancheira_produto = 0;
        return;
    }
    tara_fixa = false;
    db::Query q(Q_OrdemProducao.database());
    q.setSQL(S_CarregaTaraFixa);
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).setFloat(db::numberOf(Lista().CampoLinha(QStringLiteral("CODIGO_EMPRESA"))));
    q.Open();
    if (!q.IsEmpty()) {
        // A TARA_FIXA_DESOSSA value of 1 loads both parameter tares and locks the edits; any other
        // value keeps the edits' contents and unlocks them.
        const bool fixa = db::numberOf(q.FieldByName(QStringLiteral("TARA_FIXA_DESOSSA")).AsVariant()) == 1;
        if (fixa) {
            NumEdit1->setValue(db::numberOf(q.FieldByName(QStringLiteral("TARA_CARRETILHA")).AsVariant()));
            edtTaraGancheira->setValue(db::numberOf(q.FieldByName(QStringLiteral("TARA_GANCHEIRA")).AsVariant()));
        }
        tara_fixa = fixa;
        NumEdit1->setEnabled(!fixa);
        edtTaraGancheira->setEnabled(!fixa);
    } else {
        NumEdit1->setEnabled(true);
        edtTaraGancheira->setEnabled(true);
    }
    // The product tares take whatever the edits hold now, loaded or typed.
    tara_carretilha_produto = NumEdit1->Value();
    tara_gancheira_produto = edtTaraGancheira->Value();
}

double TF_PesagemDesossaDetalhe::BuscaTaraParametro(const QString& coluna)
{
    // The name is trimmed and upper-cased; any name other than the two known columns returns 0
    // without a query.
    const QString c = coluna.trimmed().toUpper();
    const db::Sql* sql = c == u"TARA_CARRETILHA" ? &S_TaraCarretilhaParametro
                         : c == u"TARA_GANCHEIRA" ? &S_TaraGancheiraParametro
                                                  : nullptr;
    if (!sql)
        return 0;
    db::Database& banco = Q_OrdemProducao.database();
    try {
        // The savepoint is released only after a successful read; any std::exception yields 0.
        db::Savepoint sp(banco);
        db::Query q(banco);
        q.setSQL(*sql);
        q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).setFloat(db::numberOf(Lista().CampoLinha(QStringLiteral("CODIGO_EMPRESA"))));
        q.Open();
        const double v = q.IsEmpty() ? 0 : db::numberOf(q.Fields(0).AsVariant());
        sp.release();
        return v;
    } catch (const std::exception&) {
        return 0;
    }
}

void TF_PesagemDesossaDetalhe::habilitaPaineisTara(const QString& vCodigoProduto)
{
    db::Query q(Q_OrdemProducao.database());
    q.setSQL(S_PaineisTara);
    db::bindTypedNumber(q.ParamByName(QStringLiteral("codigo_produto")), vCodigoProduto);
    q.Open();
    // A recipient is used only when the product row exists and its flag is 1.
    const bool recipiente = !q.IsEmpty() && db::numberOf(q.FieldByName(QStringLiteral("UTILIZA_RECIPIENTE_INDUSTRIAL")).AsVariant()) == 1;
    // Reader-only entry always uses the hook-rack panel, and the rod tare is cleared.
    if (!recipiente || FormaEntrada() == weighing::feLeitor) {
        pnlRecipienteIndustrial->setVisible(false);
        pnlTaraGancheira->setVisible(true);
        vtaraVara = 0;
        return;
    }
    pnlTaraGancheira->setVisible(false);
    pnlRecipienteIndustrial->setVisible(true);
    Q_RecipienteIndustrial.Close();
    Q_RecipienteIndustrial.setSQL(S_RecipienteIndustrial);
    Q_RecipienteIndustrial.Open();
    {
        // Signals are blocked while the combo is filled; the query is left on its first row to
        // match index 0, because setTaraRecipiente reads PESO from the current row.
        const QSignalBlocker bloqueio(cmbRecipienteIndustrial);
        cmbRecipienteIndustrial->clear();
        for (Q_RecipienteIndustrial.First(); !Q_RecipienteIndustrial.Eof(); Q_RecipienteIndustrial.Next())
            cmbRecipienteIndustrial->addItem(Q_RecipienteIndustrial.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                             Q_RecipienteIndustrial.FieldByName(QStringLiteral("CODIGO")).AsVariant());
        Q_RecipienteIndustrial.First();
        cmbRecipienteIndustrial->setCurrentIndex(cmbRecipienteIndustrial->count() > 0 ? 0 : -1);
    }
    // The rod tare comes from the product row read above, not from the recipient query.
    vtaraVara = db::numberOf(q.FieldByName(QStringLiteral("TARA_VARA")).AsVariant());
    setTaraRecipiente();
}

void TF_PesagemDesossaDetalhe::setTaraRecipiente()
{
    double p = 0;
    // The recipient tare counts only when the query is open and the panel is visible; the trolley
    // and hook edits are zeroed while it is used.
    if (Q_RecipienteIndustrial.Active() && !pnlRecipienteIndustrial->isHidden()) {
        p = db::numberOf(db::fieldValue(Q_RecipienteIndustrial, QStringLiteral("PESO")));
        // Container weight, rod count and unit rod tare: TaraRecipiente supplies both the full
        // tare and the rods' share.
        const weighing::TaraRecipiente t{p, edtVaras->Value(), vtaraVara};
        vTaraTotalRecipiente = t.total();
        NumEdit1->setValue(0);
        edtTaraGancheira->setValue(0);
        vTaraTotalVara = t.totalVaras();
    } else {
        // Without a recipient, the rod count and both cached totals return to zero.
        vTaraTotalRecipiente = 0;
        edtVaras->setValue(0);
        vTaraTotalVara = 0;
    }
    const auto f = [](double v) { return korva::app::FormatFloat(QStringLiteral("0.000"), v); };
    // Three labels show the container weight, the rods' total, and their sum.
    lblTaraCarrinho->setText(f(p));
    lblTaraVara->setText(f(vTaraTotalVara));
    lblTaraTotalRecipiente->setText(f(p + vTaraTotalVara));
    // the tare figure is the total tare T, the one the readings subtract: without a recipient the
    // hook tares stay in it (the stable reading subtracts the figure shown)
    MostraTara();
}

// A recipient picked in the combo recomputes the tare.
void TF_PesagemDesossaDetalhe::cmbRecipienteIndustrialCloseUp() { setTaraRecipiente(); }

// Leaving the rod count recomputes the tare.
void TF_PesagemDesossaDetalhe::edtVarasExit() { setTaraRecipiente(); }

void TF_PesagemDesossaDetalhe::SugereRecipiente()
{
    // Does nothing when no recipient is in use.
    if (pnlRecipienteIndustrial->isHidden())
        return;
    db::Query q(Q_OrdemProducao.database());
    q.setSQL(S_SugereRecipiente);
    q.ParamByName(QStringLiteral("id_linha_producao")).setFloat(db::numberOf(Lista().CampoLinha(QStringLiteral("ID_LINHA_PRODUCAO"))));
    db::bindTypedNumber(q.ParamByName(QStringLiteral("codigo_produto")), Edit3->text());
    q.Open();
    // With no row, or a null recipient id, the rod count and the query's current row stay
    // unchanged.
    const QVariant id = q.IsEmpty() ? QVariant() : q.FieldByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).AsVariant();
    if (!id.isNull()) {
        edtVaras->setValue(db::numberOf(q.FieldByName(QStringLiteral("QTDE_VARA")).AsVariant()));
        if (Q_RecipienteIndustrial.Active()) {
            // The query is moved to the recipient used last; if that recipient is no longer
            // listed, it returns to the first row.
            for (Q_RecipienteIndustrial.First(); !Q_RecipienteIndustrial.Eof(); Q_RecipienteIndustrial.Next())
                if (db::numberOf(Q_RecipienteIndustrial.FieldByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).AsVariant()) == db::numberOf(id))
                    break;
            if (Q_RecipienteIndustrial.Eof())
                Q_RecipienteIndustrial.First();
        }
    }
    // The combo shows the current row's CODIGO, or no item when findData finds none; signals are
    // blocked, so the tare is not recomputed here.
    const QSignalBlocker bloqueio(cmbRecipienteIndustrial);
    cmbRecipienteIndustrial->setCurrentIndex(
        cmbRecipienteIndustrial->findData(db::fieldValue(Q_RecipienteIndustrial, QStringLiteral("CODIGO"))));
}

void TF_PesagemDesossaDetalhe::cbGancheiraClick()
{
    // The guard keeps a nested call during the rack-count change from repeating this block; the
    // tare and net are redrawn either way.
    if (!alterandoGancheira) {
        const bool marcado = cbGancheira->isChecked();
        lblTaraGancho->setVisible(marcado);
        edtTaraGancheira->setVisible(marcado);
        // Checking the box puts vTaraCarretilha into the hook tare; unchecking it zeroes that
        // tare.
        edtTaraGancheira->setValue(marcado ? vTaraCarretilha : 0);
        QScopedValueRollback<bool> alterando(alterandoGancheira, true);
        // While the label-list form reads the labels of a rack, the box is switched back here with
        // "Está iniciado a leitura de Etiquetas da Rastreabilidade!" (label-reading work).
        SpinGancheira->setEnabled(marcado);
        // Without a rack, the rack count returns to 1.
        if (!marcado)
            SpinGancheira->setValue(1);
    }
    MostraTara();
    MostraLiquido(weighing::FormataTara(TaraTotal()));
}

void TF_PesagemDesossaDetalhe::chkBalancimClick()
{
    bool recusado = false;
    // The box is refused when no product is given or the product has no positive balance-beam
    // tare; it is then unchecked and falls into the clearing below.
    if (chkBalancim->isChecked()) {
        edtTaraBalancim->setVisible(true);
        if (Edit3->text().trimmed().isEmpty()) {
            MostraMensagem(QStringLiteral("É Necessário informar o produto!"), 18);
            recusado = true;
        } else if (vTaraBalancim <= 0) {
            MostraMensagem(QStringLiteral("Produto não possui tara balancim cadastrada!"), 18);
            recusado = true;
        } else {
            edtTaraBalancim->setValue(vTaraBalancim);
        }
        if (recusado)
            chkBalancim->setChecked(false);
    }
    // An unchecked box, or a refused one, zeroes and hides the balance-beam tare.
    if (!chkBalancim->isChecked()) {
        edtTaraBalancim->setValue(0);
        edtTaraBalancim->setVisible(false);
    }
    MostraTara();
    MostraLiquido(weighing::FormataTara(TaraTotal()));
}

void TF_PesagemDesossaDetalhe::SpinGancheiraChange(int /*valor*/)
{
    // Only while the label-list form reads the labels of a rack: the count may not drop below the
    // labels already read (weighing::ContagemGancheiraAceita), and reaching it ends the reading
    // (label-reading work).
}

void TF_PesagemDesossaDetalhe::RecusaTara(const QString& texto, QWidget* campoTara)
{
    // Shows a modal box with only its first button visible; the unique_ptr deletes the box when
    // the block ends.
    TocarSom(1);
    {
        auto* msg = new TF_Mensagem(this);
        F_Mensagem = msg;
        QFont f = msg->Panel1->font();
        f.setPointSize(20);
        msg->Panel1->setFont(f);
        msg->Panel1->setCaption(texto);
        msg->SpeedButton1->setVisible(true);
        msg->SpeedButton2->setVisible(false);
        msg->SpeedButton3->setVisible(false);
        std::unique_ptr<TF_Mensagem> dono(msg);
        ui::ExecModal(*msg);
    }
    // Focus goes back to the rejected field only if it can take it.
    if (campoTara->isEnabled() && campoTara->isVisible())
        campoTara->setFocus(Qt::OtherFocusReason);
    v_erro = true;
}

bool TF_PesagemDesossaDetalhe::TaraRecusada(TNumEdit* campo, const QString& nome)
{
    QString texto;
    // A negative value is refused first; otherwise RecusaTaraMaxima returns an empty text when the
    // value is accepted.
    if (campo->Value() < 0)
        texto = QStringLiteral("Valor da ") + nome + QStringLiteral(" não pode ser menor que zero!");
    else
        texto = weighing::RecusaTaraMaxima(nome, campo->Value(), parametroPeriferico.PesoMaximoManual);
    if (texto.isEmpty())
        return false;
    RecusaTara(texto, campo);
    return true;
}

void TF_PesagemDesossaDetalhe::NumEdit1Exit()
{
    // A refused tare returns early without redrawing the tare or the net.
    if (TaraRecusada(NumEdit1, QStringLiteral("tara carretilha")))
        return;
    if (DBLookupComboBox1->isEnabled() && weighing::PodeFocar(Edit3))
        Edit3->setFocus(Qt::OtherFocusReason);
    MostraTara();
    // Net is the shown gross minus the total tare: a gross of 10.5 and a tare of 1.2 give "9.300".
    MostraLiquido(korva::app::FormatFloat(QStringLiteral("0.000"), Sessao().mostrador.bruto - TaraTotal()));
}

void TF_PesagemDesossaDetalhe::edtTaraGancheiraExit()
{
    if (TaraRecusada(edtTaraGancheira, QStringLiteral("tara gancheira")))
        return;
    // Only without a recipient; the format "0000.000" turns 9.3 into "0009.300", and Edit2 gets
    // the parsed 9.3.
    if (pnlRecipienteIndustrial->isHidden()) {
        MostraTara();
        MostraLiquido(korva::app::FormatFloat(QStringLiteral("0000.000"), Sessao().mostrador.bruto - TaraTotal()));
        Edit2->setValue(Sessao().mostrador.liquido);
    }
}

void TF_PesagemDesossaDetalhe::SpeedButton4Click(QObject* Sender)
{
    // the weighing is closed
    b_Liga->setChecked(false);
    LegendaAbreFecha(true);
    if (cbGancheira->isChecked()) {
        // a rack in use: off
        cbGancheira->setChecked(false);
        cbGancheiraClick();
    } else {
        // a rack: its tare from the product, else from the fixed parameters
        if (!Panel3->isHidden() && SpinGancheira->isEnabled() && weighing::PodeFocar(SpinGancheira))
            SpinGancheira->setFocus(Qt::OtherFocusReason);
        lblTaraGancho->setVisible(false);
        cbGancheira->setChecked(true);
        cbGancheiraClick();
        db::Query q(Q_OrdemProducao.database());
        q.setSQL(S_TaraGancheiraProduto);
        db::bindTypedNumber(q.ParamByName(QStringLiteral("codigo_produto")), Edit3->text());
        q.Open();
        // A positive hook tare on the product comes first; next, with fixed tares and a non-null
        // Sender, the parameter value; otherwise zero.
        const double taraGancheira = q.IsEmpty() ? 0 : db::numberOf(q.FieldByName(QStringLiteral("TARA_GANCHEIRA")).AsVariant());
        if (taraGancheira > 0) {
            edtTaraGancheira->setValue(taraGancheira);
            ui::ShowInformation(QStringLiteral("A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto informado!"));
        } else if (tara_fixa && Sender != nullptr) {
            edtTaraGancheira->setValue(BuscaTaraParametro(QStringLiteral("TARA_GANCHEIRA")));
            ui::ShowInformation(QStringLiteral("A tara da Gancheira foi fixada nos parâmetros com o valor atual!"));
        } else {
            edtTaraGancheira->setValue(0);
        }
        // The balance-beam tare also comes from the product, and is 0 when the product is not
        // found.
        edtTaraBalancim->setValue(q.IsEmpty() ? 0 : db::numberOf(q.FieldByName(QStringLiteral("TARA_BALANCIM")).AsVariant()));
    }
    // the rack box's own rule, then the rack tare's exit
    cbGancheiraClick();
    edtTaraGancheiraExit();
}
