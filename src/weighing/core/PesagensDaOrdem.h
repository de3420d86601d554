#pragma once

#include "db/Query.h"

#include <QString>

#include <unordered_set>
#include <vector>

namespace weighing {

// The weighing screen's grid of the open order's weighings and its totals (order, product, day),
// kept up to date by the weighings committed after they were read, at a cost that does not grow
// with the order: the new rows are read by their ids with the grid's own statement and go in at
// their place (newest first), and what they add to each total is read with the totals' own
// statement restricted to them and added to the figures shown. Both statements take the ids in
// :ID_PESAGENS (null: every weighing), so the rows and the sums are the ones a full reading gives.
// Reading everything again is left to opening or switching the order, a reversal and a return.
//
// The totals read in full also tell which transactions they saw (the column INSTANTANEO, the
// statement's snapshot): a weighing announced by another station whose transaction the reading
// already saw is not added twice.
class PesagensDaOrdem {
public:
    PesagensDaOrdem(db::Query& grade, db::Query& totais);

    // The grid and the totals were read in full just now.
    void lidas();

    struct Inclusao {
        int primeira = 0;    // where the new rows went in the grid (0-based)
        int linhas = 0;      // how many rows went in
        bool totais = false; // the totals changed
    };
    // Weighings committed after the last full reading; those already added are left out, and so
    // are rows the grid does not show (another order of the table, another production site).
    Inclusao inclui(const std::vector<double>& ids);

    // Whether the transaction txid had committed when the totals were read in full (its weighings
    // are in them). False when nothing was read yet.
    bool naLeitura(quint64 txid) const;

    // The figures of the totals that a weighing adds to (registered) or takes from (remaining).
    static const std::vector<QString>& CamposSomados();

private:
    db::Query& grade_;
    db::Query& totais_;
    std::unordered_set<qint64> incluidas_; // added since the last full reading
    // the full reading's snapshot: every transaction below xmin_, and below xmax_ but those in
    // andamento_, had committed
    bool temInstantaneo_ = false;
    quint64 xmin_ = 0;
    quint64 xmax_ = 0;
    std::vector<quint64> andamento_;
};

} // namespace weighing
