#pragma once

#include "ContextoLeitura.h"
#include "EtiquetaCaixa.h"
#include "EtiquetaRastreabilidade.h"
#include "RecusaLeitura.h"

#include <QString>

#include <memory>

namespace db {
class Database;
}

// The intake of every label code the weighing screen receives (the serial reader's packets, the
// label field typed or filled by a keyboard-wedge reader, the label-reading list): the stock
// pre-look-ups, the guards of the order, the dispatch by the code's first characters and the own
// stock label path, and the flags a read leaves for the weighing. Widget-free: what only the
// screen can do goes through TelaLeitura, named by intent.
namespace reading {

// The screen's flags that a read reads and writes.
struct EstadoLeitura {
    QString CodBarra;                    // the code being read; empty between reads
    bool v_erro = false;                 // the last read was refused
    bool Pesando = false;                // a weighing is under way (modes 0 and 3)
    bool v_validar_nova_pesagem = false;
    bool Nova_Pesagem = false;
    QString vUltimoCodigoBarraConfirmado;
    bool lendo_pallet = false;
    bool vLendoPallet = false;
    bool ValidandoPallet = false;
    bool vLendoPalletTendal = false;
    bool vLendoPalletAgrupadoPorLote = false;
    bool erroUSB = false;
    bool erroEtqGancheira = false;
    bool LeuEtiquetaRastreabilidade = false; // a traceability label was read for this weighing
    // The per-read numbers (reset at the start of each dispatched read).
    double id_lote_entrada = 0;
    double id_carcaca_pesagem = 0;
    double id_registro_abate = 0;
    double id_endereco_almoxarifado = 0;
    double minimoMesesCronologia = 0;
    double maximoMesesCronologia = 0;
    double banda = 0;
    int tipo_peca = 0;
    double id_tabela_pcp_tendal = 0;
};

// The weighing screen, as the intake sees it.
class TelaLeitura {
public:
    virtual ~TelaLeitura() = default;
    // The screen's state as values, as it stands now (the product field changes during a read).
    virtual ContextoLeitura Contexto() = 0;
    // The flags the screen keeps itself (v_erro, Pesando, Nova_Pesagem, the last code confirmed,
    // the pallet and reader flags) into the read's state and back; a screen without them leaves
    // them to the state.
    virtual void LeFlags(EstadoLeitura&) {}
    virtual void GravaFlags(const EstadoLeitura&) {}
    virtual bool EtiquetaVazia() = 0;               // the label field holds nothing
    virtual void MostraCodigo(const QString& codigo) = 0; // the label field shows the code
    virtual void SuspendeLeitor() = 0;              // the serial reader drops what arrives
    virtual void LiberaLeitor() = 0;                // ... and reads again (buffers cleared)
    virtual void Recusa(const RecusaLeitura& recusa) = 0;
    virtual void SomErro() = 0;
    // The order line to select; its product goes into the product field unless products are
    // reclassified and one is filled.
    virtual void SelecionaOrdem(double idOrdemProducao) = 0;
    // The product field takes the code and its exit runs (product look-up, Part of product entry).
    virtual void PreencheProduto(const QString& codigo, bool foca) = 0;
    virtual bool ProdutoPodeFocar() = 0;
    virtual bool PesoEstavel() = 0;                 // the scale's weight is stable
    // The box validation's outcome: fields filled, lookups locked, and the weighing opened or
    // confirmed as it says.
    virtual void AplicaCaixa(const CaixaValidada& caixa) = 0;
    // The end of a read: the focus moves on (reader mode: the label field cleared and enabled).
    virtual void FimDaLeitura() = 0;
    // Manual label entry switched off (reader mode, when the switch shows).
    virtual void DesligaEntradaManual() = 0;
    // Paths of the hook racks, pallets and grouped-by-lot pallets.
    virtual void LeituraGancheira() = 0;
    virtual bool AlimentarPalletTendal() = 0;
    virtual void LeituraPallet() = 0;
    virtual bool AlimentarPalletAgrupadoPorLote() = 0;

    // ---- traceability labels ----
    // The carcass against the order's slaughter destinations (side "1" or "2"); false: refused,
    // its message shown and the read's flags set by the screen.
    virtual bool ValidaDestinoCarcaca(const QString& lado) = 0;
    // The species, typification and quality lookups set to the carcass's and locked.
    virtual void AplicaCarcaca(const CaixaValidada::Carcaca& carcaca) = 0;
    // The labels read for the hook: shown (kept on top, its counts refreshed); none: the list goes.
    virtual void EtiquetasLidas(const std::shared_ptr<ListaEtiquetasLidas>& lista) = 0;
    // Every label of the hook is read: the weighing opens (reader and scale), waits for the typed
    // weight (manual weighing), or is confirmed (a hook rack's list).
    virtual void FinalizaLeituraEtiquetas() = 0;
};

class LeituraEtiqueta {
public:
    // The labels read for a hook live as long as the hook (the weighing that records them), longer
    // than a read: the caller keeps them; without one, the read keeps its own.
    LeituraEtiqueta(db::Database& db, TelaLeitura& tela, EstadoLeitura& estado,
                    std::shared_ptr<ListaEtiquetasLidas>* lista = nullptr)
        : db_(db), tela_(tela), e_(estado), lista_(lista ? *lista : listaPropria_)
    {
    }

    // DataPacketLeitorPacket: one code as it arrived. A code that arrives while another is being
    // read is dropped with the error sound.
    void LeCodigo(const QString& codigo);
    bool lendo() const { return lendo_; }

private:
    struct Aborto {};
    bool recusa(const std::optional<RecusaLeitura>& r);
    void preConsultaRastreabilidade(const ContextoLeitura& ctx);
    void preConsultaEstoque(const ContextoLeitura& ctx);
    void selecionaOrdem(const struct OrdemLocalizada& o);
    void validaProcedencia(std::optional<double> idLoteEntrada);
    void processaLeituraEtiqueta();
    void ramoEstoque(const ContextoLeitura& ctx);
    void validaCaixa();
    void validaEtiquetaRastreabilidade(const std::optional<CaixaEstoque>& caixa);
    void quarteioDaEtiqueta();
    void buscaProdutoQuarteio(const ContextoLeitura& ctx);
    struct Quarteio {
        bool automatico = false;     // the order's product is quartered automatically
        double sequencial_produto = 0;
        bool falhou = false;         // ... and no Tendal table is active (refused)
    };
    // The automatic quartering of the order's product: its product into the product field and the
    // active Tendal table.
    Quarteio quarteioAutomatico(const ContextoLeitura& ctx);

    db::Database& db_;
    TelaLeitura& tela_;
    EstadoLeitura& e_;
    bool lendo_ = false;
    MemoLeitura memo_; // one read's layouts and stock rows
    std::shared_ptr<ListaEtiquetasLidas> listaPropria_;
    std::shared_ptr<ListaEtiquetasLidas>& lista_;
};

} // namespace reading
