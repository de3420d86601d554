/*
 * Shows each printing message on screen with the application's MensagemPadrao.
 */
#include "MensagensNaTela.h"

#include "ui/U_MensagemPadrao.h"

namespace labels {

void MensagensNaTela::MensagemPadrao(const QString& texto, int tamanhoFonte, bool som)
{
    ::MensagemPadrao(texto, tamanhoFonte, som);
}

} // namespace labels
