#pragma once

#include <QString>

#include <vector>

// The weights of the pieces of one weighing and the number of a box made by automatic quartering.
namespace recording {

// The weight of each of n pieces of a weighing of total kg: total / n rounded to whole grams,
// halves to even. The total is taken as the decimal figure the double stands for (the shortest
// text that reads back as the same double: 7.001 is 7.001, not 7.00099999...), so that a half
// gram is exactly a half: 7.001 / 2 = 3.5005 gives 3.500 and 7.003 / 2 = 3.5015 gives 3.502.
// n below 1 counts as 1.
double PesoPorPeca(double total, int pecas);

// The weights recorded for n pieces: PesoPorPeca for the first n - 1, and the remainder of the
// total for the last, so that they add up to the total exactly as decimals (3 x 10 kg gives
// 3.333, 3.333 and 3.334). Each weight is the double nearest to its decimal figure.
std::vector<double> PesosDasPecas(double total, int pecas);

// The number of a box made by automatic quartering from the next value s of
// KORVA_PCP.SQ_NUMERO_CAIXA: s with the company's mask formato_numero_caixa ("00000000" when it is
// empty), followed by the line's id with "000" when the company prints its code (imprime_empresa
// = 1).
QString NumeroCaixaQuarteio(double sequencia, const QString& formatoNumeroCaixa, int imprimeEmpresa,
                            double idLinhaProducao);

} // namespace recording
