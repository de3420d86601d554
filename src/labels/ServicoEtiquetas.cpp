/*
 * Implements the weighing screen's label service: both print calls hand the session's database,
 * its print record and the current port to the free functions of the same name, ignoring the
 * recorded pieces. The printer-choice form is made lazily for its owner widget, and the port is
 * copied into porta_ after each change so it outlives the form. AbreImpressora and
 * GuardaImpressora load and store that port under the screen's name in the folder pasta_.
 */
#include "ServicoEtiquetas.h"

#include "EtiquetaPesagem.h"
#include "U_ImpressaoEtiquetaInternaGRF.h"
#include "U_PesagemQuarteioImpressora.h"

#include "db/Database.h"
#include "ui/Dialogs.h"
#include "weighing/core/SessaoPesagem.h"

namespace labels {

// The starting port is the first one PortasImpressora lists, or an empty text when it lists none.
ServicoEtiquetas::ServicoEtiquetas(QString pasta) : pasta_(std::move(pasta)), porta_(PortasImpressora().value(0)) {}

ServicoEtiquetas::~ServicoEtiquetas() = default; // the form belongs to its screen

std::optional<recording::Recusa> ServicoEtiquetas::ImprimeEtiquetaDestino(weighing::ContextoPesagem& contexto,
                                                                         const std::vector<recording::PecaGravada>&)
{
    return labels::ImprimeEtiquetaDestino(contexto.banco, contexto.sessao.impressao, PortaImpressora());
}

std::optional<recording::Recusa> ServicoEtiquetas::ImprimeEtiquetaLinha(weighing::ContextoPesagem& contexto,
                                                                       const std::vector<recording::PecaGravada>&)
{
    return labels::ImprimeEtiquetaLinha(contexto.banco, contexto.sessao.impressao, PortaImpressora());
}

TF_PesagemQuarteioImpressora* ServicoEtiquetas::form(QWidget* dono)
{
    // A form made for another owner is dropped after its port is kept, so the new owner gets a
    // fresh form showing the same port.
    if (form_ && form_->parentWidget() != dono) {
        porta_ = form_->Porta();
        delete form_;
    }
    // form_ is a QPointer, so it is also null here once the owning screen has destroyed the form;
    // the new form then shows the last port copied.
    if (!form_) {
        form_ = new TF_PesagemQuarteioImpressora(dono, pasta_);
        form_->DefinePorta(porta_);
    }
    return form_;
}

void ServicoEtiquetas::AbreImpressora(QWidget* dono, const QString& tela)
{
    TF_PesagemQuarteioImpressora* f = form(dono);
    // the list's first port, unless the screen saved one
    f->ComboBox1->setCurrentIndex(0);
    const QString salva = LePortaImpressoraTela(tela, pasta_);
    f->DefinePorta(salva.trimmed().isEmpty() ? f->ComboBox1->currentText() : salva);
    porta_ = f->Porta();
}

void ServicoEtiquetas::GuardaImpressora(const QString& tela)
{
    porta_ = PortaImpressora();
    GravaPortaImpressoraTela(tela, porta_, pasta_);
}

void ServicoEtiquetas::MostraEscolhaImpressora(QWidget* dono)
{
    TF_PesagemQuarteioImpressora* f = form(dono);
    ui::ExecModal(*f);
    // The port is read back after the modal closes, so porta_ holds whatever the operator left
    // selected.
    porta_ = f->Porta();
}

void ServicoEtiquetas::MostraPacotesGRF(QWidget* dono)
{
    labels::MostraPacotesGRF(db::Database::byName(db::kDataBase), dono, pasta_);
}

TF_PesagemQuarteioImpressora* ServicoEtiquetas::FormImpressora() const { return form_; }

// The live form's port wins; porta_ only answers while no form exists.
QString ServicoEtiquetas::PortaImpressora() const { return form_ ? form_->Porta() : porta_; }

} // namespace labels
