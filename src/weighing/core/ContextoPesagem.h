#pragma once

#include "reading/LeituraEtiqueta.h"
#include "recording/Recusa.h"

#include <QString>

#include <memory>

namespace db {
class Database;
}
namespace recording {
class AvisosPesagem;
}

// What the weighing's services (label reading, racks and pallets, label printing, reversals,
// returns, stop control) work on: the weighing session, the screen's database, the notices, and
// the screen's port for what only the screen can do (show, focus, ask the operator). No widgets:
// a headless test implements the port with a recording fake.
namespace weighing {

class SessaoPesagem;

// The weighing screen as the rules and the services see it. Every call names an intent; the
// screen carries it out with its controls (and keeps the session as it shows it). A later Part
// adds here the few intents it needs.
class TelaPesagem {
public:
    virtual ~TelaPesagem() = default;

    // ---- telling the operator ----
    // A refusal: its sound, its message in its form, its flags and focus (the weighing message
    // form answers whether it was cancelled: Cancelou).
    virtual void ExecutaRecusa(const recording::Recusa& recusa) = 0;
    // MostraMensagem at the font size (without sound or flags).
    virtual void MostraMensagem(const QString& texto, int tamanhoFonte) = 0;
    // The error box of a failed confirmation (".:: Erro ::.").
    virtual void MostraErro(const QString& texto) = 0;
    // The OK sound (0) or the error sound (any other).
    virtual void TocarSom(int tipo) = 0;
    // The weight outside the window: the weighing message form at the size with the text and the
    // log text; answers whether the operator cancelled (no supervisor's release).
    virtual bool MensagemPesoInvalido(const QString& texto, int tamanhoFonte, const QString& textoLog) = 0;

    // ---- the weighing ----
    virtual void FechaPesagem() = 0;            // F1 "Encerrar": the open weighing is closed
    virtual void PesoConfirmado() = 0;          // "Peso Confirmado!" shown (its timer starts later)
    virtual void IniciaRelogioConfirmado() = 0; // "Peso Confirmado!" hides after 3000 ms from now
    virtual void EscondePesoConfirmado() = 0;
    virtual void PedePesoPrix() = 0;            // a one-packet scale is asked for its weight
    virtual void AvisaAtividade() = 0;          // a confirmation counts as the operator's activity
    virtual void ProcessaEventos() = 0;         // pending events run (a display repaints)
    virtual void Espera(int ms) = 0;            // a bounded pause (the one-packet scale's 3000 ms)

    // ---- the order and the station's reader ----
    virtual double OrdemProducao() const { return 0; } // the screen's order (ID_ORDEM_PRODUCAO)
    virtual double LocalProducao() const { return 0; } // its production location (0: none used)
    // The screen's serial reader closed for a dialog that reads with it, and opened again after.
    virtual void CedeLeitor() {}
    virtual void RetomaLeitor() {}

    // ---- refreshing what the screen shows from the database ----
    virtual void AtualizaGrids() = 0;
    virtual void LimpaDados() = 0;

    // ---- what the screen's controls allow now (no texts: those are the session's) ----
    virtual bool EtiquetaPodeFocar() const = 0;     // the label field can take the focus
    virtual bool PainelEtiquetaVisivel() const = 0; // the label panel shows
    virtual bool ConfirmaHabilitado() const = 0;    // "F5 - Confirma" is enabled
    virtual void HabilitaConfirma(bool sim) = 0;
    virtual bool PainelParadaVisivel() const = 0;   // the stop panel shows (stop control in use)

    // ---- label reading ----
    // The screen as the label reading sees it, for one read (none: this screen reads no labels).
    virtual std::unique_ptr<reading::TelaLeitura> PortaLeitura() { return nullptr; }
};

// The session, the screen's port, the screen's database and the notices, for one call of a service.
struct ContextoPesagem {
    SessaoPesagem& sessao;
    TelaPesagem& tela;
    db::Database& banco;
    recording::AvisosPesagem* avisos = nullptr;
};

} // namespace weighing
