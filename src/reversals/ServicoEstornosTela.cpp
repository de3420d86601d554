#include "ServicoEstornosTela.h"

#include "EstornoPesagem.h"
#include "U_PesagemDesossaDetalheEstorno.h"

#include "ui/Dialogs.h"

#include <memory>

namespace reversals {

namespace {

// A weighing gone meanwhile, or a rack stopped at a box the order did not weigh: the operator is
// told (the error sound and the large message); whatever was reversed before stays reversed.
void Avisa(weighing::TelaPesagem& tela, const QString& mensagem)
{
    if (mensagem.isEmpty())
        return;
    tela.TocarSom(1);
    tela.MostraMensagem(mensagem, 27);
}

} // namespace

void ServicoEstornosTela::EstornaUltimaPesagem(weighing::ContextoPesagem& contexto, QWidget* /*dono*/)
{
    contexto.tela.FechaPesagem();
    if (!ui::AskYesNo(QStringLiteral("Deseja estornar a ultima pesagem?")))
        return;
    const ResultadoUltimaPesagem r = reversals::EstornaUltimaPesagem(
        contexto.tela.OrdemProducao(), contexto.tela.LocalProducao(),
        [](const QString& pergunta) { return ui::AskYesNo(pergunta); }, contexto.banco, contexto.avisos);
    if (r.situacao == ResultadoUltimaPesagem::Situacao::PesagemAusente
        || r.situacao == ResultadoUltimaPesagem::Situacao::Interrompido)
        Avisa(contexto.tela, r.mensagem);
}

void ServicoEstornosTela::EstornaEtiquetas(weighing::ContextoPesagem& contexto, QWidget* dono)
{
    // the dialog reads with the station's reader: the screen gives it up meanwhile and takes it
    // back afterwards, also when the reversal failed
    struct Leitor {
        weighing::TelaPesagem& tela;
        explicit Leitor(weighing::TelaPesagem& t) : tela(t) { tela.CedeLeitor(); }
        ~Leitor() { tela.RetomaLeitor(); }
    } leitor(contexto.tela);

    TEtiqueta etiqueta;
    {
        auto dialogo = std::make_unique<TF_PesagemDesossaDetalheEstorno>(etiqueta, contexto.tela.OrdemProducao(), dono);
        dialogo->DefineAvisos(contexto.avisos);
        ui::ExecModal(*dialogo); // a hook rack is reversed inside, box by box
    }
    const ResultadoEstorno r = estornarEtiquetas(etiqueta, contexto.banco, contexto.avisos);
    if (r.situacao == ResultadoEstorno::Situacao::PesagemAusente)
        Avisa(contexto.tela, r.mensagem);
}

} // namespace reversals
