#include "ServicosModulo.h"

namespace module {

weighing::ServicosPesagem ServicosDoModulo()
{
    // Every subsystem that plugs into the weighing keeps its default until its Part is built.
    return weighing::ServicosPesagem::Padrao();
}

} // namespace module
