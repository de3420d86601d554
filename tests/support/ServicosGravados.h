#pragma once

// Fake services of the weighing: every call is recorded by name (with its argument where it has
// one) and may run an action of the test (count, look at the screen, throw as a printer does).
#include "weighing/core/ServicosPesagem.h"

#include "db/Database.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace testsupport {

class ServicosGravados final : public std::enable_shared_from_this<ServicosGravados>,
                               public reading::ServicoLeitura,
                               public reading::ServicoPallets,
                               public labels::ServicoEtiquetasPesagem,
                               public reversals::ServicoEstornos,
                               public returns::ServicoRetornos {
public:
    // The calls, in order: "Leitura <code>", "PalletTendal <code>", "PalletAgrupado <code>",
    // "EtiquetaDestino", "EtiquetaLinha", "Impressora", "GRF", "Ultima", "EstornaEtiquetas",
    // "Retorno", "LiberaLeitura".
    QStringList chamadas;
    // Runs after a call is recorded, with its name (as recorded).
    std::function<void(const QString&)> aoChamar;
    // What the label printing answers (a refusal) and the rack's label list.
    std::optional<recording::Recusa> recusaEtiqueta;
    std::optional<std::vector<recording::EtiquetaGancheira>> gancheira;
    QString porta;

    // A set of fakes (made with std::make_shared) and the services it stands for, with a notifier.
    static std::shared_ptr<ServicosGravados> Novos() { return std::make_shared<ServicosGravados>(); }
    weighing::ServicosPesagem servicos()
    {
        weighing::ServicosPesagem s;
        const std::shared_ptr<ServicosGravados> eu = shared_from_this();
        s.leitura = eu;
        s.pallets = eu;
        s.etiquetas = eu;
        s.estornos = eu;
        s.retornos = eu;
        s.avisos = std::make_shared<recording::AvisosPesagem>();
        return s;
    }

    void LeCodigo(weighing::ContextoPesagem&, const QString& codigo) override { chama(QStringLiteral("Leitura ") + codigo); }
    std::optional<std::vector<recording::EtiquetaGancheira>> EtiquetasGancheira() override { return gancheira; }
    void LiberaLeituraEtiqueta() override { chama(QStringLiteral("LiberaLeitura")); }

    void ConfirmaPalletTendal(weighing::ContextoPesagem&, const QString& codigo, double) override
    {
        chama(QStringLiteral("PalletTendal ") + codigo);
    }
    void ConfirmaPalletAgrupadoPorLote(weighing::ContextoPesagem&, const QString& codigo, double) override
    {
        chama(QStringLiteral("PalletAgrupado ") + codigo);
    }

    std::optional<recording::Recusa> ImprimeEtiquetaDestino(weighing::ContextoPesagem&,
                                                           const std::vector<recording::PecaGravada>&) override
    {
        chama(QStringLiteral("EtiquetaDestino"));
        return recusaEtiqueta;
    }
    std::optional<recording::Recusa> ImprimeEtiquetaLinha(weighing::ContextoPesagem&,
                                                         const std::vector<recording::PecaGravada>&) override
    {
        chama(QStringLiteral("EtiquetaLinha"));
        return recusaEtiqueta;
    }
    void MostraEscolhaImpressora(QWidget*) override { chama(QStringLiteral("Impressora")); }
    void MostraPacotesGRF(QWidget*) override { chama(QStringLiteral("GRF")); }
    QString PortaImpressora() const override { return porta; }

    void EstornaUltimaPesagem(weighing::ContextoPesagem&, QWidget*) override { chama(QStringLiteral("Ultima")); }
    void EstornaEtiquetas(weighing::ContextoPesagem&, QWidget*) override { chama(QStringLiteral("EstornaEtiquetas")); }

    void MostraRetornoMateriaPrima(weighing::ContextoPesagem&, QWidget*) override { chama(QStringLiteral("Retorno")); }

private:
    void chama(const QString& chamada)
    {
        chamadas << chamada;
        if (aoChamar)
            aoChamar(chamada);
    }
};

} // namespace testsupport
