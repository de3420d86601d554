#pragma once

#include "GravacaoPesagem.h"

#include "db/Database.h"

#include <QString>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

// The weighing's notices: weighings recorded, reversed, returned, and an order line changed,
// announced only after the commit that keeps them. Whoever changes these records publishes what
// it wrote; whoever shows them (the grid, the totals, the label queue, later the live view of
// other stations) subscribes and updates itself from the notice, without reading the order again.
//
// After the commit: a notice published inside a transaction waits for its COMMIT, also when that
// transaction belongs to somebody else (a hook rack or pallet being read); a ROLLBACK drops it, and
// so does a rollback to a savepoint taken before it was published. Published outside a transaction,
// the writing is already committed and the notice is delivered at once.
//
// Delivery runs on the thread that committed (a database belongs to one thread); a subscriber
// living on another thread hands the notice over itself. A subscriber must not throw: its error is
// reported and the other subscribers are still served.
namespace recording {

// Weighing rows written by one confirmation (or one box of a pallet): the rows as written and the
// order's next weighing number.
struct PesagensGravadas {
    double id_ordem_producao = 0;      // the order the confirmation numbered
    std::vector<PecaGravada> pecas;
    double proximoNumero = 0;
};

// A weighing row taken away by a reversal, with what it had added to the totals.
struct PesagemEstornada {
    double id_pesagem_desossa = 0;
    double id_ordem_producao = 0;
    double sequencial_produto = 0;
    double peso = 0;
    QVariant id_lote_entrada;          // the box back in stock (null: none)
};

struct PesagensEstornadas {
    double id_ordem_producao = 0;
    std::vector<PesagemEstornada> pesagens;
    std::vector<double> caixasDevolvidas; // boxes back in stock
};

// Raw material returned from the line against a box that entered it.
struct RetornoGravado {
    double id_ordem_producao = 0;
    double id_entrada_desossa_retorno = 0;
    double id_lote_entrada_lido = 0;   // the box read
    double id_lote_entrada_retorno = 0; // the new box of the return
    QString numero_caixa_retorno;
    double peso_retorno = 0;
    double pecas = 0;
    bool estorno = false;              // the return was reversed
};

// An order line changed (its situation, or it was closed).
struct OrdemAlterada {
    double id_ordem_producao = 0;
    double id_tabela_pcp = 0;
    QString situacao;                  // the new SITUACAO ("P" being weighed, "A" closed, ...)
};

using Aviso = std::variant<PesagensGravadas, PesagensEstornadas, RetornoGravado, OrdemAlterada>;

struct EstadoAvisos;

class AvisosPesagem {
public:
    using Ouvinte = std::function<void(const Aviso&)>;

    // A subscription; unsubscribes when it goes.
    class Inscricao {
    public:
        Inscricao() = default;
        ~Inscricao() { cancela(); }
        Inscricao(Inscricao&& o) noexcept;
        Inscricao& operator=(Inscricao&& o) noexcept;
        Inscricao(const Inscricao&) = delete;
        Inscricao& operator=(const Inscricao&) = delete;
        void cancela();

    private:
        friend class AvisosPesagem;
        std::weak_ptr<EstadoAvisos> estado_;
        int id_ = 0;
    };

    AvisosPesagem();
    ~AvisosPesagem();
    AvisosPesagem(const AvisosPesagem&) = delete;
    AvisosPesagem& operator=(const AvisosPesagem&) = delete;

    [[nodiscard]] Inscricao inscreve(Ouvinte ouvinte);

    // Announces the notice after the commit of the database's current transaction (at once outside
    // one). A notice still waiting when this object goes is dropped.
    void publica(db::Database& db, Aviso aviso);

    // Notices delivered so far (tests and benchmarks).
    quint64 entregues() const;

private:
    std::shared_ptr<EstadoAvisos> estado_;
};

} // namespace recording
