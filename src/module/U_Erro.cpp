/*
 * Shows error messages in a frameless, always-on-top dialog and handles accounting refusals
 * separately. Translate reads the exception's text. A text containing CTB_ONLINE goes to
 * processaInconsistencias. Any other goes to mostra, which keeps the raw text in sMensagemTecnica
 * and shows the server's translation from MensagemTraduzida. The inconsistency path records the
 * inconsistencies, lists them in TF_ProcessarContabilizacaoInconsistencia and then clears the
 * table. A failure on that path is shown through mostra like any other error.
 */
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "app/Exceptions.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QStyle>

#include <memory>

TF_Erro* F_Erro = nullptr;

namespace {

static const db::Sql Q_MensagemErro{"module.MensagemErro", {
    "select pkg_erro.mensagem_erro(:1) mensagem from dual"}};
static const db::Sql Q_GravaInconsistencia{"module.GravaInconsistencia", {
    "SELECT pkg_inconsistencia_contabil.grava_inconsistencia()"}};
static const db::Sql Q_ZeraInconsistencia{"module.ZeraInconsistencia", {
    "SELECT pkg_inconsistencia_contabil.zera_inconsistencia()"}};
static const db::Sql Q_ApagaInconsistencia{"module.ApagaInconsistencia", {
    "DELETE FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"}};

} // namespace

TF_Erro::TF_Erro(QWidget* owner) : ui::TForm(owner)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Child widgets are placed with fixed geometries that assume this 479 by 208 size.
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    branco.setColor(QPalette::Base, Qt::white);
    setPalette(branco);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A plain box label spanning the whole form draws its border; resizeEvent keeps it the size of
    // the form.
    Image1->setGeometry(rect());

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->setGeometry(16, 16, 48, 48);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setGeometry(80, 16, 383, 140);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QPushButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(371, 166, 92, 28);
    SpeedButton1->setDefault(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Because it is added to the form with window scope, Return closes the dialog like OK even
    // when the menu is not open.
    Fechar1->setShortcut(Qt::Key_Return);
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1);

    using korva::app::Slot;
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            Slot(this, [this](const QPoint& p) { PopupMenu1->popup(Memo1->mapToGlobal(p)); }));
    // Both the memo and the form itself open the same menu, each mapping the click point to global
    // coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            Slot(this, [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); }));
    connect(SpeedButton1, &QPushButton::clicked, this, Slot(this, &TF_Erro::SpeedButton1Click));
    connect(Fechar1, &QAction::triggered, this, Slot(this, &TF_Erro::SpeedButton1Click));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, Slot(this, &TF_Erro::Copiarinformaestcnicas1Click));

    TF_Erro::retranslateUi();
}

void TF_Erro::retranslateUi()
{
    ui::TForm::retranslateUi();
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::resizeEvent(QResizeEvent* event)
{
    ui::TForm::resizeEvent(event);
    Image1->setGeometry(rect());
}

void TF_Erro::SpeedButton1Click() { done(ui::mrOk); }

void TF_Erro::Copiarinformaestcnicas1Click()
{
    // The clipboard gets the displayed text and the raw text under two banner lines, separated by
    // a blank line.
    const QStringList linhas{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
                             QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QGuiApplication::clipboard()->setText(linhas.join(u'\n'));
}

QString TF_Erro::MensagemTraduzida(const QString& mensagem)
{
    try {
        db::Database& database = db::Database::byName(db::kDataBase);
        // The translation may fail (a broken transaction, a server without the function): inside
        // an open transaction it must not spoil it.
        db::Savepoint savepoint(database);
        db::Query q(database);
        q.setSQL(Q_MensagemErro);
        q.ParamByName(QStringLiteral("1")).setString(mensagem);
        q.Open();
        // No row gives an empty text, which, like a blank translation, falls through to the raw
        // message.
        const QString texto = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("MENSAGEM")).AsString();
        savepoint.release();
        if (!texto.trimmed().isEmpty())
            return texto;
    } catch (...) {
    }
    // Any failure, from finding the database to reading the field, is swallowed, so the raw
    // message is returned.
    return mensagem;
}

void TF_Erro::mostra(const QString& mensagem)
{
    // The untranslated text is kept first for the 'Copiar informações técnicas' action.
    sMensagemTecnica = mensagem;
    Memo1->setPlainText(ui::WithLineBreaks(MensagemTraduzida(mensagem)));
    ui::ExecModal(*this);
}

void TF_Erro::processaInconsistencias()
{
    db::Database& database = db::Database::byName(db::kDataBase);
    {
        // Kept in its own block so the recording query is destroyed before the list's query reads
        // the table.
        db::Query grava(database);
        grava.setSQL(Q_GravaInconsistencia);
        grava.Open();
    }
    std::exception_ptr falha;
    try {
        std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> lista(
            new TF_ProcessarContabilizacaoInconsistencia(nullptr));
        // Closed and reopened so the query reads the rows just recorded; the list is shown only
        // when there are some.
        lista->Q_Inconsistencia->Close();
        lista->Q_Inconsistencia->Open();
        lista->AtualizaGrid();
        if (!lista->Q_Inconsistencia->IsEmpty())
            ui::ExecModal(*lista);
    } catch (...) {
        // The list's failure is held rather than thrown, so the table is still cleared below.
        falha = std::current_exception();
    }
    // The list is released and emptied whatever happened above.
    try {
        // Both statements or none; inside a transaction of the screen they join it.
        db::UnitOfWork t(database);
        db::Query zera(database);
        zera.setSQL(Q_ZeraInconsistencia);
        zera.Open();
        db::Query apaga(database);
        apaga.setSQL(Q_ApagaInconsistencia);
        apaga.ExecSQL();
        t.commit();
    } catch (...) {
        // The first failure wins: a cleanup error is kept only when the list itself succeeded.
        if (!falha)
            falha = std::current_exception();
    }
    // Rethrown after cleanup; Translate then shows it through mostra.
    if (falha)
        std::rethrow_exception(falha);
}

void TF_Erro::Translate(QObject* sender, std::exception_ptr error)
{
    Q_UNUSED(sender);
    const QString mensagem = korva::app::ExceptionMessage(error);
    // A case-sensitive substring check on the raw text, made before any translation.
    if (!mensagem.contains(QStringLiteral("CTB_ONLINE"))) {
        mostra(mensagem);
        return;
    }
    try {
        processaInconsistencias();
    } catch (...) {
        // What failed while listing the inconsistencies is shown as any other error.
        mostra(korva::app::ExceptionMessage(std::current_exception()));
    }
}
