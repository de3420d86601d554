#pragma once

#include <QString>

// A refusal as a value: what the operator is told and what becomes of the weighing afterwards,
// named by intent. The checks decide; the screen carries the intents out with its own controls
// (it sets v_erro for every refusal).
namespace recording {

// How the message is shown.
enum class FormaMensagem {
    MostraMensagem,   // MostraMensagem(mensagem, tamanhoFonte)
    Linhas,           // the message form in lines mode, only Ok visible
    Painel,           // the message form in panel mode, only Ok visible
    MensagensPesagem, // the weighing message form at tamanhoFonte, the supervisor's release hidden;
                      // it writes textoLog to the weighing log
};

// Where the operator's attention goes after the message, when that input can take the focus.
enum class Foco {
    Nenhum,
    TaraGancheira,  // the hook-rack tare
    TaraCarretilha, // the trolley tare
    Etiqueta,       // the label field
    Lote,           // the lot field
};

struct Recusa {
    QString mensagem;
    int tamanhoFonte = 27;
    FormaMensagem forma = FormaMensagem::MostraMensagem;
    bool som = false;             // the error sound before the message
    bool regraLeitor = false;     // the reader rule: a keyboard-wedge reader typing labels in the
                                  // reader modes is re-armed (erroUSB)
    bool liberaEtiqueta = false;  // with the reader rule: the label field enabled and focused
    bool marcaGancheira = false;  // a hook rack being read is marked refused (erroEtqGancheira)
    bool fechaPesagem = false;    // the open weighing is closed before the message
    Foco foco = Foco::Nenhum;
    // Afterwards, while labels are typed by hand: the reading is cleared (label field enabled and
    // emptied, the code read forgotten, the field focused).
    bool limpaLeitura = false;
    QString textoLog;             // MensagensPesagem: the text the form logs
    // The refusal ends the confirmation like an exception (the silent abort after a lot refusal):
    // the screen then shows its "Problemas ao confirmar processo" box with kMensagemAbort.
    bool abortaSilencioso = false;
};

// The text of the silent abort, as the confirmation's exception box shows it.
inline const QString kMensagemAbort = QStringLiteral("Operation aborted");

} // namespace recording
