#pragma once

#include "RegrasParadas.h"

#include "db/Database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// The statements of production stop control, on a database connection of its own.
//
// A stop is written the moment it opens, and ended when the operator gives its reason, each on
// the stop connection and committed there at once: a hook rack or pallet whose transaction is
// open on the module's connection meanwhile, and then rolled back, cannot take a stop with it, and
// a stop never waits for another screen's transaction. The stop connection is the module
// session's twin: the same login and connection settings, and the session's role, company, date
// formats and server clock (a test database's moved clock included).
namespace paradas {

// One stop (KORVA_PCP.CONTROLE_PARADA_PRODUCAO) as the control works on it.
struct Parada {
    double id = 0;                 // ID_CONTROLE_PARADA_PRODUCAO
    QVariant idLinhaProducao;
    QVariant idTabelaPcp;
    QString estacao;               // ESTACAO_TRABALHO
    QDateTime inicio;              // DATA_HORA_INICIO
    QString operador;
    int origem = 0;                // ORIGEM_PARADA
    QString descricaoLinha;        // DESCRICAO_LINHA_PRODUCAO
    QString descricaoEstacao;      // DESCRICAO_ESTACAO_TRABALHO: the station's alias
};

// The order the station is working on (Q_PesquisaOPAtivaEntradaProducao / ...SaidaProducao).
struct OrdemAtiva {
    QVariant codigoEmpresa;
    double idLinhaProducao = 0;
    double idTabelaPcp = 0;
    QString descricaoLinha;
};

// A stop category or reason, as its tile shows it.
struct ItemParada {
    double id = 0;
    QString descricao;
};

class BancoParadas {
public:
    // Opens the stop connection like the module's database (an error when it cannot).
    explicit BancoParadas(db::Database& modulo);
    ~BancoParadas();
    BancoParadas(const BancoParadas&) = delete;
    BancoParadas& operator=(const BancoParadas&) = delete;

    db::Database& banco();

    QDateTime DataHoraServidor();
    QString UsuarioBanco();

    // TEMPO_OCIOSO_CTRL_PARADAS of the session's company (Q_Parametros); null without a row.
    QVariant TempoOcioso();
    // The station's oldest stop still open (Q_ControleParadaProducao).
    std::optional<Parada> ParadaAberta(const QString& estacao);
    // The order the station works on, on the line: with no table given (0), an open table on
    // which the station weighed today (the output program: produced today); with a table, that
    // table while it is open and the station weighed on it. The newest when several.
    std::optional<OrdemAtiva> PesquisaOPAtiva(TPrograma programa, const QString& terminal, double idLinha,
                                              double idTabelaPcp);
    // A new stop of the station for the order, from the given start, by the session's user
    // (Q_ControleParadaProducaoAfterInsert's values and the insert statement), committed.
    Parada InsereParada(TPrograma programa, const QString& estacao, const OrdemAtiva& ordem,
                        const QDateTime& inicio);
    // The stop's operator, end and reason (the modify statement), committed. An error when the
    // stop is gone.
    void GravaParada(const Parada& parada, const QVariant& fim, const QVariant& idMotivo);

    QList<ItemParada> Categorias();                  // Q_CategoriaParada
    QList<ItemParada> Motivos(double idCategoria);  // Q_CategoriaParadaMotivo

private:
    // The stop connection, opened again when it was lost.
    db::Database& conexao();
    // Takes over the module session's role, company, formats and clock (after every connect).
    void AssumeSessaoDoModulo(db::Database& banco);

    db::Database& modulo_;
    std::unique_ptr<db::Database> banco_;
};

} // namespace paradas
