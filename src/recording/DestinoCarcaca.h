#pragma once

#include "Recusa.h"

#include "db/Database.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Validation of the carcass behind the label just read against the slaughter destinations of the
// production order's sales orders (ValidaDestinoCarcaca), without widgets: the weighing screen
// hands over the state the rules read and carries out the answer.
namespace recording {

// The columns of the box read (the screen's Q_LoteEntrada) that the carcass rules look at.
struct CaixaDestino {
    double id_lote_entrada = 0;
    QString numero_caixa;
    QVariant id_item_tabela_pcp;       // null: none
    QVariant id_item_recepcao_produto; // null: none
    QVariant id_quarteio;              // null: the box was not made by a quartering
};

struct EntradaDestinoCarcaca {
    QString lado;                     // the side as the caller has it: "1" is A, "2" is B
    double id_registro_abate = 0;     // 0: not known yet
    double id_carcaca_pesagem = 0;
    bool habilitadoUE = false;
    double minimoMesesCronologia = 0;
    double maximoMesesCronologia = 0;
    QString vFormaMovimentacao;
    int formaEntrada = 0;             // item index of the entry mode (2 Leitor, 3 Leitor e Balança)
    bool lendo_gancheira = false;
    double id_ordem_producao = 0;     // ID_ORDEM_PRODUCAO of Q_OrdemProducao
    std::optional<CaixaDestino> caixa; // the current row of Q_LoteEntrada; none when it has none
    // Closes and reopens Q_LoteEntrada and answers its row afterwards. Without it the row above is
    // taken as it stands.
    std::function<std::optional<CaixaDestino>()> reabreCaixa;
    QString operacao;                 // OPERACAO of the order list's row
    QDateTime dataAbateOrdem;         // data_abate of the order list's row; invalid: none
};

struct ResultadoDestinoCarcaca {
    bool aceita = true;
    Recusa recusa;                    // the first rule that failed (aceita false)
    double id_registro_abate = 0;     // as the screen must keep them (found through the box)
    double id_carcaca_pesagem = 0;
    std::optional<QString> v_mensagens_motivos; // set when disqualification reasons were collected
    std::optional<CaixaDestino> caixa; // the box row after the reopening
    bool caixaReaberta = false;
    // The carcass looked up (its slaughter record's LOTE_ETIQUETA and DIA), which the label after
    // the weighing prints; null when the rules looked up no carcass.
    QVariant lote_etiqueta;
    QVariant dia;
};

// The rules in their fixed order: slaughter-lot disqualification, origins and Chile
// classification, slaughter date, pH, maturation, disqualification of the carcass, age. Every
// refusal carries the reader rule; the error sound and the rack flag where the rule has them.
// Database errors are thrown (the confirmation runs this before its transaction).
ResultadoDestinoCarcaca ValidaDestinoCarcaca(const EntradaDestinoCarcaca& entrada,
                                             db::Database& db = db::Database::byName(db::kDataBase));

// The side letter of a side text: "1" is "A", "2" is "B", any other text stays as it is.
QString LetraDoLado(const QString& lado);

// A number of a message: the plain decimal figure ("5.9", "24", "0.5").
QString NumeroMensagem(double v);

} // namespace recording
