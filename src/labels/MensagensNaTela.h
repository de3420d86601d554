#pragma once

#include "Mensagens.h"

namespace labels {

// The printing messages shown on the screen with MensagemPadrao. UI thread only: the label thread
// hands each message to the UI thread (blocking) and calls this there.
class MensagensNaTela : public Mensagens {
public:
    void MensagemPadrao(const QString& texto, int tamanhoFonte, bool som) override;
};

} // namespace labels
