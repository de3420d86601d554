/*
 * Runs one label read at a time against the weighing screen and keeps three copies of the read's
 * state in step: the EstadoLeitura the read works on, the session's DadosEtiqueta and the screen's
 * flags. LeCodigo loads the state from the screen and the session, then hands a TelaSincronizada
 * wrapper to LeituraEtiqueta. Every screen call the read makes first pushes the state out and
 * afterwards pulls it back, and the state is pushed once more when the read ends. The
 * label-reading list is handed to each read by pointer and stays in lista_ between reads for
 * EtiquetasGancheira.
 */
#include "ServicoLeituraEtiqueta.h"

#include "weighing/core/SessaoPesagem.h"

#include <QScopedValueRollback>

namespace reading {

// Copies the same thirteen fields that SessaoDoEstado copies the other way. A field added to one
// copy must be added to both, or it is lost on each round trip.
void EstadoDaSessao(const weighing::DadosEtiqueta& d, EstadoLeitura& e)
{
    e.CodBarra = d.CodBarra;
    e.id_lote_entrada = d.id_lote_entrada;
    e.id_carcaca_pesagem = d.id_carcaca_pesagem;
    e.id_registro_abate = d.id_registro_abate;
    e.id_endereco_almoxarifado = d.id_endereco_almoxarifado;
    e.minimoMesesCronologia = d.minimoMesesCronologia;
    e.maximoMesesCronologia = d.maximoMesesCronologia;
    e.banda = d.banda;
    e.tipo_peca = d.tipo_peca;
    e.lendo_pallet = d.lendo_pallet;
    e.LeuEtiquetaRastreabilidade = d.LeuEtiquetaRastreabilidade;
    e.vLendoPalletTendal = d.vLendoPalletTendal;
    e.vLendoPalletAgrupadoPorLote = d.vLendoPalletAgrupadoPorLote;
}

void SessaoDoEstado(const EstadoLeitura& e, weighing::DadosEtiqueta& d)
{
    d.CodBarra = e.CodBarra;
    d.id_lote_entrada = e.id_lote_entrada;
    d.id_carcaca_pesagem = e.id_carcaca_pesagem;
    d.id_registro_abate = e.id_registro_abate;
    d.id_endereco_almoxarifado = e.id_endereco_almoxarifado;
    d.minimoMesesCronologia = e.minimoMesesCronologia;
    d.maximoMesesCronologia = e.maximoMesesCronologia;
    d.banda = e.banda;
    d.tipo_peca = e.tipo_peca;
    d.lendo_pallet = e.lendo_pallet;
    d.LeuEtiquetaRastreabilidade = e.LeuEtiquetaRastreabilidade;
    d.vLendoPalletTendal = e.vLendoPalletTendal;
    d.vLendoPalletAgrupadoPorLote = e.vLendoPalletAgrupadoPorLote;
}

namespace {

// The screen's port as the read sees it: before every call the read's state goes to the session
// and the screen, after it the state comes back from them (the call may have confirmed a weighing,
// switched the order or cleared the label).
class TelaSincronizada final : public TelaLeitura {
public:
    TelaSincronizada(TelaLeitura& tela, EstadoLeitura& estado, weighing::DadosEtiqueta& etiqueta)
        : t_(tela), e_(estado), d_(etiqueta)
    {
    }

    // The session is written before the screen's flags, and recebe reads them back in the opposite
    // order.
    void entrega()
    {
        SessaoDoEstado(e_, d_);
        t_.GravaFlags(e_);
    }
    void recebe()
    {
        t_.LeFlags(e_);
        EstadoDaSessao(d_, e_);
    }

    template <typename Fn>
    auto chama(Fn&& fn) -> decltype(fn())
    {
        // The guard pulls the state back even when fn throws. Because the return type follows fn,
        // calls returning void and calls returning a value both work.
        struct Volta {
            TelaSincronizada& s;
            ~Volta() { s.recebe(); }
        };
        entrega();
        Volta volta{*this};
        return fn();
    }

    ContextoLeitura Contexto() override { return chama([&] { return t_.Contexto(); }); }
    bool EtiquetaVazia() override { return chama([&] { return t_.EtiquetaVazia(); }); }
    void MostraCodigo(const QString& codigo) override { chama([&] { t_.MostraCodigo(codigo); }); }
    void SuspendeLeitor() override { chama([&] { t_.SuspendeLeitor(); }); }
    void LiberaLeitor() override { chama([&] { t_.LiberaLeitor(); }); }
    void Recusa(const RecusaLeitura& recusa) override { chama([&] { t_.Recusa(recusa); }); }
    void SomErro() override { chama([&] { t_.SomErro(); }); }
    void SelecionaOrdem(double id) override { chama([&] { t_.SelecionaOrdem(id); }); }
    void PreencheProduto(const QString& codigo, bool foca) override { chama([&] { t_.PreencheProduto(codigo, foca); }); }
    bool ProdutoPodeFocar() override { return chama([&] { return t_.ProdutoPodeFocar(); }); }
    bool PesoEstavel() override { return chama([&] { return t_.PesoEstavel(); }); }
    void AplicaCaixa(const CaixaValidada& caixa) override { chama([&] { t_.AplicaCaixa(caixa); }); }
    void FimDaLeitura() override { chama([&] { t_.FimDaLeitura(); }); }
    void DesligaEntradaManual() override { chama([&] { t_.DesligaEntradaManual(); }); }
    void LeituraGancheira() override { chama([&] { t_.LeituraGancheira(); }); }
    bool AlimentarPalletTendal() override { return chama([&] { return t_.AlimentarPalletTendal(); }); }
    void LeituraPallet() override { chama([&] { t_.LeituraPallet(); }); }
    bool AlimentarPalletAgrupadoPorLote() override { return chama([&] { return t_.AlimentarPalletAgrupadoPorLote(); }); }
    bool ValidaDestinoCarcaca(const QString& lado) override { return chama([&] { return t_.ValidaDestinoCarcaca(lado); }); }
    void AplicaCarcaca(const CaixaValidada::Carcaca& c) override { chama([&] { t_.AplicaCarcaca(c); }); }
    void EtiquetasLidas(const std::shared_ptr<ListaEtiquetasLidas>& lista) override
    {
        chama([&] { t_.EtiquetasLidas(lista); });
    }
    void FinalizaLeituraEtiquetas() override { chama([&] { t_.FinalizaLeituraEtiquetas(); }); }

private:
    TelaLeitura& t_;
    EstadoLeitura& e_;
    weighing::DadosEtiqueta& d_;
};

} // namespace

void ServicoLeituraEtiqueta::LeCodigo(weighing::ContextoPesagem& contexto, const QString& codigo)
{
    // A code arriving while a read is still running is only answered with a sound and dropped, so
    // two reads never share the same state.
    if (lendo_) {
        contexto.tela.TocarSom(1);
        return;
    }
    const std::unique_ptr<TelaLeitura> porta = contexto.tela.PortaLeitura();
    if (!porta)
        return;
    // lendo_ goes back to its previous value on every exit from here, including exceptions.
    const QScopedValueRollback<bool> lendo(lendo_, true);
    EstadoLeitura estado;
    TelaSincronizada tela(*porta, estado, contexto.sessao.etiqueta);
    // The state is loaded before the read starts, so the read begins from the session and the
    // screen as they are.
    tela.recebe();
    // Declared after tela and porta, so it is destroyed first. The final push therefore happens
    // while the port still exists and lendo_ is still true.
    struct Fim {
        TelaSincronizada& t;
        ~Fim() { t.entrega(); }
    } fim{tela};
    // The read gets the address of lista_, so a list it leaves there outlives this call.
    LeituraEtiqueta(contexto.banco, tela, estado, &lista_).LeCodigo(codigo);
}

std::optional<std::vector<recording::EtiquetaGancheira>> ServicoLeituraEtiqueta::EtiquetasGancheira()
{
    // An empty lista_ means no label-reading list is in use.
    if (!lista_)
        return std::nullopt;
    return lista_->etiquetasGancheira();
}

} // namespace reading
