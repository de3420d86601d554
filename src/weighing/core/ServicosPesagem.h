#pragma once

#include "labels/ServicoEtiquetasPesagem.h"
#include "reading/ServicoLeitura.h"
#include "recording/AvisosPesagem.h"
#include "returns/ServicoRetornos.h"
#include "reversals/ServicoEstornos.h"

#include <memory>

// The services the module entry hands the order list and the weighing screen: one per subsystem
// that plugs into the weighing, and the notices. A later Part replaces its default with its own
// implementation here and, at most, subscribes the screen to a notice; the screen calls the
// services and does not grow.
namespace weighing {

struct ServicosPesagem {
    std::shared_ptr<reading::ServicoLeitura> leitura;
    std::shared_ptr<reading::ServicoPallets> pallets;
    std::shared_ptr<labels::ServicoEtiquetasPesagem> etiquetas;
    std::shared_ptr<reversals::ServicoEstornos> estornos;
    std::shared_ptr<returns::ServicoRetornos> retornos;
    std::shared_ptr<recording::AvisosPesagem> avisos;

    // Every service with the default that keeps what the weighing does without it.
    static ServicosPesagem Padrao()
    {
        ServicosPesagem s;
        s.leitura = std::make_shared<reading::ServicoLeituraPadrao>();
        s.pallets = std::make_shared<reading::ServicoPalletsPadrao>();
        s.etiquetas = std::make_shared<labels::ServicoEtiquetasPesagemPadrao>();
        s.estornos = std::make_shared<reversals::ServicoEstornosPadrao>();
        s.retornos = std::make_shared<returns::ServicoRetornosPadrao>();
        s.avisos = std::make_shared<recording::AvisosPesagem>();
        return s;
    }
};

} // namespace weighing
