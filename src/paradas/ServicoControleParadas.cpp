/*
 * Forwards each stop service call to the single stop form it owns. The form is made at
 * construction over the given owner and is published through the global F_ControleParadaProducao
 * pointer.
 */
#include "ServicoControleParadas.h"

#include "U_ControleParadaProducao.h"

namespace paradas {

ServicoControleParadas::ServicoControleParadas(QWidget* dono)
    : controle_(std::make_unique<TF_ControleParadaProducao>(dono))
{
    // Being a QPointer, the global goes back to null when the form dies with the service.
    F_ControleParadaProducao = controle_.get();
}

ServicoControleParadas::~ServicoControleParadas() = default;

void ServicoControleParadas::GerenciarParada(double idLinhaProducao)
{
    // this module is the production entry program
    controle_->gerenciarParada(TPrograma::EntradaProducao, idLinhaProducao);
}

void ServicoControleParadas::AtualizaLinhaProducao(double idLinhaProducao)
{
    controle_->atualizaLinhaProducao(idLinhaProducao);
}

void ServicoControleParadas::SetIdTabelaPCP(double idTabelaPcp) { controle_->setIdTabelaPCP(idTabelaPcp); }

void ServicoControleParadas::AtivaParadaProducao() { controle_->ativaParadaProducao(); }

} // namespace paradas
