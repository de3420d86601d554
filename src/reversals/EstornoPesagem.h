#pragma once

#include "db/Database.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Reversal ("estorno") of recorded weighings, without widgets. A label record (TEtiqueta) names
// one weighing and the box it consumed; estornarEtiquetas undoes that weighing, every weighing of
// the same box, their stock movements, the automatic quartering of the box and the composite box,
// and puts the consumed box back in stock: one server routine (pkg_estorno_pesagem), one
// transaction, committed here.
//
// Two stations never reverse the same weighing twice: the reversal takes the order's weighing
// numbering lock (the one the recording holds while it writes), then looks for the weighing again;
// a weighing gone meanwhile (another station reversed it) is answered as such and nothing is done.
namespace recording {
class AvisosPesagem;
}

namespace reversals {

struct TTipoEstorno {
    enum Valor { ETIQUETA = 0, ULTIMA_PESAGEM = 1 };
    Valor Estono = ETIQUETA;
};

// The label record of the weighing screen: what a reversal undoes, and what the dialog shows.
struct TEtiqueta {
    TTipoEstorno tipoEstorno;
    QString CodigoBarras;              // the weighing's ETIQUETA_RASTREABILIDADE
    int flagProdutoComposto = 0;       // the box came from a composite product's reception
    double idLoteEntrada = 0;          // the box the weighing consumed (0: none)
    QString especieMovimento;
    QString numeroCaixa;
    QString tipoMovimento;
    double peso = 0;
    double idParametroLote = 0;
    double quantidade = 0;
    double idLinhaProducao = 0;
    double codigoAlmoxarifado = 0;
    double sequencialProduto = 0;
    int flagDesossa = 0;
    double idQuarteio = 0;             // the box's quartering (0: none)
    double idPesagemDesossa = 0;       // the weighing to undo
    QString codigoProduto;
    QString descricaoProduto;
    QString numeroLote;
    QDate dataProducao;
    double pesoBruto = 0;
    double taraTotal = 0;
    bool ConfimadoEstorno = false;     // nothing is undone unless set
};

// Empties a record: texts empty, numbers 0, not confirmed.
void LimparEtiqueta(TEtiqueta& etiqueta);

struct ResultadoEstorno {
    enum class Situacao {
        NaoConfirmado,    // the record was not confirmed: nothing done
        Estornado,        // undone and committed
        PesagemAusente,   // the weighing is gone (another station reversed it): nothing done
    };
    Situacao situacao = Situacao::NaoConfirmado;
    double idOrdemProducao = 0;
    std::vector<double> pesagens;      // the weighings deleted
    QString mensagem;                  // PesagemAusente: the operator's message
};

// Undoes the weighing the record names when it is confirmed, in a transaction of its own (or a
// savepoint of the caller's open one), and empties the record in every case. Database errors
// (refusals of the server's routine included) are thrown as db::DbError after everything was
// undone. With avisos, the weighings undone (PesagensEstornadas) are announced after the commit
// that keeps the reversal.
ResultadoEstorno estornarEtiquetas(TEtiqueta& etiqueta,
                                   db::Database& db = db::Database::byName(db::kDataBase),
                                   recording::AvisosPesagem* avisos = nullptr);

// The operator's message for a weighing that is gone.
QString MensagemPesagemAusente(double idPesagemDesossa);

// ---- The order's last weighing (F10) ----

struct UltimaPesagem {
    TEtiqueta etiqueta;                // filled from the weighing and its own box, confirmed
    double numero = 0;                 // the weighing's number in the order
    QString idGancheira;               // the hook rack of its box (empty: none)
};

// The order's last weighing at the production location (0: weighings without one), with the box
// it consumed (whatever the box's state: a consumed box is cancelled). None without weighings.
std::optional<UltimaPesagem> LeUltimaPesagem(double idOrdemProducao, double idLocalProducao,
                                             db::Database& db = db::Database::byName(db::kDataBase));

// The hook rack of a box number (Q_VerificaEtqGancheira); empty when none.
QString GancheiraDaCaixa(const QString& numeroCaixa, db::Database& db = db::Database::byName(db::kDataBase));

struct ResultadoGancheira {
    std::vector<ResultadoEstorno> estornos;  // one per box reversed, in order
    bool interrompido = false;               // stopped at a box: the ones before stay reversed
    QString mensagem;                        // interrompido: the operator's message
};

// Reverses every box of a hook rack in turn, each from its own weighing in the order and in a
// transaction of its own. A box without a weighing in the order stops the run with "Etiqueta de
// Gancheira não encontrada nessa Pesagem !"; the boxes before it stay reversed.
ResultadoGancheira EstornaGancheira(const QString& idGancheira, double idOrdemProducao,
                                    db::Database& db = db::Database::byName(db::kDataBase),
                                    recording::AvisosPesagem* avisos = nullptr);

struct ResultadoUltimaPesagem {
    enum class Situacao { SemPesagem, Recusado, Estornado, PesagemAusente, Interrompido };
    Situacao situacao = Situacao::SemPesagem;
    std::vector<double> pesagens;      // every weighing deleted
    QString mensagem;                  // PesagemAusente / Interrompido
};

// F10 after the operator confirmed "Deseja estornar a ultima pesagem?": the last weighing, or,
// when its box hangs on a hook rack and confirmaGancheira (asked with the rack question) says
// yes, every box of the rack. confirmaGancheira saying no reverses nothing.
ResultadoUltimaPesagem EstornaUltimaPesagem(double idOrdemProducao, double idLocalProducao,
                                            const std::function<bool(const QString&)>& confirmaGancheira,
                                            db::Database& db = db::Database::byName(db::kDataBase),
                                            recording::AvisosPesagem* avisos = nullptr);

// The rack question for a rack.
QString PerguntaGancheira(const QString& idGancheira);

// ---- Look-ups of the label reversal dialog ----

// The weighing of a label in the order (Q_Etiqueta): tipo 'R' matches the weighing's traceability
// label, 'C' the box number. Shipped boxes and boxes in a shipment are not found.
std::optional<TEtiqueta> LocalizaEtiqueta(QChar tipo, const QString& etiqueta, double idOrdemProducao,
                                          db::Database& db = db::Database::byName(db::kDataBase));

// A hook rack's totals (Q_EtiquetaGancheira).
struct DadosGancheira {
    QString idGancheira;
    QString codigoProduto;
    QString descricao;
    QDate dataCriacao;
    double quantidade = 0;
    double pesoBruto = 0;
    double taraTotal = 0;
    double pesoLiquido = 0;
};
std::optional<DadosGancheira> LocalizaGancheira(const QString& idGancheira,
                                                db::Database& db = db::Database::byName(db::kDataBase));

} // namespace reversals
