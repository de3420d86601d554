#pragma once

#include "labels/Etiqueta.h"
#include "labels/GeracaoEtiqueta.h"
#include "labels/MensagensNaTela.h"

#include <QMetaType>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

namespace labels {

// What a run did, reported when it ends.
struct ResultadoEtiquetas {
    bool retornoValidacaoTesteira = false; // the last label was valid and, when asked, printed
    QStringList caixas;                    // the box number of each label
    QStringList motivosDesfeitos;          // the undo reasons ("02-...", "03-...", "04-Falha na impressão")
};

} // namespace labels

Q_DECLARE_METATYPE(labels::ResultadoEtiquetas)

// The label generation thread: one run of a label record on a worker thread with its own database
// connection, opened with the settings, role and company of the module's database. Every message
// (MensagemPadrao) and every use of the caller's progress bar, status bar, queries and
// confirmation panel is handed to the user-interface thread, and the worker waits until it is done
// there (a message: until the operator closed it). Runs that print to a port take the module's
// label lock for the whole run, in the order they were started; spooled runs do not.
//
// The caller fills a record and starts it; the thread frees itself when it ends:
//
//     labels::TEtiqueta etq;
//     etq.imprimeTesteira = true;
//     etq.numeroCaixa = caixa;
//     etq.portaImpressora = porta;           // the printer form's port
//     etq.idLayoutImpressao = layout;
//     etq.idIdioma = idioma;
//     etq.idLoteEntrada = idLoteEntrada;
//     etq.nomeTerminal = session::NomeEstacao();
//     TGeraEtiquetaTesteira::CriarEtq(etq, false);
//
// The worker reads committed data only: a run requested while the module's database has a
// transaction open starts when that transaction has ended (the return screen requests the label of
// a box it has not committed yet).
class TGeraEtiquetaTesteira : public QThread, private labels::TelaGeracao {
    Q_OBJECT
public:
    // Copies the record and starts the run (user-interface thread). With etqInterna, one run
    // prints the qtdEtiquetas internal labels in one layout run. The returned object must not be
    // used once it has ended: it frees itself.
    // `aoTerminar`, when given, runs on the user-interface thread when the run has ended.
    static TGeraEtiquetaTesteira* CriarEtq(const labels::TEtiqueta& etq, bool etqInterna,
                                           std::function<void(const labels::ResultadoEtiquetas&)> aoTerminar = {});

    // The run has ended.
    bool processoTerminado() const { return FprocessoTerminado.load(); }

    // Runs not yet freed (requested, waiting, printing or ending).
    static int Ativas();
    // Lets the user-interface thread's events run until every run has ended and been freed, at
    // most ms milliseconds; true when none is left (the module's exit, tests, benchmarks).
    static bool EsperaTodas(int ms);

    // A loteAbate entry (not used by the run).
    labels::TLoteAbate loteAbate;

signals:
    // The run ended (emitted from the worker; queued to receivers on other threads).
    void terminou(const labels::ResultadoEtiquetas& resultado);

protected:
    void run() override;

    labels::TEtiqueta etiqueta;
    QString dataBaseNameThread;
    std::atomic<bool> FprocessoTerminado{false};

private:
    TGeraEtiquetaTesteira(const labels::TEtiqueta& etq, bool etqInterna);
    ~TGeraEtiquetaTesteira() override;
    void iniciaQuandoLivre();
    // Runs fn on the user-interface thread and waits for it.
    void naTela(const std::function<void()>& fn);

    // labels::TelaGeracao
    void MensagemPadrao(const QString& texto, int tamanhoFonte, bool som) override;
    void IniciaProgresso(int total) override;
    void EtiquetaConcluida(int feitas, int total) override;
    void ConfirmaEtiqueta() override;

    int quantidadeEtiquetasInternas = 0;
    labels::ContextoEtiqueta contexto_;
    labels::MensagensNaTela mensagens_;
    quint64 vez_ = 0; // the turn of the label lock (0: a spooled run, none)
    bool usaProgresso_ = false;
    bool usaConsultas_ = false;
    bool usaPainel_ = false;
};
