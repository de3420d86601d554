#pragma once

#include <QString>

// A refused label read as a value: what the operator is told and what becomes of the read
// afterwards, named by intent. The reading decides; the weighing screen carries the intents out
// with its own controls.
namespace reading {

// How the message is shown.
enum class FormaRecusa {
    MostraMensagem, // the large message (MostraMensagem) at the font size
    Painel,         // the message form in panel mode, only its first button
    Informacao,     // an information dialog with OK
    Aviso,          // a warning dialog with OK
    Erro,           // an error dialog with OK
};

// What happens to the label field and the read afterwards.
enum class LimpezaLeitura {
    Nenhuma,
    Etiqueta,       // the label field enabled, emptied and focused; the code read forgotten
    Entrada,        // as Etiqueta, and the screen's data cleared (a read-only product field too)
    EtiquetaManual, // as Etiqueta, only while labels are typed by hand
};

// Where the operator's attention goes afterwards, when that input can take it.
enum class FocoRecusa { Nenhum, Produto, TaraGancheira, Painel };

struct RecusaLeitura {
    QString mensagem;
    int tamanhoFonte = 20;
    FormaRecusa forma = FormaRecusa::MostraMensagem;
    bool som = true;               // the error sound before the message
    bool regraLeitor = true;       // a keyboard-wedge reader typing labels in the reader modes is
                                   // re-armed (erroUSB)
    bool rearmaLeitor = false;     // erroUSB whatever the mode and reader
    bool marcaGancheira = false;   // a hook rack being read is marked refused (erroEtqGancheira)
    LimpezaLeitura limpeza = LimpezaLeitura::Nenhuma;
    FocoRecusa foco = FocoRecusa::Nenhum;
    bool erro = true;              // v_erro: the read failed (a hook-rack or pallet loop stops)
    bool encerraPesando = false;   // Pesando := false
    bool abortaLeitura = false;    // the read ends here without any further step
    bool desabilitaTela = false;   // the screen's inputs disabled but its exit
    bool operator==(const RecusaLeitura&) const = default;
};

// RejeitaLeitura: the error sound, the message, the label field reset.
inline RecusaLeitura RejeitaLeitura(const QString& mensagem, int tamanho)
{
    RecusaLeitura r;
    r.mensagem = mensagem;
    r.tamanhoFonte = tamanho;
    r.limpeza = LimpezaLeitura::Etiqueta;
    return r;
}

// The intake's rejection: the message, the label field and the screen's data cleared.
inline RecusaLeitura RejeicaoEntrada(const QString& mensagem, int tamanho = 20)
{
    RecusaLeitura r;
    r.mensagem = mensagem;
    r.tamanhoFonte = tamanho;
    r.limpeza = LimpezaLeitura::Entrada;
    return r;
}

// The panel refusal of the box validation: the message form, the label field reset while labels
// are typed by hand, the hook rack marked.
inline RecusaLeitura RecusaPainel(const QString& mensagem, int tamanho)
{
    RecusaLeitura r;
    r.mensagem = mensagem;
    r.tamanhoFonte = tamanho;
    r.forma = FormaRecusa::Painel;
    r.marcaGancheira = true;
    r.limpeza = LimpezaLeitura::EtiquetaManual;
    return r;
}

// The message refusal of the box validation (the steps say whether it is a failed read and
// whether it marks the hook rack).
inline RecusaLeitura RecusaMensagem(const QString& mensagem, int tamanho, bool erro, bool marcaGancheira)
{
    RecusaLeitura r;
    r.mensagem = mensagem;
    r.tamanhoFonte = tamanho;
    r.som = false;
    r.erro = erro;
    r.marcaGancheira = marcaGancheira;
    r.limpeza = LimpezaLeitura::EtiquetaManual;
    return r;
}

} // namespace reading
