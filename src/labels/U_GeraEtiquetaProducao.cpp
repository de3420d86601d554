/*
 * Runs one label record on a worker QThread. CriarEtq builds the thread, connects the optional
 * callback, and starts it only once the module's database has no open transaction. The constructor
 * counts the object in ativas, captures the session context and takes a lock turn for port runs.
 * run() takes its own connection, waits for its turn, runs GeracaoEtiqueta, then releases the turn
 * and emits terminou. Each screen callback goes through naTela, which blocks the worker until the
 * user-interface thread has done the work.
 */
#include "U_GeraEtiquetaProducao.h"

#include "db/Database.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

namespace {

// Counts live thread objects: raised in the constructor, lowered in the destructor or when the
// constructor throws.
std::atomic<int> ativas{0};

// Re-opens a query of the caller's screen (user-interface thread); false when that failed.
bool reabre(db::Query* q)
{
    // A query the caller did not give counts as reopened.
    if (!q)
        return true;
    try {
        q->Close();
        q->Open();
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Consulta não reaberta depois da etiqueta:" << e.what();
        return false;
    }
}

} // namespace

TGeraEtiquetaTesteira* TGeraEtiquetaTesteira::CriarEtq(const labels::TEtiqueta& etq, bool etqInterna,
                                                       std::function<void(const labels::ResultadoEtiquetas&)> aoTerminar)
{
    // The function-local static registers the result type once, so terminou can carry it over a
    // queued connection.
    static const int registrado = qRegisterMetaType<labels::ResultadoEtiquetas>();
    Q_UNUSED(registrado);
    auto* t = new TGeraEtiquetaTesteira(etq, etqInterna);
    // Connecting to the application object queues the callback onto the user-interface thread,
    // even though terminou is emitted from the worker.
    if (aoTerminar)
        connect(t, &TGeraEtiquetaTesteira::terminou, QCoreApplication::instance(), std::move(aoTerminar),
                Qt::QueuedConnection);
    t->iniciaQuandoLivre();
    return t;
}

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const labels::TEtiqueta& etq, bool etqInterna) : etiqueta(etq)
{
    ++ativas;
    setObjectName(QStringLiteral("GeraEtiquetaTesteira"));
    // An internal run keeps the requested count here and prints one layout run: qtdEtiquetas 5
    // becomes quantidadeEtiquetasInternas 5 with the record's count set to 1.
    if (etqInterna) {
        etiqueta.etiquetaInterna = true;
        quantidadeEtiquetasInternas = etiqueta.qtdEtiquetas;
        etiqueta.qtdEtiquetas = 1;
    } else {
        etiqueta.Q_ParametrosAdicionais = nullptr;
        etiqueta.atualizarQuantidadeEtiquetasInternasImpressas = false;
        etiqueta.etiquetaInterna = false;
    }
    dataBaseNameThread = etiqueta.dataBaseName.trimmed();
    if (dataBaseNameThread.isEmpty())
        dataBaseNameThread = QStringLiteral("data_base");
    // which of the caller's controls there are, known here so that the worker reads none of them
    usaProgresso_ = etiqueta.BarraStatus || etiqueta.BarraProgressao;
    usaConsultas_ = etiqueta.Q_Rastreabilidade || etiqueta.Q_Resumo || etiqueta.Q_BuscaPallet || etiqueta.Q_SaldoProducao;
    usaPainel_ = !etiqueta.pnlConfirmaPesagem.isNull();
    // The thread frees itself once run returns; Ativas only drops when that deferred delete has
    // run.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    try {
        // what the worker needs of the module's session, taken now on this thread
        contexto_ = labels::CapturaContexto(db::Database::byName(dataBaseNameThread));
    } catch (...) {
        // A throwing constructor never reaches the destructor, so the count is undone here.
        --ativas;
        throw;
    }
    // Spooled runs take no turn and leave vez_ at 0.
    if (!etiqueta.usaSpoolImpressora)
        vez_ = labels::TravaEtiquetas::PegaVez();
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira() { --ativas; }

void TGeraEtiquetaTesteira::iniciaQuandoLivre()
{
    db::Database* principal = db::Database::find(dataBaseNameThread);
    // The run is retried every 10 ms until the transaction ends; an unknown connection name starts
    // it at once.
    if (principal && principal->InTransaction()) {
        QTimer::singleShot(10, this, [this] { iniciaQuandoLivre(); });
        return;
    }
    start();
}

int TGeraEtiquetaTesteira::Ativas() { return ativas.load(); }

bool TGeraEtiquetaTesteira::EsperaTodas(int ms)
{
    QElapsedTimer relogio;
    relogio.start();
    while (ativas.load() > 0 && !relogio.hasExpired(ms)) {
        QEventLoop laco;
        QTimer::singleShot(20, &laco, &QEventLoop::quit);
        laco.exec();
        // Deferred deletes posted by finished are flushed here, so freed threads lower the count
        // before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return ativas.load() == 0;
}

void TGeraEtiquetaTesteira::run()
{
    labels::ResultadoEtiquetas resultado;
    try {
        std::unique_ptr<db::Database> propria = labels::ConexoesEtiqueta::Pega(contexto_);
        // The turn is awaited only after the connection is taken, and is released whether or not
        // generation succeeds.
        if (vez_)
            labels::TravaEtiquetas::Espera(vez_);
        labels::GeracaoEtiqueta geracao(*propria, etiqueta, *this, contexto_);
        // Generation stops when requestInterruption has been called on this thread.
        geracao.Executa([this] { return isInterruptionRequested(); });
        resultado.caixas = geracao.caixas();
        resultado.motivosDesfeitos = geracao.motivosDesfeitos();
        labels::ConexoesEtiqueta::Devolve(std::move(propria), contexto_);
    } catch (const db::DbError& e) {
        MensagemPadrao(e.primary(), 20, true);
    } catch (const std::exception& e) {
        MensagemPadrao(QString::fromUtf8(e.what()), 20, true);
    }
    resultado.retornoValidacaoTesteira = etiqueta.retornoValidacaoTesteira;
    FprocessoTerminado = true;
    // The turn is freed before terminou is emitted, so the next port run can start while receivers
    // handle this one.
    if (vez_)
        labels::TravaEtiquetas::Libera(vez_);
    emit terminou(resultado);
}

void TGeraEtiquetaTesteira::naTela(const std::function<void()>& fn)
{
    // fn is captured by reference, which works because the queued call blocks until it has run;
    // exceptions are logged here instead of escaping into the event loop.
    auto protegido = [&fn] {
        try {
            fn();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Etiqueta: falha na tela:" << e.what();
        }
    };
    QCoreApplication* app = QCoreApplication::instance();
    // On the user-interface thread the function is called directly, since a blocking queued call
    // to the same thread would deadlock.
    if (!app || QThread::currentThread() == app->thread())
        protegido();
    else
        QMetaObject::invokeMethod(app, protegido, Qt::BlockingQueuedConnection);
}

void TGeraEtiquetaTesteira::MensagemPadrao(const QString& texto, int tamanhoFonte, bool som)
{
    naTela([&] { mensagens_.MensagemPadrao(texto, tamanhoFonte, som); });
}

void TGeraEtiquetaTesteira::IniciaProgresso(int total)
{
    // These flags were set in the constructor, so the worker skips the round trip to the
    // user-interface thread when the caller gave no controls.
    if (!usaProgresso_)
        return;
    naTela([&] {
        if (auto* status = qobject_cast<QStatusBar*>(etiqueta.BarraStatus.data())) {
            status->clearMessage();
            status->showMessage(QStringLiteral("Etiquetas : 1 de ") + QString::number(total));
        }
        if (auto* barra = qobject_cast<QProgressBar*>(etiqueta.BarraProgressao.data())) {
            barra->setMaximum(total);
            barra->setValue(0);
        }
    });
}

void TGeraEtiquetaTesteira::EtiquetaConcluida(int feitas, int total)
{
    if (!usaProgresso_ && !usaConsultas_)
        return;
    naTela([&] {
        // Each finished label advances the bar by one and shows, for example, "Etiquetas
        // Impressas: 3 de 10".
        if (auto* barra = qobject_cast<QProgressBar*>(etiqueta.BarraProgressao.data()))
            barra->setValue(barra->value() + 1);
        if (auto* status = qobject_cast<QStatusBar*>(etiqueta.BarraStatus.data()))
            status->showMessage(QStringLiteral("Etiquetas Impressas: ") + QString::number(feitas) + QStringLiteral(" de ")
                                + QString::number(total));
        reabre(etiqueta.Q_Rastreabilidade);
        reabre(etiqueta.Q_Resumo);
        // Only a pallet query that fails to reopen warns the operator; the other failures are
        // logged only.
        if (!reabre(etiqueta.Q_BuscaPallet))
            mensagens_.MensagemPadrao(QStringLiteral("Problemas com a impressão da Etiqueta Pallet!"), 20, true);
        if (db::Query* saldo = etiqueta.Q_SaldoProducao) {
            try {
                // The current product code is remembered so that after reopening the cursor
                // returns to that product, or to the first row if it is gone; an empty result is
                // left closed.
                QVariant produto;
                if (saldo->Active() && !saldo->IsEmpty())
                    if (db::Field* f = saldo->FindField(QStringLiteral("CODIGO_PRODUTO")))
                        produto = f->AsVariant();
                saldo->Close();
                saldo->Open();
                if (saldo->IsEmpty()) {
                    saldo->Close();
                } else if (!produto.isNull()) {
                    for (saldo->First(); !saldo->Eof(); saldo->Next())
                        if (saldo->FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsVariant() == produto)
                            break;
                    if (saldo->Eof())
                        saldo->First();
                }
            } catch (const std::exception& e) {
                qWarning().noquote() << "Saldo de produção não reaberto:" << e.what();
            }
        }
    });
}

void TGeraEtiquetaTesteira::ConfirmaEtiqueta()
{
    if (!usaPainel_)
        return;
    naTela([&] {
        if (auto* painel = qobject_cast<QWidget*>(etiqueta.pnlConfirmaPesagem.data())) {
            painel->show();
            painel->repaint();
        }
    });
    // The panel stays visible for 800 ms while the worker sleeps, without blocking the
    // user-interface thread.
    QThread::msleep(800);
    naTela([&] {
        if (auto* painel = qobject_cast<QWidget*>(etiqueta.pnlConfirmaPesagem.data()))
            painel->hide();
    });
}
