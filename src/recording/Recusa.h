#pragma once

#include <QString>

// A refusal of the confirmation as a value: what the weighing screen shows and which of its flags
// and controls it changes. The checks of the recording decide, the screen carries it out (it sets
// v_erro for every refusal).
namespace recording {

// How the message is shown.
enum class FormaMensagem {
    MostraMensagem,   // MostraMensagem(mensagem, tamanhoFonte)
    Linhas,           // TF_Mensagem in lines mode, only Ok visible
    Painel,           // TF_Mensagem in panel mode, only Ok visible
    MensagensPesagem, // TF_MensagensPesagemDesossa: Label1 at tamanhoFonte, B_Continuar hidden,
                      // Mensagem := textoLog (the form writes it to the weighing log)
};

// The control that takes the focus after the message, when it can.
enum class Foco { Nenhum, TaraGancheira, TaraCarretilha, Edit6, Edit4 };

struct Recusa {
    QString mensagem;
    int tamanhoFonte = 27;
    FormaMensagem forma = FormaMensagem::MostraMensagem;
    bool som = false;             // TocarSom(1) before the message
    bool regraLeitor = false;     // the reader rule: with CheckBox2 checked, mode 2 or 3 and
                                  // TipoLeitor "L", erroUSB := true
    bool habilitaEdit6 = false;   // the reader rule also enables Edit6 and focuses it when it can
    bool marcaGancheira = false;  // erroEtqGancheira := true when lendo_gancheira
    bool pressionaSpeedButton10 = false; // SpeedButton10's click before the message
    Foco foco = Foco::Nenhum;
    // Afterwards, when CheckBox2 is checked: enable and clear Edit6, clear CodBarra and focus
    // Edit6 when it can.
    bool limpaLeituraCheckBox2 = false;
    QString textoLog;             // MensagensPesagem: the text the form logs (Mensagem)
    // The refusal ends the confirmation like an exception (the silent abort after a lot refusal):
    // the screen then shows its "Problemas ao confirmar processo" box with kMensagemAbort.
    bool abortaSilencioso = false;
};

// The text of the silent abort, as the confirmation's exception box shows it.
inline const QString kMensagemAbort = QStringLiteral("Operation aborted");

} // namespace recording
