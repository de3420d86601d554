/*
 * Runs the second-copy flow for a box label. ImprimeSegundaVia verifies a login, checks that
 * user's permission with Q_PermiteSegundaVia, then shows TF_Impressao2Via for the box's
 * idLoteEntrada. When the form is shown, it loads the box with Q_Etiqueta and fills one value
 * label per kDetalhes entry. ValidaMotivo checks the reason typed in edtMotivo against
 * KORVA_PCP.MOTIVO_SEGUNDA_VIA, and SpeedButton2Click closes with OK only once a reason is
 * registered. TF_ImpressaoEtiquetasMensagem is the form's message box, reused by every Mensagem
 * call. After OK, the reason and the box number are copied into the label, and CriarEtq starts one
 * label.
 */
#include "U_Impressao2Via.h"

#include "U_GeraEtiquetaProducao.h"
#include "EtiquetaZPL.h"

#include "app/Exceptions.h"
#include "app/NumberFormat.h"
#include "app/Sound.h"
#include "db/Sql.h"
#include "session/SessionRoutines.h"
#include "ui/C_PesquisaGlobal5.h"
#include "ui/Dialogs.h"
#include "ui/U_Mensagem.h"
#include "ui/U_MensagemPadrao.h"
#include "ui/U_VerificaSenha.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Loads one box by ID_LOTE_ENTRADA. The filters on EXPEDIDO and ID_ITEM_PEDIDO_LOTE make a shipped
// box, or one tied to an order item, return no row, and abreEtiqueta treats that like a missing
// box. The LEFT JOINs keep the row when the lot parameters, the table item or the weighing are
// absent. PESO_BRUTO is computed as PESO plus TARA_TOTAL, e.g. 10.5 + 0.75 = 11.25.
const db::Sql Q_Etiqueta{"labels.Impressao2Via.Q_Etiqueta", {
    "SELECT L.NUMERO_CAIXA, L.NUMERO_CAIXA AS NUMERO_ETIQUETA, L.DATA_PRODUCAO, L.PESO, PL.NUMERO_LOTE,",
    "       L.DATA_VALIDADE, L.QUANTIDADE, L.TARA_TOTAL, L.EXCLUI_ESTOQUE,",
    "       concat(TO_CHAR(P.CODIGO_PRODUTO, '00000'), ' - ', P.DESCRICAO) AS DESCRICAO_PRODUTO,",
    "       P.CODIGO_PRODUTO AS COD_PRODUTO, P.DESCRICAO, L.NUMERO_CAIXA AS CODIGO_BARRA,",
    "       LENGTH(L.NUMERO_CAIXA) AS QUANTIDADE_DIGITOS, P.ID_EMBALAGEM, P.REGISTRO_ROTULO,",
    "       P.DESCRICAO_MINISTERIO, P.QUANTIDADE_EMBALAGEM, L.TARA_EMBALAGEM AS PESO_EMBALAGEM, L.TARA_CAIXA,",
    "       L.REPROCESSAMENTO, L.PESO + L.TARA_TOTAL AS PESO_BRUTO, L.PESO AS PESO_LIQUIDO,",
    "       CASE WHEN L.SEGUNDA_VIA = 1 THEN '2ª VIA' ELSE '' END AS SEGUNDA_VIA, L.SEQUENCIAL_PRODUTO,",
    "       COALESCE(L.CODIGO_ALMOXARIFADO, M.CODIGO_ALMOXARIFADO) AS CODIGO_ALMOXARIFADO, L.ID_LOTE_ENTRADA,",
    "       L.TIPO_MOVIMENTO, L.ESPECIE_MOVIMENTO, IT.ID_IDIOMA, L.USUARIO_CRIACAO, L.CANCELADO,",
    "       L.ID_LINHA_PRODUCAO, L.ID_LOTE_ANTERIOR, L.ID_LOTE_ENTRADA, L.ID_TABELA_PCP,",
    "       COALESCE(PD.PESAGEM_GERADA_PROCESSO_AUTOM, 0) AS PESAGEM_GERADA_PROCESSO_AUTOM",
    "  FROM KORVA_PCP.LOTE_ENTRADA L",
    "  JOIN KORVA_VEN.PRODUTO P ON L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
    "  JOIN KORVA_MAT.MATERIAL M ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL",
    "  LEFT JOIN KORVA_PCP.PARAMETRO_LOTE PL ON L.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE",
    "  LEFT JOIN KORVA_PCP.ITEM_TABELA_PCP IT ON L.ID_ITEM_TABELA_PCP = IT.ID_ITEM_TABELA_PCP",
    "  LEFT JOIN KORVA_PEC.PESAGEM_DESOSSA PD ON L.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA",
    " WHERE L.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA",
    "   AND L.EXPEDIDO = 0",
    "   AND L.ID_ITEM_PEDIDO_LOTE IS NULL"}};

// Lists every reason with captioned columns for the search opened by btnMotivoClick; the value
// that search returns is written into edtMotivo as the code.
const db::Sql Q_Motivos{"labels.Impressao2Via.Q_Motivos", {
    "SELECT M.ID_MOTIVO_SEGUNDA_VIA \"Código\", M.DESCRICAO \"Descrição\" FROM KORVA_PCP.MOTIVO_SEGUNDA_VIA M "}};

// Reads the permission flag of the employee whose USERNAME equals the verified login.
const db::Sql Q_PermiteSegundaVia{"labels.Impressao2Via.Q_PermiteSegundaVia", {
    "SELECT /*PRG #6312*/ PERMITE_IMPRESSAO_2_VIA",
    "  FROM KORVA_RH.FUNCIONARIO",
    " WHERE USERNAME = :USUARIO"}};

// Masks for FormatFloat: weights keep three decimals, quantities none.
const QString kPeso = QStringLiteral("##,###,##0.000");
const QString kQuantidade = QStringLiteral("##,###,##0");

// The details of the box: the column each value comes from, its display format ("" as text).
struct Detalhe {
    // objectName given to the value label built for this entry.
    const char* nome;
    // Q_Etiqueta column shown in that label; abreEtiqueta chooses the formatting by this name.
    const char* coluna;
};
// Order matters. Entry i becomes detalhes_[i] in the constructor, takes the i-th caption in
// retranslateUi and is filled from kDetalhes[i].coluna in abreEtiqueta, so a new entry needs a
// caption in the same position.
const Detalhe kDetalhes[] = {
    {"lblProduto", "DESCRICAO_PRODUTO"},      {"lblLote", "NUMERO_LOTE"},
    {"lblQuantidade", "QUANTIDADE"},          {"lblPesoBruto", "PESO_BRUTO"},
    {"lblTara", "TARA_TOTAL"},                {"lblPesoLiquido", "PESO_LIQUIDO"},
    {"lblUsuario", "USUARIO_CRIACAO"},        {"lblDataProducao", "DATA_PRODUCAO"},
    {"lblNumeroSerie", "NUMERO_CAIXA"},
};

} // namespace

// ---- TF_ImpressaoEtiquetasMensagem ----

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    setFixedSize(896, 130);

    Panel1 = new ui::TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Panel1 covers the whole dialog, so the fixed size must be set before rect() is read here.
    Panel1->setGeometry(rect());
    Panel1->setBevel(2);
    QFont f(QStringLiteral("Times New Roman"));
    f.setBold(true);
    f.setPixelSize(21);
    Panel1->setFont(f);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    p.setColor(QPalette::WindowText, QColor::fromRgb(ui::kVermelhoMensagem));
    Panel1->setPalette(p);
    Panel1->setAutoFillBackground(true);

    // Each button writes its own code into resultado and then closes the dialog with its modal
    // result; all three share the row at y 94 below the message.
    auto botao = [this](const char* nome, int esquerda, int valor, int modal) {
        auto* b = new QPushButton(Panel1);
        b->setObjectName(QLatin1String(nome));
        b->setGeometry(esquerda, 94, 137, 28);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, korva::app::Slot(this, [this, valor, modal] {
                    resultado = valor;
                    done(modal);
                }));
        return b;
    };
    btnSim = botao("btnSim", 247, 6, ui::mrOk);
    btnOK = botao("btnOK", 385, 1, ui::mrOk);
    btnNao = botao("btnNao", 522, 7, ui::mrCancel);
    // OK is the default so that Enter confirms a notice from Mensagem, where it is the only
    // visible button.
    btnOK->setDefault(true);
    retranslateUi();
}

void TF_ImpressaoEtiquetasMensagem::retranslateUi()
{
    btnSim->setText(tr("&Sim"));
    btnOK->setText(tr("&OK"));
    btnNao->setText(tr("&Não"));
}

void TF_ImpressaoEtiquetasMensagem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::CentraNaTela(this);
    korva::app::Sound::PlayError();
}

void TF_ImpressaoEtiquetasMensagem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Going through btnNao sets resultado to 7 and cancels, whereas QDialog's default Escape
        // would reject and leave resultado unchanged.
        btnNao->click(); // also when hidden
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_ImpressaoEtiquetasMensagem::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// ---- TF_Impressao2Via ----

TF_Impressao2Via::TF_Impressao2Via(QWidget* owner, db::Database& banco) : TFilter5(owner), banco_(banco)
{
    setObjectName(QStringLiteral("F_Impressao2Via"));
    setModoEnter(ModoEnter::Normal); // Enter in the reason validates it
    // The form owns its own query on banco_; the file-level Sql of the same name only supplies the
    // statement text.
    Q_Etiqueta = std::make_unique<db::Query>(banco_);
    Q_Etiqueta->setSQL(::Q_Etiqueta);
    // Created once with the form as parent, and reused by every Mensagem call.
    F_Mensagem = new TF_ImpressaoEtiquetasMensagem(this);

    auto* corpo = new QVBoxLayout(Corpo);
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->setSpacing(10);

    auto* motivo = new QHBoxLayout;
    lblMotivo = new QLabel(Corpo);
    lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
    edtMotivo = new QLineEdit(Corpo);
    edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
    edtMotivo->setMaxLength(12);
    edtMotivo->setFixedWidth(90);
    // The filter sends F3 and focus-out of this field to eventFilter.
    edtMotivo->installEventFilter(this);
    btnMotivo = new QToolButton(Corpo);
    btnMotivo->setObjectName(QStringLiteral("btnMotivo"));
    btnMotivo->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // NoFocus keeps a click on the button from taking focus away from edtMotivo, which would
    // otherwise fire the focus-out validation.
    btnMotivo->setFocusPolicy(Qt::NoFocus);
    txtMotivo = new QLabel(QStringLiteral("-"), Corpo);
    txtMotivo->setObjectName(QStringLiteral("txtMotivo"));
    txtMotivo->setMinimumWidth(260);
    QFont negrito = txtMotivo->font();
    negrito.setBold(true);
    txtMotivo->setFont(negrito);
    motivo->addWidget(lblMotivo);
    motivo->addWidget(edtMotivo);
    motivo->addWidget(btnMotivo);
    motivo->addWidget(txtMotivo, 1);
    corpo->addLayout(motivo);

    grpDetalhes = new QGroupBox(Corpo);
    grpDetalhes->setObjectName(QStringLiteral("grpDetalhes"));
    auto* grade = new QGridLayout(grpDetalhes);
    grade->setColumnStretch(1, 1);
    grade->setHorizontalSpacing(12);
    int linha = 0;
    // One caption/value pair per kDetalhes entry, in order; the captions get their text in
    // retranslateUi.
    for (const Detalhe& d : kDetalhes) {
        auto* titulo = new QLabel(grpDetalhes);
        auto* valor = new QLabel(grpDetalhes);
        valor->setObjectName(QLatin1String(d.nome));
        valor->setFont(negrito);
        valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grade->addWidget(titulo, linha, 0, Qt::AlignRight);
        grade->addWidget(valor, linha, 1);
        detalhes_ << std::make_pair(titulo, valor);
        ++linha;
    }
    corpo->addWidget(grpDetalhes, 1);

    connect(btnMotivo, &QToolButton::clicked, this, korva::app::Slot(this, &TF_Impressao2Via::btnMotivoClick));
    // Enter validates at once instead of waiting for focus-out.
    connect(edtMotivo, &QLineEdit::returnPressed, this, korva::app::Slot(this, [this] { ValidaMotivo(); }));
    retranslateUi();
    resize(600, 400);
}

TF_Impressao2Via::~TF_Impressao2Via() = default;

void TF_Impressao2Via::retranslateUi()
{
    TFilter5::retranslateUi();
    setWindowTitle(tr("Impressão Segunda Via "));
    lblMotivo->setText(tr("Motivo"));
    btnMotivo->setToolTip(tr("Pesquisa os motivos (F3)"));
    grpDetalhes->setTitle(tr("Detalhes da Etiqueta"));
    const QStringList titulos = {tr("Produto"), tr("Lote"), tr("Quantidade"), tr("Peso Bruto"), tr("Tara"),
                                 tr("Peso Líquido"), tr("Usuário"), tr("Data de Produção"), tr("Número de Série")};
    // Bounding by both sizes keeps a shorter caption list from being indexed past its end; a colon
    // is appended to each caption.
    for (int i = 0; i < detalhes_.size() && i < titulos.size(); ++i)
        detalhes_[i].first->setText(titulos[i] + u':');
}

// Resets resultado to 0 and shows only OK, so the shared box acts as a plain notice.
void TF_Impressao2Via::Mensagem(const QString& texto)
{
    F_Mensagem->Panel1->setCaption(ui::WithLineBreaks(texto));
    F_Mensagem->btnSim->hide();
    F_Mensagem->btnNao->hide();
    F_Mensagem->btnOK->show();
    F_Mensagem->resultado = 0;
    ui::ExecModal(*F_Mensagem);
}

void TF_Impressao2Via::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    // The box is reloaded on every showing, so idLoteEntrada must be set before the form is shown.
    abreEtiqueta();
}

void TF_Impressao2Via::abreEtiqueta()
{
    // Closing first lets the new parameter take effect when the query is opened again.
    Q_Etiqueta->Close();
    Q_Etiqueta->ParamByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(idLoteEntrada);
    Q_Etiqueta->Open();
    // No row means the box is missing, shipped or tied to an order item. From here on,
    // semEtiqueta_ makes done and SpeedButton2Click cancel.
    if (Q_Etiqueta->IsEmpty()) {
        semEtiqueta_ = true;
        Mensagem(QStringLiteral("Número de Etiqueta inexistente ou já expedida!\nCaso a etiqueta for expedida, utilize a reimpressão."));
        // The close is posted to the event loop, so it runs after the show event has finished
        // rather than inside it.
        QTimer::singleShot(0, this, [this] { done(ui::mrCancel); });
        return;
    }
    korva::app::Sound::Beep(); // the confirmation player is disabled: the system's beep
    // Kept trimmed because ImprimeSegundaVia reuses this number for the printed copy.
    numeroCaixa_ = Q_Etiqueta->FieldByName(QStringLiteral("NUMERO_CAIXA")).AsString().trimmed();
    // Index i ties each value label to kDetalhes[i]. A null field shows blank. Weights use kPeso,
    // so 1234.5 shows with three decimals. QUANTIDADE uses kQuantidade, so 12.0 shows as 12. Other
    // date-time fields use the process format, and anything else shows its trimmed text.
    for (int i = 0; i < detalhes_.size(); ++i) {
        const QString coluna = QLatin1String(kDetalhes[i].coluna);
        db::Field& f = Q_Etiqueta->FieldByName(coluna);
        QString texto;
        if (f.IsNull())
            texto.clear();
        else if (coluna == u"PESO_BRUTO" || coluna == u"PESO_LIQUIDO" || coluna == u"TARA_TOTAL")
            texto = korva::app::FormatFloat(kPeso, f.AsFloat());
        else if (coluna == u"QUANTIDADE")
            texto = korva::app::FormatFloat(kQuantidade, f.AsFloat());
        else if (f.isDateTime())
            texto = labels::TextoDoValor(f.AsDateTime(), labels::FormatoValores::DoProcesso());
        else
            texto = f.AsString().trimmed();
        detalhes_[i].second->setText(texto);
    }
    // Focus goes to the reason, so the user can type a code or press F3 right away.
    edtMotivo->setFocus();
}

bool TF_Impressao2Via::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtMotivo) {
        // The key is consumed, so the field itself never receives F3.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
            korva::app::Guarded(this, [this] { btnMotivoClick(); });
            return true;
        }
        // Focus-out validates only when no validation is running, the text differs from the last
        // validated text and the form is visible. This avoids validating the same text twice, and
        // avoids a re-entry when the message box takes focus during a validation.
        if (event->type() == QEvent::FocusOut && !validando_ && edtMotivo->text() != validado_ && isVisible())
            korva::app::Guarded(this, [this] { ValidaMotivo(); });
    }
    return TFilter5::eventFilter(watched, event);
}

void TF_Impressao2Via::btnMotivoClick()
{
    edtMotivo->setFocus();
    QVariant escolhido;
    // Only a confirmed, non-null choice is written to the field and validated; a cancelled search
    // leaves the typed text as it was.
    if (PesquisaGlobal().Open(Q_Motivos.text(), 1, escolhido, QString(), pgWordSearch) && !escolhido.isNull()) {
        edtMotivo->setText(escolhido.toString());
        ValidaMotivo();
    }
}

bool TF_Impressao2Via::ValidaMotivo()
{
    // Re-entry guard: a message box shown below can move focus and fire the focus-out filter while
    // this call is still running.
    if (validando_)
        return false;
    validando_ = true;
    // Fim clears validando_ on every way out of the method, including an exception.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{validando_};

    // The registered reason is cleared first, so any refusal below leaves idMotivo() null.
    idMotivo_ = QVariant();
    const QString texto = edtMotivo->text().trimmed();
    // The raw, untrimmed text is recorded, because eventFilter and SpeedButton2Click compare it
    // with edtMotivo->text() as typed.
    validado_ = edtMotivo->text();
    // An empty field or "0" means no reason: the field is cleared and false is returned without a
    // message, and SpeedButton2Click then reports the reason as missing.
    if (texto.isEmpty() || texto == u"0") {
        txtMotivo->clear();
        edtMotivo->clear();
        validado_.clear();
        return false;
    }
    // only a number can be a reason's code: anything else is not found (never a database error)
    bool numero = false;
    // For " 12 ", the trimmed text "12" gives codigo 12 and the description is looked up. For
    // "A1", toLongLong fails, so descricao stays null and the not-found message follows.
    const qlonglong codigo = texto.toLongLong(&numero);
    QVariant descricao;
    if (numero)
        descricao = session::BuscaCampo(QStringLiteral("KORVA_PCP.MOTIVO_SEGUNDA_VIA"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("ID_MOTIVO_SEGUNDA_VIA"), codigo, {}, banco_);
    if (descricao.isNull()) {
        Mensagem(QStringLiteral("Motivo Impressão 2ª Via não Localizado!"));
        txtMotivo->clear();
        edtMotivo->setFocus();
        return false;
    }
    txtMotivo->setText(descricao.toString());
    // idMotivo_ is set only after a description was found, so a non-null value marks a registered
    // reason.
    idMotivo_ = codigo;
    return true;
}

void TF_Impressao2Via::SpeedButton2Click()
{
    // Without a box, the form closes as cancelled whatever the reason field holds.
    if (semEtiqueta_)
        return done(ui::mrCancel);
    // A previous validation is reused only when the field still holds the validated text and a
    // reason was registered; any other text is validated now.
    const bool registrado = edtMotivo->text() == validado_ && !idMotivo_.isNull() ? true : ValidaMotivo();
    if (registrado) {
        done(ui::mrOk);
        return;
    }
    // an unknown reason was refused by the validation; a missing one is refused here
    if (edtMotivo->text().trimmed().isEmpty())
        Mensagem(QStringLiteral("É obrigatório informar o motivo da 2ª Via da Etiqueta!"));
}

// Every close passes through here, including the posted cancel from abreEtiqueta and Escape.
void TF_Impressao2Via::done(int resultado)
{
    // a form without a box never confirms
    TFilter5::done(semEtiqueta_ ? int(ui::mrCancel) : resultado);
}

namespace labels {

bool PermiteSegundaVia(const QString& usuario, db::Database& banco)
{
    db::Query q(banco);
    q.setSQL(Q_PermiteSegundaVia);
    q.ParamByName(QStringLiteral("USUARIO")).setString(usuario);
    q.Open();
    // A user with no employee row, or with a flag other than 1, is refused.
    return !q.IsEmpty() && q.Fields(0).AsInteger() == 1;
}

// etq is a copy, so the fields set below reach only CriarEtq, not the caller's label.
TGeraEtiquetaTesteira* ImprimeSegundaVia(QWidget* owner, TEtiqueta etq, db::Database& banco)
{
    QString usuario;
    {
        TF_VerificaSenha login(owner);
        ui::ExecModal(login);
        if (!login.Conectou)
            return nullptr;
        usuario = login.Usuario->text().trimmed();
    }
    // Permission is checked for the login just verified, not for the session user.
    if (!PermiteSegundaVia(usuario, banco)) {
        ::MensagemPadrao(QStringLiteral("Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões "
                                        "no cadastro de funcionário!"),
                         27, true);
        return nullptr;
    }
    TF_Impressao2Via form(owner, banco);
    form.idLoteEntrada = etq.idLoteEntrada;
    // Any result other than OK prints nothing, including the forced cancel for a missing box.
    if (ui::ExecModal(form) != ui::mrOk)
        return nullptr;
    etq.seta2ViaImpressa = true;
    etq.idMotivoSegundaVia = form.idMotivo();
    etq.numeroCaixa = form.numeroCaixa(); // the copy is of this box: never a new number
    // Exactly one label is printed for the copy.
    etq.qtdEtiquetas = 1;
    return TGeraEtiquetaTesteira::CriarEtq(etq, false);
}

} // namespace labels
