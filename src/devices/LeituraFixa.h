#pragma once

#include <QString>

// The framing of the fixed scale models (TOLEDO, LIDER, DIGITRON): where the stability mark and
// the weight text stand in what the scale sent. The weighing screen's fixed-model reader decides
// what the mark and the weight mean; this part only cuts them out, so tools and tests read the
// same strings the same way.
namespace devices {

struct LeituraModelo {
    bool quadro = false; // a frame was found (start before end; DIGITRON needs only the end)
    QString marca;       // the stability mark (m)
    QString peso;        // the weight text (x), not yet converted
};

// texto: what the scale sent; modelo: the scale's model name (compared in upper case);
// inicio/fim: character codes of the frame; posicaoEstab, posicaoPeso, tamanhoPeso: the station's
// POSICOES_ESTAB, POSICOES_PESO and TAMANHO_STRING (DIGITRON only).
LeituraModelo ExtraiLeituraFixa(const QString& texto, const QString& modelo, int inicio, int fim,
                                int posicaoEstab, int posicaoPeso, int tamanhoPeso);

} // namespace devices
