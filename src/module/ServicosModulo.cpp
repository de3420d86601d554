#include "ServicosModulo.h"

#include "labels/ServicoEtiquetas.h"
#include "reading/ServicoLeituraEtiqueta.h"
#include "returns/ServicoRetornosTela.h"
#include "reversals/ServicoEstornosTela.h"

namespace module {

weighing::ServicosPesagem ServicosDoModulo()
{
    // Label reading at the screen; the label service prints after a weighing; reversals undo from
    // the screen (F10, Alt+F10); raw-material returns show the return screen; the other
    // subsystems keep their defaults.
    weighing::ServicosPesagem s = weighing::ServicosPesagem::Padrao();
    s.etiquetas = std::make_shared<labels::ServicoEtiquetas>();
    s.leitura = std::make_shared<reading::ServicoLeituraEtiqueta>();
    s.estornos = std::make_shared<reversals::ServicoEstornosTela>();
    s.retornos = std::make_shared<returns::ServicoRetornosTela>();
    return s;
}

} // namespace module
