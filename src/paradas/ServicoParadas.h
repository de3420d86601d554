#pragma once

// Production stop control: the periods a station stands still, started by the operator's stop
// button or by idleness, and the order being worked on. The order list and the weighing screen
// share one; the order list sets it up when stop control is in use.
namespace paradas {

class ServicoParadas {
public:
    virtual ~ServicoParadas() = default;
    // The control for the production entry program and its line (at the order list's show), a stop
    // left open shown again.
    virtual void GerenciarParada(double idLinhaProducao) = 0;
    virtual void AtualizaLinhaProducao(double idLinhaProducao) = 0;
    // The order (planning table) currently worked on.
    virtual void SetIdTabelaPCP(double idTabelaPcp) = 0;
    // The operator starts a stop now.
    virtual void AtivaParadaProducao() = 0;
};

// Until stop control is built: nothing is recorded.
class ServicoParadasPadrao final : public ServicoParadas {
public:
    void GerenciarParada(double) override {}
    void AtualizaLinhaProducao(double) override {}
    void SetIdTabelaPCP(double) override {}
    void AtivaParadaProducao() override {}
};

} // namespace paradas
