#pragma once

#include <QString>

// The label just read on the weighing screen, as one value: what the label reading leaves for the
// confirmation (and the confirmation records with the pieces). The reading fills it, the
// confirmation reads it, the clearing after a weighing empties it.
namespace weighing {

struct DadosEtiqueta {
    QString CodBarra;                    // the code being read (trimmed); empty between reads
    double id_registro_abate = 0;        // slaughter record of the carcass read (0: none)
    double id_carcaca_pesagem = 0;       // carcass weighing of the label (0: none)
    double id_lote_entrada = 0;          // the box read (0: none)
    double id_endereco_almoxarifado = 0; // storage address of the label (0: none)
    double banda = 0;                    // side of the carcass: 1 or 2
    int tipo_peca = 0;                   // 1 hindquarter, 2 "PA", 3 forequarter, 0 none
    double minimoMesesCronologia = 0;    // age range of the animal, in months
    double maximoMesesCronologia = 0;
    QString v_mensagens_motivos;         // disqualification reasons of the last carcass refusal
    bool LeuEtiquetaRastreabilidade = false; // a traceability label was read for this weighing
    bool LeuProdutoCompostoBalanca = false;  // another producer's label with a composite product
    // A hook rack or a pallet is being read: its path owns the database transaction.
    bool lendo_gancheira = false;
    bool lendo_pallet = false;
    bool vLendoPalletTendal = false;     // a Tendal pallet is being weighed
    bool vLendoPalletAgrupadoPorLote = false; // a pallet grouped by lot is being weighed

    // The per-read numbers at the start of a read (the code, the flags and the paths stay).
    void limpaNumeros()
    {
        id_lote_entrada = 0;
        id_carcaca_pesagem = 0;
        id_registro_abate = 0;
        id_endereco_almoxarifado = 0;
        minimoMesesCronologia = 0;
        maximoMesesCronologia = 0;
    }

    bool operator==(const DadosEtiqueta&) const = default;
};

} // namespace weighing
