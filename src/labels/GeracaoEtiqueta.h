#pragma once

#include "Etiqueta.h"
#include "EtiquetaZPL.h"
#include "LayoutExportacao.h"
#include "Mensagens.h"

#include "db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The work of the label generation thread, without widgets: for each label of a record the box
// number, the second-copy bookkeeping, the printing of the primary and secondary layouts and the
// undo of a label that failed. It runs on the worker's own connection; everything the operator
// sees goes through TelaGeracao, whose calls return when the user-interface thread has done them
// (a message: when the operator has closed it).
namespace labels {

// What the run hands to the caller's screen. Each call runs on the user-interface thread and
// returns when it is done there.
class TelaGeracao : public Mensagens {
public:
    // Status "Etiquetas : 1 de n"; progress bar maximum n, position 0.
    virtual void IniciaProgresso(int total) = 0;
    // After each label: progress +1, status "Etiquetas Impressas: i de n", the caller's queries
    // re-opened.
    virtual void EtiquetaConcluida(int feitas, int total) = 0;
    // A good label: the caller's confirmation panel shown for 800 ms (waited in the worker).
    virtual void ConfirmaEtiqueta() = 0;
};

// What the run takes from the session that asked for it, captured on the user-interface thread
// when the label is created, so that the worker never reads the module's connection, its forms
// or the process-wide formats.
struct ContextoEtiqueta {
    QString conexao;          // the connection settings of the module's database (libpq)
    QString papel;            // the role the module's session works as (empty: the login's own)
    QVariant empresa;         // the session's company (pkg_korva.get_empresa)
    QString estacao;          // the workstation (session::NomeEstacao())
    FormatoValores formato;   // number and date formats of the label values
};

// Takes the context from the module's database (one statement on it). User-interface thread.
ContextoEtiqueta CapturaContexto(db::Database& principal);
// Opens the worker's database with the context's settings (named "korva etiquetas" on the
// server), role and company.
void AbreConexao(db::Database& propria, const ContextoEtiqueta& contexto);

// The connections of the label runs. Opening one (a login with its password check) costs more than
// printing a label, so a run takes a connection an earlier run left open when there is one with
// the same settings (its role and company set again; a broken one is opened anew) and gives it
// back when it ends. A connection serves one run at a time; at most two wait open.
class ConexoesEtiqueta {
public:
    static std::unique_ptr<db::Database> Pega(const ContextoEtiqueta& contexto);
    static void Devolve(std::unique_ptr<db::Database> banco, const ContextoEtiqueta& contexto);
};

// The module's label lock. Runs that print to ports take a turn when they are requested (on the
// user-interface thread, in the order of the requests) and print in that order, one whole run
// after the other, so that the labels of two runs never interleave on a printer. Spooled runs
// take no turn.
class TravaEtiquetas {
public:
    static quint64 PegaVez();
    // Blocks until the turn has come.
    static void Espera(quint64 vez);
    // The turn is over (also for a turn that never waited): the next one goes.
    static void Libera(quint64 vez);
};

// The print files of old-kind layouts: "etiqueta_" + the box number in the folder KORVA of the
// system's temporary folder (created when missing).
QString PastaArquivosEtiqueta();
// A file name of its own for the box, created empty (so that no other run takes it): the plain
// name when it is free, else the name followed by the workstation's date and time
// "ddMMyy_HH_mm_ss", tried eleven times. Empty when none was free. Characters of the box number that cannot stand in a
// file name become "_".
QString CriaArquivoEtiqueta(const QString& pasta, const QString& numeroCaixa);

// One run of a label record.
class GeracaoEtiqueta {
public:
    GeracaoEtiqueta(db::Database& banco, TEtiqueta& etiqueta, TelaGeracao& tela, const ContextoEtiqueta& contexto);

    // The run: qtdEtiquetas labels (at least one), stopping between labels when `parar` says so.
    // A failure inside a label is shown and the run goes on; a missing layout ends the run; an
    // error that escapes a label is shown and ends the run.
    void Executa(const std::function<bool()>& parar = {});

    // A new box number (empty when anything fails); sets codigoFabricaCodBar from the line.
    QString GeraNumeroCaixa();
    // Prints the primary or the secondary layout of the current label; true when printed (or
    // when the secondary is asked for and there is none). Throws LayoutAusente when the layout
    // does not exist (the run is abandoned).
    bool ImprimeEtiqueta(bool secundaria);
    // Undoes what the optional steps did for a label that failed (nothing in this module) and
    // keeps the reason.
    void DesfazEtiqueta(const QString& motivo);

    // What the run did, for the caller and the tests.
    const QStringList& motivosDesfeitos() const { return motivos_; }
    const QStringList& caixas() const { return caixas_; }
    bool etiquetaImpressa() const { return etiquetaImpressa_; }

    struct LayoutAusente {};

private:
    bool imprimeNovo(double id, const QString& sql);
    bool imprimeAntigo(double id, const QString& descricao, bool ativo, const QString& sql);
    void falhaLayout(double id, const QString& descricao, const QString& erro);
    void marcaRegistroAbate();
    QList<ParametroLayout> parametros(const QStringList& nomes, bool novoLayout);
    void mensagem(const QString& texto, int tamanhoFonte, bool som) { tela_.MensagemPadrao(texto, tamanhoFonte, som); }
    void segundaVia(int valor);
    void desmarcaSegundaVia(); // a failure to undo the mark is logged, never raised

    db::Database& banco_;
    TEtiqueta& etq_;
    TelaGeracao& tela_;
    ContextoEtiqueta contexto_;
    bool validouEtq_ = true;
    bool etiquetaImpressa_ = false;
    bool impressaoDll_ = false;
    QStringList motivos_;
    QStringList caixas_;
};

} // namespace labels
