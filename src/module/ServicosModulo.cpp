#include "ServicosModulo.h"

#include "labels/ServicoEtiquetas.h"

namespace module {

weighing::ServicosPesagem ServicosDoModulo()
{
    // Every subsystem that plugs into the weighing keeps its default until its Part is built.
    weighing::ServicosPesagem s = weighing::ServicosPesagem::Padrao();
    s.etiquetas = std::make_shared<labels::ServicoEtiquetas>();
    return s;
}

} // namespace module
