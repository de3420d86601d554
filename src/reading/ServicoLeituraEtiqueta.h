#pragma once

#include "LeituraEtiqueta.h"
#include "ServicoLeitura.h"

#include "weighing/core/DadosEtiqueta.h"

// The label reading of the weighing screen: every code the screen receives goes through
// LeituraEtiqueta over the screen's port for that read (weighing::TelaPesagem::PortaLeitura). The
// read's state is one with the weighing session and the screen at every call into the screen: the
// label's numbers live in the session (DadosEtiqueta), the screen's flags on the screen, so that a
// confirmation the read starts records the label just read, and the read sees what the
// confirmation left (v_erro, the last code confirmed).
namespace reading {

class ServicoLeituraEtiqueta final : public ServicoLeitura {
public:
    // A code while another is being read (a message of that read is open) is dropped with the
    // error sound; the read under way owns the screen.
    void LeCodigo(weighing::ContextoPesagem& contexto, const QString& codigo) override;
    // The labels read for the pieces of one hook (traceability labels in the reader-and-scale mode),
    // kept from the first label until the weighing that records them.
    std::optional<std::vector<recording::EtiquetaGancheira>> EtiquetasGancheira() override;
    void LiberaLeituraEtiqueta() override { lista_.reset(); }

    bool lendo() const { return lendo_; }
    // The list of the hook being read, if there is one (the "Etiquetas Lidas" form shows it).
    const std::shared_ptr<ListaEtiquetasLidas>& lista() const { return lista_; }

private:
    bool lendo_ = false;
    std::shared_ptr<ListaEtiquetasLidas> lista_;
};

// The label's part of a read's state from the session and back (the code, the read's numbers and
// the pallet flags).
void EstadoDaSessao(const weighing::DadosEtiqueta& etiqueta, EstadoLeitura& estado);
void SessaoDoEstado(const EstadoLeitura& estado, weighing::DadosEtiqueta& etiqueta);

} // namespace reading
