#pragma once

#include "db/Sql.h"

// Statements the recording shares with the weighing screen.
namespace recording {

// The combined rules of all destinations of the order's sales orders: a flag is on when any
// destination has it, a lower limit is the highest and an upper limit the lowest (99 when none
// sets it). One row, also for an order without sales orders. Parameter: id_ordem_producao.
extern const db::Sql Q_VerificaDestino;

// Lots the user may use for a species and the order's family (every lot of the user when the
// plant does not work with yields); id_parametro_lote 0 is any lot.
extern const db::Sql Q_Lote;

// The carcass: by its carcass weighing, or by the quartering that made the box (id_lote_entrada);
// with its origin (the box's, else the side's final origin, else the slaughter lot's, else the
// reception's), its age range and its slaughter date. Parameters: id_carcaca_pesagem,
// id_lote_entrada, banda (text; empty reads as side A).
extern const db::Sql Q_RegistroAbate;

// The open stock boxes a carcass piece was quartered into: by the slaughter record, piece and side,
// or by the box number of the label for a box quartered without a piece. Parameters:
// ID_REGISTRO_ABATE, TIPO_PECA, BANDA, numero_caixa. Columns: CodBarra (the box number),
// ID_LOTE_ENTRADA.
extern const db::Sql Q_RegistroQuarteio;

// The highest weighing number of an order (empty when it has none). Parameter: ID_ORDEM_PRODUCAO.
extern const db::Sql Q_NumeroPesagem;

} // namespace recording
