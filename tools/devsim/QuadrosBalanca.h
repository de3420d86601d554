#pragma once

#include "devices/ParametrizacaoPeriferico.h"

#include <QByteArray>
#include <QString>

// The strings a simulated scale sends, for a weight and its stability.
namespace devsim {

enum class FormatoBalanca {
    Generico, // the layout a station configures: start and end characters, weight field at its
              // position and length, stability mark at its position
    Toledo,   // start, status, mark, status, 6 weight digits, 6 tare digits, end (STX ... CR)
    Lider,    // start, weight digits, mark, end (STX ... ETX)
    Digitron, // the generic layout without a start character: mark, blank, weight, CR
};

bool FormatoPorNome(const QString& nome, FormatoBalanca* formato);
QString NomeFormato(FormatoBalanca f);

// The settings each format starts from (fields given on a command line then override them).
// Generic: the demo station's scale, "S 012.345kg" + CR: no start character, end CR (13), mark at
// 1 ("S" stable), weight at 3, 7 characters with the point, 3 decimals.
// TOLEDO: STX/CR, 2 decimals; LIDER: STX/ETX, 6 digits, 2 decimals; DIGITRON: end CR, mark at 1,
// weight at 3, 6 digits, 2 decimals. The stable mark is "S".
devices::TParametrizacaoPeriferico PadraoFormato(FormatoBalanca f);
// Whether the format prints the weight with its decimal point by default (only the generic one).
bool PontoPadrao(FormatoBalanca f);

// The weight field: the weight in units of 10^-decimais, zero-padded to tamanho characters, or,
// with ponto, the weight with its decimal point in tamanho characters. A weight that does not fit,
// or a negative one, fills the field with "-" (an overload, which the parser does not read).
QString CampoPeso(double peso, int tamanho, int decimais, bool ponto);
// The stability mark: the record's stable mark (default "S") or another letter when unstable.
QChar MarcaEstabilidade(const devices::TParametrizacaoPeriferico& r, bool estavel);

// One packet, as the scale puts it on the line (8-bit text).
QByteArray MontaQuadro(FormatoBalanca f, const devices::TParametrizacaoPeriferico& r, double peso,
                       bool estavel, bool ponto = false);

} // namespace devsim
