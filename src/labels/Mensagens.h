#pragma once

#include <QString>

namespace labels {

// Where the printing routines that talk to the operator (the print-file routines of the label
// thread) put their messages. The label thread hands each one to the UI thread and waits until
// the operator closed it (MensagensNaTela shows it there with MensagemPadrao); tests record them.
class Mensagens {
public:
    virtual ~Mensagens() = default;
    // The text at tamanhoFonte points, with the error sound when som is set; returns when the
    // operator has read it.
    virtual void MensagemPadrao(const QString& texto, int tamanhoFonte, bool som) = 0;
};

} // namespace labels
