#pragma once

#include "paradas/ServicoParadas.h"

#include <memory>

class QWidget;
class TF_ControleParadaProducao;

namespace paradas {

// The production stop control as the order list and the weighing screen call it: the stop form
// (TF_ControleParadaProducao, also F_ControleParadaProducao while it lives), made with the service
// over its owner's window (the order list's) and released with it.
class ServicoControleParadas final : public ServicoParadas {
public:
    explicit ServicoControleParadas(QWidget* dono = nullptr);
    ~ServicoControleParadas() override;

    void GerenciarParada(double idLinhaProducao) override;
    void AtualizaLinhaProducao(double idLinhaProducao) override;
    void SetIdTabelaPCP(double idTabelaPcp) override;
    void AtivaParadaProducao() override;

    TF_ControleParadaProducao& Controle() const { return *controle_; }

private:
    std::unique_ptr<TF_ControleParadaProducao> controle_;
};

} // namespace paradas
